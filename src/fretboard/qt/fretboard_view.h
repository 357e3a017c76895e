#pragma once
// The fretboard view ("fretboardView"): paints the renderer's 790 x 160 picture and the 20 x 20 hover
// layer over it, and hands the mouse to the controller. The right button opens the pop-up menu.
//
// From the keyboard: an arrow key puts a cursor on the neck and moves it by string and fret, Home and
// End go to the ends of the string; while the cursor is shown Enter and Space click there as the mouse
// would, "n" shows and says the note under it, and Escape puts it away. The view's accessible name
// says the cursor's place and its description what the board shows.

#include "fretboard/display_state.h"

#include <QWidget>

#include <optional>

class QMenu;

namespace fretlore {


class FretboardController;

class FretboardView : public QWidget {
    Q_OBJECT

public:
    explicit FretboardView(QWidget* parent = nullptr);

    // Called by the controller that draws into this view.
    void attach(FretboardController* controller);
    QMenu* popupMenu() const { return menu_; }
    // The keyboard's place on the neck; none until an arrow key is pressed.
    std::optional<Cell> cursor() const { return cursor_; }
    // Tells a listener what the board shows now (after every drawing).
    void announceDisplay();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void moveCursor(Cell cell);
    void clickAtCursor();
    void sayCursor();
    bool pickedAt(Cell cell) const;

    FretboardController* controller_ = nullptr;
    QMenu* menu_;
    std::optional<Cell> cursor_;
    // Reached by Tab: the view is framed while the focus stays.
    bool keyboardFocus_ = false;
};

} // namespace fretlore
