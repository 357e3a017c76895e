#include "fretboard/qt/renderer.h"
#include "support/qt_text.h"

#include "art/frame_art.h"
#include "art/fretboard_art.h"
#include "art/marker_art.h"
#include "fretboard/board_layout.h"
#include "fretboard/qt/picture_file.h"
#include "fretboard/types.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace fretlore {

namespace {

constexpr int kStripWidth = 790;
constexpr int kStripHeight = 139;
// Cells of the note sheets: the flat row starts after the twelve sharp cells.
constexpr int kFlatRow = 240;

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// Fret numbers are set at 12 pixels; where frets are narrow they step down to the smaller sizes.
constexpr std::array<int, 6> kFretNumberSizes{12, 11, 10, 9, 8, 7};
// The least free space between two fret numbers.
constexpr int kFretNumberGap = 2;

QFont fretNumberFont(int pixels)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixels);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QFont keyLabelFont()
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    return font;
}

// White keys reach this far below the strip's key top.
constexpr int kWhiteKeyHeight = 109;

// The label of a 20-pixel marker lies within this radius of its centre.
constexpr int kLabelRadius = 6;

// Every channel of a premultiplied pixel times a / 255, two channels at a time.
inline quint32 multiplyChannels(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
    x &= 0xff00ff00u;
    return x | t;
}

} // namespace

FretboardRenderer::FretboardRenderer(const Scene& scene, qreal pixelRatio) : scene_(scene)
{
    makePictures(markerRatio(pixelRatio));
}

QImage FretboardRenderer::blankImage(int width, int height) const
{
    return art::blankPicture(QSize(width, height), ratio_);
}

FretboardRenderer::FretboardRenderer(const Scene& scene, qreal pixelRatio, MarkersOnly) : scene_(scene)
{
    makeMarkerPictures(markerRatio(pixelRatio));
}

void FretboardRenderer::makeMarkerPictures(qreal ratio)
{
    ratio_ = ratio;
    markerPixels_ = qRound(kMarkerPixels * ratio);
    // The marker pictures are loaded when first used (see item()).
    items_ = {};
    marker_ = QImage(markerPixels_, markerPixels_, kFormat);
    marker_.fill(Qt::black);
    markerRows_ = paintedRows(marker_, 1);
    markerOpaqueRows_ = paintedRows(marker_, 255);

    // The marker's pixels that belong to its label disc: one run a row, empty (first > last) above
    // and below it.
    const int m = markerPixels_;
    const double radius = kLabelRadius * ratio;
    labelDisc_.assign(static_cast<std::size_t>(m), Span{});
    for (int y = 0; y < m; ++y) {
        for (int x = 0; x < m; ++x) {
            const int dx = 2 * x - (m - 1);
            const int dy = 2 * y - (m - 1);
            if (dx * dx + dy * dy <= 4 * radius * radius) {
                Span& row = labelDisc_[static_cast<std::size_t>(y)];
                row.first = std::min(row.first, x);
                row.last = std::max(row.last, x);
            }
        }
    }
    composedMarkers_.clear();
}

void FretboardRenderer::makePictures(qreal ratio)
{
    makeMarkerPictures(ratio);
    for (int pair = 0; pair < 12; ++pair) {
        keyNormal_[static_cast<std::size_t>(pair)] = keyPicture(pair, false, ratio).convertToFormat(kFormat);
        keyDown_[static_cast<std::size_t>(pair)] = keyPicture(pair, true, ratio).convertToFormat(kFormat);
    }
    view_ = blankImage(kViewWidth, kViewHeight);
    view_.fill(Qt::black);
    // No board until one is loaded (drawBoard() takes none as a transparent one): the start loads
    // its board at once, and a blank one made here would only be thrown away.
    board_ = QImage();
    labels_ = blankImage(kStripWidth, kStripHeight);
    labels_.fill(Qt::black);
    keyboard_ = blankImage(kStripWidth, kStripHeight);
    // The hover layer starts as the plain grey ball, hidden, with no position.
    hover_ = item(9).copy();
    hover_.setDevicePixelRatio(ratio);
    labelGuard_.clear();
    numbered_ = {};
    composedKeys_.reset();
    labelsChanged_ = true;
    labelsBlank_ = true;
    boardOnly_ = false;
}

void FretboardRenderer::followNaming()
{
    const DisplayState& display = scene_.display;
    if (display.naming == itemsNaming_ && display.markerLook == itemsLook_)
        return;
    if (display.markerLook != itemsLook_)
        items_ = {};
    itemsNaming_ = display.naming;
    itemsLook_ = display.markerLook;
    items_[2] = QImage();
    items_[7] = QImage();
    composedMarkers_.clear();
}

const QImage& FretboardRenderer::item(int number)
{
    followNaming();
    QImage& picture = items_.at(static_cast<std::size_t>(number));
    if (picture.isNull()) {
        // Composed pixel by pixel: kept as plain device pixels.
        picture = markerPicture(number, ratio_, itemsNaming_, itemsLook_).convertToFormat(kFormat);
        picture.setDevicePixelRatio(1);
    }
    return picture;
}

void FretboardRenderer::setPixelRatio(qreal ratio)
{
    ratio = markerRatio(ratio);
    if (ratio == ratio_)
        return;
    makePictures(ratio);
    if (boardPicture_ >= 0)
        loadBoardPicture(boardPicture_);
}

void FretboardRenderer::clearView()
{
    boardOnly_ = false;
    view_.fill(Qt::black);
    std::fill(labelGuard_.begin(), labelGuard_.end(), 0);
}

void FretboardRenderer::loadBoardPicture(int picture)
{
    if (picture < 0 || picture > 9)
        throw std::out_of_range("board picture " + std::to_string(picture) + " outside 0..9");
    // Only the boards shown are ever made: each one costs a drawing or a read from the cache.
    board_ = fretboardPicture(picture, ratio_).convertToFormat(kFormat);
    boardPicture_ = picture;
    if (scene_.fretboard.leftHanded)
        mirrorBoardPicture();
}

void FretboardRenderer::mirrorBoardPicture() { board_ = board_.mirrored(true, false); }

void FretboardRenderer::drawBoard()
{
    // The highest fret numbers reach into the black band above the picture; clearing the band
    // keeps them from growing bolder with every redraw.
    const int offset = toDevice(kViewOffset);
    for (int y = 0; y < offset; ++y) {
        auto* row = reinterpret_cast<QRgb*>(view_.scanLine(y));
        std::fill(row, row + view_.width(), qRgba(0, 0, 0, 255));
    }
    std::fill(labelGuard_.begin(), labelGuard_.end(), 0);
    // A plain row copy: the board picture replaces what was below it, transparent parts included.
    if (board_.isNull()) {
        const int rows = std::min(qCeil(kBoardRows * ratio_), view_.height() - offset);
        for (int y = 0; y < rows; ++y) {
            auto* row = reinterpret_cast<QRgb*>(view_.scanLine(y + offset));
            std::fill(row, row + view_.width(), QRgb(0));
        }
    } else {
        const auto bytes = static_cast<std::size_t>(std::min(view_.width(), board_.width())) * 4;
        const int rows = std::min(board_.height(), view_.height() - offset);
        for (int y = 0; y < rows; ++y)
            std::memcpy(view_.scanLine(y + offset), board_.constScanLine(y), bytes);
    }
    drawCapo();
    boardOnly_ = true;
}

void FretboardRenderer::drawNumberedBoard(int n)
{
    const FretboardState& board = scene_.fretboard;
    if (board.fretNumbers) {
        // The usual redraw: the bare board with its numbers as last drawn, in one copy.
        if (copyNumberedBoard(fretNumberPoints(n))) {
            std::fill(labelGuard_.begin(), labelGuard_.end(), 0);
            boardOnly_ = false;
            return;
        }
    }
    drawBoard();
    drawFretNumbers(n);
}

bool FretboardRenderer::copyNumberedBoard(const std::vector<ViewPoint>& points)
{
    const FretboardState& board = scene_.fretboard;
    if (numbered_.view.isNull() || numbered_.boardKey != board_.cacheKey() || numbered_.type != board.type ||
        numbered_.leftHanded != board.leftHanded || numbered_.capo != scene_.model.tuning().capo() ||
        numbered_.points != points)
        return false;
    std::memcpy(view_.bits(), numbered_.view.constBits(), static_cast<std::size_t>(view_.sizeInBytes()));
    fretNumberInk_ = numbered_.ink;
    return true;
}

std::vector<ViewPoint> FretboardRenderer::fretNumberPoints(int n) const
{
    std::vector<ViewPoint> points;
    for (int f = 0; f <= n; ++f)
        points.push_back(fretNumberPoint(scene_.fretboard, f));
    return points;
}

void FretboardRenderer::drawFretNumbers(int n)
{
    const FretboardState& board = scene_.fretboard;
    fretNumberInk_.clear();
    if (!board.fretNumbers)
        return;
    // Setting the numbers is most of a redraw's cost. Onto the bare board they always come out the
    // same, so that case is drawn once and copied after.
    const bool ontoBareBoard = boardOnly_;
    boardOnly_ = false;
    std::vector<ViewPoint> points;
    if (ontoBareBoard) {
        points = fretNumberPoints(n);
        if (copyNumberedBoard(points))
            return;
    }
    drawFretNumberText(n);
    if (ontoBareBoard)
        numbered_ = {board_.cacheKey(), board.type,   board.leftHanded, scene_.model.tuning().capo(),
                     std::move(points), view_.copy(), fretNumberInk_};
}

void FretboardRenderer::drawFretNumberText(int n)
{
    const FretboardState& board = scene_.fretboard;
    QPainter p(&view_);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::white);
    // Each number is centred over its fret. Towards the body the frets close up: a number that
    // would touch the one before it is set smaller, and where even the smallest size would touch
    // it moves towards the body just far enough to clear it. Every fret keeps its number.
    const int baseline = QFontMetrics(fretNumberFont(kFretNumberSizes[0])).ascent();
    std::optional<QRect> previous;
    // Once the numbers step down they stay down, so the run towards the body reads evenly.
    std::size_t smallest = 0;
    for (int f = 0; f <= n; ++f) {
        const ViewPoint at = fretNumberPoint(board, f);
        const int middle = at.x + 5;
        const QString text = QString::number(f);
        for (std::size_t size = smallest; size < kFretNumberSizes.size(); ++size) {
            const QFont font = fretNumberFont(kFretNumberSizes[size]);
            const QFontMetrics metrics(font);
            int left = middle - metrics.horizontalAdvance(text) / 2;
            // The ink, italic overhang included; smaller sizes share the full size's baseline.
            QRect ink = metrics.boundingRect(text).translated(left, at.y + baseline);
            const bool last = size + 1 == kFretNumberSizes.size();
            const auto touches = [&] {
                return previous && ink.adjusted(-kFretNumberGap, 0, kFretNumberGap, 0).intersects(*previous);
            };
            if (touches() && !last)
                continue;
            if (touches()) {
                // Away from the previous number, on the side the frets run to.
                const int shift = board.leftHanded ? previous->left() - kFretNumberGap - 1 - ink.right()
                                                   : previous->right() + kFretNumberGap + 1 - ink.left();
                left += shift;
                ink.translate(shift, 0);
            }
            p.setFont(font);
            p.drawText(left, at.y + baseline, text);
            fretNumberInk_.push_back(ink);
            previous = ink;
            smallest = size;
            break;
        }
    }
}

void FretboardRenderer::shapeFrom(QImage& target, const QImage& picture, int cellLeft)
{
    for (int y = 0; y < target.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + cellLeft;
        auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            const int a = qAlpha(src[x]);
            // Grey level a, alpha a, premultiplied.
            const int g = (a * a + 127) / 255;
            dst[x] = qRgba(g, g, g, a);
        }
    }
}

void FretboardRenderer::colourFrom(QImage& target, const QImage& picture, int cellLeft)
{
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, picture, cellLeft, 0, target.width(), target.height());
}

void FretboardRenderer::buildMarker(std::string_view note, bool flat, int opacity, bool overlay)
{
    const DisplayState& display = scene_.display;
    marker_.fill(Qt::black);
    if (overlay) {
        markerOpacity_ = 120;
        composeMarker(6, 6, 0);
        return;
    }
    markerOpacity_ = 255;
    switch (display.dotStyle) {
    case DotStyle::Dots:
        composeMarker(3, isRoot(note) ? 5 : 3, 0);
        break;
    case DotStyle::Notes: {
        const int index = noteIndex(note);
        if (index == 0)
            throw std::out_of_range("no marker for \"" + std::string(note) + "\"");
        const int c = (index - 1) * kMarkerPixels + (flat ? kFlatRow : 0);
        composeMarker(2, 7, c);
        break;
    }
    case DotStyle::Degrees: {
        const int j = degreeCellOf(display.degreeLabels, note);
        if (j == 0) {
            // A note without a degree still shows where it lies: the plain dot.
            composeMarker(3, 3, 0);
        } else {
            const int c = (j - 1) * kMarkerPixels;
            composeMarker(4, 8, c);
        }
        break;
    }
    }
    markerOpacity_ = opacity;
}

void FretboardRenderer::composeMarker(int shapeItem, int colourItem, int cellLeft)
{
    recipe_ = {shapeItem, colourItem, cellLeft, std::nullopt, false, false};
    // A redraw builds the same few markers again and again: each is composed once.
    followNaming();
    const auto key = std::make_tuple(shapeItem, colourItem, cellLeft);
    auto it = composedMarkers_.find(key);
    if (it == composedMarkers_.end()) {
        QImage composed(markerPixels_, markerPixels_, kFormat);
        const int left = cellLeft / kMarkerPixels * markerPixels_;
        shapeFrom(composed, item(shapeItem), left);
        colourFrom(composed, item(colourItem), left);
        it = composedMarkers_.emplace(key, ComposedMarker{std::move(composed), {}, {}}).first;
        it->second.rows = paintedRows(it->second.picture, 1);
        it->second.opaqueRows = paintedRows(it->second.picture, 255);
    }
    std::memcpy(marker_.bits(), it->second.picture.constBits(), static_cast<std::size_t>(marker_.sizeInBytes()));
    markerRows_ = it->second.rows;
    markerOpaqueRows_ = it->second.opaqueRows;
}

std::vector<FretboardRenderer::Span> FretboardRenderer::paintedRows(const QImage& marker, int alpha)
{
    std::vector<Span> rows(static_cast<std::size_t>(marker.height()));
    for (int y = 0; y < marker.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(marker.constScanLine(y));
        Span& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < marker.width(); ++x)
            if (qAlpha(line[x]) >= alpha) {
                row.first = std::min(row.first, x);
                row.last = std::max(row.last, x);
            }
    }
    return rows;
}

bool FretboardRenderer::isRoot(std::string_view note) const { return noteIndex(note) == noteIndex(scene_.currentRoot); }

void FretboardRenderer::putMarker(int slot, int fret)
{
    const ViewPoint logical = markerPoint(scene_.fretboard, slot, fret);
    const QPoint at(toDevice(logical.x), toDevice(logical.y));
    const int open = fret == 0 ? openMarkerPixels() : markerPixels_;
    if (open == markerPixels_) {
        blendMarker(at, marker_, markerRows_, markerOpaqueRows_, labelDisc_);
        return;
    }
    // Made at twice the size and halved: the marker pictures are drawn at a device pixel or more to
    // each pixel, never less.
    FretboardRenderer& maker = markerMaker(2 * open);
    maker.composeMarker(recipe_.shapeItem, recipe_.colourItem, recipe_.cellLeft);
    if (recipe_.text)
        maker.writeOnMarker(*recipe_.text, recipe_.root, recipe_.stretch);
    const QImage small = maker.marker_.scaled(open, open, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<Span> disc(static_cast<std::size_t>(open));
    for (std::size_t row = 0; row < disc.size(); ++row)
        for (const std::size_t half : {2 * row, 2 * row + 1}) {
            const Span& big = maker.labelDisc_[half];
            if (big.first <= big.last) {
                disc[row].first = std::min(disc[row].first, big.first / 2);
                disc[row].last = std::max(disc[row].last, big.last / 2);
            }
        }
    // Centred where the full-sized marker would be.
    const int inset = (markerPixels_ - open) / 2;
    blendMarker(at + QPoint(inset, inset), small, paintedRows(small, 1), paintedRows(small, 255), disc);
}

int FretboardRenderer::openMarkerPixels() const
{
    const FretboardState& board = scene_.fretboard;
    int closest = std::numeric_limits<int>::max();
    for (int slot = board.firstSlot; slot < board.lastSlot; ++slot)
        closest = std::min(closest, toDevice(markerPoint(board, slot + 1, 0).y) - toDevice(markerPoint(board, slot, 0).y));
    // A marker fills its square: one smaller than the spacing by a pixel or more leaves a gap.
    const int gap = std::max(1, qRound(ratio_));
    const int least = qCeil(kMarkerPixels * kLeastPictureRatio);
    return closest - gap >= markerPixels_ ? markerPixels_ : std::max(closest - gap, least);
}

FretboardRenderer& FretboardRenderer::markerMaker(int pixels)
{
    if (!markerMaker_ || markerMakerPixels_ != pixels) {
        markerMaker_.reset();
        markerMaker_.reset(new FretboardRenderer(scene_, static_cast<qreal>(pixels) / kMarkerPixels, MarkersOnly{}));
        markerMakerPixels_ = pixels;
    }
    return *markerMaker_;
}

void FretboardRenderer::blendMarker(QPoint at, const QImage& marker, const std::vector<Span>& rows,
                                    const std::vector<Span>& opaqueRows, const std::vector<Span>& disc)
{
    const auto opacity = static_cast<unsigned>(std::clamp(markerOpacity_, 0, 255));
    if (opacity == 0)
        return;
    // Source-over with a master alpha, on premultiplied pixels; clipped to the view.
    const int m = marker.width();
    const int width = view_.width();
    const int x0 = std::max(0, at.x());
    const int x1 = std::min(width, at.x() + m);
    const int y0 = std::max(0, at.y());
    const int y1 = std::min(view_.height(), at.y() + m);
    if (x0 >= x1 || y0 >= y1)
        return;
    uchar* viewBits = view_.bits();
    const qsizetype viewStride = view_.bytesPerLine();
    const uchar* markerBits = marker.constBits();
    const qsizetype markerStride = marker.bytesPerLine();
    boardOnly_ = false;
    if (labelGuard_.empty())
        labelGuard_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(view_.height()), 0);
    // Source-over of one pixel; transparent ones change nothing.
    const auto blend = [opacity](quint32* dst, quint32 src) {
        if (src == 0)
            return;
        const quint32 s = opacity == 255 ? src : multiplyChannels(src, opacity);
        const quint32 sa = s >> 24;
        *dst = sa == 255u ? s : s + multiplyChannels(*dst, 255u - sa);
    };
    for (int y = y0; y < y1; ++y) {
        const auto row = static_cast<std::size_t>(y - at.y());
        const Span& painted = rows[row];
        if (painted.first > painted.last)
            continue;
        // Only the marker's painted pixels of the row, clipped to the view.
        const int first = std::max(x0, at.x() + painted.first);
        const int last = std::min(x1 - 1, at.x() + painted.last);
        if (first > last)
            continue;
        const auto* markerRow = reinterpret_cast<const quint32*>(markerBits + (y - at.y()) * markerStride);
        const int ax = at.x();
        auto* dst = reinterpret_cast<quint32*>(viewBits + y * viewStride);
        unsigned char* guard = labelGuard_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        // A marker's own label disc is always drawn (and guarded from then on); its rim gives way
        // to the labels of markers drawn before it.
        const Span& discRow = disc[row];
        const bool hasDisc = discRow.first <= discRow.last;
        const int discFirst = hasDisc ? std::max(first, at.x() + discRow.first) : last + 1;
        const int discLast = hasDisc ? std::min(last, at.x() + discRow.last) : last;
        const int rimEnd = discFirst <= discLast ? discFirst : last + 1;
        for (int x = first; x < rimEnd; ++x)
            if (!guard[x])
                blend(dst + x, markerRow[x - ax]);
        if (discFirst <= discLast) {
            const Span& opaque = opaqueRows[row];
            if (opacity == 255 && opaque.first <= discFirst - ax && discLast - ax <= opaque.last)
                std::memcpy(dst + discFirst, markerRow + (discFirst - ax),
                            static_cast<std::size_t>(discLast - discFirst + 1) * sizeof(quint32));
            else
                for (int x = discFirst; x <= discLast; ++x)
                    blend(dst + x, markerRow[x - ax]);
            std::memset(guard + discFirst, 1, static_cast<std::size_t>(discLast - discFirst + 1));
            for (int x = discLast + 1; x <= last; ++x)
                if (!guard[x])
                    blend(dst + x, markerRow[x - ax]);
        }
    }
}

void FretboardRenderer::pressKey(std::string_view note, int octave, KeySet& pressed)
{
    if (note == "x")
        return;
    // Notes above the strip (octave 6 on some 24-fret tunings) have no key.
    const int key = keyIndex(note, octave);
    if (key < 0)
        return;
    pressed[static_cast<std::size_t>(key)] = true;
    const FretboardState& board = scene_.fretboard;
    if (board.keyNames && board.keyboardShown) {
        std::string label = writeNoteName(note, scene_.display.naming);
        if (scene_.display.dotStyle == DotStyle::Degrees) {
            const std::string degree = degreeOf(scene_.display.degreeLabels, note);
            if (!degree.empty())
                label = degree;
        }
        writeKeyLabel(key, toQString(label));
    }
}

void FretboardRenderer::writeKeyLabel(int key, const QString& text)
{
    const int pair = key % 12;
    const int left = keyLeft(key);
    labelsChanged_ = true;
    labelsBlank_ = false;
    QPainter p(&labels_);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(keyLabelFont());
    p.setPen(Qt::white);
    const int ascent = p.fontMetrics().ascent();
    // Above a black key; below a white one, under its front.
    if (isBlackKey(pair))
        p.drawText(left, ascent, text);
    else
        p.drawText(left + 2, kKeyTop + kWhiteKeyHeight + ascent, text);
}

void FretboardRenderer::pressKeysOfPickedPositions(const PickFlags& picks, KeySet& pressed)
{
    const FretboardModel& model = scene_.model;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        for (int p = 0; p < kNotePositions; ++p) {
            if (!picks[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(p)])
                continue;
            // The octave table ends at fret 24; nothing is picked beyond the drawn frets.
            if (p >= kOctaveFrets)
                continue;
            pressKey(model.noteAt(slot, p, Spelling::Sharp), model.octaveAt(slot, p), pressed);
        }
    }
}

void FretboardRenderer::clearKeyLabels()
{
    if (labelsBlank_)
        return;
    labels_.fill(Qt::black);
    labelsBlank_ = true;
    labelsChanged_ = true;
}

const QImage& FretboardRenderer::keyboardImage(const KeySet& pressed)
{
    // A redraw presses the same keys again: the strip is composed only when a key or a label
    // changed since the last time.
    if (composedKeys_ && *composedKeys_ == pressed && !labelsChanged_)
        return keyboard_;
    std::memcpy(keyboard_.bits(), labels_.constBits(), static_cast<std::size_t>(labels_.sizeInBytes()));
    QPainter p(&keyboard_);
    // White keys lie behind the black ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (int key = 0; key < kKeyCount; ++key) {
            const auto pair = static_cast<std::size_t>(key % 12);
            const QImage& picture = pressed[static_cast<std::size_t>(key)] ? keyDown_[pair] : keyNormal_[pair];
            const bool white = !isBlackKey(static_cast<int>(pair));
            if (white == (pass == 0))
                p.drawImage(keyLeft(key), kKeyTop, picture);
        }
    }
    composedKeys_ = pressed;
    labelsChanged_ = false;
    return keyboard_;
}

// --- drawings -------------------------------------------------------------------------------------

std::optional<KeySet> FretboardRenderer::draw(const Drawing& drawing)
{
    const FretboardState& board = scene_.fretboard;
    const FretboardModel& model = scene_.model;
    KeySet pressed{};
    switch (drawing.kind) {
    case Drawing::Kind::Voicing: {
        const Voicing& voicing = std::get<Voicing>(drawing.item);
        clearKeyLabels();
        drawNumberedBoard(board.fretCount);
        for (int slot = board.firstSlot; slot <= board.lastSlot; ++slot) {
            const auto fret = voicing.fret(slot);
            if (!fret)
                continue;
            const std::string& sharp = model.noteAt(slot, *fret, Spelling::Sharp);
            const bool labelled = isLabelled(scene_.display.degreeLabels, sharp);
            const std::string& note = labelled ? sharp : model.noteAt(slot, *fret, Spelling::Flat);
            buildMarker(note, !labelled);
            putMarker(slot, *fret);
            pressKey(note, model.octaveAt(slot, *fret), pressed);
        }
        break;
    }
    case Drawing::Kind::Notes:
        drawNoteRun(std::get<NoteList>(drawing.item), drawing, 255, pressed);
        break;
    case Drawing::Kind::PickedNotes: {
        const NoteList& notes = std::get<NoteList>(drawing.item);
        clearKeyLabels();
        drawBoard();
        if (drawing.autoFill) {
            Drawing faint = drawing;
            faint.pass = Drawing::Pass::Fresh;
            drawNoteRun(notes, faint, 130, pressed);
        }
        drawFretNumbers(board.fretCount);
        for (const Note& n : notes) {
            const std::string_view note = n.name();
            drawPickedPositions(note, drawing.picks);
            if (drawing.autoFill)
                for (int octave = 1; octave <= 5; ++octave)
                    pressKey(note, octave, pressed);
        }
        if (!drawing.autoFill)
            pressKeysOfPickedPositions(drawing.picks, pressed);
        // Picks press their keys afresh, in a redraw too.
        return pressed;
    }
    }
    if (drawing.pass == Drawing::Pass::Redraw)
        return std::nullopt;
    return pressed;
}

void FretboardRenderer::drawNoteRun(const NoteList& notes, const Drawing& drawing, int opacity, KeySet& pressed)
{
    pressed = {};
    clearKeyLabels();
    if (drawing.pass != Drawing::Pass::Overlay)
        drawNumberedBoard(scene_.fretboard.fretCount);
    else
        drawFretNumbers(scene_.fretboard.fretCount);
    for (const Note& n : notes) {
        const std::string_view note = n.name();
        dotsOfNote(note, drawing, opacity);
        for (int octave = 1; octave <= 5; ++octave)
            pressKey(note, octave, pressed);
    }
}

void FretboardRenderer::dotsOfNote(std::string_view note, const Drawing& drawing, int opacity)
{
    const DisplayState& display = scene_.display;
    const FretboardState& board = scene_.fretboard;
    const bool overlay = drawing.pass == Drawing::Pass::Overlay;
    const bool sharp = note.find('#') != std::string_view::npos;
    const Spelling spelling = sharp ? Spelling::Sharp : Spelling::Flat;
    buildMarker(note, !sharp, opacity, overlay);
    const int prepared = markerOpacity_;
    const PositionMarks& position = display.position;
    const bool positioned = !overlay && !position.empty() && position.mode == display.mode;
    bool fingerShown = false;
    for (int slot = board.firstSlot; slot <= board.lastSlot; ++slot) {
        if (!drawing.everyString && !slotEnabledByMask(display, board.type, slot))
            continue;
        // Under the capo no string is played.
        for (int fret = scene_.model.tuning().capo(); fret <= board.fretCount; ++fret) {
            if (scene_.model.noteAt(slot, fret, spelling) != note)
                continue;
            const PositionMark* mark = positioned ? position.find(slot, fret) : nullptr;
            if (positioned && !mark && !position.dimOthers)
                continue;
            if (fingerShown) {
                buildMarker(note, !sharp, opacity, overlay);
                fingerShown = false;
            }
            if (mark && display.dotStyle == DotStyle::Dots && mark->finger > 0) {
                writeOnMarker(QString::number(mark->finger), isRoot(note), mark->stretch);
                fingerShown = true;
            }
            if (overlay || !drawing.ranged)
                markerOpacity_ = prepared;
            else
                markerOpacity_ = fret >= display.rangeStart && fret <= display.rangeEnd ? 255 : 50;
            if (positioned && !mark)
                markerOpacity_ = std::min(markerOpacity_, 50);
            putMarker(slot, fret);
        }
    }
}

void FretboardRenderer::writeOnMarker(const QString& text, bool root, bool stretch)
{
    // On the plain dot: the root's letter would clash with the text.
    const int opacity = markerOpacity_;
    composeMarker(3, 3, 0);
    markerOpacity_ = opacity;
    recipe_.text = text;
    recipe_.root = root;
    recipe_.stretch = stretch;
    QPainter p(&marker_);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(markerPixels_ * 13 / 20);
    // A stretched finger is underlined, so that the reach stands out; the root is written in red.
    font.setUnderline(stretch);
    p.setFont(font);
    p.setPen(fingerInk(root, scene_.display.markerLook));
    p.drawText(QRect(0, 0, markerPixels_, markerPixels_), Qt::AlignCenter, text);
}

void FretboardRenderer::drawPickedPositions(std::string_view note, const PickFlags& picks)
{
    const FretboardState& board = scene_.fretboard;
    const bool sharp = note.find('#') != std::string_view::npos;
    const Spelling spelling = sharp ? Spelling::Sharp : Spelling::Flat;
    buildMarker(note, !sharp);
    for (int slot = board.firstSlot; slot <= board.lastSlot; ++slot)
        for (int fret = 0; fret <= board.fretCount; ++fret)
            if (picks.at(static_cast<std::size_t>(slot - 1)).at(static_cast<std::size_t>(fret)) &&
                scene_.model.noteAt(slot, fret, spelling) == note)
                putMarker(slot, fret);
}

QImage FretboardRenderer::pictureAt(const Drawing& drawing, qreal ratio, bool withKeyboard)
{
    ratio = markerRatio(ratio);
    std::unique_ptr<FretboardRenderer>& other = atRatio_[ratio];
    if (!other)
        other = std::make_unique<FretboardRenderer>(scene_, ratio);
    // The board may have changed type or hand since the last picture.
    other->loadBoardPicture(fretboardType(scene_.fretboard.type).picture);
    other->drawNumberedBoard(scene_.fretboard.fretCount);
    const std::optional<KeySet> pressed = other->draw(drawing);
    if (!withKeyboard)
        return other->view().copy();
    return fretboardPicture(other->view(), other->keyboardImage(pressed.value_or(scene_.display.pressedKeys)));
}

void FretboardRenderer::hoverMarker(std::string_view note, int x, int y, bool asTuned)
{
    hoverOpacity_ = 255;
    if (note == "x")
        x = -200;
    if (scene_.fretboard.leftHanded)
        x = kViewWidth - x - kMarkerPixels;
    hoverPos_ = QPoint(x, y);
    if (note.empty() || note == "x")
        return;
    const int index = noteIndex(note);
    if (index == 0)
        return;
    int c = (index - 1) * markerPixels_;
    if (asTuned) {
        if (note.find('#') == std::string_view::npos)
            c += kFlatRow / kMarkerPixels * markerPixels_;
    } else if (!isLabelled(scene_.display.degreeLabels, note)) {
        c += kFlatRow / kMarkerPixels * markerPixels_;
    }
    // Composed in device pixels, then shown at the view's ratio.
    hover_.setDevicePixelRatio(1);
    hover_.fill(Qt::black);
    shapeFrom(hover_, item(2), c);
    colourFrom(hover_, item(7), c);
    // A negative of the note disc: premultiplied, so each colour becomes alpha minus itself.
    for (int row = 0; row < hover_.height(); ++row) {
        auto* px = reinterpret_cast<QRgb*>(hover_.scanLine(row));
        for (int col = 0; col < hover_.width(); ++col) {
            const int a = qAlpha(px[col]);
            px[col] = qRgba(a - qRed(px[col]), a - qGreen(px[col]), a - qBlue(px[col]), a);
        }
    }
    hover_.setDevicePixelRatio(ratio_);
}

void FretboardRenderer::drawCapo()
{
    const int capo = scene_.model.tuning().capo();
    if (capo <= 0)
        return;
    const FretboardState& board = scene_.fretboard;
    const board::BoardLayout& layout = board::boardLayout(fretboardType(board.type).storedFile);
    // The bar lies in the capo's fret, against its wire, where a capo clamps the strings.
    const double wire = board::wireX(layout, capo);
    const double previous = board::wireX(layout, capo - 1);
    const double barWidth = std::clamp((wire - previous) * 0.35, 5.0, 12.0);
    const double barLeft = wire - 1.5 - barWidth;
    const double top = board::boardTop(layout, barLeft) - 2;
    const double bottom = board::boardBottom(layout, wire) + 2;
    const auto x = [&](double at) { return board.leftHanded ? board::kPictureWidth - at : at; };

    QPainter p(&view_);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(0, kViewOffset);
    // Below the capo's fret: dimmed, as nothing there is played. The capo's own fret stays bright:
    // the open strings sound there, and their markers sit on the bar.
    const QRectF covered = QRectF(QPointF(x(0), 0), QPointF(x(previous + 1), kBoardRows)).normalized();
    p.fillRect(covered, QColor(0, 0, 0, 150));
    // The bar: a rubber-covered clamp with a light edge along its length.
    const QRectF bar = QRectF(QPointF(x(barLeft), top), QPointF(x(barLeft + barWidth), bottom)).normalized();
    QLinearGradient shade(bar.topLeft(), bar.topRight());
    shade.setColorAt(0, QColor(0x30, 0x30, 0x34));
    shade.setColorAt(0.45, QColor(0x6a, 0x6a, 0x70));
    shade.setColorAt(1, QColor(0x1c, 0x1c, 0x20));
    p.setPen(QPen(QColor(0x0c, 0x0c, 0x0e), 1));
    p.setBrush(shade);
    p.drawRoundedRect(bar, 2.5, 2.5);
}

} // namespace fretlore
