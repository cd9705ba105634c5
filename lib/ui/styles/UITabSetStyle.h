#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/styles/UIImageSlots.h"
#include "ui/styles/UIWidgetStyle.h"

// The look of a tab set: caps and backgrounds of the active and inactive
// tabs, and the nine pieces of the body frame.
class UITabSetStyle
    : public UIWithImageSlots<UITabSetStyle, UIWithProperties<UITabSetStyle, UIWidgetStyle>> {
public:
    enum Image : int32_t {
        kActiveTabStartCap = 0,
        kActiveTabBackground,
        kActiveTabEndCap,
        kInactiveTabStartCap,
        kInactiveTabBackground,
        kInactiveTabEndCap,
        kBodyTopLeft,
        kBodyTop,
        kBodyTopRight,
        kBodyRight,
        kBodyBottomRight,
        kBodyBottom,
        kBodyBottomLeft,
        kBodyLeft,
        kBodyFill,
        kImageCount,
    };

    UITabSetStyle();
    int32_t TypeId() const override { return UITypeId::TabSetStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITabSetStyle>(); }
    static const UIPropertyTable<UITabSetStyle>& Properties();

    UIImageStyle* GetImage(int32_t index) const { return mImages.At(index); }

private:
    friend UIWithImageSlots<UITabSetStyle, UIWithProperties<UITabSetStyle, UIWidgetStyle>>;
    UIImageSlots mImages;
};
