#include "app/picture_button.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace fretlore {

PictureButton::PictureButton(Maker make, QWidget* parent)
    : PictureButton(make(parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio(), art::ButtonFace::Normal),
                    parent)
{
    make_ = std::move(make);
}

PictureButton::PictureButton(const art::ButtonPictures& pictures, QWidget* parent)
    : QAbstractButton(parent), pictures_(pictures), ratio_(pictures.normal.devicePixelRatio())
{
    // Reached by Tab only: a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    resize(sizeHint());
}

void PictureButton::setPictures(const art::ButtonPictures& pictures)
{
    pictures_ = pictures;
    ratio_ = pictures.normal.devicePixelRatio();
    update();
}

void PictureButton::setMaker(Maker make)
{
    make_ = std::move(make);
    pictures_ = {};
    update();
}

QSize PictureButton::sizeHint() const { return pictures_.normal.deviceIndependentSize().toSize(); }

void PictureButton::paintEvent(QPaintEvent*)
{
    art::ButtonFace face = art::ButtonFace::Normal;
    if (!isEnabled())
        face = art::ButtonFace::Disabled;
    else if (isDown())
        face = art::ButtonFace::Pressed;
    else if (hovered_)
        face = art::ButtonFace::Hover;
    if (make_) {
        // A button moved to a screen of another ratio (or a changed scale) is painted here first.
        if (devicePixelRatioF() != ratio_) {
            ratio_ = devicePixelRatioF();
            pictures_ = {};
        }
        if (pictures_.face(face).isNull())
            pictures_.face(face) = make_(ratio_, face).face(face);
    }
    QPainter p(this);
    p.drawImage(rect(), pictures_.face(face));
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 200, 106), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    // From the keyboard a button does what a left click does: the page and root buttons answer the
    // press, the others the click.
    event->accept();
    if (event->isAutoRepeat())
        return;
    emit mousePressed(Qt::LeftButton);
    if (isEnabled())
        click();
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->button());
    // A page or root button disables itself when pressed: it must not stay down, as no release
    // reaches a disabled button.
    if (!isEnabled()) {
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::changeEvent(QEvent* event)
{
    // A disabled button hears no enter or leave: the hover look is worked out afresh whenever the
    // button is disabled or enabled again, so a page button left while it was current comes back plain.
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            setDown(false);
        hovered_ = isEnabled() && isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
        update();
    }
    QAbstractButton::changeEvent(event);
}

} // namespace fretlore
