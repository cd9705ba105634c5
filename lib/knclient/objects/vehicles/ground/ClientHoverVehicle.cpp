// The hover vehicle as an object: construction, its notifications, its own
// timed events, the queries the physics and the camera ask, and what the
// contact handling reads of it.
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"

#include <algorithm>
#include <cmath>

#include "core/math/Angle.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

ClientHoverVehicle::ClientHoverVehicle(GameObject* object, ClientGameObjectProperties* properties)
    : ClientVehicle(object, properties) {
    mHoverFlags |= kMayRise;
    const ClientVehicleProperties* record = GetVehicleProperties();
    if (record != nullptr) {
        // The same class name is entered twice, giving two mesh instances of one model. A
        // non-empty list is also what UsesTwoMeshes tests, so other types must leave it empty.
        if (record->TestVehicleFlag(ClientVehicleProperties::kHoverRequiresMultMeshSeq)) {
            const StringRef name = object->GetClassName();
            mMeshNames = {name, name};
        }
        if (!record->strafeSoundFile.IsNull() && !record->strafeSoundFile.IsEmpty()) {
            mHoverFlags |= kHasThrusterSound;
        }
        // The thruster's two volume levels are the type's strafe sound
        // volumes; without them the emitter would never be heard.
        mThrusterVolumeLow = record->strafeSoundMinVolume;
        mThrusterVolumeHigh = record->strafeSoundMaxVolume;
    }
    if (SessionFace::IsTrainingZone()) {
        mHoverFlags |= kTrainingLook;
    }
}

// The pending entries hold observers registered with this object as the receiver. They must be
// removed here, and both timed events cancelled, or messages and events could still reach a
// destroyed vehicle.
ClientHoverVehicle::~ClientHoverVehicle() {
    mThrusterSound.reset();
    for (const PendingMount& entry : mPendingMounts) {
        Watch(entry.avatar, false);
    }
    for (const PendingDismount& entry : mPendingDismounts) {
        Watch(entry.avatar, false);
    }
    (void)ClientGameObject::CancelTimedEvent(mMountAnimEvent);
    (void)ClientGameObject::CancelTimedEvent(mRecoveryEvent);
}

bool ClientHoverVehicle::Update(float dt) {
    const bool result = ClientVehicle::Update(dt);
    UpdateLowering(dt);
    UpdateBobbing(dt);
    return result;
}

// Stops throttle, push and turn together so that no leftover value drives on. Steering and strafe
// input are not touched; Notify resets those itself where a driver leaves.
void ClientHoverVehicle::ZeroDrive() {
    mPadDrive = Vector3d();
    mDesiredVelocity = Vector3d();
    mThrottle = 0.0f;
    mSpeedFraction = 0.0f;
    SetTurnValue(0.0f);
    mThrottleTarget = 0.0f;
}

// The base class handles the message first, even a null one; the hover's own handling then works
// on the state it leaves.
void ClientHoverVehicle::Notify(GameObjectMessage* message) {
    ClientVehicle::Notify(message);
    if (message == nullptr) {
        return;
    }
    const Vehicle* vehicle = GetVehicle();
    switch (message->mCode) {
        case GameObject_ChildAdded: {
            // Held strafe keys are forgotten whichever child boards, but the drive is zeroed only
            // for an avatar in the driver's seat.
            mVehicleFlags.Clear(kStrafePlus);
            mVehicleFlags.Clear(kStrafeMinus);
            const auto* added = static_cast<GameObjectChildAddedMessage*>(message);
            if (vehicle != nullptr && added->mChild != nullptr &&
                added->mChild->IsKindOf(ObjectClassId::Avatar) &&
                vehicle->IsChildInDriverSeat(added->mChild)) {
                ZeroDrive();
                mHoverFlags |= kDriverSeatFilled;
            }
            break;
        }
        case GameObject_ChildRemoved: {
            const auto* removed = static_cast<GameObjectChildRemovedMessage*>(message);
            GameObject* child = removed->mChild;
            const VehicleProperties* record =
                vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
            // The slot it left tells whether it drove (it is no longer seated).
            const bool drove =
                record != nullptr && record->IsDriverSeat(static_cast<int32_t>(removed->mSlot));
            if (drove) {
                ZeroDrive();
                mLastSteerDirection = 0.0f;
                mSteering = 0.0f;
                mStrafe = 0.0f;
                mStrafeTarget = 0.0f;
            }
            // An avatar that has left can no longer finish a delayed entry or exit, so its waiting
            // entry goes too.
            if (child != nullptr && child->IsKindOf(ObjectClassId::Avatar)) {
                DropPending(child);
            }
            break;
        }
        case GameObject_Destroyed:
        case GameObject_Deleting:
            if (message->mSubject != GetGameObject()) {
                mThrusterSound.reset();
                // The pending lists hold raw pointers, so an avatar being deleted must be taken
                // out before anything uses its entry again.
                DropPending(message->mSubject);
            }
            break;
        case GameObject_ParentChanged:
            // Under a new parent the steering and strafe start from rest, while throttle and pad
            // drive carry on.
            mLastSteerDirection = 0.0f;
            mSteering = 0.0f;
            mStrafe = 0.0f;
            mStrafeTarget = 0.0f;
            mVehicleFlags.Clear(kStrafePlus);
            mVehicleFlags.Clear(kStrafeMinus);
            break;
        default:
            break;
    }
}

void ClientHoverVehicle::Watch(GameObject* avatar, bool on) {
    GameObjectManager* objects = GetGameObject()->GetManager();
    if (avatar == nullptr || objects == nullptr) {
        return;
    }
    // Both codes are watched so that Notify hears of the avatar's end by either route. Each
    // registration needs a matching call with on false when the entry is removed.
    for (uint32_t code : {uint32_t(GameObject_Deleting), uint32_t(GameObject_Destroyed)}) {
        if (on) {
            objects->AddObjectObserver(this, avatar, code);
        } else {
            objects->RemoveObjectObserver(this, avatar, code);
        }
    }
}

// Removes at most one entry, looking through the mounts first; a dismount is reached only if no
// mount matched. Returning straight after the erase matters because the iterator is then invalid.
void ClientHoverVehicle::DropPending(GameObject* avatar) {
    for (auto it = mPendingMounts.begin(); it != mPendingMounts.end(); ++it) {
        if (it->avatar == avatar) {
            Watch(avatar, false);
            mPendingMounts.erase(it);
            return;
        }
    }
    for (auto it = mPendingDismounts.begin(); it != mPendingDismounts.end(); ++it) {
        if (it->avatar == avatar) {
            Watch(avatar, false);
            mPendingDismounts.erase(it);
            return;
        }
    }
}

// Mount and dismount animations share one holder, so starting either cancels the other; recovery
// has its own. Seconds become whole milliseconds, 0.5 giving 500, and a negative time fires with
// no delay.
void ClientHoverVehicle::StartHoverEvent(int32_t event, float seconds, int32_t data) {
    CancelHoverEvent(event);
    TimedEvent*& holder = event == kEventRecovery ? mRecoveryEvent : mMountAnimEvent;
    const uint32_t delay = static_cast<uint32_t>(std::lround(std::max(seconds, 0.0f) * 1000.0f));
    holder = ScheduleTimedEvent(event, delay, 0, 0, data);
}

void ClientHoverVehicle::CancelHoverEvent(int32_t event) {
    TimedEvent*& holder = event == kEventRecovery ? mRecoveryEvent : mMountAnimEvent;
    (void)ClientGameObject::CancelTimedEvent(holder);
    // The cleared holder is what IsHoverEventPending and GetContactFriction read as not pending.
    holder = nullptr;
}

bool ClientHoverVehicle::GetContactFriction(int32_t flags, const Vector3d& normal,
                                            GroundContact& params) {
    (void)flags, (void)normal;
    // False leaves params unwritten. During recovery both directions get zero friction and a high
    // slip.
    if (mRecoveryEvent == nullptr) {
        return false;
    }
    params.friction = 0.0f;
    params.friction2 = 0.0f;
    params.slip = 100.0f;
    params.slip2 = 100.0f;
    return true;
}

bool ClientHoverVehicle::IsHoverEventPending(int32_t event) const {
    return (event == kEventRecovery ? mRecoveryEvent : mMountAnimEvent) != nullptr;
}

bool ClientHoverVehicle::OnTimedEvent(uint32_t now, TimedEvent* event) {
    switch (event->type) {
        case kEventMountAnimation:
        case kEventDismountAnimation:
            // The holder is cleared only if it still refers to this event, so a newer one is not
            // forgotten.
            if (event == mMountAnimEvent) {
                mMountAnimEvent = nullptr;
            }
            // The seat's animation is over.
            SetSeatAnimating(event->userValue, true, false);
            // The event carries just the seat number, and clearing both the mounting and the
            // dismounting flag ends either kind.
            SetSeatAnimating(event->userValue, false, false);
            return true;
        case kEventRecovery:
            if (event == mRecoveryEvent) {
                mRecoveryEvent = nullptr;
            }
            return true;
        default:
            return ClientVehicle::OnTimedEvent(now, event);
    }
}

std::vector<StringRef> ClientHoverVehicle::GetMeshNames() const {
    // A destroyed vehicle falls back to the base class's mesh names, even for a two-mesh type.
    if (!mMeshNames.empty() && !GetGameObject()->IsDestroyed()) {
        return mMeshNames;
    }
    return ClientVehicle::GetMeshNames();
}

float ClientHoverVehicle::GetMaxSpeed() const {
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* shared =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    const float top = shared != nullptr ? shared->maxForwardSpeed : 0.0f;
    const ClientVehicleProperties* record = GetVehicleProperties();
    // Only the strafe speed is converted: a forward speed of 20 and a strafe speed of 36 km/h give
    // about 30 m/s. A missing record adds nothing.
    return top + (record != nullptr ? record->strafeSpeed * kKmhToMs : 0.0f);
}

Vector3d ClientHoverVehicle::GetPadDrive(const Vector3d& normal) {
    const float lengths = mForwardAxis.Length() * normal.Length();
    // Written as a negation so that a NaN length is turned away along with a zero one before the
    // division.
    if (!(lengths > 0.0f)) {
        return Vector3d();
    }
    // Rounding can push the quotient just past 1, where acos would return NaN. On level ground the
    // upward normal is 90° from the forward axis, so the strafe drive applies; a normal along the
    // axis, as from a wall ahead, gives 0° or 180° and no drive.
    const float cosine = std::clamp(mForwardAxis.Dot(normal) / lengths, -1.0f, 1.0f);
    const int32_t angle = RadiansToAngleRounded(std::acos(cosine));
    if (angle >= kPadAngleLow && angle <= kPadAngleHigh) {
        return mPadDrive;
    }
    return Vector3d();
}

void ClientHoverVehicle::SetTranslucent(bool on) {
    ClientGameObject::SetTranslucent(on);
    Physics_C* physics = GetPhysics();
    if (on) {
        SessionFace* game = Session();
        const Vehicle* vehicle = GetVehicle();
        // Only the local player's own driving is locked; a vehicle driven by someone else still
        // has its motion stopped below.
        if (game != nullptr && vehicle != nullptr && game->GetPlayerAvatar() != nullptr &&
            vehicle->GetDriver() == game->GetPlayerAvatar()) {
            // A translucent vehicle (a spawn or a warp) keeps its controls
            // still until it is solid again.
            ResetHoverControls();
            mStateBits.Set(kInputLocked);
        }
        if (physics != nullptr) {
            // The velocity is cleared before isolation so the body does not carry its old speed
            // into it or out of it.
            physics->SetVelocityVector(Vector3d());
            physics->Isolate();
        }
    } else {
        // The lock is lifted without asking who drives, so it cannot outlast a change of driver
        // during the translucent phase.
        mStateBits.Clear(kInputLocked);
        if (physics != nullptr) {
            physics->LeaveIsolation();
        }
    }
}

void ClientHoverVehicle::UpdateStatusSounds(float elapsed, const Vector3d& listener) {
    ClientVehicle::UpdateStatusSounds(elapsed, listener);
    UpdateThrusterSound();
}
