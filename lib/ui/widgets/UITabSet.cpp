/*
 * Keeps an ordered page list and draws the one page that mCurrent points to. The list owns
 * references while mCurrent is a plain pointer into it, so changes to the list must keep mCurrent
 * on a listed page or null.
 */
#include "ui/widgets/UITabSet.h"

#include "ui/UIContainerRules.h"
#include "ui/UIPage.h"
#include "ui/UIUtils.h"
#include "ui/styles/UITabSetStyle.h"
#include "ui/templates/UITemplate.h"

UITabSet::~UITabSet() {
    // The list is emptied before the pages lose their parent, so a call back into the set finds no
    // pages; the local references last until the end.
    std::vector<UIRef<UIPage>> pages = std::move(mPages);
    mPages.clear();
    mCurrent = nullptr;
    for (UIRef<UIPage>& page : pages) {
        if (page->GetParent() == this) {
            page->SetParent(nullptr);
        }
    }
}

const UIPropertyTable<UITabSet>& UITabSet::Properties() {
    using C = UITabSet;
    static const UIPropertyTable<C> table{
        UIProperty::ReferenceThrough<&C::mStyle, nullptr, UITypeId::TabSetStyle>("Style"),
        UIProperty::ReferenceThrough<&C::mTemplate, nullptr, UITypeId::Template>("Template"),
    };
    return table;
}

int32_t UITabSet::IndexOf(const UIBaseObject* child) const {
    return UIIndexOfEntry(mPages, child);
}

bool UITabSet::AddChild(UIBaseObject* child) {
    if (child == nullptr || !child->IsA(UITypeId::Page)) {
        return false;
    }
    auto* page = static_cast<UIPage*>(child);
    mPages.emplace_back(page);
    page->SetParent(this);
    return true;
}

bool UITabSet::RemoveChild(UIBaseObject* child) {
    const int32_t index = IndexOf(child);
    if (index < 0) {
        return false;
    }
    // The taken reference keeps the page alive through the parent check below.
    UIRef<UIPage> page = UITakeEntry(mPages, index);
    if (mCurrent == page.Get()) {
        mCurrent = mPages.empty() ? nullptr : mPages.front().Get();
    }
    // The page may be listed twice; it keeps its parent while it is.
    if (IndexOf(page.Get()) < 0 && page->GetParent() == this) {
        page->SetParent(nullptr);
    }
    return true;
}

void UITabSet::SelectChild(UIBaseObject* child) {
    // A null or unlisted child clears the selection, and Render then draws nothing.
    mCurrent = IndexOf(child) >= 0 ? static_cast<UIPage*>(child) : nullptr;
}

UIBaseObject* UITabSet::GetChild(std::string_view path) const {
    UIObjectList children;
    GetChildren(children);
    return UIFindDottedChild(children, path);
}

void UITabSet::GetChildren(UIObjectList& out) const {
    for (const UIRef<UIPage>& page : mPages) {
        out.push_back(page.Get());
    }
}

bool UITabSet::CanMoveChild(const UIBaseObject* child, int32_t code) const {
    return UICanMoveChildAt(IndexOf(child), GetChildCount(), code);
}

bool UITabSet::MoveChild(UIBaseObject* child, int32_t code) {
    const int32_t index = IndexOf(child);
    if (index < 0) {
        return false;
    }
    const int32_t to = UIMoveChildTarget(index, GetChildCount(), code);
    if (to < 0) {
        return false;
    }
    // The selection is a pointer, not an index, so reordering does not change which page is
    // current.
    UIMoveEntry(mPages, index, to);
    return true;
}

UIBaseObject* UITabSet::GetStyle() const {
    return mStyle.Get();
}

void UITabSet::Render(UICanvas& canvas) {
    if (!mStyle || mCurrent == nullptr) {
        return;
    }
    RenderChildren(canvas, UIObjectList{mCurrent});
}
