#pragma once
#include <vector>

#include "ui/UIDataSourceBase.h"

// A tree of data sources: a table's columns are the sources of one
// container.  Each child is held, parented to the container and observed by
// it; a change below climbs as code 3.
class UIDataSourceContainer : public UIDataSourceBase {
public:
    UIDataSourceContainer() = default;
    // Lets every child go without announcing anything.
    ~UIDataSourceContainer() override;

    int32_t TypeId() const override { return UITypeId::DataSourceContainer; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIDataSourceContainer>(); }
    void ResetLocalizedStrings() override;
    // Data sources and containers only; code 1.
    [[nodiscard]] bool AddChild(UIBaseObject* object) override;
    // Code 2, then the child's parent link and reference go.
    [[nodiscard]] bool RemoveChild(UIBaseObject* object) override;
    UIBaseObject* GetChild(std::string_view name) const override;
    // The list ends up holding exactly the children, in order.
    void GetChildren(UIObjectList& out) const override;
    int32_t GetChildCount() const override { return static_cast<int32_t>(mChildren.size()); }
    bool CanMoveChild(const UIBaseObject* child, int32_t code) const override;
    // Code 0 after a move.
    [[nodiscard]] bool MoveChild(UIBaseObject* child, int32_t code) override;
    // Lets every child go, then sends code 0 once.
    void Clear() override;

    // Null when the index is not below the count (or negative).
    UIDataSourceBase* GetChildByIndex(int32_t index) const;

private:
    int32_t IndexOf(const UIBaseObject* child) const;
    void Release(UIDataSourceBase& child);

    std::vector<UIRef<UIDataSourceBase>> mChildren;
};
