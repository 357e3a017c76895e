#pragma once
// Finds where notes start in a rendering: spectral flux (the rise of the log-magnitude spectrum from
// one short frame to the next) peaks where a new note adds its partials, even while earlier notes
// still ring.

#include "wav_reader.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace fretlore::sound::testing {

inline void fourierTransform(std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> x = a[i + k];
                const std::complex<double> y = a[i + k + len / 2] * w;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
                w *= step;
            }
        }
    }
}

// The note onsets of a stereo rendering, in milliseconds from its start (to within 5 ms).
inline std::vector<int> noteOnsetsMs(const Wav& wav)
{
    constexpr std::size_t kWindow = 2048;
    constexpr int kHopMs = 5;
    const std::size_t hop = static_cast<std::size_t>(wav.sampleRate) * kHopMs / 1000;
    const std::size_t channels = static_cast<std::size_t>(wav.channels);
    std::vector<double> flux;
    std::vector<double> previous(kWindow / 2, 0.0);
    std::vector<std::complex<double>> frame(kWindow);
    for (std::size_t start = 0; hop > 0 && start + kWindow <= wav.frames(); start += hop) {
        for (std::size_t i = 0; i < kWindow; ++i) {
            double mono = 0;
            for (std::size_t c = 0; c < channels; ++c)
                mono += wav.samples[(start + i) * channels + c];
            const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(kWindow - 1));
            frame[i] = hann * mono;
        }
        fourierTransform(frame);
        double rise = 0;
        for (std::size_t k = 1; k < kWindow / 2; ++k) {
            const double level = std::log1p(std::abs(frame[k]) / 100.0);
            rise += std::max(0.0, level - previous[k]);
            previous[k] = level;
        }
        flux.push_back(rise);
    }
    // An onset is a peak of the flux over 20 ms either side that stands well above the flux of the
    // 100 ms before it.
    std::vector<int> onsets;
    const int windowCentreMs = static_cast<int>(kWindow * 1000 / 2 / static_cast<std::size_t>(wav.sampleRate));
    for (std::size_t k = 0; k < flux.size(); ++k) {
        const std::size_t from = k >= 4 ? k - 4 : 0;
        const std::size_t to = std::min(flux.size(), k + 5);
        if (*std::max_element(flux.begin() + long(from), flux.begin() + long(to)) > flux[k])
            continue;
        std::vector<double> before(flux.begin() + long(k >= 20 ? k - 20 : 0), flux.begin() + long(k >= 2 ? k - 2 : 0));
        double median = 0;
        if (!before.empty()) {
            std::nth_element(before.begin(), before.begin() + long(before.size() / 2), before.end());
            median = before[before.size() / 2];
        }
        if (flux[k] > 2 * median + 20)
            onsets.push_back(static_cast<int>(k) * kHopMs + windowCentreMs);
    }
    return onsets;
}

} // namespace fretlore::sound::testing
