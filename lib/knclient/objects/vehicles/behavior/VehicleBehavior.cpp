/*
 * Turns each vehicle state message into two poses, a start pose where the vehicle is now and a
 * target pose the message reports, which the subclasses move between. Both message handlers run
 * the same sequence: test the message, take the poses, then either reset the vehicle or adjust its
 * start velocity, and last pass on throttle or drive and state. The steps share member state, so
 * order matters: the pose step fills the speed, target angles and target velocity that later steps
 * read. IsLocal() splits the work, since thrust bits, cloak and first placement are applied only
 * to vehicles driven elsewhere, while resets happen only to local ones.
 */
#include "knclient/objects/vehicles/behavior/VehicleBehavior.h"
#include "knclient/game/parts/KorvaneGameMounting.h"

#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/vehicles/behavior/VehicleBehaviorOwner.h"
#include "knclient/physics/Physics_C.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// The "shownetwork" switch marks each vehicle report.
void MarkReport(const float position[3]) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine != nullptr &&
        (ClientSettings::Get().stateFlags & ClientSettings::kStateShowNetworkVehicles) != 0) {
        engine->DrawPoint(Vector3d(position[0], position[1], position[2]), 0xFF8080FFu, 20.0f);
    }
}

using Bit = VehicleBehaviorOwner::MotionBit;

// Throttle and drive values within this of 0 set no thrust bit.
constexpr float kThrustDeadZone = 0.01f;
// Frames slower than this set no movement bit; the direction must lie
// this far along the forward axis (or against it).
constexpr float kMovingSpeed = 0.1f;
// Compared with a cosine, so 0.1 accepts directions up to about 84 degrees off the axis; nearly
// sideways movement counts as neither forwards nor backwards.
constexpr float kMovingDot = 0.1f;
// Shared state bits the messages set.
constexpr uint32_t kStateFlag = 0;
constexpr uint32_t kStateBActive = 2;
constexpr uint32_t kStateSpecialOne = 3;
constexpr uint32_t kStateSpecialTwo = 4;
constexpr uint32_t kStateFlyingThrust = 5;
constexpr uint32_t kStateFlyingReverse = 6;
// The frame's control bit that mirrors the message's C bit.
constexpr uint32_t kFrameControlC = 15;
// The frame's tenths value is replaced only past this difference.
constexpr float kTenthsTolerance = 0.25f;

uint32_t Now() {
    return GameClock::Get()->now;
}

bool IsFlight(const GameObject& shared) {
    return shared.IsKindOf(ObjectClassId::FlightVehicle);
}

// Gives null both for an owner without physics and for one whose primary body is disabled, so
// callers need a single test before they use the body's pose.
Physics_C* EnabledPhysics(const ClientGameObject& owner) {
    Physics_C* physics = owner.GetPhysics();
    return physics != nullptr && physics->IsPrimaryBodyEnabled() ? physics : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// The cast goes sideways from the client object to its vehicle interface and yields null when the
// owner doesn't implement it. Both message handlers test for that null before anything else; the
// helpers they call use mVehicle untested.
void VehicleBehavior::Attach(ClientGameObject* owner) {
    Behavior::Attach(owner);
    mVehicle = dynamic_cast<VehicleBehaviorOwner*>(owner);
}

uint32_t VehicleBehavior::StoredSequence(uint32_t sequence) {
    return sequence > 7 ? 0 : sequence;
}

bool VehicleBehavior::IsAtOrigin() const {
    auto near = [](float v) { return v > -0.00001f && v < 0.00001f; };
    return near(mStartPosition.x) && near(mStartPosition.y) && near(mStartPosition.z);
}

// The message carries angles as unsigned values; the cast makes them signed again, so 4294967295
// becomes -1.
VehicleBehavior::ReportedPose VehicleBehavior::PoseOf(const float position[3],
                                                      const uint32_t angles[3],
                                                      const float velocity[3]) {
    ReportedPose pose;
    pose.position = Vector3d(position[0], position[1], position[2]);
    pose.velocity = Vector3d(velocity[0], velocity[1], velocity[2]);
    for (int i = 0; i < 3; ++i) {
        pose.angles[i] = static_cast<int32_t>(angles[i]);
    }
    return pose;
}

// Clears mReset first, so a reset found for one message can't carry over to the next. Only a local
// vehicle compares sequences; for a remote one mReset stays false.
bool VehicleBehavior::CheckSequence(uint32_t sequence) {
    mReset = false;
    if (IsLocal() && sequence != mVehicle->GetSequence()) {
        mVehicle->SetSequence(StoredSequence(sequence));
        mReset = true;
    }
    // A vehicle this client drives itself ignores the server's view of it.
    SessionFace* game = mOwner->Session();
    // Without a session the vehicle counts as not driven here, and the message is accepted.
    if (game != nullptr && game->Mounting().IsDrivenVehicle(mOwner->GetGameObject())) {
        return false;
    }
    // Reached only by accepted messages, so a held-back one leaves the previous packet time
    // standing.
    mPacketTime = FILE_LOCAL::Now();
    return true;
}

// Puts a remote vehicle straight at its first reported pose, so it doesn't glide there from
// wherever it was created. A local vehicle only has the flag cleared and isn't moved.
void VehicleBehavior::PlaceFirst(const ReportedPose& pose) {
    mFirstPacket = false;
    if (IsLocal()) {
        return;
    }
    GameObject& shared = *mOwner->GetGameObject();
    shared.SetPosition(pose.position);
    shared.SetOrientation(pose.angles[0], pose.angles[1], pose.angles[2]);
    mOwner->SetVelocityVector(pose.velocity);
    if (Physics_C* physics = FILE_LOCAL::EnabledPhysics(*mOwner)) {
        physics->WarpToOrientation(pose.angles.data(), false);
        physics->WarpToPosition(pose.position, false);
        physics->SetVelocityVector(pose.velocity);
    }
}

// The start pose is where the vehicle stands now, the target is what the message reports. First
// placement must come before the reads below, so that the start pose of a first message already
// reflects it.
bool VehicleBehavior::TakePose(const ReportedPose& pose) {
    if (mFirstPacket) {
        PlaceFirst(pose);
    }
    const GameObject& shared = *mOwner->GetGameObject();
    // An enabled body is the source of the current pose. Otherwise the shared object supplies
    // position and angles, and the reported velocity serves as the start velocity.
    if (Physics_C* physics = FILE_LOCAL::EnabledPhysics(*mOwner)) {
        mOwner->GetVelocityVector(mStartVelocity);
        physics->GetPosition(mStartPosition);
        physics->GetOrientation(mStartAngles.data());
    } else {
        mStartVelocity = pose.velocity;
        mStartPosition = shared.GetPosition();
        mStartAngles = shared.GetOrientation();
    }
    EulerToQuaternion(mStartAngles.data(), mStartRotation);
    mTargetPosition = pose.position;
    mTargetVelocity = pose.velocity;
    mTargetAngles = pose.angles;
    EulerToQuaternion(mTargetAngles.data(), mTargetRotation);
    // A length, so never negative: a velocity of (3, 4, 0) gives 5.
    mSpeed = mTargetVelocity.Length();
    return true;
}

// Unlike PlaceFirst, this also writes to a physics object whose primary body is disabled.
void VehicleBehavior::ResetToPose(const ReportedPose& pose) {
    GameObject& shared = *mOwner->GetGameObject();
    shared.SetVelocity(pose.velocity);
    shared.SetPosition(pose.position);
    shared.SetOrientation(pose.angles[0], pose.angles[1], pose.angles[2]);
    if (Physics_C* physics = mOwner->GetPhysics()) {
        physics->SetPosition(pose.position);
        physics->SetOrientation(pose.angles.data());
    }
    mOwner->SetVelocityVector(pose.velocity);
    // Relies on TakePose having stored this message's velocity as the target already.
    mStartVelocity = mTargetVelocity;
    mActive = true;
}

// Vehicles without the flag keep the start velocity TakePose chose, which for an enabled body is
// the owner's current one.
void VehicleBehavior::TakeMessageVelocity() {
    if (mVehicle->TestVehicleFlag(VehicleBehaviorOwner::kFlagTakesMessageVelocity)) {
        mStartVelocity = mTargetVelocity;
        mActive = true;
    }
}

void VehicleBehavior::ApplyCloak(bool cloaked) {
    GameObject& shared = *mOwner->GetGameObject();
    if (cloaked) {
        shared.SetCloakFlag();
    } else {
        shared.Uncloak();
    }
}

void VehicleBehavior::ProcessStatePacket(const VehicleStateMessage& message) {
    if (mVehicle == nullptr) {
        return;
    }
    GameObject& shared = *mOwner->GetGameObject();
    const bool flight = FILE_LOCAL::IsFlight(shared);
    const float throttle = message.GetControlValue();
    mTurnInput = throttle;
    mActive = true;
    if (!IsLocal()) {
        // The message counts from 1, so 1 becomes index 0 and 0 becomes -1.
        mVehicle->SetStateIndex(static_cast<int32_t>(message.mValue1) - 1);
        // Each of the low four bits stands for one mount: a value of 5 fires mounts 0 and 2. This
        // happens before the sequence check, so it also takes effect for a message that is then
        // held back.
        for (int32_t mount = 0; mount < 4; ++mount) {
            if ((message.GetValue2() & (1u << mount)) != 0) {
                mVehicle->FireMountTrigger(mount);
            }
        }
        mVehicle->ClearMountFiredMarks();
    }
    if (!CheckSequence(message.mStateValue)) {
        return;
    }
    const ReportedPose pose = PoseOf(message.mPosition, message.mAngles, message.mVelocity);
    (void)TakePose(pose);
    if (!IsLocal()) {
        ApplyCloak(message.mFlag2 != 0);
        mVehicle->SetCurrentSpeed(mSpeed);
        if (flight) {
            mVehicle->SetFlightSpeed(mSpeed);
        }
    }
    if (mReset) {
        mVehicle->ResetMotion();
        if (flight) {
            mVehicle->SetFlightValue(message.GetExtraValue());
        }
        // A reset sets the throttle here and again below. As each call moves the current value
        // into the previous one, both end up equal and the reset leaves no throttle change behind.
        mVehicle->SetThrottle(throttle);
        mVehicle->SetStateBit(FILE_LOCAL::kStateFlag, message.mFlag1 != 0);
        ResetToPose(pose);
    } else {
        TakeMessageVelocity();
    }
    if (mActive) {
        if (!IsLocal()) {
            // Both bits are cleared first, so at most one is set afterwards: 0.5 sets forward,
            // -0.5 reverse, and 0.005 neither. An aircraft takes its flight value instead and
            // keeps both clear.
            mVehicle->SetMotionBit(FILE_LOCAL::Bit::kForwardThrust, false);
            mVehicle->SetMotionBit(FILE_LOCAL::Bit::kReverseThrust, false);
            mVehicle->SetThrottle(throttle);
            if (flight) {
                mVehicle->SetFlightValue(message.GetExtraValue());
            } else if (throttle > FILE_LOCAL::kThrustDeadZone) {
                mVehicle->SetMotionBit(FILE_LOCAL::Bit::kForwardThrust, true);
            } else if (throttle < -FILE_LOCAL::kThrustDeadZone) {
                mVehicle->SetMotionBit(FILE_LOCAL::Bit::kReverseThrust, true);
            }
        } else {
            mVehicle->SetThrottle(throttle);
        }
        mVehicle->SetStateBit(FILE_LOCAL::kStateFlag, message.mFlag1 != 0);
    }
    FILE_LOCAL::MarkReport(message.mPosition);
}

void VehicleBehavior::ProcessFrameVehicleStatePacket(const FrameVehicleStateMessage& message) {
    if (mVehicle == nullptr) {
        return;
    }
    // Saves the last non-empty mask before it is rebuilt, so a message that adds no steps doesn't
    // erase the pending ones.
    if (mStepMask != 0) {
        mPendingStepMask = mStepMask;
    }
    // The codes are added rather than OR-ed, so the sum must start from 0.
    mStepMask = 0;
    const float drive = message.mFloat1;
    mTurnInput = drive;
    mActive = true;
    if (!CheckSequence(message.mStateValue)) {
        return;
    }
    ReportedPose pose = PoseOf(message.mPosition, message.mAngles, message.mVelocity);
    // Raised before TakePose, so first placement, target and reset all use the lifted height: 10.0
    // becomes 10.025. The debug mark below still uses the message's own position.
    pose.position.z += kFrameLift;
    (void)TakePose(pose);
    if (!IsLocal()) {
        ApplyRemoteFrame(message);
    }
    if (mReset) {
        mVehicle->ResetMotion();
        mVehicle->SetDriveValue(drive);
        ResetToPose(pose);
        if (!mVehicle->TestFrameSecondFlag(VehicleBehaviorOwner::kFrameFlagKeepsStates)) {
            mVehicle->SetFrameStateA(message.mFlag2 != 0);
            if (message.mFlag2 != 0) {
                mVehicle->RunFrameStateA();
            }
            // State B's operation runs only on the way out: the message has it off while the
            // shared state bit is still on.
            if (message.mFlag3 == 0 && mVehicle->TestStateBit(FILE_LOCAL::kStateBActive)) {
                mVehicle->RunFrameStateB();
            }
        }
    } else {
        TakeMessageVelocity();
    }
    if (mActive) {
        ApplyFrameMotion(message);
    }
    FILE_LOCAL::MarkReport(message.mPosition);
}

// Must run after TakePose, because the direction test uses mSpeed, mTargetVelocity and
// mTargetAngles.
void VehicleBehavior::ApplyRemoteFrame(const FrameVehicleStateMessage& message) {
    using Bit = FILE_LOCAL::Bit;
    mVehicle->SetFrameStateB(message.mFlag3 != 0);
    mVehicle->SetFrameControlBit(FILE_LOCAL::kFrameControlC, message.mFlag4 != 0);
    // With 1.0 held, a reported 1.2 is ignored and 1.3 replaces it.
    if (std::fabs(message.GetTenths() - mVehicle->GetFrameTenths()) >
        FILE_LOCAL::kTenthsTolerance) {
        mVehicle->SetFrameTenths(message.GetTenths());
    }
    mVehicle->SetCurrentSpeed(mSpeed);
    mVehicle->SetMotionBit(Bit::kMovingForwards, false);
    mVehicle->SetMotionBit(Bit::kMovingBackwards, false);
    const uint32_t special = message.mValue2;
    // The speed floor also keeps the division by mSpeed below away from zero. Any non-zero special
    // value, or mFlag1, leaves both movement bits clear.
    if (message.mFlag1 == 0 && special == 0 && mSpeed >= FILE_LOCAL::kMovingSpeed) {
        Matrix rotation;
        // Dividing by the speed makes the velocity unit length, so d is the cosine to the forward
        // axis. Facing along x, (3, 4, 0) gives 0.6 and counts as forwards; (0, 5, 0) gives 0 and
        // sets neither bit.
        rotation.SetRotation(mTargetAngles.data());
        // Row 0 is where the angles turn the x axis: the frame's forward.
        const float d = (mTargetVelocity * (1.0f / mSpeed)).Dot(rotation.GetRow(0));
        if (d > FILE_LOCAL::kMovingDot) {
            mVehicle->SetMotionBit(Bit::kMovingForwards, true);
            // Each code is a separate bit added at most once per message, so the sum works as a
            // mask: forward with thrust is 17. The cast undoes the promotion to int.
            mStepMask = static_cast<int16_t>(mStepMask + kStepForward);
        } else if (d < -FILE_LOCAL::kMovingDot) {
            mVehicle->SetMotionBit(Bit::kMovingBackwards, true);
            mStepMask = static_cast<int16_t>(mStepMask + kStepBackward);
        }
    }
    mVehicle->SetStance(message.mValue1);
    // Writing the comparison itself also clears the bits, so at most one move is on and values
    // other than 1 and 2 turn both off.
    mVehicle->SetMotionBit(Bit::kSpecialMoveOne, special == 1);
    mVehicle->SetMotionBit(Bit::kSpecialMoveTwo, special == 2);
    mVehicle->SetStateBit(FILE_LOCAL::kStateSpecialOne, special == 1);
    mVehicle->SetStateBit(FILE_LOCAL::kStateSpecialTwo, special == 2);
    if (special == 1) {
        mStepMask = static_cast<int16_t>(mStepMask + kStepSpecialOne);
    } else if (special == 2) {
        mStepMask = static_cast<int16_t>(mStepMask + kStepSpecialTwo);
    }
    mVehicle->SetFrameValueE(message.mFloat2);
}

// A local frame takes only the drive value and state A from here; thrust bits and step codes are
// for remote frames.
void VehicleBehavior::ApplyFrameMotion(const FrameVehicleStateMessage& message) {
    using Bit = FILE_LOCAL::Bit;
    const float drive = message.mFloat1;
    mVehicle->SetDriveValue(drive);
    if (!IsLocal()) {
        const bool flying = message.mFlag1 != 0;
        // All four are cleared first, so a drive value inside the dead zone leaves no thrust
        // showing. A drive of 0.5 while flying then sets the forward thrust bit, step code 16 and
        // state bit 5; on the ground the state bit stays off.
        mVehicle->SetStateBit(FILE_LOCAL::kStateFlyingThrust, false);
        mVehicle->SetStateBit(FILE_LOCAL::kStateFlyingReverse, false);
        mVehicle->SetMotionBit(Bit::kForwardThrust, false);
        mVehicle->SetMotionBit(Bit::kReverseThrust, false);
        if (drive > FILE_LOCAL::kThrustDeadZone) {
            mVehicle->SetMotionBit(Bit::kForwardThrust, true);
            mStepMask = static_cast<int16_t>(mStepMask + kStepThrust);
            mVehicle->SetStateBit(FILE_LOCAL::kStateFlyingThrust, flying);
        } else if (drive < -FILE_LOCAL::kThrustDeadZone) {
            mVehicle->SetMotionBit(Bit::kReverseThrust, true);
            mStepMask = static_cast<int16_t>(mStepMask + kStepReverse);
            mVehicle->SetStateBit(FILE_LOCAL::kStateFlyingReverse, flying);
        }
    }
    mVehicle->SetFrameStateA(message.mFlag2 != 0);
}
