/*
 * Turns a vehicle's class name into its VehicleType number by searching two name tables with a
 * substring test between them. The tables compare whole names without regard to case, while the
 * substring test is exact in case and accepts text around the match. The first hit ends the
 * search, and a name that passes all three steps unmatched becomes kVehicleOther. The lookup keeps
 * no state between calls.
 */
#include "knobjects/shared/vehicles/VehicleTypes.h"

#include "core/FileLocal.h"

#include <strings.h>

#include <cstring>

namespace {
namespace FILE_LOCAL {
// One row of a name table. Several names may share a type, as the two implant terminal rows do.
struct VehicleTypeName {
    const char* name;
    int32_t type;
};

// Compared in this order; the first match decides.  The portable turret
// substring test sits between the phantasm and the cloaked spitfire rows.
const VehicleTypeName kLeadingNames[] = {
    {"ams", kVehicleAms},
    {"ant", kVehicleAnt},
    {"apc", kVehicleApc},
    {"droppod", kVehicleDropPod},
    {"dropship", kVehicleDropship},
    {"liberator", kVehicleLiberator},
    {"lightgunship", kVehicleLightGunship},
    {"lightning", kVehicleLightning},
    {"hoverrider", kVehicleHoverRider},
    {"manned_turret", kVehicleMannedTurret},
    {"mediumtransport", kVehicleMediumTransport},
    {"mosquito", kVehicleMosquito},
    {"orbital_shuttle", kVehicleOrbitalShuttle},
    {"prowler", kVehicleProwler},
    {"quadassault", kVehicleQuadAssault},
    {"quadstealth", kVehicleQuadStealth},
    {"flakguard", kVehicleFlakGuard},
    {"spitfire_turret", kVehicleSpitfireTurret},
    {"threemanheavybuggy", kVehicleThreeManHeavyBuggy},
    {"two_man_assault_buggy", kVehicleTwoManAssaultBuggy},
    {"twomanheavybuggy", kVehicleTwoManHeavyBuggy},
    {"twomanhoverbuggy", kVehicleTwoManHoverBuggy},
    {"vanguard", kVehicleVanguard},
    {"implant_swap_terminal", kVehicleImplantTerminal},
    {"implant_terminal_mech", kVehicleImplantTerminal},
    {"flail", kVehicleFlail},
    {"router", kVehicleRouter},
    {"switchblade", kVehicleSwitchblade},
    {"zure_sentry_turret", kVehicleZureSentryTurret},
    {"aurora", kVehicleAurora},
    {"battlewagon", kVehicleBattlewagon},
    {"fury", kVehicleFury},
    {"airlift_gunship", kVehicleAirliftGunship},
    {"lodestar", kVehicleLodestar},
    {"phantasm", kVehiclePhantasm},
};

// Whole names are compared, so "aphelion" standing before "aphelion_flight" does not hide it. The
// rows need not follow the numbers of the enum.
const VehicleTypeName kTrailingNames[] = {
    {"spitfire_aa", kVehicleSpitfireAa},
    {"spitfire_cloaked", kVehicleSpitfireCloaked},
    {"thunderer", kVehicleThunderer},
    {"tank_traps", kVehicleTankTraps},
    {"vulture", kVehicleVulture},
    {"wasp", kVehicleWasp},
    {"aphelion", kVehicleAphelion},
    {"aphelion_flight", kVehicleAphelionFlight},
    {"aphelion_gunner", kVehicleAphelionGunner},
    {"colossus", kVehicleColossus},
    {"colossus_flight", kVehicleColossusFlight},
    {"colossus_gunner", kVehicleColossusGunner},
    {"peregrine", kVehiclePeregrine},
    {"peregrine_flight", kVehiclePeregrineFlight},
    {"peregrine_gunner", kVehiclePeregrineGunner},
    {"apc_au", kVehicleApcAu},
    {"apc_zu", kVehicleApcZu},
    {"apc_ol", kVehicleApcOl},
};

// The array is taken by reference so that N comes from the table itself and a new row needs no
// count. On a miss, type keeps the value the caller gave it.
template <size_t N>
bool FindVehicleTypeName(const VehicleTypeName (&names)[N], const char* className, int32_t& type) {
    for (const VehicleTypeName& row : names) {
        if (strcasecmp(row.name, className) == 0) {
            type = row.type;
            return true;
        }
    }
    return false;
}
}  // namespace FILE_LOCAL
}  // namespace

// "Router" matches a leading row despite its capital and gives 25.
int32_t VehicleTypeFromName(const char* className) {
    if (className == nullptr) {
        return kVehicleOther;
    }
    int32_t type = kVehicleOther;
    if (FILE_LOCAL::FindVehicleTypeName(FILE_LOCAL::kLeadingNames, className, type)) {
        return type;
    }
    // Only reached when no leading name fits. The "manned_turret" row cannot catch these names,
    // because it must match the whole name; "my_portable_manned_turret" therefore gets here and
    // gives 36.
    if (std::strstr(className, "portable_manned_turret") != nullptr) {
        return kVehiclePortableMannedTurret;
    }
    if (FILE_LOCAL::FindVehicleTypeName(FILE_LOCAL::kTrailingNames, className, type)) {
        return type;
    }
    return kVehicleOther;
}
