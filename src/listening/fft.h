#pragma once
// A radix-2 complex FFT of one fixed size, its twiddles and bit-reversal table made once. The pitch
// detector runs two of these per frame; nothing else in the program needs a transform.

#include <complex>
#include <cstddef>
#include <vector>

namespace fretlore::listening {

class Fft {
public:
    // size a power of two from 2 up; throws std::invalid_argument otherwise.
    explicit Fft(std::size_t size);

    std::size_t size() const { return size_; }
    // In place; the inverse is unscaled (a forward and an inverse pass multiply by size()).
    void forward(std::vector<std::complex<double>>& data) const { transform(data, false); }
    void inverse(std::vector<std::complex<double>>& data) const { transform(data, true); }

private:
    void transform(std::vector<std::complex<double>>& data, bool inverse) const;

    std::size_t size_;
    std::vector<std::complex<double>> twiddles_;
    std::vector<std::size_t> reversed_;
};

} // namespace fretlore::listening
