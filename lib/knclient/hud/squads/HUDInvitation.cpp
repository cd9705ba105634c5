/*
 * Binds the two answer buttons and the text of an invitation window and turns a press into
 * OnAccept or OnDecline, which derived classes supply. AttachWidget must run before ShowInvitation
 * for the text to appear.
 */
#include "knclient/hud/squads/HUDInvitation.h"

#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

HUDInvitation::~HUDInvitation() {
    // The page is null after DetachWidget, which has already saved the layout, so it isn't saved
    // again here.
    if (mPage != nullptr) {
        (void)SaveLayout();
    }
    Unbind();
}

bool HUDInvitation::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    (void)HUDWindow::AttachWidget(widget);
    mPage = widget;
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

// Unregisters before clearing the pointers; a second call finds them null and does nothing.
void HUDInvitation::Unbind() {
    for (UIButton* button : {mAcceptButton, mDeclineButton}) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
    }
    mAcceptButton = nullptr;
    mDeclineButton = nullptr;
    mText = nullptr;
}

void HUDInvitation::DetachWidget() {
    (void)SaveLayout();
    // Comes after the layout is saved and before the base class lets go of the widget.
    Unbind();
    mPage = nullptr;
    HUDWindow::DetachWidget();
}

void HUDInvitation::ShowInvitation(const std::u16string& text) {
    if (mText != nullptr) {
        mText->SetLocalText(text);
    }
    (void)SetVisible(true);
}

void HUDInvitation::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mAcceptButton) {
        OnAccept();
    } else if (button == mDeclineButton) {
        OnDecline();
    } else {
        // Other buttons return here, so they don't hide the window.
        return;
    }
    Hide();
}
