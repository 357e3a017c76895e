#pragma once
// The view options of the fretboard: left-handed, keyboard strip, key names, fret numbers, dot
// style, Find Scale's auto fill, the naming of notes and the look of the markers. Each setter does
// nothing when the value does not change; otherwise it redraws what is shown and says so, so that
// the controls that show the option (the Options page, the dot-style button) follow it from wherever
// it was changed. The look has one control, and only redraws.

#include "fretboard/display_state.h"

#include <QObject>

namespace fretlore {

class FretboardController;
struct DrawingState;

class FretboardOptions : public QObject {
    Q_OBJECT

public:
    explicit FretboardOptions(FretboardController& controller);

    void setLeftHanded(bool on);
    void setKeyboardShown(bool shown);
    void setKeyNames(bool on);
    void setFretNumbers(bool on);
    void setDotStyle(DotStyle style);
    void setAutoFillNotes(bool on);
    // How note names are written on the markers and keys, and by whatever follows the signal.
    void setNoteNaming(NoteNaming naming);
    NoteNaming noteNaming();
    // Shaded balls, or light dots with dark letters.
    void setMarkerLook(MarkerLook look);
    // Space and the dot-style button of the root bar.
    void nextDotStyle();

signals:
    // The "keyboard" option changed: the main window moves its parts by 140 pixels.
    void keyboardShownChanged(bool shown);
    void leftHandedChanged(bool on);
    void keyNamesChanged(bool on);
    void fretNumbersChanged(bool on);
    void dotStyleChanged(int index);
    void autoFillNotesChanged(bool on);
    void noteNamingChanged(NoteNaming naming);

private:
    DrawingState& state();

    FretboardController& controller_;
};

} // namespace fretlore
