/*
 * Lays out the frameless main window from fixed pixel geometry: title bar, keyboard strip,
 * fretboard, root bar, and page bar over a stack of sheets. Page and root buttons are
 * PictureButtons. Pressing one disables it, which marks the current choice, and emits signals for
 * the connected code to act on. Keys arrive through previewKey, which passes the key code to
 * keyDown and the typed character to keyPress; these click buttons or emit signals depending on
 * the page. Hiding or showing the keyboard strip shifts everything below it, and normalHeight_
 * tracks the result so that leaving maximised restores the right height.
 */
#include "app/main_window.h"
#include "support/qt_text.h"

#include "app/picture_button.h"
#include "art/frame_art.h"
#include "fretboard/qt/fretboard_controller.h"
#include "music/pitch.h"
#include "support/enter_and_space.h"
#include "widgets/page_style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QWindow>

#include <stdexcept>
#include <string>

namespace fretlore {

namespace {

constexpr int kWindowWidth = 790;
constexpr int kWindowHeight = 717;
// The strip's 139-pixel height plus the 1-pixel gap above the fretboard: the strip spans rows 46
// to 184, and the fretboard starts at 186.
constexpr int kStripShift = 140;

// The enum value is stored on each button as a property so that selectPage can read the page back
// from the pressed button.
struct PageButtonInfo {
    Page page;
    const char* name;
    const char* caption;
};

// Left to right on the page bar.
constexpr std::array<PageButtonInfo, 9> kPageButtons = {{
    {Page::Chords, "chordsPageButton", "Chords"},
    {Page::ChordsPlus, "chordsPlusPageButton", "Chords +"},
    {Page::Arpeggios, "arpeggiosPageButton", "Arpeggios"},
    {Page::Scales, "scalesPageButton", "Scales"},
    {Page::ScaleToChords, "scaleToChordsPageButton", "Scale to Chords"},
    {Page::FindChord, "findChordPageButton", "Find Chord"},
    {Page::FindScale, "findScalePageButton", "Find Scale"},
    {Page::ThreeInARow, "threeInARowPageButton", "3 In a Row"},
    {Page::Options, "optionsPageButton", "Options"},
}};

constexpr const char* kPageProperty = "page";
constexpr const char* kRootProperty = "root";

// sheet() and selectPage use a Sheet value as the stack index, so this order must match the Sheet
// values.
constexpr std::array<const char*, kSheetCount> kSheetNames = {"chordsSheet", "scalesSheet", "snapshotsSheet",
                                                              "findersSheet", "optionsSheet"};

QWidget* blackPanel(const QString& name, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    panel->setPalette(style::blackPalette(panel->palette()));
    return panel;
}

} // namespace

// The return after the switch covers a value outside the enumerators.
Sheet sheetOf(Page page)
{
    switch (page) {
    case Page::Chords:
    case Page::ChordsPlus:
    case Page::Arpeggios:
        return Sheet::Chords;
    case Page::Scales:
    case Page::ScaleToChords:
        return Sheet::Scales;
    case Page::FindChord:
    case Page::FindScale:
        return Sheet::Finders;
    case Page::ThreeInARow:
        return Sheet::Snapshots;
    case Page::Options:
        return Sheet::Options;
    }
    return Sheet::Chords;
}

// ----- TitleBar -----

TitleBar::TitleBar(QWidget* parent) : QWidget(parent), picture_(art::titlePicture())
{
    setObjectName(QStringLiteral("titleBar"));
    setFixedSize(picture_.deviceIndependentSize().toSize());
}

void TitleBar::paintEvent(QPaintEvent*)
{
    // Drawn again at the ratio of the screen the window is on.
    if (picture_.devicePixelRatio() != devicePixelRatioF())
        picture_ = art::titlePicture(devicePixelRatioF());
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    emit pressed();
    event->accept();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked();
    event->accept();
}

// ----- MainWindow -----

namespace {

// Only the policy comes from the page; the rest of DrawingState keeps its defaults.
DrawingState openingState(Page page)
{
    DrawingState state;
    state.policy = pagePolicy(page);
    return state;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), state_(openingState(Page::Chords))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Fretlore"));
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));
    resize(kWindowWidth, kWindowHeight);

    container_ = blackPanel(QStringLiteral("container"), this);
    container_->setGeometry(0, 0, kWindowWidth, kWindowHeight);

    // Build order sets stacking. buildPages comes before buildPageBar, so the page bar, created
    // later at the same row 373, sits above the page area.
    buildTitleBar();

    keyboardArea_ = blackPanel(QStringLiteral("keyboardStrip"), container_);
    keyboardArea_->setGeometry(1, 46, 790, 139);
    keyboardArea_->setEnabled(false); // its keys show notes; they cannot be clicked

    fretboardArea_ = blackPanel(QStringLiteral("fretboardView"), container_);
    fretboardArea_->setGeometry(0, 186, 790, 160);

    buildPages();
    buildRootBar();
    buildPageBar();

    // Taken after all the parts are placed. It is the height restored when leaving maximised.
    normalHeight_ = height();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildTitleBar()
{
    titleBar_ = new TitleBar(container_);
    titleBar_->move(0, 0);
    // A maximised window is not dragged by its title.
    connect(titleBar_, &TitleBar::pressed, this, [this] {
        if (maximised_)
            return;
        if (QWindow* handle = windowHandle())
            handle->startSystemMove();
    });
    connect(titleBar_, &TitleBar::doubleClicked, this, [this] {
        // When another part has connected to keyboardOptionToggleRequested, that part decides.
        // Otherwise the strip is toggled here directly.
        if (isSignalConnected(QMetaMethod::fromSignal(&MainWindow::keyboardOptionToggleRequested)))
            emit keyboardOptionToggleRequested();
        else
            showKeyboardStrip(!keyboardStripShown());
    });

    // The label is transparent. Its press is caught in eventFilter and turned into aboutRequested.
    aboutSpot_ = new QLabel(titleBar_);
    aboutSpot_->setObjectName(QStringLiteral("aboutHotSpot"));
    aboutSpot_->setGeometry(8, 2, 160, 40);
    aboutSpot_->setCursor(Qt::PointingHandCursor);
    aboutSpot_->setAttribute(Qt::WA_TranslucentBackground);
    aboutSpot_->installEventFilter(this);
    aboutSpot_->setToolTip(QStringLiteral("About"));

    const QSize buttonSize(26, 22);
    auto makeButton = [&](const char* name, art::Icon icon, int x) {
        auto* button = new PictureButton(
            [=](qreal r, art::ButtonFace face) { return art::iconButtonPictures(icon, buttonSize, r, face); },
            titleBar_);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(x, 11, buttonSize.width(), buttonSize.height());
        return button;
    };
    // Slots are 30 pixels apart from the right edge. The three window controls keep a 4-pixel
    // margin (close 756, maximise 726, minimise 696). The others keep 8, which leaves a 4-pixel
    // gap (help 662, practice 632, tuner 602, progressions 572).
    tuner_ = makeButton("tunerButton", art::Icon::Tuner, 790 - 6 * 30 - 8);
    progressions_ = makeButton("progressionsButton", art::Icon::Progressions, 790 - 7 * 30 - 8);
    practice_ = makeButton("practiceButton", art::Icon::Practice, 790 - 5 * 30 - 8);
    help_ = makeButton("helpButton", art::Icon::Help, 790 - 4 * 30 - 8);
    minimise_ = makeButton("minimiseButton", art::Icon::Minimise, 790 - 3 * 30 - 4);
    maximise_ = makeButton("maximiseButton", art::Icon::Maximise, 790 - 2 * 30 - 4);
    close_ = makeButton("closeButton", art::Icon::Close, 790 - 30 - 4);
    help_->setToolTip(QStringLiteral("Help (F1)"));
    practice_->setToolTip(QStringLiteral("Practice (P)"));
    tuner_->setToolTip(QStringLiteral("Tuner (T)"));
    help_->setAccessibleName(QStringLiteral("Help"));
    practice_->setAccessibleName(QStringLiteral("Practice"));
    minimise_->setAccessibleName(QStringLiteral("Minimise"));
    maximise_->setAccessibleName(QStringLiteral("Maximise"));
    close_->setAccessibleName(QStringLiteral("Close"));
    tuner_->setAccessibleName(QStringLiteral("Tuner"));
    progressions_->setAccessibleName(QStringLiteral("Progressions"));
    connect(practice_, &QAbstractButton::clicked, this, &MainWindow::practiceRequested);
    connect(tuner_, &QAbstractButton::clicked, this, &MainWindow::tunerRequested);
    progressions_->setToolTip(QStringLiteral("Progressions (G)"));
    connect(progressions_, &QAbstractButton::clicked, this, &MainWindow::progressionsRequested);
    connect(close_, &QAbstractButton::clicked, this, &QWidget::close);
    connect(minimise_, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(maximise_, &QAbstractButton::clicked, this, &MainWindow::toggleMaximised);
    connect(help_, &QAbstractButton::clicked, this, &MainWindow::helpRequested);
}

namespace {

// A root button's text: the note, or its sharp and flat names, in a naming.
QString rootText(int tag, NoteNaming naming) { return toQString(writeNoteNames(pitch::combinedName(tag), naming)); }

PictureButton::Maker rootPictures(int tag, NoteNaming naming)
{
    // The text is captured by value, so the maker can redraw the face at any ratio without calling
    // back here.
    return [text = rootText(tag, naming)](qreal r, art::ButtonFace face) {
        return art::rootButtonPictures(text, QSize(55, 25), r, face);
    };
}

} // namespace

void MainWindow::setRootNaming(NoteNaming naming)
{
    // Tags run 1..12 and sit at index tag - 1.
    for (int tag = 1; tag <= 12; ++tag) {
        PictureButton* button = rootButtons_[static_cast<std::size_t>(tag - 1)];
        button->setMaker(rootPictures(tag, naming));
        button->setAccessibleName(QStringLiteral("Root ") + rootText(tag, naming));
    }
}

void MainWindow::buildRootBar()
{
    rootBar_ = blackPanel(QStringLiteral("rootBar"), container_);
    rootBar_->setGeometry(0, 347, 785, 25);
    // It keeps the focus for the window's keys after a page is chosen; Tab passes it by, as it shows
    // no focus of its own (its buttons do).
    rootBar_->setFocusPolicy(Qt::ClickFocus);
    rootBar_->setAccessibleName(QStringLiteral("Roots and playing"));

    for (int tag = 1; tag <= 12; ++tag) {
        auto* button = new PictureButton(rootPictures(tag, NoteNaming::Program), rootBar_);
        button->setObjectName(QStringLiteral("rootButton") + toQString(pitch::sharpName(tag)));
        button->setProperty(kRootProperty, tag);
        button->setAccessibleName(QStringLiteral("Root ") + rootText(tag, NoteNaming::Program));
        // Buttons are 55 wide on a 56 step, leaving 1-pixel gaps. The twelfth ends at 671, just
        // before the icon buttons at 676.
        button->setGeometry((tag - 1) * 56, 0, 55, 25);
        connect(button, &PictureButton::mousePressed, this,
                [this, button](Qt::MouseButton mouseButton) { pressRoot(button, mouseButton); });
        rootButtons_[static_cast<std::size_t>(tag - 1)] = button;
    }
    // The first root starts out chosen, shown as disabled, as pressRoot does for whichever root is
    // pressed.
    rootButtons_[0]->setEnabled(false);

    const QSize iconSize(21, 23);
    auto makeButton = [&](const char* name, art::Icon icon, int index, const char* tip) {
        auto* button = new PictureButton(
            [=](qreal r, art::ButtonFace face) { return art::iconButtonPictures(icon, iconSize, r, face); }, rootBar_);
        button->setObjectName(QString::fromLatin1(name));
        // The five icons sit at 22-pixel steps. The last ends at 676 + 88 + 21 = 785, the root
        // bar's width.
        button->setGeometry(676 + index * 22, 1, iconSize.width(), iconSize.height());
        button->setToolTip(QString::fromLatin1(tip));
        // The accessible name is the tip up to " (": "Play (Enter)" becomes "Play".
        button->setAccessibleName(QString::fromLatin1(tip).section(QStringLiteral(" ("), 0, 0));
        return button;
    };
    play_ = makeButton("playButton", art::Icon::Play, 0, "Play (Enter)");
    stop_ = makeButton("stopButton", art::Icon::Stop, 1, "Stop (Esc)");
    synthPad_ = makeButton("synthPadButton", art::Icon::SynthPad, 2, "Synth pad (L)");
    dotStyle_ = makeButton("dotStyleButton", art::Icon::DotStyle, 3, "Next dot style (Space)");
    magnifier_ = makeButton("magnifierButton", art::Icon::Magnifier, 4, "Larger view (Z)");
    connect(stop_, &QAbstractButton::clicked, this, &MainWindow::stopRequested);
    connect(dotStyle_, &QAbstractButton::clicked, this, &MainWindow::nextDotStyleRequested);
}

void MainWindow::buildPageBar()
{
    pageBar_ = new QWidget(container_);
    pageBar_->setObjectName(QStringLiteral("pageBar"));
    pageBar_->setGeometry(0, 373, 800, 28);

    // Widths follow the captions, spread over the width of the window.
    QFont font(art::uiFontFamily());
    font.setPixelSize(11);
    font.setWeight(QFont::Bold);
    const QFontMetrics metrics(font);
    std::array<int, 9> widths{};
    int natural = 0;
    for (std::size_t i = 0; i < kPageButtons.size(); ++i) {
        widths[i] = metrics.horizontalAdvance(QString::fromLatin1(kPageButtons[i].caption)) + 16;
        natural += widths[i];
    }
    const int gap = 2;
    // 790 - 2 - 16 = 772 pixels for the buttons after the 1-pixel edges and eight 2-pixel gaps.
    const int available = kWindowWidth - 2 - gap * 8;
    int x = 1;
    int used = 0;
    for (std::size_t i = 0; i < kPageButtons.size(); ++i) {
        const auto& info = kPageButtons[i];
        // Each width is scaled by available / natural and rounded down. If the captions total 700,
        // a 100-pixel caption gets 100 * 772 / 700 = 110.
        int width = widths[i] * available / natural;
        used += width;
        if (i + 1 == kPageButtons.size())
            width += available - used;
        auto* button = new PictureButton(
            [caption = QString::fromLatin1(info.caption), width](qreal r, art::ButtonFace face) {
                return art::pageButtonPictures(caption, QSize(width, 28), r, face);
            },
            pageBar_);
        button->setObjectName(QString::fromLatin1(info.name));
        button->setProperty(kPageProperty, static_cast<int>(info.page));
        button->setAccessibleName(QString::fromLatin1(info.caption) + QStringLiteral(" page"));
        button->setGeometry(x, 0, width, 28);
        connect(button, &PictureButton::mousePressed, this,
                [this, button](Qt::MouseButton mouseButton) { selectPage(button, mouseButton); });
        pageButtons_[i] = button;
        x += width + gap;
    }
}

void MainWindow::buildPages()
{
    pageArea_ = blackPanel(QStringLiteral("pageArea"), container_);
    // Starts at the page bar's row. The page bar is created later and is stacked over the area's
    // first 28 rows.
    pageArea_->setGeometry(0, 373, 798, 369);
    // The page bar covers the top of the area; the sheets start below it.
    pages_ = new QStackedWidget(pageArea_);
    pages_->setGeometry(0, 28, 798, 341);
    for (const char* name : kSheetNames)
        pages_->addWidget(blackPanel(QString::fromLatin1(name), pages_));
    pages_->setCurrentIndex(0);
}

QWidget* MainWindow::sheet(Sheet sheet) const { return pages_->widget(static_cast<int>(sheet)); }

int MainWindow::titleBarHeight() const { return titleBar_->height(); }

Sheet MainWindow::currentSheet() const { return static_cast<Sheet>(pages_->currentIndex()); }

PictureButton* MainWindow::pageButton(Page page) const
{
    for (std::size_t i = 0; i < kPageButtons.size(); ++i)
        if (kPageButtons[i].page == page)
            return pageButtons_[i];
    // Thrown for a page that has no entry in kPageButtons.
    throw std::out_of_range("no button for page " + std::to_string(static_cast<int>(page)));
}

// The index is 1..12, as the root tags are. Anything else throws from at().
PictureButton* MainWindow::rootButton(int index) const { return rootButtons_.at(static_cast<std::size_t>(index - 1)); }

void MainWindow::replaceKeyboardArea(QWidget* widget)
{
    widget->setParent(container_);
    widget->setObjectName(QStringLiteral("keyboardStrip"));
    // The new widget takes the placeholder's place and visibility. isHidden is used because
    // isVisible is false for every child until the window is shown.
    widget->setGeometry(keyboardArea_->geometry());
    widget->setVisible(!keyboardArea_->isHidden());
    widget->setEnabled(false);
    delete keyboardArea_;
    keyboardArea_ = widget;
}

void MainWindow::showHeldNotes(const QString& line)
{
    // The label is made only for the first non-empty line. Before that, an empty line costs
    // nothing.
    if (!heldNotes_) {
        if (line.isEmpty())
            return;
        heldNotes_ = new QLabel(container_);
        heldNotes_->setObjectName(QStringLiteral("heldNotes"));
        // In the dark band between the keyboard and the fret numbers.
        heldNotes_->setGeometry(10, 188, 600, 18);
        heldNotes_->setStyleSheet(QStringLiteral("color: #f0c060; background: transparent; font-weight: bold;"));
        heldNotes_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    heldNotes_->setText(line);
    // An empty line hides the label. Raising it keeps it above the fretboard area, which
    // showKeyboardStrip raises.
    heldNotes_->setVisible(!line.isEmpty());
    heldNotes_->raise();
}

void MainWindow::replaceFretboardArea(QWidget* widget)
{
    widget->setParent(container_);
    widget->setObjectName(QStringLiteral("fretboardView"));
    widget->setGeometry(fretboardArea_->geometry());
    widget->show();
    delete fretboardArea_;
    fretboardArea_ = widget;
}

void MainWindow::selectPage(PictureButton* button, Qt::MouseButton mouseButton)
{
    // A right click neither changes the page nor takes focus.
    if (mouseButton == Qt::RightButton)
        return;
    if (rootBar_->isEnabled() && rootBar_->isVisible())
        rootBar_->setFocus();

    const Page page = static_cast<Page>(button->property(kPageProperty).toInt());
    previousPage_ = page_;
    page_ = page;
    if (fretboard_)
        fretboard_->setPolicy(pagePolicy(page));

    if (page == Page::ScaleToChords)
        emit scaleToChordsShown(true);
    else if (page == Page::Scales)
        emit scaleToChordsShown(false);

    if (page == Page::FindScale)
        emit findScaleEntered();
    else if (page == Page::FindChord)
        emit findChordEntered();

    // Options and 3 In a Row use no root, so the root buttons are hidden there.
    const bool rootsShown = page != Page::Options && page != Page::ThreeInARow;
    for (auto* root : rootButtons_)
        root->setVisible(rootsShown);

    emit missingTonesShown(isChordPage(page));

    for (auto* pageButton : pageButtons_)
        pageButton->setEnabled(true);
    // Disabling the pressed button is how the current page is shown. The others are enabled again
    // first.
    button->setEnabled(false);

    pages_->setCurrentIndex(static_cast<int>(sheetOf(page)));
    if (isChordPage(page)) {
        emit arpeggioEditorShown(false);
        emit chordTypeReselectRequested();
    } else if (page == Page::Arpeggios) {
        emit arpeggioEditorShown(true);
        emit chordTypeReselectRequested();
    } else if (isScalePage(page)) {
        emit scaleReselectRequested();
    }
    emit pageChanged(page);
}

void MainWindow::pressRoot(PictureButton* button, Qt::MouseButton mouseButton)
{
    if (mouseButton == Qt::RightButton)
        return;
    for (auto* root : rootButtons_)
        root->setEnabled(true);
    button->setEnabled(false);
    // The root goes to the fretboard by its sharp name, for example tag 2 gives its sharp-named
    // pitch.
    if (fretboard_)
        fretboard_->setRoot(std::string(pitch::sharpName(button->property(kRootProperty).toInt())));
    emit rootChanged();
}

FretboardController* MainWindow::makeFretboard(FretboardView* view, KeyboardStrip* keys)
{
    // The controller works on the window's own state_, which selectPage also changes through
    // setPolicy.
    fretboard_ = new FretboardController(state_, view, keys, this);
    return fretboard_;
}

bool MainWindow::keyboardStripShown() const { return !keyboardArea_->isHidden(); }

void MainWindow::showKeyboardStrip(bool shown)
{
    // Everything below the strip moves by 140 pixels: hiding it turns a 717-high window into 577.
    // Each call shifts by the full amount, so callers pass the opposite of the current state.
    const int d = shown ? kStripShift : -kStripShift;
    for (QWidget* w : {fretboardArea_, pageArea_, static_cast<QWidget*>(pageBar_), rootBar_})
        w->move(w->x(), w->y() + d);
    // While maximised, the window keeps its size, but normalHeight_ still follows so that
    // restoring gives the new height.
    if (!maximised_)
        resize(width(), height() + d);
    normalHeight_ += d;
    container_->resize(container_->width(), container_->height() + d);
    keyboardArea_->setVisible(shown);
    fretboardArea_->raise();
}

void MainWindow::toggleMaximised()
{
    if (maximised_) {
        maximised_ = false;
        // Undoes centreContent before the window returns to its normal size.
        container_->move(0, 0);
        showNormal();
        resize(width(), normalHeight_);
    } else {
        maximised_ = true;
        showMaximized();
        centreContent();
    }
}

// Maximised, the content keeps its size and stands in the middle of what the window really got:
// without a window manager the window may stay as it was, and the content then stays at the left.
void MainWindow::centreContent()
{
    // For example, a 1920-wide maximised window with 790-wide content puts it at x 565. A window
    // narrower than the content keeps it at 0.
    if (maximised_)
        container_->move(std::max(0, (width() - container_->width()) / 2), 0);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    centreContent();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing is placed and set up. A window shown again after minimising keeps its
    // place and page.
    if (shownOnce_)
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred in the available area, with the top clamped so that a window taller than the
        // screen starts at its top edge.
        move(area.x() + (area.width() - width()) / 2, area.y() + std::max(0, (area.height() - height()) / 2));
    }
    // Running the first page through selectPage emits the same signals a click would, so the
    // connected parts set themselves up for Chords.
    selectPage(pageButtons_[0], Qt::LeftButton);
    shownOnce_ = true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == aboutSpot_ && event->type() == QEvent::MouseButtonPress) {
        emit aboutRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::previewKey(QKeyEvent* event)
{
    // Both calls see every event: Space reaches keyDown as a key and keyPress as " ", which
    // keyPress ignores.
    keyDown(event->key());
    const QString text = event->text();
    if (text.size() == 1)
        keyPress(text.at(0));
}

void MainWindow::keyDown(int key)
{
    // A focused control that answers Enter and Space itself keeps them: a picture button, the neck
    // while its keyboard cursor is shown, the family lists.
    const QWidget* focus = QApplication::focusWidget();
    const bool focusTakesKeys =
        focus && (qobject_cast<const PictureButton*>(focus) || focus->property(kTakesEnterAndSpace).toBool());
    // Enter and Space are left to such a focused control, but Escape and F1 still pass.
    if (focusTakesKeys && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter))
        return;
    switch (key) {
    case Qt::Key_Space:
        // A focused radio button or check box takes Space for itself, as everywhere else.
        if (!qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
            emit nextDotStyleRequested();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        play_->click();
        break;
    case Qt::Key_Escape:
        emit stopRequested();
        break;
    case Qt::Key_F1:
        help_->click();
        break;
    default:
        break;
    }
}

void MainWindow::keyPress(QChar c)
{
    const char16_t ch = c.unicode();
    // Digits 1 to 7 toggle a string on note pages. On other pages they are swallowed, not passed
    // to the switch.
    if (ch >= u'1' && ch <= u'7') {
        if (isNotePage(page_))
            emit stringMaskToggleRequested(ch - u'0');
        return;
    }
    switch (ch) {
    case u'r':
        emit maskAndRangeResetRequested();
        break;
    case u'f':
        maximise_->click();
        break;
    case u'p':
        practice_->click();
        break;
    case u't':
        tuner_->click();
        break;
    case u'g':
        progressions_->click();
        break;
    case u'l':
        synthPad_->click();
        break;
    case u'z':
        // As with the title's double-click, a connected receiver takes the zoom. The magnifier
        // button is the fallback.
        if (isSignalConnected(QMetaMethod::fromSignal(&MainWindow::zoomRequested)))
            emit zoomRequested();
        else
            magnifier_->click();
        break;
    case u'c':
        // Clearing the fretboard applies only on a finder page, and copying a voicing only on a
        // chord page. Elsewhere the key does nothing.
        if (isFinderPage(page_))
            emit clearFretboardRequested();
        break;
    case u's':
        if (isChordPage(page_))
            emit copyVoicingToFinderRequested();
        break;
    case u',':
        if (isNotePage(page_))
            emit positionStepRequested(-1);
        break;
    case u'.':
        if (isNotePage(page_))
            emit positionStepRequested(1);
        break;
    case u'[':
        emit capoStepRequested(-1);
        break;
    case u']':
        emit capoStepRequested(1);
        break;
    default:
        break;
    }
}

} // namespace fretlore
