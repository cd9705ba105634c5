/*
 * Plays a trade between two soldiers in two script lines. "invite" makes the soldiers and has the
 * HUD open the trade window; "yes" makes nothing and works on the window that the earlier line
 * left open. The soldiers stay in a static holder between the lines, because the window was given
 * only a pointer to the other one.
 */
#include "ui_probe/ProbeTrade.h"

#include <memory>

#include "core/text/StringRef.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/views/TradeViewUI.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui_probe/ProbeSession.h"

namespace ui_probe {
namespace {

// The two soldiers, made without an object manager: the window reads their
// names, and the player is the game's.
struct Traders {
    // Both soldiers are made from this one record, so it comes first and is destroyed last.
    AvatarProperties record;
    std::unique_ptr<Avatar> player;
    std::unique_ptr<Avatar> other;
};
Traders& TheTraders() {
    static Traders traders;
    return traders;
}

}  // namespace

bool ShowTrade(KorvaneUI& ui, std::istringstream& in, std::string& error) {
    std::string step;
    HUD* hud = dynamic_cast<HUD*>(ui.GetHUD());
    if (!(in >> step) || (step != "invite" && step != "yes")) {
        error = "trade needs invite or yes";
        return false;
    }
    if (hud == nullptr || hud->GetPage() == nullptr) {
        error = "trade needs the HUD (hud)";
        return false;
    }
    if (step == "invite") {
        Traders& traders = TheTraders();
        traders.record.typeName = InternName("avatar");
        traders.player = std::make_unique<Avatar>(&traders.record, 1);
        traders.player->SetName(u"Ann");
        traders.other = std::make_unique<Avatar>(&traders.record, 2);
        traders.other->SetName(u"Bob");
        // The player is set before StartTrade, which is told only about the other soldier.
        ProbeSession().SetPlayerObject(traders.player.get(), 0, 0);
        if (hud->StartTrade(traders.other.get(), false) == nullptr) {
            error = "the hud page has no TradeView with its two grids";
            return false;
        }
        return true;
    }
    TradeViewUI* view = hud->GetTradeView();
    // Without an earlier "invite" there is no view, and the line fails here.
    if (view == nullptr || view->GetYesButton() == nullptr) {
        error = "trade yes needs the prompt of trade invite";
        return false;
    }
    // The press goes straight to the view's handler, so it does not depend on mouse input or on
    // where the button lies. The main page must be visible as soon as the call returns, as no
    // frame is drawn before the test.
    view->OnButtonPressed(view->GetYesButton());
    if (view->GetMainPage() == nullptr || !view->GetMainPage()->IsVisible()) {
        error = "the trading page did not show after Yes";
        return false;
    }
    return true;
}

// Frees the soldiers but keeps their record, which the next "invite" uses again.
void ReleaseTradeObjects() {
    TheTraders().other.reset();
    TheTraders().player.reset();
}

}  // namespace ui_probe
