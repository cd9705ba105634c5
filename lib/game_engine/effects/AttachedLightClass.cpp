/*
 * Sorts an effect, by its script name, into one of three light classes: 2 when its light is
 * unwanted, 1 when it is a plain light record, and 0 for a name in neither list. Two constant
 * tables hold the names and one helper searches them. The lookup keeps no state and allocates
 * nothing, so the answer depends on the name alone.
 */
#include "game_engine/effects/Effector.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace engine3d {

namespace {

// Muzzle flashes whose light the chain-gun scripts don't want.
const char* const kNoLight[] = {"chaingun_muzzle_flash", "chaingun_p_muzzleflash",
                                "lightning_chaingun_flash", "mosquito_chaingun_muzzle_flash"};

// Scripts whose attached light is a plain light record of a fixed value.
const char* const kPlainLight[] = {
    "105mm_dropship_cannon",
    "150mm_muzzle_flash",
    "75mm_lightning_flash",
    "adv_missle_launch_muzl_flash",
    "beamer_impact_flash",
    "beamer_impact_flash2",
    "boltdriver_muzzleflash",
    "burster_emiter",
    "cycle_muzzle_flash",
    "decimator_muzzle_flash",
    "delayed_heavy_impact",
    "detonate_apc",
    "detonate_dropship",
    "detonate_generator",
    "detonate_lightgunship",
    "detonate_lightning",
    "detonate_hoverrider",
    "detonate_mannedturret",
    "detonate_mosquito",
    "detonate_prowler",
    "detonate_quad",
    "detonate_quad_stealth",
    "detonate_threemanbuggy",
    "detonate_twoman_heavy",
    "detonate_vanguard",
    "ef_boomer_flash",
    "ef_falcon_exp_flash",
    "ef_frag_exp_smoke",
    "ef_gen_explosion",
    "ef_gen_white_core",
    "ef_heavy_impact",
    "ef_hev_gren_smoke",
    "ef_light_impact",
    "ef_rocket_impact",
    "ef_starfire_flash",
    "ef_water_exp_flash",
    "ef_water_exp_flash2",
    "exlposion_blast",
    "explosion_boomer",
    "explosion_falcon",
    "explosion_flash",
    "explosion_flash_zu",
    "explosion_frag_grenade",
    "explosion_generator",
    "explosion_heavy_grenade",
    "explosion_jammer_grenade",
    "explosion_rocket",
    "explosion_shockwave",
    "explosion_shockwave_ball",
    "explosion_shockwave_dropship",
    "explosion_shockwave_lightning",
    "explosion_shockwave_mosquito",
    "explosion_shockwave_vanguard",
    "explosion_striker_missile",
    "explosion_underwater",
    "explosion_zu_one",
    "force_field_barrier",
    "fp_20mm_cannon_f_fire1",
    "fp_bolt_driver_fire1",
    "fp_cycler_fire1",
    "fp_mini_chaingun_fire1",
    "fp_punisher_fire1",
    "fp_striker_fire1",
    "fp_hvytr_burster_fire",
    "fp_hvytr_burster_fire_lower",
    "fp_hvytr_burster_fire_upper",
    "fp_hvytr_dualcycler_fire",
    "fp_hvytr_pounder_fire",
    "gauss_muzzle_flash",
    "healtha",
    "hunterseeker_muzzle_flash",
    "ilc9_muzzle_flash",
    "jammer_impact_flash",
    "medium_impact",
    "motionalarmsensor_explosion",
    "muzzf",
    "ol_falcon_muzzle_flash",
    "olhev_sparrow_muzzle_flash",
    "particlebeam_flash",
    "phalanx_sgl_muzzle_flash",
    "phoenix_muzzle_flash",
    "player_bail_impact_flash",
    "pounder_emitter",
    "punisher_muzzle_flash",
    "striker_rocket_emitter",
    "repeater_muzzle_flash",
    "ringwave_&flame",
    "small_muzzle_flash",
    "sparrow_emitter",
    "spitfire_deploy_effect",
    "spitfire_explosion",
    "sticky_flash",
    "skimmer_explode",
    "hvytr_burster_flash",
    "vanguard_20mmcannon_flash",
    "vehicle_bail_impact_flash",
};

// Scans from first up to, but not including, last, so the tables need no sorting and a new name
// can go anywhere. The comparison is exact and case-sensitive: "explosion_flash" does not match
// "explosion_flash_zu". The name must not be null, since strcmp reads it.
bool Listed(const char* const* first, const char* const* last, const char* name) {
    return std::any_of(first, last,
                       [name](const char* listed) { return std::strcmp(listed, name) == 0; });
}

}  // namespace

// The numbers are bare return values, so callers depend on them as they stand; for example
// "chaingun_muzzle_flash" gives 2, "muzzf" gives 1 and "muzz" gives 0.
int AttachedLightClass(const char* effectName) {
    // Searched first, so a name entered in both tables would count as unwanted. No name is in both
    // now.
    if (Listed(std::begin(kNoLight), std::end(kNoLight), effectName)) {
        return 2;
    }
    if (Listed(std::begin(kPlainLight), std::end(kPlainLight), effectName)) {
        return 1;
    }
    // An unlisted name is a normal result, not an error.
    return 0;
}

}  // namespace engine3d
