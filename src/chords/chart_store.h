#pragma once
// Hand-made voicing charts of the "Chords +" page: for a chord type and a root, the text lines of one
// chart in six-string standard tuning. The lines are handed on unparsed; the position sorting keeps
// the voicing lines and drops the title, spelling, section and count lines.

#include "music/text.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace fretlore {

class ChartStore {
public:
    virtual ~ChartStore() = default;
    // The lines of the chart of the chord type key on the sharp-spelled root; empty when the store has
    // no record for the key (exact, case-sensitive), the field is empty or the root names no field.
    virtual TextList chart(std::string_view key, std::string_view root) const = 0;
};

// Charts held in memory, one text per (key, root); also the store that has no charts at all.
class MemoryChartStore : public ChartStore {
public:
    // Stores the chart text; lines end in CR LF or LF. Replaces an earlier text of the same pair.
    void setChart(std::string_view key, std::string_view root, std::string_view text);
    TextList chart(std::string_view key, std::string_view root) const override;
    bool empty() const { return charts_.empty(); }

private:
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> charts_;
};

// The chart text split into its lines at CR LF or LF; empty lines in the middle stay, a text that
// ends in a line break has no empty line after it, and an empty text has no lines.
TextList chartLines(std::string_view text);

// The raw voicing lines of "Chords +": the chart's lines, or the generated voicings when the chart
// yields no line at all. Throws std::out_of_range unless the root is one of the twelve sharp
// spellings.
TextList chartVoicings(const ChartStore& charts, std::string_view key, std::string_view sharpRoot);

} // namespace fretlore
