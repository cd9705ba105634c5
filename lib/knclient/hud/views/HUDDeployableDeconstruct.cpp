/*
 * Runs the confirmation dialog for taking down a deployable. AttachWidget finds the page's
 * controls and registers for their presses, Show fills in the text and remembers the object's
 * identifier, and OnButtonPressed sends that identifier to the world server if the player accepts.
 * The identifier kept between Show and the press is the only state of a request.
 */
#include "knclient/hud/views/HUDDeployableDeconstruct.h"

#include <vector>

#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

// The call names its class because virtual dispatch in a destructor reaches no further than this
// class anyway.
HUDDeployableDeconstruct::~HUDDeployableDeconstruct() {
    HUDDeployableDeconstruct::DetachWidget();
}

bool HUDDeployableDeconstruct::AttachWidget(UIWidget* page) {
    if (!HUDWindow::AttachWidget(page) || page == nullptr) {
        return false;
    }
    mAccept =
        static_cast<UIButton*>(page->GetObjectFromPathTyped("AcceptButton", UITypeId::Button));
    mDecline =
        static_cast<UIButton*>(page->GetObjectFromPathTyped("DeclineButton", UITypeId::Button));
    mText = static_cast<UIText*>(page->GetObjectFromPathTyped("Text", UITypeId::Text));
    // A page may lack either button; the missing one stays null and is skipped here and on
    // detaching.
    for (UIButton* button : {mAccept, mDecline}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
    if (mText != nullptr) {
        mText->SetText(std::u16string());
    }
    (void)LoadLayout();
    return true;
}

// Can run again after a detach, as the destructor does: the pointers are null by then and the
// widget test skips the rest. The layout is saved before the base class lets go of the widget.
void HUDDeployableDeconstruct::DetachWidget() {
    for (UIButton* button : {mAccept, mDecline}) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
    }
    mAccept = mDecline = nullptr;
    mText = nullptr;
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
        HUDWindow::DetachWidget();
    }
}

void HUDDeployableDeconstruct::Show(const std::string& className, uint32_t value) {
    if (mText != nullptr) {
        mText->SetText(KorvaneUI::FormatText(
            OverheadMapUI::Localize("@DeployableDeconstructText"),
            std::vector<std::u16string>{OverheadMapUI::Localize(("@" + className).c_str())}));
    }
    // For example 0x0003012C keeps 0x012C, which is object 300.
    mObjectId = static_cast<uint16_t>(value & 0xFFFF);
    (void)SetVisible(true);
}

void HUDDeployableDeconstruct::OnButtonPressed(UIWidget* button) {
    if (button == nullptr || (button != mAccept && button != mDecline)) {
        return;
    }
    if (button == mAccept) {
        SessionFace* game = HUDSession();
        KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
        // Without a world session nothing is sent, but the dialog still closes.
        if (KorvaneComm* world = host != nullptr ? host->GetWorldSession() : nullptr) {
            world->SendRequestDestroy(mObjectId);
        }
    }
    Hide();
}
