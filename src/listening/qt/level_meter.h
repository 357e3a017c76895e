#pragma once
// A bar of the input's level from -60 dB to full scale: green, yellow from -12 dB, red from -3 dB,
// with the peak of the last second as a line.

#include <QWidget>

#include <optional>

namespace fretlore::listening {

class LevelMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLowestDb = -60.0;

    explicit LevelMeter(QWidget* parent = nullptr);
    // The level of the latest buffer; none while nothing is heard (the bar is empty and grey).
    void setLevel(std::optional<double> db);
    std::optional<double> level() const { return level_; }
    QSize sizeHint() const override { return {220, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> level_;
    double peak_ = kLowestDb;
    qint64 peakAt_ = 0;
};

} // namespace fretlore::listening
