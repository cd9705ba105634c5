/*
 * Shows a request to join the squad and sends the player's answer to the squad definitions.
 * AttachWidget finds the buttons and text and registers this window for presses; Show fills the
 * text and remembers who asked; OnButtonPressed approves or denies that requester. A requester id
 * of 0 means that no request is pending, and hiding or detaching the window returns to that state.
 */
#include "knclient/hud/HUDRequestSquadInvitation.h"

#include "knclient/game/KorvaneGame.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

HUDRequestSquadInvitation::~HUDRequestSquadInvitation() {
    Unbind();
}

bool HUDRequestSquadInvitation::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    (void)HUDWindow::AttachWidget(widget);
    // The static_cast relies on the type id given to the lookup, so the two must name the same
    // widget class.
    mAcceptButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("AcceptButton", UITypeId::Button));
    mDeclineButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("DeclineButton", UITypeId::Button));
    for (UIButton* button : {mAcceptButton, mDeclineButton}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
    mText = static_cast<UIText*>(widget->GetObjectFromPathTyped("InvitationText", UITypeId::Text));
    if (mText != nullptr) {
        mText->SetLocalText(std::u16string());
    }
    (void)LoadLayout();
    return true;
}

// Runs on detach and again in the destructor. Clearing the pointers makes the second run do
// nothing and keeps later code off widgets of a detached page.
void HUDRequestSquadInvitation::Unbind() {
    for (UIButton* button : {mAcceptButton, mDeclineButton}) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
    }
    mAcceptButton = nullptr;
    mDeclineButton = nullptr;
    mText = nullptr;
}

void HUDRequestSquadInvitation::DetachWidget() {
    (void)SaveLayout();
    Unbind();
    mRequester = 0;
    HUDWindow::DetachWidget();
}

bool HUDRequestSquadInvitation::SetVisible(bool show) {
    // Forgetting the requester here keeps an old request from being answered after the window was
    // hidden.
    if (!show) {
        mRequester = 0;
    }
    return HUDWindow::SetVisible(show);
}

void HUDRequestSquadInvitation::Show(uint32_t requesterId, const std::u16string& name,
                                     const std::u16string& role) {
    std::u16string text;
    if (role.empty()) {
        const std::u16string format = StringTable::GetInstance().Lookup("@SquadRequestInvitation");
        FormatText(text, format.c_str(), name.c_str());
    } else {
        const std::u16string format =
            StringTable::GetInstance().Lookup("@SquadRequestInvitationWithRole");
        FormatText(text, format.c_str(), name.c_str(), role.c_str());
    }
    if (mText != nullptr) {
        mText->SetLocalText(text);
    }
    (void)HUDWindow::SetVisible(true);
    // Stored last, once the window is up, replacing the id of any earlier request still showing.
    mRequester = requesterId;
}

void HUDRequestSquadInvitation::OnButtonPressed(UIWidget* button) {
    const bool accept = button != nullptr && button == mAcceptButton;
    // Any other widget is ignored. The null tests matter because a button missing from the page is
    // null too and would otherwise match a null press.
    if (!accept && (button == nullptr || button != mDeclineButton)) {
        return;
    }
    // Copied before hiding, because SetVisible(false) resets mRequester to 0.
    const uint32_t requester = mRequester;
    Hide();
    KorvaneGame* game = KorvaneGame::GetCurrent();
    ClientSquadDefinitionManager* definitions =
        game != nullptr ? game->GetSquadDefinitions() : nullptr;
    if (definitions == nullptr || requester == 0) {
        return;
    }
    if (accept) {
        definitions->ApproveApplication(requester);
    } else {
        definitions->DenyApplication(requester);
    }
}
