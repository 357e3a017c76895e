#pragma once
// FluidSynth with a General MIDI SoundFont, and a scheduler that sends each event of a stream buffer
// at its own frame of the rendered audio. The built-in synthesizer renders it from the audio
// driver's thread, the offline renderer from the caller's.
//
// FluidSynth renders in blocks of 64 frames and an event takes effect at the start of a block, so
// timing is exact to the frame when a tick (10 ms) is a whole number of blocks, i.e. when the
// sample rate is a multiple of 6,400 Hz (32,000, 96,000); otherwise an event may sound up to 63
// frames late.

#include "sound/midi_stream.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fretlore::sound {

inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";
inline constexpr int kFluidBlockFrames = 64;

// Keeps ALSA's own messages off the terminal (FluidSynth's are dropped where it is opened);
// failures are reported by us.
void silenceSoundLibraryMessages();

class SynthEngine {
public:
    SynthEngine();
    ~SynthEngine();
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    // Creates the synthesizer and loads the SoundFont; false (with a reason) when that fails.
    bool load(const std::string& soundFont, int sampleRate, std::string* error = nullptr);
    bool loaded() const;
    int sampleRate() const { return sampleRate_; }

    // Starts the library's audio driver of that name ("pipewire", "alsa"...) on a loaded engine; it
    // renders the engine from a thread of its own until stopAudio(). False when this library has no
    // such driver or it cannot be started.
    bool startAudio(const std::string& driver);
    // Joins the audio thread: no render() runs from it after this.
    void stopAudio();
    bool audioRunning() const;

    // Plays the buffer from the next rendered frame; ticks are 500,000 us / ticksPerQuarter long.
    void start(const StreamBuffer& buffer, int ticksPerQuarter);
    // Drops the rest of the current buffer; true when one was playing.
    bool cancel();
    bool playing() const;
    // Releases the sustain pedal and every note on every channel.
    void allNotesOff();
    // Back to the state after loading: no voice, controllers and programs reset, clock at zero.
    void resetAll();

    // Renders frames of stereo audio (frames may be 0), sending each event when its frame is reached.
    void render(float* left, float* right, int frames);
    std::uint64_t renderedFrames() const;
    // The largest sample value of the last render() call.
    float lastPeak() const { return lastPeak_.load(); }
    // Absolute frame of the current buffer's last event.
    std::uint64_t endFrame() const;

    // Called on the rendering thread after render() has released the engine.
    std::function<void()> onPosition;
    std::function<void()> onDone;

private:
    struct Scheduled {
        std::uint64_t frame;
        std::uint32_t word;
    };
    // The library's settings, synthesizer and audio driver, whose types stay out of this header.
    struct Fluid;

    mutable std::mutex mutex_;
    std::unique_ptr<Fluid> fluid_;
    int sampleRate_ = 0;
    std::uint64_t frame_ = 0;
    std::vector<Scheduled> events_;
    std::size_t next_ = 0;
    bool playing_ = false;
    std::atomic<float> lastPeak_{0.0f};
};

} // namespace fretlore::sound
