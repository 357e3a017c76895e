// The one writer of fretboard pictures, shared by the window's "Save fretboard image" and `render`.

#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/picture_file.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

// A successful write returns an empty message. The format follows the name's ending whatever its
// case, so b.JPG is read back as jpeg. The height is 300 with the keyboard strip and 160 without
// it.
TEST(PictureFile, WritesPngAndJpegByTheNamesEndingAtTheWindowsSize)
{
    DrawingState state;
    FretboardController controller(state, nullptr, nullptr);
    controller.showVoicing(Voicing::parse("x 3 2 0 1 0"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        bool keyboard;
        QByteArray format;
        QSize size;
    };
    for (const Case& c : {Case{"a.png", true, "png", {790, 300}}, Case{"b.JPG", false, "jpeg", {790, 160}},
                          Case{"c.jpeg", true, "jpeg", {790, 300}}}) {
        const QString path = dir.filePath(QLatin1String(c.name));
        EXPECT_EQ(writePictureFile(fretboardPicture(controller.renderer(), c.keyboard), path), QString()) << c.name;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), c.format) << c.name;
        EXPECT_EQ(reader.size(), c.size) << c.name;
    }
}

TEST(PictureFile, AFailureSaysWhyAndLeavesNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only where and as what the picture is written matters here, not what it shows.
    const QImage picture(20, 20, QImage::Format_ARGB32_Premultiplied);
    // A missing directory and an unsupported ending each fail with a non-empty reason, and the
    // listing afterwards shows neither a partial file nor a created directory.
    EXPECT_FALSE(writePictureFile(picture, dir.filePath(QStringLiteral("missing/x.png"))).isEmpty());
    EXPECT_FALSE(writePictureFile(picture, dir.filePath(QStringLiteral("x.bmp"))).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
} // namespace fretlore
