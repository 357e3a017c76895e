#include "chords/positions.h"

#include "chords/chart_maker.h"
#include "chords/chart_store.h"
#include "chords/hand.h"
#include "chords/voicings.h"
#include "fretboard/model.h"
#include "fretboard/neck.h"
#include "fretboard/types.h"
#include "music/pitch.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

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

// A voicing with its place in the grid, its written line made once for the comparisons.
struct Sorted {
    int position;
    std::string line;
    const Voicing* voicing;
};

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
    return ordered.at(index);
}

std::string positionLabel(int position)
{
    if (position == kHighestPosition)
        return "25th position";
    return std::string(pitch::ordinal(position)) + " position";
}

PositionGrid sortPositions(const Voicings& raw, bool keepOpenStrings)
{
    std::vector<Sorted> kept;
    kept.reserve(raw.size());
    for (const Voicing& voicing : raw) {
        const int position = voicingPosition(voicing);
        if (position > 0 || (keepOpenStrings && voicing.hasOpenString()))
            kept.push_back({position, voicing.line(), &voicing});
    }
    std::sort(kept.begin(), kept.end(), [](const Sorted& a, const Sorted& b) {
        return a.position != b.position ? a.position < b.position : compareIgnoringCase(a.line, b.line) < 0;
    });
    kept.erase(std::unique(kept.begin(), kept.end(),
                           [](const Sorted& a, const Sorted& b) {
                               return a.position == b.position && compareIgnoringCase(a.line, b.line) == 0;
                           }),
               kept.end());
    std::stable_partition(kept.begin(), kept.end(), [](const Sorted& s) { return s.voicing->hasOpenString(); });

    PositionGrid grid;
    grid.ordered.reserve(kept.size());
    for (const Sorted& s : kept) {
        (s.voicing->hasOpenString() ? grid.openLabels : grid.barreLabels)
            .push_back(s.position == 0 ? std::string(kOpenStringsLabel) : positionLabel(s.position));
        grid.ordered.push_back(*s.voicing);
    }
    return grid;
}

namespace {

// Only voicings with a position go on to the next adaptation.
Voicings withPosition(Voicings voicings)
{
    std::erase_if(voicings, [](const Voicing& v) { return voicingPosition(v) == 0; });
    return voicings;
}

} // namespace

PositionGrid refreshVoicings(const Voicings& raw, int fretboardType, const FretboardModel& model)
{
    const Voicings forInstrument = adaptToInstrument(withPosition(raw), fretboardType, model);
    return sortPositions(adaptToTuning(withPosition(forInstrument), model.tuning()));
}

Voicings pageVoicings(std::string_view key, std::string_view sharpRoot, bool chordsPlus, const ChartStore& charts)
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

// Every played string of the grid's voicings moved up by the capo; the labels stay as they count
// from the capo. Voicings that would leave the fretboard are dropped with their labels.
PositionGrid raisedByCapo(const PositionGrid& grid, int capo, int lastFret)
{
    PositionGrid raised;
    for (std::size_t i = 0; i < grid.ordered.size(); ++i) {
        const Voicing moved = grid.ordered[i].shifted(capo);
        if (moved.highestFret() > lastFret)
            continue;
        const bool open = i < grid.openLabels.size();
        (open ? raised.openLabels : raised.barreLabels)
            .push_back(open ? grid.openLabels[i] : grid.barreLabels[i - grid.openLabels.size()]);
        raised.ordered.push_back(moved);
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

PositionGrid easiestFirst(const PositionGrid& grid, const Neck& neck)
{
    constexpr int kNotHeld = std::numeric_limits<int>::max();
    const auto cost = [&neck](const Voicing& voicing) {
        try {
            const auto hand = fingerVoicing(voicing, neck);
            return hand ? hand->cost.total() : kNotHeld;
        } catch (const ShapeError&) {
            return kNotHeld;
        }
    };
    PositionGrid ordered = grid;
    const std::size_t open = grid.openLabels.size();
    // A run of one label within one column is one position: only its order changes.
    const auto reorder = [&](std::size_t first, const TextList& labels) {
        for (std::size_t begin = 0; begin < labels.size();) {
            std::size_t end = begin + 1;
            while (end < labels.size() && labels[end] == labels[begin])
                ++end;
            std::vector<std::pair<int, Voicing>> run;
            for (std::size_t i = begin; i < end; ++i)
                run.emplace_back(cost(grid.ordered[first + i]), grid.ordered[first + i]);
            std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = begin; i < end; ++i)
                ordered.ordered[first + i] = run[i - begin].second;
            begin = end;
        }
    };
    reorder(0, grid.openLabels);
    reorder(open, grid.barreLabels);
    return ordered;
}

} // namespace fretlore
