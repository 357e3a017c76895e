/*
 * Shows a scrollable list of families, each a panel with a header label and member labels; any
 * number of families can be open at once. A panel's height is its state: a collapsed panel is one
 * label high, an open one is at full height. isExpanded, the chevron and the keyboard order all
 * read the state from that height. Panels stack inside a container that moves within a fixed view.
 * layoutPanels restacks them after a toggle and sizes the scroll bar's handle; updateScrollBar
 * matches the bar's position to the container. Mouse input comes through an event filter on the
 * labels and the view, keys through keyPressEvent moving a keyLabel_ cursor. Both end in
 * clickHeader or a memberClicked signal.
 */
#include "widgets/family_accordion.h"

#include "art/frame_art.h"
#include "widgets/gauge_bar.h"
#include "support/enter_and_space.h"
#include "widgets/page_style.h"

#include <QAccessible>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <stdexcept>

namespace fretlore {

const QColor FamilyAccordion::kPanelColour(0x66, 0x66, 0x66);
const QColor FamilyAccordion::kMemberColour(0x31, 0x31, 0x31);
const QColor FamilyAccordion::kContainerColour(0x33, 0x33, 0x33);
const QColor FamilyAccordion::kTextColour(Qt::white);
const QColor FamilyAccordion::kHoverColour(0xff, 0xe2, 0xae);
const QColor FamilyAccordion::kCurrentColour(0xff, 0x66, 0x66);

namespace {

constexpr int kCollapsedHeight = FamilyAccordion::kLabelHeight;
// A panel counts as open when it is clearly taller than its header.
constexpr int kOpenMargin = 5;
// Pixels one wheel notch moves the list: two labels.
constexpr int kWheelPixels = 2 * FamilyAccordion::kLabelStep;

// a * 100 / b rounded to the nearest integer, halves to even; b != 0.
int percentRounded(int a, int b)
{
    long long num = static_cast<long long>(a) * 100;
    long long den = b;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    if (negative)
        num = -num;
    long long q = num / den;
    const long long r = num % den;
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return static_cast<int>(negative ? -q : q);
}

// Headers are demi-bold and members normal, both 11 at first; the constructor may shrink the
// header font.
QFont labelFont(bool header) { return art::uiFont(11, header ? QFont::DemiBold : QFont::Normal); }

using style::setTextColour;

// Returns a copy of palette with only the Window colour changed; it takes effect on widgets that
// fill their background.
QPalette filled(QPalette palette, const QColor& colour)
{
    palette.setColor(QPalette::Window, colour);
    return palette;
}

// The family title with a small chevron at the right that points down while the family is open.
class HeaderLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Uses the same height test as isExpanded on the parent panel, so the chevron always
        // agrees with the keyboard order and the spoken state.
        const bool open = parentWidget() && parentWidget()->height() > kCollapsedHeight + kOpenMargin;
        // The chevron is centred 11.5 pixels from the right edge, inside the 20 pixels that the
        // title fitting keeps free.
        const QPointF c(width() - 11.5, height() / 2.0);
        QPainterPath chevron;
        if (open) {
            chevron.moveTo(c + QPointF(-3.5, -1.5));
            chevron.lineTo(c + QPointF(0, 2.0));
            chevron.lineTo(c + QPointF(3.5, -1.5));
        } else {
            chevron.moveTo(c + QPointF(-1.5, -3.5));
            chevron.lineTo(c + QPointF(2.0, 0));
            chevron.lineTo(c + QPointF(-1.5, 3.5));
        }
        p.setPen(QPen(palette().color(QPalette::WindowText), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(chevron);
    }
};

} // namespace

FamilyAccordion::FamilyAccordion(std::vector<AccordionFamily> families, const AccordionNames& names, QWidget* parent)
    : QWidget(parent)
{
    resize(kWidth, kViewHeight);
    // Reached by Tab only: a click on a label leaves the focus (and Enter's playing) where it was.
    setFocusPolicy(Qt::TabFocus);
    // True for the widget's whole life: Enter and Space act on the keyboard cursor here, not as
    // the window's play and dot-style keys.
    setProperty(kTakesEnterAndSpace, true);

    view_ = new QWidget(this);
    view_->setObjectName(names.view);
    view_->setGeometry(0, 0, kPanelWidth, kViewHeight);
    view_->setAutoFillBackground(true);
    view_->setPalette(filled(view_->palette(), Qt::black));
    // The view is filtered only for wheel events, which are handed to the scroll bar.
    view_->installEventFilter(this);

    container_ = new QWidget(view_);
    container_->setObjectName(names.container);
    container_->setAutoFillBackground(true);
    container_->setPalette(filled(container_->palette(), kContainerColour));
    container_->move(0, 0);

    scrollBar_ = new GaugeBar(this);
    scrollBar_->setObjectName(names.scrollBar);
    scrollBar_->setGeometry(kPanelWidth + kBarGap, 0, kBarWidth, kViewHeight);
    // The bar's position is a percentage of the scroll distance, 0 at the top and 100 at the
    // bottom.
    scrollBar_->setRange(0, 100);
    scrollBar_->hide();
    connect(scrollBar_, &GaugeBar::changed, this, &FamilyAccordion::scrollBarChanged);

    // One header font for all families, tightened until the longest title stays clear of the chevron.
    QFont headerFont = labelFont(true);
    auto fits = [&] {
        // A title fits when its width plus the 7-pixel indent plus 20 pixels for the chevron is
        // within the panel width.
        for (const auto& family : families)
            if (QFontMetrics(headerFont).horizontalAdvance(family.title) + 7 + 20 > kPanelWidth)
                return false;
        return true;
    };
    // Four settings are tried from largest to tightest, stopping at the first that fits; if none
    // fits, the last (10 pixels, 95%) stays.
    for (const auto& [size, spacing] : {std::pair{11, 100.0}, {11, 95.0}, {10, 100.0}, {10, 95.0}}) {
        headerFont.setPixelSize(size);
        headerFont.setLetterSpacing(QFont::PercentageSpacing, spacing);
        if (fits())
            break;
    }
    for (const AccordionFamily& family : families) {
        Family built;
        // The header plus one step per member: 3 members give 4 * kLabelStep.
        built.fullHeight = (static_cast<int>(family.members.size()) + 1) * kLabelStep;
        built.panel = new QWidget(container_);
        built.panel->setAutoFillBackground(true);
        built.panel->setPalette(filled(built.panel->palette(), kPanelColour));
        built.panel->setProperty("tag", built.fullHeight);
        built.panel->setGeometry(0, 0, kPanelWidth, built.fullHeight);

        built.header = new HeaderLabel(family.title, built.panel);
        built.header->setGeometry(0, 1, kPanelWidth, kLabelHeight);
        built.header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        built.header->setIndent(7);
        built.header->setFont(headerFont);
        built.header->setCursor(Qt::PointingHandCursor);
        setTextColour(built.header, kTextColour);
        built.header->installEventFilter(this);

        int k = 1;
        for (const QString& suffix : family.members) {
            auto* member = new QLabel(suffix, built.panel);
            // Member k sits at k steps down, one pixel below its step like the header, so the
            // labels are placed for the panel's full height.
            member->setGeometry(0, k * kLabelStep + 1, kPanelWidth, kLabelHeight);
            member->setAlignment(Qt::AlignCenter);
            member->setFont(labelFont(false));
            member->setAutoFillBackground(true);
            member->setPalette(filled(member->palette(), kMemberColour));
            member->setCursor(Qt::PointingHandCursor);
            setTextColour(member, kTextColour);
            member->installEventFilter(this);
            built.members.push_back(member);
            ++k;
        }
        // Every panel starts collapsed: the members are placed but clipped until the header is
        // clicked.
        built.panel->resize(kPanelWidth, kCollapsedHeight);
        panels_.push_back(std::move(built));
    }
    // layoutPanels reads a panel through at(), which would throw on an empty list, hence the
    // check.
    if (!panels_.empty())
        layoutPanels(0);

    // The frame is a child of the container so it scrolls with the labels. It ignores the mouse so
    // clicks reach the label beneath, and moveKeyboardTo gives it its place.
    auto* frame = new QFrame(container_);
    frame->setStyleSheet(QStringLiteral("border: 2px solid #ffc86a; background: transparent;"));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->hide();
    focusFrame_ = frame;
}

std::vector<QLabel*> FamilyAccordion::keyboardLabels() const
{
    // The list follows the screen's order: each header, then its members only while its family is
    // open.
    std::vector<QLabel*> labels;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        labels.push_back(panels_[i].header);
        if (isExpanded(static_cast<int>(i)))
            labels.insert(labels.end(), panels_[i].members.begin(), panels_[i].members.end());
    }
    return labels;
}

void FamilyAccordion::moveKeyboardTo(QLabel* label)
{
    keyLabel_ = label;
    // A null label clears the cursor and leaves the scroll, the frame and the spoken description
    // as they were.
    if (!label)
        return;
    // Scrolled so that the label shows whole.
    const int top = label->parentWidget()->y() + label->y();
    int containerTop = container_->y();
    // The container scrolls only as far as needed. Example: view 200, label top 250, height 20,
    // container at 0; the bottom 270 lies past 200, so containerTop becomes 200 - 250 - 20 = -70.
    if (top + containerTop < 0)
        containerTop = -top;
    else if (top + label->height() + containerTop > view_->height())
        containerTop = view_->height() - top - label->height();
    // Never scrolled past either end; a container no taller than the view stays at 0.
    containerTop = std::clamp(containerTop, std::min(0, view_->height() - container_->height()), 0);
    if (containerTop != container_->y()) {
        container_->move(0, containerTop);
        updateScrollBar();
    }
    focusFrame_->setGeometry(0, top, kPanelWidth, label->height() + 1);
    // The frame shows only while this widget has the focus; clickHeader also moves the cursor
    // after mouse clicks.
    focusFrame_->setVisible(hasFocus());
    focusFrame_->raise();
    const int family = familyOf(label);
    const bool header = label == headerLabel(family);
    QString said = label->text();
    if (header)
        said += isExpanded(family) ? QStringLiteral(", family, open") : QStringLiteral(", family, closed");
    else if (label == current_)
        said += QStringLiteral(", chosen");
    // The labels never take the focus themselves, so a reader hears the cursor's label, with its
    // open, closed or chosen state, through this widget's description.
    setAccessibleDescription(said);
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void FamilyAccordion::keyPressEvent(QKeyEvent* event)
{
    const std::vector<QLabel*> labels = keyboardLabels();
    if (labels.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const auto at = std::find(labels.begin(), labels.end(), keyLabel_);
    // A cursor that is null or inside a family that has closed counts as the first label.
    const int index = at == labels.end() ? 0 : static_cast<int>(at - labels.begin());
    const int last = static_cast<int>(labels.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Up:
        // Up and Down stop at the ends of the list without wrapping.
        moveKeyboardTo(labels[static_cast<std::size_t>(std::max(0, index - 1))]);
        break;
    case Qt::Key_Down:
        moveKeyboardTo(labels[static_cast<std::size_t>(std::min(last, index + 1))]);
        break;
    case Qt::Key_Home:
        moveKeyboardTo(labels.front());
        break;
    case Qt::Key_End:
        moveKeyboardTo(labels.back());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        QLabel* label = labels[static_cast<std::size_t>(index)];
        const int family = familyOf(label);
        if (label == headerLabel(family))
            clickHeader(family);
        else
            emit memberClicked(label);
        // A toggle restacks the panels, so the cursor is placed again to refresh the frame and the
        // spoken open or closed state.
        moveKeyboardTo(label);
        break;
    }
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Only the keys handled above are accepted; all others go to QWidget and on to the parent.
    event->accept();
}

void FamilyAccordion::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    const std::vector<QLabel*> labels = keyboardLabels();
    // On focus the cursor keeps its label if that label can still be reached. Otherwise it goes to
    // the chosen member if visible, else to the first header, else to nothing.
    if (std::find(labels.begin(), labels.end(), keyLabel_) == labels.end())
        keyLabel_ = std::find(labels.begin(), labels.end(), current_) != labels.end() ? current_
                    : labels.empty()                                              ? nullptr
                                                                                  : labels.front();
    moveKeyboardTo(keyLabel_);
}

void FamilyAccordion::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    focusFrame_->hide();
}

// These accessors use at(), so a family or member index out of range throws std::out_of_range.
QWidget* FamilyAccordion::familyPanel(int family) const { return panels_.at(static_cast<std::size_t>(family)).panel; }

QLabel* FamilyAccordion::headerLabel(int family) const { return panels_.at(static_cast<std::size_t>(family)).header; }

QLabel* FamilyAccordion::memberLabel(int family, int member) const
{
    return panels_.at(static_cast<std::size_t>(family)).members.at(static_cast<std::size_t>(member));
}

int FamilyAccordion::memberCount(int family) const
{
    return static_cast<int>(panels_.at(static_cast<std::size_t>(family)).members.size());
}

// Searches all families, open or closed; with repeated texts the first in order wins.
QLabel* FamilyAccordion::findMember(const QString& text) const
{
    for (const Family& family : panels_)
        for (QLabel* member : family.members)
            if (member->text() == text)
                return member;
    return nullptr;
}

// Searches linearly; -1 for a label that belongs to no family.
int FamilyAccordion::familyOf(const QLabel* label) const
{
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const Family& family = panels_[i];
        if (family.header == label ||
            std::find(family.members.begin(), family.members.end(), label) != family.members.end())
            return static_cast<int>(i);
    }
    return -1;
}

int FamilyAccordion::fullHeight(int family) const { return panels_.at(static_cast<std::size_t>(family)).fullHeight; }

bool FamilyAccordion::isExpanded(int family) const
{
    return familyPanel(family)->height() > kCollapsedHeight + kOpenMargin;
}

void FamilyAccordion::clickHeader(int family)
{
    QWidget* panel = familyPanel(family);
    // A panel exactly at collapsed height opens to its full height; any other height collapses it.
    panel->resize(kPanelWidth, panel->height() == kCollapsedHeight ? fullHeight(family) : kCollapsedHeight);
    headerLabel(family)->update();
    layoutPanels(family);
    updateScrollBar();
    // A member the keyboard was on may have closed with its family.
    const std::vector<QLabel*> labels = keyboardLabels();
    // A cursor left on a member of the family that just closed moves to that family's header.
    if (keyLabel_ && std::find(labels.begin(), labels.end(), keyLabel_) == labels.end())
        moveKeyboardTo(headerLabel(family));
}

// Each panel after the first is placed one pixel below the one above, leaving a one-pixel line;
// the first keeps its place.
void FamilyAccordion::layoutPanels(int clicked)
{
    int containerHeight = 0;
    int lastBottom = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        QWidget* panel = panels_[i].panel;
        if (i > 0) {
            const QWidget* above = panels_[i - 1].panel;
            panel->move(0, above->y() + above->height() + 1);
        }
        containerHeight += panel->height();
        lastBottom = panel->y() + panel->height();
    }
    // Four spare rows hold the lines between five families; a longer list reaches down to its
    // last panel's bottom, so its last header is never cut.
    containerHeight = std::max(containerHeight + 4, lastBottom);
    int top = container_->y();

    const QWidget* opened = familyPanel(clicked);
    // An open clicked panel is scrolled to the top of the view.
    if (opened->height() > kCollapsedHeight + kOpenMargin)
        top = -opened->y();
    const int viewHeight = view_->height();
    // A scrolled list is pulled down when more than one pixel of view would show below it.
    // Example: view 300, container 400, top -250 leaves 150 empty, so top becomes -100. A list
    // shorter than the view is put back at 0 by updateScrollBar, which clickHeader calls next.
    if (top < 0 && viewHeight - top - containerHeight > 1)
        top = viewHeight - containerHeight;
    container_->setGeometry(0, top, kPanelWidth, containerHeight);

    // Handle length is the bar's height times the visible share: a bar of 300 with view 300 and
    // container 600 gets 150. containerHeight is at least 4, so the division is safe.
    scrollBar_->setHandleSize(scrollBar_->height() * percentRounded(viewHeight, containerHeight) / 100);
}

void FamilyAccordion::updateScrollBar()
{
    // While scrollHandling_ is false, scrollBarChanged ignores the bar, so a changed signal from
    // setPosition here cannot move the container again.
    scrollHandling_ = false;
    const int viewHeight = view_->height();
    const int containerHeight = container_->height();
    // The divisor is the scroll distance plus one; it is zero only when the container is one pixel
    // shorter than the view. Example: container 600, view 300, y -150: 15000 / 301 is about 49.8,
    // so the position is 50.
    const int divisor = containerHeight - viewHeight + 1;
    if (divisor != 0)
        scrollBar_->setPosition(-percentRounded(container_->y(), divisor));
    if (viewHeight < containerHeight) {
        // One notch moves two labels' worth, as a percentage of the scroll distance, and at least
        // 1.
        scrollBar_->setSmallChange(std::max(1, percentRounded(kWheelPixels, containerHeight - viewHeight)));
        scrollBar_->show();
    } else {
        scrollBar_->hide();
        container_->move(0, 0);
    }
    scrollHandling_ = true;
}

void FamilyAccordion::scrollBarChanged(int position)
{
    if (!scrollHandling_)
        return;
    // The inverse of the mapping above: position 50 with a scroll distance of 300 puts the
    // container at -150; integer division truncates toward zero.
    container_->move(0, -position * (container_->height() - view_->height()) / 100);
}

void FamilyAccordion::setCurrentLabel(QLabel* label)
{
    // The previous chosen label gets the plain colour back; null leaves no label chosen.
    if (current_)
        setTextColour(current_, kTextColour);
    current_ = label;
    if (current_)
        setTextColour(current_, kCurrentColour);
}

QColor FamilyAccordion::textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

void FamilyAccordion::hover(QLabel* label, bool inside)
{
    // The text colour is the state here: a label showing the chosen colour keeps it while the
    // mouse passes over.
    if (textColour(label) == kCurrentColour)
        return;
    setTextColour(label, inside ? kHoverColour : kTextColour);
}

bool FamilyAccordion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_) {
        if (event->type() == QEvent::Wheel) {
            if (scrollBar_->isVisible())
                scrollBar_->wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
            // Wheel events on the view are consumed even while the bar is hidden, so they never
            // reach the parent.
            return true;
        }
        return false;
    }
    auto* label = qobject_cast<QLabel*>(watched);
    const int family = label ? familyOf(label) : -1;
    // Objects that are not labels of this list pass through unfiltered.
    if (family < 0)
        return false;
    const bool header = label == panels_[static_cast<std::size_t>(family)].header;

    switch (event->type()) {
    case QEvent::Enter:
        hover(label, true);
        break;
    case QEvent::Leave:
        hover(label, false);
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The release that ends a double-click is consumed without being counted as a click.
        if (releaseAfterDoubleClick_) {
            releaseAfterDoubleClick_ = false;
            return true;
        }
        // A release off the label, after dragging out, or from a button other than the left one is
        // consumed without a click.
        if (mouse->button() != Qt::LeftButton || !label->rect().contains(mouse->position().toPoint()))
            return true;
        if (header)
            clickHeader(family);
        else
            emit memberClicked(label);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        // The release that ends a double-click is no click of its own.
        releaseAfterDoubleClick_ = true;
        // A header double-click only swallows the following release: the first release already
        // toggled the family. A member gets memberClicked on the first release, then
        // memberDoubleClicked here.
        if (!header)
            emit memberDoubleClicked(label);
        return true;
    }
    case QEvent::MouseButtonPress:
        // A new press starts a new click, whatever happened before.
        releaseAfterDoubleClick_ = false;
        // Presses are consumed, so a label click never moves the focus; the widget is reached by
        // Tab only.
        return true;
    default:
        break;
    }
    return false;
}

} // namespace fretlore
