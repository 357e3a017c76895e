#pragma once

class QWidget;

namespace fretlore {

class FretboardController;

// "Save fretboard image": asks for a file and saves the live picture (the keyboard strip above the
// fretboard when it is shown) as PNG or JPEG by the name's ending. A failure is told in a message
// and changes nothing on disk. The dialog opens in the folder used last.
void saveFretboardImage(QWidget* parent, FretboardController& fretboard, bool withKeyboard);

} // namespace fretlore
