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

const char* const kListStyle =
    "QComboBox { color: #e2e2e2; background: #16161a; border: 1px solid #3a3834; border-radius: 3px;"
    "  padding: 0px 4px; }"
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

    setFont(style::uiFont(10));
    // Four columns in the strip below the tuning list: the lists on top, each slider's caption
    // above it; the fourth column holds the pattern and the number of octaves.
    constexpr int kRowTop = 16;
    constexpr int kCaptionTop = 40;
    constexpr int kSliderTop = 54;
    struct Column {
        int x;
        int caption; // width of the caption beside a list
        int width;
    };
    constexpr Column kOutput{8, 56, 170};
    constexpr Column kInstrument{182, 70, 174};
    constexpr Column kPad{360, 76, 234};
    constexpr Column kRun{598, 98, 170};

    addLabel(QStringLiteral("Midi out:"), "outputCaption", kOutput.x, kRowTop + 2, kOutput.caption);
    outputs_ = addList("outputList", kOutput.x + kOutput.caption, kRowTop, kOutput.width - kOutput.caption);
    outputs_->addItems(outputs);
    addLabel(QStringLiteral("Instrument:"), "instrumentCaption", kInstrument.x, kRowTop + 2, kInstrument.caption);
    instruments_ = addList("instrumentList", kInstrument.x + kInstrument.caption, kRowTop,
                           kInstrument.width - kInstrument.caption);
    const QMetaEnum names = QMetaEnum::fromType<NotePlayer::Instrument>();
    for (int i = 0; i < kInstrumentCount; ++i)
        instruments_->addItem(QString::fromLatin1(names.valueToKey(i)));
    addLabel(QStringLiteral("Synth sound"), "synthSoundCaption", kPad.x, kRowTop + 2, kPad.caption);
    pads_ = addList("synthSoundList", kPad.x + kPad.caption, kRowTop, kPad.width - kPad.caption);
    for (const PadSound& pad : kPadSounds)
        pads_->addItem(toQString(pad.name));
    addLabel(QStringLiteral("Playing pattern:"), "patternCaption", kRun.x, kRowTop + 2, kRun.caption);
    patterns_ = addList("patternList", kRun.x + kRun.caption, kRowTop, kRun.width - kRun.caption);
    for (std::string_view name : kPlayPatternNames)
        patterns_->addItem(toQString(name));
    addLabel(QStringLiteral("Number of octaves:"), "octaveCaption", kRun.x, kCaptionTop + 6, kRun.caption + 16);
    octaves_ = addList("octaveList", kRun.x + kRun.caption + 16, kCaptionTop + 4, kRun.width - kRun.caption - 14);
    octaves_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});

    volumeCaption_ = addLabel(QString(), "volumeCaption", kOutput.x, kCaptionTop, kOutput.width);
    chordIntervalCaption_ = addLabel(QString(), "chordIntervalCaption", kInstrument.x, kCaptionTop, kInstrument.width);
    noteIntervalCaption_ = addLabel(QString(), "noteIntervalCaption", kPad.x, kCaptionTop, kPad.width);
    volume_ = addSlider("volumeSlider", 0, 127, kOutput.x, kSliderTop, kOutput.width - 8);
    chordInterval_ = addSlider("chordIntervalSlider", 0, 150, kInstrument.x, kSliderTop, kInstrument.width - 8);
    noteInterval_ = addSlider("noteIntervalSlider", 10, 150, kPad.x, kSliderTop, kPad.width - 8);

    // Beside the group's title: why nothing sounds, when an output cannot be opened.
    status_ = addLabel(QString(), "soundStatus", 120, 0, 650);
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
    label->setGeometry(x, y, width, 16);
    label->setFont(font());
    style::setTextColour(label, QColor(0xe2, 0xe2, 0xe2));
    return label;
}

QComboBox* SoundSettingsGroup::addList(const char* name, int x, int y, int width)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(x, y, width, 20);
    list->setFont(font());
    list->setStyleSheet(QLatin1String(kListStyle));
    list->setMaxVisibleItems(16);
    return list;
}

QSlider* SoundSettingsGroup::addSlider(const char* name, int minimum, int maximum, int x, int y, int width)
{
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(minimum, maximum);
    slider->setGeometry(x, y, width, 16);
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
