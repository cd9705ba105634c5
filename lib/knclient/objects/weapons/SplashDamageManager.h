#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/game/links/SessionManager.h"
#include "knobjects/shared/registry/MyThunk.h"

class ClientGameObject;
class GameObject;
class SessionFace;
class Projectile;

// Works out which objects a splash of the local player's projectile
// reaches: rays from just before the blast to chosen points of every
// candidate in the damage radius (head, feet and sides of a soldier, five
// points of a vehicle's box, the centre of a mine or sensor).  When every
// ray has answered, the reached targets go to the server in one splash-hit
// report and the projectile is released.  The session keeps one in its
// splash-damage slot; the client objects' link hands it each splash.
class SplashDamageManager : public SessionSplashDamage, public E3D_RayTraceCallback {
public:
    static constexpr uint32_t kSearchMask = 0x100D013;
    static constexpr uint32_t kRayFlags = 0x27910007;
    static constexpr int32_t kRayKind = 1;
    // Point bits of a target's hit mask, in ray order.
    static constexpr uint32_t kPointBits[5] = {0x10000000, 0x1000000, 0x10000, 0x100000, 0x1000};

    explicit SplashDamageManager(SessionFace& game);
    ~SplashDamageManager() override;
    SplashDamageManager(const SplashDamageManager&) = delete;
    SplashDamageManager& operator=(const SplashDamageManager&) = delete;

    // The world was left: rays still out are taken back and the
    // projectiles waiting for them forgotten.
    void Reset() override;

    // A projectile of the local player detonated with a splash kind at the
    // blast position; directHit is the object it struck (or null).
    void ProcessExplosion(Projectile& projectile, const Vector3d& blast, GameObject* directHit,
                          uint32_t reportValue) override;

    // --- E3D_RayTraceCallback ----------------------------------------------------
    void OnRayTraceResult(bool hit, const RayTraceHit& record) override;
    // False lets the ray pass a bystander soldier, unless the projectile's
    // type is occluded by soldiers.
    bool FilterTaggedHit(uint32_t objectId, const Vector3d& position, void* userData) override;

    // The points a ray goes to on a soldier at `avatar` (crouched or not,
    // side offset w) seen from the origin.
    static std::vector<Vector3d> AvatarPoints(const Vector3d& avatar, bool crouched, float w,
                                              const Vector3d& origin);
    // The five points of a box (own frame) turned and moved by the pose.
    static std::vector<Vector3d> BoxPoints(const Vector3d& boxMin, const Vector3d& boxMax,
                                           const Vector3d& position,
                                           const std::array<int32_t, 3>& angles);

    // Projectiles whose rays are still out.
    size_t GetPendingCount() const { return mPending.size(); }

private:
    // What one ray is for; its address is the ray's tag until it answers.
    struct RayTag {
        uint16_t projectile = 0;
        uint16_t target = 0;
        uint32_t pointBit = 0;
    };
    // What the report of one projectile needs besides its targets.
    struct Explosion {
        uint16_t directHit = 0;
        Vector3d origin;
        uint32_t reportValue = 0;
        uint32_t stamp = 0;
        int32_t raysQueued = 0;
        int32_t raysAnswered = 0;
    };

    MyThunk* Engine() const;
    GameObject* FindObject(uint16_t guid) const;
    // Whether the found object can be reached at all (before any ray).
    bool IsCandidate(const ClientGameObject& client, const GameObject* directHit,
                     const GameObject* hitAvatar, const Vector3d& origin) const;
    // Queues the rays to the candidate's points; the number the engine took.
    int32_t QueueRays(Projectile& projectile, const ClientGameObject& client,
                      const Vector3d& origin, uint16_t ignore);
    void RemovePending(Projectile& projectile);
    void Finish(Projectile& projectile);
    // The multi-stage parent's last stage has handed over its targets
    // (`ClientProjectileState::ApplyHits`): one report for the whole
    // projectile, then it is released.
    void ReportForParent(Projectile& parent, Projectile& lastStage);
    void SendReport(Projectile& projectile, const Explosion& explosion);
    static void Release(Projectile& projectile);

    SessionFace& mGame;
    // Projectiles whose rays are out, by guid.
    std::vector<uint16_t> mPending;
    std::map<uint16_t, Explosion> mExplosions;
    // A tag lives until its ray answers (or the rays are taken back).
    std::list<RayTag> mTags;
    // The engine the rays went to, which takes them back.
    MyThunk* mQueuedOn = nullptr;
};
