#pragma once
// FluidSynth, opened on the first use of the built-in synthesizer instead of at program start: it
// brings some forty libraries of its own (sound servers, SDL, glib, sndfile...), and loading them
// would hold up every start of the window, whether it plays a note or not.
//
// The build still compiles against FluidSynth's headers, so each pointer below has the exact type
// of the function it stands for.

#include <fluidsynth.h>

#define FRETLORE_FLUID_FUNCTIONS(X)                                                                          \
    X(fluid_set_log_function)                                                                                \
    X(new_fluid_settings)                                                                                    \
    X(delete_fluid_settings)                                                                                 \
    X(fluid_settings_setnum)                                                                                 \
    X(fluid_settings_setint)                                                                                 \
    X(fluid_settings_setstr)                                                                                 \
    X(fluid_settings_foreach_option)                                                                         \
    X(new_fluid_synth)                                                                                       \
    X(delete_fluid_synth)                                                                                    \
    X(fluid_synth_sfload)                                                                                    \
    X(fluid_synth_noteon)                                                                                    \
    X(fluid_synth_noteoff)                                                                                   \
    X(fluid_synth_key_pressure)                                                                              \
    X(fluid_synth_cc)                                                                                        \
    X(fluid_synth_program_change)                                                                            \
    X(fluid_synth_channel_pressure)                                                                          \
    X(fluid_synth_pitch_bend)                                                                                \
    X(fluid_synth_all_notes_off)                                                                             \
    X(fluid_synth_system_reset)                                                                              \
    X(fluid_synth_write_float)                                                                               \
    X(new_fluid_audio_driver2)                                                                               \
    X(delete_fluid_audio_driver)

namespace fretlore::sound {

class FluidLibrary {
public:
    // Opens the shared library `file` (a name the dynamic loader searches for, or a path). It is
    // usable only when every function was found; otherwise none is set and it is closed again.
    explicit FluidLibrary(const char* file);
    ~FluidLibrary();
    FluidLibrary(const FluidLibrary&) = delete;
    FluidLibrary& operator=(const FluidLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }

#define FRETLORE_FLUID_POINTER(name) decltype(&::name) name = nullptr;
    FRETLORE_FLUID_FUNCTIONS(FRETLORE_FLUID_POINTER)
#undef FRETLORE_FLUID_POINTER

private:
    void* handle_ = nullptr;
};

// The FluidSynth the program was built against, opened on the first call with its own messages
// kept off the terminal; null when it cannot be opened (not installed, or a version without one of
// the functions), which the callers report as the synthesizer failing to start.
const FluidLibrary* fluidLibrary();

} // namespace fretlore::sound
