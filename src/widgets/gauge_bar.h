#pragma once
// A slim vertical scroll bar of our own (the pages' "GaugeBar" controls): a position between a
// minimum and a maximum and a handle whose length the owner sets in pixels, because the family
// lists compute it themselves. Every change of the position, by the user or by the program, is
// reported through changed(); owners that must not react to their own updates block it.

#include <QWidget>

namespace fretlore {

class GaugeBar : public QWidget {
    Q_OBJECT

public:
    explicit GaugeBar(QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    // Length of the handle in pixels; kept between a usable minimum and the bar's length.
    int handleSize() const { return handleSize_; }
    int shownHandleSize() const;

    // The position is clamped into the new range.
    void setRange(int minimum, int maximum);
    void setMaximum(int maximum) { setRange(minimum_, maximum); }
    void setHandleSize(int pixels);
    // Steps of the mouse wheel and of a click on the track beside the handle.
    void setSmallChange(int step) { smallChange_ = step; }
    void setLargeChange(int step) { largeChange_ = step; }

    // Clamped; emits changed() when the position moves.
    void setPosition(int position);

    // Scrolls as the mouse wheel does: angle in eighths of a degree, 120 per notch.
    void wheel(int angleDelta);

    QSize sizeHint() const override { return {12, 100}; }

signals:
    void changed(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int handleTop() const;
    int positionAt(int handleTop) const;

    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int handleSize_ = 20;
    int smallChange_ = 1;
    int largeChange_ = 10;
    bool hovered_ = false;
    bool dragging_ = false;
    int grabOffset_ = 0;
    int wheelRest_ = 0;
};

} // namespace fretlore
