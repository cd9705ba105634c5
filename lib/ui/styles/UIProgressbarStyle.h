#pragma once
#include <array>

#include "ui/UIPropertyTable.h"
#include "ui/styles/UIWidgetStyle.h"

class UIImageStyle;

// The look of a progress bar: the track and the bar, each a start cap, a
// tiled background and an end cap, laid out along the orientation and
// grown in whole steps.
class UIProgressbarStyle : public UIWithProperties<UIProgressbarStyle, UIWidgetStyle> {
public:
    enum Image : int32_t {
        kStartCap = 0,
        kBackground = 1,
        kEndCap = 2,
        kBarStartCap = 3,
        kBarBackground = 4,
        kBarEndCap = 5,
        kImageCount = 6,
    };

    int32_t TypeId() const override { return UITypeId::ProgressbarStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIProgressbarStyle>(); }
    static const UIPropertyTable<UIProgressbarStyle>& Properties();

    // The entry itself (null when unset or out of range).
    UIImageStyle* GetImage(int32_t index) const;
    int32_t GetLayout() const { return mLayout; }
    int32_t GetStepSize() const { return mStepSize; }
    bool IsInverted() const { return mInverted; }

private:
    int32_t mLayout = 0;
    int32_t mStepSize = 1;
    bool mInverted = false;
    std::array<UIRef<UIBaseObject>, kImageCount> mImages;
};
