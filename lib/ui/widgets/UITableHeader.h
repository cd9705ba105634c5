#pragma once
#include "ui/UIEventCallback.h"
#include "ui/UINotification.h"
#include "ui/UIPage.h"
#include "ui/UIPropertyTable.h"

class UIButtonStyle;
class UICursor;
class UIImageStyle;
class UITable;

// The row of column buttons above a table: button 0, then a divider page
// and a button for each further column.  A press sorts the table's model
// by that column (toggling), a drag on a divider resizes the two columns
// beside it.  It follows the table's column extents (code 4) and rebuilds
// when the table announces new columns (code 7).
class UITableHeader : public UIWithProperties<UITableHeader, UIPage>,
                      public UINotification,
                      public UIEventCallback {
public:
    UITableHeader();
    ~UITableHeader() override;

    int32_t TypeId() const override { return UITypeId::TableHeader; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITableHeader>(); }
    static const UIPropertyTable<UITableHeader>& Properties();
    void Link() override;
    void SetSize(UIPoint size) override;
    bool ProcessMessage(const UIMessage& message) override;

    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;

    void SetTable(UITable* table);
    void SetButtonStyle(UIButtonStyle* style);
    UITable* GetTable() const { return mTable.Get(); }
    void Rebuild();
    void SetLabels();
    void Layout();
    int32_t GetDividerWidth() const { return mDividerWidth; }
    void SetDividerWidth(int32_t width) { mDividerWidth = width; }
    bool IsDragging() const { return mDragging; }

private:
    UIRef<UITable> mTable;
    UIRef<UIButtonStyle> mButtonStyle;
    UIRef<UIImageStyle> mImageSortUp;
    UIRef<UIImageStyle> mImageSortDown;
    UIRef<UICursor> mCursorResize;
    int32_t mDividerWidth = 3;
    bool mDragging = false;
    int32_t mDragDivider = -1;
    UIPoint mDragStart;
};
