#pragma once
#include <vector>

#include "ui/UIBaseObject.h"
#include "ui/UIContainerRules.h"

// The non-visual folder of the UI tree: styles, effectors, cursors, data
// sources and templates live in namespaces and are reached by path.  Holds
// its children in order (attached, parented to it), resolves dotted names,
// reorders children and passes the tree-wide calls on; refuses widgets.
class UINamespace : public UIBaseObject {
public:
    UINamespace() = default;
    ~UINamespace() override;

    int32_t TypeId() const override { return UITypeId::Namespace; }
    UIRef<UIBaseObject> Clone() const override;
    void ResetLocalizedStrings() override;
    // False for null and for any widget.
    [[nodiscard]] bool AddChild(UIBaseObject* child) override;
    [[nodiscard]] bool RemoveChild(UIBaseObject* child) override;
    // A dotted path: longer and longer name prefixes are tried, so a child
    // whose name holds dots is found too.
    UIBaseObject* GetChild(std::string_view path) const override;
    // The list becomes the children (its previous contents are replaced).
    void GetChildren(UIObjectList& out) const override;
    int32_t GetChildCount() const override { return static_cast<int32_t>(mChildren.size()); }
    void ClearCache() override;
    bool CanMoveChild(const UIBaseObject* child, int32_t code) const override;
    [[nodiscard]] bool MoveChild(UIBaseObject* child, int32_t code) override;
    void Link() override;

    // Null for a negative index or one not below the count.
    UIBaseObject* GetChildAt(int32_t index) const;

private:
    // Position of the child, or -1.
    int32_t IndexOf(const UIBaseObject* child) const;

    std::vector<UIRef<UIBaseObject>> mChildren;
};
