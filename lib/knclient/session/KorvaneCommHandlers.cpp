// The received messages the world session handles itself: hacking notices and
// the trade handshake.

#include "core/FileLocal.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/TradeMessage.h"
#include "knclient/session/KorvaneComm.h"

namespace {
namespace FILE_LOCAL {

// Progress-bar types of the HUD's action progress bar.
constexpr int kProgressHack = 1;
// Picked over kProgressHack when the hacker's held weapon is of the kTypeSpecialHackTool kind.
constexpr int kProgressSpecialTool = 14;

}  // namespace FILE_LOCAL
}  // namespace

// Both guids are resolved through the game receiver, so without one hacker and target stay null
// and the only effect left is hiding the progress bar. The first half works out what the bar may
// show, the switch then applies the action; an action it does not list changes nothing more.
void KorvaneComm::OnHack(const HackMessage& message) {
    KorvaneGameInterface* game = mReceivers.game;
    HUDInterface* hud = mReceivers.hud;
    // A non-null hacker or target implies a non-null game. The code below relies on that when it
    // calls game after testing just these pointers.
    PlayObjectInterface* hacker =
        game != nullptr ? game->GetClientObject(message.mHackerGuid) : nullptr;
    PlayObjectInterface* target =
        game != nullptr ? game->GetClientObject(message.mTargetGuid) : nullptr;

    // The progress bar is set up before the kind is looked at.
    bool show = false;
    bool specialTool = false;
    if (hacker != nullptr && target != nullptr) {
        if (hud != nullptr) {
            hud->SetActionProgressLabel(game->GetHackTypeLabel(*hacker, *target));
        }
        if (hacker->IsKindOf(PlayObjectInterface::kTypeAvatar)) {
            PlayObjectInterface* tool = hacker->GetHeldWeapon();
            // The bar needs a tool that is ready and a hacker whose busy bit is set. specialTool
            // is set in this branch alone, so it implies show.
            if (tool != nullptr && tool->IsToolReady() && hacker->IsBusyBitSet()) {
                show = true;
                specialTool = tool->IsKindOf(PlayObjectInterface::kTypeSpecialHackTool);
            }
        }
    }
    // This runs for every action, so a notice that fails the checks above takes the bar away even
    // when it only reports a result.
    if (!show && hud != nullptr) {
        hud->ShowActionProgressBar(false, 0);
    }

    switch (message.mAction) {
        case HackMessage::kStarted: {
            // The null tests must stay in front, because they guard the calls on game and hacker.
            // The hacking state is recorded for the local player alone, and only while its hack
            // request is set.
            if (hacker == nullptr || target == nullptr || hacker != game->GetLocalPlayerObject() ||
                !hacker->IsHackRequestSet()) {
                break;
            }
            HackingStateRecord record;
            record.targetGuid = target->GetGuid();
            hacker->GetPosition(record.hackerPosition);
            hacker->GetOrientation(record.hackerOrientation);
            record.last = -1;
            hacker->AddHackingState(record, *target);
            break;
        }
        case HackMessage::kEnded:
        case HackMessage::kEndedOther:
            // The target is not needed here, so a hack also ends when the target no longer
            // resolves.
            if (hacker == nullptr) {
                break;
            }
            // The local player has a running action to cancel; another player's object just loses
            // its hacking state.
            if (hacker == game->GetLocalPlayerObject()) {
                hacker->CancelCurrentAction();
            } else {
                hacker->RemoveState(PlayObjectInterface::kStateHacking);
            }
            if (hud != nullptr) {
                hud->ShowActionProgressBar(false, FILE_LOCAL::kProgressHack);
            }
            break;
        case HackMessage::kProgress:
            if (hud == nullptr) {
                break;
            }
            // Both bars get the message's progress plus 2: a progress of 40 is shown as 42. The
            // special tool is tested first because show is true for it as well.
            if (specialTool) {
                hud->SetActionProgress(FILE_LOCAL::kProgressSpecialTool, message.mProgress + 2);
            } else if (show) {
                hud->SetActionProgress(FILE_LOCAL::kProgressHack, message.mProgress + 2);
            }
            break;
        case HackMessage::kHacked:
            if (target != nullptr) {
                // Only the target is required. The hacker is passed on as resolved, which can be
                // null.
                target->SetHacked(message.mResultValue, hacker, message.mValue1, 0,
                                  message.mValue2);
            }
            break;
        case HackMessage::kCleared:
            if (target != nullptr) {
                target->RemoveState(PlayObjectInterface::kStateHacked);
            }
            break;
        default:
            break;
    }
}

// Replies to a trade in progress go to the open trade view, while a request opens one or is
// answered at once. A missing HUD counts as having no view.
void KorvaneComm::OnTrade(const TradeMessage& message) {
    HUDInterface* hud = mReceivers.hud;
    TradeViewInterface* view = hud != nullptr ? hud->GetTradeView() : nullptr;

    if (message.mTradeType != TradeMessage::kRequest) {
        if (view != nullptr) {
            view->OnTradeMessage(message);
            return;
        }
        TradeMessage reply(TradeMessage::kStatus);
        reply.mState = TradeMessage::kStateNoTrade;
        SendNetMessage(reply, true);
        return;
    }

    // One trade at a time: a request that arrives while a view is open gets the busy status, and
    // the open trade is left as it is.
    if (view != nullptr) {
        TradeMessage busy(TradeMessage::kStatus);
        busy.mState = TradeMessage::kStateBusy;
        SendNetMessage(busy, true);
        return;
    }

    // The refusal is prepared first, so that each failed check below falls through to the single
    // send at the end. Its two guids are swapped for the way back: a request with mGuid2 7 and
    // mGuid3 9 is refused with 9 and 7.
    TradeMessage reply(TradeMessage::kRefuse);
    reply.mGuid2 = message.mGuid3;
    reply.mGuid3 = message.mGuid2;
    KorvaneGameInterface* game = mReceivers.game;
    PlayObjectInterface* requester =
        game != nullptr ? game->GetClientObject(message.mGuid2) : nullptr;
    // The requester test comes first because it also proves that game is not null.
    if (requester != nullptr && !game->IsIgnored(requester->GetName()) &&
        game->CanTradeWith(*requester) && game->AcceptsTradeFrom(*requester) && hud != nullptr) {
        // The player answers in the window's prompt: its "Yes" sends the
        // acceptance, its "No" the refusal.  Nothing is accepted unasked.
        hud->OpenTradeView(*requester);
        // The view is fetched again because the earlier pointer was null. If it opened, the
        // prepared refusal is dropped unsent; if not, the refusal goes out.
        if (TradeViewInterface* opened = hud->GetTradeView()) {
            opened->SetTradeObject(message.mGuid1);
            opened->Refresh();
            return;
        }
    }
    SendNetMessage(reply, true);
}
