/*
 * Paints one tall image with a band of 160 rows for each fretboard type, placed by the type's
 * number. Each band holds the board picture 30 rows down, with the fret numbers written over the
 * slot-1 hit rectangles. A translucent marker sits at every slot and fret of the type's loaded
 * geometry, and on request each hit rectangle is outlined in green.
 */
#include "fretboard/qt/board_preview.h"

#include "art/fretboard_art.h"
#include "art/marker_art.h"
#include "fretboard/geometry.h"
#include "fretboard/qt/geometry_loader.h"
#include "fretboard/types.h"

#include <QFont>
#include <QPainter>

namespace fretlore {

QImage boardPreview(bool outlineHits)
{
    constexpr int kViewHeight = 160;
    constexpr int kOffset = 30;
    // There is room for nine bands, and each type's band starts at its type number times 160, so
    // types 0 to 8 fill the image.
    QImage out(kBoardWidth, kViewHeight * 9, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    const QImage ball = markerPicture(3);
    QPainter p(&out);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(12);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    for (const FretboardTypeInfo& type : fretboardTypes()) {
        const int top = type.type * kViewHeight;
        p.drawImage(0, top + kOffset, fretboardPicture(type.picture));
        const Geometry g = loadGeometry(type.storedFile);
        p.setPen(Qt::white);
        for (int fret = 0; fret <= type.fretCount; ++fret) {
            const GeometryRecord& r = g.at(1, fret);
            // Each number sits 5 pixels left of the middle of the slot-1 hit rectangle, with its
            // baseline 6 rows above that rectangle's top (-18 + 12). For example, hitLeft 100,
            // hitRight 140 and hitTop 40 in band 1 give x 115 and y 160 + 40 + 30 - 6 = 224.
            p.drawText(QPoint((r.hitLeft + r.hitRight) / 2 - 5, top + r.hitTop + kOffset - 18 + 12),
                       QString::number(fret));
        }
        for (int slot = type.firstSlot; slot <= type.lastSlot; ++slot) {
            for (int fret = 0; fret <= type.fretCount; ++fret) {
                const GeometryRecord& r = g.at(slot, fret);
                // Opacity goes back to full after each marker so that the outlines and the next
                // band's numbers are drawn opaque.
                p.setOpacity(0.85);
                p.drawImage(r.markerX, top + r.markerY + kOffset, ball);
                p.setOpacity(1.0);
                if (outlineHits) {
                    p.setPen(QColor(0, 255, 0, 160));
                    // Width and height are one less because QPainter's outline with a one-pixel
                    // pen covers one pixel beyond the right and bottom edges.
                    p.drawRect(r.hitLeft, top + r.hitTop + kOffset, r.hitRight - r.hitLeft - 1,
                               r.hitBottom - r.hitTop - 1);
                }
            }
        }
    }
    return out;
}

} // namespace fretlore
