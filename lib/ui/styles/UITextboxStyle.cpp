#include "ui/styles/UITextboxStyle.h"

#include <string>

#include "ui/styles/UIGridStyle.h"
#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"

namespace {

constexpr std::string_view kTextboxCaratColor = "CaratColor";
constexpr std::string_view kTextboxCaratWidth = "CaratWidth";
constexpr std::string_view kTextboxSelectionColor = "SelectionColor";
constexpr std::string_view kTextboxSelectionOpacity = "SelectionOpacity";
constexpr std::string_view kTextboxTextPadding = "TextPadding";
constexpr std::string_view kTextboxCursor = "Cursor";
constexpr std::string_view kTextboxTextColor = "TextColor";
constexpr std::string_view kTextboxStates[UITextboxStyle::kStateCount] = {"Normal", "Selected",
                                                                          "Disabled"};
// In the order of the per-state kinds, with the type each resolves as.
constexpr std::string_view kTextboxKinds[] = {"TextStyle", "TextShadowStyle", "GridStyle"};
constexpr int32_t kTextboxKindTypes[] = {UITypeId::TextStyle, UITypeId::ShadowStyle,
                                         UITypeId::GridStyle};

// The (kind, state) a per-state name stands for; false for another name.
bool ParseStateName(std::string_view name, int32_t& kind, int32_t& state) {
    for (int32_t s = 0; s < UITextboxStyle::kStateCount; ++s) {
        for (int32_t k = 0; k < static_cast<int32_t>(std::size(kTextboxKinds)); ++k) {
            if (UIUtils::EqualsNoCase(
                    name, std::string(kTextboxStates[s]) + std::string(kTextboxKinds[k]))) {
                kind = k;
                state = s;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void UITextboxStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name :
         {kTextboxCaratColor, kTextboxCaratWidth, kTextboxSelectionColor, kTextboxSelectionOpacity,
          kTextboxTextPadding, kTextboxCursor, kTextboxTextColor}) {
        names.emplace(name);
    }
    for (std::string_view state : kTextboxStates) {
        for (std::string_view kind : kTextboxKinds) {
            names.emplace(std::string(state) + std::string(kind));
        }
    }
    UIWidgetStyle::GetPropertyNames(names);
}

bool UITextboxStyle::SetProperty(std::string_view name, const std::u16string& value) {
    int32_t kind = 0;
    int32_t state = 0;
    if (ParseStateName(name, kind, state)) {
        return UIStyleReference::Set(*this, name, value, kTextboxKindTypes[kind],
                                     mStates[kind][state]);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxCaratColor)) {
        return UIUtils::ParseColor(value, mCaratColor);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxCaratWidth)) {
        return UIUtils::ParseLong(value, mCaratWidth);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxSelectionColor)) {
        return UIUtils::ParseColor(value, mSelectionColor);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxSelectionOpacity)) {
        return UIUtils::ParseFloat(value, mSelectionOpacity);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxTextPadding)) {
        return UIUtils::ParseRect(value, mTextPadding);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxTextColor)) {
        return UIUtils::ParseColor(value, mTextColor);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxCursor)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::Cursor, mCursor);
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UITextboxStyle::GetProperty(std::string_view name, std::u16string& out) const {
    int32_t kind = 0;
    int32_t state = 0;
    if (ParseStateName(name, kind, state)) {
        if (UIStyleReference::Get(*this, mStates[kind][state].Get(), out)) {
            return true;
        }
        return UIWidgetStyle::GetProperty(name, out);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxCaratColor)) {
        return UIUtils::FormatColor(mCaratColor, out);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxCaratWidth)) {
        return UIUtils::FormatLong(mCaratWidth, out);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxSelectionColor)) {
        return UIUtils::FormatColor(mSelectionColor, out);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxSelectionOpacity)) {
        return UIUtils::FormatFloat(mSelectionOpacity, out);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxTextPadding)) {
        return UIUtils::FormatRect(mTextPadding, out);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxTextColor)) {
        return UIUtils::FormatColor(mTextColor, out);
    }
    if (UIUtils::EqualsNoCase(name, kTextboxCursor) &&
        UIStyleReference::Get(*this, mCursor.Get(), out)) {
        return true;
    }
    return UIWidgetStyle::GetProperty(name, out);
}

UIBaseObject* UITextboxStyle::StateEntry(Kind kind, int32_t state) const {
    if (state < 0 || state >= kStateCount) {
        state = kNormal;
    }
    UIBaseObject* entry = mStates[kind][state].Get();
    return entry != nullptr ? entry : mStates[kind][kNormal].Get();
}

UITextStyle* UITextboxStyle::GetTextStyle(int32_t state) const {
    return static_cast<UITextStyle*>(StateEntry(kTextStyle, state));
}

UIShadowStyle* UITextboxStyle::GetTextShadowStyle(int32_t state) const {
    return static_cast<UIShadowStyle*>(StateEntry(kShadowStyle, state));
}

UIGridStyle* UITextboxStyle::GetGridStyle(int32_t state) const {
    return static_cast<UIGridStyle*>(StateEntry(kGridStyle, state));
}
