/*
 * Keeps an ordered list of counted references to non-widget children and leaves path lookup and
 * index arithmetic to the shared container helpers. Adding and removing keep the child's parent
 * pointer in step with the list. Calls that spread down the tree walk a copy of the list, so a
 * child may change the list while it is being told.
 */
#include "ui/UINamespace.h"

UINamespace::~UINamespace() {
    // Each child loses its parent before its reference goes.
    std::vector<UIRef<UIBaseObject>> children = std::move(mChildren);
    // From here on the namespace reads as empty, so a call made back into it while a child goes
    // sees no half-released list.
    mChildren.clear();
    for (UIRef<UIBaseObject>& child : children) {
        child->SetParent(nullptr);
        child.Reset();
    }
}

UIRef<UIBaseObject> UINamespace::Clone() const {
    return MakeUIRef<UINamespace>();
}

void UINamespace::ResetLocalizedStrings() {
    UIResetEntryStrings(mChildren);
}

bool UINamespace::AddChild(UIBaseObject* child) {
    if (child == nullptr || child->IsA(UITypeId::Widget)) {
        return false;
    }
    mChildren.emplace_back(child);
    child->SetParent(this);
    return true;
}

bool UINamespace::RemoveChild(UIBaseObject* child) {
    const int32_t index = IndexOf(child);
    if (index < 0) {
        return false;
    }
    // The taken reference keeps the child alive through SetParent, even when the list held the
    // last one.
    const UIRef<UIBaseObject> held = UITakeEntry(mChildren, index);
    held->SetParent(nullptr);
    return true;
}

UIBaseObject* UINamespace::GetChild(std::string_view path) const {
    return UIFindDottedChild(mChildren, path);
}

void UINamespace::GetChildren(UIObjectList& out) const {
    out.clear();
    out.reserve(mChildren.size());
    for (const UIRef<UIBaseObject>& child : mChildren) {
        out.push_back(child.Get());
    }
}

void UINamespace::ClearCache() {
    // Copying the references both fixes the order of the walk and keeps each child alive until its
    // call returns.
    const std::vector<UIRef<UIBaseObject>> children = mChildren;
    for (const UIRef<UIBaseObject>& child : children) {
        child->ClearCache();
    }
}

bool UINamespace::CanMoveChild(const UIBaseObject* child, int32_t code) const {
    return UICanMoveChildAt(IndexOf(child), GetChildCount(), code);
}

bool UINamespace::MoveChild(UIBaseObject* child, int32_t code) {
    const int32_t index = IndexOf(child);
    const int32_t count = GetChildCount();
    // A namespace refuses to send its last child to the back.
    if (index < 0 || (code == kMoveToBack && index == count - 1)) {
        return false;
    }
    // A negative target means the move cannot be made from this position, and the list stays
    // untouched.
    const int32_t to = UIMoveChildTarget(index, count, code);
    if (to < 0) {
        return false;
    }
    UIMoveEntry(mChildren, index, to);
    return true;
}

void UINamespace::Link() {
    // The namespace links itself before its children.
    UIBaseObject::Link();
    const std::vector<UIRef<UIBaseObject>> children = mChildren;
    for (const UIRef<UIBaseObject>& child : children) {
        child->Link();
    }
}

UIBaseObject* UINamespace::GetChildAt(int32_t index) const {
    return UIEntryAt(mChildren, index);
}

int32_t UINamespace::IndexOf(const UIBaseObject* child) const {
    return UIIndexOfEntry(mChildren, child);
}
