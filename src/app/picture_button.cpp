#include "app/picture_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace fretlore {

PictureButton::PictureButton(const art::ButtonPictures& pictures, QWidget* parent)
    : QAbstractButton(parent), pictures_(pictures)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    resize(pictures_.normal.size());
}

void PictureButton::setPictures(const art::ButtonPictures& pictures)
{
    pictures_ = pictures;
    update();
}

QSize PictureButton::sizeHint() const { return pictures_.normal.size(); }

void PictureButton::paintEvent(QPaintEvent*)
{
    const QImage* picture = &pictures_.normal;
    if (!isEnabled())
        picture = &pictures_.disabled;
    else if (isDown())
        picture = &pictures_.pressed;
    else if (hovered_)
        picture = &pictures_.hover;
    QPainter p(this);
    p.drawImage(rect(), *picture);
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->button());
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

} // namespace fretlore
