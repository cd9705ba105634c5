// An automatic turret: who walks into its range becomes its target, and the
// auto-targeting state takes the turret type's autofire tuning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "ClientVehicleTestSupport.h"
#include "game_engine/Engine3d.h"
#include "game_engine/SearchListener.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/GameObjectStateAutoTargeting.h"
#include "samplecontent/SampleContent.h"

namespace {

// Builds on the shared vehicle records and adds three turret types: a fully tuned one, one that
// lacks its accuracy, and the sample content's own. The fixture below takes the list once, so each
// test picks its turret by type name.
std::vector<gametest::ObjectRecord> AutofireRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    // The value is an ordered list of key and value pairs, and the order matters here: the
    // accuracy has to stay last, because the second turret is made by dropping the last pair. A
    // key added after it would be dropped in its place. The fractional durations 99.6 and 300.4
    // are there to show how they become whole milliseconds.
    const gametest::ObjectRecord::second_type turret = {{"type", "vehicle"},
                                                        {"meshsequence", "tank_mesh"},
                                                        {"maxhealth", "500"},
                                                        {"autofire_targeting_range", "40"},
                                                        {"autofire_turnrate", "12.5"},
                                                        {"autofire_charge_duration", "99.6"},
                                                        {"autofire_shooting_duration", "700"},
                                                        {"autofire_orientation_duration", "300.4"},
                                                        {"autofire_shooting_rate", "125"},
                                                        {"autofire_turnrate_shooting", "80"},
                                                        {"autofire_damage_duration", "2000"},
                                                        {"autofire_accuracy", "0.75"}};
    records.push_back({"sentry_gun", turret});
    // The same without an accuracy: the rest is still taken.
    auto vague = turret;
    vague.pop_back();
    records.push_back({"vague_sentry_gun", vague});
    // The sample content's turret, drawn with the fixture's mesh.
    auto sample = samplecontent::TurretRecordKeys();
    // The pairs are bound by reference so that the new mesh name lands in the local copy. Only
    // that one key changes; the range and tuning stay as the sample content gives them.
    for (auto& [key, value] : sample) {
        if (key == "meshsequence") {
            value = "tank_mesh";
        }
    }
    records.push_back({samplecontent::kTurretType, sample});
    return records;
}

class ClientVehicleAutofireTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleAutofireTest() : MapObjectFixture(AutofireRecords()) {}

    // Makes the shared object at (100, 100, 0), activates it and returns its client side. The
    // result is null when creation fails or when the client object is not a ClientVehicle, so
    // callers assert on it before use.
    ClientVehicle* MakeTurret(const char* type, uint16_t guid) {
        GameObject* shared = Make(type, guid, Vector3d(100, 100, 0));
        EXPECT_NE(shared, nullptr);
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        return dynamic_cast<ClientVehicle*>(Client(shared));
    }
    // Soldiers stand at (110, 100, 0), 10 units from the turret and so well within the 40 of
    // sentry_gun. Their position never changes: entering and leaving is played by messages, not by
    // movement.
    ClientGameObject* MakeSoldier(uint16_t guid) {
        GameObject* shared = Make("avatar", guid, Vector3d(110, 100, 0));
        EXPECT_NE(shared, nullptr);
        shared->SetActive(true);
        return Client(shared);
    }
};

TEST_F(ClientVehicleAutofireTest, ObjectsEnteringAndLeavingTheRangeAreTakenAndDroppedAsTarget) {
    ClientVehicle* turret = MakeTurret("sentry_gun", 40);
    ASSERT_NE(turret, nullptr);
    ClientGameObject* soldier = MakeSoldier(41);
    ClientGameObject* stranger = MakeSoldier(42);
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(stranger, nullptr);
    // A force field id of its own puts this soldier in another zone than the turret, which is what
    // makes the turret refuse guid 42 in the rows below.
    stranger->SetForceFieldId(3);
    GameObject& shared = *turret->GetGameObject();
    // The rows run in order on one turret, and each expected target builds on what the row before
    // left. The "back in" rows restore 41 so that the next refusal is visible: with 41 held, guid
    // 42 entering gives 0, so a refused entrant clears the current target instead of leaving it.
    // Someone else leaving, or an unknown message, keeps 41.
    const struct {
        const char* what;
        int32_t message;
        int32_t guid;
        int32_t target;
    } rows[] = {
        {"a soldier enters", KorvaneSearch::kObjectEntered, 41, 41},
        {"another leaves", KorvaneSearch::kObjectLeft, 42, 41},
        {"the target leaves", KorvaneSearch::kObjectLeft, 41, 0},
        {"the turret itself", KorvaneSearch::kObjectEntered, 40, 0},
        {"no object", KorvaneSearch::kObjectEntered, 0, 0},
        {"back in", KorvaneSearch::kObjectEntered, 41, 41},
        {"one of another zone", KorvaneSearch::kObjectEntered, 42, 0},
        {"back in again", KorvaneSearch::kObjectEntered, 41, 41},
        {"an unknown guid", KorvaneSearch::kObjectEntered, 999, 0},
        {"back in once more", KorvaneSearch::kObjectEntered, 41, 41},
        {"a message it does not know", KorvaneSearch::kNewObject, 42, 41},
    };
    for (const auto& row : rows) {
        // The handler answers 0 whether it acts on the message or ignores it, so the target guid
        // is the only sign of what it did.
        EXPECT_EQ(turret->OnSpherePackMessage(row.message, 0, row.guid), 0) << row.what;
        EXPECT_EQ(shared.GetAutoTargetGuid(), row.target) << row.what;
    }
    // A turret that reaches every zone takes the stranger.
    turret->SetFlag2Bit5(true);
    // Guid 42 was refused in the rows above; with the flag set the same guid replaces 41, which
    // the last row left as target.
    turret->SetAutofireTarget(42);
    EXPECT_EQ(shared.GetAutoTargetGuid(), 42);
}

TEST_F(ClientVehicleAutofireTest, TheTurretListensToItsRangeThroughTheEngine) {
    ClientVehicle* turret = MakeTurret("sentry_gun", 40);
    ASSERT_NE(turret, nullptr);
    ASSERT_FALSE(turret->GetSpherePack().IsNull());
    const engine3d::SearchListener* listener = Engine().FindSearchListener(turret);
    ASSERT_NE(listener, nullptr);
    // The radius is the record's autofire_targeting_range of "40", read as a float.
    EXPECT_EQ(listener->rangeRadius, 40.0f);
    // A vehicle without an autofire range only registers.
    GameObject* buggy = Make("buggy", 43);
    ASSERT_NE(buggy, nullptr);
    buggy->SetActive(true);
    const engine3d::SearchListener* quiet = Engine().FindSearchListener(Client(buggy));
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(quiet->rangeRadius, 0.0f);
    // What the engine hears arrives as the turret's message.
    ASSERT_NE(MakeSoldier(41), nullptr);
    engine3d::SpherePackInfo info;
    info.guid = 41;
    // The lookup returns a pointer to const, so the cast lets the test play the engine's part. The
    // soldier must already exist, since a guid that resolves to no object would leave the turret
    // without a target.
    const_cast<engine3d::SearchListener*>(listener)->Receive(engine3d::searchcode::kEntered, &info,
                                                             0);
    EXPECT_EQ(turret->GetGameObject()->GetAutoTargetGuid(), 41);
}

TEST_F(ClientVehicleAutofireTest, ANewTargetStateTakesTheTypesAutofireTuning) {
    ClientVehicle* turret = MakeTurret("sentry_gun", 40);
    ASSERT_NE(turret, nullptr);
    EXPECT_FALSE(turret->ReadResourceTuning()) << "no auto-targeting state yet";
    ASSERT_NE(MakeSoldier(41), nullptr);
    // Taking a target is what creates the auto-targeting state. The values checked below are read
    // before any further call to ReadResourceTuning, so they show that the new state was tuned on
    // its own.
    turret->SetAutofireTarget(41);
    const auto* state = static_cast<const GameObjectStateAutoTargeting*>(
        turret->GetGameObject()->GetStates().FindState(GameObjectState::kAutoTargeting));
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->GetTurnRate(), 12.5f);
    // 99.6 becomes 99, where rounding would give 100. The 300.4 below becomes 300 either way, so
    // this is the line that tells the two apart.
    EXPECT_EQ(state->GetChargeMs(), 99u) << "truncated";
    EXPECT_EQ(state->GetShootingMs(), 700u);
    EXPECT_EQ(state->GetOrientationMs(), 300u);
    EXPECT_EQ(state->GetShotIntervalMs(), 125u);
    EXPECT_FLOAT_EQ(state->GetTurnRateShooting(), 80.0f);
    // The rest time comes from the autofire_damage_duration key, not from a key named after
    // resting.
    EXPECT_EQ(state->GetRestMs(), 2000u);
    EXPECT_FLOAT_EQ(state->GetAccuracy(), 0.75f);
    EXPECT_TRUE(turret->ReadResourceTuning());

    ClientVehicle* vague = MakeTurret("vague_sentry_gun", 44);
    ASSERT_NE(vague, nullptr);
    vague->SetAutofireTarget(41);
    const auto* vagueState = static_cast<const GameObjectStateAutoTargeting*>(
        vague->GetGameObject()->GetStates().FindState(GameObjectState::kAutoTargeting));
    ASSERT_NE(vagueState, nullptr);
    EXPECT_EQ(vagueState->GetShootingMs(), 700u);
    // False therefore does not mean that nothing was applied: the shooting time of 700 was taken
    // although the read as a whole reports failure.
    EXPECT_FALSE(vague->ReadResourceTuning()) << "no accuracy given";
}

// The sample turret the world script sets up: it hears its range through
// the engine, takes a soldier who walks in and turns by its record's tuning.
TEST_F(ClientVehicleAutofireTest, TheSampleTurretTakesASoldierWhoWalksIntoItsRange) {
    ClientVehicle* turret = MakeTurret(samplecontent::kTurretType, 40);
    ASSERT_NE(turret, nullptr);
    const engine3d::SearchListener* listener = Engine().FindSearchListener(turret);
    ASSERT_NE(listener, nullptr);
    // The range is compared with the sample content's constant, but the tuning below is checked
    // against literal numbers, which must be changed together with the sample record.
    EXPECT_EQ(listener->rangeRadius, samplecontent::kTurretRange);
    ASSERT_NE(MakeSoldier(41), nullptr);
    engine3d::SpherePackInfo info;
    info.guid = 41;
    const_cast<engine3d::SearchListener*>(listener)->Receive(engine3d::searchcode::kEntered, &info,
                                                             0);
    GameObject& shared = *turret->GetGameObject();
    EXPECT_EQ(shared.GetAutoTargetGuid(), 41);
    const auto* state = static_cast<const GameObjectStateAutoTargeting*>(
        shared.GetStates().FindState(GameObjectState::kAutoTargeting));
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->GetTurnRate(), 90.0f);
    EXPECT_FLOAT_EQ(state->GetTurnRateShooting(), 45.0f);
    EXPECT_EQ(state->GetChargeMs(), 500u);
    EXPECT_EQ(state->GetShotIntervalMs(), 200u);
    EXPECT_FLOAT_EQ(state->GetAccuracy(), 0.8f);
    // The same info, still naming guid 41, now reports the soldier leaving, and the target falls
    // back to 0.
    const_cast<engine3d::SearchListener*>(listener)->Receive(engine3d::searchcode::kLeft, &info, 0);
    EXPECT_EQ(shared.GetAutoTargetGuid(), 0);
}

}  // namespace
