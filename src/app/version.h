#pragma once
// The program's version, "0.4.0": set once, in the project's build file, and compiled into a single
// generated source, so that a new version rebuilds that one file and no other.

namespace fretlore {

extern const char* const kVersion;

} // namespace fretlore
