/*
 * Creates warpgates, vehicle creation pads and travellers from text records and checks who may
 * warp, which points lie in a barrier or kill box, and how key texts become numbers. The fixture
 * registers the records before each test body; Gate and Thing then create objects by type name and
 * guid and set their empire. Positions, parents, controllers and the gate's activity change
 * between checks, so later expectations in a test depend on the calls before them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

class WarpgateTest : public ObjectModelTest {
protected:
    WarpgateTest() {
        // The sizes on "gate" are round so that limits can be worked out by hand. "open_gate",
        // "plain_pad" and "half_pad" leave keys out on purpose, to show defaults and incomplete
        // input.
        manager.AddRecords({
            {"gate",
             {{"type", "warpgate"},
              {"warp_zone_radius", "10"},
              {"warp_zone_height", "20"},
              {"wrp_barrier_radius", "100"},
              {"wrp_barrier_aspect", "2"},
              {"wrp_barrier_offset", "0 0 0"},
              {"no_warp_type", "tank"},
              {"no_warp_type31", "flag_carrier"},
              {"no_warp_type32", "buggy"}}},
            {"open_gate", {{"type", "warpgate"}}},
            {"soldier", {{"type", "avatar"}}},
            {"llu", {{"type", "capture_flag"}, {"ball_type", "capture_flag"}}},
            {"unit", {{"type", "monolith_unit"}, {"ball_type", "monolith_unit"}}},
            {"module", {{"type", "zure_module_class"}, {"ball_type", "zure_module"}}},
            {"buggy", {{"type", "vehicle"}}},
            {"big_buggy", {{"type", "vehicle"}, {"radius", "60"}}},
            {"tank", {{"type", "vehicle"}}},
            {"flag_carrier", {{"type", "vehicle"}}},
            {"pad",
             {{"type", "vehicle_creation_pad"},
              {"kill_extents_x", "8"},
              {"kill_extents_y", "4"},
              {"vehiclecreationzorientoffset", "90"},
              {"vehiclepadcleanupheight_useupanddown", "TRUE"},
              {"vehiclepadclearheight", "12.5 metres"},
              {"vehiclepadavatarqueuedistance", "none"}}},
            {"plain_pad", {{"type", "vehicle_creation_pad"}}},
            {"half_pad", {{"type", "vehicle_creation_pad"}, {"kill_extents_x", "8"}}},
            {"view_pad",
             {{"type", "vehicle_creation_pad"},
              {"vehiclecreationzorientoffset", "90"},
              {"vehiclecreationviewpoint_zrot", "-45"},
              {"vehiclecreationviewpointpos", "1.5 -2 3"},
              {"vehiclepadcleanupradiusXY", "0x10"}}},
            {"warp_zone", {{"type", "warp_zone"}}},
        });
    }
    // Switches the gate on because a newly created one is inactive and would answer kWarpInactive
    // to everything. The cast is unchecked, so type must name a warpgate record.
    Warpgate* Gate(const char* type, uint16_t guid, int32_t empire) {
        auto* gate = static_cast<Warpgate*>(manager.Create(type, guid));
        EXPECT_NE(gate, nullptr);
        gate->SetEmpire(empire);
        gate->SetWarpActive(true);
        return gate;
    }
    // Without a position the object is put at the origin, from which the zone and barrier
    // distances in these tests are counted.
    GameObject* Thing(const char* type, uint16_t guid, int32_t empire, Vector3d position = {}) {
        GameObject* object = manager.Create(type, guid);
        EXPECT_NE(object, nullptr);
        object->SetEmpire(empire);
        object->SetPosition(position);
        return object;
    }
};

TEST_F(WarpgateTest, KindsOfTheGateThePadAndTheZone) {
    GameObject* gate = Gate("gate", 1, 3);
    GameObject* pad = Thing("plain_pad", 2, 3);
    GameObject* zone = Thing("warp_zone", 3, 3);
    // Walks the whole id range instead of the expected ids alone, so an extra kind fails too. The
    // three classes share 0 and 47 and differ in one id of their own.
    for (uint32_t id = 0; id < 87; ++id) {
        EXPECT_EQ(gate->IsKindOf(id), id == 0 || id == 47 || id == 84) << id;
        EXPECT_EQ(pad->IsKindOf(id), id == 0 || id == 47 || id == 81) << id;
        EXPECT_EQ(zone->IsKindOf(id), id == 0 || id == 47 || id == 85) << id;
    }
}

TEST_F(WarpgateTest, RefusedTypesComeFromKeysUpToThirtyOne) {
    Warpgate* gate = Gate("gate", 1, 3);
    // The key without a number counts as well as the numbered ones. The buggy stands under number
    // 32, past the last one read, so it stays allowed.
    EXPECT_TRUE(gate->IsNoWarpType(InternName("tank")));
    EXPECT_TRUE(gate->IsNoWarpType(InternName("flag_carrier")));
    EXPECT_FALSE(gate->IsNoWarpType(InternName("buggy")));
    EXPECT_EQ(gate->GetNoWarpTypes().size(), 2u);
    EXPECT_TRUE(Gate("open_gate", 2, 3)->GetNoWarpTypes().empty());
}

TEST_F(WarpgateTest, CanWarpAnswersTheFirstFailingRule) {
    Warpgate* gate = Gate("gate", 1, 0);
    GameObject* soldier = Thing("soldier", 10, 0);
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpAllowed);
    EXPECT_EQ(gate->CanWarp(Thing("soldier", 11, 1), 0.0f), Warpgate::kWarpWrongEmpire);
    // This tank breaks two rules, wrong empire and refused type. The type is the answer, so it has
    // to be tested before the empire.
    EXPECT_EQ(gate->CanWarp(Thing("tank", 12, 1), 0.0f), Warpgate::kWarpRefusedType);

    // The warp zone: the horizontal limit itself is inside.
    soldier->SetPosition({6.0f, 8.0f, 0.0f});
    // The distance is sqrt(36 + 64) = 10, exactly the zone's radius.
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpAllowed);
    soldier->SetPosition({6.0f, 8.1f, 0.0f});
    // Now sqrt(36 + 65.61) is about 10.08, just outside. The margin of 0.5 in the next check
    // widens the limit to 10.5 and lets the soldier in again.
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpOutsideZone);
    EXPECT_EQ(gate->CanWarp(soldier, 0.5f), Warpgate::kWarpAllowed);
    soldier->SetPosition({0.0f, 0.0f, 21.0f});
    // Horizontally at the centre but at height 21, above the zone's 20.
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpOutsideZone);
    // Back to the centre, so that the zone rule cannot hide the vehicle rules tested next.
    soldier->SetPosition({});

    // A passenger who does not control the vehicle, then one who does but
    // travels with refused cargo.
    GameObject* buggy = Thing("buggy", 20, 0);
    buggy->AddChild(soldier, 0);
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpNotController);
    buggy->SetController(soldier);
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpAllowed);
    // The buggy and its driver are both acceptable by now; the refused vehicle it carries as a
    // child is what stops the warp.
    buggy->AddChild(Thing("flag_carrier", 21, 0), 5);
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpRefusedCargo);

    // An inactive gate answers before everything else.
    gate->SetWarpActive(false);
    // A tank of another empire would fail by type and by empire too, so this shows that activity
    // is checked first.
    EXPECT_EQ(gate->CanWarp(Thing("tank", 13, 1), 0.0f), Warpgate::kWarpInactive);
    // A neutral gate lets every empire through.
    Warpgate* neutral = Gate("open_gate", 2, 3);
    for (int32_t empire = 0; empire < 3; ++empire) {
        EXPECT_EQ(
            neutral->CanWarp(Thing("soldier", static_cast<uint16_t>(30 + empire), empire), 0.0f),
            Warpgate::kWarpAllowed);
    }
}

TEST_F(WarpgateTest, ActivityChangesAreAnnouncedOnce) {
    // Created directly because Gate() would already switch it on and cause an announcement of its
    // own.
    auto* gate = static_cast<Warpgate*>(manager.Create("gate", 1));
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->IsWarpActive());
    gate->SetWarpActive(true);
    gate->SetWarpActive(true);
    gate->SetWarpActive(false);
    // Three calls but two real changes, off to on and on to off. Repeating the current state sends
    // nothing.
    EXPECT_EQ(Client(gate)->Count(Warpgate_WarpActiveChanged), 2);
}

TEST_F(WarpgateTest, BarrierIsAStrictStretchedSphere) {
    Warpgate* gate = Gate("gate", 1, 3);
    // The limit is strict: a point at exactly 100 is outside, whereas the warp zone counts its own
    // limit as inside.
    EXPECT_TRUE(gate->IsInBarrier({99.9f, 0.0f, 0.0f}, 0.0f, false));
    EXPECT_FALSE(gate->IsInBarrier({100.0f, 0.0f, 0.0f}, 0.0f, false));
    // An aspect of 2 counts height double, so 50 up equals 100 and is out, while 49 equals 98 and
    // is in.
    EXPECT_FALSE(gate->IsInBarrier({0.0f, 0.0f, 50.0f}, 0.0f, false));  // aspect 2
    EXPECT_TRUE(gate->IsInBarrier({0.0f, 0.0f, 49.0f}, 0.0f, false));
    EXPECT_TRUE(gate->IsInBarrier({100.0f, 0.0f, 0.0f}, 1.0f, false));
    gate->SetWarpActive(false);
    EXPECT_FALSE(gate->IsInBarrier({0.0f, 0.0f, 0.0f}, 0.0f, false));
    // The last argument asks for the shape alone and ignores whether the gate is active.
    EXPECT_TRUE(gate->IsInBarrier({0.0f, 0.0f, 0.0f}, 0.0f, true));
    GameObject* soldier = Thing("soldier", 10, 0, {99.5f, 0.0f, 0.0f});
    // The negative margin is raised to 0 here. Taken as it stands, -5 would shrink the barrier to
    // 95 and leave 99.5 outside.
    EXPECT_TRUE(gate->IsObjectInBarrier(soldier, -5.0f, true));
}

TEST_F(WarpgateTest, CreationPadReadsItsRawKeysAndKeepsDefaults) {
    auto* pad = static_cast<VehicleCreationPad*>(Thing("pad", 1, 3));
    // Degrees become units of 16384 to the full turn, so 90 gives 4096.
    EXPECT_EQ(pad->GetCreationZOrientOffset(), 4096);
    EXPECT_EQ(pad->GetViewpointRotation(), 4096);  // unset: the creation turn
    EXPECT_TRUE(pad->GetCleanupUpAndDown());
    // The number at the start of the text counts and the rest is ignored; "none" has no number and
    // reads as 0. Keys missing from the record keep their defaults instead, such as 3 for the open
    // duration.
    EXPECT_FLOAT_EQ(pad->GetClearHeight(), 12.5f);
    EXPECT_FLOAT_EQ(pad->GetAvatarQueueDistance(), 0.0f);
    EXPECT_FLOAT_EQ(pad->GetOpenDuration(), 3.0f);
    EXPECT_FLOAT_EQ(pad->GetCreationZOffset(), 2.0f);
    EXPECT_FLOAT_EQ(pad->GetViewpointPosition().x, -7.0f);
    // This getter reports the unset marker itself, while GetViewpointRotation above falls back to
    // the creation turn.
    EXPECT_EQ(pad->GetViewpointZRotation(), VehicleCreationPad::kUnsetRotation);
    EXPECT_FALSE(static_cast<VehicleCreationPad*>(Thing("plain_pad", 2, 3))->GetCleanupUpAndDown());
    EXPECT_FLOAT_EQ(VehicleCreationPad::LeadingNumber("-2.5e1x"), -25.0f);
    EXPECT_FLOAT_EQ(VehicleCreationPad::LeadingNumber("nan"), 0.0f);
    EXPECT_FLOAT_EQ(VehicleCreationPad::LeadingNumber(""), 0.0f);
}

TEST_F(WarpgateTest, KillBoxHoldsThePointsOverThePad) {
    auto* pad = static_cast<VehicleCreationPad*>(Thing("pad", 1, 3));
    // The corners are computed here and not on creation, so this call comes before each kill box
    // check.
    pad->BuildKillBox();
    // The extents 8 and 4 are full widths, centred on the pad: x runs from -4 to 4 and y from -2
    // to 2.
    EXPECT_FLOAT_EQ(pad->GetKillBoxCorners()[0].x, -4.0f);
    EXPECT_FLOAT_EQ(pad->GetKillBoxCorners()[2].y, 2.0f);
    EXPECT_FLOAT_EQ(pad->GetKillBoxCorners()[1].z, 2.0f);
    EXPECT_TRUE(pad->IsPointInKillBox({3.9f, 1.9f, 2.0f}));
    EXPECT_FALSE(pad->IsPointInKillBox({4.1f, 0.0f, 2.0f}));
    EXPECT_FALSE(pad->IsPointInKillBox({0.0f, 0.0f, 6.5f}));
    // A point exactly on a corner counts as inside.
    EXPECT_TRUE(pad->IsPointInKillBox({4.0f, 2.0f, 2.0f}));
    EXPECT_TRUE(pad->IsPointInKillBox({-3.0f, -1.0f, -1.5f}));

    // Without the extents the corners stay at zero and no point is inside.
    auto* plain = static_cast<VehicleCreationPad*>(Thing("plain_pad", 2, 3));
    plain->BuildKillBox();
    for (const Vector3d& corner : plain->GetKillBoxCorners()) {
        EXPECT_EQ(corner.x, 0.0f);
        EXPECT_EQ(corner.z, 0.0f);
    }
    // The origin coincides with the zero corners and is still outside, so an unbuilt box holds
    // nothing.
    EXPECT_FALSE(plain->IsPointInKillBox({0.0f, 0.0f, 0.0f}));
}

TEST_F(WarpgateTest, CarriedBallsAndARefusedVehicleStopTheWarp) {
    Warpgate* gate = Gate("gate", 1, 0);
    struct Carried {
        const char* type;
        int32_t expected;
    };
    const Carried carried[] = {
        {"llu", Warpgate::kWarpCarryingFlag},
        {"unit", Warpgate::kWarpCarryingMonolithUnit},
        {"module", Warpgate::kWarpAllowed},
    };
    uint16_t guid = 20;
    for (const Carried& c : carried) {
        auto* soldier = static_cast<Avatar*>(Thing("soldier", guid++, 0));
        soldier->PickUpBall(manager.Create(c.type, guid++));
        // Needed above all for the module: if the pick-up failed, the empty-handed soldier would
        // be allowed to warp and the check below would pass for the wrong reason.
        ASSERT_TRUE(soldier->HasCarriedBall()) << c.type;
        EXPECT_EQ(gate->CanWarp(soldier, 0.0f), c.expected) << c.type;
    }
    // The driver of a refused vehicle is refused for the vehicle.
    GameObject* tank = Thing("tank", 40, 0);
    GameObject* driver = Thing("soldier", 41, 0);
    tank->AddChild(driver, 0);
    // Makes the soldier the controller, so that kWarpNotController cannot be the answer. His own
    // type is allowed; the refusal comes from the tank's.
    tank->SetController(driver);
    EXPECT_EQ(gate->CanWarp(driver, 0.0f), Warpgate::kWarpRefusedType);
}

TEST_F(WarpgateTest, AMountedObjectIsTestedByItsVehiclesSphere) {
    Warpgate* gate = Gate("gate", 1, 3);
    // The near side of the sphere is at 150 - 60 = 90, inside the barrier of 100. At 170 it is at
    // 110, outside.
    GameObject* buggy = Thing("big_buggy", 10, 0, {150.0f, 0.0f, 0.0f});
    GameObject* soldier = Thing("soldier", 11, 0);
    buggy->AddChild(soldier, 0);
    soldier->SetPosition({});
    // The vehicle's radius (60) reaches into the barrier (100).
    EXPECT_TRUE(gate->IsObjectInBarrier(soldier, 0.0f, false));
    buggy->SetPosition({170.0f, 0.0f, 0.0f});
    soldier->SetPosition({});
    // The soldier himself is at the origin, deep inside, so only the vehicle's sphere can give
    // this answer. The margin of 50 is not added for a mounted object either, as 110 would be
    // within 150.
    EXPECT_FALSE(gate->IsObjectInBarrier(soldier, 50.0f, false));
    // On foot the soldier's own position counts, with no margin below 0.
    soldier->RemoveFromParent();
    soldier->SetPosition({100.0f, 0.0f, 0.0f});
    EXPECT_FALSE(gate->IsObjectInBarrier(soldier, -50.0f, false));
    EXPECT_TRUE(gate->IsObjectInBarrier(soldier, 0.5f, false));
    // A margin that swallows the whole radius leaves nothing inside.
    EXPECT_FALSE(gate->IsInBarrier({}, -100.0f, true));
    // The radius would be 100 - 250 = -150. It has to be refused by its sign, since squaring it
    // would make it look like 150.
    EXPECT_FALSE(gate->IsInBarrier({}, -250.0f, true));
}

TEST_F(WarpgateTest, RotatedPadTurnsItsKillBox) {
    auto* pad = static_cast<VehicleCreationPad*>(Thing("pad", 1, 3));
    pad->SetOrientation(0, 0, 4096);  // a quarter turn
    pad->BuildKillBox();
    const Vector3d& first = pad->GetKillBoxCorners()[0];
    // The quarter turn swaps the half widths 4 and 2. The absolute value leaves open which way the
    // corner went, and the tolerance allows for rounding in the rotation.
    EXPECT_NEAR(std::fabs(first.x), 2.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(first.y), 4.0f, 1e-4f);
    EXPECT_TRUE(pad->IsPointInKillBox({1.9f, 3.9f, 2.0f}));
    // Inside the box of an unturned pad, outside once it is turned.
    EXPECT_FALSE(pad->IsPointInKillBox({3.9f, 1.9f, 2.0f}));
    EXPECT_TRUE(pad->IsPointInKillBox({0.0f, 0.0f, 6.0f}));  // the top of the band
    EXPECT_FALSE(pad->IsPointInKillBox({0.0f, 0.0f, 6.01f}));

    // One extent is not enough to build a box.
    auto* half = static_cast<VehicleCreationPad*>(Thing("half_pad", 2, 3));
    half->BuildKillBox();
    // The record does give 8 for x, but without the y extent neither is kept.
    EXPECT_EQ(half->GetKillExtentX(), 0.0f);
    EXPECT_EQ(half->GetKillBoxCorners()[1].x, 0.0f);
    EXPECT_FALSE(half->IsPointInKillBox({}));
}

TEST_F(WarpgateTest, PadViewpointAndNumberTexts) {
    auto* pad = static_cast<VehicleCreationPad*>(Thing("view_pad", 1, 3));
    EXPECT_EQ(pad->GetCreationZOrientOffset(), 4096);
    // -45 degrees is -45 / 360 * 16384 = -2048. Being set, it wins over the creation turn of 4096
    // in the next check.
    EXPECT_EQ(pad->GetViewpointZRotation(), -2048);
    EXPECT_EQ(pad->GetViewpointRotation(), -2048);
    EXPECT_FLOAT_EQ(pad->GetViewpointPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(pad->GetViewpointPosition().y, -2.0f);
    EXPECT_FLOAT_EQ(pad->GetViewpointPosition().z, 3.0f);
    EXPECT_FLOAT_EQ(pad->GetCleanupRadiusXY(), 0.0f);  // "0x10" leads with 0

    struct Text {
        const char* text;
        float value;
    };
    // Leading blanks, a sign, a bare fraction and an exponent are accepted. Hexadecimal, "inf" and
    // "nan" are not, although std::strtod would take them: "0x10" stops after the 0 instead of
    // giving 16.
    const Text texts[] = {
        {"0x10", 0.0f}, {"  7.5", 7.5f},  {"+3", 3.0f},  {".5", 0.5f},     {"-.", 0.0f},
        {"abc", 0.0f},  {"12abc", 12.0f}, {"inf", 0.0f}, {"1e3", 1000.0f}, {"-0X1p4", 0.0f},
    };
    for (const Text& t : texts) {
        EXPECT_FLOAT_EQ(VehicleCreationPad::LeadingNumber(t.text), t.value) << t.text;
    }
}

}  // namespace objtest
