/*
 * Puts a rank text and an empire's logo on both icons of a popup, then takes the popup down again
 * through a timed event. ShowRank cancels a hide that still waits, fills the widgets found at
 * attach, shows the window and schedules the next hide, which arrives in OnTimedEvent. The event
 * and the manager that made it are set and cleared as a pair, so a cancel goes back to the manager
 * that holds the event.
 */
#include "knclient/hud/status/HUDRankPopup.h"

#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr float kOpacity = 0.6f;
constexpr int kHideTimer = 0;
// The shared empire logos by empire 0, 1 and 2.
constexpr const char* kLogos[] = {"/Icons.HUD.Mini_Logo_AU", "/Icons.HUD.Mini_Logo_OL",
                                  "/Icons.HUD.Mini_Logo_ZU"};

}  // namespace FILE_LOCAL
}  // namespace

// The timer goes first: the event holds this object as its callback and must not fire once it is
// destroyed.
HUDRankPopup::~HUDRankPopup() {
    CancelTimer();
    HUDRankPopup::DetachWidget();
}

bool HUDRankPopup::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    mPage = widget;
    mText = static_cast<UIText*>(widget->GetObjectFromPathTyped("Text", UITypeId::Text));
    mLeftIcon = static_cast<UIImage*>(widget->GetObjectFromPathTyped("LeftIcon", UITypeId::Image));
    mRightIcon =
        static_cast<UIImage*>(widget->GetObjectFromPathTyped("RightIcon", UITypeId::Image));
    SetFlag(kKeepPlacementOnShow, true);
    SetHoverOpacity(FILE_LOCAL::kOpacity);
    SetNormalOpacity(FILE_LOCAL::kOpacity);
    // The base already gave the background its default opacity at attach.
    SetHighlighted(false);
    return true;
}

void HUDRankPopup::DetachWidget() {
    mText = nullptr;
    mLeftIcon = nullptr;
    mRightIcon = nullptr;
    mPage = nullptr;
    // The destructor also comes here when no widget is attached, so the base is called only while
    // it holds one.
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
    }
}

void HUDRankPopup::OnShow(UIWidget* widget) {
    if (widget != nullptr && widget == mPage) {
        widget->CenterHorizontally();
    }
}

void HUDRankPopup::CancelTimer() {
    if (mTimer != nullptr && mTimerManager != nullptr) {
        mTimerManager->RemoveTimedEvent(mTimer, this);
    }
    mTimer = nullptr;
    mTimerManager = nullptr;
}

void HUDRankPopup::ShowRank(const std::u16string& text, int32_t empire, int32_t seconds) {
    // A hide left from the previous text would cut this one short: a second rank 2 seconds into a
    // 5 second one would vanish after 3.
    CancelTimer();
    // Icons that were found imply a set mPage, since attach and detach change them together. The
    // range check keeps the index inside kLogos.
    if (mLeftIcon != nullptr && mRightIcon != nullptr && empire >= 0 && empire <= 2) {
        // The logos are absolute paths from the UI root.
        auto* style = static_cast<UIImageStyle*>(
            mPage->GetObjectFromPathTyped(FILE_LOCAL::kLogos[empire], UITypeId::ImageStyle));
        if (style != nullptr) {
            mLeftIcon->SetStyle(style);
            mRightIcon->SetStyle(style);
        }
    }
    if (mText != nullptr) {
        mText->SetText(text);
    }
    (void)SetVisible(true);
    SessionFace* game = HUDSession();
    TimedEventManager* timers = game != nullptr ? game->GetTimedEvents() : nullptr;
    // Without a session or its event manager the text still shows, but no hide is scheduled.
    if (timers == nullptr) {
        return;
    }
    // Milliseconds: 5 seconds give 5000, and a negative count becomes 0.
    const uint32_t delay = static_cast<uint32_t>(seconds > 0 ? seconds : 0) * 1000u;
    mTimer = timers->AddTimedEvent(FILE_LOCAL::kHideTimer, delay, 0, 0, 0, this);
    mTimerManager = mTimer != nullptr ? timers : nullptr;
}

bool HUDRankPopup::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now, (void)event;
    // The event has fired and is spent; forgetting it keeps a later CancelTimer from removing it.
    mTimer = nullptr;
    mTimerManager = nullptr;
    Hide();
    return true;
}
