/*
 * Turns Qt events on the fixed-size fretboard widget into calls on an attached controller. Mouse
 * presses, moves, releases, enters and leaves go to the controller's pointer, and painting copies
 * the renderer's view and hover images. Until attach() is called, the handlers only paint black or
 * pass keys on. A keyboard cursor, held as an optional cell, is moved through stepCursor and acts
 * by sending a press and release, or a move, at the cell's click point, so keyboard and mouse take
 * one path. Every cursor move rewrites the accessible name and announces the change.
 */
#include "fretboard/qt/fretboard_view.h"

#include "fretboard/display_state.h"
#include "fretboard/neck_cursor.h"
#include "fretboard/qt/fretboard_controller.h"
#include "support/enter_and_space.h"
#include "support/qt_text.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace fretlore {

// menu_ has the view as its parent, so Qt deletes it along with the widget.
FretboardView::FretboardView(QWidget* parent) : QWidget(parent), menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("fretboardView"));
    setFixedSize(kViewWidth, kViewHeight);
    // Move events then arrive with no button held, which the hover marker needs.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills every pixel itself, black first, so Qt need not erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Fretboard"));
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
        // The menu can be opened before attach(), so each action checks for a controller.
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
    // With no controller only the black fill is shown.
    if (!controller_)
        return;
    // Drawn at the screen's own ratio, so that nothing is stretched: a window moved to another
    // screen (or a changed scale) comes here first.
    controller_->setPixelRatio(devicePixelRatioF());
    FretboardRenderer& renderer = controller_->renderer();
    p.drawImage(0, 0, renderer.view());
    if (renderer.hoverVisible()) {
        // The renderer's opacity runs 0..255 and QPainter's 0..1: 120, for example, becomes about
        // 0.47.
        p.setOpacity(renderer.hoverOpacity() / 255.0);
        p.drawImage(renderer.hoverPosition(), renderer.hoverImage());
        p.setOpacity(1);
    }
    // A focus gained by a mouse click draws no frame until an arrow key shows the cursor.
    if (!hasFocus() || !(keyboardFocus_ || cursor_))
        return;
    // The focus: an amber frame round the view, and round the cursor's place while it is shown.
    const QColor amber(255, 200, 106);
    p.setPen(QPen(amber, 1, Qt::DotLine));
    // Shrunk by one pixel so that the 1-pixel frame's right and bottom edges fall inside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (cursor_) {
        const GeometryRecord& r = controller_->state().fretboard.geometry.at(cursor_->slot, cursor_->fret);
        int x = r.markerX;
        // Mirrored as the hover marker is: in a 790-wide view with a 20-pixel marker, markerX 100
        // becomes 670.
        if (controller_->state().fretboard.leftHanded)
            x = kViewWidth - x - kMarkerPixels;
        p.setPen(QPen(amber, 2));
        // Geometry y is measured on the board, which is drawn kViewOffset lower; the frame leaves
        // 3 pixels of margin round the marker.
        p.drawRect(QRect(x - 3, r.markerY + kViewOffset - 3, kMarkerPixels + 6, kMarkerPixels + 6));
    }
}

void FretboardView::keyPressEvent(QKeyEvent* event)
{
    if (!controller_) {
        QWidget::keyPressEvent(event);
        return;
    }
    const Scene& scene = controller_->state();
    std::optional<CursorStep> step;
    switch (event->key()) {
    case Qt::Key_Up:
        step = CursorStep::Up;
        break;
    case Qt::Key_Down:
        step = CursorStep::Down;
        break;
    case Qt::Key_Left:
        step = CursorStep::Left;
        break;
    case Qt::Key_Right:
        step = CursorStep::Right;
        break;
    case Qt::Key_Home:
        step = CursorStep::First;
        break;
    case Qt::Key_End:
        step = CursorStep::Last;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With no cursor shown, Enter, Space and N leave step empty and go to QWidget's handling.
        if (!cursor_)
            break;
        clickAtCursor();
        event->accept();
        return;
    case Qt::Key_N:
        if (!cursor_)
            break;
        sayCursor();
        event->accept();
        return;
    case Qt::Key_Escape:
        if (!cursor_)
            break;
        // Hides both the cursor and the hover marker; with no step set, the event still reaches
        // QWidget.
        cursor_.reset();
        setProperty(kTakesEnterAndSpace, false);
        controller_->renderer().setHoverVisible(false);
        update();
        break; // Escape stops the player too
    default:
        break;
    }
    if (!step) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The first arrow press only places the cursor, at startingCell stepped by First whatever the
    // arrow; later presses step from the current cell.
    moveCursor(stepCursor(scene, cursor_.value_or(startingCell(scene)), cursor_ ? *step : CursorStep::First));
    event->accept();
}

void FretboardView::moveCursor(Cell cell)
{
    cursor_ = cell;
    // While the cursor is shown, Enter and Space click at it.
    setProperty(kTakesEnterAndSpace, true);
    // describePlace is told whether the cell is picked, so the name says so.
    setAccessibleName(toQString(describePlace(controller_->state(), cell, pickedAt(cell))));
    update();
    // NameChanged lets a screen reader read the new place.
    QAccessibleEvent moved(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&moved);
}

bool FretboardView::pickedAt(Cell cell) const
{
    const auto& picks = controller_->state().finder.pickFlags;
    // Slots count from 1 and frets from 0; at() throws for a cell outside pickFlags.
    return picks.at(static_cast<std::size_t>(cell.slot - 1)).at(static_cast<std::size_t>(cell.fret));
}

void FretboardView::clickAtCursor()
{
    const auto [x, y] = cellClickPoint(controller_->state().fretboard, *cursor_);
    // The same press and release the mouse would give at the cell.
    controller_->pointer().press(x, y);
    controller_->pointer().release(x, y);
    // What the click changed is said with the place.
    moveCursor(*cursor_);
}

void FretboardView::sayCursor()
{
    const auto [x, y] = cellClickPoint(controller_->state().fretboard, *cursor_);
    // Shown before the move, so that the pointer's hover marker for the cell is visible; Escape
    // hides it again.
    controller_->renderer().setHoverVisible(true);
    controller_->pointer().move(x, y);
    moveCursor(*cursor_);
}

void FretboardView::announceDisplay()
{
    if (!controller_)
        return;
    setAccessibleDescription(toQString(describeDisplay(controller_->state())));
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    // The display may have changed what the cursor's place says, so it is announced again.
    if (cursor_)
        moveCursor(*cursor_);
}

void FretboardView::focusInEvent(QFocusEvent* event)
{
    // Only Tab and Backtab count; focus by mouse or any other reason leaves the frame off.
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QWidget::focusInEvent(event);
    update();
}

void FretboardView::focusOutEvent(QFocusEvent* event)
{
    keyboardFocus_ = false;
    QWidget::focusOutEvent(event);
    update();
}

void FretboardView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // The right button only opens the menu; the pointer never sees it, and its release is
        // dropped below.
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
