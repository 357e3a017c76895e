#pragma once
// The fretboard view ("fretboardView"): paints the renderer's 790 x 160 picture and the 20 x 20 hover
// layer over it, and hands the mouse to the controller. The right button opens the pop-up menu.

#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    FretboardController* controller_ = nullptr;
    QMenu* menu_;
};

} // namespace fretlore
