#include "app/assemble.h"

#include "app/main_window.h"
#include "app/pages/options_page.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/fretboard_view.h"
#include "fretboard/qt/keyboard_strip.h"

#include <QCheckBox>

namespace fretlore {

Parts assemble(MainWindow& window)
{
    Parts parts;
    AppState& state = window.state();

    // --- fretboard: view, keyboard strip and their controller ---
    auto* keys = new KeyboardStrip;
    window.replaceKeyboardArea(keys);
    auto* view = new FretboardView;
    window.replaceFretboardArea(view);
    auto* fretboard = new FretboardController(state, view, keys, &window);
    parts.fretboard = fretboard;

    FrameHooks& hooks = window.hooks();
    hooks.nextDotStyle = [fretboard] { fretboard->nextDotStyle(); };
    hooks.toggleStringMask = [fretboard](int d) { fretboard->toggleStringMask(d); };
    hooks.resetMaskAndRange = [fretboard] { fretboard->resetMaskAndRange(); };
    hooks.clearFretboard = [fretboard] { fretboard->clearFretboard(); };
    QObject::connect(fretboard, &FretboardController::keyboardShownChanged, &window,
                     [&window](bool shown) {
                         if (shown != window.keyboardStripShown())
                             window.showKeyboardStrip(shown);
                     });

    // --- Options page ---
    auto* options = new OptionsPage(fretboard, window.page(5));
    options->setGeometry(window.page(5)->rect());
    hooks.toggleKeyboardOption = [options] { options->keyboardBox()->click(); };

    // --- Chord browser ---

    // --- Scales and Scale to Chords ---

    return parts;
}

} // namespace fretlore
