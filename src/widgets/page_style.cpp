#include "widgets/page_style.h"

#include "art/frame_art.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>

namespace fretlore::style {

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QFont uiFont(int pixelSize, int weight) { return art::uiFont(pixelSize, weight); }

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

} // namespace fretlore::style
