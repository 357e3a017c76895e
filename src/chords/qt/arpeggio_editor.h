#pragma once
// The note editor of the Arpeggios page: a small panel over the position grid whose grid of seven
// degree rows adds, removes, flattens and sharpens the tones of the chosen chord type, and a link
// that brings the chord type's own tones back. The page names and draws the result after every
// press.

#include "chords/edited_chord.h"

#include <QWidget>

#include <string_view>

class QLabel;

namespace fretlore {

class StringGrid;

class ArpeggioEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 248;
    static constexpr int kHeight = 280;
    static constexpr int kFlatColumn = 0;
    static constexpr int kSharpColumn = 1;
    static constexpr int kDegreeColumn = 3;

    explicit ArpeggioEditor(QWidget* parent = nullptr);

    const EditedChord& chord() const { return chord_; }
    // Sets the rows from a chord type's formula.
    void load(std::string_view formula);

    // What a mouse press (any button) on a cell of the grid does: "b" flattens the row's degree,
    // "#" sharpens it, the caption adds or removes it, the empty column changes nothing. Every
    // press, also one beside the cells (column or row -1), asks the page to name the result.
    void press(int column, int row);

    // The link back to the chosen chord type, with its caption ("reset to C maj7").
    void showResetLink(bool shown, const QString& caption);

    StringGrid* grid() const { return grid_; }
    QLabel* resetLink() const { return reset_; }
    QLabel* hint() const { return hint_; }

signals:
    void edited();
    void resetClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditedChord chord_;
    QLabel* hint_;
    QLabel* reset_;
    StringGrid* grid_;
};

} // namespace fretlore
