// Snapshots: the band they keep, their captions, the stacked pictures and the Lanczos stretching.

#include "app/page.h"
#include "fretboard/qt/jpeg_writer.h"
#include "fretboard/qt/snapshots.h"

#include <QPainter>

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <array>
#include <set>

namespace fretlore {
namespace {

// A live picture whose every row has its own colour, so a copied band shows where it came from.
QImage rowCodedPicture()
{
    // Red is the row number and green its complement, so any copied pixel shows which source row
    // it came from. A height of 160 keeps every row number below 256, and blue holds the column
    // modulo 256.
    QImage image(kSnapshotWidth, 160, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(y, 255 - y, x % 256));
    return image;
}

Snapshot filledSnapshot(const QString& caption, QRgb colour)
{
    // Fills a whole slot with one colour, so composites can be checked by sampling single pixels.
    QImage picture(kSnapshotWidth, kSnapshotHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return {picture, caption};
}

// Whether any pixel of the rows has a level strictly between black and white.
bool hasGreyLevels(const QImage& image, int top, int bottom)
{
    // Only red is read, so a grey level here means a red value from 1 to 254.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(image.pixel(x, y));
            if (r > 0 && r < 255)
                return true;
        }
    return false;
}

// The rows where the caption text has ink.
std::pair<int, int> inkRows(const QImage& image, int top, int bottom)
{
    int first = -1, last = -1;
    // Each row stops at its first red pixel. first keeps the earliest inked row and last the
    // latest, and both stay -1 when no row in the range has ink.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) > 0) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

TEST(Snapshots, KeepRows25To159OfTheLivePictureUnscaled)
{
    const QImage snapshot = takeSnapshot(rowCodedPicture());
    // Rows 25 to 159 make 135 rows. The first snapshot pixel therefore carries row 25's colour
    // (25, 230, 0), and the last carries row 159's colour at column 789.
    ASSERT_EQ(snapshot.size(), QSize(790, 135));
    EXPECT_EQ(snapshot.pixel(0, 0), qRgb(25, 230, 0));
    EXPECT_EQ(snapshot.pixel(789, 134), qRgb(159, 96, 789 % 256));
    EXPECT_TRUE((Snapshot{snapshot, {}}.filled()));
    EXPECT_FALSE(Snapshot{}.filled());
}

TEST(Snapshots, AtTwiceTheRatioKeepTheSameBandInTwiceThePixels)
{
    // The default scaling repeats each source row and column, so device row 2y holds source row
    // y's colour and the band appears at device rows 50 to 319.
    QImage live = rowCodedPicture().scaled(1580, 320);
    live.setDevicePixelRatio(2);
    const QImage snapshot = takeSnapshot(live);
    ASSERT_EQ(snapshot.size(), QSize(1580, 270));
    EXPECT_EQ(snapshot.devicePixelRatio(), 2);
    EXPECT_EQ(snapshot.pixel(0, 0), qRgb(25, 230, 0));
    EXPECT_EQ(snapshot.pixel(1579, 269), qRgb(159, 96, 789 % 256));
    EXPECT_TRUE((Snapshot{snapshot, {}}.filled()));

    // A file of it keeps the size of one taken at ratio 1; the larger view draws at its own ratio.
    const std::array<Snapshot, 1> one{Snapshot{snapshot, QStringLiteral("C maj")}};
    // Saving gives the ratio-1 size: a 20-row caption band plus the 135-row picture makes 155
    // rows, with the picture's first row at 20. Viewing at ratio 2 doubles these to 40 and 310.
    const QImage saved = composeSnapshots(one, ComposePurpose::Saving);
    EXPECT_EQ(saved.size(), QSize(790, 155));
    EXPECT_EQ(saved.pixel(0, 20), qRgb(25, 230, 0));
    const QImage viewed = composeSnapshots(one, ComposePurpose::Viewing, 2);
    EXPECT_EQ(viewed.size(), QSize(1580, 310));
    EXPECT_EQ(viewed.pixel(0, 40), qRgb(25, 230, 0));
}

TEST(Snapshots, CaptionFollowsTheDisplayModeAndIsEmptyAfterTheFinders)
{
    struct Case {
        DisplayMode mode;
        const char* chord;
        Page previous;
        const char* caption;
    };
    // Captions are empty when there is no chord, for selected notes and finder chords, and after a
    // finder page even in chord or scale mode.
    const Case cases[] = {
        {DisplayMode::Chord, "C maj", Page::Chords, "C maj"},
        {DisplayMode::Arpeggios, "C m7", Page::Arpeggios, "C m7 arpeggio"},
        {DisplayMode::Arpeggios, "no chord", Page::Arpeggios, ""},
        {DisplayMode::Scales, "C maj", Page::Scales, "C Dorian"},
        {DisplayMode::SelectedNotes, "C maj", Page::Chords, ""},
        {DisplayMode::FinderChord, "C maj", Page::Options, ""},
        {DisplayMode::Chord, "C maj", Page::FindChord, ""},
        {DisplayMode::Scales, "C maj", Page::FindScale, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            snapshotCaption(c.mode, QString::fromLatin1(c.chord), QStringLiteral("C Dorian"), isFinderPage(c.previous)),
            QString::fromLatin1(c.caption))
            << static_cast<int>(c.mode) << " " << c.chord;
}

TEST(Snapshots, CompositeStacksTheFilledSlotsWithoutGaps)
{
    std::array<Snapshot, 3> snapshots;
    // With no slot filled, the composite is a null image rather than an empty band.
    EXPECT_TRUE(composeSnapshots(snapshots, ComposePurpose::Saving).isNull());

    // Slot 3 alone: one row, caption at the top, the picture 20 rows below it.
    snapshots[2] = filledSnapshot(QStringLiteral("G maj"), qRgb(200, 40, 40));
    const QImage one = composeSnapshots(snapshots, ComposePurpose::Saving);
    // Each filled slot takes 155 rows. The caption band is rows 0 to 19 and stays black where
    // there is no ink, and the picture runs from row 20 to row 154.
    ASSERT_EQ(one.size(), QSize(790, 155));
    const auto [top, bottom] = inkRows(one, 0, 20);
    EXPECT_GE(top, 0);
    EXPECT_LT(bottom, 20);
    EXPECT_EQ(one.pixel(400, 19), qRgb(0, 0, 0));
    EXPECT_EQ(one.pixel(400, 20), qRgb(200, 40, 40));
    EXPECT_EQ(one.pixel(400, 154), qRgb(200, 40, 40));

    // Slots 1 and 3: slot 3 comes right under slot 1.
    snapshots[0] = filledSnapshot(QStringLiteral("C maj"), qRgb(40, 200, 40));
    const QImage two = composeSnapshots(snapshots, ComposePurpose::Viewing);
    // Empty slot 2 takes no space, so slot 3's picture begins at 155 + 20 = 175 in a 310-row
    // composite.
    ASSERT_EQ(two.size(), QSize(790, 310));
    EXPECT_EQ(two.pixel(10, 20), qRgb(40, 200, 40));
    EXPECT_EQ(two.pixel(10, 155 + 20), qRgb(200, 40, 40));

    snapshots[1] = filledSnapshot(QString(), qRgb(40, 40, 200));
    const QImage three = composeSnapshots(snapshots, ComposePurpose::Saving);
    // Three filled slots give 3 × 155 = 465 rows, and slot 2's picture now sits where slot 3's
    // did.
    EXPECT_EQ(three.size(), QSize(790, 465));
    EXPECT_EQ(three.pixel(10, 155 + 20), qRgb(40, 40, 200));
    EXPECT_EQ(inkRows(three, 155, 175).first, -1) << "an empty caption leaves its band black";
}

TEST(Snapshots, SavedCaptionsAreLargerAndAntiAliasedViewedOnesAreNot)
{
    // A black picture under the caption means any grey in rows 0 to 19 can only come from the
    // caption's anti-aliasing.
    std::array<Snapshot, 3> snapshots{filledSnapshot(QStringLiteral("C Major (Ionian)"), qRgb(0, 0, 0))};
    const QImage saved = composeSnapshots(snapshots, ComposePurpose::Saving);
    const QImage viewed = composeSnapshots(snapshots, ComposePurpose::Viewing);
    EXPECT_TRUE(hasGreyLevels(saved, 0, 20));
    EXPECT_FALSE(hasGreyLevels(viewed, 0, 20));
    const auto [savedTop, savedBottom] = inkRows(saved, 0, 20);
    const auto [viewedTop, viewedBottom] = inkRows(viewed, 0, 20);
    // Larger is measured by height: saved text spans more rows than viewed text.
    EXPECT_GT(savedBottom - savedTop, viewedBottom - viewedTop);
}

TEST(Snapshots, LanczosStretchKeepsFlatAreasAndTheEdgeBetweenThem)
{
    // Left half red, right half blue: shrunk to the slot's size, the halves stay flat and the edge
    // stays near the middle with at most a few columns of blending.
    QImage source(790, 135, QImage::Format_ARGB32_Premultiplied);
    QPainter(&source).fillRect(0, 0, 395, 135, QColor(255, 0, 0));
    QPainter(&source).fillRect(395, 0, 395, 135, QColor(0, 0, 255));
    // 593 by 101 is about three quarters of 790 by 135 in each direction.
    const QImage shown = stretchLanczos(source, QSize(593, 101));
    ASSERT_EQ(shown.size(), QSize(593, 101));
    EXPECT_EQ(shown.pixel(100, 50), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(500, 50), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0)) << "the border is not darkened";
    // Columns on the middle row that are neither pure colour count as blended, and at most 8 of
    // the 593 may be.
    int blended = 0;
    for (int x = 0; x < shown.width(); ++x) {
        const QRgb p = shown.pixel(x, 50);
        if (p != qRgb(255, 0, 0) && p != qRgb(0, 0, 255))
            ++blended;
    }
    EXPECT_GT(blended, 0);
    EXPECT_LE(blended, 8);
    // At its own size the picture comes back as it is.
    EXPECT_EQ(stretchLanczos(source, source.size()), source);
}

// The quantisation tables that libjpeg derives from quality 90: the standard tables scaled by
// 20 %, in zigzag order as a DQT segment holds them.
std::array<int, 64> quality90Table(bool chroma)
{
    static constexpr std::array<int, 64> luma = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                                 14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                                 18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                                 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    static constexpr std::array<int, 64> chromaTable = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                                        24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                                        99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                                        99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
    static constexpr std::array<int, 64> zigzag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                                   12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                                   35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                                   58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    std::array<int, 64> table{};
    for (std::size_t k = 0; k < 64; ++k)
        table[k] = std::max(1, ((chroma ? chromaTable : luma)[static_cast<std::size_t>(zigzag[k])] * 20 + 50) / 100);
    return table;
}

TEST(Snapshots, SavedCompositeIsAJpegOfQuality90)
{
    std::array<Snapshot, 3> snapshots{filledSnapshot(QStringLiteral("A"), qRgb(90, 60, 30)), Snapshot{},
                                      filledSnapshot(QStringLiteral("B"), qRgb(30, 60, 90))};
    // Slot 2 is empty, so the composite has two 155-row slots: 310 rows, 790 wide.
    const QByteArray jpeg = encodeJpeg(composeSnapshots(snapshots, ComposePurpose::Saving), 90);

    // Only the header is decoded, to get the size. The tables are checked from the raw bytes
    // below.
    tjhandle decoder = tjInitDecompress();
    ASSERT_NE(decoder, nullptr);
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    EXPECT_EQ(tjDecompressHeader3(decoder, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                  static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling, &colourspace),
              0);
    tjDestroy(decoder);
    EXPECT_EQ(width, 790);
    EXPECT_EQ(height, 310);

    // Every DQT segment's tables, by table number.
    std::set<int> seen;
    // The scan stops four bytes short of the end, so the marker and its two-byte length can always
    // be read.
    for (qsizetype i = 0; i + 4 < jpeg.size(); ++i) {
        if (static_cast<unsigned char>(jpeg[i]) != 0xff || static_cast<unsigned char>(jpeg[i + 1]) != 0xdb)
            continue;
        // The big-endian length counts itself but not the marker, so the segment's data ends at i
        // + 2 + length. Each table inside is one precision-and-id byte followed by 64 entries, 65
        // bytes in all.
        const int length = (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
        for (qsizetype at = i + 4; at + 65 <= i + 2 + length; at += 65) {
            const int id = static_cast<unsigned char>(jpeg[at]) & 0x0f;
            ASSERT_EQ(static_cast<unsigned char>(jpeg[at]) >> 4, 0) << "8-bit tables";
            // Table 0 is compared with the luma table, and any other id with the chroma table.
            const std::array<int, 64> expected = quality90Table(id != 0);
            for (int k = 0; k < 64; ++k)
                ASSERT_EQ(static_cast<unsigned char>(jpeg[at + 1 + k]), expected[static_cast<std::size_t>(k)])
                    << "table " << id << " entry " << k;
            seen.insert(id);
        }
    }
    // Both a luma and a chroma table must appear, and no others.
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

} // namespace
} // namespace fretlore
