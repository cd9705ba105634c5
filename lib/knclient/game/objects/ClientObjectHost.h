#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/game/objects/ObjectPort.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui/UITypes.h"

struct FirstPersonWeapon;
class KeyMapPlayer;
class NetMessage;
class Projectile;
class ServerVehicleOverrideMsg;
class BuildingPort;
class ClientScenePort;
class TerminalPort;
class ProjectilePort;
class SoldierKitPort;
class SoldierPort;
class VehiclePort;
class WeaponPort;
class DroppodFreefallingMessage;
class FrameVehicleStateMessage;
class VehicleStateMessage;
class Weapon;

// The client avatar's current timed action: kind 1 hack, 2 repair or heal;
// times in game-clock ms.
struct ClientAvatarAction {
    GameObject* target = nullptr;
    bool active = false;
    int32_t kind = 0;
    uint32_t start = 0;
    uint32_t end = 0;
};

// A mount point of a client vehicle as the session changes it: a carrier's
// cargo place (occupant, state, the door's turning rate in 1/16384 turns a
// second) or the place of an object mounted on a vehicle (angle, progress).
struct ClientMountPoint {
    GameObject* occupant = nullptr;
    int32_t state = 0;
    int32_t previousState = 0;
    int32_t angularRate = 0;
    int32_t angle = 0;
    float progress = 0.0f;
};

// What the HUD's item strip reads off a vehicle's client object each frame:
// the signed forward speed (m/s) and cruise, and the flight and battle-frame
// readouts (left at their zero values by a client without them).
struct VehicleReadout {
    float forwardSpeed = 0.0f;
    bool cruising = false;
    float flightMaxSpeed = 0.0f;
    bool hasAfterburner = false;
    float afterburnerFraction = 0.0f;
    float altimeterRange = 0.0f;
    float frameAverageSpeed = 0.0f;
    float flightCapacitorFraction = 0.0f;
};

// The four colours of a weapon's crosshair record.
struct CrosshairColors {
    UIColor normal;
    UIColor enemy;
    UIColor friendly;
    UIColor outOfRange;
};

// What the game session asks of the client objects that mirror the shared
// ones (the client avatar, vehicles, weapons and their motion behaviours).
// Until they exist every operation does nothing and answers "not done".
class ClientObjectHost {
public:
    virtual ~ClientObjectHost() = default;

    // The family ports of an object's client half: each client family
    // answers its own port, and an object without one (or of another
    // family) answers the port's defaults.
    virtual TerminalPort& TerminalOf(GameObject& object);
    virtual BuildingPort& BuildingOf(GameObject& object);
    virtual VehiclePort& VehicleOf(GameObject& object);
    virtual WeaponPort& WeaponOf(GameObject& object);
    virtual ProjectilePort& ProjectileOf(GameObject& object);
    virtual SoldierPort& SoldierOf(GameObject& object);
    virtual SoldierKitPort& SoldierKitOf(GameObject& object);
    // What the client objects answer as a whole: the camera, the
    // first-person muzzle, searches, overlays and the deploy checks.
    virtual ClientScenePort& Scene();

    // What any object's client half answers, whatever its family (an object
    // without one answers the port's defaults).
    virtual ObjectPort& ObjectOf(GameObject& object);

    // An object's eye point and view angles; false when its client object
    // does not know them (the session then takes 1.6 above its position).
    virtual bool GetEyePose(GameObject& object, Vector3d& position,
                            std::array<int32_t, 3>& angles) {
        (void)object, (void)position, (void)angles;
        return false;
    }
    // An object's world pose (where the player's camera looks from); false
    // when its client object does not answer.  settled: the object chose
    // the camera itself (a mount, cargo or bail-out camera).
    virtual bool GetWorldPose(GameObject& object, Vector3d& position,
                              std::array<int32_t, 3>& angles, bool& settled) {
        (void)object, (void)position, (void)angles, (void)settled;
        return false;
    }
    // Where a projectile type leaves the weapon: 0 eye, 1 muzzle bone, 2
    // muzzle aimed at the crosshair, 3 muzzle aimed at the frame's target.
    virtual int32_t GetMuzzleMode(StringRef projectileType) {
        (void)projectileType;
        return 0;
    }
    // The splash handling takes a detonation and reports the splash itself.
    virtual void ReportSplash(Projectile& projectile, const Vector3d& position, GameObject* hit,
                              uint32_t hitValue) {
        (void)projectile, (void)position, (void)hit, (void)hitValue;
    }
    // A spawn tube's keep-clear zone for deployables: its radius, height band
    // relative to it and facing offset (angle units); false when the tube's
    // client record asks for no test.
    virtual bool GetSpawnTubeZone(GameObject& tube, float& radius, float& zMin, float& zMax,
                                  int32_t& facing) {
        (void)tube, (void)radius, (void)zMin, (void)zMax, (void)facing;
        return false;
    }
    // Whether the object's client side still counts a busy time down.
    virtual bool IsBusy(GameObject& object) {
        (void)object;
        return false;
    }
    // The controller (a bot, an auto-turret) leads its homing shots at its
    // auto-target.
    virtual bool HasHomingLead(GameObject& controller) {
        (void)controller;
        return false;
    }
    // The target point of the battle frame the controller sits in; false
    // when it sits in none or the frame has no target.
    virtual bool GetBattleFrameTarget(GameObject& controller, Vector3d& point) {
        (void)controller, (void)point;
        return false;
    }
    // Whether the object is seen where the avatar is: the same context value
    // of their client objects, or an object seen in every context.
    virtual bool SharesContext(GameObject& object, GameObject& avatar) {
        (void)object, (void)avatar;
        return true;
    }
    // The game object a map object stands for; null when it is linked to none.
    virtual GameObject* GetLinkedObject(GameObject& mapObject) {
        (void)mapObject;
        return nullptr;
    }
    // An OICW weapon's second (grenade) range; 0 for other weapons.
    virtual float GetSecondRange(Weapon& weapon) {
        (void)weapon;
        return 0.0f;
    }
    // Whether the object's first-time help is wanted whatever its kind.
    virtual bool HasHelpMark(GameObject& object) {
        (void)object;
        return false;
    }
    // The avatar's first-time help for inspecting the object; false when
    // it showed nothing.
    virtual bool ShowInspectHelp(GameObject& avatar, GameObject& object) {
        (void)avatar, (void)object;
        return false;
    }
    // The warpgate's use code for the player (0 transfer, 1 not owned, 2 and
    // 3 nothing, 4 and above refusals); 2 without a client warpgate.
    virtual int32_t GetWarpgateUseCode(GameObject& warpgate, GameObject& player) {
        (void)warpgate, (void)player;
        return 2;
    }
    // How opaque the object is drawn, 0 to 255.
    // Without a client side a cloaked object counts as unseen.
    virtual int32_t GetOpacity(GameObject& object) { return object.IsCloaked() ? 0 : 255; }
    // The item's own two checks of a use on the target.
    virtual bool ItemAcceptsTarget(GameObject& item, GameObject& target) {
        (void)item, (void)target;
        return false;
    }
    // The item's client object acts on the target directly.
    virtual void ItemActOn(GameObject& item, GameObject& target) { (void)item, (void)target; }
    // Whether the applicator is in its revive mode.
    virtual bool IsReviveMode(GameObject& applicator) {
        (void)applicator;
        return false;
    }
    // The vehicle learns its deploy state from the server; `own` tells
    // whether the requester is the player's avatar.
    virtual void SetDeployState(GameObject& vehicle, uint32_t state, bool own) {
        (void)vehicle, (void)state, (void)own;
    }
    // --- world, empire, chat and zoning events -----------------------------------
    // Whether the shared object has its client object yet (a building's
    // owner is only changed once it has).
    virtual bool HasClientObject(GameObject& object) {
        (void)object;
        return true;
    }
    // The building's display name and its zone name (an owner change of a
    // building of info type 2 is not announced).
    virtual std::string GetBuildingLabel(GameObject& building, int32_t zone) {
        (void)zone;
        return std::string(building.GetClassName().c_str());
    }
    // Orbital shuttles: the shuttle's two times (seconds; its timer flag is
    // set), its state, and the countdown handed once to the shuttle and its
    // pad.
    virtual void SetShuttleTimes(GameObject& shuttle, float first, float second) {
        (void)shuttle, (void)first, (void)second;
    }
    virtual int32_t GetShuttleState(GameObject& shuttle) {
        (void)shuttle;
        return 0;
    }
    virtual void SetShuttleState(GameObject& shuttle, int32_t state) { (void)shuttle, (void)state; }
    virtual void StartShuttleCountdown(GameObject& shuttle, GameObject& pad, float seconds) {
        (void)shuttle, (void)pad, (void)seconds;
    }
    // The object's environmental-damage reaction.
    virtual void PlayEnvironmentalDamage(GameObject& object) { (void)object; }
};
