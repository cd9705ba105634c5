#include <gtest/gtest.h>

#include "core/Services.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knclient/sound/SoundTestFixture.h"

namespace {

// The reload-end sound's length comes from the running sound system, over a
// bank our sound writer makes.
class ReloadEndLengthTest : public SoundTest {};

TEST_F(ReloadEndLengthTest, ReadFromTheSoundSystemsBank) {
    WriteMainBank(2);
    Database();
    MakeOpenSound();
    Services::Register(sound.get());
    ClientWeaponProperties r;
    EXPECT_TRUE(r.SetProperty(InternName("clientfiremode0_reloadend_sound"), "s1 0.6 25"));
    const int32_t expected = sound->GetSoundLength(r.GetReloadEndSound(0));
    EXPECT_GT(expected, 0);
    EXPECT_EQ(r.GetReloadEndLength(0), expected);
    EXPECT_FLOAT_EQ(r.GetReloadEndSound(0).first, 0.6f);
    // A sound the bank lacks has no length.
    EXPECT_TRUE(r.SetProperty(InternName("clientfiremode0_reloadend_sound"), "missing"));
    EXPECT_EQ(r.GetReloadEndLength(0), 0);
    Services::Unregister(sound.get());
}

TEST_F(ReloadEndLengthTest, WithoutASoundSystemTheLengthIsZero) {
    ClientWeaponProperties r;
    EXPECT_TRUE(r.SetProperty(InternName("clientfiremode0_reloadend_sound"), "s1"));
    EXPECT_EQ(r.GetReloadEndLength(0), 0);
}

}  // namespace
