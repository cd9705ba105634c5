/*
 * Slides a widget's point property towards mTarget in whole pixels. The global clock calls Notify,
 * which turns elapsed time into mStep, and Operate applies that step to a widget. Operate does not
 * advance time itself, so several targets in one tick move by the same step. The derived classes
 * supply the property through Read and Write, which must address the same one because Operate
 * tests what Read returns for arrival.
 */
#include "ui/effectors/UILocationEffector.h"

#include <cmath>
#include <limits>

#include "core/FileLocal.h"
#include "ui/UIClock.h"
#include "ui/UIManager.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

// Every kind lists the speed and its own target point.
template <class C>
UIPropertyTable<C> PointEffectorProperties(std::string_view targetName) {
    // The getters and setters are inherited, so pointers to them have the base class's type; C is
    // named explicitly to get rows for the derived class's table.
    return {
        UIProperty::Accessor<&C::GetSpeed, &C::SetSpeed, &UIUtils::ParsePoint,
                             &UIUtils::FormatPoint, C>("Speed"),
        UIProperty::Accessor<&C::GetTarget, &C::SetTarget, &UIUtils::ParsePoint,
                             &UIUtils::FormatPoint, C>(targetName),
    };
}

}  // namespace FILE_LOCAL
}  // namespace

UIPointEffector::UIPointEffector() : UIPointEffector(UIPoint(), UIPoint()) {}

UIPointEffector::UIPointEffector(UIPoint target, UIPoint speed) : mTarget(target), mSpeed(speed) {
    ComputeTicksPerPixel();
    // The destructor undoes this registration, so that the clock does not go on notifying a
    // destroyed object.
    UIClock::GetGlobal()->AddObserver(this);
}

UIPointEffector::~UIPointEffector() {
    // Looked up, never made again: the manager may be going.
    if (UIManager* manager = UIManager::Find()) {
        // Both lookups may give null, in which case there is no clock left to unregister from.
        if (UIClock* global = manager->FindGlobalClock()) {
            global->RemoveObserver(this);
        }
    }
}

void UIPointEffector::ComputeTicksPerPixel() {
    const int32_t speeds[2] = {mSpeed.x, mSpeed.y};
    for (int axis = 0; axis < 2; ++axis) {
        // Despite its name the value is seconds per pixel: speed 100 gives 0.01. A speed below 1,
        // negative ones included, gives a huge value, so the axis makes no steps; direction comes
        // from the target, not from the sign.
        mTicksPerPixel[axis] = speeds[axis] >= 1 ? 1.0f / static_cast<float>(speeds[axis])
                                                 : std::numeric_limits<float>::max();
    }
}

void UIPointEffector::SetSpeed(UIPoint speed) {
    mSpeed = speed;
    ComputeTicksPerPixel();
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
        // At speed 100 the first tick holds 0.0167 s, which is 1 pixel with 0.0067 s left over;
        // the second holds 0.0233 s, which is 2 pixels. Subtracting only the whole pixels' time
        // keeps the average speed right.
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
    // Also ends a run whose last step landed exactly on the target, which the axis test below does
    // not count as arrival.
    if (current == mTarget) {
        return true;
    }
    // An axis arrives only when this tick's step carries it onto its target.
    auto moveAxis = [](int32_t value, int32_t goal, int32_t step, bool& arrived) {
        // An axis already on its goal with a step above 0 dips below, is put back and counts as
        // arrived, so it does not hold up the other axis. With step 0 it does not arrive, and the
        // equality test above ends the run on a later call. From 95 to 100 a step of 5 lands
        // without arriving; a step of 6 is cut to 100 and arrives.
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

const UIPropertyTable<UILocationEffector>& UILocationEffector::Properties() {
    // RepeatingLocationEffector::Clone asks for this property by the same name, so the two must
    // change together.
    static const UIPropertyTable<UILocationEffector> table =
        FILE_LOCAL::PointEffectorProperties<UILocationEffector>("TargetLocation");
    return table;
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

const UIPropertyTable<UISizeEffector>& UISizeEffector::Properties() {
    static const UIPropertyTable<UISizeEffector> table =
        FILE_LOCAL::PointEffectorProperties<UISizeEffector>("TargetSize");
    return table;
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

const UIPropertyTable<UIScrollLocationEffector>& UIScrollLocationEffector::Properties() {
    static const UIPropertyTable<UIScrollLocationEffector> table =
        FILE_LOCAL::PointEffectorProperties<UIScrollLocationEffector>("TargetScrollLocation");
    return table;
}

UIPoint UIScrollLocationEffector::Read(const UIWidget& widget) const {
    return widget.GetScrollLocation();
}

void UIScrollLocationEffector::Write(UIWidget& widget, UIPoint value) const {
    widget.SetScrollLocation(value);
}
