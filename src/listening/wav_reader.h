#pragma once
// Reads a RIFF/WAVE recording as mono samples: PCM of 8, 16, 24 or 32 bits or 32-bit float
// (format 1, 3, or 0xFFFE with one of those inside), any number of channels, mixed to one. The
// program's own renders (16-bit stereo) are one case of it.

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace fretlore::listening {

// What is wrong with bytes that are not a readable recording, in a few words.
class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Recording {
    int sampleRate = 0;
    std::vector<float> samples; // mono, full scale ±1
};

// Throws WavError.
Recording parseWav(std::span<const unsigned char> bytes);

} // namespace fretlore::listening
