// UIManager: the root page, the frame update, per-tick work and drawing.
#include <algorithm>

#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/UICursor.h"
#include "ui/UIInputMethod.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITimer.h"
#include "ui/styles/UITooltipStyle.h"
#include "ui/widgets/UIButton.h"

void UIManager::SetRootPage(UIPage* page) {
    mPressedWidget.Reset();
    mDragObject.Reset();
    mDragSource.Reset();
    mRootPage.Reset(page);
    const uint32_t now = UITimer::GetTime();
    mLastTickTime = now;
    mTickBaseTime = now;
    mLastSeenTime = now;
    mElapsedMs = 0;
    mTicksCounted = 0;
    mTooltipCountdown = mTooltipDelay;
    if (UIInputMethodInterface* ime = UIInputMethod::GetInterface()) {
        ime->AttachPages(page);
    }
}

void UIManager::SetScreenSize(int32_t width, int32_t height) {
    const UIRef<UIPage> root = mRootPage;
    if (!root || (root->GetWidth() == width && root->GetHeight() == height)) {
        return;
    }
    root->Pack();
    root->SetSize(UIPoint(width, height));
}

void UIManager::AddMouseCursorObserver(UIMouseCursorObserver* observer) {
    if (observer != nullptr &&
        std::find(mPendingCursorObservers.begin(), mPendingCursorObservers.end(), observer) ==
            mPendingCursorObservers.end()) {
        mPendingCursorObservers.push_back(observer);
    }
}

void UIManager::RemoveMouseCursorObserver(UIMouseCursorObserver* observer) {
    // Nulled, not erased: the list may be being walked.
    std::replace(mCursorObservers.begin(), mCursorObservers.end(), observer,
                 static_cast<UIMouseCursorObserver*>(nullptr));
    std::erase(mPendingCursorObservers, observer);
}

void UIManager::SetMouseCursorActive(bool active) {
    if (active != mMouseCursorActive) {
        mMouseCursorActive = active;
        for (UIMouseCursorObserver* pending : mPendingCursorObservers) {
            if (std::find(mCursorObservers.begin(), mCursorObservers.end(), pending) ==
                mCursorObservers.end()) {
                mCursorObservers.push_back(pending);
            }
        }
        for (size_t i = 0; i < mCursorObservers.size(); ++i) {
            if (UIMouseCursorObserver* observer = mCursorObservers[i]) {
                observer->OnMouseCursorShown(active);
            }
        }
        std::erase(mCursorObservers, nullptr);
    }
    if (active) {
        mHoverRefresh = true;
        return;
    }
    const UIRef<UIPage> root = mRootPage;
    if (root && mPressedWidget) {
        (void)root->ProcessMessage(UIMessage::Make(UIMessage::MouseExit, mMousePosition));
        ReleasePressed();
        (void)root->ProcessMessage(UIMessage::Make(UIMessage::MouseMove, mMousePosition));
    }
    mHoverRefresh = false;
    if (root) {
        root->SetUnderMouse(false);
    }
}

uint32_t UIManager::TakeElapsedTicks(uint32_t now) {
    // The unsigned difference carries the clock over its wrap.
    mElapsedMs += static_cast<uint32_t>(now - mLastSeenTime);
    mLastSeenTime = now;
    const uint64_t total = mElapsedMs * 60 / 1000;
    const uint64_t ticks = total - mTicksCounted;
    if (ticks == 0) {
        return 0;
    }
    mTicksCounted = total;
    // Tick k falls at the first whole millisecond at or after k x 1000 / 60.
    mLastTickTime = mTickBaseTime + static_cast<uint32_t>((mTicksCounted * 1000 + 59) / 60);
    return static_cast<uint32_t>(ticks);
}

void UIManager::Update() {
    if (!mClockObserved) {
        if (UIClock* global = GetGlobalClock()) {
            global->AddObserver(this);
            mClockObserved = true;
        }
    }
    if (UIRef<UIPage> root = mRootPage) {
        const uint32_t now = UITimer::GetTime();
        mLastUpdateTime = now;
        const uint32_t ticks = TakeElapsedTicks(now);
        if (ticks == 0) {
            return;
        }
        // Clocks may come and go while they tick.
        const std::vector<UIClock*> clocks(mClocks.begin(), mClocks.end());
        for (UIClock* clock : clocks) {
            if (mClocks.count(clock) != 0) {
                clock->Advance(ticks);
            }
        }
        if (mHoldArmed) {
            mHoldCountdown -= static_cast<int32_t>(ticks);
            if (mHoldCountdown < 0) {
                mHoldArmed = false;
                UIWidget* hit = root->GetWidgetFromPoint(mHoldPosition, true);
                UIRef<UIWidget> context =
                    KeepAlive(hit != nullptr ? hit->FindContextWidget() : nullptr);
                if (context) {
                    const UIPoint world = context->GetWorldLocation();
                    const UIMessage request = UIMessage::Make(
                        UIMessage::ContextRequest,
                        UIPoint(mHoldPosition.x - world.x, mHoldPosition.y - world.y));
                    if (context->ProcessMessage(request)) {
                        mTooltipCountdown = mTooltipDelay;
                        root->ReleaseCaptureAt(mHoldPosition);
                    }
                }
            }
        }
        mTooltipCountdown = std::max(mTooltipCountdown - static_cast<int32_t>(ticks), 0);
        if (mTooltipCountdown == 0 && DragUnderWay()) {
            // A button the dragged object rests on springs: with no delay it
            // is pressed on every ticking frame while the mouse stays.
            UIWidget* hit = root->GetWidgetFromPoint(mMousePosition, false);
            if (hit != nullptr && hit != mDragObject.Get() && hit->IsA(UITypeId::Button)) {
                const UIRef<UIWidget> button = KeepAlive(hit);
                static_cast<UIButton*>(hit)->Press();
                mTooltipCountdown = mTooltipDelay;
            }
        }
    }
    if (DragUnderWay()) {
        bool dropOk = false;
        (void)FindDropTarget(mMousePosition, dropOk);
        mDropOk = dropOk;
    }
    mNotificationServer.SendNotification(kUINotifyChanged, nullptr);
}

void UIManager::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)server;
    (void)context;
    (void)code;
    StepEffectors();
    if (!mHoverRefresh) {
        return;
    }
    if (!mHoverTimeSeen) {
        mHoverTimeSeen = true;
        mHoverSeenTime = mLastUpdateTime;
    } else if (mLastUpdateTime != mHoverSeenTime && !mPressedWidget) {
        if (UIRef<UIPage> root = mRootPage) {
            root->UpdateHoverAt(mMousePosition);
        }
        mHoverSeenTime = mLastUpdateTime;
    }
    if (!mMouseCursorActive) {
        mHoverRefresh = false;
    }
}

void UIManager::Render(UICanvas& canvas) {
    const UIRef<UIPage> root = mRootPage;
    if (!root) {
        return;
    }
    root->Render(canvas);
    if (!mMouseCursorActive) {
        return;
    }
    RenderDragImage(canvas);
    UIWidget* start = mPressedWidget && !mDragObject
                          ? mPressedWidget.Get()
                          : mRootPage->GetWidgetFromPoint(mMousePosition, true);
    const UICursor* cursor = RenderCursor(canvas, start);
    if (mTooltipCountdown == 0) {
        RenderTooltip(canvas, start, cursor);
    }
}

void UIManager::RenderDragImage(UICanvas& canvas) {
    const UIRef<UIWidget> object = mDragObject;
    if (!object || !mShowDragImage) {
        return;
    }
    canvas.CountDrawnWidget();
    canvas.PushState();
    canvas.Translate(mMousePosition.x + mDragOffset.x, mMousePosition.y + mDragOffset.y);
    if (canvas.Clip(0, 0, object->GetWidth(), object->GetHeight())) {
        canvas.SetOpacity(0.5f);
        canvas.GetState().color.a = 127;
        canvas.Translate(-object->GetScrollLocation().x, -object->GetScrollLocation().y);
        UIColor& color = canvas.GetState().color;
        color.r = object->GetColor().r;
        color.g = object->GetColor().g;
        color.b = object->GetColor().b;
        object->Render(canvas);
    }
    canvas.PopState();
}

const UICursor* UIManager::RenderCursor(UICanvas& canvas, UIWidget* start) {
    const bool dragging = static_cast<bool>(mDragObject);
    UICursor* fallback = nullptr;
    UICursor* cursor = nullptr;
    for (UIWidget* widget = start; widget != nullptr && cursor == nullptr;) {
        if (dragging) {
            cursor = mDropOk ? widget->GetDragGoodCursor() : widget->GetDragBadCursor();
        }
        // A widget without a cursor of its own shows its nearest ancestor's,
        // so one cursor on the root page serves the whole screen.
        if (fallback == nullptr) {
            fallback = widget->GetMouseCursor();
        }
        UIBaseObject* parent = widget->GetParent();
        widget = parent != nullptr && parent->IsA(UITypeId::Widget) ? static_cast<UIWidget*>(parent)
                                                                    : nullptr;
    }
    if (cursor == nullptr) {
        cursor = fallback;
    }
    if (cursor == nullptr) {
        return nullptr;
    }
    canvas.CountDrawnWidget();
    cursor->Draw(canvas, UIPoint(mMousePosition.x - cursor->GetHotSpot().x,
                                 mMousePosition.y - cursor->GetHotSpot().y));
    return cursor;
}

void UIManager::RenderTooltip(UICanvas& canvas, UIWidget* start, const UICursor* cursor) {
    // The first widget with a tooltip style or a shown text gives the text;
    // a text without a style takes the nearest ancestor's style.
    std::u16string text;
    UITooltipStyle* style = nullptr;
    bool found = false;
    for (UIWidget* widget = start; widget != nullptr && style == nullptr;) {
        if (!found &&
            (widget->GetTooltipStyle() != nullptr || !widget->GetLocalTooltip().empty())) {
            found = true;
            text = widget->GetLocalTooltip();
        }
        if (found) {
            style = static_cast<UITooltipStyle*>(widget->GetTooltipStyle());
        }
        UIBaseObject* parent = widget->GetParent();
        widget = parent != nullptr && parent->IsA(UITypeId::Widget) ? static_cast<UIWidget*>(parent)
                                                                    : nullptr;
    }
    if (style == nullptr) {
        return;
    }
    const UIRef<UITooltipStyle> held = KeepAlive(style);
    const UIPoint size = text.empty() ? style->GetTemplateSize() : style->GetTextSize(text);
    int32_t x = mMousePosition.x;
    int32_t y = mMousePosition.y + (cursor != nullptr ? cursor->GetHeight() : 0);
    if (x + size.x > mRootPage->GetWidth()) {
        x = mRootPage->GetWidth() - size.x;
    }
    if (y + size.y > mRootPage->GetHeight()) {
        y = mMousePosition.y - size.y - (cursor != nullptr ? cursor->GetHotSpot().y : 0);
    }
    UIClock* clock = FindGlobalClock();
    const uint32_t ticks = clock != nullptr ? clock->GetTickCount() : 0;
    canvas.CountDrawnWidget();
    canvas.Translate(x, y);
    if (text.empty()) {
        style->RenderTemplate(canvas, ticks);
    } else {
        style->RenderText(canvas, text, ticks);
    }
    canvas.Translate(-x, -y);
}
