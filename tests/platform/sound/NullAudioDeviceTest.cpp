/*
 * Checks the device's voice bookkeeping on a clock that the test moves itself: Advance supplies
 * the elapsed seconds, so no sleeping is needed and the results don't depend on machine speed.
 */
#include <gtest/gtest.h>

#include "platform/sound/NullAudioDevice.h"

using platform::sound::NullAudioDevice;
using platform::sound::VoiceSound;

namespace {

VoiceSound OneSecond(const std::vector<uint8_t>& bytes, int32_t loops) {
    VoiceSound sound;
    // Points into the caller's vector, which therefore has to outlive the use of the sound.
    sound.data = bytes.data();
    sound.size = static_cast<uint32_t>(bytes.size());
    sound.rate = 22050;
    sound.bits = 16;
    sound.loopCount = loops;
    return sound;
}

}  // namespace

TEST(NullAudioDevice, VoiceIsDoneWhenItsTimeHasPassed) {
    NullAudioDevice device;
    ASSERT_TRUE(device.OpenProvider(platform::sound::kFallbackProviderName));
    const std::vector<uint8_t> bytes(44100, 0);
    EXPECT_EQ(device.StartVoice(0, OneSecond(bytes, 2)), 22050);
    EXPECT_EQ(device.StartVoice(1, OneSecond(bytes, 0)), 22050);
    // 44100 bytes of 16-bit mono at 22050 Hz last 1 s, so two loops last 2 s: 1.9 falls short and
    // 2.1 is past the end.
    device.Advance(1.9);
    EXPECT_FALSE(device.IsVoiceDone(0));
    device.Advance(0.2);
    EXPECT_TRUE(device.IsVoiceDone(0));
    EXPECT_FALSE(device.IsVoiceDone(1)) << "a looping voice never runs out";
    device.FinishVoice(1);
    EXPECT_TRUE(device.IsVoiceDone(1));
    EXPECT_EQ(device.CountCalls("StartVoice"), 2);
}

TEST(NullAudioDevice, ClosedProviderPlaysNothing) {
    NullAudioDevice device;
    const std::vector<uint8_t> bytes(100, 0);
    EXPECT_EQ(device.StartVoice(0, OneSecond(bytes, 1)), 0);
    EXPECT_TRUE(device.IsVoiceDone(0));
    EXPECT_FALSE(device.OpenProvider("no such device"));
    EXPECT_FALSE(device.IsProviderOpen());
}
