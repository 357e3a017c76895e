/*
 * Computes an in-place radix-2 decimation-in-time FFT of a size fixed at construction. The
 * constructor builds the size/2 forward twiddles e^(−2πik/N) and the bit-reversal table once.
 * transform first reorders the data by that table, then runs log2(size) butterfly stages that read
 * the twiddles at a stride, conjugated for the inverse.
 */
#include "listening/fft.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace fretlore::listening {

Fft::Fft(std::size_t size) : size_(size)
{
    // (size & (size − 1)) is zero only for powers of two: 8 & 7 = 0, but 12 & 11 = 8.
    if (size < 2 || (size & (size - 1)) != 0)
        throw std::invalid_argument("FFT size must be a power of two");
    twiddles_.resize(size / 2);
    for (std::size_t k = 0; k < size / 2; ++k) {
        const double angle = -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(size);
        twiddles_[k] = {std::cos(angle), std::sin(angle)};
    }
    reversed_.resize(size);
    // bits ends as log2(size). For size 8, index 1 (001) reverses to 4 (100).
    int bits = 0;
    while ((std::size_t{1} << bits) < size)
        ++bits;
    for (std::size_t i = 0; i < size; ++i) {
        std::size_t r = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (std::size_t{1} << b))
                r |= std::size_t{1} << (bits - 1 - b);
        reversed_[i] = r;
    }
}

void Fft::transform(std::vector<std::complex<double>>& data, bool inverse) const
{
    if (data.size() != size_)
        throw std::invalid_argument("FFT input of the wrong size");
    // Swapping only when i < reversed_[i] moves each pair once; swapping from both ends would undo
    // it.
    for (std::size_t i = 0; i < size_; ++i)
        if (i < reversed_[i])
            std::swap(data[i], data[reversed_[i]]);
    // As plain doubles: the library's complex product checks for infinities on every call.
    double* x = reinterpret_cast<double*>(data.data());
    const double* t = reinterpret_cast<const double*>(twiddles_.data());
    const double sign = inverse ? -1.0 : 1.0;
    for (std::size_t half = 1; half < size_; half *= 2) {
        // For butterflies of span half, the twiddle for k is entry k·stride of the size-N table.
        // For N = 8 and half = 2, the stride is 2, so entries 0 and 2 are read.
        const std::size_t stride = size_ / (2 * half);
        for (std::size_t k = 0; k < half; ++k) {
            const double wr = t[2 * k * stride];
            // Negating the imaginary part conjugates the twiddle for the inverse direction.
            const double wi = sign * t[2 * k * stride + 1];
            for (std::size_t start = k; start < size_; start += 2 * half) {
                double* a = x + 2 * start;
                double* b = x + 2 * (start + half);
                const double br = b[0] * wr - b[1] * wi;
                const double bi = b[0] * wi + b[1] * wr;
                b[0] = a[0] - br;
                b[1] = a[1] - bi;
                a[0] += br;
                a[1] += bi;
            }
        }
    }
}

} // namespace fretlore::listening
