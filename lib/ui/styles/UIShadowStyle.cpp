#include "ui/styles/UIShadowStyle.h"

const UIPropertyTable<UIShadowStyle>& UIShadowStyle::Properties() {
    using C = UIShadowStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Color<&C::mColor>("Color"),
        UIProperty::Point<&C::mOffset>("Offset"),
        UIProperty::Float<&C::mOpacity>("Opacity"),
        UIProperty::Boolean<&C::mRenderShadow>("RenderShadow"),
    };
    return table;
}
