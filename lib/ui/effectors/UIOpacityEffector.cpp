#include "ui/effectors/UIOpacityEffector.h"

#include <cmath>

#include "ui/UIWidget.h"

UIOpacityEffector::UIOpacityEffector(float targetOpacity, float speed)
    : mTargetOpacity(targetOpacity), mSpeed(speed), mStep(speed / 60.0f) {}

UIRef<UIBaseObject> UIOpacityEffector::Clone() const {
    return MakeUIRef<UIOpacityEffector>();
}

void UIOpacityEffector::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace("Speed");
    names.emplace("TargetOpacity");
    names.emplace("Background");
    UIEffector::GetPropertyNames(names);
}

bool UIOpacityEffector::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, "Speed")) {
        float speed = 0.0f;
        if (!UIUtils::ParseFloat(value, speed)) {
            return false;
        }
        mSpeed = speed;
        mStep = speed * 0.016666668f;
        return true;
    }
    if (UIUtils::EqualsNoCase(name, "TargetOpacity")) {
        return UIUtils::ParseFloat(value, mTargetOpacity);
    }
    if (UIUtils::EqualsNoCase(name, "Background")) {
        return UIUtils::ParseBoolean(value, mBackground);
    }
    return UIEffector::SetProperty(name, value);
}

bool UIOpacityEffector::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, "Speed")) {
        return UIUtils::FormatFloat(mSpeed, out);
    }
    if (UIUtils::EqualsNoCase(name, "TargetOpacity")) {
        return UIUtils::FormatFloat(mTargetOpacity, out);
    }
    if (UIUtils::EqualsNoCase(name, "Background")) {
        return UIUtils::FormatBoolean(mBackground, out);
    }
    return UIEffector::GetProperty(name, out);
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
