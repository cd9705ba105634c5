// The aircraft and battle frame records over the vehicle record.
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "core/math/CRandom.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"

namespace proptest {
namespace {

// Checks aircraft and battle frame records for their defaults, their limits and the way malformed
// values are handled, both through Build and through later SetProperty calls on a finished record.
// Frame tables are vectors filled by keys that end in an index, and accessors answer for indexes
// beyond the end, so callers need not check the size first. Angles use 16384 units to a full turn.
// The stride sound test seeds the global CRandom and follows it with a local copy.
class ClientFlightFramePropertiesTest : public ::testing::Test, public RecordBuilder {};

TEST_F(ClientFlightFramePropertiesTest, AnAircraftWithoutFlightKeys) {
    auto f = Build<ClientFlightVehicleProperties>("jet", {{"type", "flightvehicle"}});
    ASSERT_NE(f, nullptr);
    // 0x6C2 has bits 1, 6, 7, 9 and 10 set, so an aircraft starts with several flags on, and a key
    // with "false" is needed to clear them.
    EXPECT_EQ(f->flightFlags, 0x6C2u);
    EXPECT_FLOAT_EQ(f->minHeight, 20.0f);
    EXPECT_FLOAT_EQ(f->maxHeight, 120.0f);
    // -1 marks that no alternate dismount point is set, leaving 0 free as a real id.
    EXPECT_EQ(f->alternateDismountMpId, -1);
    EXPECT_EQ(f->alternateDismountMzId, -1);
    EXPECT_FLOAT_EQ(f->xOffsets[0], 1.0f);
    EXPECT_FLOAT_EQ(f->xOffsets[1], -1.0f);
    // 2048 is 45 degrees, an eighth of a full turn.
    EXPECT_EQ(f->waterMaxEntryAngleY, 2048);
    const SoundEntry& takeoff = f->GetTakeoffSound();
    EXPECT_EQ(takeoff.name, StringRef::EmptyName());
    EXPECT_FLOAT_EQ(takeoff.first, 0.5f);
    EXPECT_FLOAT_EQ(takeoff.second, 30.0f);
}

TEST_F(ClientFlightFramePropertiesTest, FlightKeys) {
    auto f =
        Build<ClientFlightVehicleProperties>("jet", {{"flightsecondstomaxelevate", "0"},
                                                     {"flightsecondstozerodescent", "-1"},
                                                     {"flightsecondstomaxdescent", "2"},
                                                     {"xoffsets", "3 4 5"},
                                                     {"flight_cargo_offset", "1 2 3"},
                                                     {"flight_cargo_dimensions", "1 2"},
                                                     {"flight_skid_positions", "1 2 3 4 5 6 7"},
                                                     {"flightrender", "no"},
                                                     {"flightcanelevate", "true"},
                                                     {"flightwatermaxentryangle_y", "90"},
                                                     {"sound_afterburner_fadeintime_ms", "250"},
                                                     {"flighttailbonename", "tail"},
                                                     {"maxforward", "120"}});
    ASSERT_NE(f, nullptr);
    // Zero and negative times are raised to 0.001, so these durations stay positive and a later
    // division by them cannot be by zero. The 2 given for the descent is above the minimum and
    // passes unchanged.
    EXPECT_FLOAT_EQ(f->secondsToMaxElevate, 0.001f);
    EXPECT_FLOAT_EQ(f->secondsToZeroDescent, 0.001f);
    EXPECT_FLOAT_EQ(f->secondsToMaxDescent, 2.0f);
    EXPECT_FLOAT_EQ(f->xOffsets[0], 1.0f);  // three numbers: unchanged
    EXPECT_FLOAT_EQ(f->cargoOffset[2], 3.0f);
    // Two numbers are not enough for a three-part dimension, so even the first part stays 0;
    // nothing is stored piecemeal.
    EXPECT_FLOAT_EQ(f->cargoDimensions[0], 0.0f);
    // Skid positions are read in threes. Seven numbers give two positions, 1 2 3 and 4 5 6, and
    // the leftover 7 is dropped.
    ASSERT_EQ(f->skidPositions.size(), 2u);
    EXPECT_FLOAT_EQ(f->skidPositions[1][2], 6.0f);
    // "no" is not a boolean word, so the render flag keeps its default, which is on.
    EXPECT_TRUE(f->TestFlightFlag(ClientFlightVehicleProperties::kRender));
    EXPECT_TRUE(f->TestFlightFlag(ClientFlightVehicleProperties::kCanElevate));
    EXPECT_EQ(f->waterMaxEntryAngleY, 4096);
    EXPECT_EQ(f->soundAfterburnerFadeInTimeMs, 250u);
    EXPECT_EQ(f->tailBoneName, N("tail"));
    // A key with no number keeps what was read unless it is below the minimum.
    (void)f->SetProperty(N("flightsecondstomaxdescent"), "none");
    EXPECT_FLOAT_EQ(f->secondsToMaxDescent, 2.0f);
    (void)f->SetProperty(N("xoffsets"), "2 -2");
    // Exactly two numbers are accepted here, where the three given earlier were refused.
    EXPECT_FLOAT_EQ(f->xOffsets[1], -2.0f);
    (void)f->SetProperty(N("flight_skid_positions"), "9 9 9");
    // A second value replaces the list instead of extending it: one position remains, not three.
    EXPECT_EQ(f->skidPositions.size(), 1u);
    (void)f->SetProperty(N("flightrender"), "false");
    // Only now does the flag clear, because "false" is a word the flag keys understand.
    EXPECT_FALSE(f->TestFlightFlag(ClientFlightVehicleProperties::kRender));
}

TEST_F(ClientFlightFramePropertiesTest, ABattleFrameWithoutFrameKeys) {
    auto f = Build<ClientFrameVehicleProperties>("frame", {{"type", "framevehicle"}});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->frameFlags, 0x1u);
    EXPECT_EQ(f->cameraShakeEffect, N("camera_shake_colossus"));
    // 1592 is 35 degrees: 35 * 16384 / 360 is 1592.9, and the fraction is dropped.
    EXPECT_EQ(f->cameraShakeLegAngle, 1592);
    EXPECT_FLOAT_EQ(f->cameraShakeDist, 2500.0f);
    EXPECT_FLOAT_EQ(f->movementBaseRunForwardsSpeed, 18.0f);
    // The inverses are kept beside the base speeds, which all start at 18, so they must be
    // recomputed whenever a base speed changes.
    for (float inverse : f->inverseBaseSpeeds) {
        EXPECT_FLOAT_EQ(inverse, 1.0f / 18.0f);
    }
    EXPECT_EQ(f->shieldLevelEffects, (std::vector<StringRef>{N("shield_active")}));
    // With no shield levels configured there is one unnumbered effect, and it is returned even for
    // a shield value of 1000.
    EXPECT_EQ(f->GetShieldActiveEffect(1000), N("shield_active"));
    EXPECT_TRUE(f->constraintTypes.empty());
    EXPECT_FLOAT_EQ(f->waterMidsectionOffset, 0.0f);
    EXPECT_EQ(f->GetRandomStrideSound(), StringRef::EmptyName());
    EXPECT_EQ(f->GetComponentDamageSound(0), StringRef::EmptyName());
    // Component numbers at both ends, 0 and 8, get the empty name instead of reading outside a
    // table.
    EXPECT_EQ(f->GetComponentDamageSound(8), StringRef::EmptyName());
}

// The number at the end of a key is the index in that table. Each table grows separately, just far
// enough for the highest index it was given, so their sizes may differ.
TEST_F(ClientFlightFramePropertiesTest, TheConstraintTable) {
    auto f = Build<ClientFrameVehicleProperties>(
        "frame", {{"physics_constraint_name3", "knee"},
                  {"physics_constraint_type2", "rpro false"},
                  {"physics_constraints_axis_type0", "Z"},
                  {"physics_constraints_axis_type1", "7"},
                  {"physics_constraints_axis_type2", "up"},
                  {"physics_default_angle1", "90"},
                  {"physics_motor_power2", "5"},
                  {"physics_parent_mesh_seq_bone_name0", "hip thigh"},
                  {"physics_constraint_type-1", "rpro"},
                  {"physics_constraint_name4096", "far"}});
    ASSERT_NE(f, nullptr);
    // Index 3 alone makes four names, with the gaps 0 to 2 filled by the empty name. The key
    // numbered 4096 must not stretch the table.
    ASSERT_EQ(f->constraintNames.size(), 4u);
    EXPECT_EQ(f->constraintNames[0], StringRef::EmptyName());
    EXPECT_EQ(f->constraintNames[3], N("knee"));
    // The type table ends at index 2, so index 3 has no type and yields -1, yet its position still
    // counts as set, which is the default.
    EXPECT_EQ(f->GetConstraintType(3), -1);
    EXPECT_TRUE(f->IsConstraintPositionSet(3));
    EXPECT_EQ(f->GetConstraintType(2), ClientFrameVehicleProperties::kRpro);
    // The word after "rpro" is for the position; the "false" there leaves the orientation at its
    // default of set.
    EXPECT_FALSE(f->IsConstraintPositionSet(2));
    EXPECT_TRUE(f->IsConstraintOrientationSet(2));
    // Indexes 0 and 1 exist only because index 2 was written, and such gaps are filled with the
    // hinge type.
    EXPECT_EQ(f->GetConstraintType(0), ClientFrameVehicleProperties::kHinge);
    EXPECT_TRUE(f->IsConstraintPositionSet(1));
    EXPECT_EQ(f->constraintAxisTypes, (std::vector<int32_t>{2, 1, 0}));
    // Gaps take a filler suited to the table: 0 for angles here, 100000 for the motor powers
    // below.
    EXPECT_EQ(f->constraintDefaultAngles, (std::vector<int32_t>{0, 4096}));
    EXPECT_EQ(f->constraintMotorPowers, (std::vector<float>{100000.0f, 100000.0f, 5.0f}));
    EXPECT_EQ(f->constraintTypes.size(), 3u);
    // Two keys carry an unusable index, -1 and 4096, but just one log line may contain this text.
    // Neither enlarged its table.
    EXPECT_EQ(logs.log->CountContaining("not numbered"), 1);
    // Bone names of a child entry are added to its parent's.
    auto child = Build<ClientFrameVehicleProperties>(
        "frame_child", {{"physics_parent_mesh_seq_bone_name0", "shin"}}, "frame");
    // The old content is there to show that a successful lookup clears the output before filling
    // it.
    std::vector<StringRef> names{N("stale")};
    EXPECT_EQ(child->GetConstraintParentBoneNames(0, names), 3u);
    EXPECT_EQ(names, (std::vector<StringRef>{N("hip"), N("thigh"), N("shin")}));
    // For an index without bones the result is 0 and the output is left as it was, still holding
    // three names. Callers must go by the returned count, not by the size of the vector.
    EXPECT_EQ(child->GetConstraintParentBoneNames(1, names), 0u);
    EXPECT_EQ(names.size(), 3u);
}

// Each key here has its own rule for bad or extreme input: some values are clamped, some fall back
// to the default and some are converted first.
TEST_F(ClientFlightFramePropertiesTest, ConvertedAndClampedKeys) {
    auto f =
        Build<ClientFrameVehicleProperties>("frame", {{"movement_run_forwards_speed", "10"},
                                                      {"movement_run_backwards_speed", "fast"},
                                                      {"movement_strafe_speed", "12"},
                                                      {"death_num_small_explosions", "40"},
                                                      {"movement_flight_capacitor_capacity", "2.5"},
                                                      {"camera_shake_dist", "10"},
                                                      {"camera_shake_leg_angle", "90"},
                                                      {"movement_base_run_forwards_speed", "20"},
                                                      {"movement_base_walk_forwards_speed", "-3"},
                                                      {"movement_base_turn_speed", "0"},
                                                      {"physics_use_quat_diffs", "false"}});
    ASSERT_NE(f, nullptr);
    // 10 m/s handed on as "35.9997" in the vehicle's km/h: 10 m/s again.
    EXPECT_FLOAT_EQ(f->maxForwardSpeed, 35.9997f * 0.27778f);
    // "fast" has no number in it, so the reverse speed keeps its default of 2.
    EXPECT_FLOAT_EQ(f->maxReverseSpeed, 2.0f);
    EXPECT_FLOAT_EQ(f->strafeSpeed, 12.0f);
    // 40 is cut to the maximum of 15. In the same way the capacitor's 2.5 is cut to 1, while the
    // shake distance of 10 is raised to its minimum of 100.
    EXPECT_EQ(f->deathNumSmallExplosions, 15);
    EXPECT_FLOAT_EQ(f->movementFlightCapacitorCapacity, 1.0f);
    EXPECT_FLOAT_EQ(f->cameraShakeDist, 100.0f);
    EXPECT_EQ(f->cameraShakeLegAngle, 4096);
    EXPECT_FLOAT_EQ(f->movementBaseRunForwardsSpeed, 20.0f);
    // 1 / 20 is 0.05: the inverse follows the new run speed.
    EXPECT_FLOAT_EQ(f->inverseBaseSpeeds[2], 0.05f);
    // A base speed must be above zero. -3 and 0 are replaced by 18 instead of being clamped, which
    // also keeps the inverses finite.
    EXPECT_FLOAT_EQ(f->movementBaseWalkForwardsSpeed, 18.0f);
    EXPECT_FLOAT_EQ(f->inverseBaseSpeeds[4], 1.0f / 18.0f);
    // The one flag that is on by default belongs to physics_use_quat_diffs, so "false" leaves no
    // bits set.
    EXPECT_EQ(f->frameFlags, 0u);
}

TEST_F(ClientFlightFramePropertiesTest, ShieldLevelsSoundsAndCookies) {
    auto f = Build<ClientFrameVehicleProperties>(
        "frame", {{"bfm_shield_levels", "100 200 300"},
                  {"component_damage_minor_sound", "scrape.wav"},
                  {"component_destroyed_sound", "boom.wav"},
                  {"sound_stride", "step1.wav step2.wav"},
                  {"ignore_collisions_for_physics_cookies", "rock tree"},
                  {"sound_shield_impact", "zap.wav"}});
    ASSERT_NE(f, nullptr);
    // Three levels need four effects: shield_active0 for values below the first level, then one
    // for each level reached.
    ASSERT_EQ(f->shieldLevelEffects.size(), 4u);
    struct Case {
        uint32_t shield;
        const char* effect;
    };
    // A level is reached at its exact value: 100 already gives effect 1, and 150 stays there until
    // 200. Values past the last level, such as 900, keep the last effect.
    for (const Case& c :
         {Case{50, "shield_active0"}, Case{100, "shield_active1"}, Case{150, "shield_active1"},
          Case{300, "shield_active3"}, Case{900, "shield_active3"}}) {
        EXPECT_EQ(f->GetShieldActiveEffect(c.shield), N(c.effect)) << c.shield;
    }
    EXPECT_EQ(f->GetComponentDamageSound(2), N("scrape.wav"));
    EXPECT_EQ(f->GetComponentDamageSound(7), N("boom.wav"));
    // Component 4 has a sound of its own kind that no key set, and it does not borrow the minor or
    // the destroyed one.
    EXPECT_EQ(f->GetComponentDamageSound(4), StringRef::EmptyName());
    EXPECT_TRUE(f->IsIgnoredPhysicsCookie(N("tree")));
    EXPECT_FALSE(f->IsIgnoredPhysicsCookie(N("bush")));
    EXPECT_EQ(f->soundShieldImpact.name, N("zap.wav"));
    // This sound starts with 150 as its second number, not the usual 30, and a text with only a
    // name keeps it.
    EXPECT_FLOAT_EQ(f->soundShieldImpact.second, 150.0f);
    CRandom::Global().Seed(3);
    CRandom expected(3);
    // Converting the draw to an unsigned type before the modulo keeps the index at 0 or 1 whatever
    // its sign. The pick must consume the first number after seeding.
    EXPECT_EQ(f->GetRandomStrideSound(), f->soundStride[static_cast<size_t>(expected.Next()) % 2]);
}

}  // namespace
}  // namespace proptest
