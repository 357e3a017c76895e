#pragma once
// The seven carried geometry files, read from the program's resources.

#include "fretboard/geometry.h"

#include <QString>

namespace fretlore {

// Stored files 0..6 are "fender.dat", "gibson.dat", "nylon.dat", "24.dat", "bass.dat", "bass5.dat"
// and "7.dat", carried as ":/geometry/<name>". Throws std::out_of_range for another number or when
// the file is shorter than a geometry file.
Geometry loadGeometry(int storedFile);

// Same, for any resource or file path (a short file throws std::out_of_range).
Geometry loadGeometryFile(const QString& path);

} // namespace fretlore
