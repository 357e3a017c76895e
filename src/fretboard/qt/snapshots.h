#pragma once
// Snapshots of the fretboard: a band of the live picture kept with a caption, the pictures that
// stack up to three of them (one for the screen, one for a file), and the Lanczos stretching that
// shows a snapshot smaller than it was taken.

#include "fretboard/display_state.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <span>

namespace fretlore {

// A snapshot is the fretboard view from row 25 down, unscaled.
inline constexpr int kSnapshotWidth = 790;
inline constexpr int kSnapshotHeight = 135;
inline constexpr int kSnapshotTopRow = 25;
// In a composite each snapshot takes a row of this height: its caption, then the picture below it.
inline constexpr int kCompositeRowHeight = 155;
inline constexpr int kCaptionHeight = 20;

struct Snapshot {
    QImage picture;
    QString caption;
    // A slot is filled once it holds a picture of the full width.
    bool filled() const
    {
        return !picture.isNull() && qRound(picture.deviceIndependentSize().width()) == kSnapshotWidth;
    }
};

// The snapshot of a live fretboard picture (790 x 160): rows 25 to 159, unscaled, at the live
// picture's device pixel ratio.
QImage takeSnapshot(const QImage& livePicture);

// What the caption of a new snapshot says: the chord name for a chord, the chord name and
// " arpeggio" for an arpeggio (nothing for "no chord"), the scale name for a scale, otherwise
// nothing. Coming from the finders, where those names do not describe the picture, it is empty.
QString snapshotCaption(DisplayMode mode, const QString& chordName, const QString& scaleName, bool afterFinder);

// Saving uses larger, anti-aliased caption text; viewing smaller text without anti-aliasing.
enum class ComposePurpose { Saving, Viewing };

// The filled snapshots stacked without gaps, 790 wide and 155 high for each, on black, each with
// its caption in white above it, drawn at a device pixel ratio (a file's picture at 1). A null image
// when no slot is filled.
QImage composeSnapshots(std::span<const Snapshot> snapshots, ComposePurpose purpose, qreal ratio = 1);

// The picture stretched to the size with a separable Lanczos-3 filter (premultiplied ARGB).
QImage stretchLanczos(const QImage& source, QSize size);

} // namespace fretlore
