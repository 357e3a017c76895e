#pragma once
// A voicing as a value: the fret played on each string, string 1 (the highest) to string 7, or
// none for a string not played.
//
// Its text is a line with one token per string, lowest string first, each "x" or a fret, so that
// the line's last token is string 1. A line names as many strings as it has tokens: a six-string
// line drawn on a seven-string neck leaves string 7 silent, and a four-token line only sounds
// strings 1 to 4. That rule lives here and nowhere else.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

class Voicing {
public:
    static constexpr int kMaxStrings = 7;

    // No strings at all.
    Voicing() = default;

    // A line of up to seven tokens, lowest string first; any character other than an ASCII letter
    // or digit separates them ("x 3 2 0 1 0 ", "x,x,3,2,0,1,0,"). Throws std::out_of_range for
    // more than seven tokens and std::invalid_argument for a token that is neither "x" nor a fret.
    static Voicing parse(std::string_view line);
    // The same with the tokens separated by any of the listed characters only.
    static Voicing parse(std::string_view line, std::string_view separators);
    // Frets by string, string 1 first; a negative fret is a string not played, and so is every
    // string beyond the count. Throws std::out_of_range for a count outside 0..7.
    static Voicing fromFrets(const std::array<int, kMaxStrings>& byString, int strings = kMaxStrings);
    // Frets in the order a line lists them, lowest string first, so that the last is string 1; a
    // negative fret is a string not played. Throws std::out_of_range for more than seven.
    static Voicing fromLowest(std::span<const int> lowestFirst);

    // How many strings the voicing names, 0..7.
    int stringCount() const { return strings_; }
    // The fret on string 1..7; none for a string not played or beyond the voicing's strings.
    // Throws std::out_of_range outside 1..7.
    std::optional<int> fret(int string) const;
    // Frets by string, string 1 first, -1 for a string not played: what fromFrets takes.
    std::array<int, kMaxStrings> frets() const;
    // True when no string is played.
    bool silent() const;
    // True when some string is played open.
    bool hasOpenString() const;
    // The lowest and the highest fret of the fretted strings (open strings aside); none when no
    // string is fretted.
    std::optional<int> lowestFret() const;
    std::optional<int> highestFret() const;
    // Every played string, open ones included, moved up (or down) by the frets. Throws
    // std::out_of_range when a string would go below fret 0.
    Voicing shifted(int frets) const;

    // The line again, one blank after every token: "x 3 2 0 1 0 ".
    std::string line() const;
    // All seven strings, string 7 first, each followed by a comma: "x,x,3,2,0,1,0,".
    std::string fretList() const;

    bool operator==(const Voicing&) const = default;

private:
    std::array<std::optional<int>, kMaxStrings> frets_{};
    int strings_ = 0;
};

using Voicings = std::vector<Voicing>;

} // namespace fretlore
