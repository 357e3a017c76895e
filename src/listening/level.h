#pragma once
// How loud a buffer of samples is, for the input level meter.

#include <span>

namespace fretlore::listening {

// The lowest level reported: silence and anything quieter.
inline constexpr double kSilentDb = -90.0;

// The root-mean-square level of full-scale ±1 samples in dB below full scale (a full-scale sine is
// about -3 dB); kSilentDb for an empty or silent buffer.
double levelDb(std::span<const float> samples);

} // namespace fretlore::listening
