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
    // The chords ticked in the position grid for "Save sheet…" and "Print sheet…", kept for the session.
    std::shared_ptr<ChordSheetList> chordSheet;
};

// Builds every part on the window, in start-up order, and applies the settings file last. The
// window keeps ownership of the widgets.
Parts assemble(MainWindow& window);

} // namespace fretlore
