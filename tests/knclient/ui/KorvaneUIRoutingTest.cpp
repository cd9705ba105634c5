// The frame's routing to the free camera, the overhead map, the performance
// window and the key-binding editor, on the sample content's markup and key
// maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/CommandParser.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/Keyboard.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/support/ScriptedGameClock.h"
#include "knclient/ui/support/UIModuleFixture.h"
#include "platform/input/ScriptedInputDevices.h"
#include "ui/UIPage.h"

namespace uiroutingtest_detail {

constexpr uint32_t kKeyW = 17;
constexpr uint32_t kKeyD = 32;
constexpr uint32_t kKeyUpArrow = 200;
constexpr uint8_t kKeyM = 50;
constexpr uint8_t kKeyI = 23;
constexpr uint8_t kKeyV = 47;
constexpr uint8_t kKeyB = 48;
constexpr uint8_t kKeyPageUp = 201;
constexpr uint8_t kKeyPageDown = 209;
constexpr int32_t kSoldierSet = kKeyMapSoldier;
constexpr int32_t kOverheadSet = kKeyMapOverhead;

class SetsPlayer : public KeyMapPlayer {
public:
    std::vector<int32_t> sets;
    const std::vector<int32_t>& GetActiveKeyMapSets() const override { return sets; }
};

// What the options window's editor was handed.
class RecordingEditor : public KorvaneUIKeyEditor {
public:
    explicit RecordingEditor(uimodule::CallLog& log) : mLog(log) {}
    bool IsWaitingForInput() const override { return waiting; }
    void OnKeyPressed(uint32_t code, uint16_t modifiers) override {
        mLog.push_back("editor down " + std::to_string(code) + " " + std::to_string(modifiers));
    }
    void OnKeyReleased(uint32_t code, uint16_t modifiers) override {
        mLog.push_back("editor up " + std::to_string(code) + " " + std::to_string(modifiers));
    }
    void OnMouseInput(const MouseEvent& event) override {
        mLog.push_back("editor mouse " + std::to_string(event.buttons));
    }
    void OnJoystickInput(const JoystickValueRecord& record) override {
        mLog.push_back("editor joystick " + std::to_string(record.kind));
    }
    bool waiting = false;

private:
    uimodule::CallLog& mLog;
};

class RecordingOptionsWindow : public KorvaneUIWindow {
public:
    explicit RecordingOptionsWindow(uimodule::CallLog& log) : editor(log) {}
    void Attach(UIPage* page) override { mPage = page; }
    void SetVisible(bool on) override { mVisible = on; }
    bool IsVisible() const override { return mVisible; }
    KorvaneUIKeyEditor* GetKeyEditor() override { return &editor; }
    RecordingEditor editor;

private:
    UIPage* mPage = nullptr;
    bool mVisible = false;
};

class KorvaneUIRoutingTest : public uimodule::UIModuleFixture {
protected:
    static constexpr uint32_t kKeyW = uiroutingtest_detail::kKeyW;
    static constexpr uint32_t kKeyD = uiroutingtest_detail::kKeyD;
    static constexpr uint32_t kKeyUpArrow = uiroutingtest_detail::kKeyUpArrow;
    static constexpr uint8_t kKeyM = uiroutingtest_detail::kKeyM;
    static constexpr uint8_t kKeyI = uiroutingtest_detail::kKeyI;
    static constexpr uint8_t kKeyV = uiroutingtest_detail::kKeyV;
    static constexpr uint8_t kKeyB = uiroutingtest_detail::kKeyB;
    static constexpr uint8_t kKeyPageUp = uiroutingtest_detail::kKeyPageUp;
    static constexpr uint8_t kKeyPageDown = uiroutingtest_detail::kKeyPageDown;
    void SetUp() override {
        InputQueues::Get().Clear();
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Get().SetDevices(&devices);
        constructAtSetUp = false;
        savedState = ClientSettings::Get().stateFlags;
        savedOptions = ClientSettings::Get().optionFlags;
        ClientSettings::Get().stateFlags = 0;
        ClientSettings::Get().optionFlags = 0;
        UIModuleFixture::SetUp();
        KorvaneUI::Creators().videoUI = [this](KorvaneUI&) {
            auto window = std::make_unique<RecordingOptionsWindow>(log);
            options = window.get();
            return window;
        };
        ASSERT_TRUE(ui->Construct(false));
        // The game's page: its markup leaves the keys and the mouse to the
        // game.
        ui->PopPageState();
        UIPage* hud = Page("hud");
        ASSERT_NE(hud, nullptr);
        std::string wants;
        ASSERT_TRUE(hud->GetPropertyNarrow("WantsInput", wants));
        ASSERT_EQ(wants, "False");
        // The sample content's default key maps were loaded.
        ASSERT_NE(KeyMapManager::GetInstance().GetKeyMap(kSoldierSet), nullptr);
        ASSERT_NE(KeyMapManager::GetInstance().GetKeyMap(kOverheadSet), nullptr);
        player.sets = {kSoldierSet, kOverheadSet};
        KeyMapManager::GetInstance().SetPlayer(&player);
    }
    void TearDown() override {
        KeyMapManager::GetInstance().SetPlayer(nullptr);
        UIModuleFixture::TearDown();
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Get().SetDevices(nullptr);
        InputQueues::Get().Clear();
        ClientSettings::Get().stateFlags = savedState;
        ClientSettings::Get().optionFlags = savedOptions;
    }
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    void Frame() {
        log.clear();
        clock.Set(now += 16);
        ui->Update();
    }

    // The console the key-map scripts run on.
    CommandParser console;
    ScriptedGameClock clock;
    platform::input::ScriptedInputDevices devices;
    SetsPlayer player;
    RecordingOptionsWindow* options = nullptr;
    uint32_t now = 1000;
    uint32_t savedState = 0;
    uint32_t savedOptions = 0;
};

}  // namespace uiroutingtest_detail

using uiroutingtest_detail::KorvaneUIRoutingTest;

TEST_F(KorvaneUIRoutingTest, HeldMovementKeysAreOfferedToTheFreeCamera) {
    Frame();
    ASSERT_TRUE(ui->IsGameKeyboard());
    EXPECT_TRUE(Lines("camera key").empty());
    ASSERT_TRUE(ui->GetInput().OnKeyDown(kKeyW, 0, 0));
    Frame();
    EXPECT_EQ(Lines("camera key"), std::vector<std::string>{"camera key 328"});
    // Not taken: the player walks.
    EXPECT_TRUE(KeyMapManager::GetInstance().IsActionActive(0));
    // Taken: the key moved the camera, and no action drives the player.
    sessions->cameraTakes = 328;
    Frame();
    EXPECT_FALSE(KeyMapManager::GetInstance().IsActionActive(0));
    // The key stays held: the camera flies on, frame after frame.
    Frame();
    EXPECT_EQ(Lines("camera key"), std::vector<std::string>{"camera key 328"});
    EXPECT_TRUE(KeyMapManager::GetInstance().IsKeyDown(kKeyW));
    sessions->cameraTakes = -1;
    // Strafing right is offered as 'd' on its own.
    // A released key still counts for the next frame.
    ASSERT_TRUE(ui->GetInput().OnKeyUp(kKeyW, 0));
    Frame();
    ASSERT_TRUE(ui->GetInput().OnKeyDown(kKeyD, 0, 0));
    Frame();
    EXPECT_EQ(Lines("camera key"), std::vector<std::string>{"camera key 100"});
    EXPECT_TRUE(KeyMapManager::GetInstance().IsActionActive(5));
    // A flying camera keeps every action from the player.
    sessions->freeCamera = true;
    Frame();
    EXPECT_FALSE(KeyMapManager::GetInstance().IsActionActive(5));
}

TEST_F(KorvaneUIRoutingTest, PanKeysSetAndClearTheOverheadMapsBitsOnTheirEdges) {
    ASSERT_TRUE(ui->GetInput().OnKeyDown(kKeyUpArrow, 0, 0));
    Frame();
    EXPECT_EQ(Lines("hud pan"), std::vector<std::string>{"hud pan +1 -0"});
    Frame();
    EXPECT_TRUE(Lines("hud pan").empty());
    // A released key still counts for the next frame.
    ASSERT_TRUE(ui->GetInput().OnKeyUp(kKeyUpArrow, 0));
    Frame();
    EXPECT_TRUE(Lines("hud pan").empty());
    Frame();
    EXPECT_EQ(Lines("hud pan"), std::vector<std::string>{"hud pan +0 -1"});
}

// The map key is an event action of the sample's global key map: pressed on
// the keyboard device, it opens and shuts the map before any avatar is the
// player; the game hears it too, as it hears every command.
TEST_F(KorvaneUIRoutingTest, TheMapKeyOpensAndShutsTheMapWithoutAnAvatar) {
    KeyMapManager& keys = KeyMapManager::GetInstance();
    keys.SetPlayer(nullptr);
    uiroutingtest_detail::SetsPlayer spectator;
    spectator.sets = {kKeyMapGlobal, kKeyMapGeneral, kKeyMapSoldier};
    keys.SetDefaultPlayer(&spectator);
    ASSERT_NE(hudModule, nullptr);
    int32_t inventory = -1;
    ASSERT_TRUE(FindActionByName("@GA_ToggleInventory", inventory));
    const auto tap = [&](uint8_t code) {
        devices.PressKey(code);
        Frame();
        devices.ReleaseKey(code);
        Frame();
    };
    Frame();
    tap(kKeyM);
    EXPECT_TRUE(hudModule->mapOpen);
    EXPECT_TRUE(ui->IsOverheadMapMode());
    tap(kKeyM);
    EXPECT_FALSE(hudModule->mapOpen);
    EXPECT_FALSE(ui->IsOverheadMapMode());
    int32_t map = -1;
    ASSERT_TRUE(FindActionByName("@GA_ToggleOverheadMap", map));
    EXPECT_EQ(sessions->actions, (std::vector<int32_t>{map, map}));
    tap(kKeyI);
    EXPECT_EQ(sessions->actions, (std::vector<int32_t>{map, map, inventory}));
    EXPECT_FALSE(hudModule->mapOpen);
    keys.SetDefaultPlayer(nullptr);
}

// The vehicle key map's dial and status keys switch the HUD's direction
// dial and damage display, the radar keys step its range, and the game is
// handed the actions as well.
TEST_F(KorvaneUIRoutingTest, TheVehicleKeysToggleTheDialAndTheDamageDisplay) {
    KeyMapManager& keys = KeyMapManager::GetInstance();
    keys.SetPlayer(nullptr);
    uiroutingtest_detail::SetsPlayer driver;
    driver.sets = {kKeyMapGlobal, kKeyMapGeneral, kKeyMapVehicle};
    keys.SetDefaultPlayer(&driver);
    ASSERT_NE(hudModule, nullptr);
    int32_t dial = -1;
    ASSERT_TRUE(FindActionByName("@GA_ToggleVehicleDirectionIndicator", dial));
    Frame();
    for (int press = 1; press <= 2; ++press) {
        devices.PressKey(kKeyV);
        Frame();
        devices.ReleaseKey(kKeyV);
        Frame();
        EXPECT_EQ(hudModule->dialToggles, press);
    }
    EXPECT_EQ(sessions->actions, (std::vector<int32_t>{dial, dial}));
    int32_t status = -1;
    ASSERT_TRUE(FindActionByName("@GA_ToggleVehicleStatus", status));
    devices.PressKey(kKeyB);
    Frame();
    devices.ReleaseKey(kKeyB);
    Frame();
    EXPECT_EQ(hudModule->statusToggles, 1);
    EXPECT_EQ(hudModule->dialToggles, 2);
    EXPECT_EQ(sessions->actions, (std::vector<int32_t>{dial, dial, status}));
    // The global map's radar keys step the radar's range.
    for (const uint8_t key : {kKeyPageUp, kKeyPageUp, kKeyPageDown}) {
        devices.PressKey(key);
        Frame();
        devices.ReleaseKey(key);
        Frame();
    }
    EXPECT_EQ(hudModule->radarSteps, 1);
    EXPECT_EQ(sessions->actions.size(), 6u);
    keys.SetDefaultPlayer(nullptr);
}

TEST_F(KorvaneUIRoutingTest, ThePerformanceWindowGetsTheEnginesFrameRate) {
    sessions->frameRate = 42.0f;
    Frame();
    EXPECT_EQ(Lines("hud fps"), std::vector<std::string>{"hud fps 42"});
}

TEST_F(KorvaneUIRoutingTest, AWaitingKeyEditorTakesInputFirstAndTheControllerAlone) {
    ASSERT_NE(options, nullptr);
    const JoystickValueRecord buttons{0, kJoystickButtons, {1, 0, 0}};
    const auto feed = [&] {
        log.clear();
        (void)ui->GetInput().OnKeyDown(kKeyW, 0, 0);
        (void)ui->GetInput().OnKeyUp(kKeyW, 0);
        (void)ui->GetInput().OnMouse(MouseEvent{0x1, 0, 0, 0});
        (void)ui->GetInput().OnMouse(MouseEvent{0, 0, 0, 0});
        (void)ui->GetInput().OnJoystickValue(buttons);
        return Lines("editor");
    };
    // Not waiting, or waiting behind a hidden window: nothing reaches it.
    EXPECT_TRUE(feed().empty());
    options->editor.waiting = true;
    EXPECT_TRUE(feed().empty());
    options->SetVisible(true);
    const std::vector<std::string> expected = {"editor down 17 0", "editor up 17 0",
                                               "editor mouse 1", "editor mouse 0",
                                               "editor joystick 4"};
    EXPECT_EQ(feed(), expected);
    // The key maps still hear the mouse.
    (void)ui->GetInput().OnMouse(MouseEvent{0x1, 0, 0, 0});
    EXPECT_TRUE(KeyMapManager::GetInstance().IsKeyDown(KorvaneUI::kFirstMouseCode));
}

// ---- key commands --------------------------------------------------------

namespace uiroutingtest_detail {

// The help window as the key commands see it: the topics it was shown.
class RecordingHelpWindow : public KorvaneUIWindow {
public:
    void Attach(UIPage*) override {}
    void SetVisible(bool on) override { visible = on; }
    bool IsVisible() const override { return visible; }
    void ShowTopic(const std::string& topic, bool) override {
        topics.push_back(topic);
        visible = true;
    }
    std::vector<std::string> topics;
    bool visible = false;
};

// The sample's key maps with the global, general, soldier and overhead sets
// active, keys pressed and released on the keyboard device.
class KorvaneUIKeyCommandTest : public KorvaneUIRoutingTest {
protected:
    void SetUp() override {
        KorvaneUIRoutingTest::SetUp();
        player.sets = {kKeyMapGlobal, kKeyMapGeneral, kKeyMapSoldier, kKeyMapOverhead};
        ASSERT_NE(hudModule, nullptr);
        Frame();
    }
    void Tap(uint8_t code) {
        devices.PressKey(code);
        Frame();
        devices.ReleaseKey(code);
        Frame();
    }
    static int32_t Action(const char* name) {
        int32_t action = -1;
        EXPECT_TRUE(FindActionByName(name, action)) << name;
        return action;
    }
    // Key codes of the sample's bindings.
    static constexpr uint8_t kEscape = 1, kKey8 = 9, kKey9 = 10, kEnter = 28, kF1 = 59, kF7 = 65,
                             kF9 = 67, kHome = 199, kKeyT = 20, kKeyC = 46, kEqual = 13, kTab = 15;
};

}  // namespace uiroutingtest_detail

using uiroutingtest_detail::KorvaneUIKeyCommandTest;

// The commands are known by their numbers in the key maps' vocabulary.
TEST_F(KorvaneUIKeyCommandTest, TheCommandNumbersAreThoseOfTheVocabulary) {
    const struct {
        const char* name;
        int32_t action;
    } rows[] = {
        {"@GA_UseQuickslot1", 39},
        {"@GA_UseQuickslot10", 48},
        {"@GA_UseQuickslotBank1", 49},
        {"@GA_ClearHUD", 59},
        {"@GA_OpenChat", 60},
        {"@GA_StatusWindowPgDn", 66},
        {"@GA_OpenVoiceMacros", 72},
        {"@GA_ToggleHelpPage", 73},
        {"@GA_RadarIncrease", 77},
        {"@GA_ToggleInventory", 80},
        {"@GA_ToggleThirdPersonCamera", 92},
        {"@GA_ToggleOverheadMap", 95},
        {"@GA_Screenshot", 103},
        {"@GA_ToggleHelp", 131},
        {"@GA_ZoomIn", 132},
        {"@GA_ToggleBattleplans", 137},
        {"@GA_ToggleTactical", 153},
        {"@GA_Profile_Reset", 170},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Action(row.name), row.action) << row.name;
    }
}

// Quick slots 1 to 8 are used here and handed on; 9 and 10 only reach the
// game, once.
TEST_F(KorvaneUIKeyCommandTest, OnlyTheFirstEightQuickSlotKeysUseASlot) {
    Tap(kKey9);
    EXPECT_TRUE(sessions->quickslots.empty());
    EXPECT_EQ(sessions->actions, std::vector<int32_t>{Action("@GA_UseQuickslot9")});
    Tap(kKey8);
    EXPECT_EQ(sessions->quickslots, std::vector<int32_t>{7});
    EXPECT_EQ(sessions->actions,
              (std::vector<int32_t>{Action("@GA_UseQuickslot9"), Action("@GA_UseQuickslot8")}));
}

// While the avatar charges a module or imprints, the window toggles wait;
// the chat window and the game's hand-off do not.
TEST_F(KorvaneUIKeyCommandTest, ABusyAvatarKeepsTheWindowTogglesButNotTheChatWindow) {
    sessions->busy = true;
    Tap(kKeyI);
    Tap(kKeyM);
    Tap(kKeyC);
    Tap(kHome);
    EXPECT_EQ(hudModule->commands, std::vector<std::string>{"chat window"});
    EXPECT_FALSE(hudModule->mapOpen);
    EXPECT_FALSE(hudModule->characterOpen);
    EXPECT_EQ(sessions->actions.size(), 4u);
    sessions->busy = false;
    hudModule->commands.clear();
    Tap(kKeyI);
    Tap(kKeyI);
    Tap(kKeyC);
    EXPECT_EQ(hudModule->commands, (std::vector<std::string>{"inventory", "close views"}));
    EXPECT_TRUE(hudModule->characterOpen);
    Tap(kKeyC);
    EXPECT_FALSE(hudModule->characterOpen);
}

// Escape: what the game's side handled stops it; a called-off action keeps
// the HUD's escape out but still hides the help window, which otherwise
// goes before the HUD's escape.
TEST_F(KorvaneUIKeyCommandTest, EscapeRunsTheGamesStepsThenTheHelpWindowThenTheHud) {
    using Step = KorvaneUISessions::EscapeStep;
    const struct {
        Step step;
        bool helpShown;
        std::vector<std::string> hud;
    } rows[] = {
        {Step::kHandled, false, {}},         {Step::kNotHandled, false, {"escape"}},
        {Step::kActionCancelled, false, {}}, {Step::kNotHandled, true, {}},
        {Step::kActionCancelled, true, {}},
    };
    auto help = std::make_unique<uiroutingtest_detail::RecordingHelpWindow>();
    uiroutingtest_detail::RecordingHelpWindow* window = help.get();
    KorvaneUI::Creators().helpPage = [&help](KorvaneUI&) { return std::move(help); };
    ui->ShowHelpTopic("HUDView");
    ASSERT_TRUE(ui->IsHelpVisible());
    const int32_t clear = Action("@GA_ClearHUD");
    for (const auto& row : rows) {
        hudModule->commands.clear();
        sessions->actions.clear();
        sessions->escapeStep = row.step;
        window->visible = row.helpShown;
        Tap(kEscape);
        EXPECT_EQ(hudModule->commands, row.hud);
        EXPECT_FALSE(window->visible);
        EXPECT_EQ(sessions->actions, std::vector<int32_t>{clear});
    }
}

// The help key shows the map's topic in map mode and the HUD's otherwise,
// and hides a shown help window; the cursor is freed for it.
TEST_F(KorvaneUIKeyCommandTest, TheHelpKeyPicksTheTopicByTheMapMode) {
    auto help = std::make_unique<uiroutingtest_detail::RecordingHelpWindow>();
    uiroutingtest_detail::RecordingHelpWindow* window = help.get();
    KorvaneUI::Creators().helpPage = [&help](KorvaneUI&) { return std::move(help); };
    Tap(kF1);
    ASSERT_EQ(window->topics, std::vector<std::string>{"HUDView"});
    EXPECT_TRUE(hudModule->cursorShown);
    Tap(kF1);
    EXPECT_FALSE(window->visible);
    Tap(kKeyM);
    ASSERT_TRUE(ui->IsOverheadMapMode());
    Tap(kF1);
    EXPECT_EQ(window->topics, (std::vector<std::string>{"HUDView", "MapView"}));
    // Not while the avatar is busy.
    window->visible = false;
    sessions->busy = true;
    Tap(kF1);
    EXPECT_EQ(window->topics.size(), 2u);
}

// The map window's keys reach it by their names; the map's own set carries
// them.  The radar stands in for the map while it is shut.
TEST_F(KorvaneUIKeyCommandTest, TheMapKeysReachTheMapWindowByName) {
    Tap(kKeyM);
    EXPECT_FALSE(hudModule->radarShown);
    Tap(kEqual);
    Tap(kF7);
    EXPECT_EQ(hudModule->commands,
              (std::vector<std::string>{"map @GA_ZoomIn", "map @GA_ToggleBattleplans"}));
    Tap(kKeyM);
    EXPECT_TRUE(hudModule->radarShown);
}

// The third-person key: the request becomes the opposite of the camera, an
// implant that spoils the outside view is switched off, a lock keeps first
// person, a busy avatar forces third person.
TEST_F(KorvaneUIKeyCommandTest, TheThirdPersonKeyFollowsTheRequestTheLockAndTheAvatar) {
    Tap(kKeyT);
    EXPECT_TRUE(sessions->thirdPerson);
    EXPECT_EQ(sessions->implantsOff, 1);
    Tap(kKeyT);
    EXPECT_FALSE(sessions->thirdPerson);
    EXPECT_EQ(sessions->implantsOff, 1);
    ui->SetThirdPersonLock(true);
    Tap(kKeyT);
    EXPECT_TRUE(ui->IsThirdPersonRequested());
    EXPECT_FALSE(sessions->thirdPerson);
    sessions->busy = true;
    ui->UpdateCameraMode();
    EXPECT_TRUE(sessions->thirdPerson);
    // Not allowed: the key does nothing.
    sessions->busy = false;
    ui->SetThirdPersonLock(false);
    ui->SetThirdPersonAllowed(false);
    ui->SetThirdPersonView(false);
    Tap(kKeyT);
    EXPECT_FALSE(sessions->thirdPerson);
    EXPECT_EQ(sessions->actions.size(), 4u);
}

// The performance key flips the window; mouse look frees or takes the cursor;
// the chat key opens the chat input.
TEST_F(KorvaneUIKeyCommandTest, ThePlainTogglesAndTheChatKey) {
    Tap(kF9);
    EXPECT_TRUE(hudModule->performanceShown);
    Tap(kF9);
    EXPECT_FALSE(hudModule->performanceShown);
    Tap(kTab);
    EXPECT_TRUE(hudModule->cursorShown);
    Tap(kTab);
    EXPECT_FALSE(hudModule->cursorShown);
    Tap(kEnter);
    EXPECT_EQ(hudModule->commands, std::vector<std::string>{"chat input 0"});
}
