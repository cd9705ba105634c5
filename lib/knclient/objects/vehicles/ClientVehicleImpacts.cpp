// What the vehicle this client drives makes of its physics contacts: the
// impulses of each step summed, impacts with the world followed from their
// start to their end and reported once, soldiers and vehicles it touched
// watched for half a second and reported, objects that break on contact
// destroyed, and the impact sound and hit indicator of a blow.  The server
// decides the damage from the reports.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Angle.h"
#include "core/CRandom.h"
#include "core/FileLocal.h"
#include "core/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/world/TerrainMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

constexpr float kGravity = 9.81f;
// Pitch or roll beyond this (about 120 degrees) is a vehicle on its back.
constexpr int32_t kFlippedAngle = 5460;
// Below this speed (m/s) an upright vehicle has no horizontal impact.
constexpr float kImpactSpeed = 2.2f;
// A soldier is run over only by a vehicle at least this fast (m/s).
constexpr float kRunOverSpeed = 4.47f;
// A touched object is judged this long (s) after the touch began.
constexpr float kContactAge = 0.5f;
// The other vehicle ignores its own velocity this long (s) after a touch.
constexpr float kVehicleContactHold = 0.25f;
constexpr float kImpactSoundSeconds = 1.5f;
// A pending push weaker than this in every axis is no push.
constexpr float kPendingImpulseFloor = 0.01f;
constexpr int32_t kTurn = 16384;
constexpr int32_t kGroundPart = 1;
// mStateBits: the local driver's extra gravity.
constexpr uint32_t kExtraGravityBit = 23;
// How far below the vehicle a floor may lie, and what the ray meets.
constexpr float kFloorDepth = 500.0f;
constexpr uint32_t kFloorTraceMask = 11;
constexpr int32_t kStrikesBeforeReport = 2;

int32_t FoldAngle(int32_t angle) {
    return ((angle + 8192) & 0x3FFF) - 8192;
}

Vector3d Absolute(const Vector3d& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

uint32_t RoundedHealthOf(const GameObject& object) {
    return static_cast<uint32_t>(std::lround(std::fmax(0.0f, object.GetHealth())));
}

void CopyThree(float out[3], const Vector3d& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// An impact vector as the server reads it without direct mode: the
// forward blow and the vertical one in one, the side blow apart.
Vector3d FoldedImpact(const Vector3d& v) {
    return {std::fabs(v.x) + std::fabs(v.z), std::fabs(v.y), 0.0f};
}

bool DestroysOnContact(const GameObject& object) {
    const GameObjectProperties* properties = object.GetProperties();
    return properties != nullptr &&
           properties->TestObjectFlag(GameObjectProperties::kDestroyOnContact);
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::ImpactTracker::Start(const Vector3d& velocity, const Vector3d& position) {
    startVelocity = velocity;
    startPosition = position;
    peak = Vector3d();
    started = true;
}

void ClientVehicle::ImpactTracker::Feed(const Vector3d& value) {
    peak.x = std::max(peak.x, value.x);
    peak.y = std::max(peak.y, value.y);
    peak.z = std::max(peak.z, value.z);
}

void ClientVehicle::BeforePhysicsStep() {
    ClientGameObject::BeforePhysicsStep();
    mWorldImpulseSum = Vector3d();
    mObjectImpulseSum = Vector3d();
    mPreStepVelocity = Vector3d();
    if (mPhysics != nullptr) {
        mPhysics->GetVelocityVector(mPreStepVelocity);
    }
}

void ClientVehicle::ResetCollisionImpulses() {
    ClientGameObject::ResetCollisionImpulses();
    mWorldImpulseSum = Vector3d();
    mObjectImpulseSum = Vector3d();
}

void ClientVehicle::OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                                   const Vector3d& velocity1, const Vector3d& velocity2,
                                   const Vector3d& normal, const Vector3d& position, int32_t user) {
    ClientGameObject::OnWorldContact(cookie, partCode, firstOfGroup, velocity1, velocity2, normal,
                                     position, user);
    const Vector3d impulse = ContactImpulse(mPreStepVelocity, normal, GetVehicleMass());
    const engine3d::Material* material =
        mPhysics != nullptr ? mPhysics->GetTerrainMaterial(user) : nullptr;
    // The dust thresholds count the contact's speed in millimetres per
    // second (a vehicle at rest touches the ground at 0).
    constexpr float kMillimetresPerMetre = 1000.0f;
    const float contactSpeed = (velocity1 - velocity2).Length() * kMillimetresPerMetre;
    OnWorldCollision(partCode, firstOfGroup, impulse, normal, position, material, contactSpeed,
                     cookie);
}

void ClientVehicle::OnObjectContact(PhysicsOwner* other, bool firstOfGroup,
                                    const Vector3d& velocity, const Vector3d& normal,
                                    const Vector3d& position, int32_t ownMaterial,
                                    int32_t otherMaterial, StringRef ownCookie,
                                    StringRef otherCookie, int32_t ownAggregate,
                                    int32_t otherAggregate) {
    ClientGameObject::OnObjectContact(other, firstOfGroup, velocity, normal, position, ownMaterial,
                                      otherMaterial, ownCookie, otherCookie, ownAggregate,
                                      otherAggregate);
    auto* touched = ClientObjectOf(other);
    if (touched == nullptr || touched == this || touched->GetGameObject() == nullptr) {
        return;
    }
    // What the contact stops is the closing speed of the two.
    const Vector3d closing = mPreStepVelocity - touched->GetGameObject()->GetVelocity();
    const Vector3d impulse = ContactImpulse(closing, normal, GetVehicleMass());
    OnObjectCollision(*touched, firstOfGroup, impulse, normal, position);
}

void ClientVehicle::OnWorldCollision(int32_t flags, bool significant, const Vector3d& impulse,
                                     const Vector3d& normal, const Vector3d& point,
                                     const engine3d::Material* material, float contactSpeed,
                                     StringRef part) {
    using namespace FILE_LOCAL;
    mVehicleFlags.Clear(kNoWorldContact);
    mWorldContactInStep = true;
    const bool groundPart = (flags & kGroundPart) != 0;
    const Vector3d counted =
        groundPart ? Vector3d(impulse.x * normal.x, impulse.y * normal.y, impulse.z * normal.z)
                   : impulse;
    AddCollisionImpulse(counted, normal, point, true);
    if (significant && !groundPart) {
        AddWorldImpulse(impulse);
        // A moving part of a deploying vehicle this client drives met
        // something.
        const Vehicle* vehicle = GetVehicle();
        if (!GetGameObject()->IsDestroyed() && IsControlledLocally() && vehicle != nullptr &&
            vehicle->GetDeployState() != 0) {
            OnDeployPartContact(part, point);
        }
    }
    if (material != nullptr && mContactMaterial == nullptr) {
        mContactMaterial = material;
        mContactSurface = GetContactSurfaceType(material);
    }
    UpdateContactSurfaceLoop(contactSpeed, flags);
}

void ClientVehicle::OnObjectCollision(ClientGameObject& other, bool significant,
                                      const Vector3d& impulse, const Vector3d& normal,
                                      const Vector3d& point) {
    using namespace FILE_LOCAL;
    GameObject& touched = *other.GetGameObject();
    const bool avatar = touched.IsKindOf(ObjectClassId::Avatar);
    const bool vehicle = touched.IsKindOf(ObjectClassId::Vehicle);
    // Breaks on contact: destroyed here and reported, never tracked.
    auto destroy = [&] {
        touched.SetHealth(0.0f);
        touched.SetDestroyedSubState(true);
        if (KorvaneComm* comm = WorldSession()) {
            const GameObject& self = *GetGameObject();
            GenericCollisionMsg message;
            message.mObject1Guid = self.GetGuid();
            message.mValue1 = RoundedHealthOf(self);
            CopyThree(message.mObject1Velocity, self.GetVelocity());
            CopyThree(message.mObject1Position, self.GetPosition());
            CopyThree(message.mValues, impulse);
            message.mObject2Guid = touched.GetGuid();
            message.mValue2 = RoundedHealthOf(touched);
            CopyThree(message.mObject2Velocity, touched.GetVelocity());
            CopyThree(message.mObject2Position, touched.GetPosition());
            comm->SendGenericCollision(message);
        }
    };
    if (!avatar && !vehicle) {
        if (DestroysOnContact(touched) && !touched.IsDestroyed()) {
            destroy();
        }
        return;
    }
    if (vehicle) {
        OnTouchedVehicle(touched);
        auto* otherVehicle = As<ClientVehicle>(&other);
        if (otherVehicle != nullptr && IsControlledLocally()) {
            otherVehicle->OnVehicleContact(*this);
        }
        const auto* shared = As<const Vehicle>(&touched);
        if (shared != nullptr && shared->FindMountPointByName("Driver") == nullptr) {
            if (DestroysOnContact(touched)) {
                if (!touched.IsDestroyed()) {
                    destroy();
                }
                return;
            }
        } else if (shared != nullptr && !shared->HasDriver()) {
            // An empty vehicle this one pushes is reported by this client.
            if (KorvaneGame* game = Session()) {
                (void)game->AddDrivenVehicle(&touched);
            }
        }
    } else if (HasRunOverRules() && mForwardSpeed < kRunOverSpeed) {
        return;
    }
    const bool known = FindAvatarContact(touched.GetGuid(), true, false);
    if (significant) {
        OnAvatarContact(impulse, point, other);
    }
    AddCollisionImpulse(impulse, normal, point, false);
    if (significant) {
        AddObjectImpulse(impulse);
        if (avatar && !known && HasRunOverRules()) {
            StartTimedEvent(kEventLockOut16, kContactAge);
            OnAvatarMowed(touched);
        }
    }
}

Vector3d ClientVehicle::GetContactNormal() const {
    const float length = mWorldContact.bestNormal.Length();
    return length > 0.0f ? mWorldContact.bestNormal * (1.0f / length) : Vector3d();
}

bool ClientVehicle::BeginImpactFrame() {
    if (mVehicleFlags.Test(kContactFrame)) {
        return false;
    }
    mVehicleFlags.Set(kContactFrame);
    return (mAuxFlags & kAuxCollisionArmed) != 0 && IsControlledLocally();
}

void ClientVehicle::UpdateImpactTracking(float dt) {
    (void)dt;
    using namespace FILE_LOCAL;
    if (mVehicleFlags.Test(kContactFrame)) {
        return;
    }
    const bool tracked = BeginImpactFrame();
    // A turret's contact of the frame turns it back whether or not the
    // impacts are tracked.
    ApplyTurretPush();
    if (!tracked) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* properties =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    const float mass = properties != nullptr ? properties->mass : 0.0f;
    float weight = mass * kGravity;
    const std::array<int32_t, 3>& angles = shared.GetOrientation();
    const bool flipped = std::abs(FoldAngle(angles[0])) > kFlippedAngle ||
                         std::abs(FoldAngle(angles[1])) > kFlippedAngle;
    if (!flipped && mStateBits.Test(kExtraGravityBit) && properties != nullptr) {
        weight *= 1.0f + properties->additionalGravityForcePercentage;
    }
    const Vector3d n = GetContactNormal();
    Vector3d w = mWorldImpulseSum - n * weight;
    w.z = std::max(w.z, 0.0f);
    TrackImpact(w, flipped);
}

void ClientVehicle::TrackImpact(const Vector3d& w, bool flipped, bool counts) {
    using namespace FILE_LOCAL;
    const GameObject& shared = *GetGameObject();
    const float horizontal = w.x * w.x + w.y * w.y;
    const bool horizontalChecks = mVehicleFlags.Test(kHorizontalImpacts);
    const bool verticalChecks = mVehicleFlags.Test(kVerticalImpacts);
    bool impact = false;
    if (counts && verticalChecks && w.z >= 0.1f * mCollisionHeightSpeed[0]) {
        impact = true;
    } else if (counts && (flipped || shared.GetVelocity().Length() >= kImpactSpeed)) {
        const float threshold = mCollisionThrottleSpeed[0];
        impact = flipped || (horizontalChecks && horizontal >= 0.1f * threshold * threshold);
    }
    if (impact) {
        if (mVehicleFlags.Test(kImpactIdle)) {
            mVehicleFlags.Clear(kImpactIdle);
            mVehicleFlags.Set(kImpactRunning);
            mImpactTracker.Start(shared.GetVelocity(), shared.GetPosition());
        }
        if (mVehicleFlags.Test(kImpactRunning)) {
            mImpactTracker.Feed(w);
        }
        return;
    }
    if (!mVehicleFlags.Test(kImpactRunning)) {
        return;
    }
    mVehicleFlags.Clear(kImpactRunning);
    mVehicleFlags.Set(kImpactIdle);
    const Vector3d& peak = mImpactTracker.peak;
    const float sideways = mCollisionThrottleSpeed[2];
    const bool horizontalHit =
        horizontalChecks && peak.x * peak.x + peak.y * peak.y >= sideways * sideways;
    const bool verticalHit = verticalChecks && peak.z >= mCollisionHeightSpeed[1];
    if (horizontalHit || verticalHit) {
        ReportCollision(nullptr);
    }
    mImpactTracker.Reset();
}

void ClientVehicle::ReportCollision(const ObjectContactRecord* record) {
    using namespace FILE_LOCAL;
    const GameObject& self = *GetGameObject();
    const bool direct = (mAuxFlags & kAuxEvent12Pending) != 0;
    GenericCollisionMsg message;
    message.mObject1Guid = self.GetGuid();
    message.mValue1 = RoundedHealthOf(self);
    CopyThree(message.mObject1Position, self.GetPosition());
    Vector3d impact;
    if (record == nullptr) {
        if (!mImpactTracker.started) {
            return;
        }
        impact = direct ? mImpactTracker.peak : FoldedImpact(mImpactTracker.peak);
        CopyThree(message.mObject1Velocity, mImpactTracker.startVelocity);
    } else {
        GameObjectManager* objects = self.GetManager();
        GameObject* other = objects != nullptr ? objects->GetObject(record->otherGuid) : nullptr;
        if (other == nullptr) {
            return;
        }
        Vector3d ownVelocity = self.GetVelocity();
        Vector3d otherVelocity = other->GetVelocity();
        if (ownVelocity.Dot(ownVelocity) < 1.0f && otherVelocity.Dot(otherVelocity) < 1.0f) {
            return;
        }
        impact = record->tracker.peak;
        const auto* rider = As<const Avatar>(other);
        const bool riding = rider != nullptr && rider->GetZipLinePath() != -1;
        if (riding) {
            impact = ownVelocity = otherVelocity = Vector3d();
        }
        if (!direct) {
            impact = FoldedImpact(impact);
        }
        CopyThree(message.mObject1Velocity, ownVelocity);
        message.mObject2Guid = other->GetGuid();
        message.mValue2 = RoundedHealthOf(*other);
        CopyThree(message.mObject2Velocity, otherVelocity);
        CopyThree(message.mObject2Position, other->GetPosition());
    }
    CopyThree(message.mValues, impact);
    if (KorvaneComm* comm = WorldSession()) {
        comm->SendGenericCollision(message);
    }
    ApplyCollisionKick(impact, self.GetPosition());
}

bool ClientVehicle::IsReportableImpact(ObjectContactRecord* record) const {
    if (record == nullptr) {
        return false;
    }
    const GameObjectManager* objects = GetGameObject()->GetManager();
    const GameObject* other = objects != nullptr ? objects->GetObject(record->otherGuid) : nullptr;
    if (other == nullptr) {
        return false;
    }
    if (other->IsKindOf(ObjectClassId::Avatar)) {
        return true;
    }
    const Vector3d& peak = record->tracker.peak;
    const float horizontal = peak.x * peak.x + peak.y * peak.y;
    auto exceeds = [&](const ClientVehicle& judge) {
        const float sideways = judge.mCollisionThrottleSpeed[2];
        return horizontal >= sideways * sideways || peak.z >= judge.mCollisionHeightSpeed[1];
    };
    if (exceeds(*this)) {
        return true;
    }
    const auto* otherVehicle = As<const ClientVehicle>(Of(other));
    return otherVehicle != nullptr && exceeds(*otherVehicle);
}

float ClientVehicle::TableDamage(const std::array<float, 5>& speeds,
                                 const std::array<float, 5>& damages, float value, size_t lo) {
    if (!(value >= speeds[lo])) {
        return 0.0f;
    }
    for (size_t i = lo + 1; i < speeds.size(); ++i) {
        if (value < speeds[i]) {
            const float span = speeds[i] - speeds[i - 1];
            // Equal speeds leave no line to follow: the lower damage.
            const float u = span > 0.0f ? (value - speeds[i - 1]) / span : 0.0f;
            // A missing (negative) damage entry counts as none.
            const float from = std::max(damages[i - 1], 0.0f);
            const float to = std::max(damages[i], 0.0f);
            return from + (to - from) * u;
        }
    }
    return std::max(damages.back(), 0.0f);
}

float ClientVehicle::GetCollisionDamage(const Vector3d& impulse) const {
    using namespace FILE_LOCAL;
    const GameObject& shared = *GetGameObject();
    const bool direct =
        (mAuxFlags & kAuxEvent12Pending) != 0 || shared.IsKindOf(ObjectClassId::FrameVehicle);
    float horizontal = 0.0f;
    float vertical = 0.0f;
    if (direct) {
        horizontal = std::sqrt(impulse.x * impulse.x + impulse.y * impulse.y);
        vertical = impulse.z;
    } else {
        const Vehicle* vehicle = GetVehicle();
        const VehicleProperties* properties =
            vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
        const float weight = (properties != nullptr ? properties->mass : 0.0f) * kGravity;
        const float extra =
            properties != nullptr ? properties->additionalGravityForcePercentage : 0.0f;
        const float nz = GetContactNormal().z;
        horizontal = std::max(0.0f, impulse.Length() - weight * nz - weight * nz * extra);
    }
    // Aircraft take damage from the first band on, the rest from the third.
    const size_t first = shared.IsKindOf(ObjectClassId::FlightVehicle) ? 0 : 2;
    float damage =
        TableDamage(mCollisionThrottleSpeed, mCollisionThrottleDamage, horizontal, first);
    if (vertical >= mCollisionHeightSpeed[1]) {
        damage += TableDamage(mCollisionHeightSpeed, mCollisionHeightDamage, vertical, 1);
    }
    return damage;
}

void ClientVehicle::ApplyCollisionKick(const Vector3d& velocity, const Vector3d& position) {
    if ((mAuxFlags & kAuxCollisionArmed) == 0 || !IsControlledLocally()) {
        return;
    }
    ShowHitDirection(true);
    PlayImpactSound(velocity, position);
}

void ClientVehicle::OnAvatarContact(const Vector3d& impulse, const Vector3d& point,
                                    ClientGameObject& other) {
    (void)point;
    using namespace FILE_LOCAL;
    const GameObject& self = *GetGameObject();
    if ((mAuxFlags & kAuxCollisionArmed) == 0 || !IsControlledLocally() ||
        self.GetVelocity().Length() < kImpactSpeed) {
        return;
    }
    RecordAvatarContact(impulse, other);
}

void ClientVehicle::RecordAvatarContact(const Vector3d& impulse, ClientGameObject& other) {
    using namespace FILE_LOCAL;
    const GameObject& self = *GetGameObject();
    const uint16_t guid = other.GetGameObject()->GetGuid();
    for (ObjectContactRecord& record : mAvatarContacts) {
        if (record.otherGuid != guid) {
            continue;
        }
        if (!record.tracker.started) {
            record.tracker.Start(self.GetVelocity(), self.GetPosition());
            record.otherStartVelocity = other.GetGameObject()->GetVelocity();
            record.otherStartPosition = other.GetGameObject()->GetPosition();
        }
        record.touched = true;
        record.tracker.Feed(Absolute(impulse));
        return;
    }
}

void ClientVehicle::OnVehicleContact(ClientGameObject& other) {
    const GameObject* shared = other.GetGameObject();
    if (shared != nullptr && shared->IsKindOf(ObjectClassId::Vehicle) &&
        !shared->IsKindOf(ObjectClassId::FrameVehicle)) {
        mContactHoldTime = FILE_LOCAL::kVehicleContactHold;
    }
}

bool ClientVehicle::FindAvatarContact(uint16_t guid, bool create, bool remove) {
    const auto it = std::find_if(
        mAvatarContacts.begin(), mAvatarContacts.end(),
        [guid](const ObjectContactRecord& record) { return record.otherGuid == guid; });
    if (it != mAvatarContacts.end()) {
        if (remove) {
            mAvatarContacts.erase(it);
        }
        return true;
    }
    if (create) {
        ObjectContactRecord record;
        record.otherGuid = guid;
        mAvatarContacts.push_back(record);
    }
    return false;
}

void ClientVehicle::UpdateAvatarContacts(float dt) {
    using namespace FILE_LOCAL;
    // Reports may touch the list (a kick reads it), so judge a copy of
    // each due record after taking it out.
    for (size_t i = 0; i < mAvatarContacts.size();) {
        ObjectContactRecord& record = mAvatarContacts[i];
        record.age += dt;
        if (record.age < kContactAge) {
            ++i;
            continue;
        }
        ObjectContactRecord due = record;
        mAvatarContacts.erase(mAvatarContacts.begin() + static_cast<std::ptrdiff_t>(i));
        if (IsReportableImpact(&due)) {
            ReportCollision(&due);
        }
    }
}

void ClientVehicle::AddWorldImpulse(const Vector3d& impulse) {
    mWorldImpulseSum = mWorldImpulseSum + FILE_LOCAL::Absolute(impulse);
}

void ClientVehicle::AddObjectImpulse(const Vector3d& impulse) {
    mObjectImpulseSum = mObjectImpulseSum + FILE_LOCAL::Absolute(impulse);
}

void ClientVehicle::PlayImpactSound(const Vector3d& velocity, const Vector3d& position) {
    using namespace FILE_LOCAL;
    if (HasPendingEvent(kEventLockOut6)) {
        return;
    }
    StartTimedEvent(kEventLockOut6, kImpactSoundSeconds);
    const ClientVehicleProperties* properties = mVehicleProperties;
    if (properties == nullptr) {
        return;
    }
    const bool headOn = std::fabs(velocity.z) < std::fabs(velocity.x) + std::fabs(velocity.y);
    const StringRef name = headOn ? properties->headOnSoundName : properties->bounceSoundName;
    const int32_t count = headOn ? properties->numHeadOnSounds : properties->numBounceSounds;
    const float lowVolume =
        (headOn ? properties->headOnSoundMinVolume : properties->bounceSoundMinVolume) * 127.0f;
    const float highVolume =
        (headOn ? properties->headOnSoundMaxVolume : properties->bounceSoundMaxVolume) * 127.0f;
    if (name.IsNull() || name.IsEmpty() || count < 1) {
        return;
    }
    const float s = velocity.Length();
    const float low = mCollisionThrottleSpeed[2];
    const float high = mCollisionThrottleSpeed[4];
    float volume = lowVolume;
    float second = low;
    if (s > high) {
        volume = highVolume;
    } else if (s >= low) {
        // Equal thresholds leave no span: the softer end.
        const float u = low != high ? (low - s) / (low - high) : 0.0f;
        volume = lowVolume - (lowVolume - highVolume) * u;
        second = 45.0f + 45.0f * u;
    }
    char text[256];
    if (count == 1) {
        std::snprintf(text, sizeof text, "%s.wav", name.c_str());
    } else {
        const int32_t pick = 1 + CRandom::Global().Next() % count;
        std::snprintf(text, sizeof text, "%s%02d.wav", name.c_str(), static_cast<int>(pick));
    }
    if (DeferredCommandQueue* queue = Queue()) {
        (void)queue->QueueSoundRequest(InternName(text), 1, position, second, volume / 127.0f, 0);
    }
}

int32_t ClientVehicle::HitSideOf(int32_t yaw, const Vector3d& from, const Vector3d& point) {
    using namespace FILE_LOCAL;
    const Vector3d d = point - from;
    const int32_t a =
        static_cast<int32_t>(std::lround(std::atan2(d.y, d.x) * kAngleUnitsPerRadian));
    const int32_t difference = ((yaw - a) % kTurn + kTurn) % kTurn;
    if (difference < 4096) {
        return 1;
    }
    if (difference < 8192) {
        return 0;
    }
    if (difference < 12288) {
        return 3;
    }
    return 2;
}

void ClientVehicle::ShowHitDirection(bool world) {
    if (mDamageEffects == nullptr || HasPendingEvent(kEventLockOut6)) {
        return;
    }
    const bool seated = IsPlayerVehicle();
    const bool seen = seated ? IsCameraThirdPerson() : TestFlag(Flag::kVisible);
    if (!seen) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    const Vector3d& point = world ? mWorldContact.strongestPoint : mObjectContact.strongestPoint;
    ShowHitIndicator(HitSideOf(shared.GetOrientation()[2], shared.GetPosition(), point));
}

void ClientVehicle::CheckUnderTerrain() {
    using namespace FILE_LOCAL;
    const GameObject& shared = *GetGameObject();
    if (shared.GetParent() != nullptr || mStateBits.Test(kThrottleForced) ||
        mStateBits.Test(kSteerForced) || mStateBits.Test(kGearForced) ||
        mVehicleFlags.Test(kBrakeForced)) {
        return;
    }
    const std::array<int32_t, 3>& angles = shared.GetOrientation();
    Matrix rotation;
    rotation.SetRotation(angles.data());
    const Vector3d point = shared.GetPosition() + rotation.RotateVector(Vector3d(0.0f, 0.0f, 1.0f));
    bool fine = false;
    if (point.z >= 0.0f) {
        fine = TerrainMap::Get().GetHeight(point) <= point.z;
        if (!fine) {
            engine3d::Engine3d* engine = Engine();
            const Vector3d below = shared.GetPosition() - Vector3d(0.0f, 0.0f, kFloorDepth);
            const engine3d::RayTraceTask* task =
                engine != nullptr
                    ? engine->RayTrace(point, below, static_cast<int32_t>(shared.GetGuid()),
                                       kFloorTraceMask, nullptr)
                    : nullptr;
            fine = task != nullptr && task->hit != 0;
        }
    }
    if (fine) {
        mUnderTerrainStrikes = 0;
        return;
    }
    if (++mUnderTerrainStrikes < kStrikesBeforeReport) {
        return;
    }
    KorvaneComm* comm = WorldSession();
    if (comm == nullptr) {
        return;
    }
    const float top = GetMaxForwardSpeed();
    GenericCollisionMsg message;
    message.mObject1Guid = shared.GetGuid();
    message.mValue1 = RoundedHealthOf(shared);
    CopyThree(message.mObject1Velocity, Vector3d(top, top, 0.0f));
    CopyThree(message.mObject1Position, shared.GetPosition());
    CopyThree(message.mValues,
              Vector3d(mCollisionThrottleSpeed.back(), mCollisionThrottleSpeed.back(),
                       mCollisionHeightSpeed.back()));
    comm->SendGenericCollision(message);
}

void ClientVehicle::StartCameraShake(float value) {
    const ClientGameObjectProperties* record = GetProperties();
    if (record == nullptr || !IsPlayerVehicle() || value < record->joltDamageTriggerValue) {
        return;
    }
    mShakeTimeLeft = record->joltTurbulenceDuration;
    PlayImpactSound(Vector3d(0.0f, 0.0f, record->joltTurbulence), GetGameObject()->GetPosition());
}

bool ClientVehicle::GetCameraShakeOffset(Vector3d& out) const {
    out = Vector3d();
    const ClientGameObjectProperties* record = GetProperties();
    if (record == nullptr || mShakeTimeLeft <= 0.0f || !IsPlayerVehicle()) {
        return false;
    }
    // The eye sways sideways at the jolt's frequency, turned with the
    // vehicle.
    const float elapsed = record->joltTurbulenceDuration - mShakeTimeLeft;
    const auto phase = static_cast<int32_t>(
        std::lround(elapsed * record->joltFrequency * static_cast<float>(kAngleUnitsPerTurn)));
    const float sway = gSineTable[MaskHeading(phase)] * record->joltTurbulence;
    Matrix rotation;
    rotation.SetRotation(GetGameObject()->GetOrientation().data());
    out = rotation.RotateVector(Vector3d(0.0f, sway, 0.0f));
    return true;
}

void ClientVehicle::ApplyPendingImpulse() {
    const Vector3d impulse = mPendingImpulse;
    mPendingImpulse = Vector3d();
    if (GetPhysics() == nullptr || (std::fabs(impulse.x) <= FILE_LOCAL::kPendingImpulseFloor &&
                                    std::fabs(impulse.y) <= FILE_LOCAL::kPendingImpulseFloor &&
                                    std::fabs(impulse.z) <= FILE_LOCAL::kPendingImpulseFloor)) {
        return;
    }
    // The body moves the vehicle, so the push goes to it as well.
    GetPhysics()->SetVelocityVector(impulse);
    SetVelocityVector(impulse);
    GetGameObject()->SetVelocity(impulse);
    SetReportedSpeed(impulse.Length());
}
