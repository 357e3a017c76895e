#pragma once
// The position choice of the scale and arpeggio pages: "whole neck", then every position of each
// system that applies to the notes on the neck; a system that does not apply is listed disabled,
// with the reason as its tooltip. Beside it: whether notes outside the position are dimmed rather
// than hidden, and whether positions are numbered from the neck rather than from the root.

#include "positions/positions.h"

#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace fretlore {

class PositionChoice : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 272;
    static constexpr int kHeight = 44;

    explicit PositionChoice(QWidget* parent = nullptr);

    // Lists the positions of the notes on the neck. The system and number chosen before stay chosen
    // while they exist; otherwise the choice goes back to the whole neck. Emits nothing.
    void setNotes(const NoteList& notes, const Neck& neck);

    // The chosen position; nullopt for the whole neck.
    std::optional<ScalePosition> current() const;
    // The marks for the fretboard: none for the whole neck.
    PositionMarks marks(DisplayMode mode) const;

    // The next (+1) or previous (-1) position that can be chosen, round the list; emits changed.
    void step(int direction);
    // Chooses an item of the list (0 is the whole neck); emits changed.
    void choose(int item);

    bool dimOthers() const;
    void setDimOthers(bool dim);
    PositionNumbering numbering() const;
    void setNumbering(PositionNumbering numbering);

    QComboBox* list() const { return list_; }
    QCheckBox* dimBox() const { return dim_; }
    QCheckBox* neckBox() const { return neck_; }
    // "Save sheet…": every position of the chosen system; enabled while a position is chosen.
    QPushButton* sheetButton() const { return sheet_; }

signals:
    // The position, the dimming or the numbering changed: draw again.
    void changed();
    void dimOthersChanged(bool dim);
    void numberingChanged(PositionNumbering numbering);
    void sheetRequested(PositionSystem system, PositionNumbering numbering);

private:
    void fill();

    QComboBox* list_;
    QCheckBox* dim_;
    QCheckBox* neck_;
    QPushButton* sheet_;
    NoteList notes_;
    Neck neckValue_;
    // The positions behind the list's items, item 0 (the whole neck) excepted; nullopt for a
    // disabled item.
    std::vector<std::optional<ScalePosition>> items_;
};

} // namespace fretlore
