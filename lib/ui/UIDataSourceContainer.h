#pragma once
#include "ui/UIDataSourceList.h"

// A tree of data sources: a table's columns are the sources of one
// container.  Each child is held, parented to the container and observed by
// it; a change below climbs as code 3.
class UIDataSourceContainer : public UIDataSourceList<UIDataSourceBase> {
public:
    UIDataSourceContainer() = default;
    // Lets every child go without announcing anything.
    ~UIDataSourceContainer() override;

    int32_t TypeId() const override { return UITypeId::DataSourceContainer; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIDataSourceContainer>(); }
    // Data sources and containers only; code 1.
    [[nodiscard]] bool AddChild(UIBaseObject* object) override;
    // Code 2, then the child's parent link and reference go.
    [[nodiscard]] bool RemoveChild(UIBaseObject* object) override;
    // The list ends up holding exactly the children, in order.
    void GetChildren(UIObjectList& out) const override;
    bool CanMoveChild(const UIBaseObject* child, int32_t code) const override;
    // Code 0 after a move.
    [[nodiscard]] bool MoveChild(UIBaseObject* child, int32_t code) override;
    // Lets every child go, then sends code 0 once.
    void Clear() override;

private:
    void Release(UIDataSourceBase& child);
};
