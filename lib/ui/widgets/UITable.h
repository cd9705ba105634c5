#pragma once
#include <vector>

#include "ui/UIPropertyTable.h"
#include "ui/widgets/UIRowView.h"

class UIImage;
class UIText;
class UITableModel;

// A grid of cells read from a table model at draw time: equal rows,
// columns that share the width by proportion, grid lines and a row
// selection kept both as display rows and as model rows, so that a sort
// keeps the same records selected.  Cells are drawn through three shared
// objects (the default text, one image, the cell's own widget): the table
// owns no widget per cell.
class UITable : public UIRowView {
public:
    enum Code : int32_t { kCodeResized = 4, kCodeColumns = 7 };

    UITable();
    ~UITable() override;

    int32_t TypeId() const override { return UITypeId::Table; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITable>(); }
    static const UIPropertyTable<UITable>& Properties();
    void GetPropertyNames(UIPropertyNameSet& names) const override;
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    void Link() override;
    UIBaseObject* GetStyle() const override { return nullptr; }
    void SetSize(UIPoint size) override;
    void GetScrollSizes(UIPoint& page, UIPoint& line) const override;
    bool ProcessMessage(const UIMessage& message) override;
    void Render(UICanvas& canvas) override;
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    // Row >= the row count empties the selection without an event; -1
    // clears it (an event only when something was selected).
    void SetSelectedRow(int32_t row) override;
    void AddRowToSelection(int32_t row) override;
    void RemoveRowFromSelection(int32_t row) override;
    [[nodiscard]] bool MoveCurrentRow(int32_t target, bool byArrow, bool extend) override;
    void Relayout() override { RecomputeScrollExtent(); }

    void SetModel(UITableModel* model);
    UITableModel* GetModel() const { return mModel.Get(); }
    void SelectRow(int32_t row) { SetSelectedRow(row); }
    void MoveCursor(int32_t row, bool select, bool extend);
    void RecomputeColumnWidths();
    bool GetColumnExtent(int32_t column, int32_t& x, int32_t& width) const;
    bool GetRowExtent(int32_t row, int32_t& top, int32_t& bottom) const;
    bool GetRowFromPoint(UIPoint point, int32_t& row) const;
    // Moves the edge between columns divider-1 and divider; neither goes
    // below 4 pixels (or its width, when narrower already).
    [[nodiscard]] bool ResizeColumn(int32_t divider, int32_t dx);

    int32_t GetColumnCount() const { return mColumnCount; }
    int32_t GetRowCount() const { return mRowCount; }
    const std::vector<int32_t>& GetColumnWidths() const { return mColumnWidths; }
    const std::vector<int32_t>& GetSelectedModelRows() const { return mSelectedModelRows; }
    int32_t GetCellHeight() const { return mCellHeight; }
    UIPoint GetCellPadding() const { return mCellPadding; }
    void SetCellHeight(int32_t height);
    void SetCellPadding(UIPoint padding);
    UIText& GetDefaultText() { return *mDefaultText; }

protected:
    int32_t Pitch() const override { return mCellHeight + mCellPadding.y; }
    int32_t StyleTypeId() const override { return -1; }
    std::string_view BoundName() const override { return "TableModel"; }
    int32_t BoundTypeId() const override { return UITypeId::TableModel; }
    UIBaseObject* GetBound() const override;
    void SetBound(UIBaseObject* object) override;

private:
    int32_t ModelRowOf(int32_t row) const;
    void EraseSelected(int32_t row);
    void RecomputeScrollExtent();
    void ReadCounts();
    void ScrollRowIntoView(int32_t row);
    bool ProcessPress(const UIMessage& message);
    void RenderGrid(UICanvas& canvas);
    void RenderCells(UICanvas& canvas);
    void RenderCell(UICanvas& canvas, int32_t row, int32_t column, const UIRect& content);

    UIRef<UITableModel> mModel;
    UIColor mGridColorHorizontal{0, 0, 0, 255};
    UIColor mGridColorVertical{0, 0, 0, 255};
    int32_t mCellHeight = 16;
    UIPoint mCellPadding{1, 1};
    std::vector<int32_t> mColumnWidths;
    std::vector<float> mColumnProportions;
    int32_t mColumnCount = 0;
    int32_t mRowCount = 0;
    UIRef<UIText> mDefaultText;
    UIRef<UIImage> mImage;
    std::vector<int32_t> mSelectedModelRows;
    bool mSelectionAllowed = true;
    UIColor mSelectionColorBackground{0, 255, 255, 255};
    UIColor mSelectionColorRect{255, 0, 0, 255};
};
