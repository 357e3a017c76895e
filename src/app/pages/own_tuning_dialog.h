#pragma once
// The small dialog of "New tuning..." and "Edit...": a name and the open note of every string the
// fretboard has, highest string first, with the octave each string then sounds in.

#include "music/tuning.h"

#include <QDialog>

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
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    // The octaves follow the notes, and OK needs a good name.
    void follow();

    std::vector<int> slots_;
    std::vector<QComboBox*> notes_;
    std::vector<QLabel*> octaves_;
    QLineEdit* name_;
    QLabel* problem_;
    QDialogButtonBox* buttons_;
};

} // namespace fretlore
