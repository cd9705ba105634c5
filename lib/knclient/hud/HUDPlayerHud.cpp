// The player panes' rows of the game session: the pane's attributes and
// counters, awards, soul marks, oxygen, the item strip and the action bar.
#include "knclient/hud/HUDPlayerHud.h"

#include "knclient/game/links/ClientStatisticsHandler.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/social/HUDSoulMark.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/status/HUDAvatarOxygen.h"
#include "knclient/hud/status/HUDAwardProgress.h"
#include "knclient/hud/status/HUDCombatEngineering.h"
#include "knclient/hud/status/HUDVehicleOxygen.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/hud/windows/HUDGrief.h"
#include "knobjects/shared/avatar/Avatar.h"

// Passes the game session's calls on to the HUD windows that show them. Most methods look their
// window up by role at the moment of the call and do nothing when it isn't there, so no window
// pointer is kept between calls. The action bar goes through the HUD itself, and support
// experience goes to the statistics handler instead of a window.
void HUDPlayerHud::AddSupportExperience(uint32_t amount) {
    if (ClientStatisticsHandler* statistics = ClientStatisticsHandler::Instance()) {
        statistics->AddSupportExperience(static_cast<int32_t>(amount));
    }
}

void HUDPlayerHud::SetCombatEngineeringCounter(int32_t index, int32_t value) {
    if (auto* pane = mHud.GetWindowAs<HUDCombatEngineering>(HUDRole::kCombatEngineering)) {
        pane->SetAttributeCounter(index, value);
    }
}

// Feeds the award progress window only. RefreshAwardPane takes the same kind of message to the
// character pane, so updating both takes both calls.
void HUDPlayerHud::UpdateAwardProgress(const AvatarAwardMessage& message) {
    if (auto* progress = mHud.GetWindowAs<HUDAwardProgress>(HUDRole::kAwardProgress)) {
        progress->OnAvatarAward(message);
    }
}

void HUDPlayerHud::RefreshAwardPane(const AvatarAwardMessage& message) {
    if (auto* character = mHud.GetWindowAs<CharacterInfoOverlay>(HUDRole::kCharacterPane)) {
        character->OnAvatarAward(message);
    }
}

void HUDPlayerHud::ShowActionProgressBar(bool on, int32_t type) {
    mHud.ShowActionProgressBar(on, type);
}

// The number is only converted to float, not scaled: 50 arrives as 50.0, not 0.5.
void HUDPlayerHud::SetActionProgressValue(int32_t percent) {
    mHud.SetActionProgressValue(static_cast<float>(percent));
}

// The view points into the caller's string and copies nothing, so it is good only as long as that
// string lives.
void HUDPlayerHud::ShowActionText(const std::string& key) {
    mHud.SetActionProgressLabel(std::string_view(key));
}

void HUDPlayerHud::RefreshActiveItems() {
    if (auto* items = mHud.GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)) {
        items->RefreshAll();
    }
}

// Doesn't hide the strip itself: the overlay works out its display mode again, where
// RefreshActiveItems has it refresh everything.
void HUDPlayerHud::CloseActiveItems() {
    if (auto* items = mHud.GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)) {
        items->UpdateDisplayMode();
    }
}

void HUDPlayerHud::SetGriefTime(int32_t seconds) {
    if (HUDGrief* grief = mHud.GetGriefIndicator()) {
        grief->SetWeaponsLock(seconds);
    }
}

OxygenDisplay* HUDPlayerHud::GetOxygenDisplay(OxygenOwner owner) {
    // The two windows are different types, so both are cast to their shared base to give the
    // conditional one result type. The cast keeps a null pointer null.
    HUDOxygenWindow* window = owner == OxygenOwner::kVehicle
                                  ? static_cast<HUDOxygenWindow*>(
                                        mHud.GetWindowAs<HUDVehicleOxygen>(HUDRole::kVehicleOxygen))
                                  : static_cast<HUDOxygenWindow*>(
                                        mHud.GetWindowAs<HUDAvatarOxygen>(HUDRole::kAvatarOxygen));
    // A window without a widget is reported as null too, so callers must check the result before
    // using it.
    return window != nullptr && window->GetWidget() != nullptr ? window : nullptr;
}

// Updates the definition tabs and the squad rows together, in that order.
void HUDPlayerHud::RefreshPlayerPanes() {
    if (auto* pane = mHud.GetWindowAs<HUDPlayerPane>(HUDRole::kPlayerPane)) {
        pane->RefreshDefinitionTabs();
        pane->RefreshSquadRows();
    }
}

void HUDPlayerHud::ShowSoulMark(const SoulMarkMessage& message) {
    if (auto* marks = mHud.GetWindowAs<HUDSoulMark>(HUDRole::kSoulMark)) {
        marks->ShowSoulMarks(message);
    }
}
