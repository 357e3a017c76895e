#pragma once
// The settings file: the choices of the Options page, fifteen values one a line, identified only by
// their line number, CR LF line ends, in "fretlore.ini" in the configuration folder
// (config_folder.h).
//
//   0 show the splash screen  "True"/"False"     8 instrument            0..111
//   1 fretboard type          0..8               9 volume                0..127
//   2 dot style               0..2              10 chord interval slider 0..150
//   3 left handed             "True"/"False"    11 note interval slider  10..150
//   4 keyboard strip          "True"/"False"    12 playing pattern       0..3
//   5 key names               "True"/"False"    13 number of octaves     0..2
//   6 fret numbers            "True"/"False"    14 synth sound           0..13
//   7 MIDI output, as its name in the output list
//
// Reading never fails: a missing, short, damaged or oversized file gives the default of every value
// that cannot be read, and every value that can be read is kept. Writing replaces the file as a
// whole or leaves the previous one untouched.

#include "app/config_folder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fretlore {

// The player's settings. The Options page's sound group holds them; they are read and written here
// with the others so that they survive a restart.
struct SoundSettings {
    // The output item: its name as the output list shows it, and its index (the player's device is
    // the index - 1). An empty name stands for item 0.
    QString device;
    int deviceItem = 0;
    int instrument = 24;     // General MIDI program, "AcousticNylonGuitar"
    int volume = 100;        // slider 0..127
    int chordInterval = 143; // slider 0..150
    int noteInterval = 140;  // slider 10..150
    int pattern = 2;         // "Up", "Down", "Up-Down", "Down-Up"
    int octaves = 2;         // "1", "2", "3"
    int pad = 0;             // item of the synth sound list

    bool operator==(const SoundSettings&) const = default;
};

struct Settings {
    bool showSplash = true;
    int fretboardType = 0;
    int dotStyle = 0;
    bool leftHanded = false;
    bool keyboardShown = true;
    bool keyNames = false;
    bool fretNumbers = true;
    SoundSettings sound;

    bool operator==(const Settings&) const = default;
};

inline constexpr int kSettingsLines = 15;
inline constexpr int kInstrumentCount = 112;
inline constexpr int kPadCount = 14;

// "fretlore.ini" in the configuration folder; throws SettingsError when there is none.
QString settingsPath();

// The lines of the file, CR LF, LF or CR ended, from its first 64 KiB; at most kSettingsLines.
// Empty when the file is missing or cannot be read.
QStringList readSettingsLines(const QString& path);

// Asked before the window exists: true without a file, otherwise exactly when its first line is
// "True" (a lower-case "true" shows no splash, though the check box reads it as ticked).
bool splashWanted(const QString& path);

// Each line on its own: a value that does not read, or lies outside its range, keeps its default;
// the sliders clamp instead. The device name is taken as it stands.
Settings parseSettings(const QStringList& lines);

// The fifteen lines, each ended by CR LF.
QByteArray formatSettings(const Settings& settings);

// Writes the file atomically, creating its directory; throws SettingsError when that fails, and the
// previous file then stays as it was.
void writeSettings(const QString& path, const Settings& settings);

// The output item a stored name selects: the last item of that name, or item 0 when none has it.
int outputItemOf(const QStringList& outputs, const QString& name);

} // namespace fretlore
