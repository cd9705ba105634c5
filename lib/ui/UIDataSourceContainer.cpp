/*
 * Keeps an ordered list of data sources and nested containers, and makes itself parent and
 * observer of each child so that changes below reach its own observers. Adding and removing
 * announce the child concerned, while moving and clearing announce the container as a whole.
 * Whichever way a child leaves, both ties are undone.
 */
#include "ui/UIDataSourceContainer.h"

#include <utility>

#include "ui/UIContainerRules.h"

UIDataSourceContainer::~UIDataSourceContainer() {
    UIDropObservedEntries(mChildren, this);
}

bool UIDataSourceContainer::AddChild(UIBaseObject* object) {
    if (object == nullptr || !object->IsA(UITypeId::DataSourceBase)) {
        return false;
    }
    auto* child = static_cast<UIDataSourceBase*>(object);
    UIRef<UIDataSourceBase> held(child);
    child->SetParent(this);
    child->AddObserver(this);
    mChildren.push_back(held);
    SendNotification(kUINotifyChildAdded, child);
    return true;
}

void UIDataSourceContainer::Release(UIDataSourceBase& child) {
    child.RemoveObserver(this);
    child.SetParent(nullptr);
}

bool UIDataSourceContainer::RemoveChild(UIBaseObject* object) {
    const int32_t index = IndexOf(object);
    // The position is tested first, so the object is only dereferenced once it was found in the
    // list. A child that has since been given another parent is refused.
    if (index < 0 || object->GetParent() != this) {
        return false;
    }
    UIRef<UIDataSourceBase> child = UITakeEntry(mChildren, index);
    child->RemoveObserver(this);
    SendNotification(kUINotifyChildRemoved, child.Get());
    child->SetParent(nullptr);
    return true;
}

void UIDataSourceContainer::GetChildren(UIObjectList& out) const {
    // Whatever the caller had in the list is dropped, whereas UIDataSource appends to it.
    out.clear();
    out.reserve(mChildren.size());
    for (const UIRef<UIDataSourceBase>& child : mChildren) {
        out.push_back(child.Get());
    }
}

bool UIDataSourceContainer::CanMoveChild(const UIBaseObject* child, int32_t code) const {
    const int32_t index = IndexOf(child);
    if (index < 0) {
        return false;
    }
    switch (code) {
        case kMoveUp:
        case kMoveToFront:
            return index > 0;
        case kMoveDown:
        case kMoveToBack:
            // An only child (index 0 of 1) cannot move in any direction here, unlike under
            // UICanMoveChildAt.
            return index < GetChildCount() - 1;
        default:
            return false;
    }
}

bool UIDataSourceContainer::MoveChild(UIBaseObject* child, int32_t code) {
    const int32_t index = IndexOf(child);
    if (index < 0 || !CanMoveChild(child, code)) {
        return false;
    }
    // Past the test above, the target is neither -1 nor the child's own place, so code 0 stands
    // for a real change of order.
    const int32_t to = UIMoveChildTarget(index, GetChildCount(), code);
    UIMoveEntry(mChildren, index, to);
    SendNotification(kUINotifyChanged, this);
    return true;
}

void UIDataSourceContainer::Clear() {
    std::vector<UIRef<UIDataSourceBase>> children = std::move(mChildren);
    mChildren.clear();
    for (UIRef<UIDataSourceBase>& child : children) {
        Release(*child);
    }
    // The references go before the one message, which is sent even when there was nothing to
    // clear.
    children.clear();
    SendNotification(kUINotifyChanged, this);
}
