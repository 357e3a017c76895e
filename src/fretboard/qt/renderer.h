#pragma once
// Every pixel of the fretboard view and of the keyboard strip above it. The drawing primitives
// work on images only, so the window, the command line and the tests draw through the same code;
// the widgets merely paint these images.

#include "fretboard/scene.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtMath>

#include <array>
#include <limits>
#include <map>
#include <memory>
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

    // --- drawings ---
    // Draws a voicing, notes or picks on the view and writes their key labels, reading only the
    // scene and the drawing. Returns the keys the drawing presses; none in a redraw, which keeps
    // the keys pressed.
    std::optional<KeySet> draw(const Drawing& drawing);
    // The picture of a drawing (the view, and the strip above it when asked) at another ratio,
    // drawn on pictures kept for that ratio: what this renderer shows is left as it is.
    QImage pictureAt(const Drawing& drawing, qreal ratio, bool withKeyboard);

    // --- markers ---
    // Prepares the current marker for a note in the current dot style at an opacity; an overlay
    // marker is the translucent red disc.
    void buildMarker(std::string_view note, bool flat, int opacity = 255, bool overlay = false);
    // A plain dot with a short text (a finger) on it: red on the root, underlined for a stretch.
    void writeOnMarker(const QString& text, bool root, bool stretch);
    const QImage& marker() const { return marker_; }
    int markerOpacity() const { return markerOpacity_; }
    void setMarkerOpacity(int opacity) { markerOpacity_ = opacity; }
    bool isRoot(std::string_view note) const;
    // Draws the current marker at the geometry position of (slot, fret). Markers on neighbouring
    // strings are wider than the string spacing: the label disc of every marker already drawn since
    // the last drawBoard() stays on top, so no marker hides another's label. At the nut, where the
    // strings lie closest, an open string's marker is drawn smaller, so that those never touch.
    void putMarker(int slot, int fret);
    // The side in device pixels of the open strings' markers on the current neck.
    int openMarkerPixels() const;

    // --- keyboard strip (790 x 139) ---
    // Writes the label of a note's key when the strip shows key names, and adds the key to the
    // keys pressed; nothing for "x" or a note without a key.
    void pressKey(std::string_view note, int octave, KeySet& pressed);
    void pressKeysOfPickedPositions(const PickFlags& picks, KeySet& pressed);
    void clearKeyLabels();
    // Black background with the key labels.
    const QImage& keyLabels() const { return labels_; }
    // Background, white keys, black keys: what the strip shows, with the scene's keys pressed or
    // the keys given.
    const QImage& keyboardImage() { return keyboardImage(scene_.display.pressedKeys); }
    const QImage& keyboardImage(const KeySet& pressed);

    // --- hover layer (20 x 20 over the view) ---
    // An open string spelled as the tuning writes it (asTuned) keeps that spelling's cell.
    void hoverMarker(std::string_view note, int x, int y, bool asTuned = false);
    void setHoverVisible(bool visible) { hoverVisible_ = visible; }
    bool hoverVisible() const { return hoverVisible_; }
    const QImage& hoverImage() const { return hover_; }
    QPoint hoverPosition() const { return hoverPos_; }
    int hoverOpacity() const { return hoverOpacity_; }

private:
    // A renderer that makes markers only (see markerMaker): none of the board's pictures.
    struct MarkersOnly {};
    FretboardRenderer(const Scene& scene, qreal pixelRatio, MarkersOnly);
    void makePictures(qreal ratio);
    // The pictures a marker is made from and with: its items, the marker and its label disc.
    void makeMarkerPictures(qreal ratio);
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
    void drawNoteRun(const NoteList& notes, const Drawing& drawing, int opacity, KeySet& pressed);
    void dotsOfNote(std::string_view note, const Drawing& drawing, int opacity);
    void drawPickedPositions(std::string_view note, const PickFlags& picks);
    // The numbered bare board as last drawn, copied into the view when it was drawn for the same
    // board, capo and fret-number places; false (and nothing copied) otherwise.
    bool copyNumberedBoard(const std::vector<ViewPoint>& points);
    void drawFretNumberText(int n);
    // Blends a marker with its painted rows and label disc at a device position.
    struct Span;
    void blendMarker(QPoint at, const QImage& marker, const std::vector<Span>& rows,
                     const std::vector<Span>& opaqueRows, const std::vector<Span>& disc);
    // A renderer of the same scene at the ratio of a marker that many device pixels wide, to make
    // the current marker at that size; it holds the marker pictures alone. Only the last size's is
    // kept: the size changes only with the fretboard or the screen.
    FretboardRenderer& markerMaker(int pixels);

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
    // The naming the note sheets among them are lettered in, and the look they are painted in; a
    // change of the scene's makes them anew.
    NoteNaming itemsNaming_ = NoteNaming::Program;
    MarkerLook itemsLook_ = MarkerLook::Shaded;
    void followNaming();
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
    // What the current marker was made of, so that it can be made again at another size.
    struct MarkerRecipe {
        int shapeItem = 3;
        int colourItem = 3;
        int cellLeft = 0;
        std::optional<QString> text;
        bool root = false;
        bool stretch = false;
    } recipe_;
    std::unique_ptr<FretboardRenderer> markerMaker_;
    int markerMakerPixels_ = 0;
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

    QImage labels_;
    QImage keyboard_;
    // The keys pressed when keyboard_ was composed (none before the first time), and whether the
    // labels have changed since; labelsBlank_ while no label is written.
    std::optional<KeySet> composedKeys_;
    bool labelsChanged_ = true;
    bool labelsBlank_ = true;

    QImage hover_;
    QPoint hoverPos_{-1, -1};
    bool hoverVisible_ = false;
    int hoverOpacity_ = 255;

    // Renderers of the same scene at the other ratios pictures were asked at, kept with their
    // pictures for the next time.
    std::map<qreal, std::unique_ptr<FretboardRenderer>> atRatio_;
};

} // namespace fretlore
