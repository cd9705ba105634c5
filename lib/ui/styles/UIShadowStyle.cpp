#include "ui/styles/UIShadowStyle.h"

namespace {

constexpr std::string_view kShadowColor = "Color";
constexpr std::string_view kShadowOffset = "Offset";
constexpr std::string_view kShadowOpacity = "Opacity";
constexpr std::string_view kShadowRenderShadow = "RenderShadow";

}  // namespace

void UIShadowStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kShadowColor);
    names.emplace(kShadowOffset);
    names.emplace(kShadowOpacity);
    names.emplace(kShadowRenderShadow);
    UIStyle::GetPropertyNames(names);
}

bool UIShadowStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kShadowColor)) {
        return UIUtils::ParseColor(value, mColor);
    }
    if (UIUtils::EqualsNoCase(name, kShadowOffset)) {
        return UIUtils::ParsePoint(value, mOffset);
    }
    if (UIUtils::EqualsNoCase(name, kShadowOpacity)) {
        return UIUtils::ParseFloat(value, mOpacity);
    }
    if (UIUtils::EqualsNoCase(name, kShadowRenderShadow)) {
        return UIUtils::ParseBoolean(value, mRenderShadow);
    }
    return UIStyle::SetProperty(name, value);
}

bool UIShadowStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kShadowColor)) {
        return UIUtils::FormatColor(mColor, out);
    }
    if (UIUtils::EqualsNoCase(name, kShadowOffset)) {
        return UIUtils::FormatPoint(mOffset, out);
    }
    if (UIUtils::EqualsNoCase(name, kShadowOpacity)) {
        return UIUtils::FormatFloat(mOpacity, out);
    }
    if (UIUtils::EqualsNoCase(name, kShadowRenderShadow)) {
        return UIUtils::FormatBoolean(mRenderShadow, out);
    }
    return UIStyle::GetProperty(name, out);
}
