#include "app/help.h"
#include "support/atomic_file.h"

#include "art/title_art.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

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

QString helpFilePath()
{
    QString folder = qEnvironmentVariable("FRETLORE_CONFIG_DIR");
    if (folder.isEmpty()) {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (config.isEmpty())
            throw std::runtime_error("there is no configuration folder for the help file");
        folder = QDir(config).filePath(QStringLiteral("fretlore"));
    }
    return QDir(folder).filePath(QStringLiteral("Fretlore.html"));
}

void ensureHelpFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    QFile source(QString::fromLatin1(kHelpResource));
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error("the help pages are missing from the program");
    const QByteArray bytes = source.readAll();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw std::runtime_error("cannot make the folder of " + path.toStdString());
    QString reason;
    if (!writeFileAtomically(path, bytes, &reason))
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + reason.toStdString());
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

void HelpWindow::showContext(int context)
{
    const QString path = helpFilePath();
    ensureHelpFile(path);
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(QStringLiteral("context-%1").arg(context));
    browser_->setSource(url);
    context_ = context;
    show();
    raise();
    activateWindow();
    // The first show lays the text out anew; the section goes to the top once it has.
    browser_->scrollToAnchor(url.fragment());
}

} // namespace fretlore
