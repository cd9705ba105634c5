// UIPage: children, properties, reordering and the registry of walks.
#include "ui/UIPage.h"

#include <algorithm>

#include "ui/UIContainerRules.h"

namespace {

// Every walk under way over any page's children.  A page that unlinks a
// node moves the cursors on it first, so no walk ever reads a freed node.
std::vector<UIPage::ChildWalk*>& ActiveWalks() {
    // One list serves all pages and has no lock, so walks and changes to children must stay on one
    // thread.
    static std::vector<UIPage::ChildWalk*> walks;
    return walks;
}

}  // namespace

UIPage::ChildWalk::ChildWalk(UIPage& page)
    : mHold(KeepAlive(static_cast<UIWidget*>(&page))), mPage(page), mNext(page.mChildren.begin()) {
    // The registry keeps this object's address, so the walk must stay where it was built until its
    // destructor takes it out.
    ActiveWalks().push_back(this);
}

UIPage::ChildWalk::~ChildWalk() {
    auto& walks = ActiveWalks();
    // Found by search rather than popped, so walks may end in any order.
    auto it = std::find(walks.begin(), walks.end(), this);
    if (it != walks.end()) {
        walks.erase(it);
    }
}

UIRef<UIBaseObject> UIPage::ChildWalk::Next() {
    if (mNext == mPage.mChildren.end()) {
        return UIRef<UIBaseObject>();
    }
    UIRef<UIBaseObject> child = *mNext;
    // The cursor steps on before the child is handed out, so the caller may remove that child
    // without disturbing the walk.
    ++mNext;
    return child;
}

size_t UIPage::GetActiveWalkCount() {
    return ActiveWalks().size();
}

UIPage::UIPage() = default;

UIPage::~UIPage() {
    // Front first, each child let go of its parent before it is released.
    while (!mChildren.empty()) {
        UIRef<UIBaseObject> child = std::move(mChildren.front());
        AdvanceCursorsPast(mChildren.begin());
        mChildren.pop_front();
        // A child added by AppendChildUnowned or PrependChildUnowned can have another parent,
        // which must not be cleared here.
        if (child && child->GetParent() == this) {
            child->SetParent(nullptr);
        }
    }
    mFocusedChild.Reset();
    mCaptureChild.Reset();
    mHoverChild.Reset();
    mFocusOrder.clear();
    mWidgetChildren.clear();
}

UIRef<UIBaseObject> UIPage::Clone() const {
    return MakeUIRef<UIPage>();
}

UIPage::ChildList::iterator UIPage::FindNode(const UIBaseObject* child) {
    // Compares identity, not names. The result is end() for a pointer that is not in the list,
    // which the insert methods take to mean the back.
    return std::find_if(mChildren.begin(), mChildren.end(),
                        [child](const UIRef<UIBaseObject>& entry) { return entry.Get() == child; });
}

UIPage::ChildList::const_iterator UIPage::FindNode(const UIBaseObject* child) const {
    return std::find_if(mChildren.begin(), mChildren.end(),
                        [child](const UIRef<UIBaseObject>& entry) { return entry.Get() == child; });
}

std::list<UIWidget*>::iterator UIPage::FindFocusEntry(const UIWidget* widget) {
    return std::find(mFocusOrder.begin(), mFocusOrder.end(), widget);
}

std::list<UIWidget*>::const_iterator UIPage::FindFocusEntry(const UIWidget* widget) const {
    return std::find(mFocusOrder.begin(), mFocusOrder.end(), widget);
}

// Must run before the node is erased or spliced, while its link still leads to the old neighbour.
// With children A, B, C and a cursor on B, removing B leaves the cursor on C.
void UIPage::AdvanceCursorsPast(ChildList::iterator node) {
    for (ChildWalk* walk : ActiveWalks()) {
        // The page is compared first because iterators of different lists may not be compared with
        // each other.
        if (&walk->mPage == this && walk->mNext == node) {
            ++walk->mNext;
        }
    }
    SkipDispatchOf(node->Get());
}

void UIPage::Adopt(UIBaseObject* child) {
    child->SetParent(this);
    if (child->IsA(UITypeId::Widget)) {
        auto* widget = static_cast<UIWidget*>(child);
        // New widgets join the end of the focus order even when inserted in the middle of the
        // child list, so keyboard order follows the order of adding until MoveChild changes it.
        mFocusOrder.push_back(widget);
        mWidgetChildrenDirty = true;
        // The pack bases come after SetParent because pack rules are relative to the parent's
        // extent.
        widget->RecordPackLocation();
        widget->RecordPackSize();
    }
}

bool UIPage::AddChild(UIBaseObject* child) {
    if (child == nullptr) {
        return false;
    }
    mChildren.emplace_back(child);
    Adopt(child);
    return true;
}

bool UIPage::InsertChildBefore(UIBaseObject* child, UIBaseObject* sibling) {
    if (child == nullptr) {
        return false;
    }
    mChildren.emplace(FindNode(sibling), child);
    Adopt(child);
    return true;
}

bool UIPage::InsertChildAfter(UIBaseObject* child, UIBaseObject* sibling) {
    if (child == nullptr) {
        return false;
    }
    auto node = FindNode(sibling);
    // Stepping past end() is undefined, so only a sibling that was found is stepped over.
    if (node != mChildren.end()) {
        ++node;
    }
    mChildren.emplace(node, child);
    Adopt(child);
    return true;
}

void UIPage::AppendChildUnowned(UIWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    mChildren.emplace_back(widget);
    // No focus entry is made, but the widget still counts in the widget cache, so that has to be
    // rebuilt.
    mWidgetChildrenDirty = true;
}

void UIPage::PrependChildUnowned(UIWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    mChildren.emplace_front(widget);
    mWidgetChildrenDirty = true;
}

bool UIPage::RemoveChild(UIBaseObject* child) {
    if (child == nullptr || FindNode(child) == mChildren.end()) {
        return false;
    }
    // Held until the page is consistent again: letting go may destroy it.
    UIRef<UIBaseObject> keep(child);
    if (mFocusedChild.Get() == child) {
        // Focus is given up while the child is still linked, so the unfocus callbacks run with the
        // page's list intact.
        SelectChild(nullptr);
    }
    if (mCaptureChild.Get() == child) {
        mCaptureChild.Reset();
    }
    if (mHoverChild.Get() == child) {
        mHoverChild.Reset();
    }
    // The focus callbacks may have removed it already.
    auto node = FindNode(child);
    if (node == mChildren.end()) {
        return true;
    }
    // Order matters: cursors leave the node first, then the node is erased.
    AdvanceCursorsPast(node);
    mChildren.erase(node);
    if (child->IsA(UITypeId::Widget)) {
        auto entry = FindFocusEntry(static_cast<UIWidget*>(child));
        // Children added by the unowned calls may have no entry. The order holds plain pointers,
        // so an existing one must go before the child can be destroyed.
        if (entry != mFocusOrder.end()) {
            mFocusOrder.erase(entry);
        }
        mWidgetChildrenDirty = true;
    }
    if (child->GetParent() == this) {
        child->SetParent(nullptr);
    }
    return true;
}

void UIPage::RemoveAllChildren() {
    UIObjectList copy;
    GetChildren(copy);
    // GetChildren yields plain pointers; these references keep every child alive while callbacks
    // run. RemoveChild returns false for a child a callback has already removed, and children
    // added meanwhile stay.
    std::vector<UIRef<UIBaseObject>> held(copy.begin(), copy.end());
    for (UIRef<UIBaseObject>& child : held) {
        (void)RemoveChild(child.Get());
    }
}

void UIPage::SelectChild(UIBaseObject* child) {
    // Null and non-widgets both mean that no child is to have the focus.
    UIWidget* widget =
        child != nullptr && child->IsA(UITypeId::Widget) ? static_cast<UIWidget*>(child) : nullptr;
    if (widget == mFocusedChild.Get()) {
        return;
    }
    // The callbacks may release the page, so it holds itself until the end of the call.
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    // Moving the old child into a local reference keeps it alive through its own callbacks.
    if (UIRef<UIWidget> old = std::move(mFocusedChild)) {
        old->SetFocused(false);
        SendCallback(kOnChildUnfocused, old.Get(), nullptr);
    }
    if (widget != nullptr) {
        mFocusedChild.Reset(widget);
        widget->SetFocused(true);
        SendCallback(kOnChildFocused, widget, nullptr);
    }
}

UIBaseObject* UIPage::GetChild(std::string_view path) const {
    return UIFindDottedChild(mChildren, path);
}

void UIPage::GetChildren(UIObjectList& out) const {
    // Appends without clearing, unlike UINamespace::GetChildren, so a caller that reuses a list
    // empties it first.
    for (const UIRef<UIBaseObject>& child : mChildren) {
        out.push_back(child.Get());
    }
}

void UIPage::GetWidgetChildren(std::vector<UIWidget*>& out) const {
    for (const UIRef<UIBaseObject>& child : mChildren) {
        if (child->IsA(UITypeId::Widget)) {
            out.push_back(static_cast<UIWidget*>(child.Get()));
        }
    }
}

const UIObjectList& UIPage::GetWidgetCache() {
    // Rebuilt only on demand, however many changes came before. The cache holds plain pointers, so
    // a list obtained earlier may name a removed widget; ask again after any change instead of
    // keeping the reference.
    if (mWidgetChildrenDirty) {
        mWidgetChildren.clear();
        for (const UIRef<UIBaseObject>& child : mChildren) {
            if (child->IsA(UITypeId::Widget)) {
                mWidgetChildren.push_back(child.Get());
            }
        }
        mWidgetChildrenDirty = false;
    }
    return mWidgetChildren;
}

int32_t UIPage::GetChildCount() const {
    return static_cast<int32_t>(mChildren.size());
}

void UIPage::ResetLocalizedStrings() {
    UIWidget::ResetLocalizedStrings();
    // A child added behind the cursor during the walk is visited too. Once the last child has been
    // taken the cursor is at the end, and one appended then is not visited.
    ChildWalk walk(*this);
    while (UIRef<UIBaseObject> child = walk.Next()) {
        child->ResetLocalizedStrings();
    }
}

void UIPage::ClearCache() {
    UIWidget::ClearCache();
    ChildWalk walk(*this);
    while (UIRef<UIBaseObject> child = walk.Next()) {
        child->ClearCache();
    }
}

void UIPage::Link() {
    UIWidget::Link();
    ChildWalk walk(*this);
    while (UIRef<UIBaseObject> child = walk.Next()) {
        child->Link();
    }
}

const UIPropertyTable<UIPage>& UIPage::Properties() {
    using C = UIPage;
    // Built once, on the first call, and shared by all pages.
    static const UIPropertyTable<C> table{
        UIProperty::Boolean<&C::mClipToPage>("ClipToPage"),
    };
    return table;
}

bool UIPage::SetProperty(std::string_view name, const std::u16string& value) {
    // The value is ignored: setting this name is a command, and it succeeds whatever the text.
    if (UIUtils::EqualsNoCase(name, "Pack")) {
        Pack();
        return true;
    }
    // Splits at the first dot only: "panel.title.Text" passes "title.Text" to the child "panel",
    // which can split it again.
    const size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        const std::string_view head = name.substr(0, dot);
        ChildWalk walk(*this);
        while (UIRef<UIBaseObject> child = walk.Next()) {
            if (child->NameEquals(head)) {
                // The first child with the name decides the result, even when it refuses the
                // property; later children of the same name are not tried.
                return child->SetProperty(name.substr(dot + 1), value);
            }
        }
    }
    // A dotted name that matches no child is still offered to the page's own properties.
    return UIWithProperties<UIPage, UIWidget>::SetProperty(name, value);
}

bool UIPage::GetProperty(std::string_view name, std::u16string& out) const {
    const size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        const std::string_view head = name.substr(0, dot);
        // A plain loop, since ChildWalk needs a page that is not const.
        for (const UIRef<UIBaseObject>& child : mChildren) {
            if (child->NameEquals(head)) {
                return child->GetProperty(name.substr(dot + 1), out);
            }
        }
    }
    return UIWithProperties<UIPage, UIWidget>::GetProperty(name, out);
}

bool UIPage::CanMoveChild(const UIBaseObject* child, int32_t direction) const {
    if (child == nullptr) {
        return false;
    }
    auto node = FindNode(child);
    if (node == mChildren.end()) {
        return false;
    }
    if (node == mChildren.begin()) {
        return direction != kMoveUp && direction != kMoveToFront;
    }
    const bool back = std::next(node) == mChildren.end();
    return !(back && (direction == kMoveDown || direction == kMoveToBack));
}

bool UIPage::MoveChild(UIBaseObject* child, int32_t direction) {
    // Set before the checks; a refused move costs no more than one rebuild of the cache.
    mWidgetChildrenDirty = true;
    if (child == nullptr) {
        return false;
    }
    auto node = FindNode(child);
    if (node == mChildren.end() || direction < kMoveUp || direction > kMoveToBack) {
        return false;
    }
    const bool front = node == mChildren.begin();
    const bool back = std::next(node) == mChildren.end();
    if ((front && (direction == kMoveUp || direction == kMoveToFront)) ||
        (back && direction == kMoveToBack)) {
        return false;
    }
    // Where the child lands: in front of `before` (end() for the back).
    ChildList::iterator before;
    switch (direction) {
        case kMoveUp:
            before = std::prev(node);
            break;
        case kMoveDown:
            // In A, B, C, D, moving B down puts it in front of D, two nodes on, giving A, C, B, D.
            // The back child has no second node to step to.
            before = back ? mChildren.end() : std::next(node, 2);
            break;
        case kMoveToFront:
            before = mChildren.begin();
            break;
        default:
            before = mChildren.end();
            break;
    }
    // A cursor left on the node would travel with it: if B were moved to the front just before its
    // turn, the walk would then take A a second time.
    AdvanceCursorsPast(node);
    // Splicing relinks the same node without touching the reference, so `node` stays valid and its
    // next node is the new follower.
    mChildren.splice(before, mChildren, node);
    if (child->IsA(UITypeId::Widget)) {
        auto* widget = static_cast<UIWidget*>(child);
        auto entry = FindFocusEntry(widget);
        if (entry != mFocusOrder.end()) {
            mFocusOrder.erase(entry);
        }
        // In front of the focus entry of the widget that now follows it.
        auto follower = std::next(node);
        // The back is the default, used when the follower is not a widget, has no focus entry, or
        // does not exist.
        auto at = mFocusOrder.end();
        if (direction == kMoveToFront) {
            at = mFocusOrder.begin();
        } else if (direction != kMoveToBack && follower != mChildren.end() &&
                   (*follower)->IsA(UITypeId::Widget)) {
            at = FindFocusEntry(static_cast<UIWidget*>(follower->Get()));
        }
        mFocusOrder.insert(at, widget);
    }
    return true;
}

void UIPage::SetCaptureChild(UIWidget* widget) {
    // Null lets the capture go. The widget may lie deeper than a direct child, as CaptureOffset
    // adds up the ancestors in between; the page holds a reference until the capture changes.
    mCaptureChild.Reset(widget);
}
