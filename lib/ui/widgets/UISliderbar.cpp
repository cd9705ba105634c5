/*
 * Turns pointer messages into an integer value and draws that value as a thumb on a strip.
 * ProcessMessage records where a press landed and what value it stood for, and later moves go
 * through DragTo, which works from that record rather than from the previous move. The style
 * decides the axis and, through its thumb image, the thumb length, so Track and CanSlide give
 * different answers when the style or the widget size changes. FireChange is the single exit for
 * change callbacks, and mValue is stored before it runs, so a handler reads the new value.
 */
#include "ui/widgets/UISliderbar.h"

#include <algorithm>

#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UISliderbarStyle.h"

UISliderbar::UISliderbar() = default;
UISliderbar::~UISliderbar() = default;

// Value goes through SetValue and is clamped, while the two limits are written straight to their
// fields and do not push each other as SetUpperLimit and SetLowerLimit do. Set the limits before
// Value: with both still 0, a Value of 5 ends up as 0.
const UIPropertyTable<UISliderbar>& UISliderbar::Properties() {
    using C = UISliderbar;
    // The limits are taken as given: the value is clamped to them only when
    // it is next set.
    static const UIPropertyTable<C> table{
        UIProperty::Notifying<&C::GetValue, &C::SetValue, &UIUtils::ParseLong,
                              &UIUtils::FormatLong>("Value"),
        UIProperty::Long<&C::mLowerLimit>("LowerLimit"),
        UIProperty::Long<&C::mUpperLimit>("UpperLimit"),
        UIProperty::Boolean<&C::mValueUpdateContinuous>("ValueUpdateContinuous"),
        UIProperty::ReferenceThrough<&C::mStyle, &C::SetStyle, UITypeId::SliderbarStyle,
                                     &UIStyleReference::Get>("Style"),
        UIProperty::Stored<C>("OnChange"),
    };
    return table;
}

UIBaseObject* UISliderbar::GetStyle() const {
    return mStyle.Get();
}

void UISliderbar::SetStyle(UISliderbarStyle* style) {
    mStyle.Reset(style);
}

// Without a style the bar counts as horizontal.
bool UISliderbar::IsVertical() const {
    const auto* style = static_cast<const UISliderbarStyle*>(mStyle.Get());
    return style != nullptr && style->GetLayout() == 1;
}

// Measured along the sliding axis, and 0 without a thumb image, so the track is then the whole
// bar.
int32_t UISliderbar::ThumbLength() const {
    const auto* style = static_cast<const UISliderbarStyle*>(mStyle.Get());
    const UIImageStyle* thumb =
        style != nullptr ? style->GetImage(UISliderbarStyle::kSlider) : nullptr;
    if (thumb == nullptr) {
        return 0;
    }
    return IsVertical() ? thumb->GetHeight() : thumb->GetWidth();
}

// Held at 0 when the thumb is longer than the bar, so callers never see a negative track.
int32_t UISliderbar::Track() const {
    return std::max(0, (IsVertical() ? GetHeight() : GetWidth()) - ThumbLength());
}

// Guards the divisions by the range and by Track; crossed limits count as nothing to slide over,
// just like equal ones.
bool UISliderbar::CanSlide() const {
    return mUpperLimit > mLowerLimit && Track() >= 1;
}

// The lower limit is applied last and wins when the limits are crossed: with lower 10 and upper 0,
// a value of 5 becomes 0 and then 10.
int32_t UISliderbar::Clamp(int32_t value) const {
    return std::max(mLowerLimit, std::min(value, mUpperLimit));
}

void UISliderbar::FireChange() {
    SendCallback(kOnSliderbarChanged, this, "OnChange");
}

void UISliderbar::SetValue(int32_t value, bool notify) {
    const int32_t clamped = Clamp(value);
    if (clamped != mValue) {
        mValue = clamped;
        if (notify) {
            FireChange();
        }
    }
}

// Pulls the lower limit down with it so the two never cross here: from 0..10, a limit of -5 gives
// -5..-5. A value forced down fires the change even though there is no notify argument to ask for
// it.
void UISliderbar::SetUpperLimit(int32_t limit) {
    if (limit < mLowerLimit) {
        mLowerLimit = limit;
    }
    mUpperLimit = limit;
    if (mValue > limit) {
        mValue = limit;
        FireChange();
    }
}

// Mirror of SetUpperLimit: the upper limit is pushed up if needed, and a value below the new limit
// is raised and reported.
void UISliderbar::SetLowerLimit(int32_t limit) {
    if (mUpperLimit < limit) {
        mUpperLimit = limit;
    }
    mLowerLimit = limit;
    if (mValue < limit) {
        mValue = limit;
        FireChange();
    }
}

int32_t UISliderbar::GetThumbPosition() const {
    if (!CanSlide()) {
        return 0;
    }
    // With limits 0..10, value 5 and a track of 100, the fraction is 0.5 and the thumb sits at 50.
    const float fraction =
        static_cast<float>(mValue - mLowerLimit) / static_cast<float>(mUpperLimit - mLowerLimit);
    return static_cast<int32_t>(fraction * static_cast<float>(Track()));
}

// Moves the value relative to the last press, so mDragStartCoordinate and mDragStartValue must be
// set first. With force the change fires even when ValueUpdateContinuous is off, but in neither
// case if the clamped value stays the same.
void UISliderbar::DragTo(UIPoint point, bool force) {
    const auto* style = static_cast<const UISliderbarStyle*>(mStyle.Get());
    if (style == nullptr || style->GetImage(UISliderbarStyle::kSlider) == nullptr || !CanSlide()) {
        return;
    }
    const int32_t range = mUpperLimit - mLowerLimit;
    int32_t v = 0;
    if (IsVertical()) {
        v = mDragStartValue -
            static_cast<int32_t>(static_cast<float>(range) *
                                 static_cast<float>(mDragStartCoordinate - point.y) /
                                 static_cast<float>(GetHeight()));
    } else {
        // The product is taken in 64 bits because distance times range can exceed 32 bits. With
        // range 10, track 100, start value 5 and a drag from 50 to 70, moved is -200, the quotient
        // is -2 and the value becomes 7.
        const int64_t moved = static_cast<int64_t>(mDragStartCoordinate - point.x) * range;
        v = mDragStartValue - static_cast<int32_t>(moved / Track());
    }
    v = Clamp(v);
    if (v == mValue) {
        return;
    }
    mValue = v;
    if (force || mValueUpdateContinuous) {
        FireChange();
    }
}

bool UISliderbar::ProcessMessage(const UIMessage& message) {
    // Keeps a reference for the whole call, as a change handler may drop others and mDragging is
    // still written after FireChange.
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    const auto* style = static_cast<const UISliderbarStyle*>(mStyle.Get());
    if (style == nullptr) {
        return false;
    }
    // A style without a thumb image still consumes the message, though nothing moves; without a
    // style it is left unhandled.
    if (style->GetImage(UISliderbarStyle::kSlider) == nullptr) {
        return true;
    }
    const int32_t along = IsVertical() ? message.location.y : message.location.x;
    switch (message.kind) {
        case UIMessage::LeftButtonDown:
        case UIMessage::MiddleButtonDown:
        case UIMessage::RightButtonDown: {
            mDragging = true;
            mDragStartCoordinate = along;
            if (!CanSlide()) {
                // Nothing to slide over: the value stays and drags do nothing.
                mDragStartValue = mValue;
                break;
            }
            // Half the thumb is taken off so the thumb centres on the pointer: at 60 with a thumb
            // of 10, p is 55, and over a track of 100 with limits 0..10 the value is 5.
            const int32_t p = std::max(0, along - ThumbLength() / 2);
            const int32_t v =
                mLowerLimit +
                static_cast<int32_t>(static_cast<float>(mUpperLimit - mLowerLimit) *
                                     static_cast<float>(p) / static_cast<float>(Track()));
            // Kept before clamping, so the drag stays tied to the pointer. With limits 0..100,
            // track 100 and thumb 10, a press at 109 stores 104 while the value is 100; dragging
            // back to 104 gives 99.
            mDragStartValue = v;
            const int32_t clamped = Clamp(v);
            if (clamped != mValue) {
                mValue = clamped;
                if (mValueUpdateContinuous) {
                    FireChange();
                }
            }
            break;
        }
        case UIMessage::LeftButtonUp:
        case UIMessage::MiddleButtonUp:
        case UIMessage::RightButtonUp:
            if (mDragging) {
                // Fires even if the value did not change since the press; in continuous mode the
                // steps were already reported.
                if (!mValueUpdateContinuous) {
                    FireChange();
                }
                mDragging = false;
            }
            break;
        case UIMessage::MouseMove:
            if (mDragging) {
                DragTo(message.location, false);
            }
            break;
        default:
            break;
    }
    return true;
}

void UISliderbar::Render(UICanvas& canvas) {
    RenderBackground(canvas);
    const auto* style = static_cast<const UISliderbarStyle*>(mStyle.Get());
    if (style == nullptr) {
        return;
    }
    const UIImageStyle* start = style->GetImage(UISliderbarStyle::kStartCap);
    const UIImageStyle* middle = style->GetImage(UISliderbarStyle::kBackground);
    const UIImageStyle* end = style->GetImage(UISliderbarStyle::kEndCap);
    const bool vertical = IsVertical();
    if (vertical) {
        RenderVerticalStrip(canvas, GetHeight(), start, middle, end);
    } else {
        // Centres the strip across the bar: height 20 with a middle image of 8 shifts it by 6. The
        // shift is undone before the thumb is drawn, so the thumb starts at the top edge.
        const int32_t down = (GetHeight() - (middle != nullptr ? middle->GetHeight() : 0)) / 2;
        canvas.Translate(0, down);
        RenderHorizontalStrip(canvas, GetWidth(), start, middle, end);
        canvas.Translate(0, -down);
    }
    if (const UIImageStyle* thumb = style->GetImage(UISliderbarStyle::kSlider)) {
        const int32_t position = GetThumbPosition();
        UIClock* clock = GetClock();
        thumb->Draw(clock != nullptr ? clock->GetTickCount() : 0, canvas,
                    vertical ? UIPoint(0, position) : UIPoint(position, 0));
    }
}
