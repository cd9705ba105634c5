/*
 * Checks the text keys of the building, armor and projectile records, with one table per record.
 * Each test passes the fixture, its rows and a short name to CheckEntryRecord; a row holds a key,
 * a getter, the default text, a value to set and the text expected afterwards. Plain fields and
 * single flag bits are read through KEY_FIELD and KEY_BIT. Where a key fills a keyed container or
 * changes several fields at once, a lambda joins the parts into one string, so that one comparison
 * covers the whole effect of the key.
 */
#include <gtest/gtest.h>

#include "DefaultTableSupport.h"
#include "RecordTestSupport.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knclient/properties/ClientBuildingProperties.h"
#include "knclient/properties/ClientProjectileProperties.h"

namespace proptest {
namespace {

// The fixture adds nothing of its own; the tests pass it as *this so that CheckEntryRecord can
// build records through RecordBuilder.
class BuildingArmorProjectileKeyTableTest : public ::testing::Test, public RecordBuilder {};

using Building = ClientBuildingProperties;

// The number that ends a list key is a slot counted from 1, and the list grows just far enough to
// hold it. physicshinge4 leaves [false false false true], barrier2 puts a zero point before its
// own, and barriername3 puts two null names before gate. The filler depends on the element type,
// so a new kind of list needs its own expected padding.
TEST_F(BuildingArmorProjectileKeyTableTest, EveryKeyOfTheBuildingRecord) {
    // Angles are stored in units of 16384 per full turn: anglebarrier2 with 90 gives 90 / 360 *
    // 16384 = 4096 in the second slot, and physicshingemin1 with -45 gives -2048, so the sign is
    // kept. canmount and useterrainformountzonez start true, so their rows set false, one as "0"
    // and one as a word; setting true would not reveal an ignored key.
    CheckEntryRecord<Building>(
        *this,
        {
            {"hasbuildinganimobjects", KEY_BIT(Building, buildingFlags, 0), "false", "true",
             "true"},
            {"canmount", KEY_BIT(Building, buildingFlags, 1), "true", "0", "false"},
            {"useterrainformountzonez", KEY_BIT(Building, buildingFlags, 2), "true", "false",
             "false"},
            {"barrier2", KEY_FIELD(Building, barrierPositions), "[]", "1 2 3", "[(0 0 0) (1 2 3)]"},
            {"barriermeshseq1", KEY_FIELD(Building, barrierMeshPositions), "[]", "4 5 6",
             "[(4 5 6)]"},
            {"anglebarrier2", KEY_FIELD(Building, barrierAngles), "[]", "90", "[0 4096]"},
            {"physicsbarrier2", KEY_FIELD(Building, physicsBarrierNames), "[]", "pb_gate",
             "[<null> pb_gate]"},
            {"barriername3", KEY_FIELD(Building, barrierNames), "[]", "gate",
             "[<null> <null> gate]"},
            {"invalidate_forzones_physicsbarrier2",
             [](const Building& r) {
                 // The zone lists are kept by barrier number, so the row flattens them to one
                 // "number:list " group per barrier. Setting "3 5" on barrier 2 gives "2:[3 5] ",
                 // where the space at the end belongs to the expected text. The zone numbers are
                 // stored as written in the value, without a shift.
                 std::string text;
                 // The row creates a single entry, so the result does not depend on the order in
                 // which the container is walked.
                 for (const auto& [barrier, zones] : r.invalidZonesByPhysicsBarrier) {
                     text += std::to_string(barrier) + ":" + Show(zones) + " ";
                 }
                 return text;
             },
             "", "3 5", "2:[3 5] "},
            {"physicshinge4", KEY_FIELD(Building, physicsHinges), "[]", "true",
             "[false false false true]"},
            {"physicshingemin1", KEY_FIELD(Building, physicsHingeMinAngles), "[]", "-45",
             "[-2048]"},
            {"physicshingemax1", KEY_FIELD(Building, physicsHingeMaxAngles), "[]", "45", "[2048]"},
            {"buildinganimobject2", KEY_FIELD(Building, buildingAnimObjectNames), "[]", "o_fan",
             "[<null> o_fan]"},
            {"cannotmountdisplaystring", KEY_FIELD(Building, cannotMountDisplayString), "<empty>",
             "s_nope", "s_nope"},
            {"force_dome_name", KEY_FIELD(Building, forceDomeName), "<null>", "dome_a", "dome_a"},
            {"physics", KEY_FIELD(Building, physicsModel), "building", "p_tower", "p_tower"},
            {"destroyedphysics", KEY_FIELD(Building, destroyedPhysicsModel), "destroyedbuilding",
             "p_ruin", "p_ruin"},
        },
        "building");
}

using Armor = ClientArmorProperties;

// The nine sound rows use the same two numbers but a different file name each, armor_a.wav to
// armor_i.wav, so a key that writes to the wrong sound field is still caught.
TEST_F(BuildingArmorProjectileKeyTableTest, EveryKeyOfTheArmorRecord) {
    // Sound text is a name followed by two numbers. The defaults fall into three groups: 0.2 15
    // for the ambient sound, 0.5 30 for the two autorun sounds and 0.8 50 for the rest.
    // view_up_limit is given in degrees and cut to a whole number: 60 / 360 * 16384 = 2730.67 is
    // stored as 2730. Its default of 3414 is already in stored units.
    CheckEntryRecord<Armor>(
        *this,
        {
            {"meshsequence", KEY_FIELD(Armor, meshSequence), "<null>", "m_suit", "m_suit"},
            {"award_mesh", KEY_FIELD(Armor, awardMesh), "<empty>", "m_award", "m_award"},
            {"sound_ambient", KEY_FIELD(Armor, ambientSound), "{<empty> 0.2 15}",
             "armor_a.wav 0.4 10", "{armor_a.wav 0.4 10}"},
            {"sound_activate", KEY_FIELD(Armor, activateSound), "{<empty> 0.8 50}",
             "armor_b.wav 0.4 10", "{armor_b.wav 0.4 10}"},
            {"sound_active_loop", KEY_FIELD(Armor, activeLoopSound), "{<empty> 0.8 50}",
             "armor_c.wav 0.4 10", "{armor_c.wav 0.4 10}"},
            {"sound_deactivate", KEY_FIELD(Armor, deactivateSound), "{<empty> 0.8 50}",
             "armor_d.wav 0.4 10", "{armor_d.wav 0.4 10}"},
            {"sound_extra", KEY_FIELD(Armor, extraSound), "{<empty> 0.8 50}", "armor_e.wav 0.4 10",
             "{armor_e.wav 0.4 10}"},
            {"sound_anchor", KEY_FIELD(Armor, anchorSound), "{<empty> 0.8 50}",
             "armor_f.wav 0.4 10", "{armor_f.wav 0.4 10}"},
            {"sound_unanchor", KEY_FIELD(Armor, unanchorSound), "{<empty> 0.8 50}",
             "armor_g.wav 0.4 10", "{armor_g.wav 0.4 10}"},
            {"sound_autorun_engage", KEY_FIELD(Armor, autorunEngageSound), "{<empty> 0.5 30}",
             "armor_h.wav 0.4 10", "{armor_h.wav 0.4 10}"},
            {"sound_autorun_disengage", KEY_FIELD(Armor, autorunDisengageSound), "{<empty> 0.5 30}",
             "armor_i.wav 0.4 10", "{armor_i.wav 0.4 10}"},
            {"armor_effects", KEY_FIELD(Armor, armorEffects), "[]", "e_a e_b", "[e_a e_b]"},
            {"helmet_effects", KEY_FIELD(Armor, helmetEffects), "[]", "e_h", "[e_h]"},
            {"footstep_walk_volume", KEY_FIELD(Armor, footstepWalkVolume), "0.2", "0.5", "0.5"},
            {"footstep_walk_range", KEY_FIELD(Armor, footstepWalkRange), "25", "20", "20"},
            {"footstep_run_volume", KEY_FIELD(Armor, footstepRunVolume), "0.3", "0.5", "0.5"},
            {"footstep_run_range", KEY_FIELD(Armor, footstepRunRange), "30", "20", "20"},
            {"land_volume", KEY_FIELD(Armor, landVolume), "0.4", "0.5", "0.5"},
            {"land_range", KEY_FIELD(Armor, landRange), "40", "20", "20"},
            {"view_up_limit", KEY_FIELD(Armor, viewUpLimit), "3414", "60", "2730"},
            {"overdrive_turn_rate_multiplier", KEY_FIELD(Armor, overdriveTurnRateMultiplier), "1",
             "1.5", "1.5"},
            {"overdrive_pitch_rate_multiplier", KEY_FIELD(Armor, overdrivePitchRateMultiplier), "1",
             "1.5", "1.5"},
            {"overdrive_speed_multiplier", KEY_FIELD(Armor, overdriveSpeedMultiplier), "1", "1.5",
             "1.5"},
        },
        "armor");
}

using Projectile = ClientProjectileProperties;

// The first four rows cover bits 1 to 4 of projectileFlags. Bit 0 has no row of its own, because
// it changes together with projectile_effect and is checked there.
TEST_F(BuildingArmorProjectileKeyTableTest, EveryKeyOfTheProjectileRecord) {
    // spawnprojectileat takes a word and stores a number: muzzle_follow_eye reads back as 2,
    // against a default of 1. The default of convergence_threshold is the largest finite float,
    // printed with six significant digits. Unset effects do not share one default: some are
    // <null>, some are <empty> and some carry a real name such as impact_waterbullet, so a row
    // copied from a neighbour needs its default checked.
    CheckEntryRecord<Projectile>(
        *this,
        {
            {"empire_effect", KEY_BIT(Projectile, projectileFlags, 1), "false", "true", "true"},
            {"sound_loop", KEY_BIT(Projectile, projectileFlags, 2), "false", "true", "true"},
            {"network_behavior_on_detonate_only", KEY_BIT(Projectile, projectileFlags, 3), "false",
             "true", "true"},
            {"suppress_melee_boost_effect", KEY_BIT(Projectile, projectileFlags, 4), "false",
             "true", "true"},
            {"spawnprojectileat", KEY_FIELD(Projectile, spawnProjectileAt), "1",
             "muzzle_follow_eye", "2"},
            {"hiteffect", KEY_FIELD(Projectile, hitEffect), "hit_effect", "e_hit", "e_hit"},
            {"alternate_hit_effect", KEY_FIELD(Projectile, alternateHitEffect), "hit_effect",
             "e_alt", "e_alt"},
            {"underwater_hit_effect", KEY_FIELD(Projectile, underwaterHitEffect), "<empty>", "e_uw",
             "e_uw"},
            {"avatar_hit_effect", KEY_FIELD(Projectile, avatarHitEffect), "<null>", "e_av", "e_av"},
            {"heavy_hit_effect", KEY_FIELD(Projectile, heavyHitEffect), "<null>", "e_hv", "e_hv"},
            {"vehicle_hit_effect", KEY_FIELD(Projectile, vehicleHitEffect), "<empty>", "e_ve",
             "e_ve"},
            {"bounce_effect", KEY_FIELD(Projectile, bounceEffect), "bounce_effect", "e_bn", "e_bn"},
            {"lash_effect", KEY_FIELD(Projectile, lashEffect), "<null>", "e_ls", "e_ls"},
            {"sound_lash", KEY_FIELD(Projectile, lashSound), "{<empty> 0.8 30}", "l.wav 0.5 20",
             "{l.wav 0.5 20}"},
            {"splash_effect", KEY_FIELD(Projectile, splashEffect), "impact_waterbullet", "e_sp",
             "e_sp"},
            {"dud_effect", KEY_FIELD(Projectile, dudEffect), "<empty>", "e_dd", "e_dd"},
            {"projectile_effect",
             [](const Projectile& r) {
                 // One key has two results: it stores the name and raises bit 0 of
                 // projectileFlags. Printing both, with empireEffects between them, shows that
                 // "tracer" sets the bit and leaves the four empire names null.
                 return Show(r.projectileEffect) + " " + Show(r.empireEffects) + " " +
                        Show(((r.projectileFlags >> 0) & 1u) != 0);
             },
             "<null> (<null> <null> <null> <null>) false", "tracer",
             "tracer (<null> <null> <null> <null>) true"},
            {"charge_effect_count",
             [](const Projectile& r) {
                 // The count also creates names. With 2, each list gets two entries that end in _1
                 // and _2: the hit list is built on hit_effect, which is also the default of
                 // hitEffect, and the projectile list, with no projectile effect set, holds null_1
                 // and null_2. Printing the three fields together catches a count that is stored
                 // without its lists.
                 return Show(r.chargeEffectCount) + " " + Show(r.chargeProjectileEffects) + " " +
                        Show(r.chargeHitEffects);
             },
             "0 [] []", "2", "2 [null_1 null_2] [hit_effect_1 hit_effect_2]"},
            {"water_effect", KEY_FIELD(Projectile, waterEffect), "<empty>", "e_wt", "e_wt"},
            {"sound", KEY_FIELD(Projectile, sounds), "[]", "w1.wav w2.wav", "[w1.wav w2.wav]"},
            {"sound_min", KEY_FIELD(Projectile, soundMin), "1", "2", "2"},
            {"sound_range", KEY_FIELD(Projectile, soundRange), "20", "25", "25"},
            {"sound_volume", KEY_FIELD(Projectile, soundVolume), "0.9", "0.5", "0.5"},
            {"convergence_threshold", KEY_FIELD(Projectile, convergenceThreshold), "3.40282e+38",
             "50", "50"},
            {"detonation_altitude", KEY_FIELD(Projectile, detonationAltitude), "0", "12", "12"},
            {"tail_effect", KEY_FIELD(Projectile, tailEffect), "<empty>", "e_tl", "e_tl"},
            {"tail_effect_fade_out_time", KEY_FIELD(Projectile, tailEffectFadeOutTime), "0", "0.5",
             "0.5"},
        },
        "projectile");
}

}  // namespace
}  // namespace proptest
