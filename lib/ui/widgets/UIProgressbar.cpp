#include "ui/widgets/UIProgressbar.h"

#include <algorithm>

#include "ui/UICanvas.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIProgressbarStyle.h"

namespace {

constexpr std::string_view kProgressProgress = "Progress";
constexpr std::string_view kProgressStyle = "Style";
constexpr std::string_view kProgressBackgroundColor = "BackgroundColor";
constexpr std::string_view kProgressBarBackgroundColor = "BarBackgroundColor";

UIPoint SizeOf(const UIImageStyle* image) {
    return image != nullptr ? image->GetSize() : UIPoint();
}

}  // namespace

UIProgressbar::UIProgressbar() = default;
UIProgressbar::~UIProgressbar() = default;

void UIProgressbar::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name : {kProgressProgress, kProgressStyle, kProgressBackgroundColor,
                                  kProgressBarBackgroundColor}) {
        names.emplace(name);
    }
    UIWidget::GetPropertyNames(names);
}

bool UIProgressbar::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kProgressProgress)) {
        float progress = 0.0f;
        if (!UIUtils::ParseFloat(value, progress)) {
            return false;
        }
        SetProgress(progress);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kProgressStyle)) {
        if (value.empty()) {
            SetStyle(nullptr);
            UIBaseObject::RemoveProperty(name);
            return true;
        }
        UIBaseObject* found = FindTypedChild(this, value, UITypeId::ProgressbarStyle);
        if (found == nullptr) {
            return UIWidget::SetProperty(name, value);
        }
        SetStyle(static_cast<UIProgressbarStyle*>(found));
        UIBaseObject::RemoveProperty(name);
        return true;
    }
    // The bar keeps its own track colour under this name; the widget's
    // background is never drawn.
    if (UIUtils::EqualsNoCase(name, kProgressBackgroundColor)) {
        return UIUtils::ParseColor(value, mTrackColor);
    }
    if (UIUtils::EqualsNoCase(name, kProgressBarBackgroundColor)) {
        return UIUtils::ParseColor(value, mBarColor);
    }
    return UIWidget::SetProperty(name, value);
}

bool UIProgressbar::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kProgressProgress)) {
        return UIUtils::FormatFloat(mProgress, out);
    }
    if (UIUtils::EqualsNoCase(name, kProgressStyle) && mStyle) {
        GetPathToWide(mStyle.Get(), out);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kProgressBackgroundColor)) {
        return UIUtils::FormatColor(mTrackColor, out);
    }
    if (UIUtils::EqualsNoCase(name, kProgressBarBackgroundColor)) {
        return UIUtils::FormatColor(mBarColor, out);
    }
    return UIWidget::GetProperty(name, out);
}

void UIProgressbar::SetStyle(UIProgressbarStyle* style) {
    mStyle.Reset(style);
}

UIProgressbarStyle* UIProgressbar::GetProgressbarStyle() const {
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
    if (n % step != 0) {
        n += step - n % step;
    }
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
    const UIPoint startSize = SizeOf(track[0]);
    const UIPoint endSize = SizeOf(track[2]);
    if (style->GetLayout() == 0) {
        if (style->IsInverted()) {
            return;
        }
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
    canvas.PushState();
    canvas.Translate(0, length - n - endSize.y - startSize.y);
    RenderVerticalStripFromEnd(canvas, endSize.y + n + startSize.y, bar[0], bar[1], bar[2],
                               &mBarColor);
    canvas.PopState();
}
