/*
 * Turns a widget by adding mStep, a fraction of a full turn, to its rotation on each call of
 * Operate. The step is derived from the Period property when that is set.
 */
#include "ui/effectors/UIRotationEffector.h"

#include <cmath>

#include "ui/UIWidget.h"

UIRef<UIBaseObject> UIRotationEffector::Clone() const {
    return MakeUIRef<UIRotationEffector>();
}

const UIPropertyTable<UIRotationEffector>& UIRotationEffector::Properties() {
    using C = UIRotationEffector;
    static const UIPropertyTable<C> table{
        UIPropertyRow<C>{
            "Period",
            [](C& o, std::string_view name, const std::u16string& value) {
                float period = 0.0f;
                if (!UIUtils::ParseFloat(value, period)) {
                    return false;
                }
                o.mPeriod = period;
                // A period of 2 gives 1/120 of a turn per tick. Zero would divide by zero, so it
                // gives a step of 0 and the widget stands still; a negative period turns
                // backwards.
                o.mStep = period == 0.0f ? 0.0f : 1.0f / (period * 60.0f);
                // The text is kept as well, so markup reads it back as written.
                return o.UIEffector::SetProperty(name, value);
            },
            [](const C& o, std::u16string& out) { return UIUtils::FormatFloat(o.mPeriod, out); }},
    };
    return table;
}

bool UIRotationEffector::Operate(UIBaseObject* target) {
    if (target == nullptr || !target->IsA(UITypeId::Widget)) {
        return true;
    }
    auto* widget = static_cast<UIWidget*>(target);
    float turns = widget->GetRotation() + mStep;
    // Wraps in both directions: 1.01 becomes 0.01, and -0.01 becomes 0.99.
    turns -= std::floor(turns);
    widget->SetRotation(turns);
    return false;
}
