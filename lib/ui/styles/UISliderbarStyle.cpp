#include "ui/styles/UISliderbarStyle.h"

#include "ui/styles/UIImageStyle.h"

namespace {

constexpr std::string_view kSliderLayout = "Layout";
constexpr std::string_view kSliderImageNames[UISliderbarStyle::kImageCount] = {
    "StartCap", "Background", "EndCap", "Slider"};

int32_t SliderImageIndex(std::string_view name) {
    for (int32_t i = 0; i < UISliderbarStyle::kImageCount; ++i) {
        if (UIUtils::EqualsNoCase(name, kSliderImageNames[i])) {
            return i;
        }
    }
    return -1;
}

}  // namespace

void UISliderbarStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kSliderLayout);
    for (std::string_view name : kSliderImageNames) {
        names.emplace(name);
    }
    UIWidgetStyle::GetPropertyNames(names);
}

bool UISliderbarStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kSliderLayout)) {
        return UIUtils::ParseOrientation(value, mLayout);
    }
    const int32_t index = SliderImageIndex(name);
    if (index >= 0) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ImageStyle, mImages[index]);
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UISliderbarStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kSliderLayout)) {
        return UIUtils::FormatOrientation(mLayout, out);
    }
    const int32_t index = SliderImageIndex(name);
    if (index >= 0 && UIStyleReference::Get(*this, mImages[index].Get(), out)) {
        return true;
    }
    return UIWidgetStyle::GetProperty(name, out);
}

UIImageStyle* UISliderbarStyle::GetImage(int32_t index) const {
    if (index < 0 || index >= kImageCount) {
        return nullptr;
    }
    return static_cast<UIImageStyle*>(mImages[index].Get());
}
