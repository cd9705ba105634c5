// The game's calls about the squad and the social windows: the player
// pane's squad rows, the squad bar, the leaders' orders and the soul marks.
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDPlayerPane.h"
#include "knclient/hud/HUDSoulMark.h"
#include "knclient/hud/SquadHomeBaseDialog.h"
#include "knclient/hud/SquadList.h"
#include "knclient/hud/SquadOrderDialog.h"
#include "knobjects/shared/registry/ObjectClassId.h"

// Tabs are refreshed before the squad rows. Without a pane there is nothing to refresh and the
// call does nothing.
void HUDGameHudHost::RefreshPlayerPanes() {
    if (auto* pane = mHud.GetWindowAs<HUDPlayerPane>(HUDRole::kPlayerPane)) {
        pane->RefreshDefinitionTabs();
        pane->RefreshSquadRows();
    }
}

// RefreshVisibility takes no argument, so the key's state has to be stored before it is called.
void HUDGameHudHost::ShowSquadList(bool on) {
    if (auto* squads = mHud.GetWindowAs<SquadList>(HUDRole::kSquadList)) {
        squads->SetKeyHeld(on);
        squads->RefreshVisibility();
    }
}

// Sets the visibility directly and leaves the key-held state of ShowSquadList as it was.
void HUDGameHudHost::SetSquadListVisible(bool on) {
    if (auto* squads = mHud.GetWindowAs<SquadList>(HUDRole::kSquadList)) {
        (void)squads->SetVisible(on);
    }
}

// The list is laid out first, then decides again whether it shows.
void HUDGameHudHost::LayOutSquadList() {
    if (auto* squads = mHud.GetWindowAs<SquadList>(HUDRole::kSquadList)) {
        squads->LayOut();
        squads->RefreshVisibility();
    }
}

void HUDGameHudHost::ShowSoulMark(const SoulMarkMessage& message) {
    if (auto* marks = mHud.GetWindowAs<HUDSoulMark>(HUDRole::kSoulMark)) {
        marks->ShowSoulMarks(message);
    }
}

// The pane gets the search id together with the characters. Its verdict on the answer is dropped.
void HUDGameHudHost::ShowAvatarSearchAnswer(uint32_t searchId,
                                            const std::vector<uint32_t>& characters) {
    if (auto* pane = mHud.GetWindowAs<HUDPlayerPane>(HUDRole::kPlayerPane)) {
        (void)pane->TakeSearchAnswer(searchId, characters);
    }
}

// Without the dialog the order is lost: nothing here keeps it for a later showing.
void HUDGameHudHost::ShowSquadOrder(const std::u16string& commander, uint32_t code,
                                    uint32_t seconds, bool echo,
                                    const std::string& homeBuildingKey) {
    if (auto* dialog = mHud.GetWindowAs<SquadOrderDialog>(HUDRole::kSquadOrder)) {
        dialog->Show(commander, code, seconds, echo, homeBuildingKey);
    }
}

// Acts on the same dialog that ShowSquadOrder fills, found again by its role.
void HUDGameHudHost::CancelSquadOrder() {
    if (auto* dialog = mHud.GetWindowAs<SquadOrderDialog>(HUDRole::kSquadOrder)) {
        dialog->Cancel();
    }
}

void HUDGameHudHost::ShowSquadHomeBaseDialog(const std::string& zoneKey,
                                             const std::string& bindKey) {
    if (auto* dialog = mHud.GetWindowAs<SquadHomeBaseDialog>(HUDRole::kSquadHomeBase)) {
        dialog->Open(zoneKey, bindKey);
    }
}

void HUDGameHudHost::CloseSquadHomeBaseDialog() {
    if (auto* dialog = mHud.GetWindowAs<SquadHomeBaseDialog>(HUDRole::kSquadHomeBase)) {
        dialog->Close();
    }
}

// A missing dialog counts as closed.
bool HUDGameHudHost::IsSquadHomeBaseDialogOpen() {
    const auto* dialog = mHud.GetWindowAs<SquadHomeBaseDialog>(HUDRole::kSquadHomeBase);
    return dialog != nullptr && dialog->IsOpen();
}

// Goes by the class of the object viewed rather than by a window role, so the caller needs no
// particular terminal at hand.
void HUDGameHudHost::CloseMainTerminalViews() {
    mHud.CloseViewsOfClass(static_cast<uint32_t>(ObjectClassId::MainTerminal));
}
