/*
 * Takes a band of the live fretboard picture as a snapshot, picks the caption a new snapshot
 * carries, stacks the filled snapshots with their captions into one picture, and stretches a
 * picture with pixman's separable Lanczos-3 convolution. takeSnapshot and composeSnapshots paint
 * with QPainter onto pictures from art::blankPicture at a given device pixel ratio. stretchLanczos
 * wraps two premultiplied QImage buffers as pixman images over their own pixels, so what pixman
 * composites into the destination lands directly in the returned QImage. The wraps are declared
 * after the QImages they point into, so they are released first.
 */
#include "fretboard/qt/snapshots.h"

#include "art/frame_art.h"

#include <QPainter>

#include <pixman.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace fretlore {

namespace {

// Caption text: 10 points for a file, 8 on the screen (at 96 dots per inch).
constexpr int kSavingTextPixels = 13;
// 10 × 96 / 72 ≈ 13.3 rounds to 13 and 8 × 96 / 72 ≈ 10.7 rounds to 11; both are pixel sizes
// handed to art::uiFont.
constexpr int kViewingTextPixels = 11;

// Lets a unique_ptr drop its reference with pixman_image_unref, so each wrap is released on every
// way out of stretchLanczos, a thrown exception included.
struct PixmanImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

// Builds a pixman image over the QImage's own pixel buffer and row stride, without copying. The
// QImage must be premultiplied ARGB32, and it must stay alive and unresized while the wrap exists.
// Taking a non-const reference calls bits(), which detaches a shared QImage, so pixman's writes
// reach only this one.
PixmanImage wrap(QImage& image)
{
    // QImage's premultiplied ARGB32 is one native 32-bit word a pixel, as pixman's a8r8g8b8 is.
    PixmanImage wrapped(pixman_image_create_bits(PIXMAN_a8r8g8b8, image.width(), image.height(),
                                                 reinterpret_cast<uint32_t*>(image.bits()),
                                                 static_cast<int>(image.bytesPerLine())));
    if (!wrapped)
        throw std::runtime_error("cannot hand the picture to pixman");
    return wrapped;
}

} // namespace

// snapshot.width() and height() are device pixels, the same units as the source rectangle. The top
// row is scaled by the ratio: at 1.5 the band starts at qRound(37.5) = 38.
QImage takeSnapshot(const QImage& livePicture)
{
    const qreal ratio = livePicture.devicePixelRatio();
    QImage snapshot = art::blankPicture(QSize(kSnapshotWidth, kSnapshotHeight), ratio);
    // Black first, so any area the source rectangle leaves uncovered is black.
    snapshot.fill(Qt::black);
    QPainter p(&snapshot);
    // Source mode copies the live pixels, alpha included, instead of blending them over the black
    // fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The source rectangle is in the live picture's own pixels.
    p.drawImage(QPointF(0, 0), livePicture,
                QRectF(0, qRound(kSnapshotTopRow * ratio), snapshot.width(), snapshot.height()));
    return snapshot;
}

// afterFinder wins over every mode. The "no chord" test is an exact match on the literal.
// FinderChord, SelectedNotes and any value outside the enum reach the empty return.
QString snapshotCaption(DisplayMode mode, const QString& chordName, const QString& scaleName, bool afterFinder)
{
    if (afterFinder)
        return {};
    switch (mode) {
    case DisplayMode::Chord:
        return chordName;
    case DisplayMode::Arpeggios:
        return chordName == QLatin1String("no chord") ? QString() : chordName + QStringLiteral(" arpeggio");
    case DisplayMode::Scales:
        return scaleName;
    case DisplayMode::FinderChord:
    case DisplayMode::SelectedNotes:
        break;
    }
    return {};
}

// Filled slots are counted first because the composite's height depends on them: two of three
// filled gives 790 × 310 logical pixels. Unfilled slots leave no gap, so the filled ones close up
// in their original order. Each row holds the caption in its top 20 and the picture in the 135
// below, and y advances 155 per filled slot.
QImage composeSnapshots(std::span<const Snapshot> snapshots, ComposePurpose purpose, qreal ratio)
{
    int filled = 0;
    for (const Snapshot& s : snapshots)
        filled += s.filled() ? 1 : 0;
    if (filled == 0)
        return {};

    QImage composite = art::blankPicture(QSize(kSnapshotWidth, kCompositeRowHeight * filled), ratio);
    composite.fill(Qt::black); // opaque, so a PNG of it is black too
    QPainter p(&composite);
    // Snapshots taken at another ratio than the composite's are resampled smoothly.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool saving = purpose == ComposePurpose::Saving;
    QFont font = art::uiFont(saving ? kSavingTextPixels : kViewingTextPixels);
    // The font's style strategy and the painter's text hint both follow the purpose, so the two
    // agree.
    font.setStyleStrategy(saving ? QFont::PreferAntialias : QFont::NoAntialias);
    p.setFont(font);
    p.setRenderHint(QPainter::TextAntialiasing, saving);
    p.setPen(Qt::white);
    int y = 0;
    for (const Snapshot& s : snapshots) {
        if (!s.filled())
            continue;
        p.drawText(QRect(0, y, kSnapshotWidth, kCaptionHeight), Qt::AlignLeft | Qt::AlignTop, s.caption);
        p.drawImage(QRectF(0, y + kCaptionHeight, kSnapshotWidth, kSnapshotHeight), s.picture);
        y += kCompositeRowHeight;
    }
    return composite;
}

// Pixman samples through an inverse transform: the scale maps each destination pixel back to
// source coordinates. A 790-wide source stretched to 395 gets sx = 2.0, so each destination pixel
// covers two source pixels.
QImage stretchLanczos(const QImage& source, QSize size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage dst(size, QImage::Format_ARGB32_Premultiplied);
    dst.fill(0);
    // This check comes after the conversion, so an equal-size request still returns premultiplied
    // ARGB32, like the stretched case.
    if (src.size() == size)
        return src;

    PixmanImage from = wrap(src);
    PixmanImage to = wrap(dst);
    const double sx = double(src.width()) / size.width();
    const double sy = double(src.height()) / size.height();
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    pixman_image_set_transform(from.get(), &transform);
    // PAD repeats edge pixels for filter taps that fall outside the source, so the border does not
    // fade toward transparent.
    pixman_image_set_repeat(from.get(), PIXMAN_REPEAT_PAD);

    // Lanczos-3 as the sampling kernel, widened with the scale when shrinking; a plain point
    // reconstruction, since the source pixels are the samples.
    int count = 0;
    // The filter width is the scale clamped to at least 1. Enlarging (sx < 1) keeps the kernel one
    // source pixel wide; shrinking by 2 widens it to two, so every source pixel contributes. The
    // final 4, 4 are subsample bits per axis, giving 16 sub-pixel phases.
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &count, pixman_double_to_fixed(std::max(sx, 1.0)), pixman_double_to_fixed(std::max(sy, 1.0)),
        PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LANCZOS3, PIXMAN_KERNEL_LANCZOS3, 4, 4);
    if (params == nullptr)
        throw std::runtime_error("cannot make the Lanczos filter");
    const bool set = pixman_image_set_filter(from.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
    // Pixman keeps its own copy of the parameters when the filter is set, so the array is freed at
    // once, whichever way the call went.
    std::free(params);
    if (!set)
        throw std::runtime_error("cannot set the Lanczos filter");
    // PIXMAN_OP_SRC replaces every destination pixel in the full size with the filtered source,
    // with no blending.
    pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, 0, 0, 0, 0, 0, size.width(),
                             size.height());
    return dst;
}

} // namespace fretlore
