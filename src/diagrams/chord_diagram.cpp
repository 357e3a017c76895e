#include "diagrams/chord_diagram.h"

#include "fretboard/display_state.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/text.h"

#include <algorithm>
#include <numeric>

namespace fretlore {

namespace {

constexpr int kUsualRows = 5;
constexpr int kMostFingersWithoutBarre = 4;

struct BarreCandidate {
    int fret = 0;
    int first = 0;
    int last = 0;
    int held = 0;
};

// The longest barre that starts on string `first`: it runs on towards the higher strings while no
// open, muted or lower-fretted string would sound under it.
BarreCandidate barreFrom(const std::vector<int>& frets, int first)
{
    const int fret = frets[static_cast<std::size_t>(first)];
    BarreCandidate barre{fret, first, first, 1};
    for (int i = first + 1; i < static_cast<int>(frets.size()); ++i) {
        const int other = frets[static_cast<std::size_t>(i)];
        if (other < fret)
            break;
        if (other == fret) {
            barre.last = i;
            ++barre.held;
        }
    }
    return barre;
}

} // namespace

std::optional<DiagramLabels> diagramLabelsFromName(std::string_view name)
{
    if (name == "fingers")
        return DiagramLabels::Fingers;
    if (name == "notes")
        return DiagramLabels::Notes;
    if (name == "degrees")
        return DiagramLabels::Degrees;
    return std::nullopt;
}

std::string ChordDiagram::baseFretText() const { return hasNut() ? std::string() : std::to_string(baseFret) + "fr"; }

Fingering fingerFrets(const std::vector<int>& frets)
{
    Fingering result;
    result.fingers.assign(frets.size(), 0);
    const int fretted = static_cast<int>(std::count_if(frets.begin(), frets.end(), [](int f) { return f > 0; }));

    if (fretted > kMostFingersWithoutBarre) {
        std::vector<BarreCandidate> candidates;
        for (int i = 0; i < static_cast<int>(frets.size()); ++i)
            if (frets[static_cast<std::size_t>(i)] > 0)
                if (const BarreCandidate c = barreFrom(frets, i); c.held >= 2)
                    candidates.push_back(c);
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const BarreCandidate& a, const BarreCandidate& b) { return a.fret < b.fret; });
        // The index finger's barre on the lowest fret it can take, when that frees enough fingers;
        // otherwise the barre that holds most strings.
        const auto enough = std::find_if(candidates.begin(), candidates.end(), [fretted](const BarreCandidate& c) {
            return fretted - c.held + 1 <= kMostFingersWithoutBarre;
        });
        const auto most =
            std::max_element(candidates.begin(), candidates.end(),
                             [](const BarreCandidate& a, const BarreCandidate& b) { return a.held < b.held; });
        const auto chosen = enough != candidates.end() ? enough : most;
        if (chosen != candidates.end())
            result.barre = Fingering::Barre{chosen->fret, chosen->first, chosen->last};
    }

    // The strings in the order their fingers are counted: by fret, then from the lowest string; the
    // barred strings share one finger, the first of their fret.
    std::vector<int> order(frets.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&frets](int a, int b) {
        return frets[static_cast<std::size_t>(a)] < frets[static_cast<std::size_t>(b)];
    });
    int finger = 0;
    int barreFinger = 0;
    for (const int i : order) {
        const int fret = frets[static_cast<std::size_t>(i)];
        if (fret <= 0)
            continue;
        const bool barred =
            result.barre && fret == result.barre->fret && i >= result.barre->first && i <= result.barre->last;
        if (barred) {
            if (barreFinger == 0)
                barreFinger = ++finger;
            result.fingers[static_cast<std::size_t>(i)] = barreFinger;
        } else {
            result.fingers[static_cast<std::size_t>(i)] = ++finger;
        }
    }
    return result;
}

std::string tuningCaption(const Neck& neck)
{
    const FretboardTypeInfo& board = neck.board();
    const Tuning& tuning = neck.tuning();
    std::string caption;
    if (tuning.text() != defaultTuning(neck.fretboardType()).text()) {
        for (int slot = board.lastSlot; slot >= board.firstSlot; --slot) {
            if (!caption.empty())
                caption += ' ';
            const auto& open = tuning.open(slot);
            caption += open ? std::string(open->name()) : "x";
        }
    }
    if (tuning.capo() > 0)
        caption += (caption.empty() ? "" : ", ") + std::string("capo ") + std::to_string(tuning.capo());
    return caption;
}

ChordDiagram chordDiagram(const ChordDiagramRequest& request)
{
    const Neck& neck = request.neck;
    const FretboardTypeInfo& board = neck.board();
    const Voicing& voicing = request.voicing;
    const Tuning& tuning = neck.tuning();
    const int capo = neck.capo();

    for (int string = 1; string <= voicing.stringCount(); ++string) {
        const auto fret = voicing.fret(string);
        if (!fret)
            continue;
        const std::string where = "string " + std::to_string(string);
        if (!board.hasSlot(string))
            throw DiagramError("the voicing plays " + where + ", which the " + std::string(board.caption) +
                               " fretboard lacks");
        if (!tuning.hasString(string))
            throw DiagramError("the voicing plays " + where + ", which the tuning leaves out");
        if (*fret > neck.lastFret())
            throw DiagramError("fret " + std::to_string(*fret) + " on " + where + " lies beyond the last fret (" +
                               std::to_string(neck.lastFret()) + ")");
        if (*fret < neck.firstPlayableFret())
            throw DiagramError("fret " + std::to_string(*fret) + " on " + where + " lies behind the capo at fret " +
                               std::to_string(capo));
    }
    if (voicing.silent())
        throw DiagramError("the voicing plays no string");

    // Frets from the capo, lowest string first: the box is a capo chart, read as a player reads one.
    std::vector<int> frets;
    std::vector<int> slots;
    for (int slot = board.lastSlot; slot >= board.firstSlot; --slot) {
        const auto fret = voicing.fret(slot);
        frets.push_back(fret ? *fret - capo : -1);
        slots.push_back(slot);
    }

    ChordDiagram diagram;
    diagram.name = request.name;
    diagram.strings = board.stringCount();
    diagram.labels = request.labels;
    diagram.caption = tuningCaption(neck);

    int lowest = 0;
    int highest = 0;
    for (const int fret : frets) {
        if (fret <= 0)
            continue;
        lowest = lowest == 0 ? fret : std::min(lowest, fret);
        highest = std::max(highest, fret);
    }
    diagram.baseFret = highest <= kUsualRows ? 1 : lowest;
    diagram.rows = std::max(kUsualRows, highest - diagram.baseFret + 1);

    const Fingering fingering = fingerFrets(frets);
    FretboardModel model;
    model.setTuning(tuning);
    const DegreeLabelSet degrees = request.labels == DiagramLabels::Degrees
                                       ? labelDrawnNotes(join(model.voicingNotes(voicing)), request.root)
                                       : DegreeLabelSet{};

    const int count = static_cast<int>(frets.size());
    const auto columnOf = [&](int index) { return request.leftHanded ? count - 1 - index : index; };
    diagram.marks.assign(frets.size(), StringMark::None);
    for (int i = 0; i < count; ++i) {
        const int fret = frets[static_cast<std::size_t>(i)];
        const int column = columnOf(i);
        if (fret < 0) {
            diagram.marks[static_cast<std::size_t>(column)] = StringMark::Muted;
            continue;
        }
        if (fret == 0) {
            diagram.marks[static_cast<std::size_t>(column)] = StringMark::Open;
            continue;
        }
        DiagramDot dot;
        dot.column = column;
        dot.row = fret - diagram.baseFret + 1;
        const int slot = slots[static_cast<std::size_t>(i)];
        switch (request.labels) {
        case DiagramLabels::Fingers:
            dot.label = std::to_string(fingering.fingers[static_cast<std::size_t>(i)]);
            break;
        case DiagramLabels::Notes:
            dot.label = model.noteAt(slot, fret + capo, request.spelling);
            break;
        case DiagramLabels::Degrees:
            dot.label = degreeOf(degrees, model.noteAt(slot, fret + capo));
            break;
        }
        dot.inBarre = fingering.barre && fret == fingering.barre->fret && i >= fingering.barre->first &&
                      i <= fingering.barre->last;
        diagram.dots.push_back(dot);
    }
    std::sort(diagram.dots.begin(), diagram.dots.end(),
              [](const DiagramDot& a, const DiagramDot& b) { return a.column < b.column; });
    if (fingering.barre) {
        const int a = columnOf(fingering.barre->first);
        const int b = columnOf(fingering.barre->last);
        diagram.barres.push_back({fingering.barre->fret - diagram.baseFret + 1, std::min(a, b), std::max(a, b),
                                  fingering.fingers[static_cast<std::size_t>(fingering.barre->first)]});
    }
    return diagram;
}

} // namespace fretlore
