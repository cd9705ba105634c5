#pragma once
#include "ui/UIEffector.h"
#include "ui/UIPropertyTable.h"

// Spins a widget one turn per period; it never finishes and runs until
// cancelled.
class UIRotationEffector : public UIWithProperties<UIRotationEffector, UIEffector> {
public:
    int32_t TypeId() const override { return UITypeId::RotationEffector; }
    UIRef<UIBaseObject> Clone() const override;
    static const UIPropertyTable<UIRotationEffector>& Properties();
    bool Operate(UIBaseObject* target) override;

    float GetStep() const { return mStep; }

private:
    float mPeriod = 1.0f;
    float mStep = 1.0f / 60.0f;
};
