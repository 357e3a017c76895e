#pragma once
// The practice window's fretboard: the main window's board, tuning and hand drawn by the same
// renderer, with the drill's marks and the map of the neck painted over it.

#include "fretboard/neck.h"
#include "fretboard/qt/renderer.h"
#include "fretboard/scene.h"
#include "practice/questions.h"
#include "practice/statistics.h"

#include <QImage>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

namespace fretlore {

class PracticeBoard : public QWidget {
    Q_OBJECT
public:
    enum class MarkKind {
        Asked,   // a plain dot: where the question points
        Named,   // the note's name: what was found or shown after the answer
        Wrong,   // a red ring: a place clicked that was not the note
    };
    struct Mark {
        practice::Position position;
        MarkKind kind;
    };

    explicit PracticeBoard(QWidget* parent = nullptr);

    // Takes over the fretboard type, its geometry, the tuning with its capo and the hand; true when
    // any changed.
    bool follow(const Scene& main);
    const Scene& scene() const { return scene_; }
    // The neck drawn: what the drills ask about.
    Neck neck() const { return Neck(scene_.fretboard.type, scene_.model.tuning()); }

    // The outline of a scale position: its strings and frets shaded, without its notes.
    struct Frame {
        int lowSlot = 1;
        int highSlot = 1;
        int lowFret = 0;
        int highFret = 0;
    };
    void setFrame(std::optional<Frame> frame);
    const std::optional<Frame>& frame() const { return frame_; }

    void setMarks(std::vector<Mark> marks);
    const std::vector<Mark>& marks() const { return marks_; }
    // Notes are named in this spelling.
    void setSpelling(Spelling spelling);

    // The map of the neck: every place with answers coloured from red (all wrong) to green (all
    // right); nullopt hides it.
    void setHeatMap(std::optional<std::map<practice::Item, practice::Counter>> counters);
    bool heatMapShown() const { return heat_.has_value(); }
    // The colour of a success rate 0..1 on the map.
    static QColor heatColour(double rate);

    // The picture as shown: board, marks and map.
    const QImage& picture() const { return picture_; }
    // Centre of a place's marker in widget coordinates.
    QPoint centreOf(const practice::Position& position) const;

signals:
    void clicked(practice::Position position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void redraw();

    Scene scene_;
    FretboardRenderer renderer_{scene_};
    std::vector<Mark> marks_;
    std::optional<Frame> frame_;
    Spelling spelling_ = Spelling::Sharp;
    std::optional<std::map<practice::Item, practice::Counter>> heat_;
    QImage picture_;
    bool followed_ = false;
};

} // namespace fretlore
