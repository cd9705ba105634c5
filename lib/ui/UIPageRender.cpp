// UIPage: packing and drawing.
#include "ui/UICanvas.h"
#include "ui/UIPage.h"

// Lays out a page's children and draws them, with layout put off until it is needed. A changed
// scroll extent only requests a pack, and Render carries out a pending one before drawing the
// background and then the children.
void UIPage::SetScrollExtent(UIPoint extent) {
    const UIPoint before = GetScrollExtent();
    UIWidget::SetScrollExtent(extent);
    if (GetScrollExtent() != before) {
        SetNeedsPack();
    }
}

void UIPage::Pack() {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    ChildWalk walk(*this);
    while (UIRef<UIBaseObject> object = walk.Next()) {
        if (!object->IsA(UITypeId::Widget)) {
            continue;
        }
        auto* child = static_cast<UIWidget*>(object.Get());
        (void)child->ApplyPackSize();
        (void)child->ApplyPackLocation();
        // A child page is packed after its own size and location are applied, so layout runs from
        // the outside in.
        if (child->IsA(UITypeId::Page)) {
            static_cast<UIPage*>(child)->Pack();
        }
    }
    // Cleared before the callback, so a pack requested by the callback stays pending for the next
    // check.
    mNeedsPack = false;
    SendCallback(kOnPagePacked, this, nullptr);
}

void UIPage::PackChild(UIWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    (void)widget->ApplyPackSize();
    (void)widget->ApplyPackLocation();
}

void UIPage::Render(UICanvas& canvas) {
    if (NeedsPack()) {
        Pack();
    }
    const bool root = GetParent() == nullptr;
    // Only a page without a parent sets up its own translation, clip, scroll and opacity here, and
    // the matching PopState is under the same condition.
    if (root) {
        if (!IsVisibleOrShown()) {
            return;
        }
        canvas.PushState();
        const UIPoint at = GetLocation();
        canvas.Translate(at.x, at.y);
        canvas.Clip(0, 0, GetWidth(), GetHeight());
        canvas.Translate(-GetScrollLocation().x, -GetScrollLocation().y);
        canvas.MultiplyOpacity(GetOpacity());
    }
    bool draw = true;
    bool clipped = false;
    if (mClipToPage) {
        mSavedClipEnabled = canvas.IsClipEnabled();
        mSavedClipRect = canvas.GetClipRect();
        UIRect rect = GetWorldRect();
        rect.right -= 1;
        rect.bottom -= 1;
        // The page's clip can only narrow the current one. If they do not overlap, nothing is
        // drawn and the canvas clip is left untouched, so there is nothing to restore.
        if (IntersectRect(rect, mSavedClipRect.left, mSavedClipRect.top, mSavedClipRect.right,
                          mSavedClipRect.bottom)) {
            canvas.SetClipEnabled(true);
            canvas.SetClipRect(rect);
            clipped = true;
        } else {
            draw = false;
        }
    }
    if (draw) {
        RenderBackground(canvas);
        // A copy: a child's drawing may change the list.
        const UIObjectList children = GetWidgetCache();
        RenderChildren(canvas, children);
    }
    if (clipped) {
        canvas.SetClipRect(mSavedClipRect);
        canvas.SetClipEnabled(mSavedClipEnabled);
    }
    if (root) {
        canvas.PopState();
    }
}
