/*
 * Answers questions about battle frame damage tokens and facility benefits from constant tables.
 * Token lookups go through two maps keyed by id, one for interned names and one for whole rows,
 * both built from kTokens on first use. Results can be chained: a token gives a hit location, and
 * the location gives a text key. Benefits are matched by a plain scan of their own small table.
 */
#include "knshare/DamageTokens.h"

#include "core/FileLocal.h"

#include <strings.h>

#include <map>

namespace {
namespace FILE_LOCAL {

// kTokens has a fixed length of kDamageTokenCount: one row too many won't compile, while a missing
// row would leave a zero-filled one at the end. Change the count together with the rows.
struct TokenRow {
    int32_t id;
    const char* name;
    // A part code from -7 to -1, in the numbering BfmHitLocationTextKey takes.
    int32_t location;
    // Not unique: tokens 7, 23 and 30 all use "@DamageToken_Offline", and only their locations
    // (-6, -3, -1) tell the texts apart.
    const char* key;
};

// clang-format off
const TokenRow kTokens[kDamageTokenCount] = {
    {0, "armor_siphon_transfer_efficiency", -1, "@DamageToken_TransferEfficiency"},
    {1, "armor_siphon_transfer_rate", -1, "@DamageToken_TransferRate"},
    {2, "bfm_destroyed", -7, "@DamageToken_BFMDestroyed"},
    {3, "flight_pack_capacitor_recharge_rate", -6, "@DamageToken_RechargeRate"},
    {4, "flight_pack_capacitor_use_rate", -6, "@DamageToken_UseRate"},
    {5, "flight_pack_destroyed", -6, "@DamageToken_Destroyed"},
    {6, "flight_pack_horizontal_force", -6, "@DamageToken_HorizontalForce"},
    {7, "flight_pack_offline", -6, "@DamageToken_Offline"},
    {8, "flight_pack_vertical_force", -6, "@DamageToken_VerticalForce"},
    {9, "movement_servo_no_transit", -5, "@DamageToken_NoTransit"},
    {10, "movement_servo_slow_backward_movement", -5, "@DamageToken_BackwardMovement"},
    {11, "movement_servo_slow_forward_movement", -5, "@DamageToken_ForwardMovement"},
    {12, "movement_servo_slow_pivot", -5, "@DamageToken_Pivot"},
    {13, "movement_servo_slow_strafe", -5, "@DamageToken_Strafe"},
    {14, "ntu_siphon_drain_only", -1, "@DamageToken_DrainOnly"},
    {15, "ntu_siphon_storage_capacity", -1, "@DamageToken_StorageCapacity"},
    {16, "ntu_siphon_transfer_rate", -1, "@DamageToken_TransferRate"},
    {17, "sensor_no_enemies", -4, "@DamageToken_NoEnemies"},
    {18, "sensor_no_enemy_aircraft", -4, "@DamageToken_NoEnemyAircraft"},
    {19, "sensor_no_enemy_ground_vehicles", -4, "@DamageToken_NoEnemyGround"},
    {20, "sensor_no_enemy_projectiles", -4, "@DamageToken_NoEnemyProjectile"},
    {21, "sensor_range", -4, "@DamageToken_Range"},
    {22, "shield_generator_destroyed", -3, "@DamageToken_Destroyed"},
    {23, "shield_generator_offline", -3, "@DamageToken_Offline"},
    {24, "shield_generator_slow_regeneration", -3, "@DamageToken_RechargeRate"},
    {25, "torso_loss_of_trunk_item", -2, "@DamageToken_Trunk"},
    {26, "weapon_COFrecovery", -1, "@DamageToken_COFRecovery"},
    {27, "weapon_defaultCOF", -1, "@DamageToken_COF"},
    {28, "weapon_destroyed", -1, "@DamageToken_Destroyed"},
    {29, "weapon_loss_of_ammo", -1, "@DamageToken_AmmoLoss"},
    {30, "weapon_offline", -1, "@DamageToken_Offline"},
    {31, "weapon_projectile_lifespan", -1, "@DamageToken_ProjectileLifespan"},
    {32, "weapon_range", -1, "@DamageToken_Range"},
    {33, "weapon_recharge_interval", -1, "@DamageToken_RechargeInterval"},
    {34, "weapon_refiretime", -1, "@DamageToken_RefireTime"},
    {35, "weapon_reloadtime", -1, "@DamageToken_ReloadTime"},
};
// clang-format on

// The three maps are built on first use and kept for the life of the process.
const std::map<int32_t, StringRef>& NameMap() {
    static const std::map<int32_t, StringRef> map = [] {
        std::map<int32_t, StringRef> built;
        for (const TokenRow& row : kTokens) {
            // emplace keeps the first row if an id is repeated, so ids must be distinct for every
            // row to be reachable.
            built.emplace(row.id, InternName(row.name));
        }
        return built;
    }();
    return map;
}

// Points into kTokens, which lasts as long as the process, so the row pointers stay valid.
const std::map<int32_t, const TokenRow*>& RowMap() {
    static const std::map<int32_t, const TokenRow*> map = [] {
        std::map<int32_t, const TokenRow*> built;
        for (const TokenRow& row : kTokens) {
            built.emplace(row.id, &row);
        }
        return built;
    }();
    return map;
}

struct BenefitRow {
    const char* name;
    int32_t id;
};

const BenefitRow kBenefits[] = {
    {"AmpStationFLB", 1},     {"InterlinkFLB", 2}, {"BioLabFLB", 3},
    {"DropshipCenterFLB", 4}, {"TechPlantFLB", 5}, {"ArmorBonus", 6},
    {"TRVehicles", 7},        {"NCVehicles", 8},   {"VSVehicles", 9},
};

}  // namespace FILE_LOCAL
}  // namespace

StringRef DamageTokenName(int32_t token) {
    const auto& map = FILE_LOCAL::NameMap();
    const auto it = map.find(token);
    return it != map.end() ? it->second : StringRef::NullName();
}

// Token 12 gives -5, which BfmHitLocationTextKey turns into "@BFMHitLocationMovement". An unknown
// id gets the same -7 as token 2, so the result can't show whether the id exists.
int32_t DamageTokenHitLocation(int32_t token) {
    const auto& map = FILE_LOCAL::RowMap();
    const auto it = map.find(token);
    return it != map.end() ? it->second->location : -7;
}

const char* DamageTokenTextKey(int32_t token) {
    const auto& map = FILE_LOCAL::RowMap();
    const auto it = map.find(token);
    return it != map.end() ? it->second->key : "@DamageToken_Undefined";
}

const char* BfmHitLocationTextKey(int32_t location) {
    switch (location) {
        case -6:
            return "@BFMHitLocationFlightPack";
        case -5:
            return "@BFMHitLocationMovement";
        case -4:
            return "@BFMHitLocationSensors";
        case -3:
            return "@BFMHitLocationShieldGenerator";
        case -2:
            return "@BFMHitLocationTrunk";
        // -1 and -7 end here too, although tokens use them: token 2 has a text key of its own but
        // no location key.
        default:
            return "@BFMHitLocationUndefined";
    }
}

int32_t FacilityBenefitFromName(const char* name) {
    // Checked first because strcasecmp needs a real string.
    if (name == nullptr) {
        return 0;
    }
    for (const auto& row : FILE_LOCAL::kBenefits) {
        // Whole names are compared: "armorbonus" gives 6, "Armor" gives 0.
        if (strcasecmp(row.name, name) == 0) {
            return row.id;
        }
    }
    return 0;
}
