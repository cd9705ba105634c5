#pragma once
// The styles that lend their items a button style: the pop-up menu, the
// radial menu (whose items open pop-up menus) and the tabbed pane.
#include <array>

#include "ui/UIPropertyTable.h"
#include "ui/styles/UIWidgetStyle.h"

class UIButtonStyle;

// The look of a tabbed pane: the button style of every tab button.
class UITabbedPaneStyle : public UIWithProperties<UITabbedPaneStyle, UIWidgetStyle> {
public:
    int32_t TypeId() const override { return UITypeId::TabbedPaneStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITabbedPaneStyle>(); }
    static const UIPropertyTable<UITabbedPaneStyle>& Properties();
    void Link() override;

    UIButtonStyle* GetButtonStyle() const;

private:
    UIRef<UIBaseObject> mButtonStyle;
};

// The look of a pop-up menu: the button style of its items and their height.
class UIPopupMenuStyle : public UIWithProperties<UIPopupMenuStyle, UIWidgetStyle> {
public:
    int32_t TypeId() const override { return UITypeId::PopupMenuStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIPopupMenuStyle>(); }
    static const UIPropertyTable<UIPopupMenuStyle>& Properties();
    void Link() override;

    UIButtonStyle* GetButtonStyle() const;
    int32_t GetItemHeight() const { return mItemHeight; }

private:
    UIRef<UIBaseObject> mButtonStyle;
    int32_t mItemHeight = 16;
};

// The look of a radial menu: a button style for each of the eight
// directions (NW, N, NE, E, SE, S, SW, W), the item height and margin, the
// ticks before an item's own pop-up opens, and that pop-up's style.
class UIRadialMenuStyle : public UIWithProperties<UIRadialMenuStyle, UIWidgetStyle> {
public:
    static constexpr int32_t kDirectionCount = 8;

    int32_t TypeId() const override { return UITypeId::RadialMenuStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIRadialMenuStyle>(); }
    static const UIPropertyTable<UIRadialMenuStyle>& Properties();
    void Link() override;

    UIButtonStyle* GetButtonStyle(int32_t direction) const;
    UIPopupMenuStyle* GetItemPopupMenuStyle() const;
    int32_t GetItemHeight() const { return mItemHeight; }
    UIPoint GetItemMargin() const { return mItemMargin; }
    int32_t GetItemPopupTimeout() const { return mItemPopupTimeout; }

private:
    std::array<UIRef<UIBaseObject>, kDirectionCount> mButtonStyles;
    UIRef<UIBaseObject> mItemPopupMenuStyle;
    int32_t mItemHeight = 16;
    UIPoint mItemMargin{8, 4};
    int32_t mItemPopupTimeout = 15;
};
