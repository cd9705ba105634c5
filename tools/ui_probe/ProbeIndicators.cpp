/*
 * Brings the HUD's indicators and popups to a chosen moment without a running game.
 * RunIndicatorLine sends each word to one helper, which checks its window, then feeds it the hit,
 * times or text it would get in play. Where a window changes over time, the helper calls its
 * update itself with made-up times. The damage check's player object is shared through ThePlayer
 * and lasts until ReleaseIndicatorsObjects.
 */
#include "ui_probe/ProbeIndicators.h"

#include <memory>

#include "core/text/StringRef.h"
#include "knclient/game/links/AdnetConsole.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/chat/AdnetConsoleWindow.h"
#include "knclient/hud/status/HUDDamage.h"
#include "knclient/hud/windows/ExclamationHelp.h"
#include "knclient/hud/windows/HUDGrief.h"
#include "knclient/hud/windows/HUDRespawnMenu.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui_probe/ProbeSession.h"

namespace ui_probe {

namespace {

// The player object of the damage check, made without an object manager:
// the arcs read only its facing.
std::unique_ptr<GameObject>& ThePlayer() {
    static std::unique_ptr<GameObject> player;
    return player;
}

bool ShowDamageHit(HUD& hud, std::string& error) {
    if (hud.GetDamageIndicator() == nullptr || hud.GetDamageIndicator()->GetPage() == nullptr) {
        error = "the hud has no page for its damage arcs";
        return false;
    }
    SessionFace& game = ProbeSession();
    // The player is made once and reused by later hits; after a release the next hit makes a new
    // one. The session gets a bare pointer, so ownership stays here.
    if (ThePlayer() == nullptr) {
        ThePlayer() = std::make_unique<GameObject>(nullptr, InternName("probe_player"), 1);
    }
    game.SetPlayerObject(ThePlayer().get(), 0, 0);
    hud.GetGameHudHost().Combat().ShowDamageMarker(2, 10.0f, 0, 0);
    return true;
}

bool ShowRespawnBar(HUD& hud, std::string& error) {
    auto* menu = hud.GetWindowAs<HUDRespawnMenu>(HUDRole::kRespawnMenu);
    if (menu == nullptr || menu->GetWidget() == nullptr) {
        error = "the hud page has no RespawnMenu";
        return false;
    }
    // The menu opens with 6,000 of 10,000 left, and the updates then pass clock times. What is
    // shown trails the count by one call: the step from 1000 to 2000 takes off 1,000 but still
    // shows 6,000, so a third call one tick later is needed to show 5,000, half of the total.
    hud.ShowRespawnMenu(10000, 6000);
    menu->UpdateRelease(1000);
    menu->UpdateRelease(2000);  // 6,000 of 10,000 shown, 5,000 left
    menu->UpdateRelease(2001);  // 5,000 of 10,000: the bar at its middle
    return true;
}

bool ShowHelpText(HUD& hud, std::istringstream& in, std::string& error) {
    int lines = 0;
    auto* help = hud.GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp);
    // At least one line is needed, so 0 is refused like a missing number.
    if (!(in >> lines) || lines < 1 || help == nullptr || help->GetWidget() == nullptr) {
        error = help == nullptr ? "the hud page has no ExclamationHelp" : "helptext needs LINES";
        return false;
    }
    // The help option is turned on first, so that the popup does not depend on the stored
    // settings.
    Settings::GetInstance().SetExclamationHelp(true);
    std::u16string text;
    for (int i = 0; i < lines; ++i) {
        // Each line ends in its own newline, the last one too: LINES of 3 gives three newlines.
        text += u"Line of help text\n";
    }
    help->AddTimedHelp(text, 0.0f, 60.0f, false);
    // Steps the popup through its opening until it is showing. The limit of 100 steps of 0.05, 5
    // seconds in all, keeps a popup that never gets there from hanging the probe, and is far below
    // the 60 given for the text.
    for (int i = 0; i < 100 && help->GetState() != ExclamationHelp::kShowing; ++i) {
        help->Update(0.05f);
    }
    return true;
}

bool ShowGriefLock(HUD& hud, std::istringstream& in, std::string& error) {
    int seconds = 0;
    HUDGrief* grief = hud.GetGriefIndicator();
    if (!(in >> seconds) || seconds < 1 || grief == nullptr || grief->GetIndicator() == nullptr) {
        error = grief == nullptr ? "the hud page has no GriefIndicator" : "grieflock needs SECONDS";
        return false;
    }
    grief->SetWeaponsLock(seconds);
    return true;
}

// The advertising console with one line of each level.
bool ShowAdnetConsole(HUD& hud, std::string& error) {
    // The three messages go to the console before its window is asked for, so they are logged even
    // when the page lacks the window and the line fails.
    AdnetConsole::Info(
        "ADN_GetInventoryElementHandle returned handle 11 for element \"probe\" (40).");
    AdnetConsole::Warning("Object(s) not found for zone.");
    AdnetConsole::Error("A network error occured!");
    if (AdnetConsoleWindow::Show(hud.GetHUDPage()) == nullptr) {
        error = "the hud page has no AdnetDebugWindow";
        return false;
    }
    return true;
}

}  // namespace

bool IsIndicatorWord(const std::string& word) {
    return word == "damagehit" || word == "respawnbar" || word == "helptext" ||
           word == "grieflock" || word == "adnetconsole";
}

bool RunIndicatorLine(HUD& hud, const std::string& word, std::istringstream& in,
                      std::string& error) {
    if (word == "damagehit") {
        return ShowDamageHit(hud, error);
    }
    if (word == "adnetconsole") {
        return ShowAdnetConsole(hud, error);
    }
    if (word == "respawnbar") {
        return ShowRespawnBar(hud, error);
    }
    if (word == "helptext") {
        return ShowHelpText(hud, in, error);
    }
    // The grief lock is the fallback for any word not tested above, so IsIndicatorWord has to be
    // asked first.
    return ShowGriefLock(hud, in, error);
}

void ReleaseIndicatorsObjects() {
    ThePlayer().reset();
}

}  // namespace ui_probe
