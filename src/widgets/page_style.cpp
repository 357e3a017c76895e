/*
 * Holds the shared look of the pages. There are palette-based colour setters and fonts for
 * captions, headings and hints, plus style sheets for side windows, check boxes and Qt's
 * horizontal scroll bars in the same amber-on-black look as GaugeBar. A painted section heading is
 * also provided. setHighContrast walks labels and buttons, compares their text with the nearest
 * painted ground by sRGB relative luminance, and swaps text that falls below kLeastTextContrast
 * for white or black. The original colours are stored on the widget so that switching off restores
 * them.
 */
#include "widgets/page_style.h"

#include "art/frame_art.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fretlore::style {

// The colour goes into the palette rather than a style sheet, so setHighContrast, which reads and
// rewrites palettes, sees and can restore it.
void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QFont uiFont(int pixelSize, int weight) { return art::uiFont(pixelSize, weight); }

QString besideWindowStyle()
{
    return QStringLiteral(
        "QWidget { color: #e2e2e2; }"
        // Their dialogs (a question before a reset) take the light text too: they get a dark ground.
        "QDialog { background: #1e1e1e; }"
        "QPushButton { color: #e2e2e2; background: #1a1a1a; border: 1px solid #4a4a4a; border-radius: 3px;"
        "  padding: 3px 8px; }"
        "QPushButton:hover { color: #ffc86a; }"
        "QPushButton:checked { color: #ffc25a; border-color: #d99a3e; background: #2a2418; }"
        "QPushButton:disabled { color: #858585; }"
        "QComboBox, QSpinBox { background: #1a1a1a; border: 1px solid #4a4a4a; padding: 1px 4px; }"
        "QCheckBox { spacing: 4px; }"
        // Where Tab has put the focus.
        "QPushButton:focus, QComboBox:focus, QSpinBox:focus { border: 2px solid #ffc86a; }"
        "QCheckBox:focus { color: #ffc86a; }");
}

// Takes the palette by value and returns the changed copy; the caller still has to set it on a
// widget.
QPalette blackPalette(QPalette palette)
{
    palette.setColor(QPalette::Window, Qt::black);
    return palette;
}

void makeCaption(QLabel* label)
{
    label->setFont(uiFont(16, QFont::DemiBold));
    setTextColour(label, QColor(0xff, 0xc8, 0x6a));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void makeHeading(QLabel* label)
{
    label->setFont(uiFont(11, QFont::DemiBold));
    setTextColour(label, QColor(0xe2, 0xe2, 0xe2));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

namespace {

const QColor kSectionAmber(0xe3, 0xa9, 0x52);

} // namespace

void paintSectionHeading(QPainter& p, const QRectF& box, const QString& text)
{
    const QColor amber = kSectionAmber;
    // save and restore leave the caller's hints, font and pen as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font = uiFont(10, QFont::Bold);
    font.setCapitalization(QFont::AllUppercase);
    // A long heading closes up its letters before it would be cut at the column's edge.
    for (const qreal spacing : {1.6, 0.8, 0.0}) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        if (QFontMetricsF(font).horizontalAdvance(text) <= box.width())
            break;
    }
    p.setFont(font);
    p.setPen(amber);
    // The text sits on a baseline 5 pixels above the box's bottom, which leaves room for the rule
    // drawn 3 pixels above it.
    p.drawText(QRectF(box.left(), box.top(), box.width(), box.height() - 5), Qt::AlignLeft | Qt::AlignBottom, text);
    QLinearGradient rule(box.left(), 0, box.right(), 0);
    // The rule fades from alpha 220 at the left edge to fully transparent at the right.
    rule.setColorAt(0.0, QColor(amber.red(), amber.green(), amber.blue(), 220));
    rule.setColorAt(1.0, QColor(amber.red(), amber.green(), amber.blue(), 0));
    p.fillRect(QRectF(box.left(), box.bottom() - 3, box.width(), 1.2), rule);
    p.restore();
}

SectionHeading::SectionHeading(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setMinimumHeight(kSectionHeadingHeight);
    // The colour it is painted in, so that whoever reads the palette reads what is shown.
    setTextColour(this, kSectionAmber);
}

void SectionHeading::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // This paints in place of QLabel's own drawing, so alignment or a font set on the label have
    // no effect on what is shown.
    paintSectionHeading(p, QRectF(rect()), text());
}

void makeHint(QLabel* label)
{
    label->setFont(uiFont(10));
    setTextColour(label, QColor(0x8c, 0x84, 0x78));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
}

void makeCheckBox(QCheckBox* box)
{
    box->setFont(uiFont(11));
    box->setCursor(Qt::PointingHandCursor);
    box->setStyleSheet(QStringLiteral(
        "QCheckBox { color: #e2e2e2; spacing: 7px; background: transparent; }"
        "QCheckBox:hover { color: #ffe2ae; }"
        "QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid #5a5650; border-radius: 3px;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0e0e10, stop:1 #2a2a2e); }"
        "QCheckBox::indicator:hover { border-color: #d99a3e; }"
        "QCheckBox::indicator:checked { border: 1px solid #ffdfa0;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffc25a, stop:1 #c87416); }"));
}

void makeHorizontalBar(QScrollBar* bar)
{
    bar->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { background: black; height: 12px; margin: 0; border: none; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { margin: 2px 0;"
                       "  border-top: 1px solid #333338; border-bottom: 1px solid #333338;"
                       "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0c0c0d, stop:1 #1d1d20); }"
                       "QScrollBar::handle:horizontal { min-width: 14px; border: 1px solid #4a2a08; border-radius: 3px;"
                       "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #d99a3e, stop:1 #9a5c18); }"
                       "QScrollBar::handle:horizontal:hover, QScrollBar::handle:horizontal:pressed {"
                       "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffcc70, stop:1 #d07c1c); }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; border: none; "
                       "background: none; }"));
}

namespace {

double luminance(const QColor& colour)
{
    // Each channel is linearised the sRGB way: values up to 0.04045 are scaled linearly, higher
    // ones follow the power curve. The three weights sum to 1, so luminance runs from 0 to 1.
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The text colour a widget had before the high-contrast choice changed it.
constexpr const char* kOwnTextColour = "ownTextColour";

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio runs from 1 for equal colours to 21 for black against white: (1 + 0.05) / (0 +
    // 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textGround(const QWidget* widget)
{
    // The first ancestor that fills its background, or the window itself, gives the colour assumed
    // to lie under the text. A null widget gets black.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(QPalette::Window);
    return Qt::black;
}

void setHighContrast(QWidget* top, bool on)
{
    // findChildren searches all descendants but not top itself.
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w))
            continue;
        QPalette palette = w->palette();
        const QVariant own = w->property(kOwnTextColour);
        // Switching off touches only widgets that hold saved colours and then clears them, so a
        // second switch-off changes nothing.
        if (!on) {
            if (own.isValid()) {
                const auto colours = own.value<QList<QColor>>();
                // Index 0 is the window text and 1 the button text, in the order they are saved
                // below.
                palette.setColor(QPalette::WindowText, colours.at(0));
                palette.setColor(QPalette::ButtonText, colours.at(1));
                w->setPalette(palette);
                w->setProperty(kOwnTextColour, QVariant());
            }
            continue;
        }
        const QColor ground = textGround(w);
        // Text that already meets the least contrast is left alone and gets nothing saved.
        if (contrastRatio(palette.color(QPalette::WindowText), ground) >= kLeastTextContrast)
            continue;
        // Colours are saved only once, so switching on twice keeps the originals rather than the
        // replacements.
        if (!own.isValid())
            w->setProperty(kOwnTextColour, QVariant::fromValue(QList<QColor>{palette.color(QPalette::WindowText),
                                                                            palette.color(QPalette::ButtonText)}));
        // Darker grounds get white text. A 0x333333 ground, for example, has a luminance of about
        // 0.033 and so gets white.
        const QColor readable = luminance(ground) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
        palette.setColor(QPalette::WindowText, readable);
        palette.setColor(QPalette::ButtonText, readable);
        w->setPalette(palette);
    }
}

} // namespace fretlore::style
