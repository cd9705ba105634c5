#include "ui/styles/UIScrollbarStyle.h"

#include <string>

#include "ui/styles/UIImageStyle.h"

namespace {

constexpr std::string_view kScrollStartCapStopOffset = "Startcap.StopOffset";
constexpr std::string_view kScrollEndCapStopOffset = "EndCap.StopOffset";
constexpr std::string_view kScrollThumbMinSize = "Thumb.MinSize";
constexpr std::string_view kScrollLayout = "Layout";
constexpr std::string_view kScrollParts[UIScrollbarStyle::kPartCount] = {
    "StartCap", "Background", "EndCap", "Thumb.StartCap", "Thumb.Background", "Thumb.EndCap"};
constexpr std::string_view kScrollStates[UIScrollbarStyle::kStateCount] = {"Normal", "Disabled",
                                                                           "Pressed"};

// "part.state"; -1 for another name.
int32_t ScrollImageIndex(std::string_view name) {
    for (int32_t state = 0; state < UIScrollbarStyle::kStateCount; ++state) {
        for (int32_t part = 0; part < UIScrollbarStyle::kPartCount; ++part) {
            const std::string full =
                std::string(kScrollParts[part]) + "." + std::string(kScrollStates[state]);
            if (UIUtils::EqualsNoCase(name, full)) {
                return state * UIScrollbarStyle::kPartCount + part;
            }
        }
    }
    return -1;
}

}  // namespace

void UIScrollbarStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name :
         {kScrollStartCapStopOffset, kScrollEndCapStopOffset, kScrollThumbMinSize, kScrollLayout}) {
        names.emplace(name);
    }
    for (std::string_view state : kScrollStates) {
        for (std::string_view part : kScrollParts) {
            names.emplace(std::string(part) + "." + std::string(state));
        }
    }
    UIWidgetStyle::GetPropertyNames(names);
}

bool UIScrollbarStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kScrollStartCapStopOffset)) {
        return UIUtils::ParseLong(value, mStartCapStopOffset);
    }
    if (UIUtils::EqualsNoCase(name, kScrollEndCapStopOffset)) {
        return UIUtils::ParseLong(value, mEndCapStopOffset);
    }
    if (UIUtils::EqualsNoCase(name, kScrollThumbMinSize)) {
        return UIUtils::ParseLong(value, mThumbMinSize);
    }
    if (UIUtils::EqualsNoCase(name, kScrollLayout)) {
        return UIUtils::ParseOrientation(value, mLayout);
    }
    const int32_t index = ScrollImageIndex(name);
    if (index >= 0) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ImageStyle, mImages[index]);
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UIScrollbarStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kScrollStartCapStopOffset)) {
        return UIUtils::FormatLong(mStartCapStopOffset, out);
    }
    if (UIUtils::EqualsNoCase(name, kScrollEndCapStopOffset)) {
        return UIUtils::FormatLong(mEndCapStopOffset, out);
    }
    if (UIUtils::EqualsNoCase(name, kScrollThumbMinSize)) {
        return UIUtils::FormatLong(mThumbMinSize, out);
    }
    if (UIUtils::EqualsNoCase(name, kScrollLayout)) {
        return UIUtils::FormatOrientation(mLayout, out);
    }
    const int32_t index = ScrollImageIndex(name);
    if (index >= 0 && UIStyleReference::Get(*this, mImages[index].Get(), out)) {
        return true;
    }
    return UIWidgetStyle::GetProperty(name, out);
}

UIImageStyle* UIScrollbarStyle::GetImage(int32_t index) const {
    if (index < 0 || index >= kImageCount) {
        return nullptr;
    }
    UIBaseObject* image = mImages[index].Get();
    if (image == nullptr) {
        image = mImages[index % kPartCount].Get();
    }
    return static_cast<UIImageStyle*>(image);
}
