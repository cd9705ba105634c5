#include "ui/styles/UIListboxStyle.h"

#include "ui/styles/UIGridStyle.h"

const UIPropertyTable<UIListboxStyle>& UIListboxStyle::Properties() {
    using C = UIListboxStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Orientation<&C::mLayout>("Layout"),
        UIProperty::Reference<&C::mGridStyle, UITypeId::GridStyle>("GridStyle"),
    };
    return table;
}

UIGridStyle* UIListboxStyle::GetGridStyle() const {
    return static_cast<UIGridStyle*>(mGridStyle.Get());
}
