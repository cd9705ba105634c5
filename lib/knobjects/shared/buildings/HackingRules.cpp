/*
 * Decides what a soldier's held tool can do to an object and keeps a running hack going.
 * GetHackAction first asks CanReachHackTarget whether the object can be hacked from here, then
 * picks the rules by tool: virus, electronics kit or nano dispenser. The answer is an action code,
 * or a code that says why not, and HackActionText and HackActionVerb turn it into string keys.
 * GameObjectStateHacking::Update asks the same question again on each update, so a hack ends as
 * soon as its conditions no longer hold.
 */
#include "knobjects/shared/buildings/HackingRules.h"

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/DoorLock.h"
#include "knobjects/shared/buildings/generators/ShieldGenerator.h"
#include "knobjects/shared/items/Locker.h"
#include "knobjects/shared/items/NanoDispenser.h"
#include "knobjects/shared/items/RemoteElectronicsKit.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/terminals/BFMTerminal.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/terminals/CertificationTerminal.h"
#include "knobjects/shared/terminals/GeneratorTerminal.h"
#include "knobjects/shared/terminals/MainTerminal.h"
#include "knobjects/shared/terminals/MedicalTerminal.h"
#include "knobjects/shared/terminals/OrderTerminal.h"
#include "knobjects/shared/terminals/SpawnTerminal.h"
#include "knobjects/shared/terminals/VehiclePurchaseTerminal.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/weapons/MotionSensor.h"
#include "knobjects/shared/weapons/ToolWeaponRules.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

namespace {
namespace FILE_LOCAL {

// The collision class that the line between hacker and object must not cross.
constexpr uint32_t kHackSightCollisionMask = 1u << 21;

// The string keys of one action code, which HackActionText and HackActionVerb hand out unchanged.
struct HackActionKeys {
    const char* text;
    const char* verb;
};

// Fills the table slots of codes without keys of their own and answers for codes outside the
// table, so a lookup always yields usable keys.
constexpr HackActionKeys kInvalidKeys{"@HackInvalid", "@HackInvalidAction"};

// Codes -5 .. 15.
constexpr HackActionKeys kActionKeys[] = {
    kInvalidKeys,
    kInvalidKeys,
    kInvalidKeys,
    kInvalidKeys,
    {"@HackCancel", "@HackCancelAction"},
    {"@HackGeneric", "@HackGenericAction"},
    {"@HackCaptureBase", "@HackCaptureBaseAction"},
    {"@HackDisableIFF", "@HackDisableIFFAction"},
    {"@HackAccessTerminal", "@HackAccessTerminalAction"},
    {"@HackAccessMedicalTerminal", "@HackAccessMedicalTerminalAction"},
    {"@HackInstallVirus", "@HackInstallVirusAction"},
    {"@HackEnableIFF", "@HackEnableIFFAction"},
    {"@HackPurgeVirus", "@HackPurgeVirusAction"},
    {"@HackClientIFF", "@HackPurgeClientIFFAction"},
    {"@HackClientPurge", "@HackPurgeClientPurgeAction"},
    {"@HackJack", "@HackJacking"},
    {"@HackLocker", "@HackLockering"},
    {"@HackModule", "@HackModuleAction"},
    {"@UpgradeTurret", "@UpgradeTurretAction"},
    {"@HackUpgradeShieldGenerator", "@HackUpgradeShieldGeneratorAction"},
    {"@HackBoostPain", "@HackBoostPainAction"},
};

// The table starts at code -5, hence the shift: code -1 reads entry 4, "@HackCancel", and code 0
// reads entry 5, "@HackGeneric". A new code needs its entry at the matching place and a wider
// upper bound here.
const HackActionKeys& KeysOf(int32_t code) {
    if (code < -5 || code > 15) {
        return kInvalidKeys;
    }
    return kActionKeys[code + 5];
}

// Puts the level test last: the action applies to this object, and only the soldier's hacking
// level can still turn it into kHackLevelTooLow.
int32_t AtLevel(int32_t level, int32_t needed, int32_t action) {
    return level >= needed ? action : kHackLevelTooLow;
}

// Gives -1 for anything that is not a vehicle, so callers can compare types without checking the
// class first.
int32_t VehicleTypeOf(const GameObject* object) {
    return object->IsKindOf(Vehicle::kTypeId)
               ? static_cast<const Vehicle*>(object)->GetVehicleType()
               : -1;
}

// A neutral object counts only when it is privileged.
bool IsNotNeutralUnlessPrivileged(const GameObject* object) {
    return object->GetEmpire() != GameObject::kNeutralEmpire ||
           object->TestFlag(GameObject::kFlagPrivileged);
}

// With countRemoved, an avatar that is already being removed still counts as aboard. Jacking
// counts such avatars, the turret upgrade does not.
bool HasAvatarAboard(const GameObject* vehicle, bool countRemoved) {
    for (GameObject* child : vehicle->GetStreamedChildren(true)) {
        if (child != nullptr && child->IsKindOf(Avatar::kTypeId) &&
            (countRemoved || !child->TestFlag(GameObject::kFlagBeingRemoved))) {
            return true;
        }
    }
    return false;
}

// Looks at the direct parent only; an object nested deeper in a building gets null.
const Building* ParentBuilding(const GameObject* object) {
    const GameObject* parent = object->GetParent();
    return parent != nullptr && parent->IsKindOf(Building::kTypeId)
               ? static_cast<const Building*>(parent)
               : nullptr;
}

// Chooses the action of a kit in virus mode, which is to install a virus or nothing. No hacking
// level is asked for here.
int32_t VirusAction(const Avatar& hacker, GameObject* object) {
    const bool sameEmpire = object->GetEmpire() == hacker.GetEmpire();
    const bool hacked = object->IsHacked();
    if (object->IsKindOf(MainTerminal::kTypeId) && !sameEmpire &&
        IsNotNeutralUnlessPrivileged(object)) {
        // A main terminal takes a virus only while its building has power; state 1 is the
        // unpowered one.
        const Building* building = ParentBuilding(object);
        if (building != nullptr && building->GetPowerState() != 1) {
            if (!hacked) {
                return kHackInstallVirus;
            }
            // The empire that already holds the terminal may install another virus, but not before
            // the switch time. Until then the answer is -6, which lies below the key table and so
            // reads as the invalid keys. A terminal hacked by some other empire falls through to
            // no action.
            if (object->GetHackingEmpire() == hacker.GetEmpire()) {
                const auto* terminal = static_cast<const MainTerminal*>(object);
                const auto now = static_cast<int64_t>(GameClock::Get()->wallSeconds);
                return now < terminal->GetVirusSwitchTime() ? -6 : kHackInstallVirus;
            }
        }
    }
    const int32_t type = VehicleTypeOf(object);
    if ((type == kVehicleMannedTurret || type == kVehicleSpitfireTurret ||
         type == kVehicleSpitfireAa || type == kVehicleSpitfireCloaked) &&
        !sameEmpire && !hacked) {
        return kHackInstallVirus;
    }
    if (object->IsKindOf(MotionSensor::kTypeId) && !hacked && !sameEmpire) {
        return kHackInstallVirus;
    }
    // Other hacks on a shield generator do not stand in the way; only hack 8, the one KitAction
    // purges as a virus, does.
    if (object->IsKindOf(ShieldGenerator::kTypeId) && !sameEmpire && !object->IsHackedWith(8)) {
        return kHackInstallVirus;
    }
    return kHackNoAction;
}

// The terminal kinds of a powered building that an enemy (or anyone while the
// base is being captured) takes over; kHackGeneric when the object is none of
// them or its condition fails.
int32_t BuildingTerminalAction(const GameObject* object, bool sameEmpire, bool captured,
                               int32_t level) {
    // During a capture the owners' own soldiers are let in as well, since the terminals then count
    // as open to all.
    const bool open = !sameEmpire || captured;
    if (object->IsKindOf(VehiclePurchaseTerminal::kTypeId) ||
        object->IsKindOf(OrderTerminal::kTypeId) || object->IsKindOf(BFMTerminal::kTypeId)) {
        if (open) {
            return AtLevel(level, 2, kHackAccessTerminal);
        }
    } else if (object->IsKindOf(CertificationTerminal::kTypeId)) {
        if (open) {
            return AtLevel(level, 1, kHackAccessTerminal);
        }
    } else if (object->IsKindOf(Locker::kTypeId)) {
        if (open) {
            return AtLevel(level, 1, kHackLocker);
        }
    } else if (object->IsKindOf(MedicalTerminal::kTypeId)) {
        if (open) {
            return AtLevel(level, 1, kHackAccessMedicalTerminal);
        }
    } else if (VehicleTypeOf(object) == kVehicleImplantTerminal) {
        if (open) {
            return AtLevel(level, 1, kHackAccessTerminal);
        }
    } else if (object->IsKindOf(SpawnTerminal::kTypeId) ||
               object->IsKindOf(GeneratorTerminal::kTypeId)) {
        // The reverse of the kinds above: this action is for the object's own empire, and a
        // capture does not open it to others.
        if (sameEmpire) {
            return AtLevel(level, 3, kHackBoostPain);
        }
    }
    return kHackGeneric;
}

// Chooses the action of a kit in its normal mode. Rules that depend on the building come first,
// then those for vehicles, sensors and shield generators; the first rule that fits decides, so
// their order matters.
int32_t KitAction(const Avatar& hacker, GameObject* object, int32_t level) {
    const bool sameEmpire = object->GetEmpire() == hacker.GetEmpire();
    const bool hacked = object->IsHacked();
    const bool purgeable = object->IsHackedWith(8);
    if (const Building* building = ParentBuilding(object)) {
        const bool captured = building->IsBeingCaptured();
        // Stands before the power test, so an unpowered base can still be captured. While a
        // capture runs, the capturing empire is compared instead of the owner: if empire 1 is
        // capturing a base of empire 2, soldiers of 2 may hack the terminal and those of 1 may
        // not.
        if (building->HasCaptureTerminal() && object->IsKindOf(CaptureTerminal::kTypeId)) {
            const int32_t empire = captured ? building->GetCapturingEmpire() : object->GetEmpire();
            if (empire != hacker.GetEmpire()) {
                return kHackCaptureBase;
            }
        }
        if (building->GetPowerState() != 1) {
            if (!hacked) {
                const int32_t action = BuildingTerminalAction(object, sameEmpire, captured, level);
                // kHackGeneric means that no terminal rule applied, so the search goes on below. A
                // level that is too low is a real answer and ends it.
                if (action != kHackGeneric) {
                    return action;
                }
            }
            if (object->IsKindOf(MainTerminal::kTypeId) && purgeable && sameEmpire) {
                return AtLevel(level, 3, kHackPurgeVirus);
            }
            // A neutral lock or one in a base under capture has nothing to switch. Otherwise the
            // owners restore a hacked lock and enemies break an intact one; an enemy lock that is
            // already hacked gives no action.
            if (object->IsKindOf(DoorLock::kTypeId) && !captured &&
                object->GetEmpire() != GameObject::kNeutralEmpire) {
                if (sameEmpire && hacked) {
                    return kHackEnableIFF;
                }
                if (!sameEmpire && !hacked) {
                    return kHackDisableIFF;
                }
            }
        }
    }
    if (object->IsKindOf(Vehicle::kTypeId)) {
        const int32_t type = VehicleTypeOf(object);
        if (!sameEmpire) {
            const bool turret = type == kVehicleMannedTurret || type == kVehicleSpitfireTurret ||
                                type == kVehicleZureSentryTurret || type == kVehicleSpitfireAa ||
                                type == kVehicleSpitfireCloaked;
            // Enemy turrets of these types, implant terminals and unprivileged neutral vehicles
            // cannot be jacked. An enemy implant terminal gets here when the building rules above
            // gave no answer, for example because it is already hacked.
            if (turret || type == kVehicleImplantTerminal ||
                !IsNotNeutralUnlessPrivileged(object)) {
                return kHackNoAction;
            }
            if (level < 2) {
                return kHackLevelTooLow;
            }
            // Level 2 is enough for an empty vehicle, level 3 for an occupied one. The portable
            // manned turret is exempt, so level 2 takes it even with someone aboard.
            if (HasAvatarAboard(object, true) && type != kVehiclePortableMannedTurret &&
                level < 3) {
                return kHackVehicleOccupied;
            }
            return kHackJack;
        }
        if (purgeable) {
            return AtLevel(level, 3, kHackPurgeVirus);
        }
    }
    if (object->IsKindOf(MotionSensor::kTypeId) && purgeable && sameEmpire) {
        return AtLevel(level, 3, kHackPurgeVirus);
    }
    // A virus must be purged before the generator can be upgraded; both need level 3.
    if (object->IsKindOf(ShieldGenerator::kTypeId) && sameEmpire) {
        return AtLevel(level, 3, purgeable ? kHackPurgeVirus : kHackUpgradeShieldGenerator);
    }
    return kHackNoAction;
}

// The dispenser upgrades one thing only: a manned turret of the soldier's own empire with nobody
// aboard. An avatar that is just being removed does not block it.
int32_t NanoAction(const Avatar& hacker, const GameObject* object) {
    if (VehicleTypeOf(object) == kVehicleMannedTurret && !HasAvatarAboard(object, false) &&
        IsNotNeutralUnlessPrivileged(object) && object->GetEmpire() == hacker.GetEmpire()) {
        return kHackUpgradeTurret;
    }
    return kHackNoAction;
}

// A hack goes on only while the soldier keeps working a hacking tool or a
// nano dispenser: the held weapon must be firing.
bool IsHackingToolFiring(const GameObject* held) {
    return held->IsKindOf(Weapon::kTypeId) && static_cast<const Weapon*>(held)->IsFiring() &&
           (held->IsKindOf(RemoteElectronicsKit::kTypeId) ||
            held->IsKindOf(NanoDispenser::kTypeId));
}

// Whether something stands between the hacker and the object: the installed
// test, else the engine's immediate trace (no object ignored, only the
// collision class that blocks a hack).
bool IsSightBlocked(const GameObject& root, const GameObject& object) {
    // An installed test replaces the engine's trace entirely. Without a test and without an
    // engine, sight counts as clear.
    if (const HackLineOfSight* lineOfSight = HackLineOfSight::Get()) {
        return lineOfSight->IsBlocked(root.GetPosition(), object.GetPosition());
    }
    MyThunk* engine = root.GetEngine();
    if (engine == nullptr) {
        return false;
    }
    RayTraceHit hit;
    // The trace must both succeed and report a hit; a trace that fails does not block the hack.
    return engine->RayTrace(root.GetPosition(), object.GetPosition(), 0, kHackSightCollisionMask,
                            nullptr, hit) &&
           hit.hit;
}

}  // namespace FILE_LOCAL
}  // namespace

const char* HackActionText(int32_t code) {
    return FILE_LOCAL::KeysOf(code).text;
}

const char* HackActionVerb(int32_t code) {
    return FILE_LOCAL::KeysOf(code).verb;
}

// The held object must not be null. The cast gives null when its properties are missing or not
// those of a weapon, and the answer is then false.
bool IsVirusTool(const GameObject* held) {
    const auto* record = dynamic_cast<const WeaponProperties*>(held->GetProperties());
    return record != nullptr && record->TestWeaponFlag(WeaponProperties::kAlternateWeaponType);
}

// Checks everything that does not depend on the tool: the state of both objects, reach, sight and
// a capture in progress. Null for either object gives false, so callers may pass the result of a
// failed lookup.
bool CanReachHackTarget(GameObject* hacker, GameObject* object) {
    if (hacker == nullptr || object == nullptr || !object->CanBeHacked() ||
        object->TestFlag(GameObject::kFlagDeconstructing) ||
        object->TestFlag(GameObject::kFlag21)) {
        return false;
    }
    // Position, empire and the tests below are those of the root parent, so a hacker attached to
    // something is judged by what carries them.
    GameObject* root = hacker->GetRootParent();
    if (root->IsDestroyed() || object->IsDestroyed()) {
        return false;
    }
    if (root->IsKindOf(Avatar::kTypeId) &&
        static_cast<const Avatar*>(root)->TestAvatarFlag(Avatar::kKeptVisible)) {
        return false;
    }
    if (root->TestFlag(GameObject::kFlagAuxState)) {
        return false;
    }
    // Reach and sight are tested only for a root that has a client object; for others the
    // remaining rules decide alone.
    if (root->GetClientObject() != nullptr) {
        float radius = object->GetUseRadius();
        // An object with no use radius of its own is given 3 units.
        if (radius == 0.0f) {
            radius = 3.0f;
        }
        if (!ToolWeaponRules::WithinReach(object, root, radius)) {
            return false;
        }
        if (FILE_LOCAL::IsSightBlocked(*root, *object)) {
            return false;
        }
    }
    // An empire that is already capturing through this terminal has nothing more to do there; the
    // others may still hack it.
    if (object->IsKindOf(CaptureTerminal::kTypeId)) {
        const auto* terminal = static_cast<const CaptureTerminal*>(object);
        if (terminal->IsCapturing() && terminal->GetCapturingEmpire() == root->GetEmpire()) {
            return false;
        }
    }
    return true;
}

// The reach test comes first because it rejects null, which makes the calls on hacker and object
// below valid. The hacker must be the avatar itself, not the vehicle around them.
int32_t GetHackAction(GameObject* hacker, GameObject* object) {
    using namespace FILE_LOCAL;
    if (!CanReachHackTarget(hacker, object) || !hacker->IsKindOf(Avatar::kTypeId)) {
        return kHackNoAction;
    }
    const auto& avatar = *static_cast<const Avatar*>(hacker);
    const int32_t level = avatar.GetHackingLevel();
    const GameObject* held = avatar.GetHeldObject();
    if (held == nullptr || !held->IsKindOf(Weapon::kTypeId)) {
        return kHackNoAction;
    }
    if (held->IsKindOf(RemoteElectronicsKit::kTypeId)) {
        return IsVirusTool(held) ? VirusAction(avatar, object) : KitAction(avatar, object, level);
    }
    if (held->IsKindOf(NanoDispenser::kTypeId)) {
        return NanoAction(avatar, object);
    }
    return kHackNoAction;
}

// Returns true while the hack is to go on and false once it is done or broken off. The two look
// the same to the caller; mComplete tells them apart.
bool GameObjectStateHacking::Update(float seconds) {
    (void)seconds;
    GameObject* owner = GetOwner();
    if (owner == nullptr) {
        return false;
    }
    GameObjectManager* manager = owner->GetManager();
    // The target is looked up by guid on each update, not kept as a pointer. Without a manager it
    // is null, and GetHackAction then gives no action.
    GameObject* hacked = manager != nullptr ? manager->GetObject(mTargetGuid) : nullptr;
    GameObject* hacker = owner->GetRootParent();
    // Codes below kHackCancel are refusals, so walking out of reach, losing sight of the object or
    // switching to a tool that has no action on it ends the hack.
    if (GetHackAction(hacker, hacked) < kHackCancel) {
        return false;
    }
    if (hacker->IsKindOf(Avatar::kTypeId)) {
        const GameObject* held = static_cast<const Avatar*>(hacker)->GetHeldObject();
        if (held == nullptr || !FILE_LOCAL::IsHackingToolFiring(held)) {
            return false;
        }
    }
    // A duration of -1 has no progress to measure: this block is skipped and the hack lasts until
    // one of the checks above fails.
    if (mDurationMs != -1) {
        // A hack of no length is done at once.
        int32_t progress = 100;
        if (mDurationMs > 0) {
            // Elapsed seconds become a percentage of the duration: 2.5 s of a 10000 ms hack give
            // 2.5 * 1000 * 100 / 10000 = 25. The cast drops the fraction, so 9.95 s still give 99.
            progress = static_cast<int32_t>(static_cast<double>(GetElapsed()) * 1000.0 * 100.0 /
                                            static_cast<double>(mDurationMs));
        }
        // Complete from 100 on; an update that comes late can give more than 100, and that value
        // is passed to SetSubState as it is.
        if (progress > 99) {
            mComplete = true;
        }
        SetSubState(progress);
    }
    return !mComplete;
}
