#pragma once
// A progression as a player writes it: chord symbols in bars ("| Dm7 G7 | Cmaj7 | % |"), the chords
// of a bar sharing its beats equally, "%" repeating the bar before and "N.C." a chord's worth of rest.
// Without any bar line every chord fills a bar of its own. The lines of the text are kept: a bar
// that begins a line starts a row of the printed sheet (a line break inside a bar counts from the
// bar after it).

#include "progressions/chord_symbol.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

enum class Metre { ThreeFour, FourFour, SixEight };

// "3/4", "4/4", "6/8".
std::optional<Metre> readMetre(std::string_view text);
std::string metreText(Metre metre);
// Beats of a bar: 3, 4, 6 (6/8 counts its eighths).
int beatsPerBar(Metre metre);

// Time in a progression is counted in ticks, kProgressionTicksPerBeat to a beat of the metre.
inline constexpr int kProgressionTicksPerBeat = 480;

struct ProgressionChord {
    ChordSymbol symbol;
    int bar = 1;   // from 1
    int start = 0; // ticks from the start of the progression
    int length = 0;
};

// A bar as it was written.
struct ProgressionBar {
    bool repeat = false;     // "%": its chords are those of the bar before
    bool startsLine = false; // the first bar of a line of the text; the first bar always is

    bool operator==(const ProgressionBar&) const = default;
};

struct Progression {
    Metre metre = Metre::FourFour;
    std::vector<ProgressionBar> bars;
    std::vector<ProgressionChord> chords;

    int barCount() const { return static_cast<int>(bars.size()); }
    int lengthTicks() const { return barCount() * beatsPerBar(metre) * kProgressionTicksPerBeat; }
    std::vector<ChordSymbol> symbols() const;
};

// A symbol that cannot be read, and the bar it stands in.
class ProgressionError : public std::invalid_argument {
public:
    ProgressionError(std::string symbol, int bar, const std::string& why);
    const std::string& symbol() const { return symbol_; }
    int bar() const { return bar_; }

private:
    std::string symbol_;
    int bar_;
};

// Throws ProgressionError for a symbol it cannot read, a "%" with no bar before it, or a text
// without a single chord.
Progression readProgression(std::string_view text, Metre metre = Metre::FourFour);

// The chords written back in bars, "%" where it was written and each line of the text on a line of
// its own: "| Dm7 G7 | Cmaj7 | % |".
std::string progressionText(const Progression& progression);

} // namespace fretlore
