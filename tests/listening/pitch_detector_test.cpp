// The detector on tones made here: every open string of the standard tuning of each fretboard, in
// tune and 7 and 23 cents off either way, as a sine, a harmonic-rich tone and a plucked string.

#include "fretboard/neck.h"
#include "fretboard/types.h"
#include "listening/pitch_detector.h"
#include "listening/segmentation.h"
#include "listening/strings.h"
#include "listening/tone.h"
#include "listening/tones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace fretlore;
using namespace fretlore::listening;
using namespace fretlore::listening::tones;

namespace {

// For each fretboard type in its default tuning, collects the sounded number of every open string
// among slots 1 to 7 that the neck has. The set removes numbers shared between boards.
std::set<int> openStringsOfAllBoards()
{
    std::set<int> numbers;
    for (int type = 0; type < kFretboardTypeCount; ++type) {
        const Neck neck(type, defaultTuning(type));
        for (int slot = 1; slot <= 7; ++slot)
            if (neck.hasString(slot))
                numbers.insert(soundedNumber(neck, slot, 0));
    }
    return numbers;
}

} // namespace

TEST(PitchDetector, EveryOpenStringInTuneAndOffIsNamedWithinTolerance)
{
    const std::set<int> numbers = openStringsOfAllBoards();
    // The five-string bass's low B and the guitar's high E bound the set.
    ASSERT_EQ(*numbers.begin(), 23);
    ASSERT_EQ(*numbers.rbegin(), 64);
    // Seconds of silence before each tone, which is also the onset the segmenter must report.
    constexpr double kLead = 0.2;
    for (const ToneKind kind : {ToneKind::Sine, ToneKind::Harmonic, ToneKind::Plucked}) {
        // Plucked tones get a looser tolerance: their partials decay at different rates and they
        // start with a burst of noise.
        const double tolerance = kind == ToneKind::Plucked ? 3.0 : 1.0;
        double worst = 0;
        for (const int number : numbers) {
            for (const double offset : {0.0, 7.0, -7.0, 23.0, -23.0}) {
                // frequencyOf takes fractional note numbers, so cents/100 is added. For example,
                // E2 23 cents flat is frequencyOf(40 - 0.23).
                const double hz = frequencyOf(number + offset / 100.0);
                std::vector<float> samples;
                appendSilence(samples, kLead);
                appendTone(samples, kind, hz, 1.0);
                appendSilence(samples, 0.1);
                // 0.2 s of silence, 1 s of tone and 0.1 s of silence at 48000 Hz must give exactly
                // one note, from about 0.2 s to about 1.2 s.
                const std::vector<SegmentedNote> notes = segmentNotes(analyse(samples, 48000));
                const auto where = ::testing::Message() << kindName(kind) << " " << noteName(number) << " "
                                                        << offset << " cents";
                ASSERT_EQ(notes.size(), 1u) << where;
                const HeardNote heard = nearestNote(notes[0].hz);
                EXPECT_EQ(heard.number, number) << where;
                EXPECT_NEAR(heard.cents, offset, tolerance) << where;
                EXPECT_NEAR(notes[0].start, kLead, 0.060) << where;
                EXPECT_NEAR(notes[0].end, kLead + 1.0, 0.15) << where;
                // The largest error for each kind is printed, not asserted, so that a change in
                // accuracy can be seen.
                worst = std::max(worst, std::fabs(heard.cents - offset));
            }
        }
        std::printf("worst deviation, %s: %.3f cents\n", kindName(kind), worst);
    }
}

// The frames themselves, not only their median: on a steady tone every frame is voiced, in tune.
TEST(PitchDetector, EveryFrameOfASteadyToneIsWithinACent)
{
    // Frequencies run from the five-string bass's low B, 30.87 Hz, up to 1318.5 Hz, at both common
    // rates.
    for (const int rate : {44100, 48000}) {
        for (const double hz : {30.87, 41.2, 82.41, 329.63, 1318.5}) {
            const Analysis analysis = analyse(tone(ToneKind::Harmonic, hz, 0.5, rate), rate);
            ASSERT_FALSE(analysis.frames.empty());
            for (const PitchFrame& frame : analysis.frames) {
                ASSERT_TRUE(frame.voiced()) << hz << " Hz at " << frame.time;
                // 1200·log2 of the frequency ratio is the deviation in cents.
                EXPECT_NEAR(1200.0 * std::log2(frame.hz / hz), 0.0, 1.0) << hz << " Hz at " << rate;
                EXPECT_GT(frame.confidence, 0.9);
            }
        }
    }
}

TEST(PitchDetector, SilenceAndNoiseAreNoPitch)
{
    // One second of zeros must leave every frame unvoiced.
    std::vector<float> silence(48000, 0.0f);
    for (const PitchFrame& frame : analyse(silence, 48000).frames)
        EXPECT_FALSE(frame.voiced());
    std::vector<float> noise;
    // A fixed-seed linear congruential generator makes the same noise on every run. Its top 24
    // bits are scaled to [-0.5, 0.5).
    std::uint32_t state = 7;
    for (int i = 0; i < 48000; ++i) {
        state = state * 1664525u + 1013904223u;
        noise.push_back(static_cast<float>(state >> 8) / (1 << 24) - 0.5f);
    }
    EXPECT_TRUE(segmentNotes(analyse(noise, 48000)).empty());
}

// A melody of plucked notes, each struck while the last still rings, and a note struck twice.
TEST(Segmentation, OnsetsOfPluckedNotesInARow)
{
    struct Struck {
        int number;
        double seconds;
    };
    // The repeated 45 checks that a note struck twice gives two notes.
    const std::vector<Struck> melody = {{40, 0.5}, {45, 0.4}, {45, 0.4}, {52, 0.3}, {28, 0.6}, {64, 0.3}};
    std::vector<float> samples;
    appendSilence(samples, 0.1);
    std::vector<double> starts;
    for (const Struck& s : melody) {
        // Each onset is the sample count before its tone, divided by the rate; the first is at 0.1
        // s.
        starts.push_back(static_cast<double>(samples.size()) / 48000);
        appendTone(samples, ToneKind::Plucked, frequencyOf(s.number), s.seconds);
    }
    const std::vector<SegmentedNote> notes = segmentNotes(analyse(samples, 48000));
    ASSERT_EQ(notes.size(), melody.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(nearestNote(notes[i].hz).number, melody[i].number) << i;
        EXPECT_NEAR(notes[i].start, starts[i], 0.060) << i;
        if (i > 0) {
            EXPECT_LE(notes[i - 1].end, notes[i].start);
        }
    }
}

// A change of pitch with no attack (a slide, or two tones joined) still starts a note.
TEST(Segmentation, ANewPitchWithoutAnAttackStartsANote)
{
    std::vector<float> samples;
    appendSilence(samples, 0.1);
    // 110 Hz and then 146.83 Hz, joined with no gap, so the second note should start at 0.1 + 0.5
    // = 0.6 s.
    appendTone(samples, ToneKind::Sine, 110.0, 0.5);
    appendTone(samples, ToneKind::Sine, 146.83, 0.5);
    const std::vector<SegmentedNote> notes = segmentNotes(analyse(samples, 48000));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(noteName(nearestNote(notes[0].hz).number), "A2");
    EXPECT_EQ(noteName(nearestNote(notes[1].hz).number), "D3");
    EXPECT_NEAR(notes[1].start, 0.6, 0.060);
}

TEST(Tone, NamesNumbersAndTheReference)
{
    EXPECT_EQ(noteName(40), "E2");
    EXPECT_EQ(noteName(66), "#F4");
    EXPECT_EQ(noteName(23), "B0");
    EXPECT_EQ(noteName(0), "C-1");
    EXPECT_EQ(noteName(66, NoteNaming::Program), "#F4");
    EXPECT_EQ(noteName(66, NoteNaming::Letter), "F#4");
    EXPECT_EQ(noteName(70, NoteNaming::German), "Ais4");
    EXPECT_EQ(noteName(71, NoteNaming::German), "H4");
    EXPECT_EQ(noteName(67, NoteNaming::Solfege), "Sol4");
    EXPECT_EQ(noteName(1, NoteNaming::Key), "C#-1");
    EXPECT_NEAR(frequencyOf(40), 82.4069, 1e-3);
    // nearestNote takes the frequency and then the A4 reference.
    EXPECT_EQ(nearestNote(432.0, 432.0), (HeardNote{69, 0.0}));
    // With A4 at 466 Hz, 440 Hz lies 1200·log2(440/466) ≈ -99.4 cents from note 69. That makes it
    // note 68, 0.6 cents sharp.
    const HeardNote low = nearestNote(440.0, 466.0);
    EXPECT_EQ(low.number, 68);
    EXPECT_NEAR(low.cents, 0.6, 0.1);
    // A reference outside the accepted range throws: 414.9 and 466.1 are refused while 466 is
    // taken. A zero or NaN frequency throws too, and note numbers above 127 have no name.
    EXPECT_THROW(nearestNote(440.0, 414.9), std::out_of_range);
    EXPECT_THROW(nearestNote(440.0, 466.1), std::out_of_range);
    EXPECT_THROW(nearestNote(0.0), std::out_of_range);
    EXPECT_THROW(nearestNote(std::nan("")), std::out_of_range);
    EXPECT_THROW(noteName(128), std::out_of_range);
}
