#pragma once
// A check picture for people: the nine boards as the fretboard view shows them (30 black rows
// above each), with a plain marker at every geometry position of the type's strings and the fret
// numbers where the renderer writes them. Optionally the hit rectangles are outlined too.

#include <QImage>

namespace fretlore {

QImage boardPreview(bool outlineHits = false);

} // namespace fretlore
