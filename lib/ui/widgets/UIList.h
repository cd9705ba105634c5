#pragma once
#include "ui/widgets/UIRowView.h"

class UIDataSource;

// The flat twin of the tree view: one row per record of a data source,
// selected by mouse, keys and wheel.  With hover tracking (the combo box's
// list) the selection follows the mouse without a button, and a release
// inside marks the choice as made.
class UIList : public UIRowView {
public:
    UIList();
    ~UIList() override;

    int32_t TypeId() const override { return UITypeId::List; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIList>(); }
    bool ProcessMessage(const UIMessage& message) override;
    void Render(UICanvas& canvas) override;

    // Nothing when the row is already selected (or is -1 with nothing
    // selected), unless a single-selection list holds several rows.
    void SetSelectedRow(int32_t row) override;
    void AddRowToSelection(int32_t row) override;
    void RemoveRowFromSelection(int32_t row) override;
    [[nodiscard]] bool MoveCurrentRow(int32_t target, bool byArrow, bool extend) override;
    void Relayout() override;

    void SetDataSource(UIDataSource* source);
    UIDataSource* GetDataSource() const { return mDataSource.Get(); }
    int32_t GetRowCount() const;
    void SetReleasedInside(bool on) { mReleasedInside = on; }
    bool GetReleasedInside() const { return mReleasedInside; }
    // False outside the rows or the widget; row -1 without a row there.
    bool GetRowFromPoint(UIPoint point, int32_t& row) const;

protected:
    int32_t StyleTypeId() const override { return UITypeId::ListStyle; }
    std::string_view BoundName() const override { return "DataSource"; }
    int32_t BoundTypeId() const override { return UITypeId::DataSource; }
    UIBaseObject* GetBound() const override;
    void SetBound(UIBaseObject* object) override;
    void OnBoundChanged() override;

private:
    bool ProcessPress(const UIMessage& message);
    bool ProcessKey(const UIMessage& message);
    void ScrollRowIntoView(int32_t row);
    void RenderRows(UICanvas& canvas);

    UIRef<UIDataSource> mDataSource;
    bool mReleasedInside = false;
};
