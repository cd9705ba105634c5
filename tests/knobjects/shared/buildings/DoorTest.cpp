// Doors and their locks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BitStream.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/buildings/DoorLock.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

// A base of empire 1 with a door at (10.5, 10.5) and its lock two units
// east.  The lock's region is 100; the region north of the door, 200, is
// the side the lock protects.
class DoorTest : public ObjectModelTest {
protected:
    static constexpr uint32_t kOutside = 100;
    static constexpr uint32_t kInside = 200;

    DoorTest() {
        manager.AddRecords({
            {"soldier", {{"type", "avatar"}, {"maxhealth", "100"}}},
            {"recharge_terminal_weapon_module", {{"type", "recharge_terminal"}}},
            {"medical_terminal_healing_module", {{"type", "medical_terminal"}}},
            {"base", {{"type", "building"}, {"basetype", "amp_station"}, {"soi_radius", "100"}}},
            {"capture", {{"type", "capture_terminal"}}},
            {"main", {{"type", "main_terminal"}, {"hackable", "true"}}},
            {"door",
             {{"type", "door"},
              {"player_open_door_height", "-4.5"},
              {"door_width", "-2"},
              {"vehicledeconstructiontime", "12"}}},
            {"plain_door", {{"type", "door"}}},
            {"lock", {{"type", "lock_external"}, {"hackable", "true"}}},
        });
        // The table is keyed by whole-unit cells. The lock at (12.5, 10.5) falls in {12, 10}, and
        // the points one unit south and north of the door at (10.5, 10.5) fall in {10, 9} and {10,
        // 11}. South therefore shares the lock's region and north does not, which is how the
        // protected side can be told from the other.
        manager.engine.locationIds[{12, 10}] = kOutside;
        manager.engine.locationIds[{10, 9}] = kOutside;
        manager.engine.locationIds[{10, 11}] = kInside;
        base = Make<Building>("base", 10);
        base->SetEmpire(1);
        door = Make<Door>("door", 11);
        door->SetPosition(Vector3d(10.5f, 10.5f, 0.0f));
        base->AddChild(door, 5);
        door->SetEmpire(1);
        lock = Make<DoorLock>("lock", 12);
        lock->SetPosition(Vector3d(12.5f, 10.5f, 0.0f));
        base->AddChild(lock, 6);
        // The enemy starts at (10.5, 9.5), in cell {10, 9} on the unprotected side, so its
        // position alone gives it no right to pass.
        enemy = Make<Avatar>("soldier", 13);
        enemy->SetEmpire(2);
        enemy->SetPosition(Vector3d(10.5f, 9.5f, 0.0f));
    }

    Building* base = nullptr;
    Door* door = nullptr;
    DoorLock* lock = nullptr;
    Avatar* enemy = nullptr;
};

// Before OnMapLoaded the door has no lock and lets even an enemy through; afterwards the same
// enemy is refused. The record's height of -4.5 is read as 4.5, while the width of -2 keeps its
// sign.
TEST_F(DoorTest, ReadsItsKeysAndFindsItsLockOnceTheMapIsLoaded) {
    EXPECT_FLOAT_EQ(door->GetOpenHeight(), 4.5f);
    EXPECT_FLOAT_EQ(door->GetOpenRadius(), 5.0f);
    EXPECT_FLOAT_EQ(door->GetVehicleDeconstructionTime(), 12.0f);
    EXPECT_FLOAT_EQ(door->GetWidth(), -2.0f);
    EXPECT_FLOAT_EQ(door->GetHeight(), 3.0f);
    EXPECT_EQ(door->GetLock(), nullptr);
    EXPECT_TRUE(door->CanOpenFor(enemy));

    manager.OnMapLoaded();
    EXPECT_EQ(door->GetLock(), lock);
    EXPECT_EQ(door->GetLockLocationId(), kOutside);
    EXPECT_EQ(door->GetProtectedLocationId(), kInside);
    EXPECT_FALSE(door->CanOpenFor(enemy));
    EXPECT_TRUE(door->IsDoor());
    EXPECT_FALSE(door->IsDamageable());
    EXPECT_FALSE(door->HasProjectileStick());
}

// The lock at x 12.5 is one unit from the new door at 13.5 and two units from the fixture's door
// at 10.5. The new door wins although it is not a child of the base, and the door left without a
// lock opens for enemies.
TEST_F(DoorTest, OnlyTheLocksNearestDoorTakesIt) {
    auto* other = Make<Door>("plain_door", 20);
    other->SetPosition(Vector3d(13.5f, 10.5f, 0.0f));  // nearer the lock
    manager.OnMapLoaded();
    EXPECT_EQ(other->GetLock(), lock);
    EXPECT_EQ(door->GetLock(), nullptr);
    EXPECT_TRUE(door->CanOpenFor(enemy));
}

TEST_F(DoorTest, ADoorWithoutAProtectedSideLogsAndKeepsItsLock) {
    // With no cells mapped, neither side of the door differs from the lock's region, so the two
    // ids come out equal.
    manager.engine.locationIds.clear();
    manager.OnMapLoaded();
    EXPECT_EQ(door->GetLock(), lock);
    EXPECT_EQ(door->GetProtectedLocationId(), door->GetLockLocationId());
    ASSERT_TRUE(logs.log->Has("Failed to resolve a valid protected portal ID!"));
    // The assertion above guarantees at least one matching line; without it this loop could pass
    // without checking anything.
    for (const RecordingLog::Line& line : logs.log->lines) {
        if (line.text == "Failed to resolve a valid protected portal ID!") {
            EXPECT_EQ(line.level, LogLevel::Error);
            EXPECT_EQ(line.category, "Door");
            EXPECT_EQ(line.source, "NotifyObjectChanged( Game_MapLoaded )");
        }
    }
}

// Each condition that lets the enemy in is switched on by itself and undone before the next one,
// so every success can be put down to a single cause.
TEST_F(DoorTest, TheDoorOpensForFriendsAndForEnemiesWhenTheBaseCannotHoldThem) {
    manager.OnMapLoaded();
    Avatar* friendly = Make<Avatar>("soldier", 20);
    friendly->SetEmpire(1);
    EXPECT_TRUE(door->CanOpenFor(friendly));
    EXPECT_FALSE(door->CanOpenFor(enemy));

    // Already on the protected side.
    enemy->SetPosition(Vector3d(10.5f, 11.5f, 0.0f));
    EXPECT_TRUE(door->CanOpenFor(enemy));
    enemy->SetPosition(Vector3d(10.5f, 9.5f, 0.0f));

    door->SetEmpire(GameObject::kNeutralEmpire);
    EXPECT_TRUE(door->CanOpenFor(enemy));
    door->SetEmpire(1);

    // State 1 means the base is without power, and 0 restores it.
    base->SetPowerState(1);
    EXPECT_TRUE(door->CanOpenFor(enemy));
    base->SetPowerState(0);
    EXPECT_FALSE(door->CanOpenFor(enemy));

    GameObject* main = manager.Create("main", 21);
    ASSERT_NE(main, nullptr);
    base->AddChild(main, 7);
    // The two hacks of the main terminal differ only in their last argument: 0 opens the door to
    // the hacking empire, 3 does not.
    main->SetHacked(2, enemy, -1.0f, 0, 0);
    EXPECT_TRUE(door->CanOpenFor(enemy));
    main->SetHacked(2, enemy, -1.0f, 0, 3);
    EXPECT_FALSE(door->CanOpenFor(enemy));

    // The main terminal keeps its hack of 3, which was just shown not to open the door, so the
    // change must come from the lock.
    lock->SetHacked(2, enemy, -1.0f, 0, 1);
    EXPECT_TRUE(door->CanOpenFor(enemy));
}

TEST_F(DoorTest, ACapturedBaseOpensItsDoors) {
    manager.OnMapLoaded();
    auto* terminal = Make<CaptureTerminal>("capture", 21);
    terminal->SetEmpire(1);
    base->AddChild(terminal, 8);
    EXPECT_FALSE(door->CanOpenFor(enemy));
    terminal->SetCapturingEmpire(2, 60000, 0, false);
    EXPECT_TRUE(door->CanOpenFor(enemy));
}

TEST_F(DoorTest, EventsAndAuxiliaryStateOpenAndCloseTheDoor) {
    door->HandleEvent(Door::kOpenEvent, 0, 0);
    // The repeated open event must not notify the client again, hence the count of 1 below.
    door->HandleEvent(Door::kOpenEvent, 0, 0);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_EQ(Client(door)->Count(Door_Opened), 1);
    door->HandleEvent(Door::kCloseEvent, 0, 0);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_EQ(Client(door)->Count(Door_Closed), 1);

    door->HandleEvent(Door::kOpenEvent, 0, 0);
    door->AssignFlag(GameObject::kFlagAuxState, true);
    BitStream state(64);
    door->WriteAuxState(state);
    // The copy starts closed and from a different record, so being open can only come from the
    // stream. Reading the state also notifies the client, as an open event does.
    auto* copy = Make<Door>("plain_door", 30);
    copy->AssignFlag(GameObject::kFlagAuxState, true);
    copy->ReadAuxState(state);
    EXPECT_TRUE(copy->IsOpen());
    EXPECT_EQ(Client(copy)->Count(Door_Opened), 1);
    // The reader must consume exactly the bits that were written, or whatever follows in a shared
    // stream would be read from the wrong place.
    EXPECT_EQ(state.GetReadPosition(), state.GetWritePosition());
}

}  // namespace objtest
