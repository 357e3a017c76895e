#pragma once
// Small text helpers for the catalogues' own text formats: formulas, note lists, tuning strings, chart files.

#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

using TextList = std::vector<std::string>;

// Splits at any of the separator characters; runs of separators count as one, empty pieces are dropped.
TextList splitAt(std::string_view text, std::string_view separators);

// Splits at every character that is neither an ASCII letter nor a digit.
TextList splitNonAlnum(std::string_view text);

// The lines separated by single commas, without a trailing comma.
std::string join(const TextList& list);

// Reverses the order of the lines in place.
void reverse(TextList& list);

// True when item occurs in a comma-separated list as a whole item.
bool hasItem(std::string_view commaList, std::string_view item);

// Parses a non-negative decimal number; throws std::invalid_argument on anything else.
int parseNumber(std::string_view text);

// Commas stripped from both ends and every run of commas collapsed into one: ",1,,5," gives "1,5".
std::string trimCommas(std::string_view text);

} // namespace fretlore
