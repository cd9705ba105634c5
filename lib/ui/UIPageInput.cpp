// UIPage: hit testing, message routing, focus, hover and keyboard navigation.
#include "ui/UIPage.h"

#include "ui/widgets/UIButton.h"

namespace {

// Routes input from a page down to its children and keeps track of which child has focus, mouse
// capture and hover. ProcessMessage offers a message to the base widget first, then picks a route
// by its kind: keyboard and IME messages go to the focused child, mouse messages to the capturing
// child or, without one, to the children in general. Positions are converted to child coordinates
// at each level, so nested pages can run the same code on their own children. Handlers may change
// the tree or these references, which is why the routing code holds local references across calls.
bool IsPage(const UIBaseObject* object) {
    return object != nullptr && object->IsA(UITypeId::Page);
}

UIWidget* AsWidget(UIBaseObject* object) {
    return object != nullptr && object->IsA(UITypeId::Widget) ? static_cast<UIWidget*>(object)
                                                              : nullptr;
}

// The shared condition for hover, key delivery and marked buttons: shown, enabled and flagged for
// input, all three at once.
bool TakesInput(const UIWidget& widget) {
    return widget.IsVisibleOrShown() && widget.IsEnabled() && widget.HasFlag(UIWidget::kGetsInput);
}

// Converts a point in page coordinates to the child's own. With x = 50, a page scrolled by 20 and
// a child at 30, the result is 50 + 20 - 30 = 40.
UIPoint LocalPoint(UIPoint point, const UIWidget& page, const UIWidget& child) {
    return UIPoint(point.x + page.GetScrollLocation().x - child.GetLocation().x,
                   point.y + page.GetScrollLocation().y - child.GetLocation().y);
}

}  // namespace

UIWidget* UIPage::GetWidgetFromPoint(UIPoint point, bool inputOnly) {
    // Pending layout is applied first, since the test below relies on the children's current
    // locations.
    if (NeedsPack()) {
        Pack();
    }
    ChildWalk walk(*this);
    while (UIRef<UIBaseObject> object = walk.Next()) {
        UIWidget* child = AsWidget(object.Get());
        if (child == nullptr || !child->IsVisibleOrShown()) {
            continue;
        }
        const UIPoint local = LocalPoint(point, *this, *child);
        if (!child->HitTestLocal(local)) {
            continue;
        }
        // A child passed over here does not block the search, so an input-only query can still
        // find a sibling the walk reaches later.
        if (inputOnly && !(child->HasFlag(kGetsInput) && child->IsEnabled())) {
            continue;
        }
        if (UIWidget* hit = child->GetWidgetFromPoint(local, inputOnly)) {
            return hit;
        }
    }
    return UIWidget::GetWidgetFromPoint(point, inputOnly);
}

// A page counts as ready only if at least one child is ready too. The focus searches rely on this
// to step over pages that have nothing to focus.
bool UIPage::IsInputReady() const {
    if (!UIWidget::IsInputReady()) {
        return false;
    }
    for (const UIRef<UIBaseObject>& object : mChildren) {
        const UIWidget* child = AsWidget(object.Get());
        if (child != nullptr && child->IsInputReady()) {
            return true;
        }
    }
    return false;
}

UIWidget* UIPage::GetFocusedLeaf() {
    if (mFocusedChild) {
        return mFocusedChild->GetFocusedLeaf();
    }
    return UIWidget::GetFocusedLeaf();
}

void UIPage::SetFocused(bool focused) {
    // Repeating the current state does nothing, so the focus callbacks fire on changes only.
    if (HasFlag(kFocused) == focused) {
        return;
    }
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    UIWidget::SetFocused(focused);
    if (focused) {
        SendCallback(kOnChildFocused, this, nullptr);
        return;
    }
    // Losing focus clears the whole subtree: each child widget is unfocused, then the selection,
    // capture and hover references are dropped before the callback runs.
    ChildWalk walk(*this);
    while (UIRef<UIBaseObject> object = walk.Next()) {
        if (UIWidget* child = AsWidget(object.Get())) {
            child->SetFocused(false);
        }
    }
    SelectChild(nullptr);
    mCaptureChild.Reset();
    mHoverChild.Reset();
    SendCallback(kOnChildUnfocused, this, nullptr);
}

void UIPage::SetUnderMouse(bool hover) {
    if (HasFlag(kUnderMouse) == hover) {
        return;
    }
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    UIWidget::SetUnderMouse(hover);
    if (hover) {
        return;
    }
    // A page that loses hover while it cannot take input is marked suspended, and its parent's
    // UpdateHoverAt then leaves it out entirely.
    if (!TakesInput(*this)) {
        SetFlag(kHoverSuspended, true);
    }
    ChildWalk walk(*this);
    while (UIRef<UIBaseObject> object = walk.Next()) {
        if (UIWidget* child = AsWidget(object.Get())) {
            child->SetUnderMouse(false);
        }
    }
}

// Hover is decided in walk order. Children under the point are marked until one with kAbsorbsInput
// is reached; from then on the remaining siblings are cleared, even those under the point. Child
// pages repeat this with their local point.
void UIPage::UpdateHoverAt(UIPoint point) {
    if (NeedsPack()) {
        Pack();
    }
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    UIWidget::SetUnderMouse(true);
    bool absorbed = false;
    ChildWalk walk(*this);
    while (UIRef<UIBaseObject> object = walk.Next()) {
        UIWidget* child = AsWidget(object.Get());
        if (child == nullptr || child->HasFlag(kHoverSuspended)) {
            continue;
        }
        const UIPoint local = LocalPoint(point, *this, *child);
        if (!absorbed && TakesInput(*child) && child->HitTestLocal(local)) {
            if (IsPage(child)) {
                static_cast<UIPage*>(child)->UpdateHoverAt(local);
            } else {
                child->SetUnderMouse(true);
            }
            absorbed = child->HasFlag(kAbsorbsInput);
        } else {
            child->SetUnderMouse(false);
        }
    }
}

void UIPage::ReleaseCaptureAt(UIPoint point) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    if (UIRef<UIWidget> capture = mCaptureChild) {
        // The capturing child gets a MouseExit only if the pointer is no longer over it.
        if (GetWidgetFromPoint(point, false) != capture.Get()) {
            UIMessage exit;
            exit.kind = UIMessage::MouseExit;
            (void)capture->ProcessMessage(exit);
        }
        // The exit handler may have set another capture, so the reference is cleared only if it
        // still names the same child.
        if (mCaptureChild == capture.Get()) {
            mCaptureChild.Reset();
        }
    }
    ChildWalk walk(*this);
    while (UIRef<UIBaseObject> object = walk.Next()) {
        if (IsPage(object.Get())) {
            auto* page = static_cast<UIPage*>(object.Get());
            page->ReleaseCaptureAt(
                UIPoint(point.x - page->GetLocation().x, point.y - page->GetLocation().y));
        }
    }
}

bool UIPage::ProcessMessage(const UIMessage& message) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    const int32_t kind = message.kind;
    // Context requests and drag messages are refused here even when the page absorbs input; only
    // the base widget, asked above, can consume them.
    if (kind == UIMessage::ContextRequest ||
        (kind >= UIMessage::kDragFirst && kind <= UIMessage::kDragLast)) {
        return false;
    }
    if (kind >= UIMessage::kKeyboardFirst && kind <= UIMessage::kKeyboardLast) {
        return RouteKeyboard(message);
    }
    if (kind >= UIMessage::kMouseFirst && kind <= UIMessage::kMouseLast) {
        return RouteMouse(message);
    }
    if (kind >= UIMessage::kImeFirst && kind <= UIMessage::kImeLast) {
        UIRef<UIWidget> focused = mFocusedChild;
        return focused && focused->WantsMessage(message) && focused->ProcessMessage(message);
    }
    return HasFlag(kAbsorbsInput);
}

bool UIPage::RouteKeyboard(const UIMessage& message) {
    // A focused child that does not want this message gives up its place to the next ready child
    // after it, or to none if the search finds nothing.
    if (!mFocusedChild || !mFocusedChild->WantsMessage(message)) {
        SelectChild(FindNextFocusable(mFocusedChild.Get()));
    }
    const bool shift = message.leftShift != 0 || message.rightShift != 0;
    if (message.key == UIKey::Tab) {
        // Releasing Tab is consumed without moving focus, so one press and release moves it once.
        if (message.kind == UIMessage::KeyUp) {
            return true;
        }
        if (!mFocusedChild) {
            SelectChild(shift ? FindPreviousFocusable(nullptr) : FindNextFocusable(nullptr));
            UIRef<UIWidget> focused = mFocusedChild;
            if (!focused) {
                return true;
            }
            // A newly selected page receives the same Tab, so it goes on to select a child of its
            // own.
            if (IsPage(focused.Get())) {
                return focused->ProcessMessage(message);
            }
            focused->SetFocused(true);
            return true;
        }
        // A nested page handles Tab first. When its own children run out, its FocusNextChild hands
        // the move back to this page.
        if (IsPage(mFocusedChild.Get())) {
            UIRef<UIWidget> focused = mFocusedChild;
            return focused->ProcessMessage(message);
        }
        FocusNextChild(message);
        return true;
    }
    if (!mFocusedChild || !TakesInput(*mFocusedChild)) {
        SelectChild(FindNextFocusable(mFocusedChild.Get()));
    }
    if (UIRef<UIWidget> focused = mFocusedChild) {
        if (focused->WantsMessage(message) && focused->ProcessMessage(message)) {
            return true;
        }
    }
    // The default and cancel buttons are tried only after the focused child declined the key, and
    // not on its release.
    if (message.kind == UIMessage::KeyUp) {
        return false;
    }
    UIWidget* button = nullptr;
    if (message.key == UIKey::Enter && message.scanCode == 0) {
        button = FindDefaultButton(true);
    } else if (message.key == UIKey::Escape) {
        button = FindCancelButton(true);
    }
    if (button != nullptr) {
        // The reference keeps the button alive until Press returns. The cast relies on
        // FindMarkedButton returning nothing but buttons.
        const UIRef<UIWidget> held = KeepAlive(button);
        static_cast<UIButton*>(button)->Press();
        return true;
    }
    return false;
}

// Adds up the locations from the capturing widget up to, but not including, this page. A widget at
// (5, 5) inside a child page at (20, 30) gives (25, 35); with no capture the sum is zero.
UIPoint UIPage::CaptureOffset() const {
    UIPoint offset;
    for (const UIBaseObject* up = mCaptureChild.Get(); up != nullptr && up != this;
         up = up->GetParent()) {
        if (up->IsA(UITypeId::Widget)) {
            const auto* widget = static_cast<const UIWidget*>(up);
            offset.x += widget->GetLocation().x;
            offset.y += widget->GetLocation().y;
        }
    }
    return offset;
}

bool UIPage::RouteMouse(const UIMessage& message) {
    // While a child has capture it receives the mouse messages wherever the pointer is, and its
    // siblings see none of them.
    if (UIRef<UIWidget> capture = mCaptureChild) {
        const UIPoint offset = CaptureOffset();
        UIMessage routed = message;
        routed.location = UIPoint(message.location.x + GetScrollLocation().x - offset.x,
                                  message.location.y + GetScrollLocation().y - offset.y);
        const bool consumed = capture->ProcessMessage(routed);
        if (message.IsButtonUp() || message.kind == UIMessage::MouseExit) {
            if (!capture->HitTestLocal(routed.location)) {
                // The hover reference is taken out of the member before the exit message is sent,
                // so the handler does not run with it still in place.
                if (UIRef<UIWidget> hover = std::move(mHoverChild)) {
                    UIMessage exit = routed;
                    exit.kind = UIMessage::MouseExit;
                    (void)hover->ProcessMessage(exit);
                }
            }
            if (mCaptureChild == capture.Get()) {
                mCaptureChild.Reset();
            }
        }
        return consumed;
    }
    UIObjectList children;
    GetChildren(children);
    bool handled = false;
    if (DispatchToChildren(message, children, mCaptureChild, mHoverChild, mFocusedChild.Get(),
                           handled)) {
        return true;
    }
    if (handled || HasFlag(kAbsorbsInput)) {
        return HandleUserMoveResize(message);
    }
    return false;
}

// Returns the first ready child after the given one. In the order A, B, C, a visible B leads to C,
// while a hidden B restarts the search at A. A child that is not in the order gives null.
UIWidget* UIPage::FindNextFocusable(UIWidget* after) const {
    auto it = mFocusOrder.begin();
    if (after != nullptr) {
        auto entry = FindFocusEntry(after);
        if (entry == mFocusOrder.end()) {
            return nullptr;
        }
        if (after->IsVisibleOrShown()) {
            it = std::next(entry);
        }
    }
    for (; it != mFocusOrder.end(); ++it) {
        if ((*it)->IsInputReady()) {
            return *it;
        }
    }
    return nullptr;
}

UIWidget* UIPage::FindPreviousFocusable(UIWidget* before) const {
    // Without a child to start from the search starts behind the last one,
    // so Shift+Tab with nothing focused (and wrapping backwards) reaches the
    // last focusable child.
    auto it = mFocusOrder.end();
    if (before != nullptr) {
        it = FindFocusEntry(before);
        if (it == mFocusOrder.end()) {
            return nullptr;
        }
    }
    // Stepping back before testing leaves out the starting child itself; starting from the first
    // entry therefore gives null.
    while (it != mFocusOrder.begin()) {
        --it;
        if ((*it)->IsInputReady()) {
            return *it;
        }
    }
    return nullptr;
}

// Selects the first or last ready child and descends through nested pages until the selection is
// not a page.
void UIPage::FocusFirst(bool backward) {
    SelectChild(backward ? FindPreviousFocusable(nullptr) : FindNextFocusable(nullptr));
    if (IsPage(mFocusedChild.Get())) {
        UIRef<UIWidget> page = mFocusedChild;
        static_cast<UIPage*>(page.Get())->FocusFirst(backward);
    }
}

void UIPage::FocusNextChild(const UIMessage& message) {
    const bool backward = message.leftShift != 0 || message.rightShift != 0;
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    const UIRef<UIWidget> old = mFocusedChild;
    UIWidget* next = backward ? FindPreviousFocusable(old.Get()) : FindNextFocusable(old.Get());
    // Past the last child, the move passes up to the parent page. The outermost page has no such
    // parent and wraps round to its other end.
    if (next == nullptr) {
        UIBaseObject* parent = GetParent();
        if (IsPage(parent)) {
            const UIRef<UIWidget> keepParent = KeepAlive(static_cast<UIWidget*>(parent));
            static_cast<UIPage*>(parent)->FocusNextChild(message);
        } else {
            FocusFirst(backward);
        }
        // Wrapping can select the same child again when it is the only ready one; it then keeps
        // its focus.
        if (old && mFocusedChild != old.Get()) {
            old->SetFocused(false);
        }
        return;
    }
    SelectChild(next);
    // The new child gains focus before the old one loses it.
    if (next != old.Get()) {
        next->SetFocused(true);
        if (old) {
            old->SetFocused(false);
        }
        // A page that takes the focus passes it on to its own first (or
        // last) child, so the next Tab does not skip that child.
        if (IsPage(next) && mFocusedChild == next) {
            UIRef<UIWidget> page(next);
            static_cast<UIPage*>(next)->FocusFirst(backward);
        }
    }
}

UIWidget* UIPage::FindDefaultButton(bool recurse) {
    return FindMarkedButton(recurse, "IsDefaultButton");
}

UIWidget* UIPage::FindCancelButton(bool recurse) {
    return FindMarkedButton(recurse, "IsCancelButton");
}

// Searches the focused page first, then this page's own buttons, then its child pages, so a button
// near the focus wins over one elsewhere. The recurse argument governs only the first of these
// steps.
UIWidget* UIPage::FindMarkedButton(bool recurse, const char* mark) {
    if (recurse && IsPage(mFocusedChild.Get())) {
        UIRef<UIWidget> page = mFocusedChild;
        if (UIWidget* found = static_cast<UIPage*>(page.Get())->FindMarkedButton(recurse, mark)) {
            return found;
        }
    }
    {
        ChildWalk walk(*this);
        while (UIRef<UIBaseObject> object = walk.Next()) {
            UIWidget* child = AsWidget(object.Get());
            bool marked = false;
            if (child != nullptr && child->IsA(UITypeId::Button) && TakesInput(*child) &&
                child->GetPropertyBoolean(mark, marked) && marked) {
                return child;
            }
        }
    }
    ChildWalk walk(*this);
    while (UIRef<UIBaseObject> object = walk.Next()) {
        UIWidget* child = AsWidget(object.Get());
        if (IsPage(child) && TakesInput(*child)) {
            if (UIWidget* found = static_cast<UIPage*>(child)->FindMarkedButton(recurse, mark)) {
                return found;
            }
        }
    }
    return nullptr;
}
