#include "music/voicing.h"

#include "music/text.h"

#include <algorithm>
#include <stdexcept>

namespace fretlore {

namespace {

Voicing fromTokens(const TextList& tokens, std::string_view line)
{
    if (tokens.size() > static_cast<std::size_t>(Voicing::kMaxStrings))
        throw std::out_of_range("voicing \"" + std::string(line) + "\" names more than seven strings");
    std::array<int, Voicing::kMaxStrings> frets;
    frets.fill(-1);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[tokens.size() - 1 - i]; // string i + 1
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

namespace {

std::string token(const std::optional<int>& fret) { return fret ? std::to_string(*fret) : std::string("x"); }

} // namespace

std::string Voicing::line() const
{
    std::string out;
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
