/*
 * Turns a voicing and the scene it is drawn in into a chord box, then paints it. setVoicing builds
 * one String entry per slot, from the board's last slot down to its first, with the fret counted
 * from the capo, the spelled note and its degree, and then picks the box's first fret and row
 * count. paintEvent draws only from those stored entries, so until setVoicing has run the widget
 * is an empty black box. caption supplies the capo line both to callers and to the paint.
 */
#include "chords/qt/chord_shape_view.h"
#include "support/qt_text.h"

#include "fretboard/scene.h"
#include "art/frame_art.h"
#include "music/text.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace fretlore {

namespace {

// The box never shows fewer than five fret rows, and a voicing whose highest fret is 5 or lower
// starts at the nut.
constexpr int kMinimumRows = 5;
constexpr int kTop = 26; // the box's top edge, below the open and muted marks
constexpr int kRowHeight = 30;
constexpr int kLeft = 42; // room for the fret label
constexpr int kBoxWidth = 120;
constexpr QColor kCapoColour(0x8c, 0x8c, 0x94);

QFont shapeFont(int pixelSize, QFont::Weight weight = QFont::Normal) { return art::uiFont(pixelSize, weight); }

QString text(std::string_view s) { return toQString(s); }

} // namespace

// paintEvent fills the whole rectangle black before drawing, so Qt need not erase the background
// first.
ChordShapeView::ChordShapeView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void ChordShapeView::setVoicing(const Voicing& voicing, const Scene& scene)
{
    const FretboardState& board = scene.fretboard;
    voicing_ = voicing;

    capo_ = scene.model.tuning().capo();
    strings_.clear();
    // strings_ is filled in this slot order, and paintEvent draws index 0 at the left edge.
    for (int slot = board.lastSlot; slot >= board.firstSlot; --slot) {
        String string;
        // A fret behind the capo cannot be played: the string counts as not played.
        if (const auto fret = voicing.fret(slot); fret && *fret >= capo_) {
            // Fret 5 with a capo on 2 becomes 3; a fret equal to the capo becomes 0 and is drawn
            // as an open string.
            string.fret = *fret - capo_;
            const std::string& sharp = scene.model.noteAt(slot, *fret, Spelling::Sharp);
            // The sharp spelling is kept when isLabelled accepts it, otherwise the flat one is
            // taken, so that degreeOf is asked with a spelling the labels may hold.
            string.note =
                isLabelled(scene.display.degreeLabels, sharp) ? sharp : scene.model.noteAt(slot, *fret, Spelling::Flat);
            string.degree = degreeOf(scene.display.degreeLabels, string.note);
            // The display spelling replaces the note only after the degree has been looked up with
            // the model's spelling.
            string.note = writeNoteName(string.note, scene.display.naming);
        }
        strings_.push_back(std::move(string));
    }

    int lowest = 0;
    int highest = 0;
    // Only fretted strings count: open (0) and unplayed (-1) strings are skipped, and lowest stays
    // 0 until the first fretted string.
    for (const String& string : strings_) {
        if (string.fret > 0) {
            lowest = lowest == 0 ? string.fret : std::min(lowest, string.fret);
            highest = std::max(highest, string.fret);
        }
    }
    // Frets 3 and 5 give highest 5, so base 1 and five rows; frets 7, 9, 10 give base 7 and max(5,
    // 4) = 5 rows; frets 2 and 8 give base 2 and 7 rows; open strings alone give base 1.
    baseFret_ = highest <= kMinimumRows ? 1 : lowest;
    fretRows_ = std::max(kMinimumRows, highest - baseFret_ + 1);
    update();
}

QString ChordShapeView::caption() const { return capo_ > 0 ? QStringLiteral("capo %1").arg(capo_) : QString(); }

void ChordShapeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), Qt::black);
    if (strings_.empty())
        return;

    const int count = static_cast<int>(strings_.size());
    // Six strings are 120 / 5 = 24 px apart; a single string gets no step and is drawn at kLeft.
    const double step = count > 1 ? static_cast<double>(kBoxWidth) / (count - 1) : 0.0;
    // The rows shrink as the box grows so the fret area stays near 150 px: five rows keep 30 px,
    // seven rows get 150 / 7 = 21 px.
    const int rowHeight = std::min(kRowHeight, 150 / fretRows_);
    const double boxBottom = kTop + fretRows_ * rowHeight;
    auto stringX = [&](int i) { return kLeft + i * step; };

    // Frets, and the nut when the box starts at the first fret.
    p.setPen(QPen(QColor(0x6a, 0x6a, 0x70), 1.2));
    for (int row = 0; row <= fretRows_; ++row) {
        const double y = kTop + row * rowHeight;
        p.drawLine(QPointF(kLeft, y), QPointF(kLeft + kBoxWidth, y));
    }
    // The nut or capo bar is drawn only when the box starts at fret 1; otherwise the first fret is
    // written as "Nfr" beside the top row.
    if (baseFret_ == 1) {
        // The capo's bar stands where the nut would, in the dark grey of the capo on the neck.
        p.fillRect(QRectF(kLeft - 1.5, kTop - 4.0, kBoxWidth + 3.0, 5.0),
                   capo_ > 0 ? kCapoColour : QColor(0xe8, 0xe0, 0xc8));
    } else {
        p.setFont(shapeFont(11, QFont::DemiBold));
        p.setPen(QColor(0xe3, 0xa9, 0x52));
        p.drawText(QRectF(0, kTop, kLeft - 14, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1fr").arg(baseFret_));
    }

    // Strings, the low ones heavier.
    for (int i = 0; i < count; ++i) {
        // The pen runs from 2.2 at index 0 down to 1.0 at the last string; the max keeps a
        // one-string box from dividing by zero.
        const double weight = 2.2 - 1.2 * i / std::max(count - 1, 1);
        p.setPen(QPen(QColor(0xb8, 0xb4, 0xac), weight));
        p.drawLine(QPointF(stringX(i), kTop), QPointF(stringX(i), boxBottom));
    }

    const QFont markFont = shapeFont(11, QFont::Bold);
    const QFont dotFont = shapeFont(10, QFont::Bold);
    for (int i = 0; i < count; ++i) {
        const String& string = strings_[static_cast<std::size_t>(i)];
        const double x = stringX(i);
        const bool root = string.degree == "1";

        // Above the box: muted or open.
        if (string.fret <= 0) {
            const QPointF c(x, kTop - 14.0);
            if (string.fret < 0) {
                p.setPen(QPen(QColor(0x90, 0x90, 0x96), 1.6, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
                p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
            } else {
                p.setPen(QPen(root ? QColor(0xff, 0x6a, 0x50) : QColor(0xff, 0xcf, 0x7a), 1.6));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(c, 5.0, 5.0);
            }
        } else {
            // In the box: a shaded dot with the degree in it, red for the root.
            const QPointF c(x, kTop + (string.fret - baseFret_ + 0.5) * rowHeight);
            const double r = std::min(9.5, rowHeight * 0.36);
            QRadialGradient fill(c + QPointF(-r * 0.35, -r * 0.4), r * 1.4);
            fill.setColorAt(0.0, root ? QColor(0xff, 0x8a, 0x70) : QColor(0xff, 0xe2, 0xa4));
            fill.setColorAt(1.0, root ? QColor(0xa8, 0x1e, 0x12) : QColor(0xcc, 0x7a, 0x18));
            p.setPen(QPen(QColor(0x1a, 0x0c, 0x04), 1.0));
            p.setBrush(fill);
            p.drawEllipse(c, r, r);
            p.setFont(dotFont);
            p.setPen(root ? QColor(Qt::white) : QColor(0x2a, 0x16, 0x04));
            p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
                       root ? QStringLiteral("R") : text(string.degree));
        }

        // Under the box: the note and its degree.
        p.setFont(markFont);
        p.setPen(QColor(0xe2, 0xe2, 0xe2));
        // The note box is one string step plus 8 px wide, centred on the string; the degree is
        // written 15 px lower.
        const QRectF noteBox(x - step / 2 - 4, boxBottom + 6, step + 8, 16);
        p.drawText(noteBox, Qt::AlignCenter, text(string.note));
        p.setFont(shapeFont(10));
        p.setPen(QColor(0x99, 0x99, 0x99));
        p.drawText(noteBox.translated(0, 15), Qt::AlignCenter, text(string.degree));
    }
    if (capo_ > 0) {
        p.setFont(shapeFont(11, QFont::DemiBold));
        p.setPen(QColor(0xe2, 0xe2, 0xe2));
        // The caption box reaches from half a box width left of kLeft to 240 px wide, centring the
        // text under the box.
        p.drawText(QRectF(kLeft - kBoxWidth / 2.0, boxBottom + 40, 2.0 * kBoxWidth, 18), Qt::AlignCenter, caption());
    }
    p.setBrush(Qt::NoBrush);
}

} // namespace fretlore
