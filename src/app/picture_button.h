#pragma once

#include "art/frame_art.h"

#include <QAbstractButton>

#include <functional>

namespace fretlore {

// A button drawn from four pictures: normal, hover, pressed and disabled. Tab reaches it, a frame
// shows its focus, and Space or Enter press it as a left click does.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    // Makes the pictures at a device pixel ratio: the face asked for at least.
    using Maker = std::function<art::ButtonPictures(qreal ratio, art::ButtonFace face)>;

    // Each face is made when first shown, at the ratio of the screen the button is on, and made again
    // when that changes, so the button is as sharp as the text around it.
    explicit PictureButton(Maker make, QWidget* parent = nullptr);
    // Fixed pictures, shown as they are.
    explicit PictureButton(const art::ButtonPictures& pictures, QWidget* parent = nullptr);

    void setPictures(const art::ButtonPictures& pictures);
    // Makes every face afresh with another maker, as the constructor does.
    void setMaker(Maker make);
    QSize sizeHint() const override;

signals:
    // Every mouse press, with its button, before the click logic runs; disabled buttons get none.
    void mousePressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Maker make_;
    art::ButtonPictures pictures_;
    qreal ratio_ = 1;
    bool hovered_ = false;
};

} // namespace fretlore
