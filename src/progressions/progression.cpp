/*
 * Reads and writes the bar-by-bar text of a progression. readProgression first splits the text
 * into bars of words and marks the bars that follow a line break. It then turns each word into a
 * chord symbol and shares the bar's ticks among them. progressionText walks the chords back into
 * bars using the repeat and line marks kept on each bar.
 */
#include "progressions/progression.h"

#include <sstream>

namespace fretlore {

std::optional<Metre> readMetre(std::string_view text)
{
    // Only the exact text matches; " 4/4" or "4 / 4" gives none.
    if (text == "3/4")
        return Metre::ThreeFour;
    if (text == "4/4")
        return Metre::FourFour;
    if (text == "6/8")
        return Metre::SixEight;
    return std::nullopt;
}

std::string metreText(Metre metre)
{
    switch (metre) {
    case Metre::ThreeFour:
        return "3/4";
    case Metre::FourFour:
        return "4/4";
    case Metre::SixEight:
        return "6/8";
    }
    // Reached only for a value outside the enum.
    return "4/4";
}

int beatsPerBar(Metre metre)
{
    switch (metre) {
    case Metre::ThreeFour:
        return 3;
    case Metre::FourFour:
        return 4;
    case Metre::SixEight:
        return 6;
    }
    return 4;
}

std::vector<ChordSymbol> Progression::symbols() const
{
    std::vector<ChordSymbol> result;
    for (const ProgressionChord& chord : chords)
        result.push_back(chord.symbol);
    return result;
}

ProgressionError::ProgressionError(std::string symbol, int bar, const std::string& why)
    : std::invalid_argument("cannot read the chord symbol \"" + symbol + "\" in bar " + std::to_string(bar) + ": " +
                            why),
      symbol_(std::move(symbol)), bar_(bar)
{
}

Progression readProgression(std::string_view text, Metre metre)
{
    // Bar lines may touch the chords ("C|G"): they are words of their own.
    struct WrittenBar {
        std::vector<std::string> words;
        bool startsLine = false;
    };
    std::vector<WrittenBar> bars(1);
    // Whether the text has any bar line decides how bars form: with none, each word closes its own
    // bar, so "C G Am" becomes three bars.
    const bool barred = text.find('|') != std::string_view::npos;
    bool lineBroken = false;
    std::string word;
    // A bar's first word records whether a line break came before it; a break in the middle of a
    // bar stays pending until the next bar's first word.
    const auto endWord = [&] {
        if (word.empty())
            return;
        WrittenBar& bar = bars.back();
        if (bar.words.empty()) {
            bar.startsLine = lineBroken;
            lineBroken = false;
        }
        bar.words.push_back(word);
        word.clear();
        if (!barred)
            bars.emplace_back();
    };
    for (const char c : text) {
        if (c == '|') {
            endWord();
            // Doubled, leading or trailing bar lines leave empty bars, which are dropped below;
            // after that, every bar holds at least one word.
            bars.emplace_back();
        } else if (c == '\n') {
            endWord();
            lineBroken = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            endWord();
        } else {
            word += c;
        }
    }
    endWord();
    std::erase_if(bars, [](const WrittenBar& bar) { return bar.words.empty(); });

    Progression progression;
    progression.metre = metre;
    const int barTicks = beatsPerBar(metre) * kProgressionTicksPerBeat;
    std::vector<ChordSymbol> previous;
    for (const WrittenBar& written : bars) {
        const std::vector<std::string>& words = written.words;
        // Marks are pushed only after the bar's chords, so barCount() here counts the bars before
        // this one; both the bar number and barStart rely on that order.
        const int bar = progression.barCount() + 1;
        ProgressionBar marks;
        marks.startsLine = written.startsLine || bar == 1;
        std::vector<ChordSymbol> symbols;
        for (const std::string& symbolText : words) {
            // After "% | %", previous already holds the repeated chords, so the second repeat
            // copies the same ones.
            if (symbolText == "%") {
                if (words.size() != 1)
                    throw ProgressionError(symbolText, bar, "\"%\" repeats a whole bar and stands alone in it");
                if (previous.empty())
                    throw ProgressionError(symbolText, bar, "there is no bar before it to repeat");
                symbols = previous;
                marks.repeat = true;
                continue;
            }
            try {
                symbols.push_back(readChordSymbol(symbolText));
            } catch (const ChordSymbolError& e) {
                const std::string why = e.what();
                // Keeps only the reason that follows the quoted symbol in the chord error's
                // message, so this message names the symbol and bar just once.
                throw ProgressionError(symbolText, bar, why.substr(why.find("\": ") + 3));
            }
        }
        const int count = static_cast<int>(symbols.size());
        const int barStart = progression.barCount() * barTicks;
        for (int i = 0; i < count; ++i) {
            ProgressionChord chord;
            chord.symbol = symbols[static_cast<std::size_t>(i)];
            chord.bar = bar;
            // The last chord of a bar takes what an unequal division leaves.
            chord.start = barStart + i * (barTicks / count);
            chord.length = i + 1 == count ? barTicks - i * (barTicks / count) : barTicks / count;
            progression.chords.push_back(chord);
        }
        previous = std::move(symbols);
        progression.bars.push_back(marks);
    }
    // All bars were empty, so the whole text is reported against bar 1.
    if (progression.chords.empty())
        throw ProgressionError(std::string(text), 1, "no chord is written");
    return progression;
}

std::string progressionText(const Progression& progression)
{
    std::ostringstream out;
    int bar = 0;
    // Every bar holds at least one chord, so walking the chords visits each bar in order.
    for (const ProgressionChord& chord : progression.chords) {
        if (chord.bar != bar) {
            const ProgressionBar& marks = progression.bars[static_cast<std::size_t>(chord.bar - 1)];
            // A bar that starts a line closes the row above with "|\n" before its own "| ";
            // otherwise the new bar's "| " is the bar line between the two.
            if (bar > 0)
                out << (marks.startsLine ? "|\n" : "");
            out << "| ";
            bar = chord.bar;
            // A repeat bar prints "% " once; its other chords are skipped below, so "| C G | % |"
            // round-trips.
            if (marks.repeat) {
                out << "% ";
                continue;
            }
        } else if (progression.bars[static_cast<std::size_t>(bar - 1)].repeat) {
            continue;
        }
        out << chord.symbol.text() << " ";
    }
    out << "|";
    return out.str();
}

} // namespace fretlore
