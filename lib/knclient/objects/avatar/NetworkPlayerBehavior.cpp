/*
 * Moves the soldier of a remote player from the state packets received for him. A packet, a
 * snapshot or an initial state stores a position, a velocity and a time stamp, and Update
 * extrapolates from these to decide where the soldier belongs now. The angles are eased towards
 * their targets, while the position is steered, snapped or left to a zip line. Update does no
 * steering until one of the three sources has set the time stamp, nor while the behaviour is
 * suspended.
 */
#include "knclient/objects/avatar/NetworkPlayerBehavior.h"

#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

// Debug marks: a report in green with its velocity in yellow, the
// prediction in yellow.
constexpr uint32_t kReportColour = 0xFF80FF80u;
constexpr uint32_t kPredictionColour = 0xFFFFFF00u;
constexpr float kReportMark = 20.0f;
constexpr float kPredictionMark = 2.5f;

uint32_t Now() {
    return GameClock::Get()->now;
}

// Walks from the avatar's session to its host and on to the world session; a null at any step
// counts as not connected.
bool IsWorldConnected(ClientAvatar& avatar) {
    SessionFace* game = avatar.Session();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    const KorvaneComm* comm = host != nullptr ? host->GetWorldSession() : nullptr;
    return comm != nullptr && comm->IsConnected();
}

float Length(const Vector3d& v) {
    return std::sqrt(v.Dot(v));
}

}  // namespace FILE_LOCAL
}  // namespace

ClientAvatar* NetworkPlayerBehavior::OwnerAvatar() const {
    return static_cast<ClientAvatar*>(mOwner);
}

// The base class sees the owner first, null included; the sync with the physics body needs an
// owner that has physics.
void NetworkPlayerBehavior::Attach(ClientGameObject* owner) {
    Behavior::Attach(owner);
    if (owner != nullptr && owner->GetPhysics() != nullptr) {
        owner->GetPhysics()->SyncObjectFromBody(true, true, true, false);
    }
}

// Treats the object's present state as if a packet had just brought it, so the prediction starts
// from where the soldier stands. The target angles keep their earlier values.
void NetworkPlayerBehavior::Snapshot() {
    if (mOwner == nullptr) {
        return;
    }
    const GameObject& shared = *mOwner->GetGameObject();
    mPreviousPosition = mPacketPosition = shared.GetPosition();
    mPacketVelocity = shared.GetVelocity();
    mPacketTime = FILE_LOCAL::Now();
}

// Fills the prediction state without moving the owner; the next Update does that. Just the yaw of
// the orientation is used, and zero view targets ease the view back to straight ahead of the body.
void NetworkPlayerBehavior::SetInitialState(const Vector3d& position,
                                            const std::array<int32_t, 3>& orientation,
                                            const Vector3d& velocity) {
    mPreviousPosition = mPacketPosition = position;
    mTargetYaw = orientation[2];
    mTargetViewPitch = mTargetViewYaw = 0;
    mPacketVelocity = velocity;
    mPacketTime = FILE_LOCAL::Now();
}

void NetworkPlayerBehavior::ProcessStatePacket(const PlayerStateMessage& message) {
    ClientAvatar* avatar = OwnerAvatar();
    if (avatar == nullptr) {
        return;
    }
    // The player's own avatar follows local input. Returning before any field is written keeps the
    // server's echo out of the prediction state.
    if (avatar->TestFlag(ClientObjectFlags::kPlayerObject)) {
        klog::Debug("NetworkPlayerBehavior", "ProcessStatePacket",
                    "Received a state packet for the player's avatar, the packet was ignored.");
        return;
    }
    ::Avatar& shared = *avatar->GetAvatar();
    mPreviousPosition = shared.GetPosition();
    mPacketTime = FILE_LOCAL::Now();
    mPacketPosition = Vector3d(message.mPosition[0], message.mPosition[1], message.mPosition[2]);
    mPacketVelocity = Vector3d(message.mVelocity[0], message.mVelocity[1], message.mVelocity[2]);
    mTargetYaw = static_cast<int32_t>(message.mHeading);
    mTargetViewPitch = static_cast<int32_t>(message.mViewPitch);
    mTargetViewYaw = static_cast<int32_t>(message.mViewYaw);
    if (message.mActionFlag != 0) {
        shared.RaiseActionFlag();
    } else {
        shared.ClearActionFlag();
    }
    // A jump has two forms. With zero thrust it is a single upward push, given here if the soldier
    // can jump; with nonzero thrust the avatar is marked remote driven and the thrust state
    // begins. The push is tested before the thrust state changes below.
    if (message.mJumping != 0) {
        avatar->SetClientStateBit(ClientAvatar::kControlJump, true);
        if (shared.CanJump() && message.mJumpThrust == 0) {
            Physics_C* physics = avatar->GetPhysics();
            if (physics != nullptr && physics->IsPrimaryBodyEnabled()) {
                physics->PrepareJump();
                // The soldier is off the ground: his jump starts here too.
                shared.ForceStale();
            }
            Vector3d v;
            avatar->GetVelocityVector(v);
            const float j = shared.GetJumpSpeed();
            // The jump speed is added but the result never exceeds it. With a jump speed of 8, a
            // fall at -3 becomes 5, while a rise at 2 becomes 8 rather than 10.
            v.z = std::min(v.z + j, j);
            avatar->SetVelocityVector(v);
        }
        avatar->SetRemoteDriven(message.mJumpThrust != 0);
        if (message.mJumpThrust != 0) {
            shared.BeginJumpThrust();
        } else {
            shared.EndJumpThrust();
        }
    } else {
        avatar->SetClientStateBit(ClientAvatar::kControlJump, false);
    }
    // Acts only on a change, so repeated packets with the same cloak state do not set or clear it
    // again.
    if ((message.mCloaked != 0) != shared.IsCloaked()) {
        if (message.mCloaked != 0) {
            shared.SetCloakFlag();
        } else {
            shared.Uncloak();
        }
    }
    avatar->Motion().SetLastStateMessageTime(mPacketTime);
    // The "shownetwork" switch marks each report and its velocity.
    engine3d::Engine3d* engine = avatar->Engine();
    if (engine != nullptr &&
        (ClientSettings::Get().stateFlags & ClientSettings::kStateShowNetworkPlayers) != 0) {
        // The line ends where the soldier would be one second after the report at the reported
        // velocity.
        engine->DrawPoint(mPacketPosition, FILE_LOCAL::kReportColour, FILE_LOCAL::kReportMark);
        engine->DrawLine(mPacketPosition, mPacketPosition + mPacketVelocity,
                         FILE_LOCAL::kPredictionColour, FILE_LOCAL::kReportMark);
    }
}

// Wrapping the difference first makes the turn take the short way round. From 8000 to -8000 the
// raw difference is -16000, which wraps to 384; an eighth is 48, so the result is 8048. The second
// wrap covers a step that crosses the end of the range.
int32_t NetworkPlayerBehavior::EaseAngle(int32_t current, int32_t target) {
    const int32_t d = WrapHeading(target - current);
    const int32_t eased =
        objmath::Truncate(static_cast<float>(current) + 0.125f * static_cast<float>(d));
    return WrapHeading(eased);
}

// Unsigned subtraction survives the clock's wrap: taken at 0xFFFFFFF0 and read at 0x10, the age is
// 32 ms, or 0.032 s. The cap stops a silent player from being carried ever further along his last
// velocity.
float NetworkPlayerBehavior::PredictionSeconds(uint32_t now, uint32_t taken) {
    const float t = static_cast<float>(now - taken) * 0.001f;
    return t > kMaxPrediction ? kMaxPrediction : t;
}

// A faster soldier is allowed a larger error before he snaps. Standing still the cap is 25, so an
// error of 2 steers at 10 and an error of 6 wants 30 and snaps; at packet speed 10 the cap is 45
// and snapping starts above an error of 9.
float NetworkPlayerBehavior::SteeringSpeed(float error, float packetSpeed, bool& snap) {
    const float maxSpeed = 2.0f * packetSpeed + 25.0f;
    float speed = 5.0f * error;
    snap = false;
    if (speed < 0.5f) {
        speed = 0.5f;
    }
    if (speed > maxSpeed) {
        speed = maxSpeed;
        snap = true;
    }
    return speed;
}

// With walk 2 and run 7 the limit is 3, so slightly more than walking pace still counts as
// walking.
bool NetworkPlayerBehavior::IsWalkingSpeed(float speed, float walk, float run) {
    return speed <= walk + 0.2f * (run - walk);
}

bool NetworkPlayerBehavior::Update(float dt) {
    ClientAvatar* avatar = OwnerAvatar();
    // A soldier inside a container is left alone, because his place follows from the container.
    if (avatar == nullptr || avatar->GetContainerObject() != nullptr) {
        return false;
    }
    // Without the world server the body keeps its own place.
    if (Physics_C* physics =
            FILE_LOCAL::IsWorldConnected(*avatar) ? avatar->GetPhysics() : nullptr) {
        physics->ConstrainPosition(1.0f, 1.0f, 1.0f);
        physics->ConstrainOrientation(1.0f, 1.0f, 1.0f);
    }
    // A time stamp of zero means that no state has been stored yet.
    if (mSuspended || mPacketTime == 0) {
        return false;
    }
    ::Avatar& shared = *avatar->GetAvatar();
    if (!shared.IsAutoTargeting()) {
        const auto& view = shared.GetViewOrientation();
        const int32_t yaw = EaseAngle(shared.GetOrientation()[2], mTargetYaw);
        const int32_t pitch = EaseAngle(view[1], mTargetViewPitch);
        const int32_t viewYaw = EaseAngle(view[2], mTargetViewYaw);
        shared.SetOrientation(0, 0, yaw);
        shared.SetViewOrientation(0, pitch, viewYaw);
    }
    const float t = PredictionSeconds(FILE_LOCAL::Now(), mPacketTime);
    Vector3d v = mPacketVelocity;
    // During these two states a fixed slow rise of 0.2 replaces the reported vertical speed, so
    // the prediction lifts him by at most 0.6 over the 3 s limit.
    if (shared.TestAvatarFlag(::Avatar::kChargingModule) ||
        shared.TestAvatarFlag(::Avatar::kImprinting)) {
        v.z = 6.0f / 30.0f;
    }
    const Vector3d predicted = mPacketPosition + v * t;
    // The "shownetworkpredict" switch marks where he is predicted.
    if (engine3d::Engine3d* engine = avatar->Engine();
        engine != nullptr &&
        (ClientSettings::Get().optionFlags & ClientSettings::kOptionShowPlayerPrediction) != 0) {
        engine->DrawPoint(predicted, FILE_LOCAL::kPredictionColour, FILE_LOCAL::kPredictionMark);
    }
    bool snap = false;
    const float speed = SteeringSpeed(FILE_LOCAL::Length(predicted - shared.GetPosition()),
                                      FILE_LOCAL::Length(mPacketVelocity), snap);
    // The zip line comes first, so a large error cannot pull the soldier off it.
    if (shared.GetZipLinePath() != -1) {
        (void)avatar->Motion().MoveAlongZipLine(dt);
    } else if (snap) {
        shared.SetPosition(predicted);
        avatar->SetVelocityVector(mPacketVelocity);
    } else {
        avatar->MoveTo(predicted, 0.0f, 1.0f, 0.0f);
        avatar->GetMotion().SetSpeedScale(speed);
        avatar->StepMotion(MotionStep{dt, 1.0f, 0.01f});
    }
    UpdateMovementFlags();
    avatar->Body().UpdateMoveFromVelocity(mPacketVelocity);
    return false;
}

// Uses the avatar's actual velocity, not the packet's. At zero speed just kMoving is cleared;
// kWalking keeps its last value.
void NetworkPlayerBehavior::UpdateMovementFlags() {
    ClientAvatar* avatar = OwnerAvatar();
    ::Avatar& shared = *avatar->GetAvatar();
    Vector3d v;
    avatar->GetVelocityVector(v);
    const float s = FILE_LOCAL::Length(v);
    if (s > 0.0f) {
        shared.AssignAvatarFlag(::Avatar::kMoving, true);
        shared.AssignAvatarFlag(::Avatar::kWalking,
                                IsWalkingSpeed(s, shared.GetWalkSpeed(), shared.GetRunSpeed()));
    } else {
        shared.AssignAvatarFlag(::Avatar::kMoving, false);
    }
}
