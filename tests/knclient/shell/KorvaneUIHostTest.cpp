/*
 * Drives a KorvaneUI through its KorvaneUIHost, which the tests reach as a ClientUIModule, a
 * KNShellMsgProcHandler and a KeyMapUIHost. One fixture puts scripted devices, a key map and a
 * settable clock under the host and runs its frames by hand. The other attaches the host to a
 * headless shell, so that start-up, display mode changes and window messages reach it from
 * outside. The input queues, keyboard, device set and clock are shared by the whole process, so
 * the first fixture clears or replaces them on both sides of a test.
 */
#include "knclient/shell/KorvaneUIHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "game_engine/PerformanceMonitor.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/InputRecord.h"
#include "knclient/input/InputSystem.h"
#include "knclient/input/KeyMapTestSupport.h"
#include "knclient/input/Keyboard.h"
#include "knclient/input/RecordingInputInterface.h"
#include "knclient/options/Settings.h"
#include "knclient/shell/ShellFixture.h"
#include "knclient/ui/KorvaneUI.h"
#include "platform/device/AppWindow.h"
#include "platform/input/ScriptedInputDevices.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIRef.h"

namespace korvaneuihosttest_detail {

// Notes the milliseconds of each Pump in a vector the fixture owns, because the sessions object
// itself is moved into the UI. The vector is held by reference and has to outlive the host.
class ClockedSessions : public KorvaneUISessions {
public:
    explicit ClockedSessions(std::vector<uint32_t>& pumped) : pumped_(pumped) {}
    void Pump(uint32_t milliseconds) override { pumped_.push_back(milliseconds); }
    void UpdateGame(float) override {}
    void RaiseAction(int32_t) override {}
    bool IsWorldConnected() const override { return false; }

private:
    std::vector<uint32_t>& pumped_;
};

// The module behind its host, over scripted input, a key map binding L and
// a game clock whose counter the test moves (1000 ticks a second).
class KorvaneUIHostTest : public ::testing::Test {
protected:
    // The host is made last, once the devices, clock and key map it runs on are in place. It owns
    // the UI, which in turn takes the sessions.
    void SetUp() override {
        InputQueues::Get().Clear();
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Get().SetDevices(&devices);
        // The counter reads the fixture's ticks through this, so the clock must not outlive the
        // fixture. At 1000 ticks a second one tick is one millisecond.
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[this] { return ticks; }, 1000}, 0, false));
        fixture.WriteFile("user_global_keymap.lst", "km_addbinding \"L\" \"@GA_UseItem\"\n");
        (void)fixture.manager().InitializeAll();
        player.sets = {kKeyMapGlobal};
        fixture.manager().SetPlayer(&player);
        host = std::make_unique<KorvaneUIHost>(
            std::make_unique<KorvaneUI>(1, std::make_unique<ClockedSessions>(pumped)));
    }
    // The host goes first, while everything it runs on still exists. The manager and the device
    // set hold plain pointers to fixture members, so both are set to null before those members are
    // destroyed.
    void TearDown() override {
        host.reset();
        fixture.manager().SetPlayer(nullptr);
        GameClock::DestroyInstance();
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Get().SetDevices(nullptr);
        InputQueues::Get().Clear();
    }

    platform::input::ScriptedInputDevices devices;
    KeyMapFixture fixture;
    FakePlayer player;
    std::vector<uint32_t> pumped;
    uint64_t ticks = 0;
    std::unique_ptr<KorvaneUIHost> host;
};

}  // namespace korvaneuihosttest_detail

using korvaneuihosttest_detail::KorvaneUIHostTest;

TEST_F(KorvaneUIHostTest, TheFrameRunsAtTheGameClocksTime) {
    ClientUIModule& module = *host;
    ticks = 250;
    module.Update();
    ticks = 266;
    module.Update();
    // Pump gets the clock's time and not the step since the last frame: the second value is 266,
    // where a step would be 16.
    EXPECT_EQ(pumped, (std::vector<uint32_t>{250, 266}));
}

TEST_F(KorvaneUIHostTest, TheShellsCallsReachTheModule) {
    constexpr uint32_t kKeyL = 38;
    KNShellMsgProcHandler& filter = *host;
    ClientUIModule& module = *host;
    devices.PressKey(kKeyL);
    module.Update();
    // Asserted first, since the key being up further down proves nothing unless it was down here.
    ASSERT_TRUE(fixture.manager().IsKeyDown(kKeyL));
    // The scripted L key is never released and no frame runs in between, so it is the focus
    // message alone that lifts the key.
    EXPECT_TRUE(filter.HandleWindowMessage(
        platform::device::WindowEvent{platform::device::WindowEventKind::kFocusLost, 0, 0}));
    EXPECT_FALSE(fixture.manager().IsKeyDown(kKeyL));

    module.OnDeviceRestored(640.0f, 480.0f);
    EXPECT_EQ(host->GetUI().GetScreenWidth(), 640);
    EXPECT_EQ(host->GetUI().GetScreenHeight(), 480);
}

TEST_F(KorvaneUIHostTest, TheKeyBindingEditorsHostAnswersThroughTheModule) {
    KeyMapUIHost& editor = *host;
    editor.SetKeyboardCapture(true);
    // A frame runs before each check, so the test covers the capture as it stands after an update,
    // not straight after the call.
    host->Update();
    EXPECT_TRUE(host->GetUI().IsKeyboardCaptured());
    editor.SetKeyboardCapture(false);
    host->Update();
    EXPECT_FALSE(host->GetUI().IsKeyboardCaptured());

    // No string table yet: a key comes back as itself.
    EXPECT_EQ(editor.LookUp("@KeymapSaveError"), u"@KeymapSaveError");
    // The placeholders count from 1 and pick by number, not by position: %2 comes first in the
    // text and takes "two".
    EXPECT_EQ(editor.FormatText(u"%2 then %1", {u"one", u"two"}), u"two then one");
    EXPECT_EQ(editor.GetSettings(), Settings::PeekInstance());
    EXPECT_EQ(editor.GetMouseButtonCount(), 5);
    EXPECT_TRUE(editor.HasMouseWheel());

    UIButton* ok = nullptr;
    UIButton* cancel = nullptr;
    UIText* text = nullptr;
    // Without the dialogs page nothing is shown, and the editor is told so.
    EXPECT_FALSE(editor.ShowMessageDialog(KeyMapUIHost::kDialogOkCancel, "x", ok, cancel, text));
}

// The module as the shell's: the application's start-up makes it, a device
// reset fits it, and the pump's messages pass its filter.
class KorvaneUIHostShellTest : public ShellFixture {
protected:
    // The base fixture is built first, so its shell and application object are ready here. The UI
    // gets no sessions in these tests.
    KorvaneUIHostShellTest()
        : host(std::make_unique<KorvaneUIHost>(std::make_unique<KorvaneUI>(1, nullptr))),
          root(MakeUIRef<UIPage>()) {
        host->GetUI().AttachPage(root.Get());
        host->AttachToShell(shell);
        // Replaces the base fixture's hook, which hands out its counting module. The hook returns
        // a plain pointer; the host stays owned here.
        korvane.SetStartupHooks({[this] { return static_cast<ClientUIModule*>(host.get()); }, {}});
    }
    // The page is detached while root still holds it, and the host goes before the base fixture
    // takes down the engine and the shell.
    ~KorvaneUIHostShellTest() override {
        host->GetUI().DetachPage();
        host.reset();
    }

    std::unique_ptr<KorvaneUIHost> host;
    UIRef<UIPage> root;
};

TEST_F(KorvaneUIHostShellTest, TheRunningShellOffersItsMessages) {
    MakeEngine();
    // Both events are queued before Run, as the test gets control back only when the pump has
    // ended.
    window->Queue(platform::device::WindowEventKind::kMouseMove, 17, 23);
    window->QueueIdle(1);
    EXPECT_EQ(shell.Run(false), 1);
    EXPECT_EQ(korvane.GetUIModule(), host.get());
    EXPECT_EQ(UIManager::GetInstance()->GetLastMouseCoord(), UIPoint(17, 23));
}

TEST_F(KorvaneUIHostShellTest, ADisplayModeChangeFitsTheRootPage) {
    Open();
    ASSERT_EQ(shell.SetDisplayMode(800, 600, true, 2), 0u);
    EXPECT_EQ(root->GetSize(), UIPoint(800, 600));
    EXPECT_EQ(host->GetUI().GetScreenWidth(), 800);
}

TEST_F(KorvaneUIHostShellTest, CharactersTypedDuringAReplayReachTheEnginesDebugKey) {
    MakeEngine();
    // One recorded frame: its start record alone.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    InputRecord start;
    start.kind = InputRecord::kFrame;
    ASSERT_TRUE(start.Write(file));
    // Writing left the position behind the record; without the rewind a read would start at the
    // end of the file.
    std::rewind(file);
    InputSystem& input = InputSystem::Get();
    ASSERT_TRUE(input.StartReplay(file));
    ASSERT_TRUE(input.LoadReplayFrame());
    const engine3d::PerformanceMonitor& monitor = engine->GetPerformanceMonitor();
    // Only the logging bit is kept, so other state bits can't sway the comparison at the end.
    const uint32_t before = monitor.GetState() & engine3d::PerformanceMonitor::kLoggingOn;
    // The live keys of a replayed frame are not delivered: their characters
    // go to the engine's debug key, where '|' flips performance logging.
    InputQueues::Get().keys.push_back({0, '|', 0, 0});
    InputQueues::Get().keys.push_back({0, '|', 1, 0});
    RecordingInputInterface target;
    input.Dispatch(target);
    input.Stop();
    // Both queued entries carry '|', yet the bit must end up changed: two flips would bring it
    // back to where it began.
    EXPECT_NE(monitor.GetState() & engine3d::PerformanceMonitor::kLoggingOn, before);
    EXPECT_TRUE(target.calls.empty());
}
