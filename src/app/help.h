#pragma once
// The help: one HTML file with a section for each page, carried in the resources and written into
// the configuration directory on the first request, then shown in the help window at the section
// of the current page.

#include "app/page.h"

#include <QRect>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace fretlore {

// The section number of each page, 701 (Chords) to 709 (Options).
int helpContext(Page page);

// "Fretlore.html" in the configuration folder; throws SettingsError when there is none.
QString helpFilePath();

// Writes the help file from the resources when there is none yet; a file already there is used
// as it is. Throws std::runtime_error when it cannot be written (nothing partial is left behind).
void ensureHelpFile(const QString& path);

// Where a window of the given size goes beside main inside the screen's available area: right of it
// when it fits, else left of it, else narrowed into the room beside it, else under or over it, and
// where nothing keeps it clear of main, against the edge where it covers least of it, as narrow as
// it can be read; always inside the area.
QRect besideWindow(const QRect& main, const QSize& size, const QRect& available);

// Escape and Ctrl+W close it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The size it takes where the screen has room.
    static constexpr QSize kPreferredSize{640, 720};

    explicit HelpWindow(QWidget* parent = nullptr);

    // Makes sure the help file exists, opens it at the page's section and brings the window up.
    void showContext(int context);
    int currentContext() const { return context_; }
    QTextBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* browser_;
    int context_ = 0;
};

} // namespace fretlore
