#include "ui/effectors/UIOpacityEffector.h"

#include <cmath>

#include "ui/UIWidget.h"

UIOpacityEffector::UIOpacityEffector(float targetOpacity, float speed)
    : mTargetOpacity(targetOpacity), mSpeed(speed), mStep(speed / 60.0f) {}

UIRef<UIBaseObject> UIOpacityEffector::Clone() const {
    return MakeUIRef<UIOpacityEffector>();
}

const UIPropertyTable<UIOpacityEffector>& UIOpacityEffector::Properties() {
    using C = UIOpacityEffector;
    static const UIPropertyTable<C> table{
        UIPropertyRow<C>{
            "Speed",
            [](C& o, std::string_view, const std::u16string& value) {
                float speed = 0.0f;
                if (!UIUtils::ParseFloat(value, speed)) {
                    return false;
                }
                o.mSpeed = speed;
                o.mStep = speed * 0.016666668f;
                return true;
            },
            [](const C& o, std::u16string& out) { return UIUtils::FormatFloat(o.mSpeed, out); }},
        UIProperty::Float<&C::mTargetOpacity>("TargetOpacity"),
        UIProperty::Boolean<&C::mBackground>("Background"),
    };
    return table;
}

bool UIOpacityEffector::Operate(UIBaseObject* target) {
    if (target == nullptr || !target->IsA(UITypeId::Widget)) {
        return true;
    }
    auto* widget = static_cast<UIWidget*>(target);
    const float value = mBackground ? static_cast<float>(widget->GetBackgroundColor().a) / 255.0f
                                    : widget->GetOpacity();
    const float step = std::fabs(mStep);
    if (step == 0.0f || value == mTargetOpacity) {
        return true;
    }
    bool finished = false;
    float next = 0.0f;
    if (value < mTargetOpacity) {
        next = value + step;
        if (next > mTargetOpacity) {
            next = mTargetOpacity;
            finished = true;
        }
    } else {
        next = value - step;
        if (next < mTargetOpacity) {
            next = mTargetOpacity;
            finished = true;
        }
    }
    if (mBackground) {
        widget->SetBackgroundOpacity(next);
    } else {
        widget->SetOpacity(next);
    }
    return finished;
}
