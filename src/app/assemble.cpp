#include "app/assemble.h"

#include "app/main_window.h"
#include "app/pages/options_page.h"
#include "app/picture_button.h"
#include "chords/chart_store.h"
#include "chords/qt/chord_page.h"
#include "finders/qt/scale_chords_panel.h"
#include "finders/qt/scales_page.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/fretboard_view.h"
#include "fretboard/qt/keyboard_strip.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include <memory>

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
    QObject::connect(fretboard, &FretboardController::keyboardShownChanged, &window, [&window](bool shown) {
        if (shown != window.keyboardStripShown())
            window.showKeyboardStrip(shown);
    });

    // --- Options page ---
    auto* options = new OptionsPage(fretboard, window.page(5));
    options->setGeometry(window.page(5)->rect());
    hooks.toggleKeyboardOption = [options] { options->keyboardBox()->click(); };

    // --- Chord browser ---
    // The chart store has no charts yet: "Chords +" shows the generated voicings until it has.
    auto* chordPage = new ChordPage(state, fretboard, std::make_shared<MemoryChartStore>(), window.page(0));
    chordPage->setGeometry(QRect(QPoint(0, 0), window.page(0)->parentWidget()->size()));
    chordPage->setSynthPadAction([&window] { window.synthPadButton()->click(); });
    hooks.reselectChordType = [chordPage] { chordPage->reselectChordType(); };
    hooks.setMissingTonesVisible = [chordPage](bool visible) { chordPage->setVoicingDetailsVisible(visible); };
    {
        auto previous = hooks.rootChanged;
        hooks.rootChanged = [previous, chordPage] {
            if (previous)
                previous();
            chordPage->reselectChordType();
        };
    }

    // --- Scales and Scale to Chords ---
    auto* scalesPage = new ScalesPage(fretboard, window.page(2));
    {
        // The page's size is settled only when the page control first shows it.
        auto* fill = new QVBoxLayout(window.page(2));
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(scalesPage);
    }
    QObject::connect(scalesPage->scaleChords(), &ScaleChordsPanel::doubleClicked, &window,
                     [&window] { window.synthPadButton()->click(); });
    hooks.reselectScale = [scalesPage] { scalesPage->reselectScale(); };
    hooks.setScaleToChordsVisible = [scalesPage](bool visible) { scalesPage->setScaleToChordsVisible(visible); };
    {
        auto previous = hooks.rootChanged;
        hooks.rootChanged = [previous, scalesPage] {
            if (previous)
                previous();
            scalesPage->reselectScale();
        };
    }

    return parts;
}

} // namespace fretlore
