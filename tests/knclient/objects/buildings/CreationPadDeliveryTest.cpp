// The creation pad's delivery: a vehicle added to the pad, the bay's sound
// and notices, the server's close, the vehicle's fade and the pad's own
// close while the developer switch is on.
#include <vector>

#include "knclient/game/KorvaneGame.h"
#include "knclient/objects/MapObjectTestSupport.h"
#include "knclient/objects/buildings/ClientVehicleCreationPad.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "support/ObjectTestFixture.h"

using mapobjtest::MapObjectFixture;

namespace {

class CreationPadDeliveryTest : public MapObjectFixture {
protected:
    CreationPadDeliveryTest()
        : MapObjectFixture({
              {"jeep", {{"type", "vehicle"}, {"meshsequence", "tank_mesh"}}},
              {"pad",
               {{"type", "vehicle_creation_pad"},
                {"meshsequence", "crate_mesh"},
                {"animattachbonename", "Bip01_Spine"},
                {"animname_open", "no_such_open"},
                {"active_effect", "pad_glow"},
                {"child_fadein_rate", "0.2"}}},
              {"local_pad",
               {{"type", "vehicle_creation_pad"}, {"server_triggers_close_anim", "false"}}},
              {"bare_pad", {{"type", "vehicle_creation_pad"}}},
          }) {
        (void)manager->AddCodeObserver(&watcher, Door_Opened);
        (void)manager->AddCodeObserver(&watcher, Door_Closed);
    }
    ~CreationPadDeliveryTest() override {
        manager->RemoveCodeObserver(&watcher, Door_Opened);
        manager->RemoveCodeObserver(&watcher, Door_Closed);
    }

    ClientVehicleCreationPad* MakePad(const char* type, uint16_t guid,
                                      const Vector3d& at = Vector3d()) {
        return dynamic_cast<ClientVehicleCreationPad*>(Client(Make(type, guid, at)));
    }
    size_t PadSounds() const {
        size_t count = 0;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            count += queue.GetSound(i).name == StringRef(ClientVehicleCreationPad::kActivateSound);
        }
        return count;
    }

    objtest::RecordingObserver watcher;
};

TEST_F(CreationPadDeliveryTest, AVehicleAddedToThePadOpensTheBayWithItsSoundEvenWhenRefused) {
    Package("pad");
    BindMeshState(30, "crate_mesh");
    ClientVehicleCreationPad* pad = MakePad("pad", 30, Vector3d(3, 4, 0));
    ASSERT_NE(pad, nullptr);
    ASSERT_FALSE(pad->GetAnimationSystem().IsNull());
    GameObject* jeep = Make("jeep", 31);
    ASSERT_NE(jeep, nullptr);

    pad->GetGameObject()->AddChild(jeep, 0);
    // The engine has no open animation: the sound plays, no 219 follows.
    EXPECT_TRUE(pad->IsPlayed(ClientVehicleCreationPad::kOpen));
    ASSERT_EQ(PadSounds(), 1u);
    const SoundRequest& sound = queue.GetSound(queue.GetSoundCount() - 1);
    EXPECT_FLOAT_EQ(sound.range, 50.0f);
    EXPECT_EQ(sound.playFlags, 65u);
    EXPECT_FLOAT_EQ(sound.position.y, 4.0f);
    EXPECT_EQ(watcher.Count(Door_Opened), 0);
    // With an active effect the vehicle waits invisible for the active phase.
    EXPECT_FLOAT_EQ(Client(jeep)->GetAlphaScale(), 0.0f);
    EXPECT_FLOAT_EQ(pad->GetFadeProgress(), 0.0f);
    EXPECT_FLOAT_EQ(pad->GetActiveDuration(), ClientVehicleCreationPad::kNoActivePhase);

    // Marked played, the open animation does not play or sound again.
    EXPECT_FALSE(pad->PlayAnimationOnce(ClientVehicleCreationPad::kOpen, 0.0f, 1.0f));
    EXPECT_EQ(PadSounds(), 1u);

    // The vehicle leaves the pad: full alpha again.
    pad->GetGameObject()->RemoveChild(jeep);
    EXPECT_FLOAT_EQ(Client(jeep)->GetAlphaScale(), 1.0f);
    EXPECT_FLOAT_EQ(pad->GetFadeProgress(), 1.0f);
}

TEST_F(CreationPadDeliveryTest, APadWithoutAnAnimationSystemPlaysNothing) {
    ClientVehicleCreationPad* pad = MakePad("bare_pad", 32);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->GetAnimationSystem().IsNull());
    GameObject* jeep = Make("jeep", 33);
    pad->GetGameObject()->AddChild(jeep, 0);
    EXPECT_FALSE(pad->IsPlayed(ClientVehicleCreationPad::kOpen));
    EXPECT_EQ(PadSounds(), 0u);
    EXPECT_EQ(watcher.Count(Door_Opened), 0);
    EXPECT_FLOAT_EQ(pad->GetFadeProgress(), 1.0f) << "no active effect, no fade";
}

TEST_F(CreationPadDeliveryTest, TheServersCloseActsOnlyOnAPadItClosesAndIsAlwaysAnswered) {
    ClientVehicleCreationPad* server = MakePad("bare_pad", 34);
    ClientVehicleCreationPad* local = MakePad("local_pad", 35);
    ASSERT_NE(server, nullptr);
    ASSERT_NE(local, nullptr);
    EXPECT_NE(server->GetPadFlags() & ClientVehicleCreationPad::kServerCloses, 0u);
    EXPECT_EQ(local->GetPadFlags() & ClientVehicleCreationPad::kServerCloses, 0u);
    struct Row {
        ClientVehicleCreationPad* pad;
        bool closes;
    } rows[] = {{server, true}, {local, false}};
    for (const Row& row : rows) {
        EXPECT_TRUE(row.pad->HandleAction(ClientVehicleCreationPad::kActionClose));
        // Without animations the close shows only as its finishing event,
        // which a pad whose close was never asked for does not wait for.
        clock.Advance(3000);
        manager->GetTimedEventManager()->Update(clock.Now());
    }
    EXPECT_EQ(watcher.Count(Door_Closed), 0) << "no animation system, no 220";

    // A pad that closes itself goes from the open report straight to close.
    local->OnAnimationEvent(ClientVehicleCreationPad::kOpen);
    local->OnAnimationEvent(ClientVehicleCreationPad::kClose);
    EXPECT_FALSE(local->IsPlayed(ClientVehicleCreationPad::kClose)) << "the close re-arms";
}

TEST_F(CreationPadDeliveryTest, OfflineThePadClosesItselfOnceTheBayIsClear) {
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    ClientVehicleCreationPad* pad = MakePad("bare_pad", 36, Vector3d(100, 100, 0));
    ASSERT_NE(pad, nullptr);
    GameObject* jeep = Make("jeep", 37);
    pad->GetGameObject()->AddChild(jeep, 0);
    EXPECT_EQ(pad->GetWatchedVehicle(), jeep) << "watched while the switch is on";
    EXPECT_FALSE(pad->IsAreaClear());

    // The open report without an active phase: the countdown starts.
    pad->OnAnimationEvent(ClientVehicleCreationPad::kOpen);
    EXPECT_EQ(pad->GetWatchedVehicle(), nullptr);
    EXPECT_FLOAT_EQ(pad->GetCloseCountdown(), 2.0f);
    EXPECT_EQ(pad->GetPadFlags() & ClientVehicleCreationPad::kCloseDone, 0u);

    // The delivered vehicle drives off the pad.
    pad->GetGameObject()->RemoveChild(jeep);
    jeep->SetPosition(Vector3d(200, 200, 0));
    ASSERT_TRUE(pad->IsAreaClear());
    (void)pad->Update(1.0f);
    EXPECT_EQ(pad->GetPadFlags() & ClientVehicleCreationPad::kCloseDone, 0u);
    (void)pad->Update(1.0f);
    EXPECT_NE(pad->GetPadFlags() & ClientVehicleCreationPad::kCloseDone, 0u) << "closed";
    game->SetStateBit(KorvaneGame::kBitOffline, false);
}

}  // namespace
