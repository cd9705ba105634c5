/*
 * Checks whom a warpgate lets through and which reason it gives for a refusal, the shape of its
 * barrier, and how a vehicle creation pad reads its keys and builds its kill box. The fixture
 * registers the records, and its helpers create objects with an empire and a position. The warp
 * test starts from an allowed case and changes one condition at a time, so the returned code shows
 * which rule was met first. Objects for that test start at the default position, which lies inside
 * the warp zone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "knobjects/shared/Avatar.h"
#include "knobjects/shared/GameObjectManager.h"
#include "knobjects/shared/Vehicle.h"
#include "knobjects/shared/VehicleCreationPad.h"
#include "knobjects/shared/Warpgate.h"
#include "knobjects/shared/support/ObjectTestFixture.h"

namespace objtest {

class WarpgateTest : public ObjectModelTest {
protected:
    // Some values sit at the edge of what is read: no_warp_type32 is one past the last number
    // taken, and "12.5 metres" and "none" are not plain numbers.
    WarpgateTest() {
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
            {"buggy", {{"type", "vehicle"}}},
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
            {"warp_zone", {{"type", "warp_zone"}}},
        });
    }
    // A new gate is inactive, and an inactive gate reports that before any other rule, so the
    // helper switches it on. The test of activity events calls Create directly to start from the
    // inactive state.
    Warpgate* Gate(const char* type, uint16_t guid, int32_t empire) {
        auto* gate = static_cast<Warpgate*>(manager.Create(type, guid));
        EXPECT_NE(gate, nullptr);
        gate->SetEmpire(empire);
        gate->SetWarpActive(true);
        return gate;
    }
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
    // Each object answers to exactly three ids: 0 and 47 are common to them, while 84, 81 and 85
    // belong to the gate, the pad and the zone. Running through the whole range also catches an id
    // accepted by mistake.
    for (uint32_t id = 0; id < 87; ++id) {
        EXPECT_EQ(gate->IsKindOf(id), id == 0 || id == 47 || id == 84) << id;
        EXPECT_EQ(pad->IsKindOf(id), id == 0 || id == 47 || id == 81) << id;
        EXPECT_EQ(zone->IsKindOf(id), id == 0 || id == 47 || id == 85) << id;
    }
}

TEST_F(WarpgateTest, RefusedTypesComeFromKeysUpToThirtyOne) {
    Warpgate* gate = Gate("gate", 1, 3);
    EXPECT_TRUE(gate->IsNoWarpType(InternName("tank")));
    EXPECT_TRUE(gate->IsNoWarpType(InternName("flag_carrier")));
    EXPECT_FALSE(gate->IsNoWarpType(InternName("buggy")));
    // The count shows that the entry numbered 32 was dropped, not stored in some other form.
    EXPECT_EQ(gate->GetNoWarpTypes().size(), 2u);
    EXPECT_TRUE(Gate("open_gate", 2, 3)->GetNoWarpTypes().empty());
}

TEST_F(WarpgateTest, CanWarpAnswersTheFirstFailingRule) {
    Warpgate* gate = Gate("gate", 1, 0);
    GameObject* soldier = Thing("soldier", 10, 0);
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpAllowed);
    EXPECT_EQ(gate->CanWarp(Thing("soldier", 11, 1), 0.0f), Warpgate::kWarpWrongEmpire);
    // This tank also belongs to the wrong empire, yet the type is reported, so the type is checked
    // before the empire.
    EXPECT_EQ(gate->CanWarp(Thing("tank", 12, 1), 0.0f), Warpgate::kWarpRefusedType);

    // The warp zone: the horizontal limit itself is inside.
    soldier->SetPosition({6.0f, 8.0f, 0.0f});
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpAllowed);
    // The distance is now sqrt(36 + 65.61), about 10.08. That is outside the radius of 10 but
    // inside once the second argument widens the zone by 0.5.
    soldier->SetPosition({6.0f, 8.1f, 0.0f});
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpOutsideZone);
    EXPECT_EQ(gate->CanWarp(soldier, 0.5f), Warpgate::kWarpAllowed);
    // Height has its own limit: the soldier is at the centre, but 21 exceeds warp_zone_height 20.
    soldier->SetPosition({0.0f, 0.0f, 21.0f});
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpOutsideZone);
    // Back to the default position, so that the zone no longer decides the answers below.
    soldier->SetPosition({});

    // A passenger who does not control the vehicle, then one who does but
    // travels with refused cargo.
    GameObject* buggy = Thing("buggy", 20, 0);
    buggy->AddChild(soldier, 0);
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpNotController);
    // Sitting in slot 0 gave no control here, so it is this call that changes the answer. The
    // buggy itself is not refused, because its key number 32 is not read.
    buggy->SetController(soldier);
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpAllowed);
    // The gate looks at what the vehicle carries: flag_carrier is listed under no_warp_type31 and
    // holds back a soldier who was allowed a moment ago.
    buggy->AddChild(Thing("flag_carrier", 21, 0), 5);
    EXPECT_EQ(gate->CanWarp(soldier, 0.0f), Warpgate::kWarpRefusedCargo);

    // An inactive gate answers before everything else.
    gate->SetWarpActive(false);
    // This tank breaks the type and the empire rule too, which proves that activity comes first.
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
    auto* gate = static_cast<Warpgate*>(manager.Create("gate", 1));
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->IsWarpActive());
    gate->SetWarpActive(true);
    gate->SetWarpActive(true);
    gate->SetWarpActive(false);
    // Of the three calls only off to on and on to off change anything, which makes two events.
    EXPECT_EQ(Client(gate)->Count(Warpgate_WarpActiveChanged), 2);
}

TEST_F(WarpgateTest, BarrierIsAStrictStretchedSphere) {
    Warpgate* gate = Gate("gate", 1, 3);
    EXPECT_TRUE(gate->IsInBarrier({99.9f, 0.0f, 0.0f}, 0.0f, false));
    // Unlike the limit of the warp zone, the barrier's own radius is already outside.
    EXPECT_FALSE(gate->IsInBarrier({100.0f, 0.0f, 0.0f}, 0.0f, false));
    // The aspect squeezes the height: 100 / 2 = 50, so 50 is out and 49 is in.
    EXPECT_FALSE(gate->IsInBarrier({0.0f, 0.0f, 50.0f}, 0.0f, false));  // aspect 2
    EXPECT_TRUE(gate->IsInBarrier({0.0f, 0.0f, 49.0f}, 0.0f, false));
    // The second argument widens the barrier, so 100 lies inside a radius of 101.
    EXPECT_TRUE(gate->IsInBarrier({100.0f, 0.0f, 0.0f}, 1.0f, false));
    gate->SetWarpActive(false);
    EXPECT_FALSE(gate->IsInBarrier({0.0f, 0.0f, 0.0f}, 0.0f, false));
    // Passing true as the last argument makes the check ignore that the gate is inactive.
    EXPECT_TRUE(gate->IsInBarrier({0.0f, 0.0f, 0.0f}, 0.0f, true));
    GameObject* soldier = Thing("soldier", 10, 0, {99.5f, 0.0f, 0.0f});
    // A negative margin does not shrink the barrier: 99.5 would lie outside 100 - 5 = 95, yet the
    // answer is yes.
    EXPECT_TRUE(gate->IsObjectInBarrier(soldier, -5.0f, true));
}

TEST_F(WarpgateTest, CreationPadReadsItsRawKeysAndKeepsDefaults) {
    auto* pad = static_cast<VehicleCreationPad*>(Thing("pad", 1, 3));
    // The key holds degrees and the getter gives angle units: 90 degrees become 4096, so a full
    // turn is 16384.
    EXPECT_EQ(pad->GetCreationZOrientOffset(), 4096);
    EXPECT_EQ(pad->GetViewpointRotation(), 4096);  // unset: the creation turn
    EXPECT_TRUE(pad->GetCleanupUpAndDown());
    EXPECT_FLOAT_EQ(pad->GetClearHeight(), 12.5f);
    // The key is present but "none" starts with no number, which reads as 0. The absent keys
    // checked next keep their built-in values.
    EXPECT_FLOAT_EQ(pad->GetAvatarQueueDistance(), 0.0f);
    EXPECT_FLOAT_EQ(pad->GetOpenDuration(), 3.0f);
    EXPECT_FLOAT_EQ(pad->GetCreationZOffset(), 2.0f);
    EXPECT_FLOAT_EQ(pad->GetViewpointPosition().x, -7.0f);
    // This getter reports the unset marker as it is, while GetViewpointRotation above replaces it
    // with the creation turn.
    EXPECT_EQ(pad->GetViewpointZRotation(), VehicleCreationPad::kUnsetRotation);
    EXPECT_FALSE(static_cast<VehicleCreationPad*>(Thing("plain_pad", 2, 3))->GetCleanupUpAndDown());
    // The longest numeric start counts, exponent included: "-2.5e1" gives -25 and the "x" is
    // ignored. Text without digits, even "nan", gives 0.
    EXPECT_FLOAT_EQ(VehicleCreationPad::LeadingNumber("-2.5e1x"), -25.0f);
    EXPECT_FLOAT_EQ(VehicleCreationPad::LeadingNumber("nan"), 0.0f);
    EXPECT_FLOAT_EQ(VehicleCreationPad::LeadingNumber(""), 0.0f);
}

TEST_F(WarpgateTest, KillBoxHoldsThePointsOverThePad) {
    auto* pad = static_cast<VehicleCreationPad*>(Thing("pad", 1, 3));
    pad->BuildKillBox();
    // The extents are full sizes centred on the pad, so 8 by 4 puts the corners at 4 and 2 on
    // either side.
    EXPECT_FLOAT_EQ(pad->GetKillBoxCorners()[0].x, -4.0f);
    EXPECT_FLOAT_EQ(pad->GetKillBoxCorners()[2].y, 2.0f);
    EXPECT_FLOAT_EQ(pad->GetKillBoxCorners()[1].z, 2.0f);
    EXPECT_TRUE(pad->IsPointInKillBox({3.9f, 1.9f, 2.0f}));
    EXPECT_FALSE(pad->IsPointInKillBox({4.1f, 0.0f, 2.0f}));
    // Height is judged around the corners' level of 2: 6.5 is 4.5 above it and fails, while -1.5
    // further down is 3.5 below it and passes.
    EXPECT_FALSE(pad->IsPointInKillBox({0.0f, 0.0f, 6.5f}));
    // A point exactly on the edge is inside.
    EXPECT_TRUE(pad->IsPointInKillBox({4.0f, 2.0f, 2.0f}));
    EXPECT_TRUE(pad->IsPointInKillBox({-3.0f, -1.0f, -1.5f}));

    // Without the extents the corners stay at zero and no point is inside.
    auto* plain = static_cast<VehicleCreationPad*>(Thing("plain_pad", 2, 3));
    plain->BuildKillBox();
    for (const Vector3d& corner : plain->GetKillBoxCorners()) {
        EXPECT_EQ(corner.x, 0.0f);
        EXPECT_EQ(corner.z, 0.0f);
    }
    // A box without size refuses even the point its corners share, although edges count as inside
    // for a real box.
    EXPECT_FALSE(plain->IsPointInKillBox({0.0f, 0.0f, 0.0f}));
}

}  // namespace objtest
