/*
 * Runs a text script against the UI, one command per line. RunScript cuts the text into lines and
 * RunLine reads the first word, then hands the same stream, now standing at the arguments, to the
 * code for that word. Commands that work on the HUD go on through RunHudLine, and apart from "hud"
 * itself they fail until "hud" has made one. The window list, the screen settings and the stopped
 * clock live outside any single call, so later lines and the frame's drawing see what earlier
 * lines set. ReleaseWindows has to run before ReleaseObjects, which puts that state back for the
 * next run.
 */
#include "ui_probe/ProbeScript.h"
#include "ui_probe/ProbeOutfits.h"
#include "ui_probe/ProbeSquadWindows.h"
#include "ui_probe/ProbeSquads.h"
#include "ui_probe/ProbeTerminals.h"
#include "ui_probe/ProbeTrade.h"

#include <memory>
#include <sstream>

#include "core/files/AsciiDatabaseReader.h"
#include "core/files/DataBaseManager.h"
#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/map/OverheadMapRespawn.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/status/HUDAwardProgress.h"
#include "knclient/hud/status/HUDCrosshair.h"
#include "knclient/hud/status/HUDHeldTimedObject.h"
#include "knclient/hud/status/HUDPerformance.h"
#include "knclient/hud/status/MissionStatus.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knclient/hud/windows/HUDEscape.h"
#include "knclient/hud/windows/WarpQueueDialog.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/overlay/CUIWeatherOverlay.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITimer.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UITextbox.h"
#include "ui_probe/ProbeActiveItems.h"
#include "ui_probe/ProbeGameModes.h"
#include "ui_probe/ProbeHudPanes.h"
#include "ui_probe/ProbeIndicators.h"
#include "ui_probe/ProbeRadar.h"

namespace ui_probe {

namespace {

// The cast relies on the lookup asking for the Page type. The result is null when the markup has
// no such page, so callers test it before use.
UIPage* HudPage(KorvaneUI& ui) {
    return static_cast<UIPage*>(ui.FindUIObject("hud", UITypeId::Page));
}

// Owns the windows made by "hudwindow". They have to outlive the line that made them, and they
// stay here until ReleaseWindows clears the list.
std::vector<std::unique_ptr<HUDWindow>>& Windows() {
    static std::vector<std::unique_ptr<HUDWindow>> windows;
    return windows;
}

// What the frame draws besides the UI.
struct Screen {
    // Laid out as 0xAARRGGBB, here opaque black. The "clear" command replaces the lower three
    // bytes and keeps the alpha at FF.
    uint32_t clear = 0xFF000000u;
    // 1 means not zoomed in: VisorQuads gives no quads at this value or below it.
    float zoom = 1.0f;
};
// One instance shared by the commands that write it ("clear", "scope") and the functions that read
// it for the frame (ClearColour, VisorQuads).
Screen& TheScreen() {
    static Screen screen;
    return screen;
}

// The UI's clock once "fakeclock" ran: it moves only by "advance".
uint32_t gFakeNow = 0;
// A plain function, because the timer is given its address and no object to go with it. That is
// why the time sits in a namespace variable.
uint32_t FakeNow() {
    return gFakeNow;
}

// The primary chat window's divider moved by DY.
bool MoveChatDivider(std::istringstream& in, std::string& error) {
    ChatOverlay* chat = ClientChatManager::Instance().GetPrimaryWindow();
    if (chat == nullptr) {
        error = "chatdivider needs the hud page's chat window";
        return false;
    }
    // DY is relative to where the divider stands now and may be negative: with the divider at y
    // 120, a DY of -20 asks for y 100. The x passed on is the current one, so only the height
    // changes.
    int dy = 0;
    UIWidget* divider = chat->GetDivider();
    if (!(in >> dy) || divider == nullptr) {
        error = "chatdivider needs DY and the chat window's divider";
        return false;
    }
    (void)chat->MoveDivider(divider->GetLocation().x, divider->GetLocation().y + dy, false);
    return true;
}

bool ShowCrosshair(HUD& hud, std::istringstream& in, std::string& error) {
    std::string name;
    float fieldOfView = 0.0f;
    float degrees = 0.0f;
    // Written as "not above 0" so that a NaN is refused too; a test for "0 or less" would let it
    // through.
    if (!(in >> name >> fieldOfView >> degrees) || !(fieldOfView > 0.0f)) {
        error = "crosshair needs NAME FOV DEGREES with a field of view above 0";
        return false;
    }
    HUDCrosshair* crosshair = hud.GetCrosshair(InternName(name.c_str()));
    // A crosshair can be found and still have no page to draw on, so both are checked before
    // anything on the HUD is changed.
    if (crosshair == nullptr || crosshair->GetPage() == nullptr) {
        error = "the hud page has no crosshair for " + name;
        return false;
    }
    hud.SetFieldOfView(fieldOfView);
    crosshair->Show();
    crosshair->SetConeOfFire(degrees, 0.0f, 0.0f);
    crosshair->SetAmmoCount(30);
    // Comes last, when the field of view, the cone of fire and the ammunition count are all in
    // place.
    crosshair->Layout();
    return true;
}

// Builds a page from the arguments, puts it on the hud page and then attaches a HUDWindow to it. A
// failure at either of the last two steps returns before the window reaches the list.
bool AddHudWindow(KorvaneUI& ui, std::istringstream& in, std::string& error) {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    std::string colour;
    if (!(in >> name >> x >> y >> w >> h >> colour) || colour.size() != 6) {
        error = "hudwindow needs NAME X Y W H RRGGBB";
        return false;
    }
    UIPage* hud = HudPage(ui);
    if (hud == nullptr) {
        error = "the markup has no hud page";
        return false;
    }
    // The page gets its name, rectangle and look before it joins the hud page. The colour is
    // passed as a property text, so 336699 becomes "#336699".
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    page->SetName(name);
    page->SetLocation(UIPoint(x, y));
    page->SetSize(UIPoint(w, h));
    (void)page->SetProperty("BackgroundColor", ToWideString("#" + colour));
    (void)page->SetProperty("BackgroundOpacity", u"1");
    (void)page->SetProperty("movable", u"true");
    if (!hud->AddChild(page.Get())) {
        error = "the hud page refused " + name;
        return false;
    }
    auto window = std::make_unique<HUDWindow>();
    if (!window->AttachWidget(page.Get())) {
        error = "the window could not attach to " + name;
        return false;
    }
    (void)window->SetVisible(true);
    // Moved into the lasting list because a window held only by this function would be destroyed
    // on return, while its page is still on the hud page.
    Windows().push_back(std::move(window));
    return true;
}

// The sample training mission in the HUD's status window, with that many
// objectives.
bool ShowMission(HUD& hud, std::istringstream& in, std::string& error) {
    int objectives = 0;
    // Zero is allowed and gives the mission with its welcome message and no objectives.
    if (!(in >> objectives) || objectives < 0) {
        error = "mission needs a number of objectives";
        return false;
    }
    auto* status = hud.GetWindowAs<MissionStatus>(HUDRole::kMissionStatus);
    if (status == nullptr || status->GetWidget() == nullptr) {
        error = "the hud page has no MissionStatus";
        return false;
    }
    status->SetMission(InternName("training_basics"));
    status->ShowStatusMessage("@training_basics_welcome");
    // Each objective gets its own name from the index, and the two sample texts alternate:
    // "mission 3" adds objective0 with the beacon text, objective1 with the zoom text and
    // objective2 with the beacon text again.
    for (int i = 0; i < objectives; ++i) {
        const std::string name = "objective" + std::to_string(i);
        status->AddObjective(InternName(name.c_str()),
                             i % 2 == 0 ? "@training_basics_beacon" : "@training_basics_zoom");
    }
    return true;
}

// The held countdown of a capture flag with that many milliseconds left,
// one tick drawn (the probe has no game session to tick it on).
bool ShowHeldFlag(HUD& hud, std::istringstream& in, std::string& error) {
    uint32_t left = 0;
    auto* window = hud.GetWindowAs<HUDHeldTimedObject>(HUDRole::kCaptureFlagStatus);
    if (!(in >> left) || window == nullptr || window->GetWidget() == nullptr) {
        error = window == nullptr ? "the hud page has no CaptureFlagStatus"
                                  : "heldflag needs milliseconds left";
        return false;
    }
    // A made-up present moment, so the picture doesn't depend on the real clock. The countdown
    // ends at kNow plus the time left and is ticked at kNow: with 65000 given it ends at 1065000
    // and has 65000 to go when it is drawn.
    constexpr uint32_t kNow = 1000000;
    window->ShowCountdownOf(true, kNow + left, HUDHeldTimedObject::Tints(), nullptr,
                            u"Ithran Cryo Facility");
    (void)window->Tick(kNow);
    return true;
}

// The warp queue dialog as a driver or a passenger sees it.
bool ShowWarpQueue(HUD& hud, std::istringstream& in, std::string& error) {
    std::string who;
    auto* dialog = hud.GetWindowAs<WarpQueueDialog>(HUDRole::kWarpQueue);
    if (!(in >> who) || (who != "driver" && who != "passenger") || dialog == nullptr) {
        error = dialog == nullptr ? "the hud page has no WarpQueueDialog"
                                  : "warpqueue needs driver or passenger";
        return false;
    }
    // Any word but the two roles was refused above, so false here can only mean the passenger.
    dialog->Present(u"@Ithran_Cryo", 3, 10, who == "driver");
    return true;
}

// The award progress window over the content's compiled award records (the
// probe has no start-up to read them), showing the pool of an empire.
bool ShowAwardProgress(HUD& hud, std::istringstream& in, std::string& error) {
    int32_t empire = 0;
    // The window is looked up before the arguments are read, so a HUD without it is reported as
    // such even when the empire is wrong as well.
    auto* window = hud.GetWindowAs<HUDAwardProgress>(HUDRole::kAwardProgress);
    if (!(in >> empire) || empire < 0 || empire > 3 || window == nullptr) {
        error = window == nullptr ? "the hud page has no AwardProgress"
                                  : "awardprogress needs an empire 0 to 3";
        return false;
    }
    // The other records the probe reads keep the mode they had.
    const bool loose = AsciiDatabaseReader::IsLooseText();
    // The reader's mode is static and shared with its other users. It is detected for this
    // directory, used while the award records are created and then put back, so the restore has to
    // stay after CreateInstance. The argument checks above return before the mode is touched.
    const std::string& content = DataBaseManager::GetInstance().GetWorkingDirectory();
    (void)AsciiDatabaseReader::DetectLooseText(content);
    (void)AwardPropertyManager::CreateInstance(content);
    AsciiDatabaseReader::SetLooseText(loose);
    // The rows are reset only once the award records have been created, and the pool is chosen
    // after the window has been shown.
    window->ResetRows(true);
    hud.ShowAwardProgress();
    window->SelectEmpirePool(empire);
    return true;
}

// The HUD windows' commands: the HUD on the "hud" page, its escape menu,
// one of its dialogs.
bool RunHudLine(KorvaneUI& ui, const std::string& word, std::istringstream& in,
                std::string& error) {
    // Handled ahead of the lookup below, because this is the one command that must work while
    // there is no HUD yet.
    if (word == "hud") {
        UIPage* page = HudPage(ui);
        if (page == nullptr) {
            error = "the markup has no hud page";
            return false;
        }
        auto hud = std::make_unique<HUD>(ui.Context());
        // SetHUD takes over the ownership and leaves the unique_ptr empty, so the plain pointer is
        // kept for the call that follows. The UI already holds the HUD when the page is attached.
        HUD* made = hud.get();
        ui.SetHUD(std::move(hud));
        made->AttachPage(page);
        // The HUD hides its page while it binds; the page flow shows a page
        // once its module is attached.
        page->SetVisible(true);
        return true;
    }
    // Null both when the UI has no HUD and when it holds one of another type; either way the
    // command stops here.
    HUD* hud = dynamic_cast<HUD*>(ui.GetHUD());
    if (hud == nullptr) {
        error = word + " needs the hud command first";
        return false;
    }
    if (word == "crosshair") {
        return ShowCrosshair(*hud, in, error);
    }
    if (word == "scope") {
        // Only stores the number. The mask itself comes from VisorQuads when the frame is drawn.
        if (!(in >> TheScreen().zoom)) {
            error = "scope needs a zoom";
            return false;
        }
        return true;
    }
    if (word == "map") {
        int zone = 0, level = 0;
        if (!(in >> zone >> level) || zone < 0 || level < 0 || level > 7) {
            error = "map needs ZONE LEVEL (0..7)";
            return false;
        }
        if (!ui.ToggleOverheadMap(false) || hud->GetOverheadMap() == nullptr) {
            error = "the overhead map did not open";
            return false;
        }
        OverheadMapUI* map = hud->GetOverheadMap();
        // The zone is set first, then the point to centre on and the zoom level within it.
        map->Recenter(static_cast<uint32_t>(zone));
        map->CenterOn(4096.0f, 4096.0f);
        map->SetZoomLevel(level);
        return true;
    }
    if (word == "respawnwait") {
        // The map in the respawn wait: TOTAL ms of countdown, ELAPSED gone.
        uint32_t total = 0, elapsed = 0;
        // ELAPSED may equal TOTAL, which shows the countdown at its very end; a larger value is
        // refused.
        if (!(in >> total >> elapsed) || elapsed > total) {
            error = "respawnwait needs TOTAL ELAPSED (ms, ELAPSED <= TOTAL)";
            return false;
        }
        if (!ui.ToggleOverheadMap(false) || hud->GetOverheadMap() == nullptr ||
            hud->GetOverheadMap()->GetRespawnProgress() == nullptr) {
            error = "the overhead map has no respawn progress window";
            return false;
        }
        OverheadMapUI* map = hud->GetOverheadMap();
        map->ShowRespawnDisplay(Vector3d(4096.0, 4096.0, 0.0), 1, total);
        map->ShowRespawnChoice(1, total);
        // Two updates make time pass without waiting: their moments lie ELAPSED apart. For
        // "respawnwait 10000 4000" they are 1000 and 5000, so 4000 ms of the 10000 are gone.
        map->GetRespawnProgress()->Update(1000);
        map->GetRespawnProgress()->Update(1000 + elapsed);
        return true;
    }
    if (word == "performance") {
        int ping = 0;
        auto* pane = hud->GetWindowAs<HUDPerformance>(HUDRole::kPerformance);
        if (!(in >> ping) || pane == nullptr) {
            error = pane == nullptr ? "the hud page has no Performance pane"
                                    : "performance needs a ping";
            return false;
        }
        (void)pane->SetVisible(true);
        // As the world session reports its second: no traffic, no loss.
        hud->GetSessionReceiver().ShowNetworkStatistics(0, 0, static_cast<uint32_t>(ping), 0.0f);
        return true;
    }
    if (word == "message") {
        std::string key;
        if (!(in >> key)) {
            error = "message needs a key";
            return false;
        }
        hud->ShowLocalizedMessage(key.c_str(), false, false);
        return true;
    }
    if (word == "chatdivider") {
        return MoveChatDivider(in, error);
    }
    if (word == "mission") {
        return ShowMission(*hud, in, error);
    }
    if (word == "heldflag") {
        return ShowHeldFlag(*hud, in, error);
    }
    if (word == "warpqueue") {
        return ShowWarpQueue(*hud, in, error);
    }
    if (word == "activeitems" || word == "vehicleicon" || word == "statusbars" ||
        word == "inventorydrag") {
        return RunActiveItemsLine(*hud, word, in, error);
    }
    // From here on, groups of words belong to other probe modules. Each has a test that says
    // whether a word is its own and a function that runs it, and RunLine uses the same tests to
    // let those words in.
    if (IsIndicatorWord(word)) {
        return RunIndicatorLine(*hud, word, in, error);
    }
    if (IsHudPaneWord(word)) {
        return RunHudPaneLine(*hud, word, in, error);
    }
    if (IsGameModeWord(word)) {
        return RunGameModeLine(*hud, word, in, error);
    }
    if (IsSquadWord(word)) {
        return RunSquadLine(*hud, word, in, error);
    }
    if (IsOutfitWord(word)) {
        return RunOutfitLine(*hud, word, in, error);
    }
    if (word == "radar") {
        return ShowRadar(*hud, in, error);
    }
    if (word == "training") {
        // As the seated player's avatar asks for it.
        hud->GetGameHudHost().Windows().ShowTrainingSelect(true);
        return true;
    }
    if (word == "character") {
        // Opened by its key, then a battle rank progress on its bars.
        float fraction = 0.0f;
        auto* character = hud->GetWindowAs<CharacterInfoOverlay>(HUDRole::kCharacterPane);
        if (!(in >> fraction) || character == nullptr) {
            error = character == nullptr ? "the hud page has no CharacterPane"
                                         : "character needs a progress";
            return false;
        }
        // The pane is opened before the progress is set, so the bars are filled on an open window.
        hud->ShowCharacterPane(false);
        character->ShowBattleProgress(fraction);
        return true;
    }
    if (word == "awardprogress") {
        return ShowAwardProgress(*hud, in, error);
    }
    if (word == "escape") {
        if (hud->GetEscapeMenu() == nullptr) {
            error = "the hud page has no EscapeMenu";
            return false;
        }
        (void)hud->GetEscapeMenu()->SetVisible(true);
        return true;
    }
    // What is left here is "huddialog", since every other word RunLine passes on has returned
    // above. A word added to RunLine's list without a branch in this function would end up here
    // and be read as a dialog kind.
    std::string kind;
    if (!(in >> kind) || (kind != "ok" && kind != "okcancel")) {
        error = "huddialog needs ok or okcancel";
        return false;
    }
    HUDDialog* dialog = hud->CreateDialog(kind == "okcancel");
    if (dialog == nullptr) {
        error = "the hud page has no dialog template";
        return false;
    }
    (void)dialog->SetVisible(true);
    return true;
}

}  // namespace

// Reads the command word, then the arguments from the same stream. Most branches fall through to
// the final return on success, while those that hand over to another function return its result
// directly.
bool RunLine(KorvaneUI& ui, const std::string& line, std::string& error) {
    std::istringstream in(line);
    std::string word;
    // A blank line gives no word at all, so the index is used only on a word with at least one
    // character. Leading spaces are skipped, which makes an indented '#' line a comment too.
    if (!(in >> word) || word[0] == '#') {
        return true;
    }
    if (word == "show") {
        std::string page;
        if (!(in >> page)) {
            error = "show needs a page name";
            return false;
        }
        ui.ShowPage(page);
    } else if (word == "push") {
        ui.PushPageState();
    } else if (word == "pop") {
        ui.PopPageState();
    } else if (word == "login_failed") {
        ui.OnLoginConnectionFailed();
    } else if (word == "login_ok") {
        ui.OnLoginSucceeded();
    } else if (word == "world_lost") {
        ui.OnWorldDisconnected(false, nullptr);
    } else if (word == "world_lost_to_login") {
        ui.OnWorldDisconnected(true, nullptr);
    } else if (word == "loading") {
        ui.ShowLoading();
    } else if (word == "loading_done") {
        ui.OnLoadingFinished();
    } else if (word == "select_empire") {
        ui.ShowSelectEmpire();
    } else if (word == "window" || word == "weather") {
        std::string name = "Weather";
        // Only "window" takes a name from the line. For "weather" the test stops at its first
        // half, so the next number is still X and the widget keeps the name "Weather".
        if (word == "window" && !(in >> name)) {
            error = "window needs a name";
            return false;
        }
        int x = 0, y = 0, w = 0, h = 0;
        if (!(in >> x >> y >> w >> h)) {
            error = word + " needs X Y W H";
            return false;
        }
        UIPage* hud = HudPage(ui);
        if (hud == nullptr) {
            error = "the markup has no hud page";
            return false;
        }
        // Held by the base type so that both kinds share the naming, placing and adding below.
        UIRef<UIWidget> widget;
        if (word == "window") {
            widget = MakeUIRef<UIPage>();
        } else {
            float ox = 0.0f, oy = 0.0f;
            if (!(in >> ox >> oy)) {
                error = "weather needs the layer's offset";
                return false;
            }
            auto overlay = MakeUIRef<CUIWeatherOverlay>();
            // The overlay gets its rectangle here, ahead of the shared code, so that it already
            // has its size when the cloud layer is added.
            overlay->SetLocation(UIPoint(x, y));
            overlay->SetSize(UIPoint(w, h));
            overlay->AddCloudLayer(ox, oy);
            widget = overlay;
        }
        widget->SetName(name);
        widget->SetLocation(UIPoint(x, y));
        widget->SetSize(UIPoint(w, h));
        widget->SetVisible(true);
        if (!hud->AddChild(widget.Get())) {
            error = "the hud page refused " + name;
            return false;
        }
    } else if (word == "set") {
        std::string path;
        std::string value;
        // The value is the rest of the line after the leading spaces, so it may contain spaces
        // itself: "set a.b Hello world" gives the path "a.b" and the value "Hello world". A line
        // that ends after the path is refused.
        if (!(in >> path) || !std::getline(in >> std::ws, value)) {
            error = "set needs a path and a value";
            return false;
        }
        if (!ui.SetUIProperty(path, value)) {
            error = "no property " + path;
            return false;
        }
    } else if (word == "clear") {
        std::string colour;
        // The digits are checked before the conversion because std::stoul throws on a text it
        // can't read, and in base 16 it would accept a sign or an "0x" prefix.
        if (!(in >> colour) || colour.size() != 6 ||
            colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            error = "clear needs RRGGBB";
            return false;
        }
        // Six hex digits can't reach the top byte, so the alpha stays FF: 336699 becomes
        // 0xFF336699.
        TheScreen().clear = 0xFF000000u | static_cast<uint32_t>(std::stoul(colour, nullptr, 16));
    } else if (word == "fakeclock") {
        // The stopped clock starts from the present time, and does so before it becomes the
        // source. Otherwise the UI would see its time jump back to the old value of gFakeNow.
        gFakeNow = UITimer::GetTime();
        UITimer::SetSource(&FakeNow);
        // The manager's time catches up now, so only "advance" moves it.
        UIManager::GetInstance()->Update();
    } else if (word == "advance") {
        uint32_t milliseconds = 0;
        if (!(in >> milliseconds)) {
            error = "advance needs milliseconds";
            return false;
        }
        // The whole step is made in one go with a single update after it, so "advance 500" is one
        // jump of 500 ms and not a row of small ticks. It needs "fakeclock" first: until then the
        // timer doesn't read this variable, and "fakeclock" overwrites it.
        gFakeNow += milliseconds;
        UIManager::GetInstance()->Update();
    } else if (word == "hud" || word == "escape" || word == "huddialog" || word == "crosshair" ||
               word == "scope" || word == "map" || word == "respawnwait" || word == "performance" ||
               word == "message" || word == "chatdivider" || word == "mission" ||
               word == "heldflag" || word == "warpqueue" || word == "activeitems" ||
               word == "inventorydrag" || word == "vehicleicon" || word == "statusbars" ||
               word == "training" || IsIndicatorWord(word) || word == "radar" ||
               word == "character" || word == "awardprogress" || IsHudPaneWord(word) ||
               IsGameModeWord(word) || IsSquadWord(word) || IsOutfitWord(word)) {
        // The words listed in the condition must match the branches of RunHudLine; one that is
        // missing here ends as an unknown command even if it has a branch there.
        return RunHudLine(ui, word, in, error);
    } else if (word == "terminalrows") {
        return ShowTerminalRows(ui, in, error);
    } else if (word == "containerview") {
        return ShowContainerView(ui, error);
    } else if (word == "bfmview") {
        return ShowBFMView(ui, error);
    } else if (word == "certterminal") {
        return ShowCertificationTerminal(ui, in, error);
    } else if (word == "trade") {
        return ShowTrade(ui, in, error);
    } else if (word == "squadwindow") {
        return ShowSquadWindow(ui, in, error);
    } else if (word == "mouse") {
        int x = 0, y = 0;
        if (!(in >> x >> y)) {
            error = "mouse needs X Y";
            return false;
        }
        ui.SetMousePosition(x, y);
    } else if (word == "dialog") {
        int flags = 0;
        std::string text;
        if (!(in >> flags) || !std::getline(in >> std::ws, text)) {
            error = "dialog needs FLAGS TEXT";
            return false;
        }
        if (!ui.ShowMessageDialog(flags, text.c_str(), nullptr, nullptr, {})) {
            error = "no dialog for flags " + std::to_string(flags);
            return false;
        }
    } else if (word == "options") {
        int page = 0;
        int frontEnd = 0;
        if (!(in >> page >> frontEnd)) {
            error = "options needs PAGE FRONTEND";
            return false;
        }
        // Checked before ShowOptions because the options window is there only when the tool was
        // started for it.
        if (ui.GetVideoUI() == nullptr) {
            error = "options needs the options window (ui_probe --options)";
            return false;
        }
        ui.ShowOptions(page, frontEnd != 0);
    } else if (word == "type") {
        std::string path;
        std::string text;
        // Unlike "set" and "dialog", the text is read as a single word and ends at the first
        // space.
        if (!(in >> path >> text)) {
            error = "type needs a path and a text";
            return false;
        }
        // The cast relies on the lookup asking for the Textbox type; an unknown path gives null
        // and is reported below.
        auto* box = static_cast<UITextbox*>(ui.FindUIObject(path, UITypeId::Textbox));
        if (box == nullptr) {
            error = "no text box " + path;
            return false;
        }
        for (const char c : text) {
            UIMessage message = UIMessage::Make(UIMessage::Character, UIPoint(0, 0));
            // Goes through unsigned char so that a byte above 0x7F isn't sign-extended where char
            // is signed: 0xE9 becomes the key 0x00E9 and not 0xFFE9.
            message.key = static_cast<uint16_t>(static_cast<unsigned char>(c));
            (void)box->ProcessMessage(message);
        }
        // Its caret blinks by the clock: without the focus the picture
        // shows only the text.
        box->SetFocused(false);
    } else if (word == "hudwindow") {
        return AddHudWindow(ui, in, error);
    } else {
        error = "unknown command " + word;
        return false;
    }
    return true;
}

// Stops at the first line that fails; what the lines before it did to the UI stays in place.
bool RunScript(KorvaneUI& ui, const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!RunLine(ui, line, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

// Destroys the window objects while the UI they are attached to still exists. It also takes
// FakeNow away from the timer, which must come before ReleaseObjects sets the stopped time to 0,
// or the UI's clock would jump back.
void ReleaseWindows() {
    ReleaseSquadWindows();
    Windows().clear();
    UITimer::SetSource(nullptr);
}

void ReleaseObjects() {
    ReleaseActiveItemsObjects();
    ReleaseHudPanesObjects();
    ReleaseIndicatorsObjects();
    ReleaseSquadsObjects();
    ReleaseTerminalsObjects();
    ReleaseTradeObjects();
    // Assigning a fresh Screen restores the defaults of the struct, so a field added there is
    // reset here without further work.
    TheScreen() = Screen();
    gFakeNow = 0;
}

uint32_t ClearColour() {
    return TheScreen().clear;
}

std::vector<GunnerVisor::Quad> VisorQuads(KorvaneUI& ui) {
    // Zoomed in, the visor darkens all but the sight's clear circle.
    HUD* hud = dynamic_cast<HUD*>(ui.GetHUD());
    // A zoom of exactly 1 gives no mask, while 1.5 does. Without a HUD or a visor the list is
    // empty too, so the caller can draw the result without a check of its own.
    if (hud == nullptr || hud->GetGunnerVisor() == nullptr || !(TheScreen().zoom > 1.0f)) {
        return {};
    }
    return hud->GetGunnerVisor()->MakeScopeMaskQuads();
}

}  // namespace ui_probe
