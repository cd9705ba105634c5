/*
 * Checks, for the client records of facilities, deployables, explosives and balls, which field a
 * key fills and what it holds before and after. Every table goes through CheckEntryRecord, which
 * builds one record from an entry without the keys, then one record per row from an entry holding
 * only that row's key. Expected values are compared as text made by Show, so <null> and <empty>
 * are different starting values and floats look as %g prints them. Tables in one test share the
 * fixture's manager, and their prefixes keep the entry names apart.
 */
#include <gtest/gtest.h>

#include "DefaultTableSupport.h"
#include "RecordTestSupport.h"
#include "knclient/properties/ClientBallProperties.h"
#include "knclient/properties/ClientDeployableProperties.h"
#include "knclient/properties/ClientExplosiveProperties.h"
#include "knclient/properties/ClientFacilityProperties.h"
#include "knclient/properties/ClientShifterProperties.h"
#include "knclient/properties/ClientTerminalProperties.h"

namespace proptest {
namespace {

// The fixture is itself a RecordBuilder, so a test hands *this to CheckEntryRecord. GoogleTest
// constructs a new fixture for each TEST_F, which gives each test a newly initialized manager.
class FacilityKeyTableTest : public ::testing::Test, public RecordBuilder {};

using Pad = ClientTeleportPadProperties;
using Tube = ClientSpawnTubeProperties;
using Shifter = ClientShifterProperties;
using Terminal = ClientTerminalProperties;
using Generator = ClientShieldGeneratorProperties;

// A null record ends only the helper that met it, because ASSERT_NE returns from the function it
// stands in. The rest of that table is skipped, the next tables still run, and the SCOPED_TRACE
// lines name the prefix and key that failed.
TEST_F(FacilityKeyTableTest, PadTubeShifterAndTerminals) {
    // The prefix becomes the entry names: the defaults come from pad_defaults and row 0 is read
    // from pad_key0. Two tables with the same prefix in one test would write to the same names.
    // The record type has to be spelled out, since it can't be deduced from a braced list.
    CheckEntryRecord<Pad>(
        *this, {{"effect_teleport", KEY_FIELD(Pad, teleportEffect), "<empty>", "e_tp", "e_tp"}},
        "pad");
    // Heights and the radius are kept as written, but the angle is stored in units of 16384 to the
    // full turn: 90 degrees gives 90 * 16384 / 360 = 4096. The last column has to hold the
    // converted number.
    CheckEntryRecord<Tube>(*this,
                           {
                               {"motionsensor_checkdeploy",
                                KEY_FIELD(Tube, motionSensorCheckDeploy), "false", "true", "true"},
                               {"motionsensor_nodeploy_minheight",
                                KEY_FIELD(Tube, motionSensorNoDeployMinHeight), "0", "0.5", "0.5"},
                               {"motionsensor_nodeploy_maxheight",
                                KEY_FIELD(Tube, motionSensorNoDeployMaxHeight), "3.8", "4", "4"},
                               {"motionsensor_nodeploy_radius",
                                KEY_FIELD(Tube, motionSensorNoDeployRadius), "1.2", "2", "2"},
                               {"motionsensor_spawntubeangle_hack",
                                KEY_FIELD(Tube, motionSensorSpawnTubeAngleHack), "0", "90", "4096"},
                           },
                           "tube");
    // One neck_bone value fills two members, so its row joins both texts in its own lambda instead
    // of using KEY_FIELD. The four limits are converted from degrees: 90 gives 4096, and 30 gives
    // 1365.33, kept as 1365. The default limits of -2048 and 2048 are 45 degrees each way.
    CheckEntryRecord<Shifter>(
        *this,
        {
            {"neck_bone",
             [](const Shifter& r) { return Show(r.neckBone) + " " + Show(r.neckLimits); },
             "<empty> -2048 2048 -2048 2048", "b_neck -90 90 -30 30",
             "b_neck -4096 4096 -1365 1365"},
            {"sounds_pain", KEY_FIELD(Shifter, painSounds), "[]", "p1.wav p2.wav",
             "[p1.wav p2.wav]"},
            {"sound_pain_volume", KEY_FIELD(Shifter, painSoundVolume), "0.8", "0.5", "0.5"},
            {"sound_pain_range", KEY_FIELD(Shifter, painSoundRange), "30", "35", "35"},
            {"sound_pain_interval", KEY_FIELD(Shifter, painSoundInterval), "1.2", "2", "2"},
            {"sounds_death", KEY_FIELD(Shifter, deathSounds), "[]", "d1.wav", "[d1.wav]"},
            {"sound_death_volume", KEY_FIELD(Shifter, deathSoundVolume), "0.8", "0.5", "0.5"},
            {"sound_death_range", KEY_FIELD(Shifter, deathSoundRange), "50", "55", "55"},
            {"sound_footstep_walk_volume", KEY_FIELD(Shifter, footstepWalkVolume), "0.3", "0.5",
             "0.5"},
            {"sound_footstep_walk_range", KEY_FIELD(Shifter, footstepWalkRange), "25", "20", "20"},
            {"sound_footstep_run_volume", KEY_FIELD(Shifter, footstepRunVolume), "0.4", "0.5",
             "0.5"},
            {"sound_footstep_run_range", KEY_FIELD(Shifter, footstepRunRange), "30", "20", "20"},
            {"footstep_interval_walk", KEY_FIELD(Shifter, footstepIntervalWalk), "0.4", "0.5",
             "0.5"},
            {"footstep_interval_jog", KEY_FIELD(Shifter, footstepIntervalJog), "0.3", "0.5", "0.5"},
            {"footstep_interval_run", KEY_FIELD(Shifter, footstepIntervalRun), "0.2", "0.5", "0.5"},
            {"footstep_interval_backing_up", KEY_FIELD(Shifter, footstepIntervalBackingUp), "0.4",
             "0.5", "0.5"},
        },
        "shifter");
    // EntryReader finds a row by comparing key pointers, not letters. This works because
    // CheckKeyRows passes the pointer held in the same vector; a copy of the text elsewhere would
    // match no row and give a null record. The reader also keeps a reference to the vector, so the
    // rows must live until the check is done.
    const std::vector<KeyRow<Terminal>> terminalRows = {
        {"HasPopupDialog", KEY_FIELD(Terminal, hasPopupDialog), "false", "true", "true"},
        {"mesh_sequence_override", KEY_FIELD(Terminal, meshSequenceOverride), "false", "true",
         "true"},
        {"PopupDialogName", KEY_FIELD(Terminal, popupDialogName), "<null>", "dlg_a", "dlg_a"},
        {"pain_terminal_swap_package", KEY_FIELD(Terminal, painTerminalSwapPackage), "<null>",
         "pk_a", "pk_a"},
    };
    CheckEntryRecord<Terminal>(*this, terminalRows, "terminal");
    // Every row's new value differs from its default, and has to: if both texts were equal, the
    // row would pass even when the key was ignored. Minimum and maximum are never read into the
    // same record here, so no row depends on how they compare.
    CheckEntryRecord<Generator>(
        *this,
        {
            {"HasPopupDialog", KEY_FIELD(Generator, hasPopupDialog), "false", "true", "true"},
            {"force_field_damage_min_time", KEY_FIELD(Generator, forceFieldDamageMinTime), "0.5",
             "1", "1"},
            {"force_field_damage_max_time", KEY_FIELD(Generator, forceFieldDamageMaxTime), "5", "6",
             "6"},
            {"force_field_damage_min_hit_points",
             KEY_FIELD(Generator, forceFieldDamageMinHitPoints), "10", "20", "20"},
            {"force_field_damage_max_hit_points",
             KEY_FIELD(Generator, forceFieldDamageMaxHitPoints), "100", "200", "200"},
        },
        "generator");
}

using Cloud = ClientRadiationCloudProperties;
using Sensor = ClientMotionSensorProperties;
using Explosive = ClientExplosiveProperties;
using Mine = ClientHEMineProperties;

TEST_F(FacilityKeyTableTest, DeployablesAndExplosives) {
    CheckEntryRecord<Cloud>(
        *this, {{"cloud_effect", KEY_FIELD(Cloud, cloudEffect), "<empty>", "e_cloud", "e_cloud"}},
        "cloud");
    // Both active keys live in the one word screamerFlags. KEY_BIT takes a bit index, not a mask,
    // so index 1 stands for the value 2: screamer_enemy_active passes when (screamerFlags >> 1) &
    // 1 goes from 0 to 1. A row looks at its own bit and says nothing about the other.
    CheckEntryRecord<Sensor>(
        *this,
        {
            {"screamer_friendly_active", KEY_BIT(Sensor, screamerFlags, 0), "false", "true",
             "true"},
            {"screamer_enemy_active", KEY_BIT(Sensor, screamerFlags, 1), "false", "true", "true"},
            {"screamer_loop", KEY_FIELD(Sensor, screamerLoop), "0", "2", "2"},
            {"screamer_range", KEY_FIELD(Sensor, screamerRange), "0", "25.5", "25.5"},
            {"screamer_volume", KEY_FIELD(Sensor, screamerVolume), "0", "80", "80"},
            {"screamer_friendly_sound", KEY_FIELD(Sensor, screamerFriendlySound), "<null>", "f.wav",
             "f.wav"},
            {"screamer_enemy_sound", KEY_FIELD(Sensor, screamerEnemySound), "<null>", "e.wav",
             "e.wav"},
        },
        "sensor");
    CheckEntryRecord<Explosive>(
        *this, {{"render_range", KEY_FIELD(Explosive, renderRange), "-1", "150", "150"}},
        "explosive");
    // The render_range row is repeated for this type because a row's lambda takes the record type
    // as its parameter, so the Explosive table can't be reused. A changed default of -1 has to be
    // followed in both tables.
    CheckEntryRecord<Mine>(
        *this,
        {
            {"render_range", KEY_FIELD(Mine, renderRange), "-1", "150", "150"},
            {"effect_detonate", KEY_FIELD(Mine, detonateEffect), "<empty>", "e_boom", "e_boom"},
            {"effect_dud", KEY_FIELD(Mine, dudEffect), "<empty>", "e_dud", "e_dud"},
        },
        "mine");
}

using Dome = ClientForceDomeProperties;
using Door = ClientDoorProperties;
using Ball = ClientBallProperties;
using Billboard = ClientBillboardProperties;

TEST_F(FacilityKeyTableTest, DomeDoorBallAndBillboard) {
    // The offsets take three numbers unscaled and in order, and show without brackets because they
    // are plain arrays. The names, prefix and suffixes start with real text, so changing one of
    // those defaults in the record means changing its row too.
    CheckEntryRecord<Dome>(
        *this,
        {
            {"sound_z_offset", KEY_FIELD(Dome, soundZOffset), "20", "25", "25"},
            {"amp_generator_offset", KEY_FIELD(Dome, ampGeneratorOffset), "0 0 0", "1 2 3",
             "1 2 3"},
            {"comm_generator_offset", KEY_FIELD(Dome, commGeneratorOffset), "0 0 0", "1 2 3",
             "1 2 3"},
            {"cryo_generator_offset", KEY_FIELD(Dome, cryoGeneratorOffset), "0 0 0", "1 2 3",
             "1 2 3"},
            {"tech_generator_offset", KEY_FIELD(Dome, techGeneratorOffset), "0 0 0", "1 2 3",
             "1 2 3"},
            {"dsp_generator_offset", KEY_FIELD(Dome, dspGeneratorOffset), "0 0 0", "1 2 3",
             "1 2 3"},
            {"amp_name", KEY_FIELD(Dome, ampName), "amp", "k_amp", "k_amp"},
            {"comm_name", KEY_FIELD(Dome, commName), "comm", "k_comm", "k_comm"},
            {"cryo_name", KEY_FIELD(Dome, cryoName), "cryo", "k_cryo", "k_cryo"},
            {"tech_name", KEY_FIELD(Dome, techName), "tech", "k_tech", "k_tech"},
            {"dsp_name", KEY_FIELD(Dome, dspName), "dsp", "k_dsp", "k_dsp"},
            {"effect_prefix", KEY_FIELD(Dome, effectPrefix), "force_dome_", "dome_", "dome_"},
            {"activate_suffix", KEY_FIELD(Dome, activateSuffix), "_activate", "_on", "_on"},
            {"active_suffix", KEY_FIELD(Dome, activeSuffix), "_active", "_up", "_up"},
            {"deactivate_suffix", KEY_FIELD(Dome, deactivateSuffix), "_deactivate", "_off", "_off"},
        },
        "dome");
    // A sound entry shows as {name first second}. The open_sound row gives all three parts, while
    // close_sound gives just a name: "c.wav" replaces the file and leaves 0.8 and 30 from the
    // default entry in place.
    CheckEntryRecord<Door>(
        *this,
        {
            {"open_sound", KEY_FIELD(Door, openSound), "{facility_door_interior_open.wav 0.8 30}",
             "o.wav 0.5 20", "{o.wav 0.5 20}"},
            {"close_sound", KEY_FIELD(Door, closeSound),
             "{facility_door_interior_close.wav 0.8 30}", "c.wav", "{c.wav 0.8 30}"},
            {"use_effects", KEY_FIELD(Door, useEffects), "false", "true", "true"},
        },
        "door");
    // The three rotate rows also cover the accepted spellings of a true value: "true", "TRUE" and
    // "1" each set their bit, at index 0, 1 and 2 of ballFlags.
    CheckEntryRecord<Ball>(
        *this,
        {
            {"rotate_x", KEY_BIT(Ball, ballFlags, 0), "false", "true", "true"},
            {"rotate_y", KEY_BIT(Ball, ballFlags, 1), "false", "TRUE", "true"},
            {"rotate_z", KEY_BIT(Ball, ballFlags, 2), "false", "1", "true"},
            {"carrier_effect", KEY_FIELD(Ball, carrierEffect), "<empty>", "e_c", "e_c"},
            {"vehicle_carrier_effect", KEY_FIELD(Ball, vehicleCarrierEffect), "<empty>", "e_v",
             "e_v"},
            {"first_person_effect", KEY_FIELD(Ball, firstPersonEffect), "<empty>", "e_fp", "e_fp"},
            {"rotate_period", KEY_FIELD(Ball, rotatePeriod), "1000", "2500", "2500"},
            {"pickup_message", KEY_FIELD(Ball, pickupMessage), "<empty>", "m_pick", "m_pick"},
        },
        "ball");
    // Defaults such as 0.8 can be compared exactly because the comparison is between texts: %g
    // prints six significant digits, which hides the float's rounding error. The corner offsets
    // use different numbers and a negative one, so a lost sign or swapped component would show.
    CheckEntryRecord<Billboard>(
        *this,
        {
            {"offset_center", KEY_FIELD(Billboard, offsetCenter), "0 0 0", "0 0 5", "0 0 5"},
            {"offset_top_left", KEY_FIELD(Billboard, offsetTopLeft), "0 0 0", "-1 0 6", "-1 0 6"},
            {"offset_bottom_right", KEY_FIELD(Billboard, offsetBottomRight), "0 0 0", "1 0 4",
             "1 0 4"},
            {"video_trigger_distance", KEY_FIELD(Billboard, videoTriggerDistance), "5", "8", "8"},
            {"video_trigger_z_delta_limit", KEY_FIELD(Billboard, videoTriggerZDeltaLimit), "5", "3",
             "3"},
            {"video_sound_range", KEY_FIELD(Billboard, videoSoundRange), "15", "20", "20"},
            {"video_sound_max_volume", KEY_FIELD(Billboard, videoSoundMaxVolume), "0.8", "0.5",
             "0.5"},
        },
        "billboard");
}

}  // namespace
}  // namespace proptest
