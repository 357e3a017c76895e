#include "app/about_window.h"

#include "app/larger_view.h"
#include "app/settings.h"
#include "art/title_art.h"
#include "app/version.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace fretlore {

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), picture_(new QLabel(this)),
      timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("aboutWindow"));
    // The splash may close before the main window first shows; that must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("About"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xe2, 0xe2, 0xe2));
    setPalette(grey);

    // The picture is drawn when the window first shows: with the splash off, most starts never need it.
    const QSize art = art::kAboutPictureSize;
    picture_->setObjectName(QStringLiteral("aboutPicture"));
    picture_->setGeometry(1, 1, art.width(), art.height());
    picture_->setCursor(Qt::PointingHandCursor);
    picture_->installEventFilter(this);
    setFixedSize(art.width() + 2, art.height() + 2);

    timer_->setObjectName(QStringLiteral("aboutTimer"));
    timer_->setSingleShot(true);
    // A coarse timer may fire up to 5% early; the About window stays its full three seconds.
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(kTimerMs);
    connect(timer_, &QTimer::timeout, this, &QDialog::close);
    timer_->start();
}

void AboutWindow::centre()
{
    const QRect screen = screenArea();
    move(screen.center() - rect().center());
}

void AboutWindow::showSplash()
{
    centre();
    show();
    raise();
    repaint();
    QApplication::processEvents();
}

void AboutWindow::showAbout()
{
    centre();
    exec();
}

void AboutWindow::showEvent(QShowEvent* event)
{
    if (picture_->pixmap().isNull())
        // At the ratio of the screen it opens on, as sharp as the window after it.
        picture_->setPixmap(QPixmap::fromImage(art::aboutPicture(QString::fromLatin1(kVersion), devicePixelRatioF())));
    QDialog::showEvent(event);
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    close();
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture_ && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool splashWantedAtStart()
{
    try {
        return splashWanted(settingsPath());
    } catch (const SettingsError&) {
        return true; // no configuration folder, so no settings file: the default
    }
}

} // namespace fretlore
