// Map objects, doors and locks, and the damage display on the session's own
// manager with a headless engine, map mesh states and the frame's queue.
#include <string>
#include <vector>

#include "MapObjectTestSupport.h"
#include "core/CRandom.h"
#include "knclient/objects/buildings/ClientDoor.h"
#include "knclient/objects/buildings/ClientMapObject.h"
#include "knclient/objects/buildings/DamageStateDisplay.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

using mapobjtest::MapObjectFixture;

namespace {

// A map object that builds its own meshes from names, as the terminal and
// pad families do on top of the map object.
class MeshedMapObject : public ClientMapObject {
public:
    using ClientMapObject::ClientMapObject;
    bool HasMeshNames() const override { return true; }
};

class MapObjectsTest : public MapObjectFixture {
protected:
    MapObjectsTest()
        : MapObjectFixture({
              {"lamp",
               {{"type", "capture_flag_socket"},
                {"meshsequence", "crate_mesh"},
                {"animattachbonename", "Bip01_Spine"}}},
              {"lamp_null",
               {{"type", "capture_flag_socket"},
                {"meshsequence", "crate_mesh"},
                {"animattachbonename", "null"}}},
              {"lamp_empty", {{"type", "capture_flag_socket"}, {"meshsequence", "crate_mesh"}}},
              {"lamp_nomesh",
               {{"type", "capture_flag_socket"},
                {"meshsequence", "no_such_mesh"},
                {"animattachbonename", "Bip01_Spine"}}},
              {"wall_part", {{"type", "capture_flag_socket"}, {"maxhealth", "100"}}},
              {"door", {{"type", "door"}, {"radius", "2"}}},
              {"quiet_door", {{"type", "door"}, {"open_sound", ""}}},
              {"lock_small", {{"type", "lock_small"}}},
          }) {}

    void UseMeshedMapObjects() {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::MapObject),
            &ClientObjectRegistry::ConstructInPlace<MeshedMapObject>);
    }
};

TEST_F(MapObjectsTest, AnAnimationSystemNeedsAnAttachBoneNameAndAMesh) {
    UseMeshedMapObjects();
    struct Row {
        const char* type;
        bool system;
    } rows[] = {
        {"lamp", true}, {"lamp_null", false}, {"lamp_empty", false}, {"lamp_nomesh", false}};
    uint16_t guid = 40;
    for (const Row& row : rows) {
        GameObject* object = Make(row.type, guid++);
        ASSERT_NE(object, nullptr) << row.type;
        auto* client = dynamic_cast<ClientMapObject*>(Client(object));
        ASSERT_NE(client, nullptr) << row.type;
        EXPECT_EQ(!client->GetAnimationSystem().IsNull(), row.system) << row.type;
        if (!row.system) {
            EXPECT_FALSE(client->PlayAnimation(0)) << row.type;
        }
    }
}

TEST_F(MapObjectsTest, TheSystemBindsThePackageOfTheTypeNameNotOfTheBone) {
    UseMeshedMapObjects();
    auto* client = dynamic_cast<ClientMapObject*>(Client(Make("lamp", 40)));
    ASSERT_NE(client, nullptr);
    const engine3d::E3DHandle handle = client->GetAnimationSystem();
    ASSERT_FALSE(handle.IsNull());
    const auto* system = static_cast<const engine3d::AnimationSystem*>(handle.record->object);
    EXPECT_STREQ(system->GetPackageName().c_str(), "lamp");
}

TEST_F(MapObjectsTest, MapObjectsAreNotTickedStayIndexedAndIgnoreForceFields) {
    auto* client = dynamic_cast<ClientMapObject*>(Client(Make("wall_part", 41)));
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(client->TestFlag(ClientObjectFlags::kClockRegistered));
    EXPECT_TRUE(client->StaysIndexedWhenAttached());
    client->SetForceFieldId(7);
    EXPECT_EQ(client->GetForceFieldId(), 0);
    // The map's own mesh shows it: no meshes of its own from names.
    EXPECT_EQ(client->GetMeshSequenceCount(), 0u);
}

TEST_F(MapObjectsTest, DoorsOpenAndCloseTheirMeshStateWithTheirSounds) {
    BindMeshState(50);
    GameObject* door = Make("door", 50, Vector3d(1, 2, 3));
    ASSERT_NE(dynamic_cast<ClientDoor*>(Client(door)), nullptr);
    door->SendMessage(Door_Opened);
    ASSERT_EQ(StateCalls(), std::vector<std::string>{"- Open"});
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    const SoundRequest& open = queue.GetSound(0);
    EXPECT_EQ(open.kind, SoundRequest::kAttenuated);
    EXPECT_STREQ(open.name.c_str(), "facility_door_interior_open.wav");
    EXPECT_EQ(open.loopCount, 1);
    EXPECT_EQ(open.playFlags, 81u);
    EXPECT_FLOAT_EQ(open.volume, 0.8f);
    EXPECT_FLOAT_EQ(open.range, 30.0f);
    // The door's centre: half its radius above its position.
    EXPECT_FLOAT_EQ(open.position.z, 4.0f);
    // Already open: the client keeps no door state, so it opens again.
    door->SendMessage(Door_Opened);
    door->SendMessage(Door_Closed);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- Open", "- Open", "- Close"}));
    ASSERT_EQ(queue.GetSoundCount(), 3u);
    EXPECT_STREQ(queue.GetSound(2).name.c_str(), "facility_door_interior_close.wav");
    EXPECT_FLOAT_EQ(Client(door)->GetMarkerRadius(), 20.0f);
}

TEST_F(MapObjectsTest, ADoorWithoutAnOpenSoundOpensSilently) {
    BindMeshState(51);
    GameObject* door = Make("quiet_door", 51);
    ASSERT_NE(door, nullptr);
    door->SendMessage(Door_Opened);
    EXPECT_EQ(StateCalls(), std::vector<std::string>{"- Open"});
    EXPECT_EQ(queue.GetSoundCount(), 0u);
}

TEST_F(MapObjectsTest, AFullQueueDropsTheSoundButTheDoorStillOpens) {
    BindMeshState(52);
    GameObject* door = Make("door", 52);
    ASSERT_NE(door, nullptr);
    for (size_t i = 0; i < DeferredCommandQueue::kSounds; ++i) {
        ASSERT_TRUE(queue.QueueSoundRequest(StringRef("fill.wav"), 1, Vector3d(), 1, 1, 0));
    }
    door->SendMessage(Door_Opened);
    EXPECT_EQ(StateCalls(), std::vector<std::string>{"- Open"});
    EXPECT_EQ(queue.GetSoundCount(), DeferredCommandQueue::kSounds);
    EXPECT_STREQ(queue.GetSound(DeferredCommandQueue::kSounds - 1).name.c_str(), "fill.wav");
}

TEST_F(MapObjectsTest, ALockPlaysTheFacilitySoundsAsPositionedSounds) {
    BindMeshState(53);
    GameObject* lock = Make("lock_small", 53, Vector3d(4, 5, 6));
    ASSERT_NE(dynamic_cast<ClientDoorLock*>(Client(lock)), nullptr);
    lock->SendMessage(Door_Closed);
    EXPECT_EQ(StateCalls(), std::vector<std::string>{"- Close"});
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    const SoundRequest& close = queue.GetSound(0);
    EXPECT_EQ(close.kind, SoundRequest::kWithVelocity);
    EXPECT_STREQ(close.name.c_str(), "facility_door_interior_close.wav");
    EXPECT_FLOAT_EQ(close.range, 25.0f);
    EXPECT_FLOAT_EQ(close.volume, 0.6f);
    EXPECT_EQ(close.playFlags, 0u);
    EXPECT_FLOAT_EQ(close.position.z, 6.0f);
    EXPECT_FLOAT_EQ(close.velocity.x, 0.0f);
}

TEST_F(MapObjectsTest, DamageLevelsFollowTheShareOfHealthLost) {
    struct Row {
        float health;
        int32_t level;
    } rows[] = {{100.0f, 0}, {90.0f, 0}, {87.5f, 1}, {50.0f, 2}, {20.0f, 3}, {0.0f, 4}};
    for (const Row& row : rows) {
        EXPECT_EQ(DamageStateDisplay::LevelOf(row.health, 100.0f), row.level) << row.health;
    }
}

TEST_F(MapObjectsTest, AHealthNoticeStartsTheDisplayThatFadesInDistinctRandomKeys) {
    // Seeded 1 the generator gives 41, 18467, 6334, 26500: keys 2, 8, 5, 1.
    BindMeshState(60);
    GameObject* part = Make("wall_part", 60);
    ASSERT_NE(part, nullptr);
    part->SetHealth(1.0f);
    EXPECT_TRUE(StateCalls().empty()) << "the display waits for its timed event";
    CRandom::Global().Seed(1);
    clock.Advance(100);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_EQ(StateCalls(),
              (std::vector<std::string>{"- FadeInKey damage2", "- FadeInKey damage8",
                                        "- FadeInKey damage5", "- FadeInKey damage1"}));
    // It goes on every 100 ms while damaged and stops once whole again.
    actions->shared.calls.clear();
    part->SetHealth(100.0f);
    clock.Advance(100);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_EQ(StateCalls().size(), 4u);
    actions->shared.calls.clear();
    clock.Advance(1000);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_TRUE(StateCalls().empty());
}

TEST_F(MapObjectsTest, ARepairRemovesTheKeysAddedLast) {
    CRandom::Global().Seed(1);
    BindMeshState(61);
    GameObject* part = Make("wall_part", 61);
    ASSERT_NE(part, nullptr);
    DamageStateDisplay display(Client(part));
    display.SetDamageLevel(3);
    actions->shared.calls.clear();
    // Repeated updates at the same level add or remove nothing.
    display.SetDamageLevel(3);
    EXPECT_TRUE(StateCalls().empty());
    display.SetDamageLevel(1);
    EXPECT_EQ(StateCalls(),
              (std::vector<std::string>{"- FadeOutKey damage8", "- FadeOutKey damage5"}));
    EXPECT_EQ(display.GetKeyCount(), 1);
    EXPECT_EQ(display.GetKeys()[0], 2);
}

TEST_F(MapObjectsTest, WithoutAMeshStateOnlyTheLevelIsKept) {
    GameObject* part = Make("wall_part", 62);
    ASSERT_NE(part, nullptr);
    DamageStateDisplay display(Client(part));
    display.SetDamageLevel(3);
    EXPECT_EQ(display.GetKeyCount(), 3);
    EXPECT_TRUE(StateCalls().empty());
    // And a health notice makes no display without one.
    part->SetHealth(10.0f);
    clock.Advance(100);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_TRUE(StateCalls().empty());
}

}  // namespace
