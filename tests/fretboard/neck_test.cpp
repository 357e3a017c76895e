/*
 * Checks Neck against a few known cases: what a string sounds at a fret with and without a capo,
 * that the renderer's FretboardModel tables agree with soundAt at every place, which frets and
 * slots count as playable strings on several board types, and that places off the neck throw
 * std::out_of_range. Each neck is built through withCapo, which starts from a board type's default
 * tuning and changes only its capo.
 */
#include "fretboard/model.h"
#include "fretboard/neck.h"
#include "music/pitch.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace fretlore;

namespace {

Neck withCapo(int type, int capo)
{
    Tuning tuning = defaultTuning(type);
    tuning.setCapo(capo);
    return Neck(type, tuning);
}

} // namespace

TEST(Neck, WhatAStringSoundsAtAFret)
{
    struct Case {
        int capo;
        int slot;
        int fret;
        Sounding sounds; // pitch class from C, octave (low E of a guitar: 1)
    };
    // Pitch classes run 1 to 12, so slot 6 climbs from 5 on the open string to 12 at fret 7, and
    // fret 8 wraps to 1 with the octave raised to 2. With capo 3, every fret from 0 to 3 sounds 5
    // + 3 = 8.
    const Case cases[] = {
        {0, 6, 0, {5, 1}},  {0, 6, 7, {12, 1}}, {0, 6, 8, {1, 2}},  {0, 5, 3, {1, 2}},
        {0, 1, 0, {5, 3}},  {0, 1, 20, {1, 5}},
        // Behind the capo a string sounds the capo's fret, octave included.
        {3, 6, 0, {8, 1}},  {3, 6, 2, {8, 1}},  {3, 6, 3, {8, 1}},  {3, 5, 1, {1, 2}},
        {3, 6, 5, {10, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("capo " + std::to_string(c.capo) + ", slot " + std::to_string(c.slot) + ", fret " +
                     std::to_string(c.fret));
        const Neck neck = withCapo(0, c.capo);
        EXPECT_EQ(neck.soundAt(c.slot, c.fret), c.sounds);
        EXPECT_EQ(neck.noteAt(c.slot, c.fret, Spelling::Flat).index(), c.sounds.noteIndex);
    }
    // The tables the renderer reads are that rule written out.
    const Neck capoed = withCapo(8, 4);
    const FretboardModel model = capoed.model();
    // The loop calls soundAt on every slot, and soundAt throws for a slot without a string, so
    // board type 8 must have a string in each slot from 1 to kSlotCount.
    for (int slot = 1; slot <= kSlotCount; ++slot)
        for (int fret = 0; fret <= capoed.lastFret(); ++fret) {
            const Sounding s = capoed.soundAt(slot, fret);
            EXPECT_EQ(noteIndex(model.noteAt(slot, fret)), s.noteIndex) << slot << "/" << fret;
            EXPECT_EQ(model.octaveAt(slot, fret), s.octave) << slot << "/" << fret;
        }
}

TEST(Neck, PlayableFretsAndExistingStrings)
{
    const Neck guitar = withCapo(0, 3);
    EXPECT_EQ(guitar.firstPlayableFret(), 3);
    EXPECT_FALSE(guitar.playable(6, 0));
    EXPECT_FALSE(guitar.playable(6, 2));
    EXPECT_TRUE(guitar.playable(6, 3)); // fret numbers stay absolute
    EXPECT_TRUE(guitar.playable(1, guitar.lastFret()));
    EXPECT_FALSE(guitar.playable(1, guitar.lastFret() + 1));
    EXPECT_FALSE(guitar.playable(7, 5)); // six strings

    const Neck bass = withCapo(6, 0); // slots 3 to 6
    EXPECT_FALSE(bass.hasString(2));
    EXPECT_TRUE(bass.hasString(3));
    EXPECT_TRUE(bass.playable(6, 0));
    EXPECT_FALSE(bass.hasString(7));
    EXPECT_TRUE(withCapo(8, 0).hasString(7));
    // A slot of the board that the tuning leaves empty is no string either.
    EXPECT_FALSE(Neck(0, Tuning::parse("E,B,G,D,A,x,x")).hasString(6));
}

TEST(Neck, PlacesOffTheNeckThrow)
{
    EXPECT_THROW(Neck(9, Tuning::standard()), std::out_of_range);
    const Neck neck = withCapo(0, 2);
    EXPECT_THROW(neck.soundAt(7, 0), std::out_of_range);
    EXPECT_THROW(neck.soundAt(1, -1), std::out_of_range);
    EXPECT_THROW(neck.soundAt(1, neck.lastFret() + 1), std::out_of_range);
    EXPECT_THROW(withCapo(6, 0).soundAt(1, 0), std::out_of_range);
    EXPECT_THROW(soundAt(Tuning::standard(), 0, 0), std::out_of_range);
}
