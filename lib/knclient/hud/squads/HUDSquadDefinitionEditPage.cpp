/*
 * Switches between the squad editor and the member editor inside one root widget. mMode records
 * which one is wanted; ShowMode applies it, either when a caller switches pages or when the root
 * itself is shown. Each editor then starts or stops its own work in its OnShow and OnHide, so the
 * visibility of the two child pages drives them.
 */
#include "knclient/hud/squads/HUDSquadDefinitionEditPage.h"

#include "knclient/hud/squads/HUDSquadDefinitionEditMemberPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionEditSquadPage.h"
#include "knclient/hud/squads/SquadDefinitionPageParts.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"

HUDSquadDefinitionEditPage::HUDSquadDefinitionEditPage(const ClientContext& context)
    : mContext(context),
      mSquadPage(std::make_unique<HUDSquadDefinitionEditSquadPage>(this)),
      mMemberPage(std::make_unique<HUDSquadDefinitionEditMemberPage>(this)) {}

HUDSquadDefinitionEditPage::~HUDSquadDefinitionEditPage() {
    Detach();
}

void HUDSquadDefinitionEditPage::Attach(UIWidget* root) {
    Detach();
    if (root == nullptr) {
        return;
    }
    mRoot.Reset(root);
    SetWidgetListening(root, this, true);
    mSquadWidget = squaddefpage::FindWidget(root, "SquadPage", UITypeId::Page);
    mMemberWidget = squaddefpage::FindWidget(root, "MemberPage", UITypeId::Page);
    mSquadPage->Attach(mSquadWidget);
    mMemberPage->Attach(mMemberWidget);
    // Both editors start hidden whatever the layout says; the one mMode names appears with the
    // root's OnShow.
    OnHide(root);
}

void HUDSquadDefinitionEditPage::Detach() {
    if (mRoot.Get() == nullptr) {
        return;
    }
    // The editors let go first, while mRoot still holds the tree their widgets belong to.
    mSquadPage->Detach();
    mMemberPage->Detach();
    SetWidgetListening(mRoot.Get(), this, false);
    mSquadWidget = mMemberWidget = nullptr;
    mRoot.Reset(nullptr);
}

void HUDSquadDefinitionEditPage::ShowMode() {
    // Hide first, so that the editor going away lets go before the other
    // one takes the keyboard.
    squaddefpage::SetShown(mMode == kSquadMode ? mMemberWidget : mSquadWidget, false);
    squaddefpage::SetShown(mMode == kSquadMode ? mSquadWidget : mMemberWidget, true);
}

void HUDSquadDefinitionEditPage::ShowSquadPage() {
    mMode = kSquadMode;
    ShowMode();
}

void HUDSquadDefinitionEditPage::ShowMemberPage(uint32_t slot) {
    // The slot is loaded before the page is shown, because the member editor's OnShow draws from
    // it.
    mMemberPage->SetSlot(slot);
    mMode = kMemberMode;
    ShowMode();
}

void HUDSquadDefinitionEditPage::OnShow(UIWidget* widget) {
    if (widget != nullptr && widget == mRoot.Get()) {
        ShowMode();
    }
}

void HUDSquadDefinitionEditPage::OnHide(UIWidget* widget) {
    if (widget != nullptr && widget == mRoot.Get()) {
        squaddefpage::SetShown(mSquadWidget, false);
        squaddefpage::SetShown(mMemberWidget, false);
    }
}
