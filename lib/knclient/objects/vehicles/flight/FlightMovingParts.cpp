// The aircraft's moving parts, once a frame: the engine nacelles tilt from
// pointing down at a stand to level at full speed (and turn down again once
// landed), the tail tilts with speed, the skids retract in flight and come
// out to land, a phantasm's wings unfold while it flies.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/FlightMovingParts.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/StreamTruncation.h"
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

// Moves by at most one step and stops exactly on the target: 0.99 toward 1.0 by 0.02 gives 1.0,
// not 1.01. A value already on the target stays there.
float FlightPartsToward(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

// UpdateEngineBones asks this first, so the nacelles of a kind not listed here are never turned. A
// phantasm is one of those, though its skids and wings move.
bool FlightMovingParts::HasTiltingEngines(int32_t kind) {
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

// With a top speed of 50, standing still gives (0 - 1) * 4096 = -4096, a speed of 25 gives -2048,
// and 50 or more gives 0. A top speed of zero or less counts as standing, which also keeps it out
// of the division.
int32_t FlightMovingParts::EngineTilt(float speed, float topSpeed) {
    if (topSpeed <= 0.0f) {
        return -kFlightPartsQuarterTurn;
    }
    // Only the upper side is limited. The afterburner share added by UpdateEngineBones can push
    // the speed past the top, and without this the nacelles would tilt above level.
    const float v = std::min(speed, topSpeed);
    return FlightPartsRound((v / topSpeed - 1.0f) * static_cast<float>(kFlightPartsQuarterTurn));
}

// The parts keep time differently: the engines use a fixed frame length, the skids a fixed step
// per call, and only the wings use dt. Calling this twice in a frame would therefore move the
// skids twice as fast.
void FlightMovingParts::UpdateMovingParts(float dt) {
    if (mAircraft.GetMeshSequence(0).IsNull()) {
        return;
    }
    const std::array<int32_t, 3>& o = mAircraft.GetGameObject()->GetOrientation();
    UpdateEngineBones(o[0], o[1], ClientFlightVehicle::kEngineBoneFrameSeconds);
    UpdateTailBone();
    UpdateSkids();
    UpdateWings(dt);
}

// The angles live in mEngineBoneAngles between calls, since the landed case steps on from the last
// one. Only the first angle of each side is written; the other two stay zero.
void FlightMovingParts::UpdateEngineBones(int32_t roll, int32_t pitch, float frameTime) {
    engine3d::Engine3d* engine = mAircraft.Engine();
    const engine3d::E3DHandle mesh = mAircraft.GetMeshSequence(0);
    if (!HasTiltingEngines(mAircraft.GetKind()) || engine == nullptr || mesh.IsNull() ||
        mAircraft.mProperties == nullptr) {
        return;
    }
    const float top = mAircraft.GetMaxForwardSpeed();
    float v = mAircraft.mFlightSpeed;
    // The afterburner counts as extra speed, in proportion to its share of the record's full
    // force. With a top speed of 50, half the force adds 25. The test for a positive force also
    // guards the division.
    if (mAircraft.mFlightFlags.Test(ClientFlightVehicle::kHasAfterburners) &&
        mAircraft.mProperties->afterburnerForce > 0.0f) {
        v += mAircraft.mAfterburnerForce / mAircraft.mProperties->afterburnerForce * top;
    }
    const int32_t left = mAircraft.BoneOf(mAircraft.mProperties->leftEngineBoneName);
    const int32_t right = mAircraft.BoneOf(mAircraft.mProperties->rightEngineBoneName);
    // Bone numbers below 1 mean the mesh has no such bone. One engine bone is enough to go on, and
    // each side is checked again before it is turned.
    if (left < 1 && right < 1) {
        return;
    }
    const int32_t status = mAircraft.GetFlightStateCode();
    if (ClientFlightVehicle::IsFlyingStatus(status)) {
        const int32_t g = EngineTilt(v, top);
        const bool useRoll =
            mAircraft.mProperties->TestFlightFlag(ClientFlightVehicleProperties::kEngineUseRoll);
        const int32_t lose =
            mAircraft.mProperties->TestFlightFlag(ClientFlightVehicleProperties::kEngineUseYOrient)
                ? pitch
                : 0;
        // Roll enters with opposite signs, so the nacelles split when the aircraft banks, while
        // pitch is taken from both. With g -2048, roll 300 and pitch 100, the left gets -2448 and
        // the right -1848.
        mEngineBoneAngles[0][0] = (useRoll ? g - roll : g) - lose;
        mEngineBoneAngles[1][0] = (useRoll ? g + roll : g) - lose;
    } else if (status == ClientFlightVehicle::kLanded) {
        // Landed, the engines turn down at the landing speed (degrees a
        // second) until they point a quarter turn down.
        const int32_t step =
            FlightPartsRound(frameTime * mAircraft.mProperties->landingEngineSpeed *
                             ClientFlightVehicle::kUnitsPerDegree);
        // The angle may start on either side of a quarter turn down, as roll and pitch can take it
        // past -4096. It is stepped back from whichever side it is on and stops at -4096 exactly.
        int32_t& angle = mEngineBoneAngles[0][0];
        angle = angle > -kFlightPartsQuarterTurn
                    ? std::max(angle - std::abs(step), -kFlightPartsQuarterTurn)
                    : std::min(angle + std::abs(step), -kFlightPartsQuarterTurn);
        // The right side copies the left, so a split left over from banking ends on the first
        // landed frame. In a status that is neither flying nor landed, both angles keep their last
        // values and are still sent to the mesh.
        mEngineBoneAngles[1][0] = angle;
    }
    if (left > 0) {
        (void)engine->SetRot(mesh, left, mEngineBoneAngles[0].data(), 0);
    }
    if (right > 0) {
        (void)engine->SetRot(mesh, right, mEngineBoneAngles[1].data(), 0);
    }
}

void FlightMovingParts::UpdateTailBone() {
    engine3d::Engine3d* engine = mAircraft.Engine();
    const engine3d::E3DHandle mesh = mAircraft.GetMeshSequence(0);
    const int32_t kind = mAircraft.GetKind();
    if ((kind != kVehicleMosquito && kind != kVehicleLightGunship) || engine == nullptr ||
        mesh.IsNull() || mAircraft.mProperties == nullptr) {
        return;
    }
    const int32_t bone = mAircraft.BoneOf(mAircraft.mProperties->tailBoneName);
    if (bone < 1) {
        return;
    }
    const float top = mAircraft.GetMaxForwardSpeed();
    // The tilt is in proportion to speed: 25 of a top speed of 50 gives 350 units. It has no
    // easing, so the tail goes straight back to 0 once the aircraft is not flying.
    const int32_t pitch =
        ClientFlightVehicle::IsFlyingStatus(mAircraft.GetFlightStateCode()) && top > 0.0f
            ? FlightPartsRound(mAircraft.mFlightSpeed / top * kFlightPartsTailTilt)
            : 0;
    const int32_t angles[3] = {0, pitch, 0};
    (void)engine->SetRot(mesh, bone, angles, 0);
}

// Slide and turn share this rule, so a phantasm's two skid motions change direction on the same
// state.
float FlightMovingParts::StepSkidValue(float value, float maximum, float step) const {
    // This is tested before the flying status, because an aircraft low and slow is still flying
    // and would otherwise pull its skids in while coming down to land.
    if (mAircraft.mFlightFlags.Test(ClientFlightVehicle::kLowAndSlow)) {
        return FlightPartsToward(value, 0.0f, step);
    }
    const int32_t status = mAircraft.GetFlightStateCode();
    if (ClientFlightVehicle::IsFlyingStatus(status)) {
        return FlightPartsToward(value, maximum, step);
    }
    // In a status that is neither flying nor landed the value holds where it is, so the skids can
    // stop part way.
    return status == ClientFlightVehicle::kLanded ? FlightPartsToward(value, 0.0f, step) : value;
}

void FlightMovingParts::UpdateSkids() {
    engine3d::Engine3d* engine = mAircraft.Engine();
    const engine3d::E3DHandle mesh = mAircraft.GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull() || mAircraft.mProperties == nullptr) {
        return;
    }
    const ClientFlightVehicleProperties& p = *mAircraft.mProperties;
    const int32_t a = mAircraft.BoneOf(p.skidABoneName), b = mAircraft.BoneOf(p.skidBBoneName),
                  c = mAircraft.BoneOf(p.skidCBoneName), d = mAircraft.BoneOf(p.skidDBoneName),
                  e = mAircraft.BoneOf(p.skidEBoneName);
    std::vector<int32_t> sliding;
    bool turning = false;
    switch (mAircraft.GetKind()) {
        case kVehicleDropship:
        case kVehicleMosquito:
        case kVehicleAirliftGunship:
            // The bones a kind needs are taken all or none. If one is missing, the list stays
            // empty and no skid moves, rather than some sliding without the others.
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
            if (a > 0 && b > 0 && c > 0 && d > 0 && e > 0 &&
                mAircraft.BoneOf(p.skidLeftRotBoneName) > 0 &&
                mAircraft.BoneOf(p.skidRightRotBoneName) > 0) {
                sliding = {a, b, c, d, e};
                turning = true;
            }
            break;
        default:
            break;
    }
    // Leaving here also keeps mSkidPosition and the aircraft's skid flag as they were, so for a
    // kind without skids the flag is never written by this method.
    if (sliding.empty()) {
        return;
    }
    mSkidPosition = StepSkidValue(mSkidPosition, p.skidPositionMax, kFlightPartsSkidStep);
    // The bit is set at the out end of the slide: position 0 sets it, and a first step in to 0.02
    // clears it. Code that reads it should go by this and not by its name.
    mAircraft.mFlightFlags.Set(ClientFlightVehicle::kSkidsRetracted,
                               mSkidPosition <= kFlightPartsSkidsOut);
    const Vector3d slide(0.0f, 0.0f, mSkidPosition);
    for (int32_t bone : sliding) {
        (void)engine->SetPos(mesh, bone, slide);
    }
    if (turning) {
        // The turn has its own maximum and step, so it may finish before or after the slide. The
        // two sides then get the same angle with opposite signs.
        mSkidRotation = StepSkidValue(mSkidRotation, p.skidRotationMax, kFlightPartsSkidTurnStep);
        const int32_t turn = FlightPartsRound(mSkidRotation * ClientFlightVehicle::kUnitsPerDegree);
        const int32_t leftTurn[3] = {turn, 0, 0};
        const int32_t rightTurn[3] = {-turn, 0, 0};
        (void)engine->SetRot(mesh, mAircraft.BoneOf(p.skidLeftRotBoneName), leftTurn, 0);
        (void)engine->SetRot(mesh, mAircraft.BoneOf(p.skidRightRotBoneName), rightTurn, 0);
    }
}

void FlightMovingParts::UpdateWings(float dt) {
    engine3d::Engine3d* engine = mAircraft.Engine();
    const engine3d::E3DHandle mesh = mAircraft.GetMeshSequence(0);
    if (mAircraft.GetKind() != kVehiclePhantasm || engine == nullptr || mesh.IsNull() ||
        mAircraft.mProperties == nullptr) {
        return;
    }
    const int32_t left = mAircraft.BoneOf(mAircraft.mProperties->leftWingBoneName);
    const int32_t right = mAircraft.BoneOf(mAircraft.mProperties->rightWingBoneName);
    if (left < 1 || right < 1) {
        return;
    }
    // The step is kept from going negative, so a negative speed or frame time leaves the wings
    // still instead of swapping folding and unfolding. A speed of 30 degrees a second over 0.1
    // seconds moves them 3 degrees.
    const float step = std::max(0.0f, mAircraft.mProperties->wingExtendSpeed * dt);
    mWingExtension = ClientFlightVehicle::IsFlyingStatus(mAircraft.GetFlightStateCode())
                         ? std::min(mWingExtension + step, mAircraft.mProperties->wingExtendMax)
                         : std::max(mWingExtension - step, 0.0f);
    // The extension is held in degrees and converted only here, so the fractions lost in whole
    // angle units do not add up from frame to frame.
    const int32_t spread = FlightPartsRound(mWingExtension * ClientFlightVehicle::kUnitsPerDegree);
    const int32_t leftAngles[3] = {0, 0, -spread};
    const int32_t rightAngles[3] = {0, 0, spread};
    (void)engine->SetRot(mesh, left, leftAngles, 0);
    (void)engine->SetRot(mesh, right, rightAngles, 0);
}
