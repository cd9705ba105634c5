/*
 * Keeps a two-axis value and the location of a single knob button in step. SetValue goes from
 * value to location through ValueToPosition, while a pointer press or drag goes the other way
 * through MoveKnobTo and PositionToValue. Both directions scale by Travel, so they depend on the
 * current plane and knob sizes. AddChild and ReleaseKnob keep the knob's reference, parent link
 * and callback registration together, and Report sends the change callback once the new state is
 * stored.
 */
#include "ui/widgets/UISliderplane.h"

#include <algorithm>

#include "core/FileLocal.h"
#include "ui/UICanvas.h"
#include "ui/widgets/UIButton.h"

namespace {
namespace FILE_LOCAL {

// The style's type id: no class has it.
constexpr int32_t kStyleTypeId = 54;

}  // namespace FILE_LOCAL
}  // namespace

UISliderplane::UISliderplane() = default;

// The knob may outlive the plane through other references, so its parent link and callback must be
// taken back here.
UISliderplane::~UISliderplane() {
    mStyle.Reset();
    ReleaseKnob();
}

const UIPropertyTable<UISliderplane>& UISliderplane::Properties() {
    using C = UISliderplane;
    // Value goes through SetValue and moves the knob; writing a limit changes only that field, and
    // neither the value nor the knob follows at once.
    static const UIPropertyTable<C> table{
        UIProperty::Notifying<&C::GetValue, &C::SetValue, &UIUtils::ParsePoint,
                              &UIUtils::FormatPoint>("Value"),
        UIProperty::Point<&C::mLowerLimit>("LowerLimit"),
        UIProperty::Point<&C::mUpperLimit>("UpperLimit"),
        UIProperty::Boolean<&C::mContinuous>("ValueUpdateContinuous"),
        UIProperty::ReferenceThrough<&C::mStyle, nullptr, FILE_LOCAL::kStyleTypeId>("Style"),
        UIProperty::Stored<C>("OnChange"),
    };
    return table;
}

void UISliderplane::ReleaseKnob() {
    if (!mKnob) {
        return;
    }
    // A knob that already has another parent keeps it.
    if (mKnob->GetParent() == this) {
        mKnob->SetParent(nullptr);
    }
    // Must come before the Reset, which may drop the last reference to the button.
    mKnob->RemoveCallback(this);
    mKnob.Reset();
}

bool UISliderplane::AddChild(UIBaseObject* child) {
    if (child == nullptr || !child->IsA(UITypeId::Button)) {
        return false;
    }
    // The child may be the current knob, and ReleaseKnob would then drop what may be its last
    // reference before it is stored again.
    const UIRef<UIBaseObject> keep(child);
    ReleaseKnob();
    mKnob.Reset(static_cast<UIButton*>(child));
    mKnob->AddCallback(this);
    mKnob->SetParent(this);
    // A new knob always starts at the middle of the limits, discarding the old value: limits (0,0)
    // and (10,20) give (5,10). The change is reported even if the value was the same.
    mValue = UIPoint((mLowerLimit.x + mUpperLimit.x) / 2, (mLowerLimit.y + mUpperLimit.y) / 2);
    mKnob->SetLocation(ValueToPosition());
    Report();
    return true;
}

bool UISliderplane::RemoveChild(UIBaseObject* child) {
    if (child == nullptr || child != mKnob.Get()) {
        return false;
    }
    ReleaseKnob();
    return true;
}

// Focuses the knob only; a null or foreign child is ignored and does not clear the focus.
void UISliderplane::SelectChild(UIBaseObject* child) {
    if (child != nullptr && child == mKnob.Get()) {
        mKnob->SetFlag(kFocused, true);
    }
}

UIBaseObject* UISliderplane::GetChild(std::string_view name) const {
    // The whole string is compared with the knob's name, ignoring case; it is not split as a path.
    return mKnob && UIUtils::EqualsNoCase(mKnob->GetName(), name) ? mKnob.Get() : nullptr;
}

void UISliderplane::GetChildren(UIObjectList& out) const {
    if (mKnob) {
        out.push_back(mKnob.Get());
    }
}

// A single child has no order to change, so moving is refused here and in MoveChild.
bool UISliderplane::CanMoveChild(const UIBaseObject* child, int32_t code) const {
    (void)child;
    (void)code;
    return false;
}

bool UISliderplane::MoveChild(UIBaseObject* child, int32_t code) {
    (void)child;
    (void)code;
    return false;
}

void UISliderplane::Link() {
    UIWidget::Link();
    if (mKnob) {
        mKnob->Link();
    }
}

// Zero or negative when the knob is as large as the plane or larger; callers handle both.
UIPoint UISliderplane::Travel() const {
    const UIPoint knob = mKnob ? mKnob->GetSize() : UIPoint(0, 0);
    return UIPoint(GetWidth() - knob.x, GetHeight() - knob.y);
}

UIPoint UISliderplane::Clamp(UIPoint value) const {
    // Upper limit first, then the lower one, as the limits may cross.
    value.x = std::max(std::min(value.x, mUpperLimit.x), mLowerLimit.x);
    value.y = std::max(std::min(value.y, mUpperLimit.y), mLowerLimit.y);
    return value;
}

void UISliderplane::Report() {
    SendCallback(kOnSliderplaneChanged, this, "OnChange");
}

void UISliderplane::SetValue(UIPoint value, bool report) {
    value = Clamp(value);
    if (value == mValue) {
        return;
    }
    mValue = value;
    // The value is kept without a knob too, and the knob moves before the report so handlers see
    // both in step.
    if (mKnob) {
        mKnob->SetLocation(ValueToPosition());
    }
    if (report) {
        Report();
    }
}

UIPoint UISliderplane::ValueToPosition() const {
    const int32_t rangeX = mUpperLimit.x - mLowerLimit.x;
    const int32_t rangeY = mUpperLimit.y - mLowerLimit.y;
    // Both ranges are divisors below.
    if (rangeX == 0 || rangeY == 0) {
        return UIPoint(0, 0);
    }
    const UIPoint travel = Travel();
    // Truncated toward zero, as the conversions of the original were.
    int32_t x = static_cast<int32_t>(static_cast<double>(mValue.x - mLowerLimit.x) / rangeX *
                                     static_cast<double>(travel.x));
    // Screen y grows downwards, so the offset is taken from the bottom: with limits 0..10 and
    // travel 100, value 0 gives y 100 and value 10 gives y 0.
    int32_t y = travel.y - static_cast<int32_t>(static_cast<double>(travel.y) *
                                                (mValue.y - mLowerLimit.y) / rangeY);
    // Applying 0 last puts the knob at 0 when travel is negative.
    x = std::max(std::min(x, travel.x), 0);
    y = std::max(std::min(y, travel.y), 0);
    return UIPoint(x, y);
}

UIPoint UISliderplane::PositionToValue() const {
    const UIPoint travel = Travel();
    const int32_t rangeX = mUpperLimit.x - mLowerLimit.x;
    const int32_t rangeY = mUpperLimit.y - mLowerLimit.y;
    if (!mKnob || travel.x == 0 || travel.y == 0 || rangeX == 0 || rangeY == 0) {
        return UIPoint(0, 0);
    }
    const UIPoint at = mKnob->GetLocation();
    // Fractions are cut off: with limits 0..10 and travel 100 on both axes, a knob at (50,25)
    // gives 5 and 7.5, so the value is (5,7). Converting that back gives y 30, so the two
    // conversions do not round-trip exactly.
    const UIPoint value(
        mLowerLimit.x + static_cast<int32_t>(static_cast<double>(rangeX) * at.x / travel.x),
        mLowerLimit.y +
            static_cast<int32_t>(static_cast<double>(rangeY) * (travel.y - at.y) / travel.y));
    return Clamp(value);
}

void UISliderplane::MoveKnobTo(UIPoint point, bool report) {
    if (!mKnob) {
        return;
    }
    const UIPoint travel = Travel();
    const UIPoint knob = mKnob->GetSize();
    const UIPoint at(std::max(std::min(point.x - knob.x / 2, travel.x), 0),
                     std::max(std::min(point.y - knob.y / 2, travel.y), 0));
    // Locations are compared, not values. With travel 100 and range 10, a move from 50 to 51
    // leaves the value at 5 but is still reported.
    if (at == mKnob->GetLocation()) {
        return;
    }
    mKnob->SetLocation(at);
    mValue = PositionToValue();
    if (report) {
        Report();
    }
}

UIWidget* UISliderplane::GetWidgetFromPoint(UIPoint local, bool inputOnly) {
    if (mKnob && mKnob->IsVisible()) {
        // Converts the point to the knob's own coordinates, adding the scroll offset first; a miss
        // falls back to the plane's normal lookup.
        const UIPoint q(local.x + GetScrollLocation().x - mKnob->GetLocation().x,
                        local.y + GetScrollLocation().y - mKnob->GetLocation().y);
        if (mKnob->HitTestLocal(q)) {
            return mKnob->GetWidgetFromPoint(q, inputOnly);
        }
    }
    return UIWidget::GetWidgetFromPoint(local, inputOnly);
}

bool UISliderplane::ProcessMessage(const UIMessage& message) {
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    // Holds the plane while handlers run, since mDragging is written after Report.
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    if (message.IsButtonDown()) {
        mDragging = true;
        MoveKnobTo(message.location, mContinuous);
        return true;
    }
    if (message.IsButtonUp()) {
        // Reports at the release even if the knob did not move; a release without a press reports
        // nothing.
        if (mDragging && !mContinuous) {
            Report();
        }
        mDragging = false;
        // Releases and moves are left unhandled for the caller, unlike a press.
        return false;
    }
    if (message.kind == UIMessage::MouseMove && mDragging) {
        MoveKnobTo(message.location, mContinuous);
    }
    return false;
}

void UISliderplane::Render(UICanvas& canvas) {
    RenderBackground(canvas);
    if (mKnob) {
        // The knob draws in its own coordinates, and the saved state keeps that shift from
        // reaching later drawing.
        canvas.PushState();
        canvas.Translate(mKnob->GetLocation().x, mKnob->GetLocation().y);
        mKnob->Render(canvas);
        canvas.PopState();
    }
}
