/*
 * Builds the own-tuning dialog from a starting tuning and reads a Tuning back out of its controls.
 * The constructor makes a note list and an octave list for each string the start tuning has, and
 * keeps slots_, notes_, octaves_ and chosen_ in step by index. tuning() joins the notes into text
 * for Tuning::parse and applies the chosen octaves on top. follow() runs after each change to
 * relabel the octave lists from that tuning and to allow OK only for a good name.
 */
#include "app/pages/own_tuning_dialog.h"

#include "music/own_tunings.h"
#include "music/pitch.h"
#include "support/qt_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fretlore {

OwnTuningDialog::OwnTuningDialog(const Tuning& start, const QString& name, QWidget* parent)
    : QDialog(parent), name_(new QLineEdit(name, this)), problem_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("ownTuningDialog"));
    setWindowTitle(QStringLiteral("Tuning of one's own"));
    name_->setObjectName(QStringLiteral("tuningNameEdit"));
    name_->setMaxLength(kLongestTuningName);
    name_->setAccessibleName(QStringLiteral("Name"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), name_);
    // Slots with no open note get no row, so position i in the vectors means slots_[i], not slot
    // i+1.
    for (int slot = 1; slot <= kStringSlots; ++slot) {
        const auto& open = start.open(slot);
        if (!open)
            continue;
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("stringNote%1").arg(slot));
        for (int index = 1; index <= 12; ++index)
            box->addItem(toQString(pitch::sharpName(index)));
        // Note indexes run from 1 to 12 and the list starts at 0, so index 1 selects the first
        // name.
        box->setCurrentIndex(open->index() - 1);
        box->setAccessibleName(QStringLiteral("String %1").arg(slot));
        auto* octave = new QComboBox(this);
        octave->setObjectName(QStringLiteral("stringOctave%1").arg(slot));
        for (int o = kLowestOpenOctave; o <= kHighestOpenOctave; ++o)
            octave->addItem(QString(), o);
        octave->setAccessibleName(QStringLiteral("String %1 octave").arg(slot));
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(octave, 1);
        form->addRow(QStringLiteral("String %1").arg(slot), row);
        slots_.push_back(slot);
        notes_.push_back(box);
        octaves_.push_back(octave);
        // A string the starting tuning already tunes off the chain keeps its octave.
        chosen_.push_back(start.openOctave(slot) != start.chainOctave(slot) ? std::optional<int>(start.openOctave(slot))
                                                                            : std::nullopt);
        connect(box, &QComboBox::currentIndexChanged, this, &OwnTuningDialog::follow);
        // activated fires only on a user's choice, so follow() setting the index does not count as
        // a choice. The lambda keeps this row's position in chosen_.
        connect(octave, &QComboBox::activated, this, [this, i = chosen_.size() - 1](int index) {
            chosen_[i] = octaves_[i]->itemData(index).toInt();
            follow();
        });
    }
    problem_->setObjectName(QStringLiteral("tuningProblem"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(name_, &QLineEdit::textChanged, this, &OwnTuningDialog::follow);
    follow();
}

QString OwnTuningDialog::name() const { return name_->text(); }

Tuning OwnTuningDialog::tuning() const
{
    std::array<std::string, kStringSlots> entries;
    // Slots without a row stay "x" in the comma-joined text, which has one entry per slot starting
    // at slot 1.
    entries.fill("x");
    for (std::size_t i = 0; i < slots_.size(); ++i)
        entries[static_cast<std::size_t>(slots_[i] - 1)] = notes_[i]->currentText().toStdString();
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : ",") + entry;
    Tuning tuning = Tuning::parse(text);
    // Octaves the player chose replace the ones parse worked out; other strings keep the parsed
    // octave.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (chosen_[i])
            tuning.setOpenOctave(slots_[i], *chosen_[i]);
    return tuning;
}

void OwnTuningDialog::follow()
{
    const Tuning now = tuning();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        QComboBox* octave = octaves_[i];
        const QString note = notes_[i]->currentText();
        for (int item = 0; item < octave->count(); ++item)
            octave->setItemText(item, note + QString::number(playerOctave(octave->itemData(item).toInt())));
        // Selects the item whose data matches the octave now in effect, so a string with no chosen
        // octave moves with its note.
        octave->setCurrentIndex(octave->findData(now.openOctave(slots_[i])));
    }
    const std::string reason = badTuningName(name_->text().toStdString());
    problem_->setText(toQString(reason));
    // badTuningName gives an empty text for an acceptable name; any other text is shown and keeps
    // OK disabled.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(reason.empty());
}

} // namespace fretlore
