#pragma once

namespace fretlore {

// How the markers are painted: shaded balls with light letters, or, for a player who reads them
// poorly, light dots with dark letters.
enum class MarkerLook { Shaded, HighContrast };

} // namespace fretlore
