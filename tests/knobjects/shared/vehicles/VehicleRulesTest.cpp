/*
 * Builds vehicles, buildings, soldiers, weapons and balls from key/value records and checks the
 * rules between them: who may take a seat, what fills the slots, and who hears of a change. The
 * fixture loads the records into a manager, Make and Soldier create objects from them, and
 * MountReason reduces a mount query to one reason code. Slots run on from seats to weapon points
 * to equipment points, so slot numbers follow from what a record names. Objects start bare;
 * default guns and equipment appear when a test calls Initialize. State spreads through parenting
 * and observers, so the order of AddChild and RemoveChild calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingManager.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/ItemProperties.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/items/TradeContainer.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "support/ObjectTestFixture.h"

namespace vehiclerules_test {

using objtest::LogCapture;
using objtest::ManualClock;
using objtest::RecordingObserver;
using objtest::TestObjectDatabase;
using objtest::TestObjectManager;

// A manager whose factories make the shared mount classes; seats whose
// record is named "broken" are not made.
class RulesObjectManager : public objtest::MountingObjectManager {
public:
    using MountingObjectManager::MountingObjectManager;
    // Replaces the seat factory so that one seat of a record can fail while its neighbours
    // succeed. Every other record goes to the base factory unchanged.
    std::unique_ptr<VehicleAvatarMountPoint> CreateVehicleAvatarMountPoint(
        VehicleAvatarMountPointProperties* record) override {
        // The literal is interned first, so the record's name is compared with another interned
        // name and not with raw text.
        if (record->name == InternName("broken")) {
            // Null is how a factory reports a seat it could not make. The "tank" record names its
            // second seat "broken" to reach this branch.
            return nullptr;
        }
        return MountingObjectManager::CreateVehicleAvatarMountPoint(record);
    }
};

// Every TEST_F gets a fresh fixture, so guids such as 10 and 20 can be used again in each test
// without clashing. Only globals, such as the gCreate switches, outlive a test and have to be put
// back.
class VehicleRulesTest : public ::testing::Test {
protected:
    VehicleRulesTest() {
        manager.Initialize();
        // The slots of a buggy follow from these keys: seats at 0 and 1, the weapon point "front"
        // at 2, the equipment point at 3. Zone 1 reaches only the driver's seat and zone 2 only
        // the rear seat, so a test picks a seat by picking a zone. The trunk is 2 x 3 = 6 cells.
        // Changing the number of seats or points moves the slot numbers that several tests spell
        // out.
        const TestObjectDatabase::Keys buggy = {
            {"type", "vehicle"},
            {"maxhealth", "1000"},
            {"hasattachedmountzones", "true"},
            {"min_battle_rank", "3"},
            {"inventory_x_dim", "2"},
            {"inventory_y_dim", "3"},
            {"mountpoint1_name", "driver"},
            {"mountpoint1_isdriver", "true"},
            {"mountpoint1_validarmortypes", "hev-"},
            {"mountpoint2_name", "rear"},
            {"mountpoint2_validarmortypes", "hev- med-"},
            {"mountzone1_mountpointindexes", "1"},
            {"mountzone1_location", "2 0 0"},
            {"mountzone1_usableradius", "3"},
            {"mountzone2_mountpointindexes", "2"},
            {"mountzone2_location", "-4 0 0"},
            {"mountzone2_usableradius", "3"},
            {"weaponpoint1_name", "front"},
            {"weapon1", "cannon"},
            {"weaponorient1", "90"},
            {"weapon3", "cannon"},
            {"equipmentmountpoint1_name", "teleportation"},
            {"equipmentmountpoint1_type", "pad"},
        };
        // Each record carries just the keys its tests need. "wreck" names a gun and an equipment
        // object that have no record here, so both must fail to be made. Both fire modes of
        // "loaded_cannon" take the same ammunition but have different maxima, 40 and 12, so a box
        // filled for the wrong mode shows up.
        manager.AddRecords({
            {"buggy", buggy},
            {"orbital_shuttle", {{"type", "vehicle"}}},
            {"wreck",
             {{"type", "vehicle"},
              {"weapon1", "no_gun"},
              {"equipmentmountpoint1_name", "box"},
              {"equipmentmountpoint1_type", "no_pad"}}},
            {"quad",
             {{"type", "vehicle"},
              {"neutralwhennotoccupied", "true"},
              {"mountpoint1_name", "rider"},
              {"mountpoint1_isgunner", "true"}}},
            {"tank",
             {{"type", "vehicle"},
              {"mountpoint1_name", "driver"},
              {"mountpoint1_isdriver", "true"},
              {"mountpoint2_name", "broken"},
              {"mountpoint3_name", "passenger"},
              {"weaponpoint1_name", "main"}}},
            {"mech_frame",
             {{"type", "framevehicle"},
              {"mountpoint1_name", "pilot"},
              {"mountpoint1_isdriver", "true"},
              {"mountzone1_mountpointindexes", "1"},
              {"hasattachedmountzones", "true"}}},
            {"soldier", {{"type", "avatar"}}},
            {"cannon", {{"type", "weapon"}}},
            {"loaded_cannon",
             {{"type", "weapon"},
              {"firemode0_ammo_types", "ammo_box"},
              {"firemode0_ammo_max", "40"},
              {"firemode1_ammo_types", "ammo_box"},
              {"firemode1_ammo_max", "12"}}},
            {"gunboat",
             {{"type", "vehicle"},
              {"mountpoint1_name", "driver"},
              {"mountpoint1_isdriver", "true"},
              {"weaponpoint1_name", "bow"},
              {"weapon1", "loaded_cannon"}}},
            {"switchblade",
             {{"type", "vehicle"},
              {"canvehiclebedeployed", "true"},
              {"weaponpoint1_name", "launcher"},
              {"weapon1", "loaded_cannon"}}},
            {"gun_frame",
             {{"type", "framevehicle"},
              {"mountpoint1_name", "pilot"},
              {"mountpoint1_isdriver", "true"},
              {"weaponpoint1_name", "arm"}}},
            {"pad", {{"type", "generic"}}},
            {"ammo_box", {{"type", "ammunition"}}},
            {"flag", {{"type", "ball"}, {"ball_type", "capture_flag"}}},
            {"trade", {{"type", "trade_container"}}},
            {"recharge_terminal_weapon_module", {{"type", "recharge_terminal"}}},
            {"medical_terminal_healing_module", {{"type", "medical_terminal"}}},
            {"amp", {{"type", "building"}, {"basetype", "amp_station"}, {"soi_radius", "50"}}},
            {"bunker",
             {{"type", "building"},
              {"basetype", "tower_a"},
              {"mountzone1_location", "1 2 3"},
              {"mountzone2_location", "4 5 6"}}},
        });
    }
    // Creates an object by record name and returns it as T. The cast is unchecked, so T has to
    // match the "type" key of the record: FrameVehicle for "framevehicle", Building for
    // "building", and Vehicle by default.
    template <class T = Vehicle>
    T* Make(const char* name, uint16_t guid) {
        GameObject* object = manager.Create(name, guid);
        // An ASSERT macro cannot be used in a function that returns a value, so a failed creation
        // is only recorded here and null goes back to the caller. Tests therefore assert on the
        // pointer themselves before using it.
        EXPECT_NE(object, nullptr) << name;
        return static_cast<T*>(object);
    }
    // Makes a soldier who passes the buggy's own limits, so that a test can spoil one condition at
    // a time. Rank 5 is above the buggy's minimum of 3, and the empire is left to the caller
    // because it decides many of the outcomes.
    Avatar* Soldier(uint16_t guid, int32_t empire, uint32_t rank = 5) {
        auto* soldier = Make<Avatar>("soldier", guid);
        soldier->SetEmpire(empire);
        soldier->SetBattleRank(rank);
        // Exosuit 4 is refused by neither seat of the buggy. The tests use 2, which the driver's
        // seat refuses, and 1, which only the rear seat refuses.
        soldier->SetExosuit(4, 0);
        return soldier;
    }
    // Asks CanMountZone with its last argument false, the strict form that a frame vehicle also
    // answers by its ready flag. Zone ids count from 1, so the default is the first zone.
    int32_t MountReason(Vehicle* vehicle, GameObject* avatar, int32_t zoneId = 1) {
        // The start value is neither success nor a reason a test expects, so a call that forgets
        // to write the reason is noticed: true with -1 fails the check below, and false with -1
        // fails the caller's comparison.
        int32_t reason = -1;
        const bool allowed = vehicle->CanMountZone(avatar, zoneId, reason, false);
        // The return value and the reason must agree: a reason of 0 means allowed and anything
        // else means refused.
        EXPECT_EQ(allowed, reason == 0);
        return reason;
    }

    // Captures log output, so that a test can count the messages written while objects are made.
    LogCapture logs;
    ManualClock clock;
    std::vector<objtest::Heard> journal;
    // Declared last because it is given the address of the journal. Members are destroyed in
    // reverse order, so the manager goes first and the journal is still there for anything noted
    // during its teardown.
    RulesObjectManager manager{&journal};
};

TEST_F(VehicleRulesTest, FactoryRegistersSeatsAndMountsAtTheirRunningSlots) {
    // The second of three seats is not made: its slot stays empty and the
    // weapon mount point still follows all three.
    Vehicle* tank = Make("tank", 10);
    ASSERT_NE(tank, nullptr);
    EXPECT_NE(tank->GetMountPoint(0), nullptr);
    EXPECT_EQ(tank->GetMountPoint(1), nullptr);
    ASSERT_NE(tank->GetMountPoint(2), nullptr);
    // The third seat keeps index 2 although only two seats exist. Numbering by the seats actually
    // made would give it 1 and shift every slot after it.
    EXPECT_EQ(tank->GetMountPoint(2)->mSlotIndex, 2);
    // Slot 2 belongs to a seat, so asking for a weapon mount point there gives null. The point
    // sits at slot 3, after the three seats named by the record.
    EXPECT_EQ(tank->GetWeaponMountPoint(2), nullptr);
    ASSERT_NE(tank->GetWeaponMountPoint(3), nullptr);
    EXPECT_EQ(tank->GetWeaponMountPoint(3)->mSlotIndex, 3);
}

// Starts from a soldier who is allowed and breaks one rule at a time. Where two rules fail
// together, the expected reason shows which one is checked first.
TEST_F(VehicleRulesTest, MountRulesGiveTheFirstFailingReason) {
    Vehicle* buggy = Make("buggy", 10);
    ASSERT_NE(buggy, nullptr);
    // The buggy needs an empire here, since a neutral one takes soldiers of any empire and the
    // wrong-empire case could not arise.
    buggy->SetEmpire(0);
    Avatar* ours = Soldier(20, 0);
    EXPECT_EQ(MountReason(buggy, ours), Vehicle::kMountAllowed);
    // The buggy has zones 1 and 2 only, so id 9 finds none.
    EXPECT_EQ(MountReason(buggy, ours, 9), Vehicle::kMountNoZone);
    EXPECT_EQ(MountReason(buggy, Soldier(21, 1)), Vehicle::kMountWrongEmpire);
    // Rank 2 is just below the record's min_battle_rank of 3.
    EXPECT_EQ(MountReason(buggy, Soldier(22, 0, 2)), Vehicle::kMountBattleRank);

    Avatar* anchored = Soldier(23, 0);
    anchored->AssignAvatarFlag(Avatar::kAnchored, true);
    EXPECT_EQ(MountReason(buggy, anchored), Vehicle::kMountAnchored);
    Avatar* spectator = Soldier(24, 0);
    spectator->AssignAvatarFlag(Avatar::kSpectator, true);
    EXPECT_EQ(MountReason(buggy, spectator), Vehicle::kMountSpectator);
    Avatar* heavy = Soldier(25, 0);
    heavy->SetExosuit(2, 0);
    // The driver's seat lists "hev-", which turns exosuit 2 away.
    EXPECT_EQ(MountReason(buggy, heavy), Vehicle::kMountArmour);
    Avatar* medium = Soldier(26, 0);
    medium->SetExosuit(1, 0);
    // The driver's seat excludes only "hev-", so exosuit 1 fits there. The rear seat lists "hev-
    // med-" and refuses it.
    EXPECT_EQ(MountReason(buggy, medium, 1), Vehicle::kMountAllowed);
    EXPECT_EQ(MountReason(buggy, medium, 2), Vehicle::kMountArmour);  // not in the rear

    buggy->SetFlag1(true);
    // With flag 1 set, the rear seat behind zone 2 is closed even to a soldier who meets every
    // other rule. The flag is cleared again so it does not hide the reasons checked below.
    EXPECT_EQ(MountReason(buggy, ours, 2), Vehicle::kMountDriverOnly);
    buggy->SetFlag1(false);
    buggy->AddChild(ours, 0);  // the driver now owns the buggy
    // The seat is also taken by now, yet the permission reason comes back, so ownership is judged
    // before free seats.
    EXPECT_EQ(MountReason(buggy, Soldier(27, 0), 1), Vehicle::kMountPermission);
    // Giving up control leaves the driver in the seat but the buggy without an owner. The
    // permission rule then no longer applies and the occupied seat becomes the reason.
    ours->SetControlledVehicle(nullptr);
    EXPECT_EQ(MountReason(buggy, Soldier(29, 0), 1), Vehicle::kMountNoFreeSeat);
    buggy->SetFlag2(true);
    // Zone 2 still has its free rear seat, so the refusal comes from flag 2 and not from a lack of
    // room.
    EXPECT_EQ(MountReason(buggy, Soldier(28, 0), 2), Vehicle::kMountVehicleBlocked);
}

TEST(VehicleSkillMask, EachSingleSkillHasItsReasonAndMixesShareOne) {
    // Bits 1, 2, 4 and 8 alone map to 23, 24, 25 and 26. Anything else listed here gives 27: a mix
    // such as 3 = 1 + 2, a single bit above the four such as 16, and all bits set.
    const std::pair<uint32_t, int32_t> rows[] = {{1, 23}, {2, 24},  {4, 25},          {8, 26},
                                                 {3, 27}, {16, 27}, {0xFFFFFFFFu, 27}};
    for (const auto& [mask, reason] : rows) {
        EXPECT_EQ(Vehicle::SkillMaskReason(mask), reason) << mask;
    }
}

// The buggy is never given an empire here. Empire 2 may enter it at first, but once it is
// privileged the same empire is refused.
TEST_F(VehicleRulesTest, NeutralVehicleTakesAnyoneButPrivilegedMustMatch) {
    Vehicle* buggy = Make("buggy", 10);
    ASSERT_NE(buggy, nullptr);
    EXPECT_EQ(MountReason(buggy, Soldier(20, 2)), Vehicle::kMountAllowed);
    buggy->SetPrivileged(true);
    EXPECT_EQ(MountReason(buggy, Soldier(21, 2)), Vehicle::kMountWrongEmpire);
}

TEST_F(VehicleRulesTest, OutfitPermissionLetsEveryoneSitButOnlyTheOwnerOpensTheTrunk) {
    Vehicle* buggy = Make("buggy", 10);
    ASSERT_NE(buggy, nullptr);
    buggy->SetEmpire(0);
    Avatar* owner = Soldier(20, 0);
    Avatar* stranger = Soldier(21, 0);
    // Taking control is enough to become the owner; the soldier need not sit in the vehicle.
    owner->SetControlledVehicle(buggy);
    ASSERT_EQ(buggy->GetOwner(), owner);
    // The owner has no outfit yet, and that splits the two checks below: the seat is open to a
    // stranger while the trunk stays with the owner.
    buggy->SetPermission(Vehicle::kOwnerOutfit, Vehicle::kPermissionAll);

    EXPECT_EQ(MountReason(buggy, stranger, 2), Vehicle::kMountAllowed);
    // Starts at 0 so that the 1 expected after the refusal must have been written by
    // CanAccessTrunk. The later success has to set it back to 0.
    int32_t reason = 0;
    EXPECT_FALSE(buggy->CanAccessTrunk(stranger, reason));
    EXPECT_EQ(reason, 1);
    EXPECT_TRUE(buggy->CanAccessTrunk(owner, reason));
    EXPECT_EQ(reason, 0);

    // Once the owner has an outfit, the stranger's missing one no longer matches and the seat
    // closes. Sharing outfit 7 opens the seat and the trunk together.
    owner->SetOutfitId(7);
    EXPECT_EQ(MountReason(buggy, stranger, 2), Vehicle::kMountPermission);
    stranger->SetOutfitId(7);
    EXPECT_EQ(MountReason(buggy, stranger, 2), Vehicle::kMountAllowed);
    EXPECT_TRUE(buggy->CanAccessTrunk(stranger, reason));

    // Narrows only the passenger permission. The shared outfit no longer helps the stranger in the
    // rear seat, while the owner still passes.
    buggy->SetPermission(Vehicle::kOwnerOnly, Vehicle::kPermissionPassenger);
    EXPECT_EQ(MountReason(buggy, stranger, 2), Vehicle::kMountPermission);
    EXPECT_EQ(MountReason(buggy, owner, 2), Vehicle::kMountAllowed);
}

TEST_F(VehicleRulesTest, DriverTakesTheVehicleOver) {
    Vehicle* buggy = Make("buggy", 10);
    Avatar* first = Soldier(20, 0);
    Avatar* second = Soldier(21, 0);
    ASSERT_NE(buggy, nullptr);
    first->SetControlledVehicle(buggy);
    // Slot 0 is the driver's seat, so sitting there moves ownership. Both directions of the link
    // must change: the old owner loses the vehicle as the new one gains it.
    buggy->AddChild(second, 0);
    EXPECT_EQ(buggy->GetOwner(), second);
    EXPECT_EQ(second->GetControlledVehicle(), buggy);
    EXPECT_EQ(first->GetControlledVehicle(), nullptr);
}

TEST_F(VehicleRulesTest, CapturedOrUnpoweredBuildingKeepsItsVehiclesShut) {
    Vehicle* buggy = Make("buggy", 10);
    Building* bunker = Make<Building>("bunker", 11);
    ASSERT_TRUE(buggy && bunker);
    bunker->AddChild(buggy, 0);
    Avatar* soldier = Soldier(20, 3);
    EXPECT_EQ(MountReason(buggy, soldier), Vehicle::kMountAllowed);
    // Power state 1 is the unpowered state and 0 the powered one, so the later call with 0
    // restores access.
    bunker->SetPowerState(1);
    EXPECT_EQ(MountReason(buggy, soldier), Vehicle::kMountUnpowered);
    bunker->SetPowerState(0);

    // Without a building parent the disabled causes that the building's
    // notices set still refuse.
    bunker->RemoveChild(buggy);
    // Registers the buggy by hand for the building's power notices after it has left. The refusal
    // that follows rests on the cause those notices store in the vehicle, because there is no
    // parent left to ask.
    manager.AddObjectObserver(buggy, bunker, Building_PowerStateChanged);
    bunker->SetPowerState(1);
    EXPECT_EQ(MountReason(buggy, soldier), Vehicle::kMountUnpowered);
    bunker->SetPowerState(0);
    EXPECT_EQ(MountReason(buggy, soldier), Vehicle::kMountAllowed);
    // The hand-made registration has to go before the buggy is parked again; otherwise it could
    // not be told apart from the one the vehicle makes itself when it gets a building parent.
    manager.RemoveObjectObserver(buggy, bunker, Building_PowerStateChanged);

    // Standing in the building, the vehicle follows its notices by itself;
    // once it has left, they no longer reach it.
    bunker->AddChild(buggy, 0);
    bunker->SetPowerState(1);
    // Looks at the stored cause directly, because MountReason would also refuse on account of the
    // unpowered parent.
    EXPECT_EQ(buggy->GetDisableReasons().count(Vehicle::kDisabledByPower), 1u);
    bunker->SetPowerState(0);
    EXPECT_EQ(buggy->GetDisableReasons().count(Vehicle::kDisabledByPower), 0u);
    bunker->RemoveChild(buggy);
    bunker->SetPowerState(1);
    // The building is unpowered at this point, so the missing cause proves that leaving ended the
    // registration.
    EXPECT_EQ(buggy->GetDisableReasons().count(Vehicle::kDisabledByPower), 0u);
}

TEST_F(VehicleRulesTest, FrameMountsOnlyWhenReadyUnlessTheZoneAllowsIt) {
    auto* frame = Make<FrameVehicle>("mech_frame", 10);
    ASSERT_NE(frame, nullptr);
    Avatar* pilot = Soldier(20, 3);
    int32_t reason = -1;
    EXPECT_FALSE(frame->CanMountZone(pilot, 1, reason, false));
    EXPECT_EQ(reason, Vehicle::kMountFrameNotReady);
    // The last argument lifts the ready check for this call alone: the frame flag is still unset,
    // yet the same pilot and zone are accepted.
    EXPECT_TRUE(frame->CanMountZone(pilot, 1, reason, true));
    EXPECT_EQ(reason, 0);
    frame->SetFrameFlag(true);
    EXPECT_TRUE(frame->CanMountZone(pilot, 1, reason, false));
}

// Writes the state of one frame and reads it into another that already has different damage, so
// that adding, replacing and removing components are all covered. A second, shortened stream then
// shows what a failed read leaves behind.
TEST_F(VehicleRulesTest, FrameStateCarriesShieldFlagsAndDamagedComponents) {
    auto* source = Make<FrameVehicle>("mech_frame", 10);
    auto* target = Make<FrameVehicle>("mech_frame", 11);
    ASSERT_TRUE(source && target);
    EXPECT_FALSE(source->AcceptsComponentDamage(5));  // no flight pack
    EXPECT_TRUE(source->AcceptsComponentDamage(1));
    EXPECT_TRUE(source->AcceptsComponentDamage(9));
    // The third argument is the factor that ScaleByComponent applies later, 10 x 0.5 = 5. The last
    // one flags the damage, and that flag is what makes the frame need repair.
    source->SetComponentDamage(9, 40, 0.5f, true);
    EXPECT_TRUE(source->NeedsRepair());
    source->SetShield(750);
    source->SetFrameFlag(true);
    source->SetAutorunState(2);
    source->SetFlag7(true);
    source->SetPermission(Vehicle::kOwnerGroup, Vehicle::kPermissionTrunk);
    // Gives the target damage that the source does not have. The stream carries the whole list, so
    // reading it must drop component 4 and not just add component 9.
    target->SetComponentDamage(4, 1, 1.0f, false);  // gone after the read
    BitStream stream(1024);
    source->WriteStateToStream(stream, false);
    target->ReadStateFromStream(stream, false, false);
    // Reader and writer must agree on every field. A mismatch in width would leave the read
    // position short of the end or past it, and whatever followed in a shared stream would be
    // misread.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    // The shield crosses as a single byte, so the value loses precision: 750 comes back as 747.
    EXPECT_EQ(target->GetShield(), 747u);  // byte 127 of 255, truncated
    EXPECT_TRUE(target->TestFrameFlag(FrameVehicle::kFrameReady));
    EXPECT_TRUE(target->TestFrameFlag(FrameVehicle::kFrameFlag7));
    EXPECT_TRUE(target->TestFrameFlag(FrameVehicle::kFrameComponentFlagged));
    EXPECT_EQ(target->GetAutorunState(), 2);
    EXPECT_EQ(target->GetPermission(Vehicle::kPermissionTrunk), Vehicle::kOwnerGroup);
    EXPECT_TRUE(target->IsComponentDamaged(9));
    EXPECT_FALSE(target->IsComponentDamaged(4));
    EXPECT_FLOAT_EQ(target->ScaleByComponent(10.0f, 9), 5.0f);
    // Components 4 and 9 changed: one notice each besides the two of the setter.
    EXPECT_EQ(manager.ClientOf(target)->Count(FrameVehicle_ComponentDamageChanged), 3);
    // On a plain 0 to 255 scale this fraction would be 0.0001 x 255 = 0.03 and truncate to 0. The
    // expected 3 keeps a tiny remainder distinct from nothing.
    EXPECT_EQ(FrameVehicle::FractionToByte(1.0f / 10000.0f), 3);

    // A stream cut inside the damage list keeps the damage already known.
    source->ClearComponentDamage(9);
    source->SetComponentDamage(2, 7, 0.25f, false);
    BitStream whole(1024);
    source->WriteStateToStream(whole, false);
    // The last 16 bits are the frame flags; cut 40 bits into the one entry.
    BitStream cut(whole.GetData(), (whole.GetWritePosition() - 16 - 40) / 8);
    // The underflow must reach the caller, and the list must not be replaced until it has been
    // read in full.
    EXPECT_THROW(target->ReadStateFromStream(cut, false, false), BitStream::EBufferUnderflow);
    EXPECT_TRUE(target->IsComponentDamaged(9));
    EXPECT_FALSE(target->IsComponentDamaged(2));
}

// The "quad" record sets neutralwhennotoccupied and has one gunner seat. Once that seat is empty
// the vehicle gives up the empire it was assigned.
TEST_F(VehicleRulesTest, SingleSeatVehicleTurnsNeutralWhenItsGunnerLeaves) {
    Vehicle* quad = Make("quad", 10);
    Avatar* rider = Soldier(20, 1);
    ASSERT_NE(quad, nullptr);
    quad->SetEmpire(1);
    quad->AddChild(rider, 0);
    quad->RemoveChild(rider);
    EXPECT_EQ(quad->GetEmpire(), GameObject::kNeutralEmpire);
}

TEST_F(VehicleRulesTest, TrunkSlotsRunFromTheFirstSlotUpToButNotIncludingTheEnd) {
    Vehicle* buggy = Make("buggy", 10);
    Vehicle* shuttle = Make("orbital_shuttle", 11);
    ASSERT_TRUE(buggy && shuttle);
    ASSERT_NE(buggy->GetInventoryGrid(), nullptr);
    EXPECT_EQ(buggy->GetInventoryGrid()->GetFirstSlot(), Vehicle::kTrunkFirstSlot);
    // The shuttle's trunk begins at a slot of its own, so code must ask the grid for its first
    // slot and not assume the usual one.
    EXPECT_EQ(shuttle->GetInventoryGrid()->GetFirstSlot(), Vehicle::kShuttleTrunkFirstSlot);
    EXPECT_TRUE(buggy->HasTrunk());
    EXPECT_FALSE(buggy->IsTrunkSlot(29));
    EXPECT_TRUE(buggy->IsTrunkSlot(30));
    EXPECT_TRUE(buggy->IsTrunkSlot(35));
    // The trunk covers slots 30 to 35; slot 36 is the first one past it.
    EXPECT_FALSE(buggy->IsTrunkSlot(36));  // 30 + 2 x 3

    GameObject* box = manager.Create("ammo_box", 40);
    GameObject* outside = manager.Create("ammo_box", 41);
    box->SetQuantity(25);
    outside->SetQuantity(50);
    buggy->AddChild(box, 35);
    // A child may sit at slot 36, but it lies outside the grid. Its 50 rounds are left out of the
    // trunk count below, which stays at 25.
    buggy->AddChild(outside, 36);
    EXPECT_TRUE(buggy->GetInventoryGrid()->Contains(box));
    EXPECT_FALSE(buggy->GetInventoryGrid()->Contains(outside));
    EXPECT_EQ(buggy->CountTrunkAmmo(InternName("ammo_box")), 25);
    EXPECT_EQ(buggy->GetSlotCount(), 30u);  // trunk items are not mounted children
    EXPECT_TRUE(buggy->HasChildOfKind(Vehicle::kAmmunitionTypeId, false));

    buggy->ChangeChildSlotIndex(box, 30);
    // Cells follow from the slot by the width of 2. Slot 30 is offset 0, cell (0, 0); the earlier
    // slot 35 is offset 5, with 5 % 2 = 1 and 5 / 2 = 2, cell (1, 2), which must now be empty.
    EXPECT_EQ(buggy->GetInventoryGrid()->GetCell(0, 0), box);
    EXPECT_EQ(buggy->GetInventoryGrid()->GetCell(1, 2), nullptr);
    // A move past the end takes the box out of the grid while it stays a child of the buggy.
    // Moving it to 31 puts it back, so that the removal below has a cell to clear.
    buggy->ChangeChildSlotIndex(box, 37);
    EXPECT_FALSE(buggy->GetInventoryGrid()->Contains(box));
    buggy->ChangeChildSlotIndex(box, 31);
    buggy->RemoveChild(box);
    EXPECT_FALSE(buggy->GetInventoryGrid()->Contains(box));
}

TEST_F(VehicleRulesTest, DefaultGunsGoToTheirMountPointsOrAfterTheSeats) {
    Vehicle* buggy = Make("buggy", 10);
    ASSERT_NE(buggy, nullptr);
    // Create alone adds no guns, so each test calls Initialize when it wants them. This global
    // switch suppresses them even then, and it is turned on again straight after the check because
    // other tests rely on it.
    gCreateDefaultVehicleChildren = false;
    buggy->Initialize();
    EXPECT_EQ(buggy->GetChildCount(), 0u);
    gCreateDefaultVehicleChildren = true;
    buggy->Initialize();
    // Gun 1 sits at weapon point 1 (slot 2, after the two seats) turned a
    // quarter; gun 3 has no point and takes slot 2 + 2 seats = 4.
    GameObject* first = buggy->GetChildAt(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetClassName(), InternName("cannon"));
    // The record gives 90 degrees. With 4096 for a quarter, a full turn is 4 x 4096 = 16384 units.
    EXPECT_EQ(first->GetOrientation()[2], 4096);
    // The gun is both a child at slot 2 and the weapon known to the mount point there. The two
    // must name the same object.
    EXPECT_EQ(buggy->GetWeaponMountPoint(2)->GetWeapon(), first);
    ASSERT_NE(buggy->GetChildAt(4), nullptr);
    EXPECT_EQ(buggy->GetChildAt(4)->GetClassName(), InternName("cannon"));
    // The equipment point follows the weapon point.
    ASSERT_NE(buggy->GetChildAt(3), nullptr);
    EXPECT_EQ(buggy->GetChildAt(3)->GetClassName(), InternName("pad"));
    // Guns and equipment that cannot be made are logged and skipped.
    Vehicle* wreck = Make("wreck", 11);
    ASSERT_NE(wreck, nullptr);
    wreck->Initialize();
    EXPECT_EQ(wreck->GetChildCount(), 0u);
    EXPECT_EQ(logs.log->CountContaining("Tried to add gun object no_gun to wreck and failed!"), 1);
    EXPECT_EQ(logs.log->CountContaining("Tried to add equip object no_pad to wreck and failed!"),
              1);
}

// Runs the same check with the weapons' own ammunition switch off and on. The vehicle has to fill
// the gaps in the first case and must not add duplicates in the second.
TEST_F(VehicleRulesTest, DefaultGunsComeLoadedEvenWhenWeaponsMakeNoAmmunition) {
    // Saved so that the loop can change the global and the old value can be put back after it.
    const bool standardAmmo = gCreateStandardAmmo;
    for (const bool weaponsLoadThemselves : {false, true}) {
        gCreateStandardAmmo = weaponsLoadThemselves;
        // Both boats exist in the manager at the same time, so each pass needs its own guid.
        Vehicle* gunboat = Make("gunboat", weaponsLoadThemselves ? 11 : 10);
        ASSERT_NE(gunboat, nullptr);
        gunboat->Initialize();
        // The driver's seat is slot 0, which puts the bow gun at slot 1.
        auto* gun = static_cast<Weapon*>(gunboat->GetChildAt(1));
        ASSERT_NE(gun, nullptr);
        ASSERT_TRUE(gun->IsKindOf(Weapon::kTypeId));
        // One box per mode, full, and never a second one.
        ASSERT_NE(gun->GetAmmoBox(0), nullptr);
        ASSERT_NE(gun->GetAmmoBox(1), nullptr);
        EXPECT_EQ(gun->GetAmmoBox(0)->GetQuantity(), 40);
        EXPECT_EQ(gun->GetAmmoBox(1)->GetQuantity(), 12);
        EXPECT_EQ(gun->GetChildCount(), 2u) << weaponsLoadThemselves;
    }
    gCreateStandardAmmo = standardAmmo;
}

TEST_F(VehicleRulesTest, SwitchbladeWeaponsFollowItsDeployState) {
    Vehicle* switchblade = Make("switchblade", 10);
    Vehicle* gunboat = Make("gunboat", 11);
    ASSERT_TRUE(switchblade && gunboat);
    switchblade->Initialize();
    gunboat->Initialize();
    // The switchblade has no seats, so its first weapon point is slot 0. The gunboat has a
    // driver's seat in front, so its gun is at 1.
    auto* launcher = static_cast<Weapon*>(switchblade->GetChildAt(0));
    auto* bow = static_cast<Weapon*>(gunboat->GetChildAt(1));
    ASSERT_TRUE(launcher && bow);
    // Deploying selects fire mode 1 and leaving the deployed state returns to mode 0.
    switchblade->SetDeployState(Vehicle::kDeployed);
    EXPECT_EQ(launcher->GetFireMode(), 1u);
    switchblade->SetDeployState(0);
    EXPECT_EQ(launcher->GetFireMode(), 0u);
    // Other vehicles leave their weapons' modes alone.
    gunboat->SetDeployState(Vehicle::kDeployed);
    EXPECT_EQ(bow->GetFireMode(), 0u);
}

TEST_F(VehicleRulesTest, FrameNeedsRepairWhileAnArmWeaponHasFlaggedDamage) {
    auto* frame = Make<FrameVehicle>("gun_frame", 10);
    auto* arm = Make<Weapon>("cannon", 11);
    ASSERT_TRUE(frame && arm);
    // The pilot's seat takes slot 0, so the arm weapon mounts at slot 1.
    frame->AddChild(arm, 1);
    ASSERT_EQ(frame->GetWeaponMountPoint(1)->GetWeapon(), arm);
    EXPECT_FALSE(frame->NeedsRepair());
    arm->SetComponentDamage(3, 10, 0.5f, false);
    // Damage alone is not enough. The same component with the same values counts only when its
    // last argument, the flag, is true.
    EXPECT_FALSE(frame->NeedsRepair());
    arm->SetComponentDamage(3, 10, 0.5f, true);
    // The frame itself has no damage; the answer comes from the weapon on its arm. Clearing the
    // weapon's component therefore clears the need for repair.
    EXPECT_TRUE(frame->NeedsRepair());
    EXPECT_TRUE(frame->NeedsRepairToo());
    arm->ClearComponentDamage(3);
    EXPECT_FALSE(frame->NeedsRepair());
}

TEST_F(VehicleRulesTest, NearestMountZoneInReach) {
    Vehicle* buggy = Make("buggy", 10);
    ASSERT_NE(buggy, nullptr);
    buggy->SetPosition({100.0f, 0.0f, 0.0f});
    // With the turn applied, the zone no longer lies at the buggy's position plus (2, 0, 0).
    // Position and orientation must both enter the search.
    buggy->SetOrientation(0, 0, 4096);  // a quarter turn about z
    float distance = 0.0f;
    Vector3d where;
    Vector3d expected;
    // This index counts from 0, whereas GetId counts from 1: index 0 here is the zone with id 1
    // below.
    ASSERT_TRUE(buggy->GetMountZonePosition(0, expected, false));
    VehicleMountZone* zone = buggy->FindNearestMountZone(expected + Vector3d(0.0f, 0.0f, 1.0f),
                                                         true, distance, &where, false);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetId(), 1);
    // The query point was moved by 1 along z only, which is inside the usable radius of 3.
    EXPECT_NEAR(distance, 1.0f, 1e-4f);
    EXPECT_NEAR(where.x, expected.x, 1e-4f);
    EXPECT_EQ(buggy->FindNearestMountZone({500.0f, 0.0f, 0.0f}, true, distance, nullptr, false),
              nullptr);
    // The last argument drops the reach limit. The point is hundreds of units away and still gets
    // a zone.
    EXPECT_NE(buggy->FindNearestMountZone({500.0f, 0.0f, 0.0f}, true, distance, nullptr, true),
              nullptr);
    // The 2 leaves zone 1 out although the point lies exactly on it. Zone 2 is 2 - (-4) = 6 units
    // off, beyond its radius of 3, so it is found only when the reach limit is dropped.
    EXPECT_EQ(buggy->FindNearestMountZoneFor(expected, true, 2, distance, nullptr, false), nullptr);
    EXPECT_EQ(buggy->FindNearestMountZoneFor(expected, true, 2, distance, nullptr, true)->GetId(),
              2);
    // Filling the only seat behind zone 1 takes that zone out of the search, and the farther zone
    // 2 becomes the nearest, at a distance of 6.
    buggy->AddChild(Soldier(20, 3), 0);
    EXPECT_EQ(buggy->FindNearestMountZone(expected, true, distance, nullptr, false), nullptr);
    EXPECT_EQ(buggy->FindNearestMountZone(expected, true, distance, nullptr, true)->GetId(), 2);
    EXPECT_NEAR(distance, 6.0f, 1e-4f);
}

TEST_F(VehicleRulesTest, CarriedObjectChangesAreAnnounced) {
    Vehicle* buggy = Make("buggy", 10);
    GameObject* flag = manager.Create("flag", 30);
    ASSERT_TRUE(buggy && flag);
    RecordingObserver* client = manager.ClientOf(buggy);
    buggy->SetCarriedObject(flag);
    // Setting the same object again must not announce anything, which is why one notice is
    // expected below after two calls.
    buggy->SetCarriedObject(flag);
    EXPECT_TRUE(buggy->HasCarriedBall());
    EXPECT_EQ(buggy->GetCarriedBallType(), 1);
    EXPECT_EQ(client->Count(GameObject_BallCarrierChanged), 1);
    // A flag is not a module, so only the general ball notice goes out.
    EXPECT_EQ(client->Count(GameObject_ModuleCarrierChanged), 0);
    buggy->SetCarriedObject(nullptr);
    EXPECT_EQ(client->Count(GameObject_BallCarrierChanged), 2);
    EXPECT_FALSE(buggy->HasCarriedBall());
}

TEST_F(VehicleRulesTest, EventsMountAndDismountAsCargo) {
    Vehicle* carrier = Make("buggy", 10);
    Vehicle* quad = Make("quad", 11);
    ASSERT_TRUE(carrier && quad);
    // Event 6 mounts: 10 is the carrier's guid and 5 the slot to take. Event 7 dismounts and needs
    // neither number.
    quad->HandleEvent(6, 10, 5);
    EXPECT_EQ(quad->GetParent(), carrier);
    EXPECT_EQ(quad->GetSlotIndex(), 5u);
    quad->HandleEvent(7, 0, 0);
    EXPECT_EQ(quad->GetParent(), nullptr);
}

TEST_F(VehicleRulesTest, TeleportLinksFollowTheirPads) {
    Vehicle* router = Make("buggy", 10);
    GameObject* pad = manager.Create("pad", 30);
    ASSERT_TRUE(router && pad);
    router->SetTeleportLink(pad, 1);
    EXPECT_EQ(router->GetTeleportLink(1), pad);
    // The link runs both ways, and clearing it from the router must clear the pad's side too.
    EXPECT_EQ(pad->GetLinkedObject(), router);
    router->SetFlag2(true);  // clears the links
    EXPECT_EQ(router->GetTeleportLink(1), nullptr);
    EXPECT_EQ(pad->GetLinkedObject(), nullptr);

    router->SetTeleportLink(pad, 0);
    // The pad goes away while linked. After the next frame the router must no longer hold a
    // pointer to it.
    manager.DestroyGameObject(pad, true);
    manager.ProcessFrame();
    EXPECT_EQ(router->GetTeleportLink(0), nullptr);
}

TEST_F(VehicleRulesTest, RouterEquipmentFollowsTheDeployState) {
    Vehicle* router = Make("buggy", 10);
    ASSERT_NE(router, nullptr);
    router->SetPosition({5.0f, 6.0f, 7.0f});
    // Deploying makes the equipment at its point, slot 3, after two seats and one weapon point.
    // Initialize was not called, so the pad can only come from this call.
    router->UpdateTeleportation(Vehicle::kDeployed);
    GameObject* pad = router->GetChildAt(3);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->GetClassName(), InternName("pad"));
    router->UpdateTeleportation(Vehicle::kDeployed);  // the slot is taken: nothing new
    EXPECT_EQ(router->GetChildAt(3), pad);
    router->SetTeleportLink(pad, 0);
    // Leaving the deployed state removes the pad and the link to it together, so that no link
    // outlives its object.
    router->UpdateTeleportation(0);
    EXPECT_EQ(router->GetChildAt(3), nullptr);
    EXPECT_EQ(router->GetTeleportLink(0), nullptr);
}

TEST_F(VehicleRulesTest, FlaggedChildrenAndAmmunitionCanBeLeftOut) {
    Vehicle* buggy = Make("buggy", 10);
    GameObject* box = manager.Create("ammo_box", 40);
    ASSERT_TRUE(buggy && box);
    box->SetQuantity(10);
    buggy->AddChild(box, 30);
    box->AssignFlag(8, true);
    // The box still lies in the trunk with its 10 rounds, but flag 8 takes it out of the count.
    EXPECT_EQ(buggy->CountTrunkAmmo(InternName("ammo_box")), 0);
    box->AssignFlag(13, true);
    EXPECT_FALSE(buggy->HasChildOfKind(Vehicle::kAmmunitionTypeId, false));
    // The second argument decides whether flagged children count. The same box is passed over with
    // false and found with true.
    EXPECT_TRUE(buggy->HasChildOfKind(Vehicle::kAmmunitionTypeId, true));
    box->AssignFlag(8, false);  // the flag also marks objects being destroyed
}

TEST_F(VehicleRulesTest, BuildingsMakeTheirMountZones) {
    Building* bunker = Make<Building>("bunker", 11);
    ASSERT_NE(bunker, nullptr);
    // The "bunker" record has two mountzone entries, and the zones keep their order: index 1 has
    // id 2 and the location "4 5 6", whose third value is 6.
    ASSERT_EQ(bunker->GetMountZones().size(), 2u);
    EXPECT_EQ(bunker->GetMountZones()[0]->GetOwner(), bunker);
    EXPECT_FLOAT_EQ(bunker->GetMountZones()[1]->GetLocation()[2], 6.0f);
    EXPECT_EQ(bunker->GetMountZones()[1]->GetId(), 2);
}

TEST_F(VehicleRulesTest, TradeOffersAreTwelveByNineGridsOfTheContainer) {
    auto* trade = Make<TradeContainer>("trade", 50);
    GameObject* first = Soldier(20, 0);
    GameObject* second = Soldier(21, 0);
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->GetTradeState(), TradeContainer::kTradeOpen);
    for (InventoryGrid* grid : {trade->GetFirstGrid(), trade->GetSecondGrid()}) {
        ASSERT_NE(grid, nullptr);
        // Both grids start at slot 0, so a slot number alone does not say whose offer an item
        // belongs to; the grid has to be known as well.
        EXPECT_EQ(grid->GetFirstSlot(), 0u);
        EXPECT_EQ(grid->GetWidth(), 12u);
        EXPECT_EQ(grid->GetHeight(), 9u);
    }
    EXPECT_NE(trade->GetFirstGrid(), trade->GetSecondGrid());
    EXPECT_TRUE(trade->SetTradeParties(first, second));
    // One party disappears in mid-trade. The container must forget that one, keep the other and
    // move to the state that tells it what happened.
    manager.DestroyGameObject(first, true);
    manager.ProcessFrame();
    EXPECT_EQ(trade->GetFirstParty(), nullptr);
    EXPECT_EQ(trade->GetSecondParty(), second);
    EXPECT_EQ(trade->GetTradeState(), TradeContainer::kPartyGone);
}

TEST_F(VehicleRulesTest, TheObjectManagerKeepsTheBuildingRegistry) {
    BuildingManager* buildings = manager.GetBuildingManager();
    ASSERT_NE(buildings, nullptr);
    Building* amp = Make<Building>("amp", 60);
    ASSERT_NE(amp, nullptr);
    EXPECT_EQ(buildings->GetBuildings(), std::vector<Building*>{amp});
    // The amp station counts as a facility as well as a building.
    EXPECT_EQ(buildings->GetFacilityCount(), 1);
    // Collecting stops here, so the bunker made next does not enter the registry.
    manager.OnMapLoaded();
    Make<Building>("bunker", 61);  // after the map has loaded: not collected
    EXPECT_EQ(buildings->GetBuildings().size(), 1u);
    // Reset empties the list and the facility count and also starts collecting again. Without that
    // last part the next map would have no registered buildings.
    manager.Reset();
    EXPECT_TRUE(buildings->GetBuildings().empty());
    EXPECT_EQ(buildings->GetFacilityCount(), 0);
    Building* next = Make<Building>("bunker", 62);  // collecting again
    EXPECT_EQ(buildings->GetBuildings(), std::vector<Building*>{next});
}

TEST_F(VehicleRulesTest, ABuildingWithoutARecordContainsNoPoint) {
    BuildingManager* buildings = manager.GetBuildingManager();
    // Built directly with a null record, not through the manager, so it has to be added to the
    // registry by hand below.
    Building bare(nullptr, 0);
    bare.SetEmpire(0);
    EXPECT_EQ(bare.GetBuildingType(), Building::kNoPropertiesType);
    // Even its own position is not inside it, because a building without a record has no extent to
    // test against.
    EXPECT_FALSE(bare.ContainsPoint2D(bare.GetPosition()));
    buildings->AddBuilding(&bare);
    GameObject* soldier = Soldier(20, 0);
    // Both outputs start as true, so the false values expected below must have been written by the
    // call. The building is still returned as the candidate, though it neither contains the
    // soldier nor grants the benefit.
    bool inside = true;
    bool hasBenefit = true;
    EXPECT_EQ(buildings->FindBenefitBuilding(soldier, inside, hasBenefit,
                                             BuildingManager::kAmpBenefit, nullptr),
              &bare);
    EXPECT_FALSE(inside);
    EXPECT_FALSE(hasBenefit);
    // The building lives on this function's stack while the registry belongs to the longer-lived
    // manager, so it must be taken out before the function returns.
    buildings->RemoveBuilding(&bare);
}

TEST_F(VehicleRulesTest, AnOccupantsModuleRidesWithTheVehicle) {
    manager.AddRecords({{"module_weapon",
                         {{"type", "zure_module_class"},
                          {"ball_type", "zure_module"},
                          {"zure_module", "weapon"}}}});
    Vehicle* buggy = Make("buggy", 10);
    Avatar* rider = Soldier(20, 0);
    GameObject* module = manager.Create("module_weapon", 30);
    ASSERT_TRUE(buggy && rider && module);
    module->SetActive(true);  // takes its module type from the record
    rider->PickUpBall(module);
    ASSERT_EQ(rider->GetCarriedBall(), module);
    RecordingObserver* client = manager.ClientOf(buggy);
    std::vector<uint32_t> kinds;
    // Records the kind carried by each ball notice. The cast relies on the message code: it is
    // checked first because other codes come with other message classes.
    client->onNotice = [&](GameObjectMessage* message) {
        if (message->mCode == GameObject_BallCarrierChanged) {
            kinds.push_back(static_cast<GameObjectBallCarrierStateMessage*>(message)->GetValue());
        }
    };

    // Seating the carrier makes the vehicle take on what he carries: ball kind 3, module type 5,
    // and a module notice next to the ball notice.
    buggy->AddChild(rider, 1);
    EXPECT_EQ(buggy->GetCarriedObject(), module);
    EXPECT_EQ(buggy->GetCarriedBallType(), 3);
    EXPECT_TRUE(buggy->IsCarryingModule());
    EXPECT_EQ(buggy->GetCarriedModuleType(), 5);
    EXPECT_EQ(client->Count(GameObject_ModuleCarrierChanged), 1);

    // The occupant drops it while seated: the vehicle hears the avatar.
    rider->RemoveChild(module);
    EXPECT_EQ(buggy->GetCarriedObject(), nullptr);
    EXPECT_EQ(client->Count(GameObject_ModuleCarrierChanged), 2);
    EXPECT_EQ(kinds, (std::vector<uint32_t>{3, 3}));  // the previous object's kind on release

    rider->PickUpBall(module);
    EXPECT_EQ(buggy->GetCarriedObject(), module);
    // The passenger takes the module with him, so the vehicle lets go of it while he still holds
    // it.
    buggy->RemoveChild(rider);
    EXPECT_EQ(buggy->GetCarriedObject(), nullptr);
    rider->RemoveChild(module);
    // Four ball notices: seated, dropped, picked up again, and left the vehicle. The drop after
    // leaving adds none.
    EXPECT_EQ(client->Count(GameObject_BallCarrierChanged), 4);  // no longer listening
}

TEST_F(VehicleRulesTest, CarriedObjectsRefuseBySeatAndTurretsRefuseThemAll) {
    manager.AddRecords({
        {"manned_turret",
         {{"type", "vehicle"},
          {"mountpoint1_name", "gun"},
          {"mountpoint1_isdriver", "true"},
          {"mountzone1_mountpointindexes", "1"}}},
        {"prowler",
         {{"type", "vehicle"},
          {"mountpoint1_name", "driver"},
          {"mountpoint1_isdriver", "true"},
          {"mountzone1_mountpointindexes", "1"}}},
        {"ground_flag",
         {{"type", "ball"}, {"ball_type", "capture_flag"}, {"carrier_can_pilot_ground", "true"}}},
        {"tank_flag",
         {{"type", "ball"},
          {"ball_type", "capture_flag"},
          {"carrier_can_pilot_battle_tanks", "true"}}},
        {"unit",
         {{"type", "monolith_unit"},
          {"ball_type", "monolith_unit"},
          {"carrier_can_enter_ground", "false"}}},
        {"module_weapon",
         {{"type", "zure_module_class"}, {"ball_type", "zure_module"}, {"zure_module", "weapon"}}},
        {"bunny", {{"type", "ball"}, {"ball_type", "rabbit"}}},
    });
    Vehicle* buggy = Make("buggy", 10);
    Vehicle* prowler = Make("prowler", 11);
    Vehicle* turret = Make("manned_turret", 12);
    ASSERT_TRUE(buggy && prowler && turret);
    // One row of the table below: the record of the carried ball, the vehicle, the zone id and the
    // reason expected from MountReason.
    struct Case {
        const char* carried;
        Vehicle* vehicle;
        int32_t zone;
        int32_t reason;
    };
    // A plain flag lets its carrier ride but not drive; buggy zone 1 reaches
    // the driver's seat and zone 2 the rear seat.
    const Case cases[] = {
        {"flag", buggy, 1, Vehicle::kMountCarriesKind1},
        {"flag", buggy, 2, Vehicle::kMountAllowed},
        {"ground_flag", buggy, 1, Vehicle::kMountAllowed},
        {"ground_flag", prowler, 1, Vehicle::kMountCarriesKind1},
        {"tank_flag", prowler, 1, Vehicle::kMountAllowed},
        {"unit", buggy, 2, Vehicle::kMountCarriesKind2},
        {"module_weapon", buggy, 1, Vehicle::kMountCarriesKind3},
        {"bunny", buggy, 1, Vehicle::kMountCarriesOther},
        {"ground_flag", turret, 1, Vehicle::kMountCarriesKind1},
        {"unit", turret, 1, Vehicle::kMountCarriesKind2},
        {"module_weapon", turret, 1, Vehicle::kMountCarriesKind3},
        {"bunny", turret, 1, Vehicle::kMountCarriesOther},
    };
    // Each case takes two guids, one for the carrier and one for the ball. Twelve cases use 100 to
    // 123, clear of the vehicles at 10 to 12.
    uint16_t guid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.carried) + " in " + c.vehicle->GetClassName().c_str() +
                     " zone " + std::to_string(c.zone));
        Avatar* carrier = Soldier(guid++, 0);
        GameObject* ball = manager.Create(c.carried, guid++);
        ASSERT_NE(ball, nullptr);
        carrier->PickUpBall(ball);
        ASSERT_EQ(carrier->GetCarriedBall(), ball);
        EXPECT_EQ(MountReason(c.vehicle, carrier, c.zone), c.reason);
        // The turret refuses before it looks at a seat.
        int32_t reason = -1;
        if (c.vehicle == turret) {
            // Asks about the zone object directly, which skips the zone lookup by id. Index 0 is
            // the zone with id 1.
            EXPECT_FALSE(turret->CanMount(carrier, turret->GetMountZone(0), reason));
            EXPECT_EQ(reason, c.reason);
        }
    }
}

TEST_F(VehicleRulesTest, SoldierStateDisabledCausesAndDriverRequirementsRefuse) {
    Vehicle* buggy = Make("buggy", 10);
    ASSERT_NE(buggy, nullptr);
    Avatar* hurt = Soldier(20, 0);
    hurt->AssignAvatarFlag(Avatar::kIgnoreHealth14, true);
    EXPECT_EQ(MountReason(buggy, hurt), Vehicle::kMountAvatarFlag14);

    Avatar* soldier = Soldier(21, 0);
    buggy->SetDisabled(true, Vehicle::kDisabledByCapture);
    // The cause passed to SetDisabled picks the reason, even though the buggy stands in no
    // building. Removing the same cause opens it again.
    EXPECT_EQ(MountReason(buggy, soldier), Vehicle::kMountCaptured);
    buggy->SetDisabled(false, Vehicle::kDisabledByCapture);
    EXPECT_EQ(MountReason(buggy, soldier), Vehicle::kMountAllowed);

    // The driver's seat asks for the buggy's requirements; the rear seat
    // does not.
    PurchaseRequirement awards;
    awards.awards = {4};
    // Requirements are set straight on the properties, replacing the whole list, so each part
    // checks one kind alone: missing awards and missing certifications have different reasons.
    buggy->GetVehicleProperties()->purchaseRequirements = {awards};
    EXPECT_EQ(MountReason(buggy, soldier, 1), Vehicle::kMountNotUsableAwards);
    EXPECT_EQ(MountReason(buggy, soldier, 2), Vehicle::kMountAllowed);
    PurchaseRequirement certification;
    SetCertificationBit(certification.certifications, 3);
    buggy->GetVehicleProperties()->purchaseRequirements = {certification};
    EXPECT_EQ(MountReason(buggy, soldier, 1), Vehicle::kMountNotUsable);
    // Training lifts the certification requirement without giving the soldier the certification.
    soldier->SetTraining(true);
    EXPECT_EQ(MountReason(buggy, soldier, 1), Vehicle::kMountAllowed);
    buggy->GetVehicleProperties()->purchaseRequirements.clear();
}

// Compares two equal turrets, one parked in a building and one in the open. They behave alike
// until the gunner leaves, and only the one inside takes its gun back.
TEST_F(VehicleRulesTest, AnEmptyTurretInABuildingAimsItsOwnGuns) {
    const TestObjectDatabase::Keys keys = {{"type", "vehicle"},
                                           {"can_have_turret_ai", "true"},
                                           {"mountpoint1_name", "gunner"},
                                           {"mountpoint1_isgunner", "true"},
                                           {"mountpoint1_weaponmountpointindexes", "1"},
                                           {"weaponpoint1_name", "barrel"}};
    manager.AddRecords({{"ai_turret", keys}});
    Building* bunker = Make<Building>("bunker", 11);
    Vehicle* inside = Make("ai_turret", 12);
    Vehicle* outside = Make("ai_turret", 13);
    ASSERT_TRUE(bunker && inside && outside);
    bunker->AddChild(inside, 0);
    for (Vehicle* turret : {inside, outside}) {
        SCOPED_TRACE(turret == inside ? "in the building" : "in the open");
        // The guids are offset from the turret's own: guns at 32 and 33, gunners at 52 and 53, so
        // the two passes never collide.
        GameObject* gun = manager.Create("cannon", turret->GetGuid() + 20);
        Avatar* gunner = Soldier(turret->GetGuid() + 40, 3);
        // The gunner's seat is slot 0 and the barrel slot 1. The weapon index in the seat's record
        // ties the two, which is how the gunner gains control on sitting down.
        turret->AddChild(gun, 1);
        EXPECT_EQ(gun->GetController(), turret);  // nobody aims it yet
        turret->AddChild(gunner, 0);
        EXPECT_EQ(gun->GetController(), gunner);
        turret->RemoveChild(gunner);
        // Inside the building control falls back to the turret; in the open the gun is left
        // without a controller.
        EXPECT_EQ(gun->GetController(), turret == inside ? turret : nullptr);
    }
}

TEST_F(VehicleRulesTest, MannedTurretsAndImplantTerminalsShutWhileTheirBuildingIsCaptured) {
    const TestObjectDatabase::Keys seat = {{"type", "vehicle"},
                                           {"mountpoint1_name", "seat"},
                                           {"mountpoint1_isdriver", "true"},
                                           {"mountzone1_mountpointindexes", "1"}};
    manager.AddRecords({{"manned_turret", seat},
                        {"implant_swap_terminal", seat},
                        {"capture", {{"type", "capture_terminal"}}}});
    Building* bunker = Make<Building>("bunker", 11);
    Vehicle* turret = Make("manned_turret", 12);
    Vehicle* implants = Make("implant_swap_terminal", 13);
    auto* terminal = Make<CaptureTerminal>("capture", 14);
    ASSERT_TRUE(bunker && turret && implants && terminal);
    bunker->AddChild(turret, 0);
    bunker->AddChild(implants, 2);
    Avatar* soldier = Soldier(20, 3);
    EXPECT_EQ(MountReason(turret, soldier), Vehicle::kMountAllowed);
    bunker->AddChild(terminal, 1);
    // A capture terminal in the building does not close anything by itself. The refusal starts
    // once SetCapturingEmpire has made the building count as being captured.
    EXPECT_EQ(MountReason(turret, soldier), Vehicle::kMountAllowed);  // not yet capturing
    terminal->SetCapturingEmpire(2, 60000, 0, false);
    ASSERT_TRUE(bunker->IsBeingCaptured());
    EXPECT_EQ(MountReason(turret, soldier), Vehicle::kMountCaptured);
    EXPECT_EQ(MountReason(implants, soldier), Vehicle::kMountCaptured);
    // An unpowered building gives its own reason first.
    bunker->SetPowerState(1);
    // The capture is still running, so both reasons apply and this fixes their order.
    EXPECT_EQ(MountReason(turret, soldier), Vehicle::kMountUnpowered);
}

}  // namespace vehiclerules_test
