/*
 * Runs a combo box of scale positions, two check boxes and a "Save sheet…" button as one widget.
 * `items_` holds one entry per combo row, with row 0 the whole neck, so a row index reads straight
 * into it. `setNotes` and the numbering box rebuild the list through `fill`. `fill` keeps the
 * earlier choice when the same system, start degree and shape appear again, and blocks the combo's
 * signals so a rebuild emits nothing. A change of row, dimming or numbering emits `changed`, and
 * the last two also emit their own signal. The sheet button is enabled only while `current` yields
 * a position.
 */
#include "positions/qt/position_choice.h"

#include "support/qt_text.h"
#include "widgets/page_style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace fretlore {

PositionChoice::PositionChoice(QWidget* parent)
    : QWidget(parent), list_(new QComboBox(this)), dim_(new QCheckBox(QStringLiteral("dim the rest"), this)),
      neck_(new QCheckBox(QStringLiteral("number from the neck"), this)),
      sheet_(new QPushButton(QStringLiteral("Save sheet…"), this))
{
    setObjectName(QStringLiteral("positionChoice"));
    list_->setObjectName(QStringLiteral("positionList"));
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFont(style::uiFont(11));
    list_->setToolTip(QStringLiteral("Show one position of the scale (keys , and .)"));
    dim_->setObjectName(QStringLiteral("positionDimBox"));
    neck_->setObjectName(QStringLiteral("positionNeckBox"));
    neck_->setToolTip(QStringLiteral("Off: position 1 starts on the root (CAGED: C A G E D). On: position 1 is the "
                                     "lowest on the neck."));
    for (QCheckBox* box : {dim_, neck_}) {
        style::makeCheckBox(box);
        box->setFocusPolicy(Qt::NoFocus);
    }
    constexpr int kButtonWidth = 86;
    // The list and the button share the width: the list is 272 − 86 − 4 = 182 pixels wide, and the
    // button starts at 186 and ends at 272.
    list_->setGeometry(0, 0, kWidth - kButtonWidth - 4, 22);
    sheet_->setObjectName(QStringLiteral("positionSheetButton"));
    sheet_->setFocusPolicy(Qt::NoFocus);
    sheet_->setFont(style::uiFont(11));
    sheet_->setGeometry(kWidth - kButtonWidth, 0, kButtonWidth, 22);
    sheet_->setToolTip(QStringLiteral("Every position of the chosen system as boxes with fingers (PDF or SVG)"));
    sheet_->setEnabled(false);
    // Dimmed while no position is chosen, and still readable on the light face.
    QPalette sheetPalette = sheet_->palette();
    sheetPalette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6a, 0x6a, 0x6a));
    sheet_->setPalette(sheetPalette);
    // Nothing is emitted when the whole neck is chosen, even if the button were somehow clicked.
    connect(sheet_, &QPushButton::clicked, this, [this] {
        if (const auto position = current())
            emit sheetRequested(position->system, numbering());
    });
    dim_->setGeometry(0, 26, 100, 18);
    neck_->setGeometry(104, 26, kWidth - 104, 18);
    resize(kWidth, kHeight);
    // `items_` and the list's rows start aligned, with row 0 as the whole neck, and every later
    // addition keeps them aligned.
    items_.push_back(std::nullopt);
    list_->addItem(QStringLiteral("whole neck"));

    // The button's state follows each change of row, so it is disabled again when the whole neck
    // is chosen.
    connect(list_, &QComboBox::currentIndexChanged, this, [this] {
        sheet_->setEnabled(current().has_value());
        emit changed();
    });
    connect(dim_, &QCheckBox::toggled, this, [this](bool dim) {
        emit dimOthersChanged(dim);
        emit changed();
    });
    // The item labels depend on the numbering, so the list is rebuilt before the new numbering is
    // announced.
    connect(neck_, &QCheckBox::toggled, this, [this](bool) {
        fill();
        emit numberingChanged(numbering());
        emit changed();
    });
}

void PositionChoice::setNotes(const NoteList& notes, const Neck& neck)
{
    notes_ = notes;
    neckValue_ = neck;
    fill();
}

void PositionChoice::fill()
{
    // What was chosen, to choose it again: the system and the degree or shape it starts from.
    const auto before = current();
    // Clearing and refilling would otherwise emit `currentIndexChanged` several times for one
    // rebuild.
    const QSignalBlocker block(list_);
    list_->clear();
    items_.clear();
    list_->addItem(QStringLiteral("whole neck"));
    items_.push_back(std::nullopt);
    // Without notes only the whole-neck row remains.
    if (notes_.empty())
        return;
    const PositionScale scale(notes_);
    // The cast yields null when the combo's model is not a standard item model; the item then
    // stays enabled, though it still holds no position.
    auto* model = qobject_cast<QStandardItemModel*>(list_->model());
    int chosen = 0;
    // This order fixes the order of the rows: three per string, then two per string, then CAGED.
    for (const auto system : {PositionSystem::ThreePerString, PositionSystem::TwoPerString, PositionSystem::Caged}) {
        if (const auto reason = positionsUnavailable(system, scale, neckValue_)) {
            // Only CAGED is worth naming when it does not apply: the other two exclude each other.
            if (system != PositionSystem::Caged)
                continue;
            list_->addItem(toQString(positionSystemName(system)) + QStringLiteral(": not here"));
            const int row = list_->count() - 1;
            if (model)
                model->item(row)->setEnabled(false);
            list_->setItemData(row, toQString(*reason), Qt::ToolTipRole);
            // A disabled row still gets a nullopt entry, so row numbers and `items_` indices stay
            // equal.
            items_.push_back(std::nullopt);
            continue;
        }
        for (auto& position : scalePositions(scale, neckValue_, system, numbering())) {
            list_->addItem(toQString(positionChoiceText(position)));
            // The match is by system, start degree and shape rather than by row, because rows
            // shift when the numbering or the notes change.
            if (before && before->system == system && before->startDegree == position.startDegree &&
                before->shape == position.shape)
                chosen = list_->count() - 1;
            items_.push_back(std::move(position));
        }
    }
    // When nothing matched, `chosen` is still 0 and the whole neck is shown.
    list_->setCurrentIndex(chosen);
    sheet_->setEnabled(current().has_value());
}

std::optional<ScalePosition> PositionChoice::current() const
{
    const int item = list_->currentIndex();
    // Row 0 and any index outside `items_` (−1 for an empty combo) give nullopt; a disabled row
    // gives its stored nullopt.
    if (item <= 0 || item >= static_cast<int>(items_.size()))
        return std::nullopt;
    return items_[static_cast<std::size_t>(item)];
}

PositionMarks PositionChoice::marks(DisplayMode mode) const
{
    const auto position = current();
    // The whole neck gives marks with no places, but they still carry the mode and the dimming
    // flag.
    if (!position)
        return PositionMarks{mode, {}, dimOthers()};
    return positionMarks(*position, mode, dimOthers());
}

void PositionChoice::step(int direction)
{
    const int count = list_->count();
    int item = list_->currentIndex();
    for (int tries = 0; tries < count; ++tries) {
        // The double modulo wraps in both directions: from row 0 with direction −1 and 5 rows,
        // ((−1) % 5 + 5) % 5 = 4. Disabled rows are skipped, and the loop stops at row 0 or at a
        // real position, after at most `count` tries.
        item = ((item + direction) % count + count) % count;
        if (item == 0 || items_[static_cast<std::size_t>(item)])
            break;
    }
    choose(item);
}

void PositionChoice::choose(int item)
{
    // Choosing the row already shown changes nothing and emits nothing.
    if (item == list_->currentIndex())
        return;
    list_->setCurrentIndex(item);
}

bool PositionChoice::dimOthers() const { return dim_->isChecked(); }

void PositionChoice::setDimOthers(bool dim)
{
    // Setting the box from outside emits neither `dimOthersChanged` nor `changed`.
    const QSignalBlocker block(dim_);
    dim_->setChecked(dim);
}

PositionNumbering PositionChoice::numbering() const
{
    return neck_->isChecked() ? PositionNumbering::Neck : PositionNumbering::Root;
}

void PositionChoice::setNumbering(PositionNumbering numbering)
{
    {
        // The block ends before `fill` runs. The list is rebuilt for the new numbering, but
        // neither `numberingChanged` nor `changed` is emitted.
        const QSignalBlocker block(neck_);
        neck_->setChecked(numbering == PositionNumbering::Neck);
    }
    fill();
}

} // namespace fretlore
