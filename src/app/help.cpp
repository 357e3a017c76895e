#include "app/help.h"
#include "app/config_folder.h"
#include "support/atomic_file.h"

#include "art/title_art.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace fretlore {

namespace {

const char* const kHelpResource = ":/help/fretlore.html";

} // namespace

int helpContext(Page page)
{
    switch (page) {
    case Page::Chords:
        return 701;
    case Page::ChordsPlus:
        return 702;
    case Page::Arpeggios:
        return 703;
    case Page::Scales:
        return 704;
    case Page::ScaleToChords:
        return 705;
    case Page::FindChord:
        return 706;
    case Page::FindScale:
        return 707;
    case Page::ThreeInARow:
        return 708;
    case Page::Options:
        return 709;
    }
    throw std::out_of_range("no help section for this page");
}

QString helpFilePath() { return configFilePath(QStringLiteral("Fretlore.html")); }

void ensureHelpFile(const QString& path)
{
    const QFileInfo existing(path);
    if (existing.exists()) {
        // A FIFO would hold the help window's read for ever.
        if (!existing.isFile())
            throw std::runtime_error("cannot read " + path.toStdString() + ": it is not a regular file");
        return;
    }
    QFile source(QString::fromLatin1(kHelpResource));
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error("the help pages are missing from the program");
    const QString failure = writeFileAtomically(path, source.readAll(), MissingFolder::Make);
    if (!failure.isEmpty())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + failure.toStdString());
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Fretlore Help"));
    setWindowIcon(QIcon(QPixmap::fromImage(art::appIcon(64))));
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 720);
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    // The browser passes on the keys it does not use, these two among them.
    const QKeyCombination keys = event->keyCombination();
    if (keys == QKeyCombination(Qt::Key_Escape) || keys == QKeyCombination(Qt::ControlModifier, Qt::Key_W)) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QRect besideWindow(const QRect& main, const QSize& size, const QRect& available)
{
    constexpr int kGap = 8;
    const int width = std::min(size.width(), available.width());
    const int height = std::min(size.height(), available.height());
    const int right = main.right() + 1 + kGap;
    const int left = main.left() - kGap - width;
    int x = 0;
    if (right + width <= available.right() + 1)
        x = right;
    else if (left >= available.left())
        x = left;
    else if (available.right() - main.right() >= main.left() - available.left())
        x = available.right() + 1 - width;
    else
        x = available.left();
    const int y = std::clamp(main.top(), available.top(), available.bottom() + 1 - height);
    return QRect(x, y, width, height);
}

void HelpWindow::showContext(int context)
{
    QUrl url;
    try {
        const QString path = helpFilePath();
        ensureHelpFile(path);
        url = QUrl::fromLocalFile(path);
    } catch (const SettingsError&) {
        // No configuration folder to write the pages into: they are read where the program keeps them.
        url = QUrl(QStringLiteral("qrc") + QString::fromLatin1(kHelpResource));
    }
    url.setFragment(QStringLiteral("context-%1").arg(context));
    browser_->setSource(url);
    context_ = context;
    if (!isVisible() && parentWidget()) {
        const QWidget* main = parentWidget()->window();
        const QScreen* screen = main->screen();
        if (screen)
            setGeometry(besideWindow(main->frameGeometry(), size(), screen->availableGeometry()));
    }
    show();
    raise();
    activateWindow();
    // The first show lays the text out anew; the section goes to the top once it has.
    browser_->scrollToAnchor(url.fragment());
}

} // namespace fretlore
