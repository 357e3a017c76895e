/*
 * Splits, joins and searches delimited text; every split goes through one splitter that drops
 * empty pieces, so separators at the ends or in runs never yield empty items.
 */
#include "music/text.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace fretlore {

namespace {

template <typename IsSeparator>
TextList splitWhere(std::string_view text, IsSeparator isSeparator)
{
    TextList pieces;
    std::size_t start = 0;
    // Runs one step past the end so the last piece is still emitted; for ",1,,5," only "1" and "5"
    // survive, since a piece is kept only when i > start.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isSeparator(text[i])) {
            if (i > start)
                pieces.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

bool isAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

TextList splitAt(std::string_view text, std::string_view separators)
{
    return splitWhere(text, [separators](char c) { return separators.find(c) != std::string_view::npos; });
}

TextList splitNonAlnum(std::string_view text)
{
    return splitWhere(text, [](char c) { return !isAsciiAlnum(c); });
}

std::string join(const TextList& list)
{
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ',';
        out += list[i];
    }
    return out;
}

void reverse(TextList& list) { std::reverse(list.begin(), list.end()); }

bool hasItem(std::string_view commaList, std::string_view item)
{
    if (item.empty())
        return false;
    std::size_t pos = 0;
    // A match counts only between commas or list ends; otherwise the search resumes one character
    // on, so in "12,2" the "2" at 1 is skipped and the one at 3 matches.
    while ((pos = commaList.find(item, pos)) != std::string_view::npos) {
        const bool startsItem = pos == 0 || commaList[pos - 1] == ',';
        const std::size_t end = pos + item.size();
        const bool endsItem = end == commaList.size() || commaList[end] == ',';
        if (startsItem && endsItem)
            return true;
        ++pos;
    }
    return false;
}

int parseNumber(std::string_view text)
{
    int value = 0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // Rejects empty text, overflow, trailing characters and negatives: "-3" parses but then fails
    // value < 0.
    if (text.empty() || ec != std::errc() || ptr != last || value < 0)
        throw std::invalid_argument("not a number: " + std::string(text));
    return value;
}

std::string trimCommas(std::string_view text)
{
    std::string out;
    for (const std::string& piece : splitAt(text, ",")) {
        if (!out.empty())
            out += ',';
        out += piece;
    }
    return out;
}

} // namespace fretlore
