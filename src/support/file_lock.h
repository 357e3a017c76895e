#pragma once
// One writer at a time for the program's own files: a change takes the file's lock, reads the file
// again, changes it and writes it, so that two copies of the program (two windows, a window and a
// command) never write back a stale copy over each other's change.

#include <QElapsedTimer>
#include <QLockFile>
#include <QString>
#include <QThread>

namespace fretlore {

class FileLock {
public:
    // Waits for the lock of path ("path.lock" beside it) for up to waitMs.
    explicit FileLock(const QString& path, qint64 waitMs = 20000) : lock_(path + QStringLiteral(".lock"))
    {
        // QLockFile's own wait doubles its pause up to five seconds between tries: many copies at once
        // would wait seconds for a lock free again after a millisecond. Try every few milliseconds.
        QElapsedTimer waited;
        waited.start();
        while (!lock_.tryLock(0)) {
            if (lock_.error() != QLockFile::LockFailedError) {
                failure_ = QStringLiteral("its lock file cannot be made");
                return;
            }
            if (waited.elapsed() > waitMs) {
                failure_ = QStringLiteral("another copy of Fretlore is changing it");
                return;
            }
            QThread::msleep(5);
        }
    }

    // Empty when the lock is held; otherwise why not, in words.
    const QString& failure() const { return failure_; }

private:
    QLockFile lock_;
    QString failure_;
};

} // namespace fretlore
