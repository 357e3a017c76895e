/*
 * Turns voicings into planner candidates (sorted sounding pitches, hand cost and hand position),
 * prices the move between two candidates, and finds the cheapest run of one candidate per chord.
 * Each voicing is first made into a candidate with voicedCandidate on the plan's neck. planPath
 * and pathCost then add shapeCostOf for every chosen candidate and stepCost between consecutive
 * chosen ones, so a path from planPath can be checked with pathCost. withinFrets narrows candidate
 * lists before planning.
 */
#include "progressions/voice_leading.h"

#include "chords/hand.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace fretlore {

namespace {

// The weights stepCost applies; kStep is the top-voice leap in semitones that carries no extra
// charge.
constexpr int kMovementWeight = 2;
constexpr int kJumpWeight = 3;
constexpr int kTopLeapWeight = 10;
constexpr int kStep = 2;

} // namespace

VoicedCandidate voicedCandidate(const Voicing& voicing, const Neck& neck)
{
    VoicedCandidate candidate;
    candidate.voicing = voicing;
    // Pitches are gathered string by string and then sorted, so string order does not matter; a
    // muted string adds nothing.
    for (int string = voicing.stringCount(); string >= 1; --string)
        if (const auto fret = voicing.fret(string))
            candidate.pitches.push_back(neck.soundAt(string, *fret).pitch());
    std::sort(candidate.pitches.begin(), candidate.pitches.end());
    const auto cost = shapeCost(shapeOnNeck(voicing, neck), neck.capo());
    if (!cost)
        throw std::invalid_argument("no four-finger hand holds " + voicing.line());
    candidate.handCost = cost->total();
    // The index lies at the lowest fretted note when that note is above the capo, and otherwise at
    // the capo. For example, with capo 2 a lowest fret of 5 gives 5, and a lowest fret of 2 or no
    // fretted note gives 2.
    candidate.handPosition = voicing.lowestFret() && *voicing.lowestFret() > neck.capo() ? *voicing.lowestFret()
                                                                                          : neck.capo();
    return candidate;
}

int voiceMovement(const std::vector<int>& from, const std::vector<int>& to)
{
    if (from.empty() || to.empty())
        return 0;
    // Every note of each chord paired with at least one of the other, in order of height: the
    // alignment of the two sorted lists that moves the least.
    const std::size_t n = from.size();
    const std::size_t m = to.size();
    // A quarter of the int maximum, so adding a distance to an unreached cell cannot overflow.
    constexpr int kNone = std::numeric_limits<int>::max() / 4;
    // A voicing has at most seven notes: the table fits on the stack, as the planner asks thousands.
    constexpr std::size_t kMostNotes = 7;
    if (n > kMostNotes || m > kMostNotes)
        throw std::invalid_argument("a voicing sounds at most seven notes");
    std::array<int, (kMostNotes + 1) * (kMostNotes + 1)> cost;
    cost.fill(kNone);
    // Row-major with m+1 columns, so only the first (n+1)(m+1) cells of the table are used.
    const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
    cost[at(0, 0)] = 0;
    // Each cell pairs from[i-1] with to[j-1] and extends the cheapest of three cells: both
    // advanced, only from advanced (two voices meet in one note) or only to advanced (one voice
    // splits). From {60} to {55,64}: cell (1,1) costs 5, and cell (1,2) costs 4+5 = 9.
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j)
            cost[at(i, j)] = std::abs(from[i - 1] - to[j - 1]) +
                             std::min({cost[at(i - 1, j - 1)], cost[at(i - 1, j)], cost[at(i, j - 1)]});
    return cost[at(n, m)];
}

int shapeCostOf(const VoicedCandidate& candidate) { return candidate.handCost; }

int stepCost(const VoicedCandidate& from, const VoicedCandidate& to, const PathOptions& options)
{
    // Example: a movement of 3 semitones with the hand going from fret 3 to 5 costs 2*3 + 3*2 =
    // 12. With topVoiceByStep, a top leap from 67 to 72 adds 10*(5-2) = 30, while a leap of 2 or
    // less adds nothing.
    int cost = kMovementWeight * voiceMovement(from.pitches, to.pitches) +
               kJumpWeight * std::abs(from.handPosition - to.handPosition);
    if (options.topVoiceByStep && !from.pitches.empty() && !to.pitches.empty())
        cost += kTopLeapWeight * std::max(0, std::abs(from.pitches.back() - to.pitches.back()) - kStep);
    return cost;
}

VoicedPath planPath(const std::vector<std::vector<VoicedCandidate>>& candidates, const PathOptions& options)
{
    VoicedPath path;
    path.choice.assign(candidates.size(), -1);
    // Only chords with candidates become layers; a chord without any keeps -1, and its neighbours
    // are compared directly.
    std::vector<std::size_t> layers;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (!candidates[i].empty())
            layers.push_back(i);
    // With no voiced chord the path is all -1 at cost 0.
    if (layers.empty())
        return path;

    // best[k][c]: the cheapest path through the first k+1 voiced chords that ends in candidate c.
    std::vector<std::vector<long long>> best(layers.size());
    std::vector<std::vector<int>> from(layers.size());
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const auto& here = candidates[layers[k]];
        best[k].assign(here.size(), std::numeric_limits<long long>::max());
        from[k].assign(here.size(), -1);
        // Every cell ends finite because the previous layer is never empty, so no sum ever starts
        // from the max sentinel.
        for (std::size_t c = 0; c < here.size(); ++c) {
            const long long own = shapeCostOf(here[c]);
            if (k == 0) {
                best[k][c] = own;
                continue;
            }
            const auto& before = candidates[layers[k - 1]];
            for (std::size_t b = 0; b < before.size(); ++b) {
                const long long total = best[k - 1][b] + stepCost(before[b], here[c], options) + own;
                // The strict comparison keeps the first predecessor among equal totals;
                // min_element below likewise takes the first of equal final costs.
                if (total < best[k][c]) {
                    best[k][c] = total;
                    from[k][c] = static_cast<int>(b);
                }
            }
        }
    }
    const auto& last = best.back();
    int c = static_cast<int>(std::min_element(last.begin(), last.end()) - last.begin());
    path.cost = last[static_cast<std::size_t>(c)];
    // Walks back from the last layer. from[0] holds -1, which ends the walk after the first layer
    // is written.
    for (std::size_t k = layers.size(); k-- > 0;) {
        path.choice[layers[k]] = c;
        c = from[k][static_cast<std::size_t>(c)];
    }
    return path;
}

long long pathCost(const std::vector<std::vector<VoicedCandidate>>& candidates, const std::vector<int>& choice,
                   const PathOptions& options)
{
    if (choice.size() != candidates.size())
        throw std::invalid_argument("a path chooses one voicing per chord");
    long long cost = 0;
    const VoicedCandidate* before = nullptr;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (choice[i] < 0)
            continue;
        // at throws std::out_of_range for a choice past the list. A -1 choice is skipped like an
        // unvoiced chord, so the step joins its neighbours as planPath does.
        const VoicedCandidate& here = candidates[i].at(static_cast<std::size_t>(choice[i]));
        cost += shapeCostOf(here) + (before ? stepCost(*before, here, options) : 0);
        before = &here;
    }
    return cost;
}

std::vector<VoicedCandidate> withinFrets(const std::vector<VoicedCandidate>& candidates, int low, int high)
{
    std::vector<VoicedCandidate> kept;
    for (const VoicedCandidate& candidate : candidates) {
        // A string without a fret does not count, so a voicing that sounds no string is kept. The
        // kept candidates stay in their order.
        bool inside = true;
        for (int string = 1; string <= candidate.voicing.stringCount(); ++string)
            if (const auto fret = candidate.voicing.fret(string))
                inside = inside && *fret >= low && *fret <= high;
        if (inside)
            kept.push_back(candidate);
    }
    return kept;
}

} // namespace fretlore
