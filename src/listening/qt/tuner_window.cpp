/*
 * Shows the pitch heard against the strings of the main window's neck. PitchListener frames from
 * the owned input reach heard(), which moves the needle, sets the note and string labels, and
 * ticks or unticks a string once SteadyNote reports the note held. The neck is read again through
 * neck_ on show and on every frame; when it changes, the ticks are cleared and the rows are
 * rebuilt. Showing the window starts the input and closing it stops it, and the A4 spin box and
 * setReference keep a4_, steady_ and the keep_ callback in step.
 */
#include "listening/qt/tuner_window.h"

#include "fretboard/model.h"
#include "listening/strings.h"
#include "listening/tone.h"
#include "widgets/page_style.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace fretlore::listening {

namespace {

const QColor kInTuneColour(0x5a, 0xd6, 0x5a);
const QColor kOutColour(0xff, 0xc2, 0x5a);
// After this many frames without a pitch (0.5 s) the reading clears.
constexpr int kClearAfterFrames = 50;

QString centsText(double cents)
{
    // Rounds to a tenth; a value such as -0.04 rounds to -0.0, which compares equal to 0.0 and so
    // prints as "+0.0 cents" rather than "-0.0 cents". 12.34 gives "+12.3 cents".
    const double rounded = std::round(cents * 10.0) / 10.0;
    return QString::asprintf("%+.1f cents", rounded == 0.0 ? 0.0 : rounded);
}

} // namespace

TunerNeedle::TunerNeedle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tunerNeedle"));
    setMinimumSize(320, 130);
}

void TunerNeedle::setCents(std::optional<double> cents)
{
    // Clamped so that an off-scale reading pins the needle at the end of the scale.
    if (cents)
        cents = std::clamp(*cents, -50.0, 50.0);
    // Repaints only on a real change, which matters because frames arrive many times a second.
    if (cents != cents_) {
        cents_ = cents;
        update();
    }
}

void TunerNeedle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x10, 0x10, 0x12));
    const QPointF centre(width() / 2.0, height() - 18.0);
    const double radius = std::min(width() / 2.0 - 24.0, height() - 44.0);
    // 0 cents points straight up (pi/2); ±50 cents turn 60 degrees either way, so +50 gives pi/6,
    // pointing right.
    const auto angleOf = [](double cents) { return std::numbers::pi / 2 - cents / 50.0 * (std::numbers::pi / 3); };
    const auto at = [&](double cents, double r) {
        const double a = angleOf(cents);
        // Screen y grows downward, so the sine is subtracted to draw the arc above the centre.
        return QPointF(centre.x() + r * std::cos(a), centre.y() - r * std::sin(a));
    };
    // The green zone of ±3 cents, then the scale every 10 cents.
    QPainterPath zone;
    zone.moveTo(at(-kInTuneCents, radius * 0.72));
    zone.lineTo(at(-kInTuneCents, radius));
    zone.lineTo(at(kInTuneCents, radius));
    zone.lineTo(at(kInTuneCents, radius * 0.72));
    zone.closeSubpath();
    p.fillPath(zone, QColor(0x2a, 0x5a, 0x2a));
    p.setFont(style::uiFont(10));
    for (int c = -50; c <= 50; c += 5) {
        // Ticks every 5 cents; every 10 cents they are thicker and reach further in.
        const bool major = c % 10 == 0;
        p.setPen(QPen(QColor(0xb0, 0xb0, 0xb4), major ? 2.0 : 1.0));
        p.drawLine(at(c, radius * (major ? 0.86 : 0.92)), at(c, radius));
        if (major && c % 25 != 5) {
            const QPointF label = at(c, radius + 11);
            p.drawText(QRectF(label.x() - 16, label.y() - 8, 32, 16), Qt::AlignCenter,
                       c > 0 ? QStringLiteral("+%1").arg(c) : QString::number(c));
        }
    }
    if (cents_) {
        const bool inTune = std::fabs(*cents_) <= kInTuneCents;
        p.setPen(QPen(inTune ? kInTuneColour : kOutColour, 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, at(*cents_, radius * 0.95));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x60, 0x60, 0x66));
    p.drawEllipse(centre, 6, 6);
}

TunerWindow::TunerWindow(NeckSource neck, std::unique_ptr<AudioInput> input, double a4, KeepReference keep,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), neck_(std::move(neck)), input_(std::move(input)), a4_(a4), keep_(std::move(keep)),
      steady_(a4)
{
    setObjectName(QStringLiteral("tunerWindow"));
    setWindowTitle(QStringLiteral("Fretlore tuner"));
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));
    setFont(style::uiFont(12));
    setStyleSheet(QStringLiteral("QWidget { color: #e2e2e2; } QDoubleSpinBox { background: #1a1a1a; border: 1px "
                                 "solid #4a4a4a; padding: 1px 4px; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* top = new QHBoxLayout;
    note_ = new QLabel(QStringLiteral("–"), this);
    note_->setObjectName(QStringLiteral("tunerNote"));
    note_->setFont(style::uiFont(30, QFont::Bold));
    note_->setMinimumWidth(110);
    string_ = new QLabel(this);
    string_->setObjectName(QStringLiteral("tunerString"));
    string_->setFont(style::uiFont(14));
    top->addWidget(note_);
    top->addWidget(string_, 1);
    layout->addLayout(top);
    needle_ = new TunerNeedle(this);
    layout->addWidget(needle_, 1);

    // Lowest string on the left, as a player reads a tuner.
    auto* strings = new QHBoxLayout;
    // The condition decrements i after testing it, so the loop visits indices 6 down to 0; i + 1
    // is the slot number used in the object name.
    for (std::size_t i = rows_.size(); i-- > 0;) {
        rows_[i] = new QLabel(this);
        rows_[i]->setObjectName(QStringLiteral("tunerString%1").arg(i + 1));
        rows_[i]->setAlignment(Qt::AlignCenter);
        rows_[i]->setFont(style::uiFont(13));
        strings->addWidget(rows_[i]);
    }
    layout->addLayout(strings);

    auto* bottom = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("tunerStatus"));
    status_->setWordWrap(true);
    bottom->addWidget(status_, 1);
    bottom->addWidget(new QLabel(QStringLiteral("A4 ="), this));
    reference_ = new QDoubleSpinBox(this);
    reference_->setObjectName(QStringLiteral("tunerReference"));
    reference_->setRange(kLowestA4, kHighestA4);
    reference_->setDecimals(1);
    reference_->setSuffix(QStringLiteral(" Hz"));
    reference_->setValue(a4);
    bottom->addWidget(reference_);
    layout->addLayout(bottom);
    // Hand edits update the tuner and are also passed to keep_; calls to setReference from outside
    // reach keep_ through this same signal when the value changes.
    connect(reference_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        setReference(value);
        if (keep_)
            keep_(value);
    });

    listener_ = new PitchListener(input_.get(), this);
    connect(listener_, &PitchListener::framed, this, &TunerWindow::heard);
    shownNeck_ = neck_();
    refreshRows();
    resize(580, 380);
}

TunerWindow::~TunerWindow() = default;

void TunerWindow::setReference(double a4)
{
    // Clamped to the spin box's range, so the spin box can show the same value.
    a4_ = std::clamp(a4, kLowestA4, kHighestA4);
    steady_.setReference(a4_);
    // Setting the value emits valueChanged, which calls back into setReference; the equality check
    // ends that round trip.
    if (reference_->value() != a4_)
        reference_->setValue(a4_);
}

void TunerWindow::followMainWindow()
{
    const Neck neck = neck_();
    if (neck == shownNeck_)
        return;
    shownNeck_ = neck;
    // Ticks belong to the strings of the old neck, so all of them are cleared.
    inTune_.fill(false);
    refreshRows();
}

void TunerWindow::refreshRows()
{
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        QLabel* row = rows_[static_cast<std::size_t>(slot - 1)];
        const bool present = shownNeck_.hasString(slot);
        row->setVisible(present);
        if (!present)
            continue;
        // Each row shows the note the string sounds with the neck's capo.
        const int number = soundedNumber(shownNeck_, slot, shownNeck_.capo());
        const bool ticked = inTune_[static_cast<std::size_t>(slot - 1)];
        row->setText(QStringLiteral("%1\n%2 %3")
                         .arg(slot)
                         .arg(QString::fromStdString(noteName(number)))
                         .arg(ticked ? QStringLiteral("✓") : QStringLiteral("·")));
        row->setStyleSheet(ticked ? QStringLiteral("color: #5ad65a;") : QString());
    }
}

void TunerWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followMainWindow();
    // Guards against a second start when the window is shown again while still listening.
    if (!listening_)
        startListening();
}

void TunerWindow::closeEvent(QCloseEvent* event)
{
    if (listening_)
        input_->stop();
    listening_ = false;
    QWidget::closeEvent(event);
}

void TunerWindow::startListening()
{
    QString why;
    // Both are reset so that timing and the held note do not carry over from an earlier listening
    // session.
    listener_->restart();
    steady_.reset();
    listening_ = input_->start(&why);
    status_->setText(listening_ ? QStringLiteral("Listening. Play one string at a time.")
                                : QStringLiteral("No audio input is available: %1.").arg(why));
}

void TunerWindow::heard(const PitchFrame& frame)
{
    // Called on every frame so that neck changes in the main window show while the tuner is
    // listening.
    followMainWindow();
    if (!frame.voiced()) {
        // Unvoiced frames still reach steady_, so a hold is broken by silence.
        steady_.push(frame);
        // 50 unvoiced frames in a row clear the reading; any voiced frame sets the count back to
        // 0.
        if (++silentFrames_ >= kClearAfterFrames) {
            needle_->setCents(std::nullopt);
            note_->setText(QStringLiteral("–"));
            string_->clear();
        }
        return;
    }
    silentFrames_ = 0;
    // The heard note is the nearest note to the pitch, while the target is the nearest string, so
    // the two labels can name different notes.
    const HeardNote heard = nearestNote(frame.hz, a4_);
    const StringTarget target = nearestString(shownNeck_, frame.hz, a4_);
    needle_->setCents(target.cents);
    note_->setText(QString::fromStdString(noteName(heard.number)));
    string_->setText(QStringLiteral("string %1 (%2)   %3   %4 Hz")
                         .arg(target.slot)
                         .arg(QString::fromStdString(noteName(target.number)), centsText(target.cents),
                              QString::number(frame.hz, 'f', 2)));
    // A string held for the hold time is ticked while in tune there and unticked when not.
    steady_.push(frame);
    if (steady_.holding()) {
        bool& ticked = inTune_[static_cast<std::size_t>(target.slot - 1)];
        const bool now = std::fabs(target.cents) <= kInTuneCents;
        // Rows are refreshed only when a tick actually changes.
        if (ticked != now) {
            ticked = now;
            refreshRows();
        }
    }
}

} // namespace fretlore::listening
