/*
 * Drives the player's own soldier through a frame: Update turns key, mouse and axis input into a
 * view and a body heading, moves him and writes the result to the shared Avatar. Both headings
 * travel as local values through Turn, the limits in Update and MoveAvatar, and reach the Avatar
 * only in FinishFrame, so the order of these steps matters. In a seat the move step is skipped and
 * the seat's limits bound the view. Separately, contact impulses run a small state machine kept in
 * mFlags that reports hard landings; it waits for Update to set kSettled and reads a contact sum
 * that Update zeroes. Seat data, mouse settings and the fall report go through a replaceable
 * LocalPlayerServices.
 */
#include "knclient/objects/avatar/LocalPlayerBehavior.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/items/ClientInventoryObject.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

LocalPlayerServices gDefaultServices;
// Null means the default services are in use. The pointer is not owned, so a replacement must
// outlive its use or be taken back with SetServices(nullptr).
LocalPlayerServices* gServices = nullptr;

uint32_t Now() {
    return GameClock::Get()->now;
}

// Body animations in which the view may turn 45 (heavy) or 60 degrees
// before the body follows.
bool IsStandingAnimation(int32_t index) {
    switch (index) {
        case 117:
        case 118:
        case 150:
        case 151:
        case 186:
        case 187:
        case 222:
        case 223:
        case 258:
        case 370:
        case 371:
            return true;
        default:
            return false;
    }
}

// A flying soldier's direction: the keys' angle against the view (forward,
// back, strafe) with the view's pitch tilting the forward part; a positive
// pitch looks down.  Normalised; zero when too short to have a direction.
Vector3d FlyingDirection(int32_t viewYaw, int32_t viewPitch, int32_t moveAngle) {
    // Masking keeps the table indices in range; a negative angle cast straight to size_t would
    // become a huge index.
    const size_t yaw = static_cast<size_t>(MaskHeading(viewYaw));
    const size_t pitch = static_cast<size_t>(MaskHeading(viewPitch));
    const size_t move = static_cast<size_t>(MaskHeading(moveAngle));
    const float along = gCosTable[move];
    const float side = gSinTable[move];
    const float level = gCosTable[pitch];
    // Pitch tilts only the forward part. At yaw 0 and pitch 2048 (45 degrees down), moving
    // straight ahead gives about (0.71, 0, -0.71), while a pure strafe gives (0, 1, 0) at any
    // pitch.
    Vector3d direction(along * gCosTable[yaw] * level - side * gSinTable[yaw],
                       along * gSinTable[yaw] * level + side * gCosTable[yaw],
                       -along * gSinTable[pitch]);
    const float lengthSquared =
        direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    if (lengthSquared <= 1e-6f) {
        return Vector3d();
    }
    const float scale = 1.0f / std::sqrt(lengthSquared);
    return Vector3d(direction.x * scale, direction.y * scale, direction.z * scale);
}

}  // namespace FILE_LOCAL
}  // namespace

// Does nothing without a session, host or world connection; the caller is not told that the report
// was dropped.
void LocalPlayerServices::SendFallImpact(ClientAvatar& avatar, const Vector3d& velocity) {
    SessionFace* game = avatar.Session();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    KorvaneComm* comm = host != nullptr ? host->GetWorldSession() : nullptr;
    if (comm == nullptr) {
        return;
    }
    const GameObject& soldier = *avatar.GetGameObject();
    const Vector3d& at = soldier.GetPosition();
    const float position[3] = {at.x, at.y, at.z};
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float v[3] = {velocity.x, velocity.y, velocity.z};
    // Health truncated to a whole number; a negative one would read as a
    // huge health in the message's unsigned field.
    const float health = std::fmax(0.0f, soldier.GetHealth());
    // fmax also turns a NaN health into 0, which matters because converting NaN to an unsigned
    // integer is undefined.
    comm->SendGenericCollisionKind2(soldier.GetGuid(), static_cast<uint32_t>(health), v, position,
                                    zero);
}

// SeatedAxisTurn reads the answer in three ways: records other than 1 means no seat was found and
// the soldier's own turn rate applies; 1 without hasMount means the axes do not turn this seat; 1
// with hasMount supplies the rate and the clamp.
LocalPlayerServices::SeatTurn LocalPlayerServices::GetSeatTurn(ClientGameObject& vehicle,
                                                               ClientGameObject& avatar) {
    // The seat's mount object is the turret it works (its first weapon
    // mount); a seat without one (a driver's, a passenger's) adds nothing.
    SeatTurn turn;
    const auto* shared = As<const Vehicle>(vehicle.GetGameObject());
    const VehicleAvatarMountPoint* seat =
        shared != nullptr ? shared->GetMountPointOfChild(avatar.GetGameObject()) : nullptr;
    if (seat == nullptr) {
        return turn;
    }
    turn.records = 1;
    const VehicleWeaponMountPoint* mount = seat->GetFirstWeaponMountPoint();
    const auto* record =
        mount != nullptr
            ? dynamic_cast<const ClientVehicleWeaponMountPointProperties*>(mount->GetProperties())
            : nullptr;
    if (record != nullptr) {
        turn.hasMount = true;
        turn.rate = record->trackingSpeed;
        turn.clamp = record->limitMouseInput;
    }
    return turn;
}

// The limits are magnitudes in the order up, down, left, right. Update negates up and right, since
// looking up is negative pitch and turning right is negative yaw. On false the array is untouched
// and the caller must not use it.
bool LocalPlayerServices::GetSeatViewLimits(ClientGameObject& container, ClientGameObject& avatar,
                                            std::array<int32_t, 4>& limits) {
    const auto* vehicle = As<const ClientVehicle>(&container);
    if (vehicle == nullptr) {
        return false;
    }
    const ClientVehicle::Arcs arcs = vehicle->GetSeatViewLimits(avatar);
    limits = {arcs.up, arcs.down, arcs.left, arcs.right};
    return true;
}

void LocalPlayerBehavior::SetServices(LocalPlayerServices* services) {
    FILE_LOCAL::gServices = services;
}

LocalPlayerServices& LocalPlayerBehavior::Services() {
    return FILE_LOCAL::gServices != nullptr ? *FILE_LOCAL::gServices : FILE_LOCAL::gDefaultServices;
}

// The settle time is the present moment, so the first Update can already set kSettled, whereas
// Resume adds a delay. The properties pointer is kept and read in later frames, so it must outlive
// this object.
LocalPlayerBehavior::LocalPlayerBehavior(const ClientAvatarProperties* properties)
    : mSettleTime(FILE_LOCAL::Now()), mProperties(properties) {
    ComputeFallThresholds(properties);
}

// The cast is unchecked: the owner must be a ClientAvatar. Null passes through as null; Update
// tests for it before calling Turn, MoveAvatar and FinishFrame, which dereference the result
// directly.
ClientAvatar* LocalPlayerBehavior::OwnerAvatar() const {
    return static_cast<ClientAvatar*>(mOwner);
}

// 588.6 is 60 * 9.81 and 0.20387359 is 2 / 9.81, so this equals mass * 60 * sqrt(2 * 9.81 *
// height): the speed gained by falling that height, in the same scale OnContactImpulse uses for
// its measured speed. Mass 100 and height 5 give about 59427, a landing at about 9.9. A negative
// height counts as 0.
float LocalPlayerBehavior::FallThreshold(float mass, float height) {
    return mass * 588.6f * std::sqrt(std::max(0.0f, 0.20387359f * height));
}

// With null properties the old thresholds and damages stay, but the impact being measured is still
// discarded. An entry missing from either property array counts as 0, and a height of 0 gives a
// threshold of 0.
void LocalPlayerBehavior::ComputeFallThresholds(const ClientAvatarProperties* properties) {
    if (properties != nullptr) {
        for (size_t i = 0; i < 5; ++i) {
            const float h =
                i < properties->collisionZHeight.size() ? properties->collisionZHeight[i] : 0.0f;
            mThresholds[i] = FallThreshold(properties->avatarMass, h);
            mDamages[i] = i < properties->collisionZHitPoints.size()
                              ? properties->collisionZHitPoints[i]
                              : 0.0f;
        }
    }
    ClearImpact();
}

// Empties the measurements only. The armed and active bits live in mFlags and must be changed by
// the caller to match.
void LocalPlayerBehavior::ClearImpact() {
    mImpactPoint = mImpactVelocity = mImpactImpulse = Vector3d();
    mImpactContacts = 0;
    mImpactSpare = 0;
    mImpactBegun = false;
}

// Starts impact detection afresh: armed, nothing measured, and unsettled, so OnContactImpulse
// ignores contacts until the delay has passed and an Update has set kSettled again.
void LocalPlayerBehavior::Resume() {
    mFlags &= ~(kSuspended | kSettled | kImpactActive);
    mFlags |= kImpactArmed;
    ClearImpact();
    mSettleTime = FILE_LOCAL::Now() + kSettleDelayMs;
}

// Absolute values keep opposing contacts from cancelling: 3 and -3 along one axis add up to 6.
// Update zeroes the sum, so it covers the contacts since then.
void LocalPlayerBehavior::AccumulateContactImpulse(const Vector3d& impulse) {
    mContactSum += Vector3d(std::fabs(impulse.x), std::fabs(impulse.y), std::fabs(impulse.z));
}

// An impact spans several calls. The first strong load moves the state from armed to active and
// records point and velocity, further strong loads add up, and the first weak one ends the impact,
// decides on the report and arms the next.
void LocalPlayerBehavior::OnContactImpulse(const ClientAvatarProperties* properties,
                                           const Vector3d& impulse, const Vector3d& point,
                                           const Vector3d& velocity) {
    if (properties == nullptr || (mFlags & kSuspended) != 0 || (mFlags & kSettled) == 0) {
        return;
    }
    const float g = properties->avatarMass * 9.81f;
    // The load is the impulse scaled by the weight, less what other contacts have already taken.
    // For mass 100 and a lowest height of 5 the bar is 0.3 * 59427, about 17828: an impulse of 20
    // against a sum of 500 gives 19620 - 500 = 19120 and counts, one of 2 gives 1462 and does not.
    // Downward loads count as 0.
    Vector3d d = impulse * g - mContactSum;
    d.z = std::max(0.0f, d.z);
    if (d.z >= 0.3f * mThresholds[0]) {
        if ((mFlags & kImpactArmed) != 0) {
            mFlags &= ~kImpactArmed;
            mFlags |= kImpactActive;
            ClearImpact();
            mImpactPoint = point;
            mImpactVelocity = velocity;
            mImpactBegun = true;
        } else if ((mFlags & kImpactActive) == 0) {
            // Neither armed nor active: strong loads are ignored until Resume arms the detection.
            return;
        }
        mImpactImpulse += d;
        ++mImpactContacts;
        return;
    }
    if ((mFlags & kImpactActive) == 0) {
        return;
    }
    mFlags &= ~kImpactActive;
    mFlags |= kImpactArmed;
    // Judged by the speed at the first contact, not by the summed impulse. With mass 100 a speed
    // of 10 gives 60000 and passes the threshold of 59427, while 8 gives 48000 and goes unreported
    // unless a report is forced.
    const float m =
        std::sqrt(mImpactVelocity.Dot(mImpactVelocity)) * properties->avatarMass * 60.0f;
    if (m >= mThresholds[0] || (mFlags & kForceImpactReport) != 0) {
        ReportFallImpact();
    }
    ClearImpact();
}

// The contact count guards against an impact whose measurements were cleared while its active bit
// was still set, as ComputeFallThresholds can do.
void LocalPlayerBehavior::ReportFallImpact() {
    ClientAvatar* avatar = OwnerAvatar();
    if (avatar == nullptr || mImpactContacts == 0) {
        return;
    }
    // A forced report reaches the server without touching the damage indicator.
    if ((mFlags & kForceImpactReport) == 0) {
        SessionFace* game = avatar->Session();
        if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
            hud->combat->UpdateDamageIndicator();
        }
    }
    Services().SendFallImpact(*avatar, mImpactVelocity);
    // The force lasts for one report. The early return above leaves it set for the next impact.
    mFlags &= ~kForceImpactReport;
}

// Scales all three components alike, so the direction is kept: at twice the limit each one is
// halved.
Vector3d LocalPlayerBehavior::CapVelocity(const Vector3d& velocity) {
    const float length = std::sqrt(velocity.Dot(velocity));
    if (length > kMaxSpeed) {
        return velocity * (kMaxSpeed / length);
    }
    return velocity;
}

// Falls from maximum at walking speed to minimum at running speed along a cubic, so most of the
// turning ability is lost soon after walking speed. With walk 2 and run 6, a speed of 4 gives s =
// 0.5 and keeps only 0.125 of the span above minimum. Equal walk and run speeds never reach the
// division.
float LocalPlayerBehavior::HeavyTurnFactor(float v, float walk, float run, float minimum,
                                           float maximum) {
    if (v >= run) {
        return minimum;
    }
    if (v <= walk || run == walk) {
        return maximum;
    }
    const float s = (v - run) / (walk - run);
    return minimum + s * s * s * (maximum - minimum);
}

// Takes over the message's place and directions on the shared Avatar: the body receives a heading
// only, the view a pitch and a yaw, and both rolls are zeroed.
void LocalPlayerBehavior::ProcessStatePacket(const PlayerStateMessage& message) {
    ClientAvatar* avatar = OwnerAvatar();
    if (avatar == nullptr) {
        return;
    }
    ::Avatar& shared = *avatar->GetAvatar();
    shared.SetPosition(Vector3d(message.mPosition[0], message.mPosition[1], message.mPosition[2]));
    shared.SetOrientation(0, 0, static_cast<int32_t>(message.mHeading));
    shared.SetViewOrientation(0, static_cast<int32_t>(message.mViewPitch),
                              static_cast<int32_t>(message.mViewYaw));
}

// Changes view and bodyYaw in place and leaves the limits to Update. Yaw normally goes into the
// view, from which Update passes it on to the body; a soldier in exosuit type 2 turns his body
// directly unless he is anchored.
void LocalPlayerBehavior::Turn(float dt, std::array<int32_t, 3>& view, int32_t& bodyYaw) {
    ClientAvatar& avatar = *OwnerAvatar();
    const ::Avatar& shared = *avatar.GetAvatar();
    const int32_t turnRate = mProperties != nullptr ? mProperties->turnRate : 120;
    const bool heavy = shared.GetExosuitType() == 2;
    const bool yawToView = heavy ? shared.TestAvatarFlag(::Avatar::kAnchored) : true;
    int32_t& yawTarget = yawToView ? view[2] : bodyYaw;
    int32_t yawChange = 0;
    int32_t pitchChange = 0;
    if (avatar.TestClientStateBit(ClientAvatar::kControlTurnLeft) ||
        avatar.TestClientStateBit(ClientAvatar::kControlTurnRight)) {
        // Left adds and right subtracts; with both held, left wins. A rate of 120 over 0.25 s is
        // 30 units, where 16384 units make a full circle.
        int32_t delta = objmath::Truncate(static_cast<float>(turnRate) * dt);
        if (!avatar.TestClientStateBit(ClientAvatar::kControlTurnLeft)) {
            delta = -delta;
        }
        yawTarget += delta;
        yawChange += delta;
    }
    if (avatar.TestClientStateBit(ClientAvatar::kControlMouseLook) ||
        (mFlags & kForceMouseLook) != 0) {
        LocalPlayerServices& services = Services();
        const float scale = services.GetMouseScale() * 3.3333f;
        const float yawIn = scale * mMouseYaw;
        const float pitchIn = scale * mMousePitch;
        int32_t y = objmath::Truncate(yawIn);
        int32_t p = objmath::Truncate(pitchIn);
        const ClientArmorProperties* armor = avatar.Condition().GetArmorRecord();
        // Must come before the other branches: it adjusts y and p in place, and true means that no
        // further axis turn may be added.
        const bool seatTurned = SeatedAxisTurn(dt, y, p);
        if (seatTurned) {
            // The seat decided the axis turn.
        } else if (heavy && armor != nullptr && avatar.GetContainerObject() == nullptr) {
            Vector3d v;
            avatar.GetVelocityVector(v);
            // On a zip line the ride's speed is not the soldier's own, so he turns as if standing
            // still.
            const float speed =
                shared.GetZipLinePath() != -1 ? 0.0f : std::sqrt(v.x * v.x + v.y * v.y);
            const float walk = shared.GetWalkSpeed();
            const float run = shared.GetRunSpeed();
            const float turnFactor =
                HeavyTurnFactor(speed, walk, run, armor->minTurnRate, armor->maxTurnRate);
            const float pitchFactor =
                HeavyTurnFactor(speed, walk, run, armor->minPitchRate, armor->maxPitchRate);
            // Starts again from the untruncated mouse input, so mouse and axes are slowed together
            // by the speed factor and rounded once.
            y = objmath::Truncate(
                (yawIn - static_cast<float>(armor->heavyArmorTurnRate) * mTurnAxis * dt) *
                turnFactor);
            p = objmath::Truncate(
                (static_cast<float>(armor->heavyArmorPitchRate) * mPitchAxis * dt + pitchIn) *
                pitchFactor);
            int32_t yawCap =
                objmath::Truncate(static_cast<float>(armor->heavyArmorTurnRateCap) * dt);
            int32_t pitchCap =
                objmath::Truncate(static_cast<float>(armor->heavyArmorPitchRateCap) * dt);
            // Overdrive raises the caps only; the turn asked for stays the same.
            if (armor->TestArmorFlag(ArmorProperties::kHasOverdrive) &&
                shared.TestAvatarFlag(::Avatar::kCapacitorEngaged)) {
                yawCap = objmath::Truncate(armor->overdriveTurnRateMultiplier *
                                           static_cast<float>(yawCap));
                pitchCap = objmath::Truncate(armor->overdrivePitchRateMultiplier *
                                             static_cast<float>(pitchCap));
            }
            // Wrapping first makes the turn a signed one, so the cap holds equally in both
            // directions.
            y = std::clamp(WrapHeading(y), -yawCap, yawCap);
            p = std::clamp(WrapHeading(p), -pitchCap, pitchCap);
        } else {
            const float rate = static_cast<float>(turnRate) * dt;
            const float sensitivity = services.GetMouseSensitivity();
            y -= objmath::Truncate(sensitivity * mTurnAxis * rate);
            p += objmath::Truncate(sensitivity * mPitchAxis * rate);
        }
        if (services.IsMouseFreelook()) {
            view[1] += p;
            if (yawToView) {
                view[2] += y;
            } else {
                bodyYaw += y;
                view[2] = 0;
            }
            pitchChange = p;
        } else {
            // Without freelook the view is held level and straight ahead and the body takes the
            // mouse yaw. The pitch is not applied, so it does not count toward the cone of fire
            // either.
            view[1] = 0;
            view[2] = 0;
            bodyYaw += y;
        }
        yawChange += y;
    }
    // Cleared even when mouse look is off, so movement made meanwhile does not swing the view when
    // it comes on.
    mMouseYaw = mMousePitch = 0.0f;
    // The held weapon's cone of fire widens with the frame's turn.
    if (yawChange != 0 || pitchChange != 0) {
        // Yaw changes are summed with their signs, so opposite key and mouse turns cancel. A yaw
        // of 30 and a pitch of 40 count as a turn of 50.
        const float y = static_cast<float>(yawChange);
        const float p = static_cast<float>(pitchChange);
        avatar.GetAvatar()->AddTurnAmount(std::sqrt(y * y + p * p));
    }
}

// Returns whether the seat settled the axis turn. False, for a soldier on foot or in a container
// of another type, leaves y and p untouched for Turn to handle.
bool LocalPlayerBehavior::SeatedAxisTurn(float dt, int32_t& y, int32_t& p) {
    ClientAvatar& avatar = *OwnerAvatar();
    ClientGameObject* container = avatar.GetContainerObject();
    if (container == nullptr || container->GetGameObject()->GetTypeId() != 80) {
        return false;
    }
    const LocalPlayerServices::SeatTurn seat = Services().GetSeatTurn(*container, avatar);
    // Settled without a change: the axes do nothing here, while the mouse part already in y and p
    // still turns the view.
    if (seat.records == 1 && !seat.hasMount) {
        return true;
    }
    const int32_t turnRate = mProperties != nullptr ? mProperties->turnRate : 120;
    const float r = static_cast<float>(seat.records == 1 ? seat.rate : turnRate) * dt;
    y -= objmath::Truncate(r * mTurnAxis);
    p += objmath::Truncate(r * mPitchAxis);
    if (seat.records == 1 && seat.clamp) {
        // The clamp holds mouse and axes together to the mount's rate: at r = 100, full axis and a
        // mouse yaw of -30 ask for -130 and get -100. The absolute value keeps the bounds in order
        // for a negative rate.
        const int32_t cap = std::abs(objmath::Truncate(r));
        y = std::clamp(y, -cap, cap);
        p = std::clamp(p, -cap, cap);
    }
    return true;
}

// Works from the headings passed in, because the shared Avatar still holds last frame's until
// FinishFrame.
void LocalPlayerBehavior::MoveAvatar(float dt, int32_t bodyYaw,
                                     const std::array<int32_t, 3>& view) {
    ClientAvatar& avatar = *OwnerAvatar();
    ::Avatar& shared = *avatar.GetAvatar();
    avatar.Body().UpdateMoveFromInput(dt);
    if (shared.GetZipLinePath() != -1) {
        // The ride; at the line's end the soldier asks to be let off there.
        if (avatar.Motion().MoveAlongZipLine(dt)) {
            // This can be asked on every frame spent at the end; RequestZipLine ignores repeats
            // while its request guard is running.
            avatar.RequestZipLine(false);
        }
        return;
    }
    // The direction has unit length, so the speed scale alone decides how fast he goes.
    const size_t h = static_cast<size_t>(MaskHeading(bodyYaw + avatar.Body().GetMoveAngle()));
    Vector3d direction(gCosTable[h], gSinTable[h], 0.0f);
    float speed = avatar.Body().GetMoveSpeed();
    const ClientArmorProperties* armor = avatar.Condition().GetArmorRecord();
    if (avatar.GetFlags().Test(ClientObjectFlags::kRemoteDriven)) {
        // Flying: the keys' direction turned by the view, so looking up
        // climbs; any movement goes at the motion step's top speed.
        direction =
            FILE_LOCAL::FlyingDirection(bodyYaw + view[2], view[1], avatar.Body().GetMoveAngle());
        // Without this test an idle flyer would be sent off at the top speed.
        if (std::fabs(speed) > 0.01f) {
            speed = ClientGameObject::GetMotionSpeedLimit();
        }
    } else if (avatar.Motion().GetWaterDepth() > 0.01f && armor != nullptr &&
               armor->waterMaxDragDepth != 0.0f) {
        // Speed falls linearly with depth down to the share in keep, reached at a depth of
        // waterMaxDragDepth / 1.6. With keep 0.4 and a drag depth of 1.6, a depth of 0.5 gives 1 -
        // 0.6 * 0.5 = 0.7, and 1.0 or deeper gives 0.4. The nonzero test above protects the
        // division.
        const float keep = armor->waterMaxSpeedPercentage;
        const float factor =
            std::max(keep, 1.0f - (1.0f - keep) * std::fabs(1.6f * avatar.Motion().GetWaterDepth() /
                                                            armor->waterMaxDragDepth));
        speed *= factor;
    }
    avatar.GetMotion().SetSpeedScale(speed);
    avatar.MoveAlong(direction, 1.0f);
    // Comes after the scale was set from the input, so that the halt wins; the motion step itself
    // still runs.
    if (avatar.TestClientStateBit(ClientAvatar::kControlHalt)) {
        avatar.GetMotion().SetSpeedScale(0.0f);
    }
    avatar.StepMotion(MotionStep{dt, shared.GetSpeedMultiplier(), 0.01f});
}

// Returns false without an owner or while the soldier is destroyed, and true after a full frame,
// seated or on foot.
bool LocalPlayerBehavior::Update(float dt) {
    ClientAvatar* avatar = OwnerAvatar();
    if (avatar == nullptr) {
        return false;
    }
    // The death's colour fade runs on while the player lies dead.
    avatar->Condition().UpdateDeathFade();
    ::Avatar& shared = *avatar->GetAvatar();
    ClientGameObject* container = avatar->GetContainerObject();
    Physics_C* physics = avatar->GetPhysics();
    // The player's own hidden meshes (first-person view) still animate.
    if (!avatar->GetFlags().Test(ClientObjectFlags::kVisible) &&
        !avatar->GetFlags().Test(ClientObjectFlags::kAutoTargetTouched)) {
        avatar->AdvanceAnimation(dt);
    }
    if (physics != nullptr) {
        physics->ConstrainOrientation(1.0f, 1.0f, 1.0f);
        Vector3d v;
        physics->GetVelocityVector(v);
        const Vector3d capped = CapVelocity(v);
        if (capped.x != v.x || capped.y != v.y || capped.z != v.z) {
            physics->SetVelocityVector(capped);
        }
    }
    if ((mFlags & kSettled) == 0 && FILE_LOCAL::Now() >= mSettleTime) {
        mFlags |= kSettled;
    }
    // Has to be zeroed on every frame, or old contacts would go on lowering the load that
    // OnContactImpulse measures.
    mContactSum = Vector3d();
    if (shared.IsDestroyed()) {
        // The dead look nowhere: the mouse's movement meanwhile is dropped,
        // not kept for the first frame back.
        mMouseYaw = mMousePitch = 0.0f;
        avatar->GetMotion().SetSpeedScale(0.0f);
        avatar->StepMotion(MotionStep{dt, shared.GetSpeedMultiplier(), 0.01f});
        return false;
    }
    KeepFullDetail(container);
    std::array<int32_t, 3> view = shared.GetViewOrientation();
    int32_t bodyYaw = shared.GetOrientation()[2];
    Turn(dt, view, bodyYaw);

    if (container != nullptr) {
        std::array<int32_t, 4> limits{};
        if (Services().GetSeatViewLimits(*container, *avatar, limits)) {
            // The seat's yaw is measured either way from ahead: a yaw just
            // right of it (16000, say) is a small negative turn, not a
            // left one past the limit.
            view[1] = std::clamp(WrapHeading(view[1]), -limits[0], limits[1]);
            view[2] = std::clamp(WrapHeading(view[2]), -limits[3], limits[2]);
        }
        FinishFrame(dt, true, bodyYaw, view);
        return true;
    }
    const ClientArmorProperties* armor = avatar->Condition().GetArmorRecord();
    const int32_t upLimit = armor != nullptr ? armor->viewUpLimit : kMaxViewPitch;
    // Negative pitch looks up, so the armor's limit bounds that side and kMaxViewPitch the other.
    view[1] = std::max(-upLimit, std::min(view[1], kMaxViewPitch));
    const int32_t animation = avatar->Body().GetBaseAnimation();
    if (FILE_LOCAL::IsStandingAnimation(animation)) {
        // Only the yaw beyond the limit goes to the body, so the aim, body plus view, stays where
        // it was: a view of 3000 against 2731 turns the body by 269 and leaves the view at 2731.
        const int32_t limit = shared.GetExosuitType() == 2 ? 2048 : 2731;
        view[2] = WrapHeading(view[2]);
        if (view[2] > limit) {
            bodyYaw = MaskHeading(bodyYaw + view[2] - limit);
            view[2] = limit;
        } else if (view[2] < -limit) {
            bodyYaw = MaskHeading(bodyYaw + view[2] + limit);
            view[2] = -limit;
        }
    } else if (animation == 284) {
        // Here the excess is dropped instead of being passed on, so the body keeps its heading.
        view[2] = std::clamp(WrapHeading(view[2]), -2731, 2731);
    } else {
        // In other animations the body takes over the whole view yaw and faces where the player
        // looks.
        bodyYaw = MaskHeading(bodyYaw + view[2]);
        view[2] = 0;
    }

    // Eye height: lower while crouched or anchored, back up standing.
    if (mProperties != nullptr) {
        float target = 0.0f;
        bool hasTarget = false;
        if (shared.TestAvatarFlag(::Avatar::kCrouched)) {
            target = mProperties->crouchViewHeight - mProperties->standViewHeight;
            hasTarget = true;
        } else if (shared.TestAvatarFlag(::Avatar::kAnchored) ||
                   shared.TestAvatarFlag(::Avatar::kAnchoring)) {
            target = mProperties->anchoredViewHeight - mProperties->standViewHeight;
            hasTarget = true;
        }
        // Going down from 0 takes 0.4 s whatever the target: for -0.8 a step of 0.1 s lowers the
        // eyes by 0.2. Coming back up runs at 1 unit per second, so the same height takes 0.8 s.
        // The max and min stop either move from overshooting, and an offset already below the
        // target is left alone.
        float offset = avatar->Motion().GetViewHeightOffset();
        if (hasTarget) {
            if (offset > target) {
                offset = std::max(target, offset + dt * target / 0.4f);
            }
        } else if (offset < 0.0f) {
            offset = std::min(0.0f, offset + dt);
        }
        avatar->Motion().SetViewHeightOffset(offset);
    }

    Vector3d position = shared.GetPosition();
    if (physics != nullptr) {
        physics->GetPosition(position);
    }
    // A negative last x counts as having no earlier position. The distance is level only (3 and 4
    // make 5, height ignored) and covers the previous frame's movement, as MoveAvatar runs
    // afterwards.
    if (!shared.TestFlag(GameObject::kFlagStale) && mLastPosition.x >= 0.0f) {
        const float dx = position.x - mLastPosition.x;
        const float dy = position.y - mLastPosition.y;
        avatar->Motion().AddOdometer(std::sqrt(dx * dx + dy * dy));
    }
    // Stored even when the distance was skipped, so a jump made while stale is not added on the
    // next frame.
    mLastPosition = position;
    MoveAvatar(dt, bodyYaw, view);
    FinishFrame(dt, false, bodyYaw, view);
    return true;
}

void LocalPlayerBehavior::KeepFullDetail(ClientGameObject* container) {
    engine3d::Engine3d* engine = mOwner != nullptr ? mOwner->Engine() : nullptr;
    if (engine == nullptr) {
        return;
    }
    // A model counts as drawn above 1 percent detail.
    auto firstUndrawn = [engine](const ClientGameObject& object) {
        return object.GetMeshSequenceCount() > 0 && !object.GetMeshSequence(0).IsNull() &&
               engine->GetCurrentLOD(object.GetMeshSequence(0)) <= 1;
    };
    // The container takes full detail unless it is undrawn and its children are at base detail; in
    // that case the soldier himself is considered. An object without a mesh sequence does not
    // count as undrawn.
    if (container != nullptr &&
        !(firstUndrawn(*container) && container->AreChildrenAtBaseDetail())) {
        container->SetFullDetail(true);
        return;
    }
    ClientAvatar& avatar = *OwnerAvatar();
    if (!firstUndrawn(avatar)) {
        avatar.SetFullDetail(true);
    }
}

// The one place where an Update writes the headings back. While auto-targeting or an orientation
// hold is on, this frame's turn is discarded; in a seat the view is written and the body's heading
// left alone.
void LocalPlayerBehavior::FinishFrame(float dt, bool seated, int32_t bodyYaw,
                                      const std::array<int32_t, 3>& view) {
    ClientAvatar& avatar = *OwnerAvatar();
    ::Avatar& shared = *avatar.GetAvatar();
    if (!shared.IsAutoTargeting() &&
        !avatar.TestClientStateBit(ClientAvatar::kControlOrientationHold)) {
        if (!seated) {
            shared.SetOrientation(0, 0, bodyYaw);
        }
        shared.SetViewOrientation(view[0], view[1], view[2]);
    }
    if (avatar.TestClientStateBit(ClientAvatar::kControlHalt)) {
        // Cleared after MoveAvatar has read the input, so a halt leaves none of these six move
        // bits behind for later readers.
        avatar.Body().SetMoveFlags(avatar.Body().GetMoveFlags() & ~0x3Fu);
    }
    // Sampled once before the breath update, so the breath and the grief timer below work from the
    // same answer.
    const bool alive = shared.GetHealth() > 0.01f;
    if (const Armor* armor = shared.GetArmor()) {
        avatar.UpdateBreath(dt, armor->GetWaterUnderwaterlifespan(),
                            armor->GetWaterUnderwaterlifespanrecovery(), alive);
    }
    // A scoped rifle zooms itself; so does any weapon unless the zoom implant
    // is usable, which zooms the avatar instead.
    ClientInventoryObject* weapon = avatar.GetActiveSeatWeapon();
    // A weapon worked from the seat takes precedence over the one in hand.
    if (weapon == nullptr) {
        weapon = avatar.GetHeldWeapon();
    }
    const auto* sharedWeapon =
        weapon != nullptr ? As<const Weapon>(weapon->GetGameObject()) : nullptr;
    uint32_t slot = 0;
    // Both alternatives require a weapon, so the branch may use it without a test; empty hands
    // fall through to the avatar's zoom. The slot is filled by the call but only its yes or no
    // matters here.
    if ((sharedWeapon != nullptr && sharedWeapon->IsOICW()) ||
        (weapon != nullptr && !shared.FindUsableImplant(6, slot))) {
        weapon->SetSmoothZoom(avatar.TestClientStateBit(ClientAvatar::kControlZoom));
        weapon->UpdateZoom();
    } else {
        avatar.Arms().UpdateZoom();
    }
    if (alive) {
        SessionFace* game = avatar.Session();
        if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
            hud->player->SetGriefTime(static_cast<int32_t>(shared.GetGriefTimeRemaining()));
        }
    }
}
