/*
 * Holds the fixed table of 57 tuning presets and turns a row's lowest-first note list into the
 * seven-slot, highest-first tuning string that Tuning::parse reads. Rows are reached only by
 * index: tuningAt range-checks, and tuningStringOfRow feeds the row's notes to tuningString.
 */
#include "music/tunings.h"

#include "music/text.h"

#include <stdexcept>

namespace fretlore {

namespace {

// Rows 0 to 5, 6 to 9, 10 to 13 and 14 to 56 are the runs the header names, so inserting or moving
// a row shifts every run after it; the bass categories keep their trailing blank, which
// trimmedCategory strips.
constexpr std::array<TuningPreset, kTuningCount> kTunings = {{
    {"7 String Standard", "guitar 7", "B,E,A,D,G,B,E"},
    {"7 String Lavik", "guitar 7", "A,D,A,D,G,B,E"},
    {"7 String Jazz", "guitar 7", "A,E,A,D,G,B,E"},
    {"7 String Ostrel", "guitar 7", "E,A,D,G,B,E,A"},
    {"Bass 7 Standard", "bass 7 ", "B,E,A,D,G,C,F"},
    {"Bass 7", "bass 7 ", "#F,B,E,A,D,G,C"},
    {"Bass 4 Standard", "bass 4 ", "E,A,D,G"},
    {"Bass 4", "bass 4 ", "#F,B,E,A"},
    {"Bass 4 Tenor", "bass 4 ", "A,D,G,C"},
    {"Bass 4", "bass 4 ", "B,E,A,D"},
    {"Bass 5 Standard", "bass 5 ", "B,E,A,D,G"},
    {"Bass 5 Standard C", "bass 5 ", "E,A,D,G,C"},
    {"Bass 5", "bass 5 ", "A,D,G,C,F"},
    {"Bass 5", "bass 5 ", "#F,B,E,A,D"},
    {"Standard", "standard", "E,A,D,G,B,E"},
    {"Morvane (half down)", "drop", "bE,bA,bD,bG,bB,bE"},
    {"Drop D", "drop", "D,A,D,G,B,E"},
    {"Double Drop D", "drop", "D,A,D,G,B,D"},
    {"C 6", "open", "C,G,C,G,A,E"},
    {"Open C", "open", "C,G,C,G,C,E"},
    {"Open D", "open", "D,A,D,#F,A,D"},
    {"D Minor", "open", "D,A,D,F,A,D"},
    {"Open G", "open", "D,G,D,G,B,D"},
    {"G 6", "open", "D,G,D,G,B,E"},
    {"G Minor", "open", "D,G,D,G,bB,D"},
    {"Open A", "open", "E,A,E,A,#C,E"},
    {"Open E", "open", "E,B,E,#G,B,E"},
    {"Open G (Dobro)", "open", "G,B,D,G,B,D"},
    {"D Modal", "modal", "D,A,D,D,A,D"},
    {"DadGad", "modal", "D,A,D,G,A,D"},
    {"Trevin-the rain song", "modal", "D,G,C,G,C,D"},
    {"Fourths", "modal", "E,A,D,G,C,F"},
    {"Open bD", "slide", "bD,bA,bD,F,bA,bD"},
    {"Open F", "slide", "C,F,C,F,A,C"},
    {"Open C", "slide", "C,G,C,E,G,C"},
    {"Open D", "slide", "D,A,D,#F,A,D"},
    {"Open Bm7", "slide", "D,A,D,#F,B,D"},
    {"Open G", "slide", "D,G,D,G,B,D"},
    {"Open A", "slide", "E,A,E,A,#C,E"},
    {"Open E7", "slide", "E,B,E,#G,B,#D"},
    {"Open E", "slide", "E,B,E,#G,B,E"},
    {"Double Slack F", "slack key", "C,F,C,E,A,C"},
    {"Open F", "slack key", "C,F,C,F,A,C"},
    {"F Wahine", "slack key", "C,F,C,G,C,E"},
    {"Open C", "slack key", "C,G,C,E,G,C"},
    {"Old Mauna Loa", "slack key", "C,G,C,G,A,D"},
    {"C 6", "slack key", "C,G,C,G,A,E"},
    {"C Wahine", "slack key", "C,G,D,G,B,D"},
    {"Mauna Loa", "slack key", "C,G,E,G,A,E"},
    {"C Major", "slack key", "C,G,E,G,C,E"},
    {"D Wahine", "slack key", "D,A,D,#F,A,#C"},
    {"Open D", "slack key", "D,A,D,#F,A,D"},
    {"G Wahine", "slack key", "D,G,D,#F,B,D"},
    {"Taro Patch", "slack key", "D,G,D,G,B,D"},
    {"Bass 6 Standard", "bass 6 ", "B,E,A,D,G,C"},
    {"Bass 6", "bass 6 ", "#F,B,E,A,D,G"},
    {"Bass 6 (fourths)", "bass 6 ", "E,A,D,G,C,F"},
}};

} // namespace

const std::array<TuningPreset, kTuningCount>& tunings() { return kTunings; }

const TuningPreset& tuningAt(int row)
{
    // The row is checked before the cast, so a negative value never becomes a huge index.
    if (row < 0 || row >= kTuningCount)
        throw std::out_of_range("tuning row " + std::to_string(row) + " outside 0.." +
                                std::to_string(kTuningCount - 1));
    return kTunings[static_cast<std::size_t>(row)];
}

std::string_view trimmedCategory(const TuningPreset& tuning)
{
    std::string_view category = tuning.category;
    // Strips every trailing blank, not just one; "bass 4 " becomes "bass 4" and a category without
    // blanks comes back whole.
    while (!category.empty() && category.back() == ' ')
        category.remove_suffix(1);
    return category;
}

std::string tuningString(std::string_view lowestFirstNotes)
{
    // splitAt drops empty pieces, so stray commas do not count as strings.
    TextList entries = splitAt(lowestFirstNotes, ",");
    reverse(entries);
    switch (entries.size()) {
    // "E,A,D,G" reverses to "G,D,A,E" and becomes "x,x,G,D,A,E,x".
    case 4:
        entries.insert(entries.begin(), 2, "x");
        entries.push_back("x");
        break;
    // "B,E,A,D,G" becomes "x,x,G,D,A,E,B".
    case 5:
        entries.insert(entries.begin(), 2, "x");
        break;
    // "E,A,D,G,B,E" becomes "E,B,G,D,A,E,x", the standard tuning string.
    case 6:
        entries.push_back("x");
        break;
    // "B,E,A,D,G,B,E" becomes "E,B,G,D,A,E,B" with no padding.
    case 7:
        break;
    default:
        throw std::out_of_range("a tuning has four to seven strings, not " + std::to_string(entries.size()));
    }
    return join(entries);
}

std::string tuningStringOfRow(int row) { return tuningString(tuningAt(row).notes); }

} // namespace fretlore
