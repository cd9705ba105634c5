/*
 * Steps the help popup through its states once a frame, while AddEntry, OnHide and the object
 * notifications change the queue under it. From waiting through showing, the text in the popup is
 * the queue's front entry. It is popped when its display time ends, so during the fade-out the
 * front is already the next text. AddEntry keeps the queue sorted by falling priority and goes
 * back to idle when it displaces the front, which makes the next Update load the new one. Hiding
 * also ends in idle, so a text still queued brings the popup back.
 */
#include "knclient/hud/windows/ExclamationHelp.h"

#include <algorithm>

#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/options/Settings.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Opacity units a second of the fades.
constexpr float kFadeSpeed = 3.0f;
// A text on screen this long counts as seen.
constexpr float kSeenTime = 0.5f;
// Seconds before an interrupted text may return; it replaces the entry's original delay.
constexpr float kReturnDelay = 1.0f;
constexpr uint32_t kFlagWindowKeepsPlace = 0x200;

SessionFace* Session() {
    return HUDSession();
}

}  // namespace FILE_LOCAL
}  // namespace

// The qualified call names the version that runs, since virtual dispatch in a destructor stops at
// this class. DetachWidget keeps the subscriptions, so Follow(false) has to give them back before
// the observer is gone.
ExclamationHelp::~ExclamationHelp() {
    ExclamationHelp::DetachWidget();
    Follow(false);
}

// The context is kept as a reference and must outlive the popup.
ExclamationHelp::ExclamationHelp(const ClientContext& context) : mContext(context) {}

bool ExclamationHelp::IsOptionOn() {
    return Settings::GetInstance().GetBool(kOption);
}

bool ExclamationHelp::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    mPage = widget;
    mCancelButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("CancelButton", UITypeId::Button));
    mText = static_cast<UIText*>(widget->GetObjectFromPathTyped("Text", UITypeId::Text));
    mScroll =
        static_cast<UIScrollbar*>(widget->GetObjectFromPathTyped("Scroll", UITypeId::Scrollbar));
    SetWidgetListening(mCancelButton, this, true);
    mTextHeight = mText != nullptr ? mText->GetHeight() : 0;
    // The room the page needs around the text, taken while both still have their laid-out heights;
    // ShowText adds it to the measured text.
    mMargin = widget->GetHeight() - mTextHeight;
    Follow(true);
    SetFlag(FILE_LOCAL::kFlagWindowKeepsPlace, true);
    (void)LoadLayout();
    return true;
}

void ExclamationHelp::DetachWidget() {
    if (GetWidget() == nullptr) {
        // Makes a second call do nothing, as when the destructor runs after an explicit detach.
        return;
    }
    (void)SaveLayout();
    SetWidgetListening(mCancelButton, this, false);
    // With mPage cleared, OnShow and OnHide ignore notifications for the old page.
    mPage = nullptr;
    mText = nullptr;
    mScroll = nullptr;
    mCancelButton = nullptr;
    HUDWindow::DetachWidget();
}

// Gives back the old subscriptions before taking new ones, so Follow(true) can be repeated: it
// moves to the current player object without subscribing twice. With no object manager it ends up
// following nothing.
void ExclamationHelp::Follow(bool on) {
    SessionFace* game = FILE_LOCAL::Session();
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (mFollowing) {
        // The player's object may have gone with the session's objects (the
        // session ends before the HUD, a map load resets them) without
        // telling us: it is only touched while the manager still holds it.
        if (mFollowedPlayer != nullptr && objects != nullptr &&
            objects->GetObject(mFollowedGuid) == mFollowedPlayer) {
            mFollowedPlayer->RemoveObserver(this, GameObject_Destroyed);
        }
        if (objects != nullptr) {
            objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
        }
        mFollowedPlayer = nullptr;
        mFollowing = false;
    }
    if (!on || objects == nullptr) {
        return;
    }
    (void)objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    mFollowedPlayer = game->GetPlayerObject();
    if (mFollowedPlayer != nullptr) {
        mFollowedGuid = mFollowedPlayer->GetGuid();
        (void)mFollowedPlayer->AddObserver(this, GameObject_Destroyed);
    }
    // Set even when there is no player object yet, because the manager's subscription has to be
    // given back as well.
    mFollowing = true;
}

void ExclamationHelp::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mPage) {
        return;
    }
    BringToFront();
    // The player object may have been replaced while the popup was hidden and unsubscribed, so the
    // subscriptions are renewed.
    Follow(true);
}

void ExclamationHelp::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != mPage) {
        return;
    }
    Follow(false);
    // What happens to the front depends on how far it got. Fading in, or dismissed before it
    // counted as seen, it stays with a short delay; otherwise a showing text is dropped. While
    // waiting it was not on screen yet, and while fading out it is already popped, so the queue is
    // left alone; popping then would lose the next text.
    if (!mQueue.empty()) {
        // An interrupted text comes back later unless it was seen.
        if (mState == kFadingIn ||
            (mState == kShowing && mDismissed && mShownTime < FILE_LOCAL::kSeenTime)) {
            mQueue.front().delay = FILE_LOCAL::kReturnDelay;
        } else if (mState == kShowing) {
            mQueue.pop_front();
        }
    }
    mState = kIdle;
    mDismissed = false;
}

void ExclamationHelp::OnButtonPressed(UIWidget* button) {
    if (button != nullptr && button == mCancelButton) {
        Hide();
    }
}

void ExclamationHelp::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    if (message->mCode == GameObject_Destroyed && message->mSubject == mFollowedPlayer &&
        mFollowedPlayer != nullptr) {
        // Going: no longer followed, whether or not the popup was showing.
        mFollowedPlayer->RemoveObserver(this, GameObject_Destroyed);
        mFollowedPlayer = nullptr;
    }
    if (message->mCode == Game_PlayerAvatarChanged || message->mCode == GameObject_Destroyed) {
        // Hides without setting mDismissed, so a fully shown text is dropped even if it was up for
        // less than kSeenTime, while one still fading in returns later.
        Hide();
    }
}

void ExclamationHelp::QueueHelp(StringRef helpKey, GameObject* subject, GameObject* avatar,
                                float displayTime, bool atFront) {
    if (helpKey.IsNull() || helpKey.IsEmpty()) {
        return;
    }
    if (subject != nullptr && avatar != nullptr && subject != avatar &&
        avatar->IsKindOf(ObjectClassId::Avatar)) {
        // Recorded before AddEntry looks at the option, so the event counts even when the help
        // itself is switched off.
        static_cast<Avatar*>(avatar)->AddFirstTimeEvent(subject->GetXpEvent());
    }
    AddEntry(mContext.strings.Lookup(helpKey.c_str()), 0.0f, displayTime, 1, atFront);
}

void ExclamationHelp::AddTimedHelp(const std::u16string& text, float delay, float displayTime,
                                   bool atFront) {
    AddEntry(text, delay, displayTime, 0, atFront);
}

// Puts a text in its place by priority and decides whether it displaces the front. If it does not,
// it has a lower priority, or an equal one without atFront, and the search below then places it
// behind the front, so the entry on screen stays the front one.
void ExclamationHelp::AddEntry(const std::u16string& text, float delay, float displayTime,
                               int32_t priority, bool atFront) {
    if (!IsOptionOn()) {
        return;
    }
    if (!mQueue.empty()) {
        HelpEntry& front = mQueue.front();
        bool interrupt = false;
        // A text already seen gives way to any newcomer, even one of lower priority, and is not
        // shown again.
        if (mState == kShowing && mShownTime >= FILE_LOCAL::kSeenTime) {
            mQueue.pop_front();
            interrupt = true;
        } else if (priority > front.priority || (atFront && priority >= front.priority)) {
            // Only a text that had begun to appear gets the return delay; one still waiting keeps
            // its own.
            if (mState == kFadingIn || mState == kShowing) {
                front.delay = FILE_LOCAL::kReturnDelay;
            }
            interrupt = true;
        }
        if (interrupt) {
            if (mPage != nullptr) {
                // The window is not hidden here, as OnHide would change the queue; it turns
                // transparent and the next text fades in from zero.
                mPage->SetOpacity(0.0f);
            }
            mState = kIdle;
        }
    }
    // Higher priorities first; equal ones in arrival order unless at front.
    auto at = std::find_if(mQueue.begin(), mQueue.end(), [&](const HelpEntry& entry) {
        // With priorities 1, 0 queued, a new 1 goes between them, or before both with atFront.
        return atFront ? entry.priority <= priority : entry.priority < priority;
    });
    mQueue.insert(at, HelpEntry{text, delay, displayTime, priority});
}

bool ExclamationHelp::HasQueuedHelp() const {
    // The queue is sorted by falling priority, so the front alone answers for all entries.
    return !mQueue.empty() && mQueue.front().priority > 0;
}

void ExclamationHelp::Dismiss() {
    // Set before Hide, because OnHide reads it to choose between keeping and dropping the text.
    mDismissed = true;
    Hide();
}

void ExclamationHelp::ShowText(const std::u16string& text) {
    if (mPage == nullptr || mText == nullptr) {
        return;
    }
    mText->SetHeight(0);
    mText->SetLocalText(text);
    const UIPoint extent = mText->GetScrollExtent();
    int32_t height = extent.y + mMargin;
    // With a margin of 60, a text 100 high gives a page of 160, and one 500 high is cut from 560
    // to 450, leaving 390 for the text. A page already taller than the limit is not capped.
    if (mPage->GetHeight() <= kMaxHeight) {
        height = std::min(height, kMaxHeight);
    }
    mPage->SetHeight(height);
    mText->SetHeight(height - mMargin);
    mText->ScrollToPoint(UIPoint(0, 0));
    // The scroll bar runs beside the text, as tall as it.
    if (mScroll != nullptr) {
        mScroll->SetHeight(height - mMargin);
    }
}

// Advances the popup by one frame. mTimer serves twice, as the delay while waiting and as the
// display time while showing, and is reloaded on entering those states.
void ExclamationHelp::Update(float dt) {
    if (!mQueue.empty() && !IsOptionOn()) {
        mQueue.clear();
        // Idle before Hide, so OnHide finds no text in progress.
        mState = kIdle;
        if (GetWidget() != nullptr) {
            Hide();
        }
        return;
    }
    mTimer = std::max(mTimer - dt, 0.0f);
    const float step = FILE_LOCAL::kFadeSpeed * dt;
    switch (mState) {
        case kIdle:
            if (!mQueue.empty()) {
                ShowText(mQueue.front().text);
                mTimer = mQueue.front().delay;
                mState = kWaiting;
            }
            break;
        case kWaiting:
            if (mTimer <= 0.0f) {
                if (mPage != nullptr) {
                    mPage->SetOpacity(0.0f);
                }
                (void)SoundSystem::GetInstance().PlaySound(InternName(kAlertSound), 1);
                (void)SetVisible(true);
                mState = kFadingIn;
            }
            break;
        case kFadingIn: {
            // Without a page the opacity counts as already reached, here and in the fade-out, so
            // the states still move on.
            const float opacity = mPage != nullptr ? mPage->GetOpacity() : 1.0f;
            // Ends on the step that would reach or pass full opacity. At 0.1 seconds a frame the
            // step is 0.3, so the opacity goes 0.3, 0.6, 0.9 and then exactly 1.
            if (1.0f - opacity <= step) {
                if (mPage != nullptr) {
                    mPage->SetOpacity(1.0f);
                }
                mTimer = mQueue.empty() ? 0.0f : mQueue.front().displayTime;
                mShownTime = 0.0f;
                mState = kShowing;
            } else if (mPage != nullptr) {
                mPage->SetOpacity(opacity + step);
            }
            break;
        }
        case kShowing:
            mShownTime += dt;
            if (mTimer <= 0.0f) {
                if (!mQueue.empty()) {
                    mQueue.pop_front();
                }
                mState = kFadingOut;
            }
            break;
        case kFadingOut: {
            const float opacity = mPage != nullptr ? mPage->GetOpacity() : 0.0f;
            if (opacity <= step) {
                if (mPage != nullptr) {
                    mPage->SetOpacity(0.0f);
                }
                // The entry was popped when the fade-out began; going idle first keeps OnHide away
                // from the one now in front.
                mState = kIdle;
                Hide();
            } else if (mPage != nullptr) {
                mPage->SetOpacity(opacity - step);
            }
            break;
        }
        default:
            mState = kIdle;
            break;
    }
    if (mPage != nullptr && mText != nullptr && mScroll != nullptr && mPage->IsVisible()) {
        // The bar appears only when the text is taller than its box, as after the cap in ShowText.
        mScroll->SetVisible(mText->GetScrollExtent().y > mText->GetHeight());
    }
}
