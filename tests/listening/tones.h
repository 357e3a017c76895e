#pragma once
// Tones made for the detector's tests and benchmark: a sine, a harmonic-rich tone whose fundamental
// is weaker than its second harmonic, and a plucked string (partials of a string plucked at a fifth
// of its length, each dying away faster the higher it is, after a short burst of noise).

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace fretlore::listening::tones {

enum class ToneKind { Sine, Harmonic, Plucked };

inline const char* kindName(ToneKind kind)
{
    switch (kind) {
    case ToneKind::Sine:
        return "sine";
    case ToneKind::Harmonic:
        return "harmonic";
    case ToneKind::Plucked:
        return "plucked";
    }
    return "";
}

// Appends `seconds` of the tone at hz to out, at 0.5 of full scale at its loudest.
inline void appendTone(std::vector<float>& out, ToneKind kind, double hz, double seconds, int rate = 48000,
                       std::uint32_t seed = 1)
{
    const auto count = static_cast<std::size_t>(seconds * rate);
    const double twoPi = 2.0 * std::numbers::pi;
    static constexpr double kHarmonic[] = {0.5, 1.0, 0.7, 0.5, 0.35, 0.25, 0.18, 0.12};
    std::uint32_t noise = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double value = 0;
        switch (kind) {
        case ToneKind::Sine:
            value = std::sin(twoPi * hz * t);
            break;
        case ToneKind::Harmonic:
            for (int k = 1; k <= 8; ++k)
                if (k * hz < rate / 2.5)
                    value += kHarmonic[k - 1] * std::sin(twoPi * k * hz * t + 0.3 * k) / 2.2;
            break;
        case ToneKind::Plucked: {
            for (int k = 1; k <= 16; ++k) {
                if (k * hz >= rate / 2.5)
                    break;
                const double amplitude = std::sin(k * std::numbers::pi / 5.0) / (k * k);
                const double decay = 1.5 + 1.2 * (k - 1);
                value += amplitude * std::exp(-decay * t) * std::sin(twoPi * k * hz * t) * 1.4;
            }
            if (t < 0.01) {
                noise = noise * 1664525u + 1013904223u;
                value += 0.3 * (1.0 - t / 0.01) * (static_cast<double>(noise >> 8) / (1 << 24) - 0.5);
            }
            break;
        }
        }
        out.push_back(static_cast<float>(0.5 * value));
    }
}

inline std::vector<float> tone(ToneKind kind, double hz, double seconds, int rate = 48000)
{
    std::vector<float> out;
    appendTone(out, kind, hz, seconds, rate);
    return out;
}

inline void appendSilence(std::vector<float>& out, double seconds, int rate = 48000)
{
    out.insert(out.end(), static_cast<std::size_t>(seconds * rate), 0.0f);
}

} // namespace fretlore::listening::tones
