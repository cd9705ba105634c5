#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;
class Weapon;
class Projectile;
class StringRef;

// The player's shots and other holders' shots as this client makes them: the
// projectiles, their launch from the muzzle, guidance and stages, deployables
// and instant fire modes.
class KorvaneGameFire {
public:
    explicit KorvaneGameFire(KorvaneGame& game) : mGame(game) {}
    KorvaneGameFire(const KorvaneGameFire&) = delete;
    KorvaneGameFire& operator=(const KorvaneGameFire&) = delete;

    // What the spawn ray of a local shot hit on its way from the shooter to
    // the muzzle.
    struct SpawnRayHit {
        static constexpr uint32_t kHit = 1u << 0;
        static constexpr uint32_t kHitForceDome = 1u << 1;
        static constexpr uint32_t kHitWater = 1u << 2;
        static constexpr uint32_t kHitPassOn = 1u << 3;
        uint32_t flags = 0;
        uint32_t objectId = 0;
        Vector3d point;
        Vector3d normal;
        uint32_t value = 0;
    };
    // The player's weapon fired (charged: a charged or delayed shot coming
    // due).
    void OnLocalWeaponFired(Weapon& weapon, float charge, bool charged);
    // Makes the projectiles of one local shot; false when none could be made.
    bool SpawnLocalProjectile(Weapon& weapon, float charge, std::array<int32_t, 3>& aim,
                              std::vector<Projectile*>& created, SpawnRayHit& rayHit);
    // Another holder's weapon fired: this client makes its own copies.
    void SpawnRemoteProjectile(Weapon& weapon, float charge);
    void LaunchProjectile(Projectile& projectile, Weapon& weapon, const Vector3d& position,
                          const std::array<int32_t, 3>& orientation);
    // An instant fire mode's shot: the client weapon's target is hit at once
    // (reported with a stand-in projectile); without a live target the miss
    // (a laze weapon: its laze point) is reported.
    void FireInstantWeapon(Weapon& weapon);
    // Timed events 5 and 11 carry the weapon's guid (low 16 bits) and its
    // fire mode.
    static int32_t PackDeployEvent(uint16_t weaponGuid, uint32_t fireMode);
    // A remote shot whose path the camera cannot see is not made while the
    // tracer has more than this many queued requests.
    static constexpr int32_t kRemoteCullQueueLoad = 192;
    // The shot's first projectile: player guidance and the weapon's lock.
    void GuideFirstProjectile(Weapon& weapon, Projectile& projectile);
    // The projectile homes on the target (null: it stops homing).
    static void SetHomingTarget(Projectile& projectile, GameObject* target);
    // Whether another holder's shot is worth making here: not while the
    // tracer is busy and the camera cannot see the shot's straight path.
    bool IsRemoteShotWorthMaking(Weapon& weapon, GameObject& controller, const Vector3d& start,
                                 const std::array<int32_t, 3>& angles);
    // The root soldier's own state bit (his body animates in view): his
    // remote shots leave his weapon's muzzle.
    static constexpr uint32_t kClientBitMuzzleShots = 16;
    // The aim of a shot leaving the muzzle, by the projectile type's muzzle
    // mode: 1 the muzzle bone's own; 2 at the crosshair's point (or 50 units
    // along the eye); 3 at the battle frame's target.
    std::array<int32_t, 3> AimFromMuzzle(int32_t muzzleMode, GameObject& controller,
                                         const Vector3d& muzzle,
                                         const std::array<int32_t, 3>& muzzleAngles,
                                         const Vector3d& eye,
                                         const std::array<int32_t, 3>& eyeAngles);
    static constexpr float kMuzzleAimDistance = 50.0f;
    // Weapon state: its shots' lifetime follows its range.
    static constexpr uint32_t kWeaponRangeScaled = 12;
    // The horizontal velocity that lets a shot dropped from the weapon's
    // vehicle mount fall onto the weapon's aim point; zero when the weapon
    // is on no vehicle mount or the aim point is not below the mount.
    Vector3d GetDropVelocity(Weapon& weapon);
    static constexpr uint32_t kFireModeDropShots = 0x100;
    // 2 / 9.81: the square of a fall's time per unit of height.
    static constexpr float kFallTimeSquaredPerUnit = 0.20387359f;
    // The next stage of a multi-stage projectile, launched and watched; null
    // when it could not be made (the caller logs).
    GameObject* SpawnSecondStageProjectile(Projectile* first);
    // The lob that carries stage k from a first stage launched along its
    // orientation onto its target; zero otherwise.
    Vector3d GetLobVelocity(Projectile& first, int32_t stage);
    // A long-range shot tells the server where it will come down.
    void ReportLongRangeLanding(Projectile& projectile, GameObject& controller,
                                const Vector3d& start, const Vector3d& velocity);
    // A deployable weapon places its object (after its deploy time).
    void FireDeployable(Weapon& weapon);
    // Timed events 5 and 11: the deployment's end.
    void EndDeployment(int32_t eventValue, bool destroyHeld);
    // Offset of a thrown grenade's start from the eye, in the eye's frame.
    static constexpr float kGrenadeOffset[3] = {0.0f, -0.5f, 0.175f};
    static constexpr float kEyeHeight = 1.6f;
    static constexpr float kWallBackOff = 0.01f;
    // What a second stage's launch is made of.  Launched along the first
    // stage's own orientation, or from one of its stage points (a direction
    // in the first stage's frame).
    struct StageLaunch {
        bool alongOrientation = false;
        std::array<int32_t, 3> firstOrientation{0, 0, 0};
        Vector3d firstVelocity;
        bool inheritVelocity = false;
        float initialSpeed = 0.0f;
        // Added along the orientation: the lob towards the target.
        Vector3d lobVelocity;
        Vector3d stageDirection{1.0f, 0.0f, 0.0f};
    };
    // A stage launched along the orientation never leaves faster than this
    // on any axis.
    static constexpr float kStageSpeedLimit = 400.0f;
    static void ComputeStageLaunch(const StageLaunch& launch, Vector3d& velocity,
                                   std::array<int32_t, 3>& orientation);
    // Where a shot of the weapon starts: the first-person muzzle (barrel 0)
    // for the player's own weapon seen from inside, else the muzzle of the
    // fire mesh's next barrel.  False without a muzzle.
    bool GetMuzzle(Weapon& weapon, Vector3d& point, std::array<int32_t, 3>& angles,
                   int32_t& barrel);
    // The first-person weapon model's muzzle: the view's own when it has a
    // weapon model, else what the client objects know of it.
    bool GetFirstPersonMuzzle(Vector3d& point, std::array<int32_t, 3>& angles);

    void GetEyePose(GameObject& object, Vector3d& position, std::array<int32_t, 3>& angles);

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    // Creates a projectile of the type; null (after the log line) when the
    // object made is none or no projectile.
    Projectile* CreateProjectile(StringRef type, uint16_t guid, const char* category);
    void ReportLocalShot(Weapon& weapon, Projectile& projectile, const SpawnRayHit& rayHit);
};
