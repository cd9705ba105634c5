// The frame's routing to the free camera, the overhead map, the performance
// window and the key-binding editor, on the sample content's markup and key
// maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CommandParser.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/Keyboard.h"
#include "knclient/ui/KorvaneUI.h"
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
        InputQueues::Instance().Clear();
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Instance().SetDevices(&devices);
        constructAtSetUp = false;
        savedState = ClientSettings::Instance().stateFlags;
        savedOptions = ClientSettings::Instance().optionFlags;
        ClientSettings::Instance().stateFlags = 0;
        ClientSettings::Instance().optionFlags = 0;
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
        InputDeviceSet::Instance().SetDevices(nullptr);
        InputQueues::Instance().Clear();
        ClientSettings::Instance().stateFlags = savedState;
        ClientSettings::Instance().optionFlags = savedOptions;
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
        ui->Update(now += 16);
    }

    // The console the key-map scripts run on.
    CommandParser console;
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
    ASSERT_TRUE(ui->OnKeyDown(kKeyW, 0, 0));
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
    ASSERT_TRUE(ui->OnKeyUp(kKeyW, 0));
    Frame();
    ASSERT_TRUE(ui->OnKeyDown(kKeyD, 0, 0));
    Frame();
    EXPECT_EQ(Lines("camera key"), std::vector<std::string>{"camera key 100"});
    EXPECT_TRUE(KeyMapManager::GetInstance().IsActionActive(5));
    // A flying camera keeps every action from the player.
    sessions->freeCamera = true;
    Frame();
    EXPECT_FALSE(KeyMapManager::GetInstance().IsActionActive(5));
}

TEST_F(KorvaneUIRoutingTest, PanKeysSetAndClearTheOverheadMapsBitsOnTheirEdges) {
    ASSERT_TRUE(ui->OnKeyDown(kKeyUpArrow, 0, 0));
    Frame();
    EXPECT_EQ(Lines("hud pan"), std::vector<std::string>{"hud pan +1 -0"});
    Frame();
    EXPECT_TRUE(Lines("hud pan").empty());
    // A released key still counts for the next frame.
    ASSERT_TRUE(ui->OnKeyUp(kKeyUpArrow, 0));
    Frame();
    EXPECT_TRUE(Lines("hud pan").empty());
    Frame();
    EXPECT_EQ(Lines("hud pan"), std::vector<std::string>{"hud pan +0 -1"});
}

// The map key is an event action of the sample's global key map: pressed on
// the keyboard device, it opens and shuts the map before any avatar is the
// player, and only the module sees it; the game still gets its own keys.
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
    EXPECT_TRUE(sessions->actions.empty());
    tap(kKeyI);
    EXPECT_EQ(sessions->actions, std::vector<int32_t>{inventory});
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
        (void)ui->OnKeyDown(kKeyW, 0, 0);
        (void)ui->OnKeyUp(kKeyW, 0);
        (void)ui->OnMouse(MouseEvent{0x1, 0, 0, 0});
        (void)ui->OnMouse(MouseEvent{0, 0, 0, 0});
        (void)ui->OnJoystickValue(buttons);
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
    (void)ui->OnMouse(MouseEvent{0x1, 0, 0, 0});
    EXPECT_TRUE(KeyMapManager::GetInstance().IsKeyDown(KorvaneUI::kFirstMouseCode));
}
