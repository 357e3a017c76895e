#include "positions/positions.h"

#include "music/scales.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace fretlore {

namespace {

constexpr int kNoFret = -1;

// Pitch classes 0..11 from C.
int pitchClass(int noteIndex) { return (noteIndex - 1) % 12; }

// The neck's strings, lowest first.
std::vector<int> slotsLowestFirst(const Neck& neck)
{
    std::vector<int> slots;
    for (int slot = neck.board().lastSlot; slot >= neck.board().firstSlot; --slot)
        if (neck.hasString(slot))
            slots.push_back(slot);
    return slots;
}

// What a string would sound at fret 0 without the capo, as a pitch: fret f sounds base + f at every
// fret the capo leaves free.
int stringBase(const Neck& neck, int slot) { return neck.soundAt(slot, neck.firstPlayableFret()).pitch() - neck.capo(); }

// Semitones from one note of the set to the next one up.
int stepUp(const PositionScale& scale, int degree)
{
    const auto& steps = scale.steps();
    const int n = scale.size();
    if (n == 1)
        return 12;
    const int next = degree + 1 < n ? steps[static_cast<std::size_t>(degree + 1)] : 12;
    return next - steps[static_cast<std::size_t>(degree)];
}

// A string's fingers with the index at `hand` (no stretch: frets hand..hand+3); a fret one below or
// one above takes the index or the little finger stretched, unless that finger already holds a
// note. False when the frets do not fit.
bool fingersWithHand(std::vector<PositionNote>& fretted, int hand, int& stretches, int& littleStretches)
{
    stretches = 0;
    littleStretches = 0;
    std::set<int> frets;
    for (const auto& note : fretted)
        frets.insert(note.fret);
    for (auto& note : fretted) {
        const int offset = note.fret - hand;
        if (offset >= 0 && offset <= 3) {
            note.finger = offset + 1;
            note.stretch = false;
        } else if (offset == -1 && !frets.count(hand)) {
            note.finger = 1;
            note.stretch = true;
            ++stretches;
        } else if (offset == 4 && !frets.count(hand + 3)) {
            note.finger = 4;
            note.stretch = true;
            ++stretches;
            ++littleStretches;
        } else {
            return false;
        }
    }
    return stretches <= 1;
}

// Fingers of one string: the hand placement with the fewest stretches (an index stretch before a
// little-finger one), nearest the position's hand. Open strings (the capo's fret) take none.
void fingerString(PositionString& string, int capo, int preferredHand)
{
    std::vector<PositionNote> fretted;
    for (const auto& note : string.notes)
        if (note.fret > capo)
            fretted.push_back(note);
    if (fretted.empty())
        return;
    const int low = fretted.front().fret;
    const int high = fretted.back().fret;
    std::optional<std::tuple<int, int, int, int>> best; // stretches, little ones, distance, hand
    for (int hand = std::max(high - 4, capo + 1); hand <= low + 1; ++hand) {
        auto trial = fretted;
        int stretches = 0;
        int little = 0;
        if (!fingersWithHand(trial, hand, stretches, little))
            continue;
        const std::tuple<int, int, int, int> cost{stretches, little, std::abs(hand - preferredHand), hand};
        if (!best || cost < *best)
            best = cost;
    }
    if (best) {
        int stretches = 0;
        int little = 0;
        fingersWithHand(fretted, std::get<3>(*best), stretches, little);
    } else {
        // Wider than a hand: the notes are shared out over the four fingers in order, with a shift.
        const int span = std::max(1, high - low);
        int previous = 0;
        for (auto& note : fretted) {
            int finger = 1 + (3 * (note.fret - low) + span / 2) / span;
            finger = std::clamp(std::max(finger, previous + 1), 1, 4);
            note.finger = finger;
            note.stretch = false;
            previous = finger;
        }
    }
    std::size_t next = 0;
    for (auto& note : string.notes) {
        if (note.fret > capo)
            note = fretted[next++];
        else
            note.finger = 0;
    }
}

void finish(ScalePosition& position, const Neck& neck, int preferredHand)
{
    int lowest = -1;
    int highest = -1;
    int lowestFretted = -1;
    for (auto& string : position.strings) {
        std::sort(string.notes.begin(), string.notes.end(),
                  [](const PositionNote& a, const PositionNote& b) { return a.fret < b.fret; });
        for (const auto& note : string.notes) {
            lowest = lowest < 0 ? note.fret : std::min(lowest, note.fret);
            highest = std::max(highest, note.fret);
            if (note.fret > neck.capo())
                lowestFretted = lowestFretted < 0 ? note.fret : std::min(lowestFretted, note.fret);
        }
    }
    position.lowestFret = std::max(lowest, 0);
    position.highestFret = std::max(highest, 0);
    // With open strings in the position the hand sits in the first fret above them.
    const bool hasOpen = lowest == neck.capo();
    const int hand = preferredHand > neck.capo()           ? preferredHand
                     : hasOpen || lowestFretted < 0 ? neck.capo() + 1
                                                             : lowestFretted;
    for (auto& string : position.strings)
        fingerString(string, neck.capo(), hand);
}

PositionNote noteAt(const Neck& neck, const PositionScale& scale, int slot, int fret)
{
    PositionNote note;
    note.slot = slot;
    note.fret = fret;
    note.sound = neck.soundAt(slot, fret);
    note.degree = scale.degreeOf(note.sound.noteIndex);
    return note;
}

// ---- N notes per string ----

struct Walk {
    std::vector<PositionString> strings;
    int onBoard = 0;
    int total = 0;
};

// The walk up the scale from a start fret of the lowest string. Where the board cannot hold it all,
// the longest unbroken run of notes on the board is kept, so that no step of the scale is skipped.
Walk walkUp(const PositionScale& scale, const Neck& neck, const std::vector<int>& slots, int perString,
            int startDegree, int startFret)
{
    struct Placed {
        std::size_t string;
        int fret;
        bool onBoard;
    };
    std::vector<Placed> placed;
    int pitch = stringBase(neck, slots.front()) + startFret;
    int degree = startDegree;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const int base = stringBase(neck, slots[s]);
        for (int i = 0; i < perString; ++i) {
            const int fret = pitch - base;
            placed.push_back({s, fret, neck.playable(slots[s], fret)});
            pitch += stepUp(scale, degree);
            degree = (degree + 1) % scale.size();
        }
    }
    std::size_t bestFirst = 0;
    std::size_t bestLength = 0;
    for (std::size_t first = 0; first < placed.size();) {
        std::size_t end = first;
        while (end < placed.size() && placed[end].onBoard)
            ++end;
        if (end - first > bestLength) {
            bestFirst = first;
            bestLength = end - first;
        }
        first = end + 1;
    }
    Walk walk;
    walk.total = static_cast<int>(placed.size());
    walk.onBoard = static_cast<int>(bestLength);
    for (int slot : slots)
        walk.strings.push_back({slot, {}});
    for (std::size_t i = bestFirst; i < bestFirst + bestLength; ++i)
        walk.strings[placed[i].string].notes.push_back(noteAt(neck, scale, slots[placed[i].string], placed[i].fret));
    return walk;
}

std::vector<ScalePosition> notesPerString(const PositionScale& scale, const Neck& neck, PositionSystem system)
{
    const int perString = system == PositionSystem::ThreePerString ? 3 : 2;
    const auto slots = slotsLowestFirst(neck);
    const int low = slots.front();
    std::vector<ScalePosition> positions;
    for (int degree = 0; degree < scale.size(); ++degree) {
        const int wanted = pitchClass(scale.root().index()) + scale.steps()[static_cast<std::size_t>(degree)];
        int first = kNoFret;
        for (int fret = neck.firstPlayableFret(); fret <= neck.lastFret() && first == kNoFret; ++fret)
            if (pitchClass(neck.soundAt(low, fret).noteIndex) == wanted % 12)
                first = fret;
        if (first == kNoFret)
            continue; // a capo so high that this note is not on the lowest string
        // The lowest octave that fits the board whole; failing that, the one that keeps most notes.
        std::optional<Walk> chosen;
        for (int start = first; start <= neck.lastFret(); start += 12) {
            Walk walk = walkUp(scale, neck, slots, perString, degree, start);
            if (!chosen || walk.onBoard > chosen->onBoard)
                chosen = std::move(walk);
            if (chosen->onBoard == chosen->total)
                break;
        }
        ScalePosition position;
        position.system = system;
        position.startDegree = degree;
        position.startNote = scale.notes()[static_cast<std::size_t>(degree)];
        position.complete = chosen->onBoard == chosen->total;
        position.strings = std::move(chosen->strings);
        finish(position, neck, 0);
        positions.push_back(std::move(position));
    }
    return positions;
}

// ---- CAGED ----

struct ShapeTable {
    CagedShape shape;
    int rootIndex; // the root of the open chord, 1..12 from C
    // Frets of the open chord, lowest string first; -1 for a string it leaves out.
    std::array<int, 6> major;
    std::array<int, 6> minor;
};

constexpr std::array<ShapeTable, 5> kShapes{{
    {CagedShape::C, 1, {-1, 3, 2, 0, 1, 0}, {-1, 3, 1, 0, 1, -1}},
    {CagedShape::A, 10, {-1, 0, 2, 2, 2, 0}, {-1, 0, 2, 2, 1, 0}},
    {CagedShape::G, 8, {3, 2, 0, 0, 0, 3}, {3, 1, 0, 0, 3, 3}},
    {CagedShape::E, 5, {0, 2, 2, 1, 0, 0}, {0, 2, 2, 0, 0, 0}},
    {CagedShape::D, 3, {-1, -1, 0, 2, 3, 2}, {-1, -1, 0, 2, 3, 1}},
}};

enum class Triad { None, Major, Minor };

Triad rootTriad(const PositionScale& scale)
{
    const auto has = [&](int step) {
        return std::find(scale.steps().begin(), scale.steps().end(), step) != scale.steps().end();
    };
    if (!has(7))
        return Triad::None;
    if (has(4))
        return Triad::Major;
    return has(3) ? Triad::Minor : Triad::None;
}

bool isStandardTuning(const Neck& neck)
{
    if (!neck.board().isSixStringGuitar())
        return false;
    Tuning open = neck.tuning();
    open.setCapo(0);
    for (int slot = 1; slot <= 6; ++slot) {
        if (!open.hasString(slot) || !Tuning::standard().hasString(slot) ||
            soundAt(open, slot, 0) != soundAt(Tuning::standard(), slot, 0))
            return false;
    }
    return !open.hasString(7);
}

struct CagedTrial {
    ScalePosition position;
    int missing = 0;   // pitch classes of the set the position lacks, and steps it skips
    int stretches = 0; // notes outside the four-fret window
};

CagedTrial cagedWindow(const PositionScale& scale, const Neck& neck, const ShapeTable& shape, Triad triad,
                       int barre, int window)
{
    const auto slots = slotsLowestFirst(neck);
    const int capo = neck.capo();
    const auto onBoard = [&](int fret) { return fret >= capo && fret <= neck.lastFret(); };
    CagedTrial trial;
    trial.position.system = PositionSystem::Caged;
    trial.position.shape = shape.shape;
    const auto& chord = triad == Triad::Major ? shape.major : shape.minor;
    std::vector<std::set<int>> frets(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        for (int fret = window; fret <= window + 3; ++fret)
            if (onBoard(fret) && scale.contains(neck.soundAt(slots[i], fret).noteIndex))
                frets[i].insert(fret);
        // The chord's own notes belong to the shape, one fret outside the window or not.
        if (chord[i] >= 0 && onBoard(barre + chord[i]))
            frets[i].insert(barre + chord[i]);
    }
    std::vector<int> bases;
    for (int slot : slots)
        bases.push_back(stringBase(neck, slot));
    // Scale steps skipped between two strings: a one-fret stretch of the little finger on the lower
    // string or of the index on the higher one, where the board has it.
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (frets[i].empty())
            continue;
        if (previous) {
            const int top = bases[*previous] + *frets[*previous].rbegin();
            const int bottom = bases[i] + *frets[i].begin();
            for (int pitch = top + 1; pitch < bottom; ++pitch) {
                if (!scale.contains(pitch % 12 + 1))
                    continue;
                const int above = pitch - bases[*previous];
                const int below = pitch - bases[i];
                if (above == window + 4 && onBoard(above))
                    frets[*previous].insert(above);
                else if (below == window - 1 && onBoard(below))
                    frets[i].insert(below);
                else
                    ++trial.missing;
            }
        }
        previous = i;
    }
    std::set<int> classes;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        PositionString string{slots[i], {}};
        for (int fret : frets[i]) {
            string.notes.push_back(noteAt(neck, scale, slots[i], fret));
            classes.insert(string.notes.back().sound.noteIndex);
            if (fret < window || fret > window + 3)
                ++trial.stretches;
        }
        trial.position.strings.push_back(std::move(string));
    }
    trial.missing += scale.size() - static_cast<int>(classes.size());
    finish(trial.position, neck, window);
    return trial;
}

std::vector<ScalePosition> caged(const PositionScale& scale, const Neck& neck)
{
    const Triad triad = rootTriad(scale);
    const int capo = neck.capo();
    std::vector<ScalePosition> positions;
    for (const auto& shape : kShapes) {
        // The open chord moved up until its root is the scale's, at or above the capo.
        const int barre = capo + ((scale.root().index() - shape.rootIndex - capo) % 12 + 24) % 12;
        std::optional<CagedTrial> best;
        for (int window : {barre - 1, barre}) {
            if (window < capo || window + 3 > neck.lastFret())
                continue;
            CagedTrial trial = cagedWindow(scale, neck, shape, triad, barre, window);
            if (!best || std::tie(trial.missing, trial.stretches) < std::tie(best->missing, best->stretches))
                best = std::move(trial);
        }
        if (best)
            positions.push_back(std::move(best->position)); // else the shape lies past the last fret
    }
    return positions;
}

} // namespace

std::optional<PositionSystem> parsePositionSystem(std::string_view text)
{
    if (text == "3nps")
        return PositionSystem::ThreePerString;
    if (text == "2nps")
        return PositionSystem::TwoPerString;
    if (text == "caged")
        return PositionSystem::Caged;
    return std::nullopt;
}

std::string_view positionSystemWord(PositionSystem system)
{
    switch (system) {
    case PositionSystem::ThreePerString:
        return "3nps";
    case PositionSystem::TwoPerString:
        return "2nps";
    case PositionSystem::Caged:
        return "caged";
    }
    return "3nps";
}

std::string_view positionSystemName(PositionSystem system)
{
    switch (system) {
    case PositionSystem::ThreePerString:
        return "3 notes per string";
    case PositionSystem::TwoPerString:
        return "2 notes per string";
    case PositionSystem::Caged:
        return "CAGED";
    }
    return "3 notes per string";
}

std::optional<PositionNumbering> parsePositionNumbering(std::string_view text)
{
    if (text == "root")
        return PositionNumbering::Root;
    if (text == "neck")
        return PositionNumbering::Neck;
    return std::nullopt;
}

PositionScale::PositionScale(const NoteList& notes)
{
    if (notes.empty())
        throw std::invalid_argument("a position needs at least one note");
    root_ = notes.front();
    std::map<int, Note> byStep;
    for (const auto& note : notes)
        byStep.emplace(((note.index() - root_.index()) % 12 + 12) % 12, note);
    for (const auto& [step, note] : byStep) {
        steps_.push_back(step);
        notes_.push_back(note);
    }
}

PositionScale catalogueScale(std::string_view scaleName, std::string_view sharpRoot)
{
    NoteList notes;
    for (const auto& text : spellScale(scaleName, sharpRoot))
        notes.push_back(Note::fromName(text));
    return PositionScale(notes); // an unknown name has no notes, and is refused there
}

bool PositionScale::contains(int noteIndex) const { return degreeOf(noteIndex) >= 0; }

int PositionScale::degreeOf(int noteIndex) const
{
    const int step = ((noteIndex - root_.index()) % 12 + 12) % 12;
    const auto found = std::find(steps_.begin(), steps_.end(), step);
    return found == steps_.end() ? -1 : static_cast<int>(found - steps_.begin());
}

std::string_view cagedShapeLetter(CagedShape shape)
{
    static constexpr std::array<std::string_view, 5> kLetters{"C", "A", "G", "E", "D"};
    return kLetters[static_cast<std::size_t>(shape)];
}

std::vector<PositionNote> ScalePosition::ascending() const
{
    std::vector<PositionNote> notes;
    for (const auto& string : strings)
        notes.insert(notes.end(), string.notes.begin(), string.notes.end());
    return notes;
}

std::string ScalePosition::title() const
{
    std::string text = "position " + std::to_string(number) + " (";
    if (system == PositionSystem::Caged) {
        text += std::string(cagedShapeLetter(shape)) + " shape";
    } else {
        text += "starts on " + std::string(startNote.name());
    }
    return text + ")";
}

std::optional<std::string> positionsUnavailable(PositionSystem system, const PositionScale& scale, const Neck& neck)
{
    switch (system) {
    case PositionSystem::ThreePerString:
        if (scale.size() < 6)
            return "3 notes per string is for scales of six or more notes";
        return std::nullopt;
    case PositionSystem::TwoPerString:
        if (scale.size() > 5)
            return "2 notes per string is for scales of five notes or fewer";
        if (scale.size() < 2)
            return "2 notes per string needs at least two notes";
        return std::nullopt;
    case PositionSystem::Caged:
        if (!neck.board().isSixStringGuitar())
            return "CAGED is for the six-string guitar";
        if (!isStandardTuning(neck))
            return "CAGED needs standard tuning (E A D G B E, a capo allowed)";
        if (rootTriad(scale) == Triad::None)
            return "CAGED needs a major or minor triad on the root";
        return std::nullopt;
    }
    return std::nullopt;
}

PositionSystem notesPerStringSystem(const PositionScale& scale)
{
    return scale.size() >= 6 ? PositionSystem::ThreePerString : PositionSystem::TwoPerString;
}

std::vector<ScalePosition> scalePositions(const PositionScale& scale, const Neck& neck, PositionSystem system,
                                          PositionNumbering numbering)
{
    if (const auto reason = positionsUnavailable(system, scale, neck))
        throw std::invalid_argument(*reason);
    auto positions = system == PositionSystem::Caged ? caged(scale, neck) : notesPerString(scale, neck, system);
    // Numbers by the music: the degree a position starts on, or the shape's place in the word.
    for (auto& position : positions)
        position.number = (system == PositionSystem::Caged ? static_cast<int>(position.shape) : position.startDegree) + 1;
    if (numbering == PositionNumbering::Neck) {
        std::stable_sort(positions.begin(), positions.end(), [](const ScalePosition& a, const ScalePosition& b) {
            return std::tie(a.lowestFret, a.highestFret) < std::tie(b.lowestFret, b.highestFret);
        });
        for (std::size_t i = 0; i < positions.size(); ++i)
            positions[i].number = static_cast<int>(i) + 1;
    }
    return positions;
}

PositionMarks positionMarks(const ScalePosition& position, DisplayMode mode, bool dimOthers)
{
    PositionMarks marks;
    marks.mode = mode;
    marks.dimOthers = dimOthers;
    for (const auto& note : position.ascending())
        marks.marks.push_back({note.slot, note.fret, note.finger, note.stretch});
    return marks;
}

std::string positionChoiceText(const ScalePosition& position)
{
    std::string text = std::string(positionSystemName(position.system)) + " " + std::to_string(position.number);
    if (position.system == PositionSystem::Caged)
        text += " (" + std::string(cagedShapeLetter(position.shape)) + " shape)";
    return text;
}

int stringNumber(const Neck& neck, int slot) { return slot - neck.board().firstSlot + 1; }

} // namespace fretlore
