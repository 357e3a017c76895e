#pragma once
// The tuner: the nearest string of the main window's neck (tuning and capo) to what is heard, its
// note, octave and frequency, a needle over ±50 cents that turns green within ±3, and the strings
// of the tuning, each ticked when it was last heard in tune. Without an input it says so and waits.

#include "fretboard/neck.h"
#include "listening/qt/audio_input.h"
#include "listening/steady_note.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QDoubleSpinBox;
class QLabel;

namespace fretlore::listening {

inline constexpr double kInTuneCents = 3.0;

// The needle: a scale of ±50 cents.
class TunerNeedle : public QWidget {
    Q_OBJECT
public:
    explicit TunerNeedle(QWidget* parent = nullptr);
    // None hides the needle.
    void setCents(std::optional<double> cents);
    std::optional<double> cents() const { return cents_; }
    QSize sizeHint() const override { return {420, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> cents_;
};

class TunerWindow : public QWidget {
    Q_OBJECT
public:
    using NeckSource = std::function<Neck()>;
    using KeepReference = std::function<void(double a4)>;

    // The input is started when the window is shown and stopped when it closes.
    TunerWindow(NeckSource neck, std::unique_ptr<AudioInput> input, double a4, KeepReference keep = {},
                QWidget* parent = nullptr);
    ~TunerWindow() override;

    // The main window's neck changed.
    void followMainWindow();
    void setReference(double a4);

    QLabel* noteLabel() const { return note_; }
    QLabel* stringLabel() const { return string_; }
    QLabel* statusLabel() const { return status_; }
    TunerNeedle* needle() const { return needle_; }
    // The tick of a string slot: true when it was last heard in tune.
    bool inTune(int slot) const { return inTune_.at(static_cast<std::size_t>(slot - 1)); }
    QLabel* stringRow(int slot) const { return rows_.at(static_cast<std::size_t>(slot - 1)); }
    bool listening() const { return listening_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void startListening();
    void heard(const PitchFrame& frame);
    void refreshRows();

    NeckSource neck_;
    std::unique_ptr<AudioInput> input_;
    PitchListener* listener_ = nullptr;
    double a4_;
    KeepReference keep_;
    SteadyNote steady_;
    std::optional<int> steadySlot_;
    int silentFrames_ = 0;
    bool listening_ = false;
    Neck shownNeck_;
    std::array<bool, 7> inTune_{};

    QLabel* note_ = nullptr;
    QLabel* string_ = nullptr;
    QLabel* status_ = nullptr;
    TunerNeedle* needle_ = nullptr;
    QDoubleSpinBox* reference_ = nullptr;
    std::array<QLabel*, 7> rows_{};
};

} // namespace fretlore::listening
