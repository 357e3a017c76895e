#include "app/pages/options_page.h"

#include "widgets/page_style.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/types.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

namespace fretlore {

namespace {

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked, int x, int y)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    box->setGeometry(x, y, 160, 20);
    style::makeCheckBox(box);
    return box;
}

} // namespace

OptionsPage::OptionsPage(FretboardController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller), typeGroup_(new QGroupBox(QStringLiteral("Fretboard type"), this)),
      typeButtons_(new QButtonGroup(this)), leftHanded_(nullptr),
      displayGroup_(new QGroupBox(QStringLiteral("Display"), this)), keyboard_(nullptr), keyNames_(nullptr),
      fretNumbers_(nullptr), dotsGroup_(new QGroupBox(QStringLiteral("Dots"), this)),
      dotButtons_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("OptionsPage"));
    // The controls are placed by hand; the page never shrinks below them.
    setMinimumSize(kPageWidth, kPageHeight);
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));
    setFont(style::uiFont(11));
    // Group boxes and radio buttons dressed like the check boxes of the other pages.
    setStyleSheet(QStringLiteral(
        "QGroupBox { color: #ffc25a; font-weight: 600; border: 1px solid #3a3834; border-radius: 4px;"
        "  margin-top: 8px; padding-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }"
        "QRadioButton { color: #e2e2e2; spacing: 7px; background: transparent; }"
        "QRadioButton:hover { color: #ffe2ae; }"
        "QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid #5a5650; border-radius: 7px;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0e0e10, stop:1 #2a2a2e); }"
        "QRadioButton::indicator:hover { border-color: #d99a3e; }"
        "QRadioButton::indicator:checked { border: 1px solid #ffdfa0;"
        "  background: qradialgradient(cx:0.5, cy:0.5, radius:0.6, fx:0.4, fy:0.35, stop:0 #ffe2a0, stop:0.5 #ffc25a,"
        "  stop:1 #c87416); }"));
    const DrawingState& state = controller_->state();

    // Left column: the nine fretboards.
    typeGroup_->setObjectName(QStringLiteral("fretboardTypeGroup"));
    typeGroup_->setGeometry(8, 8, 170, 232);
    for (const FretboardTypeInfo& info : fretboardTypes()) {
        auto* button = new QRadioButton(
            QString::fromLatin1(info.caption.data(), static_cast<qsizetype>(info.caption.size())), typeGroup_);
        button->setGeometry(10, 22 + 22 * info.type, 150, 20);
        typeButtons_->addButton(button, info.type);
    }
    typeButtons_->button(state.fretboard.type)->setChecked(true);

    // Right of the tuning list: the view options and the dot style.
    const int x = kTuningListLeft + 290;
    leftHanded_ =
        makeCheckBox(this, "leftHandedBox", QStringLiteral("Left handed"), state.fretboard.leftHanded, x + 10, 8);

    displayGroup_->setObjectName(QStringLiteral("displayGroup"));
    displayGroup_->setGeometry(x, 34, 180, 92);
    keyboard_ =
        makeCheckBox(displayGroup_, "keyboardBox", QStringLiteral("keyboard"), state.fretboard.keyboardShown, 10, 20);
    keyNames_ = makeCheckBox(displayGroup_, "keyNamesBox", QStringLiteral("notes for keyboard"),
                             state.fretboard.keyNames, 10, 42);
    fretNumbers_ = makeCheckBox(displayGroup_, "fretNumbersBox", QStringLiteral("fret numbers"),
                                state.fretboard.fretNumbers, 10, 64);

    dotsGroup_->setObjectName(QStringLiteral("dotsGroup"));
    dotsGroup_->setGeometry(x, 134, 180, 92);
    const char* dotCaptions[] = {"dots only (with root)", "notes", "degrees of major scale"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QLatin1String(dotCaptions[i]), dotsGroup_);
        button->setGeometry(10, 20 + 22 * i, 165, 20);
        dotButtons_->addButton(button, i);
    }
    dotButtons_->button(static_cast<int>(state.display.dotStyle))->setChecked(true);

    // The controls run their handlers on every change of state, whoever changes them.
    connect(typeButtons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            controller_->chooseFretboardType(id);
    });
    connect(dotButtons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            controller_->options().setDotStyle(static_cast<DotStyle>(id));
    });
    connect(leftHanded_, &QCheckBox::toggled, &controller_->options(), &FretboardOptions::setLeftHanded);
    connect(keyboard_, &QCheckBox::toggled, &controller_->options(), &FretboardOptions::setKeyboardShown);
    connect(keyNames_, &QCheckBox::toggled, &controller_->options(), &FretboardOptions::setKeyNames);
    connect(fretNumbers_, &QCheckBox::toggled, &controller_->options(), &FretboardOptions::setFretNumbers);

    // Changes made elsewhere move the controls; their handlers then find nothing to change.
    connect(controller_, &FretboardController::fretboardTypeChanged, this,
            [this](int type) { typeButtons_->button(type)->setChecked(true); });
    connect(&controller_->options(), &FretboardOptions::dotStyleChanged, this,
            [this](int index) { dotButtons_->button(index)->setChecked(true); });
    connect(&controller_->options(), &FretboardOptions::leftHandedChanged, leftHanded_, &QCheckBox::setChecked);
    connect(&controller_->options(), &FretboardOptions::keyboardShownChanged, keyboard_, &QCheckBox::setChecked);
    connect(&controller_->options(), &FretboardOptions::keyNamesChanged, keyNames_, &QCheckBox::setChecked);
    connect(&controller_->options(), &FretboardOptions::fretNumbersChanged, fretNumbers_, &QCheckBox::setChecked);
}

} // namespace fretlore
