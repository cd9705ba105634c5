// A fresh vehicle drives itself out of its bay along the map's path before
// the driver takes over: steering from the path follower, a throttle that
// eases off in turns, and a give-up that puts the vehicle at the path's end
// when the last leg takes too long.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleAutoDrive.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/world/KorvanePathManager.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// Seconds on the last leg before the vehicle is put at the end.
constexpr float kGiveUpSeconds = 25.0f;
// A treaded vehicle's steering reach (angle units).
constexpr int32_t kTreadedTurn = 2730;
// A path point counts as reached within 2 m; the last target runs on 5 m.
constexpr float kArrivalSquared = 4.0f;
constexpr float kLeadDistance = 5.0f;
// A bay's path starts within 30 m of its pad.
constexpr float kPadPathSquared = 900.0f;

}  // namespace FILE_LOCAL
}  // namespace

VehicleAutoDrive::VehicleAutoDrive(ClientVehicle& vehicle) : mVehicle(vehicle) {}

void VehicleAutoDrive::SetAutoDrivePath(int32_t path) {
    mAutoDrivePath = path;
    if (path >= 0) {
        mVehicle.GetStateBits().Set(ClientVehicle::kAutoDriveStarting);
        mVehicle.GetStateBits().Set(ClientVehicle::kInputLocked);
    }
}

bool VehicleAutoDrive::IsPlayerDriving() const {
    const SessionFace* game = mVehicle.Session();
    const GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const Vehicle* vehicle = mVehicle.GetVehicle();
    return avatar != nullptr && vehicle != nullptr && vehicle->IsChildInDriverSeat(avatar);
}

bool VehicleAutoDrive::StartDriveOutOfPad() {
    GameObject& shared = *mVehicle.GetGameObject();
    GameObject* pad = shared.GetParent();
    if (!mVehicle.DrivesOutOfPad() || pad == nullptr ||
        !pad->IsKindOf(ObjectClassId::VehicleCreationPad)) {
        return false;
    }
    const auto* building = As<const Building>(shared.GetRootParent());
    if (building == nullptr || !building->IsFacility()) {
        return false;
    }
    mVehicle.SetForcedControls(false, 0.0f, false, 0.0f, false, 0, 0);
    KorvanePathManager& paths = KorvanePathManager::GetInstance();
    float squared = 0.0f;
    int32_t path = paths.FindNearestPath(true, pad->GetPosition(), squared, -1);
    if (path < 0 || !(squared < FILE_LOCAL::kPadPathSquared)) {
        return false;
    }
    // A bay with several ways out picks one of its group at random.
    const int32_t group = paths.GetGroup(path);
    if (group > 0) {
        std::vector<int32_t> numbers;
        if (paths.GetPathsInGroup(group, numbers) > 1 && !numbers.empty()) {
            path = numbers[static_cast<size_t>(CRandom::Global().Next()) % numbers.size()];
        }
    }
    SetAutoDrivePath(path);
    (void)paths.SelectPath(path, true);
    return true;
}

void VehicleAutoDrive::UpdateAutoDrive(float dt) {
    Physics_C* physics = mVehicle.GetPhysics();
    if (mAutoDrivePath >= 0) {
        mVehicle.mStateBits.Set(ClientVehicle::kAutoDriveActive);
        if (IsPlayerDriving()) {
            StepAutoDrive(dt);
        } else if (physics != nullptr && !mAutoDriveHeld) {
            (void)physics->Hold(true);
            mAutoDriveHeld = true;
        }
        return;
    }
    if (mVehicle.mStateBits.Test(ClientVehicle::kAutoDriveActive)) {
        mVehicle.mStateBits.Clear(ClientVehicle::kInputLocked);
        mVehicle.mStateBits.Clear(ClientVehicle::kAutoDriveActive);
        if (physics != nullptr && mAutoDriveHeld) {
            (void)physics->Hold(false);
        }
        mAutoDriveHeld = false;
    }
}

void VehicleAutoDrive::StepAutoDrive(float dt) {
    using namespace FILE_LOCAL;
    // The drive starts once the player has sat down at the wheel.
    if (!mVehicle.mStateBits.Test(ClientVehicle::kLocalDriverSeated)) {
        return;
    }
    Physics_C* physics = mVehicle.GetPhysics();
    mVehicle.mStateBits.Set(ClientVehicle::kInputLocked);
    if (mVehicle.mStateBits.Test(ClientVehicle::kAutoDriveStarting)) {
        mVehicle.mStateBits.Clear(ClientVehicle::kAutoDriveStarting);
        mAutoDriveTime = 0.0f;
        if (physics != nullptr && !mAutoDriveHeld) {
            (void)physics->Hold(true);
            mAutoDriveHeld = true;
        }
        mPendingCruiseSpeed = 0.0f;
    }
    for (uint32_t bit : std::initializer_list<uint32_t>{
             ClientVehicle::kSteerPlusKey, ClientVehicle::kSteerMinusKey,
             ClientVehicle::kDriveForward, ClientVehicle::kDriveReverse, ClientVehicle::kCruiseMode,
             ClientVehicle::kGearHigh, ClientVehicle::kGearLow, ClientVehicle::kBrakeKindA,
             ClientVehicle::kBrakeKindB}) {
        mVehicle.mVehicleFlags.Clear(bit);
    }
    const ClientVehicleProperties* record = mVehicle.mVehicleProperties;
    mVehicle.mSteerHoldTime = record != nullptr ? record->secondsToMaxWheel : 0.0f;
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const VehicleProperties* limits =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    const int32_t reach = mVehicle.IsTreaded()
                              ? kTreadedTurn
                              : (limits != nullptr ? limits->maxWheelWhenStoppedAngle : 0);

    KorvanePathManager& paths = KorvanePathManager::GetInstance();
    int32_t path = -1;
    bool forward = true;
    int32_t current = -1;
    int32_t next = -1;
    paths.GetFollowState(path, forward, current, next);
    if (path != mAutoDrivePath) {
        forward = true;
        (void)paths.SelectPath(mAutoDrivePath, forward);
        paths.GetFollowState(path, forward, current, next);
    }
    GameObject& shared = *mVehicle.GetGameObject();
    int32_t angles[3] = {0, 0, 0};
    const bool arrived = paths.Steer(shared.GetPosition(), shared.GetOrientation().data(), reach,
                                     kArrivalSquared, angles, kLeadDistance);
    mAutoDriveTime += dt;
    paths.GetFollowState(path, forward, current, next);
    if (!arrived) {
        const int32_t last = paths.GetPointCount(mAutoDrivePath) - 1;
        const int32_t end = forward ? last : 0;
        // A path the follower cannot read has no leg left to drive.
        const bool lastLeg = path < 0 || next == end;
        if (!(mAutoDriveTime > kGiveUpSeconds && lastLeg)) {
            mVehicle.ShowCenterMessage("@AutoDrivingOutOfBldg");
            mVehicle.mVehicleFlags.Set(ClientVehicle::kDriveForward);
            const float turn = static_cast<float>(angles[2]);
            // A reach of 0 steers nothing rather than dividing by it.
            const float share = reach != 0 ? std::fabs(turn / static_cast<float>(reach)) : 0.0f;
            const float cap = share > 0.05f ? 0.25f : (share > 0.025f ? 0.45f : 0.65f);
            mVehicle.mThrottle = std::min(mVehicle.mThrottle + dt, cap);
            mVehicle.mVehicleFlags.Set(angles[2] < 0 ? ClientVehicle::kSteerMinusKey
                                                     : ClientVehicle::kSteerPlusKey);
            mVehicle.SetSteerInput(angles[2] < 0 ? -share : share);
            return;
        }
        Vector3d at;
        if (end >= 0 && paths.GetPathPoint(mAutoDrivePath, end, at)) {
            if (physics != nullptr) {
                physics->WarpToPosition(at, false);
            } else {
                shared.SetPosition(at);
            }
        }
    }
    mVehicle.ShowCenterMessage("@DriverNowHasControl");
    mAutoDrivePath = -1;
    if (mPendingCruiseSpeed > 0.0f) {
        mVehicle.mVehicleFlags.Clear(ClientVehicle::kDriveForward);
        mVehicle.mVehicleFlags.Set(ClientVehicle::kCruiseMode);
        mVehicle.mCruiseSpeed = mPendingCruiseSpeed;
    }
    if (mVehicle.mCreationPadGuid != 0) {
        mVehicle.SetForcedControls(false, 0.0f, false, 0.0f, false, 0, 0);
    }
    SendDriveOutState();
}

void VehicleAutoDrive::SendDriveOutState() {
    KorvaneComm* comm = mVehicle.WorldSession();
    const Vehicle* vehicle = mVehicle.GetVehicle();
    if (comm == nullptr || vehicle == nullptr) {
        return;
    }
    VehicleStateMessage message;
    mVehicle.FillMotionState(message);
    // Landed, not cloaked, and no drive path any more: the sender adds one
    // to the path number, so -1 travels as 0.
    message.SetExtraValue(0);
    message.mFlag2 = 0;
    message.mValue1 = static_cast<uint32_t>(-1);
    comm->SendVehicleState(message);
}
