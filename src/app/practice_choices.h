#pragma once
// What the practice window and the tuner keep in the program's files: their choices in the
// preferences (the "practice." and "listening." keys) and the statistics in "practice.ini" of the
// configuration folder.

#include "app/live_midi.h"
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

// The tuner's and the drills' reference pitch A4, 415 to 466 Hz (440 without a valid one), and keeping
// it (a failure to save is passed over: the next change tries again).
double referencePitch(const Preferences& preferences);
void keepReferencePitch(Preferences& preferences, double a4);

// The audio input chosen on the Options page by its device name; empty for the system's default.
QString audioInputName(const Preferences& preferences);
// The MIDI input chosen on the Options page.
MidiInputChoice midiInputChoice(const Preferences& preferences);
// Keep both; the reason when saving failed, else empty.
QString keepInputChoices(Preferences& preferences, const QString& audioInput, const MidiInputChoice& midi);

} // namespace fretlore
