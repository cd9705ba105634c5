/*
 * Checks the property records of balls, modules, gates, spawn points and field devices, and the
 * small name tables beside them. Keys are set through the Properties base and land in fields of
 * the derived record, with inherited keys still answered by the parent. A key taken by a field
 * normally leaves no text behind, which HasObjectText makes visible; radiation clouds keep the
 * lifespan in both places. Tests first read the defaults and then set keys, because a default that
 * a bad text leaves standing is part of the expected behaviour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/BallTypeNames.h"
#include "knobjects/shared/buildings/pads/SpawnPointProperties.h"
#include "knobjects/shared/buildings/pads/SpawnTubeProperties.h"
#include "knobjects/shared/buildings/pads/WarpgateProperties.h"
#include "knobjects/shared/buildings/zure/ZureModuleProperties.h"
#include "knobjects/shared/buildings/zure/ZureReceptacleProperties.h"
#include "knobjects/shared/items/ShifterProperties.h"
#include "knobjects/shared/weapons/HEMineProperties.h"
#include "knobjects/shared/weapons/MotionSensorProperties.h"
#include "knobjects/shared/weapons/RadiationCloudProperties.h"
#include "knobjects/shared/weapons/SensorShieldProperties.h"

namespace {

// Takes the base type on purpose: the call still reaches the fields of the derived record, as it
// must for code that knows just Properties.
void SetObjectKey(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

// Tells whether the text store holds the key, which is how a test sees that a field did or did not
// swallow it.
bool HasObjectText(const Properties& record, const char* key) {
    std::string text;
    return record.GetPropertyText(InternName(key), text);
}

TEST(NameTables, BallTypesHardPointsAndViruses) {
    EXPECT_EQ(BallTypeFromName("zure_module"), 3);
    EXPECT_EQ(BallTypeFromName("rabbit"), 4);
    // Ball names are compared with case, unlike atoms, and a name that is not found gives 0 rather
    // than an error. Null is accepted too.
    EXPECT_EQ(BallTypeFromName("ZURE_MODULE"), 0);
    EXPECT_EQ(BallTypeFromName(""), 0);
    EXPECT_EQ(BallTypeFromName(nullptr), 0);
    EXPECT_STREQ(BallTypeName(2), "monolith_unit");
    // Numbers outside the table give a printable fallback, and it differs by table: an empty text
    // here, "invalid" for hard points and the empty atom for viruses.
    EXPECT_STREQ(BallTypeName(7), "");
    EXPECT_STREQ(BallTypeName(-1), "");
    EXPECT_STREQ(BfmHardPointName(2), "@BFMHardPointGunnerWeapon");
    EXPECT_STREQ(BfmHardPointName(3), "invalid");
    EXPECT_STREQ(BfmHardPointName(-1), "invalid");
    EXPECT_STREQ(VirusName(0).c_str(), "@virus_unlock");
    EXPECT_STREQ(VirusName(7).c_str(), "@virus_pain");
    // Numbers 0 to 7 are named, so 8 is the first one past the end.
    EXPECT_EQ(VirusName(8), StringRef::EmptyName());
    EXPECT_EQ(VirusName(100), StringRef::EmptyName());
}

TEST(BallProperties, DefaultsTypesAndFlags) {
    BallProperties ball;
    EXPECT_EQ(ball.ballFlags, (1u << 0) | (1u << 3) | (1u << 6) | (1u << 14) | (1u << 15));
    EXPECT_EQ(ball.lifespan, 10u);
    EXPECT_FLOAT_EQ(ball.spawnZOffset, -1.1f);
    // The whole text has to match: the capital in "Capture_flag" and the trailing blank in "rabbit
    // " both lead to 0.
    const std::pair<const char*, int32_t> types[] = {
        {"capture_flag", 1}, {"Capture_flag", 0}, {"monolith_unit", 2},
        {"rabbit", 4},       {"rabbit ", 0},      {"", 0},
    };
    for (const auto& [word, type] : types) {
        // 9 is no expected type, so a 0 afterwards was written by the key and is not a leftover.
        ball.ballType = 9;
        SetObjectKey(ball, "ball_type", word);
        EXPECT_EQ(ball.ballType, type) << word;
    }
    SetObjectKey(ball, "no_drop", "true");
    SetObjectKey(ball, "auto_pickup", "0");
    SetObjectKey(ball, "carrier_can_enter_bfm", "1");
    EXPECT_TRUE(ball.TestBallFlag(BallProperties::kNoDrop));
    EXPECT_FALSE(ball.TestBallFlag(BallProperties::kAutoPickup));
    EXPECT_TRUE(ball.TestBallFlag(BallProperties::kCarrierCanEnterBfm));
    SetObjectKey(ball, "SOIradius", "35");
    SetObjectKey(ball, "warning_times", "1000 5000 x");
    EXPECT_EQ(ball.soiRadius, 35.0f);
    // The list ends at the "x" and keeps what was read before it.
    EXPECT_EQ(ball.warningTimes, (std::vector<uint32_t>{1000, 5000}));
    EXPECT_FALSE(HasObjectText(ball, "warning_times"));
}

TEST(ZureModuleProperties, AnswersBallKeysToo) {
    ZureModuleProperties module;
    EXPECT_STREQ(module.moduleType.c_str(), "invalid");
    EXPECT_EQ(module.moduleLifespan, 12600000u);
    EXPECT_EQ(module.maxTimer, 1200000u);
    // Two lifespans live side by side in one record: this key fills the ball's field, the next one
    // the module's own. Mixing up the keys would silently change the wrong one.
    SetObjectKey(module, "lifespan", "60");
    SetObjectKey(module, "zure_module_lifespan", "900");
    SetObjectKey(module, "zure_module", "bind");
    SetObjectKey(module, "zure_module_grief_penalty", "1.5");
    // Still answered by the ball part, including its name table, which gives 3.
    SetObjectKey(module, "ball_type", "zure_module");
    EXPECT_EQ(module.lifespan, 60u);
    EXPECT_EQ(module.moduleLifespan, 900u);
    EXPECT_EQ(module.moduleType, InternName("bind"));
    EXPECT_EQ(module.griefPenalty, 1.5f);
    EXPECT_EQ(module.ballType, 3);
}

TEST(WarpgateAndReceptacle, DefaultsAndKeys) {
    WarpgateProperties gate;
    EXPECT_EQ(gate.barrierOffset[0], 0.0f);
    EXPECT_EQ(gate.barrierOffset[1], 50.0f);
    EXPECT_EQ(gate.barrierOffset[2], 100.0f);
    EXPECT_TRUE(gate.squareBarrierPhysics.IsEmpty());
    EXPECT_STREQ(gate.barrierPhysics.c_str(), "warpgate_barrier");
    SetObjectKey(gate, "wrp_barrier_offset", "1 2");  // two numbers: unchanged
    EXPECT_EQ(gate.barrierOffset[1], 50.0f);
    SetObjectKey(gate, "wrp_barrier_offset", "1 2 3");
    SetObjectKey(gate, "spawn_radius_max", "250");
    EXPECT_EQ(gate.barrierOffset[2], 3.0f);
    EXPECT_EQ(gate.spawnRadiusMax, 250.0f);

    ZureReceptacleProperties receptacle;
    // Unset is a null atom here, while a fresh module holds the word "invalid"; a comparison of
    // the two must not expect equal defaults.
    EXPECT_TRUE(receptacle.moduleType.IsNull());
    EXPECT_EQ(receptacle.damageMultiplier, 1.0f);
    // All bits set is the default, so 0 remains usable as a real group number.
    EXPECT_EQ(receptacle.groupModule, 0xFFFFFFFFu);
    SetObjectKey(receptacle, "zure_receptacle_module_type", "bind");
    SetObjectKey(receptacle, "group_building", "3");
    SetObjectKey(receptacle, "zure_receptacle_damage_multiplier", "0.5");
    EXPECT_EQ(receptacle.moduleType, InternName("bind"));
    EXPECT_EQ(receptacle.groupBuilding, 3u);
    EXPECT_EQ(receptacle.damageMultiplier, 0.5f);
}

TEST(SpawnPointProperties, NumberedSpawnTypes) {
    SpawnPointProperties spawn;
    EXPECT_STREQ(spawn.spawnEmpire.c_str(), "rand");
    EXPECT_EQ(spawn.spawnDelay, 2000);
    EXPECT_FLOAT_EQ(spawn.spawnChance, 0.1f);
    EXPECT_EQ(spawn.spawnRadius, 15.0f);
    EXPECT_EQ(spawn.spawnStart, 20000);

    // A key without a number means place 0. That differs from Properties::ParseIndexedStringRef,
    // which refuses a bare prefix.
    SetObjectKey(spawn, "spawn_type", "grunt");
    SetObjectKey(spawn, "spawn_type2", "ace");
    // Place 2 forces a size of 3, with a null atom in the gap; code that walks the list has to
    // expect nulls.
    ASSERT_EQ(spawn.spawnTypes.size(), 3u);
    EXPECT_EQ(spawn.spawnTypes[0], InternName("grunt"));
    EXPECT_TRUE(spawn.spawnTypes[1].IsNull());
    EXPECT_EQ(spawn.spawnTypes[2], InternName("ace"));
    // Names the same place as the bare key, so the later text replaces "grunt".
    SetObjectKey(spawn, "spawn_type0", "captain");
    EXPECT_EQ(spawn.spawnTypes[0], InternName("captain"));
    EXPECT_FALSE(HasObjectText(spawn, "spawn_type2"));

    // A number beyond the list's bound is dropped, not allocated.
    SetObjectKey(spawn, "spawn_type4096", "far");
    // The digits exceed what a 64-bit integer holds, so the number must be refused and not wrapped
    // round to a small place.
    SetObjectKey(spawn, "spawn_type99999999999999999999", "farther");
    EXPECT_EQ(spawn.spawnTypes.size(), 3u);
    // The largest accepted place: this single key grows the list to 4096 entries.
    SetObjectKey(spawn, "spawn_type4095", "last");
    EXPECT_EQ(spawn.spawnTypes.size(), 4096u);

    SetObjectKey(spawn, "spawn_delay", "500");
    SetObjectKey(spawn, "spawn_empire", "OL");
    EXPECT_EQ(spawn.spawnDelay, 500);
    EXPECT_EQ(spawn.spawnEmpire, InternName("ol"));
}

TEST(SpawnPointProperties, CapitalKeyIsTheNumberedKeyZero) {
    SpawnPointProperties spawn;
    // Atoms ignore case, so code that takes the number from the key's spelling must not depend on
    // lower case.
    SetObjectKey(spawn, "SPAWN_TYPE", "grunt");
    ASSERT_EQ(spawn.spawnTypes.size(), 1u);
    EXPECT_EQ(spawn.spawnTypes[0], InternName("grunt"));
}

TEST(FieldObjects, ShifterAngles) {
    ShifterProperties shifter;
    // Angles are kept in units of 16384 to the circle: 2048 is 45 degrees, 6144 is 135, and 227 is
    // 5 degrees cut down from 227.56.
    EXPECT_EQ(shifter.maxSlope, 2048);
    EXPECT_EQ(shifter.sightFov, 6144);
    EXPECT_EQ(shifter.sightMinAngularSize, 227);
    EXPECT_STREQ(shifter.maturity.c_str(), "Infant");
    SetObjectKey(shifter, "MaxSlope", "90");
    // Zero is a valid angle and must not be mistaken for a missing value.
    SetObjectKey(shifter, "SightFOV", "0");
    SetObjectKey(shifter, "CanFly", "1");
    EXPECT_EQ(shifter.maxSlope, 4096);
    EXPECT_EQ(shifter.sightFov, 0);
    EXPECT_TRUE(shifter.canFly);
    // A new record is needed because the first one already has canFly set; "yes" is not a boolean
    // word, so the default false stays.
    ShifterProperties grounded;
    SetObjectKey(grounded, "CanFly", "yes");
    EXPECT_FALSE(grounded.canFly);
}

TEST(FieldObjects, LifespanReachesTheTextStoreOnlyForClouds) {
    RadiationCloudProperties cloud;
    EXPECT_EQ(cloud.lifespan, 5000u);
    SetObjectKey(cloud, "lifespan", "7000");
    SetObjectKey(cloud, "grief_interval", "250");
    EXPECT_EQ(cloud.lifespan, 7000u);
    EXPECT_EQ(cloud.griefInterval, 250u);
    std::string text;
    // The cloud fills its field and also keeps the text, so readers of the raw store find the
    // lifespan there.
    ASSERT_TRUE(cloud.GetPropertyText(InternName("lifespan"), text));
    EXPECT_EQ(text, "7000");
    EXPECT_FALSE(HasObjectText(cloud, "grief_interval"));

    MotionSensorProperties sensor;
    EXPECT_EQ(sensor.detectionDuration, 750u);
    SetObjectKey(sensor, "lifespan", "7000");
    EXPECT_EQ(sensor.lifespan, 7000u);
    // Same key, other record: the sensor consumes it and the store stays empty.
    EXPECT_FALSE(HasObjectText(sensor, "lifespan"));
}

TEST(FieldObjects, SensorShieldAndSpawnTubeAreGameObjectRecords) {
    SensorShieldProperties shield;
    SpawnTubeProperties tube;
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (Properties* record :
         {static_cast<Properties*>(&shield), static_cast<Properties*>(&tube)}) {
        SetObjectKey(*record, "maxhealth", "321");
        SetObjectKey(*record, "hackable", "true");
        SetObjectKey(*record, "lifespan", "9");
        // Neither record has a field for this key, so it falls through to the text store.
        EXPECT_TRUE(HasObjectText(*record, "lifespan"));
    }
    EXPECT_EQ(shield.maxHealth, 321.0f);
    EXPECT_TRUE(shield.TestObjectFlag(GameObjectProperties::kHackable));
    EXPECT_EQ(tube.maxHealth, 321.0f);
}

TEST(FieldObjects, JammerMine) {
    HEMineProperties mine;
    EXPECT_FALSE(mine.jammerMine);
    EXPECT_EQ(mine.vehicleJammedEffectDuration, 0u);
    SetObjectKey(mine, "jammer_mine", "TRUE");
    SetObjectKey(mine, "ams_jammed_effect_duration", "4000");
    // A lone minus sign is no number, so the duration keeps its default of 0.
    SetObjectKey(mine, "turret_jammed_effect_duration", "-");
    EXPECT_TRUE(mine.jammerMine);
    EXPECT_EQ(mine.amsJammedEffectDuration, 4000u);
    EXPECT_EQ(mine.turretJammedEffectDuration, 0u);
}

}  // namespace
