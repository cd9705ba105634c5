// A drop pod's own descent sounds, run by the pod's client aircraft each
// frame: only the pod has the record, and a descending pod the player rides
// plays its re-entry, then starts its retro loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../MapObjectTestSupport.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"
#include "knclient/sound/SoundSystem.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"

namespace droppodtest {

class DropPodFlightTest : public mapobjtest::MapObjectFixture {
protected:
    DropPodFlightTest()
        : MapObjectFixture({{"droppod", {{"type", "flightvehicle"}}},
                            {"mosquito", {{"type", "flightvehicle"}}}}) {
        soundwriter::BankWriter bank;
        for (const char* name : {"droppod_reentry.wav", "droppod_retro_loop.wav"}) {
            bank.Add(name, soundwriter::MakeFill(44100, 0));
        }
        EXPECT_TRUE(bank.Write(content.Path() + "/3dsounds"));
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              content.Path());
        EXPECT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        manager->GetServices().sound = sound.get();
        ClientSettings::Get().systemFlags = 0;
    }
    ~DropPodFlightTest() override { manager->GetServices().sound = nullptr; }

    ClientFlightVehicle* Aircraft(const char* type, uint16_t guid) {
        auto* client = dynamic_cast<ClientFlightVehicle*>(Client(Make(type, guid)));
        EXPECT_NE(client, nullptr);
        return client;
    }
    bool Queued(const std::string& name) const {
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            if (name == queue.GetSound(i).name.c_str()) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<SoundSystem> sound;
};

TEST_F(DropPodFlightTest, ThePodsFramePlaysItsDescentSounds) {
    ClientFlightVehicle* other = Aircraft("mosquito", 10);
    ClientFlightVehicle* pod = Aircraft("droppod", 11);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(other->GetDropPod(), nullptr);
    ASSERT_NE(pod->GetDropPod(), nullptr);

    // The player's own pod is flown here (a pod moved by the network is
    // someone else's and clears the player's mark every frame).
    pod->SetBehavior(std::make_unique<LocalVehicleBehavior>());

    // Not yet descending: nothing plays.
    queue.Reset();
    (void)pod->Update(0.016f);
    EXPECT_FALSE(Queued("droppod_reentry.wav"));
    DropPodSoundState& descent = *pod->GetDropPod();
    descent.SetFlag(DropPodSoundState::kFlagDescending, true);
    descent.SetFlag(DropPodSoundState::kFlagPlayerRides, true);
    (void)pod->Update(0.016f);
    EXPECT_TRUE(Queued("droppod_reentry.wav"));
    EXPECT_EQ(descent.GetLoopHandle(), 0);
    clock.Advance(16);
    (void)pod->Update(0.016f);
    EXPECT_NE(descent.GetLoopHandle(), 0) << "the retro loop starts the frame after";
}

}  // namespace droppodtest
