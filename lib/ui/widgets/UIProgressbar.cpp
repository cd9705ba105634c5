/*
 * Draws a progress fraction as two strips of three image pieces each: a full-length track and,
 * over it, a bar cut to the fraction. SetProgress stores the fraction, and Render reads it
 * together with the style on every call, so a change needs no further update step. BarLength turns
 * the fraction into a length for both the horizontal and the vertical layout. Without a style
 * nothing is drawn.
 */
#include "ui/widgets/UIProgressbar.h"

#include <algorithm>

#include "ui/UICanvas.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIProgressbarStyle.h"

namespace {

UIPoint SizeOf(const UIImageStyle* image) {
    return image != nullptr ? image->GetSize() : UIPoint();
}

}  // namespace

UIProgressbar::UIProgressbar() = default;
UIProgressbar::~UIProgressbar() = default;

const UIPropertyTable<UIProgressbar>& UIProgressbar::Properties() {
    using C = UIProgressbar;
    static const UIPropertyTable<C> table{
        UIProperty::Accessor<&C::GetProgress, &C::SetProgress, &UIUtils::ParseFloat,
                             &UIUtils::FormatFloat>("Progress"),
        UIProperty::ReferenceThrough<&C::mStyle, &C::SetStyle, UITypeId::ProgressbarStyle,
                                     &UIStyleReference::Get>("Style"),
        // The bar keeps its own track colour under this name; the widget's
        // background is never drawn.
        UIProperty::Color<&C::mTrackColor>("BackgroundColor"),
        UIProperty::Color<&C::mBarColor>("BarBackgroundColor"),
    };
    return table;
}

void UIProgressbar::SetStyle(UIProgressbarStyle* style) {
    mStyle.Reset(style);
}

UIProgressbarStyle* UIProgressbar::GetProgressbarStyle() const {
    // The cast has no run-time check. It holds because SetStyle takes nothing but a
    // UIProgressbarStyle, so mStyle must not be filled in another way.
    return static_cast<UIProgressbarStyle*>(mStyle.Get());
}

UIBaseObject* UIProgressbar::GetStyle() const {
    return mStyle.Get();
}

void UIProgressbar::SetProgress(float progress) {
    mProgress = std::clamp(progress, 0.0f, 1.0f);
}

int32_t UIProgressbar::BarLength(int32_t track, float progress, int32_t stepSize) {
    // A step below 1 would leave n mod step undefined.
    const int32_t step = std::max(stepSize, 1);
    int32_t n = static_cast<int32_t>(static_cast<float>(track) * progress);
    // Rounding goes up, so a started step shows whole: track 100, progress 0.5 and step 8 give 50,
    // the remainder is 2, and adding 6 makes 56.
    if (n % step != 0) {
        n += step - n % step;
    }
    // Rounding can pass the end: track 100 at full progress with step 8 gives 104, which is cut
    // back to 100.
    return std::min(track, n);
}

void UIProgressbar::Render(UICanvas& canvas) {
    const UIProgressbarStyle* style = GetProgressbarStyle();
    if (style == nullptr) {
        return;
    }
    const UIImageStyle* track[3] = {style->GetImage(UIProgressbarStyle::kStartCap),
                                    style->GetImage(UIProgressbarStyle::kBackground),
                                    style->GetImage(UIProgressbarStyle::kEndCap)};
    const UIImageStyle* bar[3] = {style->GetImage(UIProgressbarStyle::kBarStartCap),
                                  style->GetImage(UIProgressbarStyle::kBarBackground),
                                  style->GetImage(UIProgressbarStyle::kBarEndCap)};
    // The track's caps alone set the room left for the bar's body; the bar's own caps are not
    // measured and are taken to be of the same size.
    const UIPoint startSize = SizeOf(track[0]);
    const UIPoint endSize = SizeOf(track[2]);
    if (style->GetLayout() == 0) {
        if (style->IsInverted()) {
            return;
        }
        // With width 200 and caps of 10 the body is 180; at progress 0.5 and step 1 the bar strip
        // is 90 + 20 = 110 long. At progress 0 it still has the length of both caps.
        const int32_t length = GetWidth() - endSize.x - startSize.x;
        const int32_t n = BarLength(length, mProgress, style->GetStepSize());
        RenderHorizontalStrip(canvas, GetWidth(), track[0], track[1], track[2], &mTrackColor);
        canvas.CountDrawnWidget();
        RenderHorizontalStrip(canvas, n + endSize.x + startSize.x, bar[0], bar[1], bar[2],
                              &mBarColor);
        return;
    }
    if (style->GetLayout() != 1) {
        return;
    }
    const int32_t length = GetHeight() - endSize.y - startSize.y;
    const int32_t n = BarLength(length, mProgress, style->GetStepSize());
    if (style->IsInverted()) {
        RenderVerticalStrip(canvas, GetHeight(), track[0], track[1], track[2], &mTrackColor);
        canvas.CountDrawnWidget();
        RenderVerticalStrip(canvas, endSize.y + n + startSize.y, bar[0], bar[1], bar[2],
                            &mBarColor);
        return;
    }
    RenderVerticalStripFromEnd(canvas, GetHeight(), track[0], track[1], track[2], &mTrackColor);
    canvas.CountDrawnWidget();
    // The saved state keeps the shift to the bar strip alone; without the matching PopState it
    // would move whatever is drawn next.
    canvas.PushState();
    canvas.Translate(0, length - n - endSize.y - startSize.y);
    RenderVerticalStripFromEnd(canvas, endSize.y + n + startSize.y, bar[0], bar[1], bar[2],
                               &mBarColor);
    canvas.PopState();
}
