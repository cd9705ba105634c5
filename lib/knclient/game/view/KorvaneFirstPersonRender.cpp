// The first-person view drawn for one frame: the arms at the eye, the
// weapon's effects and laser dot, the light and the tint.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// The camera's view direction: x ahead, pitch down positive.
Vector3d ViewDirection(const std::array<int32_t, 3>& angles) {
    // Reads the second and third angles as pitch and yaw; the first has no effect on the result.
    // At 16384 units a turn, pitch 0 and yaw 4096 give (0, 1, 0).
    const float pitch = static_cast<float>(angles[1]) * kRadiansPerAngleUnit;
    const float yaw = static_cast<float>(angles[2]) * kRadiansPerAngleUnit;
    return Vector3d(std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw),
                    -std::sin(pitch));
}

}  // namespace FILE_LOCAL
}  // namespace

// A pending rebuild is carried out before anything is shown or placed, so the steps after it work
// on the new models. Both Draw calls come last, once pose, light and tint are set.
void KorvaneFirstPerson::Render(const Vector3d& camera, const Vector3d& eye,
                                const std::array<int32_t, 3>& angles, float seconds) {
    AdvanceRefreshTimer(seconds, CurrentIdleState());
    if (mRebuildPending) {
        Rebuild();
    }
    mDrawn = true;
    mModels.ShowEffect(FirstPersonModels::kActiveEffect, true);
    mModels.ShowEffect(FirstPersonModels::kChargeEffect, true);

    // Without a weapon this keeps its defaults, and the pose further down still reads its offsets
    // and cycle fields.
    FirstPersonWeapon info;
    if (mWeapon != nullptr) {
        (void)Describe(info);
        // The laser dot sits on the laze point, or at the weapon's reach.
        const Vector3d end = info.laze && info.hasLazePoint
                                 ? info.lazePoint
                                 : eye + FILE_LOCAL::ViewDirection(angles) * mWeapon->GetRange();
        mModels.PlaceEffect(FirstPersonModels::kBeamEffect, end, angles);
        mModels.ShowEffect(FirstPersonModels::kBeamEffect, true);
    } else {
        mModels.ShowEffect(FirstPersonModels::kBeamEffect, false);
        mModels.ReleaseEffect(FirstPersonModels::kBeamEffect, 0.0f);
    }
    mModels.PlaceEffect(FirstPersonModels::kHeadEffect, eye, angles);
    mModels.ShowEffect(FirstPersonModels::kHeadEffect, true);
    mModels.LightAt(camera);

    // Heavy arms sit a little back; the pivot is the eye.
    const float back = mHeavyArms ? kHeavyArmsBack : 0.0f;
    // position + pivot comes to the eye raised by extraEyeHeight, as back, kEyeHeight and
    // modelOffset cancel out. A term changed here needs the opposite change in pivot, or the arms
    // turn about a different point.
    const Vector3d position = eye - Vector3d(back, 0.0f, kEyeHeight) + info.modelOffset +
                              Vector3d(0.0f, 0.0f, info.extraEyeHeight);
    std::array<int32_t, 3> rotation = angles;
    for (size_t i = 0; i < rotation.size(); ++i) {
        rotation[i] += info.rotationOffset[i];
    }
    const Vector3d pivot = Vector3d(back, 0.0f, kEyeHeight) - info.modelOffset;
    if (!info.cycleAnimation.IsNull() && info.cycleLength > 0.0f) {
        // A negative clock is left alone, and the full cycle length is passed on instead, which
        // gives the frame of mCycleTo. A running clock may go past the length, since CycleFrame
        // clamps it.
        if (mCycleClock >= 0.0f) {
            mCycleClock += seconds;
        }
        mModels.SetAnimationFrame(FirstPersonModels::kWeapon, info.cycleAnimation,
                                  CycleFrame(mCycleFrom, mCycleTo, info.cycleLength,
                                             mCycleClock < 0.0f ? info.cycleLength : mCycleClock));
    }
    mModels.PlaceArms(position, rotation, pivot);

    const int32_t opacity = mAvatar != nullptr && mClientObjects != nullptr
                                ? mClientObjects->GetOpacity(*mAvatar)
                                : 255;
    ApplyTint(mCloaked, opacity, SessionFace::IsTrainingZone());
    mModels.Draw(FirstPersonModels::kArms, seconds, camera);
    mModels.Draw(FirstPersonModels::kWeapon, seconds, camera);
}

// Modes lie one length apart on the animation, and the result slides from one to the other. From
// mode 1 to 2 with length 0.5 and clock 0.25, done is 0.5, mode is 1.5 and the result is 0.75.
float KorvaneFirstPerson::CycleFrame(int32_t fromMode, int32_t toMode, float length, float clock) {
    const float done = length > 0.0f ? std::clamp(clock / length, 0.0f, 1.0f) : 1.0f;
    const float mode = static_cast<float>(fromMode) + static_cast<float>(toMode - fromMode) * done;
    return mode * length;
}

void KorvaneFirstPerson::Hide(float seconds) {
    if (mRebuildPending) {
        Rebuild();
    }
    mDrawn = false;
    for (FirstPersonModels::Effect effect :
         {FirstPersonModels::kActiveEffect, FirstPersonModels::kChargeEffect,
          FirstPersonModels::kBeamEffect, FirstPersonModels::kHeadEffect}) {
        mModels.ShowEffect(effect, false);
    }
    // While hidden, the animations move on here if there is no avatar or it has no parent object;
    // under a parent this step is skipped.
    if (mAvatar == nullptr || mAvatar->GetParent() == nullptr) {
        mModels.AdvanceAnimations(FirstPersonModels::kArms, seconds);
        mModels.AdvanceAnimations(FirstPersonModels::kWeapon, seconds);
    }
}
