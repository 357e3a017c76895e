#pragma once
// The Options page: fretboard type, the tuning list, left-handed view, the display check boxes, the
// dot style and the splash screen. Its controls run the controller's option handlers, and follow the
// options when they change elsewhere (Space, the title bar, the settings file). The sound
// settings group sits in the lower part.

#include "music/tunings.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;

namespace fretlore {

class FretboardController;
class GaugeBar;
class StringGrid;

class OptionsPage : public QWidget {
    Q_OBJECT

public:
    explicit OptionsPage(FretboardController* controller, QWidget* parent = nullptr);

    QGroupBox* fretboardTypeGroup() const { return typeGroup_; }
    QGroupBox* displayGroup() const { return displayGroup_; }
    QGroupBox* dotsGroup() const { return dotsGroup_; }
    QButtonGroup* fretboardTypeButtons() const { return typeButtons_; }
    QButtonGroup* dotButtons() const { return dotButtons_; }
    QCheckBox* leftHandedBox() const { return leftHanded_; }
    QCheckBox* keyboardBox() const { return keyboard_; }
    QCheckBox* keyNamesBox() const { return keyNames_; }
    QCheckBox* fretNumbersBox() const { return fretNumbers_; }
    QCheckBox* splashBox() const { return splash_; }
    // The tunings that fit the current fretboard: name, category, notes (lowest string first).
    // Only a name can be selected; selecting it makes that tuning current.
    StringGrid* tuningList() const { return tuningList_; }
    GaugeBar* tuningScrollBar() const { return tuningBar_; }
    // "Tuning:   NAME    NOTES" of the current tuning.
    QLabel* tuningCaption() const { return tuningCaption_; }
    // "About": shows the About window.
    QLabel* aboutLabel() const { return aboutLabel_; }

    // The caption text of a catalogue row.
    static QString tuningCaptionText(int row);
    static constexpr int kTuningRowHeight = 16;
    static constexpr int kVisibleTuningRows = 10;

    // Where the tuning list and the sound settings go.
    static constexpr int kTuningListLeft = 186;
    static constexpr int kSoundTop = 242;
    static constexpr int kSoundHeight = 74;
    static constexpr int kPageWidth = 790;
    static constexpr int kPageHeight = kSoundTop + kSoundHeight;

signals:
    void aboutRequested();

private:
    void buildTuningList();
    // Lists the run of the current fretboard when it changed, and marks the current tuning.
    void followTuning();

    FretboardController* controller_;
    QGroupBox* typeGroup_;
    QButtonGroup* typeButtons_;
    QCheckBox* leftHanded_;
    QGroupBox* displayGroup_;
    QCheckBox* keyboard_;
    QCheckBox* keyNames_;
    QCheckBox* fretNumbers_;
    QGroupBox* dotsGroup_;
    QButtonGroup* dotButtons_;
    QCheckBox* splash_ = nullptr;
    QLabel* tuningCaption_ = nullptr;
    QLabel* aboutLabel_ = nullptr;
    StringGrid* tuningList_ = nullptr;
    GaugeBar* tuningBar_ = nullptr;
    TuningRun listedRun_{-1, -1};
};

} // namespace fretlore
