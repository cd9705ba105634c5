#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

// The small integer that stands for a vehicle's class name, so that vehicle
// rules test one number instead of comparing names.
enum VehicleType : int32_t {
    kVehicleAms = 0,
    kVehicleAnt = 1,
    kVehicleApc = 2,
    kVehicleDropPod = 3,
    kVehicleDropship = 4,
    kVehicleLiberator = 5,
    kVehicleLightGunship = 6,
    kVehicleLightning = 7,
    kVehicleHoverRider = 8,
    kVehicleMannedTurret = 9,
    kVehicleMediumTransport = 10,
    kVehicleMosquito = 11,
    kVehicleOrbitalShuttle = 12,
    kVehicleProwler = 13,
    kVehicleQuadAssault = 14,
    kVehicleQuadStealth = 15,
    kVehicleFlakGuard = 16,
    kVehicleSpitfireTurret = 17,
    kVehicleThreeManHeavyBuggy = 18,
    kVehicleTwoManAssaultBuggy = 19,
    kVehicleTwoManHeavyBuggy = 20,
    kVehicleTwoManHoverBuggy = 21,
    kVehicleVanguard = 22,
    kVehicleImplantTerminal = 23,
    kVehicleFlail = 24,
    kVehicleRouter = 25,
    kVehicleSwitchblade = 26,
    kVehicleZureSentryTurret = 27,
    kVehicleAurora = 28,
    kVehicleBattlewagon = 29,
    kVehicleFury = 30,
    kVehicleAirliftGunship = 31,
    kVehicleApcAu = 32,
    kVehicleApcZu = 33,
    kVehicleLodestar = 34,
    kVehiclePhantasm = 35,
    kVehiclePortableMannedTurret = 36,
    kVehicleSpitfireAa = 37,
    kVehicleSpitfireCloaked = 38,
    kVehicleTankTraps = 39,
    kVehicleThunderer = 40,
    kVehicleApcOl = 41,
    kVehicleVulture = 42,
    kVehicleWasp = 43,
    kVehicleAphelion = 44,
    kVehicleAphelionFlight = 45,
    kVehicleAphelionGunner = 46,
    kVehicleColossus = 47,
    kVehicleColossusFlight = 48,
    kVehicleColossusGunner = 49,
    kVehiclePeregrine = 50,
    kVehiclePeregrineFlight = 51,
    kVehiclePeregrineGunner = 52,
    kVehicleOther = 53,
};

// The spitfire turrets: the automated guns that stand on the ground.
inline bool IsSpitfireTurret(int32_t type) {
    return type == kVehicleSpitfireTurret || type == kVehicleSpitfireAa ||
           type == kVehicleSpitfireCloaked;
}

// The vehicle type of a class name: names compare without regard to case,
// except the "portable_manned_turret" substring test, which is exact.  A null
// or unknown name gives kVehicleOther.
int32_t VehicleTypeFromName(const char* className);
inline int32_t VehicleTypeFromName(StringRef className) {
    return VehicleTypeFromName(className.c_str());
}
