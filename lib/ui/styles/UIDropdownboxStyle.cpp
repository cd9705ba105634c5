#include "ui/styles/UIDropdownboxStyle.h"

#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIListboxStyle.h"
#include "ui/styles/UIScrollbarStyle.h"

namespace {

constexpr std::string_view kDropDropBy = "DropBy";
constexpr std::string_view kDropPadding = "Padding";
constexpr std::string_view kDropScrollbarStyle = "Scrollbar.Style";
constexpr std::string_view kDropListboxStyle = "Listbox.Style";
constexpr std::string_view kDropOpenSound = "OpenSound";
constexpr std::string_view kDropCloseSound = "CloseSound";

const std::vector<std::string>& DropImageNames() {
    static const std::vector<std::string> names = UIJoinImageNames(
        {"Normal", "Disabled", "Selected", "Pressed"}, {"StartCap", "Background", "DownArrow"});
    return names;
}

}  // namespace

UIDropdownboxStyle::UIDropdownboxStyle() : mImages(DropImageNames()) {}

void UIDropdownboxStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name : {kDropDropBy, kDropPadding, kDropScrollbarStyle, kDropListboxStyle,
                                  kDropOpenSound, kDropCloseSound}) {
        names.emplace(name);
    }
    mImages.AppendNames(names);
    UIWidgetStyle::GetPropertyNames(names);
}

bool UIDropdownboxStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kDropDropBy)) {
        return UIUtils::ParseLong(value, mDropBy);
    }
    if (UIUtils::EqualsNoCase(name, kDropPadding)) {
        return UIUtils::ParseRect(value, mPadding);
    }
    if (UIUtils::EqualsNoCase(name, kDropScrollbarStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ScrollbarStyle, mScrollbarStyle);
    }
    if (UIUtils::EqualsNoCase(name, kDropListboxStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ListboxStyle, mListboxStyle);
    }
    bool result = false;
    if (mImages.Set(*this, name, value, result)) {
        return result;
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UIDropdownboxStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kDropDropBy)) {
        return UIUtils::FormatLong(mDropBy, out);
    }
    if (UIUtils::EqualsNoCase(name, kDropPadding)) {
        return UIUtils::FormatRect(mPadding, out);
    }
    if (UIUtils::EqualsNoCase(name, kDropScrollbarStyle) &&
        UIStyleReference::Get(*this, mScrollbarStyle.Get(), out)) {
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kDropListboxStyle) &&
        UIStyleReference::Get(*this, mListboxStyle.Get(), out)) {
        return true;
    }
    if (mImages.Get(*this, name, out)) {
        return true;
    }
    return UIWidgetStyle::GetProperty(name, out);
}

UIScrollbarStyle* UIDropdownboxStyle::GetScrollbarStyle() const {
    return static_cast<UIScrollbarStyle*>(mScrollbarStyle.Get());
}

UIListboxStyle* UIDropdownboxStyle::GetListboxStyle() const {
    return static_cast<UIListboxStyle*>(mListboxStyle.Get());
}
