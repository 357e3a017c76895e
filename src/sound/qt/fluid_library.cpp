/*
 * Loads FluidSynth at run time and fills FluidLibrary's function pointers from it, keeping the
 * library only when every function resolves. fluidLibrary opens it once for the whole program and
 * silences its logging.
 */
#include "sound/qt/fluid_library.h"

#include <dlfcn.h>

#include <initializer_list>

namespace fretlore::sound {

namespace {

// Installed for every log level so that FluidSynth's messages are discarded.
void dropFluidMessage(int, const char*, void*) {}

} // namespace

FluidLibrary::FluidLibrary(const char* file)
{
    // Local: FluidSynth's symbols stay out of the way of whatever is loaded later.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return;
    // Each expansion resolves one function by its own name and clears complete when that function
    // is missing.
    bool complete = true;
#define FRETLORE_FLUID_RESOLVE(name)                                                                         \
    name = reinterpret_cast<decltype(name)>(dlsym(handle, #name));                                           \
    complete = complete && name != nullptr;
    FRETLORE_FLUID_FUNCTIONS(FRETLORE_FLUID_RESOLVE)
#undef FRETLORE_FLUID_RESOLVE
    if (!complete) {
#define FRETLORE_FLUID_FORGET(name) name = nullptr;
        // A partial load leaves no pointer into the library that is closed next.
        FRETLORE_FLUID_FUNCTIONS(FRETLORE_FLUID_FORGET)
#undef FRETLORE_FLUID_FORGET
        dlclose(handle);
        return;
    }
    handle_ = handle;
}

FluidLibrary::~FluidLibrary()
{
    if (handle_)
        dlclose(handle_);
}

const FluidLibrary* fluidLibrary()
{
    // Never closed: audio threads may still be winding down while the program ends.
    static const FluidLibrary* const library = [] {
        auto* opened = new FluidLibrary(FRETLORE_FLUIDSYNTH_LIBRARY);
        if (!opened->loaded()) {
            delete opened;
            return static_cast<FluidLibrary*>(nullptr);
        }
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            opened->fluid_set_log_function(level, dropFluidMessage, nullptr);
        return opened;
    }();
    return library;
}

} // namespace fretlore::sound
