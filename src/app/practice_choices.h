#pragma once
// What the practice window keeps in the program's files: its choices in the preferences (the
// "practice." keys) and its statistics in "practice.ini" of the configuration folder.

#include "practice/qt/practice_window.h"

#include <QString>

namespace fretlore {

class Preferences;

// The choices as kept last time; a missing or out-of-range value takes its default.
PracticeChoices practiceChoices(const Preferences& preferences);
// Puts the choices into the preferences and saves them; the reason when saving failed, else empty.
QString keepPracticeChoices(Preferences& preferences, const PracticeChoices& choices);

// "practice.ini" in the configuration folder; empty when there is no configuration folder.
QString practiceFilePath();

} // namespace fretlore
