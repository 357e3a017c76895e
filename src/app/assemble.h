#pragma once
// Puts the parts of the program into the main window's frame and connects them: the fretboard
// view and keyboard strip, the pages, and the frame's hooks.

#include <functional>
#include <memory>

namespace fretlore {

class MainWindow;
class FretboardController;
class HelpWindow;
class LargerViewWindow;
class SettingsKeeper;
class SnapshotPage;
class Playback;
class SoundSettingsGroup;
class PracticeWindow;
class ChordSheetList;
class LiveMidi;
namespace listening {
class TunerWindow;
}
class Preferences;
class ProgressionWindow;

struct Parts {
    FretboardController* fretboard = nullptr;
    SettingsKeeper* settings = nullptr;
    SnapshotPage* snapshots = nullptr;
    LargerViewWindow* largerView = nullptr;
    HelpWindow* help = nullptr;
    Playback* playback = nullptr;
    SoundSettingsGroup* soundSettings = nullptr;
    // The practice window, made on the first call.
    std::function<PracticeWindow*()> practice;
    // The tuner window, made on the first call.
    std::function<listening::TunerWindow*()> tuner;
    // The progressions window, made on the first call.
    std::function<ProgressionWindow*()> progressions;
    // The chords ticked in the position grid for "Save sheet…" and "Print sheet…", kept for the session.
    std::shared_ptr<ChordSheetList> chordSheet;
    // The program's MIDI input port and the notes held on it.
    LiveMidi* liveMidi = nullptr;
};

// Hands over work that can wait until the window has been painted for the first time.
using Later = std::function<void(std::function<void()>)>;

// Builds the parts on the window in start-up order and applies the settings file; the window keeps
// ownership of the widgets. Every part that keeps a choice keeps it in `preferences`, which must
// outlive the window. The pages the start does not show (Scales and Scale to Chords, the
// finders, 3 In a Row, the Options page's sound settings) and the help and larger-view windows come
// last: at once without `later`, else in the work handed to it, or before the first key or mouse
// press that comes sooner. Until they are built, the Parts returned hold no largerView, snapshots,
// help or soundSettings.
Parts assemble(MainWindow& window, Preferences& preferences, const Later& later = {});

} // namespace fretlore
