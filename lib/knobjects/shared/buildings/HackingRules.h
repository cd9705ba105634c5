#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

class GameObject;

// Hack action codes: what a soldier's hacking tool would do to an object.
enum HackAction : int32_t {
    kHackVehicleOccupied = -5,
    kHackLevelTooLow = -3,
    kHackNoAction = -2,
    kHackCancel = -1,
    kHackGeneric = 0,
    kHackCaptureBase = 1,
    kHackDisableIFF = 2,
    kHackAccessTerminal = 3,
    kHackAccessMedicalTerminal = 4,
    kHackInstallVirus = 5,
    kHackEnableIFF = 6,
    kHackPurgeVirus = 7,
    kHackClientIFF = 8,
    kHackClientPurge = 9,
    kHackJack = 10,
    kHackLocker = 11,
    kHackModule = 12,
    kHackUpgradeTurret = 13,
    kHackUpgradeShieldGenerator = 14,
    kHackBoostPain = 15,
};

// A line-of-sight test that replaces the engine's ray cast in the hacking
// rules while it is installed.  Without one the rules trace through the
// manager's engine facade; without an engine either, nothing blocks.
class HackLineOfSight {
public:
    virtual ~HackLineOfSight() = default;
    // Whether something blocks the line between the two points.
    virtual bool IsBlocked(const Vector3d& from, const Vector3d& to) const = 0;

    static HackLineOfSight* Get() { return sInstance; }
    // Not owned; null removes it.
    static void Install(HackLineOfSight* lineOfSight) { sInstance = lineOfSight; }

private:
    static inline HackLineOfSight* sInstance = nullptr;
};

// Whether the hacker can reach the object: it can be hacked, both are alive,
// the hacker stands within its use radius with nothing between them, and it
// is not a capture terminal that the hacker's own empire is capturing.
bool CanReachHackTarget(GameObject* hacker, GameObject* object);
// What the hacker's held tool would do to the object (HackAction codes; -6
// for a virus of the hacker's own empire that has not switched yet).  The
// server decides what a hack really does; this is the client's prompt.
int32_t GetHackAction(GameObject* hacker, GameObject* object);
// Whether a hacking kit's record makes it the virus-installing kind (its
// alternate weapon type).
bool IsVirusTool(const GameObject* held);
// The text and verb keys of an action; codes outside -5..15 are invalid.
const char* HackActionText(int32_t code);
const char* HackActionVerb(int32_t code);
