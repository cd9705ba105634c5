// The battle frame's state animation: every clock tick picks one of idle,
// walk, run, strafe, crouch and the jump forms from the keys, the cruise
// speed, the autorun state and the shared frame's flags, played at a rate
// that keeps the feet in step with the ground.  Also the stride sounds the
// walk animations trigger and the volume of the looping jet sound.
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

}  // namespace FILE_LOCAL
}  // namespace

// --- the engine's animation system ------------------------------------------------------------

bool ClientFrameVehicle::PlayStateAnimation(int32_t state, float rate) {
    engine3d::Engine3d* engine = Engine();
    if (mAnimationSystem.IsNull() || engine == nullptr) {
        return false;
    }
    return engine->TriggerAnimation(mAnimationSystem, state, rate, E3DHandle()) != 0;
}

float ClientFrameVehicle::GetStateAnimationDuration(int32_t state) const {
    engine3d::Engine3d* engine = Engine();
    return engine != nullptr && !mAnimationSystem.IsNull()
               ? engine->GetAnimationDuration(mAnimationSystem, state)
               : 0.0f;
}

void ClientFrameVehicle::AdjustStateAnimationSpeed(float factor) {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull()) {
        return;
    }
    if (factor < 0.0f) {
        engine->ResumeNormalAnimSpeed(mesh);
    } else {
        engine->AdjustAnimationSpeed(mesh, factor);
    }
}

float ClientFrameVehicle::GetStateAnimationSpeed() const {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    return engine != nullptr && !mesh.IsNull() ? engine->GetAnimSpeedAdjustment(mesh) : 1.0f;
}

void ClientFrameVehicle::ReleaseAnimationInfluence() {
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mAnimationSystem.IsNull()) {
        (void)engine->ReleaseAllInfluence(mAnimationSystem, false);
    }
}

// --- the state choice -----------------------------------------------------------------------

void ClientFrameVehicle::OnLateClock(int value) {
    ClientVehicle::OnLateClock(value);
    mAnimation.SelectLocalAnimation();
}

// --- the leading foot -------------------------------------------------------------------------

void ClientFrameVehicle::UpdateFootContactSide() {
    if (GetGameObject()->IsDestroyed() || mFrameBits.Test(kNearOrLocal) ||
        GetMeshSequence(0).IsNull()) {
        return;
    }
    mDrive.mFootContact = 0;
    Vector3d root;
    Quaternion turn;
    Vector3d feet[2];
    if (!GetLegBonePos(0, root) || !GetLegBoneQuat(0, turn) ||
        !GetFootPositions(feet[0], feet[1])) {
        return;
    }
    float gait = 0.0f;
    switch (mDrive.mFrameState) {
        case kStateWalkForward:
        case kStateRunForward:
            gait = 1.0f;
            break;
        case kStateWalkBack:
        case kStateRunBack:
            gait = -1.0f;
            break;
        default:
            return;
    }
    Matrix rotation;
    turn.ToMatrix(rotation);
    const Vector3d ahead = rotation.RotateVector(Vector3d(gait, 0.0f, 0.0f));
    mDrive.mFootContact = ahead.Dot(feet[1] - root) > 0.0f ? 2u : 1u;
}

// --- stride sounds and the jet loop ---------------------------------------------------------

void ClientFrameVehicle::OnAnimationAudio(int kind) {
    (void)kind;
    mAnimation.PlayStrideSound();
}
