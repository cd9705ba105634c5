#include "ui/styles/UIDropdownboxStyle.h"

#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIListboxStyle.h"
#include "ui/styles/UIScrollbarStyle.h"

namespace {

const std::vector<std::string>& DropImageNames() {
    static const std::vector<std::string> names = UIJoinImageNames(
        {"Normal", "Disabled", "Selected", "Pressed"}, {"StartCap", "Background", "DownArrow"});
    return names;
}

}  // namespace

UIDropdownboxStyle::UIDropdownboxStyle() : mImages(DropImageNames()) {}

const UIPropertyTable<UIDropdownboxStyle>& UIDropdownboxStyle::Properties() {
    using C = UIDropdownboxStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Long<&C::mDropBy>("DropBy"),
        UIProperty::Rect<&C::mPadding>("Padding"),
        UIProperty::Reference<&C::mScrollbarStyle, UITypeId::ScrollbarStyle>("Scrollbar.Style"),
        UIProperty::Reference<&C::mListboxStyle, UITypeId::ListboxStyle>("Listbox.Style"),
        UIProperty::Stored<C>("OpenSound"),
        UIProperty::Stored<C>("CloseSound"),
    };
    return table;
}

UIScrollbarStyle* UIDropdownboxStyle::GetScrollbarStyle() const {
    return static_cast<UIScrollbarStyle*>(mScrollbarStyle.Get());
}

UIListboxStyle* UIDropdownboxStyle::GetListboxStyle() const {
    return static_cast<UIListboxStyle*>(mListboxStyle.Get());
}
