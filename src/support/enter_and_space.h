#pragma once
// Enter plays and Space changes the dot style wherever the focus is, unless the focused control
// answers them itself: it says so by this property (true), which it may set and clear as it goes.

namespace fretlore {

inline constexpr const char* kTakesEnterAndSpace = "takesEnterAndSpace";

} // namespace fretlore
