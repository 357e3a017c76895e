/*
 * Tests the stored geometry tables. Each table holds one record for every slot 1..7 and fret 0..50
 * and is serialised as 24 little-endian bytes per record. The tests check sample rows of the first
 * file and which positions each stored file fills. They check that the carried resource files
 * still equal what board::buildGeometry writes, and that each drawable marker sits on its painted
 * string between the right fret wires with no overlapping hit rectangles. Finally they cover the
 * byte round trip, range errors, a short file on disk and the fretboard type table.
 */
#include "fretboard/board_layout.h"
#include "fretboard/geometry.h"
#include "fretboard/qt/geometry_loader.h"
#include "fretboard/types.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace fretlore {
namespace {

std::vector<std::uint8_t> resourceBytes(int storedFile)
{
    // The resources are read straight through QFile, so a load must run first.
    loadGeometry(0); // registers the resources
    const auto name = kGeometryFileNames[static_cast<std::size_t>(storedFile)];
    // Resources sit under ":/geometry/" with the name the table gives for the stored file index.
    QFile file(QStringLiteral(":/geometry/") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray data = file.readAll();
    return {data.begin(), data.end()};
}

TEST(Geometry, TellingRowsOfTheFenderFile)
{
    const Geometry g = loadGeometry(0);
    struct Row {
        int slot, fret;
        GeometryRecord record;
    };
    const Row rows[] = {
        {1, 0, {7, 20, 5, 26, 21, 38}},        {1, 1, {47, 20, 30, 26, 84, 38}},
        {1, 12, {524, 15, 518, 19, 547, 31}},  {1, 22, {753, 13, 756, 15, 771, 27}},
        {6, 12, {524, 95, 518, 97, 547, 109}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(g.at(row.slot, row.fret), row.record) << "slot " << row.slot << " fret " << row.fret;
    // The left-handed rules that hang on these numbers.
    const GeometryRecord& f1 = g.at(1, 1);
    // These repeat the left-handed arithmetic of the display tests: 790-47-20=723 for the marker,
    // 790-84=706 and 790-30=760 around x 740 for the hit test, and 785-(5+21)/2=772 for the fret
    // number.
    EXPECT_EQ(790 - f1.markerX - 20, 723);
    EXPECT_TRUE(790 - f1.hitRight < 740 && 740 < 790 - f1.hitLeft);
    const GeometryRecord& f0 = g.at(1, 0);
    EXPECT_EQ(785 - (f0.hitLeft + f0.hitRight) / 2, 772);
}

TEST(Geometry, FilledSlotsAndFretsOfEveryFile)
{
    struct Range {
        int storedFile, lastSlot, lastFret;
    };
    // Each file must fill exactly the block of slots 1..lastSlot and frets 0..lastFret, and every
    // record outside that block must be empty.
    const Range ranges[] = {{0, 6, 22}, {1, 6, 22}, {2, 6, 19}, {3, 7, 24}, {4, 6, 22}, {5, 7, 22}, {6, 7, 24}};
    for (const Range& r : ranges) {
        const Geometry g = loadGeometry(r.storedFile);
        for (int slot = 1; slot <= 7; ++slot) {
            for (int fret = 0; fret <= 50; ++fret) {
                const bool filled = slot <= r.lastSlot && fret <= r.lastFret;
                EXPECT_EQ(g.at(slot, fret).empty(), !filled)
                    << kGeometryFileNames[static_cast<std::size_t>(r.storedFile)] << " slot " << slot << " fret "
                    << fret;
            }
        }
    }
}

TEST(Geometry, ToolStillWritesTheCarriedFilesByteForByte)
{
    for (int i = 0; i < 7; ++i) {
        const std::vector<std::uint8_t> carried = resourceBytes(i);
        ASSERT_EQ(carried.size(), kGeometryFileSize) << kGeometryFileNames[static_cast<std::size_t>(i)];
        // The whole record table is compared byte for byte, so any change to the layout code or to
        // the build must be followed by regenerating the carried files.
        EXPECT_TRUE(board::buildGeometry(i).toBytes() == carried)
            << kGeometryFileNames[static_cast<std::size_t>(i)] << " is stale: run the geometry tool";
    }
}

// Every position a type can draw: the marker is centred on its hit rectangle, the rectangle is 10 to
// 15 pixels high, the marker sits on the painted string between the right fret wires, and no two
// rectangles of the type overlap.
TEST(Geometry, MarkersSitOnTheirStringsBetweenTheFrets)
{
    for (const FretboardTypeInfo& type : fretboardTypes()) {
        const Geometry g = loadGeometry(type.storedFile);
        const board::BoardLayout& layout = board::boardLayout(type.storedFile);
        for (int slot = type.firstSlot; slot <= type.lastSlot; ++slot) {
            for (int fret = 0; fret <= type.fretCount; ++fret) {
                const GeometryRecord& r = g.at(slot, fret);
                const std::string where =
                    std::string(type.caption) + " slot " + std::to_string(slot) + " fret " + std::to_string(fret);
                const int height = r.hitBottom - r.hitTop;
                EXPECT_GE(height, 10) << where;
                EXPECT_LE(height, 15) << where;
                // The marker centre is taken 10 pixels right of and below markerX and markerY.
                const double cx = r.markerX + 10;
                const double cy = r.markerY + 10;
                EXPECT_LE(std::abs(cx - (r.hitLeft + r.hitRight) / 2.0), 4.0) << where;
                EXPECT_LE(std::abs(cy - (r.hitTop + r.hitBottom) / 2.0), 4.0) << where;
                EXPECT_TRUE(r.hitLeft < cx && cx < r.hitRight) << where;
                EXPECT_LE(std::abs(cy - board::stringY(layout, slot, cx)), 0.5) << where;
                // An open-string marker must lie left of the nut, while a fretted marker must keep
                // more than 2 pixels from the wires on both sides.
                if (fret == 0) {
                    EXPECT_LT(cx, layout.nutLeft) << where;
                } else {
                    EXPECT_GT(cx, board::wireX(layout, fret - 1) + 2) << where;
                    EXPECT_LT(cx, board::wireX(layout, fret) - 2) << where;
                }
                for (int s2 = type.firstSlot; s2 <= type.lastSlot; ++s2) {
                    for (int f2 = 0; f2 <= type.fretCount; ++f2) {
                        if (s2 == slot && f2 == fret)
                            continue;
                        const GeometryRecord& o = g.at(s2, f2);
                        // Two rectangles still count as apart when one reaches at most one pixel
                        // past the other's edge, so hitRight equal to the other's hitLeft+1
                        // passes.
                        const bool apart = o.hitRight <= r.hitLeft + 1 || r.hitRight <= o.hitLeft + 1 ||
                                           o.hitBottom <= r.hitTop + 1 || r.hitBottom <= o.hitTop + 1;
                        EXPECT_TRUE(apart) << where << " overlaps slot " << s2 << " fret " << f2;
                    }
                }
            }
        }
    }
}

TEST(Geometry, BytesRoundTripLittleEndian)
{
    Geometry g;
    // The record fields are written in order, each as 4 little-endian bytes. So bytes 0..3 hold 1,
    // bytes 4..7 hold -2 as FE FF FF FF, and bytes 8..11 hold 04 03 02 01.
    g.set(1, 0, {1, -2, 0x01020304, 4, 5, 6});
    g.set(7, 50, {-1, 2, 3, 4, 5, 0x7FFFFFFF});
    const std::vector<std::uint8_t> bytes = g.toBytes();
    ASSERT_EQ(bytes.size(), kGeometryFileSize);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[4], 0xFE);
    EXPECT_EQ(bytes[7], 0xFF);
    EXPECT_EQ(bytes[8], 0x04);
    EXPECT_EQ(bytes[11], 0x01);
    // Slot 7 fret 50 is record 6*51+50=356, which starts at byte 8544. Adding its 24 bytes gives
    // 8568, the full file size.
    const std::size_t last = ((7 - 1) * 51 + 50) * 24;
    EXPECT_EQ(last + 24, kGeometryFileSize);
    EXPECT_EQ(bytes[last], 0xFF);
    EXPECT_EQ(bytes[last + 23], 0x7F);
    EXPECT_EQ(Geometry::fromBytes(bytes), g);
}

TEST(Geometry, RangeErrors)
{
    std::vector<std::uint8_t> shortFile(kGeometryFileSize - 1, 0);
    // Any input shorter than the full size, including an empty one, is rejected with out_of_range.
    EXPECT_THROW(Geometry::fromBytes(shortFile), std::out_of_range);
    EXPECT_THROW(Geometry::fromBytes({}), std::out_of_range);
    const Geometry g = loadGeometry(0);
    EXPECT_THROW(g.at(0, 0), std::out_of_range);
    EXPECT_THROW(g.at(8, 0), std::out_of_range);
    EXPECT_THROW(g.at(1, 51), std::out_of_range);
    EXPECT_THROW(g.at(1, -1), std::out_of_range);
    // Stored file indices run from 0 to 6, so 7 and -1 throw.
    EXPECT_THROW(loadGeometry(7), std::out_of_range);
    EXPECT_THROW(loadGeometry(-1), std::out_of_range);
}

TEST(Geometry, ShortFileOnDiskIsRejected)
{
    const QString path = QStringLiteral(FRETLORE_BINARY_DIR "/short_geometry.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is one 24-byte record short of the full size.
    file.write(QByteArray(static_cast<qsizetype>(kGeometryFileSize) - 24, '\0'));
    file.close();
    // If the file cannot be opened, the assert returns early and the scratch file is not removed.
    EXPECT_THROW(loadGeometryFile(path), std::out_of_range);
    QFile::remove(path);
}

TEST(FretboardTypes, TableAndRange)
{
    struct Expect {
        int type;
        const char* caption;
        const char* file;
        int first, last, frets;
        TuningCategory cat;
    };
    const Expect rows[] = {
        {0, "Fender light", "fender.dat", 1, 6, 22, TuningCategory::Guitar},
        {3, "Country", "gibson.dat", 1, 6, 22, TuningCategory::Guitar},
        {4, "Nylon", "nylon.dat", 1, 6, 19, TuningCategory::Guitar},
        {6, "Bass", "bass.dat", 3, 6, 22, TuningCategory::FourStringBass},
        {7, "Bass 5 strings", "bass5.dat", 3, 7, 22, TuningCategory::FiveStringBass},
        {8, "Guitar 7 strings", "7.dat", 1, 7, 24, TuningCategory::SevenString},
    };
    for (const Expect& e : rows) {
        const FretboardTypeInfo& t = fretboardType(e.type);
        EXPECT_EQ(t.caption, e.caption);
        EXPECT_EQ(t.geometryFile, e.file);
        // storedFile selects the geometry file, and several types can share one, so type 3 reads
        // gibson.dat.
        EXPECT_EQ(kGeometryFileNames[static_cast<std::size_t>(t.storedFile)], e.file);
        EXPECT_EQ(t.picture, e.type);
        EXPECT_EQ(t.firstSlot, e.first);
        EXPECT_EQ(t.lastSlot, e.last);
        EXPECT_EQ(t.fretCount, e.frets);
        EXPECT_EQ(t.category, e.cat);
    }
    EXPECT_THROW(fretboardType(-1), std::out_of_range);
    // Index 8 is accepted above, while -1 and 9 throw.
    EXPECT_THROW(fretboardType(9), std::out_of_range);
}

} // namespace
} // namespace fretlore
