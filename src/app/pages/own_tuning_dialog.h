#pragma once
// The small dialog of "New tuning..." and "Edit...": a name and the open note of every string the
// fretboard has, highest string first, each with the octave it sounds in as a player reads it
// ("E2"). The octave follows the note as the strings chain upwards until the player chooses another.

#include "music/tuning.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace fretlore {

class OwnTuningDialog : public QDialog {
    Q_OBJECT

public:
    // Starts from the tuning and name given; the strings are the tuning's.
    OwnTuningDialog(const Tuning& start, const QString& name, QWidget* parent = nullptr);

    QString name() const;
    // The chosen notes on the strings of the starting tuning, without a capo.
    Tuning tuning() const;

    QLineEdit* nameEdit() const { return name_; }
    // One note list per string present, highest string first.
    const std::vector<QComboBox*>& noteBoxes() const { return notes_; }
    // One octave list per string present, highest string first: "E1" to "E6".
    const std::vector<QComboBox*>& octaveBoxes() const { return octaves_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    // The octaves follow the notes, and OK needs a good name.
    void follow();

    std::vector<int> slots_;
    std::vector<QComboBox*> notes_;
    std::vector<QComboBox*> octaves_;
    // The octave the player chose for each string (the program's numbering), if any.
    std::vector<std::optional<int>> chosen_;
    QLineEdit* name_;
    QLabel* problem_;
    QDialogButtonBox* buttons_;
};

} // namespace fretlore
