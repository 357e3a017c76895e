#include "app/main_window.h"

#include "app/picture_button.h"
#include "app/widgets/page_style.h"
#include "art/frame_art.h"
#include "music/pitch.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QWindow>

namespace fretlore {

namespace {

constexpr int kWindowWidth = 790;
constexpr int kWindowHeight = 717;
constexpr int kStripShift = 140;

struct PageButtonInfo {
    const char* name;
    const char* caption;
    int tag;
    int page;
};

// Left to right; "Chords" and "Chords +" and "Arpeggios" share the chord page, the two scale buttons
// and the two finder buttons share a page each.
constexpr std::array<PageButtonInfo, 9> kPageButtons = {{
    {"suiImageButton3", "Chords", 0, 0},
    {"suiImageButton4", "Chords +", 1, 0},
    {"suiImageButton6", "Arpeggios", 3, 0},
    {"suiImageButton5", "Scales", 2, 2},
    {"suiImageButton2", "Scale to Chords", 2, 2},
    {"suiImageButton20", "Find Chord", 4, 4},
    {"suiImageButton29", "Find Scale", 4, 4},
    {"suiImageButton24", "3 In a Row", 6, 3},
    {"suiImageButton7", "Options", 5, 5},
}};

constexpr const char* kTagProperty = "tag";

QWidget* blackPanel(const QString& name, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    panel->setPalette(style::blackPalette(panel->palette()));
    return panel;
}

} // namespace

// ----- TitleBar -----

TitleBar::TitleBar(QWidget* parent) : QWidget(parent), picture_(art::titlePicture())
{
    setObjectName(QStringLiteral("suiImagePanel1"));
    setFixedSize(picture_.size());
}

void TitleBar::paintEvent(QPaintEvent*)
{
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

MainWindow::MainWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Fretlore"));
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));
    resize(kWindowWidth, kWindowHeight);

    container_ = blackPanel(QStringLiteral("Panel5"), this);
    container_->setGeometry(0, 0, kWindowWidth, kWindowHeight);

    buildTitleBar();

    keyboardArea_ = blackPanel(QStringLiteral("Panel1"), container_);
    keyboardArea_->setGeometry(1, 46, 790, 139);
    keyboardArea_->setEnabled(false); // its keys show notes; they cannot be clicked

    fretboardArea_ = blackPanel(QStringLiteral("Image321"), container_);
    fretboardArea_->setGeometry(0, 186, 790, 160);

    buildPages();
    buildRootBar();
    buildPageBar();

    normalHeight_ = height();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildTitleBar()
{
    titleBar_ = new TitleBar(container_);
    titleBar_->move(0, 0);
    connect(titleBar_, &TitleBar::pressed, this, [this] {
        if (maximised_)
            return;
        if (QWindow* handle = windowHandle())
            handle->startSystemMove();
    });
    connect(titleBar_, &TitleBar::doubleClicked, this, [this] {
        if (hooks_.toggleKeyboardOption)
            hooks_.toggleKeyboardOption();
        else
            showKeyboardStrip(!keyboardStripShown());
    });

    aboutSpot_ = new QLabel(titleBar_);
    aboutSpot_->setObjectName(QStringLiteral("Label20"));
    aboutSpot_->setGeometry(8, 2, 160, 40);
    aboutSpot_->setCursor(Qt::PointingHandCursor);
    aboutSpot_->setAttribute(Qt::WA_TranslucentBackground);
    aboutSpot_->installEventFilter(this);
    aboutSpot_->setToolTip(QStringLiteral("About"));

    const QSize buttonSize(26, 22);
    auto makeButton = [&](const char* name, art::Icon icon, int x) {
        auto* button = new PictureButton(art::iconButtonPictures(icon, buttonSize), titleBar_);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(x, 11, buttonSize.width(), buttonSize.height());
        return button;
    };
    help_ = makeButton("suiImageButton33", art::Icon::Help, 790 - 4 * 30 - 8);
    minimise_ = makeButton("suiImageButton23", art::Icon::Minimise, 790 - 3 * 30 - 4);
    maximise_ = makeButton("suiImageButton21", art::Icon::Maximise, 790 - 2 * 30 - 4);
    close_ = makeButton("suiImageButton22", art::Icon::Close, 790 - 30 - 4);
    help_->setToolTip(QStringLiteral("Help (F1)"));
    connect(close_, &QAbstractButton::clicked, this, &QWidget::close);
    connect(minimise_, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(maximise_, &QAbstractButton::clicked, this, &MainWindow::toggleMaximised);
    connect(help_, &QAbstractButton::clicked, this, [this] { call(hooks_.showHelp); });
}

void MainWindow::buildRootBar()
{
    rootBar_ = blackPanel(QStringLiteral("Panel3"), container_);
    rootBar_->setGeometry(0, 347, 785, 25);
    rootBar_->setFocusPolicy(Qt::StrongFocus);

    for (int tag = 1; tag <= 12; ++tag) {
        const QString text =
            QString::fromUtf8(pitch::combinedName(tag).data(), static_cast<int>(pitch::combinedName(tag).size()));
        auto* button = new PictureButton(art::rootButtonPictures(text, QSize(55, 25)), rootBar_);
        button->setObjectName(QStringLiteral("suiImageButton%1").arg(tag + 7));
        button->setProperty(kTagProperty, tag);
        button->setGeometry((tag - 1) * 56, 0, 55, 25);
        connect(button, &PictureButton::mousePressed, this,
                [this, button](Qt::MouseButton mouseButton) { pressRoot(button, mouseButton); });
        rootButtons_[static_cast<std::size_t>(tag - 1)] = button;
    }
    rootButtons_[0]->setEnabled(false);

    const QSize iconSize(21, 23);
    auto makeButton = [&](const char* name, art::Icon icon, int index, const char* tip) {
        auto* button = new PictureButton(art::iconButtonPictures(icon, iconSize), rootBar_);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(676 + index * 22, 1, iconSize.width(), iconSize.height());
        button->setToolTip(QString::fromLatin1(tip));
        return button;
    };
    play_ = makeButton("suiImageButton31", art::Icon::Play, 0, "Play (Enter)");
    stop_ = makeButton("suiImageButton32", art::Icon::Stop, 1, "Stop (Esc)");
    synthPad_ = makeButton("suiImageButton34", art::Icon::SynthPad, 2, "Synth pad (L)");
    dotStyle_ = makeButton("suiImageButton30", art::Icon::DotStyle, 3, "Next dot style (Space)");
    magnifier_ = makeButton("suiImageButton27", art::Icon::Magnifier, 4, "Larger view (Z)");
    connect(stop_, &QAbstractButton::clicked, this, [this] { call(hooks_.stopPlayer); });
    connect(dotStyle_, &QAbstractButton::clicked, this, [this] { call(hooks_.nextDotStyle); });
}

void MainWindow::buildPageBar()
{
    pageBar_ = new QWidget(container_);
    pageBar_->setObjectName(QStringLiteral("suiImagePanel2"));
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
    const int available = kWindowWidth - 2 - gap * 8;
    int x = 1;
    int used = 0;
    for (std::size_t i = 0; i < kPageButtons.size(); ++i) {
        const auto& info = kPageButtons[i];
        int width = widths[i] * available / natural;
        used += width;
        if (i + 1 == kPageButtons.size())
            width += available - used;
        auto* button =
            new PictureButton(art::pageButtonPictures(QString::fromLatin1(info.caption), QSize(width, 28)), pageBar_);
        button->setObjectName(QString::fromLatin1(info.name));
        button->setProperty(kTagProperty, info.tag);
        button->setGeometry(x, 0, width, 28);
        connect(button, &PictureButton::mousePressed, this,
                [this, button](Qt::MouseButton mouseButton) { selectPage(button, mouseButton); });
        pageButtons_[i] = button;
        x += width + gap;
    }
}

void MainWindow::buildPages()
{
    pageControl_ = blackPanel(QStringLiteral("PageControl1"), container_);
    pageControl_->setGeometry(0, 373, 798, 369);
    // The page control's own tabs would sit under the page bar; pages start below it.
    pages_ = new QStackedWidget(pageControl_);
    pages_->setGeometry(0, 28, 798, 341);
    for (int i = 0; i < 7; ++i) {
        QWidget* sheet = blackPanel(QStringLiteral("TabSheet%1").arg(i + 1), pages_);
        pages_->addWidget(sheet);
    }
    pages_->setCurrentIndex(0);
}

QWidget* MainWindow::page(int index) const { return pages_->widget(index); }

int MainWindow::currentPageIndex() const { return pages_->currentIndex(); }

PictureButton* MainWindow::pageButton(int position) const
{
    return pageButtons_.at(static_cast<std::size_t>(position));
}

PictureButton* MainWindow::rootButton(int tag) const { return rootButtons_.at(static_cast<std::size_t>(tag - 1)); }

void MainWindow::replaceKeyboardArea(QWidget* widget)
{
    widget->setParent(container_);
    widget->setObjectName(QStringLiteral("Panel1"));
    widget->setGeometry(keyboardArea_->geometry());
    widget->setVisible(!keyboardArea_->isHidden());
    widget->setEnabled(false);
    delete keyboardArea_;
    keyboardArea_ = widget;
}

void MainWindow::replaceFretboardArea(QWidget* widget)
{
    widget->setParent(container_);
    widget->setObjectName(QStringLiteral("Image321"));
    widget->setGeometry(fretboardArea_->geometry());
    widget->show();
    delete fretboardArea_;
    fretboardArea_ = widget;
}

void MainWindow::call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void MainWindow::selectPage(PictureButton* button, Qt::MouseButton mouseButton)
{
    if (mouseButton == Qt::RightButton)
        return;
    if (rootBar_->isEnabled() && rootBar_->isVisible())
        rootBar_->setFocus();

    state_.previousPageTag = state_.pageTag;
    state_.pageTag = button->property(kTagProperty).toInt();
    const QString name = button->objectName();

    if (name == QLatin1String("suiImageButton2") && hooks_.setScaleToChordsVisible)
        hooks_.setScaleToChordsVisible(true);
    else if (name == QLatin1String("suiImageButton5") && hooks_.setScaleToChordsVisible)
        hooks_.setScaleToChordsVisible(false);

    if (name == QLatin1String("suiImageButton29"))
        call(hooks_.enterFindScale);
    else if (name == QLatin1String("suiImageButton20"))
        call(hooks_.enterFindChord);

    const bool rootsShown = name != QLatin1String("suiImageButton7") && name != QLatin1String("suiImageButton24");
    for (auto* root : rootButtons_)
        root->setVisible(rootsShown);

    if (hooks_.setMissingTonesVisible)
        hooks_.setMissingTonesVisible(state_.pageTag < 2);

    for (auto* pageButton : pageButtons_)
        pageButton->setEnabled(true);
    button->setEnabled(false);

    auto showEditor = [this](bool shown) {
        if (hooks_.setArpeggioEditorVisible)
            hooks_.setArpeggioEditorVisible(shown);
    };
    switch (state_.pageTag) {
    case 0:
    case 1:
        pages_->setCurrentIndex(0);
        showEditor(false);
        call(hooks_.reselectChordType);
        break;
    case 2:
        pages_->setCurrentIndex(2);
        call(hooks_.reselectScale);
        break;
    case 3:
        showEditor(true);
        pages_->setCurrentIndex(0);
        call(hooks_.reselectChordType);
        break;
    case 4:
        pages_->setCurrentIndex(4);
        break;
    case 5:
        pages_->setCurrentIndex(5);
        break;
    case 6:
        pages_->setCurrentIndex(3);
        break;
    default:
        break;
    }
}

void MainWindow::pressRoot(PictureButton* button, Qt::MouseButton mouseButton)
{
    if (mouseButton == Qt::RightButton)
        return;
    for (auto* root : rootButtons_)
        root->setEnabled(true);
    button->setEnabled(false);
    state_.currentRoot = std::string(pitch::sharpName(button->property(kTagProperty).toInt()));
    call(hooks_.rootChanged);
}

bool MainWindow::keyboardStripShown() const { return !keyboardArea_->isHidden(); }

void MainWindow::showKeyboardStrip(bool shown)
{
    const int d = shown ? kStripShift : -kStripShift;
    for (QWidget* w : {fretboardArea_, pageControl_, static_cast<QWidget*>(pageBar_), rootBar_})
        w->move(w->x(), w->y() + d);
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
        container_->move(0, 0);
        showNormal();
        resize(width(), normalHeight_);
    } else {
        maximised_ = true;
        showMaximized();
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->geometry().width() : width();
        container_->move(screenWidth / 2 - container_->width() / 2, 0);
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + std::max(0, (area.height() - height()) / 2));
    }
    selectPage(pageButtons_[0], Qt::LeftButton);
    state_.windowShown = true;
    shownOnce_ = true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == aboutSpot_ && event->type() == QEvent::MouseButtonPress) {
        call(hooks_.showAbout);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::previewKey(QKeyEvent* event)
{
    keyDown(event->key());
    const QString text = event->text();
    if (text.size() == 1)
        keyPress(text.at(0));
}

void MainWindow::keyDown(int key)
{
    switch (key) {
    case Qt::Key_Space:
        call(hooks_.nextDotStyle);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        play_->click();
        break;
    case Qt::Key_Escape:
        call(hooks_.stopPlayer);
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
    if (ch >= u'1' && ch <= u'7') {
        if ((state_.pageTag == 2 || state_.pageTag == 3) && hooks_.toggleStringMask)
            hooks_.toggleStringMask(ch - u'0');
        return;
    }
    switch (ch) {
    case u'r':
        call(hooks_.resetMaskAndRange);
        break;
    case u'f':
        maximise_->click();
        break;
    case u'l':
        synthPad_->click();
        break;
    case u'z':
        magnifier_->click();
        break;
    case u'c':
        if (state_.pageTag == 4)
            call(hooks_.clearFretboard);
        break;
    case u's':
        if (state_.pageTag == 0 || state_.pageTag == 1)
            call(hooks_.copyVoicingToFinder);
        break;
    default:
        break;
    }
}

} // namespace fretlore
