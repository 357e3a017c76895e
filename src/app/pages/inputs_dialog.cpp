/*
 * Builds a dialog with two combo boxes, one for the audio device and one for the MIDI source, and
 * a level meter fed from a live audio input while the dialog is shown. The constructor fills both
 * boxes from the listers and adds a "(not present)" row for a saved choice that is no longer
 * offered, so that the choice stays selected. Any change of either box emits chosen with both
 * current choices. An audio change while the dialog is visible restarts the meter on the new
 * device. The meter's input is made on show and dropped on hide and on destruction.
 */
#include "app/pages/inputs_dialog.h"

#include "listening/level.h"
#include "listening/qt/audio_input.h"
#include "listening/qt/level_meter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fretlore {

namespace {

// The MIDI list's first two rows; readable ports follow, their address as the item's data.
constexpr int kMidiOffRow = 0;
constexpr int kMidiPortOnlyRow = 1;

} // namespace

InputsDialog::InputsDialog(const QString& audioInput, const MidiInputChoice& midi, InputMaker makeInput,
                           Lister audioDevices, Lister midiPorts, QWidget* parent)
    : QDialog(parent), makeInput_(std::move(makeInput))
{
    setObjectName(QStringLiteral("inputsDialog"));
    setWindowTitle(QStringLiteral("Inputs"));
    auto* form = new QFormLayout;

    audio_ = new QComboBox(this);
    audio_->setObjectName(QStringLiteral("audioInputBox"));
    // The default row's data is an empty string, so audioInput() returns empty for it, which the
    // InputMaker takes as the system's default.
    audio_->addItem(QStringLiteral("System default"), QString());
    QString why;
    const QStringList devices = audioDevices(&why);
    for (const QString& name : devices)
        audio_->addItem(name, name);
    if (!audioInput.isEmpty() && audio_->findData(audioInput) < 0)
        audio_->addItem(QStringLiteral("%1 (not present)").arg(audioInput), audioInput);
    // std::max falls back to row 0, the default, when findData finds no row and returns -1.
    audio_->setCurrentIndex(std::max(0, audio_->findData(audioInput)));
    form->addRow(QStringLiteral("Audio input:"), audio_);

    meter_ = new listening::LevelMeter(this);
    form->addRow(QStringLiteral("Level:"), meter_);
    audioStatus_ = new QLabel(this);
    audioStatus_->setObjectName(QStringLiteral("audioInputStatus"));
    audioStatus_->setWordWrap(true);
    // A reason is shown only when the lister offered no device at all and said why.
    if (devices.isEmpty() && !why.isEmpty())
        audioStatus_->setText(QStringLiteral("No audio input: %1.").arg(why));
    form->addRow(QString(), audioStatus_);

    midi_ = new QComboBox(this);
    midi_->setObjectName(QStringLiteral("midiInputBox"));
    midi_->addItem(QStringLiteral("Off"));
    midi_->addItem(QStringLiteral("\"Fretlore input\" (connect any device to it)"));
    QString midiWhy;
    const QStringList ports = midiPorts(&midiWhy);
    for (const QString& port : ports)
        midi_->addItem(QStringLiteral("From %1").arg(port), port.section(u' ', 0, 0));
    switch (midi.kind) {
    case MidiInputChoice::Kind::Off:
        midi_->setCurrentIndex(kMidiOffRow);
        break;
    case MidiInputChoice::Kind::PortOnly:
        midi_->setCurrentIndex(kMidiPortOnlyRow);
        break;
    case MidiInputChoice::Kind::From:
        // A saved port that is not offered now is added as its own row, so the findData below
        // always finds a row.
        if (midi_->findData(midi.from) < 0)
            midi_->addItem(QStringLiteral("From %1 (not present)").arg(midi.from), midi.from);
        midi_->setCurrentIndex(midi_->findData(midi.from));
        break;
    }
    form->addRow(QStringLiteral("MIDI input:"), midi_);
    midiStatus_ = new QLabel(this);
    midiStatus_->setObjectName(QStringLiteral("midiInputStatus"));
    midiStatus_->setWordWrap(true);
    midiStatus_->setText(ports.isEmpty() && !midiWhy.isEmpty()
                             ? QStringLiteral("No MIDI ports: %1.").arg(midiWhy)
                             : QStringLiteral("Notes held on the MIDI input are shown above the neck, and on it "
                                              "on the Find Chord page."));
    form->addRow(QString(), midiStatus_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(460);

    // Connected only after both boxes have their first rows set, so building the dialog emits no
    // chosen.
    connect(audio_, &QComboBox::currentIndexChanged, this, [this] {
        emit chosen(this->audioInput(), midiInput());
        // While the dialog is hidden no input is held; the next showEvent starts the meter on
        // whatever device is chosen then.
        if (isVisible()) {
            stopMeter();
            startMeter();
        }
    });
    connect(midi_, &QComboBox::currentIndexChanged, this, [this] { emit chosen(this->audioInput(), midiInput()); });
}

// The input is stopped before the unique_ptr destroys it with the dialog.
InputsDialog::~InputsDialog() { stopMeter(); }

QString InputsDialog::audioInput() const { return audio_->currentData().toString(); }

MidiInputChoice InputsDialog::midiInput() const
{
    const int row = midi_->currentIndex();
    // Row -1 (no current item) is also treated as the Off row and gives a default MidiInputChoice.
    if (row <= kMidiOffRow)
        return {};
    if (row == kMidiPortOnlyRow)
        return {MidiInputChoice::Kind::PortOnly, {}};
    return {MidiInputChoice::Kind::From, midi_->currentData().toString()};
}

void InputsDialog::showEvent(QShowEvent* event)
{
    // The base show runs first, so the dialog is visible when the meter starts.
    QDialog::showEvent(event);
    startMeter();
}

void InputsDialog::hideEvent(QHideEvent* event)
{
    // The device is released before the base hide runs.
    stopMeter();
    QDialog::hideEvent(event);
}

void InputsDialog::startMeter()
{
    // Without a maker there is no meter input; the meter stays still and input_ stays empty.
    if (!makeInput_)
        return;
    // A fresh input for the name chosen at this moment; assigning to input_ releases any previous
    // one.
    input_ = makeInput_(audioInput());
    // The meter is the context object, so the connection ends when the meter or the input is
    // destroyed; each block of samples becomes one level in dB.
    connect(input_.get(), &listening::AudioInput::samplesArrived, meter_,
            [this](const std::vector<float>& samples, int) { meter_->setLevel(listening::levelDb(samples)); });
    QString why;
    // On success the status line is cleared; on failure it shows why and the meter is set to no
    // level rather than keeping its last one.
    if (input_->start(&why)) {
        audioStatus_->clear();
    } else {
        audioStatus_->setText(QStringLiteral("No audio input: %1.").arg(why));
        meter_->setLevel(std::nullopt);
    }
}

void InputsDialog::stopMeter()
{
    // The input is stopped before it is released; with no input, only the reset runs.
    if (input_)
        input_->stop();
    input_.reset();
}

} // namespace fretlore
