// The aircraft's moving parts, once a frame: the engine nacelles tilt from
// pointing down at a stand to level at full speed (and turn down again once
// landed), the tail tilts with speed, the skids retract in flight and come
// out to land, a phantasm's wings unfold while it flies.  Also the region
// the physics gathers collision around the aircraft.
#include <algorithm>
#include <cmath>

#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/StreamTruncation.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {

// A quarter turn in angle units (16384 a turn).
constexpr int32_t kFlightPartsQuarterTurn = 4096;
// The tail's largest tilt (angle units) at full speed.
constexpr float kFlightPartsTailTilt = 700.0f;
// How far the skids slide, and a phantasm's skids turn (degrees), per call.
constexpr float kFlightPartsSkidStep = 0.02f;
constexpr float kFlightPartsSkidTurnStep = 1.5f;
// The skids count as out below this position.
constexpr float kFlightPartsSkidsOut = 0.001f;

// The frame's turns are converted toward zero, as every per-frame angle is.
int32_t FlightPartsRound(float value) {
    return stream_truncation::TruncateToInt32(value);
}

float FlightPartsToward(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

bool ClientFlightVehicle::HasTiltingEngines(int32_t kind) {
    switch (kind) {
        case kVehicleMosquito:
        case kVehicleWasp:
        case kVehicleLightGunship:
        case kVehicleDropship:
        case kVehicleLiberator:
        case kVehicleVulture:
        case kVehicleAirliftGunship:
            return true;
        default:
            return false;
    }
}

int32_t ClientFlightVehicle::EngineTilt(float speed, float topSpeed) {
    if (topSpeed <= 0.0f) {
        return -kFlightPartsQuarterTurn;
    }
    const float v = std::min(speed, topSpeed);
    return FlightPartsRound((v / topSpeed - 1.0f) * static_cast<float>(kFlightPartsQuarterTurn));
}

void ClientFlightVehicle::UpdateMovingParts(float dt) {
    if (GetMeshSequence(0).IsNull()) {
        return;
    }
    const std::array<int32_t, 3>& o = GetGameObject()->GetOrientation();
    UpdateEngineBones(o[0], o[1], kEngineBoneFrameSeconds);
    UpdateTailBone();
    UpdateSkids();
    UpdateWings(dt);
}

void ClientFlightVehicle::UpdateEngineBones(int32_t roll, int32_t pitch, float frameTime) {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (!HasTiltingEngines(GetKind()) || engine == nullptr || mesh.IsNull() ||
        mProperties == nullptr) {
        return;
    }
    const float top = GetMaxForwardSpeed();
    float v = mFlightSpeed;
    if (mFlightFlags.Test(kHasAfterburners) && mProperties->afterburnerForce > 0.0f) {
        v += mAfterburnerForce / mProperties->afterburnerForce * top;
    }
    const int32_t left = BoneOf(mProperties->leftEngineBoneName);
    const int32_t right = BoneOf(mProperties->rightEngineBoneName);
    if (left < 1 && right < 1) {
        return;
    }
    const int32_t status = GetFlightStateCode();
    if (IsFlyingStatus(status)) {
        const int32_t g = EngineTilt(v, top);
        const bool useRoll =
            mProperties->TestFlightFlag(ClientFlightVehicleProperties::kEngineUseRoll);
        const int32_t lose =
            mProperties->TestFlightFlag(ClientFlightVehicleProperties::kEngineUseYOrient) ? pitch
                                                                                          : 0;
        mEngineBoneAngles[0][0] = (useRoll ? g - roll : g) - lose;
        mEngineBoneAngles[1][0] = (useRoll ? g + roll : g) - lose;
    } else if (status == kLanded) {
        // Landed, the engines turn down at the landing speed (degrees a
        // second) until they point a quarter turn down.
        const int32_t step =
            FlightPartsRound(frameTime * mProperties->landingEngineSpeed * kUnitsPerDegree);
        int32_t& angle = mEngineBoneAngles[0][0];
        angle = angle > -kFlightPartsQuarterTurn
                    ? std::max(angle - std::abs(step), -kFlightPartsQuarterTurn)
                    : std::min(angle + std::abs(step), -kFlightPartsQuarterTurn);
        mEngineBoneAngles[1][0] = angle;
    }
    if (left > 0) {
        (void)engine->SetRot(mesh, left, mEngineBoneAngles[0].data(), 0);
    }
    if (right > 0) {
        (void)engine->SetRot(mesh, right, mEngineBoneAngles[1].data(), 0);
    }
}

void ClientFlightVehicle::UpdateTailBone() {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    const int32_t kind = GetKind();
    if ((kind != kVehicleMosquito && kind != kVehicleLightGunship) || engine == nullptr ||
        mesh.IsNull() || mProperties == nullptr) {
        return;
    }
    const int32_t bone = BoneOf(mProperties->tailBoneName);
    if (bone < 1) {
        return;
    }
    const float top = GetMaxForwardSpeed();
    const int32_t pitch = IsFlyingStatus(GetFlightStateCode()) && top > 0.0f
                              ? FlightPartsRound(mFlightSpeed / top * kFlightPartsTailTilt)
                              : 0;
    const int32_t angles[3] = {0, pitch, 0};
    (void)engine->SetRot(mesh, bone, angles, 0);
}

float ClientFlightVehicle::StepSkidValue(float value, float maximum, float step) const {
    if (mFlightFlags.Test(kLowAndSlow)) {
        return FlightPartsToward(value, 0.0f, step);
    }
    const int32_t status = GetFlightStateCode();
    if (IsFlyingStatus(status)) {
        return FlightPartsToward(value, maximum, step);
    }
    return status == kLanded ? FlightPartsToward(value, 0.0f, step) : value;
}

void ClientFlightVehicle::UpdateSkids() {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull() || mProperties == nullptr) {
        return;
    }
    const ClientFlightVehicleProperties& p = *mProperties;
    const int32_t a = BoneOf(p.skidABoneName), b = BoneOf(p.skidBBoneName),
                  c = BoneOf(p.skidCBoneName), d = BoneOf(p.skidDBoneName),
                  e = BoneOf(p.skidEBoneName);
    std::vector<int32_t> sliding;
    bool turning = false;
    switch (GetKind()) {
        case kVehicleDropship:
        case kVehicleMosquito:
        case kVehicleAirliftGunship:
            if (a > 0 && b > 0 && c > 0) {
                sliding = {a, b, c};
            }
            break;
        case kVehicleLiberator:
        case kVehicleVulture:
            if (a > 0) {
                sliding = {a};
            }
            break;
        case kVehicleLightGunship:
            if (a > 0 && b > 0) {
                sliding = {a, b};
            }
            break;
        case kVehiclePhantasm:
            if (a > 0 && b > 0 && c > 0 && d > 0 && e > 0 && BoneOf(p.skidLeftRotBoneName) > 0 &&
                BoneOf(p.skidRightRotBoneName) > 0) {
                sliding = {a, b, c, d, e};
                turning = true;
            }
            break;
        default:
            break;
    }
    if (sliding.empty()) {
        return;
    }
    mSkidPosition = StepSkidValue(mSkidPosition, p.skidPositionMax, kFlightPartsSkidStep);
    mFlightFlags.Set(kSkidsRetracted, mSkidPosition <= kFlightPartsSkidsOut);
    const Vector3d slide(0.0f, 0.0f, mSkidPosition);
    for (int32_t bone : sliding) {
        (void)engine->SetPos(mesh, bone, slide);
    }
    if (turning) {
        mSkidRotation = StepSkidValue(mSkidRotation, p.skidRotationMax, kFlightPartsSkidTurnStep);
        const int32_t turn = FlightPartsRound(mSkidRotation * kUnitsPerDegree);
        const int32_t leftTurn[3] = {turn, 0, 0};
        const int32_t rightTurn[3] = {-turn, 0, 0};
        (void)engine->SetRot(mesh, BoneOf(p.skidLeftRotBoneName), leftTurn, 0);
        (void)engine->SetRot(mesh, BoneOf(p.skidRightRotBoneName), rightTurn, 0);
    }
}

void ClientFlightVehicle::UpdateWings(float dt) {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (GetKind() != kVehiclePhantasm || engine == nullptr || mesh.IsNull() ||
        mProperties == nullptr) {
        return;
    }
    const int32_t left = BoneOf(mProperties->leftWingBoneName);
    const int32_t right = BoneOf(mProperties->rightWingBoneName);
    if (left < 1 || right < 1) {
        return;
    }
    const float step = std::max(0.0f, mProperties->wingExtendSpeed * dt);
    mWingExtension = IsFlyingStatus(GetFlightStateCode())
                         ? std::min(mWingExtension + step, mProperties->wingExtendMax)
                         : std::max(mWingExtension - step, 0.0f);
    const int32_t spread = FlightPartsRound(mWingExtension * kUnitsPerDegree);
    const int32_t leftAngles[3] = {0, 0, -spread};
    const int32_t rightAngles[3] = {0, 0, spread};
    (void)engine->SetRot(mesh, left, leftAngles, 0);
    (void)engine->SetRot(mesh, right, rightAngles, 0);
}

PhysicsOwner::ZoneRegion ClientFlightVehicle::FlightCollisionRegion(const Vector3d* low,
                                                                    const Vector3d* high,
                                                                    float maxSpeed, float radius) {
    ZoneRegion region;
    float d = radius;
    float top = 3.0f;
    if (low != nullptr && high != nullptr) {
        // The largest reach of the bounds, widened by a frame's travel at
        // top speed so a fast aircraft gathers what it is about to hit.
        float extent = 0.0f;
        for (float value : {low->x, low->y, low->z, high->x, high->y, high->z}) {
            extent = std::max(extent, std::fabs(value));
        }
        d = extent + maxSpeed * 0.016666668f + 0.1f;
        top = extent + 0.5f;
    }
    region.low = Vector3d(-d, -d, -top);
    region.high = Vector3d(d, d, top);
    region.margin = 0.5f;
    region.value = 0.5f;
    region.full = false;
    region.mode = 0;
    return region;
}

void ClientFlightVehicle::GetCollisionZoneRegion(ZoneRegion& region) {
    Vector3d low, high;
    PhysicsFactory* physics = Physics();
    const StringRef model = GetPhysicsModelName();
    const bool bounded = physics != nullptr && !model.IsNull() &&
                         physics->GetRaytraceBoundForModel(model, low, high) > 0.0f;
    region = FlightCollisionRegion(bounded ? &low : nullptr, bounded ? &high : nullptr, mMaxSpeed,
                                   GetGameObject()->GetRadius());
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record != nullptr && record->TestVehicleFlag(VehicleProperties::kUsesCoarseCrep)) {
        region.mode = 2;
    }
}
