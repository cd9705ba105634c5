// The client projectile in flight: the special kinds' steps, the flight and
// fly-by sounds, and the report of hits on the local player.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/SpherePack.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/SharedPlayObject.h"
#include "knclient/game/parts/GameMessageReceiver.h"
#include "knclient/game/parts/KorvaneGameFeedback.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/objects/weapons/ClientProjectile.h"
#include "knclient/properties/ClientProjectileProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"

namespace {
namespace FILE_LOCAL {

// A full turn is 16384 units, so a quarter turn is 4096. Multiplying turns radians into units;
// Steer divides by it to go back.
constexpr double kUnitsPerRadian = 16384.0 / (2.0 * 3.14159265358979323846);
// Every kind of object the lasher and the flak look at.
constexpr uint32_t kCandidateMask = 0xFFFFFFFFu;
// The flak looks farther than its trigger distance, so that a target
// moving away is seen doing so.
constexpr float kFlakSearchFactor = 4.0f;
// A floor for small triggers: a trigger distance of 5 gives 20 and is raised to 25, while one of
// 10 gives 40 and stands.
constexpr float kFlakSearchMinimum = 25.0f;
// The lash ray starts this far back along the flight.
constexpr float kLashBack = 0.01f;
// The hit-feedback scales of the named bullet kinds.
struct FeedbackScale {
    // Compared, as an interned name, with the class name of the projectile, not of the object it
    // struck.
    const char* type;
    float onAvatar;
    float otherwise;
};
// A class without a row here falls back to kDefaultFeedbackScale, whatever it struck.
constexpr FeedbackScale kFeedbackScales[] = {
    {"9mmbullet_projectile", 18.0f, 10.0f},
    {"energy_cell_projectile", 18.0f, 10.0f},
    {"9mmbullet_AP_projectile", 10.0f, 15.0f},
    {"enhanced_energy_cell_projectile", 7.0f, 15.0f},
};
constexpr float kDefaultFeedbackScale = 50.0f;

// A zero vector comes back as zero instead of dividing by zero. DecideFlyBy tests for that result,
// and Lash simply gets no offset from it.
Vector3d Unit(const Vector3d& v) {
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : Vector3d();
}

// The point of segment a-b nearest to p, and the raw parameter along it.
Vector3d Nearest(const Vector3d& a, const Vector3d& b, const Vector3d& p, float& t) {
    const Vector3d ab = b - a;
    const float length2 = ab.Dot(ab);
    // The parameter is left unclamped so that callers can tell a pass from an approach; only the
    // returned point stays on the segment. With a at 0, b at 10 and p at 15 along one axis, t is
    // 1.5 and the point is b. A segment of no length gives t 0 and the point a.
    t = length2 > 0.0f ? (p - a).Dot(ab) / length2 : 0.0f;
    return a + ab * std::clamp(t, 0.0f, 1.0f);
}

// Applied to new candidates by the lasher and the flak alike; the flak also asks it again of the
// target it already holds.
bool Targetable(const GameObject& object) {
    return object.IsDamageable() && !object.IsDestroyed() && !object.IsBeingDestroyed();
}

// The client objects whose sphere packs lie within the radius; taken out of
// the engine's buffer, which the next search reuses.
std::vector<ClientGameObject*> ObjectsNear(engine3d::Engine3d* engine, const Vector3d& point,
                                           float radius) {
    std::vector<ClientGameObject*> out;
    int32_t count = 0;
    const engine3d::SpherePackInfo* found =
        engine != nullptr && radius > 0.0f
            ? engine->FindSpherePacksInRadius(point, radius, kCandidateMask, count, false)
            : nullptr;
    // No engine or a radius that is not positive leaves the pointer null, and the caller gets an
    // empty list.
    for (int32_t i = 0; found != nullptr && i < count; ++i) {
        // Packs without a user object are skipped. The cast is unchecked, so whatever is stored
        // there must be a ClientGameObject pointer.
        if (auto* client = static_cast<ClientGameObject*>(found[i].userObject)) {
            out.push_back(client);
        }
    }
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

// The result is ordered as zero, pitch, heading, and Steer reads it by those indices. Pitch is
// negative for a climbing direction: straight up gives about -4096, and a level direction along +y
// gives pitch 0 and heading about 4096.
std::array<int32_t, 3> ClientProjectile::DirectionToAngles(const Vector3d& direction) {
    const double x = direction.x, y = direction.y, z = direction.z;
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length <= 0.0) {
        return {0, 0, 0};
    }
    // Rounding can push the quotient just past 1, for which asin would return NaN.
    const double nz = std::clamp(z / length, -1.0, 1.0);
    const auto pitch = static_cast<int32_t>(-std::asin(nz) * FILE_LOCAL::kUnitsPerRadian);
    const auto heading =
        static_cast<int32_t>(std::atan2(y / length, x / length) * FILE_LOCAL::kUnitsPerRadian);
    // atan2 gives negative headings for y below zero, which the mask folds into its range. Pitch
    // keeps its sign.
    return {0, pitch, heading & kAngleMask};
}

// The row is chosen by the projectile's class and the column by what was struck: a
// 9mmbullet_projectile gives 18 on an avatar and 10 on anything else, a 9mmbullet_AP_projectile 10
// and 15.
float ClientProjectile::GetHitFeedbackScale(const GameObject* object) const {
    const GameObject* shared = GetGameObject();
    if (object == nullptr || shared == nullptr) {
        return FILE_LOCAL::kDefaultFeedbackScale;
    }
    for (const auto& row : FILE_LOCAL::kFeedbackScales) {
        if (shared->GetClassName() == InternName(row.type)) {
            return object->IsKindOf(ObjectClassId::Avatar) ? row.onAvatar : row.otherwise;
        }
    }
    return FILE_LOCAL::kDefaultFeedbackScale;
}

// --- the frame ----------------------------------------------------------------------

bool ClientProjectile::Update(float dt) {
    Projectile* projectile = GetProjectile();
    if (projectile != nullptr) {
        // At most one special step runs in a frame, and the first matching kind wins. A lasher,
        // flak or grenade is therefore not tested for detonation altitude here, but a guided
        // projectile that is not a slave falls through to that test.
        if (projectile->IsLasherProjectile()) {
            UpdateLasher();
        } else if (projectile->IsFlakProjectile()) {
            UpdateFlak();
        } else if (projectile->IsGrenadeProjectile()) {
            const Vector3d& v = projectile->GetVelocity();
            // Without sideways motion the heading means nothing, so the tail keeps its last
            // orientation while the grenade rests or moves straight up or down.
            if ((std::fabs(v.x) > 0.01f || std::fabs(v.y) > 0.01f) && mTailEffect != nullptr) {
                mTailEffect->SetOrientation(DirectionToAngles(v));
            }
        } else if (projectile->IsPlayerGuided() && IsSlave()) {
            Steer(dt);
        } else if (mRecord != nullptr && mRecord->detonationAltitude > 0.0f &&
                   !projectile->TestProjectileFlag(Projectile::kFlagDetonated)) {
            CheckDetonationAltitude();
        }
    }
    // The base update runs after any special step, even one that has just detonated the
    // projectile.
    return ClientGameObject::Update(dt);
}

// Finds the avatar carried as a direct child of the shooter, so that it can be left out of the
// targets. Returns 0 when there is no shooter or no such child.
uint16_t ClientProjectile::FirstAvatarChildOfShooter() const {
    const GameObject* shooter = Shooter();
    for (uint32_t i = 0; shooter != nullptr && i < shooter->GetChildCount(); ++i) {
        const GameObject* child = shooter->GetChildAt(i);
        if (child != nullptr && child->IsKindOf(ObjectClassId::Avatar)) {
            return child->GetGuid();
        }
    }
    return 0;
}

// The recorded firer wins. Failing that, a weapon parent is stepped over to reach its holder, and
// a weapon without a holder, or any other parent, is returned itself. The result can be null.
GameObject* ClientProjectile::Shooter() const {
    const Projectile* projectile = GetProjectile();
    if (projectile == nullptr) {
        return nullptr;
    }
    if (GameObject* firer = projectile->GetFirer()) {
        return firer;
    }
    GameObject* parent = projectile->GetParent();
    if (parent != nullptr && parent->IsKindOf(ObjectClassId::Weapon) &&
        parent->GetParent() != nullptr) {
        return parent->GetParent();
    }
    return parent;
}

void ClientProjectile::UpdateLasher() {
    Projectile* projectile = GetProjectile();
    if (projectile == nullptr) {
        return;
    }
    const uint32_t now = GameClock::Get()->now;
    // The unsigned difference stays right when the clock wraps around.
    if (now - mLaunchTime < projectile->GetLashDelay()) {
        return;
    }
    const uint32_t interval = projectile->GetLashInterval();
    if (!mLashStarted) {
        mLashStarted = true;
        // Starting one interval back makes the first lash due at once. With now at 5000 and an
        // interval of 200 the clock starts at 4800, one lash runs, and the next is due at 5200.
        mLashClock = now - interval;
        mExcludedGuid = FirstAvatarChildOfShooter();
    }
    if (interval == 0) {
        // No interval: one lash a frame, never an endless catch-up.
        Lash();
        mLashClock = now;
        return;
    }
    // Missed intervals (a long frame) are caught up one lash each.
    while (static_cast<int32_t>(now - (mLashClock + interval)) >= 0) {
        Lash();
        // Stepping by the interval, not to now, keeps the rhythm. With the clock at 5000 and an
        // interval of 200, a frame at 5450 lashes for 5200 and 5400 and leaves the clock at 5400.
        // Those lashes all start from the projectile's current position.
        mLashClock += interval;
    }
}

// Candidates from the sphere search pass an identity filter, a distance test and a ray trace
// before they count as lashed. The effect and flash are then shown locally, and the lash is sent
// if a session is connected.
void ClientProjectile::Lash() {
    Projectile* projectile = GetProjectile();
    if (projectile == nullptr) {
        return;
    }
    const GameObject& shared = *projectile;
    const float radius = projectile->GetLashRadius();
    const float radius2 = radius * radius;
    const Vector3d& position = shared.GetPosition();
    const GameObject* shooter = Shooter();
    GameObjectManager* objects = shared.GetManager();
    MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
    int32_t lashed = 0;
    for (ClientGameObject* client : FILE_LOCAL::ObjectsNear(Engine(), position, radius)) {
        // The limit counts objects really lashed, not candidates looked at. They are taken in
        // search order, so the nearest are not preferred.
        if (lashed >= kMaxLashesPerCall) {
            break;
        }
        GameObject* object = client->GetGameObject();
        if (object == nullptr || object == &shared || object == shooter ||
            object->GetGuid() == mExcludedGuid || object->GetEmpire() == shared.GetEmpire() ||
            !FILE_LOCAL::Targetable(*object)) {
            continue;
        }
        const float objectRadius = object->GetRadius();
        const Vector3d offset = object->GetPosition() - position;
        // The squared object radius is added to the squared lash radius, which is tighter than
        // adding the radii: a lash radius of 10 and an object radius of 5 accept centres up to
        // about 11.2 away, not 15.
        if (offset.Dot(offset) - objectRadius * objectRadius > radius2) {
            continue;
        }
        // The ray is aimed at the client object's centre, while the distance test above used the
        // shared object's position.
        Vector3d centre;
        client->GetCenter(centre);
        const Vector3d from =
            position - FILE_LOCAL::Unit(shared.GetVelocity()) * FILE_LOCAL::kLashBack;
        RayTraceHit hit;
        if (world == nullptr ||
            !world->RayTrace(from, centre, mGuid, kLashTraceMask, nullptr, hit) || !hit.hit ||
            hit.objectId != object->GetGuid()) {
            // The first thing struck must be the candidate itself, so anything standing between
            // shields it. Without a world to trace in, nothing is lashed.
            continue;
        }
        // The point struck must be within reach as well. The extra 1 applies to the square, so a
        // radius of 10 allows about 10.05.
        const Vector3d reach = hit.hitPosition - position;
        if (reach.Dot(reach) > radius2 + 1.0f) {
            continue;
        }
        ++lashed;
        // The local count limits this call; the member keeps counting over the projectile's whole
        // flight.
        ++mLashCount;
        PlayLashEffect(position, centre);
        // The lashed object shows the hit as it would a shot's.
        client->StartFlash();
        SessionFace* game = Session();
        KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
        KorvaneComm* comm = host != nullptr ? host->GetWorldSession() : nullptr;
        if (comm != nullptr && comm->IsConnected() && mGuid != 0) {
            // Both views live on this stack frame and are passed by address. Without a player
            // object a null pointer takes the shooter's place.
            SharedPlayObject shooterView(game->GetPlayerObject());
            SharedPlayObject targetView(object);
            LashMessage message;
            message.mGuid3 = mGuid;
            message.mPosition[0] = position.x, message.mPosition[1] = position.y;
            message.mPosition[2] = position.z;
            comm->SendLash(game->GetPlayerObject() != nullptr ? &shooterView : nullptr, &targetView,
                           message);
        }
    }
}

void ClientProjectile::PlayLashEffect(const Vector3d& from, const Vector3d& to) {
    if (mRecord == nullptr) {
        return;
    }
    // The effect is queued for every lash, before the checks that may leave the sound out.
    QueueEffect(mRecord->lashEffect, from, DirectionToAngles(to - from));
    DeferredCommandQueue* queue = Queue();
    if (TestState(kLashSoundPlayed) || queue == nullptr || mRecord->lashSound.name.IsNull() ||
        mRecord->lashSound.name.IsEmpty()) {
        // Leaving before the state is set means a lash without a queue does not use up the one
        // sound; a later lash can still play it.
        return;
    }
    // Once per projectile, however many lashes follow.
    SetState(kLashSoundPlayed, true);
    (void)queue->QueueSoundRequest(mRecord->lashSound.name, 1, from, mRecord->lashSound.second,
                                   mRecord->lashSound.first, 2);
}

// Every change of target goes through here so that the two observers are added and removed in
// pairs; assigning the member directly would leave the old target still notifying this projectile.
void ClientProjectile::SetFlakTarget(GameObject* target) {
    if (mFlakTarget != nullptr) {
        mFlakTarget->RemoveObserver(this, GameObject_Destroyed);
        mFlakTarget->RemoveObserver(this, GameObject_Deleting);
    }
    mFlakTarget = target;
    // This field holds a squared distance. The largest float means none is measured yet, so the
    // next comparison cannot look like a target moving away.
    mFlakDistance = FLT_MAX;
    if (target != nullptr) {
        (void)target->AddObserver(this, GameObject_Destroyed);
        (void)target->AddObserver(this, GameObject_Deleting);
    }
}

// Follows one target and detonates either when it comes within the trigger distance or when it
// starts to move away. The second case also covers a target that never gets as close as the
// trigger.
void ClientProjectile::UpdateFlak() {
    Projectile* projectile = GetProjectile();
    if (projectile == nullptr || projectile->TestProjectileFlag(Projectile::kFlagFinished)) {
        return;
    }
    const Vector3d& position = projectile->GetPosition();
    if (mFlakTarget != nullptr) {
        if (FILE_LOCAL::Targetable(*mFlakTarget)) {
            const Vector3d offset = mFlakTarget->GetPosition() - position;
            // Both sides of the comparison are squares, so no root is needed: 20 units away last
            // frame is 400, 21 now is 441, and the flak bursts.
            const float distance2 = offset.Dot(offset);
            // The closest approach has passed: burst now.
            if (distance2 > mFlakDistance) {
                projectile->Detonate(mFlakTarget, 0, nullptr, false, 0);
                return;
            }
            mFlakDistance = distance2;
        } else {
            // Dropping the target here lets the search below choose another in the same frame.
            SetFlakTarget(nullptr);
        }
    }
    const float trigger = projectile->GetMinimumProximityTriggerDistance();
    const float search =
        std::max(trigger * FILE_LOCAL::kFlakSearchFactor, FILE_LOCAL::kFlakSearchMinimum);
    // The search runs even while a target is held, so a nearer object can take its place.
    for (ClientGameObject* client : FILE_LOCAL::ObjectsNear(Engine(), position, search)) {
        GameObject* object = client->GetGameObject();
        if (object == nullptr || object == projectile || object == mFlakTarget ||
            object->GetGuid() == mExcludedGuid || object->GetEmpire() == projectile->GetEmpire() ||
            !FILE_LOCAL::Targetable(*object)) {
            continue;
        }
        const Vector3d offset = object->GetPosition() - position;
        const float distance2 = offset.Dot(offset);
        if (mFlakTarget == nullptr || distance2 < mFlakDistance) {
            SetFlakTarget(object);
            // This must follow SetFlakTarget, which resets the distance to the largest float.
            mFlakDistance = distance2;
        }
    }
    // The trigger is squared to match the stored distance: a trigger of 5 bursts at 25 or less. A
    // target chosen just above can set it off in the same frame.
    if (mFlakTarget != nullptr && mFlakDistance <= trigger * trigger) {
        projectile->Detonate(mFlakTarget, 0, nullptr, false, 0);
    }
}

void ClientProjectile::CheckDetonationAltitude() {
    Projectile* projectile = GetProjectile();
    if (projectile == nullptr || mRecord == nullptr) {
        return;
    }
    const Vector3d& position = projectile->GetPosition();
    const float ground = GetTerrainHeightBelow(position);
    // The height is measured over the terrain, not from zero. With ground at 100 and a detonation
    // altitude of 30, a z of 129 bursts and one of 130 does not. No target is passed, since
    // nothing was struck.
    if (position.z <= ground || position.z - ground < mRecord->detonationAltitude) {
        projectile->Detonate(nullptr, 0, nullptr, false, 0);
    }
}

// Turns the velocity by the pending steering input and keeps its speed. The first two entries of
// the steering array are the input for heading and pitch, the last two their gains.
void ClientProjectile::Steer(float dt) {
    Projectile* projectile = GetProjectile();
    if (projectile == nullptr || mSteering == nullptr) {
        return;
    }
    const ProjectileProperties* record = projectile->GetProjectileProperties();
    const float a = record->playerGuidedTurnRateYaw;
    const float b = record->playerGuidedTurnRatePitch;
    std::array<float, 4>& s = *mSteering;
    if (a > 0.0f || b > 0.0f) {
        // Only the first term is limited by the turn rate; the second is added afterwards and does
        // not depend on dt. With input 10, gain 50, rate 100 and dt 0.05, the product 25 is cut to
        // 5 and 0.2 is added, giving 5.2 units.
        const float dx = std::clamp(s[0] * s[2] * dt, -a * dt, a * dt) + 0.02f * s[0];
        const float dy = std::clamp(s[1] * s[3] * dt, -b * dt, b * dt) + 0.04f * s[1];
        const Vector3d velocity = projectile->GetVelocity();
        const float speed = velocity.Length();
        const std::array<int32_t, 3> angles = DirectionToAngles(velocity);
        const double pitch = (angles[1] + dy) / FILE_LOCAL::kUnitsPerRadian;
        const double heading = (angles[2] + dx) / FILE_LOCAL::kUnitsPerRadian;
        // The inverse of DirectionToAngles; the minus on z matches its negative pitch for
        // climbing.
        const Vector3d direction(static_cast<float>(std::cos(pitch) * std::cos(heading)),
                                 static_cast<float>(std::cos(pitch) * std::sin(heading)),
                                 static_cast<float>(-std::sin(pitch)));
        projectile->SetVelocity(direction * speed);
    }
    // The input is used up even when both turn rates are zero, so one input never steers twice.
    s[0] = s[1] = 0.0f;
}

// --- sounds ---------------------------------------------------------------------------

void ClientProjectile::DecideFlyBy() {
    // Rules out the fly-by sound in advance where the path can be foretold. Otherwise the choice
    // is left to UpdateStatusSounds, which checks the path frame by frame.
    Projectile* projectile = GetProjectile();
    if (projectile == nullptr || mRecord == nullptr ||
        mRecord->TestProjectileFlag(ClientProjectileProperties::kSoundLoop) ||
        TestState(kNoFlyBy)) {
        return;
    }
    // Stored before the checks below, because UpdateStatusSounds needs a starting point for its
    // first segment.
    mFlyByStart = projectile->GetPosition();
    SetState(kFlyByStartValid, true);
    // Gravity, guidance and bounces bend the path, so a straight line ahead would predict nothing.
    if (projectile->IsHasgravity() || projectile->IsPlayerGuided() ||
        projectile->GetBounceCount() != 0) {
        return;
    }
    const Vector3d direction = FILE_LOCAL::Unit(projectile->GetVelocity());
    if (SquaredLength(direction) == 0.0f) {
        return;
    }
    ClientGameObjectManager* manager = GetClientManager();
    const SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    const Vector3d listener = sound != nullptr ? sound->GetListenerPosition() : Vector3d();
    float t = 0.0f;
    // A parameter strictly between 0 and 1 means the closest point lies ahead and within
    // kFlyByLookAhead.
    const Vector3d nearest =
        FILE_LOCAL::Nearest(mFlyByStart, mFlyByStart + direction * kFlyByLookAhead, listener, t);
    const Vector3d gap = nearest - listener;
    // A straight flight that never comes within hearing plays no fly-by.
    const float hearing = kFlyByRadii * projectile->GetRadius() + mRecord->soundRange;
    if (t <= 0.0f || t >= 1.0f || gap.Length() > hearing) {
        SetState(kNoFlyBy, true);
    }
}

void ClientProjectile::UpdateStatusSounds(float elapsed, const Vector3d& listener) {
    ClientGameObject::UpdateStatusSounds(elapsed, listener);
    ClientGameObjectManager* manager = GetClientManager();
    const SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    if ((sound != nullptr && sound->IsSoundOff()) || TestState(kNoFlyBy) || mRecord == nullptr) {
        return;
    }
    const Vector3d& position = GetGameObject()->GetPosition();
    // A looping sound follows the projectile through its emitter and never takes part in the
    // fly-by test.
    if (mRecord->TestProjectileFlag(ClientProjectileProperties::kSoundLoop)) {
        if (mFlightSound != nullptr) {
            mFlightSound->Update(position);
        }
        return;
    }
    if (!TestState(kFlyByStartValid)) {
        mFlyByStart = position;
        SetState(kFlyByStartValid, true);
        return;
    }
    float t = 0.0f;
    // Tests the stretch flown since the stored point. From x 0 to x 10 with the listener at x 6
    // and 4 to the side, t is 0.6 and the closest point is at x 6, 4 away.
    const Vector3d nearest = FILE_LOCAL::Nearest(mFlyByStart, position, listener, t);
    if (t > 0.0f && t < 1.0f) {
        // Set before the range and queue checks, so a pass that is too far off or cannot be queued
        // ends the matter too.
        SetState(kNoFlyBy, true);
        DeferredCommandQueue* queue = Queue();
        const StringRef name = mRecord->GetRandomSound();
        if ((nearest - listener).Length() <= mRecord->soundRange && queue != nullptr &&
            !name.IsNull() && !name.IsEmpty()) {
            SoundRequest request;
            request.kind = SoundRequest::kExplicit;
            request.name = name;
            request.loopCount = 1;
            // The sound is placed where the projectile passed closest, not where it is by now.
            request.position = nearest;
            request.velocity = Vector3d();
            request.minDistance = mRecord->soundMin;
            request.range = mRecord->soundRange;
            request.volume = mRecord->soundVolume;
            request.playFlags = kFlyByPlayFlags;
            (void)queue->QueueSound(request);
        }
    } else if (t <= 0.0f) {
        // Flying away from the listener: it will not pass any more.
        SetState(kNoFlyBy, true);
    } else {
        // The projectile is still coming nearer, so the next call tests only the new stretch.
        mFlyByStart = position;
    }
}

// --- hit reports ------------------------------------------------------------------------

void ClientProjectile::ReportHit(GameObject* hit, uint32_t value) {
    // Feedback for the shooter is recorded first in every case. After that, offline play handles
    // the hit locally, while online play reports it only if it concerns this client's own player.
    Projectile* projectile = GetProjectile();
    SessionFace* game = Session();
    if (projectile == nullptr || game == nullptr || hit == nullptr) {
        return;
    }
    GameObject* shooter = Shooter();
    RecordHitFeedback(*hit, shooter);
    if (game->TestStateBit(SessionFace::kBitOffline) || shooter == nullptr) {
        // Without a server nobody sends the hint: a hit on the player marks
        // where it came from (the owner of a shooting turret or vehicle),
        // unless it is his own shot.
        GameObject* source =
            shooter != nullptr && shooter->GetOwner() != nullptr ? shooter->GetOwner() : shooter;
        if (source != nullptr && source != hit && hit == game->GetPlayerObject()) {
            game->Receiver().OnReceive(HitHint(source->GetGuid(), hit->GetGuid()));
        }
        // The hit shows at once as local damage.
        if (ClientGameObject* client = Of(hit)) {
            // Applies to whatever object was hit, not just the player; objects without a client
            // object are passed over.
            client->SetLocalDamage(GetHitFeedbackScale(hit));
        }
        // This branch also takes hits without a shooter, so the code below may use the shooter
        // without a test.
        return;
    }
    // Only projectiles that check their own path find their hits here.
    if (!projectile->TestProjectileFlag(Projectile::kFlagChecksPath) || hit->IsDestroyed()) {
        return;
    }
    // Works out whose hit this is: the avatar struck, the first avatar child of a vehicle, or, for
    // anything else, the avatar nearest to the struck object.
    GameObject* avatar = nullptr;
    if (hit->IsKindOf(ObjectClassId::Avatar)) {
        avatar = hit;
    } else if (hit->IsKindOf(ObjectClassId::Vehicle)) {
        for (uint32_t i = 0; i < hit->GetChildCount() && avatar == nullptr; ++i) {
            GameObject* child = hit->GetChildAt(i);
            if (child != nullptr && child->IsKindOf(ObjectClassId::Avatar)) {
                avatar = child;
            }
        }
    } else if (GameObjectManager* objects = hit->GetManager()) {
        avatar = objects->FindNearestObject(hit->GetPosition(), ObjectClassId::Avatar);
    }
    if (avatar == nullptr || avatar != game->GetPlayerObject()) {
        return;
    }
    KorvaneGameHost* host = game->GetGameHost();
    KorvaneComm* comm = host != nullptr ? host->GetWorldSession() : nullptr;
    // Built outside the session check because the local marker below uses it even when nothing can
    // be sent.
    HitHint hint(shooter->GetGuid(), avatar->GetGuid());
    if (comm != nullptr) {
        (void)comm->Send(hint);
        // The damage names the object struck, which may be a vehicle, while the hint names the
        // avatar.
        comm->SendAIDamage(hit->GetGuid(), shooter->GetGuid(), SharedPlayObject(projectile), value);
    }
    // The hit-direction marker, as the server's hint would show it.
    game->Receiver().OnReceive(hint);
}

// Records feedback only for a damageable, uncloaked object whose client object is flagged as
// drawn, so a hit the player could not see gives nothing away.
void ClientProjectile::RecordHitFeedback(GameObject& hit, const GameObject* shooter) const {
    const Projectile* projectile = GetProjectile();
    SessionFace* game = Session();
    const ClientGameObject* client = Of(&hit);
    if (projectile == nullptr || game == nullptr || client == nullptr || !hit.IsDamageable() ||
        hit.IsCloaked() || !client->TestFlag(ClientObjectFlags::kDrawn)) {
        return;
    }
    // A vehicle counts only near the shooter: far off, the hit is not his.
    if (hit.IsKindOf(ObjectClassId::Vehicle)) {
        const Vector3d gap =
            shooter != nullptr ? hit.GetPosition() - shooter->GetPosition() : Vector3d();
        // Without a shooter the distance is unknown, and the vehicle does not count. Both sides
        // are squared.
        if (shooter == nullptr ||
            SquaredLength(gap) > kVehicleFeedbackRange * kVehicleFeedbackRange) {
            return;
        }
    }
    // The damage scale is held between the two limits, so very weak and very strong projectiles
    // still give feedback within that range.
    game->Feedback().SetHitFeedback(hit.GetEmpire(), std::clamp(projectile->GetDamageScale(),
                                                                kMinHitFeedback, kMaxHitFeedback));
}
