// The vehicle's small answers: a pad it came from is let go once it has
// driven clear on its own, a deployed vehicle refuses to move, and a wreck
// shows no name tag.
#include <gtest/gtest.h>

#include <vector>

#include "ClientVehicleTestSupport.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/vehicles/VehicleValueSteps.h"
#include "knobjects/shared/registry/GameObjectState.h"

namespace {

// Builds vehicles from a small table of records and checks the answers they give about themselves,
// then checks the value-stepping helpers as plain functions. The records made here extend the
// shared vehicle records and reach every fixture test through the fixture's constructor, so a
// vehicle can be made only under a name found in one of those two sets. Each test then changes one
// piece of state at a time, such as parent, position, health, deploy state or hack, and asks
// again, so the order of the steps inside a test matters. The last test needs no fixture because
// the helpers work only on the values passed in.
std::vector<gametest::ObjectRecord> PadRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"query_pad", {{"type", "vehicle_creation_pad"}}});
    // One record serves both halves of its test: the deploy key lets the vehicle refuse to move,
    // and the name key gives it a tag that its wreck can then lose.
    records.push_back({"query_deployer",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"canvehiclebedeployed", "true"},
                        {"namevisiblebynamedisplaymanager", "true"},
                        {"deploy1_rotbonename", "Bip01_Spine"},
                        {"deploy1_rotmaxangle", "90 0 0"}}});
    records.push_back({"query_tagged",
                       {{"type", "vehicle"},
                        {"namefloatposition", "1 2 4.5"},
                        {"passengerfloatyoffset", "-0.75"}}});
    // These records are identical except for their names, so the kind tests can tell the vehicles
    // apart only by the record's name. The spitfire_cloaked and buggy rows of that test rely on
    // the shared records instead.
    for (const char* kind : {"ams", "lightning", "manned_turret", "flail", "spitfire_turret"}) {
        records.push_back({kind, {{"type", "vehicle"}}});
    }
    return records;
}

class ClientVehicleQueriesTest : public vehicletest::ClientVehicleFixture {
protected:
    ClientVehicleQueriesTest() : ClientVehicleFixture(PadRecords()) {}
};

// Three things hold the pad's guid in turn: being its child, standing within its reach, and a
// forced throttle. The test removes them one by one, so each check that still reads 400 has a
// single new reason to do so.
TEST_F(ClientVehicleQueriesTest, APadIsLetGoOnlyOnceTheVehicleDroveClearOnItsOwn) {
    GameObject* pad = Make("query_pad", 400, Vector3d(50, 50, 0));
    ASSERT_NE(pad, nullptr);
    ClientVehicle* buggy = MakeVehicle("buggy", 401, Vector3d(50, 50, 0));
    ASSERT_NE(buggy, nullptr);
    GameObject* shared = buggy->GetGameObject();
    ASSERT_TRUE(shared->SetParent(pad, 0));
    EXPECT_EQ(buggy->GetCreationPadGuid(), 400);
    buggy->UpdateCreationPadRelease();
    EXPECT_EQ(buggy->GetCreationPadGuid(), 400) << "still on the pad";

    (void)shared->SetParent(nullptr, 0);
    shared->SetPosition(Vector3d(50, 50, 0));
    buggy->UpdateCreationPadRelease();
    EXPECT_EQ(buggy->GetCreationPadGuid(), 400) << "off it but within its reach";

    // Thirty units beyond the pad's radius rules out distance, which leaves the forced throttle as
    // the only thing still holding the pad.
    shared->SetPosition(Vector3d(50 + pad->GetRadius() + 30.0f, 50, 0));
    buggy->GetStateBits().Set(ClientVehicle::kThrottleForced);
    buggy->UpdateCreationPadRelease();
    EXPECT_EQ(buggy->GetCreationPadGuid(), 400) << "the bay still drives it";
    // The release is not called directly this time: the guid dropping to 0 shows that the
    // vehicle's ordinary Update runs it.
    buggy->GetStateBits().Clear(ClientVehicle::kThrottleForced);
    (void)buggy->Update(0.01f);
    EXPECT_EQ(buggy->GetCreationPadGuid(), 0) << "the frame lets the pad go";
}

TEST_F(ClientVehicleQueriesTest, ADeployedVehicleRefusesToMoveAndAWreckHasNoNameTag) {
    ClientVehicle* deployer = MakeVehicle("query_deployer", 402);
    ASSERT_NE(deployer, nullptr);
    EXPECT_TRUE(deployer->GetDeploy().CheckDeployedMove());
    // An allowed move must post nothing, so the single message counted below can only come from
    // the refusal.
    EXPECT_TRUE(host.centerMessages.empty());
    deployer->GetVehicle()->SetDeployState(3);
    EXPECT_FALSE(deployer->GetDeploy().CheckDeployedMove());
    ASSERT_EQ(host.centerMessages.size(), 1u);
    // A search from the end limited to position 0 is a starts-with test; whatever follows the bar
    // is left unchecked.
    EXPECT_EQ(host.centerMessages[0].rfind("@AMSDeployedCannotMove|", 0), 0u);

    deployer->GetGameObject()->SetHealth(500.0f);
    EXPECT_TRUE(deployer->IsNameVisible());
    deployer->GetGameObject()->SetHealth(0.0f);
    EXPECT_FALSE(deployer->IsNameVisible()) << "a wreck";
    ClientVehicle* buggy = MakeVehicle("buggy", 403);
    ASSERT_NE(buggy, nullptr);
    EXPECT_FALSE(buggy->IsNameVisible()) << "a type without a tag";
}

// Each kind test answers for its own kind codes only.
TEST_F(ClientVehicleQueriesTest, KindTestsAnswerForTheirKindsOnly) {
    struct KindCase {
        const char* type;
        bool ams, lightning, turret, flail, spitfire, cloakedSpitfire;
    };
    const KindCase cases[] = {
        {"ams", true, false, false, false, false, false},
        {"lightning", false, true, false, false, false, false},
        {"manned_turret", false, false, true, false, false, false},
        {"flail", false, false, false, true, false, false},
        {"spitfire_turret", false, false, false, false, true, false},
        {"spitfire_cloaked", false, false, false, false, true, true},
        {"buggy", false, false, false, false, false, false},
    };
    // All seven vehicles exist side by side, so each row takes its own guid, 420 to 426.
    uint16_t guid = 420;
    for (const KindCase& c : cases) {
        ClientVehicle* vehicle = MakeVehicle(c.type, guid++);
        ASSERT_NE(vehicle, nullptr) << c.type;
        EXPECT_EQ(vehicle->IsVehicleKind0(), c.ams) << c.type;
        EXPECT_EQ(vehicle->IsVehicleKind7(), c.lightning) << c.type;
        EXPECT_EQ(vehicle->IsVehicleKind9(), c.turret) << c.type;
        // The cloaked row is the one that answers yes twice: it counts as a spitfire here and also
        // has a kind test to itself.
        EXPECT_EQ(vehicle->IsVehicleKind24(), c.flail) << c.type;
        EXPECT_EQ(vehicle->IsSpitfireKind(), c.spitfire) << c.type;
        EXPECT_EQ(vehicle->IsVehicleKind38(), c.cloakedSpitfire) << c.type;
    }
}

// The session's name display asks the vehicle where its tag floats; the
// type says, and a record without the keys uses their defaults.
TEST_F(ClientVehicleQueriesTest, TheNameTagFloatsAtTheTypesOffsetAndTheControlVirusIsSeen) {
    ClientVehicle* tagged = MakeVehicle("query_tagged", 440);
    ClientVehicle* buggy = MakeVehicle("buggy", 441);
    ASSERT_TRUE(tagged && buggy);
    std::unique_ptr<ClientObjectLink> link = MakeClientObjectLink();
    Vector3d offset;
    ASSERT_TRUE(link->ObjectOf(*tagged->GetGameObject()).GetNameTagOffset(offset));
    EXPECT_EQ(offset, Vector3d(1.0f, 2.0f, 4.5f));
    EXPECT_FLOAT_EQ(tagged->GetPassengerFloatOffset(), -0.75f);
    // The same variable is reused, so this call must write all three components; a leftover 1 or 2
    // from the tagged vehicle would fail the comparison.
    ASSERT_TRUE(link->ObjectOf(*buggy->GetGameObject()).GetNameTagOffset(offset));
    EXPECT_EQ(offset, Vector3d(0.0f, 0.0f, 3.0f));
    EXPECT_FLOAT_EQ(buggy->GetPassengerFloatOffset(), -0.5f);

    EXPECT_FALSE(buggy->IsControlVirusActive());
    buggy->GetGameObject()->SetHacked(1, nullptr, -1.0f, 0, 3);
    EXPECT_FALSE(buggy->IsControlVirusActive()) << "another hack";
    // The first hack is removed so that the second starts from a clean state. The two calls differ
    // only in their last argument, and 6 is the value that counts as the control virus.
    buggy->GetGameObject()->GetStates().RemoveState(GameObjectState::kHacked);
    buggy->GetGameObject()->SetHacked(1, nullptr, -1.0f, 0, 6);
    EXPECT_TRUE(buggy->IsControlVirusActive());
}

// The stepping helpers: a step toward a target never passes it, and an
// addition held at a floor or ceiling says so.
TEST(ClientVehicleValueSteps, StepsStopAtTheirTargetsFloorsAndCeilings) {
    struct IntCase {
        int32_t value, step, target, expected, answer;
    };
    // The answer is the step before it is held at the target: 20 plus 10 answers 30 while the
    // value stops at 25. A value already on its target steps downward, so 25 answers 15 and stays
    // 25.
    const IntCase approaches[] = {
        {0, 10, 25, 10, 10},  {20, 10, 25, 25, 30}, {30, 10, 25, 25, 20},
        {-5, 3, -20, -8, -8}, {25, 10, 25, 25, 15},
    };
    for (const IntCase& c : approaches) {
        int32_t value = c.value;
        EXPECT_EQ(valuestep::ApproachInt(value, c.step, c.target), c.answer) << c.value;
        EXPECT_EQ(value, c.expected) << c.value;
    }

    valuestep::SteppedFloat record;
    record.value = 0.0f;
    // Starting at -1, which is none of the targets used, shows that the field is written only on
    // arrival: 0.75 leaves it alone, then 1.5 is held at 1.0 and records 1.0.
    record.reached = -1.0f;
    valuestep::ApproachFloat(record, 0.75f, 1.0f);
    EXPECT_FLOAT_EQ(record.value, 0.75f);
    EXPECT_FLOAT_EQ(record.reached, -1.0f) << "not there yet";
    valuestep::ApproachFloat(record, 0.75f, 1.0f);
    EXPECT_FLOAT_EQ(record.value, 1.0f);
    EXPECT_FLOAT_EQ(record.reached, 1.0f);
    valuestep::ApproachFloat(record, 0.25f, 0.0f);
    EXPECT_FLOAT_EQ(record.value, 0.75f);

    struct LimitCase {
        bool floor;
        float value, delta, limit, expected;
        bool held;
    };
    // The delta is signed in both directions: 5 - 8 gives -3, held at the floor 0, and 5 + 8 gives
    // 13, held at the ceiling 10.
    const LimitCase limits[] = {
        {true, 5.0f, -3.0f, 0.0f, 2.0f, false},
        {true, 5.0f, -8.0f, 0.0f, 0.0f, true},
        {false, 5.0f, 3.0f, 10.0f, 8.0f, false},
        {false, 5.0f, 8.0f, 10.0f, 10.0f, true},
    };
    for (const LimitCase& c : limits) {
        float value = c.value;
        // Every number in the table is whole, so the casts lose nothing and the integer helpers
        // must match the float ones row for row.
        auto whole = static_cast<int32_t>(c.value);
        const bool held = c.floor ? valuestep::AddWithFloor(value, c.delta, c.limit)
                                  : valuestep::AddWithCeiling(value, c.delta, c.limit);
        const bool heldInt =
            c.floor ? valuestep::AddWithFloorInt(whole, static_cast<int32_t>(c.delta),
                                                 static_cast<int32_t>(c.limit))
                    : valuestep::AddWithCeilingInt(whole, static_cast<int32_t>(c.delta),
                                                   static_cast<int32_t>(c.limit));
        EXPECT_FLOAT_EQ(value, c.expected) << c.delta;
        EXPECT_EQ(held, c.held) << c.delta;
        EXPECT_EQ(whole, static_cast<int32_t>(c.expected)) << c.delta;
        EXPECT_EQ(heldInt, c.held) << c.delta;
    }
}

}  // namespace
