#pragma once
#include <array>

#include "ui/UIPropertyTable.h"
#include "ui/styles/UIWidgetStyle.h"

class UIImageStyle;

// The look of a slider bar: a three-part bar and the thumb, laid out along
// the orientation.
class UISliderbarStyle : public UIWithProperties<UISliderbarStyle, UIWidgetStyle> {
public:
    enum Image : int32_t {
        kStartCap = 0,
        kBackground = 1,
        kEndCap = 2,
        kSlider = 3,
        kImageCount = 4
    };

    int32_t TypeId() const override { return UITypeId::SliderbarStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UISliderbarStyle>(); }
    static const UIPropertyTable<UISliderbarStyle>& Properties();

    // The entry itself (null when unset or out of range).
    UIImageStyle* GetImage(int32_t index) const;
    int32_t GetLayout() const { return mLayout; }

private:
    int32_t mLayout = 0;
    std::array<UIRef<UIBaseObject>, kImageCount> mImages;
};
