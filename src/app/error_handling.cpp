#include "app/error_handling.h"

#include "app/key_preview.h"
#include "art/frame_art.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <exception>

#include <malloc.h>

namespace fretlore {

ErrorWindow::ErrorWindow(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("errorWindow"));
    setWindowTitle(QStringLiteral("Error!"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("errorPicture"));
    picture->setPixmap(QPixmap::fromImage(art::errorPicture(devicePixelRatioF())));
    picture->setGeometry(1, 1, 321, 297);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setGeometry(1 + 200, 1 + 239, 75, 25);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(323, 299);
}

QString ErrorHandler::defaultSwitchFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("exception.txt"));
}

void ErrorHandler::handle()
{
    ++handled_;
    if (!QFileInfo::exists(switchFile_))
        return;
    if (window_ == nullptr)
        window_ = new ErrorWindow;
    // Modal but not blocking here: the failed handler has already unwound, and the loop keeps running.
    window_->setWindowModality(Qt::ApplicationModal);
    window_->show();
    window_->raise();
}

namespace {
ErrorHandler* g_handler = nullptr;
}

FretloreApplication::FretloreApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Pictures of a few hundred kilobytes (the fretboard, the strip, the backing store) come and go
    // with every redraw. glibc raises its mmap threshold after the first of them is freed, and from
    // then on they are carved from the heap, which keeps growing with the holes they leave: 10 MB
    // over 10,000 random events. A fixed threshold keeps them in mappings that go back on free.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    if (g_handler == nullptr)
        g_handler = new ErrorHandler;
}

FretloreApplication::~FretloreApplication()
{
    if (g_handler != nullptr) {
        delete g_handler->errorWindow();
        delete g_handler;
        g_handler = nullptr;
    }
}

ErrorHandler& FretloreApplication::errorHandler()
{
    if (g_handler == nullptr)
        g_handler = new ErrorHandler;
    return *g_handler;
}

bool FretloreApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        // Key preview: the window sees the key once, before the focused control, and the key goes on.
        if (event->type() == QEvent::KeyPress && receiver->isWidgetType()) {
            if (auto* preview = dynamic_cast<KeyPreview*>(static_cast<QWidget*>(receiver)->window()))
                preview->previewKey(static_cast<QKeyEvent*>(event));
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
    } catch (...) {}
    errorHandler().handle();
    return false;
}

} // namespace fretlore
