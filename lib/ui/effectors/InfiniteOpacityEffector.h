#pragma once
#include "ui/effectors/UIOpacityEffector.h"

// A pulse that never ends: the opacity swings between a low and a high value,
// each swing at a speed drawn between a minimum and a maximum, so that
// several pulsing widgets drift out of step.  It runs until its target's
// effectors are cancelled.  It keeps the opacity effector's type id.
class InfiniteOpacityEffector : public UIOpacityEffector {
public:
    // The markup's form: a pulse between 0 and 1 at one opacity a second.
    InfiniteOpacityEffector() : InfiniteOpacityEffector(0.0f, 1.0f, 1.0f, 1.0f, false) {}
    // Values out of range are corrected (high and low into 0..1 with low
    // below high, speeds at least 0.1 with the minimum not above the maximum).
    InfiniteOpacityEffector(float low, float high, float minSpeed, float maxSpeed, bool background);

    const char* GetTypeName() const override { return "InfiniteOpacityEffector"; }
    // A new pulse with the corrected values; it starts at low with a new
    // random speed.
    UIRef<UIBaseObject> Clone() const override;
    // Never finishes.
    bool Operate(UIBaseObject* target) override;

    float GetLow() const { return mLow; }
    float GetHigh() const { return mHigh; }
    float GetMinimumSpeed() const { return mMinSpeed; }
    float GetMaximumSpeed() const { return mMaxSpeed; }
    bool GetPhase() const { return mPhase; }

private:
    // A swing's speed: the minimum plus a hundredth step of the range.
    float DrawSpeed() const;

    float mLow;
    float mHigh;
    float mMinSpeed;
    float mMaxSpeed;
    bool mPulseBackground;
    bool mPhase = false;
};
