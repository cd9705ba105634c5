// The login page inside the UI module over the sample content's page, logging
// in over loopback to the test peer.
#include "knclient/frontend/Login.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../session/SessionTestSupport.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/frontend/support/FrontEndFixture.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/InputRecord.h"
#include "knclient/input/InputSystem.h"
#include "knclient/input/Keyboard.h"
#include "knclient/messages/LoginMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "platform/input/ScriptedInputDevices.h"
#include "testpeer/TestPeer.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace logintest_detail {

using frontendtest::FrontEndFixture;

class LoginTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        pageName = "login";
        ClientSettings::Get().loginToken.clear();
        ClientSettings::Get().playerName.clear();
        LoginComm::ResetFailedLoginCount();
        ASSERT_TRUE(peer.Start());
        peer.script.sendWorldList = false;
        const SessionReceivers receivers{.game = &game, .ui = &sessionUI};
        world.SetReceivers(receivers);
        ASSERT_TRUE(world.Initialize(false));
        session.SetReceivers(receivers);
        session.SetLoginServers({{"127.0.0.1", peer.GetLoginPort()}});
        services.loginSession = &session;
    }
    void TearDown() override {
        session.Shutdown();
        ClientSettings::Get().loginToken.clear();
        ClientSettings::Get().playerName.clear();
        FrontEndFixture::TearDown();
    }
    void Open() {
        Construct();
        ui->ShowPage("login");
        ASSERT_TRUE(Visible("login"));
    }
    Login& Screen() { return *static_cast<Login*>(ui->FindModule("login")); }
    template <class T>
    T* Widget(const std::string& path, int32_t type) {
        return static_cast<T*>(ui->FindUIObject("login." + path, type));
    }
    UITextbox* Box(const char* name) { return Widget<UITextbox>(name, UITypeId::Textbox); }
    UIButton* Button(const char* name) { return Widget<UIButton>(name, UITypeId::Button); }
    UIWidget* Panel() { return Widget<UIWidget>("Login_Progress", UITypeId::Widget); }
    std::u16string Status() {
        return Widget<UIText>("Login_Progress.Status_Message", UITypeId::Text)->GetText();
    }
    float Progress() {
        return Widget<UIProgressbar>("Login_Progress.Login_Progress_bar", UITypeId::Progressbar)
            ->GetProgress();
    }
    // Types as the keyboard does, one character message at a time.
    void Type(const char* box, const std::string& text) {
        UITextbox* target = Box(box);
        for (char c : text) {
            UIMessage message = UIMessage::Make(UIMessage::Character, UIPoint(0, 0));
            message.key = static_cast<uint16_t>(c);
            (void)target->ProcessMessage(message);
        }
    }
    bool PumpUntil(const std::function<bool()>& done) {
        return sessiontest::PumpUntil(
            [&] {
                clock.Advance(1);
                peer.Pump();
                session.Update();
            },
            done);
    }
    // Presses the OK of the failure dialog now shown.
    void PressDialogOk() {
        auto* ok = static_cast<UIButton*>(
            ui->FindUIObject("/Dialogs.FrontendOKDialog.OK", UITypeId::Button));
        ASSERT_NE(ok, nullptr);
        ok->Press();
    }
    bool Asked(const std::string& what) const {
        return std::find(services.asked.begin(), services.asked.end(), what) !=
               services.asked.end();
    }

    sessiontest::ManualClock clock;
    sessiontest::RecordingGame game;
    sessiontest::RecordingUI sessionUI;
    testpeer::TestPeer peer;
    KorvaneComm world;
    LoginComm session{&world};
};

TEST_F(LoginTest, EnterIsEnabledExactlyWhenBothBoxesHoldText) {
    Open();
    struct Case {
        const char* user;
        const char* password;
        bool enabled;
    };
    const Case cases[] = {
        {"", "", false}, {"user", "", false}, {"", "pw", false}, {"u", "p", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        Box("username")->SetLocalText(u"");
        Box("password")->SetLocalText(u"");
        Type("username", c.user);
        Type("password", c.password);
        Screen().UpdateEnterButton();
        EXPECT_EQ(Button("enterbutton")->IsEnabled(), c.enabled);
    }
    // Typing the last missing character enables it through the box's own
    // change notice.
    Box("username")->SetLocalText(u"");
    Box("password")->SetLocalText(u"");
    Type("username", "user");
    EXPECT_FALSE(Button("enterbutton")->IsEnabled());
    Type("password", "p");
    EXPECT_TRUE(Button("enterbutton")->IsEnabled());
}

TEST_F(LoginTest, EnterLogsInOverLoopbackAndLeavesThePasswordBoxEmpty) {
    Open();
    EXPECT_TRUE(Box("password")->HasTextboxFlag(UITextbox::kPassword));
    const std::string password = "Quartz-Meadow-7391";
    peer.expectedPassword = password;
    Type("username", "user");
    Type("password", password);
    Button("enterbutton")->Press();

    EXPECT_TRUE(Box("password")->GetLocalText().empty());
    EXPECT_FALSE(Button("enterbutton")->IsVisible());
    EXPECT_FALSE(Button("exitbutton")->IsVisible());
    EXPECT_FALSE(Box("username")->IsEnabled());
    EXPECT_FALSE(Box("password")->IsEnabled());
    EXPECT_TRUE(Panel()->IsVisible());
    EXPECT_EQ(Status(), u"Connecting...");
    EXPECT_FLOAT_EQ(Progress(), 0.25f);

    ASSERT_TRUE(PumpUntil([&] { return peer.GetLogins().size() == 1; }));
    EXPECT_EQ(peer.GetLogins()[0].userName, "user");
    EXPECT_FALSE(peer.GetLogins()[0].useToken);
    EXPECT_TRUE(peer.GetLogins()[0].passwordMatches);
    ASSERT_TRUE(PumpUntil([&] { return game.Has("login succeeded"); }));
    EXPECT_FALSE(session.HoldsPassword());
    // A second press while the login runs does not start another.
    Button("enterbutton")->SetEnabled(true);
    Button("enterbutton")->Press();
    for (int i = 0; i < 50; ++i) {
        clock.Advance(1);
        peer.Pump();
        session.Update();
    }
    EXPECT_EQ(peer.GetLogins().size(), 1u);
}

TEST_F(LoginTest, APresetLoginIsEnteredAtTheFirstTickWhileThePageShows) {
    const std::string password = "Copper-Lantern-52";
    peer.expectedPassword = password;
    Construct();
    auto& screen = *static_cast<Login*>(ui->FindModule("login"));
    screen.PresetLogin("user", password);
    Frame();
    Frame();
    // The page is not shown yet (the splash is): nothing is entered.
    EXPECT_TRUE(screen.HasPresetLogin());
    ui->ShowPage("login");
    ASSERT_TRUE(Visible("login"));
    // The first update after the page's attach only starts its clock.
    Frames(3);
    EXPECT_FALSE(screen.HasPresetLogin());
    EXPECT_TRUE(Box("password")->GetLocalText().empty());
    EXPECT_FALSE(Button("enterbutton")->IsVisible());
    EXPECT_EQ(Status(), u"Connecting...");
    ASSERT_TRUE(PumpUntil([&] { return peer.GetLogins().size() == 1; }));
    EXPECT_EQ(peer.GetLogins()[0].userName, "user");
    EXPECT_TRUE(peer.GetLogins()[0].passwordMatches);
    ASSERT_TRUE(PumpUntil([&] { return game.Has("login succeeded"); }));
    EXPECT_FALSE(session.HoldsPassword());
}

TEST_F(LoginTest, ThreeFailureDialogsReturnToTheInputAndTheFourthQuits) {
    Open();
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SCOPED_TRACE(attempt);
        Type("username", "user");
        Type("password", "pw");
        Button("enterbutton")->Press();
        ASSERT_TRUE(Panel()->IsVisible());
        ui->OnLoginConnectionFailed();
        PressDialogOk();
        EXPECT_EQ(Screen().GetRetries(), attempt);
        if (attempt < 4) {
            EXPECT_FALSE(Asked("console quit"));
            EXPECT_FALSE(Panel()->IsVisible());
            EXPECT_TRUE(Button("enterbutton")->IsVisible());
            EXPECT_TRUE(Button("exitbutton")->IsVisible());
            EXPECT_TRUE(Box("username")->IsEnabled());
            EXPECT_TRUE(Box("password")->IsEnabled());
            EXPECT_FALSE(session.HoldsPassword());
            Box("username")->SetLocalText(u"");
        } else {
            EXPECT_TRUE(Asked("console quit"));
        }
    }
}

TEST_F(LoginTest, ATokenHidesTheInputAndLogsInAtTheNextTickAndItsFailureQuits) {
    ClientSettings::Get().loginToken = "0123456789abcdef0123456789abcdef";
    ClientSettings::Get().playerName = "Vessa";
    Open();
    for (const char* name : {"username", "password"}) {
        EXPECT_FALSE(Box(name)->IsVisible()) << name;
    }
    for (const char* name : {"enterbutton", "exitbutton"}) {
        EXPECT_FALSE(Button(name)->IsVisible()) << name;
    }
    EXPECT_FALSE(Widget<UIWidget>("G1", UITypeId::Widget)->IsVisible());
    EXPECT_TRUE(Panel()->IsVisible());
    EXPECT_FLOAT_EQ(Progress(), 0.25f);
    EXPECT_TRUE(Screen().IsConnectPending());

    Frame();
    Frame();
    EXPECT_FALSE(Screen().IsConnectPending());
    ASSERT_TRUE(PumpUntil([&] { return peer.GetLogins().size() == 1; }));
    EXPECT_TRUE(peer.GetLogins()[0].useToken);
    EXPECT_EQ(peer.GetLogins()[0].userName, "Vessa");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(peer.GetLogins()[0].token), 32),
              ClientSettings::Get().loginToken);

    ui->OnLoginConnectionFailed();
    PressDialogOk();
    EXPECT_TRUE(Asked("console quit"));
}

// The page's own effectors show the enter button once it can be used and
// hide it again when a box is emptied.
TEST_F(LoginTest, TheEnterButtonFadesInWhenEnabledAndOutWhenDisabled) {
    Open();
    UIButton* enter = Button("enterbutton");
    EXPECT_FLOAT_EQ(enter->GetOpacity(), 0.0f);
    Type("username", "user");
    for (int i = 0; i < 40; ++i) {
        UIManager::GetInstance()->StepEffectors();
    }
    EXPECT_FLOAT_EQ(enter->GetOpacity(), 0.0f);
    Type("password", "pw");
    ASSERT_TRUE(enter->IsEnabled());
    UIManager::GetInstance()->StepEffectors();
    EXPECT_GT(enter->GetOpacity(), 0.0f);
    for (int i = 0; i < 40; ++i) {
        UIManager::GetInstance()->StepEffectors();
    }
    EXPECT_FLOAT_EQ(enter->GetOpacity(), 1.0f);
    // Backspace twice empties the password box.
    for (int i = 0; i < 2; ++i) {
        UIMessage message = UIMessage::Make(UIMessage::KeyDown, UIPoint(0, 0));
        message.key = UIKey::Backspace;
        (void)Box("password")->ProcessMessage(message);
    }
    ASSERT_TRUE(Box("password")->GetLocalText().empty());
    EXPECT_FALSE(enter->IsEnabled());
    for (int i = 0; i < 40; ++i) {
        UIManager::GetInstance()->StepEffectors();
    }
    EXPECT_FLOAT_EQ(enter->GetOpacity(), 0.0f);
}

// Return typed in the password box presses the enter button (the typed
// carriage return has no scan code); the bare key does not, nor does a
// carriage return while a box is empty.
TEST_F(LoginTest, ReturnTypedInThePasswordBoxLogsIn) {
    Open();
    UIPage* page = static_cast<UIPage*>(ui->FindUIObject("login", UITypeId::Page));
    ASSERT_NE(page, nullptr);
    auto typeReturn = [&](uint32_t scanCode) {
        UIMessage message = UIMessage::Make(UIMessage::KeyDown, UIPoint(0, 0));
        message.key = UIKey::Enter;
        message.scanCode = scanCode;
        (void)page->ProcessMessage(message);
    };
    Type("username", "user");
    Box("password")->SetFocus();
    typeReturn(0);
    EXPECT_TRUE(Button("enterbutton")->IsVisible());
    Type("password", "pw");
    typeReturn(28);
    EXPECT_TRUE(Button("enterbutton")->IsVisible());
    EXPECT_FALSE(Box("password")->GetLocalText().empty());
    typeReturn(0);
    EXPECT_FALSE(Button("enterbutton")->IsVisible());
    EXPECT_TRUE(Box("password")->GetLocalText().empty());
    ASSERT_TRUE(PumpUntil([&] { return peer.GetLogins().size() == 1; }));
    EXPECT_EQ(peer.GetLogins()[0].userName, "user");
}

TEST_F(LoginTest, StatusTextsFollowTheSessionsProgress) {
    Open();
    Screen().ShowEnteringWorld();
    EXPECT_EQ(Status(), u"Entering the world...");
    EXPECT_FLOAT_EQ(Progress(), 1.0f);
    // The count of full stops follows the attempt; the bar keeps its value.
    Screen().ShowConnecting(3);
    EXPECT_EQ(Status(), u"Connecting......");
    EXPECT_FLOAT_EQ(Progress(), 1.0f);
    Screen().ShowConnecting(0);
    EXPECT_EQ(Status(), u"Connecting...");
    Screen().ShowAuthenticating();
    EXPECT_EQ(Status(), u"Authenticating...");
    EXPECT_FLOAT_EQ(Progress(), 0.5f);
    // Without a world on the command line the transfer shows nothing.
    Screen().ShowTransferringToWorld();
    EXPECT_EQ(Status(), u"Authenticating...");
    ClientSettings::Get().world = "korvane-alpha";
    Screen().ShowTransferringToWorld();
    EXPECT_EQ(Status(), u"Transferring to the world...");
    EXPECT_FLOAT_EQ(Progress(), 0.75f);
    ClientSettings::Get().world.clear();
}

TEST_F(LoginTest, TheSessionsProgressShowsOnThePageAndOnlyFailuresOpenADialog) {
    Open();
    struct Case {
        const char* key;
        const char16_t* status;
        bool dialog;
    };
    const Case cases[] = {{"@Connecting", u"Connecting...", false},
                          {"@Authenticating", u"Authenticating...", false},
                          {"@loginconnectionfailed", u"Authenticating...", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ui->ShowLoginError(c.key);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(ui->GetFrontmostDialog(nullptr, {}) != nullptr, c.dialog);
    }
}

TEST_F(LoginTest, TheInputFadesInOverTwentyTicksAndAStallRunsOneTick) {
    Open();
    UITextbox* user = Box("username");
    EXPECT_FLOAT_EQ(user->GetOpacity(), 0.0f);
    Screen().Update(1000);
    Screen().Update(1150);  // 150 ms late: one step only
    EXPECT_FLOAT_EQ(user->GetOpacity(), Login::kFadeInStep);
    Screen().Update(1190);  // 40 ms: two steps
    EXPECT_FLOAT_EQ(user->GetOpacity(), 3 * Login::kFadeInStep);
    for (int i = 0; i < 17; ++i) {
        Screen().Tick();
    }
    EXPECT_FLOAT_EQ(user->GetOpacity(), 1.0f);
    for (const char* name : {"password", "exitbutton", "G1", "G4"}) {
        EXPECT_FLOAT_EQ(Widget<UIWidget>(name, UITypeId::Widget)->GetOpacity(), 1.0f) << name;
    }
    // The enter button is not faded in here.
    EXPECT_FLOAT_EQ(Button("enterbutton")->GetOpacity(), 0.0f);
}

TEST_F(LoginTest, FadingOutHidesThePageAtTheThirtiethTick) {
    Open();
    Screen().FadeOut();
    for (int i = 0; i < 29; ++i) {
        Screen().Tick();
    }
    EXPECT_TRUE(Visible("login"));
    Screen().Tick();
    EXPECT_FALSE(Visible("login"));
}

TEST_F(LoginTest, TheExitButtonAsksBeforeQuitting) {
    Open();
    Button("exitbutton")->Press();
    std::string shown;
    ASSERT_NE(ui->GetFrontmostDialog(&shown, {}), nullptr);
    EXPECT_EQ(shown, "FrontendOKCancelDialog");
    EXPECT_FALSE(Asked("console quit"));
    EXPECT_TRUE(Visible("login"));
}

// The page's clock observer (the UI's category) pumps the login session:
// a login typed on the page reaches the peer and its answer arrives with
// nothing else pumping the session.
TEST_F(LoginTest, ThePagesClockPumpsTheLoginSession) {
    ClientGameObjectManager clients(nullptr, nullptr);
    services.clientObjects = &clients;
    Open();
    ASSERT_TRUE(Screen().IsClockRegistered());
    EXPECT_EQ(Screen().registration->category, Login::kClockCategory);
    Type("username", "user");
    Type("password", "pw");
    Button("enterbutton")->Press();
    const auto tick = [&] {
        clock.Advance(1);
        peer.Pump();
        Screen().OnClock(GameClock::Get());
    };
    ASSERT_TRUE(sessiontest::PumpUntil(tick, [&] { return game.Has("login succeeded"); }));
    EXPECT_EQ(peer.GetLogins().size(), 1u);
}

// While a recording is replayed the session is not pumped: the frame's
// recorded login data (kind 9) goes to the session's receive instead, and
// the world data of the frame (kind 8) does not.
TEST_F(LoginTest, AReplayedFramesLoginDataReachesTheLoginSession) {
    Open();
    LoginRespMessage accepted;
    accepted.SetResult(0, 1, 0, 77);
    accepted.SetUserName("user");
    const testpeer::Bytes bytes = testpeer::TestPeer::Serialise(accepted);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    InputRecord frame;
    frame.kind = InputRecord::kFrame;
    frame.time = 40;
    // The frame's records carry its time.
    InputRecord world;
    world.kind = InputRecord::kData;
    world.time = frame.time;
    world.data = bytes;
    InputRecord login;
    login.kind = InputRecord::kLoginData;
    login.time = frame.time;
    login.data = bytes;
    ASSERT_TRUE(frame.Write(file));
    ASSERT_TRUE(world.Write(file));
    ASSERT_TRUE(login.Write(file));
    std::rewind(file);
    InputSystem& input = InputSystem::Get();
    ASSERT_TRUE(input.StartReplay(file));
    ASSERT_TRUE(input.LoadReplayFrame());
    Screen().OnClock(GameClock::Get());
    input.Stop();
    EXPECT_EQ(std::count(game.events.begin(), game.events.end(), "login succeeded"), 1);
    // Nothing was sent: the session was fed, not pumped.
    EXPECT_TRUE(peer.GetLogins().empty());
}

// The page's "Log in" title shows: a page draws its children from the last
// to the first, so no shown sibling drawn after it may cover it.
TEST_F(LoginTest, TheTitleIsDrawnOverEverySiblingItOverlaps) {
    Open();
    auto* title = Widget<UIText>("Title", UITypeId::Text);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetLocalText(), u"Log in");
    UIPage* page = Page("login");
    ASSERT_NE(page, nullptr);
    std::vector<UIWidget*> children;
    page->GetWidgetChildren(children);
    const UIRect at(title->GetLocation().x, title->GetLocation().y,
                    title->GetLocation().x + title->GetWidth(),
                    title->GetLocation().y + title->GetHeight());
    bool drawnLater = true;
    for (UIWidget* child : children) {
        if (child == title) {
            drawnLater = false;
            continue;
        }
        if (!drawnLater || !child->IsVisible()) {
            continue;
        }
        // A sibling before the title in the list is drawn after it.
        const UIRect other(child->GetLocation().x, child->GetLocation().y,
                           child->GetLocation().x + child->GetWidth(),
                           child->GetLocation().y + child->GetHeight());
        const bool overlaps = other.left < at.right && at.left < other.right &&
                              other.top < at.bottom && at.top < other.bottom;
        EXPECT_FALSE(overlaps) << child->GetName();
    }
    EXPECT_FALSE(drawnLater) << "the title is not on the page";
}

TEST_F(LoginTest, WithoutASessionTheProgramEnds) {
    services.loginSession = nullptr;
    Open();
    Type("username", "user");
    Type("password", "pw");
    Button("enterbutton")->Press();
    EXPECT_TRUE(Asked("end 1"));
}

}  // namespace logintest_detail

namespace logintest_detail {

// The desktop puts the pointer somewhere (a warp, a tablet, a remote
// desktop) without any movement that adds up to it.
class LoginPointerTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        InputQueues::Get().Clear();
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Get().SetDevices(&devices);
        savedState = ClientSettings::Get().stateFlags;
        ClientSettings::Get().stateFlags = ClientSettings::kStateExclusiveMouse;
        ASSERT_EQ(SetUpMouse(), InputDeviceSet::kOk);
    }
    void TearDown() override {
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Get().SetDevices(nullptr);
        InputQueues::Get().Clear();
        ClientSettings::Get().stateFlags = savedState;
        LoginTest::TearDown();
    }
    // Two polls of the mouse (the second sees nothing new), handed to the UI
    // module by the input dispatch as the frame does.
    void Poll() {
        ASSERT_EQ(PollMouse(), 0);
        ASSERT_EQ(PollMouse(), 0);
        input.Dispatch(ui->GetInput());
    }

    InputSystem input;

    platform::input::ScriptedInputDevices devices;
    uint32_t savedState = 0;
};

TEST_F(LoginPointerTest, APointerPutOnThePasswordBoxAndClickedPutsTheCaretThere) {
    Open();
    Type("password", "secret");
    UITextbox* password = Box("password");
    ASSERT_EQ(password->GetCaret(), 6);
    // The front end shows the cursor (the frame's drawing, which this
    // module runs without, says so): the exclusive pointer goes free.
    UIManager::GetInstance()->SetCursorVisible(true);
    ui->Update();
    ASSERT_TRUE(ui->IsUIMouse());
    EXPECT_FALSE(devices.IsPointerHeld());
    // Just inside the box's left edge, before the first character.
    const UIRect box = password->GetWorldRect();
    const UIPoint at(box.left + 2, (box.top + box.bottom) / 2);
    devices.PlacePointer(at.x, at.y);
    Poll();
    EXPECT_EQ(UIManager::GetInstance()->GetLastMouseCoord(), at);
    devices.SetMouseButton(0, true);
    Poll();
    devices.SetMouseButton(0, false);
    Poll();
    EXPECT_TRUE(password->HasFlag(UIWidget::kFocused));
    EXPECT_EQ(password->GetCaret(), 0);
}

TEST_F(LoginPointerTest, AHeldPointerReportsNoPlaceAndTheCursorMovesByTheMovement) {
    Open();
    UIManager::GetInstance()->SetCursorVisible(true);
    ui->Update();
    UIManager::GetInstance()->SetLastMouseCoord(UIPoint(100, 100));
    devices.HoldPointer(true, 0, 0);
    devices.PlacePointer(500, 500);
    devices.MoveMouse(3, 4);
    Poll();
    // Moved from where it was by the movement (with the cursor's
    // acceleration), not put where the held pointer was said to go.
    const UIPoint cursor = UIManager::GetInstance()->GetLastMouseCoord();
    EXPECT_GT(cursor.x, 100);
    EXPECT_LT(cursor.x, 120);
    EXPECT_GT(cursor.y, cursor.x);
    EXPECT_LT(cursor.y, 120);
}

}  // namespace logintest_detail
