/*
 * Fades a widget's opacity, or its background's alpha, by a fixed step per call of Operate. The
 * current value is read from the widget each time and not stored here, so a change made elsewhere
 * is simply the new starting point. InfiniteOpacityEffector relies on the true result to know when
 * to turn round.
 */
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
    // Speed goes through SetSpeed so that mStep follows it; the other two are plain fields with
    // nothing derived from them.
    static const UIPropertyTable<C> table{
        UIProperty::Accessor<&C::GetSpeed, &C::SetSpeed, &UIUtils::ParseFloat,
                             &UIUtils::FormatFloat>("Speed"),
        UIProperty::Float<&C::mTargetOpacity>("TargetOpacity"),
        UIProperty::Boolean<&C::mBackground>("Background"),
    };
    return table;
}

void UIOpacityEffector::SetSpeed(float speed) {
    mSpeed = speed;
    mStep = speed * 0.016666668f;
}

bool UIOpacityEffector::Operate(UIBaseObject* target) {
    if (target == nullptr || !target->IsA(UITypeId::Widget)) {
        return true;
    }
    auto* widget = static_cast<UIWidget*>(target);
    // Alpha is scaled to the range of the opacity: 51 reads as 0.2.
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
        // Only a step past the target finishes here: 0.95 plus 0.1 is cut to 1.0. An exact landing
        // finishes on the next call through the equality test above.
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
