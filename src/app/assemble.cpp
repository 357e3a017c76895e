#include "app/assemble.h"

#include "app/diagram_export.h"
#include "app/held_chord.h"
#include "app/help.h"
#include "app/larger_view.h"
#include "app/live_midi.h"
#include "app/main_window.h"
#include "app/own_tunings_file.h"
#include "app/pages/inputs_dialog.h"
#include "app/pages/options_page.h"
#include "app/pages/snapshot_page.h"
#include "app/pages/sound_settings_group.h"
#include "app/picture_button.h"
#include "app/picture_export.h"
#include "app/playback.h"
#include "app/practice_choices.h"
#include "app/preferences.h"
#include "app/settings_keeper.h"
#include "app/tab_order.h"
#include "chords/qt/built_in_charts.h"
#include "chords/qt/chord_page.h"
#include "finders/qt/finder_page.h"
#include "finders/qt/scale_chords_panel.h"
#include "finders/qt/scales_page.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/fretboard_view.h"
#include "fretboard/qt/keyboard_strip.h"
#include "listening/qt/audio_input.h"
#include "listening/qt/midi_input.h"
#include "listening/qt/tuner_window.h"
#include "music/chord_names.h"
#include "music/chords.h"
#include "positions/qt/position_choice.h"
#include "progressions/progression_sheet.h"
#include "progressions/qt/progression_window.h"
#include "sound/qt/note_player.h"
#include "sound/qt/system_midi_service.h"
#include "support/qt_text.h"
#include "widgets/accessibility.h"
#include "widgets/page_style.h"
#include "widgets/string_grid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace fretlore {

namespace {

// Where the progression last opened or saved is kept, so that it comes back at the next start.
const QString kLastProgressionKey = QStringLiteral("progressions.last-file");

// The parts that the start does not show: the Scales and finder pages, 3 In a Row with the larger
// view, help and the sound settings, recorded in `late`. The settings file has been applied: each
// page starts from the state it finds.
// The main window's neck: its fretboard, tuning and capo.
Neck currentNeck(const DrawingState& state) { return Neck(state.fretboard.type, state.model.tuning()); }

void buildLateParts(Parts& late, MainWindow& window, FretboardController* fretboard, OptionsPage* options,
                    ChordPage* chordPage, SettingsKeeper& settings, Playback& playback, Preferences& preferences,
                    LiveMidi* liveMidi)
{
    const DrawingState& state = window.state();

    // --- Scales and Scale to Chords ---
    QWidget* scalesSheet = window.sheet(Sheet::Scales);
    auto* scalesPage = new ScalesPage(fretboard, scalesSheet);
    {
        // The sheet's size is settled only when the page area first shows it.
        auto* fill = new QVBoxLayout(scalesSheet);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(scalesPage);
    }
    playback.setScaleChords(scalesPage->scaleChords(), [scalesPage] { return scalesPage->scaleToChordsVisible(); });
    QObject::connect(scalesPage->scaleChords(), &ScaleChordsPanel::doubleClicked, &window,
                     [&window] { window.synthPadButton()->click(); });
    QObject::connect(&window, &MainWindow::scaleReselectRequested, scalesPage, &ScalesPage::reselectScale);
    QObject::connect(&window, &MainWindow::scaleToChordsShown, scalesPage, &ScalesPage::setScaleToChordsVisible);
    QObject::connect(&window, &MainWindow::rootChanged, scalesPage, &ScalesPage::reselectScale);
    QObject::connect(&fretboard->options(), &FretboardOptions::noteNamingChanged, scalesPage,
                     [scalesPage] { scalesPage->reselectScale(); });
    QObject::connect(&window, &MainWindow::positionStepRequested, scalesPage, &ScalesPage::stepPosition);
    {
        // Hidden or dimmed notes outside a position, and the numbering, are our own preferences, the
        // same on the Scales and the Arpeggios page.
        QObject::connect(&window, &MainWindow::positionStepRequested, chordPage, &ChordPage::stepPosition);
        PositionChoice* positions = scalesPage->positionChoice();
        for (PositionChoice* choice : {positions, chordPage->positionChoice()}) {
            choice->setDimOthers(preferences.text(QStringLiteral("positions.outside")) == QLatin1String("dim"));
            choice->setNumbering(preferences.text(QStringLiteral("positions.numbering")) == QLatin1String("neck")
                                     ? PositionNumbering::Neck
                                     : PositionNumbering::Root);
            QObject::connect(choice, &PositionChoice::dimOthersChanged, &window, [&preferences](bool dim) {
                preferences.set(QStringLiteral("positions.outside"),
                                dim ? QStringLiteral("dim") : QStringLiteral("hide"));
            });
            QObject::connect(choice, &PositionChoice::numberingChanged, &window,
                             [&preferences](PositionNumbering numbering) {
                                 preferences.set(QStringLiteral("positions.numbering"),
                                                 numbering == PositionNumbering::Neck ? QStringLiteral("neck")
                                                                                      : QStringLiteral("root"));
                             });
        }
        // The Arpeggios page shows no boxes of its own for them: it follows the Scales page's.
        QObject::connect(positions, &PositionChoice::dimOthersChanged, chordPage->positionChoice(),
                         &PositionChoice::setDimOthers);
        QObject::connect(positions, &PositionChoice::numberingChanged, chordPage->positionChoice(),
                         &PositionChoice::setNumbering);
        QObject::connect(positions, &PositionChoice::sheetRequested, &window,
                         [&window, &preferences, scalesPage, &state](PositionSystem system, PositionNumbering numbering) {
                             PositionSheetRequest request;
                             request.scale = scalesPage->currentScale().toStdString();
                             request.root = state.currentRoot;
                             request.neck = currentNeck(state);
                             request.system = system;
                             request.numbering = numbering;
                             savePositionSheet(&window, request, preferences);
                         });
    }

    // Built now, so that the first click on a finder or a chord type on "Arpeggios" does not pay for it.
    chordNameTable();

    // --- Find Chord and Find Scale (after the chord and scale pages: a new root relabels last) ---
    QWidget* findersSheet = window.sheet(Sheet::Finders);
    auto* finderPage = new FinderPage(fretboard, findersSheet);
    {
        auto* fill = new QVBoxLayout(findersSheet);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(finderPage);
    }
    QObject::connect(&window, &MainWindow::findChordEntered, finderPage, &FinderPage::enterFindChord);
    QObject::connect(&window, &MainWindow::findScaleEntered, finderPage, &FinderPage::enterFindScale);
    QObject::connect(&window, &MainWindow::rootChanged, finderPage, &FinderPage::rootChanged);
    QObject::connect(&window, &MainWindow::copyVoicingToFinderRequested, finderPage, [&window, &state, finderPage] {
        finderPage->copyVoicing(shownVoicing(state.display));
        window.selectPage(Page::FindChord);
    });
    // Notes held on the MIDI input are Find Chord's frets, drawn and named while that page shows.
    QObject::connect(liveMidi, &LiveMidi::heldChanged, finderPage, [&window, &state, fretboard, finderPage, liveMidi] {
        if (!liveMidi->following())
            return;
        fretboard->setFinderFrets(liveMidi->held().frets(currentNeck(state)));
        if (window.page() == Page::FindChord)
            finderPage->enterFindChord();
    });

    // --- 3 In a Row and the larger view ---
    auto* largerView = new LargerViewWindow(&window);
    late.largerView = largerView;
    QWidget* snapshotsSheet = window.sheet(Sheet::Snapshots);
    auto* snapshots =
        new SnapshotPage(fretboard, largerView, preferences, window.container(), window.titleBarHeight(), snapshotsSheet);
    snapshots->setGeometry(QRect(QPoint(0, 0), snapshotsSheet->parentWidget()->size()));
    late.snapshots = snapshots;
    QObject::connect(snapshots, &SnapshotPage::aboutRequested, &window, &MainWindow::aboutRequested);
    snapshots->setCaptionSource([&window, chordPage, scalesPage] {
        const QString caption = snapshotCaption(window.state().display.mode, chordPage->chordNameLabel()->text(),
                                                scalesPage->caption()->text(), isFinderPage(window.previousPage()));
        // A picture under a capo says so, as a song sheet does.
        const int capo = window.state().model.tuning().capo();
        return capo == 0 ? caption : caption + QStringLiteral(", capo %1").arg(capo);
    });
    QObject::connect(window.magnifierButton(), &QAbstractButton::clicked, largerView, [largerView, fretboard] {
        // Drawn at the size it is shown at, across the whole screen, not stretched from the view.
        largerView->showPicture(fretboard->pictureAt(largerViewRatio(*largerView, kViewWidth), false),
                                screenArea().height() / 4);
    });
    QObject::connect(&window, &MainWindow::zoomRequested, &window, [&window, snapshots] {
        if (snapshots->isEnlarged())
            snapshots->magnifierButton()->click();
        else
            window.magnifierButton()->click();
    });
    // The title bar's double click leaves the strip alone while the snapshots cover the window.
    QObject::connect(&window, &MainWindow::keyboardOptionToggleRequested, options, [options, snapshots] {
        if (!snapshots->isEnlarged())
            options->keyboardBox()->click();
    });

    // --- help ---
    auto* help = new HelpWindow(&window);
    late.help = help;
    QObject::connect(&window, &MainWindow::helpRequested, help,
                     [&window, help] { help->showContext(helpContext(window.page())); });

    // --- sound settings on the Options page ---
    auto* soundGroup =
        new SoundSettingsGroup(state, settings.sound(), playback, sound::systemMidiService()->outputNames(), options);
    soundGroup->setOptionsShown([&window] { return window.page() == Page::Options; });
    soundGroup->setGeometry(8, OptionsPage::kSoundTop, OptionsPage::kPageWidth - 16, OptionsPage::kSoundHeight);
    late.soundSettings = soundGroup;
}

// Builds the late parts once: when the caller's deferred work runs, or before the first key or
// mouse press reaches the window if that comes sooner (a page button, "z" or F1 needs them).
class LateAssembly : public QObject {
public:
    LateAssembly(QObject* owner, std::function<void()> build) : QObject(owner), build_(std::move(build))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    void run()
    {
        if (!build_)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        const auto build = std::move(build_);
        build_ = nullptr;
        build();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            run();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> build_;
};

} // namespace

Parts assemble(MainWindow& window, Preferences& preferences, const Later& later)
{
    Parts parts;
    const DrawingState& state = window.state();
    // A screen reader hears the painted grids and gauges through interfaces of our own.
    installAccessibleFactory();

    // --- fretboard: view, keyboard strip and their controller ---
    auto* keys = new KeyboardStrip;
    window.replaceKeyboardArea(keys);
    auto* view = new FretboardView;
    window.replaceFretboardArea(view);
    FretboardController* fretboard = window.makeFretboard(view, keys);
    parts.fretboard = fretboard;

    QObject::connect(&window, &MainWindow::nextDotStyleRequested, &fretboard->options(),
                     &FretboardOptions::nextDotStyle);
    QObject::connect(&window, &MainWindow::stringMaskToggleRequested, fretboard,
                     &FretboardController::toggleStringMask);
    QObject::connect(&window, &MainWindow::maskAndRangeResetRequested, fretboard,
                     &FretboardController::resetMaskAndRange);
    QObject::connect(&window, &MainWindow::clearFretboardRequested, fretboard, &FretboardController::clearFretboard);
    QObject::connect(&window, &MainWindow::capoStepRequested, fretboard, [fretboard](int frets) {
        fretboard->setCapo(std::clamp(fretboard->capo() + frets, 0, kHighestCapo));
    });
    QObject::connect(fretboard, &FretboardController::saveImageRequested, &window,
                     [&window, fretboard, &preferences](qreal ratio) {
                         saveFretboardImage(&window, *fretboard, preferences, {}, ratio);
                     });
    // The shown voicing as a chord box; offered only while the fretboard shows one.
    QAction* saveDiagram = view->popupMenu()->addAction(QStringLiteral("Save chord diagram\u2026"));
    saveDiagram->setObjectName(QStringLiteral("saveChordDiagram"));
    QObject::connect(view->popupMenu(), &QMenu::aboutToShow, saveDiagram,
                     [saveDiagram, &state] { saveDiagram->setEnabled(shownChordDiagram(state).has_value()); });
    QObject::connect(saveDiagram, &QAction::triggered, &window,
                     [&window, &state, &preferences] { saveChordDiagram(&window, state, preferences); });
    QAction* printDiagram = view->popupMenu()->addAction(QStringLiteral("Print chord diagram\u2026"));
    printDiagram->setObjectName(QStringLiteral("printChordDiagram"));
    QObject::connect(view->popupMenu(), &QMenu::aboutToShow, printDiagram,
                     [printDiagram, saveDiagram] { printDiagram->setEnabled(saveDiagram->isEnabled()); });
    QObject::connect(printDiagram, &QAction::triggered, &window,
                     [&window, &state] { printChordDiagram(&window, state); });
    QObject::connect(&fretboard->options(), &FretboardOptions::keyboardShownChanged, &window, [&window](bool shown) {
        if (shown != window.keyboardStripShown())
            window.showKeyboardStrip(shown);
    });

    // --- Options page ---
    // The tunings of one's own are listed with the catalogue's; a damaged file costs only its bad lines.
    loadOwnTunings();
    QWidget* optionsSheet = window.sheet(Sheet::Options);
    auto* options = new OptionsPage(fretboard, optionsSheet);
    options->setGeometry(optionsSheet->rect());
    QObject::connect(options, &OptionsPage::aboutRequested, &window, &MainWindow::aboutRequested);
    // How notes are written: our own preference, kept for the next start.
    if (const auto naming = noteNamingFromWord(preferences.text(QStringLiteral("notes.names")).toStdString());
        naming && *naming != NoteNaming::Program) {
        fretboard->options().setNoteNaming(*naming);
        window.setRootNaming(*naming);
    }
    QObject::connect(&fretboard->options(), &FretboardOptions::noteNamingChanged, options,
                     [&preferences, &window](NoteNaming naming) {
                         preferences.set(QStringLiteral("notes.names"), toQString(noteNamingWord(naming)));
                         window.setRootNaming(naming);
                     });
    // High contrast, kept too; the pages built later follow it when they are built. The neck's
    // markers follow it at once.
    options->highContrastBox()->setChecked(preferences.text(QStringLiteral("look.high-contrast")) == QLatin1String("1"));
    const auto markerLook = [](bool on) { return on ? MarkerLook::HighContrast : MarkerLook::Shaded; };
    fretboard->options().setMarkerLook(markerLook(options->highContrastBox()->isChecked()));
    QObject::connect(options->highContrastBox(), &QCheckBox::toggled, &window,
                     [&window, &preferences, fretboard, markerLook](bool on) {
                         preferences.set(QStringLiteral("look.high-contrast"),
                                         on ? QStringLiteral("1") : QStringLiteral("0"));
                         style::setHighContrast(&window, on);
                         fretboard->options().setMarkerLook(markerLook(on));
                     });

    // --- Chord browser ---
    // The chart store reads and indexes its files on the first "Chords +" selection, not at start-up.
    QWidget* chordsSheet = window.sheet(Sheet::Chords);
    auto* chordPage = new ChordPage(state, fretboard, builtInChartStore(), chordsSheet);
    chordPage->setGeometry(QRect(QPoint(0, 0), chordsSheet->parentWidget()->size()));
    chordPage->setSynthPadAction([&window] { window.synthPadButton()->click(); });
    // "Most playable first" on "Chords +", kept for the next start.
    chordPage->setMostPlayableFirst(preferences.text(QStringLiteral("chords.most-playable-first")) == "1");
    QObject::connect(chordPage, &ChordPage::mostPlayableFirstToggled, chordPage, [&preferences](bool on) {
        preferences.set(QStringLiteral("chords.most-playable-first"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    QObject::connect(&window, &MainWindow::chordTypeReselectRequested, chordPage, &ChordPage::reselectChordType);
    QObject::connect(&window, &MainWindow::missingTonesShown, chordPage, &ChordPage::setVoicingDetailsVisible);
    QObject::connect(&window, &MainWindow::rootChanged, chordPage, &ChordPage::reselectChordType);
    // Written in another naming, the chord's name and notes are shown again.
    QObject::connect(&fretboard->options(), &FretboardOptions::noteNamingChanged, chordPage,
                     [chordPage] { chordPage->reselectChordType(); });
    QObject::connect(&window, &MainWindow::arpeggioEditorShown, chordPage, &ChordPage::setArpeggioEditorVisible);
    // The voicings move with the capo: the chord pages list them afresh above it.
    QObject::connect(fretboard, &FretboardController::capoChanged, chordPage, [chordPage, fretboard] {
        if (fretboard->state().policy.chordPositions)
            chordPage->reselectChordType();
    });

    // --- the sheet: voicings ticked in the position grid, saved or printed from the fretboard's menu ---
    auto sheetList = std::make_shared<ChordSheetList>();
    parts.chordSheet = sheetList;
    // A cell's voicing as the sheet would hold it, named by the chord the page shows.
    const auto cellChord = [&state, chordPage](int column, int row) -> std::optional<SheetChord> {
        const auto voicing = chordPage->positions().voicing(column, row);
        if (!voicing)
            return std::nullopt;
        return sheetChord(state, *voicing, chordSymbol(chordPage->lastChordType(), state.currentRoot));
    };
    chordPage->setSheetTicks([cellChord, sheetList](int column, int row) {
        if (sheetList->empty())
            return false;
        const auto chord = cellChord(column, row);
        return chord && sheetList->contains(*chord);
    });
    const auto toggleCell = [cellChord, sheetList, chordPage](int column, int row) {
        if (const auto chord = cellChord(column, row)) {
            sheetList->toggle(*chord);
            chordPage->refreshSheetTicks();
        }
    };
    const auto clearSheet = [sheetList, chordPage] {
        sheetList->clear();
        chordPage->refreshSheetTicks();
    };
    QObject::connect(chordPage, &ChordPage::sheetTickToggled, chordPage, toggleCell);
    // The grid's own menu: the cell under the pointer on or off the sheet, or the sheet emptied.
    StringGrid* grid = chordPage->positionGrid();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        grid, &QWidget::customContextMenuRequested, chordPage,
        [grid, view, chordPage, &state, sheetList, toggleCell, clearSheet](const QPoint& at) {
            if (!state.policy.chordPositions)
                return;
            auto* menu = new QMenu(grid);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->setStyleSheet(view->popupMenu()->styleSheet());
            if (const auto cell = grid->cellAt(at); cell && chordPage->sheetTickRect(cell->x(), cell->y())) {
                const bool ticked = chordPage->sheetTicked(cell->x(), cell->y());
                menu->addAction(ticked ? QStringLiteral("Remove from sheet") : QStringLiteral("Add to sheet"),
                                chordPage, [toggleCell, c = *cell] { toggleCell(c.x(), c.y()); });
            }
            menu->addAction(QStringLiteral("Clear sheet"), chordPage, clearSheet)->setEnabled(!sheetList->empty());
            menu->popup(grid->mapToGlobal(at));
        });
    view->popupMenu()->addSeparator();
    // While the sheet is empty the menu says how to fill it.
    QAction* sheetHint = view->popupMenu()->addAction(QStringLiteral("To make a sheet, tick chords in the position grid"));
    sheetHint->setObjectName(QStringLiteral("chordSheetHint"));
    sheetHint->setEnabled(false);
    QAction* saveSheet = view->popupMenu()->addAction(QStringLiteral("Save sheet\u2026"));
    saveSheet->setObjectName(QStringLiteral("saveChordSheet"));
    QAction* printSheet = view->popupMenu()->addAction(QStringLiteral("Print sheet\u2026"));
    printSheet->setObjectName(QStringLiteral("printChordSheet"));
    QAction* clearSheetAction = view->popupMenu()->addAction(QStringLiteral("Clear sheet"));
    clearSheetAction->setObjectName(QStringLiteral("clearChordSheet"));
    QObject::connect(view->popupMenu(), &QMenu::aboutToShow, saveSheet,
                     [saveSheet, printSheet, clearSheetAction, sheetHint, sheetList] {
                         const bool any = !sheetList->empty();
                         sheetHint->setVisible(!any);
                         for (QAction* action : {saveSheet, printSheet, clearSheetAction})
                             action->setEnabled(any);
                         // The count tells what the sheet holds without opening it.
                         clearSheetAction->setText(any ? QStringLiteral("Clear sheet (%1 chord%2)")
                                                             .arg(sheetList->size())
                                                             .arg(sheetList->size() == 1 ? "" : "s")
                                                       : QStringLiteral("Clear sheet"));
                     });
    QObject::connect(saveSheet, &QAction::triggered, &window,
                     [&window, sheetList, &preferences] { saveChordSheet(&window, *sheetList, preferences); });
    QObject::connect(printSheet, &QAction::triggered, &window,
                     [&window, sheetList] { printChordSheet(&window, *sheetList); });
    QObject::connect(clearSheetAction, &QAction::triggered, chordPage, clearSheet);

    // --- settings file: applied once every option exists, written when the window closes ---
    QString settingsFile;
    try {
        settingsFile = settingsPath();
    } catch (const SettingsError& e) {
        // No configuration folder: the window runs with the defaults and saves nothing.
        qWarning("fretlore: %s; the settings will not be saved", e.what());
    }
    parts.settings = new SettingsKeeper(window, *options, *fretboard, settingsFile, preferences,
                                        [] { return sound::systemMidiService()->outputNames(); });
    parts.settings->apply();

    // --- sound: the window's player behind the root bar's buttons, and the Options page's group ---
    auto* playback = new Playback(
        fretboard->state(), parts.settings->sound(), [] { return sound::systemMidiService(); }, &window);
    parts.playback = playback;
    QObject::connect(window.playButton(), &QAbstractButton::clicked, playback, &Playback::play);
    QObject::connect(window.synthPadButton(), &QAbstractButton::clicked, playback, &Playback::synthPad);
    QObject::connect(&window, &MainWindow::stopRequested, playback, &Playback::stop);
    // --- MIDI input: one port for the whole program; while an input is chosen, the held notes are named
    // above the neck (the port is opened after the first paint, and only when chosen) ---
    auto* liveMidi = new LiveMidi([&preferences] { return midiInputChoice(preferences); }, &window);
    parts.liveMidi = liveMidi;
    QObject::connect(liveMidi, &LiveMidi::heldChanged, &window, [&window, &state, liveMidi] {
        window.showHeldNotes(
            liveMidi->following() ? heldLine(liveMidi->held(), currentNeck(state), state.display.naming) : QString());
    });
    QObject::connect(liveMidi, &LiveMidi::unavailable, &window, [&window](const QString& why) {
        window.showHeldNotes(QStringLiteral("MIDI input: %1").arg(why));
    });
    if (midiInputChoice(preferences).kind != MidiInputChoice::Kind::Off)
        QTimer::singleShot(0, liveMidi, &LiveMidi::follow);
    // "Inputs…" on the Options page: chosen inputs are kept and followed at once.
    QObject::connect(options, &OptionsPage::inputsRequested, &window, [&window, &preferences, liveMidi] {
        auto* dialog = new InputsDialog(
            audioInputName(preferences), midiInputChoice(preferences),
            [](const QString& name) { return std::make_unique<listening::DeviceInput>(name); },
            [](QString* why) { return listening::inputDeviceNames(why); },
            [](QString* why) { return listening::readableMidiPorts(why); }, &window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &InputsDialog::chosen, &window,
                         [&window, &preferences, liveMidi](const QString& audio, const MidiInputChoice& midi) {
                             const QString failed = keepInputChoices(preferences, audio, midi);
                             if (!failed.isEmpty())
                                 QMessageBox::warning(&window, QStringLiteral("Inputs"),
                                                      QStringLiteral("The choice cannot be kept: %1").arg(failed));
                             liveMidi->follow();
                         });
        dialog->show();
    });

    // --- practice: a window of its own, made on the first request so that the start stays quick ---
    auto practice = std::make_shared<QPointer<PracticeWindow>>();
    parts.practice = [&window, &state, playback, practice, &preferences, liveMidi] {
        if (!*practice) {
            *practice = new PracticeWindow(
                state, PracticeFile(practiceFilePath()), practiceChoices(preferences),
                [&preferences](const PracticeChoices& choices) { return keepPracticeChoices(preferences, choices); },
                [playback](const std::vector<int>& notes, int ticks) { playback->playNotes(notes, ticks); }, &window);
            (*practice)->setInputMaker(
                [&preferences] { return std::make_unique<listening::DeviceInput>(audioInputName(preferences)); });
            (*practice)->setMidiSource([liveMidi](QString* why) { return liveMidi->input(why); });
        }
        return practice->data();
    };
    QObject::connect(&window, &MainWindow::practiceRequested, &window, [open = parts.practice] {
        PracticeWindow* practiceWindow = open();
        practiceWindow->show();
        practiceWindow->raise();
        practiceWindow->activateWindow();
    });
    // --- the tuner: a window of its own, listening to the system's input from its first opening ---
    auto tuner = std::make_shared<QPointer<listening::TunerWindow>>();
    parts.tuner = [&window, &state, tuner, &preferences] {
        if (!*tuner) {
            *tuner = new listening::TunerWindow(
                [&state] { return currentNeck(state); },
                std::make_unique<listening::DeviceInput>(audioInputName(preferences)),
                referencePitch(preferences),
                [&preferences](double a4) { keepReferencePitch(preferences, a4); }, &window);
        }
        return tuner->data();
    };
    QObject::connect(&window, &MainWindow::tunerRequested, &window, [open = parts.tuner] {
        listening::TunerWindow* tunerWindow = open();
        tunerWindow->show();
        tunerWindow->raise();
        tunerWindow->activateWindow();
    });
    // --- progressions: a window of its own, made on the first request; the last file comes back ---
    auto progressions = std::make_shared<QPointer<ProgressionWindow>>();
    parts.progressions = [&window, &state, playback, progressions, &preferences] {
        if (!*progressions) {
            auto* made = new ProgressionWindow(
                state, builtInChartStore(),
                [playback](const sound::Phrase& phrase, const sound::PlayerSettings& settings) {
                    playback->player().play(phrase, settings);
                },
                [playback] { playback->stop(); }, &window);
            // From the main window, as the window's own file dialogs are (see fileDialogParent()).
            made->setSaveSheet([&window, &preferences, &state](const PlannedProgression& plan, const std::string& title) {
                return saveMadeChordSheet(&window, [&](const std::string& file, Paper paper) {
                    return progressionSheet(plan, title.empty() ? file : title, paper, state.display.naming);
                }, preferences);
            });
            made->setRememberFile([&preferences](const QString& path) {
                preferences.set(kLastProgressionKey, path);
                try {
                    preferences.save();
                } catch (const std::exception& e) {
                    return QString::fromStdString(e.what());
                }
                return QString();
            });
            if (const auto last = preferences.value(kLastProgressionKey))
                made->openFile(*last);
            *progressions = made;
        }
        return progressions->data();
    };
    QObject::connect(&window, &MainWindow::progressionsRequested, &window, [open = parts.progressions] {
        ProgressionWindow* progressionWindow = open();
        progressionWindow->show();
        progressionWindow->raise();
        progressionWindow->activateWindow();
    });
    // The drills, the tuner and the progressions follow the main window's neck.
    const auto follow = [practice, tuner, progressions] {
        if (*practice)
            (*practice)->followMainWindow();
        if (*tuner)
            (*tuner)->followMainWindow();
        if (*progressions)
            (*progressions)->followMainWindow();
    };
    QObject::connect(fretboard, &FretboardController::fretboardTypeChanged, &window, follow);
    QObject::connect(fretboard, &FretboardController::tuningChanged, &window, follow);
    QObject::connect(fretboard, &FretboardController::capoChanged, &window, follow);
    QObject::connect(&fretboard->options(), &FretboardOptions::leftHandedChanged, &window, follow);
    QObject::connect(&fretboard->options(), &FretboardOptions::fretNumbersChanged, &window, follow);
    QObject::connect(&fretboard->options(), &FretboardOptions::noteNamingChanged, &window, follow);

    // --- what the start does not show ---
    SettingsKeeper& settings = *parts.settings;
    const auto buildLate = [&window, fretboard, options, chordPage, &settings, playback, &preferences,
                            liveMidi](Parts& into) {
        buildLateParts(into, window, fretboard, options, chordPage, settings, *playback, preferences, liveMidi);
        if (options->highContrastBox()->isChecked())
            style::setHighContrast(&window, true);
        orderTabs(window);
    };
    if (!later) {
        buildLate(parts);
    } else {
        // What is built then is reached through the window; the Parts returned do not hold it.
        auto* assembly = new LateAssembly(&window, [buildLate] {
            Parts unused;
            buildLate(unused);
        });
        later([assembly = QPointer<LateAssembly>(assembly)] {
            if (assembly)
                assembly->run();
        });
    }
    return parts;
}

} // namespace fretlore
