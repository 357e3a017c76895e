#pragma once
// The program's own artwork beyond the window frame: the pick logo, the application icon, the
// About picture and the narrow title of the snapshot page.

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

namespace fretlore::art {

// The amber pick with a small fret grid inside, filling the rectangle's height.
void paintPick(QPainter& p, const QRectF& rect);

// The application icon, size x size: the pick on a dark rounded plate crossed by strings.
QImage appIcon(int size);

// The pictures below take a device pixel ratio, as the frame's pictures do.

// The About picture, also shown as the splash screen.
inline constexpr QSize kAboutPictureSize(345, 489);
QImage aboutPicture(const QString& version, qreal ratio = 1);

// 34 x 219: the program's name written upwards, beside the snapshots.
QImage verticalTitlePicture(qreal ratio = 1);

} // namespace fretlore::art
