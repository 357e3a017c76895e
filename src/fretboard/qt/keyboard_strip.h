#pragma once
// The keyboard strip ("keyboardStrip") above the fretboard view: 72 keys over octaves 0 to 5 on a black
// background ("keyLabels") that carries the key labels. It shows notes; it takes no input.

#include <QWidget>

namespace fretlore {

class FretboardRenderer;

class KeyboardStrip : public QWidget {
    Q_OBJECT

public:
    explicit KeyboardStrip(QWidget* parent = nullptr);

    // Called by the controller whose renderer holds the keys.
    void attach(FretboardRenderer* renderer);
    QWidget* background() const { return background_; }

private:
    QWidget* background_;
};

} // namespace fretlore
