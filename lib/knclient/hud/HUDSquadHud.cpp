/*
 * Carries the session's squad, platoon and voice calls to the HUD's windows. Each call looks its
 * window up by role and does nothing if the window is missing. The invitation methods also need
 * the window to have a widget, then build the localized text and hand it over for display. Nothing
 * is stored here between calls, so a call that finds no window is lost and is not repeated once
 * the window appears.
 */
#include "knclient/hud/HUDSquadHud.h"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDTextArgs.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/squads/HUDAcceptSquadInvitation.h"
#include "knclient/hud/squads/HUDInvitation.h"
#include "knclient/hud/squads/SquadHomeBaseDialog.h"
#include "knclient/hud/squads/SquadList.h"
#include "knclient/hud/squads/SquadOrderDialog.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/registry/ObjectClassId.h"

void HUDSquadHud::ShowSquadList(bool on) {
    if (auto* squads = mHud.GetWindowAs<SquadList>(HUDRole::kSquadList)) {
        // The key state is set first so that the refresh works from the new value.
        squads->SetKeyHeld(on);
        squads->RefreshVisibility();
    }
}

// Sets the visibility directly, leaving the held-key state that ShowSquadList sets as it was.
void HUDSquadHud::SetSquadListVisible(bool on) {
    if (auto* squads = mHud.GetWindowAs<SquadList>(HUDRole::kSquadList)) {
        (void)squads->SetVisible(on);
    }
}

void HUDSquadHud::LayOutSquadList() {
    if (auto* squads = mHud.GetWindowAs<SquadList>(HUDRole::kSquadList)) {
        // The list is laid out before its visibility is refreshed, so a list that becomes visible
        // already has its new layout.
        squads->LayOut();
        squads->RefreshVisibility();
    }
}

void HUDSquadHud::ShowAvatarSearchAnswer(uint32_t searchId,
                                         const std::vector<uint32_t>& characters) {
    if (auto* pane = mHud.GetWindowAs<HUDPlayerPane>(HUDRole::kPlayerPane)) {
        (void)pane->TakeSearchAnswer(searchId, characters);
    }
}

void HUDSquadHud::ShowSquadOrder(const std::u16string& commander, uint32_t code, uint32_t seconds,
                                 bool echo, const std::string& homeBuildingKey) {
    if (auto* dialog = mHud.GetWindowAs<SquadOrderDialog>(HUDRole::kSquadOrder)) {
        dialog->Show(commander, code, seconds, echo, homeBuildingKey);
    }
}

void HUDSquadHud::CancelSquadOrder() {
    if (auto* dialog = mHud.GetWindowAs<SquadOrderDialog>(HUDRole::kSquadOrder)) {
        dialog->Cancel();
    }
}

void HUDSquadHud::ShowSquadHomeBaseDialog(const std::string& zoneKey, const std::string& bindKey) {
    if (auto* dialog = mHud.GetWindowAs<SquadHomeBaseDialog>(HUDRole::kSquadHomeBase)) {
        dialog->Open(zoneKey, bindKey);
    }
}

void HUDSquadHud::CloseSquadHomeBaseDialog() {
    if (auto* dialog = mHud.GetWindowAs<SquadHomeBaseDialog>(HUDRole::kSquadHomeBase)) {
        dialog->Close();
    }
}

bool HUDSquadHud::IsSquadHomeBaseDialogOpen() {
    const auto* dialog = mHud.GetWindowAs<SquadHomeBaseDialog>(HUDRole::kSquadHomeBase);
    // A missing dialog counts as closed.
    return dialog != nullptr && dialog->IsOpen();
}

void HUDSquadHud::CloseMainTerminalViews() {
    // Views are picked by object class, so this closes the views of every main terminal, not of
    // one particular terminal.
    mHud.CloseViewsOfClass(static_cast<uint32_t>(ObjectClassId::MainTerminal));
}

void HUDSquadHud::ShowVoiceInvitation(const std::u16string& hostName, const std::string& address,
                                      int32_t port) {
    // The cast gives null both for a missing window and for one of another type, so a single test
    // covers the two cases. The widget test then skips a window that is not attached to a page.
    auto* window = dynamic_cast<HUDInvitation*>(mHud.GetWindow(HUDRole::kVoiceInvitation));
    if (window == nullptr || window->GetWidget() == nullptr) {
        return;
    }
    // Fill is given narrow text here, so the host's name is converted first. The result of the
    // conversion is ignored, and the invitation is shown whatever it was. The second argument
    // joins address and port with a colon.
    std::string name;
    (void)ToNarrowString(hostName, name);
    // The name and address come from other players: only ever arguments.
    window->ShowInvitation(
        hudtext::Fill("@VoiceInvitation", {name, address + ":" + std::to_string(port)}));
}

void HUDSquadHud::HideVoiceInvitation() {
    // Hiding needs nothing beyond HUDWindow, so the window is not cast to its own type as it is
    // when shown.
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kVoiceInvitation);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(false);
    }
}

void HUDSquadHud::ShowSquadInvitation(const std::u16string& name, const std::u16string& role) {
    auto* window =
        dynamic_cast<HUDAcceptSquadInvitation*>(mHud.GetWindow(HUDRole::kSquadInvitation));
    if (window == nullptr || window->GetWidget() == nullptr) {
        return;
    }
    // The layout is chosen before the text is shown. The same test on the role picks the layout,
    // the string key and the last argument, so the three must stay in step: an empty role means no
    // role layout, the key without "WithRole" and a null argument.
    window->SetRoleLayout(!role.empty());
    // The inviter's name and role are his words: only ever arguments.
    const std::u16string format = mHud.Context().strings.Lookup(
        role.empty() ? "@SquadResponseMemberInvited" : "@SquadResponseMemberInvitedWithRole");
    std::u16string text;
    // The name comes first and the role second, an order the localized strings depend on.
    FormatText(text, format.c_str(), name.c_str(), role.empty() ? nullptr : role.c_str());
    window->ShowInvitation(text);
}

void HUDSquadHud::HideSquadInvitation() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kSquadInvitation);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(false);
    }
}

void HUDSquadHud::ShowPlatoonInvitation(const std::u16string& name) {
    // The platoon window is used through the same type as the voice one; only the role differs. A
    // platoon invitation carries just a name, so there is no layout to choose.
    auto* window = dynamic_cast<HUDInvitation*>(mHud.GetWindow(HUDRole::kPlatoonInvitation));
    if (window == nullptr || window->GetWidget() == nullptr) {
        return;
    }
    const std::u16string format = mHud.Context().strings.Lookup("@PlatoonResponseMemberInvited");
    std::u16string text;
    FormatText(text, format.c_str(), name.c_str());
    window->ShowInvitation(text);
}

void HUDSquadHud::HidePlatoonInvitation() {
    // Only the window is hidden; no answer to the invitation is sent from here.
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kPlatoonInvitation);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(false);
    }
}
