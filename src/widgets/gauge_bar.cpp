/*
 * Draws and drives the slim vertical scroll bar. The position is kept inside [minimum, maximum],
 * and the handle's top is placed in proportion to it over the travel, which is the bar's height
 * less the handle's shown length. A press beside the handle pages by the large step, a press on it
 * starts a drag that maps the handle's top back to a position, and the wheel steps by the small
 * step. Every route goes through setPosition, which repaints, informs accessibility and emits
 * changed().
 */
#include "widgets/gauge_bar.h"

#include <QAccessible>

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace fretlore {

namespace {

// Shorter handles are hard to catch with the mouse.
constexpr int kMinimumHandle = 14;

} // namespace

GaugeBar::GaugeBar(QWidget* parent) : QWidget(parent)
{
    // The widget promises to paint every pixel itself; paintEvent keeps that promise by filling
    // the whole rect with black first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

int GaugeBar::shownHandleSize() const
{
    // The lower bound is min(14, height) and the upper at least 1, so the bounds never cross, as
    // std::clamp requires. For example, a bar 288 tall turns a set size of 5 into 14 and a set
    // size of 400 into 288.
    return std::clamp(handleSize_, std::min(kMinimumHandle, height()), std::max(height(), 1));
}

void GaugeBar::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    // An inverted range collapses to the single value minimum, so the clamp in setPosition keeps
    // valid bounds.
    maximum_ = std::max(minimum, maximum);
    // Pulls the old position into the new range, emitting changed() if it moved. The update()
    // after it still repaints when the position stays, because the handle's place also depends on
    // the range.
    setPosition(position_);
    update();
}

void GaugeBar::setHandleSize(int pixels)
{
    if (handleSize_ == pixels)
        return;
    handleSize_ = pixels;
    update();
}

void GaugeBar::setPosition(int position)
{
    // An unchanged or re-clamped equal value returns silently, so repeated calls at an end emit
    // nothing.
    position = std::clamp(position, minimum_, maximum_);
    if (position == position_)
        return;
    position_ = position;
    update();
    QAccessibleValueChangeEvent moved(this, position_);
    QAccessible::updateAccessibility(&moved);
    emit changed(position_);
}

void GaugeBar::wheel(int angleDelta)
{
    // The remainder carries across events, so small high-resolution deltas add up: 40, 40 and 50
    // give 130, that is one notch with 10 left. Division truncates toward zero, so negative
    // leftovers are kept the same way. Turning the wheel up (positive) lowers the position.
    wheelRest_ += angleDelta;
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    if (notches != 0)
        setPosition(position_ - notches * smallChange_);
}

int GaugeBar::handleTop() const
{
    // Example: height 288 and handle 48 give a travel of 240, so position 50 in 0..100 puts the
    // top at 120.
    const int travel = height() - shownHandleSize();
    // Guards the division below when the range is a single value or the handle fills the bar.
    if (maximum_ == minimum_ || travel <= 0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(travel) * (position_ - minimum_) / (maximum_ - minimum_)));
}

int GaugeBar::positionAt(int top) const
{
    const int travel = height() - shownHandleSize();
    if (travel <= 0)
        return minimum_;
    // The share is clamped, so dragging past either end pins the position to minimum or maximum.
    // With a travel of 240, a top of 60 gives 0.25, which is 25 in 0..100.
    const double share = std::clamp(static_cast<double>(top) / travel, 0.0, 1.0);
    return minimum_ + static_cast<int>(std::lround(share * (maximum_ - minimum_)));
}

void GaugeBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);

    // A recessed groove...
    const QRectF groove = QRectF(rect()).adjusted(2.5, 0.5, -2.5, -0.5);
    QLinearGradient grooveFill(groove.topLeft(), groove.topRight());
    grooveFill.setColorAt(0.0, QColor(0x0c, 0x0c, 0x0d));
    grooveFill.setColorAt(1.0, QColor(0x1d, 0x1d, 0x20));
    QPainterPath groovePath;
    groovePath.addRoundedRect(groove, 3, 3);
    p.fillPath(groovePath, grooveFill);
    p.setPen(QPen(QColor(0x33, 0x33, 0x38), 1));
    p.drawPath(groovePath);

    // ...and an amber handle, brighter under the mouse and while dragged.
    const QRectF handle(1.5, handleTop() + 0.5, width() - 3.0, shownHandleSize() - 1.0);
    const bool lit = hovered_ || dragging_;
    QLinearGradient fill(handle.topLeft(), handle.topRight());
    fill.setColorAt(0.0, lit ? QColor(0xff, 0xcc, 0x70) : QColor(0xd9, 0x9a, 0x3e));
    fill.setColorAt(1.0, lit ? QColor(0xd0, 0x7c, 0x1c) : QColor(0x9a, 0x5c, 0x18));
    QPainterPath handlePath;
    handlePath.addRoundedRect(handle, 3, 3);
    p.fillPath(handlePath, fill);
    p.setPen(QPen(QColor(0x4a, 0x2a, 0x08), 1));
    p.drawPath(handlePath);
    // Three grip lines in the middle of the handle.
    const qreal mid = handle.center().y();
    p.setPen(QPen(QColor(0x5a, 0x34, 0x0a, 160), 1));
    // The grip lines are drawn only on handles taller than 16 pixels; shorter handles show none.
    for (int i = -1; i <= 1; ++i)
        if (handle.height() > 16)
            p.drawLine(QPointF(handle.left() + 3, mid + i * 3), QPointF(handle.right() - 3, mid + i * 3));
}

void GaugeBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int y = event->position().toPoint().y();
    const int top = handleTop();
    if (y < top) {
        setPosition(position_ - largeChange_);
    } else if (y >= top + shownHandleSize()) {
        setPosition(position_ + largeChange_);
    } else {
        dragging_ = true;
        // The grab offset keeps the pressed point at the same place on the handle while dragging,
        // so the handle does not jump to the cursor.
        grabOffset_ = y - top;
        update();
    }
    event->accept();
}

void GaugeBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    setPosition(positionAt(event->position().toPoint().y() - grabOffset_));
    event->accept();
}

void GaugeBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_) {
        dragging_ = false;
        update();
    }
    event->accept();
}

void GaugeBar::wheelEvent(QWheelEvent* event)
{
    // Only the vertical wheel component scrolls the bar.
    wheel(event->angleDelta().y());
    event->accept();
}

void GaugeBar::enterEvent(QEnterEvent*)
{
    hovered_ = true;
    update();
}

void GaugeBar::leaveEvent(QEvent*)
{
    hovered_ = false;
    update();
}

} // namespace fretlore
