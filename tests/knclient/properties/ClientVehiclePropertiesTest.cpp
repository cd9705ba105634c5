/*
 * Checks how the client vehicle record turns flat key text into flags, numbered lists, sub-records
 * and values derived from others. A number inside a key selects a list entry or a wheel or deploy
 * record, which is made when first named, so the order and the numbering of keys shape the result.
 * Squares and reciprocals are stored beside or instead of the value given, and have to follow it
 * at each change. Getters that take an index answer with a neutral value when it is out of range.
 */
#include "knclient/properties/ClientVehicleProperties.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"

namespace proptest {
namespace {

class ClientVehiclePropertiesTest : public ::testing::Test, public RecordBuilder {};

TEST_F(ClientVehiclePropertiesTest, DefaultsOfAVehicleWithoutClientKeys) {
    auto v = Build<ClientVehicleProperties>("buggy", {{"type", "vehicle"}});
    ASSERT_NE(v, nullptr);
    // The full default mask is compared, so a change to one default flag or to a bit position
    // shows up here.
    EXPECT_EQ(v->vehicleFlags, 0x2FB20u);
    EXPECT_FLOAT_EQ(v->secondsToMaxWheel, 0.5f);
    // The reciprocal is stored with the time: 1 / 0.5 = 2.
    EXPECT_FLOAT_EQ(v->inverseSecondsToMaxWheel, 2.0f);
    // Angles are kept as whole numbers with 16,384 to the full turn. 30 degrees is 30 x 16384 /
    // 360 = 1365.33, stored as 1365, and the right limit is the same angle with a minus sign.
    EXPECT_EQ(v->maxSteeringWheelLeft[2], 1365);
    EXPECT_EQ(v->maxSteeringWheelRight[2], -1365);
    EXPECT_EQ(v->heavyMountString, N("hev"));
    EXPECT_EQ(v->hoverOscillationFrequency, 8192);
    // Highlight distances are stored squared, so 100 stands for a distance of 10 and 900 for 30.
    // Code that compares with these fields must square its own distance too.
    EXPECT_FLOAT_EQ(v->avatarMountZoneHighlightDistanceSquared, 100.0f);
    EXPECT_FLOAT_EQ(v->cargoMountZoneHighlightDistanceSquared, 900.0f);
    EXPECT_EQ(v->cloakMovementSpeedForMaxPenalty, (std::vector<float>{20.0f, 20.0f, 20.0f}));
    EXPECT_EQ(v->cloakPenaltiesAreAdditive, (std::vector<bool>{true, true, true}));
    EXPECT_FLOAT_EQ(v->GetCloakAlphaFadeMinRange(1), 900.0f);
    // The cloak lists hold three entries, so 3 is the first index past the end; it and -1 both
    // give 0.
    EXPECT_FLOAT_EQ(v->GetCloakAlphaFadeMaxRange(3), 0.0f);
    EXPECT_FLOAT_EQ(v->GetCloakAlphaFadeZoom(-1), 0.0f);
    EXPECT_EQ(v->GetAttachSequenceMeshName(-1), StringRef::EmptyName());
    EXPECT_FALSE(v->HasAttachSequence(0));
}

TEST_F(ClientVehiclePropertiesTest, WheelAndDeploySubRecordsByNumber) {
    auto v = Build<ClientVehicleProperties>("buggy", {{"wheel2_radius", "0.5"},
                                                      {"wheel1_radius", "0.25"},
                                                      {"wheel2_tread", "1"},
                                                      {"wheel3", "1"},
                                                      {"wheel3_", "1"},
                                                      {"deploy1_ischildobject", "true"},
                                                      {"physicsdeploy2_fixedphysicsname", "leg"},
                                                      {"deployable_interference_range", "30"}});
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->wheels.size(), 2u);
    // Wheels are kept in the order in which their keys first appear, not by number: wheel2 comes
    // first and takes index 0. Use FindWheel to reach a wheel by its number.
    EXPECT_EQ(v->wheels[0]->number, 2);
    EXPECT_EQ(v->wheels[1]->number, 1);
    EXPECT_FLOAT_EQ(v->wheels[0]->radius, 0.5f);
    EXPECT_EQ(v->wheels[0]->tread, 1);
    EXPECT_FLOAT_EQ(v->FindWheel(1)->radius, 0.25f);
    // Neither "wheel3" nor "wheel3_" names a subkey, so no wheel 3 is made.
    EXPECT_EQ(v->FindWheel(3), nullptr);
    // Only deploy1 counts here. deployable_interference_range begins with the same letters but has
    // no number, and physicsdeploy2 goes to a list of its own.
    ASSERT_EQ(v->deploys.size(), 1u);
    EXPECT_EQ(v->deploys[0]->number, 1);
    EXPECT_TRUE(v->deploys[0]->isChildObject);
    ASSERT_NE(v->FindPhysicsDeploy(2), nullptr);
    EXPECT_EQ(v->FindPhysicsDeploy(2)->fixedPhysicsName, N("leg"));
}

TEST_F(ClientVehiclePropertiesTest, ThrottleAndCriticalHealthLists) {
    auto v = Build<ClientVehicleProperties>("buggy", {{"throttlevalue3", "0.9"}});
    ASSERT_NE(v, nullptr);
    // Key numbers start at 1, so number 3 fills index 2 and the list grows to three entries, with
    // 0 in the gaps.
    EXPECT_EQ(v->throttleValues, (std::vector<float>{0.0f, 0.0f, 0.9f}));
    // The two throttle lists grow together. The time that belongs to a newly given value starts at
    // 1, while the gap entries stay 0.
    EXPECT_EQ(v->throttleTimes, (std::vector<float>{0.0f, 0.0f, 1.0f}));
    (void)v->SetProperty(N("secondstothrottle2"), "0.7");
    EXPECT_EQ(v->throttleTimes, (std::vector<float>{0.0f, 0.7f, 1.0f}));
    // Entry 2 already existed as a gap, so giving its time leaves its value at 0; the default of
    // 0.5 is only for an entry made by its time key.
    EXPECT_EQ(v->throttleValues, (std::vector<float>{0.0f, 0.0f, 0.9f}));
    (void)v->SetProperty(N("secondstothrottle5"), "fast");
    // The text "fast" is no number, yet the entry is made: its time reads as 0 and its value gets
    // the default of 0.5.
    EXPECT_EQ(v->throttleTimes.size(), 5u);
    EXPECT_FLOAT_EQ(v->throttleTimes[4], 0.0f);
    EXPECT_FLOAT_EQ(v->throttleValues[4], 0.5f);
    (void)v->SetProperty(N("criticalhealthvalue_randomperiod2"), "5");
    EXPECT_EQ(v->criticalHealthRandomPeriods, (std::vector<float>{0.0f, 5.0f}));
    // Unlike the throttle lists, the critical health lists grow separately.
    EXPECT_TRUE(v->criticalHealthRandomVariances.empty());
    // Numbers 0, missing and 4,096 and up name no entry.
    for (const char* key : {"throttlevalue0", "throttlevalue", "secondstothrottle4096",
                            "criticalhealthvalue_randomvariance0"}) {
        (void)v->SetProperty(N(key), "1");
    }
    EXPECT_EQ(v->throttleValues.size(), 5u);
    EXPECT_TRUE(v->criticalHealthRandomVariances.empty());
    // Four refused keys leave a single message with this text.
    EXPECT_EQ(logs.log->CountContaining("not numbered"), 1);
}

TEST_F(ClientVehiclePropertiesTest, CloakListsHoldThreeEntries) {
    struct Case {
        const char* text;
        std::vector<float> entries;
    };
    // A short list is filled up with its last number, so "0.1 0.2" becomes 0.1, 0.2, 0.2. A fourth
    // number is dropped, and text without a number gives the fallback of 0.2 in each entry.
    const Case cases[] = {{"0.3", {0.3f, 0.3f, 0.3f}},
                          {"0.1 0.2", {0.1f, 0.2f, 0.2f}},
                          {"0.1 0.2 0.3 0.4", {0.1f, 0.2f, 0.3f}},
                          {"none", {0.2f, 0.2f, 0.2f}}};
    int n = 0;
    for (const Case& c : cases) {
        auto v = Build<ClientVehicleProperties>("cloak" + std::to_string(n++),
                                                {{"cloak_movement_penaltypct", c.text}});
        EXPECT_EQ(v->cloakMovementPenaltyPct, c.entries) << c.text;
    }
    auto v = Build<ClientVehicleProperties>(
        "cloaky",
        {{"cloak_movement_speedformaxpenalty", ""}, {"cloak_penalitesareadditive", "false true"}});
    // An empty value differs from a missing key: it fills the list with 8, while a record without
    // the key holds 20.
    EXPECT_EQ(v->cloakMovementSpeedForMaxPenalty, (std::vector<float>{8.0f, 8.0f, 8.0f}));
    EXPECT_EQ(v->cloakPenaltiesAreAdditive, (std::vector<bool>{false, true, true}));
    (void)v->SetProperty(N("cloak_penalitesareadditive"), "false true false true");
    EXPECT_EQ(v->cloakPenaltiesAreAdditive, (std::vector<bool>{false, true, false}));
}

TEST_F(ClientVehiclePropertiesTest, ScalarsFlagsAndLists) {
    auto v = Build<ClientVehicleProperties>("tank", {{"secondstomaxwheel", "0"},
                                                     {"istreaded", "true"},
                                                     {"check_invalid_terrain", "0"},
                                                     {"avatar_mount_zone_highlight_distance", "4"},
                                                     {"attach_sequence_mesh_name", "gun turret"},
                                                     {"maxsteeringwheel_left", "0 0 45"},
                                                     {"engineidlename", "idle.wav"},
                                                     {"sound_enginefadeintime", "700"},
                                                     {"soundkey_deploy", "deploy.wav 0.6 40"},
                                                     {"maxhealth", "1200"}});
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->secondsToMaxWheel, 0.0f);
    // A time of 0 has no reciprocal, so a large finite 10000 is stored in place of an infinity.
    EXPECT_FLOAT_EQ(v->inverseSecondsToMaxWheel, 10000.0f);
    EXPECT_TRUE(v->TestVehicleFlag(ClientVehicleProperties::kIsTreaded));
    EXPECT_FALSE(v->TestVehicleFlag(ClientVehicleProperties::kCheckInvalidTerrain));
    EXPECT_FLOAT_EQ(v->avatarMountZoneHighlightDistanceSquared, 16.0f);
    EXPECT_EQ(v->attachSequenceMeshNames, (std::vector<StringRef>{N("gun"), N("turret")}));
    // Given again, the key replaces the list.
    (void)v->SetProperty(N("attach_sequence_mesh_name"), "hatch");
    EXPECT_EQ(v->attachSequenceMeshNames, (std::vector<StringRef>{N("hatch")}));
    EXPECT_TRUE(v->HasAttachSequence(0));
    EXPECT_EQ(v->GetAttachSequenceMeshName(0), N("hatch"));
    EXPECT_EQ(v->GetAttachSequenceMeshName(1), StringRef::EmptyName());
    // 45 degrees is an eighth of a turn: 16384 / 8 = 2048.
    EXPECT_EQ(v->maxSteeringWheelLeft[2], 2048);
    EXPECT_EQ(v->engineIdleName, N("idle.wav"));
    EXPECT_EQ(v->engineFadeInTime, 700u);
    EXPECT_EQ(v->GetDeploySound().name, N("deploy.wav"));
    // The deploy key's 0.6 must not reach the undeploy sound, which keeps its own default.
    EXPECT_FLOAT_EQ(v->GetUndeploySound().first, 0.5f);
    EXPECT_FLOAT_EQ(v->maxHealth, 1200.0f);
}

}  // namespace
}  // namespace proptest
