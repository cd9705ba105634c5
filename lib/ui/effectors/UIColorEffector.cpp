#include "ui/effectors/UIColorEffector.h"

#include <algorithm>
#include <cmath>

#include "ui/UIWidget.h"

UIRef<UIBaseObject> UIColorEffector::Clone() const {
    return MakeUIRef<UIColorEffector>();
}

void UIColorEffector::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace("Speed");
    names.emplace("TargetColor");
    names.emplace("Background");
    names.emplace("BackgroundTint");
    UIEffector::GetPropertyNames(names);
}

bool UIColorEffector::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, "Speed")) {
        float speed = 0.0f;
        if (!UIUtils::ParseFloat(value, speed)) {
            return false;
        }
        mSpeed = speed;
        // Clamped: a speed above 60 would not fit the 8-bit step and wrap to
        // a slow one; the sign does not matter, as for opacity.
        const float step = std::min(std::fabs(speed) * 4.25f, 255.0f);
        mStep = static_cast<uint8_t>(static_cast<int32_t>(step));
        return true;
    }
    if (UIUtils::EqualsNoCase(name, "TargetColor")) {
        return UIUtils::ParseColor(value, mTargetColor);
    }
    if (UIUtils::EqualsNoCase(name, "Background")) {
        bool on = false;
        if (!UIUtils::ParseBoolean(value, on)) {
            return false;
        }
        mBackground = on;
        if (on) {
            mBackgroundTint = false;
        }
        return true;
    }
    if (UIUtils::EqualsNoCase(name, "BackgroundTint")) {
        bool on = false;
        if (!UIUtils::ParseBoolean(value, on)) {
            return false;
        }
        mBackgroundTint = on;
        if (on) {
            mBackground = false;
        }
        return true;
    }
    return UIEffector::SetProperty(name, value);
}

bool UIColorEffector::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, "Speed")) {
        return UIUtils::FormatFloat(mSpeed, out);
    }
    if (UIUtils::EqualsNoCase(name, "TargetColor")) {
        return UIUtils::FormatColor(mTargetColor, out);
    }
    if (UIUtils::EqualsNoCase(name, "Background")) {
        return UIUtils::FormatBoolean(mBackground, out);
    }
    if (UIUtils::EqualsNoCase(name, "BackgroundTint")) {
        return UIUtils::FormatBoolean(mBackgroundTint, out);
    }
    return UIEffector::GetProperty(name, out);
}

bool UIColorEffector::Operate(UIBaseObject* target) {
    if (target == nullptr || !target->IsA(UITypeId::Widget) || mStep == 0) {
        return true;
    }
    auto* widget = static_cast<UIWidget*>(target);
    UIColor color = mBackground       ? widget->GetBackgroundColor()
                    : mBackgroundTint ? widget->GetBackgroundTint()
                                      : widget->GetColor();
    bool finished = true;
    auto move = [&](uint8_t& channel, uint8_t goal) {
        if (channel == goal) {
            return;
        }
        int32_t next = channel;
        if (channel < goal) {
            next += mStep;
            if (next > goal) {
                next = goal;
            } else {
                finished = false;
            }
        } else {
            next -= mStep;
            if (next < goal) {
                next = goal;
            } else {
                finished = false;
            }
        }
        channel = static_cast<uint8_t>(std::clamp(next, 0, 255));
    };
    move(color.r, mTargetColor.r);
    move(color.g, mTargetColor.g);
    move(color.b, mTargetColor.b);
    if (mBackground) {
        widget->SetBackgroundColor(color);
    } else if (mBackgroundTint) {
        widget->SetBackgroundTint(color);
    } else {
        widget->SetColor(color);
    }
    return finished;
}
