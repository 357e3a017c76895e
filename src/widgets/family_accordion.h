#pragma once
// The collapsible family lists of the chord and scale pages: one grey panel per family, stacked in a
// container that slides inside a fixed-height view, with a header label that opens and closes the
// family and one label per member. A slim scroll bar of its own moves the container.
//
// The chord page builds it from the five chord families and reacts to member clicks by selecting a
// chord type; the scales page builds another from the eight scale families. The owner decides what
// the current label is (it may be a hidden label of its own, such as the start-up chord "maj"); the
// accordion draws it red and every other label white.
//
// From the keyboard the accordion takes the focus: Up and Down go through the headers and the members
// of open families, Home and End to the first and last, Enter or Space click the label (a header opens
// or closes, a member is chosen); a frame marks the label, and the accessible description names it.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;

namespace fretlore {

class GaugeBar;

struct AccordionFamily {
    QString title;
    QStringList members;
};

// objectNames of the parts: the scroll view, the container panel and the scroll bar
// (the scales page uses "scaleFamilies", "scaleFamilyList" and "scaleFamilyScrollBar").
struct AccordionNames {
    QString view;
    QString container;
    QString scrollBar;
};

class FamilyAccordion : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPanelWidth = 155;
    static constexpr int kLabelHeight = 18;
    static constexpr int kLabelStep = 19; // a label and the 1-pixel line under it
    static constexpr int kViewHeight = 288;
    static constexpr int kBarWidth = 12;
    static constexpr int kBarGap = 4;
    static constexpr int kWidth = kPanelWidth + kBarGap + kBarWidth;

    // Colours of the look: panels, member backgrounds, the container, and the three text colours.
    static const QColor kPanelColour;     // 0x666666
    static const QColor kMemberColour;    // 0x313131
    static const QColor kContainerColour; // 0x333333
    static const QColor kTextColour;      // white
    static const QColor kHoverColour;     // 0xffe2ae, readable on the grey headers too
    static const QColor kCurrentColour;   // a light red, readable on the members' dark grey

    // Builds every panel collapsed, the first one on top. The widget is kWidth x kViewHeight.
    FamilyAccordion(std::vector<AccordionFamily> families, const AccordionNames& names, QWidget* parent = nullptr);

    int familyCount() const { return static_cast<int>(panels_.size()); }
    QWidget* familyPanel(int family) const;
    QLabel* headerLabel(int family) const;
    QLabel* memberLabel(int family, int member) const;
    int memberCount(int family) const;
    // The first member label with this text in display order; nullptr when there is none.
    QLabel* findMember(const QString& text) const;
    // The family a label belongs to, -1 for a label that is not one of ours.
    int familyOf(const QLabel* label) const;

    QWidget* view() const { return view_; }
    QWidget* container() const { return container_; }
    GaugeBar* scrollBar() const { return scrollBar_; }

    // The panel's full height, (members + 1) x 19 pixels.
    int fullHeight(int family) const;
    bool isExpanded(int family) const;

    // A click on a family's header: it opens or closes, the panels are laid out again with this family
    // scrolled to the top when it opened, and the scroll bar follows.
    void clickHeader(int family);

    QLabel* currentLabel() const { return current_; }
    // The previous current label turns white, this one red. Any label may be current, also one that
    // is not part of the accordion.
    void setCurrentLabel(QLabel* label);

    // The colour a label's text is drawn in.
    static QColor textColour(const QLabel* label);
    // The label the keyboard is on; none before the accordion first had the focus.
    QLabel* keyboardLabel() const { return keyLabel_; }

signals:
    void memberClicked(QLabel* label);
    void memberDoubleClicked(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Family {
        QWidget* panel = nullptr;
        QLabel* header = nullptr;
        std::vector<QLabel*> members;
        int fullHeight = 0;
    };

    void layoutPanels(int clicked);
    void updateScrollBar();
    void scrollBarChanged(int position);
    void hover(QLabel* label, bool inside);
    // The headers, and the members of the open families, top to bottom.
    std::vector<QLabel*> keyboardLabels() const;
    void moveKeyboardTo(QLabel* label);

    std::vector<Family> panels_;
    QWidget* view_ = nullptr;
    QWidget* container_ = nullptr;
    GaugeBar* scrollBar_ = nullptr;
    QLabel* current_ = nullptr;
    QLabel* keyLabel_ = nullptr;
    QWidget* focusFrame_ = nullptr;
    // The scroll bar moves the container only after the first header click; before it, and while the
    // accordion sets the bar itself, its changes are ignored.
    bool scrollHandling_ = false;
    bool releaseAfterDoubleClick_ = false;
};

} // namespace fretlore
