#pragma once
// The order Tab goes round the main window: the page bar, the page shown from its top left to its
// bottom right, the neck, the root bar and the title bar's buttons, then the page bar again.

#include <QWidget>

#include <vector>

namespace fretlore {

class MainWindow;

// The controls of a part of the window that Tab stops at, in reading order: a row is what starts
// within a few pixels of the same top, read left to right. Hidden ones are listed too (Tab passes
// them by), the parts of a composite control (a spin box's line edit) are not.
std::vector<QWidget*> tabStops(QWidget* part);

// Chains every part's stops in that order; called once the window has all its pages.
void orderTabs(MainWindow& window);

} // namespace fretlore
