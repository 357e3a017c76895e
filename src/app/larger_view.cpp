/*
 * Shows one picture in a borderless black modal window the size of the screen. PictureArea draws
 * the picture scaled into its own rectangle and moves itself while the left button drags it.
 * LargerViewWindow keeps a 34-pixel black strip with a close button stacked above that area.
 * present places the area, showPicture then runs the window modally, and closeView ends the run,
 * drops the picture and puts the area back at the left edge.
 */
#include "app/larger_view.h"

#include "app/picture_button.h"
#include "art/frame_art.h"
#include "art/marker_art.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace fretlore {

namespace {

constexpr int kStripHeight = 34;
const QSize kCloseSize(23, 20);

} // namespace

// Falls back to a fixed rectangle when Qt reports no primary screen, so callers get a usable size
// either way.
QRect screenArea()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    return QRect(0, 0, 1280, 800);
}

qreal largerViewRatio(const QWidget& view, int width)
{
    // In the steps the pictures are drawn at.
    return markerRatio(std::clamp(qreal(screenArea().width()) / width * view.devicePixelRatioF(), qreal(1), qreal(4)));
}

// ----- PictureArea -----

PictureArea::PictureArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("largerViewPicture"));
    setCursor(Qt::SizeAllCursor);
}

void PictureArea::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void PictureArea::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform); // linear resampling
    // A 1600 x 400 picture in a 1280 x 800 area is drawn 1280 x 320 at the top left, and the rest
    // stays black.
    const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(QPoint(0, 0), fitted), picture_);
}

void PictureArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    grab_ = event->position().toPoint();
    event->accept();
}

void PictureArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    // Keeps the grabbed point under the mouse. Grabbed at (100, 50) with the area at (0, 40), a
    // mouse at (130, 60) in the area maps to (130, 100) in the window and moves the area to (30,
    // 50).
    move(mapToParent(event->position().toPoint()) - grab_);
    event->accept();
}

void PictureArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    emit dragFinished();
    event->accept();
}

// ----- LargerViewWindow -----

LargerViewWindow::LargerViewWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), area_(new PictureArea(this)), strip_(new QWidget(this)),
      close_(nullptr)
{
    setObjectName(QStringLiteral("largerViewWindow"));
    setWindowTitle(QStringLiteral("Fretlore"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    // The strip belongs to the window, not to the picture, so it stays while the picture moves.
    strip_->setObjectName(QStringLiteral("largerViewTitleStrip"));
    strip_->setAutoFillBackground(true);
    strip_->setPalette(black);
    close_ = new PictureButton(
        [](qreal r, art::ButtonFace face) { return art::iconButtonPictures(art::Icon::Close, kCloseSize, r, face); },
        strip_);
    close_->setObjectName(QStringLiteral("largerViewCloseButton"));
    close_->setAccessibleName(QStringLiteral("Close"));
    close_->setToolTip(QStringLiteral("Close (Esc)"));
    connect(close_, &QAbstractButton::clicked, this, &LargerViewWindow::closeView);
    // After each drag the area goes back under the strip, so the close button stays clickable
    // wherever the picture ends up.
    connect(area_, &PictureArea::dragFinished, this, [this] { area_->stackUnder(strip_); });

    setGeometry(screenArea());
}

void LargerViewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    strip_->setGeometry(0, 0, width(), kStripHeight);
    close_->setGeometry(width() - kCloseSize.width() - 6, 7, kCloseSize.width(), kCloseSize.height());
    // The area fills the screen from its top row down and would otherwise cover the strip.
    strip_->raise();
}

void LargerViewWindow::present(const QImage& picture, int top)
{
    const QRect screen = screenArea();
    area_->setGeometry(0, top, screen.width(), screen.height());
    area_->setPicture(picture);
    area_->stackUnder(strip_);
}

void LargerViewWindow::showPicture(const QImage& picture, int top)
{
    present(picture, top);
    setGeometry(screenArea());
    setWindowState(Qt::WindowMaximized);
    // Blocks until closeView calls done.
    exec();
}

void LargerViewWindow::closeView()
{
    done(QDialog::Accepted);
    area_->setPicture(QImage());
    area_->move(0, area_->y());
}

void LargerViewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->text() == QLatin1String("z")) {
        closeView();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace fretlore
