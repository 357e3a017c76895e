#include "fretboard/qt/fretboard_view.h"

#include "fretboard/display_state.h"
#include "fretboard/qt/fretboard_controller.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace fretlore {

FretboardView::FretboardView(QWidget* parent) : QWidget(parent), menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("fretboardView"));
    setFixedSize(kViewWidth, kViewHeight);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    menu_->setObjectName(QStringLiteral("fretboardMenu"));
    // Dark like the rest of the window, the item under the mouse in amber; an item that cannot be
    // chosen now is dimmed and never lights up.
    menu_->setStyleSheet(QStringLiteral(
        "QMenu { background: #16161a; color: #e2e2e2; border: 1px solid #3a3834; padding: 3px; }"
        "QMenu::item { padding: 4px 18px 4px 12px; background: transparent; }"
        "QMenu::item:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #d99a3e, stop:1 #9a5c18);"
        "  color: #1a1206; }"
        "QMenu::item:disabled, QMenu::item:disabled:selected { background: transparent; color: #78787e; }"
        "QMenu::separator { height: 1px; background: #3a3834; margin: 3px 6px; }"));
    QAction* save = menu_->addAction(QStringLiteral("Save fretboard image"));
    connect(save, &QAction::triggered, this, [this] {
        if (controller_)
            controller_->requestSaveImage();
    });
    // Twice the size, drawn so: for print and for screens of twice the density.
    QAction* saveLarge = menu_->addAction(QStringLiteral("Save fretboard image at 2\u00d7"));
    saveLarge->setObjectName(QStringLiteral("saveFretboardImage2x"));
    connect(saveLarge, &QAction::triggered, this, [this] {
        if (controller_)
            controller_->requestSaveImage(2);
    });
}

void FretboardView::attach(FretboardController* controller)
{
    controller_ = controller;
    update();
}

void FretboardView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!controller_)
        return;
    // Drawn at the screen's own ratio, so that nothing is stretched: a window moved to another
    // screen (or a changed scale) comes here first.
    controller_->setPixelRatio(devicePixelRatioF());
    FretboardRenderer& renderer = controller_->renderer();
    p.drawImage(0, 0, renderer.view());
    if (renderer.hoverVisible()) {
        p.setOpacity(renderer.hoverOpacity() / 255.0);
        p.drawImage(renderer.hoverPosition(), renderer.hoverImage());
    }
}

void FretboardView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        menu_->popup(mapToGlobal(at));
        return;
    }
    if (controller_)
        controller_->pointer().press(at.x(), at.y());
}

void FretboardView::mouseMoveEvent(QMouseEvent* event)
{
    if (controller_) {
        const QPoint at = event->position().toPoint();
        controller_->pointer().move(at.x(), at.y());
    }
}

void FretboardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    if (controller_) {
        const QPoint at = event->position().toPoint();
        controller_->pointer().release(at.x(), at.y());
    }
}

void FretboardView::enterEvent(QEnterEvent*)
{
    if (controller_)
        controller_->pointer().enter();
}

void FretboardView::leaveEvent(QEvent*)
{
    if (controller_)
        controller_->pointer().leave();
}

} // namespace fretlore
