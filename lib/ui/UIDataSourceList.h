#pragma once
#include <string_view>
#include <vector>

#include "ui/UIContainerRules.h"
#include "ui/UIDataSourceBase.h"

// What a data source and a container of data sources share: an ordered list
// of held children of one type, looked up by name and position.
template <class T>
class UIDataSourceList : public UIDataSourceBase {
public:
    void ResetLocalizedStrings() override { UIResetEntryStrings(mChildren); }
    // The first child of that name.
    UIBaseObject* GetChild(std::string_view name) const override {
        return UIFindNamedEntry(mChildren, name);
    }
    int32_t GetChildCount() const override { return static_cast<int32_t>(mChildren.size()); }

    // Null when the index is not below the count (or negative).
    T* GetChildByIndex(int32_t index) const { return UIEntryAt(mChildren, index); }
    // The child's position, or -1 when it is not one of the children.
    int32_t IndexOf(const UIBaseObject* child) const { return UIIndexOfEntry(mChildren, child); }

protected:
    std::vector<UIRef<T>> mChildren;
};
