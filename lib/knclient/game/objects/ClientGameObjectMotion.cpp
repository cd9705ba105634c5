// Timed events, physics life, contacts, the motion step, ground queries and
// the status sounds of the client object.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/TimedEvent.h"
#include "core/diagnostics/CrashFilter.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/world/TerrainMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

// The client setting that shows first-time markers.
constexpr uint32_t kFirstTimeMarkers = 4096;
// Session flag word bit 2 (also the VR look's switch).
constexpr size_t kSessionBit2 = 2;
// How near the player must come before a range marker appears (squared).
constexpr float kRangeMarkerSquared = 400.0f;
// The motion step leads the body by this much beyond the frame (s).
constexpr float kPredictionLead = 0.04f;
// How far above the ground ahead the player's soldier may rise (m).
constexpr float kLedgeClearance = 0.35f;

// The settings keep colours as 0x00RRGGBB; the engine takes 0xAABBGGRR.
uint32_t ToEngineColour(uint32_t rgb) {
    // The top byte of the input is ignored and alpha is set to full. For example 0x00FF8000 splits
    // into r FF, g 80, b 00 and comes out as 0xFF0080FF.
    const uint32_t r = (rgb >> 16) & 0xFFu;
    const uint32_t g = (rgb >> 8) & 0xFFu;
    const uint32_t b = rgb & 0xFFu;
    return 0xFF000000u | (b << 16) | (g << 8) | r;
}

// The entry is built on the first call and shared by later ones, so the returned reference stays
// good after the call. The two functions below work the same way.
const SoundEntry& JammerLoop() {
    static const SoundEntry kEntry{StringRef("equipment_grenade_jammer_active2.wav"), 0.75f, 30.0f};
    return kEntry;
}
const SoundEntry& PlasmaBurnLoop() {
    static const SoundEntry kEntry{StringRef("equipment_plasma_grenade_continous_burn.wav"), 0.6f,
                                   20.0f};
    return kEntry;
}
const SoundEntry& FlamerLoop() {
    static const SoundEntry kEntry{StringRef("flamer_flame_loop2.wav"), 0.9f, 20.0f};
    return kEntry;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- timed events ----------------------------------------------------------------------

TimedEvent* ClientGameObject::ScheduleTimedEvent(int32_t type, uint32_t delay, uint32_t interval,
                                                 int32_t repeatCount, int32_t data) {
    // Returns null when the object has no manager or the manager has no event manager, so a caller
    // that keeps the result must accept null as "nothing scheduled".
    GameObjectManager* manager = mGameObject->GetManager();
    TimedEventManager* events = manager != nullptr ? manager->GetTimedEventManager() : nullptr;
    if (events == nullptr) {
        return nullptr;
    }
    return events->AddTimedEvent(type, delay, interval, repeatCount, data, this);
}

// Takes the holder by reference and clears it even when there is no event manager to ask, so a
// second call does nothing. The result is true in every case.
bool ClientGameObject::CancelTimedEvent(TimedEvent*& holder) {
    if (holder != nullptr) {
        GameObjectManager* manager = mGameObject->GetManager();
        if (TimedEventManager* events =
                manager != nullptr ? manager->GetTimedEventManager() : nullptr) {
            events->RemoveTimedEvent(holder, this);
        }
        holder = nullptr;
    }
    return true;
}

bool ClientGameObject::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    SessionFace* game = Session();
    // The polling cases keep themselves going by scheduling their next event by hand. A path that
    // returns without doing so ends its chain.
    switch (event->type) {
        case kEventFirstTimeMarker: {
            GameObject* avatarObject = game != nullptr ? game->GetPlayerAvatar() : nullptr;
            ClientGameObject* avatar = Of(avatarObject);
            if (avatar != nullptr) {
                ClientGameObjectManager* manager = GetClientManager();
                const auto& lacks =
                    manager != nullptr ? manager->GetServices().lacksFirstTimeEvent : nullptr;
                // Without the callback this test is skipped and the polling goes on, though
                // UpdateFirstTimeMarker then shows no marker.
                if (lacks && !lacks(*avatarObject, mGameObject->GetXpEvent())) {
                    // The avatar has met this object's event: never again.
                    mGameObject->AssignFlag(GameObject::kFlag26, true);
                    // Returning from this branch skips the ScheduleTimedEvent call below, which
                    // ends the first-time polling for this object.
                    TerminateMarkers();
                    return true;
                }
                if (mFlags.Test(Flag::kDrawn) && !mFlags.Test(Flag::kHiddenInContainer)) {
                    UpdateFirstTimeMarker(avatar);
                } else if (engine3d::Engine3d* engine = Engine();
                           engine != nullptr && !mFirstTimeMarker.IsNull()) {
                    (void)engine->TerminateEffect(mFirstTimeMarker);
                    // The handle must be cleared along with the effect: UpdateFirstTimeMarker
                    // creates a new marker only while it is null.
                    mFirstTimeMarker = E3DHandle();
                }
            } else if (engine3d::Engine3d* engine = Engine();
                       engine != nullptr && !mFirstTimeMarker.IsNull()) {
                (void)engine->TerminateEffect(mFirstTimeMarker);
                mFirstTimeMarker = E3DHandle();
            }
            // ScheduleTimedEvent would quietly return null without these managers and the polling
            // would stop unnoticed; the two tests turn that case into a fatal error.
            GameObjectManager* objects = mGameObject->GetManager();
            if (objects == nullptr) {
                RaiseFatalError("REF102021");
            }
            if (objects->GetTimedEventManager() == nullptr) {
                RaiseFatalError("REF102022");
            }
            ScheduleTimedEvent(kEventFirstTimeMarker, 250, 0, 0, 0);
            return true;
        }
        case kEventRangeMarker: {
            // Follows the player object, whereas the first-time marker above follows the player's
            // avatar.
            ClientGameObject* player = Of(game != nullptr ? game->GetPlayerObject() : nullptr);
            if (player != nullptr && mFlags.Test(Flag::kDrawn) &&
                !mFlags.Test(Flag::kHiddenInContainer)) {
                UpdateRangeMarker(player);
            } else if (engine3d::Engine3d* engine = Engine();
                       engine != nullptr && !mRangeMarker.IsNull()) {
                (void)engine->TerminateEffect(mRangeMarker);
                mRangeMarker = E3DHandle();
            }
            ScheduleTimedEvent(kEventRangeMarker, 500, 0, 0, 0);
            return true;
        }
        case kEventDamageMarks:
            // The event that has just fired is used up. Its pointer is dropped first, because
            // UpdateDamageTracker takes a non-null holder as a sign that the chain is running.
            mDamageEvent = nullptr;
            // The step of 0.1 goes with the delay of 100 below; change them together. When Advance
            // returns false the chain ends until UpdateDamageTracker starts it again.
            if (mDamageTracker != nullptr && mDamageTracker->Advance(0.1f)) {
                mDamageEvent = ScheduleTimedEvent(kEventDamageMarks, 100, 0, 0, 0);
            }
            return true;
        case kEventSettle:
            // Cleared before StartSettleTimer, which would otherwise try to cancel the event now
            // being handled.
            mSettleEvent = nullptr;
            if (IsSettling() && mPhysics != nullptr) {
                // The test is repeated with each event, so the timer runs on only while the object
                // is still within reach of the gate.
                StartSettleTimer(RunSettleTest());
            }
            return true;
        default:
            return true;
    }
}

PhysicsFactory* ClientGameObject::Physics() const {
    // The process's factory unless the manager was handed another one.
    ClientGameObjectManager* manager = GetClientManager();
    if (manager != nullptr && manager->GetServices().physics != nullptr) {
        return manager->GetServices().physics;
    }
    return PhysicsFactory_C::Current();
}

// Does two jobs: it pairs the body with the instances it overlaps, then tells whether the object
// is within reach of the nearest warpgate. The pairing happens whatever the answer is; with no
// manager or no gate the answer is false.
bool ClientGameObject::RunSettleTest() {
    ClientGameObjectManager* manager = GetClientManager();
    if (manager == nullptr) {
        return false;
    }
    if (PhysicsFactory* physics = Physics(); physics != nullptr && mPhysics != nullptr) {
        physics->PairWithOverlappingInstances(mPhysics);
    }
    GameObject* gate =
        manager->FindNearestObject(mGameObject->GetPosition(), ObjectClassId::Warpgate);
    if (gate == nullptr) {
        return false;
    }
    // The gate's field is its record radius; half a unit of margin.
    const float reach = gate->GetRadius() + 0.5f;
    // Comparing squares avoids a root. A gate radius of 10 gives a reach of 10.5, so squared
    // distances up to 110.25 count, the limit included.
    return SquaredLength(gate->GetPosition() - mGameObject->GetPosition()) <= reach * reach;
}

// Switching on replaces a pending event, so there is at most one. Switching off only clears the
// flag; an event still pending fires once more, and OnTimedEvent asks IsSettling before it starts
// another.
void ClientGameObject::StartSettleTimer(bool on) {
    if (on) {
        (void)CancelTimedEvent(mSettleEvent);
        mSettleEvent = ScheduleTimedEvent(kEventSettle, 500, 0, 0, 0);
        mFlags.Set(Flag::kSettling);
    } else {
        mFlags.Clear(Flag::kSettling);
    }
}

// Takes ownership and frees the tracker held before. Passing null removes it, after which
// UpdateDamageTracker does nothing.
void ClientGameObject::SetDamageTracker(std::unique_ptr<DamageTracker> tracker) {
    mDamageTracker = std::move(tracker);
}

void ClientGameObject::UpdateDamageTracker() {
    if (mGameObject->GetHealth() == mGameObject->GetMaxHealth() || mDamageTracker == nullptr) {
        // Trackers are made by the map-object layer for objects with a mesh
        // state; without one there is nothing to mark.
        return;
    }
    // May be called often: a non-null holder means an event is already pending, so calls do not
    // stack up several chains.
    if (mDamageEvent == nullptr) {
        mDamageEvent = ScheduleTimedEvent(kEventDamageMarks, 100, 0, 0, 0);
    }
}

void ClientGameObject::TerminateMarkers() {
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr) {
        if (!mFirstTimeMarker.IsNull()) {
            (void)engine->TerminateEffect(mFirstTimeMarker);
        }
        if (!mRangeMarker.IsNull()) {
            (void)engine->TerminateEffect(mRangeMarker);
        }
    }
    // Both handles are cleared even without an engine, so no old handle is used later.
    mFirstTimeMarker = E3DHandle();
    mRangeMarker = E3DHandle();
}

// Works out whether the marker may be shown, then creates it if it is missing or ends it if it
// should go. OnTimedEvent calls this again and again, so a change in the conditions takes effect
// at the next event.
void ClientGameObject::UpdateFirstTimeMarker(ClientGameObject* avatar) {
    engine3d::Engine3d* engine = Engine();
    SessionFace* game = Session();
    GameObject* self = mGameObject;
    GameObject* them = avatar != nullptr ? avatar->GetGameObject() : nullptr;
    // The null tests must stay in front, since the later terms read through them and avatar. A
    // non-null them also proves that avatar is set.
    bool keep = engine != nullptr && them != nullptr &&
                ClientSettings::Get().IsFlagSet(FILE_LOCAL::kFirstTimeMarkers) &&
                !mFlags.Test(Flag::kTakingApart) && !mFlags.Test(Flag::kBuildingUp) &&
                !self->IsBeingDestroyed() && !self->IsDestroyed() &&
                (self->GetEmpire() == GameObject::kNeutralEmpire ||
                 self->GetEmpire() == them->GetEmpire()) &&
                (mForceFieldId == avatar->mForceFieldId || mFlags.Test(Flag::kSeesThroughFields));
    // An object whose parent is a vehicle keeps its marker only when that vehicle's type is 23.
    if (keep && self->GetParent() != nullptr &&
        self->GetParent()->GetTypeId() == ObjectClassId::Vehicle) {
        keep = static_cast<Vehicle*>(self->GetParent())->GetVehicleType() == 23;
    }
    // While the session bit is clear, a vehicle that is neither a turret nor the avatar's own
    // parent keeps its marker only for types 23, 36 and 39. With the bit set, or without a
    // session, this limit does not apply.
    if (keep && self->GetTypeId() == ObjectClassId::Vehicle && self != them->GetParent() &&
        !static_cast<Vehicle*>(self)->IsTurret() && game != nullptr &&
        !game->TestStateBit(FILE_LOCAL::kSessionBit2)) {
        const int32_t kind = static_cast<Vehicle*>(self)->GetVehicleType();
        keep = kind == 23 || kind == 36 || kind == 39;
    }
    if (keep) {
        ClientGameObjectManager* manager = GetClientManager();
        const auto& lacks =
            manager != nullptr ? manager->GetServices().lacksFirstTimeEvent : nullptr;
        const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
        // An unset callback counts as "do not show". A missing HUD does not hold the marker back;
        // only a HUD that reports help as blocked does.
        keep = lacks && lacks(*them, self->GetXpEvent()) &&
               (hud == nullptr || !hud->notices->IsHelpBlocked());
    }
    const float reach = self->GetRecord().xpDistance;
    // keep must be tested first, as it is what guarantees that them is not null. A record distance
    // of 20 accepts squared distances up to 400.
    if (keep && SquaredLength(them->GetPosition() - self->GetPosition()) <= reach * reach) {
        const StringRef icon = self->GetRecord().xpIconName;
        // An existing marker is left as it is; its place and orientation are set only at creation.
        // A null icon or the name "none" means that nothing is created, though the object is in
        // range.
        if (mFirstTimeMarker.IsNull() && !icon.IsNull() && icon != StringRef("none")) {
            const GameObjectProperties& record = self->GetRecord();
            Vector3d marker;
            // The offsets are in the object's own frame, so the marker's place turns with the
            // object.
            self->LocalToWorld(
                Vector3d(record.xpHelpXOffset, record.xpHelpYOffset, record.xpHelpZOffset), marker);
            mFirstTimeMarker = engine->CreateEffect(icon, &marker, self->GetOrientation().data(),
                                                    E3DHandle(), 0, 3);
        }
        return;
    }
    // Reached when the conditions fail or the avatar is out of range; the path above returns
    // before this.
    if (engine != nullptr && !mFirstTimeMarker.IsNull()) {
        (void)engine->TerminateEffect(mFirstTimeMarker);
        mFirstTimeMarker = E3DHandle();
    }
}

// Creates, keeps or ends the ground circle around a deployable of the player's empire. When a
// condition fails the handle is cleared, so the marker can be made anew later.
void ClientGameObject::UpdateRangeMarker(ClientGameObject* player) {
    engine3d::Engine3d* engine = Engine();
    GameObject* them = player != nullptr ? player->GetGameObject() : nullptr;
    const bool show =
        engine != nullptr && them != nullptr && them->GetEmpire() == mGameObject->GetEmpire() &&
        !mMeshSequences.empty() && !mGameObject->IsDestroyed() && mFlags.Test(Flag::kDrawn) &&
        mProperties != nullptr &&
        mProperties->TestClientFlag(ClientGameObjectProperties::kIsADeployableObject) &&
        (mForceFieldId == player->mForceFieldId || mFlags.Test(Flag::kSeesThroughFields)) &&
        !mFlags.Test(Flag::kHiddenInContainer);
    if (!show) {
        if (engine != nullptr && !mRangeMarker.IsNull()) {
            (void)engine->TerminateEffect(mRangeMarker);
        }
        mRangeMarker = E3DHandle();
        return;
    }
    // The owner sees the white circle, which is then tinted with the HUD colour; others of the
    // same empire see the plain one.
    const bool own = mGameObject->GetOwner() == them;
    if (mRangeMarker.IsNull()) {
        // Distance matters only for creating the marker: the squared limit of 400 is 20 units. A
        // player at 25 units gets no new marker, but one already shown stays until a condition
        // above fails.
        if (SquaredLength(them->GetPosition() - mGameObject->GetPosition()) >=
            FILE_LOCAL::kRangeMarkerSquared) {
            return;
        }
        // Objects stand upright: their up axis is z.
        const Vector3d at = mGameObject->GetPosition() + Vector3d(0.0f, 0.0f, 0.05f);
        mRangeMarker =
            engine->CreateEffect(StringRef(own ? "ef_circle_white" : "ef_circle"), &at,
                                 mGameObject->GetOrientation().data(), E3DHandle(), 0, 3);
    }
    if (own && !mRangeMarker.IsNull()) {
        // Asked every time, so a changed setting shows at the next update.
        SessionFace* game = Session();
        const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
        if (hud != nullptr) {
            (void)engine->SetModulateColor(
                mRangeMarker, FILE_LOCAL::ToEngineColour(hud->combat->GetOwnDeployableColour()));
        }
    }
}

// --- physics life ----------------------------------------------------------------------

bool ClientGameObject::WantsPhysics() const {
    return mProperties != nullptr && mProperties->UsesPhysics();
}

StringRef ClientGameObject::GetPhysicsModelName() const {
    if (mProperties == nullptr) {
        return StringRef::EmptyName();
    }
    return mGameObject->IsDestroyed() ? mProperties->destroyedPhysicsModel
                                      : mProperties->physicsModel;
}

// True only when the wreck has a named model of its own that differs from the intact object's
// model.
bool ClientGameObject::HasDestroyedPhysicsModel() const {
    if (mProperties == nullptr) {
        return false;
    }
    const StringRef name = mProperties->destroyedPhysicsModel;
    return !name.IsNull() && name != StringRef::EmptyName() && name != mProperties->physicsModel;
}

void ClientGameObject::CreatePhysics() {
    if (!WantsPhysics()) {
        return;
    }
    PhysicsFactory* physics = Physics();
    // An existing body is kept, so a second call changes nothing and does not reach
    // OnPhysicsCreated.
    if (physics == nullptr || mPhysics != nullptr) {
        return;
    }
    Physics_C* instance = physics->CreatePhysics(GetMeshSequence(0), GetPhysicsModelName());
    // The object keeps moving as it did: the velocity it had without a body
    // goes to the new one.
    Vector3d velocity;
    // Must come before mPhysics is set: from then on GetVelocityVector asks the body instead of
    // returning the stored velocity.
    GetVelocityVector(velocity);
    if (instance != nullptr) {
        mPhysics = instance;
        instance->SetOwner(this);
        StartSettleTimer(RunSettleTest());
    }
    // Also runs when the factory gave no body. The stored velocity is then written back unchanged,
    // and OnPhysicsCreated is still called.
    SetVelocityVector(velocity);
    OnPhysicsCreated();
}

void ClientGameObject::DestroyPhysics() {
    PhysicsFactory* physics = Physics();
    if (physics == nullptr) {
        mPhysics = nullptr;
        return;
    }
    if (mPhysics == nullptr) {
        // Even without a body the factory is told to forget this object.
        physics->ForgetObject(this);
        return;
    }
    // The velocity outlives the body, for the next one.
    Vector3d velocity;
    // The velocity has to be read while the instance is still held; after ReleasePhysics it may no
    // longer be used.
    mPhysics->GetVelocityVector(velocity);
    physics->ReleasePhysics(mPhysics);
    mPhysics = nullptr;
    mVelocity = velocity;
}

void ClientGameObject::ResetPhysicsToObject() {
    // A dormant instance (new, or let go by the factory) is woken where the
    // object stands and held there until a motion step frees it.  An active
    // instance is the simulation's: placing it again every frame would pin
    // it, and a walking soldier or a rolling vehicle could never move.
    if (mPhysics == nullptr || !WantsPhysics() || mPhysics->IsActive()) {
        return;
    }
    mPhysics->ActivateModel();
    // ActivateModel can leave the instance dormant, so the state is asked again before anything is
    // placed.
    if (!mPhysics->IsActive()) {
        return;
    }
    // Place and orientation are set before the constraints, so that the body is held where the
    // object stands and not where it was before.
    mPhysics->WarpToPosition(mGameObject->GetPosition(), false);
    mPhysics->WarpToOrientation(mGameObject->GetOrientation().data(), false);
    // StepMotion later replaces this full position hold with its own constraint, zero on all axes
    // unless the object rests on a surface.
    mPhysics->ConstrainPosition(1.0f, 1.0f, 1.0f);
    mPhysics->ConstrainOrientation(1.0f, 1.0f, 1.0f);
}

// While a body exists it is the source of the velocity; the stored value is used only without one.
void ClientGameObject::GetVelocityVector(Vector3d& out) const {
    if (mPhysics != nullptr) {
        mPhysics->GetVelocityVector(out);
        return;
    }
    out = mVelocity;
}

// Writes both places, so that the stored copy holds the last velocity set should the body go away.
void ClientGameObject::SetVelocityVector(const Vector3d& velocity) {
    if (mPhysics != nullptr) {
        mPhysics->SetVelocityVector(velocity);
    }
    mVelocity = velocity;
}

// --- contacts ----------------------------------------------------------------------------

void ClientGameObject::ZeroContactSums() {
    // Only the sums start anew. The normals that ResolveCollisionImpulses worked out stay, and
    // StepMotion goes on using mWorldNormal.
    mWorldContact = ContactSums();
    mObjectContact = ContactSums();
}

// Adds one contact to the world or the object sums, kept apart so that each yields its own normal.
// ResolveCollisionImpulses reads the totals.
void ClientGameObject::AddCollisionImpulse(const Vector3d& impulse, const Vector3d& normal,
                                           const Vector3d& point, bool world) {
    ContactSums& sums = world ? mWorldContact : mObjectContact;
    // Keeps the normal that points most upward, which is later preferred over a flatter direction
    // of the summed impulse.
    if (normal.z > sums.bestNormal.z) {
        sums.bestNormal = normal;
    }
    sums.impulseSum = sums.impulseSum + impulse;
    // largestImpulse holds a squared length, so it may be compared only with squares: an impulse
    // of (3, 0, 4) is stored as 25, not 5.
    const float squared = SquaredLength(impulse);
    if (squared > sums.largestImpulse) {
        sums.strongestPoint = point;
        sums.largestImpulse = squared;
    }
}

// Estimates the push that would cancel the motion along the normal within one physics step, after
// that step's gravity is added. For a mass of 100 at rest on a normal of (0, 0, 1), the speed
// after gravity is -0.1635, giving 0.1635 * 100 * 60 = 981 upward, which is the body's weight.
Vector3d ClientGameObject::EstimateContactImpulse(const Vector3d& velocity, const Vector3d& normal,
                                                  float mass) {
    // The physics steps 60 times a second.
    constexpr float kStepsPerSecond = 60.0f;
    constexpr float kGravity = 9.81f;
    const float length = normal.Length();
    // Written as negated comparisons so that a NaN is caught as well as zero or a negative mass;
    // the result is then a zero vector.
    if (!(length > 0.0f) || !(mass > 0.0f)) {
        return Vector3d();
    }
    const Vector3d n = normal * (1.0f / length);
    const Vector3d stepped = velocity + Vector3d(0.0f, 0.0f, -kGravity / kStepsPerSecond);
    const float along = stepped.Dot(n);
    return n * (-along * mass * kStepsPerSecond);
}

bool ClientGameObject::ResolveCollisionImpulses() {
    auto resolve = [](const ContactSums& sums, Vector3d& normal) {
        const float length = sums.impulseSum.Length();
        // A sum of length 10 or less is too weak to give a direction. The normal from an earlier
        // call is then left untouched.
        if (length <= 10.0f) {
            return false;
        }
        normal = sums.impulseSum * (1.0f / length);
        // Sideways pushes can tilt the sum away from the ground. A sum of (30, 0, 40) gives (0.6,
        // 0, 0.8); if one contact had a normal with z = 1, that normal is used instead.
        if (normal.z < sums.bestNormal.z) {
            normal = sums.bestNormal;
        }
        return true;
    };
    // Both calls are made before the results are joined. Written as one || expression, a world
    // contact would keep the object normal from being updated.
    const bool world = resolve(mWorldContact, mWorldNormal);
    const bool object = resolve(mObjectContact, mObjectNormal);
    return world || object;
}

// Decides whether a contact ends the time in the air, and if so clears both the forced and the
// plain stale state.
bool ClientGameObject::TestLanding(const Vector3d& contactNormal, int32_t angle) {
    if (mPhysics == nullptr || mGameObject == nullptr) {
        return false;
    }
    // For a unit normal, z is the cosine of the slope. A larger angle has a smaller cosine and so
    // accepts steeper ground; a slope exactly at the limit is refused. The mask keeps the index
    // inside the table.
    if (contactNormal.z <= gCosTable[angle & kAngleMask]) {
        return false;
    }
    // A jump is not over while it is young.
    if (mGameObject->TestFlag(GameObject::kFlagForcedStale) &&
        mGameObject->GetStaleTime() <= 0.25f) {
        return false;
    }
    mGameObject->ClearForcedStale();
    mGameObject->SetStale(false);
    return true;
}

// --- the motion step ---------------------------------------------------------------------

void ClientGameObject::StepMotion(const MotionStep& step) {
    if (mGameObject == nullptr) {
        return;
    }
    // From here on, both ways out of the method call OnPhysicsStepEnd, so begin and end stay
    // paired; a new early return must do the same.
    OnPhysicsStepBegin();
    mGameObject->TickStaleness(step.dt);
    // The scale is saved because both exits must put it back. Left in place, a factor of 0.5 would
    // give 0.5, then 0.25, then 0.125 over three steps.
    const float scale = mMotion.GetSpeedScale();
    mMotion.SetSpeedScale(scale * step.speedFactor);
    const bool remote = mFlags.Test(Flag::kRemoteDriven);
    int32_t state = MovementController::kSupportSurface;
    bool airborne = false;
    // Without a simulated body the object moves freely.
    if (remote || mPhysics == nullptr || !mPhysics->IsActive()) {
        state = MovementController::kSupportFree;
    } else if (mGameObject->IsStale()) {
        // A stale object counts as airborne here. With a speed scale of nearly zero it gets no
        // support at all; otherwise it can still be steered, using the air values set below.
        airborne = true;
        state =
            scale <= 1e-8f ? MovementController::kSupportNone : MovementController::kSupportSurface;
    }
    // ComputeMotion gets the last resolved world normal, or plain gravity when the object is in
    // the air or no usable normal has been found.
    Vector3d down = mWorldNormal;
    if (airborne || SquaredLength(mWorldNormal) < 1e-8f) {
        down = Vector3d(0.0f, 0.0f, -9.81f);
    }
    Vector3d velocity;
    GetVelocityVector(velocity);
    const Vector3d position = mGameObject->GetPosition();
    if (remote) {
        // Remote objects use fixed high values instead of their own: an acceleration of 320 and a
        // least deceleration of 2 * 320 + 10 = 650.
        mMotion.SetAcceleration(160.0f / 0.5f);
        mMotion.SetMinDeceleration(2.0f * (160.0f / 0.5f) + 10.0f);
    } else if (airborne) {
        mMotion.SetAcceleration(GetAcceleration() * step.airFactor);
        mMotion.SetMinDeceleration(GetMinDeceleration() * step.airFactor);
    } else {
        mMotion.SetAcceleration(GetAcceleration());
        mMotion.SetMinDeceleration(GetMinDeceleration());
    }
    if (!SkipsMotionController()) {
        Vector3d change;
        (void)mMotion.ComputeMotion(step.dt, state, Vector3d(0.0f, 0.0f, -9.81f), down, velocity,
                                    position, 0.2f, change, nullptr);
        // ComputeMotion reports a change of velocity, not a new one, so it is added.
        velocity = velocity + change;
        if (mGameObject->GetTypeId() == ObjectClassId::Avatar && !remote) {
            // Each horizontal axis is limited by the wanted direction. At a run speed of 6 and a
            // direction of (0.6, 0.8), x stays within 3.6 and y within 4.8; an axis with no wanted
            // movement is set to zero. The vertical speed is not limited here.
            const float run = static_cast<Avatar*>(mGameObject)->GetRunSpeed() * step.speedFactor;
            const Vector3d& direction = mMotion.GetVector();
            const float limitX = std::fabs(run * direction.x);
            const float limitY = std::fabs(run * direction.y);
            velocity.x = std::clamp(velocity.x, -limitX, limitX);
            velocity.y = std::clamp(velocity.y, -limitY, limitY);
        }
    }
    // Taken before the ledge rule below, which changes neither mSpeed nor the predicted place.
    mSpeed = velocity.Length();
    // Where the object will be a little after this frame.
    const Vector3d predicted = position + velocity * (step.dt + FILE_LOCAL::kPredictionLead);
    SessionFace* game = Session();
    // Limited to the local player's avatar standing on the ground; in a jump the rise must not be
    // cut off.
    if (game != nullptr && game->GetPlayerObject() == mGameObject &&
        mGameObject->GetTypeId() == ObjectClassId::Avatar &&
        !mGameObject->TestFlag(GameObject::kFlagForcedStale) && !mGameObject->IsStale() &&
        !remote) {
        // The player's soldier on the ground does not climb off a ledge's
        // edge: well above the ground there, his rise ends.
        if (predicted.z > GroundHeightFromRecord(predicted) + FILE_LOCAL::kLedgeClearance &&
            velocity.z > 1.0f) {
            velocity.z = 0.0f;
        }
    }
    if (KeepsStepVelocity()) {
        SetVelocityVector(velocity);
    }
    if (mPhysics != nullptr) {
        // The body is led to where the object is going; at rest it is held
        // there lightly across the ground, otherwise left to the simulation.
        (void)mPhysics->SetConstraintPosition(predicted);
        // The squared limit of 0.01 means a speed below 0.1. The rest constraint acts on x and y
        // only; the zero for z leaves the height to the simulation.
        if (state == MovementController::kSupportSurface && mSpeed * mSpeed < 0.01f) {
            float a = 0.0f;
            float b = 0.0f;
            GetRestConstraint(a, b);
            mPhysics->ConstrainPosition(a, b, 0.0f);
        } else {
            // Zeros on all axes also lift the hold that ResetPhysicsToObject puts on a newly woken
            // body.
            mPhysics->ConstrainPosition(0.0f, 0.0f, 0.0f);
        }
        // Setting the object's position here as well would move it twice, so an active body skips
        // the line below.
        if (mPhysics->IsActive()) {
            // The body moves; the physics step hands its place to the object.
            mMotion.SetSpeedScale(scale);
            OnPhysicsStepEnd();
            return;
        }
    }
    // With no active body the object is moved directly, by the frame time without the lead. At
    // speed 10 and a frame of 0.05 it moves 0.5, while the predicted place lies 0.9 ahead.
    mGameObject->SetPosition(position + velocity * step.dt);
    mMotion.SetSpeedScale(scale);
    OnPhysicsStepEnd();
}

// --- ground ------------------------------------------------------------------------------

float ClientGameObject::GroundHeightFromRecord(const Vector3d& position) {
    // The ground height is kept in the collision record and asked anew only after a real move.
    // Without a record the result is 0, so GetGroundHeight checks for one before calling.
    ClientCollisionZone* record = mPhysics != nullptr ? mPhysics->GetCollisionZone() : nullptr;
    if (record == nullptr) {
        return 0.0f;
    }
    // Measured from the place of the last query, not of the last call, so slow drift adds up until
    // it passes 0.1 on one axis and brings a new query.
    const Vector3d moved = position - record->queryPosition;
    if (std::fabs(moved.x) > 0.1f || std::fabs(moved.y) > 0.1f || std::fabs(moved.z) > 0.1f) {
        // UpdateGroundZ takes no position, so the new one must be in the record before the call.
        record->queryPosition = position;
        (void)record->UpdateGroundZ();
    }
    return record->groundZ;
}

// Tries the sources in order: the height map if the caller allows it and it has heights, then the
// body's ground record if it has a zone, then a ray through the world.
float ClientGameObject::GetGroundHeight(const Vector3d& position, bool useTerrain) {
    if (useTerrain) {
        TerrainMap& terrain = TerrainMap::Get();
        if (terrain.HasHeights()) {
            return terrain.GetHeight(position);
        }
    }
    if (mPhysics != nullptr && mPhysics->GetCollisionZone() != nullptr &&
        mPhysics->GetCollisionZone()->HasZone()) {
        return GroundHeightFromRecord(position);
    }
    // Neither a height map nor a ground record: the world's own ray, not a
    // ground at height 0 that would put every object far above it.
    return GetTerrainHeightBelow(position);
}

// Finds the ground with two rays. If neither hits, or there is no engine, the object's own height
// is returned, which makes it count as standing on the ground.
float ClientGameObject::GetTerrainHeightBelow(const Vector3d& position) const {
    GameObjectManager* manager = mGameObject->GetManager();
    MyThunk* engine = manager != nullptr ? manager->GetEngine() : nullptr;
    if (engine == nullptr) {
        return position.z;
    }
    RayTraceHit hit;
    // The ray starts a quarter unit above the position, so ground at the object's feet or slightly
    // above them is still hit, and runs down to height 0.
    if (engine->RayTrace(position + Vector3d(0.0f, 0.0f, 0.25f),
                         Vector3d(position.x, position.y, 0.0f), 0, 3, nullptr, hit) &&
        hit.hit) {
        return hit.hitPosition.z;
    }
    // Nothing lies between the object and height 0, so the second ray goes up from there to 2000
    // and finds ground that is above the object.
    if (engine->RayTrace(Vector3d(position.x, position.y, 0.0f),
                         Vector3d(position.x, position.y, 2000.0f), 0, 3, nullptr, hit) &&
        hit.hit) {
        return hit.hitPosition.z;
    }
    return position.z;
}

int32_t ClientGameObject::GetSurfaceKind(E3DHandle material, const Vector3d& position, bool inWater,
                                         bool deep) {
    // Water decides before the material is looked at, so a null material in water still gives 2 or
    // 7.
    if (inWater) {
        return deep ? 2 : 7;
    }
    if (material.IsNull()) {
        return -1;
    }
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // A missing engine gives type 0, which falls to the default and returns -1, the same answer as
    // for a null material.
    const int32_t type = engine != nullptr ? engine->GetSurfaceType(material) : 0;
    switch (type) {
        case 1:
            // For this type the material alone does not settle the kind; it depends on where on
            // the terrain the position lies.
            return SurfaceFactory::Instance().GetGroundClass(position);
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 19:
        case 33:
        case 37:
            return 4;
        case 2:
        case 3:
        case 4:
        case 5:
        case 16:
        case 26:
        case 32:
        case 36:
            return 3;
        case 17:
            return 1;
        default:
            return -1;
    }
}

// --- status sounds -------------------------------------------------------------------------

void ClientGameObject::UpdateStatusSounds(float elapsed, const Vector3d& listener) {
    (void)elapsed, (void)listener;
    mStatusSoundTimer = 0.0f;
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    // Without a sound system the emitters are left as they are, neither moved nor stopped.
    if (sound == nullptr) {
        return;
    }
    const uint32_t owner = mFlags.Test(Flag::kPlayerObject) ? 12u : 0u;
    Vector3d centre;
    GetCenter(centre);
    // Does nothing for an empty holder, so it can be called at every update while a state is off.
    auto stop = [](std::unique_ptr<SoundEmitter>& emitter) {
        if (emitter != nullptr) {
            emitter->Stop();
            emitter.reset();
        }
    };
    // A sound that is still playing is only moved to the object's centre. A missing or finished
    // one is replaced by a new emitter, which frees the old one.
    auto play = [&](std::unique_ptr<SoundEmitter>& emitter, const SoundEntry& entry) {
        if (emitter != nullptr && emitter->IsPlaying()) {
            emitter->Update(centre);
            return;
        }
        emitter = std::make_unique<SoundEmitter>(*sound);
        (void)emitter->Start(entry, true, centre, owner);
    };
    ClientGameObject* root = GetRootContainer();
    // An avatar inside a jammed container makes no jammer sound of its own, even with its own flag
    // set. The null test on root must come before its flags are read.
    const bool jammedInside = mGameObject->GetTypeId() == ObjectClassId::Avatar && root != this &&
                              root != nullptr && root->mFlags.Test(Flag::kJammed);
    if (jammedInside || !mFlags.Test(Flag::kJammed)) {
        stop(mJammedSound);
    } else {
        play(mJammedSound, FILE_LOCAL::JammerLoop());
    }
    if (!mFlags.Test(Flag::kBurning)) {
        stop(mBurnSound);
    } else {
        // The loop is chosen when the sound starts; while it plays, a change of the flamer flag
        // has no effect, since play then only moves the emitter.
        play(mBurnSound, mFlags.Test(Flag::kFlamerBurn) ? FILE_LOCAL::FlamerLoop()
                                                        : FILE_LOCAL::PlasmaBurnLoop());
    }
}
