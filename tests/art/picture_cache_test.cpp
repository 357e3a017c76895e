// The board pictures are kept between runs in the cache folder; whatever state that folder is in,
// the pictures shown are the ones the drawing code makes.

#include "art/fretboard_art.h"
#include "art/picture_cache.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fretlore {
namespace {

using art::cachedPicture;

constexpr QSize kBoard(kBoardWidth, kBoardHeight);

// A picture with every pixel different from its neighbours, so that a lossy store would show.
QImage noisyPicture()
{
    QImage image(40, 24, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y * 7) % 256, (x + y * 53) % 256));
    return image;
}

// The gloss of the diamonds, drawn from the abalone texture, and the cedar top beside the nylon
// board: what the texture code makes, on a trip through the cache file and back.
TEST(PictureCache, CachedBoardEqualsAFreshDrawing)
{
    QTemporaryDir cache;
    for (int picture : {3, 4}) {
        const QString name = QStringLiteral("board-%1.png").arg(picture);
        int drawn = 0;
        const auto draw = [&] {
            ++drawn;
            return drawFretboardPicture(picture);
        };
        const QImage first = cachedPicture(cache.path(), name, kBoard, draw);
        const QImage second = cachedPicture(cache.path(), name, kBoard, draw);
        EXPECT_EQ(drawn, 1) << "picture " << picture << " was not read back from the cache";
        EXPECT_EQ(second.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(second, first);
        EXPECT_EQ(second, drawFretboardPicture(picture));
        EXPECT_EQ(fretboardPicture(picture), second) << "the picture in use differs from a fresh drawing";
    }
}

TEST(PictureCache, DamagedFileIsDrawnAgainAndReplaced)
{
    const QImage picture = noisyPicture();
    QByteArray png;
    {
        QTemporaryDir dir;
        cachedPicture(dir.path(), QStringLiteral("p.png"), picture.size(), [&] { return picture; });
        QFile file(dir.filePath(QStringLiteral("p.png")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        png = file.readAll();
    }
    QByteArray smaller;
    {
        QTemporaryDir dir;
        const QImage small = picture.copy(0, 0, 20, 24);
        cachedPicture(dir.path(), QStringLiteral("p.png"), small.size(), [&] { return small; });
        QFile file(dir.filePath(QStringLiteral("p.png")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        smaller = file.readAll();
    }
    QByteArray flipped = png;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
    const struct {
        const char* what;
        QByteArray content;
    } damaged[] = {
        {"empty", {}},
        {"not a picture", "fretlore"},
        {"cut in half", png.left(png.size() / 2)},
        {"a byte changed inside the pixels", flipped},
        {"another size", smaller},
    };
    for (const auto& d : damaged) {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("p.png")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(d.content);
        file.close();
        int drawn = 0;
        const auto draw = [&] {
            ++drawn;
            return picture;
        };
        EXPECT_EQ(cachedPicture(dir.path(), QStringLiteral("p.png"), picture.size(), draw), picture) << d.what;
        EXPECT_EQ(drawn, 1) << d.what;
        // Replaced by a good file: the next start reads it.
        EXPECT_EQ(cachedPicture(dir.path(), QStringLiteral("p.png"), picture.size(), draw), picture) << d.what;
        EXPECT_EQ(drawn, 1) << d.what << ": not replaced";
    }
}

// A FIFO in place of a picture would hold open() for ever: it is drawn instead, and left alone.
TEST(PictureCache, AFifoIsNeitherReadNorReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("p.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QImage picture = noisyPicture();
    int drawn = 0;
    EXPECT_EQ(cachedPicture(dir.path(), QStringLiteral("p.png"), picture.size(),
                            [&] {
                                ++drawn;
                                return picture;
                            }),
              picture);
    EXPECT_EQ(drawn, 1);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// With no HOME and no XDG_CACHE_HOME the cache would be "/.cache/fretlore", no user's folder.
TEST(PictureCache, NoCacheWithoutAHome)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_TRUE(art::pictureCacheFolder().isEmpty());
    qputenv("XDG_CACHE_HOME", "/tmp/somewhere");
    EXPECT_EQ(art::pictureCacheFolder(), QStringLiteral("/tmp/somewhere/fretlore"));
    qputenv("HOME", home);
    if (cache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", cache);
}

TEST(PictureCache, UnwritableFolderStillGivesThePicture)
{
    QTemporaryDir dir;
    // A file where the folder should be: it can be neither made nor written.
    const QString blocked = dir.filePath(QStringLiteral("fretlore"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QImage picture = noisyPicture();
    for (const QString& folder : {blocked, blocked + QStringLiteral("/below"), QString()}) {
        int drawn = 0;
        EXPECT_EQ(cachedPicture(folder, QStringLiteral("p.png"), picture.size(),
                                [&] {
                                    ++drawn;
                                    return picture;
                                }),
                  picture);
        EXPECT_EQ(drawn, 1);
    }
}

// The whole program: with its cache location blocked, with it damaged, and with it as an earlier
// start left it, the window comes up.
TEST(PictureCache, WindowStartsWhateverTheCacheFolderHolds)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("config"));
    QFile settings(home.filePath(QStringLiteral("config/fretlore.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("False\r\n"); // no splash
    settings.close();
    const QString cache = home.filePath(QStringLiteral("cache"));
    QFile blocker(cache);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const auto start = [&] {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("FRETLORE_CONFIG_DIR"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(FRETLORE_BINARY_DIR "/fretlore"), {QStringLiteral("--quit-after-first-paint")});
        const bool finished = process.waitForFinished(60000);
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
               process.readAllStandardOutput() == "window painted\n";
    };
    EXPECT_TRUE(start()) << "cache location blocked by a file";

    ASSERT_TRUE(QFile::remove(cache));
    EXPECT_TRUE(start()) << "no cache yet";
    const QStringList stored = QDir(cache + QStringLiteral("/fretlore")).entryList(QDir::Files);
    ASSERT_FALSE(stored.isEmpty()) << "the start stored no picture";
    for (const QString& name : stored) {
        QFile file(cache + QStringLiteral("/fretlore/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("damaged");
    }
    EXPECT_TRUE(start()) << "damaged cache";
    EXPECT_TRUE(start()) << "cache as the last start left it";
}

} // namespace
} // namespace fretlore
