#pragma once
// The nine fretboards the program can show: caption, picture, geometry file, slot range, frets and
// the tuning category whose list the Options page offers for it.

#include "music/tuning.h"
#include "music/tunings.h"

#include <array>
#include <string>
#include <string_view>

namespace fretlore {

enum class TuningCategory { Guitar, FourStringBass, FiveStringBass, SevenString };

struct FretboardTypeInfo {
    int type;
    std::string_view caption;
    int picture;                   // row of the picture strip
    std::string_view geometryFile; // "fender.dat" ...
    int storedFile;                // 0..6, see loadGeometry
    int firstSlot;
    int lastSlot;
    int fretCount;
    TuningCategory category;

    constexpr bool isSixStringGuitar() const { return category == TuningCategory::Guitar; }
    constexpr bool isSevenStringGuitar() const { return category == TuningCategory::SevenString; }
    constexpr bool isGuitar() const { return isSixStringGuitar() || isSevenStringGuitar(); }
    constexpr bool isBass() const { return !isGuitar(); }
    constexpr int stringCount() const { return lastSlot - firstSlot + 1; }
    constexpr bool hasSlot(int slot) const { return slot >= firstSlot && slot <= lastSlot; }

    // The catalogue rows the Options page lists for this fretboard.
    constexpr TuningRun tuningRun() const
    {
        switch (category) {
        case TuningCategory::Guitar:
            return kGuitarRun;
        case TuningCategory::FourStringBass:
            return kFourStringBassRun;
        case TuningCategory::FiveStringBass:
            return kFiveStringBassRun;
        case TuningCategory::SevenString:
            return kSevenStringRun;
        }
        return kGuitarRun;
    }
};

inline constexpr int kFretboardTypeCount = 9;

const std::array<FretboardTypeInfo, 9>& fretboardTypes();

// Throws std::out_of_range outside 0..8.
const FretboardTypeInfo& fretboardType(int type);

// The first row of the type's run: what a fretboard starts with.
Tuning defaultTuning(int type);

// Names of the seven stored geometry files, by stored file number.
inline constexpr std::array<std::string_view, 7> kGeometryFileNames = {
    "fender.dat", "gibson.dat", "nylon.dat", "24.dat", "bass.dat", "bass5.dat", "7.dat"};

} // namespace fretlore
