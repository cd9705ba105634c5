#pragma once
#include <vector>

#include "ui/UINotification.h"
#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"
#include "ui/templates/UITemplateCache.h"

class UIData;
class UIDataSource;
class UIListboxStyle;
class UITemplate;

// The records of a data source as a strip of equal rows, each row the
// widgets a row template builds for its record.  One row (or none) is
// selected, by clicks, drags with automatic scrolling outside the box,
// arrow keys and the wheel; mouse messages go on to the selected row's
// widgets so that buttons inside rows work.
class UIListbox : public UIWithProperties<UIListbox, UIWidget>, public UINotification {
public:
    UIListbox();
    ~UIListbox() override;

    static constexpr int32_t kUITypeId = UITypeId::Listbox;
    int32_t TypeId() const override { return kUITypeId; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIListbox>(); }
    static const UIPropertyTable<UIListbox>& Properties();
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    void ClearCache() override;
    UIPoint GetScrollExtent() const override;
    void GetScrollSizes(UIPoint& page, UIPoint& line) const override;
    bool ProcessMessage(const UIMessage& message) override;
    UIBaseObject* GetStyle() const override;
    void Render(UICanvas& canvas) override;
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    void SetStyle(UIListboxStyle* style);
    void SetDataSource(UIDataSource* source);
    void SetRowTemplate(UITemplate* rowTemplate);
    UIDataSource* GetDataSource() const { return mDataSource.Get(); }
    UITemplate* GetRowTemplate() const { return mRowTemplate.Get(); }
    // Fires the select event when the index changed.
    void SetSelectedItemIndex(int32_t index);
    int32_t GetSelectedItemIndex() const { return mSelectedIndex; }
    void SelectItem(UIData* record);
    UIData* GetSelectedItem() const;
    // Keeps the index within the rows and the selected record in step.
    void UpdateSelectedItem();
    void ScrollToRow(int32_t index);
    // The record's row widgets, or the widgets its own template ("T")
    // builds; null when that names no template.
    const UITemplateCache::WidgetList* GetItemWidget(UIData* record, bool rebuild);
    int32_t GetAutoScrollVelocity() const { return mAutoScrollVelocity; }

private:
    bool IsVertical() const;
    int32_t RowCount() const;
    UIPoint RowSize() const;
    int32_t Main(UIPoint point) const { return IsVertical() ? point.y : point.x; }
    int32_t RowLength() const { return Main(RowSize()); }
    // The row under a local point; -1 when rows have no length.
    int32_t RowAt(UIPoint point, int32_t scroll) const;
    void ScrollMainTo(int32_t along);
    void ScrollSelectedIntoView();
    void FireSelect();
    void WatchClock(bool on);
    // selectedItem's position among the records, or -1.
    int32_t FindSelectedItem() const;

    UIRef<UIBaseObject> mStyle;
    UIRef<UIDataSource> mDataSource;
    UIRef<UITemplate> mRowTemplate;
    int32_t mSelectedIndex = -1;
    UIRef<UIData> mSelectedItem;
    int32_t mAutoScrollVelocity = 0;
    float mAutoScrollSpeed = 10.0f;
    UIPoint mLastMousePoint;
    UITemplateCache mRowCache;
    UITemplateCache mItemCache;
    bool mButtonHeld = false;
    std::vector<uint8_t> mSelectionFlags;
    UIClock* mWatchedClock = nullptr;
    UIRef<UIWidget> mRowPressed;
    UIRef<UIWidget> mRowHovered;
};
