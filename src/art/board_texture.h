#pragma once
// Procedural textures for the board pictures: value noise, wood grain, pearl and abalone.

#include <QColor>
#include <QImage>
#include <QRegion>

#include <cstdint>

namespace fretlore::art {

// Smooth value noise in 0..1, the same for the same seed on every machine.
double valueNoise(double x, double y, std::uint32_t seed);
// Sum of octaves of value noise, 0..1.
double fractalNoise(double x, double y, std::uint32_t seed, int octaves);

enum class Wood { Maple, Rosewood, DarkRosewood, Ebony, RoastedMaple, Spruce, Mahogany, Cedar };

// Unshaded colour of a wood at a point; the grain runs along x.
QColor woodColour(Wood wood, double x, double y, std::uint32_t seed);

// A width x height tile of mother-of-pearl (pale, with faint pink and green lustre) or of abalone
// (dark sea green, blue and violet swirls). Only the pixels inside `area` are made (the rest stays
// transparent); an empty area stands for the whole tile. With a scale of s the tile has s pixels to
// each unit of the pattern, so the same pattern comes out s times as fine.
QImage pearlTexture(int width, int height, std::uint32_t seed, const QRegion& area = {}, double scale = 1);
QImage abaloneTexture(int width, int height, std::uint32_t seed, const QRegion& area = {}, double scale = 1);

} // namespace fretlore::art
