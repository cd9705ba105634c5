#pragma once
#include <array>

#include "ui/UIPropertyTable.h"
#include "ui/styles/UIWidgetStyle.h"

class UIImageStyle;

// The look of a scroll bar: caps, track and a three-part thumb for each of
// the Normal, Disabled and Pressed states, the thumb's least length and how
// far the thumb stops short of each cap.
class UIScrollbarStyle : public UIWithProperties<UIScrollbarStyle, UIWidgetStyle> {
public:
    enum Part : int32_t {
        kStartCap = 0,
        kBackground = 1,
        kEndCap = 2,
        kThumbStartCap = 3,
        kThumbBackground = 4,
        kThumbEndCap = 5,
        kPartCount = 6,
    };
    enum State : int32_t { kNormal = 0, kDisabled = 1, kPressed = 2, kStateCount = 3 };
    static constexpr int32_t kImageCount = 18;  // parts x states

    int32_t TypeId() const override { return UITypeId::ScrollbarStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIScrollbarStyle>(); }
    static const UIPropertyTable<UIScrollbarStyle>& Properties();

    // Index state x 6 + part; an unset entry gives the Normal one of the part.
    UIImageStyle* GetImage(int32_t index) const;
    int32_t GetThumbMinSize() const { return mThumbMinSize; }
    int32_t GetStartCapStopOffset() const { return mStartCapStopOffset; }
    int32_t GetEndCapStopOffset() const { return mEndCapStopOffset; }
    int32_t GetLayout() const { return mLayout; }

private:
    // The row of a state's part: an image-style reference at state x 6 + part.
    template <int32_t S, int32_t P>
    static UIPropertyRow<UIScrollbarStyle> Image(std::string_view name) {
        return UIProperty::ReferenceAt<&UIScrollbarStyle::mImages, S * kPartCount + P,
                                       UITypeId::ImageStyle>(name);
    }

    int32_t mStartCapStopOffset = 0;
    int32_t mEndCapStopOffset = 0;
    int32_t mThumbMinSize = 5;
    int32_t mLayout = 1;
    std::array<UIRef<UIBaseObject>, kImageCount> mImages;
};
