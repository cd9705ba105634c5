// The server's burn state on a soldier: the burn mask follows it and
// catching fire makes a soldier whose body shows the flames scream, which
// keeps his other cries quiet. The sample content's soldier bodies; the
// male light suit's body carries the four burn effects, the female one
// none.
#include <memory>
#include <string>

#include "AvatarTestSupport.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/sound/SoundSystem.h"
#include "platform/sound/NullAudioDevice.h"
#include "samplecontent/SampleContent.h"
#include "soundwriter/SoundWriter.h"

namespace {

using avatartest::AvatarFixture;

class AvatarBurnTest : public AvatarFixture {
protected:
    AvatarBurnTest()
        : AvatarFixture({{"sound_death_cry_range", "50"}}, {}, {{"auflite", {{"type", "armor"}}}},
                        samplecontent::SoldierMeshFiles()) {
        EXPECT_TRUE(Engine().ExecuteCommands(
            "ef_begin burn_fx\nef_end\n"
            "efp_begin aumlite\n"
            "efp_effect plasma_burn burn_fx\nefp_effect comet_burn burn_fx\n"
            "efp_effect napalm_burn burn_fx\nefp_effect fire_burn burn_fx\n"
            "efp_end\n"));
        soundwriter::BankWriter bank;
        for (const char* sex : {"male", "female"}) {
            for (int n = 1; n <= 4; ++n) {
                bank.Add(std::string(sex) + "_on_fire_scream" + std::to_string(n) + ".wav",
                         soundwriter::MakeFill(44100, 0));
            }
        }
        EXPECT_TRUE(bank.Write(content.Path() + "/3dsounds"));
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              content.Path());
        EXPECT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        manager->GetServices().sound = sound.get();
        uint32_t& flags = ClientSettings::Get().systemFlags;
        mFlagsWere = flags;
        flags &= ~ClientSettings::kSystemAudioDisabled;
    }
    ~AvatarBurnTest() override {
        ClientSettings::Get().systemFlags = mFlagsWere;
        manager->GetServices().sound = nullptr;
    }
    size_t QueuedDeathCries() const {
        size_t count = 0;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            count +=
                std::string(queue.GetSound(i).name.c_str()).find("_death_") != std::string::npos
                    ? 1
                    : 0;
        }
        return count;
    }

    std::unique_ptr<SoundSystem> sound;
    uint32_t mFlagsWere = 0;
};

TEST(AvatarScreamTable, FourScreamsForEachSex) {
    EXPECT_STREQ(AvatarSounds::ScreamSampleName(1, 0).c_str(), "male_on_fire_scream1.wav");
    EXPECT_STREQ(AvatarSounds::ScreamSampleName(1, 7).c_str(), "male_on_fire_scream4.wav");
    EXPECT_STREQ(AvatarSounds::ScreamSampleName(2, 5).c_str(), "female_on_fire_scream2.wav");
    EXPECT_STREQ(AvatarSounds::ScreamSampleName(0, 2).c_str(), "female_on_fire_scream3.wav");
}

TEST_F(AvatarBurnTest, CatchingFireScreamsOnceAndSilencesTheDeathCry) {
    ClientAvatar* avatar = MakeSoldier(990);
    ASSERT_NE(avatar, nullptr);
    ASSERT_FALSE(avatar->GetEffectPackage(0).IsNull()) << "the flames can be shown";
    avatar->SetFlag(ClientObjectFlags::kDrawn, true);
    // Attribute 54 is the burn state; napalm alone does not scream.
    EXPECT_TRUE(avatar->SetAttribute(54, 0x4));
    EXPECT_EQ(avatar->Looks().GetBurnMask(), 0x4u);
    EXPECT_FALSE(avatar->Audio().IsScreaming());
    EXPECT_TRUE(avatar->SetAttribute(54, 0x8 | 0x4));
    EXPECT_EQ(avatar->Looks().GetBurnMask(), 0xCu);
    EXPECT_TRUE(avatar->TestFlag(ClientObjectFlags::kBurning));
    ASSERT_TRUE(avatar->Audio().IsScreaming());
    // While he screams a death brings no cry.
    queue.Reset();
    avatar->Audio().PlayDeathCry();
    EXPECT_EQ(QueuedDeathCries(), 0u);
    // The fire goes out: the mask follows, the base's burning mark ends.
    EXPECT_TRUE(avatar->SetAttribute(54, 0));
    EXPECT_EQ(avatar->Looks().GetBurnMask(), 0u);
    EXPECT_FALSE(avatar->TestFlag(ClientObjectFlags::kBurning));
}

// A body that cannot show the flames keeps the burn mask but stays silent.
TEST_F(AvatarBurnTest, ABodyWithoutFlamesBurnsSilently) {
    auto* shared = static_cast<Avatar*>(Make("avatar", 994));
    ASSERT_NE(shared, nullptr);
    shared->SetActive(true);
    shared->SetSex(2);
    shared->SetEmpire(0);
    shared->SetExosuit(1, 0);
    shared->SetExosuit(0, 0);
    auto* avatar = dynamic_cast<ClientAvatar*>(Client(shared));
    ASSERT_NE(avatar, nullptr);
    ASSERT_FALSE(avatar->GetMeshSequence(0).IsNull());
    ASSERT_TRUE(avatar->GetEffectPackage(0).IsNull());
    avatar->SetFlag(ClientObjectFlags::kDrawn, true);
    EXPECT_TRUE(avatar->SetAttribute(54, 0x8));
    EXPECT_EQ(avatar->Looks().GetBurnMask(), 0x8u);
    EXPECT_TRUE(avatar->TestFlag(ClientObjectFlags::kBurning));
    EXPECT_FALSE(avatar->Audio().IsScreaming());
}

TEST_F(AvatarBurnTest, WithTheSoundOffNobodyScreams) {
    ClientAvatar* avatar = MakeSoldier(992);
    ASSERT_NE(avatar, nullptr);
    ClientSettings::Get().systemFlags |= ClientSettings::kSystemAudioDisabled;
    EXPECT_TRUE(avatar->SetAttribute(54, 0x8));
    EXPECT_EQ(avatar->Looks().GetBurnMask(), 0x8u);
    EXPECT_FALSE(avatar->Audio().IsScreaming());
}

}  // namespace
