#pragma once
#include "ui/UIEffector.h"
#include "ui/UIPropertyTable.h"

// Fades a widget's opacity (or its background's alpha) towards a target at
// a speed in opacity units per second; the sign of the speed does not
// matter.
class UIOpacityEffector : public UIWithProperties<UIOpacityEffector, UIEffector> {
public:
    UIOpacityEffector() = default;
    UIOpacityEffector(float targetOpacity, float speed);

    int32_t TypeId() const override { return UITypeId::OpacityEffector; }
    UIRef<UIBaseObject> Clone() const override;
    static const UIPropertyTable<UIOpacityEffector>& Properties();
    bool Operate(UIBaseObject* target) override;

    float GetStep() const { return mStep; }
    float GetSpeed() const { return mSpeed; }
    // The step is a sixtieth of the speed.
    void SetSpeed(float speed);
    float GetTargetOpacity() const { return mTargetOpacity; }
    void SetTargetOpacity(float target) { mTargetOpacity = target; }
    bool GetBackground() const { return mBackground; }
    void SetBackground(bool on) { mBackground = on; }

private:
    bool mBackground = false;
    float mTargetOpacity = 0.0f;
    float mSpeed = 0.0f;
    float mStep = 0.0f;
};
