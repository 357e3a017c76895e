#pragma once
// The command-line commands `scale` and `scale-chords`: the Scales page and the Scale to Chords
// table as text.

#include <QStringList>
#include <QTextStream>

namespace fretlore::cli {

// scale NAME ROOT: the eight formula panel rows, a line "--", then the equivalent scales as
// NOTE<TAB>SCALE with an empty line between the groups of two notes.
int runScale(const QStringList& args, QTextStream& out, QTextStream& err);

// scale-chords NAME ROOT [--all]: the column notes, then one line per chord type with each cell's
// text followed by "*" when the chord fits the scale; cells separated by TAB.
int runScaleChords(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace fretlore::cli
