/*
 * Checks how a frame vehicle packs fractions into bytes, announces changes, rules on seats, cargo
 * and mounting, and sends its state through a bit stream. Each fixture test starts with its own
 * manager, loaded with a few small object records, and creates objects by record name and guid.
 * Results are then read from return values, flags or the message counts held for one object's
 * client. The stream tests write one frame and read the bits into another of the same record, so
 * writer and reader are checked against each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "support/ObjectTestFixture.h"

namespace framevehicle_test {

TEST(FrameVehicleTest, FractionBytesKeepALiveFrameAtThreeOrMore) {
    struct Case {
        float fraction;
        uint8_t byte;
    };
    // Zero stays 0, but a fraction above zero never drops below 3: 1/10000 of 255 is 0.0255, which
    // is raised to 3. Larger values truncate, so 0.5 gives 127.5 and then 127, and 1.5 is held at
    // 255.
    const Case cases[] = {{0.0f, 0}, {1.0f / 10000.0f, 3}, {0.011f, 3}, {0.5f, 127}, {1.5f, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(FrameVehicle::FractionToByte(c.fraction), c.byte);
    }
}

class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        manager.Initialize();
        const objtest::TestObjectDatabase::Keys pilotOnly = {
            {"type", "framevehicle"},
            {"maxhealth", "10000"},
            {"bfm_shield_max_value", "1000"},
            {"hasattachedmountzones", "true"},
            {"mountpoint1_name", "pilot"},
            {"mountpoint1_isdriver", "true"},
            {"mountzone1_mountpointindexes", "1"},
            {"weaponpoint1_name", "left_arm"},
            {"weaponpoint2_name", "right_arm"},
        };
        // The other frame records are copies of the one-seat record plus one key, so a difference
        // between two frames comes from that key or from the record name.
        objtest::TestObjectDatabase::Keys twoSeats = pilotOnly;
        twoSeats.push_back({"mountpoint2_name", "gunner"});
        objtest::TestObjectDatabase::Keys jumper = pilotOnly;
        jumper.push_back({"has_flight_pack", "true"});
        manager.AddRecords({
            {"bfm_light_a", pilotOnly},
            {"bfm_heavy_b", twoSeats},
            {"walker", pilotOnly},
            {"bfm_jumper", jumper},
            {"soldier", {{"type", "avatar"}}},
            {"cannon", {{"type", "weapon"}}},
            {"pilot_flag", {{"type", "ball"}, {"carrier_can_pilot_bfm", "true"}}},
            {"rider_flag", {{"type", "ball"}, {"carrier_can_enter_bfm", "true"}}},
            {"plain_flag", {{"type", "ball"}}},
            {"crate", {{"type", "generic"}}},
        });
    }
    template <class T = FrameVehicle>
    T* Make(const char* name, uint16_t guid) {
        // The cast below is unchecked, so T has to match the type key of the named record. An
        // EXPECT is used because a gtest ASSERT cannot sit in a function that returns a value; on
        // failure the null is passed back and the calling test has to stop on it.
        GameObject* object = manager.Create(name, guid);
        EXPECT_NE(object, nullptr) << name;
        return static_cast<T*>(object);
    }
    int32_t Count(GameObject* object, uint32_t code) {
        // Counts belong to one object's client, so two frames in the same test do not add to each
        // other's totals.
        return manager.ClientOf(object)->Count(code);
    }

    objtest::LogCapture logs;
    objtest::ManualClock clock;
    std::vector<objtest::Heard> journal;
    // Members are built in declaration order and destroyed in reverse. The manager holds a pointer
    // to the journal, so the journal has to be declared before it in order to outlive it.
    objtest::MountingObjectManager manager{&journal};
};

TEST_F(FrameTest, KindsAndVariantNames) {
    struct Row {
        const char* name;
        const char* variant;
    };
    // The first and last records hold identical keys, so the variant name there must follow from
    // the record name and not from the seats or weapon points.
    const Row rows[] = {
        {"bfm_light_a", "bfm"},
        {"bfm_heavy_b", "bfm_variant"},
        {"walker", "walker"},
    };
    uint16_t guid = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameVehicle* frame = Make(row.name, guid++);
        ASSERT_NE(frame, nullptr);
        EXPECT_STREQ(frame->GetVariantName().c_str(), row.variant);
        for (uint32_t kind : {0u, 32u, 80u}) {
            EXPECT_TRUE(frame->IsKindOf(kind)) << kind;
        }
        EXPECT_FALSE(frame->IsKindOf(16));
        EXPECT_EQ(frame->GetShield(), 1000u);
        EXPECT_EQ(frame->GetMaxShield(), 1000u);
    }
}

TEST_F(FrameTest, SettersAnnounceOnlyChanges) {
    FrameVehicle* frame = Make("bfm_light_a", 10);
    ASSERT_NE(frame, nullptr);
    // The second round repeats the same values and must stay silent.
    for (int round = 0; round < 2; ++round) {
        frame->SetShield(400);
        frame->SetAutorunState(3);
        frame->SetFrameFlag(true);
        frame->SetFlag7(true);
    }
    frame->SetShield(1000);
    // A new frame starts at a shield of 1000. The drop to 400 counts once, its repeat does not,
    // and the return to 1000 counts again, which makes 2.
    EXPECT_EQ(Count(frame, FrameVehicle_ShieldChanged), 2);
    EXPECT_EQ(Count(frame, FrameVehicle_AutorunStateChanged), 1);
    EXPECT_EQ(Count(frame, FrameVehicle_ReadyChanged), 1);
    EXPECT_EQ(Count(frame, FrameVehicle_Flag7Changed), 1);
    // The comparison is exact, so no other flag bit may be set on a new frame of this record.
    EXPECT_EQ(frame->GetFrameFlags(),
              (1u << FrameVehicle::kFrameReady) | (1u << FrameVehicle::kFrameFlag7));
}

TEST_F(FrameTest, FlightPackGatesItsStatusItsComponentsAndMounting) {
    FrameVehicle* jumper = Make("bfm_jumper", 10);
    FrameVehicle* walker = Make("walker", 11);
    auto* pilot = Make<Avatar>("soldier", 20);
    ASSERT_TRUE(jumper && walker && pilot);
    pilot->SetEmpire(3);
    pilot->SetBattleRank(5);
    pilot->SetExosuit(4, 0);
    EXPECT_TRUE(jumper->TestFrameFlag(FrameVehicle::kFrameHasFlightPack));
    EXPECT_FALSE(walker->TestFrameFlag(FrameVehicle::kFrameHasFlightPack));
    for (int32_t component = 0; component <= 10; ++component) {
        // Without a flight pack a frame takes damage on components 0 to 2 and on 9 and 10, but
        // refuses 3 to 8.
        const bool packOnly = component >= 3 && component <= 8;
        EXPECT_TRUE(jumper->AcceptsComponentDamage(component)) << component;
        EXPECT_EQ(walker->AcceptsComponentDamage(component), !packOnly) << component;
    }

    std::vector<std::pair<int32_t, int32_t>> statuses;
    objtest::RecordingObserver watcher;
    watcher.onNotice = [&statuses](GameObjectMessage* message) {
        // The cast relies on the observer being registered for the flight status code alone.
        // Senders are not told apart, so a stray message from the walker would also land in the
        // list and fail the comparison.
        auto* m = static_cast<VehicleFlightStatusChangedMessage*>(message);
        statuses.push_back({static_cast<int32_t>(m->mFrom), static_cast<int32_t>(m->mTo)});
    };
    manager.AddCodeObserver(&watcher, Vehicle_FlightStatusChanged);
    walker->SetFlightStatus(true);  // no flight pack: nothing
    jumper->SetFlightStatus(true);
    jumper->SetFlightStatus(true);
    int32_t reason = -1;
    // With the ready flag cleared, both refusals apply at once. The first call therefore shows
    // which one is reported, and the second shows readiness taking over once the flight status is
    // off.
    jumper->SetFrameFlag(false);
    EXPECT_FALSE(jumper->CanMountZone(pilot, 1, reason, true));
    EXPECT_EQ(reason, Vehicle::kMountFlightPackActive);  // before the readiness test
    jumper->SetFlightStatus(false);
    EXPECT_FALSE(jumper->CanMountZone(pilot, 1, reason, false));
    EXPECT_EQ(reason, Vehicle::kMountFrameNotReady);
    EXPECT_EQ(statuses, (std::vector<std::pair<int32_t, int32_t>>{{0, 7}, {7, 0}}));
    EXPECT_EQ(Count(jumper, Vehicle_FlightStatusChanged), 2);
    EXPECT_EQ(Count(walker, Vehicle_FlightStatusChanged), 0);
    // The manager outlives this test body while the observer and the list it fills are locals, so
    // the observer has to be removed here. The checks since registration are all EXPECTs, which do
    // not return early and skip this line.
    manager.RemoveCodeObserver(&watcher, Vehicle_FlightStatusChanged);
}

TEST_F(FrameTest, ArmWeaponsFollowTheSeats) {
    FrameVehicle* light = Make("bfm_light_a", 10);
    FrameVehicle* heavy = Make("bfm_heavy_b", 11);
    GameObject* left = manager.Create("cannon", 20);
    GameObject* right = manager.Create("cannon", 21);
    GameObject* heavyLeft = manager.Create("cannon", 22);
    ASSERT_TRUE(light && heavy && left && right && heavyLeft);
    // Weapon slots come after the seats: arm index plus seat count gives the child slot. One seat
    // puts arm 0 in slot 1 and arm 1 in slot 2; two seats move arm 0 to slot 2.
    light->AddChild(left, 1);
    light->AddChild(right, 2);
    heavy->AddChild(heavyLeft, 2);
    EXPECT_EQ(light->GetArmWeapon(0), left);
    EXPECT_EQ(light->GetArmWeapon(1), right);
    EXPECT_EQ(light->GetArmWeapon(2), nullptr);
    EXPECT_EQ(light->GetArmWeapon(-1), nullptr);
    EXPECT_EQ(light->GetArmWeapon(3), nullptr);
    EXPECT_EQ(heavy->GetArmWeapon(0), heavyLeft);
}

TEST_F(FrameTest, CarriedBallsDecideWhoMaySitWhere) {
    FrameVehicle* frame = Make("bfm_heavy_b", 10);
    ASSERT_NE(frame, nullptr);
    // Seat indexes start at 0 while the record keys start at 1, so index 0 is mountpoint1, the
    // driver.
    const VehicleAvatarMountPoint* driver = frame->GetMountPoint(0);
    const VehicleAvatarMountPoint* gunner = frame->GetMountPoint(1);
    ASSERT_TRUE(driver && gunner);
    ASSERT_TRUE(driver->IsDriverSeat());
    struct Row {
        const char* carried;
        bool driverSeat;
        bool gunnerSeat;
    };
    // The two carrier keys do not imply each other: the one for piloting opens only the driver
    // seat, the one for entering only the gunner seat. An object that is not a ball is refused in
    // both.
    const Row rows[] = {
        {"pilot_flag", true, false},
        {"rider_flag", false, true},
        {"plain_flag", false, false},
        {"crate", false, false},
    };
    uint16_t guid = 30;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.carried);
        GameObject* carried = manager.Create(row.carried, guid++);
        ASSERT_NE(carried, nullptr);
        EXPECT_EQ(frame->CanCarryInSeat(carried, driver), row.driverSeat);
        EXPECT_EQ(frame->CanCarryInSeat(carried, gunner), row.gunnerSeat);
    }
    // Carrying nothing is no obstacle to the driver seat.
    EXPECT_TRUE(frame->CanCarryInSeat(nullptr, driver));
}

TEST_F(FrameTest, DetailedStateCarriesWholeValues) {
    FrameVehicle* source = Make("bfm_jumper", 10);
    FrameVehicle* target = Make("bfm_jumper", 11);
    ASSERT_TRUE(source && target);
    // These values would not survive a one-byte fraction: 1234 of 10000 becomes byte 31, or about
    // 1215.7, and a shield of 321 of 1000 becomes byte 81, or about 317.
    source->SetHealth(1234.0f);
    source->SetAuxValue(-17.0f);
    source->SetShield(321);
    // Component 6 is one that only a frame with a flight pack accepts, hence the jumper record on
    // both sides. The last argument ends up as the component flag checked below.
    source->SetComponentDamage(6, 12, 0.75f, false);
    source->SetFlightStatus(true);
    BitStream stream(1024);
    source->WriteStateToStream(stream, true);
    target->ReadStateFromStream(stream, true, false);
    // Equal positions prove that the reader consumed exactly what the writer produced; a field
    // skipped or read twice would leave them apart.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    EXPECT_FLOAT_EQ(target->GetHealth(), 1234.0f);
    EXPECT_FLOAT_EQ(target->GetAuxValue(), -17.0f);
    EXPECT_EQ(target->GetShield(), 321u);
    EXPECT_TRUE(target->IsComponentDamaged(6));
    EXPECT_FALSE(target->TestFrameFlag(FrameVehicle::kFrameComponentFlagged));
    EXPECT_TRUE(target->TestFrameFlag(FrameVehicle::kFrameFlightPackActive));
    EXPECT_EQ(Count(target, FrameVehicle_ShieldChanged), 1);
    EXPECT_EQ(Count(target, Vehicle_FlightStatusChanged), 1);
}

TEST_F(FrameTest, AFrameWithAParentSendsNoHealthShieldOrDamage) {
    FrameVehicle* source = Make("walker", 10);
    FrameVehicle* target = Make("walker", 11);
    GameObject* carrier = manager.Create("crate", 12);
    ASSERT_TRUE(source && target && carrier);
    carrier->AddChild(source, 0);
    source->SetHealth(10.0f);
    // 1 of 1000 scales to 0.255, which plain truncation would send as 0; the minimum of 3 keeps
    // the shield above zero at the receiver.
    source->SetShield(1);
    source->SetComponentDamage(2, 5, 0.5f, true);
    BitStream withParent(1024);
    source->WriteStateToStream(withParent, false);
    carrier->RemoveChild(source);
    BitStream loose(1024);
    source->WriteStateToStream(loose, false);
    // The loose frame adds two fraction bytes and the damage list.
    EXPECT_GT(loose.GetWritePosition(), withParent.GetWritePosition() + 16);
    // The last argument is true for the stream written under a parent and false for the loose one.
    // The target has no parent in either case and must keep its full starting health and shield
    // here.
    target->ReadStateFromStream(withParent, false, true);
    EXPECT_EQ(withParent.GetReadPosition(), withParent.GetWritePosition());
    EXPECT_FLOAT_EQ(target->GetHealth(), 10000.0f);
    EXPECT_EQ(target->GetShield(), 1000u);
    EXPECT_FALSE(target->IsComponentDamaged(2));
    // 1 of 10000 health and 1 of 1000 shield still read back as something.
    target->ReadStateFromStream(loose, false, false);
    EXPECT_EQ(loose.GetReadPosition(), loose.GetWritePosition());
    EXPECT_GT(target->GetHealth(), 0.0f);
    EXPECT_EQ(target->GetShield(), 11u);  // 3 / 255 of 1000, truncated
    EXPECT_TRUE(target->TestFrameFlag(FrameVehicle::kFrameComponentFlagged));
}

TEST_F(FrameTest, TheTwoStateMarkTravelsAsOneTwoBitValue) {
    FrameVehicle* source = Make("walker", 10);
    FrameVehicle* target = Make("walker", 11);
    FrameVehicle* echo = Make("walker", 12);
    ASSERT_TRUE(source && target && echo);
    struct Row {
        uint32_t value;
        bool markOne;
        bool markTwo;
    };
    // The order matters because one target is reused: 2 has to clear the first mark, and 3 has to
    // clear the second, since it reads as neither.
    const Row rows[] = {{1, true, false}, {2, false, true}, {3, false, false}, {0, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        BitStream stream(1024);
        source->WriteStateToStream(stream, false);
        // The mark sits before the last bit (flag 7) of a frame without a flight pack.
        stream.WriteBitsAt(static_cast<int>(stream.GetWritePosition()) - 3, row.value, 2);
        target->ReadStateFromStream(stream, false, false);
        EXPECT_EQ(target->TestFrameFlag(FrameVehicle::kFrameMarkOne), row.markOne);
        EXPECT_EQ(target->TestFrameFlag(FrameVehicle::kFrameMarkTwo), row.markTwo);
        BitStream again(1024);
        target->WriteStateToStream(again, false);
        echo->ReadStateFromStream(again, false, false);
        // The mask 0x18 keeps bits 3 and 4 of the flags, so the second trip is judged on those two
        // bits alone.
        EXPECT_EQ(echo->GetFrameFlags() & 0x18u, target->GetFrameFlags() & 0x18u);
    }
}

}  // namespace framevehicle_test
