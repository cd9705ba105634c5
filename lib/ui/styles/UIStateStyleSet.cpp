#include "ui/styles/UIStateStyleSet.h"

#include <array>

#include "ui/styles/UIRectangleStyle.h"
#include "ui/styles/UIStyle.h"

namespace {

// In slot order.
constexpr std::array<std::string_view, UIWidget::kRStyleCount> kStateStyleNames = {
    "RStyleDefault",
    "RStyleDisabled",
    "RStyleSelected",
    "RStyleMouseOver",
    "RStyleMouseOverSelected",
    "RStyleActivated",
    "RStyleMouseOverActivated",
    "RStyleDisabledActivated",
};

}  // namespace

int32_t UIStateStyleSet::IndexOfName(std::string_view name) {
    for (size_t i = 0; i < kStateStyleNames.size(); ++i) {
        if (UIUtils::EqualsNoCase(name, kStateStyleNames[i])) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool UIStateStyleSet::SetEntry(UIBaseObject& owner, std::string_view name,
                               const std::u16string& text) {
    const int32_t index = IndexOfName(name);
    if (index < 0) {
        return false;
    }
    return UIStyleReference::Set(owner, name, text, UITypeId::RectangleStyle,
                                 mEntries[static_cast<size_t>(index)]);
}

bool UIStateStyleSet::GetEntry(const UIBaseObject& owner, std::string_view name,
                               std::u16string& out) const {
    const int32_t index = IndexOfName(name);
    if (index < 0) {
        return false;
    }
    return UIStyleReference::Get(owner, mEntries[static_cast<size_t>(index)].Get(), out);
}

void UIStateStyleSet::AppendNames(UIPropertyNameSet& names) {
    for (std::string_view name : kStateStyleNames) {
        names.emplace(name);
    }
}

UIRectangleStyle* UIStateStyleSet::Select(const UIWidget& widget,
                                          const UIStateStyleSet* fallback) const {
    // The own entries win whenever any of them applies, the default included.
    if (UIBaseObject* own = widget.PickRectangleStyle(mEntries)) {
        return static_cast<UIRectangleStyle*>(own);
    }
    return fallback != nullptr ? fallback->Select(widget, nullptr) : nullptr;
}

UIRectangleStyle* UIStateStyleSet::GetEntry(int32_t index) const {
    if (index < 0 || index >= UIWidget::kRStyleCount) {
        return nullptr;
    }
    return static_cast<UIRectangleStyle*>(mEntries[static_cast<size_t>(index)].Get());
}

void UIStateStyleSet::SetEntry(int32_t index, UIRectangleStyle* style) {
    if (index >= 0 && index < UIWidget::kRStyleCount) {
        mEntries[static_cast<size_t>(index)].Reset(style);
    }
}
