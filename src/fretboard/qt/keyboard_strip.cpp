/*
 * Shows the renderer's composed keyboard picture in a disabled 790 x 139 widget; a child widget
 * does the painting, and attach() hands it the renderer and repaints it.
 */
#include "fretboard/qt/keyboard_strip.h"

#include "fretboard/qt/renderer.h"

#include <QPainter>

namespace fretlore {

namespace {

// The same size as the renderer's strip, so the picture is drawn unscaled at 0,0.
constexpr int kStripWidth = 790;
constexpr int kStripHeight = 139;

// The background with its labels and the keys in front of it, painted from the renderer's picture.
class KeyboardImage : public QWidget {
public:
    explicit KeyboardImage(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("keyLabels"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, kStripWidth, kStripHeight);
    }

    // Null until attach(); painting then falls back to black.
    FretboardRenderer* renderer = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (renderer)
            p.drawImage(0, 0, renderer->keyboardImage());
        else
            p.fillRect(rect(), Qt::black);
    }
};

} // namespace

KeyboardStrip::KeyboardStrip(QWidget* parent) : QWidget(parent), background_(new KeyboardImage(this))
{
    setObjectName(QStringLiteral("keyboardStrip"));
    setFixedSize(kStripWidth, kStripHeight);
    // Disabled, so the strip takes no mouse or key input.
    setEnabled(false);
}

void KeyboardStrip::attach(FretboardRenderer* renderer)
{
    // background_ is only ever created as a KeyboardImage, in the constructor, so the cast holds.
    static_cast<KeyboardImage*>(background_)->renderer = renderer;
    background_->update();
}

} // namespace fretlore
