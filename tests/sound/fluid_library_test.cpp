// FluidSynth opened at run time: the program's own library with every function it calls, and a
// library that is missing or lacks a function refused as a whole.

#include "sound/qt/fluid_library.h"

#include <gtest/gtest.h>

namespace fretlore::sound {
namespace {

TEST(FluidLibrary, TheProgramsLibraryOpensWithEveryFunctionAndDropsItsMessages)
{
    const FluidLibrary* library = fluidLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->loaded());
#define FRETLORE_EXPECT_FOUND(name) EXPECT_NE(library->name, nullptr) << #name;
    FRETLORE_FLUID_FUNCTIONS(FRETLORE_EXPECT_FOUND)
#undef FRETLORE_EXPECT_FOUND
    EXPECT_EQ(fluidLibrary(), library) << "opened once";

    // A settings object made through it works as FluidSynth's own.
    fluid_settings_t* settings = library->new_fluid_settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(library->fluid_settings_setint(settings, "synth.cpu-cores", 1), FLUID_OK);
    EXPECT_EQ(library->fluid_settings_setstr(settings, "no.such-setting", "x"), FLUID_FAILED);
    library->delete_fluid_settings(settings);
}

TEST(FluidLibrary, AMissingLibraryOrOneWithoutTheFunctionsIsRefusedWhole)
{
    // The sound library beside it opens, but has none of FluidSynth's functions.
    for (const char* file : {"libfretlore-no-such-library.so.1", "libasound.so.2"}) {
        const FluidLibrary library(file);
        EXPECT_FALSE(library.loaded()) << file;
        EXPECT_EQ(library.new_fluid_settings, nullptr) << file;
        EXPECT_EQ(library.fluid_set_log_function, nullptr) << file;
    }
}

} // namespace
} // namespace fretlore::sound
