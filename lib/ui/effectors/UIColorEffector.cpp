/*
 * Steps a widget's colour towards mTargetColor by a fixed whole number of units per tick. The
 * Speed property goes through SetSpeed, which derives mStep; Operate then reads the colour the two
 * flags select, moves each channel on its own and writes the result back to the same place.
 */
#include "ui/effectors/UIColorEffector.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "ui/UIWidget.h"

UIRef<UIBaseObject> UIColorEffector::Clone() const {
    return MakeUIRef<UIColorEffector>();
}

namespace {
namespace FILE_LOCAL {

// Background and BackgroundTint exclude each other: turning one on turns the
// other off.
template <auto Flag, auto Other, class C = UIProperty::ClassOf<Flag>>
UIPropertyRow<C> ExclusiveFlag(std::string_view name) {
    return {name,
            [](C& object, std::string_view, const std::u16string& value) {
                // Parsed into a local first, so a bad value leaves both flags as they were.
                // Turning a flag off does not turn the other on.
                bool on = false;
                if (!UIUtils::ParseBoolean(value, on)) {
                    return false;
                }
                object.*Flag = on;
                if (on) {
                    object.*Other = false;
                }
                return true;
            },
            [](const C& object, std::u16string& out) {
                return UIUtils::FormatBoolean(object.*Flag, out);
            }};
}

}  // namespace FILE_LOCAL
}  // namespace

const UIPropertyTable<UIColorEffector>& UIColorEffector::Properties() {
    using C = UIColorEffector;
    static const UIPropertyTable<C> table{
        UIProperty::Accessor<&C::GetSpeed, &C::SetSpeed, &UIUtils::ParseFloat,
                             &UIUtils::FormatFloat>("Speed"),
        UIProperty::Color<&C::mTargetColor>("TargetColor"),
        FILE_LOCAL::ExclusiveFlag<&C::mBackground, &C::mBackgroundTint>("Background"),
        FILE_LOCAL::ExclusiveFlag<&C::mBackgroundTint, &C::mBackground>("BackgroundTint"),
    };
    return table;
}

void UIColorEffector::SetSpeed(float speed) {
    mSpeed = speed;
    // Clamped: a speed above 60 would not fit the 8-bit step and wrap to a
    // slow one; the sign does not matter, as for opacity.
    const float step = std::min(std::fabs(speed) * 4.25f, 255.0f);
    mStep = static_cast<uint8_t>(static_cast<int32_t>(step));
}

bool UIColorEffector::Operate(UIBaseObject* target) {
    // With step 0 no channel could ever move, so the effector ends at once instead of running for
    // ever.
    if (target == nullptr || !target->IsA(UITypeId::Widget) || mStep == 0) {
        return true;
    }
    auto* widget = static_cast<UIWidget*>(target);
    UIColor color = mBackground       ? widget->GetBackgroundColor()
                    : mBackgroundTint ? widget->GetBackgroundTint()
                                      : widget->GetColor();
    // Stays true only if no channel still has a plain step to make. Landing exactly on the goal
    // counts as unfinished, and the next tick finds the channels equal and finishes.
    bool finished = true;
    auto move = [&](uint8_t& channel, uint8_t goal) {
        if (channel == goal) {
            return;
        }
        // Widened so that a step past either end does not wrap: 250 plus 10 must compare as 260,
        // not as 4.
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
    // Alpha is not moved, so the value written back is the one just read.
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
