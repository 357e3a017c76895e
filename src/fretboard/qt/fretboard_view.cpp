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
    QAction* save = menu_->addAction(QStringLiteral("Save fretboard image"));
    connect(save, &QAction::triggered, this, [this] {
        if (controller_)
            controller_->requestSaveImage();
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
