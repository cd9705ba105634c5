// What the vehicle this client drives makes of its physics contacts: the
// impulses of each step summed, impacts with the world followed from their
// start to their end and reported once, soldiers and vehicles it touched
// watched for half a second and reported, objects that break on contact
// destroyed, and the impact sound and hit indicator of a blow.  The server
// decides the damage from the reports.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/parts/KorvaneGameMounting.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// Turns physics contacts into impulses and gathers them in mImpacts, which the methods here share.
// The velocity saved by BeforePhysicsStep has to be in place before the contact callbacks run,
// because they compute their impulses from it. The callbacks pass the result to OnWorldCollision
// or OnObjectCollision, which sort out what counts and add it to the sums. UpdateImpactTracking
// then takes the vehicle's own weight out of the world sum and hands the rest to the impact
// tracker. ReportCollision later reads the peak of that tracker, or of a touched object's record,
// sends it through the session and finishes with the local hit lights and sound.
constexpr float kGravity = 9.81f;
// Pitch or roll beyond this (about 120 degrees) is a vehicle on its back.
constexpr int32_t kFlippedAngle = 5460;
// Below this speed (m/s) an upright vehicle has no horizontal impact.
constexpr float kImpactSpeed = 2.2f;
// A soldier is run over only by a vehicle at least this fast (m/s).
constexpr float kRunOverSpeed = 4.47f;
// A touched object is judged this long (s) after the touch began.
constexpr float kContactAge = 0.5f;
// This lockout also holds back the hit indicator, since ShowHitDirection tests the same event as
// PlayImpactSound.
constexpr float kImpactSoundSeconds = 1.5f;
// Bit 0 of the part flags. Contacts of such a part reach the general collision sums but stay out
// of the world impulse sum that impact tracking reads.
constexpr int32_t kGroundPart = 1;
// mStateBits: the local driver's extra gravity.
constexpr uint32_t kExtraGravityBit = 23;

// Wraps an angle of 16384 units per turn into -8192 to 8191, so that its size can be compared with
// a limit. For example 12288 (270 degrees) becomes 20480, is masked to 4096 and ends as -4096 (-90
// degrees). The mask also handles negative angles and several whole turns.
int32_t FoldAngle(int32_t angle) {
    return ((angle + 8192) & 0x3FFF) - 8192;
}

// Health below zero is raised to zero before the conversion, because a negative value would become
// a huge unsigned number. Rounding is to the nearest whole, so 0.4 is reported as 0 and 0.5 as 1.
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
    // Signs are lost and the third component is always zero: (3, -4, 2) becomes (5, 4, 0).
    return {std::fabs(v.x) + std::fabs(v.z), std::fabs(v.y), 0.0f};
}

// An object without properties counts as one that does not break.
bool DestroysOnContact(const GameObject& object) {
    const GameObjectProperties* properties = object.GetProperties();
    return properties != nullptr &&
           properties->TestObjectFlag(GameObjectProperties::kDestroyOnContact);
}

}  // namespace FILE_LOCAL
}  // namespace

// The velocity is taken before the step because the step itself changes it: after a blow the
// vehicle may already have stopped, and the impulse worked out from that speed would be too small.
void ClientVehicle::BeforePhysicsStep() {
    ClientGameObject::BeforePhysicsStep();
    Vector3d velocity;
    if (mPhysics != nullptr) {
        mPhysics->GetVelocityVector(velocity);
    }
    mImpacts.BeginStep(velocity);
}

// The base class and mImpacts keep separate sums of the same contacts, so both are cleared
// together; otherwise one would carry old impulses into the next count.
void ClientVehicle::ResetCollisionImpulses() {
    ClientGameObject::ResetCollisionImpulses();
    mImpacts.ClearImpulses();
}

void ClientVehicle::OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                                   const Vector3d& velocity1, const Vector3d& velocity2,
                                   const Vector3d& normal, const Vector3d& position, int32_t user) {
    ClientGameObject::OnWorldContact(cookie, partCode, firstOfGroup, velocity1, velocity2, normal,
                                     position, user);
    // The impulse comes from the velocity saved before the step and this vehicle's mass, not from
    // the two contact velocities, which serve the surface effects below.
    const Vector3d impulse =
        ContactImpulse(mImpacts.GetPreStepVelocity(), normal, GetVehicleMass());
    const engine3d::Material* material =
        mPhysics != nullptr ? mPhysics->GetTerrainMaterial(user) : nullptr;
    // The dust thresholds count the contact's speed in millimetres per
    // second (a vehicle at rest touches the ground at 0).
    constexpr float kMillimetresPerMetre = 1000.0f;
    // The relative speed of the two surfaces, so 0.25 m/s is passed on as 250.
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
    // Contacts with something that has no client object or no game object, or with the vehicle
    // itself, end here. OnObjectCollision relies on this, as it uses the game object without a
    // check.
    auto* touched = ClientObjectOf(other);
    if (touched == nullptr || touched == this || touched->GetGameObject() == nullptr) {
        return;
    }
    // What the contact stops is the closing speed of the two.
    const Vector3d closing =
        mImpacts.GetPreStepVelocity() - touched->GetGameObject()->GetVelocity();
    // The closing velocity makes the impulse depend on both movements: 10 m/s against an oncoming
    // 5 m/s counts as 15, while running into the back of something doing 8 m/s counts as 2.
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
    // For a ground part each component is scaled by the matching one of the normal, which drops
    // what lies along level ground: an impulse of (300, 0, 900) on a normal of (0, 0, 1) counts as
    // (0, 0, 900).
    const Vector3d counted =
        groundPart ? Vector3d(impulse.x * normal.x, impulse.y * normal.y, impulse.z * normal.z)
                   : impulse;
    AddCollisionImpulse(counted, normal, point, true);
    // The sum above takes in all contacts, but the tracked impulse takes just the first of a
    // contact group, so a blow that touches at several points is not multiplied by their number.
    if (significant && !groundPart) {
        mImpacts.AddWorldImpulse(impulse);
        // A moving part of a deploying vehicle this client drives met
        // something.
        const Vehicle* vehicle = GetVehicle();
        if (!GetGameObject()->IsDestroyed() && IsControlledLocally() && vehicle != nullptr &&
            vehicle->GetDeployState() != 0) {
            OnDeployPartContact(part, point);
        }
    }
    mSurfaces.NoteContactMaterial(material);
    mSurfaces.UpdateContactSurfaceLoop(contactSpeed, flags);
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
        // Health goes to zero before the message is filled in, so the report carries 0 as the
        // health of the touched object.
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
        // This does not depend on the contact being significant, so any contact point can break
        // the object. The IsDestroyed test keeps later points from reporting it again.
        if (DestroysOnContact(touched) && !touched.IsDestroyed()) {
            destroy();
        }
        return;
    }
    if (vehicle) {
        OnTouchedVehicle(touched);
        auto* otherVehicle = As<ClientVehicle>(&other);
        // The touched vehicle's own impact state is told about the contact as well, but just when
        // this client controls the vehicle that did the touching.
        if (otherVehicle != nullptr && IsControlledLocally()) {
            otherVehicle->GetImpacts().OnVehicleContact(*this);
        }
        const auto* shared = As<const Vehicle>(&touched);
        // A vehicle without a mount named Driver is treated like a plain object if it breaks on
        // contact. If it does not break, it goes on to the tracking test below like other
        // vehicles.
        if (shared != nullptr && shared->FindMountPointByName("Driver") == nullptr) {
            if (DestroysOnContact(touched)) {
                if (!touched.IsDestroyed()) {
                    destroy();
                }
                return;
            }
        } else if (shared != nullptr && !shared->HasDriver()) {
            // An empty vehicle this one pushes is reported by this client.
            if (SessionFace* game = Session()) {
                (void)game->Mounting().AddDrivenVehicle(&touched);
            }
        }
        if (!TracksTouchedVehicle(shared != nullptr &&
                                  shared->FindMountPointByName("Driver") != nullptr)) {
            return;
        }
    } else if (HasRunOverRules() && mForwardSpeed < kRunOverSpeed) {
        // A soldier touched too slowly leaves no trace in the sums: nothing is recorded, and the
        // run-over notice below is not reached.
        return;
    }
    // Looked up before OnAvatarContact, which may record this very touch; asked afterwards, a
    // first touch could pass for a known one and the run-over notice would be lost.
    const bool known = mImpacts.FindAvatarContact(touched.GetGuid(), true, false);
    if (significant) {
        OnAvatarContact(impulse, point, other);
    }
    EnsurePhysicsBodyIndex();
    AddCollisionImpulse(impulse, normal, point, false);
    if (significant) {
        mImpacts.AddObjectImpulse(impulse);
        // A soldier is counted as run over on the first touch, not again while a record of the
        // contact is known.
        if (avatar && !known && HasRunOverRules()) {
            StartTimedEvent(kEventLockOut16, kContactAge);
            OnAvatarMowed(touched);
        }
    }
}

// Returns a unit vector, or a zero vector when there is no contact normal. The zero case avoids a
// division by zero and makes UpdateImpactTracking subtract no weight.
Vector3d ClientVehicle::GetContactNormal() const {
    const float length = mWorldContact.bestNormal.Length();
    return length > 0.0f ? mWorldContact.bestNormal * (1.0f / length) : Vector3d();
}

void ClientVehicle::UpdateImpactTracking(float dt) {
    (void)dt;
    using namespace FILE_LOCAL;
    // A step that met no building barrier leaves the barrier behind: the
    // next one is judged afresh.
    if (mBarrierContactCount == 0) {
        mStateBits.Clear(kBarrierPassed);
    }
    if (mVehicleFlags.Test(kContactFrame)) {
        return;
    }
    // Called before the early return so that its result is known, while the turret push still runs
    // in frames whose impacts are not tracked.
    const bool tracked = mImpacts.BeginImpactFrame();
    // A turret's contact of the frame turns it back whether or not the
    // impacts are tracked.
    mTurretPush.ApplyTurretPush();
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
    // Either angle alone is enough. Folding matters here: a roll stored as 16000 is really -384,
    // almost upright, and would otherwise exceed the limit.
    const bool flipped = std::abs(FoldAngle(angles[0])) > kFlippedAngle ||
                         std::abs(FoldAngle(angles[1])) > kFlippedAngle;
    if (!flipped && mStateBits.Test(kExtraGravityBit) && properties != nullptr) {
        // The property is a fraction despite its name: 0.5 makes the weight one and a half times
        // as large. A flipped vehicle keeps its plain weight.
        weight *= 1.0f + properties->additionalGravityForcePercentage;
    }
    const Vector3d n = GetContactNormal();
    // The ground's support of the vehicle is not a blow, so the weight is taken off along the
    // contact normal. With a mass of 2500 the weight is 24525; on level ground a vertical sum of
    // 30000 leaves 5475, and a sum of 20000 would leave -4525, which the next line raises to 0.
    Vector3d w = mImpacts.GetWorldImpulseSum() - n * weight;
    w.z = std::max(w.z, 0.0f);
    mImpacts.TrackImpact(w, flipped);
}

// A null record reports the world impact held by the tracker; otherwise the record names the
// touched object. An impact that never started, an object that is gone and a pair that is nearly
// at rest all return before anything is sent or heard.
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
        if (!mImpacts.GetImpactTracker().started) {
            return;
        }
        impact = direct ? mImpacts.GetImpactTracker().peak
                        : FoldedImpact(mImpacts.GetImpactTracker().peak);
        // The velocity is the one from the start of the impact, as the blow has since changed it;
        // the position is the present one.
        CopyThree(message.mObject1Velocity, mImpacts.GetImpactTracker().startVelocity);
    } else {
        GameObjectManager* objects = self.GetManager();
        GameObject* other = objects != nullptr ? objects->GetObject(record->otherGuid) : nullptr;
        if (other == nullptr) {
            return;
        }
        Vector3d ownVelocity = self.GetVelocity();
        Vector3d otherVelocity = other->GetVelocity();
        // Squared lengths are compared, which works because the limit is 1: a speed of 0.9 m/s
        // gives 0.81 and counts as resting. Both objects must be that slow for the report to be
        // dropped.
        if (ownVelocity.Dot(ownVelocity) < 1.0f && otherVelocity.Dot(otherVelocity) < 1.0f) {
            return;
        }
        impact = record->tracker.peak;
        const auto* rider = As<const Avatar>(other);
        if (rider != nullptr) {
            // The soldier's body and the vehicle's are handed to the physics
            // as a pair, as when bodies start inside each other.
            const ClientGameObject* soldier = Of(other);
            PhysicsFactory* physics = Physics();
            if (physics != nullptr && GetPhysics() != nullptr && soldier != nullptr &&
                soldier->GetPhysics() != nullptr) {
                physics->AddTemporaryPair(GetPhysics(), soldier->GetPhysics());
            }
        }
        const bool riding = rider != nullptr && rider->GetZipLinePath() != -1;
        // A soldier on a zip line is still reported, but with no impact and no velocities, so the
        // message carries just the guids, healths and positions.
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
    // Runs even when there is no session to send to, and uses the same vector as the message,
    // folded unless direct mode is on.
    ApplyCollisionKick(impact, self.GetPosition());
}

// Decides whether a touched object's record is worth a report. Soldiers always are; for others the
// peak must reach a threshold of this vehicle or of the touched one, so the more sensitive of the
// two decides.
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
    // The horizontal part is compared squared to save a root: a peak of (3, 4, 0) gives 25 and
    // just reaches a threshold of 5. Reaching the vertical threshold alone is also enough.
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

void ClientVehicle::ApplyCollisionKick(const Vector3d& velocity, const Vector3d& position) {
    if ((mAuxFlags & kAuxCollisionArmed) == 0 || !IsControlledLocally()) {
        return;
    }
    // The indicator has to come before the sound. PlayImpactSound starts the lockout that
    // ShowHitDirection tests, so in the other order a blow would suppress its own hit lights.
    ShowHitDirection(true);
    PlayImpactSound(velocity, position);
}

void ClientVehicle::OnAvatarContact(const Vector3d& impulse, const Vector3d& point,
                                    ClientGameObject& other) {
    (void)point;
    using namespace FILE_LOCAL;
    const GameObject& self = *GetGameObject();
    // The speed is the full length of the velocity, so falling counts too. OnObjectCollision calls
    // this for touched vehicles as well as for soldiers.
    if ((mAuxFlags & kAuxCollisionArmed) == 0 || !IsControlledLocally() ||
        self.GetVelocity().Length() < kImpactSpeed) {
        return;
    }
    mImpacts.RecordAvatarContact(impulse, other);
}

void ClientVehicle::PlayImpactSound(const Vector3d& velocity, const Vector3d& position) {
    using namespace FILE_LOCAL;
    // With the sound off no blow is heard, and none holds back the next
    // one's hit lights either.
    ClientGameObjectManager* objects = GetClientManager();
    const SoundSystem* sound = objects != nullptr ? objects->GetServices().sound : nullptr;
    if ((sound != nullptr && sound->IsSoundOff()) || HasPendingEvent(kEventLockOut6)) {
        return;
    }
    // Started before the checks for properties and a sound name, so a vehicle type with no impact
    // sound still spaces out its hit lights.
    StartTimedEvent(kEventLockOut6, kImpactSoundSeconds);
    const ClientVehicleProperties* properties = mVehicleProperties;
    if (properties == nullptr) {
        return;
    }
    // The blow is head-on when its vertical part is smaller than the two horizontal ones together;
    // a tie, including a zero vector, picks the bounce sound.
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
    // Below the lower threshold the softest volume is used and above the upper one the loudest,
    // with a straight line between. With thresholds 5 and 15 and a speed of 10, u is 0.5; volumes
    // of 0.2 and 1.0 are 25.4 and 127 here, which gives 76.2, and the division by 127 at the end
    // returns 0.6.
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
        // Numbered sounds start at 01: with a count of 3, a remainder of 0 picks 01 and a
        // remainder of 2 picks 03. A single sound has no number in its file name.
        const int32_t pick = 1 + CRandom::Global().Next() % count;
        std::snprintf(text, sizeof text, "%s%02d.wav", name.c_str(), static_cast<int>(pick));
    }
    if (DeferredCommandQueue* queue = Queue()) {
        (void)queue->QueueSoundRequest(InternName(text), 1, position, second, volume / 127.0f, 0);
    }
}

void ClientVehicle::ShowHitDirection(bool world) {
    if (mDamageEffects == nullptr || HasPendingEvent(kEventLockOut6)) {
        return;
    }
    // The player's own vehicle shows the indicator just in third-person view.
    const bool seated = IsPlayerVehicle();
    // Another's vehicle shows its hits while it is in view.
    const bool seen = seated ? IsCameraThirdPerson() : TestFlag(Flag::kDrawn);
    if (!seen) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    // The strongest contact point is compared with the vehicle's position and heading to find the
    // side that was hit, so the world and object contacts each need their own point.
    const Vector3d& point = world ? mWorldContact.strongestPoint : mObjectContact.strongestPoint;
    ShowHitIndicator(mImpacts.HitSideOf(shared.GetOrientation()[2], shared.GetPosition(), point));
}
