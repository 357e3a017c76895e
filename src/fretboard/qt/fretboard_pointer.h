#pragma once
// The mouse on the fretboard view: presses and drags that set the fret range and switch strings
// on the note pages, clicks that set frets on Find Chord and pick positions on Find Scale, and the
// hover marker that names the note under the pointer. Coordinates are the view's.

namespace fretlore {

class FretboardController;
struct DrawingState;

class FretboardPointer {
public:
    explicit FretboardPointer(FretboardController& controller) : controller_(controller) {}

    void press(int x, int y);
    void move(int x, int y);
    void release(int x, int y);
    void enter();
    void leave();

private:
    DrawingState& state();

    FretboardController& controller_;
};

} // namespace fretlore
