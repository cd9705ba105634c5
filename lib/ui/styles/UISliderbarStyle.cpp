#include "ui/styles/UISliderbarStyle.h"

#include "ui/styles/UIImageStyle.h"

const UIPropertyTable<UISliderbarStyle>& UISliderbarStyle::Properties() {
    using C = UISliderbarStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Orientation<&C::mLayout>("Layout"),
        UIProperty::ReferenceAt<&C::mImages, kStartCap, UITypeId::ImageStyle>("StartCap"),
        UIProperty::ReferenceAt<&C::mImages, kBackground, UITypeId::ImageStyle>("Background"),
        UIProperty::ReferenceAt<&C::mImages, kEndCap, UITypeId::ImageStyle>("EndCap"),
        UIProperty::ReferenceAt<&C::mImages, kSlider, UITypeId::ImageStyle>("Slider"),
    };
    return table;
}

UIImageStyle* UISliderbarStyle::GetImage(int32_t index) const {
    if (index < 0 || index >= kImageCount) {
        return nullptr;
    }
    return static_cast<UIImageStyle*>(mImages[index].Get());
}
