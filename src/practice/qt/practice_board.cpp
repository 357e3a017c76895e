/*
 * A fixed-size widget that keeps its own `Scene`, copied from the main window's by `follow`, and
 * draws it with its own `FretboardRenderer`. Each setter stores its value and calls `redraw`,
 * which rebuilds `picture_`. The renderer draws the board and the Asked and Named markers, then a
 * `QPainter` adds the position frame, the red rings of Wrong marks and the heat-map circles on a
 * copy of the renderer's view. `paintEvent` only draws `picture_`, redrawing first when the
 * screen's pixel ratio has changed. Left clicks are hit-tested against the scene's fretboard and
 * emitted as positions.
 */
#include "practice/qt/practice_board.h"

#include "art/marker_art.h"
#include "fretboard/display_state.h"
#include "fretboard/qt/geometry_loader.h"
#include "fretboard/types.h"
#include "music/pitch.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace fretlore {

using practice::Position;

PracticeBoard::PracticeBoard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("practiceBoard"));
    setFixedSize(kViewWidth, kViewHeight);
    setCursor(Qt::PointingHandCursor);
}

bool PracticeBoard::follow(const Scene& main)
{
    const FretboardState& from = main.fretboard;
    FretboardState& board = scene_.fretboard;
    // The first call always counts as a change because `followed_` is still false; later calls
    // compare type, hand, tuning and fret numbering.
    const bool changed = !followed_ || board.type != from.type || board.leftHanded != from.leftHanded ||
                         !(scene_.model.tuning() == main.model.tuning()) || board.fretNumbers != from.fretNumbers;
    if (!changed)
        return false;
    followed_ = true;
    const FretboardTypeInfo& info = fretboardType(from.type);
    board.type = from.type;
    // Slots and fret count come from the type's table, while the geometry is copied from the main
    // window.
    board.firstSlot = info.firstSlot;
    board.lastSlot = info.lastSlot;
    board.fretCount = info.fretCount;
    board.geometry = from.geometry;
    board.leftHanded = from.leftHanded;
    board.fretNumbers = from.fretNumbers;
    scene_.model.setTuning(main.model.tuning());
    // Marks and frame refer to places on the old board, so both are dropped with the old view.
    renderer_.clearView();
    renderer_.loadBoardPicture(info.picture);
    marks_.clear();
    frame_.reset();
    redraw();
    return true;
}

void PracticeBoard::setFrame(std::optional<Frame> frame)
{
    frame_ = frame;
    redraw();
}

void PracticeBoard::setMarks(std::vector<Mark> marks)
{
    marks_ = std::move(marks);
    redraw();
}

void PracticeBoard::setSpelling(Spelling spelling)
{
    spelling_ = spelling;
    redraw();
}

void PracticeBoard::setHeatMap(std::optional<std::map<practice::Item, practice::Counter>> counters)
{
    heat_ = std::move(counters);
    redraw();
}

QColor PracticeBoard::heatColour(double rate)
{
    // Red through amber to green; the hue carries the rate, the brightness stays readable on wood.
    const double hue = std::clamp(rate, 0.0, 1.0) * 120.0;
    // The hue runs from 0° to 120°: a rate of 0 is red, 0.5 gives 60° (0.167 of the full circle),
    // and 1 is green. Rates outside 0..1 are clamped first.
    return QColor::fromHsvF(static_cast<float>(hue / 360.0), 0.85f, 0.95f);
}

QPoint PracticeBoard::centreOf(const Position& position) const
{
    const ViewPoint at = markerPoint(scene_.fretboard, position.slot, position.fret);
    // `markerPoint` gives the marker's top-left corner; half a marker is added to reach its
    // centre.
    return {at.x + kMarkerPixels / 2, at.y + kMarkerPixels / 2};
}

void PracticeBoard::redraw()
{
    // Before the first `follow` there is no board to draw; `picture_` stays null and `paintEvent`
    // fills the widget black.
    if (!followed_)
        return;
    const FretboardState& board = scene_.fretboard;
    renderer_.drawBoard();
    if (board.fretNumbers)
        renderer_.drawFretNumbers(board.fretCount);
    for (const Mark& mark : marks_) {
        // Wrong marks get no marker from the renderer; they are painted as rings further down.
        if (mark.kind == MarkKind::Wrong)
            continue;
        const std::string& note = scene_.model.noteAt(mark.position.slot, mark.position.fret, spelling_);
        // A place the model names "x" gets no marker.
        if (note == "x")
            continue;
        if (mark.kind == MarkKind::Named) {
            scene_.display.dotStyle = DotStyle::Notes;
        } else {
            // The plain dot: a root's colour would give the note away.
            scene_.display.dotStyle = DotStyle::Dots;
            // The current root is set to the dot's own note, written as its sharp name from the
            // note index mod 12 plus 1, whatever the spelling.
            scene_.currentRoot = std::string(pitch::sharpName(noteIndex(note) % 12 + 1));
        }
        // The flag is set only for the flat spelling and a name longer than one character.
        renderer_.buildMarker(note, spelling_ == Spelling::Flat && note.size() > 1);
        renderer_.putMarker(mark.position.slot, mark.position.fret);
    }
    // The overlays are painted on a copy, so the renderer's view keeps only the board and markers.
    picture_ = renderer_.view().copy();
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing);
    if (frame_) {
        // Around the markers of its corner places, so that every note of the position lies inside.
        const QRect corners = QRect(centreOf({frame_->lowSlot, frame_->lowFret}),
                                    centreOf({frame_->highSlot, frame_->highFret}))
                                  .normalized();
        // The rectangle joins the two corner centres; growing it by half a marker plus 3 pixels on
        // each side encloses the corner markers themselves.
        const int margin = kMarkerPixels / 2 + 3;
        p.setPen(QPen(QColor(0x30, 0x90, 0xff), 3));
        p.setBrush(QColor(0x30, 0x90, 0xff, 60));
        p.drawRoundedRect(corners.adjusted(-margin, -margin, margin, margin), 8, 8);
    }
    for (const Mark& mark : marks_) {
        if (mark.kind != MarkKind::Wrong)
            continue;
        const QPoint c = centreOf(mark.position);
        p.setPen(QPen(QColor(0xe8, 0x20, 0x20), 3));
        p.setBrush(QColor(0xe8, 0x20, 0x20, 90));
        p.drawEllipse(c, 9, 9);
        p.drawLine(c + QPoint(-5, -5), c + QPoint(5, 5));
        p.drawLine(c + QPoint(-5, 5), c + QPoint(5, -5));
    }
    if (heat_) {
        for (const auto& [item, counter] : *heat_) {
            const auto rate = counter.successRate();
            // A place is skipped when it has no rate yet, when its slot is not on this board, or
            // when its fret lies past the board's frets.
            if (!rate || !fretboardType(board.type).hasSlot(item.first) || item.second > board.fretCount)
                continue;
            const QPoint c = centreOf({item.first, item.second});
            QColor fill = heatColour(*rate);
            fill.setAlpha(215);
            p.setPen(QPen(QColor(0, 0, 0, 160), 1));
            p.setBrush(fill);
            p.drawEllipse(c, 9, 9);
            p.setPen(Qt::black);
            QFont font = p.font();
            font.setPixelSize(8);
            font.setBold(true);
            p.setFont(font);
            // The rate is shown as a rounded percentage: 0.666 gives 66.6 + 0.5 = 67.1, cut to 67.
            p.drawText(QRect(c.x() - 10, c.y() - 6, 20, 12), Qt::AlignCenter,
                       QString::number(static_cast<int>(*rate * 100 + 0.5)));
        }
    }
    p.end();
    update();
}

void PracticeBoard::paintEvent(QPaintEvent*)
{
    // Drawn at the ratio of the screen the window is on.
    const qreal ratio = screenPictureRatio(devicePixelRatioF());
    // The picture is rebuilt at the new ratio before it is drawn, for example after the window
    // moves to another screen.
    if (ratio != renderer_.pixelRatio()) {
        renderer_.setPixelRatio(ratio);
        redraw();
    }
    QPainter p(this);
    if (picture_.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(0, 0, picture_);
}

void PracticeBoard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // The picture lies `kViewOffset` lower than the board's coordinates, so that offset is removed
    // before the hit test.
    if (const auto hit = hitTest(scene_.fretboard, at.x(), at.y() - kViewOffset))
        emit clicked(Position{hit->slot, hit->fret});
    // The event is accepted even when no place was hit.
    event->accept();
}

} // namespace fretlore
