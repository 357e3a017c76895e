/*
 * Converts between frequencies and MIDI note numbers in equal temperament around a reference A4,
 * which each conversion validates first through checkReference; names join the program's note
 * writing with a scientific octave.
 */
#include "listening/tone.h"

#include "music/note.h"

#include <cmath>
#include <stdexcept>

namespace fretlore::listening {

namespace {

void checkReference(double a4)
{
    // Written as a negation so that a NaN reference also fails.
    if (!(a4 >= kLowestA4 && a4 <= kHighestA4))
        throw std::out_of_range("the reference pitch A4 lies between 415 and 466 Hz");
}

} // namespace

double frequencyOf(double number, double a4)
{
    checkReference(a4);
    return a4 * std::exp2((number - 69.0) / 12.0);
}

double centsFrom(double hz, double number, double a4)
{
    if (!(hz > 0))
        throw std::out_of_range("a heard frequency is positive");
    return 1200.0 * std::log2(hz / frequencyOf(number, a4));
}

HeardNote nearestNote(double hz, double a4)
{
    if (!(hz > 0) || !std::isfinite(hz))
        throw std::out_of_range("a heard frequency is positive");
    // At 440 Hz, 82.41 Hz gives log2 of about -2.417, times 12 about -29.0, so exact is near 40.0
    // and the deviation near 0 cents.
    const double exact = 69.0 + 12.0 * std::log2(hz / frequencyOf(69, a4));
    const int number = static_cast<int>(std::lround(exact));
    return {number, (exact - number) * 100.0};
}

std::string noteName(int number, NoteNaming naming)
{
    if (number < 0 || number > 127)
        throw std::out_of_range("a note number lies in 0..127");
    // Note takes 1..12, so 40 gives 40 % 12 + 1 = 5, and 40 / 12 - 1 = 2 is its octave.
    const Note note(number % 12 + 1, Spelling::Sharp);
    return writeNote(note, naming) + std::to_string(number / 12 - 1);
}

} // namespace fretlore::listening
