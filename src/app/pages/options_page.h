#pragma once
// The Options page: fretboard type, the tuning list, left-handed view, the display check boxes, the
// dot style and the splash screen. Its controls run the controller's option handlers, and follow the
// options when they change elsewhere (Space, the title bar, the settings file). The sound
// settings group sits in the lower part.

#include "music/own_tunings.h"
#include "music/tunings.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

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
    // "Note names": program, letter first, by key, German, solfege (NoteNaming's order).
    QComboBox* noteNamesBox() const { return noteNames_; }
    // "high contrast": texts that read poorly on their ground are written white on dark, black on light.
    QCheckBox* highContrastBox() const { return highContrast_; }
    // The tunings that fit the current fretboard: name, category, notes (lowest string first).
    // Only a name can be selected; selecting it makes that tuning current.
    StringGrid* tuningList() const { return tuningList_; }
    GaugeBar* tuningScrollBar() const { return tuningBar_; }
    // "Tuning:   NAME    NOTES" of the current tuning.
    QLabel* tuningCaption() const { return tuningCaption_; }
    // The capo's fret, 0 (no capo) to 12.
    QSpinBox* capoBox() const { return capo_; }
    // "Size": the window's size in percent (kWindowSizes), from the next start on.
    int chosenWindowSize() const;
    void setChosenWindowSize(int percent);
    // "About": shows the About window.
    QLabel* aboutLabel() const { return aboutLabel_; }
    // "Inputs…": the audio and MIDI inputs, in a dialog of their own.
    QPushButton* inputsButton() const { return inputs_; }

    // "New tuning...", "Edit..." and "Delete" beside the list: tunings of one's own. Edit and Delete
    // act on the current tuning when it is one's own.
    QPushButton* newTuningButton() const { return newTuning_; }
    QPushButton* editTuningButton() const { return editTuning_; }
    QPushButton* deleteTuningButton() const { return deleteTuning_; }
    // Asks before a tuning of one's own is deleted (a message box unless replaced, as tests do).
    void setConfirmation(std::function<bool(const QString&)> confirm) { confirm_ = std::move(confirm); }
    // The listed rows, list row 0 first: the fretboard's run, then one's own with as many strings.
    const std::vector<int>& listedTuningRows() const { return listedRows_; }

    // The caption text of a listed row, its notes in a naming.
    static QString tuningCaptionText(int row, NoteNaming naming = NoteNaming::Program);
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
    void inputsRequested();

private:
    void buildTuningList();
    void buildOwnTuningButtons();
    // Lists the rows of the current fretboard when they changed, and marks the current tuning.
    void followTuning();
    // The dialog for a new tuning (index < 0) or for one's own tuning at index; saves and selects it.
    void editOwnTuning(int index);
    void deleteOwnTuning();
    // Changes tunings.ini (read again under its lock); says what went wrong and gives nothing on failure.
    std::function<bool(const QString&)> confirm_;
    std::optional<OwnTunings> changeOwnTuningsFile(const std::function<void(OwnTunings&)>& change);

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
    QSpinBox* capo_ = nullptr;
    QComboBox* size_ = nullptr;
    QPushButton* inputs_ = nullptr;
    QComboBox* noteNames_ = nullptr;
    QCheckBox* highContrast_ = nullptr;
    // Says that a new size waits for the next start.
    QLabel* sizeNote_ = nullptr;
    StringGrid* tuningList_ = nullptr;
    GaugeBar* tuningBar_ = nullptr;
    std::vector<int> listedRows_;
    QPushButton* newTuning_ = nullptr;
    QPushButton* editTuning_ = nullptr;
    QPushButton* deleteTuning_ = nullptr;
};

} // namespace fretlore
