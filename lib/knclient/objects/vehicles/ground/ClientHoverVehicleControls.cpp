// The hover vehicle's controls and presentation: the driver's keys, mouse
// and control actions, the lowering that lets riders board and leave, the
// idle bobbing of the pads and the thruster sound that follows the strafe.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/FileLocal.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/input/JoystickReading.h"
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// Control actions of the key maps.
enum Action : int32_t {
    kForward = 0,
    kBack = 1,
    kSteerPlus = 2,
    kSteerMinus = 3,
    kStrafeLeft = 4,
    kStrafeRight = 5,
    kBrake = 22,
    kBrakeAlt = 23,
    kFullCruise = 30,
    kCarrierOnly = 70,
    kRecentre = 105,
    kDeployFromSeat = 106,
    // The cruise actions must stay one unbroken run. HandleControlAction subtracts kCruiseFirst to
    // get 0 to 10 tenths, and its range test runs on through kCruiseUp to kCruiseDown, so a value
    // inserted between them would be taken for a cruise action.
    kCruiseFirst = 108,
    kCruiseLast = 118,
    kCruiseUp = 119,
    kCruiseDown = 120,
};
// The mouse's horizontal movement to steering: 360/16384 of a unit.
constexpr float kMouseSteerScale = 0.02197265625f;
// Above this speed, or above kIdleTurn of turning while slower, UpdateBobbing stops the idle
// bobbing.
constexpr float kIdleSpeed = 1.5f;
constexpr float kIdleTurn = 0.1f;
// Angles here count 16384 units to a full turn, so 4096 is a quarter turn. The bob phase is kept
// in the same units and turned into radians only for the sine.
constexpr float kFullTurnUnits = 16384.0f;
constexpr float kRadiansPerUnit = 6.2831855f / 16384.0f;
constexpr float kAudibleVolume = 0.1f;

// One completion serves all hover vehicles. It is null until SetRiderCompletion is called, and
// CompletePendingMounts then still empties its lists but calls nothing.
ClientHoverVehicle::RiderCompletion& Completion() {
    static ClientHoverVehicle::RiderCompletion completion = nullptr;
    return completion;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientHoverVehicle::SetRiderCompletion(RiderCompletion completion) {
    FILE_LOCAL::Completion() = completion;
}

// A driver can already be named by the vehicle while still waiting in mPendingMounts for the
// lowering to finish. The key, mouse, joystick and action handlers ask this first, so the vehicle
// cannot be driven off until CompletePendingMounts has emptied the list.
bool ClientHoverVehicle::DriverPending() const {
    const Vehicle* vehicle = GetVehicle();
    const GameObject* driver = vehicle != nullptr ? vehicle->GetDriver() : nullptr;
    if (driver == nullptr) {
        return false;
    }
    return std::any_of(mPendingMounts.begin(), mPendingMounts.end(),
                       [&](const PendingMount& entry) { return entry.avatar == driver; });
}

void ClientHoverVehicle::HandleKeyInput(const DriveKeys& keys) {
    using namespace FILE_LOCAL;
    const Vehicle* vehicle = GetVehicle();
    // Keys are ignored altogether here, which leaves the drive flags as they were instead of
    // clearing them.
    if (vehicle == nullptr || mStateIndex != -1 || DriverPending() ||
        mStateBits.Test(kInputLocked) || vehicle->TestPropertyFlag(VehicleProperties::kFixed)) {
        return;
    }
    const bool throttleForced = mStateBits.Test(kThrottleForced);
    const bool turnForced = mStateBits.Test(kSteerForced);
    const bool strafeForced = mStateBits.Test(kGearForced);
    if (!IsTypeAllowed()) {
        // One active key is enough for the refusal, and the break keeps several held keys from
        // showing it more than once per call.
        for (int32_t action : {kBrakeAlt, kBrake, kStrafeLeft, kStrafeRight, kBack, kForward}) {
            if (keys.IsActionActive(action)) {
                ShowZoneRefusal();
                break;
            }
        }
        // A driver who may not drive here is held by the brake, unless the throttle or the strafe
        // is being forced from elsewhere.
        if (!throttleForced && !strafeForced) {
            SetBraking(true);
        }
        return;
    }
    SetBraking(false);
    // Each forced control keeps its flags untouched. The steering flags are otherwise cleared and
    // set anew on each call, so they last only while the key is held. With both keys down,
    // kSteerPlus wins.
    if (!turnForced) {
        mVehicleFlags.Clear(kSteerPlusKey);
        mVehicleFlags.Clear(kSteerMinusKey);
        // The steering keys turn it as they turn a ground vehicle.
        if (keys.IsActionActive(kSteerPlus)) {
            mVehicleFlags.Set(kSteerPlusKey);
        } else if (keys.IsActionActive(kSteerMinus)) {
            mVehicleFlags.Set(kSteerMinusKey);
        }
    }
    if (!throttleForced) {
        mVehicleFlags.Clear(kDriveForward);
        mVehicleFlags.Clear(kDriveReverse);
        // Braking is settled before the direction flags because a held brake suppresses both of
        // them. Forward wins over back when both are held, and forward, back or brake ends cruise
        // mode.
        SetBraking(keys.IsActionActive(kBrakeAlt) || keys.IsActionActive(kBrake));
        const bool forward = keys.IsActionActive(kForward);
        const bool back = keys.IsActionActive(kBack);
        if (!IsBraking()) {
            if (forward) {
                mVehicleFlags.Set(kDriveForward);
            } else if (back) {
                mVehicleFlags.Set(kDriveReverse);
            }
        }
        if (forward || back || IsBraking()) {
            mVehicleFlags.Clear(kCruiseMode);
        }
    }
    if (!strafeForced) {
        // A strafe key takes the strafe over from the joystick. It sets the full magnitude of 1
        // and drops kJoystickStrafe, so a partial deflection left by the stick does not weaken the
        // key. Left wins when both keys are held.
        if (keys.IsActionActive(kStrafeLeft)) {
            mVehicleFlags.Set(kStrafePlus);
            mVehicleFlags.Clear(kStrafeMinus);
            mStrafeMagnitude = 1.0f;
            mHoverFlags &= ~kJoystickStrafe;
        } else if (keys.IsActionActive(kStrafeRight)) {
            mVehicleFlags.Set(kStrafeMinus);
            mVehicleFlags.Clear(kStrafePlus);
            mStrafeMagnitude = 1.0f;
            mHoverFlags &= ~kJoystickStrafe;
        } else if ((mHoverFlags & kJoystickStrafe) == 0) {
            // Released keys clear the strafe only when the joystick does not hold it. Without that
            // test this call would wipe the flags HandleJoystickInput had set.
            mVehicleFlags.Clear(kStrafePlus);
            mVehicleFlags.Clear(kStrafeMinus);
        }
    }
}

void ClientHoverVehicle::HandleMouseSteer(float dx, float ratio) {
    if (mStateBits.Test(kInputLocked) || mStateBits.Test(kSteerForced) || DriverPending()) {
        return;
    }
    if (!IsTypeAllowed()) {
        ShowZoneRefusal();
        return;
    }
    // Mouse movement accumulates in mSteering and stays there until something else changes it.
    // With a ratio of 1, a dx of 10 moves the steering by about -0.22, and about 46 units go from
    // the centre to the stop at -1.
    mSteering = std::clamp(mSteering - dx * ratio * FILE_LOCAL::kMouseSteerScale, -1.0f, 1.0f);
}

void ClientHoverVehicle::HandleJoystickInput(const JoystickReading& reading) {
    if (mStateBits.Test(kInputLocked) || mStateBits.Test(kSteerForced) || DriverPending()) {
        return;
    }
    if (!IsTypeAllowed()) {
        ShowZoneRefusal();
        return;
    }
    constexpr JoystickReading::Mode kMode = JoystickReading::kModeHoverVehicle;
    const JoystickReading::Axis turn =
        reading.GetFunctionAxis(kMode, JoystickReading::kFunctionTurn);
    if (turn.present) {
        // The stick gives an absolute position, so it replaces mSteering where the mouse adds to
        // it. The sign is reversed, as it is for the mouse.
        mSteering = -turn.value;
    }
    const JoystickReading::Axis strafe =
        reading.GetFunctionAxis(kMode, JoystickReading::kFunctionStrafe);
    if (strafe.present && strafe.deflected) {
        // Both flags are written from the sign, so they can never both be set. The size of the
        // deflection goes to mStrafeMagnitude, which UpdateStrafeDrive uses as the strafe target:
        // a value of -0.4 sets kStrafeMinus and a magnitude of 0.4.
        mVehicleFlags.Set(kStrafePlus, strafe.value > 0.0f);
        mVehicleFlags.Set(kStrafeMinus, strafe.value < 0.0f);
        mStrafeMagnitude = std::fabs(strafe.value);
        mHoverFlags |= kJoystickStrafe;
    } else if ((mHoverFlags & kJoystickStrafe) != 0) {
        // Centred: the strafe keys have it again.
        mVehicleFlags.Clear(kStrafePlus);
        mVehicleFlags.Clear(kStrafeMinus);
        mHoverFlags &= ~kJoystickStrafe;
    }
    const JoystickReading::Axis throttle =
        reading.GetFunctionAxis(kMode, JoystickReading::kFunctionThrottle);
    const ClientVehicleProperties* record = GetVehicleProperties();
    if (!mStateBits.Test(kThrottleForced) && throttle.present && record != nullptr) {
        // The throttle axis becomes a signed cruise speed, measured against the limit of its own
        // direction. At -0.5 with a maxReverseSpeed of 10 it gives -5, which UpdateDriveInput
        // divides by the same limit to get a throttle target of -0.5.
        mCruiseSpeed = throttle.value *
                       (throttle.value < 0.0f ? record->maxReverseSpeed : record->maxForwardSpeed);
        mVehicleFlags.Set(kCruiseMode);
    }
}

void ClientHoverVehicle::HandleControlAction(int32_t action) {
    using namespace FILE_LOCAL;
    const GameObject* container = GetGameObject()->GetParent();
    // While this vehicle sits inside another vehicle, kCarrierOnly alone reaches the base class
    // and other actions are dropped.
    if (container != nullptr && container->IsKindOf(ObjectClassId::Vehicle)) {
        if (action == kCarrierOnly) {
            ClientVehicle::HandleControlAction(action);
        }
        return;
    }
    if (DriverPending()) {
        return;
    }
    const bool cruise = action == kFullCruise || (action >= kCruiseFirst && action <= kCruiseDown);
    const bool own = cruise || action == kRecentre || action == kDeployFromSeat;
    if (!own) {
        ClientVehicle::HandleControlAction(action);
        return;
    }
    if (!IsTypeAllowed()) {
        ShowZoneRefusal();
        return;
    }
    // A forced throttle blocks all the actions handled below, recentring and deploying included,
    // not just the cruise ones.
    if (mStateBits.Test(kThrottleForced)) {
        return;
    }
    const ClientVehicleProperties* record = GetVehicleProperties();
    const Vehicle* vehicle = GetVehicle();
    const float top = record != nullptr ? record->maxForwardSpeed : 0.0f;
    if (action == kFullCruise || (action >= kCruiseFirst && action <= kCruiseLast)) {
        if (!GetDeploy().CheckDeployedMove()) {
            return;
        }
        // The action's place in the run is its share of the top speed. Action 113 gives 5 tenths,
        // so a top speed of 20 makes a cruise speed of 10. kFullCruise is treated as kCruiseLast
        // and gives the full 20.
        const int32_t tenths = (action == kFullCruise ? kCruiseLast : action) - kCruiseFirst;
        mCruiseSpeed = static_cast<float>(tenths) * top * 0.1f;
        mVehicleFlags.Set(kCruiseMode);
    } else if (action == kCruiseUp || action == kCruiseDown) {
        // Each step is one hundredth of the top speed, and the range reaches from a tenth of it in
        // reverse to all of it forward. With a top speed of 20 the steps are 0.2, between -2 and
        // 20.
        const float step = (action == kCruiseUp ? 0.01f : -0.01f) * top;
        mCruiseSpeed = std::clamp(mCruiseSpeed + step, -0.1f * top, top);
    } else if (action == kRecentre) {
        mSteering = 0.0f;
        TurnDriverViewForUndeploy();
    } else if (action == kDeployFromSeat && vehicle != nullptr) {
        const VehicleProperties* type = vehicle->GetVehicleProperties();
        if (type != nullptr &&
            type->TestVehicleFlag(VehicleProperties::kCanVehicleBeDeployedFromDriverSeat)) {
            RequestDeploy(0);
        }
    }
}

// Builds the name from the seat in lower case, then "_mount", then a letter chosen by variants
// when it is above 0: "Driver" with 2 gives "driver_mountb", and with 0 "driver_mount". The cast
// to unsigned char is needed because tolower is undefined for negative char values.
std::string ClientHoverVehicle::HoverMountAnimationName(const std::string& seat, int32_t variants) {
    std::string name;
    for (char c : seat) {
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    name += "_mount";
    if (variants > 0) {
        name.push_back(static_cast<char>('a' + variants - 1));
    }
    return name;
}

void ClientHoverVehicle::UpdateLowering(float dt) {
    const ClientVehicleProperties* record = GetVehicleProperties();
    // A destroyed vehicle no longer lowers, so its waiting riders are put through at once.
    // Otherwise they would stay pending.
    if (GetGameObject()->IsDestroyed()) {
        if (HasPendingMounts()) {
            CompletePendingMounts();
        }
        return;
    }
    const float depth = record != nullptr ? record->hoverAnimZOffset : 0.0f;
    const float time = record != nullptr ? record->hoverAnimZOffsetTime : 0.0f;
    // A depth of 0 or more, or a time of 0 or less, reaches the end at once.
    const bool atOnce = !(depth < 0.0f) || !(time > 0.0f);
    // The depth is negative, so the rate is too. A depth of -0.5 over 2 seconds gives -0.25 per
    // second: adding it lowers the vehicle, and subtracting it below raises it again.
    const float rate = atOnce ? 0.0f : depth / time;
    if (HasPendingMounts()) {
        if (mLoweringOffset >= depth) {
            mLoweringOffset = atOnce ? depth : mLoweringOffset + rate * dt;
            if (mLoweringOffset <= depth) {
                // A long step can overshoot the depth, so the offset is set back to it before the
                // riders are completed.
                mLoweringOffset = std::min(depth, 0.0f);
                CompletePendingMounts();
            }
        }
        return;
    }
    // It rises once its riders are through: at the end of the seat's
    // animation, or at once when none plays.
    const bool mayRise = (mHoverFlags & kMayRise) != 0 || mMountAnimEvent == nullptr;
    if (mLoweringOffset < 0.0f && mayRise) {
        // The rise runs at the speed of the lowering and stops at 0, the normal height.
        mLoweringOffset = atOnce ? 0.0f : std::min(mLoweringOffset - rate * dt, 0.0f);
    }
}

bool ClientHoverVehicle::AddPendingMount(GameObject* avatar, int32_t seat,
                                         const Vector3d& position) {
    const Vehicle* vehicle = GetVehicle();
    if (avatar == nullptr || vehicle == nullptr) {
        return false;
    }
    Vector3d at = position;
    // A negative best means that no zone has been found yet. Squared distances order the zones
    // just as distances would. If no zone yields a position, the rider's own position is kept.
    float best = -1.0f;
    for (size_t n = 0; n < vehicle->GetMountZoneCount(); ++n) {
        Vector3d zone;
        if (!vehicle->GetMountZonePosition(static_cast<int32_t>(n), zone, false)) {
            continue;
        }
        const Vector3d gap = zone - position;
        const float squared = gap.Dot(gap);
        if (best < 0.0f || squared < best) {
            best = squared;
            at = zone;
        }
    }
    at.z = GetGroundHeight(at, true);
    mPendingMounts.push_back({avatar, seat, at});
    Watch(avatar, true);
    return true;
}

bool ClientHoverVehicle::AddPendingDismount(GameObject* avatar, int32_t seat) {
    const Vehicle* vehicle = GetVehicle();
    if (avatar == nullptr || vehicle == nullptr) {
        return false;
    }
    // The entry is queued whether or not a zone is found for the seat. The search below only
    // decides where the avatar is placed meanwhile.
    mPendingDismounts.push_back({avatar, seat});
    Watch(avatar, true);
    const VehicleAvatarMountPoint* point = vehicle->GetMountPoint(seat);
    for (size_t n = 0; point != nullptr && n < vehicle->GetMountZoneCount(); ++n) {
        const VehicleMountZone* zone = vehicle->GetMountZone(static_cast<int32_t>(n));
        const auto* seats = zone != nullptr ? zone->GetMountPoints() : nullptr;
        if (seats == nullptr || std::find(seats->begin(), seats->end(), point) == seats->end()) {
            continue;
        }
        Vector3d at;
        if (vehicle->GetMountZonePosition(static_cast<int32_t>(n), at, false)) {
            // The shared object and the client's physics body are both moved, so that the two
            // agree on where the avatar stands.
            avatar->SetPosition(at);
            if (ClientGameObject* client = Of(avatar)) {
                if (Physics_C* physics = client->GetPhysics()) {
                    physics->SetPosition(at);
                }
            }
        }
        // The first zone that lists the seat's mount point ends the search, even when its position
        // could not be read.
        break;
    }
    return true;
}

void ClientHoverVehicle::CompletePendingMounts() {
    std::vector<PendingMount> mounts;
    std::vector<PendingDismount> dismounts;
    // The lists are emptied before any completion runs. A completion that queues another rider
    // then adds to the fresh lists and cannot disturb the loops below, and HasPendingMounts no
    // longer sees the riders being handled.
    mounts.swap(mPendingMounts);
    dismounts.swap(mPendingDismounts);
    mHoverFlags &= ~kMayRise;
    const RiderCompletion complete = FILE_LOCAL::Completion();
    for (const PendingMount& entry : mounts) {
        Watch(entry.avatar, false);
        // A mounting avatar that has left this vehicle while waiting is dropped without a
        // completion, though its watch is still ended. Dismounting riders are on their way out, so
        // their parent is not checked.
        if (complete != nullptr && entry.avatar->GetParent() == GetGameObject()) {
            complete(entry.avatar, GetGameObject(), entry.seat, true);
        }
    }
    for (const PendingDismount& entry : dismounts) {
        Watch(entry.avatar, false);
        if (complete != nullptr) {
            complete(entry.avatar, GetGameObject(), entry.seat, false);
        }
    }
}

void ClientHoverVehicle::OnPhysicsCreated() {
    ClientVehicle::OnPhysicsCreated();
    // The radii are stored in part order, ground contact pads only. UpdateBobbing walks the parts
    // with the same test and counts along, so the two filters must stay alike or pads would get
    // each other's radii.
    mPadRestRadii.clear();
    Physics_C* physics = GetPhysics();
    if (physics == nullptr) {
        return;
    }
    for (ModelPart* pad : physics->GetParts()) {
        if (pad != nullptr && (pad->flags & ModelPart::kGroundContact) != 0) {
            mPadRestRadii.push_back(physics->GetPartSphereRadius(pad));
        }
    }
}

void ClientHoverVehicle::UpdateBobbing(float dt) {
    using namespace FILE_LOCAL;
    Physics_C* physics = GetPhysics();
    const Vehicle* vehicle = GetVehicle();
    const ClientVehicleProperties* record = GetVehicleProperties();
    if (GetGameObject()->IsDestroyed() || physics == nullptr || vehicle == nullptr ||
        record == nullptr) {
        return;
    }
    const float speed = mSpeed;
    const bool busy = HasPendingMounts() || !vehicle->HasDriver() || speed > kIdleSpeed ||
                      mMountAnimEvent != nullptr || vehicle->GetDeployState() != 0 ||
                      (std::fabs(GetTurnValue()) > kIdleTurn && speed < kIdleSpeed);
    if (busy) {
        // Resetting the phase as well makes the next idle spell start from the rest height instead
        // of jumping into the middle of a swing.
        mBobOffset = 0.0f;
        mBobPhase = 0.0f;
    } else {
        // A quarter turn of phase, 4096, gives a sine of 1 and so the full hoverOscillationHeight.
        // The frequency is in angle units per second: 8192 makes one swing in two seconds.
        mBobOffset = std::sin(mBobPhase * kRadiansPerUnit) * record->hoverOscillationHeight;
        // Kept within a turn however long the step or fast the rate.
        mBobPhase = std::fmod(
            mBobPhase + static_cast<float>(record->hoverOscillationFrequency) * dt, kFullTurnUnits);
    }
    size_t n = 0;
    for (ModelPart* pad : physics->GetParts()) {
        if (pad == nullptr || (pad->flags & ModelPart::kGroundContact) == 0) {
            continue;
        }
        // The offset is added to the stored rest radius, never to the current one, so it cannot
        // build up from frame to frame.
        if (n < mPadRestRadii.size()) {
            (void)physics->SetPartSphereRadius(pad, mPadRestRadii[n] + mBobOffset);
        }
        ++n;
    }
}

float ClientHoverVehicle::GetThrusterVolume() const {
    // The volume goes from low to high with the size of the strafe, whichever its side. With 0.2
    // and 0.8, a strafe of -0.5 gives 0.5.
    return mThrusterVolumeLow + std::fabs(mStrafe) * (mThrusterVolumeHigh - mThrusterVolumeLow);
}

void ClientHoverVehicle::UpdateThrusterSound() {
    const ClientVehicleProperties* record = GetVehicleProperties();
    const Vehicle* vehicle = GetVehicle();
    if ((mHoverFlags & kHasThrusterSound) == 0 || record == nullptr || vehicle == nullptr ||
        GetGameObject()->IsDestroyed()) {
        return;
    }
    if (!vehicle->HasDriver() || !IsAudible()) {
        // Without a driver, or out of hearing, the emitter is dropped altogether. A later call
        // builds and starts a new one.
        mThrusterSound.reset();
        return;
    }
    const float volume = GetThrusterVolume();
    const Vector3d centre = GetCenter();
    if (mThrusterSound != nullptr) {
        if (volume > FILE_LOCAL::kAudibleVolume) {
            mThrusterSound->SetVolume(volume);
            mThrusterSound->Update(centre);
        } else {
            mThrusterSound->Stop();
        }
        return;
    }
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    // Without a sound system an emitter is still created, so the pointer is set and later calls
    // take the update path above instead of trying to start again.
    mThrusterSound = sound != nullptr ? std::make_unique<SoundEmitter>(*sound)
                                      : std::make_unique<SoundEmitter>();
    (void)mThrusterSound->StartExplicit(record->strafeSoundFile, record->strafeSoundMinDistance,
                                        record->strafeSoundMaxDistance, volume, true, centre, 0);
}
