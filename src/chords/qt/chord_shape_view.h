#pragma once
// A chord box of the voicing the fretboard shows: the instrument's strings from the lowest on the
// left, five or more frets from the voicing's lowest fret (with the nut when it starts at the first
// fret), open and muted strings marked above, and under every string the note it sounds and its
// degree in the chord. With a capo it is a capo chart, as the printed boxes are: frets counted from
// the capo, which stands where the nut would, and "capo N" below. It shows beside the position grid
// of the chord pages, so that the shape can be read at a glance while the fretboard shows where it
// lies on the neck.

#include "music/voicing.h"

#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

struct Scene;

class ChordShapeView : public QWidget {
    Q_OBJECT

public:
    struct String {
        int fret = -1;      // -1: not played; counted from the capo
        std::string note;   // as the fretboard spells it; empty when not played
        std::string degree; // its degree in the chord ("1", "b3"); empty when it is none
    };

    explicit ChordShapeView(QWidget* parent = nullptr);

    // The voicing on the state's instrument, tuning and chord tones.
    void setVoicing(const Voicing& voicing, const Scene& scene);

    // Lowest string first; only the strings the instrument has.
    const std::vector<String>& strings() const { return strings_; }
    // The fret of the top row of the box; 1 when the box starts at the nut.
    int baseFret() const { return baseFret_; }
    int fretRows() const { return fretRows_; }
    // The capo's fret; 0 without one.
    int capo() const { return capo_; }
    // Under the box: "capo 2", or empty.
    QString caption() const;

    QSize sizeHint() const override { return {176, 290}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<String> strings_;
    Voicing voicing_;
    int baseFret_ = 1;
    int fretRows_ = 5;
    int capo_ = 0;
};

} // namespace fretlore
