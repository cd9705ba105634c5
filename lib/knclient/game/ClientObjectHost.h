#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/StringRef.h"
#include "core/Vector3d.h"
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

    // The player object's own handling of a game action.
    virtual void DoObjectAction(GameObject& object, int32_t action) { (void)object, (void)action; }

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
    // An object learns that the detector saw it (kind 2: an avatar's eyes).
    virtual void RecordDetection(GameObject& object, uint16_t detectorGuid, int32_t kind) {
        (void)object, (void)detectorGuid, (void)kind;
    }
    // The object's detection mark takes the value; `heard` tells that the
    // player's audio amplifier hears it.
    virtual void RefreshDetectionMark(GameObject& object, uint32_t value, bool heard) {
        (void)object, (void)value, (void)heard;
    }
    // A sensor or vehicle detector marks its contacts (the first one only for
    // detectors that track a single contact).
    virtual void MarkContacts(GameObject& detector, const std::vector<GameObject*>& contacts) {
        (void)detector, (void)contacts;
    }
    // An object whose client flags make hits on it count as none.
    virtual bool IgnoresHits(GameObject& object) {
        (void)object;
        return false;
    }
    // The splash handling takes a detonation and reports the splash itself.
    virtual void ReportSplash(Projectile& projectile, const Vector3d& position, GameObject* hit,
                              uint32_t hitValue) {
        (void)projectile, (void)position, (void)hit, (void)hitValue;
    }

    // Death and fading of an object whose deletion waits for them.
    virtual void StartDeath(GameObject& object) { (void)object; }
    // The object lives again: its deconstruction look ends and its colour
    // returns to (255, 0, 0, 1, 1, 0).
    virtual void EndDeconstructionLook(GameObject& object) { (void)object; }
    // The avatar plays the emote's action animation; the first-person view
    // too when it is the player's.
    virtual void StartFadeOut(GameObject& object, float seconds) { (void)object, (void)seconds; }
    virtual void MarkHidden(GameObject& object) { (void)object; }
    virtual void MarkVisible(GameObject& object) { (void)object; }

    // The client object takes an attribute; false when it does not know it.
    virtual bool ApplyAttribute(GameObject& object, uint32_t attribute, uint32_t value) {
        (void)object, (void)attribute, (void)value;
        return false;
    }
    // An object the crosshair may not inspect (its own refusal, or one the
    // client marks as never inspected).
    virtual bool RefusesInspection(GameObject& object) {
        (void)object;
        return false;
    }

    // A spawn tube's keep-clear zone for deployables: its radius, height band
    // relative to it and facing offset (angle units); false when the tube's
    // client record asks for no test.
    virtual bool GetSpawnTubeZone(GameObject& tube, float& radius, float& zMin, float& zMax,
                                  int32_t& facing) {
        (void)tube, (void)radius, (void)zMin, (void)zMax, (void)facing;
        return false;
    }
    // Whether the object stands outdoors.
    virtual bool IsOutside(GameObject& object) {
        (void)object;
        return true;
    }
    // --- the player's shots ------------------------------------------------------
    // The target's client object reacts to an instant hit (a flinch, a
    // shield flash).
    virtual void PlayHitReaction(GameObject& target, uint32_t hitLocation) {
        (void)target, (void)hitLocation;
    }
    // The busy countdown of the object's client side rises to at least this.
    virtual void SetBusyTime(GameObject& object, float seconds) { (void)object, (void)seconds; }
    // The player's deployment begins: the soldier is busy for the seconds
    // and deploying until EndDeployBusy (a client side that keeps no
    // deployment is only busy).
    virtual void BeginDeployBusy(GameObject& avatar, float seconds) {
        SetBusyTime(avatar, seconds);
    }
    virtual void EndDeployBusy(GameObject& avatar) { (void)avatar; }
    // Whether the object's client side still counts a busy time down.
    virtual bool IsBusy(GameObject& object) {
        (void)object;
        return false;
    }
    // One bit of the client object's state bits (the avatar's deploy bits
    // 9, 55 and 58; 16 on a root avatar that fires from its weapon's muzzle).
    virtual bool TestClientStateBit(GameObject& object, uint32_t bit) {
        (void)object, (void)bit;
        return false;
    }
    virtual void SetClientStateBit(GameObject& object, uint32_t bit, bool on) {
        (void)object, (void)bit, (void)on;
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
    // Sets or clears bits of the object's client flag word.
    virtual void SetClientFlags(GameObject& object, uint32_t mask, bool on) {
        (void)object, (void)mask, (void)on;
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
    // --- the player's surroundings ----------------------------------------------------
    // The warpgate's use code for the player (0 transfer, 1 not owned, 2 and
    // 3 nothing, 4 and above refusals); 2 without a client warpgate.
    virtual int32_t GetWarpgateUseCode(GameObject& warpgate, GameObject& player) {
        (void)warpgate, (void)player;
        return 2;
    }
    // --- force fields ---------------------------------------------------------------
    // Whether the object's field stands: a spawn vehicle deployed and not
    // leaving its deployment, a shield generator with its dome up and
    // nothing blocking it.  The vehicle and generator families answer it.
    virtual bool IsForceFieldUp(GameObject& object) {
        (void)object;
        return false;
    }
    // The force dome the object's client side stands in (0: none).
    virtual uint16_t GetDomeGuid(GameObject& object) {
        (void)object;
        return 0;
    }
    // Bits of the object's client flag word (0x20: seen through force domes).
    virtual bool TestClientFlags(GameObject& object, uint32_t mask) {
        (void)object, (void)mask;
        return false;
    }
    // How opaque the object is drawn, 0 to 255.
    // Without a client side a cloaked object counts as unseen.
    virtual int32_t GetOpacity(GameObject& object) { return object.IsCloaked() ? 0 : 255; }
    // The name the crosshair shows for the object and the range it shows it
    // within; false when the object has no inspect name.
    virtual bool GetInspectInfo(GameObject& object, std::string& name, float& range) {
        (void)object, (void)name, (void)range;
        return false;
    }
    // The offset of the object's name tag from its position; false when the
    // name display places it by its own rule.
    virtual bool GetNameTagOffset(GameObject& object, Vector3d& offset) {
        (void)object, (void)offset;
        return false;
    }
    // Milliseconds since the object's last state update.
    virtual uint32_t GetStateAge(GameObject& object) {
        (void)object;
        return 0;
    }

    // --- the player's set-up, reloads and the finer use rules -----------------
    // The player object becomes locally controlled: its physics body (or its
    // top container's) is made when missing and its network motion dropped.
    virtual void TakeLocalControl(GameObject& object) { (void)object; }
    // The old player object gives up local control.
    virtual void ReleaseLocalControl(GameObject& object) { (void)object; }
    // The object's "enterworld" effect at its position, when it has one.
    virtual void PlayEnterWorldEffect(GameObject& object) { (void)object; }
    // A parent the player left drops its local motion; a vehicle the player
    // now drives drops its network motion.
    virtual void DropLocalMotion(GameObject& object) { (void)object; }
    virtual void DropNetworkMotion(GameObject& vehicle) { (void)vehicle; }
    // The server moved the player's avatar: its client velocity follows and
    // its 500 ms settle timer starts again (replacing a pending one).
    virtual void SettleAfterShift(GameObject& avatar, const Vector3d& velocity) {
        (void)avatar, (void)velocity;
    }
    // The item's own two checks of a use on the target.
    virtual bool ItemAcceptsTarget(GameObject& item, GameObject& target) {
        (void)item, (void)target;
        return false;
    }
    // The item's client object acts on the target directly.
    virtual void ItemActOn(GameObject& item, GameObject& target) { (void)item, (void)target; }
    // The client object's state word (0x200 of a wreck: it may be used).
    virtual uint32_t GetObjectState(GameObject& object) {
        (void)object;
        return 0;
    }
    // Whether the applicator is in its revive mode.
    virtual bool IsReviveMode(GameObject& applicator) {
        (void)applicator;
        return false;
    }
    // The client object claims a generic object action first; true when it
    // took it.
    virtual bool HandleAction(GameObject& object, uint32_t action) {
        (void)object, (void)action;
        return false;
    }
    // The object's client runs its first (0) or second (1) timed operation.
    virtual void RunTimedOperation(GameObject& object, int32_t which, uint32_t now) {
        (void)object, (void)which, (void)now;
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
    // Oxygen level (0 to 1 of the object's maximum) and warning.
    virtual void SetOxygen(GameObject& object, float level, bool warning) {
        (void)object, (void)level, (void)warning;
    }
    // The object leaves the engine's sphere tree; false when it had no entry.
    virtual bool RemoveFromSpatialWorld(GameObject& object) {
        (void)object;
        return false;
    }
    // Zone, warp and effect events: an effect attached to the object, its
    // environmental-damage reaction, a zip-line ride (line number, flag) and its start velocity.
    virtual void PlayAttachedEffect(GameObject& object, const std::string& name, uint32_t first,
                                    uint32_t second) {
        (void)object, (void)name, (void)first, (void)second;
    }
    virtual void PlayEnvironmentalDamage(GameObject& object) { (void)object; }
    virtual void SetMotionVelocity(GameObject& avatar, const Vector3d& velocity) {
        (void)avatar, (void)velocity;
    }
};
