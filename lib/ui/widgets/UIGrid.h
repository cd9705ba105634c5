#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/UINotification.h"
#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"
#include "ui/templates/UITemplateCache.h"

class UIData;
class UIDataSource;
class UIGridStyle;
class UITemplate;

// Records laid out on a grid of equal cells: each record names its top-left
// cell ("L"), the cells it covers ("E") and the template that draws it
// ("T").  A selection of records moves with clicks and the arrow keys, and
// the cells of the selected records are marked in a map the style draws
// under them.  Only records that meet the visible area are drawn, their
// widgets built on first use.
class UIGrid : public UIWithProperties<UIGrid, UIWidget>, public UINotification {
public:
    UIGrid();
    ~UIGrid() override;

    int32_t TypeId() const override { return UITypeId::Grid; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIGrid>(); }
    static const UIPropertyTable<UIGrid>& Properties();
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    UIPoint GetScrollExtent() const override;
    void GetScrollSizes(UIPoint& page, UIPoint& line) const override;
    UIWidget* GetWidgetFromPoint(UIPoint local, bool inputOnly) override;
    bool ProcessMessage(const UIMessage& message) override;
    UIBaseObject* GetStyle() const override;
    void Render(UICanvas& canvas) override;
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override {
        OnDataSourceNotify(server, context, code);
    }

    void SetStyle(UIGridStyle* style);
    // A new source also empties the selection: its records are not the
    // old source's.
    void SetDataSource(UIDataSource* source);
    UIDataSource* GetDataSource() const { return mDataSource.Get(); }
    void SetCellCount(UIPoint count);
    void SetCellSize(UIPoint size) { mCellSize = size; }
    UIPoint GetCellCount() const { return mCellCount; }
    UIPoint GetCellSize() const { return mCellSize; }
    void SetSingleSelection(bool on);
    void SetSuppressTooltip(bool on);
    void SetNoSelect(bool on);
    void SetSelectionDisabled(bool on) { SetNoSelect(on); }
    void ClearSelection();
    void AddToSelection(UIData* item);
    UIData* GetFirstSelectedItem() const;
    const std::vector<UIRef<UIData>>& GetSelection() const { return mSelection; }
    // The first record (in source order) whose rectangle holds the content
    // point, borders included.
    UIData* GetItemAtPoint(UIPoint point) const;
    UIData* GetItemAtCell(int32_t column, int32_t row) const;
    // The record's widgets, built on demand; null when its template is
    // missing.
    const UITemplateCache::WidgetList* GetItemWidgets(UIData* item);
    // The selection map as drawn last (one byte per cell, row by row).
    const std::vector<uint8_t>& GetSelectionMap() const { return mSelectionMap; }
    void OnDataSourceNotify(UINotificationServer* server, UIBaseObject* context, int32_t code);

private:
    // An item's "L", "E" and "T", read once until the source changes.
    struct Placement {
        UIPoint at;
        UIPoint extent;
        bool hasAt = false;
        bool hasExtent = false;
        bool hasTemplate = false;
    };
    const Placement& GetPlacement(const UIData& item) const;
    // The record's pixel rectangle; false when "L" or "E" do not parse.
    bool GetItemRect(const UIData& item, UIRect& rect) const;
    void RebuildSelectionMap();
    void SendSelect();
    void ProcessArrowKey(const UIMessage& message);
    void ProcessPress(const UIMessage& message);
    void UpdateTooltip(UIPoint point);
    void ScrollCellIntoView(int32_t column, int32_t row);

    UIRef<UIBaseObject> mStyle;
    UIRef<UIDataSource> mDataSource;
    bool mSingleSelection = true;
    bool mSuppressTooltip = false;
    bool mNoSelect = false;
    UIPoint mCellCount;
    UIPoint mCellSize;
    // Ordered by identity, as the templates the records named.
    std::map<const UITemplate*, UIRef<UITemplate>> mTemplates;
    UITemplateCache mTemplateCache;
    // Held, so a record that leaves its source unannounced never dangles.
    std::vector<UIRef<UIData>> mSelection;
    std::vector<uint8_t> mSelectionMap;
    bool mMapDirty = false;
    std::u16string mGridTooltip;
    // Parsed per frame otherwise: drawing would cost every item's text
    // parses however few items show.
    mutable std::unordered_map<const UIData*, Placement> mPlacements;
};
