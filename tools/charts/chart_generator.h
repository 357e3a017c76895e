#pragma once
// Writes the chord charts of the "Chords +" store: the charts the library makes by rule for the
// six-string standard neck, in the chart text format the store holds.

#include "chords/chart_maker.h"
#include "chords/chart_voicing.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore::charts {

inline constexpr int kMostChartVoicings = fretlore::kMostChartVoicings;

// The chord types the store holds a record for, in catalogue order: all but the ten whose
// "Chords +" list is always the generated one.
const std::vector<std::string_view>& recordKeys();
bool hasRecord(std::string_view key);

// The record fields that stay empty, so that "Chords +" shows the generated voicings there.
bool isEmptyField(std::string_view key, std::string_view sharpRoot);

// Every voicing that keeps the rules, best first.
std::vector<ChartFrets> rankedVoicings(const ChartChord& chord);

// The voicings of a chart, section by section in the order of kChartSections, each best first.
using ChartSections = std::array<std::vector<ChartFrets>, kChartSections.size()>;
ChartSections chartSections(const ChartChord& chord);

// The chart's title: the root letter first and the chart's own suffix (" D#madd2add4", " A", " C6").
std::string chartTitle(std::string_view key, std::string_view sharpRoot);

// The chart text, every line ending in CR LF; empty for an empty field.
std::string chartText(std::string_view key, std::string_view sharpRoot);

// The stored file of a chord type: its twelve charts, each under its marker line.
std::string chartFile(std::string_view key);
// "Tmaj.chart", "T7sharp5.chart", "T6-9.chart": the key made fit for a file name.
std::string chartFileName(std::string_view key);

} // namespace fretlore::charts
