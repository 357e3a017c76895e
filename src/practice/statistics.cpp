/*
 * Keeps, for each drill, fretboard type and item, how many answers were right or wrong and the
 * time they took, in a map ordered by that key. record adds one answer, changesSince and add carry
 * what one copy gained since a snapshot into another copy, and every count is held at
 * kLargestCount or below. format writes the header and then one tab-separated line per counter in
 * key order, and parse reads exactly that shape back, refusing the whole text at its first bad
 * line.
 */
#include "practice/statistics.h"

#include "fretboard/types.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <charconv>
#include <vector>

namespace fretlore::practice {

namespace {

// Far beyond any count a player reaches, small enough that sums never overflow.
constexpr std::int64_t kLargestCount = 1'000'000'000'000LL;

// Indexed by the value of Item::Kind, so the words stay in the enum's order; readItem accepts the
// same four words.
constexpr std::array<std::string_view, 4> kKindWords = {"position", "note", "chord", "interval"};

// Only plain digits pass, with no sign and no leading zero except "0" itself: "0012" is refused
// and "0" gives 0. Thirteen digits hold kLargestCount (1'000'000'000'000) and stay far below the
// int64 limit.
std::optional<std::int64_t> readCount(std::string_view text)
{
    if (text.empty() || text.size() > 13 || text.find_first_not_of("0123456789") != std::string_view::npos ||
        (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::int64_t value = 0;
    // The result of from_chars is not checked because the digits-only and length tests above
    // already keep it within range.
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > kLargestCount)
        return std::nullopt;
    return value;
}

// The two-character limit bounds every range read this way to 0..99, and going through readCount
// refuses "07" as well.
std::optional<int> readSmall(std::string_view text, int low, int high)
{
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    const auto value = readCount(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return static_cast<int>(*value);
}

// Splits at every separator and keeps empty fields: "a//b" gives "a", "", "b", an empty line gives
// one empty field, and a trailing separator gives a trailing empty field.
std::vector<std::string_view> fields(std::string_view line, char separator)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(separator, start);
        out.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return out;
        start = end + 1;
    }
}

// The VALUE column as readItem reads it back: "SLOT/FRET", the sharp name of note index 1..12, the
// chord key, or the semitones.
std::string valueText(const Item& item)
{
    switch (item.kind) {
    case Item::Kind::Position:
        return std::to_string(item.first) + "/" + std::to_string(item.second);
    case Item::Kind::Note:
        return std::string(pitch::sharpName(item.first));
    case Item::Kind::Chord:
        return item.chord;
    case Item::Kind::Interval:
        return std::to_string(item.first);
    }
    // Reached only for a kind value outside the enum.
    return {};
}

// A note is matched against the sharp names of indexes 1..12, so other spellings are refused;
// slots must be 1..7 and frets 0..kHighestDrillFret.
std::optional<Item> readItem(std::string_view kind, std::string_view value)
{
    if (kind == "position") {
        const auto parts = fields(value, '/');
        if (parts.size() != 2)
            return std::nullopt;
        const auto slot = readSmall(parts[0], 1, 7);
        const auto fret = readSmall(parts[1], 0, kHighestDrillFret);
        if (!slot || !fret)
            return std::nullopt;
        return Item::position(*slot, *fret);
    }
    if (kind == "note") {
        for (int index = 1; index <= 12; ++index)
            if (pitch::sharpName(index) == value)
                return Item::note(index);
        return std::nullopt;
    }
    if (kind == "chord") {
        if (!isChordKey(value))
            return std::nullopt;
        return Item::chordType(value);
    }
    if (kind == "interval") {
        const auto semitones = readSmall(value, 1, 12);
        if (!semitones)
            return std::nullopt;
        return Item::interval(*semitones);
    }
    return std::nullopt;
}

} // namespace

// A share with no answers would divide by zero. Three right and one wrong give 0.75.
std::optional<double> Counter::successRate() const
{
    if (answers() == 0)
        return std::nullopt;
    return static_cast<double>(right) / static_cast<double>(answers());
}

// operator[] starts a new key at a zero counter. Only a positive time is added, and the clamps
// keep each field at kLargestCount or below.
void Statistics::record(Drill drill, int board, const Item& item, bool right, std::int64_t millis)
{
    Counter& counter = counters_[Key{drill, board, item}];
    (right ? counter.right : counter.wrong) += 1;
    if (millis > 0)
        counter.millis = std::min(kLargestCount, counter.millis + millis);
    counter.right = std::min(kLargestCount, counter.right);
    counter.wrong = std::min(kLargestCount, counter.wrong);
}

// Each key's growth is floored at zero. Keys found only in earlier are ignored, and keys with no
// growth are left out: now 5 right and 2 wrong against 3 and 2 before gives 2 right and 0 wrong.
Statistics Statistics::changesSince(const Statistics& earlier) const
{
    Statistics changes;
    for (const auto& [key, now] : counters_) {
        const auto it = earlier.counters_.find(key);
        const Counter before = it == earlier.counters_.end() ? Counter{} : it->second;
        const Counter grown{std::max<std::int64_t>(0, now.right - before.right),
                            std::max<std::int64_t>(0, now.wrong - before.wrong),
                            std::max<std::int64_t>(0, now.millis - before.millis)};
        if (grown != Counter{})
            changes.counters_.emplace(key, grown);
    }
    return changes;
}

// Both sides are at most kLargestCount, so each sum stays far inside int64 before it is clamped.
void Statistics::add(const Statistics& changes)
{
    for (const auto& [key, grown] : changes.counters_) {
        Counter& counter = counters_[key];
        counter.right = std::min(kLargestCount, counter.right + grown.right);
        counter.wrong = std::min(kLargestCount, counter.wrong + grown.wrong);
        counter.millis = std::min(kLargestCount, counter.millis + grown.millis);
    }
}

Counter Statistics::counter(Drill drill, int board, const Item& item) const
{
    const auto it = counters_.find(Key{drill, board, item});
    return it == counters_.end() ? Counter{} : it->second;
}

// Scans every counter, because the drill and board lead the key but the item's kind falls inside
// it.
std::map<Item, Counter> Statistics::positions(Drill drill, int board) const
{
    std::map<Item, Counter> out;
    for (const auto& [key, counter] : counters_)
        if (key.drill == drill && key.board == board && key.item.kind == Item::Kind::Position)
            out.emplace(key.item, counter);
    return out;
}

// Every line, the last one too, ends in '\n', which parse requires.
std::string Statistics::format() const
{
    std::string text(kStatisticsHeader);
    text += '\n';
    for (const auto& [key, counter] : counters_) {
        text += drillWord(key.drill);
        text += '\t' + std::to_string(key.board);
        text += '\t';
        text += kKindWords[static_cast<std::size_t>(key.item.kind)];
        text += '\t' + valueText(key.item);
        text += '\t' + std::to_string(counter.right) + '\t' + std::to_string(counter.wrong) + '\t' +
                std::to_string(counter.millis) + '\n';
    }
    return text;
}

// A text holding only the header gives empty statistics. An empty line between counters splits
// into one field and refuses the whole text.
std::optional<Statistics> Statistics::parse(std::string_view text)
{
    if (text.empty() || text.back() != '\n')
        return std::nullopt;
    text.remove_suffix(1);
    const auto lines = fields(text, '\n');
    // fields always returns at least one element, so front() exists.
    if (lines.front() != kStatisticsHeader)
        return std::nullopt;
    Statistics statistics;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto parts = fields(lines[i], '\t');
        if (parts.size() != 7)
            return std::nullopt;
        const auto drill = drillFromWord(parts[0]);
        // Board types are read as 0..kFretboardTypeCount-1.
        const auto board = readSmall(parts[1], 0, kFretboardTypeCount - 1);
        const auto item = readItem(parts[2], parts[3]);
        const auto right = readCount(parts[4]);
        const auto wrong = readCount(parts[5]);
        const auto millis = readCount(parts[6]);
        if (!drill || !board || !item || !right || !wrong || !millis)
            return std::nullopt;
        // A counter written twice is no file this program wrote.
        if (!statistics.counters_.emplace(Key{*drill, *board, *item}, Counter{*right, *wrong, *millis}).second)
            return std::nullopt;
    }
    return statistics;
}

} // namespace fretlore::practice
