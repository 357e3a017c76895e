#include "app/pages/sound_settings_group.h"

#include "app/playback.h"
#include "chords/playback.h"
#include "fretboard/drawing_state.h"
#include "sound/instruments.h"
#include "support/qt_text.h"
#include "widgets/page_style.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace fretlore {

namespace {

const char* const kListStyle =
    // combobox-popup: 0 makes the list a scrolling drop-down that keeps to the visible item count;
    // the style's own popup would open the 112 instruments as tall as the screen.
    "QComboBox { color: #e2e2e2; background: #16161a; border: 1px solid #3a3834; border-radius: 3px;"
    "  padding: 0px 2px 0px 4px; combobox-popup: 0; }"
    "QComboBox:hover { border-color: #d99a3e; }"
    // Where Tab has put the focus.
    "QComboBox:focus { border-color: #ffc86a; }"
    "QComboBox::drop-down { width: 14px; border: none; }"
    "QComboBox QAbstractItemView { color: #e2e2e2; background: #16161a; selection-background-color: #5a3c10; }";

const char* const kSliderStyle =
    "QSlider::groove:horizontal { height: 4px; background: #2a2a2e; border: 1px solid #3a3834; border-radius: 2px; }"
    "QSlider::sub-page:horizontal { background: #c87416; border-radius: 2px; }"
    "QSlider::handle:horizontal { width: 12px; margin: -5px 0; border-radius: 6px; border: 1px solid #ffdfa0;"
    "  background: qradialgradient(cx:0.5, cy:0.5, radius:0.6, fx:0.4, fy:0.35, stop:0 #ffe2a0, stop:1 #c87416); }"
    "QSlider:focus { border: 1px solid #ffc86a; border-radius: 3px; }";

// A drop-down list in the page's dark style, with a narrow arrow of its own so that long names keep
// their room.
class DarkList : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QComboBox::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? QColor(0xff, 0xc2, 0x5a) : QColor(0x6a, 0x66, 0x60));
        const QPointF centre(width() - 8.5, height() / 2.0 + 0.5);
        painter.drawPolygon(QPolygonF{centre + QPointF(-3.5, -2), centre + QPointF(3.5, -2), centre + QPointF(0, 2.5)});
    }
};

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
    // Captions and lists are made here and placed by placeControls() once the group has its width.
    outputCaption_ = addLabel(QStringLiteral("Midi out:"), "outputCaption");
    outputs_ = addList("outputList");
    outputs_->addItems(outputs);
    instrumentCaption_ = addLabel(QStringLiteral("Instrument:"), "instrumentCaption");
    instruments_ = addList("instrumentList");
    for (int i = 0; i < kInstrumentCount; ++i)
        instruments_->addItem(toQString(sound::instrumentName(i)));
    padCaption_ = addLabel(QStringLiteral("Synth sound"), "synthSoundCaption");
    pads_ = addList("synthSoundList");
    for (const PadSound& pad : kPadSounds)
        pads_->addItem(toQString(pad.name));
    patternCaption_ = addLabel(QStringLiteral("Playing pattern:"), "patternCaption");
    patterns_ = addList("patternList");
    for (std::string_view name : kPlayPatternNames)
        patterns_->addItem(toQString(name));
    octaveCaption_ = addLabel(QStringLiteral("Number of octaves:"), "octaveCaption");
    octaves_ = addList("octaveList");
    octaves_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});

    volumeCaption_ = addLabel(QString(), "volumeCaption");
    chordIntervalCaption_ = addLabel(QString(), "chordIntervalCaption");
    noteIntervalCaption_ = addLabel(QString(), "noteIntervalCaption");
    volume_ = addSlider("volumeSlider", 0, 127);
    chordInterval_ = addSlider("chordIntervalSlider", 0, 150);
    noteInterval_ = addSlider("noteIntervalSlider", 10, 150);

    // Beside the group's title: why nothing sounds, when an output cannot be opened.
    status_ = addLabel(QString(), "soundStatus");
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

QLabel* SoundSettingsGroup::addLabel(const QString& text, const char* name)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setFont(font());
    style::setTextColour(label, QColor(0xe2, 0xe2, 0xe2));
    return label;
}

QComboBox* SoundSettingsGroup::addList(const char* name)
{
    auto* list = new DarkList(this);
    list->setObjectName(QLatin1String(name));
    list->setFont(font());
    list->setStyleSheet(QLatin1String(kListStyle));
    list->setMaxVisibleItems(kMaxVisibleRows);
    return list;
}

QSlider* SoundSettingsGroup::addSlider(const char* name, int minimum, int maximum)
{
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(minimum, maximum);
    slider->setStyleSheet(QLatin1String(kSliderStyle));
    slider->installEventFilter(this);
    return slider;
}

void SoundSettingsGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    placeControls();
}

void SoundSettingsGroup::placeControls()
{
    // Two rows: the lists with their captions beside them, then each slider under its caption. The
    // pattern and the number of octaves stand on their own at the right end of both rows.
    constexpr int kMargin = 8;
    constexpr int kGap = 10;
    constexpr int kListRow = 16;
    constexpr int kCaptionRow = 40;
    constexpr int kSliderRow = 54;
    constexpr int kListHeight = 20;
    constexpr int kLineHeight = 16;
    constexpr int kListFrame = 26; // the padding, the frame and the arrow around a list's text
    // Measured in the fonts the captions and lists are drawn in.
    const auto textWidth = [](QLabel* label) {
        label->ensurePolished();
        return label->fontMetrics().horizontalAdvance(label->text()) + 6;
    };
    // Room for the longest item, the padding and the arrow.
    const auto contentWidth = [](QComboBox* list) {
        list->ensurePolished();
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
        return widest + kListFrame;
    };
    const int right = width() - kMargin;

    // Both lists end at the right margin, each caption just before its list.
    const int patternWidth = contentWidth(patterns_);
    const int octaveWidth = contentWidth(octaves_);
    const int runLeft =
        std::min(right - patternWidth - textWidth(patternCaption_), right - octaveWidth - textWidth(octaveCaption_));
    patterns_->setGeometry(right - patternWidth, kListRow, patternWidth, kListHeight);
    patternCaption_->setGeometry(right - patternWidth - textWidth(patternCaption_), kListRow + 2,
                                 textWidth(patternCaption_), kLineHeight);
    octaves_->setGeometry(right - octaveWidth, kCaptionRow + 4, octaveWidth, kListHeight);
    octaveCaption_->setGeometry(right - octaveWidth - textWidth(octaveCaption_), kCaptionRow + 6,
                                textWidth(octaveCaption_), kLineHeight);

    // The three lists share what is left: each gets at least the room of its usual item (the first
    // output, the nylon guitar, the warm pad), and what remains goes to those with longer names, in
    // proportion to what they lack. The drop-down shows every name whole.
    const auto itemWidth = [](QComboBox* list, int item) {
        return list->fontMetrics().horizontalAdvance(list->itemText(item)) + kListFrame;
    };
    struct Pair {
        QLabel* caption;
        QComboBox* list;
        int least;
        int most;
    };
    Pair pairs[] = {
        {outputCaption_, outputs_, itemWidth(outputs_, 0), std::min(contentWidth(outputs_), 260)},
        {instrumentCaption_, instruments_, itemWidth(instruments_, SoundSettings{}.instrument),
         contentWidth(instruments_)},
        {padCaption_, pads_, itemWidth(pads_, 0), contentWidth(pads_)},
    };
    int room = runLeft - kGap - kMargin - 2 * kGap;
    int least = 0;
    int lacking = 0;
    for (Pair& pair : pairs) {
        pair.most = std::max(pair.most, pair.least);
        room -= textWidth(pair.caption);
        least += pair.least;
        lacking += pair.most - pair.least;
    }
    int x = kMargin;
    for (const Pair& pair : pairs) {
        int listWidth = pair.least;
        if (room < least)
            listWidth = pair.least * std::max(room, 0) / std::max(least, 1);
        else if (room < least + lacking)
            listWidth += (pair.most - pair.least) * (room - least) / std::max(lacking, 1);
        else
            listWidth = pair.most;
        const int caption = textWidth(pair.caption);
        pair.caption->setGeometry(x, kListRow + 2, caption, kLineHeight);
        pair.list->setGeometry(x + caption, kListRow, listWidth, kListHeight);
        pair.list->view()->setMinimumWidth(std::min(contentWidth(pair.list), 400));
        x += caption + listWidth + kGap;
    }

    // The sliders: each as wide as its longest caption needs, the note interval takes the rest.
    volumeCaption_->ensurePolished();
    const QFontMetrics captions = volumeCaption_->fontMetrics();
    const int volumeWidth = captions.horizontalAdvance(volumeText(127)) + 40;
    const int chordWidth = captions.horizontalAdvance(chordIntervalText(0)) + 16;
    const int noteLeft = kMargin + volumeWidth + kGap + chordWidth + kGap;
    const int noteWidth = runLeft - kGap - noteLeft;
    volumeCaption_->setGeometry(kMargin, kCaptionRow, volumeWidth, kLineHeight);
    volume_->setGeometry(kMargin, kSliderRow, volumeWidth - 8, kLineHeight);
    chordIntervalCaption_->setGeometry(kMargin + volumeWidth + kGap, kCaptionRow, chordWidth, kLineHeight);
    chordInterval_->setGeometry(kMargin + volumeWidth + kGap, kSliderRow, chordWidth - 8, kLineHeight);
    noteIntervalCaption_->setGeometry(noteLeft, kCaptionRow, noteWidth, kLineHeight);
    noteInterval_->setGeometry(noteLeft, kSliderRow, noteWidth - 8, kLineHeight);

    // Beside the group's title.
    const int titleEnd = fontMetrics().horizontalAdvance(title()) + 24;
    status_->setGeometry(titleEnd, 0, right - titleEnd, kLineHeight);
}

bool SoundSettingsGroup::onOptionsPage() const { return optionsShown_ && optionsShown_(); }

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
        if (onOptionsPage() && showsNoteRun(state_.display.mode))
            playback_.play();
    });
    connect(octaves_, &QComboBox::currentIndexChanged, this, [this](int item) {
        sound_.octaves = item;
        if (onOptionsPage() && showsNoteRun(state_.display.mode))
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
        if (watched == volume_ || (watched == chordInterval_ && showsVoicing(mode)) ||
            (watched == noteInterval_ && (showsNoteRun(state_.display.mode) || mode == DisplayMode::SelectedNotes))) {
            // After the slider has taken the release and its last position.
            QMetaObject::invokeMethod(&playback_, &Playback::play, Qt::QueuedConnection);
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace fretlore
