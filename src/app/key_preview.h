#pragma once

class QKeyEvent;

namespace fretlore {

// A window that sees every key before the focused control does, without consuming it.
// The application calls previewKey once for each key press sent to a widget of that window.
class KeyPreview {
public:
    virtual ~KeyPreview() = default;
    virtual void previewKey(QKeyEvent* event) = 0;
};

} // namespace fretlore
