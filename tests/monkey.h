#pragma once
// A seeded monkey for the assembled window: random clicks, double clicks, drags, wheel turns and
// keys over the whole window and on every page, with every dialog, menu and window it opens closed
// again, as an impatient user would. The same seed gives the same run.

#include "app/assemble.h"
#include "app/main_window.h"
#include "app/pages/snapshot_page.h"
#include "app/picture_button.h"
#include "app/playback.h"
#include "sound/qt/midi_stream_service.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <array>
#include <random>

namespace fretlore::test_support {

// An output that opens and closes at once and plays nothing, so that the play keys cost nothing and
// make no sound; it keeps no record, so that a long run does not grow it.
class SilentOutput : public sound::MidiStreamService {
public:
    QStringList outputNames() override { return {QStringLiteral("Built-in synthesizer")}; }
    int deviceCount() override { return 0; }
    bool probe(int) override { return true; }
    bool open(int) override
    {
        if (open_)
            return false;
        open_ = true;
        post(Notification::Opened);
        return true;
    }
    bool setTimeDivision(int) override { return open_; }
    bool reset() override { return open_; }
    bool queue(const sound::StreamBuffer&) override { return open_; }
    // A buffer plays until it is stopped.
    bool restart() override { return open_; }
    bool stop() override { return open_; }
    bool close() override
    {
        if (!open_)
            return false;
        open_ = false;
        post(Notification::Closed);
        return true;
    }

private:
    bool open_ = false;
};

// The resident size of this process in bytes.
inline long long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

class Monkey {
public:
    Monkey(MainWindow& window, const Parts& parts, unsigned seed) : window_(window), random_(seed)
    {
        parts.playback->setServiceSource([this] { return &output_; });
        // Saving on 3 In a Row asks for no file: the answer is always "cancel".
        parts.snapshots->setFileChooser([] { return QString(); });
        // Whatever opens modally (the larger view, a file dialog, a menu, a message) is closed
        // from inside its own event loop.
        closer_.setInterval(0);
        QObject::connect(&closer_, &QTimer::timeout, [] { closeOpenWindows(); });
        closer_.start();
    }
    ~Monkey() { closer_.stop(); }

    // One random action of the user.
    void step() { act(pick(12)); }

    // One action of the kind given, 0 to 11, at random places: a page button, clicks, a double
    // click, a right click, drags, the wheel, keys, the help, the larger view.
    void act(int kind)
    {
        if (!window_.isVisible())
            window_.show();
        switch (kind) {
        case 0:
            QTest::mouseClick(window_.pageButton(static_cast<Page>(pick(kPages.size()))), Qt::LeftButton);
            break;
        case 1:
        case 2:
            click(Qt::LeftButton, false);
            break;
        case 3:
            click(Qt::LeftButton, true);
            break;
        case 4:
            click(Qt::RightButton, false);
            break;
        case 5:
        case 6:
            drag();
            break;
        case 7:
            wheel();
            break;
        case 8:
        case 9:
            key();
            break;
        case 10:
            // The help window, opened and closed from the keyboard.
            QTest::keyClick(&window_, Qt::Key_F1);
            closeHelp();
            break;
        default:
            // The larger view of the fretboard; the closer ends it.
            QTest::keyClick(&window_, 'z');
            break;
        }
        ++events_;
    }

    // Runs until events() reaches count, each action from the event loop as the program runs it:
    // what is deleted later or posted is handled between the actions, as between a user's.
    void runUntil(int count)
    {
        QEventLoop loop;
        QTimer next;
        QObject::connect(&next, &QTimer::timeout, &loop, [&] {
            if (events_ >= count)
                loop.quit();
            else
                step();
        });
        next.start(0);
        loop.exec();
    }

    int events() const { return events_; }

    // Closes every window the run opened but the main one, as the user would before going on.
    static void closeOpenWindows()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
        // The practice, tuner and progressions windows stay open beside the main window until the user
        // closes them.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && (top->objectName() == QLatin1String("practiceWindow") ||
                                     top->objectName() == QLatin1String("tunerWindow") ||
                                     top->objectName() == QLatin1String("progressionWindow")))
                top->close();
    }

private:
    static constexpr std::array<Page, 9> kPages{Page::Chords,    Page::ChordsPlus,    Page::Arpeggios,
                                                Page::Scales,    Page::ScaleToChords, Page::FindChord,
                                                Page::FindScale, Page::ThreeInARow,   Page::Options};

    int pick(std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_)); }

    QPoint anywhere()
    {
        return {pick(static_cast<std::size_t>(window_.width())), pick(static_cast<std::size_t>(window_.height()))};
    }

    // The widget under a point of the window, and the point in its coordinates. The title bar's
    // window buttons are left alone: closing or minimising is not what this run is about.
    QWidget* under(const QPoint& at, QPoint* local)
    {
        QWidget* target = window_.childAt(at);
        if (!target)
            target = &window_;
        const QString name = target->objectName();
        if (name == QLatin1String("closeButton") || name == QLatin1String("minimiseButton"))
            target = &window_;
        *local = target->mapFrom(&window_, at);
        return target;
    }

    void click(Qt::MouseButton button, bool twice)
    {
        QPoint local;
        QWidget* target = under(anywhere(), &local);
        QTest::mouseMove(target, local);
        if (twice)
            QTest::mouseDClick(target, button, Qt::NoModifier, local);
        else
            QTest::mouseClick(target, button, Qt::NoModifier, local);
    }

    void drag()
    {
        QPoint from;
        QWidget* target = under(anywhere(), &from);
        const QPoint to = from + QPoint(pick(201) - 100, pick(61) - 30);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(target, (from + to) / 2);
        QTest::mouseMove(target, to);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, to);
    }

    void wheel()
    {
        QPoint local;
        QWidget* target = under(anywhere(), &local);
        const int steps = (pick(2) == 0 ? -1 : 1) * 120;
        QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, steps), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    void key()
    {
        static constexpr std::array<char, 16> kLetters{'1', '2', '3', '4', '5', '6', '7', 'r',
                                                       'c', 's', 'l', 'f', 'x', 'R', 'C', ' '};
        static constexpr std::array<Qt::Key, 6> kKeys{Qt::Key_Return, Qt::Key_Escape, Qt::Key_Up,
                                                      Qt::Key_Down,   Qt::Key_Left,   Qt::Key_Tab};
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != &window_)
            target = &window_;
        if (pick(3) == 0)
            QTest::keyClick(target, kKeys[static_cast<std::size_t>(pick(kKeys.size()))]);
        else
            QTest::keyClick(target, kLetters[static_cast<std::size_t>(pick(kLetters.size()))]);
    }

    void closeHelp()
    {
        const bool escape = pick(2) == 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("helpWindow") && top->isVisible())
                QTest::keyClick(top, escape ? Qt::Key_Escape : Qt::Key_W,
                                escape ? Qt::NoModifier : Qt::ControlModifier);
    }

    MainWindow& window_;
    std::mt19937 random_;
    SilentOutput output_;
    QTimer closer_;
    int events_ = 0;
};

} // namespace fretlore::test_support
