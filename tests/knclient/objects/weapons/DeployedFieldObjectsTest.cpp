// Sensor shields and radiation clouds over the client-object fixture: effect
// packages and effects from the engine's own script lines, and a sound
// system on the null device with a bank of our writer.
#include <memory>
#include <string>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "game_engine/Engine3d.h"
#include "game_engine/effects/Effect.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/weapons/ClientRadiationCloud.h"
#include "knclient/objects/weapons/ClientSensorShield.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"

using mapobjtest::MapObjectFixture;

namespace {

// Runs sensor shields and radiation clouds through their life and checks the effects and sounds
// they own. Shields are judged by the key fades they queue, which TakeKeyFades reads and clears,
// so each call sees just the step before it. Clouds are judged by their live effect handle and
// sound emitter. The fixture owns the sound system and lends it to the object manager as a plain
// pointer, which it must take back before the system is destroyed.
class DeployedFieldObjectsTest : public MapObjectFixture {
protected:
    // The four clouds vary one thing at a time: "quiet_cloud" names no real effect, "odd_cloud"
    // names a sample that the bank does not hold, and "mute_cloud" names no sound. The shield's
    // mesh, "crate_mesh", is also the name of the effect package defined below, which is how the
    // shield comes by its "on" key.
    DeployedFieldObjectsTest()
        : MapObjectFixture({
              {"sensor_shield", {{"type", "sensor_shield"}, {"meshsequence", "crate_mesh"}}},
              {"rad_cloud",
               {{"type", "radiation_cloud"},
                {"cloud_effect", "rad_fx"},
                {"ambient_sound", "rad_hum.wav"}}},
              {"quiet_cloud",
               {{"type", "radiation_cloud"},
                {"cloud_effect", "null"},
                {"ambient_sound", "rad_hum.wav"}}},
              {"odd_cloud",
               {{"type", "radiation_cloud"},
                {"cloud_effect", "rad_fx"},
                {"ambient_sound", "missing.wav"}}},
              {"mute_cloud", {{"type", "radiation_cloud"}, {"cloud_effect", "rad_fx"}}},
          }) {
        // The effects are defined before the package that refers to shield_fx. The checks here are
        // EXPECT because GoogleTest's ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(
            Engine().ExecuteCommands("ef_begin rad_fx\nef_end\nef_begin shield_fx\nef_end\n"
                                     "efp_begin crate_mesh\nefp_effect on shield_fx\nefp_end\n"));
        // The bank has to be on disk under the name "3dsounds" before SelectProvider asks for it.
        // It holds rad_hum.wav alone, so a lookup of missing.wav fails.
        soundwriter::BankWriter bank;
        bank.Add("rad_hum.wav", soundwriter::MakeFill(44100, 0));
        EXPECT_TRUE(bank.Write(content.Path() + "/3dsounds"));
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              content.Path());
        EXPECT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        manager->GetServices().sound = sound.get();
    }
    // A destructor's body runs before its members are destroyed and before the base class is torn
    // down. Clearing the pointer here means the base never sees a sound system that is already
    // gone.
    ~DeployedFieldObjectsTest() override { manager->GetServices().sound = nullptr; }

    // The key requests queued for "on" since the last call: true for a
    // fade-in, false for a fade-out.
    std::vector<bool> TakeKeyFades() {
        // The order of the fades is kept, and commands of other kinds or for other keys are
        // skipped, though the reset discards them too. One fade-out of "on" gives {false}. A
        // repeated fade would make the list longer and fail the comparison. Each fade must also be
        // immediate, with a time of 0.
        std::vector<bool> fades;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            if ((c.kind == EffectPackageCommand::kFadeInKey ||
                 c.kind == EffectPackageCommand::kFadeOutKey) &&
                std::string(c.key.c_str()) == "on") {
                EXPECT_FLOAT_EQ(c.time, 0.0f);
                fades.push_back(c.kind == EffectPackageCommand::kFadeInKey);
            }
        }
        queue.Reset();
        return fades;
    }
    ClientRadiationCloud* MakeCloud(const char* type, uint16_t guid) {
        auto* cloud = dynamic_cast<ClientRadiationCloud*>(Client(Make(type, guid)));
        // The failure is only recorded here, since ASSERT cannot be used in a function that
        // returns a value; callers must check for null before they use the cloud.
        EXPECT_NE(cloud, nullptr) << type;
        return cloud;
    }
    // A null handle counts as not running, which lets a cloud without an effect go through the
    // same check. An effect told to terminate also counts as stopped, even while its object still
    // exists.
    static bool Running(engine3d::E3DHandle effect) {
        if (effect.IsNull()) {
            return false;
        }
        auto* running = static_cast<engine3d::Effect*>(effect.record->object);
        return (running->stateFlags & engine3d::EffectState::Terminate) == 0;
    }

    std::unique_ptr<SoundSystem> sound;
};

TEST_F(DeployedFieldObjectsTest, TheShieldShowsOnWhenDestroyedOrFlaggedAndHidesItOtherwise) {
    // The reset comes before the shield is made, so the first fade read below is the one its own
    // creation queues.
    queue.Reset();
    auto* shield = dynamic_cast<ClientSensorShield*>(Client(Make("sensor_shield", 40)));
    ASSERT_NE(shield, nullptr);
    ASSERT_FALSE(shield->GetEffectPackage(0).IsNull());
    EXPECT_EQ(TakeKeyFades(), std::vector<bool>{false}) << "an intact shield hides it";
    GameObject* object = shield->GetGameObject();
    object->SetFlag11(true);
    EXPECT_EQ(TakeKeyFades(), std::vector<bool>{true});
    object->SetFlag11(false);
    EXPECT_EQ(TakeKeyFades(), std::vector<bool>{false});
    // The flag is already off again, so health alone has to bring the key back.
    object->SetHealth(0.0f);
    EXPECT_EQ(TakeKeyFades(), std::vector<bool>{true}) << "a destroyed shield shows it";
}

TEST_F(DeployedFieldObjectsTest, TheCloudRunsItsEffectFromActivationUntilDeletionIsAnnounced) {
    ClientRadiationCloud* cloud = MakeCloud("rad_cloud", 50);
    ASSERT_NE(cloud, nullptr);
    EXPECT_TRUE(cloud->GetCloudEffect().IsNull());
    ASSERT_NE(cloud->GetEmitter(), nullptr);
    EXPECT_EQ(std::string(cloud->GetEmitter()->GetName().c_str()), "rad_hum.wav");
    EXPECT_TRUE((cloud->GetEmitter()->GetFlags() & SoundEmitter::kLooping) != 0);
    EXPECT_TRUE(cloud->GetAmbientSound().IsNull()) << "its sound is its own emitter";
    GameObject* object = cloud->GetGameObject();
    // The position is set before activation, so the new effect must start at x = 10 and not at the
    // origin.
    object->SetPosition(Vector3d(10.0f, 20.0f, 30.0f));
    object->SetActive(true);
    // A copy of the handle is kept because the cloud drops its own on deletion; the copy is what
    // shows that the effect itself was stopped and not merely forgotten.
    const engine3d::E3DHandle effect = cloud->GetCloudEffect();
    ASSERT_TRUE(Running(effect));
    EXPECT_FLOAT_EQ(static_cast<engine3d::Effect*>(effect.record->object)->position.x, 10.0f);
    // The effect follows the cloud.
    object->SetPosition(Vector3d(15.0f, 20.0f, 30.0f));
    EXPECT_FLOAT_EQ(static_cast<engine3d::Effect*>(effect.record->object)->position.x, 15.0f);
    // Announced for deletion: both end.
    object->SendMessage(GameObject_DeleteAnnounced);
    EXPECT_FALSE(Running(effect));
    EXPECT_TRUE(cloud->GetCloudEffect().IsNull());
    EXPECT_EQ(cloud->GetEmitter(), nullptr);
}

// With sound switched off ("disableaudio") the emitter is left where it was:
// nothing starts until sound is on again.
TEST_F(DeployedFieldObjectsTest, TheCloudsSoundWaitsWhileSoundIsSwitchedOff) {
    // This is a reference into the process-wide settings, so a change would carry over into later
    // tests unless the saved value is put back.
    uint32_t& flags = ClientSettings::Get().systemFlags;
    const uint32_t was = flags;
    ClientRadiationCloud* cloud = MakeCloud("rad_cloud", 55);
    ASSERT_NE(cloud, nullptr);
    ASSERT_NE(cloud->GetEmitter(), nullptr);
    const Vector3d at(4.0f, 0.0f, 0.0f);
    const int32_t angles[3] = {0, 0, 0};
    // The listener stands at the origin and the cloud 4 units away. Both are placed before the
    // first update, so the two updates below differ in the audio flag alone.
    sound->UpdateListener(0.0f, Vector3d(), angles, SoundSystem::kOutsideLocation, false);
    cloud->GetGameObject()->SetPosition(at);

    flags |= ClientSettings::kSystemAudioDisabled;
    cloud->UpdateStatusSounds(0.1f, Vector3d());
    // A play id of 0 means nothing has been started. The emitter must survive this update, because
    // the next one starts the same emitter once the flag is cleared.
    EXPECT_EQ(cloud->GetEmitter()->GetPlayId(), 0);
    flags &= ~ClientSettings::kSystemAudioDisabled;
    cloud->UpdateStatusSounds(0.1f, Vector3d());
    EXPECT_NE(cloud->GetEmitter()->GetPlayId(), 0);
    flags = was;
    // Its sound ends before the fixture's sound system goes.
    cloud->GetGameObject()->SendMessage(GameObject_DeleteAnnounced);
}

// Effect and sound must succeed or fail independently: losing one may not take the other with it.
TEST_F(DeployedFieldObjectsTest, TheCloudsSoundAndEffectDependOnItsRecord) {
    struct Case {
        const char* type;
        bool effect;
        bool emitter;
    };
    const Case cases[] = {
        {"rad_cloud", true, true},
        {"quiet_cloud", false, true},  // a "null" effect still plays its sound
        {"odd_cloud", true, false},    // a sample the sound system lacks: no emitter
        {"mute_cloud", true, false},   // no ambient sound at all
    };
    uint16_t guid = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ClientRadiationCloud* cloud = MakeCloud(c.type, guid++);
        ASSERT_NE(cloud, nullptr);
        // Activation is what starts the effect. The emitter does not wait for it, so its check
        // would hold before this line as well.
        cloud->GetGameObject()->SetActive(true);
        EXPECT_EQ(Running(cloud->GetCloudEffect()), c.effect);
        EXPECT_EQ(cloud->GetEmitter() != nullptr, c.emitter);
    }
}

}  // namespace
