/*
 * Builds deterministic procedural textures from integer hashing alone: hash mixes a seed and a
 * lattice point into 32 bits, lattice turns that into a value in 0..1, valueNoise blends the four
 * surrounding lattice values with a smoothed weight, and fractalNoise sums several octaves of it.
 * woodColour combines several fractalNoise fields, each stretched differently, into a position
 * between a wood's dark, base and light colours from palette, then darkens pore dashes.
 * pearlTexture and abaloneTexture fill an image pixel by pixel from the same noise, only inside
 * the rectangles within returns, leaving every other pixel transparent. No state is shared between
 * calls, so each result depends only on its arguments.
 */
#include "art/board_texture.h"

#include <algorithm>
#include <cmath>

namespace fretlore::art {

namespace {

// Mixes seed, x and y by multiplying, xor-shifting and a 13-bit rotate; unsigned 32-bit arithmetic
// wraps by definition, so the same inputs give the same bits on every platform, and negative
// coordinates convert to their two's-complement bit pattern.
std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h *= 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x165667B1u;
    h ^= h >> 13;
    return h;
}

// Keeps the low 24 bits and divides by their maximum, so the result runs from 0 to 1 inclusive; 24
// bits are held exactly by a double.
double lattice(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    return (hash(x, y, seed) & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

// Quintic fade 6t^5 - 15t^4 + 10t^3: 0 at t = 0, 0.5 at t = 0.5 and 1 at t = 1, with flat first
// and second derivatives at both ends so neighbouring cells meet without a crease.
double smooth(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Linear interpolation: a at t = 0, b at t = 1; a t outside 0..1 extrapolates.
double mix(double a, double b, double t) { return a + (b - a) * t; }

QColor mixColour(const QColor& a, const QColor& b, double t)
{
    // Clamped so the colour never leaves the span between a and b, even for the out-of-range t
    // that woodColour can produce; the result is opaque whatever the inputs' alpha.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(mix(a.redF(), b.redF(), t)),
                            static_cast<float>(mix(a.greenF(), b.greenF(), t)),
                            static_cast<float>(mix(a.blueF(), b.blueF(), t)));
}

struct Palette {
    QColor base, dark, light;
    double ringFrequency; // grain lines across the board per pixel
    // Scales the streak and ring terms in woodColour's blend position; fibre and patch terms are
    // not scaled by it.
    double contrast;
    double pores; // how many dark pores and streaks
};

Palette palette(Wood wood)
{
    switch (wood) {
    case Wood::Maple:
        return {{226, 188, 122}, {196, 148, 84}, {240, 212, 158}, 0.55, 0.45, 0.0};
    case Wood::Rosewood:
        return {{104, 58, 36}, {58, 30, 20}, {142, 86, 54}, 0.8, 0.7, 0.5};
    case Wood::DarkRosewood:
        return {{74, 42, 30}, {38, 22, 16}, {104, 62, 40}, 0.9, 0.7, 0.6};
    case Wood::Ebony:
        return {{40, 35, 33}, {20, 18, 17}, {68, 58, 50}, 1.1, 0.55, 0.3};
    case Wood::RoastedMaple:
        return {{168, 104, 52}, {130, 74, 34}, {196, 132, 72}, 0.55, 0.5, 0.0};
    case Wood::Spruce:
        return {{226, 196, 144}, {196, 158, 100}, {238, 214, 170}, 1.3, 0.55, 0.0};
    case Wood::Mahogany:
        return {{118, 58, 34}, {84, 38, 22}, {146, 76, 46}, 0.7, 0.5, 0.3};
    case Wood::Cedar:
        return {{156, 94, 58}, {122, 68, 40}, {184, 120, 80}, 1.4, 0.6, 0.0};
    }
    // Reached only for a value outside the enumerators: mid grey, with pores off.
    return {{128, 128, 128}, {64, 64, 64}, {192, 192, 192}, 1, 0.5, 0};
}

// The rectangles of area that lie on the image; the whole image for an empty area.
QRegion within(const QImage& img, const QRegion& area)
{
    return area.isEmpty() ? QRegion(img.rect()) : area.intersected(img.rect());
}

} // namespace

// floor keeps the fraction in 0..1 for negative inputs too: x = -0.3 gives cell -1 and fraction
// 0.7. The lower and upper corner pairs are blended along x, then those two results along y; with
// every corner and weight in 0..1 the result stays in 0..1, and at an integer point it is exactly
// that corner's lattice value.
double valueNoise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double a = mix(lattice(ix, iy, seed), lattice(ix + 1, iy, seed), tx);
    const double b = mix(lattice(ix, iy + 1, seed), lattice(ix + 1, iy + 1, seed), tx);
    return mix(a, b, ty);
}

// Each octave reads a differently seeded noise (seed + 101 i) at 2.03 times the previous frequency
// and half the amplitude; dividing by the summed amplitudes keeps the result in 0..1. With three
// octaves the weights are 1, 0.5 and 0.25, so the sum is divided by 1.75. octaves must be at least
// 1, since zero leaves both sum and weight at 0.
double fractalNoise(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0;
    double weight = 0;
    double amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        weight += amplitude;
        amplitude *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / weight;
}

// Small x factors and large y factors make every feature long along x and narrow across it. wander
// is added to y before the streak, ring and pore lookups, so those features bend together.
QColor woodColour(Wood wood, double x, double y, std::uint32_t seed)
{
    const Palette p = palette(wood);
    // Long streaks along the board: the fibres seen on a quarter-sawn face, slow along x and
    // quick across it, gently wandering.
    const double wander = 4.0 * fractalNoise(x * 0.004, y * 0.03, seed + 31, 2);
    const double streak = fractalNoise(x * 0.0045, (y + wander) * 0.32, seed, 4);
    // Growth rings: faint regular lines riding on the same wander.
    const double ring = 0.5 + 0.5 * std::sin((y + wander * 1.5) * p.ringFrequency * 2.0 +
                                             6.0 * fractalNoise(x * 0.002, y * 0.01, seed + 3, 2));
    // Fine fibres.
    const double fibre = fractalNoise(x * 0.09, y * 1.1, seed + 11, 2);
    // Broad patches of lighter and darker wood.
    const double patch = fractalNoise(x * 0.006, y * 0.02, seed + 17, 2);
    // t centres on 0.5; large streak or patch values can push it past 0..1, which mixColour then
    // clamps to the dark or light colour.
    double t =
        0.5 + p.contrast * (1.7 * (streak - 0.5) + 0.35 * (ring - 0.5)) + 0.35 * (fibre - 0.5) + 0.5 * (patch - 0.5);
    // Below 0.5 the colour runs from dark to base, above it from base to light: t = 0.25 gives
    // halfway from dark to base, t = 0.75 halfway from base to light.
    QColor c = t < 0.5 ? mixColour(p.dark, p.base, t * 2) : mixColour(p.base, p.light, (t - 0.5) * 2);
    if (p.pores > 0) {
        // Open pores: short dark dashes along the grain.
        const double pore = valueNoise(x * 0.25, (y + wander) * 1.7, seed + 23);
        // Only noise above the threshold becomes pore: Rosewood (pores 0.5) has threshold 0.9, so
        // a pore value of 0.92 gives depth 0.4 and pulls the colour 22 percent towards a darkened
        // dark. A pores of 0 skips this block.
        const double threshold = 1.0 - 0.2 * p.pores;
        if (pore > threshold) {
            const double depth = std::min(1.0, (pore - threshold) / 0.05);
            c = mixColour(c, p.dark.darker(140), 0.55 * depth);
        }
    }
    return c;
}

QImage pearlTexture(int width, int height, std::uint32_t seed, const QRegion& area, double scale)
{
    // Filled transparent first, because only the pixels inside area are written afterwards.
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (const QRect& r : within(img, area))
        for (int row = r.top(); row <= r.bottom(); ++row) {
            // Pixels are written straight into the scanline; opaque values read the same
            // premultiplied or not.
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(row));
            // Device pixels are divided by scale into pattern units: at scale 2, column 10 samples
            // x = 5.
            const double y = row / scale;
            for (int column = r.left(); column <= r.right(); ++column) {
                const double x = column / scale;
                const double cloud = fractalNoise(x * 0.12, y * 0.12, seed, 3);
                const double sheen = fractalNoise(x * 0.05 + 9, y * 0.05, seed + 5, 2);
                // base stays between 0.86 and 0.98; sheen raises red and lowers green by similar
                // amounts, and a sine of the cloud varies blue. Each channel is clamped to 0..255
                // before packing.
                const double base = 0.86 + 0.12 * cloud;
                const double r = base + 0.05 * (sheen - 0.5);
                const double g = base + 0.04 * (0.5 - sheen);
                const double b = base - 0.04 + 0.06 * std::sin(cloud * 9.0);
                line[column] =
                    qRgb(std::clamp(static_cast<int>(r * 255), 0, 255), std::clamp(static_cast<int>(g * 255), 0, 255),
                         std::clamp(static_cast<int>(b * 255), 0, 255));
            }
        }
    return img;
}

// Same tiling, transparency and area handling as pearlTexture; only the colour formula differs,
// working in HSL.
QImage abaloneTexture(int width, int height, std::uint32_t seed, const QRegion& area, double scale)
{
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (const QRect& r : within(img, area))
        for (int row = r.top(); row <= r.bottom(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(row));
            const double y = row / scale;
            for (int column = r.left(); column <= r.right(); ++column) {
                const double x = column / scale;
                const double swirl = fractalNoise(x * 0.09, y * 0.09, seed, 4);
                // band oscillates quickly with swirl and slowly with x, giving stripes across the
                // swirls.
                const double band = 0.5 + 0.5 * std::sin(swirl * 18.0 + x * 0.05);
                // With swirl and band in 0..1 the hue sum lies between 0.38 and 0.85; fmod keeps
                // it below 1.
                const double hue = std::fmod(0.38 + 0.35 * swirl + 0.12 * band, 1.0);
                const double light = 0.45 + 0.35 * band;
                // Saturation is fixed at 0.55 and lightness runs from 0.45 to 0.8 with band; rgb()
                // gives an opaque pixel.
                const QColor c = QColor::fromHslF(static_cast<float>(hue), 0.55f, static_cast<float>(light));
                line[column] = c.rgb();
            }
        }
    return img;
}

} // namespace fretlore::art
