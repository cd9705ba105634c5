#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/math/Vector3d.h"
#include "testpeer/TestPeer.h"

class GameObject;
class GameObjectManager;
class Weapon;

// The built-in world's side of the fighting.  It hears the player's weapons
// as a world server does (firing started and stopped, each shot, a reload
// request), prints what it heard, and answers a reload as a server does:
// the magazine filled from the soldier's backpack boxes of its kind.  Each
// shot is traced against the world's own soldiers (an upright cylinder
// each): a hit costs the soldier health (his health attribute) and tells the
// shooter what he hit (a damage line); the last one kills him (his destroy
// message), and a while later he stands again (deleted and made afresh from
// his create message).  A soldier who was hit shoots back at the player for
// a few seconds: the player takes damage with its direction and loses
// health.  The world arms each of its soldiers who carries none with a rifle
// of its kit in his hands (the rifle's create message, then the word that
// he holds it), so each of his shots back is seen: the hint of the shot
// from his rifle's muzzle towards the player.  The world reads its objects
// (who holds a weapon, where a soldier stands, what a box holds) from the
// client's copy of them, which the world's own messages made.
class PeerCombat {
public:
    // A hit's damage, the health a soldier has, and how long a dead one
    // lies before he stands again.
    static constexpr int32_t kShotDamage = 25;
    static constexpr int32_t kSoldierHealth = 100;
    static constexpr std::chrono::seconds kSoldierReturn{15};
    // How long a soldier who was hit shoots back, once a second, and what
    // each of his shots costs the player.
    static constexpr std::chrono::seconds kReturnFire{6};
    static constexpr int32_t kReturnDamage = 8;
    // The soldier's body as shots find it: radius and height from his feet.
    static constexpr float kBodyRadius = 0.6f;
    static constexpr float kBodyHeight = 1.9f;
    // How far a shot reaches.
    static constexpr float kShotRange = 600.0f;
    // The guids of the rifles the world hands its soldiers (and of their
    // magazines): clear of every other range the world hands out.
    static constexpr uint16_t kFirstArmsGuid = 0x5000;
    static constexpr uint16_t kLastArmsGuid = 0x50FF;

    // The three angles (16384 units a turn: none, pitch, yaw) a shot takes
    // to fly from `from` towards `to`, as the client reads a shot's angles.
    static void AnglesTowards(const Vector3d& from, const Vector3d& to, uint32_t angles[3]);

    // The requests the combat answers; the world script leaves them to it.
    static std::vector<int> ServedRequests();

    // How long the player lies dead before the world releases him (unless
    // he asks first), and how long he then waits for his new soldier.
    static constexpr std::chrono::seconds kReleaseTime{10};
    static constexpr std::chrono::seconds kRespawnDelay{5};

    // The played soldier, and what makes him afresh at his spawn (his
    // create message and the word that he is the client's).
    using Respawn = std::function<std::vector<testpeer::Bytes>(GameObjectManager&)>;
    void SetPlayer(uint16_t guid, Vector3d spawn, Respawn respawn);

    // A soldier of the world that shots can hit, and the create message that
    // makes him again when he comes back.
    void AddSoldier(uint16_t guid, testpeer::Bytes create);
    // Whether a packet the world means to send addresses a soldier who lies
    // dead (his walk waits until he stands again).
    bool IsHeld(const testpeer::Bytes& packet) const;

    // One turn of the program's frame: the world's packets not read yet.
    void Step(testpeer::TestPeer& peer, GameObjectManager* objects);

    // Whether a shot from `from` along `direction` passes through the body
    // of a soldier standing at `feet` within `range`; `distance` is how far
    // along the shot it enters him.
    static bool ShotHits(const Vector3d& from, const Vector3d& direction, const Vector3d& feet,
                         float range, float& distance);

private:
    struct Soldier {
        uint16_t guid = 0;
        testpeer::Bytes create;
        int32_t health = kSoldierHealth;
        bool dead = false;
        std::chrono::steady_clock::time_point diedAt{};
        // Shoots back at this shooter until this time.
        uint16_t target = 0;
        std::chrono::steady_clock::time_point angryUntil{};
        std::chrono::steady_clock::time_point nextShot{};
        // His rifle once the world armed him (0: not yet, or it could not).
        uint16_t rifle = 0;
        bool armed = false;
        std::chrono::steady_clock::time_point armAt{};
    };

    void OnHit(testpeer::TestPeer& peer, GameObjectManager* objects, Soldier& soldier,
               uint16_t shooter, uint16_t weapon);
    void ReturnFire(testpeer::TestPeer& peer, GameObjectManager* objects, Soldier& soldier);
    // Hands the soldier the world's rifle when he carries no weapon; he
    // holds it from then on.
    void Arm(testpeer::TestPeer& peer, GameObjectManager& objects, Soldier& soldier);
    // The hint of his shot at the target: from his rifle's muzzle towards
    // the target's chest.
    void ShowShot(testpeer::TestPeer& peer, GameObjectManager& objects, const Soldier& soldier,
                  const GameObject& body, const GameObject& target);
    // The player's death, release and new soldier, as the world drives them.
    void KillPlayer(testpeer::TestPeer& peer, GameObject& player, uint16_t killer);
    void ReleasePlayer(testpeer::TestPeer& peer);
    void StepPlayerDeath(testpeer::TestPeer& peer, GameObjectManager& objects);

    enum class PlayerState { kAlive, kDead, kReleased };
    uint16_t mPlayer = 0;
    Vector3d mSpawn;
    Respawn mRespawn;
    PlayerState mPlayerState = PlayerState::kAlive;
    std::chrono::steady_clock::time_point mPlayerSince{};

    void OnFireState(const testpeer::Bytes& packet, GameObjectManager* objects);
    void OnShot(testpeer::TestPeer& peer, const testpeer::Bytes& packet,
                GameObjectManager* objects);
    void OnReload(testpeer::TestPeer& peer, const testpeer::Bytes& packet,
                  GameObjectManager* objects);

    uint16_t mNextArmsGuid = kFirstArmsGuid;
    size_t mSeen = 0;
    // Shots heard of each weapon since it last started firing.
    std::map<uint16_t, uint32_t> mShots;
    std::vector<Soldier> mSoldiers;
};
