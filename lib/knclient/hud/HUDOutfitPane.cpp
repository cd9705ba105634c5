// The outfit pane's kick queue and leave confirmation.
#include "knclient/hud/HUDOutfitPane.h"

#include <iterator>

#include "core/WideFormat.h"
#include "knclient/hud/HUD.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The default OK/Cancel dialog.
constexpr int32_t kOkCancelDialog = 2;

// Takes the pointer by reference so that the pane's own member becomes null. A null button is
// skipped, which lets the close methods run repeatedly or with no dialog open.
void Release(UIButton*& button, UIEventCallback* callback) {
    if (button != nullptr) {
        button->RemoveCallback(callback);
        button = nullptr;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// The dialog buttons are not the pane's own, so its callback has to come off them before it is
// gone.
HUDOutfitPane::~HUDOutfitPane() {
    CloseKickDialog();
    CloseLeaveDialog();
}

// Listening ends while the widget is still attached, before the base class detaches it. Names
// still in the kick queue are kept.
void HUDOutfitPane::DetachWidget() {
    CloseKickDialog();
    CloseLeaveDialog();
    if (GetWidget() != nullptr) {
        SetWidgetsListening({mCloseButton, mListButton}, this, false);
    }
    mCloseButton = mListButton = nullptr;
    HUDWindow::DetachWidget();
}

void HUDOutfitPane::QueueKicks(const std::vector<std::u16string>& names) {
    mKickQueue.insert(mKickQueue.end(), names.begin(), names.end());
    ProcessKickQueue();
}

// Runs until the queue is empty or a dialog is up, with mKickOk as the sign of an open dialog. For
// a stranger, an invited member, a removable member and one more name, the first is dropped, the
// second's invitation is cancelled, the third gets the dialog, and the fourth waits for
// OnButtonPressed to call this again.
void HUDOutfitPane::ProcessKickQueue() {
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    KorvaneUI* ui = KorvaneUI::GetInstance();
    while (!mKickQueue.empty() && mKickOk == nullptr) {
        // A copy, because pop_front destroys the queue's own string.
        const std::u16string name = mKickQueue.front();
        mKickQueue.pop_front();
        auto* member = outfits != nullptr
                           ? dynamic_cast<ClientOutfitMember*>(outfits->FindMemberByName(name))
                           : nullptr;
        // Without a manager `member` is null as well, so the second test never reaches a null
        // `outfits`.
        if (member == nullptr || outfits->IsLocalMember(*member)) {
            continue;
        }
        if (!member->IsAccepted()) {
            outfits->RequestCancelInvitation(member->GetCharacterId());
            continue;
        }
        if (!outfits->CanKick(*member) || ui == nullptr) {
            continue;
        }
        UIButton* ok = nullptr;
        UIButton* cancel = nullptr;
        UIText* text = nullptr;
        // If the dialog cannot be shown or has no OK button, this name is given up and the next
        // one is tried; it is not queued again.
        if (!ui->ShowStandardDialog(FILE_LOCAL::kOkCancelDialog, "", nullptr, nullptr, nullptr,
                                    KorvaneUI::DialogParts{&ok, &cancel, &text, nullptr}) ||
            ok == nullptr) {
            continue;
        }
        if (text != nullptr) {
            // The member's name is only ever the argument of our own text.
            char16_t line[512];
            (void)WideFormat(line, std::size(line),
                             StringTable::GetInstance().GetString("@OutfitKickConfirm"),
                             member->GetName());
            text->SetLocalText(line);
        }
        mKickOk = ok;
        mKickCancel = cancel;
        // The id is kept rather than the member pointer, since the member may leave the outfit
        // while the dialog waits.
        mKickMemberId = member->GetCharacterId();
        mKickOk->AddCallback(this);
        if (mKickCancel != nullptr) {
            mKickCancel->AddCallback(this);
        }
    }
}

void HUDOutfitPane::ConfirmLeave() {
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    KorvaneUI* ui = KorvaneUI::GetInstance();
    if (outfits == nullptr || !outfits->CanLeave() || ui == nullptr) {
        return;
    }
    // Lets go of an earlier confirmation's buttons before the members are overwritten, or they
    // would keep this pane as their callback.
    CloseLeaveDialog();
    UIButton* ok = nullptr;
    UIButton* cancel = nullptr;
    if (ui->ShowStandardDialog(FILE_LOCAL::kOkCancelDialog, "@OutfitLeaveConfirm", nullptr, nullptr,
                               nullptr, KorvaneUI::DialogParts{&ok, &cancel, nullptr, nullptr}) &&
        ok != nullptr) {
        mLeaveOk = ok;
        mLeaveCancel = cancel;
        mLeaveOk->AddCallback(this);
        if (mLeaveCancel != nullptr) {
            mLeaveCancel->AddCallback(this);
        }
    }
}

// Releases the buttons and forgets the member, but does not itself hide the dialog. Clearing
// mKickOk is what allows ProcessKickQueue to go on.
void HUDOutfitPane::CloseKickDialog() {
    FILE_LOCAL::Release(mKickOk, this);
    FILE_LOCAL::Release(mKickCancel, this);
    mKickMemberId = 0;
}

void HUDOutfitPane::CloseLeaveDialog() {
    FILE_LOCAL::Release(mLeaveOk, this);
    FILE_LOCAL::Release(mLeaveCancel, this);
}

void HUDOutfitPane::OnButtonPressed(UIWidget* button) {
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    // The null test matters: with no dialog open both members are null, and a null button would
    // otherwise count as a match.
    if (button != nullptr && (button == mKickOk || button == mKickCancel)) {
        const bool kick = button == mKickOk;
        // Read before CloseKickDialog, which resets the id to 0.
        const uint32_t member = mKickMemberId;
        CloseKickDialog();
        // A member who left meanwhile is gone from the records: nothing is
        // sent for him.
        if (kick && outfits != nullptr && outfits->GetOwnOutfit() != nullptr &&
            outfits->GetOwnOutfit()->FindMemberById(member) != nullptr) {
            outfits->RequestRemoveMember(member);
        }
        // Cancel moves on to the next name just as OK does; it does not empty the queue.
        ProcessKickQueue();
        return;
    }
    if (button != nullptr && (button == mLeaveOk || button == mLeaveCancel)) {
        // Decided before CloseLeaveDialog, which sets mLeaveOk to null and would make the
        // comparison fail.
        const bool leave = button == mLeaveOk;
        CloseLeaveDialog();
        if (leave && outfits != nullptr) {
            outfits->RequestLeave();
        }
        return;
    }
    if (button != nullptr && button == mCloseButton) {
        Hide();
    } else if (button != nullptr && button == mListButton) {
        if (auto* hud = dynamic_cast<HUD*>(GetHUD())) {
            if (HUDWindow* list = hud->GetWindow(HUDRole::kOutfitListPane)) {
                (void)list->SetVisible(true);
            }
        }
    }
}
