// The vehicle in water: the air it has left under water and the HUD's water
// gauge, the drive's speed factor by depth (and the engine failing once the
// air is used up), the per-frame water line, and the wheels' water effects
// (wakes, splash loops, and contacts counting as water while every wheel is
// wet).
#include <algorithm>
#include <array>
#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/OxygenMeter.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleWater.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/ground/ClientWheel.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientWheelProperties.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// An unpowered type without a lifespan of its own still drowns.
constexpr float kUnpoweredLifespan = 3.0f;
// A hover vehicle rides this far above the surface and still counts.
constexpr float kHoverWaterLine = 0.5f;
// Wheel water: moving, fast, and the speed below which wet wheels no
// longer make the contacts water.
constexpr float kMovingSpeed = 1.0f;
// Compared with the absolute forward speed, so reversing counts as well; only the splash asks for
// it.
constexpr float kFastSpeed = 2.5f;
constexpr float kWetContactSpeed = 0.1f;
// A wheel's depth in radii: wet, half-sunk, deep.
constexpr float kWetDepth = 0.25f;
// Depth is measured from the bottom of the wheel, so one radius puts the surface at the hub.
constexpr float kHalfSunkDepth = 1.0f;
// Two radii cover the wheel to its top; beyond that both its wake and its corner's spray stop.
constexpr float kDeepDepth = 2.0f;
constexpr float kWakeStartFade = 0.6f;
constexpr float kWakeStopFade = 1.2f;
constexpr float kSprayStartFade = 0.5f;
constexpr float kSprayStopFade = 0.25f;
// The splash repeats while the nose is this far (angle units) off level.
constexpr int32_t kSplashPitch = 91;
// The pitch limit above is about two degrees, with 16384 units to a turn. This is the least time
// between two splashes while all conditions hold.
constexpr float kSplashInterval = 0.1f;
constexpr int32_t kCorners = 4;

// A missing vehicle gives a null record, so callers have one pointer to test for both cases.
const VehicleProperties* RecordOf(const Vehicle* vehicle) {
    return vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
}

bool ChecksWater(const VehicleProperties* record) {
    return record != nullptr && record->TestVehicleFlag(VehicleProperties::kWaterCheckNecessary);
}

}  // namespace FILE_LOCAL
}  // namespace

VehicleWater::VehicleWater(ClientVehicle& vehicle) : mVehicle(vehicle) {}

// The scale is the share of the full air to start with: 1 fills it and 0 empties it.
void VehicleWater::ResetUnderwaterTimer(float scale, bool underWater) {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const VehicleProperties* record = FILE_LOCAL::RecordOf(vehicle);
    if (record == nullptr) {
        return;
    }
    float lifespan = record->underwaterLifespan;
    // A negative lifespan means the air sets no limit, but without power it is replaced here: at a
    // scale of 0.5 such a vehicle starts with 1.5.
    if (lifespan < 0.0f && !vehicle->IsPowered()) {
        lifespan = FILE_LOCAL::kUnpoweredLifespan;
    }
    mVehicle.mUnderwaterTimeLeft = lifespan * scale;
    // The under water bit has to be set before the gauge is updated, because the gauge reads it to
    // tell using air from recovering it.
    mVehicle.mStateBits.Set(ClientVehicle::kUnderWater, underWater);
    mVehicle.mStateBits.Set(ClientVehicle::kUnderwaterGauge);
    // A step of 0 brings the gauge up to date without letting any time pass.
    UpdateUnderwaterGauge(0.0f, lifespan, record->underwaterLifespanRecovery, true);
}

void VehicleWater::UpdateUnderwaterGauge(float step, float lifespan, float recovery, bool active) {
    SessionFace* game = mVehicle.Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    // The player counts as aboard when his parent object is this very vehicle.
    const bool carriesPlayer = player != nullptr && player->GetParent() == mVehicle.GetGameObject();
    if (!carriesPlayer) {
        // The gauge belongs to the player's own vehicle or soldier: another
        // vehicle's air steps without touching it.
        if (active) {
            (void)OxygenMeter::Step(mVehicle.mUnderwaterTimeLeft, lifespan, recovery,
                                    mVehicle.mStateBits.Test(ClientVehicle::kUnderWater), step);
        }
        return;
    }
    // Without a HUD the display is null, yet the update below still runs, as it is also what steps
    // the air of the player's vehicle.
    OxygenDisplay* display =
        hud != nullptr ? hud->player->GetOxygenDisplay(OxygenOwner::kVehicle) : nullptr;
    OxygenMeter::Update(display, mVehicle.mUnderwaterTimeLeft, lifespan, recovery, active,
                        mVehicle.mStateBits.Test(ClientVehicle::kUnderWater), step, true);
}

// The factor falls from 1 at the surface to the type's floor at its full drag depth. Beyond that
// the result depends on the air left, and the call may shut the vehicle down, so it is not a plain
// query.
float VehicleWater::GetWaterSpeedFactor(const Vector3d& position, bool& underWater, float& depth) {
    underWater = false;
    depth = 0.0f;
    const VehicleProperties* record = FILE_LOCAL::RecordOf(mVehicle.GetVehicle());
    float level = 0.0f;
    bool second = false;
    if (!FILE_LOCAL::ChecksWater(record) ||
        !WaterMap::Get().GetWaterLevel(position, level, second)) {
        return 1.0f;
    }
    // The depth is signed at first. For a position above the water the caller gets the height over
    // the surface here, with the under water answer still false.
    depth = position.z - level;
    if (!(depth < 0.0f)) {
        return 1.0f;
    }
    underWater = true;
    depth = -depth;
    // With a floor of 0.4 and a drag depth of 2, a depth of 1 gives 0.7 and a depth of 2 gives
    // 0.4. A depth of 3 gives 0.1, which is below the floor and so counts as past the full drag
    // depth. For a drag depth of 0 or less, the floor less 1 is below the floor in every case.
    const float floor = record->waterMaxSpeedPercentage;
    // A drag depth of 0 or less: any depth is past it.
    const float factor = record->waterMaxDragDepth > 0.0f
                             ? 1.0f - std::fabs(depth / record->waterMaxDragDepth) * (1.0f - floor)
                             : floor - 1.0f;
    if (!(factor < floor)) {
        return factor;
    }
    // While air is left, or the type has no air limit, the vehicle only slows to the floor, or
    // stops if its type says so. Only a limited supply that has run out goes on to disable it.
    if (mVehicle.mUnderwaterTimeLeft > 0.0f || record->underwaterLifespan < 0.0f) {
        return record->TestVehicleFlag(VehicleProperties::kWaterDisableAtMaxDepth) ? 0.0f : floor;
    }
    (void)mVehicle.DisableForWater();
    return 0.0f;
}

void VehicleWater::UpdateWaterLine() {
    const GameObject* shared = mVehicle.GetGameObject();
    if (shared == nullptr ||
        !FILE_LOCAL::ChecksWater(FILE_LOCAL::RecordOf(mVehicle.GetVehicle()))) {
        return;
    }
    // Cleared first, so a vehicle that has left the water loses the flag even when there is no
    // water at all at its place. Types that do not check water never get this far and keep the
    // flag as it was.
    mVehicle.mVehicleFlags.Clear(ClientVehicle::kFlag27);
    const Vector3d at = shared->GetPosition();
    float level = 0.0f;
    bool second = false;
    if (!WaterMap::Get().GetWaterLevel(at, level, second)) {
        return;
    }
    const float reach =
        shared->IsKindOf(ObjectClassId::HoverVehicle) ? FILE_LOCAL::kHoverWaterLine : 0.0f;
    // With the surface at 10, a hover vehicle at 10.4 still counts while any other vehicle has to
    // be at 10 or lower.
    if (at.z <= level + reach) {
        mVehicle.mVehicleFlags.Set(ClientVehicle::kFlag27);
    }
}

void VehicleWater::UpdateWheelWaterEffects(float dt) {
    using namespace FILE_LOCAL;
    const Vehicle* vehicle = mVehicle.GetVehicle();
    if (!ChecksWater(RecordOf(vehicle)) || mVehicle.mVehicleEffects == nullptr ||
        mVehicle.mWheels.empty()) {
        return;
    }
    VehicleEffectSet& effects = *mVehicle.mVehicleEffects;
    const GameObject& shared = *mVehicle.GetGameObject();
    Physics_C* physics = mVehicle.GetPhysics();
    engine3d::Engine3d* engine = mVehicle.Engine();
    const engine3d::E3DHandle mesh = mVehicle.GetMeshSequence(0);
    const WaterMap& water = WaterMap::Get();
    const float speed = std::fabs(mVehicle.mForwardSpeed);
    const bool moving = speed > kMovingSpeed;
    const bool fast = speed > kFastSpeed;
    // Wheel spin is read from the physics only for a vehicle controlled here; for others the spray
    // follows the forward speed alone.
    const bool simulated = physics != nullptr && mVehicle.IsControlledLocally();
    std::array<bool, kCorners> wet{};
    std::array<bool, kCorners> halfSunk{};
    std::array<bool, kCorners> deep{};
    std::array<bool, kCorners> spinning{};
    size_t wetWheels = 0;
    for (const auto& wheel : mVehicle.mWheels) {
        const ClientWheelProperties& record = *wheel->properties;
        const float radius = record.radius;
        // The wheel's own part is preferred to its joint. Without physics or without either part,
        // the position comes from the bone in the mesh instead.
        ModelPart* part = wheel->modelPart != nullptr ? wheel->modelPart : wheel->jointPart;
        Vector3d at;
        if (physics != nullptr && part != nullptr) {
            physics->GetPartPosition(part, at);
        } else if (engine == nullptr || mesh.IsNull() || wheel->boneIndex < 0 ||
                   !engine->GetBonePos(mesh, wheel->boneIndex, at)) {
            // A wheel that cannot be placed is not counted as wet, so it also keeps the
            // all-wheels-wet bit off for this call.
            continue;
        }
        // The wake index counts from 1 in the properties, so 0 becomes -1 and means the wheel has
        // no wake.
        const int32_t wake = record.wakeIndex - 1;
        float level = 0.0f;
        bool second = false;
        // Measured from the lowest point of the wheel: with a radius of 0.5, a center at 10 and
        // the surface at 9.75 the depth is 0.25, half a radius, which is wet but not half-sunk.
        // Where there is no water the depth is 0.
        const float depth = water.GetWaterLevel(at, level, second) ? level - (at.z - radius) : 0.0f;
        if (!(depth > 0.0f)) {
            if (wake >= 0) {
                effects.StopEffectVariant(VehicleEffectSet::kWake, wake, kWakeStopFade);
            }
            continue;
        }
        // Any depth above 0 counts here, while the corner's wet mark below asks for a quarter of
        // the radius.
        ++wetWheels;
        const int32_t corner = wheel->positionCode;
        // The position code is an index into the four corner arrays, so it is checked first. A
        // wheel with another code can still have a wake but adds nothing to the spray.
        const bool cornered = corner >= 0 && corner < kCorners;
        if (cornered) {
            // Several wheels may share a corner; the marks are joined, so the deepest wheel
            // decides.
            wet[corner] = wet[corner] || depth >= kWetDepth * radius;
            halfSunk[corner] = halfSunk[corner] || depth >= kHalfSunkDepth * radius;
            deep[corner] = deep[corner] || depth >= kDeepDepth * radius;
        }
        if (wake >= 0) {
            if (moving && depth <= kDeepDepth * radius) {
                effects.StartEffectVariant(VehicleEffectSet::kWake, wake, kWakeStartFade);
                Vector3d wakeAt;
                if (engine != nullptr && !mesh.IsNull() && wheel->wakeBoneIndex >= 0 &&
                    engine->GetBonePos(mesh, wheel->wakeBoneIndex, wakeAt)) {
                    // The wake follows the body's heading, and the steering angle is added for a
                    // wheel that has a bone. It is placed again on every call, so it moves along
                    // with the wheel.
                    const int32_t yaw = shared.GetOrientation()[2] +
                                        (wheel->boneIndex >= 0 ? wheel->steeringAngle : 0);
                    const int32_t angles[3] = {0, 0, yaw};
                    effects.PlaceEffect(VehicleEffectSet::kWake, wakeAt, angles, wake);
                }
            } else {
                effects.StopEffectVariant(VehicleEffectSet::kWake, wake, kWakeStopFade);
            }
        }
        if (simulated && cornered && part != nullptr) {
            Vector3d spin;
            physics->GetPartAngularVelocity(part, spin);
            // This lets a vehicle that stands still with its wheels turning throw up spray.
            if (spin.Dot(spin) * radius >= 1.0f) {
                spinning[corner] = true;
            }
        }
    }
    // One dry wheel or near standstill turns the bit off. The wheel list cannot be empty here, so
    // zero wet wheels never pass for all of them.
    mVehicle.mStateBits.Set(ClientVehicle::kWheelsWet,
                            wetWheels == mVehicle.mWheels.size() && speed > kWetContactSpeed);
    int32_t sunk = 0;
    for (int32_t corner = 0; corner < kCorners; ++corner) {
        if (wet[corner] && (moving || spinning[corner])) {
            // A corner under more than its wheel's height throws no spray, but it is still
            // half-sunk and goes on counting toward the splash.
            if (deep[corner]) {
                effects.StopEffectVariant(VehicleEffectSet::kSprayWater, corner, kSprayStopFade);
            } else {
                effects.StartEffectVariant(VehicleEffectSet::kSprayWater, corner, kSprayStartFade);
            }
            sunk += halfSunk[corner] ? 1 : 0;
        } else {
            effects.StopEffectVariant(VehicleEffectSet::kSprayWater, corner, kSprayStopFade);
        }
    }
    const int32_t pitch = shared.GetOrientation()[0];
    // All four corners must be sunk, so a vehicle without a wheel at one of them never makes this
    // splash.
    if (fast && sunk == kCorners && std::abs(pitch) >= kSplashPitch) {
        // The timer rests at 0, so the first splash comes at once and the next ones follow at the
        // interval, at most one a call.
        mSplashTimer -= dt;
        if (mSplashTimer <= 0.0f) {
            mSplashTimer = kSplashInterval;
            effects.StartEffect(VehicleEffectSet::kWaterSplashdown, 0.0f);
        }
    } else {
        // Losing any of the conditions resets the wait, so the next time they hold the splash
        // again starts without delay.
        mSplashTimer = 0.0f;
    }
}

float VehicleWater::GetUnderwaterTimeLeft() const {
    return mVehicle.mUnderwaterTimeLeft;
}
