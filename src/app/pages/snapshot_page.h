#pragma once
// The "3 In a Row" page: three slots that each keep a snapshot of the fretboard with a caption
// naming what it shows, a larger view of the three over the whole window, and the stacked
// snapshots viewed enlarged or saved as one picture.

#include "fretboard/qt/snapshots.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace fretlore {

class FretboardController;
class LargerViewWindow;
class Preferences;
class PictureButton;

// A slot: paints its snapshot stretched to its size with the Lanczos filter, or, while empty, a
// prompt. A click anywhere on it takes a snapshot.
class SnapshotSlot : public QWidget {
    Q_OBJECT
public:
    explicit SnapshotSlot(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    bool filled() const { return Snapshot{picture_, {}}.filled(); }
    // The picture as the slot paints it, at the slot's size.
    const QImage& shownPicture() const;
    QLabel* prompt() const { return prompt_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    // Stretched when first needed at a size: a hidden slot gets no resize events.
    mutable QImage shown_;
    QLabel* prompt_;
};

class SnapshotPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlots = 3;

    // The page lives on its sheet; in the larger view its panel moves onto the window's container,
    // below the title bar. The picture is saved where the program's exports go (preferences).
    SnapshotPage(FretboardController* fretboard, LargerViewWindow* largerView, Preferences& preferences,
                 QWidget* container, int titleBarHeight, QWidget* parent = nullptr);

    // What a new snapshot's caption says; nothing until it is set.
    void setCaptionSource(std::function<QString()> source) { captionSource_ = std::move(source); }
    // The save dialog; tests put a chooser of their own in its place.
    void setFileChooser(std::function<QString()> chooser) { chooseFile_ = std::move(chooser); }

    // Copies the live fretboard into a slot (0 to 2) with its caption; a filled slot is replaced.
    void takeSnapshot(int slot);
    // "Larger view" / "Restore view".
    void toggleLargerView();
    bool isEnlarged() const { return enlarged_; }
    // The filled slots stacked; a null image when none is filled.
    QImage composite(ComposePurpose purpose) const;
    // "Save image": asks for a file and saves the stacked snapshots; nothing without a filled slot.
    void saveImage();
    // The magnifier: the stacked snapshots in the larger-view window.
    void viewComposite();

    SnapshotSlot* slot(int index) const { return slots_.at(static_cast<std::size_t>(index)); }
    QLabel* caption(int index) const { return captions_.at(static_cast<std::size_t>(index)); }
    QWidget* panel() const { return panel_; }
    QWidget* buttonBar() const { return buttonBar_; }
    QPushButton* largerViewButton() const { return largerView_; }
    QPushButton* saveButton() const { return save_; }
    PictureButton* magnifierButton() const { return magnifier_; }
    QLabel* titlePicture() const { return title_; }

signals:
    // A click on the page's title.
    void aboutRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCaption(int index, int left, int bottom, int width);

    FretboardController* fretboard_;
    LargerViewWindow* largerViewWindow_;
    Preferences& preferences_;
    QWidget* container_;
    int titleBarHeight_;
    std::function<QString()> captionSource_;
    std::function<QString()> chooseFile_;

    QWidget* panel_;
    QLabel* title_;
    QWidget* buttonBar_;
    QPushButton* largerView_;
    QPushButton* save_;
    PictureButton* magnifier_;
    std::array<SnapshotSlot*, kSlots> slots_{};
    std::array<QLabel*, kSlots> captions_{};
    std::array<QString, kSlots> captionTexts_{};
    std::array<int, kSlots> normalSlotTops_{};
    std::array<int, kSlots> normalCaptionTops_{};
    bool enlarged_ = false;
};

} // namespace fretlore
