/*
 * Wraps FluidSynth. load creates the settings and synthesizer and loads a SoundFont. start turns a
 * stream buffer's delta ticks into absolute frames. render produces audio in pieces split at event
 * frames, so each event is sent before the first frame it affects. One mutex guards the
 * synthesizer, event list and clock, which the audio driver's thread and callers share. render
 * calls onPosition and onDone only after releasing the mutex. An optional audio driver pulls audio
 * through renderAudio, which calls render.
 */
#include "sound/qt/synth_engine.h"

#include "sound/qt/fluid_library.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <mutex>

namespace fretlore::sound {

namespace {

// Matches ALSA's error-handler signature and discards every message.
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Maps one event word of a stream onto the equivalent FluidSynth call.
void sendToSynth(fluid_synth_t* synth, std::uint32_t word)
{
    // Only a loaded engine has a synthesizer, so the library is open here.
    const FluidLibrary& fs = *fluidLibrary();
    const ChannelMessage m = decodeWord(word);
    switch (m.kind) {
    case MessageKind::NoteOff:
        fs.fluid_synth_noteoff(synth, m.channel, m.data1);
        break;
    case MessageKind::NoteOn:
        // A note-on with velocity 0 is a note-off in MIDI.
        if (m.data2 == 0)
            fs.fluid_synth_noteoff(synth, m.channel, m.data1);
        else
            fs.fluid_synth_noteon(synth, m.channel, m.data1, m.data2);
        break;
    case MessageKind::KeyPressure:
        fs.fluid_synth_key_pressure(synth, m.channel, m.data1, m.data2);
        break;
    case MessageKind::Controller:
        fs.fluid_synth_cc(synth, m.channel, m.data1, m.data2);
        break;
    case MessageKind::ProgramChange:
        fs.fluid_synth_program_change(synth, m.channel, m.data1);
        break;
    case MessageKind::ChannelPressure:
        fs.fluid_synth_channel_pressure(synth, m.channel, m.data1);
        break;
    case MessageKind::PitchBend:
        fs.fluid_synth_pitch_bend(synth, m.channel, m.bend());
        break;
    case MessageKind::None:
        break;
    }
}

} // namespace

void silenceSoundLibraryMessages()
{
    static std::once_flag once;
    // FluidSynth's are dropped where it is opened.
    std::call_once(once, [] { snd_lib_error_set_handler(dropAlsaMessage); });
}

struct SynthEngine::Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;

    // The driver's thread asks for audio here.
    static int renderAudio(void* data, int len, int nfx, float* fx[], int nout, float* out[])
    {
        auto* engine = static_cast<SynthEngine*>(data);
        for (int i = 0; i < nfx; ++i)
            if (fx[i])
                std::memset(fx[i], 0, sizeof(float) * static_cast<std::size_t>(len));
        if (nout >= 2) {
            engine->render(out[0], out[1], len);
            for (int i = 2; i < nout; ++i)
                std::memset(out[i], 0, sizeof(float) * static_cast<std::size_t>(len));
        } else if (nout == 1) {
            thread_local std::vector<float> scratch;
            scratch.resize(static_cast<std::size_t>(len));
            engine->render(out[0], scratch.data(), len);
        } else {
            return FLUID_FAILED;
        }
        return FLUID_OK;
    }
};

// ALSA messages are silenced before any driver can be started.
SynthEngine::SynthEngine() : fluid_(std::make_unique<Fluid>()) { silenceSoundLibraryMessages(); }

SynthEngine::~SynthEngine()
{
    // The audio thread renders through the synthesizer: it ends first.
    stopAudio();
    if (fluid_->synth)
        fluidLibrary()->delete_fluid_synth(fluid_->synth);
    if (fluid_->settings)
        fluidLibrary()->delete_fluid_settings(fluid_->settings);
}

bool SynthEngine::loaded() const { return fluid_->synth != nullptr; }

bool SynthEngine::startAudio(const std::string& driver)
{
    // A running driver is kept as it is, even when another driver name is asked for.
    if (fluid_->driver)
        return true;
    if (!loaded())
        return false;
    // A loaded engine means the library is open.
    const FluidLibrary& fs = *fluidLibrary();
    if (fs.fluid_settings_setstr(fluid_->settings, "audio.driver", driver.c_str()) != FLUID_OK)
        return false;
    fluid_->driver = fs.new_fluid_audio_driver2(fluid_->settings, &Fluid::renderAudio, this);
    return fluid_->driver != nullptr;
}

void SynthEngine::stopAudio()
{
    if (!fluid_->driver)
        return;
    fluidLibrary()->delete_fluid_audio_driver(fluid_->driver);
    fluid_->driver = nullptr;
}

bool SynthEngine::audioRunning() const { return fluid_->driver != nullptr; }

bool SynthEngine::load(const std::string& soundFont, int sampleRate, std::string* error)
{
    // A loaded engine returns at once, keeping its first SoundFont and sample rate. The fail
    // lambda below frees partial objects and nulls the members through references, so loaded()
    // stays false.
    std::lock_guard lock(mutex_);
    fluid_synth_t*& synth = fluid_->synth;
    fluid_settings_t*& settings = fluid_->settings;
    if (synth)
        return true;
    const FluidLibrary* library = fluidLibrary();
    if (!library) {
        if (error)
            *error = "FluidSynth could not be set up";
        return false;
    }
    const FluidLibrary& fs = *library;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        if (synth)
            fs.delete_fluid_synth(synth);
        if (settings)
            fs.delete_fluid_settings(settings);
        synth = nullptr;
        settings = nullptr;
        return false;
    };
    settings = fs.new_fluid_settings();
    if (!settings)
        return fail("FluidSynth could not be set up");
    fs.fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fs.fluid_settings_setint(settings, "synth.cpu-cores", 1);
    synth = fs.new_fluid_synth(settings);
    if (!synth)
        return fail("FluidSynth could not be started");
    if (fs.fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED)
        return fail("the SoundFont " + soundFont + " could not be loaded");
    sampleRate_ = sampleRate;
    // The clock restarts at zero for a new synthesizer.
    frame_ = 0;
    return true;
}

void SynthEngine::start(const StreamBuffer& buffer, int ticksPerQuarter)
{
    std::lock_guard lock(mutex_);
    // max avoids a division by zero. For example, at 96,000 Hz with q = 50 a tick is 96,000 / 100
    // = 960 frames, so cumulative tick 3 from frame_ 1000 lands at frame 3880. Multiplying before
    // dividing keeps the value exact. Any buffer still playing is replaced.
    const std::uint64_t q = static_cast<std::uint64_t>(std::max(ticksPerQuarter, 1));
    const std::uint64_t rate = static_cast<std::uint64_t>(sampleRate_);
    events_.clear();
    events_.reserve(buffer.size());
    std::uint64_t tick = 0;
    for (const StreamEvent& e : buffer) {
        tick += e.delta;
        // One quarter is half a second, so a tick is rate / (2 q) frames.
        events_.push_back({frame_ + tick * rate / (2 * q), e.word});
    }
    next_ = 0;
    playing_ = true;
}

bool SynthEngine::cancel()
{
    std::lock_guard lock(mutex_);
    // stop() uses the result to post exactly one Done.
    const bool was = playing_;
    playing_ = false;
    events_.clear();
    next_ = 0;
    return was;
}

bool SynthEngine::playing() const
{
    std::lock_guard lock(mutex_);
    return playing_;
}

void SynthEngine::allNotesOff()
{
    std::lock_guard lock(mutex_);
    if (!fluid_->synth)
        return;
    const FluidLibrary& fs = *fluidLibrary();
    for (int channel = 0; channel < 16; ++channel)
        fs.fluid_synth_cc(fluid_->synth, channel, 64, 0);
    fs.fluid_synth_all_notes_off(fluid_->synth, -1);
}

void SynthEngine::resetAll()
{
    std::lock_guard lock(mutex_);
    playing_ = false;
    events_.clear();
    next_ = 0;
    // The clock restarts too, so frames count from zero again afterwards.
    frame_ = 0;
    if (fluid_->synth)
        fluidLibrary()->fluid_synth_system_reset(fluid_->synth);
}

void SynthEngine::render(float* left, float* right, int frames)
{
    bool reachedPosition = false;
    bool finished = false;
    {
        std::lock_guard lock(mutex_);
        fluid_synth_t* const synth = fluid_->synth;
        int written = 0;
        for (;;) {
            // Events whose frame has passed, including late ones from a start() into the past, are
            // all sent before any audio.
            while (playing_ && next_ < events_.size() && events_[next_].frame <= frame_) {
                const std::uint32_t word = events_[next_].word;
                if (synth)
                    sendToSynth(synth, word);
                reachedPosition = reachedPosition || wantsPosition(word);
                ++next_;
            }
            // While playing, next_ is a valid index below, and that event's frame is beyond
            // frame_, so each piece renders at least one frame.
            if (playing_ && next_ >= events_.size()) {
                playing_ = false;
                finished = true;
            }
            if (written >= frames)
                break;
            // For example, with 4800 frames requested at frame_ 0 and events at 1000 and 3000,
            // this writes 1000 frames, sends, writes 2000, sends and finishes, then writes the
            // last 1800. With 0 frames it only sends the due events.
            std::uint64_t until = frame_ + static_cast<std::uint64_t>(frames - written);
            if (playing_)
                until = std::min(until, events_[next_].frame);
            const int n = static_cast<int>(until - frame_);
            if (synth) {
                fluidLibrary()->fluid_synth_write_float(synth, n, left, written, 1, right, written, 1);
            } else {
                std::fill(left + written, left + written + n, 0.0f);
                std::fill(right + written, right + written + n, 0.0f);
            }
            written += n;
            frame_ += static_cast<std::uint64_t>(n);
        }
    }
    float peak = 0.0f;
    // The peak is taken outside the lock and published through the atomic.
    for (int i = 0; i < frames; ++i)
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    lastPeak_ = peak;
    // Called after the lock is released, so a callback may call back into the engine without
    // deadlocking on the non-recursive mutex.
    if (reachedPosition && onPosition)
        onPosition();
    if (finished && onDone)
        onDone();
}

std::uint64_t SynthEngine::renderedFrames() const
{
    std::lock_guard lock(mutex_);
    return frame_;
}

std::uint64_t SynthEngine::endFrame() const
{
    std::lock_guard lock(mutex_);
    // With no events it returns the current frame, so the offline render of an empty buffer
    // renders nothing.
    return events_.empty() ? frame_ : events_.back().frame;
}

} // namespace fretlore::sound
