/*
 * Builds the snapshot page: three SnapshotSlot widgets on one panel, each with a word-wrapped
 * caption label, plus a button bar that stays hidden until the first snapshot is taken. A click on
 * a slot calls takeSnapshot, which copies the fretboard renderer's view into that slot and its
 * caption text into captionTexts_. toggleLargerView moves the panel between this page and the
 * container and rearranges slots and captions, storing their normal tops so the restore can put
 * them back. composite gathers every slot's picture with its caption for saving to a file or for
 * showing in the larger-view window.
 */
#include "app/pages/snapshot_page.h"

#include "app/larger_view.h"
#include "app/picture_button.h"
#include "app/picture_export.h"
#include "art/title_art.h"
#include "fretboard/qt/fretboard_controller.h"
#include "widgets/page_style.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QtMath>

#include <algorithm>

namespace fretlore {

namespace {

// The page's design: slots on the right, captions to their left.
constexpr int kPanelWidth = 790;
constexpr int kPanelHeight = 313;
constexpr int kPanelTop = 4;
constexpr int kSlotLeft = 188;
constexpr QSize kSlotSize(593, 101);
// Each caption top falls inside its slot's 101-pixel height: slot one spans 1 to 102 and its
// caption starts at 47.
constexpr std::array<int, 3> kSlotTops = {1, 107, 211};
constexpr int kCaptionLeft = 53;
// 188 - 53 - 6 = 129 pixels, which leaves a 6-pixel gap between a caption and its slot.
constexpr int kCaptionWidth = kSlotLeft - kCaptionLeft - 6;
constexpr std::array<int, 3> kCaptionTops = {47, 154, 254};
// Enlarged: one snapshot pixel a screen pixel, 165 rows apart, captions just above.
constexpr int kEnlargedPanelHeight = 800;
// With the 165-pixel step the three slots start at 50, 215 and 380.
constexpr int kEnlargedFirstTop = 50;
constexpr int kEnlargedStep = 165;
constexpr int kEnlargedCaptionLeft = 7;

const QString kLargerView = QStringLiteral("Larger view");
const QString kRestoreView = QStringLiteral("Restore view");

QPushButton* textButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(style::uiFont(10)); // "Restore view" fits the 65 pixels
    // Light text like every other live control, amber under the pointer: grey on black read as
    // switched off.
    button->setStyleSheet(QStringLiteral("QPushButton { color: #e2e2e2; background: #1a1a1a; border: 1px solid #4a4a4a;"
                                         "  border-radius: 3px; padding: 0; }"
                                         "QPushButton:hover { color: #ffc86a; }"
                                         "QPushButton:pressed { background: #1c1c1c; }"));
    return button;
}

} // namespace

// ----- SnapshotSlot -----

SnapshotSlot::SnapshotSlot(QWidget* parent) : QWidget(parent), prompt_(new QLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    prompt_->setObjectName(QStringLiteral("snapshotPrompt"));
    prompt_->setText(QStringLiteral("Click  to copy current fretboard view here"));
    prompt_->setFont(style::uiFont(11));
    style::setTextColour(prompt_, QColor(0x9a, 0x9a, 0x9a));
    prompt_->move(208, 48);
    prompt_->adjustSize();
    // A click on the prompt is a click on the slot.
    prompt_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SnapshotSlot::setPicture(const QImage& picture)
{
    picture_ = picture;
    prompt_->hide();
    // Clearing the cache makes shownPicture stretch the new picture even when the slot's size and
    // ratio have not changed.
    shown_ = QImage();
    update();
}

const QImage& SnapshotSlot::shownPicture() const
{
    // Fitted to the slot in the screen's own pixels.
    const qreal ratio = devicePixelRatioF();
    // Rounds up so the image covers the widget: a 593x101 slot at ratio 1.5 needs 889.5x151.5,
    // which becomes 890x152.
    const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
    // shown_ is restretched only when the size or ratio changed, and it is mutable so this const
    // method can cache it. For an unfilled slot, shown_ is returned as it is.
    if (filled() && (shown_.size() != pixels || shown_.devicePixelRatio() != ratio)) {
        shown_ = stretchLanczos(picture_, pixels);
        shown_.setDevicePixelRatio(ratio);
    }
    return shown_;
}

void SnapshotSlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (filled()) {
        p.drawImage(0, 0, shownPicture());
        return;
    }
    // An empty slot: a faint frame where the picture will go.
    p.fillRect(rect(), QColor(0x0c, 0x0c, 0x0c));
    p.setPen(QColor(0x2e, 0x2e, 0x2e));
    // Shrinking by one pixel keeps the right and bottom frame lines inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SnapshotSlot::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    // The press is accepted for every button, so none of them reaches the panel.
    event->accept();
}

// ----- SnapshotPage -----

SnapshotPage::SnapshotPage(FretboardController* fretboard, LargerViewWindow* largerView, Preferences& preferences,
                           QWidget* container, int titleBarHeight, QWidget* parent)
    : QWidget(parent), fretboard_(fretboard), largerViewWindow_(largerView), preferences_(preferences),
      container_(container),
      titleBarHeight_(titleBarHeight), panel_(new QWidget(this)), title_(new QLabel(panel_)),
      buttonBar_(new QWidget(panel_)), largerView_(textButton(kLargerView, "largerViewButton", buttonBar_)),
      save_(textButton(QStringLiteral("Save image"), "saveSnapshotsButton", buttonBar_)),
      magnifier_(new PictureButton(
          [](qreal r, art::ButtonFace face) {
              return art::iconButtonPictures(art::Icon::Magnifier, QSize(23, 20), r, face);
          },
          buttonBar_))
{
    setObjectName(QStringLiteral("snapshotPage"));
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));

    panel_->setObjectName(QStringLiteral("snapshotPanel"));
    panel_->setAutoFillBackground(true);
    panel_->setPalette(style::blackPalette(panel_->palette()));
    panel_->setGeometry(0, kPanelTop, kPanelWidth, kPanelHeight);

    title_->setObjectName(QStringLiteral("snapshotTitle"));
    title_->setPixmap(QPixmap::fromImage(art::verticalTitlePicture(devicePixelRatioF())));
    title_->setGeometry(15, 59, 34, 219);
    title_->setCursor(Qt::PointingHandCursor);
    title_->setToolTip(QStringLiteral("About"));
    // eventFilter turns a press on this label into aboutRequested.
    title_->installEventFilter(this);

    for (int i = 0; i < kSlots; ++i) {
        const auto index = static_cast<std::size_t>(i);
        auto* slot = new SnapshotSlot(panel_);
        slot->setObjectName(QStringLiteral("snapshotSlot%1").arg(i + 1));
        slot->setGeometry(QRect(QPoint(kSlotLeft, kSlotTops[index]), kSlotSize));
        // i is captured by value, so each slot's lambda fills its own index.
        connect(slot, &SnapshotSlot::clicked, this, [this, i] { takeSnapshot(i); });
        slots_[index] = slot;

        auto* caption = new QLabel(QStringLiteral("Empty"), panel_);
        caption->setObjectName(QStringLiteral("snapshotCaption%1").arg(i + 1));
        caption->setFont(style::uiFont(12, QFont::DemiBold));
        style::setTextColour(caption, QColor(0xe2, 0xe2, 0xe2));
        caption->setWordWrap(true);
        caption->hide();
        captions_[index] = caption;
        // A bottom of -1 places the caption at its fixed top from kCaptionTops.
        placeCaption(i, kCaptionLeft, -1, kCaptionWidth);
    }

    buttonBar_->setObjectName(QStringLiteral("snapshotButtons"));
    buttonBar_->setGeometry(0, 8, 167, 20);
    largerView_->setGeometry(0, 0, 65, 17);
    save_->setGeometry(72, 0, 65, 17);
    magnifier_->setObjectName(QStringLiteral("snapshotMagnifierButton"));
    magnifier_->setGeometry(144, 0, 23, 20);
    magnifier_->setToolTip(QStringLiteral("The snapshots enlarged"));
    buttonBar_->hide();
    connect(largerView_, &QPushButton::clicked, this, &SnapshotPage::toggleLargerView);
    connect(save_, &QPushButton::clicked, this, &SnapshotPage::saveImage);
    connect(magnifier_, &QAbstractButton::clicked, this, &SnapshotPage::viewComposite);
}

void SnapshotPage::placeCaption(int index, int left, int bottom, int width)
{
    QLabel* caption = captions_.at(static_cast<std::size_t>(index));
    // The caption is at least one text line tall, even with empty text.
    const int height = std::max(caption->heightForWidth(width), caption->fontMetrics().height());
    // Without a bottom the caption keeps its top.
    const int top = bottom < 0 ? kCaptionTops.at(static_cast<std::size_t>(index)) : bottom - height;
    caption->setGeometry(left, top, width, height);
}

void SnapshotPage::takeSnapshot(int index)
{
    const auto i = static_cast<std::size_t>(index);
    SnapshotSlot* slot = slots_.at(i);
    slot->setPicture(fretlore::takeSnapshot(fretboard_->renderer().view()));
    // Without a caption source, the new caption is empty.
    captionTexts_[i] = captionSource_ ? captionSource_() : QString();
    QLabel* caption = captions_[i];
    caption->setText(captionTexts_[i]);
    // In the enlarged layout the caption sits just above the slot's current top.
    if (enlarged_)
        placeCaption(index, kEnlargedCaptionLeft, slot->y(), kSnapshotWidth - kEnlargedCaptionLeft);
    else
        placeCaption(index, kCaptionLeft, -1, kCaptionWidth);
    caption->show();
    // The buttons only appear once there is something to save or view.
    buttonBar_->show();
}

void SnapshotPage::toggleLargerView()
{
    // setParent leaves a widget hidden, so the panel is hidden before moving and shown again at
    // the end of either branch.
    panel_->hide();
    if (!enlarged_) {
        title_->hide();
        buttonBar_->move(5, buttonBar_->y());
        largerView_->setText(kRestoreView);
        // Over everything below the title bar: fretboard, root bar, page bar and pages.
        panel_->setParent(container_);
        panel_->raise();
        panel_->setGeometry(0, titleBarHeight_, kPanelWidth, kEnlargedPanelHeight);
        int top = kEnlargedFirstTop;
        for (int i = 0; i < kSlots; ++i) {
            const auto index = static_cast<std::size_t>(i);
            // The tops are saved before anything moves, so the restore branch returns each slot
            // and caption to where it was.
            normalSlotTops_[index] = slots_[index]->y();
            normalCaptionTops_[index] = captions_[index]->y();
            slots_[index]->setGeometry(0, top, kSnapshotWidth, kSnapshotHeight);
            placeCaption(i, kEnlargedCaptionLeft, top, kSnapshotWidth - kEnlargedCaptionLeft);
            top += kEnlargedStep;
        }
        enlarged_ = true;
    } else {
        buttonBar_->move(0, buttonBar_->y());
        largerView_->setText(kLargerView);
        // Moving back under this page undoes the reparenting; kPanelTop restores the small panel's
        // place.
        panel_->setParent(this);
        panel_->setGeometry(0, kPanelTop, kPanelWidth, kPanelHeight);
        for (int i = 0; i < kSlots; ++i) {
            const auto index = static_cast<std::size_t>(i);
            slots_[index]->setGeometry(QRect(QPoint(kSlotLeft, normalSlotTops_[index]), kSlotSize));
            QLabel* caption = captions_[index];
            // This uses the same height rule as placeCaption but takes the top from the saved
            // value, so caption text changed while enlarged is re-measured at the narrow width.
            const int height = std::max(caption->heightForWidth(kCaptionWidth), caption->fontMetrics().height());
            caption->setGeometry(kCaptionLeft, normalCaptionTops_[index], kCaptionWidth, height);
        }
        panel_->raise();
        title_->show();
        enlarged_ = false;
    }
    panel_->show();
}

QImage SnapshotPage::composite(ComposePurpose purpose) const
{
    std::array<Snapshot, kSlots> snapshots;
    for (std::size_t i = 0; i < snapshots.size(); ++i)
        snapshots[i] = Snapshot{slots_[i]->picture(), captionTexts_[i]};
    // A file keeps its size; the larger view is drawn at the size it is shown at, the screen's width.
    const qreal ratio = purpose == ComposePurpose::Saving ? 1 : largerViewRatio(*largerViewWindow_, kSnapshotWidth);
    return composeSnapshots(snapshots, purpose, ratio);
}

void SnapshotPage::saveImage()
{
    // With no filled slot, no dialog opens.
    if (std::none_of(slots_.begin(), slots_.end(), [](const SnapshotSlot* s) { return s->filled(); }))
        return;
    const QString title = QStringLiteral("Save image");
    // A chooser set by setFileChooser takes the dialog's place.
    const QString path =
        chooseFile_ ? chooseFile_() : askPictureFileName(this, preferences_, title, QStringLiteral("snapshots.jpg"));
    // An empty path means the choice was cancelled.
    if (path.isEmpty())
        return;
    savePicture(this, preferences_, composite(ComposePurpose::Saving), path, title);
}

void SnapshotPage::viewComposite()
{
    const QImage picture = composite(ComposePurpose::Viewing);
    // A null picture means no slot is filled, so the window is left as it is.
    if (picture.isNull())
        return;
    largerViewWindow_->showPicture(picture, screenArea().height() / 8);
}

bool SnapshotPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == title_ && event->type() == QEvent::MouseButtonPress) {
        emit aboutRequested();
        return true;
    }
    // Events for other objects, and other events on the title, go on to QWidget.
    return QWidget::eventFilter(watched, event);
}

} // namespace fretlore
