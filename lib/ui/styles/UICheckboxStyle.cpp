#include "ui/styles/UICheckboxStyle.h"

#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIText.h"

namespace {

constexpr std::string_view kCheckboxSize = "CheckboxSize";
constexpr std::string_view kCheckboxOffset = "CheckboxOffset";
constexpr std::string_view kCheckboxTextOffset = "TextOffset";
constexpr std::string_view kCheckboxTextAlignment = "TextAlignment";
constexpr std::string_view kCheckboxTextAlignmentVertical = "TextAlignmentVertical";
constexpr std::string_view kCheckboxNormalTextStyle = "NormalTextStyle";
constexpr std::string_view kCheckboxDisabledTextStyle = "DisabledTextStyle";
constexpr std::string_view kCheckboxNormalTextShadowStyle = "NormalTextShadowStyle";
constexpr std::string_view kCheckboxDisabledTextShadowStyle = "DisabledTextShadowStyle";
constexpr std::string_view kCheckboxNormalTextColor = "NormalTextColor";
constexpr std::string_view kCheckboxDisabledTextColor = "DisabledTextColor";
constexpr std::string_view kCheckboxSetSound = "SetSound";
constexpr std::string_view kCheckboxUnsetSound = "UnsetSound";
constexpr std::string_view kCheckboxMouseOverSound = "MouseOverSound";

}  // namespace

void UICheckboxStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name :
         {kCheckboxSize, kCheckboxOffset, kCheckboxTextOffset, kCheckboxTextAlignment,
          kCheckboxTextAlignmentVertical, kCheckboxNormalTextStyle, kCheckboxDisabledTextStyle,
          kCheckboxNormalTextShadowStyle, kCheckboxDisabledTextShadowStyle,
          kCheckboxNormalTextColor, kCheckboxDisabledTextColor, kCheckboxSetSound,
          kCheckboxUnsetSound, kCheckboxMouseOverSound}) {
        names.emplace(name);
    }
    UIWidgetStyle::GetPropertyNames(names);
}

bool UICheckboxStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kCheckboxSize)) {
        return UIUtils::ParsePoint(value, mCheckboxSize);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxOffset)) {
        return UIUtils::ParsePoint(value, mCheckboxOffset);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxTextOffset)) {
        return UIUtils::ParsePoint(value, mTextOffset);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxTextAlignment)) {
        return UITextStyle::ParseAlignment(value, mTextAlignment);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxTextAlignmentVertical)) {
        return UIText::ParseVerticalAlignment(value, mTextAlignmentVertical);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxNormalTextStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::TextStyle, mNormalTextStyle);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxDisabledTextStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::TextStyle, mDisabledTextStyle);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxNormalTextShadowStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ShadowStyle,
                                     mNormalTextShadowStyle);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxDisabledTextShadowStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ShadowStyle,
                                     mDisabledTextShadowStyle);
    }
    // A colour that does not parse is refused, so the markup's mistake shows.
    if (UIUtils::EqualsNoCase(name, kCheckboxNormalTextColor)) {
        return UIUtils::ParseColor(value, mNormalTextColor);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxDisabledTextColor)) {
        return UIUtils::ParseColor(value, mDisabledTextColor);
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UICheckboxStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kCheckboxSize)) {
        return UIUtils::FormatPoint(mCheckboxSize, out);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxOffset)) {
        return UIUtils::FormatPoint(mCheckboxOffset, out);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxTextOffset)) {
        return UIUtils::FormatPoint(mTextOffset, out);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxTextAlignment)) {
        UITextStyle::FormatAlignment(mTextAlignment, out);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxTextAlignmentVertical)) {
        UIText::FormatVerticalAlignment(mTextAlignmentVertical, out);
        return true;
    }
    if ((UIUtils::EqualsNoCase(name, kCheckboxNormalTextStyle) &&
         UIStyleReference::Get(*this, mNormalTextStyle.Get(), out)) ||
        (UIUtils::EqualsNoCase(name, kCheckboxDisabledTextStyle) &&
         UIStyleReference::Get(*this, mDisabledTextStyle.Get(), out)) ||
        (UIUtils::EqualsNoCase(name, kCheckboxNormalTextShadowStyle) &&
         UIStyleReference::Get(*this, mNormalTextShadowStyle.Get(), out)) ||
        (UIUtils::EqualsNoCase(name, kCheckboxDisabledTextShadowStyle) &&
         UIStyleReference::Get(*this, mDisabledTextShadowStyle.Get(), out))) {
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxNormalTextColor)) {
        return UIUtils::FormatColor(mNormalTextColor, out);
    }
    if (UIUtils::EqualsNoCase(name, kCheckboxDisabledTextColor)) {
        return UIUtils::FormatColor(mDisabledTextColor, out);
    }
    return UIWidgetStyle::GetProperty(name, out);
}

UITextStyle* UICheckboxStyle::GetTextStyle(bool enabled) const {
    UIBaseObject* style =
        !enabled && mDisabledTextStyle ? mDisabledTextStyle.Get() : mNormalTextStyle.Get();
    return static_cast<UITextStyle*>(style);
}

UIShadowStyle* UICheckboxStyle::GetTextShadowStyle(bool enabled) const {
    UIBaseObject* style = !enabled && mDisabledTextShadowStyle ? mDisabledTextShadowStyle.Get()
                                                               : mNormalTextShadowStyle.Get();
    return static_cast<UIShadowStyle*>(style);
}
