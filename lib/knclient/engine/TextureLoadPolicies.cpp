/*
 * Builds the named texture groups, each tagged with a policy kind, that the engine front passes on
 * at start-up. MakeTextureLoadPolicies appends the groups in a fixed order and makes their names
 * in three ways: from number patterns, from the literal table whose runs ExpandNameRun unfolds,
 * and from the map names GetZoneMapName gives for each zone key. Nothing is kept between calls, so
 * each call returns a freshly built list.
 */
#include "knclient/engine/TextureLoadPolicies.h"

#include <cstdio>
#include <cctype>
#include <cstdlib>

#include "knshare/zones/ZoneTable.h"

namespace {

// The textures released at a zone change.  An entry "a|b" stands for the
// numbered run from a to b.
constexpr const char* kZoneTextures[] = {
    "vr_train_piece1", "vr_train_piece2", "vr_train_spawn", "vt_frames", "vt_holo_stairs",
    "mbob_detail_lod", "olmc_lod_256", "olmc_lod_512", "vtnc_shell_lod_256", "obnc_shell_lod_512",
    "aumc_lod_256", "aumc_lod_512", "vttr_shell_lod_256", "obtr_shell_lod_512", "zumc_lod_256",
    "zumc_lod_512", "vtvs_shell_lod_256", "obvs_shell_lod_512", "poster_nca", "poster_ncb",
    "poster_ncc", "poster_tra", "poster_trb", "poster_trc", "poster_vsa", "poster_vsb",
    "poster_vsc", "vrtbnumberone", "vrtbnumbertwo", "vrtbnumberthree", "vrtbnumberfour",
    "odsnumberone", "odsnumbertwo", "obdoorseal", "ob_rails", "ob_spawntank", "ob_leaves",
    "ob_branches", "ob_platform_side", "ob_hangar_lights", "ob_door1", "ob_door2",
    "ob_hangar1|ob_hangar3", "ob_wall1|ob_wall3", "orbital_bay_wall", "orbital_wallsection_dark",
    "orbital_wallsection", "meet_podium", "jetway_arms_lod_256", "jetways_a", "jetways_b",
    "obbasemesh_lod_128", "ob_doora_c_lod_256", "ob_platform_lod_256", "odsdoorseal",
    "loc_flightpad", "loc_autopad", "loc_warpsigns_fhi", "loc_warpsigns_ace", "loc_train",
    "loc_spawn", "loc_shuttle", "loc_meet", "mb_monitors", "mbnc_trims02", "mbtr_trims02",
    "mbvs_trims02", "zuob_trims", "mb_spawn_a", "mb_spawn_b", "mb_spawn_c", "mb_locker",
    "vr_texture_backup", "vr_texture", "vrrock", "vrtreeleaf", "vrtreebark",
    "_vt_vehicle_shell_ne", "_vt_spawn_shell_ne", "_vt_order_shell_ne", "_vt_dropship_shell_ne",
    "_vt_building_ol_1_ne|_vt_building_ol_3_ne", "_vr_training_shell_ne", "vtnc_vt_stairs2_01_ne",
    "vtnc_vt_holodome_01_ne", "vtnc_vt_stairs_01_ne",
    "vtnc_frame_mb_side_01_ne|vtnc_frame_mb_side_06_ne", "vtnc_frame_mb_inside_01_ne",
    "vtnc_frame_mb_inside_02_ne", "ef_vroutline001", "vrtgrid001|vrtgrid016", "vrgridstatic",
    "vtv_vehicle_terminal_01_ne", "vts_spawn_zone_01_ne",
    "vto_order_terminal_04_ne|vto_order_terminal_01_ne", "vtdv_dropship_vehicle_terminal_01_ne",
    "_mbob_hangar_lm", "_mb_spawnroom_lm", "_mb_ped_tunnel_lm", "_mb_ped_stairs_lm",
    "_frame_mb_inside_01_lm", "mbsr_mb_respawn_tube_01_lm",
    "mbsr_order_terminal_01_lm|mbsr_order_terminal_06_lm",
    "mbsr_frame_mb_inside_01_lm|mbsr_frame_mb_inside_06_lm", "mbpedtunnel_mb_ped_lights_01_lm",
    "mbpedtunnel_mb_ped_braces_01_lm", "mbpedtunnel_frame_mb_inside_01_lm",
    "mbpedtunnel_frame_mb_inside_02_lm", "mbpedstairs_stairs_wall_01_lm",
    "mbpedstairs_stairs_wall_02_lm", "mbpedstairs_light_cfs_01_lm|mbpedstairs_light_cfs_12_lm",
    "mbpedstairs_frame_mb_inside_01_lm", "mbpedstairs_frame_mb_inside_02_lm",
    "mb_mb_meet_podium_01_lm", "mb_mb_meet_monitor_01_lm", "mb_mb_meet_beams_01_lm",
    "mb_frame_mb_inside_01_lm", "mb_dspstair_frame_mb_inside_01_lm",
    "mb_dspstair_frame_mb_inside_02_lm", "mb_dspflightroom_frame_mb_inside_01_lm",
    "mb_dspflightroom_frame_mb_inside_02_lm", "mb_dspflightroom_door_mb_01_lm", "_mb_wallsign_lm",
    "_mb_ramp_lights", "_mb_quadrant_lm", "_mb_light_sm", "_mb_floorsign_lm", "orb_locker_lm",
    "_pod_post_lm", "_pod_ceiling_lm", "_orb_waiting_bench_lm", "_orb_platform_airlock",
    "_orb_mroom_sign_single_lm", "_orb_mroom_sign_lm", "_orb_column_lm", "drop_pod_shaft",
    "_meeting_center_ol_1_ne", "_meeting_center_ol_2_ne", "obnc_upper_ne",
    "obnc_mbob_stairs_01_nev", "obnc_mbob_stairs_02_ne", "obnc_frame_mb_inside_01_nev",
    "obnc_frame_mb_inside_02_ne|obnc_frame_mb_inside_04_ne",
    "mcnc_mc_stairs_01_ne|mcnc_mc_stairs_04_ne", "mcnc_frame_mb_inside_01|mcnc_frame_mb_inside_04",
    "_vtnc_shell_ne", "_vtnc_shell_1_ne", "_obnc_shell_ne", "_ob_doorplug_lm",
    "obm2_medical_terminal_lm", "obm2_frame_mb_inside_02_lm", "obm2_cert_terminal_08_lm",
    "obm2_cert_terminal_07_lm", "obh3_ob_stairs_sml_02_lm", "obh3_ob_plant_02_lm",
    "obh3_frame_mb_inside_09_lm", "obh1_ob_stairs_sml_01_lm", "obh1_ob_plant_01_lm",
    "obh1_frame_mb_inside_07_lm", "ob_main3_order_terminal_20_lm|ob_main3_order_terminal_17_lm",
    "ob_main3_order_terminal_08_lm", "ob_main3_order_terminal_01_lm",
    "ob_main3_ob_stairs_lrg_04_lm", "ob_main3_ob_stairs_lrg_03_lm",
    "ob_main3_mb_meet_monitor_02_lm",
    "ob_main3_implant_terminal_15_lm|ob_main3_implant_terminal_12_lm",
    "ob_main3_implant_terminal_01_lm", "ob_main3_frame_mb_inside_06_lm",
    "ob_main3_frame_mb_inside_05_lm", "ob_main3_frame_mb_inside_02_lm",
    "ob_main3_cert_terminal_38_lm|ob_main3_cert_terminal_33_lm", "_ob_shuttle_entrance_lm",
    "_ob_observation_lm", "_ob_hall3_lm|_ob_hall1_lm", "_ob_main3_lm", "_ob_main2_lm",
    "obse_frame_mb_inside_03_lm", "obse_frame_mb_inside_01_lm", "obod_order_terminal_02_lm",
    "obod_order_terminal_01_lm", "obod_mb_locker_08_lm|obod_mb_locker_01_lm",
    "obod_frame_mb_inside_10_lm", "obod_frame_mb_inside_08_lm", "obm2_order_terminal_04_lm",
    "obm2_order_terminal_03_lm", "obm2_ob_stairs_lrg_02_lm", "obm2_ob_stairs_lrg_01_lm",
    "obm2_ob_countdown_02_lm", "obm2_ob_countdown_01_lm", "obm2_mb_prop_monitor3_02_lm",
    "obm2_mb_prop_monitor3_01_lm", "obm2_mb_meet_monitor_01_lm", "obm2_implant_terminal_01_lm",
    "obm2_frame_mb_inside_06_lm|obm2_frame_mb_inside_04_lm", "crystal1|crystal8", "ancientdoor",
    "crystal_vehicle", "crystal_repair", "crystal_health", "crystal_energy", "crystal_damage",
    "zure_support_beam", "zure_sentry_turret", "zipline", "tarsen_cavern_lava_hot",
    "stationaryteleportpad_alpha", "stationaryteleportpadintake", "stationaryteleportpadeffect",
    "zut_muzzle", "shuttle_ol_1|shuttle_ol_5", "shuttle_ol_1_lod1", "shuttle_ol_2_lod1",
    "shuttle_ol_3_lod1", "shuttle_ol_4_lod1", "shuttle_ol_lod02", "shuttle_au_1|shuttle_au_5",
    "shuttle_au_1_lod1", "shuttle_au_2_lod1", "shuttle_au_3_lod1", "shuttle_au_4_lod1",
    "shuttle_au_lod02", "shuttle_zu_1|shuttle_zu_5", "shuttle_zu_1_lod1", "shuttle_zu_2_lod1",
    "shuttle_zu_3_lod1", "shuttle_zu_4_lod1", "shuttle_zu_lod02", "shuttle_shadow", "lava_tiled",
    "lava_1", "ef_lava_crust", "swamp_water001|swamp_water015", "snowdetail", "snowhdetail",
    "det_volcanicd_1", "det_volcanicd_3", "det_volcanicd_4", "det_volcanic_mid_3", "det_snow",
    "det_snow2", "det_snow_mid_3", "ui_planet_background_00|ui_planet_background_11",
    "kn_login_art", "ui_shell_innerborder_horizontal_00|ui_shell_innerborder_horizontal_03",
    "ui_shell_innerborder_verticle_00|ui_shell_innerborder_verticle_03", "ui_font_18agency_0",
    "ui_font_20agency_0", "ui_font_24agency_0",
};

// The zone keys of the zone table and the backgrounds of each zone's map.
constexpr int kZoneKeys = 33;
// Backgrounds are numbered 00 to 13 for each key, so the zone group gains 33 x 14 = 462 names from
// them.
constexpr int kBackgrounds = 14;

// The format must take exactly one int. The result is cut at 63 characters, far above what the
// short patterns used here need.
std::string Format(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// Finds where the two ends first differ, widens that point to the whole number around it, and
// counts from one number to the other. "ob_hangar1|ob_hangar3" gives ob_hangar1, ob_hangar2 and
// ob_hangar3.
std::vector<std::string> ExpandNameRun(const std::string& entry) {
    const size_t bar = entry.find('|');
    if (bar == std::string::npos) {
        return {entry};
    }
    const std::string first = entry.substr(0, bar);
    const std::string last = entry.substr(bar + 1);
    size_t start = 0;
    while (start < first.size() && start < last.size() && first[start] == last[start]) {
        ++start;
    }
    // The ends may share leading digits, so step back to the start of the number. For "x1|x12" the
    // scan stops after the 1, where the first end has no digits left; stepping back makes it a run
    // from 1 to 12. It also lets two equal ends such as "x5|x5" give one name.
    while (start > 0 && std::isdigit(static_cast<unsigned char>(first[start - 1])) != 0) {
        --start;
    }
    // One past the last digit from start on, or start itself when no digit stands there. The start
    // index is valid in both texts because it lies within their common beginning.
    auto digitsEnd = [start](const std::string& text) {
        size_t end = start;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) {
            ++end;
        }
        return end;
    };
    const size_t firstEnd = digitsEnd(first);
    const size_t lastEnd = digitsEnd(last);
    // Without a number in both ends there is nothing to count, so the two names are returned as
    // they stand.
    if (firstEnd == start || lastEnd == start) {
        return {first, last};
    }
    const int from = std::atoi(first.substr(start, firstEnd - start).c_str());
    const int to = std::atoi(last.substr(start, lastEnd - start).c_str());
    // The first end sets the zero padding: "vrtgrid001|vrtgrid016" counts with three digits. The
    // width is a minimum, so a run from x9 to x10 still prints both digits of 10.
    const int width = int(firstEnd - start);
    const std::string prefix = first.substr(0, start);
    // The text after the number also comes from the first end, as "_ne" does in
    // "_vt_building_ol_1_ne|_vt_building_ol_3_ne".
    const std::string suffix = first.substr(firstEnd);
    std::vector<std::string> names;
    // Runs may count down: "vto_order_terminal_04_ne|vto_order_terminal_01_ne" gives 04, 03, 02,
    // 01 in that order.
    const int step = to >= from ? 1 : -1;
    // The loop has no condition of its own; the test after the push ends it, so both ends are
    // included in either direction and equal ends give a single name.
    for (int n = from;; n += step) {
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", width, n);
        names.push_back(prefix + number + suffix);
        if (n == to) {
            break;
        }
    }
    return names;
}

// Each group is filled through a reference into the vector. Finish a group before appending the
// next one, since growth may move the elements and leave the earlier reference dangling.
std::vector<TextureLoadPolicy> MakeTextureLoadPolicies() {
    std::vector<TextureLoadPolicy> policies;
    // Three mutually exclusive groups: the detail and medium maps, then the
    // first-person skins.
    for (const char* prefix : {"det_map", "med_map"}) {
        // One group for each prefix, so a det_map name excludes other det_map names but not the
        // med_map ones.
        TextureLoadPolicy& group = policies.emplace_back(TextureLoadPolicy{3, {}});
        // Number 49 goes first, then 17 down to 01 with two digits: det_map49, det_map17, ...
        // det_map01, 18 names in each group.
        group.names.push_back(prefix + std::string("49"));
        for (int i = 17; i >= 1; --i) {
            group.names.push_back(prefix + Format("%02d", i));
        }
    }
    // All skins share a single group: 3 x 5 x 3 = 45 names, from fp_ol_s_1_skin to fp_zu_d_3_skin.
    TextureLoadPolicy& skins = policies.emplace_back(TextureLoadPolicy{3, {}});
    for (const char* empire : {"ol", "au", "zu"}) {
        for (const char* armour : {"s", "m", "l", "h", "d"}) {
            for (int number = 1; number <= 3; ++number) {
                skins.names.push_back(std::string("fp_") + empire + "_" + armour + "_" +
                                      std::to_string(number) + "_skin");
            }
        }
    }
    // These names are complete literals; ExpandNameRun is applied only to the zone table, so a "|"
    // run written here would stay one name.
    policies.push_back(
        {4,
         {"floor-numbers-one", "floor-numbers-two", "floor-numbers-three", "floor-numbers-four",
          "floor-numbers-five", "floor-numbers-six", "floor-numbers-seven", "floor-numbers-eight",
          "ui_texload", "texload", "testimage_zipline", "debug_texture", "ol1mlitetest",
          "fp_ol_d_1_skin_!_!"}});
    TextureLoadPolicy& demand = policies.emplace_back(TextureLoadPolicy{
        1,
        {"xmas_coffin_ol", "xmas_coffin_au", "xmas_coffin_zu", "xmas_ol_eagle", "xmas_ol_star",
         "xmas_tree_lites001", "xmas_tree_lites002", "xmas_tree_lites003", "xmas_tree_lites004",
         "xmas_au_circle", "xmas_au_logo", "xmas_zu_diamond", "xmas_zu_logo"}});
    // Adds 60 names in pairs, ef_tide_out001 then ef_tide001, up to number 030.
    for (int i = 1; i <= 30; ++i) {
        demand.names.push_back(Format("ef_tide_out%03d", i));
        demand.names.push_back(Format("ef_tide%03d", i));
    }
    TextureLoadPolicy& zone = policies.emplace_back(TextureLoadPolicy{2, {}});
    for (const char* entry : kZoneTextures) {
        // The returned vector lives until the loop ends, so its strings can be moved out instead
        // of copied. A plain entry passes through as a list of one.
        for (std::string& name : ExpandNameRun(entry)) {
            zone.names.push_back(std::move(name));
        }
    }
    for (int key = 0; key < kZoneKeys; ++key) {
        const char* map = GetZoneMapName(key);
        // A key without a map still gets its 14 names, built with an empty map part, as in
        // "ui_shell__background_00". The replacement is needed because a null pointer must not
        // reach %s.
        if (map == nullptr) {
            map = "";
        }
        for (int j = 0; j < kBackgrounds; ++j) {
            // The fixed text and the two digits take 23 characters, which leaves room for a map
            // name of up to 104 before snprintf cuts the result.
            char name[128];
            std::snprintf(name, sizeof name, "ui_shell_%s_background_%02d", map, j);
            zone.names.push_back(name);
        }
    }
    return policies;
}
