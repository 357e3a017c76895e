#pragma once
// The Options page: fretboard type, left-handed view, the display check boxes and the dot style.
// Its controls run the controller's option handlers, and follow the options when they change
// elsewhere (Space, the title bar, the settings file). The left column leaves room for the tuning
// list, the lower part for the sound settings.

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;

namespace fretlore {

class FretboardController;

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

    // Where the tuning list and the sound settings go.
    static constexpr int kTuningListLeft = 190;
    static constexpr int kSoundTop = 250;
    static constexpr int kPageWidth = 790;
    static constexpr int kPageHeight = 330;

private:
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
};

} // namespace fretlore
