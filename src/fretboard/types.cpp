/*
 * Holds the fixed table of nine fretboard types, looks a type up by number with a bounds check,
 * and builds the tuning a type starts with from the first catalogue row of its category's run.
 */
#include "fretboard/types.h"

#include <stdexcept>
#include <string>

namespace fretlore {

namespace {

// Each row's position equals its type field, which fretboardType relies on when it indexes by the
// type itself. The two Fender rows share stored file 0, and Gibson and Country share 1.
constexpr std::array<FretboardTypeInfo, 9> kTypes{{
    {0, "Fender light", 0, "fender.dat", 0, 1, 6, 22, TuningCategory::Guitar},
    {1, "Fender dark", 1, "fender.dat", 0, 1, 6, 22, TuningCategory::Guitar},
    {2, "Gibson", 2, "gibson.dat", 1, 1, 6, 22, TuningCategory::Guitar},
    {3, "Country", 3, "gibson.dat", 1, 1, 6, 22, TuningCategory::Guitar},
    {4, "Nylon", 4, "nylon.dat", 2, 1, 6, 19, TuningCategory::Guitar},
    {5, "24 frets", 5, "24.dat", 3, 1, 6, 24, TuningCategory::Guitar},
    {6, "Bass", 6, "bass.dat", 4, 3, 6, 22, TuningCategory::FourStringBass},
    {7, "Bass 5 strings", 7, "bass5.dat", 5, 3, 7, 22, TuningCategory::FiveStringBass},
    {8, "Guitar 7 strings", 8, "7.dat", 6, 1, 7, 24, TuningCategory::SevenString},
}};

} // namespace

const std::array<FretboardTypeInfo, 9>& fretboardTypes() { return kTypes; }

const FretboardTypeInfo& fretboardType(int type)
{
    if (type < 0 || type >= kFretboardTypeCount)
        throw std::out_of_range("fretboard type " + std::to_string(type) + " outside 0..8");
    return kTypes[static_cast<std::size_t>(type)];
}

// A type outside 0..8 throws std::out_of_range through fretboardType before any tuning is parsed.
Tuning defaultTuning(int type) { return Tuning::parse(tuningStringOfRow(fretboardType(type).tuningRun().first)); }

} // namespace fretlore
