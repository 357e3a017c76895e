#pragma once
// The position drill: a named position of a common scale, and the frets the player gives for each of
// its strings. Questions come from a seeded generator, so that a seed repeats a run.

#include "positions/positions.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <random>
#include <string>
#include <vector>

namespace fretlore {

struct PositionQuestion {
    int number = 1;
    std::string scale;    // a catalogue name
    std::string root;     // sharp spelling
    ScalePosition position;

    // "G Major (Ionian), 3 notes per string, position 1 (starts on G)".
    std::string text() const;
    // The frets of one string of the position, in order; true when they are exactly the position's.
    bool stringRight(int slot, const std::vector<int>& frets) const;
};

class PositionDrill {
public:
    // Throws std::invalid_argument when no position of the drill's scales fits the neck.
    PositionDrill(Neck neck, std::uint32_t seed);

    PositionQuestion next();

private:
    Neck neck_;
    std::mt19937 random_;
    int asked_ = 0;
};

// The scales the drill asks about: those players learn in positions first.
const std::vector<std::string>& positionDrillScales();

// "3 5 7" as frets; nullopt for anything that is not blank-separated fret numbers 0..24.
std::optional<std::vector<int>> readFretList(std::string_view text);

} // namespace fretlore
