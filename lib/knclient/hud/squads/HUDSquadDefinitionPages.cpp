/*
 * Wires the player pane's squad-definition pages and voice buttons to their widgets and turns
 * voice button presses into calls. Attach looks widgets up by path under the pane's widget and
 * passes one to each page object, which handles its own events from then on. Only the four voice
 * buttons report here: one opens a HUD window, the other three go to the squad handler. Detach
 * undoes the binding and runs before a new Attach and on destruction, so a widget is not left with
 * a listener that has gone.
 */
#include "knclient/hud/squads/HUDSquadDefinitionPages.h"

#include "knclient/hud/HUD.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/squads/HUDSquadDefinitionEditPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionFavoritesPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionFindPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionViewPage.h"
#include "knclient/hud/squads/SquadDefinitionPageParts.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"

namespace {
namespace FILE_LOCAL {

// Indexed by VoiceButton, so the order must follow that enum: host start, host stop, join start,
// join stop.
constexpr const char* kVoiceButtonPaths[] = {
    "SquadInfoPage.VoiceHostStartButton", "SquadInfoPage.VoiceHostStopButton",
    "SquadInfoPage.VoiceJoinStartButton", "SquadInfoPage.VoiceJoinStopButton"};

}  // namespace FILE_LOCAL
}  // namespace

// The callback captures this and is held by a page that this object owns, so the pane reference
// must stay valid for as long as the pages do.
HUDSquadDefinitionPages::HUDSquadDefinitionPages(HUDPlayerPane& pane, const ClientContext& context)
    : mPane(pane),
      mEdit(std::make_unique<HUDSquadDefinitionEditPage>(context)),
      mView(std::make_unique<HUDSquadDefinitionViewPage>()),
      mFind(std::make_unique<HUDSquadDefinitionFindPage>(context)),
      mFavorites(std::make_unique<HUDSquadDefinitionFavoritesPage>(context)) {
    // A favourite loaded into the own definition is shown there.
    mFavorites->SetShowOwnDefinition([this] { mPane.ViewSquadDefinition(0); });
}

HUDSquadDefinitionPages::~HUDSquadDefinitionPages() {
    Detach();
}

void HUDSquadDefinitionPages::Attach(UIWidget* paneWidget) {
    Detach();
    if (paneWidget == nullptr) {
        return;
    }
    using squaddefpage::FindWidget;
    mEdit->Attach(FindWidget(paneWidget, "EditDefinitionPage", UITypeId::Page));
    mView->Attach(FindWidget(paneWidget, "ViewDefinitionPage", UITypeId::Page));
    mFind->Attach(FindWidget(paneWidget, "FindSquadPage", UITypeId::Page));
    mFavorites->Attach(FindWidget(paneWidget, "FavoritesPage", UITypeId::Page));
    for (int32_t i = 0; i < kVoiceButtonCount; ++i) {
        mVoiceButtons[i] =
            FindWidget(paneWidget, FILE_LOCAL::kVoiceButtonPaths[i], UITypeId::Button);
        SetWidgetListening(mVoiceButtons[i], this, true);
    }
}

void HUDSquadDefinitionPages::Detach() {
    // Listening ends before the pointer is cleared, because the pointer is what names the widget
    // to stop listening to.
    for (UIWidget*& button : mVoiceButtons) {
        SetWidgetListening(button, this, false);
        button = nullptr;
    }
    mEdit->Detach();
    mView->Detach();
    mFind->Detach();
    mFavorites->Detach();
}

void HUDSquadDefinitionPages::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    // Handled ahead of the loop because it needs the HUD and not the squad handler; it also stays
    // enabled after the press.
    if (button == mVoiceButtons[kVoiceHostStart]) {
        if (auto* hud = GameHudOf(mPane.GetHUD())) {
            hud->ShowVoiceHost();
        }
        return;
    }
    ClientSquadHandler* squads = squaddefpage::SquadHandler();
    // Starts at index 1, since index 0 was dealt with above. Without a squad handler nothing is
    // sent and the button is left enabled.
    for (int32_t i = kVoiceHostStop; i < kVoiceButtonCount; ++i) {
        if (button != mVoiceButtons[i] || squads == nullptr) {
            continue;
        }
        // Disabled until the squad handler's next update says otherwise,
        // so a second press cannot send the request again.
        button->SetEnabled(false);
        if (i == kVoiceHostStop) {
            squads->KillVoiceHost();
        } else if (i == kVoiceJoinStart) {
            squads->ConnectVoice();
        } else {
            squads->DisconnectVoice();
        }
    }
}
