/*
 * Runs one timed order at a time: it shows the order, enables or disables Follow as the soldier's
 * state changes, and counts down until an answer, the deadline or a cancellation ends it. Show is
 * the entry point; it ends the previous order, watches the avatar, fills the texts and registers
 * for the clock. From then on OnClock, NotifyObjectChanged and the two buttons drive the window,
 * and their endings go through Close. Stop undoes what Show set up and can be called repeatedly,
 * which matters because hiding the page may lead back into it through OnHide.
 */
#include "knclient/hud/squads/SquadOrderDialog.h"

#include "core/GameClock.h"
#include "core/text/TextConversion.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The soldier's notices the window follows.
constexpr uint32_t kDied = 44;
constexpr uint32_t kRevived = 49;
constexpr uint32_t kGone = 58;
constexpr uint32_t kLeaving = 166;
// Subscribed to for the whole order. kRevived is left out because it is subscribed to only after a
// death; the codes without a name here all lead to RefreshFollow.
constexpr uint32_t kWatched[] = {kDied, kGone, 55, 26, 101, 176, 157, kLeaving};

// Whole seconds, rounded down, so 12900 on the clock is second 12. Start, end and last drawn
// second all use this scale and can be compared directly.
uint32_t NowSeconds(const GameClock& clock) {
    return clock.now / 1000u;
}

std::u16string Decimal(uint32_t value) {
    return ToWideString(std::to_string(value));
}

// The localized text of a key with its arguments, which are never read as
// formats.
std::u16string LocalizeWith(StringTable& strings, const char* key,
                            const std::u16string* a1 = nullptr, const std::u16string* a2 = nullptr,
                            const std::u16string* a3 = nullptr) {
    std::u16string out;
    FormatText(out, strings.Lookup(key), a1 != nullptr ? a1->c_str() : nullptr,
               a2 != nullptr ? a2->c_str() : nullptr, a3 != nullptr ? a3->c_str() : nullptr);
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

SquadOrderDialog::~SquadOrderDialog() {
    // The clock's and the objects' managers know this object as an observer while an order runs,
    // so it has to unsubscribe before it is gone.
    Stop();
}

bool SquadOrderDialog::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    (void)HUDWindow::AttachWidget(widget);
    mPage = widget;
    if (!widget->HasCallback(this)) {
        widget->AddCallback(this);
    }
    auto text = [widget](const char* name) {
        return static_cast<UIText*>(widget->GetObjectFromPathTyped(name, UITypeId::Text));
    };
    mCommanderText = text("CommanderText");
    mOrderText = text("OrderText");
    mTimeText = text("TimeText");
    mFollowButton = static_cast<UIButton*>(
        widget->GetObjectFromPathTyped("FollowOrderButton", UITypeId::Button));
    mDisregardButton = static_cast<UIButton*>(
        widget->GetObjectFromPathTyped("DisregardOrderButton", UITypeId::Button));
    for (UIButton* button : {mFollowButton, mDisregardButton}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
    (void)LoadLayout();
    return true;
}

void SquadOrderDialog::DetachWidget() {
    if (mPage == nullptr) {
        return;
    }
    (void)SaveLayout();
    Stop();
    for (UIButton* button : {mFollowButton, mDisregardButton}) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
    }
    mPage->RemoveCallback(this);
    mPage = nullptr;
    mCommanderText = nullptr;
    mOrderText = nullptr;
    mTimeText = nullptr;
    mFollowButton = nullptr;
    mDisregardButton = nullptr;
    HUDWindow::DetachWidget();
}

void SquadOrderDialog::Show(const std::u16string& commander, uint32_t code, uint32_t seconds,
                            bool echo, const std::string& homeBuildingKey) {
    const std::u16string time = FILE_LOCAL::Decimal(seconds);
    // The home base is a content key; without one the order names none.
    std::u16string building;
    if (!homeBuildingKey.empty()) {
        building = mHud.Context().strings.Lookup("@" + homeBuildingKey);
    }
    const char* chatKey = nullptr;
    const char* dialogKey = nullptr;
    // Rematrix texts name the home base and recall texts do not, so the time is the third argument
    // of a rematrix chat line but the second of a recall one. The string table entries have to
    // match these positions.
    const bool rematrix = code == kSquadRematrix || code == kPlatoonRematrix;
    switch (code) {
        case kSquadRematrix:
            chatKey = "@SquadOrder_Rematrix";
            dialogKey = "@SquadOrderDialog_Rematrix";
            break;
        case kPlatoonRematrix:
            chatKey = "@PlatoonOrder_Rematrix";
            dialogKey = "@SquadOrderDialog_Rematrix";
            break;
        case kSquadRecall:
            chatKey = "@SquadOrder_Recall";
            dialogKey = "@SquadOrderDialog_Recall";
            break;
        case kPlatoonRecall:
            chatKey = "@PlatoonOrder_Recall";
            dialogKey = "@SquadOrderDialog_Recall";
            break;
        default:
            // An unknown code leaves before anything is printed or stopped, so an order already on
            // show keeps running.
            return;
    }
    if (echo) {
        // The commander's name is only ever an argument.
        mHud.PrintChatLineWide(rematrix ? FILE_LOCAL::LocalizeWith(mHud.Context().strings, chatKey,
                                                                   &commander, &building, &time)
                                        : FILE_LOCAL::LocalizeWith(mHud.Context().strings, chatKey,
                                                                   &commander, &time));
    }
    SessionFace* game = mHud.Session();
    Avatar* avatar = game != nullptr ? game->PlayerAvatar() : nullptr;
    if (avatar == nullptr || mPage == nullptr) {
        return;
    }
    // A new order replaces the current one. Without this the old subscriptions and the clock
    // registration would still stand when Watch and AddClockObserver add theirs.
    Stop();
    Watch(avatar);
    mCode = code;
    if (mCommanderText != nullptr) {
        mCommanderText->SetLocalText(commander);
    }
    if (mOrderText != nullptr) {
        mOrderText->SetLocalText(
            rematrix ? FILE_LOCAL::LocalizeWith(mHud.Context().strings, dialogKey, &building)
                     : FILE_LOCAL::LocalizeWith(mHud.Context().strings, dialogKey));
    }
    mStart = FILE_LOCAL::NowSeconds(mHud.Context().clock);
    // Shown at second 12 for 30 seconds, the order ends at second 42. With 0 seconds it closes on
    // the first clock call in a later second.
    mEnd = mStart + seconds;
    mLastSecond = mStart;
    SetTimeText(seconds);
    RefreshFollow();
    (void)SetVisible(true);
    if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
        clients->AddClockObserver(this, kClockCategory);
        mClockRegistered = true;
    }
}

bool SquadOrderDialog::CanFollowOrder(const Avatar& avatar) {
    return avatar.CanReceiveSquadOrder();
}

void SquadOrderDialog::SetBlocked(bool blocked) {
    if (SessionFace* game = mHud.Session()) {
        game->SetStateBit(kOrderBlockedBit, blocked);
    }
}

void SquadOrderDialog::RefreshFollow() {
    const bool can = mAvatar != nullptr && CanFollowOrder(*mAvatar);
    if (mFollowButton != nullptr) {
        mFollowButton->SetEnabled(can);
    }
    SetBlocked(!can);
}

void SquadOrderDialog::SetTimeText(uint32_t seconds) {
    if (mTimeText != nullptr) {
        mTimeText->SetLocalText(FILE_LOCAL::Decimal(seconds));
    }
}

void SquadOrderDialog::Watch(Avatar* avatar) {
    SessionFace* game = mHud.Session();
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    // Set before the manager check, so that RefreshFollow can judge the soldier even if no notices
    // can be subscribed to.
    mAvatar = avatar;
    if (objects == nullptr || avatar == nullptr) {
        return;
    }
    for (uint32_t code : FILE_LOCAL::kWatched) {
        objects->AddObjectObserver(this, avatar, code);
    }
}

void SquadOrderDialog::Stop() {
    if (mClockRegistered) {
        if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
            clients->RemoveClockObserver(this);
        }
        mClockRegistered = false;
    }
    // mAvatar marks a running order, so a Stop with nothing to end leaves the blocked bit alone.
    // This has to come before mAvatar is reset.
    if (mAvatar != nullptr) {
        SetBlocked(false);
    }
    UnsubscribeAll();
    mAvatar = nullptr;
    mWatchingRevival = false;
}

void SquadOrderDialog::Close() {
    Stop();
    // Stop has already run, so the OnHide that hiding may bring finds nothing left to undo.
    if (mPage != nullptr && mPage->IsVisible()) {
        Hide();
    }
}

void SquadOrderDialog::Answer(bool follow) {
    SessionFace* game = mHud.Session();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    // Without a connection to the world no answer is sent, but the window closes all the same.
    if (host != nullptr && host->IsWorldConnected()) {
        SquadOrderResponse response(mCode, follow ? 1 : 0);
        host->SendUpstream(response);
    }
    Close();
}

void SquadOrderDialog::OnButtonPressed(UIWidget* button) {
    // A button the page lacks is a null member, so a null argument would otherwise match it and
    // send an answer.
    if (button == nullptr) {
        return;
    }
    if (button == mFollowButton) {
        Answer(true);
    } else if (button == mDisregardButton) {
        Answer(false);
    }
}

void SquadOrderDialog::OnHide(UIWidget* widget) {
    // Hidden by other means (the HUD's closing of windows): the order stops
    // too.
    if (widget != nullptr && widget == mPage) {
        Stop();
    }
}

void SquadOrderDialog::OnClock(GameClock* clock) {
    (void)clock;
    const uint32_t now = FILE_LOCAL::NowSeconds(mHud.Context().clock);
    // The clock may call many times a second; the text is redrawn only when the second changes.
    if (now == mLastSecond) {
        return;
    }
    mLastSecond = now;
    // Tested before the subtraction below, which is unsigned and would wrap to a huge number once
    // now is past mEnd.
    if (now >= mEnd) {
        Close();
        return;
    }
    SetTimeText(mEnd - now);
}

void SquadOrderDialog::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr || mAvatar == nullptr || message->mSubject != mAvatar) {
        return;
    }
    SessionFace* game = mHud.Session();
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    switch (message->mCode) {
        case FILE_LOCAL::kDied:
            // The flag keeps a repeated death notice from subscribing to the revival a second
            // time.
            if (objects != nullptr && !mWatchingRevival) {
                objects->AddObjectObserver(this, mAvatar, FILE_LOCAL::kRevived);
                mWatchingRevival = true;
            }
            if (mFollowButton != nullptr) {
                mFollowButton->SetEnabled(false);
            }
            SetBlocked(true);
            break;
        case FILE_LOCAL::kRevived:
            // A revival notice for a soldier still marked destroyed changes nothing, and the
            // subscription stays for a later one.
            if (mAvatar->IsDestroyed()) {
                break;
            }
            if (objects != nullptr && mWatchingRevival) {
                objects->RemoveObjectObserver(this, mAvatar, FILE_LOCAL::kRevived);
                mWatchingRevival = false;
            }
            RefreshFollow();
            break;
        case 26:
        case 55:
        case 101:
        case 157:
        case 176:
            RefreshFollow();
            break;
        case FILE_LOCAL::kLeaving:
            // A destroyed soldier whose corpse has been released keeps the order open; any other
            // leaving closes the window.
            if (mAvatar->IsDestroyed() && mAvatar->TestAvatarFlag(Avatar::kCorpseReleased)) {
                break;
            }
            Close();
            break;
        case FILE_LOCAL::kGone:
            Close();
            break;
        default:
            break;
    }
}
