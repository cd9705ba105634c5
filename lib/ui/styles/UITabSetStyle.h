#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/styles/UIImageSlots.h"
#include "ui/styles/UIWidgetStyle.h"

// The look of a tab set: caps and backgrounds of the active and inactive
// tabs, and the nine pieces of the body frame.
class UITabSetStyle : public UIWithProperties<UITabSetStyle, UIWidgetStyle> {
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
    // The image slots' names are the slots' own list (the form every style
    // with a row of image slots shares); they are taken before the table's.
    void GetPropertyNames(UIPropertyNameSet& names) const override;
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;

    UIImageStyle* GetImage(int32_t index) const { return mImages.At(index); }

private:
    using WithTable = UIWithProperties<UITabSetStyle, UIWidgetStyle>;
    UIImageSlots mImages;
};
