#include "ui/styles/UIButtonStyle.h"

#include <string>

#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIText.h"

namespace {

constexpr std::string_view kButtonTextAlignment = "TextAlignment";
constexpr std::string_view kButtonTextAlignmentVertical = "TextAlignmentVertical";
constexpr std::string_view kButtonPressSound = "PressSound";
constexpr std::string_view kButtonReleaseSound = "ReleaseSound";
constexpr std::string_view kButtonMouseOverSound = "MouseOverSound";

// In the order a name's beginning is compared with them.
struct StatePrefix {
    std::string_view prefix;
    int32_t state;
};
constexpr StatePrefix kStatePrefixes[] = {
    {"Normal", UIButtonStyle::kNormal},     {"Selected", UIButtonStyle::kSelected},
    {"Disabled", UIButtonStyle::kDisabled}, {"MouseOver", UIButtonStyle::kMouseOver},
    {"Pressed", UIButtonStyle::kPressed},
};
constexpr std::string_view kStateNames[UIButtonStyle::kStateCount] = {
    "Normal", "Selected", "Disabled", "Pressed", "MouseOver"};

bool StartsWithNoCase(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() &&
           UIUtils::EqualsNoCase(name.substr(0, prefix.size()), prefix);
}

}  // namespace

int32_t UIButtonStyle::Clamp(int32_t state) {
    return state >= 0 && state < kStateCount ? state : kNormal;
}

bool UIButtonStyle::ParseStateName(std::string_view name, int32_t& state, Part& part) {
    for (const StatePrefix& row : kStatePrefixes) {
        if (!StartsWithNoCase(name, row.prefix)) {
            continue;
        }
        const std::string_view rest = name.substr(row.prefix.size());
        if (UIUtils::EqualsNoCase(rest, "TextStyle")) {
            part = Part::kTextStyle;
        } else if (UIUtils::EqualsNoCase(rest, "TextShadowStyle")) {
            part = Part::kTextShadowStyle;
        } else if (UIUtils::EqualsNoCase(rest, "TextColor")) {
            part = Part::kTextColor;
        } else {
            return false;
        }
        state = row.state;
        return true;
    }
    return false;
}

void UIButtonStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view state : kStateNames) {
        for (std::string_view part : {"TextStyle", "TextShadowStyle", "TextColor"}) {
            names.emplace(std::string(state) + std::string(part));
        }
    }
    for (std::string_view name : {kButtonTextAlignment, kButtonTextAlignmentVertical,
                                  kButtonPressSound, kButtonReleaseSound, kButtonMouseOverSound}) {
        names.emplace(name);
    }
    UIWidgetStyle::GetPropertyNames(names);
}

bool UIButtonStyle::SetProperty(std::string_view name, const std::u16string& value) {
    int32_t state = 0;
    Part part = Part::kTextStyle;
    if (ParseStateName(name, state, part)) {
        StateEntry& entry = mStates[state];
        switch (part) {
            case Part::kTextStyle:
                return UIStyleReference::Set(*this, name, value, UITypeId::TextStyle,
                                             entry.textStyle);
            case Part::kTextShadowStyle:
                return UIStyleReference::Set(*this, name, value, UITypeId::ShadowStyle,
                                             entry.shadowStyle);
            case Part::kTextColor:
                // A colour that does not parse is refused, not reported as
                // set: the caller learns that the markup was wrong.
                return UIUtils::ParseColor(value, entry.textColor);
        }
    }
    if (UIUtils::EqualsNoCase(name, kButtonTextAlignment)) {
        return UITextStyle::ParseAlignment(value, mTextAlignment);
    }
    if (UIUtils::EqualsNoCase(name, kButtonTextAlignmentVertical)) {
        return UIText::ParseVerticalAlignment(value, mTextAlignmentVertical);
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UIButtonStyle::GetProperty(std::string_view name, std::u16string& out) const {
    int32_t state = 0;
    Part part = Part::kTextStyle;
    if (ParseStateName(name, state, part)) {
        const StateEntry& entry = mStates[state];
        switch (part) {
            case Part::kTextStyle:
                if (UIStyleReference::Get(*this, entry.textStyle.Get(), out)) {
                    return true;
                }
                break;
            case Part::kTextShadowStyle:
                if (UIStyleReference::Get(*this, entry.shadowStyle.Get(), out)) {
                    return true;
                }
                break;
            case Part::kTextColor:
                return UIUtils::FormatColor(entry.textColor, out);
        }
        return UIWidgetStyle::GetProperty(name, out);
    }
    if (UIUtils::EqualsNoCase(name, kButtonTextAlignment)) {
        UITextStyle::FormatAlignment(mTextAlignment, out);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kButtonTextAlignmentVertical)) {
        UIText::FormatVerticalAlignment(mTextAlignmentVertical, out);
        return true;
    }
    return UIWidgetStyle::GetProperty(name, out);
}

void UIButtonStyle::Link() {
    UIWidgetStyle::Link();
    for (StateEntry& entry : mStates) {
        if (entry.textStyle) {
            entry.textStyle->Link();
        }
        if (entry.shadowStyle) {
            entry.shadowStyle->Link();
        }
    }
}

UITextStyle* UIButtonStyle::GetTextStyle(int32_t state) const {
    UIBaseObject* style = mStates[Clamp(state)].textStyle.Get();
    if (style == nullptr) {
        style = mStates[kNormal].textStyle.Get();
    }
    return static_cast<UITextStyle*>(style);
}

UIShadowStyle* UIButtonStyle::GetTextShadowStyle(int32_t state) const {
    UIBaseObject* style = mStates[Clamp(state)].shadowStyle.Get();
    if (style == nullptr) {
        style = mStates[kNormal].shadowStyle.Get();
    }
    return static_cast<UIShadowStyle*>(style);
}

UIColor UIButtonStyle::GetTextColor(int32_t state) const {
    return mStates[Clamp(state)].textColor;
}

void UIButtonStyle::SetTextColor(int32_t state, const UIColor& color) {
    mStates[Clamp(state)].textColor = color;
}
