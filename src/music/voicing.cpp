/*
 * Converts voicings between text lines and a per-string array of optional frets. The two parse
 * overloads differ only in how the line is split. fromTokens reverses the lowest-first tokens into
 * string order and passes them, with the token count, to fromFrets, as fromLowest does with
 * integers. line writes back just the named strings, while fretList always writes all seven.
 */
#include "music/voicing.h"

#include "music/text.h"

#include <algorithm>
#include <stdexcept>

namespace fretlore {

namespace {

Voicing fromTokens(const TextList& tokens, std::string_view line)
{
    // The count is checked before the loop, so the seven-entry array is never overrun.
    if (tokens.size() > static_cast<std::size_t>(Voicing::kMaxStrings))
        throw std::out_of_range("voicing \"" + std::string(line) + "\" names more than seven strings");
    std::array<int, Voicing::kMaxStrings> frets;
    frets.fill(-1);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // For "x 3 2 0 1 0" the last token lands on string 1 and "x" leaves string 6 at -1, as
        // string 7 is.
        const std::string& token = tokens[tokens.size() - 1 - i]; // string i + 1
        // Any token other than lowercase "x" goes to parseNumber, so "X" throws
        // std::invalid_argument.
        if (token != "x")
            frets[i] = parseNumber(token);
    }
    return Voicing::fromFrets(frets, static_cast<int>(tokens.size()));
}

} // namespace

Voicing Voicing::parse(std::string_view line) { return fromTokens(splitNonAlnum(line), line); }

Voicing Voicing::parse(std::string_view line, std::string_view separators)
{
    return fromTokens(splitAt(line, separators), line);
}

Voicing Voicing::fromFrets(const std::array<int, kMaxStrings>& byString, int strings)
{
    if (strings < 0 || strings > kMaxStrings)
        throw std::out_of_range("a voicing names 0 to 7 strings, not " + std::to_string(strings));
    Voicing voicing;
    voicing.strings_ = strings;
    for (std::size_t i = 0; i < byString.size(); ++i)
        if (byString[i] >= 0)
            voicing.frets_[i] = byString[i];
    return voicing;
}

Voicing Voicing::fromLowest(std::span<const int> lowestFirst)
{
    if (lowestFirst.size() > static_cast<std::size_t>(kMaxStrings))
        throw std::out_of_range("a voicing names 0 to 7 strings, not " + std::to_string(lowestFirst.size()));
    std::array<int, kMaxStrings> byString;
    byString.fill(-1);
    // The copy is reversed: {-1,3,2,0,1,0} gives {0,1,0,2,3,-1,-1}, string 1 first.
    std::copy(lowestFirst.rbegin(), lowestFirst.rend(), byString.begin());
    return fromFrets(byString, static_cast<int>(lowestFirst.size()));
}

std::optional<int> Voicing::fret(int string) const
{
    if (string < 1 || string > kMaxStrings)
        throw std::out_of_range("string " + std::to_string(string) + " outside 1..7");
    return frets_[static_cast<std::size_t>(string - 1)];
}

bool Voicing::silent() const
{
    return std::none_of(frets_.begin(), frets_.end(), [](const std::optional<int>& f) { return f.has_value(); });
}

std::array<int, Voicing::kMaxStrings> Voicing::frets() const
{
    std::array<int, kMaxStrings> byString;
    for (std::size_t i = 0; i < byString.size(); ++i)
        byString[i] = frets_[i].value_or(-1);
    return byString;
}

bool Voicing::hasOpenString() const
{
    return std::any_of(frets_.begin(), frets_.end(), [](const std::optional<int>& f) { return f == 0; });
}

std::optional<int> Voicing::lowestFret() const
{
    std::optional<int> lowest;
    // An empty optional compares below 0, so f > 0 skips both unplayed and open strings: frets
    // 0,1,0,2,3 give lowest 1 and highest 3.
    for (const std::optional<int>& f : frets_)
        if (f > 0 && (!lowest || *f < *lowest))
            lowest = f;
    return lowest;
}

std::optional<int> Voicing::highestFret() const
{
    std::optional<int> highest;
    for (const std::optional<int>& f : frets_)
        if (f > 0 && (!highest || *f > *highest))
            highest = f;
    return highest;
}

Voicing Voicing::shifted(int by) const
{
    Voicing moved = *this;
    // Open strings move too, so shifted(-1) on a voicing with an open string throws; *this is
    // unchanged either way.
    for (std::optional<int>& f : moved.frets_)
        if (f) {
            *f += by;
            if (*f < 0)
                throw std::out_of_range("a string moved below fret 0");
        }
    return moved;
}

namespace {

std::string token(const std::optional<int>& fret) { return fret ? std::to_string(*fret) : std::string("x"); }

} // namespace

std::string Voicing::line() const
{
    std::string out;
    // Only the strings_ named strings are written, so a default voicing gives an empty line, and
    // parse(line()) names the same count.
    for (int string = strings_; string >= 1; --string)
        out += token(frets_[static_cast<std::size_t>(string - 1)]) + ' ';
    return out;
}

std::string Voicing::fretList() const
{
    std::string out;
    for (int string = kMaxStrings; string >= 1; --string)
        out += token(frets_[static_cast<std::size_t>(string - 1)]) + ',';
    return out;
}

} // namespace fretlore
