#include "ui/styles/UITabSetStyle.h"

namespace {

// Listed and accepted for markup that names it; tab sets lay out one way.
constexpr std::string_view kTabSetLayout = "Layout";

const std::vector<std::string>& TabSetImageNames() {
    static const std::vector<std::string> names = {
        "ActiveTabStartCap",
        "ActiveTabBackground",
        "ActiveTabEndCap",
        "InactiveTabStartCap",
        "InactiveTabBackground",
        "InactiveTabEndCap",
        "BodyTopLeft",
        "BodyTop",
        "BodyTopRight",
        "BodyRight",
        "BodyBottomRight",
        "BodyBottom",
        "BodyBottomLeft",
        "BodyLeft",
        "BodyFill",
    };
    return names;
}

}  // namespace

UITabSetStyle::UITabSetStyle() : mImages(TabSetImageNames()) {}

void UITabSetStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kTabSetLayout);
    mImages.AppendNames(names);
    UIWidgetStyle::GetPropertyNames(names);
}

bool UITabSetStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kTabSetLayout)) {
        return true;
    }
    bool result = false;
    if (mImages.Set(*this, name, value, result)) {
        return result;
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UITabSetStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kTabSetLayout)) {
        return true;
    }
    if (mImages.Get(*this, name, out)) {
        return true;
    }
    return UIWidgetStyle::GetProperty(name, out);
}
