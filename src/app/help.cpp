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
#include <vector>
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
    resize(kPreferredSize);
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
    // Narrower than this the help's lines break too often to read.
    constexpr int kLeastWidth = 480;
    const int width = std::min(size.width(), available.width());
    const int height = std::min(size.height(), available.height());
    const auto inside = [&](QRect r) {
        r.moveLeft(std::clamp(r.left(), available.left(), available.right() + 1 - r.width()));
        r.moveTop(std::clamp(r.top(), available.top(), available.bottom() + 1 - r.height()));
        return r;
    };
    const int top = main.top();
    const int roomRight = available.right() - main.right() - kGap;
    const int roomLeft = main.left() - kGap - available.left();
    const int roomBelow = available.bottom() - main.bottom() - kGap;
    const int roomAbove = main.top() - kGap - available.top();
    // In order of preference: beside the window, beside it narrowed to the room there, under or over
    // it (only where that leaves the help a readable height), and last against either edge of the
    // screen, as narrow as it can be read.
    std::vector<QRect> places{
        {main.right() + 1 + kGap, top, width, height},
        {main.left() - kGap - width, top, width, height},
    };
    const int narrowRight = std::min(width, roomRight);
    const int narrowLeft = std::min(width, roomLeft);
    if (roomRight >= kLeastWidth && roomRight >= roomLeft)
        places.emplace_back(main.right() + 1 + kGap, top, narrowRight, height);
    if (roomLeft >= kLeastWidth)
        places.emplace_back(main.left() - kGap - narrowLeft, top, narrowLeft, height);
    if (roomRight >= kLeastWidth && roomRight < roomLeft)
        places.emplace_back(main.right() + 1 + kGap, top, narrowRight, height);
    const int readable = std::min(height, kLeastWidth);
    if (roomBelow >= readable)
        places.emplace_back(main.left(), main.bottom() + 1 + kGap, width, std::min(height, roomBelow));
    if (roomAbove >= readable)
        places.emplace_back(main.left(), main.top() - kGap - std::min(height, roomAbove), width,
                            std::min(height, roomAbove));
    // Against an edge the help keeps the least readable width, so that it covers as little as it can.
    const int edgeRight = std::min(width, std::max(kLeastWidth, roomRight));
    const int edgeLeft = std::min(width, std::max(kLeastWidth, roomLeft));
    const bool rightWider = roomRight >= roomLeft;
    const QRect atRight(available.right() + 1 - edgeRight, top, edgeRight, height);
    const QRect atLeft(available.left(), top, edgeLeft, height);
    places.push_back(rightWider ? atRight : atLeft);
    places.push_back(rightWider ? atLeft : atRight);

    // The first place that covers none of the window, else the one that covers least of it.
    QRect best;
    long long least = -1;
    for (const QRect& wanted : places) {
        const QRect place = inside(wanted);
        const QRect covered = place.intersected(main);
        const long long area = covered.isEmpty() ? 0 : static_cast<long long>(covered.width()) * covered.height();
        if (least < 0 || area < least) {
            best = place;
            least = area;
        }
        if (least == 0)
            break;
    }
    return best;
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
            setGeometry(besideWindow(main->frameGeometry(), kPreferredSize, screen->availableGeometry()));
    }
    show();
    raise();
    activateWindow();
    // The first show lays the text out anew; the section goes to the top once it has.
    browser_->scrollToAnchor(url.fragment());
}

} // namespace fretlore
