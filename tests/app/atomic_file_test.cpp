// The one writer of whole files: it makes the folder when asked, and a failure leaves what was
// there as it was, leaves nothing of its own behind and says why.
#include "support/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace fretlore {
namespace {

QByteArray contents(const QString& path)
{
    // A file that is missing or cannot be opened reads as no bytes.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Files may only grow to `bytes` while this lives, as on a full disk.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first, so that growing past the limit makes the write fail with an error
    // instead of ending the test process; the old handler is kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) : oldSignal_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the
        // soft one again.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order: the limit goes back before the signal handler does.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int);
};

TEST(AtomicFile, MakesTheFolderAndReplacesTheFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("a/b/file.ini");
    // The first text is longer, so any of it left after the second write would show in the check
    // below.
    EXPECT_EQ(writeFileAtomically(path, "first, and longer\n", MissingFolder::Make), QString());
    EXPECT_EQ(writeFileAtomically(path, "second\n", MissingFolder::Make), QString());
    EXPECT_EQ(contents(path), "second\n");
    // Hidden files are listed too, so a leftover file with a name starting with a dot would be
    // seen.
    EXPECT_EQ(QDir(dir.filePath("a/b")).entryList(QDir::Files | QDir::Hidden), QStringList{"file.ini"});
}

TEST(AtomicFile, AFailureLeavesWhatWasThereAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString old = dir.filePath("old/file.ini");
    struct Case {
        const char* what;
        QString path;
        MissingFolder missing;
        QString reason;
        // Zero means the test sets no size limit for the case.
        rlim_t sizeLimit = 0; // none
    };
    // In the first case 100 bytes must be written under a 20-byte limit.
    const Case cases[] = {
        {"the disk fills", old, MissingFolder::Make, "File too large", 20},
        {"a folder in the file's place", dir.filePath("old"), MissingFolder::Make, "it is a folder"},
        {"a file in the folder's place", old + "/inside.ini", MissingFolder::Make, "cannot create " + old},
        {"a folder the user named that is not there", dir.filePath("none/file.ini"), MissingFolder::Refuse,
         "No such file or directory"},
    };
    QDir().mkpath(dir.filePath("old"));
    put(old, "old\n");
    const QByteArray bytes(100, 'x');
    for (const Case& c : cases) {
        // Held in an optional so that the limit is lifted right after the write, before the checks
        // read any file.
        std::optional<FileSizeLimit> limit;
        if (c.sizeLimit != 0)
            limit.emplace(c.sizeLimit);
        const QString reason = writeFileAtomically(c.path, bytes, c.missing);
        limit.reset();
        EXPECT_TRUE(reason.contains(c.reason)) << c.what << ": " << reason.toStdString();
        // Whatever the failure, the old file keeps its bytes and no other file appears beside it.
        EXPECT_EQ(contents(old), "old\n") << c.what;
        EXPECT_EQ(QDir(dir.filePath("old")).entryList(QDir::Files | QDir::Hidden), QStringList{"file.ini"})
            << c.what << ": nothing left behind";
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("none"))) << "a folder the user named is never made";

    // Root writes anywhere, so a folder without write permission stops only other users.
    if (geteuid() != 0) {
        // The folder keeps read and search permission but loses write permission, while the file
        // itself is left as it was.
        QFile::setPermissions(dir.filePath("old"), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(writeFileAtomically(old, bytes, MissingFolder::Make), "Permission denied");
        // Write permission is given back so the old file can be read and QTemporaryDir can remove
        // the folder.
        QFile::setPermissions(dir.filePath("old"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(contents(old), "old\n");
    }
}

} // namespace
} // namespace fretlore
