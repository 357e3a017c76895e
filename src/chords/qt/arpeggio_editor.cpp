/*
 * Builds the Arpeggios note editor: a hint, a hidden reset link and a StringGrid whose rows are
 * painted from the EditedChord in chord_. load fills chord_ from a formula and repaints. A press
 * on the grid is caught by eventFilter and turned into a cell, or -1,-1 beside the cells. That
 * cell goes to press, which toggles the row's flat, sharp or presence flag, repaints and emits
 * edited. The reset link turns red while hovered and emits resetClicked on a left press;
 * showResetLink sets its caption and visibility.
 */
#include "chords/qt/arpeggio_editor.h"

#include "widgets/page_style.h"
#include "widgets/string_grid.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace fretlore {

namespace {

constexpr int kRowHeight = 30;
constexpr int kBand = 18; // the visible part of a row; the rest is black
constexpr int kLineWidth = 5;

const QColor kAltered(0x7f, 0x03, 0x03);
const QColor kPresent(0x60, 0x60, 0x60);
const QColor kText(0xe5, 0xe5, 0xe5);
const QColor kLink(0xe2, 0xe2, 0xe2);
const QColor kHintBackground(0x33, 0x33, 0x33);

// Grid row k captions degree k + 1.
constexpr std::array<const char*, kDegreeRows> kDegreeCaptions = {"1st", "2nd/9th",  "3rd", "4th/11th",
                                                                  "5th", "6th/13th", "7th"};

} // namespace

ArpeggioEditor::ArpeggioEditor(QWidget* parent)
    : QWidget(parent), hint_(new QLabel(QStringLiteral("click to add,remove,alter notes"), this)),
      reset_(new QLabel(QStringLiteral("reset to chord"), this)), grid_(new StringGrid(this))
{
    setObjectName(QStringLiteral("arpeggioEditor"));
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));
    resize(kWidth, kHeight);

    hint_->setObjectName(QStringLiteral("arpeggioEditorHint"));
    hint_->setGeometry(6, 17, 180, 16);
    hint_->setFont(style::uiFont(10));
    hint_->setAutoFillBackground(true);
    QPalette hintPalette = hint_->palette();
    hintPalette.setColor(QPalette::Window, kHintBackground);
    hintPalette.setColor(QPalette::WindowText, Qt::white);
    hint_->setPalette(hintPalette);
    hint_->setContentsMargins(3, 0, 3, 0);

    reset_->setObjectName(QStringLiteral("resetToChordLink"));
    // The link spans the panel's width less 7 pixels on each side.
    reset_->setGeometry(7, 0, kWidth - 14, 16);
    reset_->setFont(style::uiFont(11, QFont::DemiBold));
    reset_->setCursor(Qt::PointingHandCursor);
    style::setTextColour(reset_, kLink);
    reset_->installEventFilter(this);
    reset_->hide();

    grid_->setObjectName(QStringLiteral("arpeggioEditorGrid"));
    grid_->setAccessibleName(QStringLiteral("Arpeggio degrees"));
    grid_->setFocusPolicy(Qt::NoFocus);
    // Column 2 is a narrow gap with no text; press ignores it and it is always painted black.
    grid_->setColumnWidths({12, 12, 12, 55});
    grid_->setGridLineWidth(kLineWidth);
    grid_->setGridLineColour(Qt::black);
    grid_->setDefaultRowHeight(kRowHeight);
    grid_->setRowCount(kDegreeRows);
    grid_->setFont(style::uiFont(12));
    for (int row = 0; row < kDegreeRows; ++row) {
        grid_->setCell(kFlatColumn, row, QStringLiteral("b"));
        grid_->setCell(kSharpColumn, row, QStringLiteral("#"));
        grid_->setCell(kDegreeColumn, row, QString::fromLatin1(kDegreeCaptions[static_cast<std::size_t>(row)]));
    }
    // The size fits the cells and the lines between them exactly: width 3*12 + 55 + 3*5 = 106; for
    // seven rows, height 7*30 + 6*5 = 240.
    grid_->setGeometry(7, 43, 3 * 12 + 55 + 3 * kLineWidth, kDegreeRows * kRowHeight + (kDegreeRows - 1) * kLineWidth);
    // Every selection is refused; edits arrive only through the presses the event filter catches.
    grid_->setSelectCellHandler([](int, int) { return false; });
    grid_->setDrawCell([this](QPainter& p, int column, int row, const QRect& rect) {
        // chord_ numbers its rows by degree from 1, the grid from 0.
        const DegreeFlags& flags = chord_.row(row + 1);
        QColor background(Qt::black);
        // An altered "b" or "#" cell turns dark red and a present degree's caption grey; other
        // cells stay black.
        if ((column == kFlatColumn && flags.flat) || (column == kSharpColumn && flags.sharp))
            background = kAltered;
        else if (column == kDegreeColumn && flags.present)
            background = kPresent;
        p.fillRect(rect, background);
        p.setPen(kText);
        p.setFont(grid_->font());
        p.drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, grid_->cell(column, row));
        // This blacks out each row below the 18-pixel band, so a 30-pixel row shows an 18-pixel
        // bar over 12 black pixels.
        p.fillRect(QRect(rect.left(), rect.top() + kBand, rect.width(), rect.height() - kBand), Qt::black);
    });
    // Every press counts, whatever the button, also the second press of a double-click.
    grid_->installEventFilter(this);
}

void ArpeggioEditor::load(std::string_view formula)
{
    chord_.load(formula);
    grid_->update();
}

void ArpeggioEditor::press(int column, int row)
{
    // A press beside the cells changes no flag but still repaints and emits edited.
    if (row >= 0 && row < kDegreeRows) {
        const int degree = row + 1;
        if (column == kFlatColumn)
            chord_.toggleFlat(degree);
        else if (column == kSharpColumn)
            chord_.toggleSharp(degree);
        else if (column == kDegreeColumn)
            chord_.togglePresent(degree);
    }
    grid_->update();
    emit edited();
}

void ArpeggioEditor::showResetLink(bool shown, const QString& caption)
{
    reset_->setText(caption);
    reset_->setVisible(shown);
}

bool ArpeggioEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto cell = grid_->cellAt(mouse->position().toPoint());
        // A point outside every cell becomes column and row -1.
        press(cell ? cell->x() : -1, cell ? cell->y() : -1);
        // Returning true keeps the grid from handling the press itself.
        return true;
    }
    if (watched == reset_) {
        switch (event->type()) {
        case QEvent::Enter:
            style::setTextColour(reset_, Qt::red);
            break;
        case QEvent::Leave:
            style::setTextColour(reset_, kLink);
            break;
        case QEvent::MouseButtonPress:
            // Other buttons fall through to the base filter, so only a left press resets.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                emit resetClicked();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace fretlore
