#pragma once
// What a screen reader is told of the painted controls: a StringGrid is a table whose cells are its
// children, named, with their place and whether they are the current one; a GaugeBar is a scroll
// bar with a value. The factory is installed once; later calls do nothing.

namespace fretlore {

void installAccessibleFactory();

} // namespace fretlore
