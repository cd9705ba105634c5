/*
 * Keeps an opacity fade running by giving the base effector a new target and speed whenever it
 * reports arrival. The constructor corrects the limits and starts towards low; Operate then passes
 * each tick to the base and uses mPhase to choose the next end, hiding the base's finished result
 * from the caller.
 */
#include "ui/effectors/InfiniteOpacityEffector.h"

#include "core/math/CRandom.h"

InfiniteOpacityEffector::InfiniteOpacityEffector(float low, float high, float minSpeed,
                                                 float maxSpeed, bool background)
    : mLow(low),
      mHigh(high),
      mMinSpeed(minSpeed),
      mMaxSpeed(maxSpeed),
      mPulseBackground(background) {
    if (mHigh > 1.0f) {
        mHigh = 1.0f;
    } else if (mHigh < 0.0f) {
        mHigh = 0.01f;
    }
    if (mLow > 1.0f) {
        mLow = 0.99f;
    } else if (mLow < 0.0f) {
        mLow = 0.0f;
    }
    // Runs after both clamps because it compares the corrected values: low 0.8 with high 0.5
    // becomes 0.49.
    if (mLow >= mHigh) {
        mLow = mHigh - 0.01f;
    }
    if (mMaxSpeed < 0.1f) {
        mMaxSpeed = 0.1f;
    }
    if (mMinSpeed < 0.1f) {
        mMinSpeed = 0.1f;
    }
    // The maximum was raised first, so a minimum of 3 with a maximum of 0 ends as 0.1 for both.
    if (mMinSpeed > mMaxSpeed) {
        mMinSpeed = mMaxSpeed;
    }
    SetTargetOpacity(mLow);
    SetSpeed(-DrawSpeed());
    SetBackground(mPulseBackground);
}

float InfiniteOpacityEffector::DrawSpeed() const {
    // A remainder of 50 between speeds 1 and 3 gives 2.0, and 99 gives 2.98.
    const int32_t r = CRandom::Global().Next() % 100;
    return mMinSpeed + static_cast<float>(r) * (mMaxSpeed - mMinSpeed) * 0.01f;
}

UIRef<UIBaseObject> InfiniteOpacityEffector::Clone() const {
    return MakeUIRef<InfiniteOpacityEffector>(mLow, mHigh, mMinSpeed, mMaxSpeed, mPulseBackground);
}

bool InfiniteOpacityEffector::Operate(UIBaseObject* target) {
    if (!UIOpacityEffector::Operate(target)) {
        return false;
    }
    // The current end was reached: the next swing goes the other way.  The
    // first arrival at low targets low once more before turning upwards.
    const float speed = DrawSpeed();
    if (mPhase) {
        SetTargetOpacity(mHigh);
        SetSpeed(-speed);
        mPhase = false;
    } else {
        SetTargetOpacity(mLow);
        SetSpeed(speed);
        mPhase = true;
    }
    return false;
}
