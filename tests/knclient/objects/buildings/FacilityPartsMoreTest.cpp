// The landing pad's surfaces, the zure receptacle's keys and the motion
// sensor's alarm.
#include <memory>
#include <string>
#include <vector>

#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/objects/MapObjectTestSupport.h"
#include "knclient/objects/buildings/ClientMotionSensor.h"
#include "knclient/objects/buildings/ClientVehicleLandingPad.h"
#include "knclient/objects/buildings/ClientZureReceptacle.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/buildings/zure/ZureReceptacle.h"
#include "knobjects/shared/registry/GameObjectManager.h"

using mapobjtest::MapObjectFixture;

namespace {

// Each test makes objects by record name with a guid of its own, drives the shared object, and
// reads the outcome from the client object, the sound queue or the recorded state calls. The
// player, where one is placed, belongs to empire 1.
class FacilityPartsMoreTest : public MapObjectFixture {
protected:
    // The two sensor records differ in which side is switched on. "sensor" names both sounds but
    // activates the enemy one alone, so its friendly sound is there to prove that a name without
    // its active flag stays silent. "friendly_sensor" activates the friendly side alone, at about
    // half volume.
    FacilityPartsMoreTest()
        : MapObjectFixture({
              gametest::AvatarRecord(),
              {"landing_pad", {{"type", "vehicle_landing_pad"}}},
              {"receptacle", {{"type", "zure_receptacle_class"}}},
              {"typed_receptacle",
               {{"type", "zure_receptacle_class"},
                {"zure_receptacle_module_type", "pain"},
                {"useradius", "5"}}},
              {"zure_module", {{"type", "zure_module_class"}, {"ball_type", "zure_module"}}},
              {"module",
               {{"type", "zure_module_class"},
                {"ball_type", "zure_module"},
                {"zure_module", "healing"}}},
              {"sensor",
               {{"type", "motion_alarm_sensor_dest"},
                {"screamer_enemy_active", "true"},
                {"screamer_enemy_sound", "alarm_enemy.wav"},
                {"screamer_friendly_sound", "alarm_friend.wav"},
                {"screamer_loop", "3"},
                {"screamer_range", "40"},
                {"screamer_volume", "127"}}},
              {"friendly_sensor",
               {{"type", "motion_alarm_sensor_dest"},
                {"screamer_friendly_active", "true"},
                {"screamer_friendly_sound", "alarm_friend.wav"},
                {"screamer_volume", "64"}}},
          }) {}

    // The avatar takes guid 7, so a test's other objects need different guids. A failed assertion
    // in here leaves this helper only, and the calling test goes on.
    void PlacePlayer(int32_t empire) {
        GameObject* avatar = Make("avatar", 7);
        ASSERT_NE(avatar, nullptr);
        avatar->SetEmpire(empire);
        game->SetPlayerObject(avatar, 0, 0);
    }
    // Copies the names in queue order without emptying the queue, so a later call also returns the
    // sounds of earlier steps.
    std::vector<std::string> SoundNames() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            names.emplace_back(queue.GetSound(i).name.c_str());
        }
        return names;
    }
};

TEST_F(FacilityPartsMoreTest, TheLandingPadMarksThePadMaterialsTheMapBroughtOnce) {
    engine3d::MyThunk& thunk = *Engine().GetThunk();
    EXPECT_FALSE(thunk.MaterialExists(InternName("landing_pad")));
    // Locating the material creates it, as the checks before and after show. That has to happen
    // before the pad object is made, because making its client is what marks the materials.
    const engine3d::E3DHandle pad = thunk.LocateMaterial(InternName("landing_pad"));
    ASSERT_FALSE(pad.IsNull());
    ASSERT_TRUE(thunk.MaterialExists(InternName("landing_pad")));

    auto* client = dynamic_cast<ClientVehicleLandingPad*>(Client(Make("landing_pad", 20)));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(Engine().GetSurfaceType(pad), ClientVehicleLandingPad::kLandingSurfaceType);
    // This asks with MaterialExists on purpose: LocateMaterial would create the very material
    // whose absence is checked.
    EXPECT_FALSE(thunk.MaterialExists(InternName("landing_platform+null")))
        << "a material the map did not bring is not made";
    EXPECT_EQ(ClientVehicleLandingPad::MarkLandingMaterials(), 0) << "already marked";
}

TEST_F(FacilityPartsMoreTest, TheReceptacleShowsTheHeldKindAndLightsItsModuleNode) {
    // Connected to a world: the server, not the module, takes it out of a
    // destroyed receptacle (offline the module leaves on its own).
    game->SetStateBit(SessionFace::kBitOffline, false);
    BindMeshState(21);
    auto* receptacle = dynamic_cast<ZureReceptacle*>(Make("receptacle", 21));
    ASSERT_NE(receptacle, nullptr);
    auto* client = dynamic_cast<ClientZureReceptacle*>(Client(receptacle));
    ASSERT_NE(client, nullptr);
    auto* module = dynamic_cast<ZureModule*>(Make("module", 22));
    ASSERT_NE(module, nullptr);
    // In these tests type 6 reads as "healing" and type 7 as "pain".
    module->SetModuleType(6);

    // A neutral facility's receptacle shows "none" whatever it holds.
    receptacle->SetEmpire(3);
    receptacle->AddChild(module, ZureReceptacle::kModuleSlot);
    EXPECT_EQ(client->StateKey(), "none");
    EXPECT_EQ(client->GetModuleNodeKey(), "");
    EXPECT_TRUE(StateCalls().empty()) << "no node key to light";

    // Changing the side is enough to show the module already held; it is not added again. The node
    // key is "module_node_active_" followed by the state key, here "healing".
    receptacle->SetEmpire(1);
    EXPECT_EQ(client->StateKey(), "healing");
    EXPECT_EQ(client->GetModuleNodeKey(), "module_node_active_healing");

    // Cleared so that the comparison below sees the calls of this type change alone. It also fixes
    // their order: the old node fades out before the new one fades in.
    actions->shared.calls.clear();
    module->SetModuleType(7);
    EXPECT_EQ(client->StateKey(), "pain");
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- FadeOutKey module_node_active_healing",
                                                      "- FadeInKey module_node_active_pain"}));
    actions->shared.calls.clear();
    // The message is sent by hand with type 7 still in the slot. If the client did not compare the
    // keys, the lit node would fade out and in again.
    receptacle->SendMessage(ZureReceptacle_ModuleChanged);
    EXPECT_TRUE(StateCalls().empty()) << "the same module changes no node key";

    // Destroyed, the state says "none" but the node stays lit.
    receptacle->SetHealth(100.0f);
    receptacle->SetHealth(0.0f);
    ASSERT_TRUE(receptacle->IsDestroyed());
    EXPECT_EQ(client->StateKey(), "none");
    EXPECT_EQ(client->ModuleNodeKey(), "module_node_active_pain");

    // The module leaves: the node goes out.
    actions->shared.calls.clear();
    receptacle->RemoveChild(module);
    EXPECT_EQ(client->GetModuleNodeKey(), "");
    // The type is changed after the removal and before the calls are read. Were the client still
    // listening to the module, this would add calls beyond the single fade out.
    module->SetModuleType(6);
    EXPECT_EQ(StateCalls(), std::vector<std::string>{"- FadeOutKey module_node_active_pain"})
        << "a module that left is no longer heard";
}

TEST_F(FacilityPartsMoreTest, TheSensorSoundsTheAlarmOfItsSideForTheLocalAvatarOnly) {
    auto* enemy = dynamic_cast<ClientMotionSensor*>(Client(Make("sensor", 23, Vector3d(5, 6, 7))));
    auto* friendly = dynamic_cast<ClientMotionSensor*>(Client(Make("friendly_sensor", 24)));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(friendly, nullptr);
    // Against a player of empire 1, empire 2 makes the first sensor hostile and empire 1 makes the
    // second friendly.
    enemy->GetGameObject()->SetEmpire(2);
    friendly->GetGameObject()->SetEmpire(1);

    enemy->GetGameObject()->SendMessage(MotionSensor_Detected);
    EXPECT_EQ(queue.GetSoundCount(), 0u) << "no local avatar";

    PlacePlayer(1);
    enemy->GetGameObject()->SendMessage(MotionSensor_Detected);
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    // The fields of this request are all read before the next detection queues another one.
    const SoundRequest& alarm = queue.GetSound(0);
    EXPECT_STREQ(alarm.name.c_str(), "alarm_enemy.wav");
    EXPECT_EQ(alarm.loopCount, 3);
    EXPECT_FLOAT_EQ(alarm.range, 40.0f);
    // The record's volume is divided by 127, so 127 gives 1.0 and the friendly sensor's 64 gives
    // about 0.504.
    EXPECT_FLOAT_EQ(alarm.volume, 1.0f) << "127 is full volume";
    EXPECT_FLOAT_EQ(alarm.position.y, 6.0f);
    EXPECT_EQ(alarm.playFlags, 0u);

    friendly->GetGameObject()->SendMessage(MotionSensor_Detected);
    ASSERT_EQ(queue.GetSoundCount(), 2u);
    EXPECT_STREQ(queue.GetSound(1).name.c_str(), "alarm_friend.wav");
    EXPECT_NEAR(queue.GetSound(1).volume, 64.0f / 127.0f, 1e-6f);

    // The enemy sensor turned to the player's side by its enemy: its own
    // side's friendly sound is not active, so it stays silent.
    enemy->GetGameObject()->SetEmpire(1);
    enemy->GetGameObject()->SendMessage(MotionSensor_Detected);
    // Still two names after three detections with a player present: the last one added nothing.
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"alarm_enemy.wav", "alarm_friend.wav"}));
}

TEST_F(FacilityPartsMoreTest, AnActiveTypedReceptacleHandsOutAModuleOfItsKindInPlaceOfABall) {
    auto* receptacle = dynamic_cast<ZureReceptacle*>(Make("typed_receptacle", 25));
    ASSERT_NE(receptacle, nullptr);
    auto* client = dynamic_cast<ClientZureReceptacle*>(Client(receptacle));
    auto* held = dynamic_cast<ZureModule*>(Make("module", 26));
    ASSERT_NE(client, nullptr);
    ASSERT_NE(held, nullptr);
    receptacle->SetEmpire(1);
    // The "module" record says healing. Type 7 makes the held module a "pain" one, matching the
    // type the receptacle's record asks for.
    held->SetModuleType(7);
    receptacle->AddChild(held, ZureReceptacle::kModuleSlot);
    PlacePlayer(1);
    auto* avatar = static_cast<Avatar*>(game->GetPlayerObject());
    EXPECT_EQ(receptacle->GetReceptacleCallback(), nullptr) << "not before activation";
    // Activation is what installs the client object as the receptacle's callback; until then the
    // pointer is null.
    receptacle->SetActive(true);
    ASSERT_EQ(receptacle->GetReceptacleCallback(), client);

    // No module limit is reached: the avatar may take one, and gets a new
    // module of the held kind while the held one stays.
    EXPECT_EQ(client->CheckUse(avatar), 0);
    ASSERT_EQ(receptacle->GetUseAction(avatar), ZureReceptacle::kUseTake);
    // This first take goes through the shared receptacle, while the second one below calls the
    // client's Use directly. Both must leave the avatar with a fresh module.
    receptacle->OnAction(avatar, ZureReceptacle::kUseTake);
    auto* taken = dynamic_cast<ZureModule*>(avatar->GetCarriedBall());
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, held);
    EXPECT_EQ(taken->GetModuleType(), 7);
    EXPECT_EQ(receptacle->GetModule(), held);

    // What the avatar carried goes for the next module.
    client->Use(avatar);
    auto* second = dynamic_cast<ZureModule*>(avatar->GetCarriedBall());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, taken);
    // Either state is accepted because the removal may still be pending at this point. NextFrame
    // comes after the last read of this pointer for the same reason.
    EXPECT_TRUE(taken->IsBeingDestroyed() || taken->IsDestroyed());
    NextFrame();
}

TEST_F(FacilityPartsMoreTest, ADetectionReportOfTheSensorMarksWhatItSawAndSoundsTheAlarm) {
    auto* sensor = dynamic_cast<ClientMotionSensor*>(Client(Make("sensor", 27, Vector3d(5, 6, 7))));
    ASSERT_NE(sensor, nullptr);
    sensor->GetGameObject()->SetEmpire(2);
    PlacePlayer(1);
    GameObject* player = game->GetPlayerObject();
    std::unique_ptr<ClientObjectLink> link = MakeClientObjectLink();
    // The game gets a raw pointer to an object this test owns. The fixture's own client objects
    // must be put back before the link is destroyed at the end of the scope, and nothing in
    // between returns early.
    game->SetClientObjects(link.get());
    // Emptied so that the single name expected below can come from the report alone.
    queue.Reset();

    // The report of the sensor names the player: he is marked detected by
    // the sensor, which sounds the enemy alarm for him.
    ObjectDetectedMessage report(27, 27, 0, player->GetGuid());
    // The report enters through the game's receiver, so the test sends the sensor no detection
    // message itself. One report has two effects: the player's mark and the alarm.
    game->Receiver().OnReceive(report);
    EXPECT_TRUE(player->IsDetected());
    EXPECT_EQ(SoundNames(), std::vector<std::string>{"alarm_enemy.wav"});
    game->SetClientObjects(&clientObjects);
}

}  // namespace
