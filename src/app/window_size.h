#pragma once
// The size of the whole window: 100, 125, 150 or 200 percent of its natural size. Qt scales every
// window by it (QT_SCALE_FACTOR), so the window's pictures are drawn at the larger ratio and stay
// sharp. The size is chosen on the Options page and kept as "window.size" in the preferences;
// FRETLORE_SCALE overrides it for one start. Qt fixes the factor when the application starts, so a
// new size takes effect at the next start.

#include <QString>

#include <array>
#include <optional>

namespace fretlore {

class Preferences;

inline constexpr std::array<int, 4> kWindowSizes{100, 125, 150, 200};
inline constexpr const char* kWindowSizeKey = "window.size";
inline constexpr const char* kWindowSizeVariable = "FRETLORE_SCALE";

// A size written "125", "125%" or "1.25"; nullopt for anything but the sizes above.
std::optional<int> readWindowSize(const QString& text);

// The size for this start: FRETLORE_SCALE when it is set, else the preferences', else 100.
// A bad FRETLORE_SCALE is ignored with a line in `warning`. Needs no QApplication.
int windowSizeAtStart(const Preferences& preferences, QString* warning);

// Multiplies QT_SCALE_FACTOR (1 when unset) by the size; before the QApplication is made.
void applyWindowSize(int percent);
// The size applied at this start (100 when none was).
int appliedWindowSize();

} // namespace fretlore
