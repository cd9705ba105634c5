#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;
class ProjectileDetonatedMessage;
class Weapon;
class Projectile;
class NetMessage;
class TimedEvent;

// The player's own projectiles and weapon notices: the projectiles this client
// reports, delayed shots waiting for their timed event, detonations and the hit
// reports that go upstream.
class KorvaneGameShots {
public:
    explicit KorvaneGameShots(KorvaneGame& game) : mGame(game) {}
    KorvaneGameShots(const KorvaneGameShots&) = delete;
    KorvaneGameShots& operator=(const KorvaneGameShots&) = delete;

    // The player's own projectiles whose state this client reports (kinds
    // that exist on remote clients); watched for their detonation and end.
    void AddOwnProjectile(GameObject* projectile);
    // A projectile this client spawned: its detonation is reported here.
    void WatchProjectile(GameObject* projectile);
    bool IsOwnProjectile(const GameObject* projectile) const;
    // Weapons whose delayed shot waits for its timed event.
    size_t GetDelayedShotCount() const { return mDelayedShots.size(); }
    // The player's lock-following shots go on homing by themselves.
    void ReleaseSteeredProjectiles();
    struct OwnProjectile {
        GameObject* object;
        uint32_t sequence;
    };

    bool IsPlayersWeapon(const GameObject* object) const;
    void SendWeaponNotice(NetMessage&& message);
    std::vector<OwnProjectile> mOwnProjectiles;

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    bool RemoveOwnProjectile(GameObject* projectile);
    void OnWeaponFired(Weapon& weapon, float charge);
    void ScheduleDelayedShot(Weapon& weapon, int eventType);
    // The weapon of a delayed-shot event, which leaves the pending list.
    Weapon* TakeDelayedShot(TimedEvent* event);
    void CancelDelayedShot(GameObject* object);
    void OnProjectileDetonated(Projectile& projectile, const ProjectileDetonatedMessage& message);
    void SendHitReport(GameObject* target, Projectile& projectile,
                       const ProjectileDetonatedMessage& detonation, bool ends, bool extraFlag);
    void ReleaseClientProjectile(Projectile& projectile);
    std::map<Weapon*, TimedEvent*> mDelayedShots;
};
