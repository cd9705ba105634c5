#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/styles/UIImageSlots.h"
#include "ui/styles/UIWidgetStyle.h"

class UIListboxStyle;
class UIScrollbarStyle;

// The look of a drop-down box: start cap, background and arrow for each of
// the Normal, Disabled, Selected and Pressed states, how far the list drops,
// the padding around the shown item, the styles of the list and its scroll
// bar, and the open and close sounds (kept as stored text).
class UIDropdownboxStyle
    : public UIWithImageSlots<UIDropdownboxStyle,
                              UIWithProperties<UIDropdownboxStyle, UIWidgetStyle>> {
public:
    enum Part : int32_t { kStartCap = 0, kBackground = 1, kDownArrow = 2, kPartCount = 3 };
    enum State : int32_t { kNormal = 0, kDisabled = 1, kSelected = 2, kPressed = 3 };

    UIDropdownboxStyle();
    int32_t TypeId() const override { return UITypeId::DropdownboxStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIDropdownboxStyle>(); }
    static const UIPropertyTable<UIDropdownboxStyle>& Properties();

    // Index state x 3 + part; an unset entry gives the Normal one of the part.
    UIImageStyle* GetImage(int32_t index) const {
        return mImages.AtOrFirstState(index, kPartCount);
    }
    UIScrollbarStyle* GetScrollbarStyle() const;
    UIListboxStyle* GetListboxStyle() const;
    const UIRect& GetPadding() const { return mPadding; }
    int32_t GetDropBy() const { return mDropBy; }

private:
    friend UIWithImageSlots<UIDropdownboxStyle,
                            UIWithProperties<UIDropdownboxStyle, UIWidgetStyle>>;
    int32_t mDropBy = 100;
    UIRect mPadding{0, 0, 0, 0};
    UIImageSlots mImages;
    UIRef<UIBaseObject> mScrollbarStyle;
    UIRef<UIBaseObject> mListboxStyle;
};
