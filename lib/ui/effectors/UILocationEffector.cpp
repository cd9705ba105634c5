#include "ui/effectors/UILocationEffector.h"

#include <cmath>
#include <limits>

#include "ui/UIClock.h"
#include "ui/UIManager.h"
#include "ui/UIWidget.h"

UIPointEffector::UIPointEffector() : UIPointEffector(UIPoint(), UIPoint()) {}

UIPointEffector::UIPointEffector(UIPoint target, UIPoint speed) : mTarget(target), mSpeed(speed) {
    ComputeTicksPerPixel();
    UIClock::GetGlobal()->AddObserver(this);
}

UIPointEffector::~UIPointEffector() {
    // Looked up, never made again: the manager may be going.
    if (UIManager* manager = UIManager::Find()) {
        if (UIClock* global = manager->FindGlobalClock()) {
            global->RemoveObserver(this);
        }
    }
}

void UIPointEffector::ComputeTicksPerPixel() {
    const int32_t speeds[2] = {mSpeed.x, mSpeed.y};
    for (int axis = 0; axis < 2; ++axis) {
        mTicksPerPixel[axis] = speeds[axis] >= 1 ? 1.0f / static_cast<float>(speeds[axis])
                                                 : std::numeric_limits<float>::max();
    }
}

void UIPointEffector::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace("Speed");
    names.emplace(TargetName());
    UIEffector::GetPropertyNames(names);
}

bool UIPointEffector::SetProperty(std::string_view name, const std::u16string& value) {
    UIPoint* slot = UIUtils::EqualsNoCase(name, "Speed")        ? &mSpeed
                    : UIUtils::EqualsNoCase(name, TargetName()) ? &mTarget
                                                                : nullptr;
    if (slot == nullptr) {
        return UIEffector::SetProperty(name, value);
    }
    UIPoint point;
    if (!UIUtils::ParsePoint(value, point)) {
        return false;
    }
    *slot = point;
    ComputeTicksPerPixel();
    return true;
}

bool UIPointEffector::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, "Speed")) {
        return UIUtils::FormatPoint(mSpeed, out);
    }
    if (UIUtils::EqualsNoCase(name, TargetName())) {
        return UIUtils::FormatPoint(mTarget, out);
    }
    return UIEffector::GetProperty(name, out);
}

void UIPointEffector::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)server;
    (void)context;
    (void)code;
    AdvanceStep();
}

void UIPointEffector::AdvanceStep() {
    int32_t steps[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        mAccumulator[axis] += 1.0f / 60.0f;
        const float whole = std::floor(mAccumulator[axis] / mTicksPerPixel[axis]);
        steps[axis] = static_cast<int32_t>(whole);
        mAccumulator[axis] -= whole * mTicksPerPixel[axis];
    }
    mStep = UIPoint(steps[0], steps[1]);
}

bool UIPointEffector::Operate(UIBaseObject* target) {
    if (target == nullptr || !target->IsA(UITypeId::Widget)) {
        return true;
    }
    auto* widget = static_cast<UIWidget*>(target);
    const UIPoint current = Read(*widget);
    if (current == mTarget) {
        return true;
    }
    // An axis arrives only when this tick's step carries it onto its target.
    auto moveAxis = [](int32_t value, int32_t goal, int32_t step, bool& arrived) {
        if (value >= goal) {
            value -= step;
            if (value < goal) {
                value = goal;
                arrived = true;
            }
        } else {
            value += step;
            if (value > goal) {
                value = goal;
                arrived = true;
            }
        }
        return value;
    };
    bool arrivedX = false;
    bool arrivedY = false;
    const UIPoint next(moveAxis(current.x, mTarget.x, mStep.x, arrivedX),
                       moveAxis(current.y, mTarget.y, mStep.y, arrivedY));
    Write(*widget, next);
    return arrivedX && arrivedY;
}

UIRef<UIBaseObject> UILocationEffector::Clone() const {
    return MakeUIRef<UILocationEffector>();
}

UIPoint UILocationEffector::Read(const UIWidget& widget) const {
    return widget.GetLocation();
}

void UILocationEffector::Write(UIWidget& widget, UIPoint value) const {
    widget.SetLocation(value);
}

UIRef<UIBaseObject> UISizeEffector::Clone() const {
    return MakeUIRef<UISizeEffector>();
}

UIPoint UISizeEffector::Read(const UIWidget& widget) const {
    return widget.GetSize();
}

void UISizeEffector::Write(UIWidget& widget, UIPoint value) const {
    widget.SetSize(value);
}

UIRef<UIBaseObject> UIScrollLocationEffector::Clone() const {
    return MakeUIRef<UIScrollLocationEffector>();
}

UIPoint UIScrollLocationEffector::Read(const UIWidget& widget) const {
    return widget.GetScrollLocation();
}

void UIScrollLocationEffector::Write(UIWidget& widget, UIPoint value) const {
    widget.SetScrollLocation(value);
}
