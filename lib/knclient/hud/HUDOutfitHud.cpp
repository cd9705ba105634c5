/*
 * Carries out the session's outfit window requests on the HUD's windows. Each window is looked up
 * by role at every call and no pointer is kept, so a window that does not exist turns a hide or an
 * invitation into a no-op and makes the visibility query answer false.
 */
#include "knclient/hud/HUDOutfitHud.h"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "knclient/hud/HUD.h"
#include "knclient/hud/squads/HUDInvitation.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"

void HUDOutfitHud::RefreshSoldierManagement() {
    mHud.RefreshSoldierManagement();
}

void HUDOutfitHud::ShowOutfitCreation() {
    mHud.ShowOutfitCreation();
}

void HUDOutfitHud::HideOutfitWindow() {
    if (HUDWindow* pane = mHud.GetWindow(HUDRole::kOutfitPane)) {
        pane->Hide();
    }
}

bool HUDOutfitHud::IsOutfitWindowShown(OutfitWindow which) {
    // Any value other than kCreation or kList is answered for the outfit pane.
    HUDRole role = HUDRole::kOutfitPane;
    if (which == OutfitWindow::kCreation) {
        role = HUDRole::kOutfitCreationPane;
    } else if (which == OutfitWindow::kList) {
        role = HUDRole::kOutfitListPane;
    }
    const HUDWindow* window = mHud.GetWindow(role);
    return window != nullptr && window->IsVisible();
}

void HUDOutfitHud::ShowOutfitInvitation(const std::u16string& name, const std::u16string& outfit) {
    // A missing window and one of another type both give null here; without a widget there is
    // nothing to show the text on, so it is not formatted either.
    auto* window = dynamic_cast<HUDInvitation*>(mHud.GetWindow(HUDRole::kOutfitInvitation));
    if (window == nullptr || window->GetWidget() == nullptr) {
        return;
    }
    // The inviter's and the outfit's names are players' words: only ever
    // arguments.
    const std::u16string format = mHud.Context().strings.Lookup("@OutfitResponseMemberInvited");
    std::u16string text;
    FormatText(text, format.c_str(), name.c_str(), outfit.c_str());
    window->ShowInvitation(text);
}

void HUDOutfitHud::HideOutfitInvitation() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kOutfitInvitation);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(false);
    }
}
