#pragma once
#include <string>

#include "ui/UIEventCallback.h"
#include "ui/UINotification.h"
#include "ui/UIPage.h"
#include "ui/UIPropertyTable.h"

class UIButton;
class UIDataSource;
class UIPopupMenuStyle;

// A column of menu-item buttons, one per record of a data source, as wide as
// the widest label.  A press records the item's name and position and tells
// the listeners; the menu never closes itself (screens show it as a context
// widget, which closes on the release that the item buttons pass on).
class UIPopupMenu : public UIWithProperties<UIPopupMenu, UIPage>,
                    public UIEventCallback,
                    public UINotification {
public:
    UIPopupMenu();
    ~UIPopupMenu() override;

    int32_t TypeId() const override { return UITypeId::PopupMenu; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIPopupMenu>(); }
    static const UIPropertyTable<UIPopupMenu>& Properties();
    void Link() override;
    UIBaseObject* GetStyle() const override;

    void OnButtonPressed(UIWidget* button) override;
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    void SetStyle(UIPopupMenuStyle* style);
    void SetDataSource(UIDataSource* source);
    UIDataSource* GetDataSource() const { return mDataSource.Get(); }
    // Drops every child, then builds one button per record.
    void Rebuild();
    void Layout();
    void SetMinimumWidth(int32_t width);
    int32_t GetItemCount() const;
    // The index-th button child, or null.
    UIButton* GetItemButton(int32_t index) const;
    UIButton* GetItemWidget(int32_t index) const { return GetItemButton(index); }
    const std::string& GetSelectedName() const { return mSelectedName; }
    int32_t GetSelectedIndex() const { return mSelectedIndex; }

private:
    void GetButtons(std::vector<UIButton*>& out) const;

    UIRef<UIBaseObject> mStyle;
    UIRef<UIDataSource> mDataSource;
    std::string mSelectedName;
    int32_t mMinimumWidth = 0;
    int32_t mSelectedIndex = 0;
};
