// The facility, terminal, deployable, creature and item records built from
// game_objects entries.
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "core/math/CRandom.h"
#include "knclient/properties/ClientBallProperties.h"
#include "knclient/properties/ClientDeployableProperties.h"
#include "knclient/properties/ClientExplosiveProperties.h"
#include "knclient/properties/ClientFacilityProperties.h"
#include "knclient/properties/ClientItemJoinProperties.h"
#include "knclient/properties/ClientShifterProperties.h"
#include "knclient/properties/ClientTerminalProperties.h"

namespace proptest {
namespace {

// Builds client records from short lists of key and value texts, then compares the fields the keys
// set and those left at their defaults. Each test passes Build a record type, an entry name and
// the keys, and reads fields or calls accessors on the record it gets back. Angles are given in
// degrees but stored with 16384 units to a full turn, so 90 becomes 4096. Nearly all expectations
// depend on the keys alone; the shifter sound test also depends on the global CRandom, which it
// seeds itself.
class ClientFacilityRecordsTest : public ::testing::Test, public RecordBuilder {};

TEST_F(ClientFacilityRecordsTest, ADoorWithoutKeysHasTheInteriorDoorSounds) {
    auto door = Build<ClientDoorProperties>("door_a", {{"type", "door"}});
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->openSound.name, N("facility_door_interior_open.wav"));
    EXPECT_EQ(door->closeSound.name, N("facility_door_interior_close.wav"));
    // Volume-like and range-like numbers are checked for both sounds, because a door starts them
    // at 0.8 and 30, not at the 0.5 and 30 that an unset force dome sound reports.
    for (const SoundEntry* sound : {&door->openSound, &door->closeSound}) {
        EXPECT_FLOAT_EQ(sound->first, 0.8f);
        EXPECT_FLOAT_EQ(sound->second, 30.0f);
    }
    EXPECT_FALSE(door->useEffects);

    auto loud = Build<ClientDoorProperties>(
        "door_b", {{"open_sound", "creak.wav 0.5 12"}, {"use_effects", "true"}});
    // A sound text is a name followed by the numbers for first and second, so "creak.wav 0.5 12"
    // must put 12 in second.
    EXPECT_EQ(loud->openSound.name, N("creak.wav"));
    EXPECT_FLOAT_EQ(loud->openSound.second, 12.0f);
    EXPECT_TRUE(loud->useEffects);
}

// The value is taken whole or not at all: if the numbers are too few or malformed, the bone name
// stays empty too, although the word itself was readable.
TEST_F(ClientFacilityRecordsTest, TheNeckBoneNeedsAWordAndFourNumbers) {
    struct Case {
        const char* text;
        const char* bone;  // null: unchanged
        int32_t limits[4];
    };
    // Unchanged limits are -2048 and 2048, which is 45 degrees either way. Conversion drops the
    // fraction toward zero: 30 degrees is 1365.33 and gives 1365, -30 gives -1365, and 10.5 is
    // 477.87 and gives 477. The "head" case lists 45 before -45 and expects that order back, so
    // the limits are not sorted.
    const Case cases[] = {
        {"neck 30 -30", nullptr, {-2048, 2048, -2048, 2048}},
        {"neck -90 90 -30 30", "neck", {-4096, 4096, -1365, 1365}},
        {"head 45 -45 0 10.5", "head", {2048, -2048, 0, 477}},
        {"", nullptr, {-2048, 2048, -2048, 2048}},
        {"neck a b c d", nullptr, {-2048, 2048, -2048, 2048}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The counter gives each case an entry name of its own, shifter0, shifter1 and so on, so
        // no case builds on the keys of an earlier one.
        auto shifter = Build<ClientShifterProperties>("shifter" + std::to_string(n++),
                                                      {{"type", "shifter"}, {"neck_bone", c.text}});
        ASSERT_NE(shifter, nullptr);
        EXPECT_EQ(shifter->neckBone, c.bone != nullptr ? N(c.bone) : StringRef::EmptyName());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(shifter->neckLimits[i], c.limits[i]) << i;
        }
    }
}

// Sound choice goes through shared random state, so the expected picks can be computed only by
// running a second generator in step with the global one.
TEST_F(ClientFacilityRecordsTest, AShifterPicksItsSoundsByTheGlobalGenerator) {
    auto quiet = Build<ClientShifterProperties>("shifter_quiet", {{"type", "shifter"}});
    // With no sounds listed there is nothing to index, and the picker must answer with the empty
    // name.
    EXPECT_EQ(quiet->GetRandomPainSound(), StringRef::EmptyName());
    EXPECT_EQ(quiet->GetRandomDeathSound(), StringRef::EmptyName());

    auto loud =
        Build<ClientShifterProperties>("shifter_loud", {{"sounds_pain", "ow.wav ouch.wav argh.wav"},
                                                        {"sounds_death", "die.wav"},
                                                        {"sound_pain_range", "12.5"},
                                                        {"footstep_interval_jog", "0.25"}});
    EXPECT_FLOAT_EQ(loud->painSoundRange, 12.5f);
    EXPECT_FLOAT_EQ(loud->footstepIntervalJog, 0.25f);
    // No key sets the death range here, so 50 is its default; setting the pain range to 12.5 must
    // leave it alone.
    EXPECT_FLOAT_EQ(loud->deathSoundRange, 50.0f);
    // Seed immediately before the draws. Any other use of the global generator between here and
    // the loop would shift the sequence away from the local copy.
    CRandom::Global().Seed(7);
    CRandom expected(7);
    const StringRef names[] = {N("ow.wav"), N("ouch.wav"), N("argh.wav")};
    for (int i = 0; i < 5; ++i) {
        // Holds for five rounds only if each call takes exactly one number from the generator and
        // reduces it modulo the number of listed sounds, in the order they were written.
        EXPECT_EQ(loud->GetRandomPainSound(), names[expected.Next() % 3]);
    }
    EXPECT_EQ(loud->GetRandomDeathSound(), N("die.wav"));
}

// Each rotate key owns one bit: x is 0x1, y is 0x2 and z is 0x4. The words accepted here are
// "true" in either case and "1".
TEST_F(ClientFacilityRecordsTest, BallRotationFlagsTakeOnlyBooleanWords) {
    struct Case {
        const char* key;
        const char* text;
        uint32_t flags;
    };
    // "on" is not a boolean word, so rotate_y stays clear and the flags remain 0, while "TRUE" on
    // the same key gives 0x2.
    const Case cases[] = {
        {"rotate_y", "TRUE", 0x2},
        {"rotate_y", "on", 0x0},
        {"rotate_x", "1", 0x1},
        {"rotate_z", "true", 0x4},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        auto ball = Build<ClientBallProperties>("ball" + std::to_string(n++),
                                                {{"type", "ball"}, {c.key, c.text}});
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->ballFlags, c.flags);
    }
    // The entry has no "type" key: the record class comes from the template argument, not from the
    // keys.
    auto ball = Build<ClientBallProperties>(
        "ball_full", {{"rotate_period", "2500"}, {"carrier_effect", "glow"}, {"lifespan", "30"}});
    EXPECT_EQ(ball->rotatePeriod, 2500u);
    EXPECT_EQ(ball->carrierEffect, N("glow"));
    EXPECT_EQ(ball->pickupMessage, StringRef::EmptyName());
}

// Keys of the shared records and of the client records sit side by side in one entry, and a single
// Build must deliver both kinds to the same object.
TEST_F(ClientFacilityRecordsTest, SharedKeysReachTheSharedRecordsThroughTheClientOnes) {
    auto generator =
        Build<ClientShieldGeneratorProperties>("generator", {{"type", "shield_generator"},
                                                             {"shield_radius", "42"},
                                                             {"terminal_charge_time", "3500"},
                                                             {"HasPopupDialog", "true"},
                                                             {"force_field_damage_max_time", "7"},
                                                             {"displayname", "Generator"}});
    ASSERT_NE(generator, nullptr);
    EXPECT_FLOAT_EQ(generator->shieldRadius, 42.0f);
    EXPECT_EQ(generator->terminalChargeTime, 3500);
    EXPECT_TRUE(generator->hasPopupDialog);
    EXPECT_FLOAT_EQ(generator->forceFieldDamageMaxTime, 7.0f);
    // The minimum hit points keep their default of 10 although the neighbouring force field key
    // was set, so the two are read independently.
    EXPECT_FLOAT_EQ(generator->forceFieldDamageMinHitPoints, 10.0f);
    // HasPopupDialog only turns the dialog on. Its name has a key of its own and stays the null
    // name, which is a different value from the empty name.
    EXPECT_EQ(generator->popupDialogName, StringRef::NullName());

    auto terminal = Build<ClientTerminalProperties>(
        "terminal", {{"type", "terminal"}, {"refuel_interval", "9"}, {"PopupDialogName", "buy"}});
    EXPECT_EQ(terminal->refuelInterval, 9);
    EXPECT_EQ(terminal->popupDialogName, N("buy"));

    // The "type" text differs from the name of the C++ record, which again shows that the template
    // argument selects the class.
    auto cradle = Build<ClientCaptureTerminalProperties>(
        "cradle", {{"type", "zure_cradle_class"}, {"mesh_sequence_override", "true"}});
    EXPECT_TRUE(cradle->meshSequenceOverride);
}

// A key the record has no field for is not dropped; it can be read back by name as the text that
// was given.
TEST_F(ClientFacilityRecordsTest, ExplosivesKeepUnknownKeysAsText) {
    auto boomer = Build<ClientExplosiveProperties>("boomer", {{"type", "boomer"}, {"fuse", "3"}});
    ASSERT_NE(boomer, nullptr);
    // Without a render_range key the field holds -1, a value that a range read from an entry such
    // as "40" would not be confused with.
    EXPECT_FLOAT_EQ(boomer->renderRange, -1.0f);
    std::string text;
    EXPECT_TRUE(boomer->GetPropertyText(N("fuse"), text));
    EXPECT_EQ(text, "3");

    auto mine = Build<ClientHEMineProperties>(
        "mine", {{"type", "he_mine"}, {"render_range", "40"}, {"effect_dud", "fizzle"}});
    EXPECT_FLOAT_EQ(mine->renderRange, 40.0f);
    EXPECT_EQ(mine->dudEffect, N("fizzle"));
    // Setting one mine effect leaves the others at the empty name, so the dud effect does not
    // stand in for the detonate effect.
    EXPECT_EQ(mine->detonateEffect, StringRef::EmptyName());
}

// The dome carries built-in names for effects and amenities, and a key replaces just the one it
// addresses: tech_name changes techName while ampName keeps "amp".
TEST_F(ClientFacilityRecordsTest, ForceDomeNamesAndSounds) {
    auto dome =
        Build<ClientForceDomeProperties>("dome", {{"type", "forcedome"},
                                                  {"cryo_generator_offset", "1 2 3"},
                                                  {"tech_name", "techplant"},
                                                  {"soundkey_extend", "extend.wav 0.6 40"}});
    ASSERT_NE(dome, nullptr);
    EXPECT_FLOAT_EQ(dome->soundZOffset, 20.0f);
    EXPECT_FLOAT_EQ(dome->cryoGeneratorOffset[2], 3.0f);
    EXPECT_EQ(dome->techName, N("techplant"));
    EXPECT_EQ(dome->ampName, N("amp"));
    EXPECT_EQ(dome->effectPrefix, N("force_dome_"));
    EXPECT_EQ(dome->deactivateSuffix, N("_deactivate"));
    EXPECT_EQ(dome->GetExtendSound().name, N("extend.wav"));
    // The hum has no key here, so the accessor returns a usable entry with an empty name, 0.5 and
    // 30. Callers therefore test the name to learn whether there is a sound.
    const SoundEntry& hum = dome->GetAmbientHumSound();
    EXPECT_EQ(hum.name, StringRef::EmptyName());
    EXPECT_FLOAT_EQ(hum.first, 0.5f);
    EXPECT_FLOAT_EQ(hum.second, 30.0f);
}

// Several small records are covered together; for each, one or two keys are set and a neighbouring
// field is checked for its default.
TEST_F(ClientFacilityRecordsTest, SmallRecordsReadTheirKeys) {
    auto tube =
        Build<ClientSpawnTubeProperties>("tube", {{"type", "respawn_tube"},
                                                  {"motionsensor_checkdeploy", "true"},
                                                  {"motionsensor_spawntubeangle_hack", "90"},
                                                  {"maxhealth", "500"}});
    EXPECT_TRUE(tube->motionSensorCheckDeploy);
    // This key is an angle despite its name: 90 degrees is a quarter of 16384, so 4096 is stored,
    // while the height below it stays a plain float.
    EXPECT_EQ(tube->motionSensorSpawnTubeAngleHack, 4096);
    EXPECT_FLOAT_EQ(tube->motionSensorNoDeployMaxHeight, 3.8f);
    EXPECT_FLOAT_EQ(tube->maxHealth, 500.0f);

    auto pad = Build<ClientTeleportPadProperties>("pad", {{"effect_teleport", "whoosh"}});
    EXPECT_EQ(pad->teleportEffect, N("whoosh"));
    // No sound key was given, so 30 comes from the default entry rather than from effect_teleport.
    EXPECT_FLOAT_EQ(pad->GetTeleportInSound().second, 30.0f);

    auto cloud = Build<ClientRadiationCloudProperties>("cloud", {{"cloud_effect", "green_fog"}});
    EXPECT_EQ(cloud->cloudEffect, N("green_fog"));

    auto sensor = Build<ClientMotionSensorProperties>(
        "sensor", {{"screamer_enemy_active", "true"}, {"screamer_range", "25"}});
    // The enemy key sets bit 0x2 alone; the whole word is compared so that a key writing to
    // another bit as well would be noticed.
    EXPECT_EQ(sensor->screamerFlags, 0x2u);
    EXPECT_FLOAT_EQ(sensor->screamerRange, 25.0f);
    EXPECT_EQ(sensor->screamerLoop, 0);
    EXPECT_EQ(sensor->screamerVolume, 0);
    // The friendly sound starts as the null name, unlike the effect names above that start as the
    // empty name, so comparing with the wrong one fails.
    EXPECT_EQ(sensor->screamerFriendlySound, StringRef::NullName());

    auto board = Build<ClientBillboardProperties>(
        "board", {{"offset_top_left", "-1 0 2"}, {"video_sound_range", "20"}});
    EXPECT_FLOAT_EQ(board->offsetTopLeft[0], -1.0f);
    EXPECT_FLOAT_EQ(board->videoSoundRange, 20.0f);
    EXPECT_FLOAT_EQ(board->videoTriggerDistance, 5.0f);
}
}  // namespace
}  // namespace proptest
