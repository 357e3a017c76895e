#pragma once
// Where each string slot and fret of a fretboard picture lies: the 20 x 20 marker's top-left corner
// and the rectangle that answers to the mouse (all four edges exclusive), in board-picture pixels.
//
// The stored form is 7 slots x 51 frets x 6 signed 32-bit little-endian fields, slot-major; a record
// of zeros is a position the picture does not have.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fretlore {

inline constexpr std::size_t kGeometryFileSize = 8568;
inline constexpr int kGeometrySlots = 7;
inline constexpr int kGeometryFrets = 51; // frets 0..50

struct GeometryRecord {
    std::int32_t markerX = 0, markerY = 0, hitLeft = 0, hitTop = 0, hitRight = 0, hitBottom = 0;
    bool operator==(const GeometryRecord&) const = default;
    bool empty() const { return *this == GeometryRecord{}; }
};

class Geometry {
public:
    // Reads the first 8568 bytes; throws std::out_of_range when there are fewer.
    static Geometry fromBytes(std::span<const std::uint8_t> bytes);
    // Exactly 8568 bytes, little-endian.
    std::vector<std::uint8_t> toBytes() const;

    // slot 1..7, fret 0..50; throws std::out_of_range outside.
    const GeometryRecord& at(int slot, int fret) const;
    void set(int slot, int fret, const GeometryRecord& record);

    bool operator==(const Geometry&) const = default;

private:
    static std::size_t index(int slot, int fret);
    std::array<GeometryRecord, kGeometrySlots * kGeometryFrets> records_{};
};

} // namespace fretlore
