#pragma once

#include "art/frame_art.h"

#include <QAbstractButton>

namespace fretlore {

// A button drawn from four pictures: normal, hover, pressed and disabled.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(const art::ButtonPictures& pictures, QWidget* parent = nullptr);

    void setPictures(const art::ButtonPictures& pictures);
    QSize sizeHint() const override;

signals:
    // Every mouse press, with its button, before the click logic runs; disabled buttons get none.
    void mousePressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    art::ButtonPictures pictures_;
    bool hovered_ = false;
};

} // namespace fretlore
