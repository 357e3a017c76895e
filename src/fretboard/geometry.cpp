/*
 * Converts fretboard geometry between its stored byte form and an in-memory array of records, and
 * checks every lookup by slot and fret. fromBytes reads 357 records of six little-endian 32-bit
 * fields in slot-major order, and toBytes writes them back in the same order and field sequence,
 * so reading and then writing gives the first 8568 bytes again. at and set both go through index,
 * which throws before the array is touched.
 */
#include "fretboard/geometry.h"

#include <stdexcept>
#include <string>

namespace fretlore {

namespace {

constexpr std::size_t kFields = 6;
// Each record takes 24 bytes, and 7 slots x 51 frets = 357 records x 24 = 8568 bytes, which is the
// size fromBytes demands.
constexpr std::size_t kRecordSize = kFields * 4;

std::int32_t readInt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // The value is built byte by byte with the lowest byte first, so the host's byte order does
    // not matter; for example, bytes 14 00 00 00 (hex) read as 20.
    const std::uint32_t v = static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
                            (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
                            (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    // The unsigned pattern is reinterpreted as signed so negative fields survive; for example, FF
    // FF FF FF reads as -1.
    return static_cast<std::int32_t>(v);
}

void writeInt(std::vector<std::uint8_t>& out, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    // The lowest byte is written first, which is the order readInt expects.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

} // namespace

std::size_t Geometry::index(int slot, int fret)
{
    if (slot < 1 || slot > kGeometrySlots || fret < 0 || fret >= kGeometryFrets)
        throw std::out_of_range("geometry position (" + std::to_string(slot) + ", " + std::to_string(fret) +
                                ") outside slots 1..7, frets 0..50");
    // Slot-major order: slot 2, fret 3 lands at (2 - 1) * 51 + 3 = 54.
    return static_cast<std::size_t>((slot - 1) * kGeometryFrets + fret);
}

Geometry Geometry::fromBytes(std::span<const std::uint8_t> bytes)
{
    // Bytes beyond 8568 are ignored.
    if (bytes.size() < kGeometryFileSize)
        throw std::out_of_range("geometry file has " + std::to_string(bytes.size()) + " bytes, needs " +
                                std::to_string(kGeometryFileSize));
    Geometry g;
    for (std::size_t i = 0; i < g.records_.size(); ++i) {
        // Record i starts at byte i * 24, and its six fields follow one another at steps of 4.
        const std::size_t base = i * kRecordSize;
        GeometryRecord& r = g.records_[i];
        r.markerX = readInt(bytes, base);
        r.markerY = readInt(bytes, base + 4);
        r.hitLeft = readInt(bytes, base + 8);
        r.hitTop = readInt(bytes, base + 12);
        r.hitRight = readInt(bytes, base + 16);
        r.hitBottom = readInt(bytes, base + 20);
    }
    return g;
}

std::vector<std::uint8_t> Geometry::toBytes() const
{
    std::vector<std::uint8_t> out;
    out.reserve(kGeometryFileSize);
    for (const GeometryRecord& r : records_) {
        writeInt(out, r.markerX);
        writeInt(out, r.markerY);
        writeInt(out, r.hitLeft);
        writeInt(out, r.hitTop);
        writeInt(out, r.hitRight);
        writeInt(out, r.hitBottom);
    }
    return out;
}

const GeometryRecord& Geometry::at(int slot, int fret) const { return records_[index(slot, fret)]; }

void Geometry::set(int slot, int fret, const GeometryRecord& record) { records_[index(slot, fret)] = record; }

} // namespace fretlore
