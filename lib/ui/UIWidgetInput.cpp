// UIWidget: message handling, routing to children and user move and resize.
#include <algorithm>

#include "ui/UIEventCallback.h"
#include "ui/UIWidget.h"

namespace {

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return std::min(std::max(value, low), high);
}

// Cut to whole increments (the remainder takes the dividend's sign).
int32_t Snap(int32_t value, int32_t increment) {
    return increment != 0 ? value - value % increment : value;
}

}  // namespace

bool UIWidget::ProcessMessage(const UIMessage& message) {
    if (!DispatchOnMessage(message, nullptr)) {
        return true;
    }
    return ProcessOwnMessage(message);
}

bool UIWidget::ProcessOwnMessage(const UIMessage& message) {
    switch (message.kind) {
        case UIMessage::LeftButtonUp:
        case UIMessage::MiddleButtonUp:
        case UIMessage::RightButtonUp:
            if (!HitTestLocal(message.location)) {
                SetUnderMouse(false);
            }
            break;
        case UIMessage::MouseEnter:
            SetUnderMouse(true);
            break;
        case UIMessage::MouseExit:
            SetUnderMouse(false);
            break;
        case UIMessage::MouseWheel:
            if (HasFlag(kUserScrollable) && ScrollByWheel(message)) {
                return true;
            }
            break;
        case UIMessage::DragDrop:
            SendCallback(kOnDragDrop, message.object, nullptr);
            break;
        default:
            break;
    }
    if (mDragZone != kZoneNone) {
        return HandleUserMoveResize(message);
    }
    return false;
}

bool UIWidget::ScrollByWheel(const UIMessage& message) {
    const UIPoint extent = GetScrollExtent();
    UIPoint page;
    UIPoint line;
    GetScrollSizes(page, line);
    UIPoint target = mScrollLocation;
    if (extent.y == mSize.y) {
        if (extent.x == mSize.x) {
            return false;
        }
        target.x = std::max(
            std::min(mScrollLocation.x - message.wheelDelta * line.x, extent.x - page.x), 0);
    } else {
        target.y = std::max(
            std::min(mScrollLocation.y - message.wheelDelta * line.y, extent.y - page.y), 0);
    }
    if (target == mScrollLocation) {
        return false;
    }
    ScrollToPoint(target);
    return true;
}

void UIWidget::SkipDispatchOf(const UIBaseObject* child) {
    if (mDispatchWalk == nullptr) {
        return;
    }
    for (UIBaseObject*& entry : *mDispatchWalk) {
        if (entry == child) {
            entry = nullptr;
        }
    }
}

bool UIWidget::DispatchToChildren(const UIMessage& message, const UIObjectList& children,
                                  UIRef<UIWidget>& pressed, UIRef<UIWidget>& hovered,
                                  UIWidget* focused, bool& handled) {
    // A held copy: handlers may add and remove children meanwhile, and a page
    // that unlinks a child steps the walk over it.
    UIObjectList walk = children;
    std::vector<UIRef<UIBaseObject>> kept;
    kept.reserve(walk.size());
    for (UIBaseObject* child : walk) {
        kept.push_back(KeepAlive(child));
    }
    UIObjectList* outerWalk = std::exchange(mDispatchWalk, &walk);
    const UIRef<UIWidget> self = KeepAlive(this);
    const UIPoint p = message.location;
    auto localTo = [&](const UIWidget& child) {
        return UIPoint(p.x + mScrollLocation.x - child.mLocation.x,
                       p.y + mScrollLocation.y - child.mLocation.y);
    };
    auto sendPlain = [](UIWidget& to, int32_t kind, UIPoint at) {
        UIMessage plain;
        plain.kind = kind;
        plain.location = at;
        (void)to.ProcessMessage(plain);
    };
    for (size_t i = 0; i < walk.size(); ++i) {
        UIBaseObject* object = walk[i];
        if (object == nullptr || !object->IsA(UITypeId::Widget)) {
            continue;
        }
        auto* child = static_cast<UIWidget*>(object);
        if (!child->HasFlag(kEnabled)) {
            continue;
        }
        const UIPoint q = localTo(*child);
        if (!child->WantsMessage(message)) {
            continue;
        }
        const bool exitToHovered = message.kind == UIMessage::MouseExit && hovered.Get() == child;
        if (!exitToHovered && !(child->IsVisibleOrShown() && child->HitTestLocal(q))) {
            continue;
        }
        handled = true;
        UIMessage routed = message;
        routed.location = q;
        const bool consumed = child->ProcessMessage(routed);
        if (message.IsButtonDown() && consumed && pressed.Get() != child) {
            pressed.Reset(child);
        }
        if (!consumed && !child->HasFlag(kAbsorbsInput)) {
            continue;
        }
        if (message.kind == UIMessage::MouseMove && hovered.Get() != child) {
            UIRef<UIWidget> entering(child);
            if (UIRef<UIWidget> leaving = hovered) {
                hovered.Reset();
                sendPlain(*leaving, UIMessage::MouseExit, localTo(*leaving));
            }
            hovered = entering;
            sendPlain(*child, UIMessage::MouseEnter, q);
        }
        if (message.kind >= UIMessage::kMouseFirst && message.kind <= 16 && !message.IsButtonUp() &&
            child->IsInputReady() && child != focused) {
            SelectChild(child);
        }
        mDispatchWalk = outerWalk;
        return consumed;
    }
    mDispatchWalk = outerWalk;
    if (message.kind == UIMessage::MouseMove && hovered) {
        UIRef<UIWidget> leaving = hovered;
        hovered.Reset();
        sendPlain(*leaving, UIMessage::MouseExit, localTo(*leaving));
    }
    return false;
}

int32_t UIWidget::GetDragZone(UIPoint local) const {
    const UIPoint extent = GetScrollExtent();
    if (extent != mSize) {
        return kZoneScroll;
    }
    constexpr int32_t kBorder = 4;
    const int32_t w = mSize.x;
    const int32_t h = mSize.y;
    const int32_t x = local.x;
    const int32_t y = local.y;
    if (x < kBorder) {
        return y <= kBorder - 1 ? kZoneTopLeft : (y > h - kBorder ? kZoneBottomLeft : kZoneLeft);
    }
    if (x > w - kBorder) {
        return y <= kBorder - 1 ? kZoneTopRight : (y > h - kBorder ? kZoneBottomRight : kZoneRight);
    }
    return y <= kBorder - 1 ? kZoneTop : (y > h - kBorder ? kZoneBottom : kZoneMove);
}

bool UIWidget::HandleUserMoveResize(const UIMessage& message) {
    if (message.kind == UIMessage::LeftButtonUp) {
        mDragZone = kZoneNone;
        return false;
    }
    if (message.kind == UIMessage::LeftButtonDown) {
        int32_t zone = GetDragZone(message.location);
        if (zone != kZoneScroll) {
            if (!HasFlag(kUserResizable)) {
                zone = kZoneMove;
            }
            if (zone == kZoneMove && !HasFlag(kUserMovable)) {
                return false;
            }
        }
        // A press that may start a drag or a context menu never moves.
        if (UIWidget* hit = GetWidgetFromPoint(message.location, true)) {
            UIWidget* parent = hit->GetParentAsWidget();
            if (hit->HasFlag(kDragable) || (parent != nullptr && parent->FindDragSource())) {
                return false;
            }
            if (hit->HasFlag(kContextCapable) ||
                (hit->HasFlag(kContextToParent) && parent != nullptr &&
                 parent->FindContextWidget())) {
                return false;
            }
        }
        mDragZone = zone;
        mPressPoint = message.location;
        mPressRect = UIRect(mLocation.x, mLocation.y, mLocation.x + mSize.x, mLocation.y + mSize.y);
        if (zone == kZoneScroll) {
            mPressRect.left = mScrollLocation.x;
            mPressRect.top = mScrollLocation.y;
        }
        return true;
    }
    if (message.kind != UIMessage::MouseMove || mDragZone == kZoneNone) {
        return false;
    }
    const UIPoint point = message.location;
    if (mDragZone == kZoneScroll) {
        ScrollToPoint(UIPoint(mPressRect.left + mPressPoint.x - point.x,
                              mPressRect.top + mPressPoint.y - point.y));
        return true;
    }
    UIWidget* parent = GetParentAsWidget();
    const int32_t parentW = parent != nullptr ? parent->GetWidth() : 0;
    const int32_t parentH = parent != nullptr ? parent->GetHeight() : 0;
    const int32_t dx = point.x + mLocation.x - mPressPoint.x - mPressRect.left;
    const int32_t dy = point.y + mLocation.y - mPressPoint.y - mPressRect.top;
    const int32_t sdx = Snap(dx, mSizeIncrement.x);
    const int32_t sdy = Snap(dy, mSizeIncrement.y);
    const int32_t zone = mDragZone;
    auto in = [zone](std::initializer_list<int32_t> zones) {
        return std::find(zones.begin(), zones.end(), zone) != zones.end();
    };
    UIRect rect = mPressRect;
    if (zone == kZoneMove) {
        const int32_t width = rect.right - rect.left;
        const int32_t height = rect.bottom - rect.top;
        rect = UIRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
        if (rect.top < 0) {
            rect.top = 0;
            rect.bottom = height;
        } else if (rect.bottom > parentH) {
            rect.bottom = parentH;
            rect.top = parentH - height;
        }
        if (rect.left < 0) {
            rect.left = 0;
            rect.right = width;
        } else if (rect.right > parentW) {
            rect.right = parentW;
            rect.left = parentW - width;
        }
    } else {
        if (in({kZoneTop, kZoneTopRight, kZoneTopLeft})) {
            rect.top = Clamp(mPressRect.top + sdy, 0, parentH);
        }
        if (in({kZoneBottomRight, kZoneBottom, kZoneBottomLeft})) {
            rect.bottom = Clamp(mPressRect.bottom + sdy, 0, parentH);
        }
        if (in({kZoneTopRight, kZoneRight, kZoneBottomRight})) {
            rect.right = Clamp(mPressRect.right + sdx, 0, parentW);
        }
        if (in({kZoneBottomLeft, kZoneLeft, kZoneTopLeft})) {
            rect.left = Clamp(mPressRect.left + sdx, 0, parentW);
        }
    }
    const UIRect current(mLocation.x, mLocation.y, mLocation.x + mSize.x, mLocation.y + mSize.y);
    if (rect == current) {
        return true;
    }
    // The moving edge gives way to the size limits; SetSize clamps the rest.
    if (rect.right - rect.left < mMinimumSize.x && in({kZoneBottomLeft, kZoneLeft, kZoneTopLeft})) {
        rect.left = rect.right - mMinimumSize.x;
    }
    if (rect.bottom - rect.top < mMinimumSize.y && in({kZoneTop, kZoneTopRight, kZoneTopLeft})) {
        rect.top = rect.bottom - mMinimumSize.y;
    }
    if (rect.right - rect.left > mMaximumSize.x &&
        in({kZoneTopRight, kZoneRight, kZoneBottomRight})) {
        rect.right = rect.left + mMaximumSize.x;
    }
    if (rect.bottom - rect.top > mMaximumSize.y &&
        in({kZoneBottomRight, kZoneBottom, kZoneBottomLeft})) {
        rect.bottom = rect.top + mMaximumSize.y;
    }
    if (mCallbacks) {
        const std::vector<UIEventCallback*> callbacks = *mCallbacks;
        for (UIEventCallback* callback : callbacks) {
            callback->OnUserMoveResize(this, rect);
        }
    }
    SetRect(rect);
    return true;
}
