#include "app/pages/sound_settings_group.h"

#include "app/playback.h"
#include "chords/playback.h"
#include "fretboard/drawing_state.h"
#include "sound/qt/note_player.h"
#include "support/qt_text.h"
#include "widgets/page_style.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace fretlore {

namespace {

constexpr int kColumnWidth = 250;

const char* const kListStyle =
    "QComboBox { color: #e2e2e2; background: #16161a; border: 1px solid #3a3834; border-radius: 3px;"
    "  padding: 1px 6px; }"
    "QComboBox:hover { border-color: #d99a3e; }"
    "QComboBox QAbstractItemView { color: #e2e2e2; background: #16161a; selection-background-color: #5a3c10; }";

const char* const kSliderStyle =
    "QSlider::groove:horizontal { height: 4px; background: #2a2a2e; border: 1px solid #3a3834; border-radius: 2px; }"
    "QSlider::sub-page:horizontal { background: #c87416; border-radius: 2px; }"
    "QSlider::handle:horizontal { width: 12px; margin: -5px 0; border-radius: 6px; border: 1px solid #ffdfa0;"
    "  background: qradialgradient(cx:0.5, cy:0.5, radius:0.6, fx:0.4, fy:0.35, stop:0 #ffe2a0, stop:1 #c87416); }";

} // namespace

QString SoundSettingsGroup::volumeText(int position) { return QStringLiteral("Volume  %1").arg(position); }

QString SoundSettingsGroup::chordIntervalText(int position)
{
    return QStringLiteral("Chord notes interval   %1ms").arg(1500 - 10 * position);
}

QString SoundSettingsGroup::noteIntervalText(int position)
{
    return QStringLiteral("Scale & arpeggio notes interval  %1ms").arg(1600 - 10 * position);
}

SoundSettingsGroup::SoundSettingsGroup(const DrawingState& state, SoundSettings& sound, Playback& playback,
                                       const QStringList& outputs, QWidget* parent)
    : QGroupBox(QStringLiteral("Sound settings"), parent), state_(state), sound_(sound), playback_(playback)
{
    setObjectName(QStringLiteral("soundSettingsGroup"));

    // First row: where the sound goes and what it sounds like.
    addLabel(QStringLiteral("Midi out:"), "outputCaption", 10, 22, 70);
    outputs_ = addList("outputList", 80, 20, 170);
    outputs_->addItems(outputs);
    addLabel(QStringLiteral("Instrument:"), "instrumentCaption", 10 + kColumnWidth + 10, 22, 80);
    instruments_ = addList("instrumentList", 10 + kColumnWidth + 90, 20, 170);
    const QMetaEnum names = QMetaEnum::fromType<NotePlayer::Instrument>();
    for (int i = 0; i < kInstrumentCount; ++i)
        instruments_->addItem(QString::fromLatin1(names.valueToKey(i)));
    addLabel(QStringLiteral("Synth sound"), "synthSoundCaption", 10 + 2 * (kColumnWidth + 10), 22, 80);
    pads_ = addList("synthSoundList", 10 + 2 * (kColumnWidth + 10) + 80, 20, 170);
    for (const PadSound& pad : kPadSounds)
        pads_->addItem(toQString(pad.name));

    // Second row: the three sliders under their captions.
    volumeCaption_ = addLabel(QString(), "volumeCaption", 10, 48, kColumnWidth);
    chordIntervalCaption_ = addLabel(QString(), "chordIntervalCaption", 10 + kColumnWidth + 10, 48, kColumnWidth);
    noteIntervalCaption_ = addLabel(QString(), "noteIntervalCaption", 10 + 2 * (kColumnWidth + 10), 48, kColumnWidth);
    volume_ = addSlider("volumeSlider", 0, 127, 10, 66);
    chordInterval_ = addSlider("chordIntervalSlider", 0, 150, 10 + kColumnWidth + 10, 66);
    noteInterval_ = addSlider("noteIntervalSlider", 10, 150, 10 + 2 * (kColumnWidth + 10), 66);

    // Third row: how a scale or an arpeggio runs.
    addLabel(QStringLiteral("Playing pattern:"), "patternCaption", 10, 90, 110);
    patterns_ = addList("patternList", 120, 88, 130);
    for (std::string_view name : kPlayPatternNames)
        patterns_->addItem(toQString(name));
    addLabel(QStringLiteral("Number of octaves:"), "octaveCaption", 10 + kColumnWidth + 10, 90, 130);
    octaves_ = addList("octaveList", 10 + kColumnWidth + 140, 88, 110);
    octaves_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    status_ = addLabel(QString(), "soundStatus", 10 + 2 * (kColumnWidth + 10), 84, kColumnWidth);
    status_->setWordWrap(true);
    status_->setFont(style::uiFont(10));
    style::setTextColour(status_, QColor(0xff, 0x8a, 0x6a));

    // The stored choices, without replaying anything.
    outputs_->setCurrentIndex(std::clamp(sound_.deviceItem, 0, std::max(0, int(outputs_->count()) - 1)));
    instruments_->setCurrentIndex(std::clamp(sound_.instrument, 0, kInstrumentCount - 1));
    pads_->setCurrentIndex(std::clamp(sound_.pad, 0, kPadCount - 1));
    volume_->setValue(sound_.volume);
    chordInterval_->setValue(sound_.chordInterval);
    noteInterval_->setValue(sound_.noteInterval);
    patterns_->setCurrentIndex(std::clamp(sound_.pattern, 0, 3));
    octaves_->setCurrentIndex(std::clamp(sound_.octaves, 0, 2));
    volumeCaption_->setText(volumeText(volume_->value()));
    chordIntervalCaption_->setText(chordIntervalText(chordInterval_->value()));
    noteIntervalCaption_->setText(noteIntervalText(noteInterval_->value()));

    connectHandlers();
}

QLabel* SoundSettingsGroup::addLabel(const QString& text, const char* name, int x, int y, int width)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(x, y, width, 18);
    style::setTextColour(label, QColor(0xe2, 0xe2, 0xe2));
    return label;
}

QComboBox* SoundSettingsGroup::addList(const char* name, int x, int y, int width)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(x, y, width, 22);
    list->setStyleSheet(QLatin1String(kListStyle));
    list->setMaxVisibleItems(16);
    return list;
}

QSlider* SoundSettingsGroup::addSlider(const char* name, int minimum, int maximum, int x, int y)
{
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(minimum, maximum);
    slider->setGeometry(x, y, kColumnWidth - 10, 18);
    slider->setStyleSheet(QLatin1String(kSliderStyle));
    slider->installEventFilter(this);
    return slider;
}

bool SoundSettingsGroup::onOptionsPage() const { return state_.page == Page::Options; }

bool SoundSettingsGroup::showsNoteRun() const
{
    return state_.display.mode == DisplayMode::Scales || state_.display.mode == DisplayMode::Arpeggios;
}

void SoundSettingsGroup::connectHandlers()
{
    connect(outputs_, &QComboBox::currentIndexChanged, this, [this](int item) {
        sound_.device = outputs_->itemText(item);
        const bool ok = playback_.setDeviceItem(item);
        if (ok)
            status_->clear();
        if (ok && onOptionsPage())
            playback_.play();
    });
    connect(&playback_, &Playback::deviceProblem, status_, &QLabel::setText);
    connect(instruments_, &QComboBox::currentIndexChanged, this, [this](int item) {
        playback_.setInstrument(item);
        if (onOptionsPage())
            playback_.play();
    });
    connect(pads_, &QComboBox::currentIndexChanged, this, [this](int item) {
        sound_.pad = item;
        if (onOptionsPage())
            playback_.synthPad();
    });
    connect(patterns_, &QComboBox::currentIndexChanged, this, [this](int item) {
        sound_.pattern = item;
        if (onOptionsPage() && showsNoteRun())
            playback_.play();
    });
    connect(octaves_, &QComboBox::currentIndexChanged, this, [this](int item) {
        sound_.octaves = item;
        if (onOptionsPage() && showsNoteRun())
            playback_.play();
    });
    connect(volume_, &QSlider::valueChanged, this, [this](int position) {
        playback_.setVolume(position);
        volumeCaption_->setText(volumeText(position));
    });
    connect(chordInterval_, &QSlider::valueChanged, this, [this](int position) {
        sound_.chordInterval = position;
        chordIntervalCaption_->setText(chordIntervalText(position));
    });
    connect(noteInterval_, &QSlider::valueChanged, this, [this](int position) {
        sound_.noteInterval = position;
        noteIntervalCaption_->setText(noteIntervalText(position));
    });
}

bool SoundSettingsGroup::eventFilter(QObject* watched, QEvent* event)
{
    // A press on a slider silences the current sound; the release previews the new setting.
    if (event->type() == QEvent::MouseButtonPress) {
        playback_.stop();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const DisplayMode mode = state_.display.mode;
        const bool chord = mode == DisplayMode::Chord || mode == DisplayMode::FinderChord;
        if (watched == volume_ || (watched == chordInterval_ && chord) ||
            (watched == noteInterval_ && (showsNoteRun() || mode == DisplayMode::SelectedNotes))) {
            // After the slider has taken the release and its last position.
            QMetaObject::invokeMethod(&playback_, &Playback::play, Qt::QueuedConnection);
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace fretlore
