// How an aircraft answers the physics and its weapons: which contacts with
// fixed models it keeps (barriers, gates, buildings, shields, tank traps),
// whether a weapon's attitude limits let it fire, the bomb view of an
// aircraft without afterburners, and the spray it throws low over water.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/buildings/ClientForceDome.h"
#include "knclient/objects/buildings/ClientWarpgate.h"
#include "knclient/objects/terminals/ClientShieldGenerator.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/properties/ClientWeaponFireMode.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {
// Least time in milliseconds between two barrier messages. A message at 10000 moves the limit to
// 11500, and contacts up to 11499 pass without text.
constexpr uint32_t kBarrierMessageMs = 1500;
constexpr float kSearchRadius = 100.0f;
constexpr uint32_t kWaterSprayChannel = 1024;
constexpr float kSprayFade = 0.2f;

// Folds an angle of 16384 units a turn into -8192 to 8191, so that its size can be compared with a
// limit. 16000 becomes 24192, is masked to 7808 and comes out as -384, a small tilt the other way.
// Exactly half a turn, 8192, comes out as -8192.
int32_t Folded(int32_t angle) {
    return ((angle + 8192) & 0x3FFF) - 8192;
}

constexpr float kGravity = 9.81f;
// Pitch or roll beyond this (about 120 degrees) tilts the aircraft.
constexpr int32_t kTiltedAngle = 5460;
// Only impacts faster than this (m/s) count.
constexpr float kImpactSpeed = 2.2f;
// Velocities and impulses within this of 0 take no part in the softening.
constexpr float kSofteningFloor = 0.01f;
constexpr float kThrustSoftening = 0.7f;

// Finds the closest object of a kind in one of two ways: with a name the search is by that name
// and kSearchRadius plays no part, without one it is limited to kSearchRadius. Callers must expect
// null, which also comes back when the object has no manager.
GameObject* Nearest(const GameObject& from, ObjectClassId::Value kind, const char* name = nullptr) {
    GameObjectManager* objects = from.GetManager();
    if (objects == nullptr) {
        return nullptr;
    }
    if (name != nullptr) {
        return objects->FindNearestObject(from.GetPosition(), static_cast<uint32_t>(kind),
                                          InternName(name));
    }
    return objects->FindNearestObject(from.GetPosition(), static_cast<uint32_t>(kind),
                                      kSearchRadius);
}
}  // namespace FILE_LOCAL
}  // namespace

// The filter answers false where, for example, another empire's raised shield keeps the aircraft
// out. This call turns the answer round, so true here means that the contact stands. No object is
// passed on, which leaves the filter to look for the nearest fitting one itself.
bool ClientFlightVehicle::OnStaticContact(const Vector3d& position, int32_t kind,
                                          float penetration) {
    (void)position, (void)penetration;
    return !FilterPhysicsContact(kind, nullptr);
}

// Decides by the kind of the model touched, and for several kinds by the state and empire of the
// object behind it. When other is null these cases search near the aircraft, so the object judged
// is the closest of its kind, not one the physics has named.
bool ClientFlightVehicle::FilterPhysicsContact(int32_t kind, GameObject* other) {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    SessionFace* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const Vehicle* vehicle = GetVehicle();
    GameObject* driver = vehicle != nullptr ? vehicle->GetDriver() : nullptr;
    // An aircraft driven by anyone but the local player skips the table and gets true for each
    // kind. Kind 11 still goes through CheckForceDome for its side effects, since the local player
    // may be riding along; called with true, that method returns true on every path. An aircraft
    // without a driver goes on to the table.
    if (driver != nullptr && driver != player) {
        return kind == 11 ? CheckForceDome(true) : true;
    }
    const auto sameEmpire = [&](const GameObject* object) {
        return object != nullptr && object->GetEmpire() == shared.GetEmpire();
    };
    switch (kind) {
        case 1:
        case 12:
        case 14:
        case 15:
        case 16:
        case 17:
        case 25:
        case 27:
        case 28:
            return false;
        case 5: {
            StartSettleTimer(true);
            GameObject* gate = other != nullptr ? other : Nearest(shared, ObjectClassId::Warpgate);
            const auto* client = As<const ClientWarpgate>(Of(gate));
            return client != nullptr && client->IsBlocked();
        }
        case 6:
            StartSettleTimer(true);
            return true;
        case 19:
        case 24:
            return true;
        case 11:
            return CheckForceDome(true);
        case 9: {
            const auto* building =
                As<const Building>(other != nullptr ? other : FindNearestBuilding());
            if (building == nullptr) {
                return false;
            }
            // Counted before the pass is looked at, so an aircraft that is already allowed through
            // still registers its contact. UpdateImpactTracking drops kBarrierPassed as soon as it
            // finds this count at 0, which would end the pass halfway through the barrier.
            ++mBarrierContactCount;
            if (mStateBits.Test(kBarrierPassed)) {
                return true;
            }
            // Only a building that keeps vehicles out stops another empire's;
            // one of empire 3 belongs to no empire and stops none.
            const int32_t empire = building->GetEmpire();
            return (building->GetBuildingFlags() & Building::kBarrierBit) == 0 || empire == 3 ||
                   empire == shared.GetEmpire();
        }
        case 10:
            mForbiddenContactInStep = true;
            // The pending flag holds back further reports while it stays set, however many
            // contacts follow. It is set even if there is no session to send to. The player must
            // sit directly in this aircraft; riding in a vehicle it carries does not count here.
            if (player != nullptr && player->GetParent() == &shared &&
                !mVehicleFlags.Test(kInvalidTerrainPending)) {
                if (KorvaneComm* comm = WorldSession()) {
                    const Vector3d& at = shared.GetPosition();
                    const float place[3] = {at.x, at.y, at.z};
                    comm->SendInvalidTerrain(player->GetGuid(), shared.GetGuid(), 1, place);
                }
                mVehicleFlags.Set(kInvalidTerrainPending);
            }
            return false;
        case 13:
            StrikeForceDome();
            return false;
        case 18: {
            GameObject* shield = other != nullptr ? other
                                                  : Nearest(shared, ObjectClassId::ShieldGenerator,
                                                            "deployable_shield_generator");
            // Only a raised shield keeps out other empires' aircraft.
            const auto* client = As<const ClientShieldGenerator>(Of(shield));
            // True if no shield generator is found, if it has no barrier up, or if it belongs to
            // the aircraft's own empire.
            return client == nullptr || client->GetBarrier() == nullptr || sameEmpire(shield);
        }
        case 26: {
            GameObject* traps =
                other != nullptr ? other : Nearest(shared, ObjectClassId::Vehicle, "tank_traps");
            return sameEmpire(traps);
        }
        default: {
            // Without a clock the time counts as 0. The limit moves on even when no text is shown
            // because the local player is not the driver; the contact gets false in either case.
            const GameClock* clock = GameClock::Get();
            const uint32_t now = clock != nullptr ? clock->now : 0;
            if (now >= mBarrierMessageMs) {
                mBarrierMessageMs = now + kBarrierMessageMs;
                if (driver != nullptr && driver == player) {
                    ShowCenterMessage("@CannotCrossBarrierWithoutPermission");
                }
            }
            return false;
        }
    }
}

// The argument is the answer for cases in which the dome has no say: the local player is not
// aboard, no dome lies within the search radius, or a hostile dome is down. The root parent is
// compared, so a player inside a vehicle carried by this aircraft counts as aboard.
bool ClientFlightVehicle::CheckForceDome(bool kept) {
    GameObject& shared = *GetGameObject();
    SessionFace* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (player == nullptr || player->GetRootParent() != &shared) {
        return kept;
    }
    GameObject* dome = FILE_LOCAL::Nearest(shared, ObjectClassId::ForceDome);
    const auto* client = As<const ClientForceDome>(Of(dome));
    if (client == nullptr) {
        return kept;
    }
    // A push outward leaves kEventDomePush pending for 1 second. While it is pending this branch
    // is taken, so contacts that arrive just after the warp do not warp the aircraft again.
    if (!client->IsUp() || HasPendingEvent(kEventDomePush)) {
        if (client->IsHostile()) {
            return kept;
        }
        // Inside a friendly dome no shot leaves the aircraft.
        if (auto* avatar = As<ClientAvatar>(Of(player))) {
            avatar->SetFireLockout();
        }
        return true;
    }
    // Out to the shell along the line from the dome's centre; an aircraft
    // at the centre itself has no way out to take and stays.
    const Vector3d& centre = dome->GetPosition();
    // With the centre at (0, 0, 0), a radius of 200 and the aircraft at (30, 40, 0), the length is
    // 50, the direction (0.6, 0.8, 0) and the target (120, 160, 0).
    Vector3d away = shared.GetPosition() - centre;
    const float length = away.Length();
    away = length > 0.0f ? away * (1.0f / length) : Vector3d();
    const Vector3d out = centre + away * dome->GetRadius();
    if (Physics_C* physics = GetPhysics()) {
        physics->WarpToPosition(out, false);
    }
    // The object's own position is written as well as the one in the physics, and it is the only
    // move made when there is no physics.
    shared.SetPosition(out);
    StartTimedEvent(kEventDomePush, 1.0f);
    return true;
}

// Takes by off v, but only where v and against have opposite signs and both are clearly not 0. The
// result stops at 0 and does not change sign: v 5 against -2 with by 2 gives 3, and v 1 with the
// same gives 0. The amount by must not be negative, which is why callers pass absolute values.
float ClientFlightVehicle::SoftenImpulse(float v, float against, float by) {
    using FILE_LOCAL::kSofteningFloor;
    if (std::fabs(v) <= kSofteningFloor || std::fabs(against) <= kSofteningFloor ||
        (v > 0.0f) == (against > 0.0f)) {
        return v;
    }
    return v > 0.0f ? std::max(0.0f, v - by) : std::min(0.0f, v + by);
}

void ClientFlightVehicle::UpdateImpactTracking(float dt) {
    (void)dt;
    using namespace FILE_LOCAL;
    // The pass through a barrier has to end in frames without an impact too, so this early exit
    // repeats the check made at the end of the method.
    if (!mImpacts.BeginImpactFrame()) {
        if (mBarrierContactCount == 0) {
            mStateBits.Clear(kBarrierPassed);
        }
        return;
    }
    const GameObject& shared = *GetGameObject();
    const float weight = GetVehicleMass() * kGravity;
    const std::array<int32_t, 3>& angles = shared.GetOrientation();
    // Being at or above the maximum height counts as tilted as well, whatever the attitude. The
    // angles are folded first, or a slight tilt stored as 16000 would exceed the limit.
    const bool tilted =
        std::abs(Folded(angles[0])) > kTiltedAngle || std::abs(Folded(angles[1])) > kTiltedAngle ||
        (mProperties != nullptr && shared.GetPosition().z >= mProperties->maxHeight);
    const Vector3d n = GetContactNormal();
    // Takes the weight off along the contact normal. With a mass of 1000 the weight is 9810; on
    // level ground an impulse sum of 12000 upward leaves 2190. Landed or landing sets that to 0,
    // kFlying takes off another 9810 and ends at 0 after the clamp below, and other states keep
    // the 2190.
    Vector3d w = mImpacts.GetWorldImpulseSum() - n * weight;
    const int32_t status = GetFlightStateCode();
    if (status == kLanded || status == kLanding) {
        // Setting down and standing: what the ground carries is no blow.
        w.z = 0.0f;
    } else if (status == kFlying) {
        // In flight nothing carries the weight: the pull of gravity (down)
        // is part of every blow.
        w.z -= weight;
    }
    // A downward rest is dropped before the softening, so the z step below acts only on an upward
    // blow met by downward thrust.
    w.z = std::max(w.z, 0.0f);
    // Blows against the way the aircraft slides or thrusts are softened by
    // that motion: the flight model's own push is no impact.
    w.x = SoftenImpulse(w.x, mLateralVelocityX, std::fabs(mLateralVelocityX));
    w.y = SoftenImpulse(w.y, mLateralVelocityY, std::fabs(mLateralVelocityY));
    // The thrust is applied to what the sliding motion has left over. A w.x of 10 against a
    // lateral velocity of -3 becomes 7, and against a thrust of -5 it then loses 3.5 and ends at
    // 3.5.
    w.x = SoftenImpulse(w.x, mThrust.x, kThrustSoftening * std::fabs(mThrust.x));
    w.y = SoftenImpulse(w.y, mThrust.y, kThrustSoftening * std::fabs(mThrust.y));
    w.z = SoftenImpulse(w.z, mThrust.z, kThrustSoftening * std::fabs(mThrust.z));
    // Too slow: no blow this frame (an impact under way ends here).
    mImpacts.TrackImpact(w, tilted, shared.GetVelocity().Length() > kImpactSpeed);
    if (mBarrierContactCount == 0) {
        mStateBits.Clear(kBarrierPassed);
    }
}

// Tests pitch, yaw rate and height in turn, and the first limit broken refuses the shot. A weapon
// without a mode, or whose mode does not ask for the parent's permission, may fire in any
// attitude.
bool ClientFlightVehicle::CheckWeaponArc(const ClientWeapon& weapon) const {
    const ClientWeaponFireMode* mode = weapon.ClientMode();
    if (mode == nullptr || !mode->HasFlag(ClientWeaponFireMode::kRequiresParentPermissionToFire)) {
        return true;
    }
    const GameObject& shared = *GetGameObject();
    // Stored angles wrap, so a nose 100 units to one side may arrive as 16284. Folding gives -100,
    // and the limit then works alike in both directions.
    const int32_t pitch = FILE_LOCAL::Folded(shared.GetOrientation()[1]);
    if (std::abs(pitch) > mode->parentPitchRestriction) {
        return false;
    }
    // The pilot's yaw input; a remote aircraft's arrives as its steering.
    const float input = IsControlledLocally() ? mYawInput : GetSteerInput();
    const float yawSpeed = mProperties != nullptr ? mProperties->maxYawSpeed : 0.0f;
    // Compares the turn asked for, not a measured one: an input of 0.5 at a maximum yaw speed of
    // 60 degrees counts as 30 degrees' worth of angle units. Without properties the rate is 0,
    // which passes any limit that is not negative.
    const int32_t yawRate = static_cast<int32_t>(std::lround(input * yawSpeed * kUnitsPerDegree));
    if (std::abs(yawRate) > mode->parentYawRestriction) {
        return false;
    }
    const Vector3d& at = shared.GetPosition();
    // GetGroundHeight is not a const member, hence the cast. The limit is a minimum: a height
    // equal to it still passes.
    const float height = at.z - const_cast<ClientFlightVehicle*>(this)->GetGroundHeight(at, true);
    return height >= mode->parentHeightRestriction;
}

// Serves two callers. HandleKeyInput passes the key maps, and the afterburner key toggles the
// view; HandleControlAction passes null, and the third person action can then only close it. An
// aircraft with afterburners needs that key for itself and returns at once, as does one without a
// free camera bone.
void ClientFlightVehicle::HandleBombCamera(const DriveKeys* keys, int32_t action) {
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* shared =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if ((shared != nullptr && shared->TestVehicleFlag(VehicleProperties::kFlightHasAfterburners)) ||
        mFreeCameraBone < 0) {
        return;
    }
    SessionFace* game = Session();
    CameraManager* camera = game != nullptr ? game->GetCameraManager() : nullptr;
    if (keys != nullptr) {
        // Acts on the change from up to down. Without the look at the previous state, holding the
        // key would flip the view in every frame.
        if (action != kActionAfterburner || !keys->IsActionActive(kActionAfterburner) ||
            keys->WasActionActive(kActionAfterburner)) {
            return;
        }
        // Checked before the toggle, so on the ground the key neither opens nor closes the view;
        // the third person action still closes it.
        if (GetFlightStateCode() == kLanded) {
            ShowChatLine("@CannotUseBombCameraOnGround");
            return;
        }
        const bool on = !mVehicleFlags.Test(kBombCamera);
        mVehicleFlags.Set(kBombCamera, on);
        if (camera != nullptr) {
            camera->SetFixedMode(on);
        }
        return;
    }
    if (action == kActionThirdPerson) {
        mVehicleFlags.Clear(kBombCamera);
        if (camera != nullptr) {
            camera->SetFixedMode(false);
        }
    }
}

// Distance from the tail bone at which the spray is placed, with x the share of top speed and p
// the share at which the fast spray begins. For d 20, p 0.5 and a tail length of 8 it grows from 8
// at rest to 20 at x 0.5, then shrinks to 10 at 0.75 and 0 at full speed. Both formulas give d at
// x equal to p, so the spray does not jump there. Speeds above top count as 1, which keeps the
// distance from turning negative.
float ClientFlightVehicle::SprayOffset(float x, float d, float p, float tailLength) {
    // A spray share of 0 or 1 and beyond would divide by 0: the tail length.
    if (p <= 0.0f || p >= 1.0f) {
        return tailLength;
    }
    if (p < x) {
        return (1.0f - std::min(x, 1.0f)) * d / (1.0f - p);
    }
    return d - (d - tailLength) * (p - x) / p;
}

void ClientFlightVehicle::UpdateWaterSpray(float dt) {
    (void)dt;
    GameObject& shared = *GetGameObject();
    const Vector3d& at = shared.GetPosition();
    WaterMap& water = WaterMap::Get();
    float level = 0.0f;
    bool second = false;
    // Cleared first because the lookup below may find no water, and the flag from an earlier call
    // would otherwise stay set.
    mFlightFlags.Clear(kUnderWater);
    if (water.GetWaterLevel(at, level, second)) {
        mFlightFlags.Set(kUnderWater, level > at.z);
    }
    if (mFlightFlags.Test(kUnderWater) && IsControlledLocally()) {
        UpdateWaterState(level);
    }
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    // -1 means not looked up yet, and 0 that there is no usable bone. A failed search is stored as
    // 0, so it is not repeated in each call.
    if (mTailBone == -1) {
        const int32_t bone = mProperties != nullptr ? BoneOf(mProperties->waterEffectTailBone) : -1;
        mTailBone = std::max(bone, 0);
        Vector3d tail;
        if (mTailBone > 0 && engine != nullptr && engine->GetBonePos(mesh, mTailBone, tail)) {
            Vector3d root = at;
            (void)engine->GetBonePos(mesh, 0, root);
            mTailLength = (tail - root).Length();
        }
    }
    // Leaves only after the water flag has been settled, so an aircraft without spray effects
    // still gets kUnderWater, which the afterburner key checks.
    if (mVehicleEffects == nullptr || mVehicleEffects->GetPackage().IsNull() ||
        mProperties == nullptr || mTailBone <= 0 || engine == nullptr) {
        return;
    }
    using FILE_LOCAL::kSprayFade;
    using FILE_LOCAL::kWaterSprayChannel;
    const float top = GetMaxForwardSpeed();
    const float x = top > 0.0f ? mForwardSpeed / top : 0.0f;
    const float p = mProperties->waterEffectSprayPct;
    const bool drawn = TestFlag(Flag::kDrawn) && !shared.TestFlag(GameObject::kFlagDestroyed) &&
                       !mFlightFlags.Test(kWaterDisabled);
    if (drawn) {
        const float o = SprayOffset(x, mProperties->waterEffectTailRootDist, p, mTailLength);
        Vector3d tail = at;
        (void)engine->GetBonePos(mesh, mTailBone, tail);
        // Along the heading, level.
        const int32_t yaw = shared.GetOrientation()[2];
        // The divisor is 16384 / (2 * pi), which turns angle units into radians: a quarter turn of
        // 4096 gives about 1.5708.
        const float heading = static_cast<float>(yaw) / 2607.5945f;
        const Vector3d spray = tail + Vector3d(std::cos(heading), std::sin(heading), 0.0f) * o;
        const int32_t angles[3] = {0, 0, yaw};
        float sprayLevel = 0.0f;
        const float radius = shared.GetRadius();
        // The spray point must lie near the surface. With a radius of 10 it may be less than 10
        // below the water or less than 5 above it; otherwise both effects end further down.
        if (water.GetWaterLevel(spray, sprayLevel, second) && sprayLevel - spray.z < radius &&
            spray.z - sprayLevel < radius * 0.5f) {
            // The same comparison that picks the formula in SprayOffset, so effect and distance
            // change over at the same speed. Each branch ends the other's effect, so the two are
            // not left running together.
            if (p < x) {
                // Fast: the rooster tail thrown up behind the tail.
                if (mRoosterTailEffect.IsNull()) {
                    mRoosterTailEffect = engine->CreateEffect(InternName("rooster_tail"), &spray,
                                                              angles, E3DHandle(), 0, 2);
                }
                (void)engine->SetEffectPosition(mRoosterTailEffect, spray);
                (void)engine->SetEffectOrientation(mRoosterTailEffect, angles);
                mVehicleEffects->StopEffectVariant(kWaterSprayChannel, 0, kSprayFade);
                return;
            }
            // Slow: the surface spray where the tail would throw it.
            mVehicleEffects->StartEffectVariant(kWaterSprayChannel, 0, kSprayFade);
            mVehicleEffects->PlaceEffect(kWaterSprayChannel, spray, angles, 0);
            EndRoosterTail();
            return;
        }
    }
    // Reached when the aircraft is not drawn, is destroyed or has no water close to the spray
    // point.
    EndRoosterTail();
    mVehicleEffects->StopEffectVariant(kWaterSprayChannel, 0, kSprayFade);
}

void ClientFlightVehicle::EndRoosterTail() {
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mRoosterTailEffect.IsNull()) {
        (void)engine->TerminateEffect(mRoosterTailEffect);
    }
    // The handle is cleared even when there is no engine to end the effect. UpdateWaterSpray takes
    // a null handle as the sign to create a new one.
    mRoosterTailEffect = E3DHandle();
}
