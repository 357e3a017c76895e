#pragma once
// The larger-view window: a borderless black window, maximised, that shows a picture of the
// fretboard or of the snapshots scaled to fit. The picture can be dragged about; Escape, "z" or
// the close button in the top right corner closes the window, and the next opening starts with the
// picture at the left edge again.

#include <QDialog>
#include <QImage>

namespace fretlore {

class PictureButton;

// The picture area: scales its picture to fit with the proportions kept, top left aligned, and
// follows the mouse while a button is held on it.
class PictureArea : public QWidget {
    Q_OBJECT
public:
    explicit PictureArea(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

signals:
    void dragFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QPoint grab_; // where the mouse holds the area, in the area's coordinates
    bool dragging_ = false;
};

class LargerViewWindow : public QDialog {
    Q_OBJECT
public:
    explicit LargerViewWindow(QWidget* parent = nullptr);

    // Fills the window: the picture area as large as the screen, its top at the given row, the picture
    // at the left edge.
    void present(const QImage& picture, int top);
    // Fills the window and shows it maximised and modal until it is closed.
    void showPicture(const QImage& picture, int top);
    // Closes the window and lets go of the picture; the area returns to the left edge.
    void closeView();

    PictureArea* pictureArea() const { return area_; }
    QWidget* titleStrip() const { return strip_; }
    PictureButton* closeButton() const { return close_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PictureArea* area_;
    QWidget* strip_;
    PictureButton* close_;
};

// The screen the windows open on: the primary one, or a plain 1280 x 800 when there is none.
QRect screenArea();

// The device pixel ratio at which a picture `width` logical pixels wide fills the screen's width in
// the larger view: drawn at that size rather than stretched. At most 4: beyond it a board takes
// long to draw, and the view stretches the rest.
qreal largerViewRatio(const QWidget& view, int width);

} // namespace fretlore
