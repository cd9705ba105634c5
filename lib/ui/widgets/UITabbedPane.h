#pragma once
#include "ui/UIEventCallback.h"
#include "ui/UINotification.h"
#include "ui/UIPage.h"
#include "ui/UIPropertyTable.h"

class UIDataSource;
class UITabbedPaneStyle;

// A row of tab buttons made from the records of a data source; choosing a
// tab shows one child of the target page (the record's "Target" path) and
// hides the others.  Every button child counts as a tab; the active one is
// disabled, yet its messages still reach the pane's callbacks.
class UITabbedPane : public UIWithProperties<UITabbedPane, UIPage>,
                     public UIEventCallback,
                     public UINotification {
public:
    UITabbedPane() = default;
    ~UITabbedPane() override;

    int32_t TypeId() const override { return UITypeId::TabbedPane; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITabbedPane>(); }
    static const UIPropertyTable<UITabbedPane>& Properties();
    void Link() override;
    void SetSize(UIPoint size) override;
    // Disabled children (the active tab) are found too.
    UIWidget* GetWidgetFromPoint(UIPoint point, bool inputOnly) override;
    UIBaseObject* GetStyle() const override;

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    // Clamped to the last tab, never below: a negative index is kept.
    void SetActiveTab(int32_t index);
    int32_t GetActiveTab() const { return mActiveTab; }
    void RebuildTabs();
    void LayoutTabs();
    void SetDataSource(UIDataSource* source);
    void SetTabbedPaneStyle(UITabbedPaneStyle* style);
    void SetTargetPage(UIPage* page) { mTargetPage.Reset(page); }

private:
    UIObjectList TabButtons() const;

    UIRef<UITabbedPaneStyle> mStyle;
    int32_t mActiveTab = -1;
    UIRef<UIDataSource> mDataSource;
    UIRef<UIPage> mTargetPage;
    bool mReentry = false;
};
