#pragma once
#include "ui/UIEffector.h"
#include "ui/UIPropertyTable.h"

// Moves a widget's colour (or its background colour or tint) towards a
// target, red, green and blue only, at a speed in full colour ranges per
// second.
class UIColorEffector : public UIWithProperties<UIColorEffector, UIEffector> {
public:
    int32_t TypeId() const override { return UITypeId::ColorEffector; }
    UIRef<UIBaseObject> Clone() const override;
    static const UIPropertyTable<UIColorEffector>& Properties();
    bool Operate(UIBaseObject* target) override;

    uint8_t GetStep() const { return mStep; }
    float GetSpeed() const { return mSpeed; }
    // The step is the speed's size in colour units per tick.
    void SetSpeed(float speed);
    bool GetBackground() const { return mBackground; }
    bool GetBackgroundTint() const { return mBackgroundTint; }

private:
    bool mBackground = false;
    bool mBackgroundTint = false;
    UIColor mTargetColor{255, 255, 255, 255};
    float mSpeed = 0.0f;
    uint8_t mStep = 0;
};
