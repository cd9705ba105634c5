/*
 * Drives a KorvaneUI module with scripted keys, mouse events, controller records and clock
 * readings, and checks the key codes, actions, session calls, pages and input modes that result.
 * The base fixture gives the module a session spy that writes to a shared log, and its Frame
 * helper sets the clock and runs one Update. The derived fixture adds a small page tree and clears
 * the client's state and option flags, so that tests can watch who owns mouse and keyboard. Input
 * queues, devices, the UI manager and the settings are process-wide, so set-up and tear-down put
 * them back in a fixed order. Tests either queue device input and run a frame, or call the
 * module's input handlers directly, which act at once.
 */
#include "knclient/ui/KorvaneUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/Services.h"
#include "core/text/TextConversion.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/KeyMapTestSupport.h"
#include "knclient/input/Keyboard.h"
#include "knclient/ui/LinkDeadPage.h"
#include "knclient/ui/support/ScriptedGameClock.h"
#include "platform/device/AppWindow.h"
#include "platform/input/ScriptedInputDevices.h"
#include "ui/UIInputMethod.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace korvaneuitest_detail {

// The scripted keyboard and the key maps share this code; the binding file names the same key by
// its letter.
constexpr uint32_t kKeyL = 38;

// Records what the module asked of its sessions.
class SpySessions : public KorvaneUISessions {
public:
    // The log is held by reference and the destructor writes to it, so the list must outlive the
    // module that owns this object.
    explicit SpySessions(std::vector<std::string>& log) : log_(log) {}
    ~SpySessions() override { log_.push_back("destroyed"); }
    void Pump(uint32_t milliseconds) override {
        // Steps with a value worth comparing go to the log, while the bare order of steps goes to
        // the optional list. Exact log comparisons therefore stay short.
        log_.push_back("pump " + std::to_string(milliseconds));
        Order("pump");
    }
    // Leaves the log alone, because tests compare the whole log of a frame. The sample is taken at
    // the moment the game would read the action, once per call.
    void ProcessKeyMap(KeyMapManager& keys) override {
        Order("keys");
        fireActive.push_back(keys.IsActionActive(kFireAction));
    }
    // Whether the fire action was active, frame by frame, as the game read it.
    static constexpr int32_t kFireAction = 7;
    std::vector<bool> fireActive;
    void UpdateGame(float dt) override {
        // Adding a half before the cast rounds to the nearest millisecond, so a float step
        // slightly under 0.016 still logs as "game 16" and not 15.
        log_.push_back("game " + std::to_string(static_cast<int>(dt * 1000.0f + 0.5f)));
        Order("game");
    }
    void UpdateWeather(float) override { Order("weather"); }
    // The frame's session steps in their order, when a test asks.
    std::vector<std::string>* order = nullptr;
    void RaiseAction(int32_t action) override {
        // Actions() finds these lines by the "action " prefix and parses the number after it, so
        // the two must change together.
        log_.push_back("action " + std::to_string(action));
    }
    bool IsWorldConnected() const override { return connected; }
    // The text is narrowed so that a sent message can be compared as one plain line, for instance
    // "chat 46 40 80" for type 46 and the text "40 80".
    void SendChat(uint32_t chatType, const std::u16string& text) override {
        std::string narrow;
        (void)ToNarrowString(text, narrow);
        log_.push_back("chat " + std::to_string(chatType) + " " + narrow);
    }
    bool IsLinkDead() const override { return linkDead; }
    // False at the start, so a test of anything that needs a world connection has to switch it on
    // first.
    bool connected = false;
    void SendGenericAction29() override { log_.push_back("generic 29"); }
    void SendGenericAction30() override { log_.push_back("generic 30"); }
    bool linkDead = false;
    // A game without a world server: loading ends without one.
    bool IsOfflineGame() const override { return true; }
    ControlState GetControlState() const override { return control; }
    // Keeps every call and not just the last, so a test can tell a mode applied once from one
    // applied repeatedly.
    void ApplyJoystickMode(int32_t mode) override { joystickModes.push_back(mode); }
    ControlState control;
    std::vector<int32_t> joystickModes;

private:
    // Does nothing until a test points order at its own list. The destructor does not come through
    // here, so that list may go out of scope before the module does.
    void Order(const char* step) {
        if (order != nullptr) {
            order->push_back(step);
        }
    }
    std::vector<std::string>& log_;
};

// A UI module over scripted input devices and a key-map manager whose
// global set binds L and the second mouse button to "use".
class KorvaneUITest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queues and the keyboard instance are shared by the whole process, so whatever an
        // earlier test left in them goes before the scripted devices are put in place.
        InputQueues::Get().Clear();
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Get().SetDevices(&devices);
        // One controller of four buttons and two hats: its keys are 265 to
        // 268 and the hats' 285 to 292.
        platform::input::JoystickCaps caps;
        caps.buttonCount = 4;
        caps.hatCount = 2;
        (void)devices.AddJoystick(caps);
        // Dropped after the controller was added, so no joystick instance from before it stays in
        // use.
        DirectInputJoystick::DestroyInstance();
        // Written before InitializeAll so that the manager finds it. Two inputs share each action:
        // the tests see "@GA_UseItem" as action 33 and "@GA_WeaponFire" as kFireAction, 7.
        fixture.WriteFile("user_global_keymap.lst",
                          "km_addbinding \"L\" \"@GA_UseItem\"\n"
                          "km_addbinding \"MouseButton2\" \"@GA_UseItem\"\n"
                          "km_addbinding \"MouseButton1\" \"@GA_WeaponFire\"\n"
                          "km_addbinding \"K\" \"@GA_WeaponFire\"\n");
        (void)fixture.manager().InitializeAll();
        player.sets = {kKeyMapGlobal};
        fixture.manager().SetPlayer(&player);
        // The fixture's host answers the key maps; the module's own is tested
        // apart.
        auto sessions = std::make_unique<SpySessions>(log);
        // Taken before the move, because the module owns the sessions afterwards. The pointer is
        // good only until ui is reset.
        spy = sessions.get();
        // The first argument comes back from GetMode(), which the first test checks.
        ui = std::make_unique<KorvaneUI>(1, std::move(sessions));
    }
    void TearDown() override {
        // Reset here and not left to the fixture's destructor: log is declared after ui and would
        // be destroyed first, while the spy still writes "destroyed" to it.
        ui.reset();
        DirectInputJoystick::DestroyInstance();
        // The player is a member of this fixture, so the manager must let go of it before the
        // fixture ends. The same holds for the scripted devices below.
        fixture.manager().SetPlayer(nullptr);
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Get().SetDevices(nullptr);
        InputQueues::Get().Clear();
    }
    KeyMapManager& keys() { return fixture.manager(); }
    // A frame with the game clock at `milliseconds`.
    void Frame(uint32_t milliseconds) {
        // The clock has to be set before Update, which takes both the pump time and the elapsed
        // time from it.
        clock.Set(milliseconds);
        ui->Update();
    }

    ScriptedGameClock clock;
    platform::input::ScriptedInputDevices devices;
    KeyMapFixture fixture;
    FakePlayer player;
    std::unique_ptr<KorvaneUI> ui;
    SpySessions* spy = nullptr;
    std::vector<std::string> log;
    // The actions raised, from the log.
    std::vector<int32_t> Actions() const {
        std::vector<int32_t> out;
        for (const std::string& line : log) {
            // With a start position of 0, rfind matches only at the front, so this is a prefix
            // test. The prefix is 7 characters long, so "action 33" yields 33.
            if (line.rfind("action ", 0) == 0) {
                out.push_back(std::stoi(line.substr(7)));
            }
        }
        return out;
    }
    // Tests advance it with += inside the call, so the first usual frame is at 1016 and the clock
    // never runs backwards.
    uint32_t now = 1000;
};

// Records what the module asked of the HUD.
class RecordingHud : public KorvaneUIHud {
public:
    // The list belongs to the test's body, which ends before TearDown destroys the module and its
    // HUD. This class therefore writes from its three calls only and has no logging destructor.
    explicit RecordingHud(std::vector<std::string>& calls) : calls_(calls) {}
    void PrintChatLine(const std::string& text) override { calls_.push_back("chat " + text); }
    void RefreshKeyLabels() override { calls_.push_back("keys"); }
    void Refresh(int32_t width, int32_t height) override {
        calls_.push_back("refresh " + std::to_string(width) + "x" + std::to_string(height));
    }

private:
    std::vector<std::string>& calls_;
};

}  // namespace korvaneuitest_detail

using korvaneuitest_detail::RecordingHud;

using korvaneuitest_detail::kKeyL;
using korvaneuitest_detail::KorvaneUITest;

TEST_F(KorvaneUITest, AFramesKeyReachesTheKeyMapsAndRaisesItsAction) {
    EXPECT_EQ(KorvaneUI::GetInstance(), ui.get());
    EXPECT_EQ(ui->GetMode(), 1);
    // The press waits in the scripted device until the next Update picks it up.
    devices.PressKey(kKeyL);
    Frame(now += 16);
    // The key is dispatched before the sessions are pumped, and the game
    // session runs after them; the first frame has no elapsed time.
    EXPECT_EQ(log, (std::vector<std::string>{"action 33", "pump 1016", "game 0"}));
    EXPECT_TRUE(keys().IsKeyDown(kKeyL));
    EXPECT_EQ(Actions(), std::vector<int32_t>{33});
    devices.ReleaseKey(kKeyL);
    Frame(now += 16);
    EXPECT_FALSE(keys().IsKeyDown(kKeyL));
    // Letting go raises nothing: still the one action from the press.
    EXPECT_EQ(Actions().size(), 1u);
    // The elapsed time is the difference of the two clock readings, 1032 - 1016.
    EXPECT_EQ(log.back(), "game 16");
    // Destroying the module also destroys its sessions and clears the instance pointer. TearDown's
    // own reset then finds an empty pointer, which is harmless.
    ui.reset();
    EXPECT_EQ(log.back(), "destroyed");
    EXPECT_EQ(KorvaneUI::GetInstance(), nullptr);
}

TEST_F(KorvaneUITest, CaptureTakesEffectAtTheNextFrameAndReleasesStillArrive) {
    ui->SetKeyboardCapture(true);
    // The setter only files a request; the state that input is checked against changes inside the
    // next Update.
    EXPECT_FALSE(ui->IsKeyboardCaptured());
    devices.PressKey(kKeyL);
    Frame(now += 16);
    EXPECT_TRUE(ui->IsKeyboardCaptured());
    // That frame applies the capture before it hands out keys, so a press queued ahead of it is
    // already withheld from the key maps.
    EXPECT_FALSE(keys().IsKeyDown(kKeyL));
    EXPECT_TRUE(Actions().empty());

    // A key held when the capture began is let go on its release.
    ui->SetKeyboardCapture(false);
    // Put down in the key maps directly, past the module, because a press made under capture would
    // not have got there, as shown above.
    keys().OnKeyDown(kKeyL);
    devices.ReleaseKey(kKeyL);
    Frame(now += 16);
    EXPECT_FALSE(keys().IsKeyDown(kKeyL));
}

TEST_F(KorvaneUITest, ButtonsWheelAndControllerPressesBecomeKeyCodes) {
    MouseEvent press;
    press.buttons = 0x2;  // the second button
    EXPECT_TRUE(ui->GetInput().OnMouse(press));
    // A button's key code is the first mouse code plus its bit number: 0x2 is bit 1, hence + 1.
    EXPECT_TRUE(keys().IsKeyDown(KorvaneUI::kFirstMouseCode + 1));
    EXPECT_EQ(Actions(), std::vector<int32_t>{33});
    // Held: no second action.
    EXPECT_TRUE(ui->GetInput().OnMouse(press));
    // An event carries the state of all buttons and not a change, so the module compares it with
    // the previous one and acts on differences only.
    EXPECT_EQ(Actions().size(), 1u);
    // An event with no button bits set is what releases the button.
    EXPECT_TRUE(ui->GetInput().OnMouse(MouseEvent{}));
    EXPECT_FALSE(keys().IsKeyDown(KorvaneUI::kFirstMouseCode + 1));

    struct Case {
        const char* what;
        JoystickValueRecord record;
        uint32_t code;
    };
    // Each record carries the full state of its kind. Buttons are a bit mask, so 0x8 is bit 3 and
    // gives + 3. Each hat takes four codes, so right (direction 1) on hat 1 is 4 + 1. A hat value
    // of 0 means up, while -1 means centred.
    const std::vector<Case> cases = {
        {"button 3", {0, kJoystickButtons, {0x8, 0, 0}}, KorvaneUI::kFirstJoystickButtonCode + 3},
        {"hat 1 right", {0, kJoystickHats, {-1, 9000, -1}}, KorvaneUI::kFirstHatCode + 4 + 1},
        {"hat 0 up", {0, kJoystickHats, {0, -1, -1}}, KorvaneUI::kFirstHatCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ui->GetInput().OnJoystickValue(c.record));
        // Checked straight after its own record, because the next one may undo it: the "hat 0 up"
        // record also reports hat 1 as centred and so releases "hat 1 right".
        EXPECT_TRUE(keys().IsKeyDown(c.code));
    }
    // The device heard of each event first: it holds what the events said,
    // though its own controller was never moved.
    ASSERT_NE(DirectInputJoystick::PeekInstance(), nullptr);
    EXPECT_TRUE(DirectInputJoystick::PeekInstance()->IsButtonDown(3));
    EXPECT_EQ(DirectInputJoystick::PeekInstance()->GetHat(0), 0u);
    // The hats went back to centre and the button up.
    EXPECT_TRUE(ui->GetInput().OnJoystickValue({0, kJoystickHats, {-1, -1, -1}}));
    EXPECT_TRUE(ui->GetInput().OnJoystickValue({0, kJoystickButtons, {0, 0, 0}}));
    for (const Case& c : cases) {
        EXPECT_FALSE(keys().IsKeyDown(c.code)) << c.what;
    }
}

TEST_F(KorvaneUITest, ItsOwnKeyMapHostAnswers) {
    KorvaneUI& host = *ui;
    std::u16string text;
    // A name with no text to be found is reported by the return value.
    EXPECT_FALSE(host.LookUpString("@GA_UseItem", text));
    EXPECT_EQ(host.FormatText(u"Key map %s changed:", u"Soldier"), u"Key map Soldier changed:");
    host.QueueHudText("line");
    EXPECT_EQ(host.GetHudTexts(), std::vector<std::string>{"line"});
    host.SetGlobalFlags(KeyMapHost::kFlagArrowKeysTaken);
    EXPECT_TRUE(host.IsGlobalFlagSet(KeyMapHost::kFlagArrowKeysTaken));
    host.ShowMessageDialog("Could not reach a login server.");
    EXPECT_EQ(host.GetLastMessage(), "Could not reach a login server.");
    // The answer comes from the sessions, whose spy starts out disconnected.
    EXPECT_FALSE(host.IsWorldConnected());
}

TEST_F(KorvaneUITest, QueuedHudTextsAreHandedToTheHudWhenLoadingEnds) {
    std::vector<std::string> hud;
    ui->QueueHudText("first");
    ui->RefreshKeyLabels();  // nothing to refresh yet
    ui->OnLoadingFinished();
    // With no HUD to print on, the end of a load keeps the queue instead of dropping it.
    EXPECT_EQ(ui->GetHudTexts(), std::vector<std::string>{"first"});

    ui->SetHUD(std::make_unique<RecordingHud>(hud));
    ui->QueueHudText("second");
    // Frames alone print nothing: the texts wait for the end of a load.
    Frame(now += 16);
    EXPECT_TRUE(hud.empty());
    ui->OnLoadingFinished();
    // The text from before the HUD existed is printed too, in the order of queueing.
    EXPECT_EQ(hud, (std::vector<std::string>{"chat first", "chat second"}));
    EXPECT_TRUE(ui->GetHudTexts().empty());
    ui->OnLoadingFinished();
    // Printing emptied the queue, so a second end of load repeats nothing.
    EXPECT_EQ(hud.size(), 2u);
    ui->RefreshKeyLabels();
    EXPECT_EQ(hud.back(), "keys");
}

// The end of a load re-evaluates the control mode: the player arrived in
// the pilot's seat of an aircraft takes the flight vehicle's joystick set.
TEST_F(KorvaneUITest, LoadingEndsWithTheControlModeOfWhereThePlayerArrived) {
    using S = KorvaneUISessions::ControlState;
    spy->control = S{true, false, true, true, false, S::kFlightVehicleType};
    // Makes sure the mode really changes below; starting out in mode 2 would let the test pass
    // without any re-evaluation.
    ASSERT_NE(ui->GetControlMode(), 2);
    ui->OnLoadingFinished();
    EXPECT_EQ(ui->GetControlMode(), 2);
    EXPECT_EQ(spy->joystickModes, std::vector<int32_t>{2});
}

TEST_F(KorvaneUITest, DeviceRestoreFitsTheRootPageToTheScreen) {
    std::vector<std::string> hud;
    ui->SetHUD(std::make_unique<RecordingHud>(hud));
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    ui->AttachPage(root.Get());
    EXPECT_EQ(UIManager::GetInstance()->GetRootPage(), root.Get());

    // Sizes are cut to whole pixels, not rounded: 1024.9 becomes 1024, where rounding would give
    // 1025.
    ASSERT_TRUE(ui->OnDeviceRestored(1024.9f, 768.2f));
    EXPECT_EQ(root->GetSize(), UIPoint(1024, 768));
    EXPECT_EQ(ui->GetScreenWidth(), 1024);
    EXPECT_EQ(ui->GetScreenHeight(), 768);
    EXPECT_EQ(hud, std::vector<std::string>{"refresh 1024x768"});

    // A size the engine does not know yet, or cannot mean, keeps the fitted one.
    struct Case {
        const char* what;
        float width;
        float height;
    };
    // Each of these must be turned down before the conversion to int. 0.5 would be cut to a width
    // of 0, and converting NaN or infinity is undefined in C++. NaN also fails every ordered
    // comparison, so a plain "less than one" check would let it through.
    for (const Case& c : {Case{"no device yet", 0.0f, 0.0f}, Case{"below one", 0.5f, 600.0f},
                          Case{"negative", -800.0f, 600.0f}, Case{"not a number", NAN, 600.0f},
                          Case{"infinite", 800.0f, INFINITY}, Case{"huge", 1e9f, 600.0f}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ui->OnDeviceRestored(c.width, c.height));
        EXPECT_EQ(root->GetSize(), UIPoint(1024, 768));
    }
    // The rejected sizes did not refresh the HUD either; the one entry is from the first restore.
    EXPECT_EQ(hud.size(), 1u);

    ASSERT_TRUE(ui->OnDeviceRestored(800.0f, 600.0f));
    EXPECT_EQ(root->GetSize(), UIPoint(800, 600));
    // Detached while the local reference still holds the page, so the shared manager is not left
    // with a root page from this test.
    ui->DetachPage();
    EXPECT_EQ(UIManager::GetInstance()->GetRootPage(), nullptr);
}

TEST_F(KorvaneUITest, TheMessageFilterPassesEverythingAndALostFocusLetsGoOfHeldKeys) {
    using platform::device::WindowEvent;
    using platform::device::WindowEventKind;
    devices.PressKey(kKeyL);
    Frame(now += 16);
    MouseEvent held;
    held.buttons = 0x2;
    EXPECT_TRUE(ui->GetInput().OnMouse(held));
    // Together with the key and the mouse button this gives one held input from each kind of
    // device, and the loss of focus has to release all three.
    EXPECT_TRUE(ui->GetInput().OnJoystickValue({0, kJoystickButtons, {0x1, 0, 0}}));
    ASSERT_TRUE(keys().IsKeyDown(kKeyL));
    ASSERT_TRUE(keys().IsKeyDown(KorvaneUI::kFirstMouseCode + 1));

    for (const WindowEventKind kind :
         {WindowEventKind::kInput, WindowEventKind::kResizeEnd, WindowEventKind::kFocusGained}) {
        // True means the message is passed on; none of these kinds disturbs the held keys.
        EXPECT_TRUE(ui->HandleWindowMessage(WindowEvent{kind, 0, 0}));
    }
    EXPECT_TRUE(keys().IsKeyDown(kKeyL));

    EXPECT_TRUE(ui->HandleWindowMessage(WindowEvent{WindowEventKind::kFocusLost, 0, 0}));
    for (const uint32_t code :
         {kKeyL, KorvaneUI::kFirstMouseCode + 1, KorvaneUI::kFirstJoystickButtonCode}) {
        EXPECT_FALSE(keys().IsKeyDown(code)) << code;
    }
    // The button still held when the focus is back goes down again, and
    // raises its action once more.
    const size_t actions = Actions().size();
    // The loss of focus also made the module forget the last button state. Otherwise this
    // identical event would show no difference and the button would stay up.
    EXPECT_TRUE(ui->GetInput().OnMouse(held));
    EXPECT_TRUE(keys().IsKeyDown(KorvaneUI::kFirstMouseCode + 1));
    EXPECT_EQ(Actions().size(), actions + 1);

    EXPECT_TRUE(ui->HandleWindowMessage(WindowEvent{WindowEventKind::kMouseMove, 300, 200}));
    EXPECT_EQ(UIManager::GetInstance()->GetLastMouseCoord(), UIPoint(300, 200));
}

// The window losing the keyboard switches the input method off for the
// focused name field; getting it back switches it on again.
TEST_F(KorvaneUITest, TheWindowsFocusSwitchesTheInputMethodOfTheFocusedField) {
    using platform::device::WindowEvent;
    using platform::device::WindowEventKind;
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UITextbox> field = MakeUIRef<UITextbox>();
    // The field has to ask for the input method through this property; selecting it below is what
    // then switches it on.
    ASSERT_TRUE(field->SetProperty("IME", u"true"));
    ASSERT_TRUE(root->AddChild(field.Get()));
    ui->AttachPage(root.Get());
    root->SelectChild(field.Get());
    ASSERT_TRUE(UIInputMethod::State().enabled);

    EXPECT_TRUE(ui->HandleWindowMessage(WindowEvent{WindowEventKind::kFocusLost, 0, 0}));
    EXPECT_FALSE(UIInputMethod::State().enabled);
    EXPECT_TRUE(ui->HandleWindowMessage(WindowEvent{WindowEventKind::kFocusGained, 0, 0}));
    // The field stayed selected while the window was away, so the focus alone is enough to restore
    // the state.
    EXPECT_TRUE(UIInputMethod::State().enabled);

    // Dropping the selection switches it off as well, which also leaves the shared state off for
    // later tests.
    root->SelectChild(nullptr);
    EXPECT_FALSE(UIInputMethod::State().enabled);
    ui->DetachPage();
}

TEST_F(KorvaneUITest, ItInstallsTheLayoutFileOfTheConfiguration) {
    const HUDLayoutFile* file = Services::Get<HUDLayoutFile>();
    ASSERT_NE(file, nullptr);
    // The constructor installs this default, so the file can be looked up before any configuration
    // is set.
    EXPECT_EQ(file->path, "./user_ui.lst");
    EXPECT_TRUE(ui->SetLayoutConfiguration(fixture.folder.Path(), "alice"));
    EXPECT_EQ(Services::Get<HUDLayoutFile>()->path, fixture.folder.Join("alice_ui.lst"));
    // The name becomes part of a file name, so an empty one, one with a path separator and one
    // with a space are refused, and the path set before stays.
    for (const char* bad : {"", "../x", "a/b", "a b"}) {
        EXPECT_FALSE(ui->SetLayoutConfiguration(fixture.folder.Path(), bad)) << bad;
    }
    EXPECT_EQ(ui->GetLayoutPath(), fixture.folder.Join("alice_ui.lst"));
    ui.reset();
    // The service lives as long as the module and is withdrawn with it.
    EXPECT_EQ(Services::Get<HUDLayoutFile>(), nullptr);
}

TEST_F(KorvaneUITest, TheWatermarkLevelIsAChatOfType46WhileConnected) {
    ui->SendWatermarkLevel(1);
    EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                             [](const std::string& line) { return line.rfind("chat", 0) == 0; }));
    spy->connected = true;
    // Each level maps to a fixed pair of numbers sent as the chat's text. Levels outside 0 to 2
    // are clamped: -3 sends the pair of level 0 and 9 that of level 2.
    const struct {
        int32_t level;
        const char* line;
    } rows[] = {{0, "chat 46 40 80"},
                {1, "chat 46 80 120"},
                {2, "chat 46 120 200"},
                {-3, "chat 46 40 80"},
                {9, "chat 46 120 200"}};
    for (const auto& row : rows) {
        // Emptied before each row, so the comparison also proves that exactly one message went
        // out.
        log.clear();
        ui->SendWatermarkLevel(row.level);
        EXPECT_EQ(log, std::vector<std::string>{row.line}) << row.level;
    }
}

TEST(KorvaneUIFormat, NumberedAndRunningArgumentsFillTheFormat) {
    const std::vector<std::u16string> args = {u"a", u"b", u"c"};
    struct Case {
        std::u16string format;
        std::u16string expected;
    };
    // %s takes the next argument and %1 names one without moving that position, so "%s %1 %s"
    // gives "a a b". Arguments that are not there print as nothing: with three given, %6, %4 and
    // the fourth %s vanish. %% is a percent sign, %7 and %x just lose theirs, and a lone % at the
    // end is dropped.
    for (const Case& c :
         {Case{u"%s-%s-%s", u"a-b-c"}, Case{u"%2 %1", u"b a"}, Case{u"%s %1 %s", u"a a b"},
          Case{u"%6|%4|%s%s%s%s", u"||abc"}, Case{u"100%% %7 %x end%", u"100% 7 x end"},
          Case{u"no arguments", u"no arguments"}}) {
        EXPECT_EQ(KorvaneUI::FormatText(c.format, args), c.expected);
    }
    // An argument is never read as a format.
    EXPECT_EQ(KorvaneUI::FormatText(u"[%s]", std::vector<std::u16string>{u"%1%s"}), u"[%1%s]");
}

TEST_F(KorvaneUITest, StandardDialogsComeFromTheDialogsPage) {
    struct Case {
        int32_t flags;
        const char* name;
    };
    // Bit 0x1 picks the "Frontend" names over the "Default" ones, 0x4 the text dialog and 0x2 the
    // one with OK and Cancel. When both are set 0x4 wins, so 0x7 is a text dialog. 0x8 gives
    // "FrontendDialog" even without 0x1, and no bits at all give "DefaultOKDialog".
    for (const Case& c : {Case{0x5, "FrontendTextDialog"}, Case{0x3, "FrontendOKCancelDialog"},
                          Case{0x9, "FrontendDialog"}, Case{0x1, "FrontendOKDialog"},
                          Case{0x4, "DefaultTextDialog"}, Case{0x2, "DefaultOKCancelDialog"},
                          Case{0x8, "FrontendDialog"}, Case{0x0, "DefaultOKDialog"},
                          Case{0x7, "FrontendTextDialog"}}) {
        EXPECT_STREQ(KorvaneUI::StandardDialogName(c.flags), c.name) << c.flags;
    }

    UIButton* ok = nullptr;
    UIButton* cancel = nullptr;
    UIText* text = nullptr;
    EXPECT_FALSE(ui->ShowMessageDialog(0x3, "Sure?", ok, cancel, text));  // no root page

    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UIPage> dialogs = MakeUIRef<UIPage>();
    dialogs->SetName("Dialogs");
    UIRef<UIPage> dialog = MakeUIRef<UIPage>();
    dialog->SetName("FrontendOKCancelDialog");
    // Hidden at first, so that its visibility later shows that the call opened it.
    dialog->SetVisible(false);
    UIRef<UIButton> okButton = MakeUIRef<UIButton>();
    okButton->SetName("OK");
    UIRef<UIText> message = MakeUIRef<UIText>();
    message->SetName("Text");
    ASSERT_TRUE(dialog->AddChild(okButton.Get()));
    ASSERT_TRUE(dialog->AddChild(message.Get()));
    ASSERT_TRUE(dialogs->AddChild(dialog.Get()));
    ASSERT_TRUE(root->AddChild(dialogs.Get()));
    ui->AttachPage(root.Get());

    ASSERT_TRUE(ui->ShowMessageDialog(0x3, "Sure? %s", ok, cancel, text));
    EXPECT_EQ(ok, okButton.Get());
    EXPECT_EQ(cancel, nullptr);  // this dialog has none
    EXPECT_EQ(text, message.Get());
    // The message is shown as it came and is not treated as a format, so the %s survives.
    EXPECT_EQ(message->GetText(), u"Sure? %s");
    std::u16string script;
    // The button was made without a script, so the one found here was put in by the call: pressing
    // OK closes the dialog.
    ASSERT_TRUE(okButton->GetProperty("OnPress", script));
    EXPECT_EQ(script, u"ui_hidedialog");
    EXPECT_TRUE(dialog->IsVisible());
    // A flag word whose dialog the page lacks shows nothing.
    EXPECT_FALSE(ui->ShowMessageDialog(0x0, "x", ok, cancel, text));
    // A failed call clears the output pointers too, so the caller does not keep the button of the
    // dialog shown before.
    EXPECT_EQ(ok, nullptr);
    ui->DetachPage();
}

namespace korvaneuitest_detail {

// The frame's input modes over a root page with an empty "Dialogs" page.
class KorvaneUIFrameTest : public KorvaneUITest {
protected:
    void SetUp() override {
        // The base comes first because it creates the module that the page is attached to.
        KorvaneUITest::SetUp();
        root->SetSize(UIPoint(1024, 768));
        dialogs->SetName("Dialogs");
        dialog->SetName("Notice");
        ASSERT_TRUE(dialogs->AddChild(dialog.Get()));
        // Starts hidden, so that no dialog claims the input until a test shows one.
        dialogs->SetVisible(false);
        ASSERT_TRUE(root->AddChild(dialogs.Get()));
        ui->AttachPage(root.Get());
        // The settings are shared by the process, so the flags are kept for TearDown and each test
        // starts from zero.
        savedState = ClientSettings::Get().stateFlags;
        savedOptions = ClientSettings::Get().optionFlags;
        ClientSettings::Get().stateFlags = 0;
        ClientSettings::Get().optionFlags = 0;
    }
    void TearDown() override {
        ClientSettings::Get().stateFlags = savedState;
        ClientSettings::Get().optionFlags = savedOptions;
        KorvaneUITest::TearDown();
        // Comes after the base's TearDown, which destroys the module. The frame tests leave their
        // root page attached and the cursor changed in the manager, and this clears both.
        UIManager::DestroyInstance();
    }
    // One letter for each mode in a fixed place, capitals for the UI and small letters for the
    // game: "--mk" means that the game has both mouse and keyboard.
    std::string Modes() const {
        std::string out;
        out += ui->IsUIMouse() ? "M" : "-";
        out += ui->IsUIKeyboard() ? "K" : "-";
        out += ui->IsGameMouse() ? "m" : "-";
        out += ui->IsGameKeyboard() ? "k" : "-";
        return out;
    }

    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UIPage> dialogs = MakeUIRef<UIPage>();
    UIRef<UIPage> dialog = MakeUIRef<UIPage>();
    uint32_t savedState = 0;
    uint32_t savedOptions = 0;
};

}  // namespace korvaneuitest_detail

using korvaneuitest_detail::KorvaneUIFrameTest;

TEST_F(KorvaneUIFrameTest, ALongFrameReachesTheClockAndTheGameAsATenth) {
    // Shared with the counter's lambda, so the test moves time by adding ticks. At 1000 ticks a
    // second, 16 ticks are 0.016 s.
    auto ticks = std::make_shared<uint64_t>(1000);
    GameClock::ReplaceInstance(std::make_unique<GameClock>(
        GameClockCounter{[ticks]() { return *ticks; }, 1000}, 0, false));
    // The clock's first reading is its zero: steps count from the second.
    *ticks += 16;
    // Update is called directly, since Frame would set the scripted clock, not this one.
    ui->Update();
    *ticks += 16;
    ui->Update();
    EXPECT_FLOAT_EQ(GameClock::Get()->frameSeconds, 0.016f);
    *ticks += 250;
    ui->Update();
    // 250 ticks would be 0.25 s. The step is cut to 0.1 s in the clock itself, so the module and
    // the game see the same limit.
    EXPECT_FLOAT_EQ(GameClock::Get()->frameSeconds, 0.1f);
    EXPECT_FLOAT_EQ(ui->GetFrameSeconds(), 0.1f);
    EXPECT_EQ(log.back(), "game 100");
    GameClock::DestroyInstance();
}

TEST_F(KorvaneUIFrameTest, DialogsFocusAndALostDeviceDecideTheInputModes) {
    UIManager::GetInstance()->SetMouseCursorActive(true);
    Frame(now += 16);
    // An active cursor alone does not take the mouse from the game; the visible dialog below does,
    // and takes the keyboard with it.
    EXPECT_EQ(Modes(), "--mk");
    ASSERT_TRUE(ui->ShowDialog("Notice"));
    Frame(now += 16);
    EXPECT_EQ(Modes(), "MK--");
    ui->HideDialog(nullptr);
    ClientSettings& settings = ClientSettings::Get();
    settings.stateFlags |= ClientSettings::kStateFocusLost;
    Frame(now += 16);
    EXPECT_EQ(Modes(), "M---");
    settings.stateFlags &= ~ClientSettings::kStateFocusLost;
    settings.stateFlags |= ClientSettings::kStateFocusReturned;
    Frame(now += 16);
    EXPECT_EQ(Modes(), "M---");
    // The returned flag lasts for one frame: that frame still keeps the game's input off, and uses
    // the flag up.
    EXPECT_EQ(settings.stateFlags & ClientSettings::kStateFocusReturned, 0u);
    settings.optionFlags |= ClientSettings::kOptionDeviceLost;
    Frame(now += 16);
    EXPECT_EQ(Modes(), "----");
    EXPECT_FALSE(ui->IsInputEnabled());
    settings.optionFlags = 0;
    spy->linkDead = true;
    Frame(now += 16);
    // A dead link leaves the mouse with the UI, so its page can still be clicked, and takes the
    // rest away.
    EXPECT_EQ(Modes(), "M---");
}

TEST_F(KorvaneUIFrameTest, TheGameReadsTheKeyMapsEveryFrameAndTheWeatherMovesAfterIt) {
    std::vector<std::string> order;
    spy->order = &order;
    Frame(now += 16);
    ASSERT_TRUE(ui->IsGameKeyboard());
    // A dialog takes the keyboard: the key maps' actions are cleared and the
    // game still reads them (its player stops instead of going on).
    ASSERT_TRUE(ui->ShowDialog("Notice"));
    Frame(now += 16);
    ASSERT_FALSE(ui->IsGameKeyboard());
    const std::vector<std::string> frame = {"pump", "keys", "game", "weather"};
    std::vector<std::string> two = frame;
    two.insert(two.end(), frame.begin(), frame.end());
    // The same four steps in both frames; skipping the key maps while the dialog is up would leave
    // "keys" out of the second half.
    EXPECT_EQ(order, two);
}

TEST_F(KorvaneUIFrameTest, TheUIMouseIsAcceleratedAboveTheThreshold) {
    UIManager* manager = UIManager::GetInstance();
    manager->SetMouseCursorActive(true);
    ASSERT_TRUE(ui->ShowDialog("Notice"));
    ClientSettings::Get().stateFlags |= ClientSettings::kStateExclusiveMouse;
    Frame(now += 16);
    // The first frame has no elapsed time, so a second one of 10 ms follows before the mouse is
    // moved.
    Frame(now += 10);
    ASSERT_TRUE(ui->IsUIMouse());
    manager->SetLastMouseCoord(UIPoint(100, 100));
    EXPECT_TRUE(ui->GetInput().OnMouse(MouseEvent{0, 10, 0, 0}));
    // A report of 10 moves the cursor by 25, two and a half times as far. The report of 2 below
    // stays under the threshold and moves it by 2, from 125 to 127.
    EXPECT_EQ(manager->GetLastMouseCoord(), UIPoint(125, 100));
    EXPECT_TRUE(ui->GetInput().OnMouse(MouseEvent{0, 2, 0, 0}));
    EXPECT_EQ(manager->GetLastMouseCoord(), UIPoint(127, 100));
    // The UI's mouse buttons never reach the key maps.
    EXPECT_TRUE(ui->GetInput().OnMouse(MouseEvent{0x2, 0, 0, 0}));
    EXPECT_FALSE(keys().IsKeyDown(KorvaneUI::kFirstMouseCode + 1));
}

// Held to ourselves, the mouse moves the UI's cursor by its relative reports
// only: the window's pointer position (where the hidden desktop pointer
// rests) leaves it where it is, so a click lands where the cursor shows.
TEST_F(KorvaneUIFrameTest, AnExclusiveMouseIgnoresTheWindowsPointerPosition) {
    using platform::device::WindowEvent;
    using platform::device::WindowEventKind;
    UIManager* manager = UIManager::GetInstance();
    manager->SetMouseCursorActive(true);
    ASSERT_TRUE(ui->ShowDialog("Notice"));
    ClientSettings::Get().stateFlags |= ClientSettings::kStateExclusiveMouse;
    Frame(now += 16);
    Frame(now += 10);
    ASSERT_TRUE(ui->IsUIMouse());
    manager->SetLastMouseCoord(UIPoint(100, 100));
    // Slow moves (below the acceleration's threshold) go one to one.
    EXPECT_TRUE(ui->GetInput().OnMouse(MouseEvent{0, 1, 1, 0}));
    EXPECT_TRUE(ui->HandleWindowMessage(WindowEvent{WindowEventKind::kMouseMove, 0, 0}));
    // Only the report of (1, 1) counted. Had the window's position been taken, the cursor would be
    // at (0, 0).
    EXPECT_EQ(manager->GetLastMouseCoord(), UIPoint(101, 101));
    EXPECT_TRUE(ui->GetInput().OnMouse(MouseEvent{0, -1, 1, 0}));
    EXPECT_EQ(manager->GetLastMouseCoord(), UIPoint(100, 102));
    // Shared with the desktop, the window's pointer is the cursor.
    ClientSettings::Get().stateFlags &= ~ClientSettings::kStateExclusiveMouse;
    // The flag is looked at when the message arrives, so no frame is needed in between.
    EXPECT_TRUE(ui->HandleWindowMessage(WindowEvent{WindowEventKind::kMouseMove, 300, 200}));
    EXPECT_EQ(manager->GetLastMouseCoord(), UIPoint(300, 200));
}

TEST_F(KorvaneUIFrameTest, HatsPressEveryDirectionThatHoldsTheValueAndWheelsStayDown) {
    // Hat values are hundredths of a degree clockwise from up, and the directions 0 to 3 are up,
    // right, down and left. A diagonal presses both neighbours: 4500 is up and right. 31500 is up
    // and left, which needs up to count across the wrap at 36000.
    const struct {
        int32_t value;
        std::vector<uint32_t> down;
    } cases[] = {{4500, {0, 1}}, {31500, {0, 3}}, {9000, {1}}, {18000, {2}}, {-1, {}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(ui->GetInput().OnJoystickValue({0, kJoystickHats, {c.value, -1, -1}}));
        // All four directions are checked, so a direction left down from the previous value is
        // caught as well.
        for (uint32_t d = 0; d < 4; ++d) {
            const bool expected = std::find(c.down.begin(), c.down.end(), d) != c.down.end();
            EXPECT_EQ(keys().IsKeyDown(KorvaneUI::kFirstHatCode + d), expected)
                << c.value << " direction " << d;
        }
    }
    EXPECT_TRUE(ui->GetInput().OnMouse(MouseEvent{0, 0, 0, 120}));
    // The wheel acts as a key that is down while events report a turn. The next event without one
    // releases it, and mouse movement in the same event makes no difference.
    EXPECT_TRUE(keys().IsKeyDown(KorvaneUI::kWheelUpCode));
    EXPECT_TRUE(ui->GetInput().OnMouse(MouseEvent{0, 3, 0, 120}));
    EXPECT_TRUE(keys().IsKeyDown(KorvaneUI::kWheelUpCode));
    EXPECT_TRUE(ui->GetInput().OnMouse(MouseEvent{0, 0, 0, 0}));
    EXPECT_FALSE(keys().IsKeyDown(KorvaneUI::kWheelUpCode));
}

// A press let go again before the next poll or frame holds its action for
// one frame, whether it came from the mouse or the keyboard: a click fires
// one shot.  A hold holds it for as long as it lasts.
TEST_F(KorvaneUIFrameTest, APressLetGoWithinAFrameHoldsItsActionForThatFrame) {
    constexpr uint8_t kKeyK = 37;
    // The mouse has to be set up before the frames below can poll it.
    ASSERT_EQ(SetUpMouse(), InputDeviceSet::kOk);
    struct Case {
        const char* what;
        std::function<void()> press, release;
    };
    const std::vector<Case> cases = {
        {"left mouse button", [&] { devices.SetMouseButton(0, true); },
         [&] { devices.SetMouseButton(0, false); }},
        {"K", [&] { devices.PressKey(kKeyK); }, [&] { devices.ReleaseKey(kKeyK); }},
    };
    // The shell polls the mouse before each frame.
    const auto frame = [&] {
        (void)PollMouse();
        Frame(now += 16);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A frame without input lets the previous case's release run out before the record is
        // cleared.
        frame();
        ASSERT_TRUE(ui->IsGameKeyboard());
        spy->fireActive.clear();
        c.press();
        c.release();
        frame();
        frame();
        c.press();
        frame();
        frame();
        c.release();
        frame();
        frame();
        // The first two entries are the quick tap: active for one frame, then off. The other four
        // are the hold: two frames while it is down, the frame in which the release arrives, which
        // still counts, and then off.
        EXPECT_EQ(spy->fireActive, (std::vector<bool>{true, false, true, true, true, false}));
    }
}

TEST_F(KorvaneUIFrameTest, IdleIsReportedOnceAndTheNextInputEndsIt) {
    Frame(now = 1000);
    Frame(now = 899999);
    EXPECT_EQ(std::count(log.begin(), log.end(), "generic 29"), 0);
    // The report comes when the clock reaches 900000 exactly, not one millisecond earlier. The
    // frame after it must not report again.
    Frame(now = 900000);
    Frame(now = 900016);
    EXPECT_EQ(std::count(log.begin(), log.end(), "generic 29"), 1);
    EXPECT_TRUE(ui->IsIdle());
    // A release counts as input even though no press came before it. The end of idleness is then
    // reported by the next frame and not by the handler.
    EXPECT_TRUE(ui->GetInput().OnKeyUp(kKeyL, 0));
    Frame(now += 16);
    EXPECT_EQ(std::count(log.begin(), log.end(), "generic 30"), 1);
    EXPECT_FALSE(ui->IsIdle());
}

TEST_F(KorvaneUIFrameTest, TheLinkDeadPageWaitsTwentyVisibleSeconds) {
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    page->SetName("LinkDead");
    UIRef<UIPage> problem = MakeUIRef<UIPage>();
    problem->SetName("ConnectionProblem");
    UIRef<UIButton> exit = MakeUIRef<UIButton>();
    exit->SetName("ExitGameButton");
    ASSERT_TRUE(problem->AddChild(exit.Get()));
    ASSERT_TRUE(page->AddChild(problem.Get()));
    page->SetVisible(false);
    // Declared after the pages, so it is destroyed before the button that holds it as a callback.
    LinkDeadPage linkDead(*ui);
    ASSERT_TRUE(linkDead.AttachPage(page.Get()));
    EXPECT_TRUE(exit->HasCallback(&linkDead));
    linkDead.Show();
    EXPECT_FALSE(exit->IsEnabled());
    uint32_t t = 5000;
    // The first update only marks the starting time, so the twenty steps that follow add up to
    // 20000 and not more.
    linkDead.Update(t);
    for (int i = 0; i < 20; ++i) {
        linkDead.Update(t += 1000);
    }
    EXPECT_FALSE(exit->IsEnabled());  // exactly 20 s: not above
    // Hidden time does not count.
    linkDead.Hide();
    linkDead.Update(t += 60000);
    linkDead.SetVisible(true);
    linkDead.Update(t += 1);
    EXPECT_FALSE(exit->IsEnabled());
    // Showing the page again starts the count from zero, and the first update after it adds
    // nothing. The 20 s gathered before the page was hidden are lost.
    EXPECT_EQ(linkDead.GetVisibleTime(), 0u);
    // A single long step counts in full: 20001 is above the limit, so the button opens.
    linkDead.Update(t += 20001);
    EXPECT_TRUE(exit->IsEnabled());
}

TEST(KorvaneUIControlMode, TheVehicleAndSeatPickTheMode) {
    using S = KorvaneUISessions::ControlState;
    // Mode 4 is the fallback, for an empty state as well as one with only the first flag. The
    // second flag gives 5. With the third flag set, the fourth lets the vehicle's type decide, and
    // otherwise the fifth chooses between 6 and 4. A type that is none of the named ones, here 80,
    // falls to the kind: kLightningKind gives 3, another kind 0.
    const struct {
        S state;
        int32_t mode;
    } cases[] = {
        {S{}, 4},
        {S{true, true}, 5},
        {S{true, false, true, false, true}, 6},
        {S{true, false, true, false, false}, 4},
        {S{true, false, true, true, false, S::kFlightVehicleType}, 2},
        {S{true, false, true, true, false, S::kHoverVehicleType}, 1},
        {S{true, false, true, true, false, S::kBattleFrameType}, 7},
        {S{true, false, true, true, false, 80, S::kLightningKind}, 3},
        {S{true, false, true, true, false, 80, 2}, 0},
        {S{true}, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KorvaneUI::ControlModeOf(c.state), c.mode);
    }
}
