/*
 * Shows awards one after another: QueueAward appends to the queue, ShowNext moves the front entry
 * to the window, the chat and the sound, and a timed event then brings the next one or hides the
 * window. Until the map is loaded, a repeating wait timer holds the queue back. A pending mTimer
 * also means the popup is busy, so new awards are only queued. mTimer and mTimerManager are set
 * and cleared together.
 */
#include "knclient/hud/status/HUDAwardPopup.h"

#include "core/text/StringRef.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr float kOpacity = 0.6f;

TimedEventManager* SessionTimers() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetTimedEvents() : nullptr;
}

bool IsMapLoaded() {
    SessionFace* game = HUDSession();
    return game != nullptr && game->TestStateBit(SessionFace::kBitMapLoaded);
}

void PlayAwardSound(bool completed) {
    SessionFace* game = HUDSession();
    const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr;
    if (properties == nullptr) {
        return;
    }
    const StringRef name =
        completed ? properties->awardCompletedSound : properties->awardQualifiedSound;
    if (name.c_str() != nullptr && name.c_str()[0] != '\0') {
        (void)SoundSystem::GetInstance().PlaySound(name, 1);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// The timer goes first, because its event holds a pointer to this object.
HUDAwardPopup::~HUDAwardPopup() {
    CancelTimer();
    HUDAwardPopup::DetachWidget();
}

bool HUDAwardPopup::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    mPage = widget;
    mText = static_cast<UIText*>(widget->GetObjectFromPathTyped("Text", UITypeId::Text));
    SetFlag(kKeepPlacementOnShow, true);
    SetHoverOpacity(FILE_LOCAL::kOpacity);
    SetNormalOpacity(FILE_LOCAL::kOpacity);
    // The base already gave the background its default opacity at attach.
    SetHighlighted(false);
    return true;
}

void HUDAwardPopup::DetachWidget() {
    mText = nullptr;
    mPage = nullptr;
    // The destructor comes here as well, so the base is detached only while a widget is still
    // attached.
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
    }
}

void HUDAwardPopup::OnShow(UIWidget* widget) {
    if (widget != nullptr && widget == mPage) {
        widget->CenterHorizontally();
    }
}

int HUDAwardPopup::GetPendingTimer() const {
    return mTimer != nullptr ? mTimer->type : -1;
}

void HUDAwardPopup::CancelTimer() {
    if (mTimer != nullptr && mTimerManager != nullptr) {
        mTimerManager->RemoveTimedEvent(mTimer, this);
    }
    mTimer = nullptr;
    mTimerManager = nullptr;
}

// Replaces a pending timer, so at most one event is outstanding. Without a timer manager none is
// pending afterwards.
void HUDAwardPopup::Schedule(int id, uint32_t milliseconds) {
    CancelTimer();
    TimedEventManager* timers = FILE_LOCAL::SessionTimers();
    if (timers == nullptr) {
        return;
    }
    mTimer = timers->AddTimedEvent(id, milliseconds, 0, 0, 0, this);
    mTimerManager = mTimer != nullptr ? timers : nullptr;
}

void HUDAwardPopup::ScheduleDisplayOrWait() {
    if (FILE_LOCAL::IsMapLoaded()) {
        // A negative duration becomes 0 before the cast, which would otherwise turn it into a huge
        // unsigned number; 5 seconds give 5000.
        Schedule(kDisplayTimer, static_cast<uint32_t>(mSeconds > 0 ? mSeconds : 0) * 1000u);
    } else {
        Schedule(kMapWaitTimer, kMapWaitMilliseconds);
    }
}

void HUDAwardPopup::QueueAward(const std::u16string& text, bool completed, int32_t seconds) {
    mQueue.push_back({text, completed, seconds});
    if (mTimer != nullptr) {
        return;
    }
    if (FILE_LOCAL::IsMapLoaded()) {
        (void)ShowNext();
        return;
    }
    // Kept for the display timer that follows the wait; the award itself stays queued until that
    // timer fires.
    mSeconds = seconds;
    Schedule(kMapWaitTimer, kMapWaitMilliseconds);
}

bool HUDAwardPopup::ShowNext() {
    if (mQueue.empty()) {
        return false;
    }
    // A copy, since pop_front destroys the queued entry while its duration is still needed.
    const Award award = mQueue.front();
    (void)SetVisible(true);
    if (mText != nullptr) {
        mText->SetText(award.text);
    }
    if (HUD* hud = GameHudOf(GetHUD())) {
        hud->PrintChatLineWide(award.text);
    }
    FILE_LOCAL::PlayAwardSound(award.completed);
    mQueue.pop_front();
    mSeconds = award.seconds;
    ScheduleDisplayOrWait();
    return true;
}

bool HUDAwardPopup::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    // The fired event is finished: it is no timer of ours any more.
    mTimer = nullptr;
    // Cleared before the next Schedule, whose CancelTimer would otherwise try to remove the event
    // that has just fired.
    mTimerManager = nullptr;
    if (event == nullptr) {
        return true;
    }
    if (event->type == kDisplayTimer) {
        if (!ShowNext()) {
            Hide();
        }
    } else if (event->type == kMapWaitTimer) {
        // Waits again if the map is still not loaded, else starts the display timer.
        ScheduleDisplayOrWait();
    }
    return true;
}
