#include "chords/positions.h"

#include "chords/chart_maker.h"
#include "chords/chart_store.h"
#include "chords/voicings.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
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

PositionGrid sortPositions(const TextList& raw, bool keepOpenStrings)
{
    std::array<TextList, kHighestPosition + 1> lists;
    for (const std::string& line : raw) {
        const int n = linePosition(line);
        if (n > 0 || (keepOpenStrings && holdsOpenString(line)))
            insertSortedOnce(lists[static_cast<std::size_t>(n)], line);
    }

    TextList open;
    TextList others;
    for (std::size_t n = 0; n < lists.size(); ++n)
        for (std::string& line : lists[n])
            (holdsOpenString(line) ? open : others).push_back(std::move(line));

    PositionGrid grid;
    // A lowercase "e" marks the spelling, count and credit lines of a chart.
    const auto keep = [](const std::string& line) { return line.find('e') == std::string::npos; };
    for (TextList* part : {&open, &others})
        for (std::string& line : *part)
            if (keep(line)) {
                const int position = linePosition(line);
                (part == &open ? grid.openLabels : grid.barreLabels)
                    .push_back(position == 0 ? std::string(kOpenStringsLabel) : positionLabel(position));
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

namespace {

PositionGrid positionsAboveTheNut(std::string_view key, std::string_view sharpRoot, bool chordsPlus,
                                  const ChartStore& charts, int fretboardType, const FretboardModel& model)
{
    // The stored charts are written for six strings in standard tuning without a capo; anywhere else
    // the chart rules find the voicings of the strings and notes at hand. A chord the rules find
    // nothing for (more tones than a bass has strings) shows the adapted templates, as a chord
    // without a chart does.
    if (chordsPlus && !storedChartsFit(fretboardType, model.tuning())) {
        PositionGrid found = sortPositions(foundVoicings(key, sharpRoot, fretboardType, model), true);
        if (!found.ordered.empty())
            return found;
        return refreshVoicings(generateVoicings(key, sharpRoot), fretboardType, model);
    }
    return refreshVoicings(pageVoicings(key, sharpRoot, chordsPlus, charts), fretboardType, model);
}

// Every fretted and open string of the grid's lines moved up by the capo; the labels stay as they
// count from the capo. Lines that would leave the fretboard are dropped with their labels.
PositionGrid raisedByCapo(const PositionGrid& grid, int capo, int lastFret)
{
    PositionGrid raised;
    for (std::size_t i = 0; i < grid.ordered.size(); ++i) {
        TextList tokens = voicingTokens(grid.ordered[i]);
        bool fits = true;
        for (std::string& token : tokens)
            if (token != "x") {
                const int fret = parseNumber(token) + capo;
                fits = fits && fret <= lastFret;
                token = std::to_string(fret);
            }
        if (!fits)
            continue;
        const bool open = i < grid.openLabels.size();
        (open ? raised.openLabels : raised.barreLabels)
            .push_back(open ? grid.openLabels[i] : grid.barreLabels[i - grid.openLabels.size()]);
        raised.ordered.push_back(writeVoicingLine(tokens));
    }
    return raised;
}

} // namespace

PositionGrid chordPositions(std::string_view key, std::string_view sharpRoot, bool chordsPlus, const ChartStore& charts,
                            int board, const FretboardModel& model)
{
    const int capo = model.tuning().capo();
    if (capo == 0)
        return positionsAboveTheNut(key, sharpRoot, chordsPlus, charts, board, model);

    // The capo is the nut: the shapes are those of the chord a capo's width lower, fingered above it.
    if (!isSharpRoot(sharpRoot))
        throw std::out_of_range("root \"" + std::string(sharpRoot) + "\" is not one of the twelve sharp-spelled roots");
    const std::string shapeRoot(pitch::sharpName((noteIndex(sharpRoot) - 1 - capo + 24) % 12 + 1));
    Tuning open = model.tuning();
    open.setCapo(0);
    FretboardModel openModel;
    openModel.setTuning(open);
    // With a capo "Chords +" always finds its voicings, so that every chord type is played above it.
    const PositionGrid grid = chordsPlus ? sortPositions(foundVoicings(key, shapeRoot, board, openModel), true)
                                         : positionsAboveTheNut(key, shapeRoot, false, charts, board, openModel);
    return raisedByCapo(grid.ordered.empty() && chordsPlus
                            ? positionsAboveTheNut(key, shapeRoot, false, charts, board, openModel)
                            : grid,
                        capo, fretboardType(board).fretCount);
}

} // namespace fretlore
