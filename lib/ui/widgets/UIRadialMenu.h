#pragma once
#include <string>

#include "ui/UIEventCallback.h"
#include "ui/UINotification.h"
#include "ui/UIPage.h"
#include "ui/UIPropertyTable.h"

class UIClock;
class UIDataSource;
class UINamespace;
class UIPopupMenu;
class UIRadialMenuStyle;

// A compass of item buttons made from a data source: the first at the
// top, the rest in pairs left and right, an even count's last at the
// bottom.  Resting on an item opens its pop-up (sub-entries from a
// namespace of data sources) beside the item; a press or a pop-up choice
// goes to the menu's callbacks as OnPopupMenuSelect.
class UIRadialMenu : public UIWithProperties<UIRadialMenu, UIPage>,
                     public UIEventCallback,
                     public UINotification {
public:
    // Indices of the style's button styles.
    enum Direction : int32_t { kNW = 0, kN = 1, kNE = 2, kE = 3, kSE = 4, kS = 5, kSW = 6, kW = 7 };

    UIRadialMenu();
    ~UIRadialMenu() override;

    int32_t TypeId() const override { return UITypeId::RadialMenu; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIRadialMenu>(); }
    static const UIPropertyTable<UIRadialMenu>& Properties();
    void Link() override;
    UIBaseObject* GetStyle() const override;

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnPopupMenuSelect(UIWidget* widget) override;
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    void RebuildItems();
    void LayoutItems();
    void ShowItemPopup(int32_t index);
    void SetPopup(UIPopupMenu* popup);
    void PlacePopup(int32_t index, UIPopupMenu& popup);
    UIDataSource* GetItemPopupSource(std::string_view name) const;

    void SetRadialStyle(UIRadialMenuStyle* style);
    void SetDataSource(UIDataSource* source);
    void SetPopupDataNamespace(UINamespace* space);
    // The object name of the item button pressed last.
    const std::string& GetSelectedItemName() const { return mSelectedItemName; }
    UIPopupMenu* GetPopup() const { return mPopup.Get(); }
    int32_t GetPopupItem() const { return mPopupItem; }
    // The direction of position i of n buttons.
    static int32_t DirectionOf(int32_t i, int32_t n);

private:
    void WatchClock(bool on);

    UIRef<UIRadialMenuStyle> mStyle;
    UIRef<UIDataSource> mDataSource;
    std::string mSelectedItemName;
    int32_t mHoveredItem = -1;
    int32_t mHoverTime = 0;
    uint32_t mLastTick = 0;
    int32_t mAwayTime = 0;
    int32_t mPopupItem = -1;
    UIRef<UIPopupMenu> mPopup;
    UIRef<UINamespace> mPopupNamespace;
    bool mReentry = false;
    UIClock* mWatchedClock = nullptr;
};
