/*
 * Reduces samples to their RMS level in decibels, floored at kSilentDb. For example, samples all
 * at ±0.5 give 20·log10(0.5) ≈ −6 dB.
 */
#include "listening/level.h"

#include <algorithm>
#include <cmath>

namespace fretlore::listening {

double levelDb(std::span<const float> samples)
{
    if (samples.empty())
        return kSilentDb;
    double sum = 0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    const double rms = std::sqrt(sum / static_cast<double>(samples.size()));
    if (!(rms > 0))
        return kSilentDb;
    return std::max(kSilentDb, 20.0 * std::log10(rms));
}

} // namespace fretlore::listening
