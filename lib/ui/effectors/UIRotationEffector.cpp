#include "ui/effectors/UIRotationEffector.h"

#include <cmath>

#include "ui/UIWidget.h"

UIRef<UIBaseObject> UIRotationEffector::Clone() const {
    return MakeUIRef<UIRotationEffector>();
}

void UIRotationEffector::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace("Period");
    UIEffector::GetPropertyNames(names);
}

bool UIRotationEffector::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, "Period")) {
        float period = 0.0f;
        if (!UIUtils::ParseFloat(value, period)) {
            return false;
        }
        mPeriod = period;
        mStep = period == 0.0f ? 0.0f : 1.0f / (period * 60.0f);
        // The text is kept as well, so markup reads it back as written.
        return UIEffector::SetProperty(name, value);
    }
    return UIEffector::SetProperty(name, value);
}

bool UIRotationEffector::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, "Period")) {
        return UIUtils::FormatFloat(mPeriod, out);
    }
    return UIEffector::GetProperty(name, out);
}

bool UIRotationEffector::Operate(UIBaseObject* target) {
    if (target == nullptr || !target->IsA(UITypeId::Widget)) {
        return true;
    }
    auto* widget = static_cast<UIWidget*>(target);
    float turns = widget->GetRotation() + mStep;
    turns -= std::floor(turns);
    widget->SetRotation(turns);
    return false;
}
