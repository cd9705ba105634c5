#include "ui/styles/UIProgressbarStyle.h"

#include "ui/styles/UIImageStyle.h"

const UIPropertyTable<UIProgressbarStyle>& UIProgressbarStyle::Properties() {
    using C = UIProgressbarStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Orientation<&C::mLayout>("Layout"),
        UIProperty::Long<&C::mStepSize>("StepSize"),
        UIProperty::Boolean<&C::mInverted>("Inverted"),
        UIProperty::ReferenceAt<&C::mImages, kStartCap, UITypeId::ImageStyle>("StartCap"),
        UIProperty::ReferenceAt<&C::mImages, kBackground, UITypeId::ImageStyle>("Background"),
        UIProperty::ReferenceAt<&C::mImages, kEndCap, UITypeId::ImageStyle>("EndCap"),
        UIProperty::ReferenceAt<&C::mImages, kBarStartCap, UITypeId::ImageStyle>("Bar.StartCap"),
        UIProperty::ReferenceAt<&C::mImages, kBarBackground, UITypeId::ImageStyle>(
            "Bar.Background"),
        UIProperty::ReferenceAt<&C::mImages, kBarEndCap, UITypeId::ImageStyle>("Bar.EndCap"),
    };
    return table;
}

UIImageStyle* UIProgressbarStyle::GetImage(int32_t index) const {
    if (index < 0 || index >= kImageCount) {
        return nullptr;
    }
    return static_cast<UIImageStyle*>(mImages[index].Get());
}
