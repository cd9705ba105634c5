#pragma once
#include <memory>

#include "ui/widgets/UIRowView.h"
#include "ui/widgets/UITreeNode.h"

class UIDataSourceContainer;
class UITreeViewStyle;

// A hierarchy of named entries as indented rows: every child container of
// the bound container is a row, its own child containers the rows below
// it.  Rows expand and collapse; row numbers count hidden rows too, so
// expanding and collapsing never renumbers the selection.
class UITreeView : public UIRowView {
public:
    UITreeView();
    ~UITreeView() override;

    int32_t TypeId() const override { return UITypeId::TreeView; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITreeView>(); }
    bool ProcessMessage(const UIMessage& message) override;
    void Render(UICanvas& canvas) override;

    [[nodiscard]] bool MoveCurrentRow(int32_t target, bool byArrow, bool extend) override;
    void Relayout() override;

    void SetContainer(UIDataSourceContainer* container);
    UIDataSourceContainer* GetContainer() const { return mContainer.Get(); }
    // False when the point is outside the rows or the widget; row -1 and no
    // node where no row lies.
    bool GetRowFromPoint(UIPoint point, int32_t& row, UITreeNode*& node) const;
    // False for a hidden row or one outside the tree.
    bool GetRowExtent(int32_t row, int32_t& top, int32_t& bottom) const;
    void ToggleNode(int32_t row, UITreeNode* node);
    void RebuildNodes();
    UITreeNode* GetRoot() const { return mRoot.get(); }
    // The node of a row number (hidden rows included), or null.
    UITreeNode* GetNode(int32_t row) const;

protected:
    int32_t StyleTypeId() const override { return UITypeId::TreeViewStyle; }
    std::string_view BoundName() const override { return "DataSourceContainer"; }
    int32_t BoundTypeId() const override { return UITypeId::DataSourceContainer; }
    UIBaseObject* GetBound() const override;
    void SetBound(UIBaseObject* object) override;
    void OnBoundChanged() override;

private:
    void BuildNodes(UITreeNode& node, UIDataSourceContainer& container);
    bool ProcessPress(const UIMessage& message);
    bool ProcessKey(const UIMessage& message);
    void ScrollRowIntoView(int32_t row);
    void RenderRows(UICanvas& canvas);

    UIRef<UIDataSourceContainer> mContainer;
    std::unique_ptr<UITreeNode> mRoot;
};
