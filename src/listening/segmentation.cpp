#include "listening/segmentation.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace fretlore::listening {

namespace {

// A block this much above every block of the 40 ms before it (longer than the period of the lowest
// note, so that the peaks of one waveform never rise above each other).
constexpr double kRiseDb = 6.0;
constexpr std::size_t kLookBack = 8;
constexpr double kRefractorySeconds = 0.05;
constexpr double kSplitCents = 60.0;
constexpr int kShortestRun = 5;

double decibels(float peak) { return 20.0 * std::log10(std::max(peak, 1e-7f)); }

double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double cents(double hz, double reference) { return 1200.0 * std::log2(hz / reference); }

// The start of the block in [from, to] that rises most above the 40 ms before it, in either envelope.
std::optional<double> steepestRise(const Envelope& envelope, double from, double to)
{
    std::optional<double> best;
    double most = 0;
    for (const std::vector<float>* p : {&envelope.peaks, &envelope.edges}) {
        const auto first = static_cast<std::size_t>(std::max(1.0, std::ceil(from / envelope.blockSeconds)));
        const auto last = std::min(p->size(), static_cast<std::size_t>(to / envelope.blockSeconds) + 1);
        for (std::size_t i = first; i < last; ++i) {
            const std::size_t back = i >= kLookBack ? i - kLookBack : 0;
            const float before = *std::max_element(p->begin() + static_cast<std::ptrdiff_t>(back),
                                                   p->begin() + static_cast<std::ptrdiff_t>(i));
            const double rise = decibels((*p)[i]) - decibels(before);
            if (rise > most) {
                most = rise;
                best = static_cast<double>(i) * envelope.blockSeconds;
            }
        }
    }
    return best;
}

} // namespace

std::vector<double> onsets(const Envelope& envelope)
{
    std::vector<std::size_t> rising;
    const auto scan = [&rising](const std::vector<float>& p, double floorDb) {
        for (std::size_t i = 1; i < p.size(); ++i) {
            const std::size_t from = i >= kLookBack ? i - kLookBack : 0;
            const float before = *std::max_element(p.begin() + static_cast<std::ptrdiff_t>(from),
                                                   p.begin() + static_cast<std::ptrdiff_t>(i));
            const double now = decibels(p[i]);
            if (now >= floorDb && now - decibels(before) >= kRiseDb)
                rising.push_back(i);
        }
    };
    const double floorDb = decibels(static_cast<float>(kSilenceLevel));
    scan(envelope.peaks, floorDb);
    scan(envelope.edges, floorDb - 12.0);
    std::sort(rising.begin(), rising.end());
    std::vector<double> found;
    for (const std::size_t block : rising) {
        const double time = static_cast<double>(block) * envelope.blockSeconds;
        if (found.empty() || time - found.back() >= kRefractorySeconds)
            found.push_back(time);
    }
    return found;
}

std::vector<SegmentedNote> segmentNotes(const Analysis& analysis)
{
    const std::vector<PitchFrame>& frames = analysis.frames;
    const std::vector<double> attacks = onsets(analysis.envelope);
    const double frameSeconds = static_cast<double>(analysis.frameLength) / analysis.sampleRate;
    const double hopSeconds = static_cast<double>(analysis.hop) / analysis.sampleRate;

    // Runs of voiced frames of one pitch, cut at attacks.
    std::vector<std::pair<std::size_t, std::size_t>> runs; // [first, last]
    std::size_t attack = 0;
    std::size_t i = 0;
    while (i < frames.size()) {
        if (!frames[i].voiced()) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        std::vector<double> pitches{frames[i].hz};
        // Attacks up to this frame's window belong to this note (or to its onset).
        while (attack < attacks.size() && attacks[attack] <= frames[first].start + frameSeconds / 2)
            ++attack;
        std::size_t last = i;
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            if (!frames[j].voiced()) {
                // One unsure frame does not end a note; two do.
                if (j + 1 < frames.size() && frames[j + 1].voiced() &&
                    std::fabs(cents(frames[j + 1].hz, median(pitches))) < kSplitCents)
                    continue;
                break;
            }
            if (std::fabs(cents(frames[j].hz, median(pitches))) >= kSplitCents) {
                // A single stray frame inside a steady note is passed over.
                const bool stray = j + 1 < frames.size() && frames[j + 1].voiced() &&
                                   std::fabs(cents(frames[j + 1].hz, median(pitches))) < kSplitCents;
                if (!stray)
                    break;
                continue;
            }
            // A new attack whose frames are clean of the note before starts a note of its own.
            if (attack < attacks.size() && frames[j].start >= attacks[attack])
                break;
            pitches.push_back(frames[j].hz);
            last = j;
        }
        if (last + 1 - first >= static_cast<std::size_t>(kShortestRun))
            runs.emplace_back(first, last);
        i = last + 1;
    }

    std::vector<SegmentedNote> notes;
    std::optional<std::size_t> previousLast;
    for (const auto& [first, last] : runs) {
        SegmentedNote note;
        const PitchFrame& head = frames[first];
        note.start = head.start + (frameSeconds - hopSeconds) / 4.0;
        bool attacked = false;
        // The latest attack before the first frame's middle, not older than a frame.
        for (const double t : attacks)
            if (t <= head.time && t >= head.start - frameSeconds / 2) {
                note.start = t;
                attacked = true;
            }
        // Straight after another note, a soft attack too small to count on its own is still the
        // steepest rise between the last clean frame of that note and the first of this one.
        if (!attacked && previousLast && first - *previousLast <= 15) {
            const double from = frames[*previousLast].start + frameSeconds / 4;
            if (const auto rise = steepestRise(analysis.envelope, from, head.start + hopSeconds))
                note.start = *rise;
        }
        previousLast = last;
        note.end = frames[last].time + hopSeconds / 2;
        std::vector<double> pitches;
        const std::size_t skip = last - first + 1 >= 8 ? 2 : 0;
        for (std::size_t j = first + skip; j <= last; ++j)
            if (frames[j].voiced())
                pitches.push_back(frames[j].hz);
        note.hz = median(pitches);
        notes.push_back(note);
    }
    // A note ends where the next begins.
    for (std::size_t k = 0; k + 1 < notes.size(); ++k)
        notes[k].end = std::min(notes[k].end, notes[k + 1].start);
    return notes;
}

} // namespace fretlore::listening
