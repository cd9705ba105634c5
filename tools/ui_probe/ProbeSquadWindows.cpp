/*
 * Opens one of the HUD's squad windows, picked by a word from the script, with sample names in
 * place of a real invitation. The search page is driven by a controller kept here between calls,
 * while the other windows are opened through the HUD and then looked up by role to see whether
 * they really appeared. ReleaseSquadWindows drops the controller and has to run while the UI still
 * exists.
 */
#include "ui_probe/ProbeSquadWindows.h"

#include <memory>

#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/squads/HUDSquadRoleSearch.h"
#include "knclient/squads/SquadDefinitionHost.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

namespace ui_probe {
namespace {

// The search page's controller as the squad finder holds it; released
// with the probe's windows, before the UI goes.
std::unique_ptr<HUDSquadRoleSearch>& TheSearch() {
    // Empty until the first "search", and empty again after ReleaseSquadWindows.
    static std::unique_ptr<HUDSquadRoleSearch> search;
    return search;
}

}  // namespace

bool ShowSquadWindow(KorvaneUI& ui, std::istringstream& in, std::string& error) {
    std::string which;
    HUD* hud = dynamic_cast<HUD*>(ui.GetHUD());
    if (!(in >> which)) {
        error = "squadwindow needs voicehost, squad, platoon, request or search";
        return false;
    }
    if (hud == nullptr || hud->GetPage() == nullptr) {
        error = "squadwindow needs the HUD (hud)";
        return false;
    }
    if (which == "search") {
        auto* page = static_cast<UIWidget*>(
            hud->GetPage()->GetObjectFromPathTyped("SquadSearchPage", UITypeId::Page));
        if (page == nullptr) {
            error = "the hud page has no SquadSearchPage";
            return false;
        }
        // Made once and then reused: a second "search" attaches the same controller to the page
        // again.
        if (TheSearch() == nullptr) {
            TheSearch() = std::make_unique<HUDSquadRoleSearch>(hud->Context());
        }
        TheSearch()->Attach(page);
        page->SetVisible(true);
        return true;
    }
    // Names the window that the check at the end looks for. A branch that opens another window
    // must set its role, or the check would test the voice host window.
    HUDRole role = HUDRole::kVoiceHost;
    if (which == "voicehost") {
        hud->ShowVoiceHost();
    } else if (which == "squad") {
        role = HUDRole::kSquadInvitation;
        hud->GetGameHudHost().Squads().ShowSquadInvitation(u"Bob", u"Medic");
    } else if (which == "platoon") {
        role = HUDRole::kPlatoonInvitation;
        hud->GetGameHudHost().Squads().ShowPlatoonInvitation(u"Bob");
    } else if (which == "request") {
        role = HUDRole::kSquadInvitationRequest;
        SquadDefinitionHud* prompt = hud->GetGameHudHost().Squads().GetSquadDefinitionHud();
        if (prompt == nullptr) {
            error = "the HUD has no squad request prompt";
            return false;
        }
        prompt->ShowSquadRequestPrompt(42, u"Bob", u"");
    } else {
        error = "squadwindow needs voicehost, squad, platoon, request or search, not " + which;
        return false;
    }
    // The calls above report nothing back here, so success is judged by the window itself: it must
    // exist, have a widget and be visible. If "platoon" opens nothing, the error is "the platoon
    // window did not show".
    HUDWindow* window = hud->GetWindow(role);
    if (window == nullptr || window->GetWidget() == nullptr || !window->IsVisible()) {
        error = "the " + which + " window did not show";
        return false;
    }
    return true;
}

// Does nothing when no search was shown, so it can be called after any script.
void ReleaseSquadWindows() {
    TheSearch().reset();
}

}  // namespace ui_probe
