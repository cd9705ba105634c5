// Landing and the aircraft's frame: the check made while the pilot lowers
// it, the skid contacts that start a landing (at once on a landing pad),
// the landing-site test against the pad under the skids, and the frame's
// height above the ground, velocity samples and a drop pod's descent sounds.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Matrix.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/world/TerrainMap.h"
#include "knobjects/shared/buildings/pads/VehicleLandingPad.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

// Ceiling and increment of the landing damping: further contacts while setting down add 3.5 each
// until 500 is reached, so the aircraft is slowed gradually rather than stopped at the first
// touch.
constexpr float kMaxLandingDamping = 500.0f;
constexpr float kLandingDampingStep = 3.5f;
// Metres a second to km/h, as the landing notice has always converted.
constexpr float kKilometresPerHour = 3.5999713f;
// Another client's aircraft measures its height within 30 m of the player,
// every half second.
constexpr float kNearPlayerSquared = 900.0f;
constexpr uint32_t kHeightCheckMs = 500;
// The player's seat holds its weapon this close to the ground.
constexpr float kSeatNearGround = 2.0f;

}  // namespace FILE_LOCAL
}  // namespace

// Only warns the pilot. It changes no status, flag or damping, since the landing itself starts in
// OnLandingContact. The tests run in order of height, speed and site, so at most one notice is
// shown per call.
void ClientFlightVehicle::CheckLanding() {
    if (mProperties == nullptr) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    Vector3d point = shared.GetPosition();
    const float ground = GetGroundHeight(point, true);
    // A position under the terrain counts as height 0, and the site test below gets the raised
    // point too.
    if (point.z < ground) {
        point.z = ground;
    }
    // Still too high to be landing, so no notice is due. A height equal to landingHeight goes on
    // to the tests.
    if (mProperties->landingHeight < point.z - ground) {
        return;
    }
    const float top = GetMaxForwardSpeed();
    // landingSpeed is a fraction of the top speed. A top speed of 0 skips this test, which also
    // keeps the division valid.
    if (top > 0.0f && mForwardSpeed / top > mProperties->landingSpeed) {
        // The landing speed in km/h.
        if (const GameHud* hud = FlightHud()) {
            // Shows the limit, not the current speed: a top speed of 50 m/s and a landingSpeed of
            // 0.2 give 10 m/s, shown as about 36 km/h.
            hud->vehicle->ShowFlyingTooFastToLand(top * mProperties->landingSpeed *
                                                  FILE_LOCAL::kKilometresPerHour);
        }
        return;
    }
    bool onPad = false;
    if (!IsLandingSiteClear(point, onPad, true)) {
        ShowFlightMessage("@FlyingCannotLandPossibleDamage");
    }
}

// Handles one contact with the ground. The outcome is left in the flight status, the flags and the
// damping; the return value is false on every path.
bool ClientFlightVehicle::OnLandingContact(bool landable, const Vector3d& point) {
    using namespace FILE_LOCAL;
    if (mProperties == nullptr) {
        return false;
    }
    const int32_t status = GetFlightStateCode();
    const bool flying = IsFlyingStatus(status);
    if (!landable) {
        // This flag also keeps kLowAndSlow off in UpdateHeightAboveGround and makes OnWorldContact
        // spare a landed aircraft the blow. Nothing in this method clears it.
        mFlightFlags.Set(kBadGround);
        // Touching bad ground while lifting off or when no longer flying does not count as a
        // ground contact.
        const bool contact = flying && !mFlightFlags.Test(kLiftOff);
        mFlightFlags.Set(kGroundContactA, contact);
        mFlightFlags.Set(kGroundContactB, contact);
    } else if (!mFlightFlags.Test(kLiftOff)) {
        const float top = GetMaxForwardSpeed();
        // A top speed of 0 counts as standing still.
        const float fraction = top > 0.0f ? mForwardSpeed / top : 0.0f;
        bool onPad = false;
        // The pilot must be slow enough and still be lowering the aircraft. One that has already
        // landed is left out, so resting contacts do not start the landing over.
        if (fraction <= mProperties->landingSpeed && status != kLanded &&
            mVehicleFlags.Test(kLower) && IsLandingSiteClear(point, onPad, false)) {
            SetFlightCruiseSpeed(0.0f);
            // All skids on a pad skip the gradual damping and the kLanding status altogether.
            if (onPad) {
                SetFlightStatus(kLanded);
                mLinearDamping = kPadDamping;
            } else {
                // status still holds the value from before this contact. Coming from kFlying the
                // damping restarts at its initial value; otherwise it goes on from the last
                // contact, so 400 becomes 403.5 and 499 stops at 500.
                mLandingDamping =
                    status == kFlying
                        ? kLandingDampingStart
                        : std::min(kMaxLandingDamping, mLandingDamping + kLandingDampingStep);
                SetFlightStatus(kLanding);
                mLinearDamping = mLandingDamping;
            }
        }
    }
    const Vehicle* vehicle = GetVehicle();
    // The status is read again because the branch above may have changed it. An aircraft without
    // power goes into landing on any contact, with no test of speed, site or lift-off.
    if (IsFlyingStatus(GetFlightStateCode()) && vehicle != nullptr && !vehicle->IsPowered()) {
        ResetFlightControls();
        SetFlightStatus(kLanding);
    }
    return false;
}

// Answers whether the aircraft may set down at the point. onPad becomes true only when every skid
// is on the pad, and OnLandingContact then lands at once.
bool ClientFlightVehicle::IsLandingSiteClear(const Vector3d& point, bool& onPad, bool footprint) {
    (void)footprint;
    // Cleared first, so that each early return below reports no pad.
    onPad = false;
    // The terrain's landing flags answer where a height map is loaded; the
    // pad under the skids decides either way.
    TerrainMap& terrain = TerrainMap::Get();
    // Stays true where no height map is named or the engine supplies the terrain; the pad test can
    // still refuse the site.
    bool result = true;
    if (!terrain.GetMapName().empty() && !terrain.IsEngineTerrain()) {
        result = terrain.IsFlagged(point, point.z);
    }
    // These kinds, and aircraft without skid positions, go by the terrain alone. onPad stays false
    // for them, so they land through the gradual damping.
    if (mKind == kKindDropship || mKind == kKindLodestar || mKind == kKindAirliftGunship ||
        mProperties == nullptr || mProperties->skidPositions.empty()) {
        return result;
    }
    const GameObject& shared = *GetGameObject();
    GameObjectManager* objects = shared.GetManager();
    auto* pad =
        objects != nullptr
            ? As<VehicleLandingPad>(objects->FindNearestObject(
                  shared.GetPosition(), static_cast<uint32_t>(ObjectClassId::VehicleLandingPad)))
            : nullptr;
    if (pad == nullptr) {
        return result;
    }
    // Only the heading turns the skid offsets. Pitch and roll are left out, so a tilted aircraft
    // is tested as if it stood level.
    Matrix yaw;
    yaw.SetRotation(0, 0, shared.GetOrientation()[2]);
    size_t on = 0;
    for (const std::array<float, 3>& skid : mProperties->skidPositions) {
        const Vector3d at = point + yaw.RotateVector(Vector3d(skid[0], skid[1], skid[2]));
        if (pad->ContainsPoint(at)) {
            ++on;
        }
    }
    // With four skids, none on the pad leaves the terrain's answer, one to three refuse the site
    // even on good terrain, and four accept it even where the terrain does not.
    if (on == 0) {
        return result;
    }
    if (on < mProperties->skidPositions.size()) {
        return false;
    }
    onPad = true;
    return true;
}

bool ClientFlightVehicle::Update(float dt) {
    const bool result = ClientVehicle::Update(dt);
    const GameObject& shared = *GetGameObject();
    const Vector3d& position = shared.GetPosition();
    // Must come before UpdatePlayerSeatNearGround, which reads the height measured here.
    UpdateHeightAboveGround();
    const GameClock* clock = GameClock::Get();
    const uint32_t now = clock != nullptr ? clock->now : 0;
    if (mFlightFlags.Test(kCarryingCargo)) {
        UpdateCargoPhysics();
    }
    if (IsOrbitalShuttle() && mShuttle.GetShuttleTiming() != nullptr) {
        mShuttle.UpdateShuttle(dt);
        mShuttle.UpdateShuttleSounds(dt);
    }
    UpdateCargoBay(dt);
    mFlightParts.UpdateMovingParts(dt);
    if (IsDropPod()) {
        mDropPodFlight.UpdateDropPodDismount(dt);
    }
    UpdatePlayerSeatNearGround();
    if ((mAuxFlags & kAuxEvent10) != 0 && shared.GetParent() == nullptr) {
        UpdateWaterSpray(dt);
    }
    if (mDropPod != nullptr) {
        ClientGameObjectManager* manager = GetClientManager();
        if (SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr) {
            // The pod's sounds come from its top (raised by its radius).
            mDropPod->Update(position + Vector3d(0.0f, 0.0f, shared.GetRadius()), now, *sound,
                             Queue());
        }
    }
    return result;
}

// Measures every frame for an aircraft controlled here, and for others only when a recheck is due
// and the player is near.
void ClientFlightVehicle::UpdateHeightAboveGround() {
    const GameObject& shared = *GetGameObject();
    const Vector3d& position = shared.GetPosition();
    bool measure = IsControlledLocally();
    if (!measure && mFlightFlags.Test(kRecheckHeight)) {
        // Another client's aircraft matters here only near the player (a
        // seat he may leave, its gear): within 30 m.
        SessionFace* game = Session();
        const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
        if (player != nullptr) {
            // Compares squared distances, which saves a root: 20 m along both x and y gives 800
            // and measures, 25 m and 20 m give 1025 and do not.
            const Vector3d apart = player->GetPosition() - position;
            measure = apart.Dot(apart) < FILE_LOCAL::kNearPlayerSquared;
        }
    }
    // kRecheckHeight stays set here, so a distant aircraft is tried again each frame and measured
    // as soon as the player comes near.
    if (!measure) {
        return;
    }
    mHeightAboveGround = position.z - GetGroundHeight(position, true);
    if (mProperties != nullptr) {
        const bool low = mHeightAboveGround <= mProperties->landingHeight &&
                         mProperties->landingSpeed >= GetFlightSpeedFraction() &&
                         !mFlightFlags.Test(kBadGround);
        mFlightFlags.Set(kLowAndSlow, low);
    }
    mFlightFlags.Clear(kRecheckHeight);
    // Measured again half a second on (one such event at a time).
    (void)ClientGameObject::CancelTimedEvent(mHeightEvent);
    // Each measurement replaces the pending event, so under local control it keeps moving ahead
    // and comes due half a second after the last measurement.
    mHeightEvent = ScheduleTimedEvent(kEventHeightCheck, FILE_LOCAL::kHeightCheckMs, 0, 0, 0);
}

void ClientFlightVehicle::UpdatePlayerSeatNearGround() {
    const Vehicle* vehicle = GetVehicle();
    SessionFace* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (vehicle == nullptr || player == nullptr || !IsControlledLocally()) {
        return;
    }
    const VehicleAvatarMountPoint* seat = vehicle->GetMountPointOfChild(player);
    const ClientVehicleAvatarMountPointProperties* record = SeatRecord(seat);
    ClientVehicleAvatarMountPoint* client = ClientVehicleAvatarMountPoint::Of(seat);
    if (record != nullptr && client != nullptr &&
        record->TestClientFlag(ClientVehicleAvatarMountPointProperties::kHasDelayedDismount)) {
        // Written every frame in both directions, so climbing away undoes it: 1.5 m sets the flag,
        // 2.5 m clears it, and exactly 2 m counts as near.
        client->SetSeatFlag(ClientVehicleAvatarMountPoint::kMountAnimating,
                            mHeightAboveGround <= FILE_LOCAL::kSeatNearGround);
    }
}

void ClientFlightVehicle::AddVelocitySample(uint32_t timeMs, const Vector3d& velocity) {
    // Kept even without a history, because GetAverageVelocity falls back on it.
    mLastVelocitySample = velocity;
    if (mVelocityHistory.empty()) {
        return;
    }
    // The history is a ring: with 4 slots, writing slot 3 moves the next index to 0, and the
    // following sample overwrites the oldest. The empty test above also keeps the modulo from
    // dividing by 0.
    mVelocityHistory[mVelocityHistoryNext] = {timeMs, velocity};
    mVelocityHistoryNext = (mVelocityHistoryNext + 1) % mVelocityHistory.size();
    // Stops at the ring's size. Until then it limits the average to slots already written, which
    // fill from 0 upward.
    mVelocityHistoryCount = std::min<uint32_t>(mVelocityHistoryCount + 1,
                                               static_cast<uint32_t>(mVelocityHistory.size()));
}

// With a history the velocity becomes one more sample to average; without one the base class takes
// it.
void ClientFlightVehicle::SetReferencePoint(const Vector3d& velocity) {
    if (mVelocityHistory.empty()) {
        ClientVehicle::SetReferencePoint(velocity);
        return;
    }
    const GameClock* clock = GameClock::Get();
    AddVelocitySample(clock != nullptr ? clock->now : 0, velocity);
}

Vector3d ClientFlightVehicle::GetRemoteVelocity() const {
    const GameClock* clock = GameClock::Get();
    return GetAverageVelocity(clock != nullptr ? clock->now : 0);
}

// Plain mean of the samples younger than the window. Old ones are skipped here, not removed, and
// the order in the ring does not matter to a sum.
Vector3d ClientFlightVehicle::GetAverageVelocity(uint32_t nowMs) const {
    Vector3d sum;
    uint32_t count = 0;
    for (uint32_t i = 0; i < mVelocityHistoryCount; ++i) {
        const VelocitySample& sample = mVelocityHistory[i];
        // A sample stamped after now (the clock wrapped or was set back)
        // counts as new, not as 49 days old.
        const int32_t age = std::max(0, static_cast<int32_t>(nowMs - sample.timeMs));
        // The age is never negative here, so the cast is exact. With now at 1000, a sample stamped
        // 1040 gets age 0 and counts; one exactly as old as the window does not.
        if (static_cast<uint32_t>(age) < kVelocityWindowMs) {
            sum = sum + sample.velocity;
            ++count;
        }
    }
    // With no sample young enough the last velocity stays (no division by 0).
    return count > 0 ? sum * (1.0f / static_cast<float>(count)) : mLastVelocitySample;
}
