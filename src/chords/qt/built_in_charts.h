#pragma once
// The chord chart store the program carries: the chart files compiled into its resources.

#include "chords/chart_store.h"

#include <memory>

namespace fretlore {

// The resource folder that holds one chart file per chord type.
inline constexpr const char* kChartResourceFolder = ":/charts";

// A store over the chart files of the resources. Building it reads nothing: the files are read and
// indexed on the first question asked of it.
std::shared_ptr<const StoredChartStore> builtInChartStore();

} // namespace fretlore
