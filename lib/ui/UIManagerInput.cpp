// UIManager: input dispatch, drag and drop, and the context page.
#include <cmath>

#include "ui/UIClock.h"
#include "ui/UIInputMethod.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/widgets/UITextbox.h"

namespace {

float Distance(UIPoint a, UIPoint b) {
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

UIWidget* ParentWidget(const UIWidget* widget) {
    return static_cast<UIWidget*>(widget->GetParentWidget());
}

// The nine key and button bytes in the order of the drag filter.
bool HoldsFilter(const UIMessage& message, const bool (&filter)[9]) {
    const uint8_t held[9] = {message.leftShift,    message.rightShift,   message.leftControl,
                             message.rightControl, message.leftAlt,      message.rightAlt,
                             message.leftButton,   message.middleButton, message.rightButton};
    for (int i = 0; i < 9; ++i) {
        if (filter[i] && held[i] == 0) {
            return false;
        }
    }
    return true;
}

void HideWidget(UIBaseObject* object) {
    if (object != nullptr && object->IsA(UITypeId::Widget)) {
        static_cast<UIWidget*>(object)->SetVisible(false);
    }
}

}  // namespace

bool UIManager::ProcessEvent(const UIMessage& message) {
    if (!mRootPage) {
        return false;
    }
    const UIRef<UIPage> root = mRootPage;
    if (message.kind == UIMessage::MouseMove) {
        return ProcessMouseMove(message);
    }
    if (message.IsMouseKind()) {
        return ProcessMouseButton(message) || FinishEvent(message);
    }
    if (message.kind == UIMessage::KeyDown || message.kind == UIMessage::KeyDownRepeat) {
        return ProcessKey(message);
    }
    return FinishEvent(message);
}

bool UIManager::ProcessMouseMove(const UIMessage& message) {
    const UIPoint at = message.location;
    if (at == mMousePosition) {
        return false;
    }
    mTooltipCountdown = mTooltipDelay;
    if (mHoldArmed && mPressedWidget && Distance(mHoldPosition, at) > mDragThreshold) {
        if (mDragArmed) {
            mHoldArmed = false;
        } else if (mPressedWidget->FindContextWidget() != nullptr) {
            // The request fires on the next ticking update.
            mHoldCountdown = 0;
        }
    }
    if (UIRef<UIPage> context = mContextPage) {
        mMousePosition = at;
        return context->ProcessMessage(message);
    }
    if (HoldsFilter(message, mDragButtonFilter)) {
        if (DragUnderWay()) {
            bool dropOk = false;
            UIRef<UIWidget> target = KeepAlive(FindDropTarget(at, dropOk));
            mDropOk = dropOk;
            if (target) {
                UIMessage over;
                over.kind = UIMessage::DragOver;
                over.source = mDragSource.Get();
                over.object = mDragObject.Get();
                (void)target->ProcessMessage(over);
            }
        } else if (mPressedWidget && mDragArmed && Distance(mPressPosition, at) > mDragThreshold) {
            UIRef<UIWidget> source = KeepAlive(mPressedWidget->FindDragSource());
            if (!source) {
                mDragArmed = false;
            } else {
                const UIPoint world = source->GetWorldLocation();
                UIRef<UIWidget> object =
                    KeepAlive(source->GetDragWidget(UIPoint(world.x - at.x, world.y - at.y)));
                if (object) {
                    if (UIRef<UIWidget> parent = KeepAlive(ParentWidget(source.Get()))) {
                        const UIPoint parentWorld = parent->GetWorldLocation();
                        UIMessage start;
                        start.kind = UIMessage::DragStart;
                        start.location = UIPoint(at.x - parentWorld.x, at.y - parentWorld.y);
                        start.object = object.Get();
                        start.source = source.Get();
                        (void)source->ProcessMessage(start);
                        (void)parent->ProcessMessage(start);
                        ++mDragCount;
                        if (mRootPage) {
                            mRootPage->ReleaseCaptureAt(at);
                        }
                    }
                    StartDrag(source.Get(), object.Get());
                }
                ReleasePressed();
            }
        }
    }
    mMousePosition = at;
    return FinishEvent(message);
}

bool UIManager::ProcessMouseButton(const UIMessage& message) {
    const UIRef<UIPage> root = mRootPage;
    const int32_t kind = message.kind;
    const UIPoint at = message.location;
    // Where the press before this one was: a second press makes a double
    // click only near it.
    const UIPoint previousPress = mPressPosition;
    mHoldArmed = false;
    bool consumed = false;
    if (mContextPage) {
        if (!root->ProcessMessage(message)) {
            PushContextWidget(nullptr, 0, false);
        }
        consumed = true;
    }
    if (kind == mHoldKind && !mPressedWidget) {
        mHoldPosition = at;
        mHoldArmed = true;
        mHoldCountdown = mHoldDelay;
    }
    if (message.IsButtonDown()) {
        mPressedWidget.Reset(root->GetWidgetFromPoint(at, true));
        mPressPosition = at;
    } else if (message.IsButtonUp()) {
        ReleasePressed();
    }
    if (kind == mDropKind && DragUnderWay()) {
        bool dropOk = false;
        UIRef<UIWidget> target = KeepAlive(FindDropTarget(at, dropOk));
        UIRef<UIWidget> source = mDragSource;
        UIRef<UIWidget> object = mDragObject;
        UIMessage drop;
        drop.kind = dropOk ? UIMessage::DragDrop : UIMessage::DragCancel;
        drop.source = source.Get();
        drop.object = object.Get();
        drop.target = target.Get();
        UIRef<UIWidget> parent = KeepAlive(ParentWidget(source.Get()));
        (void)source->ProcessMessage(drop);
        if (parent) {
            (void)parent->ProcessMessage(drop);
        }
        if (target && target != source.Get()) {
            (void)target->ProcessMessage(drop);
        }
        StartDrag(nullptr, nullptr);
        consumed = true;
    } else if (kind == mDragArmKind) {
        mDragArmed = mPressedWidget && mPressedWidget->HasFlag(UIWidget::kDragable);
    }
    mHoldArmed = mHoldArmed && mPressedWidget && mPressedWidget->FindContextWidget() != nullptr;
    if (message.IsButtonDown()) {
        const uint32_t now = GetGlobalClock() != nullptr ? GetGlobalClock()->GetTickCount() : 0;
        // A quick press elsewhere (the next button of a page, a row and then
        // its page's Next) is a press of its own: taken as a double click it
        // would be swallowed by the widget there, and its click lost.
        if (kind != mLastPressKind) {
            mLastPressKind = kind;
        } else if (mLastPressTick + static_cast<uint32_t>(mDoubleClickTicks) >= now &&
                   Distance(previousPress, at) <= mDragThreshold) {
            UIMessage twice = message;
            twice.kind = kind + 2;
            if (root->ProcessMessage(twice)) {
                consumed = true;
            }
        }
        mLastPressTick = now;
    }
    return consumed;
}

void UIManager::ReleasePressed() {
    mPressedWidget.Reset();
}

void UIManager::CancelDrag(UIPoint at) {
    UIRef<UIWidget> target = KeepAlive(FindDropTarget(at));
    UIRef<UIWidget> source = mDragSource;
    UIMessage cancel;
    cancel.kind = UIMessage::DragCancel;
    cancel.source = source.Get();
    cancel.object = mDragObject.Get();
    cancel.target = target.Get();
    if (target && target != source.Get()) {
        (void)target->ProcessMessage(cancel);
    }
    (void)source->ProcessMessage(cancel);
    if (UIRef<UIWidget> parent = KeepAlive(ParentWidget(source.Get()))) {
        (void)parent->ProcessMessage(cancel);
    }
    StartDrag(nullptr, nullptr);
}

bool UIManager::ProcessKey(const UIMessage& message) {
    const UIRef<UIPage> root = mRootPage;
    mHoldArmed = false;
    if (mContextPage) {
        if (message.key == UIKey::Escape || !root->ProcessMessage(message)) {
            PushContextWidget(nullptr, 0, false);
        }
        return true;
    }
    bool& candidateClosed = UIInputMethod::CandidateClosedKey();
    if (message.key == UIKey::Enter && candidateClosed) {
        candidateClosed = false;
        return true;
    }
    bool& composition = UIInputMethod::CompositionKey();
    const uint16_t key = message.key;
    if (composition && (key == UIKey::Backspace || key == UIKey::Left || key == UIKey::Right ||
                        key == UIKey::Up || key == UIKey::Down)) {
        composition = false;
        return true;
    }
    if (key != UIKey::Escape) {
        return root->ProcessMessage(message);
    }
    bool cancelled = false;
    if (DragUnderWay()) {
        CancelDrag(message.location);
        cancelled = true;
    }
    if (mPressedWidget) {
        (void)root->ProcessMessage(UIMessage::Make(UIMessage::MouseExit, mMousePosition));
        ReleasePressed();
        cancelled = true;
    }
    if (!cancelled) {
        return root->ProcessMessage(message);
    }
    (void)root->ProcessMessage(UIMessage::Make(UIMessage::MouseMove, mMousePosition));
    return true;
}

bool UIManager::FinishEvent(const UIMessage& message) {
    const UIRef<UIPage> root = mRootPage;
    if (message.kind == UIMessage::ImeCandidatesChanged) {
        if (UIInputMethodInterface* ime = UIInputMethod::GetInterface()) {
            ime->Show();
        }
    } else if (message.kind == UIMessage::ImeCandidatesClosed) {
        if (UIInputMethodInterface* ime = UIInputMethod::GetInterface()) {
            ime->Hide();
        }
        if (UIBaseObject* ime = root->GetChild("IME")) {
            HideWidget(ime);
            HideWidget(ime->GetChild("VerticalIMEPage"));
            HideWidget(ime->GetChild("HorizontalIMEPage"));
        }
    }
    if (!(DragUnderWay() && mDropOk && message.kind != UIMessage::MouseMove)) {
        (void)root->ProcessMessage(message);
    }
    return false;
}

void UIManager::StartDrag(UIWidget* source, UIWidget* object) {
    UIRef<UIWidget> newSource(source);
    UIRef<UIWidget> newObject(object);
    mDragObject = std::move(newObject);
    mDragSource = std::move(newSource);
    mDropOk = false;
    if (source == nullptr) {
        return;
    }
    const UIRect world = source->GetWorldRect();
    mDragOffset = UIPoint(world.left - mMousePosition.x, world.top - mMousePosition.y);
    if (object != nullptr && object != source) {
        mDragOffset.x -= object->GetLocation().x + object->GetWidth() / 2;
        mDragOffset.y -= object->GetLocation().y + object->GetHeight() / 2;
    }
}

UIWidget* UIManager::FindDropTarget(UIPoint point) {
    bool dropOk = false;
    return FindDropTarget(point, dropOk);
}

UIWidget* UIManager::FindDropTarget(UIPoint point, bool& dropOk) {
    dropOk = false;
    if (!mDragObject || !mRootPage) {
        return nullptr;
    }
    std::u16string type;
    if (!mDragObject->GetProperty("DragType", type) || type.empty()) {
        return nullptr;
    }
    UIWidget* target = mRootPage->GetWidgetFromPoint(point, true);
    while (target != nullptr && !target->AcceptsDragType(type)) {
        target = target->HasFlag(UIWidget::kDropToParent) ? ParentWidget(target) : nullptr;
    }
    if (target != nullptr) {
        const UIPoint world = target->GetWorldLocation();
        dropOk = target->IsDropOk(mDragObject.Get(), type,
                                  UIPoint(point.x - world.x, point.y - world.y));
    }
    return target;
}

void UIManager::PushContextWidget(UIWidget* widget, int32_t placement, bool keepOnScreen) {
    if (widget == nullptr) {
        UIRef<UIPage> page = std::move(mContextPage);
        if (page && page->GetParent() != nullptr) {
            std::vector<UIWidget*> children;
            page->GetWidgetChildren(children);
            for (UIWidget* child : children) {
                child->SetVisible(false);
                child->SetEnabled(false);
            }
            (void)page->GetParent()->RemoveChild(page.Get());
        }
        return;
    }
    const UIRef<UIPage> root = mRootPage;
    if (!root) {
        return;
    }
    if (!mContextPage) {
        mContextPage = MakeUIRef<UIPage>();
        mContextPage->SetSize(root->GetSize());
        mContextPage->SetTransient(true);
        mContextPage->SetName("InvisibleContextPage");
    }
    const UIRef<UIPage> page = mContextPage;
    root->ReleaseCaptureAt(UIPoint(0, 0));
    if (page->GetParent() != root.Get() && !root->AddChild(page.Get())) {
        return;
    }
    (void)root->MoveChild(page.Get(), UIBaseObject::kMoveToFront);
    if (widget->GetParent() != page.Get() && !page->AddChild(widget)) {
        return;
    }
    (void)page->MoveChild(widget, UIBaseObject::kMoveToFront);
    widget->SetVisible(true);
    widget->SetEnabled(true);
    widget->Link();
    widget->SetFocus();
    UIPoint at = widget->GetLocation();
    const int32_t w = widget->GetWidth();
    const int32_t h = widget->GetHeight();
    switch (placement) {
        case 1:
            at.x -= w / 2;
            break;
        case 2:
            at.x -= w;
            break;
        case 3:
            at.x -= w;
            at.y -= h / 2;
            break;
        case 4:
            at.x -= w;
            at.y -= h;
            break;
        case 5:
            at.x -= w / 2;
            at.y -= h;
            break;
        case 6:
            at.y -= h;
            break;
        case 7:
            at.y -= h / 2;
            break;
        case 8:
            at.x -= w / 2;
            at.y -= h / 2;
            break;
        default:
            break;
    }
    widget->SetLocation(at);
    if (keepOnScreen) {
        if (at.y + h >= page->GetHeight()) {
            at.y -= at.y + h - page->GetHeight();
        }
        if (at.x + w >= page->GetWidth()) {
            at.x -= at.x + w - page->GetWidth();
        }
        at.x = std::max(at.x, 0);
        at.y = std::max(at.y, 0);
        widget->SetLocation(at);
    }
}

bool UIManager::IsSecretFieldFocused() const {
    UIPage* root = mRootPage.Get();
    UIWidget* leaf = root != nullptr ? root->GetFocusedLeaf() : nullptr;
    return leaf != nullptr && leaf->IsA(UITypeId::Textbox) &&
           static_cast<const UITextbox*>(leaf)->HasTextboxFlag(UITextbox::kPassword);
}
