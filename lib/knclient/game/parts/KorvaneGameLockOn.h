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
#include "knclient/game/objects/ClientObjectFlags.h"

class KorvaneGame;
class SessionFace;
class GameObject;
class Weapon;
class ProjectileProperties;
class ObjectDetectedMessage;

// The lock-on of the player's weapons (the target each picks in its cone) and
// the tones: an enemy weapon locking onto the player, and the player's own
// weapons seeking and locked.
class KorvaneGameLockOn {
public:
    explicit KorvaneGameLockOn(SessionFace& game) : mGame(game) {}
    KorvaneGameLockOn(const KorvaneGameLockOn&) = delete;
    KorvaneGameLockOn& operator=(const KorvaneGameLockOn&) = delete;

    // The lock target of the weapon among the candidates of its cone: the
    // inspected object first (key 0), then the weapon's current target (key
    // 0.1), then the others by their distance from the camera; an eligible
    // candidate other than the inspected object counts only when a ray from
    // the aim origin reaches it.  Null when none qualifies.
    GameObject* ChooseLockTarget(Weapon& weapon, const std::vector<GameObject*>& candidates,
                                 GameObject* currentTarget, const Vector3d& camera,
                                 const Vector3d& aimOrigin);
    // Per frame: each lock-capable weapon of the player picks its target
    // while lock-on runs (first person, an active living avatar whose client
    // state allows it), else its target is cleared.
    void UpdateLockOnTargets();
    // The weapon's lock target, handed to its client weapon; null when it
    // cannot lock or nothing qualifies.
    GameObject* SelectLockOnTarget(Weapon& weapon);
    // The objects in the lock cone (from the first-person muzzle when asked
    // and there is one, else from the camera) plus the inspected object when
    // it is alive and in range; the cone's apex becomes the aim origin.
    void CollectTargetCandidates(float angle, float range, bool useMuzzle,
                                 std::vector<GameObject*>& out);
    const Vector3d& GetAimOrigin() const { return mAimOrigin; }
    // Lock-on runs for the player's own soldier: the base object's flag
    // of the local player (not a bit of the soldier's own table).
    static constexpr uint32_t kClientFlagLockOn = 1u << ClientObjectFlags::kPlayerObject;
    static constexpr float kInspectedLockKey = 0.0f;
    static constexpr float kCurrentTargetLockKey = 0.1f;
    // State bits of the two tones.
    static constexpr size_t kBitLockingTone = 23;
    static constexpr size_t kBitLockedTone = 24;
    static constexpr float kLockToneVolume = 0.5f;
    // An enemy weapon's lock on the player changed.
    void OnWeaponLocking(Weapon& weapon);
    void OnWeaponLocked(Weapon& weapon);
    void OnWeaponLockReleased(Weapon& weapon);
    // The tone that plays (0: none).
    uint32_t GetLockToneHandle() const { return mLockToneHandle; }
    size_t GetLockingWeaponCount() const { return mLockingWeapons.size(); }
    size_t GetLockedWeaponCount() const { return mLockedWeapons.size(); }
    // The player's own weapons' tones: a seeking weapon plays its "seeking"
    // sound, a locked one its "lock" sound (each from its client record);
    // a weapon is in one set at most.  Nothing plays while sound is off.
    void StartTargetSeekTone(Weapon& weapon);
    void StartTargetLockTone(Weapon& weapon);
    void StopTargetTones(Weapon& weapon);
    size_t GetSeekingToneCount() const { return mSeekingTones.size(); }
    size_t GetLockedToneCount() const { return mLockedTones.size(); }
    // The weapon's aim target reported upstream (ObjectDetectedMessage with
    // the player's guid twice and the report kind).
    void SendObjectDetected(GameObject* object, int32_t kind);

    // In the player's force dome, or seen through domes.
    bool IsInPlayerDome(GameObject& object) const;

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    SessionFace& mGame;
    // The object a lock on the candidate takes (the candidate, or the
    // vehicle that carries it); null when the candidate is not eligible.
    GameObject* GetLockStandIn(GameObject& candidate, const ProjectileProperties& record) const;
    bool CanHearLockTones() const;
    // Starts the weapon's tone of the kind and sets the bit when it plays.
    void StartLockTone(Weapon& weapon, bool locked);
    void StopLockTone(size_t bit);
    Vector3d mAimOrigin;
    std::set<uint16_t> mLockingWeapons;
    std::set<uint16_t> mLockedWeapons;
    // The player's weapons whose seek or lock tone plays, with its sample.
    std::map<uint16_t, uint32_t> mSeekingTones;
    std::map<uint16_t, uint32_t> mLockedTones;
    uint32_t mLockToneHandle = 0;
};
