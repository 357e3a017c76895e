/*
 * Draws the input level as a horizontal bar that maps dB linearly from kLowestDb to 0. setLevel
 * stores the level, updates a held peak and asks for a repaint. paintEvent fills each colour band
 * only as far as the current level reaches, then draws the peak as a vertical line.
 */
#include "listening/qt/level_meter.h"

#include <QDateTime>
#include <QPainter>

#include <algorithm>

namespace fretlore::listening {

namespace {

// Maps -60 dB to 0 and 0 dB to 1, clamped to that range; for example, -12 dB gives 48 / 60 = 0.8.
double fraction(double db) { return std::clamp((db - LevelMeter::kLowestDb) / -LevelMeter::kLowestDb, 0.0, 1.0); }

} // namespace

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("levelMeter"));
    setMinimumSize(120, 12);
    setAccessibleName(QStringLiteral("Input level"));
}

void LevelMeter::setLevel(std::optional<double> db)
{
    level_ = db;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!db) {
        peak_ = kLowestDb;
    } else if (*db >= peak_ || now - peakAt_ > 1000) {
        peak_ = *db;
        peakAt_ = now;
    }
    setAccessibleDescription(db ? QStringLiteral("%1 dB").arg(*db, 0, 'f', 0) : QStringLiteral("nothing heard"));
    update();
}

void LevelMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Inset by half a pixel so the 1-pixel border lands on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillRect(box, QColor(0x1e, 0x1e, 0x1e));
    if (level_) {
        // At -6 dB, w is 0.9 of the width: green covers 0 to 0.8, yellow covers 0.8 to 0.9, and
        // red is skipped because right is not greater than left.
        const double w = box.width() * fraction(*level_);
        // Each stretch in its colour, so that a loud signal shows all three.
        const struct {
            double fromDb, toDb;
            QColor colour;
        } bands[] = {{kLowestDb, -12, QColor(0x3c, 0xb4, 0x4b)}, {-12, -3, QColor(0xe6, 0xc2, 0x29)},
                     {-3, 0, QColor(0xe0, 0x3c, 0x31)}};
        for (const auto& band : bands) {
            const double left = box.left() + box.width() * fraction(band.fromDb);
            const double right = std::min(box.left() + w, box.left() + box.width() * fraction(band.toDb));
            if (right > left)
                p.fillRect(QRectF(left, box.top(), right - left, box.height()), band.colour);
        }
        const double peakX = box.left() + box.width() * fraction(peak_);
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 1.5));
        p.drawLine(QPointF(peakX, box.top()), QPointF(peakX, box.bottom()));
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(box);
}

} // namespace fretlore::listening
