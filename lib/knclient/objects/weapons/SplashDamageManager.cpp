/*
 * Works out which objects a projectile's blast reaches and reports them to the game host.
 * ProcessExplosion collects candidates around the blast, queues rays towards points on each and
 * counts the accepted ones. The answers come later through OnRayTraceResult; once they match the
 * queued count, Finish drops the targets without a hit and either sends the report or hands the
 * hits to a parent projectile. Between these calls the state lives in mExplosions, mPending and
 * mTags, tied together by the projectile's guid.
 */
#include "knclient/objects/weapons/SplashDamageManager.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/SpherePack.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/weapons/ClientProjectileState.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Projectile.h"

namespace {
namespace FILE_LOCAL {

// The blast is traced from this far back along the flight.
constexpr float kOriginBack = 0.1f;
// A velocity this short gives no direction.
constexpr float kMovingSquared = 0.001f;
// Soldier points: head (crouched or standing), feet; side offsets.
constexpr float kHeadCrouched = 1.1f;
constexpr float kHeadStanding = 1.7f;
constexpr float kFeet = 0.1f;
constexpr float kSideHeavy = 0.5f;
constexpr float kSide = 0.25f;
// The exo-suit whose sides lie farther out.
constexpr int32_t kHeavyExosuit = 2;

// A zero vector comes back as zero instead of being divided by its length. IsCandidate relies on
// this: a blast exactly at the struck soldier gives a dot product of 0, which excludes nobody.
Vector3d Normalized(const Vector3d& v) {
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : Vector3d();
}

// The cast is unchecked, so packs found with kSearchMask need to carry a ClientGameObject, or
// null, as their user object.
ClientGameObject* ClientOfPack(const engine3d::SpherePackInfo& info) {
    return static_cast<ClientGameObject*>(info.userObject);
}

ClientProjectileState* StateOf(const Projectile& projectile) {
    return dynamic_cast<ClientProjectileState*>(ClientGameObject::Of(&projectile));
}

// Kinds aimed at with a single ray to the sphere centre. An object that is none of these, nor an
// avatar or vehicle, gets no ray and so is not entered as a splash target.
bool TakesOneRay(const GameObject& object) {
    namespace Id = ObjectClassId;
    return object.IsKindOf(Id::MapObject) || object.IsKindOf(Id::MotionSensor) ||
           object.IsKindOf(Id::HEMine) || object.IsKindOf(Id::Boomer) ||
           object.IsKindOf(Id::SensorShield);
}

}  // namespace FILE_LOCAL
}  // namespace

SplashDamageManager::SplashDamageManager(SessionFace& game) : mGame(game) {}

SplashDamageManager::~SplashDamageManager() {
    // No answer may reach a destroyed manager.
    Reset();
}

void SplashDamageManager::Reset() {
    // Cancelling has to come before the clearing below, because queued rays carry pointers into
    // mTags. The engine that took them is remembered, since Engine() may return null by now.
    if (mQueuedOn != nullptr) {
        (void)mQueuedOn->CancelRayTraces(this);
        mQueuedOn = nullptr;
    }
    mPending.clear();
    mExplosions.clear();
    mTags.clear();
}

MyThunk* SplashDamageManager::Engine() const {
    GameObjectManager* objects = mGame.GetObjectManager();
    return objects != nullptr ? objects->GetEngine() : nullptr;
}

GameObject* SplashDamageManager::FindObject(uint16_t guid) const {
    GameObjectManager* objects = mGame.GetObjectManager();
    // Guid 0 stands for no object and is not looked up.
    return guid != 0 && objects != nullptr ? objects->GetObject(guid) : nullptr;
}

// Gives head, feet and two side points at mid height, in the order in which QueueRays assigns
// kPointBits. The sides lie across the line to the blast: for a standing soldier at the origin, w
// = 0.25 and a blast at (10, 0, 0), k is 0.025 and the sides are (0, 0.25, 0.9) and (0, -0.25,
// 0.9). With the blast at (6, 0, 8), also 10 away, they close in to 0.15.
std::vector<Vector3d> SplashDamageManager::AvatarPoints(const Vector3d& avatar, bool crouched,
                                                        float w, const Vector3d& origin) {
    const Vector3d head =
        avatar +
        Vector3d(0.0f, 0.0f, crouched ? FILE_LOCAL::kHeadCrouched : FILE_LOCAL::kHeadStanding);
    const Vector3d feet = avatar + Vector3d(0.0f, 0.0f, FILE_LOCAL::kFeet);
    const Vector3d d = origin - avatar;
    const float length = d.Length();
    // The offset shrinks with the 3-D distance, so the sides close in when
    // the blast is above or below; a blast at the soldier's own position
    // has no sides to tell apart.
    const float k = length > 0.0f ? w / length : 0.0f;
    const float m = 0.5f * (head.z + feet.z);
    return {head, feet, Vector3d(avatar.x - k * d.y, avatar.y + k * d.x, m),
            Vector3d(avatar.x + k * d.y, avatar.y - k * d.x, m)};
}

std::vector<Vector3d> SplashDamageManager::BoxPoints(const Vector3d& boxMin, const Vector3d& boxMax,
                                                     const Vector3d& position,
                                                     const std::array<int32_t, 3>& angles) {
    const Vector3d c = (boxMin + boxMax) * 0.5f;
    // Half the full diagonal, used for the two points along x. A box of 6 by 2 by 3 has a diagonal
    // of 7, so these points lie 3.5 from the centre, while the box itself ends at 3. The other
    // three points sit on the y faces and the top.
    const float half = 0.5f * (boxMax - boxMin).Length();
    const Vector3d local[5] = {c + Vector3d(half, 0.0f, 0.0f), c - Vector3d(half, 0.0f, 0.0f),
                               Vector3d(c.x, boxMax.y, c.z), Vector3d(c.x, boxMin.y, c.z),
                               Vector3d(c.x, c.y, boxMax.z)};
    Matrix rotation;
    rotation.SetRotation(angles.data());
    std::vector<Vector3d> points;
    for (const Vector3d& p : local) {
        // The points are local to the object, so they are turned about its origin before its
        // position is added.
        points.push_back(rotation.RotateVector(p) + position);
    }
    return points;
}

bool SplashDamageManager::IsCandidate(const ClientGameObject& client, const GameObject* directHit,
                                      const GameObject* hitAvatar, const Vector3d& origin) const {
    const GameObject& object = *client.GetGameObject();
    const ClientGameObject* container = client.GetContainerObject();
    // Something carried in a container is left out, unless the container is a building, whose
    // contents remain candidates.
    if (container != nullptr && !container->GetGameObject()->IsKindOf(ObjectClassId::Building)) {
        return false;
    }
    if (object.IsDestroyed() || client.TestFlag(ClientObjectFlags::kTakingApart) ||
        client.TestFlag(ClientObjectFlags::kBuildingUp) || &object == directHit) {
        return false;
    }
    if (hitAvatar != nullptr) {
        // Beyond the struck soldier as seen from the blast: it shields them.
        Vector3d g = FILE_LOCAL::Normalized(origin - hitAvatar->GetPosition());
        Vector3d p = FILE_LOCAL::Normalized(object.GetPosition() - hitAvatar->GetPosition());
        // Only x and y are compared. With the soldier at (0, 0) and the blast at (1, 0), an object
        // at (-5, 0) gives -1 and is excluded, while one at (3, 4) gives 0.6 and stays.
        if (g.x * p.x + g.y * p.y < 0.0f) {
            return false;
        }
    }
    return true;
}

// Returns the number of rays the engine accepted. The caller waits for exactly that many answers,
// so a refused ray must not be counted or the blast would not finish.
int32_t SplashDamageManager::QueueRays(Projectile& projectile, const ClientGameObject& client,
                                       const Vector3d& origin, uint16_t ignore) {
    const GameObject& object = *client.GetGameObject();
    std::vector<Vector3d> points;
    if (object.IsKindOf(ObjectClassId::Avatar)) {
        const auto& avatar = static_cast<const Avatar&>(object);
        // A soldier with this flag set gets no points, and therefore no rays.
        if (!avatar.TestAvatarFlag(Avatar::kCorpseReleased)) {
            const float w = avatar.GetArmorType() == FILE_LOCAL::kHeavyExosuit
                                ? FILE_LOCAL::kSideHeavy
                                : FILE_LOCAL::kSide;
            points = AvatarPoints(avatar.GetPosition(), avatar.TestAvatarFlag(Avatar::kCrouched), w,
                                  origin);
        }
    } else if (object.IsKindOf(ObjectClassId::Vehicle)) {
        Vector3d boxMin, boxMax;
        if (const auto* vehicle = As<const ClientVehicle>(&client)) {
            vehicle->GetCollisionBounds(boxMin, boxMax);
        } else {
            // GetBounds insists on four further outputs, which are not used here.
            float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
            client.GetBounds(boxMin, boxMax, a, b, c, d);
        }
        points = BoxPoints(boxMin, boxMax, object.GetPosition(), object.GetOrientation());
    } else if (FILE_LOCAL::TakesOneRay(object)) {
        points.push_back(object.GetSphereCenter());
    }
    MyThunk* engine = Engine();
    if (engine == nullptr) {
        return 0;
    }
    int32_t accepted = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // The tag is stored first because its address travels with the ray as user data, so
        // entries must keep their addresses while rays are out. A refused ray takes its tag back
        // out. The index picks the bit, which ties the order of the points to kPointBits.
        mTags.push_back({projectile.GetGuid(), object.GetGuid(), kPointBits[i]});
        if (engine->QueueRayTrace(origin, points[i], this, &mTags.back(), ignore, kRayKind,
                                  kRayFlags)) {
            mQueuedOn = engine;
            ++accepted;
        } else {
            mTags.pop_back();
        }
    }
    return accepted;
}

// Starts one blast. The object struck directly is named in the report but is no splash candidate.
// With a radius of 0 or no engine nothing is searched, and the blast finishes within this call.
void SplashDamageManager::ProcessExplosion(Projectile& projectile, const Vector3d& blast,
                                           GameObject* directHit, uint32_t reportValue) {
    Vector3d direction;
    const Vector3d& velocity = projectile.GetVelocity();
    if (SquaredLength(velocity) > FILE_LOCAL::kMovingSquared) {
        direction = FILE_LOCAL::Normalized(velocity);
    } else {
        // At rest: the blast is traced from above the projectile's own up.
        Matrix rotation;
        rotation.SetRotation(projectile.GetOrientation().data());
        direction = -rotation.RotateVector(Vector3d(0.0f, 0.0f, 1.0f));
    }
    Explosion& explosion = mExplosions[projectile.GetGuid()];
    // A fresh record drops the counts left by an earlier blast of the same projectile.
    explosion = Explosion{};
    // A blast at x = 10 from a flight along +x is traced from 9.9, which keeps the start of the
    // rays on the near side of the struck surface.
    explosion.origin = blast - direction * FILE_LOCAL::kOriginBack;
    explosion.directHit = directHit != nullptr ? directHit->GetGuid() : 0;
    explosion.reportValue = reportValue;
    explosion.stamp = GameClock::Get()->now;
    const GameObject* hitAvatar =
        directHit != nullptr && directHit->IsKindOf(ObjectClassId::Avatar) ? directHit : nullptr;
    // Rays would start right at the struck soldier and could meet them first, so they ignore that
    // soldier. IsCandidate makes up for it by leaving out what the soldier shields.
    const uint16_t ignore = hitAvatar != nullptr ? hitAvatar->GetGuid() : 0;
    const float radius = projectile.GetDamageRadius();
    int32_t count = 0;
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    const engine3d::SpherePackInfo* found =
        radius != 0.0f && engine != nullptr
            ? engine->FindSpherePacksInRadius(explosion.origin, radius, kSearchMask, count, false)
            : nullptr;
    // The engine's result buffer is reused by the next search: take the
    // candidates out first.
    std::vector<ClientGameObject*> candidates;
    for (int32_t i = 0; found != nullptr && i < count; ++i) {
        if (ClientGameObject* client = FILE_LOCAL::ClientOfPack(found[i])) {
            candidates.push_back(client);
        }
    }
    for (ClientGameObject* client : candidates) {
        if (!IsCandidate(*client, directHit, hitAvatar, explosion.origin)) {
            continue;
        }
        const int32_t accepted = QueueRays(projectile, *client, explosion.origin, ignore);
        explosion.raysQueued += accepted;
        // Only an object with at least one ray on its way is entered, with the value 0 that Finish
        // takes as "not hit".
        if (accepted > 0) {
            projectile.AddSplashTarget(client->GetGameObject(), 0);
        }
    }
    // The stage count rises together with the mPending entry, and RemovePending lowers it only
    // when it finds that entry, which keeps the two in step.
    projectile.SetPendingStages(projectile.GetPendingStages() + 1);
    mPending.push_back(projectile.GetGuid());
    // With no rays queued both counts are 0 and no answer will come, so the blast has to be
    // finished here.
    if (explosion.raysAnswered == explosion.raysQueued) {
        RemovePending(projectile);
        Finish(projectile);
    }
}

void SplashDamageManager::RemovePending(Projectile& projectile) {
    auto it = std::find(mPending.begin(), mPending.end(), projectile.GetGuid());
    if (it != mPending.end()) {
        mPending.erase(it);
        projectile.SetPendingStages(projectile.GetPendingStages() - 1);
    }
}

// Judges one object met by a ray. The answer can be false only for a soldier who is not the ray's
// target, and then only when the projectile's record lacks kSplashOccludedByAvatar.
bool SplashDamageManager::FilterTaggedHit(uint32_t objectId, const Vector3d& position,
                                          void* userData) {
    (void)position;
    const auto* tag = static_cast<const RayTag*>(userData);
    // Ids outside the 16-bit guid range are answered before the narrowing below, which would turn
    // 0x10005 into guid 5.
    if (tag == nullptr || objectId == 0 || objectId > 0xFFFFu) {
        return true;
    }
    const GameObject* object = FindObject(static_cast<uint16_t>(objectId));
    const GameObject* projectile = FindObject(tag->projectile);
    if (object == nullptr || projectile == nullptr || !object->IsKindOf(ObjectClassId::Avatar) ||
        object->GetGuid() == tag->target) {
        return true;
    }
    return projectile->GetRecord().TestObjectFlag(GameObjectProperties::kSplashOccludedByAvatar);
}

void SplashDamageManager::OnRayTraceResult(bool hit, const RayTraceHit& record) {
    (void)hit;
    // The pointer is only compared with the addresses in mTags and not read until it is found
    // there, so an answer whose tag has gone is ignored.
    auto* tag = static_cast<RayTag*>(record.userData);
    auto owned = std::find_if(mTags.begin(), mTags.end(),
                              [tag](const RayTag& kept) { return &kept == tag; });
    if (owned == mTags.end()) {
        return;
    }
    // Copied because the erase destroys the tag while its fields are still needed.
    const RayTag answered = *owned;
    mTags.erase(owned);
    auto pending = std::find(mPending.begin(), mPending.end(), answered.projectile);
    auto explosion = mExplosions.find(answered.projectile);
    if (pending == mPending.end() || explosion == mExplosions.end()) {
        return;
    }
    GameObject* object = FindObject(answered.projectile);
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Projectile)) {
        // The projectile went before its rays came back: nothing to report.
        // Its other rays are still out with their tags and end one by one.
        mPending.erase(pending);
        mExplosions.erase(explosion);
        return;
    }
    auto& projectile = static_cast<Projectile&>(*object);
    // A ray reached the target when the first thing it met is the target,
    // or something with no surface normal of its own (a bare sphere).
    if (record.HasObject() &&
        (record.objectId == answered.target || SquaredLength(record.normal) == 0.0f)) {
        if (ClientProjectileState* state = FILE_LOCAL::StateOf(projectile)) {
            (void)state->MarkComponentHit(answered.target, answered.pointBit);
        }
    }
    Explosion& state = explosion->second;
    // Misses count as answers too; otherwise a blast with one blocked ray would stay pending.
    ++state.raysAnswered;
    // Finish erases the record that state refers to, so nothing may use it after this block.
    if (state.raysAnswered == state.raysQueued) {
        RemovePending(projectile);
        Finish(projectile);
    }
}

// Runs once the blast's rays are all answered. Targets are filtered first, so that both the report
// and the parent see only those that were hit.
void SplashDamageManager::Finish(Projectile& projectile) {
    auto& targets = projectile.GetSplashTargets();
    ClientProjectileState* state = FILE_LOCAL::StateOf(projectile);
    std::erase_if(targets, [this, state](const std::unique_ptr<ProjectilePassRecord>& target) {
        // The value is still the 0 it was entered with, so no hit was recorded: the target is
        // dropped without feedback.
        if (target->value == 0) {
            return true;
        }
        GameObject* object = FindObject(target->guid);
        if (state != nullptr && object != nullptr) {
            state->ShowSplashHitFeedback(*object);
        }
        return false;
    });
    // A projectile that names itself as parent, or whose parent is gone or is no projectile,
    // reports for itself.
    GameObject* parent = FindObject(projectile.GetParentStageGuid());
    ClientProjectileState* parentState =
        parent != nullptr && parent != &projectile && parent->IsKindOf(ObjectClassId::Projectile)
            ? FILE_LOCAL::StateOf(static_cast<Projectile&>(*parent))
            : nullptr;
    if (parentState != nullptr) {
        // The hits pass to the parent, and this stage sends no message of its own. A true result
        // is the cue for the parent to report.
        if (parentState->ApplyHits(projectile)) {
            ReportForParent(static_cast<Projectile&>(*parent), projectile);
        }
    } else {
        SendReport(projectile, mExplosions[projectile.GetGuid()]);
    }
    mExplosions.erase(projectile.GetGuid());
    // A multi-stage projectile whose stages are not spawned by the server is kept here, so that
    // later stages still find it as their parent; ReportForParent releases it.
    if (!projectile.IsMultiStage() || projectile.IsMultiStageSpawnServerSide()) {
        Release(projectile);
    }
}

void SplashDamageManager::ReportForParent(Projectile& parent, Projectile& lastStage) {
    // The parent reports for the whole projectile: its own blast's values
    // when it had one, else the last stage's.
    auto own = mExplosions.find(parent.GetGuid());
    const Explosion explosion =
        own != mExplosions.end() ? own->second : mExplosions[lastStage.GetGuid()];
    SendReport(parent, explosion);
    mExplosions.erase(parent.GetGuid());
    Release(parent);
}

void SplashDamageManager::SendReport(Projectile& projectile, const Explosion& explosion) {
    auto& targets = projectile.GetSplashTargets();
    SplashHitMessage message;
    message.mPosition[0] = explosion.origin.x;
    message.mPosition[1] = explosion.origin.y;
    message.mPosition[2] = explosion.origin.z;
    const Vector3d& velocity = projectile.GetVelocity();
    message.mVelocity[0] = velocity.x;
    message.mVelocity[1] = velocity.y;
    message.mVelocity[2] = velocity.z;
    // Only the low three bits go out: a report value of 13 is sent as 5.
    message.mKind = explosion.reportValue & 7u;
    // This is the time of the blast, not of sending, which can come later because the rays have to
    // be answered first.
    message.mValue2 = explosion.stamp;
    message.SetExtraGuid(explosion.directHit);
    for (const auto& target : targets) {
        SplashHitMessage::Target entry;
        entry.value = target->value;
        entry.guid = target->guid;
        entry.position[0] = target->position.x;
        entry.position[1] = target->position.y;
        entry.position[2] = target->position.z;
        message.AddTarget(entry);
    }
    // Each target is reported once: a multi-stage parent that reports
    // again after its children sends only what they added.
    targets.clear();
    // The list has been emptied even when there is no host, in which case the report is dropped.
    // Without a direct hit the guid is 0 and the host gets a null object.
    if (KorvaneGameHost* host = mGame.GetGameHost()) {
        host->SendSplashHit(FindObject(explosion.directHit), projectile, message);
    }
}

// A projectile already marked finished is left alone, so Remove is not called on it again.
void SplashDamageManager::Release(Projectile& projectile) {
    if (!projectile.TestProjectileFlag(Projectile::kFlagFinished)) {
        projectile.Remove();
    }
}
