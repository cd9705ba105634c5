// The sound system over OpenAL Soft without a sound card.  Each test runs in
// a child process, since OpenAL Soft reads its drivers once per process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "SoundTestFixture.h"

namespace {

// Ends the child with status 1 at the first failed condition. The parent sees just the exit
// status, so a failed gtest expectation in here would be lost once the child reached its _exit(0).
// _exit runs no exit handlers and flushes no stdio buffers, hence the explicit fflush. The
// do/while form makes the macro a single statement.
#define CHILD_CHECK(condition)                                                           \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #condition); \
            std::fflush(stderr);                                                         \
            _exit(1);                                                                    \
        }                                                                                \
    } while (0)

void NullBackendProviders() {
    // Has to be set before the SoundSystem below first touches OpenAL Soft, since later changes
    // are not read in this process.
    setenv("ALSOFT_DRIVERS", "null", 1);
    LogCapture capture;
    {
        // The inner scope runs the sound system's destructor before _exit, which would skip it, so
        // a crash while closing the device also fails the test.
        SoundSystem sound;
        std::vector<std::string> names;
        sound.GetProviderNames(names);
        // At least one device of the null backend plus the fallback provider.
        CHILD_CHECK(names.size() >= 2);
        CHILD_CHECK(std::find(names.begin(), names.end(), platform::sound::kFallbackProviderName) !=
                    names.end());
        CHILD_CHECK(sound.SelectProvider(names.front(), "3dsounds", false));
        CHILD_CHECK(sound.SupportsRoomTypes());
        CHILD_CHECK(
            sound.SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        CHILD_CHECK(sound.ProviderSupportsEnvironment());
        CHILD_CHECK(capture.log->CountContaining("No audio output") == 0);
    }
    _exit(0);
}

void NoOutputDevice() {
    // No backend has this name, so OpenAL Soft is left with no driver to open.
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    LogCapture capture;
    {
        SoundSystem sound;
        CHILD_CHECK(capture.log->CountContaining("No audio output") == 1);
        std::vector<std::string> names;
        sound.GetProviderNames(names);
        CHILD_CHECK(
            sound.SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        // Play id 0 is what a failed play returns, and it counts as done.
        CHILD_CHECK(sound.IsSoundDone(0));
    }
    _exit(0);
}

}  // namespace

TEST(SoundSystemOpenAL, NullBackendListsTheDeviceAndTheFallbackWithRoomTypes) {
    EXPECT_EXIT(NullBackendProviders(), ::testing::ExitedWithCode(0), "");
}

TEST(SoundSystemOpenAL, WithoutAnOutputDeviceTheNullDeviceTakesOverWithOneLogLine) {
    EXPECT_EXIT(NoOutputDevice(), ::testing::ExitedWithCode(0), "");
}
