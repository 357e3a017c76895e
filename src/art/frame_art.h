#pragma once
// Pictures of the window frame, drawn by code: title bar, page and root buttons, root-bar icons and
// the error picture.

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

namespace fretlore::art {

// Every picture here takes a device pixel ratio: its sizes are logical pixels, and it is drawn with
// that many device pixels to each of them (and says so in devicePixelRatio()).

// A transparent picture of a logical size at a device pixel ratio: ceil(size x ratio) device pixels,
// saying so in devicePixelRatio(), so that its painters work in logical pixels.
QImage blankPicture(QSize size, qreal ratio);

// The four faces of a picture button.
struct ButtonPictures {
    QImage normal;
    QImage hover;
    QImage pressed;
    QImage disabled; // page buttons: the current page; root buttons: the current root
};

enum class Icon { Close, Minimise, Maximise, Help, Play, Stop, SynthPad, DotStyle, Magnifier, Practice };

// 790 x 44: the title artwork, window buttons excluded.
QImage titlePicture(qreal ratio = 1);

ButtonPictures pageButtonPictures(const QString& caption, QSize size, qreal ratio = 1);
ButtonPictures rootButtonPictures(const QString& text, QSize size, qreal ratio = 1);
ButtonPictures iconButtonPictures(Icon icon, QSize size, qreal ratio = 1);

// 321 x 297: the picture of the error window.
QImage errorPicture(qreal ratio = 1);

// The family used for the frame's texts (installed with the program's dependencies).
QString uiFontFamily();
// That family at a pixel size and weight, anti-aliased.
QFont uiFont(int pixelSize, int weight = QFont::Normal);

} // namespace fretlore::art
