#include "chords/positions.h"

#include "chords/chart_store.h"
#include "chords/voicings.h"
#include "fretboard/model.h"
#include "music/pitch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

namespace fretlore {

namespace {

// Text order ignoring letter case: for voicing lines a blank sorts before the digits and the digits
// before "x".
int compareIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// A sorted list that keeps one of equal lines, as the grid's position lists do.
void insertSortedOnce(TextList& list, const std::string& line)
{
    const auto at = std::lower_bound(list.begin(), list.end(), line, [](const std::string& a, const std::string& b) {
        return compareIgnoringCase(a, b) < 0;
    });
    if (at != list.end() && compareIgnoringCase(*at, line) == 0)
        return;
    list.insert(at, line);
}

} // namespace

int PositionGrid::rowCount() const
{
    return std::max<int>({1, static_cast<int>(openLabels.size()), static_cast<int>(barreLabels.size())});
}

std::string PositionGrid::label(int column, int row) const
{
    const TextList* labels = column == kOpenColumn ? &openLabels : column == kBarreColumn ? &barreLabels : nullptr;
    if (labels == nullptr || row < 0 || row >= static_cast<int>(labels->size()))
        return {};
    return (*labels)[static_cast<std::size_t>(row)];
}

bool PositionGrid::hasLabel(int column, int row) const { return !label(column, row).empty(); }

std::optional<Voicing> PositionGrid::voicing(int column, int row) const
{
    if (!hasLabel(column, row))
        return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(row) + (column == kBarreColumn ? openLabels.size() : 0);
    // The one place where a line of the grid becomes a voicing.
    return Voicing::parse(ordered.at(index));
}

int linePosition(std::string_view line)
{
    int lowest = 0;
    for (const std::string& word : splitAt(line, " ")) {
        // Only the plain decimal text counts: "05" or "+5" is no position.
        if (word.size() > 2 || word.front() == '0' ||
            !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int n = parseNumber(word);
        if (n <= kHighestPosition && (lowest == 0 || n < lowest))
            lowest = n;
    }
    return lowest;
}

bool holdsOpenString(std::string_view line)
{
    const TextList words = splitAt(line, " ");
    return std::find(words.begin(), words.end(), "0") != words.end();
}

std::string positionLabel(int position)
{
    if (position == kHighestPosition)
        return "25th position";
    return std::string(pitch::ordinal(position)) + " position";
}

PositionGrid sortPositions(const TextList& raw)
{
    std::array<TextList, kHighestPosition + 1> lists;
    for (const std::string& line : raw) {
        const int n = linePosition(line);
        if (n > 0)
            insertSortedOnce(lists[static_cast<std::size_t>(n)], line);
    }

    TextList open;
    TextList others;
    for (std::size_t n = 1; n < lists.size(); ++n)
        for (std::string& line : lists[n])
            (holdsOpenString(line) ? open : others).push_back(std::move(line));

    PositionGrid grid;
    // A lowercase "e" marks the spelling, count and credit lines of a chart.
    const auto keep = [](const std::string& line) { return line.find('e') == std::string::npos; };
    for (TextList* part : {&open, &others})
        for (std::string& line : *part)
            if (keep(line)) {
                (part == &open ? grid.openLabels : grid.barreLabels).push_back(positionLabel(linePosition(line)));
                grid.ordered.push_back(std::move(line));
            }
    return grid;
}

PositionGrid refreshVoicings(const TextList& raw, int fretboardType, const FretboardModel& model)
{
    PositionGrid grid = sortPositions(raw);
    grid = sortPositions(adaptToInstrument(grid.ordered, fretboardType, model));
    return sortPositions(adaptToTuning(grid.ordered, model.tuning()));
}

TextList pageVoicings(std::string_view key, std::string_view sharpRoot, bool chordsPlus, const ChartStore& charts)
{
    return chordsPlus ? chartVoicings(charts, key, sharpRoot) : generateVoicings(key, sharpRoot);
}

PositionGrid chordPositions(std::string_view key, std::string_view sharpRoot, bool chordsPlus, const ChartStore& charts,
                            int fretboardType, const FretboardModel& model)
{
    return refreshVoicings(pageVoicings(key, sharpRoot, chordsPlus, charts), fretboardType, model);
}

} // namespace fretlore
