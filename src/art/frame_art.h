#pragma once
// Pictures of the window frame, drawn by code: title bar, page and root buttons, root-bar icons and
// the error picture.

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace fretlore::art {

// Every picture here takes a device pixel ratio: its sizes are logical pixels, and it is drawn with
// that many device pixels to each of them (and says so in devicePixelRatio()).

// A transparent picture of a logical size at a device pixel ratio: ceil(size x ratio) device pixels,
// saying so in devicePixelRatio(), so that its painters work in logical pixels.
QImage blankPicture(QSize size, qreal ratio);

enum class ButtonFace { Normal, Hover, Pressed, Disabled };

// The four faces of a picture button.
struct ButtonPictures {
    QImage normal;
    QImage hover;
    QImage pressed;
    QImage disabled; // page buttons: the current page; root buttons: the current root

    QImage& face(ButtonFace which);
};

enum class Icon { Close, Minimise, Maximise, Help, Play, Stop, SynthPad, DotStyle, Magnifier, Practice, Tuner, Progressions };

// 790 x 44: the title artwork, window buttons excluded.
QImage titlePicture(qreal ratio = 1);

// All four faces, or only the one asked for (the others stay null): a button seldom needs them all.
ButtonPictures pageButtonPictures(const QString& caption, QSize size, qreal ratio = 1,
                                  std::optional<ButtonFace> only = {});
ButtonPictures rootButtonPictures(const QString& text, QSize size, qreal ratio = 1,
                                  std::optional<ButtonFace> only = {});
ButtonPictures iconButtonPictures(Icon icon, QSize size, qreal ratio = 1, std::optional<ButtonFace> only = {});

// 321 x 297: the picture of the error window.
QImage errorPicture(qreal ratio = 1);

// The family used for the frame's texts (installed with the program's dependencies).
QString uiFontFamily();
// That family at a pixel size and weight, anti-aliased.
QFont uiFont(int pixelSize, int weight = QFont::Normal);

} // namespace fretlore::art
