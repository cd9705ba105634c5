#include "knclient/ui/KorvaneUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/KeyMapTestSupport.h"
#include "knclient/input/Keyboard.h"
#include "platform/input/ScriptedInputDevices.h"

namespace korvaneuitest_detail {

constexpr uint32_t kKeyL = 38;

// Records what the module asked of its sessions.
class SpySessions : public KorvaneUISessions {
public:
    explicit SpySessions(std::vector<std::string>& log) : log_(log) {}
    ~SpySessions() override { log_.push_back("destroyed"); }
    void Pump(uint32_t milliseconds) override {
        log_.push_back("pump " + std::to_string(milliseconds));
    }
    void UpdateGame(float dt) override {
        log_.push_back("game " + std::to_string(static_cast<int>(dt * 1000.0f + 0.5f)));
    }
    void RaiseAction(int32_t action) override {
        log_.push_back("action " + std::to_string(action));
    }
    bool IsWorldConnected() const override { return false; }

private:
    std::vector<std::string>& log_;
};

// A UI module over scripted input devices and a key-map manager whose
// global set binds L and the second mouse button to "use".
class KorvaneUITest : public ::testing::Test {
protected:
    void SetUp() override {
        InputQueues::Instance().Clear();
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Instance().SetDevices(&devices);
        fixture.WriteFile("user_global_keymap.lst",
                          "km_addbinding \"L\" \"@GA_UseItem\"\n"
                          "km_addbinding \"MouseButton2\" \"@GA_UseItem\"\n");
        (void)fixture.manager().InitializeAll();
        player.sets = {kKeyMapGlobal};
        fixture.manager().SetPlayer(&player);
        // The fixture's host answers the key maps; the module's own is tested
        // apart.
        ui = std::make_unique<KorvaneUI>(1, std::make_unique<SpySessions>(log));
    }
    void TearDown() override {
        ui.reset();
        fixture.manager().SetPlayer(nullptr);
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Instance().SetDevices(nullptr);
        InputQueues::Instance().Clear();
    }
    KeyMapManager& keys() { return fixture.manager(); }

    platform::input::ScriptedInputDevices devices;
    KeyMapFixture fixture;
    FakePlayer player;
    std::unique_ptr<KorvaneUI> ui;
    std::vector<std::string> log;
    // The actions raised, from the log.
    std::vector<int32_t> Actions() const {
        std::vector<int32_t> out;
        for (const std::string& line : log) {
            if (line.rfind("action ", 0) == 0) {
                out.push_back(std::stoi(line.substr(7)));
            }
        }
        return out;
    }
    uint32_t now = 1000;
};

}  // namespace korvaneuitest_detail

using korvaneuitest_detail::kKeyL;
using korvaneuitest_detail::KorvaneUITest;

TEST_F(KorvaneUITest, AFramesKeyReachesTheKeyMapsAndRaisesItsAction) {
    EXPECT_EQ(KorvaneUI::GetInstance(), ui.get());
    EXPECT_EQ(ui->GetMode(), 1);
    devices.PressKey(kKeyL);
    ui->Update(now += 16);
    // The key is dispatched before the sessions are pumped, and the game
    // session runs after them; the first frame has no elapsed time.
    EXPECT_EQ(log, (std::vector<std::string>{"action 33", "pump 1016", "game 0"}));
    EXPECT_TRUE(keys().IsKeyDown(kKeyL));
    EXPECT_EQ(Actions(), std::vector<int32_t>{33});
    devices.ReleaseKey(kKeyL);
    ui->Update(now += 16);
    EXPECT_FALSE(keys().IsKeyDown(kKeyL));
    EXPECT_EQ(Actions().size(), 1u);
    EXPECT_EQ(log.back(), "game 16");
    ui.reset();
    EXPECT_EQ(log.back(), "destroyed");
    EXPECT_EQ(KorvaneUI::GetInstance(), nullptr);
}

TEST_F(KorvaneUITest, CaptureTakesEffectAtTheNextFrameAndReleasesStillArrive) {
    ui->SetKeyboardCapture(true);
    EXPECT_FALSE(ui->IsKeyboardCaptured());
    devices.PressKey(kKeyL);
    ui->Update(now += 16);
    EXPECT_TRUE(ui->IsKeyboardCaptured());
    EXPECT_FALSE(keys().IsKeyDown(kKeyL));
    EXPECT_TRUE(Actions().empty());

    // A key held when the capture began is let go on its release.
    ui->SetKeyboardCapture(false);
    keys().OnKeyDown(kKeyL);
    devices.ReleaseKey(kKeyL);
    ui->Update(now += 16);
    EXPECT_FALSE(keys().IsKeyDown(kKeyL));
}

TEST_F(KorvaneUITest, ButtonsWheelAndControllerPressesBecomeKeyCodes) {
    MouseEvent press;
    press.buttons = 0x2;  // the second button
    EXPECT_TRUE(ui->OnMouse(press));
    EXPECT_TRUE(keys().IsKeyDown(KorvaneUI::kFirstMouseCode + 1));
    EXPECT_EQ(Actions(), std::vector<int32_t>{33});
    // Held: no second action.
    EXPECT_TRUE(ui->OnMouse(press));
    EXPECT_EQ(Actions().size(), 1u);
    EXPECT_TRUE(ui->OnMouse(MouseEvent{}));
    EXPECT_FALSE(keys().IsKeyDown(KorvaneUI::kFirstMouseCode + 1));

    struct Case {
        const char* what;
        JoystickValueRecord record;
        uint32_t code;
    };
    const std::vector<Case> cases = {
        {"button 3", {0, kJoystickButtons, {0x8, 0, 0}}, KorvaneUI::kFirstJoystickButtonCode + 3},
        {"hat 1 right", {0, kJoystickHats, {-1, 9000, -1}}, KorvaneUI::kFirstHatCode + 4 + 1},
        {"hat 0 up", {0, kJoystickHats, {0, -1, -1}}, KorvaneUI::kFirstHatCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ui->OnJoystickValue(c.record));
        EXPECT_TRUE(keys().IsKeyDown(c.code));
    }
    // The hats went back to centre and the button up.
    EXPECT_TRUE(ui->OnJoystickValue({0, kJoystickHats, {-1, -1, -1}}));
    EXPECT_TRUE(ui->OnJoystickValue({0, kJoystickButtons, {0, 0, 0}}));
    for (const Case& c : cases) {
        EXPECT_FALSE(keys().IsKeyDown(c.code)) << c.what;
    }
}

TEST_F(KorvaneUITest, ItsOwnKeyMapHostAnswers) {
    KorvaneUI& host = *ui;
    std::u16string text;
    EXPECT_FALSE(host.LookUpString("@GA_UseItem", text));
    EXPECT_EQ(host.FormatText(u"Key map %s changed:", u"Soldier"), u"Key map Soldier changed:");
    host.QueueHudText("line");
    EXPECT_EQ(host.GetHudTexts(), std::vector<std::string>{"line"});
    host.SetGlobalFlags(KeyMapHost::kFlagArrowKeysTaken);
    EXPECT_TRUE(host.IsGlobalFlagSet(KeyMapHost::kFlagArrowKeysTaken));
    host.ShowMessageDialog("Could not reach a login server.");
    EXPECT_EQ(host.GetLastMessage(), "Could not reach a login server.");
    EXPECT_FALSE(host.IsWorldConnected());
}
