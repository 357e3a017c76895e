/*
 * Streams mono samples into frames analysed by YIN at half the sample rate and refined at the full
 * rate, and records a block peak envelope alongside. feed appends to a pending buffer, analyses
 * every complete frame one hop apart, stamps each frame with its stream position, then drops the
 * consumed front. The envelope blocks fill sample by sample across calls. The constructor derives
 * every length from the sample rate and sizes the Work buffers once, so analyse reuses them and
 * accepts only frames of exactly frameLength samples.
 */
#include "listening/pitch_detector.h"

#include "listening/fft.h"
#include "listening/tone.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <stdexcept>

namespace fretlore::listening {

namespace {

constexpr double kThreshold = 0.15;
constexpr double kWindowSeconds = 0.040;
constexpr double kHopSeconds = 0.010;
constexpr double kBlockSeconds = 0.005;

// Smallest power of two not below n: 1000 gives 1024.
std::size_t powerOfTwoAtLeast(std::size_t n)
{
    std::size_t size = 1;
    while (size < n)
        size *= 2;
    return size;
}

} // namespace

bool PitchFrame::voiced() const { return hz > 0 && confidence >= kVoicedConfidence && level >= kSilenceLevel; }

// Scratch reused by every analyse call: an FFT at least half the frame long and its complex
// buffer, plus the half-rate frame, energies and differences.
struct PitchDetector::Work {
    explicit Work(std::size_t size) : fft(size), spectrum(size) {}
    Fft fft;
    std::vector<std::complex<double>> spectrum;
    std::vector<double> half;       // the frame at half the rate
    // energy[i] is the sum of squares of half[0..i−1]; the extra entry makes energy[length] valid.
    std::vector<double> energy;     // running sum of squares of `half`
    std::vector<double> difference; // normalised difference by lag, at half the rate
};

PitchDetector::PitchDetector(int sampleRate) : sampleRate_(sampleRate)
{
    if (sampleRate < 8000 || sampleRate > 192000)
        throw std::out_of_range("the sample rate lies between 8000 and 192000 Hz");
    // At 44100 Hz this is floor(29.4) = 29 samples, a period of about 1521 Hz.
    shortestLag_ = std::max(4, static_cast<int>(std::floor(sampleRate / 1500.0)));
    longestLag_ = static_cast<int>(std::ceil(sampleRate / (kLowestHz - 1.0)));
    window_ = std::max(longestLag_, static_cast<int>(std::lround(kWindowSeconds * sampleRate)));
    // Rounded up to even, so the half-rate window, window_/2, is exact.
    window_ += window_ % 2;
    // The frame is the window plus the longest lag plus 8 spare samples. That covers the
    // refinement's reads of x[j + lag] for lags up to longestLag_ + 2, and the half-rate energies
    // up to lag maxLag.
    frameLength_ = window_ + longestLag_ + 8;
    frameLength_ += frameLength_ % 2;
    hop_ = static_cast<int>(std::lround(kHopSeconds * sampleRate));
    block_ = static_cast<int>(std::lround(kBlockSeconds * sampleRate));
    // The block length is rounded to whole samples, and this stores the true length: at 44100 Hz,
    // lround(220.5) = 221 samples, about 5.011 ms.
    envelope_.blockSeconds = static_cast<double>(block_) / sampleRate;
    // i + lag stays below win + maxLag ≤ frameLength_/2 ≤ n, so the circular correlation never
    // wraps for the lags read.
    work_ = std::make_unique<Work>(powerOfTwoAtLeast(static_cast<std::size_t>(frameLength_ / 2)));
    work_->half.resize(static_cast<std::size_t>(frameLength_ / 2));
    work_->energy.resize(static_cast<std::size_t>(frameLength_ / 2) + 1);
    // This holds lags 0..maxLag, where maxLag = longestLag_/2 + 1, with one spare entry.
    work_->difference.resize(static_cast<std::size_t>(longestLag_ / 2) + 3);
}

PitchDetector::~PitchDetector() = default;
PitchDetector::PitchDetector(PitchDetector&&) noexcept = default;
PitchDetector& PitchDetector::operator=(PitchDetector&&) noexcept = default;

// The search runs at half the rate (a quarter of the work: the transform is half as long and so is
// every lag); the period it finds is then placed exactly on the full-rate samples.
PitchFrame PitchDetector::analyse(std::span<const float> x)
{
    if (x.size() != static_cast<std::size_t>(frameLength_))
        throw std::invalid_argument("a frame of the wrong length");
    Work& w = *work_;
    const std::size_t n = w.fft.size();
    const std::size_t win = static_cast<std::size_t>(window_ / 2);
    const std::size_t length = w.half.size();
    const std::size_t maxLag = static_cast<std::size_t>(longestLag_ / 2) + 1;
    const std::size_t minLag = static_cast<std::size_t>(shortestLag_ / 2);

    PitchFrame frame;
    // Half the frame length in seconds; feed adds the frame's stream position to it.
    frame.time = static_cast<double>(frameLength_) / 2.0 / sampleRate_;

    double full = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(window_); ++i)
        full += static_cast<double>(x[i]) * x[i];
    // Level and the silence test use only the first window_ samples. An all-zero window returns hz
    // 0 and confidence 0 before any transform.
    frame.level = std::sqrt(full / window_);
    if (full <= 0)
        return frame;

    // Two samples averaged into one: a low-pass that keeps everything the range needs.
    for (std::size_t i = 0; i < length; ++i)
        w.half[i] = 0.5 * (static_cast<double>(x[2 * i]) + x[2 * i + 1]);
    w.energy[0] = 0;
    for (std::size_t i = 0; i < length; ++i)
        w.energy[i + 1] = w.energy[i] + w.half[i] * w.half[i];

    // The window (real part) and the whole frame (imaginary part) in one transform.
    for (std::size_t i = 0; i < n; ++i) {
        // Packing the two real signals as the real and imaginary parts of one input gives both
        // spectra from a single forward transform. The window is zero past win, and the frame zero
        // past length.
        const double a = i < win ? w.half[i] : 0.0;
        const double b = i < length ? w.half[i] : 0.0;
        w.spectrum[i] = {a, b};
    }
    w.fft.forward(w.spectrum);
    // Split the two spectra and form conj(A) * B, whose inverse is the correlation by lag.
    std::vector<std::complex<double>>& z = w.spectrum;
    // For z = a + ib, A[k] = (Z[k] + conj(Z[n−k]))/2 and B[k] = (Z[k] − conj(Z[n−k]))/(2i). Bins k
    // and m = n−k are rewritten together from their original values. k = 0 and k = n/2 pair with
    // themselves.
    for (std::size_t k = 0; k <= n / 2; ++k) {
        const std::size_t m = (n - k) % n;
        const std::complex<double> zk = z[k];
        const std::complex<double> zm = z[m];
        const std::complex<double> ak = (zk + std::conj(zm)) * 0.5;
        const std::complex<double> bk = (zk - std::conj(zm)) * std::complex<double>(0, -0.5);
        const std::complex<double> am = (zm + std::conj(zk)) * 0.5;
        const std::complex<double> bm = (zm - std::conj(zk)) * std::complex<double>(0, -0.5);
        // conj(ak)·bk written out: the real part is ar·br + ai·bi, the imaginary part ar·bi −
        // ai·br.
        const std::complex<double> pk{ak.real() * bk.real() + ak.imag() * bk.imag(),
                                      ak.real() * bk.imag() - ak.imag() * bk.real()};
        const std::complex<double> pm{am.real() * bm.real() + am.imag() * bm.imag(),
                                      am.real() * bm.imag() - am.imag() * bm.real()};
        z[k] = pk;
        z[m] = pm;
    }
    w.fft.inverse(z);

    // The normalised difference: d(lag) = e(0..win) + e(lag..lag+win) - 2 r(lag), over its mean.
    const double scale = 1.0 / static_cast<double>(n);
    std::vector<double>& d = w.difference;
    d[0] = 1;
    double sum = 0;
    for (std::size_t lag = 1; lag <= maxLag; ++lag) {
        const double raw = w.energy[win] + (w.energy[lag + win] - w.energy[lag]) - 2.0 * z[lag].real() * scale;
        // Rounding in the transform can make raw slightly negative, so it is clamped at 0.
        const double value = std::max(raw, 0.0);
        sum += value;
        // Dividing by the running mean sum/lag gives value·lag/sum. d stays 1 until some lag has a
        // positive difference.
        d[lag] = sum > 0 ? value * static_cast<double>(lag) / sum : 1.0;
    }

    // The first dip under the threshold, followed to its minimum; else the deepest.
    std::size_t best = 0;
    // best = 0 can mean "none found" because lags start at minLag, which is at least 2.
    for (std::size_t lag = minLag; lag < maxLag; ++lag) {
        if (d[lag] < kThreshold) {
            while (lag + 1 < maxLag && d[lag + 1] < d[lag])
                ++lag;
            best = lag;
            break;
        }
    }
    // When nothing dips below 0.15, the deepest lag in [minLag, maxLag) is taken, so confidence is
    // at most 0.85.
    if (best == 0) {
        best = minLag;
        for (std::size_t lag = best; lag < maxLag; ++lag)
            if (d[lag] < d[best])
                best = lag;
    }
    // A minimum at the edge of the range is a period outside it.
    if (best <= minLag || best >= maxLag - 1)
        return frame;
    frame.confidence = std::clamp(1.0 - d[best], 0.0, 1.0);

    // The same minimum at the full rate: the plain difference at the lags around twice the half-rate
    // one, followed downhill, and a parabola through the lowest and its neighbours.
    const auto difference = [&](std::size_t lag) {
        double total = 0;
        for (std::size_t j = 0; j < static_cast<std::size_t>(window_); ++j) {
            const double step = static_cast<double>(x[j]) - x[j + lag];
            total += step * step;
        }
        return total;
    };
    const std::size_t lowest = static_cast<std::size_t>(shortestLag_);
    const std::size_t highest = static_cast<std::size_t>(longestLag_) + 2;
    // Doubling maps the half-rate lag to the full rate, so half-rate lag 50 becomes 100. The clamp
    // keeps lag − 1 and lag + 1 within lowest..highest.
    std::size_t lag = std::clamp(2 * best, lowest + 1, highest - 1);
    double before = difference(lag - 1);
    double at = difference(lag);
    double after = difference(lag + 1);
    // At most four steps downhill. Each step computes only the one new neighbour, and none moves
    // onto lowest or highest.
    for (int steps = 0; steps < 4; ++steps) {
        if (before < at && lag - 1 > lowest) {
            --lag;
            after = at;
            at = before;
            before = difference(lag - 1);
        } else if (after < at && lag + 1 < highest) {
            ++lag;
            before = at;
            at = after;
            after = difference(lag + 1);
        } else {
            break;
        }
    }
    const double curvature = before - 2.0 * at + after;
    // The vertex of the parabola through the three values, limited to half a sample either way; a
    // flat or concave triple gets no shift. For before 4, at 1, after 2: curvature 4, shift
    // 0.5·2/4 = 0.25.
    const double shift = curvature > 0 ? std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5) : 0.0;
    frame.hz = sampleRate_ / (static_cast<double>(lag) + shift);
    // A pitch more than 3 % outside the tone range becomes hz 0; confidence and level are kept.
    if (frame.hz < kLowestHz * 0.97 || frame.hz > kHighestHz * 1.03)
        frame.hz = 0;
    return frame;
}

// The envelope pass sees every sample first, carrying its partial block and previous sample across
// calls. Frames start every hop_ samples (441 at 44100 Hz) while a whole frame remains past
// offset. The analysed front is then erased and consumed_ advanced, so start times keep counting
// from the stream's beginning. Samples past the last hop wait for the next call.
void PitchDetector::feed(std::span<const float> samples, std::vector<PitchFrame>& frames)
{
    for (const float s : samples) {
        blockPeak_ = std::max(blockPeak_, std::fabs(s));
        // previous_ starts at 0, so the first sample's edge is its own magnitude.
        blockEdge_ = std::max(blockEdge_, std::fabs(s - previous_));
        previous_ = s;
        if (++blockFill_ == block_) {
            envelope_.peaks.push_back(blockPeak_);
            envelope_.edges.push_back(blockEdge_);
            blockPeak_ = 0;
            blockEdge_ = 0;
            blockFill_ = 0;
        }
    }
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    fed_ += static_cast<std::int64_t>(samples.size());
    std::size_t offset = 0;
    const auto length = static_cast<std::size_t>(frameLength_);
    while (pending_.size() - offset >= length) {
        PitchFrame frame = analyse(std::span<const float>(pending_.data() + offset, length));
        const double start = static_cast<double>(consumed_ + static_cast<std::int64_t>(offset)) / sampleRate_;
        frame.start = start;
        frame.time += start;
        frames.push_back(frame);
        offset += static_cast<std::size_t>(hop_);
    }
    if (offset > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(offset));
        consumed_ += static_cast<std::int64_t>(offset);
    }
}

// A fresh detector sees the whole buffer in one feed. Trailing samples that complete no frame make
// no frame, but seconds counts them, and they enter the envelope up to the last whole block.
Analysis analyse(std::span<const float> samples, int sampleRate)
{
    PitchDetector detector(sampleRate);
    Analysis result;
    result.sampleRate = sampleRate;
    result.hop = detector.hop();
    result.frameLength = detector.frameLength();
    detector.feed(samples, result.frames);
    result.envelope = detector.envelope();
    result.seconds = static_cast<double>(samples.size()) / sampleRate;
    return result;
}

} // namespace fretlore::listening
