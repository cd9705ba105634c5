#include "ui/styles/UIScrollbarStyle.h"

#include "ui/styles/UIImageStyle.h"

const UIPropertyTable<UIScrollbarStyle>& UIScrollbarStyle::Properties() {
    using C = UIScrollbarStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Long<&C::mStartCapStopOffset>("Startcap.StopOffset"),
        UIProperty::Long<&C::mEndCapStopOffset>("EndCap.StopOffset"),
        UIProperty::Long<&C::mThumbMinSize>("Thumb.MinSize"),
        UIProperty::Orientation<&C::mLayout>("Layout"),
        // "part.state" for every image.
        Image<kNormal, kStartCap>("StartCap.Normal"),
        Image<kNormal, kBackground>("Background.Normal"),
        Image<kNormal, kEndCap>("EndCap.Normal"),
        Image<kNormal, kThumbStartCap>("Thumb.StartCap.Normal"),
        Image<kNormal, kThumbBackground>("Thumb.Background.Normal"),
        Image<kNormal, kThumbEndCap>("Thumb.EndCap.Normal"),
        Image<kDisabled, kStartCap>("StartCap.Disabled"),
        Image<kDisabled, kBackground>("Background.Disabled"),
        Image<kDisabled, kEndCap>("EndCap.Disabled"),
        Image<kDisabled, kThumbStartCap>("Thumb.StartCap.Disabled"),
        Image<kDisabled, kThumbBackground>("Thumb.Background.Disabled"),
        Image<kDisabled, kThumbEndCap>("Thumb.EndCap.Disabled"),
        Image<kPressed, kStartCap>("StartCap.Pressed"),
        Image<kPressed, kBackground>("Background.Pressed"),
        Image<kPressed, kEndCap>("EndCap.Pressed"),
        Image<kPressed, kThumbStartCap>("Thumb.StartCap.Pressed"),
        Image<kPressed, kThumbBackground>("Thumb.Background.Pressed"),
        Image<kPressed, kThumbEndCap>("Thumb.EndCap.Pressed"),
    };
    return table;
}

UIImageStyle* UIScrollbarStyle::GetImage(int32_t index) const {
    if (index < 0 || index >= kImageCount) {
        return nullptr;
    }
    UIBaseObject* image = mImages[index].Get();
    if (image == nullptr) {
        image = mImages[index % kPartCount].Get();
    }
    return static_cast<UIImageStyle*>(image);
}
