#pragma once
// What the commands that run live (playing, listening) share: an end on Ctrl+C, and an event loop.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <memory>

namespace fretlore::cli {

inline std::atomic<bool> interrupted{false};

inline void onInterrupt(int) { interrupted = true; }

// Installs a Ctrl+C handler for the time of a live run (a play, the tuner), so that it can end in order:
// the notes switched off, the input closed.
class InterruptGuard {
public:
    InterruptGuard()
    {
        interrupted = false;
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~InterruptGuard()
    {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// Runs the events of a live run until Ctrl+C ends it, under an InterruptGuard.
inline void runUntilInterrupted()
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (interrupted.load())
            loop.quit();
    });
    poll.start(50);
    loop.exec();
}

// Makes sure an application object exists for the event loop that a live run needs.
inline std::unique_ptr<QCoreApplication> ensureApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 1;
    static char name[] = "fretlore";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace fretlore::cli
