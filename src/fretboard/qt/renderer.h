#pragma once
// Every pixel of the fretboard view and of the keyboard strip above it. The drawing primitives
// work on images only, so the window, the command line and the tests draw through the same code;
// the widgets merely paint these images.

#include "fretboard/scene.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QtMath>

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace fretlore {

// Everything is drawn at a device pixel ratio (1 by default): the images have that many device
// pixels to each logical one and say so (devicePixelRatio()), while every position the renderer is
// given or reports is in logical pixels.
class FretboardRenderer {
public:
    explicit FretboardRenderer(const Scene& scene, qreal pixelRatio = 1);

    // The ratio drawn at: markerRatio() of the one asked for. Changing it starts every image afresh
    // (the view black, the board picture of the current type reloaded, the labels blank); the keys
    // stay pressed. Throws std::out_of_range outside kLeastPictureRatio..kGreatestPictureRatio.
    void setPixelRatio(qreal ratio);
    qreal pixelRatio() const { return ratio_; }

    // --- fretboard view (790 x 160) ---
    const QImage& view() const { return view_; }
    // The current type's picture, mirrored when left-handed (790 x 130).
    const QImage& boardPicture() const { return board_; }

    void clearView();
    // Copies picture t of the strip into the board picture, mirrored when left-handed.
    void loadBoardPicture(int picture);
    void mirrorBoardPicture();
    void drawBoard();
    // The capo of the current tuning as a bar across the neck just behind its fret wire, with
    // everything below it (the open strings and the frets it covers) dimmed. Nothing without a capo.
    void drawCapo();
    void drawFretNumbers(int n);
    // drawBoard() and drawFretNumbers(n) in one: a redraw's board is most often the numbered board
    // drawn before, and is then copied once.
    void drawNumberedBoard(int n);
    // Where the last drawFretNumbers put the ink of each number, by fret.
    const std::vector<QRect>& fretNumberInk() const { return fretNumberInk_; }

    // --- markers ---
    // Prepares the current marker for a note in the current dot style (overlay pass: the red disc).
    void buildMarker(std::string_view note, bool flat);
    const QImage& marker() const { return marker_; }
    int markerOpacity() const { return markerOpacity_; }
    void setMarkerOpacity(int opacity) { markerOpacity_ = opacity; }
    bool isRoot(std::string_view note) const;
    // Draws the current marker at the geometry position of (slot, fret). Markers on neighbouring
    // strings are wider than the string spacing: the label disc of every marker already drawn since
    // the last drawBoard() stays on top, so no marker hides another's label.
    void putMarker(int slot, int fret);

    // --- keyboard strip (790 x 139) ---
    void resetKeys();
    void pressKey(std::string_view note, int octave);
    void pressKeysOfPickedPositions(const PickFlags& picks);
    void clearKeyLabels();
    // The keys another renderer has pressed, pressed here too (labels are not copied).
    void pressKeysOf(const FretboardRenderer& other) { keyPressed_ = other.keyPressed_; }
    bool keyPressed(int key) const { return keyPressed_.at(static_cast<std::size_t>(key)); }
    // Black background with the key labels.
    const QImage& keyLabels() const { return labels_; }
    // Background, white keys, black keys: what the strip shows.
    const QImage& keyboardImage();

    // --- hover layer (20 x 20 over the view) ---
    // An open string spelled as the tuning writes it (asTuned) keeps that spelling's cell.
    void hoverMarker(std::string_view note, int x, int y, bool asTuned = false);
    void setHoverVisible(bool visible) { hoverVisible_ = visible; }
    bool hoverVisible() const { return hoverVisible_; }
    const QImage& hoverImage() const { return hover_; }
    QPoint hoverPosition() const { return hoverPos_; }
    int hoverOpacity() const { return hoverOpacity_; }

private:
    void makePictures(qreal ratio);
    QImage blankImage(int width, int height) const;
    int toDevice(int logical) const { return ratio_ == 1 ? logical : qRound(logical * ratio_); }
    // The marker becomes grey at P's alpha, and its alpha its own intensity.
    static void shapeFrom(QImage& target, const QImage& picture, int cellLeft);
    // Q blended over the target.
    static void colourFrom(QImage& target, const QImage& picture, int cellLeft);
    void writeKeyLabel(int key, const QString& text);
    // The marker from the shape of one picture and the colours of another, at a cell of both.
    void composeMarker(int shapeItem, int colourItem, int cellLeft);
    std::vector<ViewPoint> fretNumberPoints(int n) const;
    // The numbered bare board as last drawn, copied into the view when it was drawn for the same
    // board, capo and fret-number places; false (and nothing copied) otherwise.
    bool copyNumberedBoard(const std::vector<ViewPoint>& points);
    void drawFretNumberText(int n);

    const Scene& scene_;
    qreal ratio_ = 1;
    // A marker's side in device pixels.
    int markerPixels_ = kMarkerPixels;
    // A run of columns first..last of a marker's row (none while first > last).
    struct Span {
        int first = std::numeric_limits<int>::max();
        int last = -1;
    };
    // Each row's run from the first to the last pixel of at least that alpha.
    static std::vector<Span> paintedRows(const QImage& marker, int alpha);
    // The marker's pixels that belong to its label disc, a run a row.
    std::vector<Span> labelDisc_;
    // The board picture loaded last (-1: none yet).
    int boardPicture_ = -1;
    // Item 2..9 of the marker picture list at the current ratio, loaded on first use.
    const QImage& item(int number);
    std::array<QImage, 10> items_; // marker picture list, in device pixels; 0 and 1 unused here
    std::array<QImage, 12> keyNormal_;
    std::array<QImage, 12> keyDown_;

    QImage view_;
    QImage board_;
    QImage marker_;
    struct ComposedMarker {
        QImage picture;
        std::vector<Span> rows;
        std::vector<Span> opaqueRows;
    };
    std::map<std::tuple<int, int, int>, ComposedMarker> composedMarkers_;
    // The painted rows of marker_, and their fully opaque runs.
    std::vector<Span> markerRows_;
    std::vector<Span> markerOpaqueRows_;
    int markerOpacity_ = 255;
    // One byte per view pixel: set where the label disc of a marker drawn in this frame lies.
    std::vector<unsigned char> labelGuard_;
    std::vector<QRect> fretNumberInk_;
    // True while the view holds the board just as drawBoard() left it.
    bool boardOnly_ = false;
    // The bare board (with the capo) and its fret numbers, as last drawn, and what it was drawn for.
    struct NumberedBoard {
        qint64 boardKey = 0;
        int type = 0;
        bool leftHanded = false;
        int capo = 0;
        std::vector<ViewPoint> points;
        QImage view;
        std::vector<QRect> ink;
    } numbered_;

    std::array<bool, 72> keyPressed_{};
    QImage labels_;
    QImage keyboard_;
    // The keys pressed when keyboard_ was composed (none before the first time), and whether the
    // labels have changed since; labelsBlank_ while no label is written.
    std::optional<std::array<bool, 72>> composedKeys_;
    bool labelsChanged_ = true;
    bool labelsBlank_ = true;

    QImage hover_;
    QPoint hoverPos_{-1, -1};
    bool hoverVisible_ = false;
    int hoverOpacity_ = 255;
};

} // namespace fretlore
