// The frame's footfalls: each foot lands once per stride with its sound, a
// camera shake and a puff of dust, splash or sparks that matches the ground.
// A stride is armed when the leg swings past the shake angle and landed by
// the foot's first moving contact; a foot late for its stride slows the walk
// animation until it lands.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kFootTraceClass = 3;
constexpr float kTraceMargin = 0.25f;

// Brings an angle to within a half turn of zero, at 16384 units to the turn: 9000 becomes -7384,
// while 8192 and -8192 stay. It corrects by one turn only, so the input must lie within one and a
// half turns.
int32_t WrapSwing(int32_t angle) {
    if (angle > 8192) {
        return angle - 16384;
    }
    if (angle < -8192) {
        return angle + 16384;
    }
    return angle;
}

}  // namespace FILE_LOCAL
}  // namespace

// The root is bone 0 of the first mesh sequence. On false the caller must not use the position.
bool ClientFrameVehicle::GetRootPosition(Vector3d& root) const {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    return engine != nullptr && !mesh.IsNull() && engine->GetBonePos(mesh, 0, root);
}

// Closes the contact frame: the contact bits gathered since the last call are turned into the
// in-air bits, then cleared for the next frame. Code that needs the contact bits must read them
// before this.
void ClientFrameVehicle::EndContactFrame() {
    ClientVehicle::EndContactFrame();
    // The network behaviour's pre-motion step (UpdateWheels) rolls a remote
    // frame's feet over later in the same update; rolled here too, every
    // traced contact would be forgotten before it was read.
    if (As<const NetworkVehicleBehavior>(GetBehavior()) != nullptr) {
        return;
    }
    Physics_C* physics = GetPhysics();
    // A resting body counts as standing on both feet, whatever contacts came in. kBodyRested
    // carries this over to the first call after it wakes, so the feet do not read as in the air
    // for that one frame.
    if (physics != nullptr && physics->IsAtRest()) {
        mFrameBits.Set(kLeftContact);
        mFrameBits.Set(kRightContact);
        mFrameBits.Set(kBodyRested);
    } else if (mFrameBits.Test(kBodyRested)) {
        mFrameBits.Set(kLeftContact);
        mFrameBits.Set(kRightContact);
        mFrameBits.Clear(kBodyRested);
    }
    mFrameBits.Set(kLeftFootInAir, !mFrameBits.Test(kLeftContact));
    mFrameBits.Set(kRightFootInAir, !mFrameBits.Test(kRightContact));
    mFrameBits.Clear(kLeftContact);
    mFrameBits.Clear(kRightContact);
}

// Arms the foot whose leg swings past the limit, then, for a frame driven here, checks whether a
// foot is late. Arming one foot clears the armed and landed bits of the other, so left and right
// take turns.
void ClientFrameVehicle::UpdateStridePhase(float dt) {
    const bool forward = mFootfalls.IsMovingForward();
    const bool backward = mFootfalls.IsStridingBackward();
    Vector3d root;
    Vector3d feet[2];
    if (mFrameProperties != nullptr && GetRootPosition(root) &&
        GetFootPositions(feet[0], feet[1])) {
        Matrix r;
        r.SetRotation(GetGameObject()->GetOrientation().data());
        // The hips are set one unit to either side of the root along the body's own y axis, left
        // on the plus side. Each foot is put at its hip's height, so the foot's own lift does not
        // enter the angle.
        const Vector3d side = r.RotateVector(Vector3d(0.0f, 1.0f, 0.0f));
        const Vector3d rightHip = root - side;
        const Vector3d leftHip = root + side;
        const int32_t right = FILE_LOCAL::WrapSwing(
            mFootfalls.LegSwingAngle(rightHip, root, Vector3d(feet[1].x, feet[1].y, rightHip.z)));
        const int32_t left = FILE_LOCAL::WrapSwing(
            mFootfalls.LegSwingAngle(leftHip, root, Vector3d(feet[0].x, feet[0].y, leftHip.z)));
        const int32_t limit = mFrameProperties->cameraShakeLegAngle;
        // The signs are mirrored between the legs and between the directions. With a limit of
        // 1000, a left angle of -1200 arms the left foot going forward; going backward it takes
        // more than 1000.
        if ((forward && left < -limit) || (backward && left > limit)) {
            // The timer starts only when the foot is newly armed. Restarting it on each pass
            // beyond the limit would hide a late foot.
            if (!mFrameBits.Test(kLeftArmed)) {
                mFootfalls.mLeftStrideTimer = mFootfalls.StrideTime();
            }
            mFrameBits.Clear(kRightArmed);
            mFrameBits.Clear(kRightLanded);
            mFrameBits.Set(kLeftArmed);
        } else if ((forward && right > limit) || (backward && right < -limit)) {
            if (!mFrameBits.Test(kRightArmed)) {
                mFootfalls.mRightStrideTimer = mFootfalls.StrideTime();
            }
            mFrameBits.Set(kRightArmed);
            mFrameBits.Clear(kLeftArmed);
            mFrameBits.Clear(kLeftLanded);
        }
    }
    const FrameVehicle* frame = GetFrameVehicle();
    const int32_t autorun = frame != nullptr ? frame->GetAutorunState() : kAutorunOff;
    if (!IsControlledLocally() || autorun == kAutorunRequested || autorun == kAutorunStopping) {
        return;
    }
    if (!forward && !backward) {
        AdjustStateAnimationSpeed(-1.0f);
    } else if (mFootfalls.TickStrideTimers(dt) < 1.0f) {
        mFrameBits.Set(kWalkSlowed);
    }
}

// Without a session or a camera manager the answer is false.
bool ClientFrameVehicle::IsThirdPersonView() const {
    SessionFace* game = Session();
    const CameraManager* camera = game != nullptr ? game->GetCameraManager() : nullptr;
    return camera != nullptr && camera->IsThirdPerson();
}

bool ClientFrameVehicle::IsMapViewShowing() const {
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    return hud != nullptr && hud->map->IsOverheadMapOpen();
}

// Looks for ground under each foot and reports a hit as a foot impact. States that keep both feet
// down skip the traces and set both contact bits directly.
void ClientFrameVehicle::TraceFeet() {
    using namespace FILE_LOCAL;
    switch (mDrive.mFrameState) {
        case kStateIdle:
        case kStateStrafeLeft:
        case kStateStrafeRight:
        case kStateCrouchDown:
        case kStateCrouchIdle:
        case kStateCrouchDeath:
        case kStateCrouchUp:
        case kStateMounting:
        case kStateDismounting:
            // A pending landing shake sends even a standing frame through the traces, because only
            // a trace that hits turns it into a forced footfall.
            if (!mFrameBits.Test(kShakeOnLanding)) {
                // Standing, strafing or crouching: both feet are down.
                mFrameBits.Set(kLeftContact);
                mFrameBits.Set(kRightContact);
                return;
            }
            break;
        default:
            break;
    }
    SessionFace* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const GameObject& shared = *GetGameObject();
    const FrameVehicle* frame = GetFrameVehicle();
    Vector3d feet[2];
    if (shared.IsDestroyed() || player == nullptr || frame == nullptr ||
        frame->GetFrameProperties() == nullptr || mFrameProperties == nullptr ||
        !GetFootPositions(feet[0], feet[1])) {
        return;
    }
    const Vector3d d = player->GetPosition() - shared.GetPosition();
    if (d.Dot(d) > mFrameProperties->cameraShakeDist) {
        return;
    }
    const FrameVehicleProperties& sharedProps = *frame->GetFrameProperties();
    const float heights[2] = {sharedProps.leftFootPosition[2], sharedProps.rightFootPosition[2]};
    // Foot 0 is the left and 1 the right, in the positions, the heights and the impact call alike.
    // A foot height of 1.0 makes the trace reach 1.25 down.
    for (int32_t foot = 0; foot < 2; ++foot) {
        const Vector3d& at = feet[foot];
        Vector3d hit;
        Vector3d normal;
        if (!ProbeGround(at, Vector3d(at.x, at.y, at.z - (heights[foot] + kTraceMargin)),
                         kFootTraceClass, hit, normal)) {
            continue;
        }
        // The first foot to find ground uses up the landing shake. The forced bit is set before
        // OnTracedFootImpact so that this very impact can see it.
        if (mFrameBits.Test(kShakeOnLanding)) {
            mFrameBits.Clear(kShakeOnLanding);
            mFrameBits.Set(kFootfallForced);
        }
        mFootfalls.OnTracedFootImpact(foot, hit, GetContactSurface(hit));
    }
}
