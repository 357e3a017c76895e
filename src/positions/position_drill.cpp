/*
 * Draws position questions and checks a player's answers to them. next() picks a random scale from
 * positionDrillScales, a random root from kRoots and a position system, asks scalePositions for
 * that neck's positions, and returns one complete position as a question. The answer side is
 * readFretList, which turns typed text into frets, and stringRight, which compares them with one
 * string of the position. One std::mt19937 seeded in the constructor drives every draw, so the
 * same seed and neck repeat the same sequence of questions.
 */
#include "positions/position_drill.h"

#include "music/scales.h"

#include <array>
#include <stdexcept>

namespace fretlore {

namespace {

// Each root is drawn with equal chance by index 0..11 and passed to catalogueScale as its
// sharp-spelled root.
constexpr std::array<std::string_view, 12> kRoots{"C", "#C", "D", "#D", "E", "F", "#F", "G", "#G", "A", "#A", "B"};
constexpr int kHighestFret = 24;

} // namespace

const std::vector<std::string>& positionDrillScales()
{
    // Built once, on the first call; the constructor tests only the first entry.
    static const std::vector<std::string> scales{"Major (Ionian)", "Aeolian (Natural minor)", "Dorian", "Mixolydian",
                                                 "minor Pentatonic", "Major Pentatonic", "Harmonic minor",
                                                 "Melodic minor"};
    return scales;
}

std::string PositionQuestion::text() const
{
    std::string title = position.title();
    // "position 1 (starts on G)" reads as "..., position 1 (starts on G)".
    return root + " " + scale + ", " + std::string(positionSystemName(position.system)) + ", " + title;
}

// Only the first string with a matching slot is compared. A slot the position lacks, a different
// count or any differing fret gives false: for position frets 3 5 7, the input {3, 5} fails.
bool PositionQuestion::stringRight(int slot, const std::vector<int>& frets) const
{
    for (const auto& string : position.strings) {
        if (string.slot != slot)
            continue;
        if (string.notes.size() != frets.size())
            return false;
        for (std::size_t i = 0; i < frets.size(); ++i)
            if (string.notes[i].fret != frets[i])
                return false;
        return true;
    }
    return false;
}

PositionDrill::PositionDrill(Neck neck, std::uint32_t seed) : neck_(std::move(neck)), random_(seed)
{
    // Every scale has a system on every neck; the capo may leave a position off the board, so check
    // that one exists at all.
    const PositionScale scale = catalogueScale(positionDrillScales().front(), "C");
    // This checks C with the first scale only, so next() may still reject draws for other scales
    // or roots.
    if (scalePositions(scale, neck_, notesPerStringSystem(scale)).empty())
        throw std::invalid_argument("no position fits this neck");
}

PositionQuestion PositionDrill::next()
{
    const auto& scales = positionDrillScales();
    // A capo high on a short neck can leave positions off the board: those are drawn again.
    for (int tries = 0; tries < 1000; ++tries) {
        PositionQuestion question;
        question.number = asked_ + 1;
        question.scale = scales[std::uniform_int_distribution<std::size_t>(0, scales.size() - 1)(random_)];
        question.root = std::string(kRoots[std::uniform_int_distribution<std::size_t>(0, kRoots.size() - 1)(random_)]);
        const PositionScale scale = catalogueScale(question.scale, question.root);
        std::vector<PositionSystem> systems{notesPerStringSystem(scale)};
        // CAGED is offered only when it applies to this scale and neck, so scalePositions is never
        // asked for an unavailable CAGED system.
        if (!positionsUnavailable(PositionSystem::Caged, scale, neck_))
            systems.push_back(PositionSystem::Caged);
        const PositionSystem system = systems[std::uniform_int_distribution<std::size_t>(0, systems.size() - 1)(random_)];
        auto positions = scalePositions(scale, neck_, system);
        if (positions.empty())
            continue;
        question.position =
            positions[std::uniform_int_distribution<std::size_t>(0, positions.size() - 1)(random_)];
        if (!question.position.complete)
            continue;
        // Only returned questions are counted, so numbers run 1, 2, 3 with no gaps from rejected
        // draws.
        ++asked_;
        return question;
    }
    throw std::invalid_argument("no whole position fits this neck");
}

std::optional<std::vector<int>> readFretList(std::string_view text)
{
    std::vector<int> frets;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        int fret = 0;
        std::size_t digits = 0;
        // A number may have at most three digits: in "0003" the fourth digit follows straight on,
        // and the text is refused.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 3) {
            fret = fret * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        // This refuses "25" (above the highest fret), "5a" (a letter after the digits) and "-3"
        // (no digit at the start). Blank or empty text passes and gives an empty list.
        if (digits == 0 || fret > kHighestFret || (i < text.size() && text[i] != ' ' && text[i] != '\t'))
            return std::nullopt;
        frets.push_back(fret);
    }
    return frets;
}

} // namespace fretlore
