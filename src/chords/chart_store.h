#pragma once
// Hand-made voicing charts of the "Chords +" page: for a chord type and a root, the text lines of one
// chart in six-string standard tuning, and the voicings among them.

#include "music/text.h"
#include "music/voicing.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fretlore {

class ChartStore {
public:
    virtual ~ChartStore() = default;
    // The lines of the chart of the chord type key on the sharp-spelled root; empty when the store has
    // no record for the key (exact, case-sensitive), the field is empty or the root names no field.
    virtual TextList chart(std::string_view key, std::string_view root) const = 0;
    // The voicings of the chart in stored order (readChartVoicings of its lines); nullopt when the
    // chart has no line at all.
    virtual std::optional<Voicings> voicings(std::string_view key, std::string_view root) const;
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

// The charts of the stored chart files. A file holds the charts of one or more chord types, each
// chart under a marker line "[KEY ROOT]" ("[Tmaj #C]", the root in sharp spelling); a marker followed
// directly by the next marker, or by the end of the file, stands for an empty field. A chord type has
// a record when a file holds a marker of it. Chart lines never begin with "[".
class StoredChartStore : public ChartStore {
public:
    using Loader = std::function<std::vector<std::string>()>;

    // The loader hands over the texts of the chart files. It runs on the first question asked of the
    // store, which then indexes the texts, so that building the store costs nothing.
    explicit StoredChartStore(Loader loader);
    explicit StoredChartStore(std::vector<std::string> texts);

    // Throws std::invalid_argument when a text does not hold charts under markers.
    TextList chart(std::string_view key, std::string_view root) const override;
    // A chart's lines are read the first time its voicings are asked for, and kept.
    std::optional<Voicings> voicings(std::string_view key, std::string_view root) const override;
    // The chord types that have a record, in stored order.
    TextList keys() const;
    // The chart text of a field as stored, line breaks included; empty for an empty field or a pair the
    // store has no field for.
    std::string_view chartText(std::string_view key, std::string_view root) const;

private:
    void index() const;

    Loader loader_;
    mutable std::once_flag indexed_;
    mutable std::vector<std::string> texts_;
    mutable std::map<std::pair<std::string, std::string>, std::string_view, std::less<>> fields_;
    mutable TextList keys_;
    mutable std::mutex readGuard_;
    mutable std::map<std::pair<std::string, std::string>, std::optional<Voicings>, std::less<>> read_;
};

// The marker line that introduces a chart in a chart file, without its line break: "[Tmaj #C]".
std::string chartMarker(std::string_view key, std::string_view root);

// The chart text split into its lines at CR LF or LF; empty lines in the middle stay, a text that
// ends in a line break has no empty line after it, and an empty text has no lines.
TextList chartLines(std::string_view text);

// The voicings among a chart's lines: the lines of six strings in the chart format
// (readChartVoicingLine); the title, spelling, section and count lines are none. nullopt when there is
// no line at all, so that a chart of text lines alone still differs from no chart.
std::optional<Voicings> readChartVoicings(const TextList& lines);

// The voicings of "Chords +": the chart's, or the generated voicings when the chart has no line at
// all. Throws std::out_of_range unless the root is one of the twelve sharp spellings.
Voicings chartVoicings(const ChartStore& charts, std::string_view key, std::string_view sharpRoot);

} // namespace fretlore
