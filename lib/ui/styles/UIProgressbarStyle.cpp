#include "ui/styles/UIProgressbarStyle.h"

#include "ui/styles/UIImageStyle.h"

namespace {

constexpr std::string_view kProgressLayout = "Layout";
constexpr std::string_view kProgressStepSize = "StepSize";
constexpr std::string_view kProgressInverted = "Inverted";
constexpr std::string_view kProgressImageNames[UIProgressbarStyle::kImageCount] = {
    "StartCap", "Background", "EndCap", "Bar.StartCap", "Bar.Background", "Bar.EndCap"};

int32_t ProgressImageIndex(std::string_view name) {
    for (int32_t i = 0; i < UIProgressbarStyle::kImageCount; ++i) {
        if (UIUtils::EqualsNoCase(name, kProgressImageNames[i])) {
            return i;
        }
    }
    return -1;
}

}  // namespace

void UIProgressbarStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kProgressLayout);
    names.emplace(kProgressStepSize);
    names.emplace(kProgressInverted);
    for (std::string_view name : kProgressImageNames) {
        names.emplace(name);
    }
    UIWidgetStyle::GetPropertyNames(names);
}

bool UIProgressbarStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kProgressLayout)) {
        return UIUtils::ParseOrientation(value, mLayout);
    }
    if (UIUtils::EqualsNoCase(name, kProgressStepSize)) {
        return UIUtils::ParseLong(value, mStepSize);
    }
    if (UIUtils::EqualsNoCase(name, kProgressInverted)) {
        return UIUtils::ParseBoolean(value, mInverted);
    }
    const int32_t index = ProgressImageIndex(name);
    if (index >= 0) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ImageStyle, mImages[index]);
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UIProgressbarStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kProgressLayout)) {
        return UIUtils::FormatOrientation(mLayout, out);
    }
    if (UIUtils::EqualsNoCase(name, kProgressStepSize)) {
        return UIUtils::FormatLong(mStepSize, out);
    }
    if (UIUtils::EqualsNoCase(name, kProgressInverted)) {
        return UIUtils::FormatBoolean(mInverted, out);
    }
    const int32_t index = ProgressImageIndex(name);
    if (index >= 0 && UIStyleReference::Get(*this, mImages[index].Get(), out)) {
        return true;
    }
    return UIWidgetStyle::GetProperty(name, out);
}

UIImageStyle* UIProgressbarStyle::GetImage(int32_t index) const {
    if (index < 0 || index >= kImageCount) {
        return nullptr;
    }
    return static_cast<UIImageStyle*>(mImages[index].Get());
}
