/*
 * Runs KNShell on a scripted window and a recording Direct3D device, both supplied by
 * ShellFixture. Some tests open the shell and call StepFrame themselves; others queue window
 * events and idle turns, call Run and let the pump take them in order. When the queue runs out the
 * window delivers a close, so Run ends even if no close was queued. Because closing also ends the
 * device, tests of the pump read device state from a message hook while Run is still going, and
 * check counters, sizes and message boxes afterwards.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <filesystem>
#include <fstream>

#include "knclient/shell/ShellFixture.h"

namespace dev = platform::device;
using dev::WindowEventKind;

namespace {

// Records, for each window message, how many frames had run before it.
class RecordingFilter : public KNShellMsgProcHandler {
public:
    // Keeps a reference to the module, so each recorded count is the live one at the moment the
    // message arrives.
    explicit RecordingFilter(const CountingUIModule& ui) : ui_(ui) {}
    std::vector<std::pair<WindowEventKind, int>> seen;
    // How many closes are still to be swallowed; 0 lets them through.
    int consumeCloses = 0;
    // The shell asks the hook before it acts: false drops the message, true lets the shell handle
    // it. The event is recorded first, so consumed closes show up in seen as well.
    bool HandleWindowMessage(const dev::WindowEvent& event) override {
        seen.emplace_back(event.kind, ui_.updates);
        if (event.kind == WindowEventKind::kClose && consumeCloses > 0) {
            --consumeCloses;
            return false;
        }
        return true;
    }

private:
    const CountingUIModule& ui_;
};

using KNShellTest = ShellFixture;

// The wanted client area is 1024 by 768, cut down to the usable area and centred with margins
// rounded down. With a panel of 24 the usable height is 1000, the margin (1000 - 768) / 2 = 116
// and the top 24 + 116 = 140. The editor goes to the right edge, 1280 - 1024 = 256, but is still
// centred vertically.
TEST_F(KNShellTest, WindowIsClampedAndCentredInTheUsableArea) {
    struct Case {
        const char* name;
        dev::Rect usable;
        bool editor;
        dev::Rect client;
        const char* title;
    };
    const Case cases[] = {
        {"1280 x 1024", {0, 0, 1280, 1024}, false, {128, 128, 1152, 896}, "Korvane"},
        {"800 x 600 clamps", {0, 0, 800, 600}, false, {0, 0, 800, 600}, "Korvane"},
        {"panel at the top", {0, 24, 1280, 1024}, false, {128, 140, 1152, 908}, "Korvane"},
        {"odd margins round down", {0, 0, 1025, 771}, false, {0, 1, 1024, 769}, "Korvane"},
        {"editor at the right edge", {0, 0, 1280, 1024}, true, {256, 128, 1280, 896}, "KNEditor"},
    };
    MakeEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the window of the previous row so that CreateMainWindow starts afresh with the new
        // usable area.
        window->Destroy();
        window->usable = c.usable;
        ASSERT_EQ(shell.CreateMainWindow(c.editor), 0u);
        dev::Rect client;
        ASSERT_TRUE(window->GetClientRect(client));
        EXPECT_EQ(client.left, c.client.left);
        EXPECT_EQ(client.top, c.client.top);
        EXPECT_EQ(client.right, c.client.right);
        EXPECT_EQ(client.bottom, c.client.bottom);
        EXPECT_EQ(window->title, c.title);
        EXPECT_EQ(shell.GetTitle(), c.title);
        ASSERT_NE(Device(), nullptr);
        // The back buffer must follow the client area actually obtained: the clamped row gives 800
        // by 600, not the wanted 1024 by 768.
        EXPECT_EQ(Device()->Parameters().backBufferWidth,
                  static_cast<uint32_t>(c.client.right - c.client.left));
        EXPECT_EQ(Device()->Parameters().backBufferHeight,
                  static_cast<uint32_t>(c.client.bottom - c.client.top));
    }
}

TEST_F(KNShellTest, CreationStartsTheEngineAndFitsTheInterface) {
    Open();
    EXPECT_TRUE(shell.IsActive());
    EXPECT_TRUE(shell.IsReady());
    EXPECT_EQ(korvane.GetUIModule(), &ui);
    // The module is made at start-up, after the device: it is fitted then,
    // once, to the device's size.
    EXPECT_EQ(ui.fitted, (std::vector<std::pair<float, float>>{{1024.0f, 768.0f}}));
    // The engine and the shell share one device, so the engine's pointer has to be dropped when
    // the shell closes it.
    EXPECT_EQ(engine->GetDevice(), Device());
    EXPECT_FLOAT_EQ(engine->GetScreenWidth(), 1024.0f);
    EXPECT_FLOAT_EQ(engine->GetScreenHeight(), 768.0f);
    EXPECT_TRUE(input.HasMouse());
}

// The two flags act independently: sync turns the interval from 0x80000000 into 1, and triple
// buffering raises the back buffers from 1 to 2. The last row sets both and gets both effects.
TEST_F(KNShellTest, SyncAndTripleBufferingChooseIntervalAndBackBuffers) {
    struct Case {
        uint32_t displayBits;
        bool windowed;
        uint32_t interval;
        uint32_t backBuffers;
    };
    const Case cases[] = {
        {0, true, 0x80000000, 1},
        {ClientSettings::kDisplaySync, true, 1, 1},
        {ClientSettings::kDisplayTripleBuffer, true, 0x80000000, 2},
        {0, false, 0x80000000, 1},
        {ClientSettings::kDisplaySync | ClientSettings::kDisplayTripleBuffer, false, 1, 2},
    };
    MakeEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayBits);
        window->Destroy();
        settings.displayFlags = c.displayBits;
        settings.windowed = c.windowed;
        ASSERT_EQ(shell.CreateMainWindow(false), 0u);
        EXPECT_EQ(shell.GetPresentInterval(), c.interval);
        EXPECT_EQ(shell.GetBackBufferCount(), c.backBuffers);
        const dev::PresentParameters& params = Device()->Parameters();
        EXPECT_EQ(params.backBufferCount, c.backBuffers);
        EXPECT_EQ(params.windowed, c.windowed);
        // A windowed device always presents at once.
        EXPECT_EQ(params.fullScreenPresentationInterval, c.windowed ? 0u : c.interval);
        // Full screen and the confined cursor go together: a windowed shell leaves the cursor
        // free.
        EXPECT_EQ(window->fullScreen, !c.windowed);
        EXPECT_EQ(window->cursorConfined, !c.windowed);
    }
}

// Every frame clears the target and the depth buffer and draws inside one
// scene: a frame that never began its scene kept the depth buffer of zeros
// it was made with, so nothing drawn passed the depth test.
TEST_F(KNShellTest, EachFrameClearsThenDrawsInsideOneScene) {
    Open();
    // Creating the window has already made device calls; counting from here keeps them out of the
    // two frames compared below.
    const size_t before = Device()->Calls().size();
    ASSERT_EQ(shell.StepFrame(), 0u);
    ASSERT_EQ(shell.StepFrame(), 0u);
    std::vector<std::string> frame;
    const auto& calls = Device()->Calls();
    for (size_t i = before; i < calls.size(); ++i) {
        const std::string& op = calls[i].op;
        // Other calls may come between these four without failing the test; what is fixed is their
        // order and number per frame.
        if (op == "Clear" || op == "BeginScene" || op == "EndScene" || op == "Present") {
            frame.push_back(op);
        }
    }
    const std::vector<std::string> expected = {"Clear", "BeginScene", "EndScene", "Present",
                                               "Clear", "BeginScene", "EndScene", "Present"};
    EXPECT_EQ(frame, expected);
    const auto clears = Device()->CallsOf("Clear");
    ASSERT_FALSE(clears.empty());
    // Target and depth (flags 3), to depth 1.
    EXPECT_EQ(clears.back().args.at(1), 3.0);
    EXPECT_EQ(clears.back().args.at(3), 1.0);
}

// The rate is frames divided by the time since the last measurement, taken once more than a second
// has passed. At 1250 ms that is 3 frames / 1.25 s = 2.4. At 2000 ms only 0.75 s have gone by, so
// 2.4 stands, and at 2500 ms it becomes 2 / 1.25 = 1.6.
TEST_F(KNShellTest, FrameRateIsFirstMeasuredAfterMoreThanOneSecond) {
    Open();
    SetClock(500);
    ASSERT_EQ(shell.StepFrame(), 0u);
    SetClock(1000);
    ASSERT_EQ(shell.StepFrame(), 0u);
    EXPECT_FLOAT_EQ(shell.GetFramesPerSecond(), 0.0f) << "exactly 1.0 s measures nothing";
    SetClock(1250);
    ASSERT_EQ(shell.StepFrame(), 0u);
    EXPECT_FLOAT_EQ(shell.GetFramesPerSecond(), 3.0f / 1.25f);
    SetClock(2000);
    ASSERT_EQ(shell.StepFrame(), 0u);
    EXPECT_FLOAT_EQ(shell.GetFramesPerSecond(), 3.0f / 1.25f) << "0.75 s since the last one";
    SetClock(2500);
    ASSERT_EQ(shell.StepFrame(), 0u);
    EXPECT_FLOAT_EQ(shell.GetFramesPerSecond(), 2.0f / 1.25f);
    EXPECT_EQ(ui.updates, 5);
    EXPECT_EQ(Presents(), 5u);
}

TEST_F(KNShellTest, LostDeviceRunsFramesWithoutPresentingUntilItIsReset) {
    Open();
    ASSERT_EQ(shell.StepFrame(), 0u);
    ASSERT_EQ(Presents(), 1u);
    Device()->Lose();
    for (int i = 0; i < 3; ++i) {
        // A lost device is not an error of the step: it returns 0 and raises the option flag, and
        // the interface is still updated, giving 1 + 3 = 4 updates.
        ASSERT_EQ(shell.StepFrame(), 0u);
        EXPECT_NE(settings.optionFlags & ClientSettings::kOptionDeviceLost, 0u);
    }
    EXPECT_EQ(Presents(), 1u);
    EXPECT_EQ(ui.updates, 4) << "the game keeps running";

    Device()->AllowReset();
    const size_t fittedBefore = ui.fitted.size();
    ASSERT_EQ(shell.StepFrame(), 0u);
    const auto resets = Device()->CallsOf("Reset");
    ASSERT_EQ(resets.size(), 1u);
    // Width, height and the windowed flag: the device comes back at the size it had.
    EXPECT_EQ(resets[0].args, (std::vector<double>{1024, 768, 1}));
    EXPECT_EQ(ui.fitted.size(), fittedBefore + 1) << "the reset restores the interface";

    ASSERT_EQ(shell.StepFrame(), 0u);
    // The two steps since AllowReset add one Present between them, bringing the count from 1 to 2,
    // and by now the lost flag is cleared.
    EXPECT_EQ(Presents(), 2u);
    EXPECT_EQ(settings.optionFlags & ClientSettings::kOptionDeviceLost, 0u);
}

TEST_F(KNShellTest, FailedResetOfALostDeviceIsReturned) {
    Open();
    Device()->AllowReset();
    // Lost again before the reset could run: the reset itself fails.
    std::vector<std::string> debug;
    // The sink writes to the local vector by reference, so it has to be taken out again before the
    // test returns.
    platform::os::SetDebugOutputSink([&](const char* text) { debug.emplace_back(text); });
    Device()->Lose();
    // Losing the device after AllowReset withdraws the permission, so Reset fails and its own code
    // comes back to the caller.
    EXPECT_EQ(shell.ResetDevice(1024, 768, true, 1), dev::result::kDeviceLost);
    platform::os::SetDebugOutputSink({});
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_EQ(debug[0].rfind("DEVICE_LOST error resetting D3D Device", 0), 0u);
}

TEST_F(KNShellTest, ActivePumpStepsOnIdleTurnsAndMinimisedStepsBeforeEachMessage) {
    MakeEngine();
    RecordingFilter filter(ui);
    shell.SetMessageHook(&filter);
    window->Queue(WindowEventKind::kOther);
    window->QueueIdle(2);
    window->Queue(WindowEventKind::kMinimized);
    window->QueueIdle(3);  // a waiting pump never sees idle turns
    window->Queue(WindowEventKind::kOther);
    window->Queue(WindowEventKind::kOther);
    window->Queue(WindowEventKind::kRestored);
    window->QueueIdle(1);
    window->Queue(WindowEventKind::kClose);
    EXPECT_EQ(shell.Run(false), 1);

    // The number is the count of frames run before the message. Two idle turns bring it to 2 by
    // the minimise. From then on one frame runs before each message, giving 3, 4 and 5, and after
    // the restore the last idle turn makes 6.
    const std::vector<std::pair<WindowEventKind, int>> expected = {
        {WindowEventKind::kOther, 0},    {WindowEventKind::kMinimized, 2},
        {WindowEventKind::kOther, 3},    {WindowEventKind::kOther, 4},
        {WindowEventKind::kRestored, 5}, {WindowEventKind::kClose, 6},
    };
    EXPECT_EQ(filter.seen, expected);
    // One wait for each of the three messages fetched while minimised: the two kOther and the
    // restore.
    EXPECT_EQ(window->waits, 3);
    EXPECT_FALSE(window->Exists());
    EXPECT_EQ(shell.GetFramework(), nullptr) << "closing ends the device framework";
    EXPECT_EQ(engine->GetDevice(), nullptr) << "the engine keeps no pointer to the closed device";
    EXPECT_FALSE(shell.IsReady());
    EXPECT_EQ(KNShell::Running(), nullptr);
}

TEST_F(KNShellTest, MouseMovesTheDeviceCursorOnlyWhileActive) {
    MakeEngine();
    window->Queue(WindowEventKind::kMouseMove, 17, 23);
    window->Queue(WindowEventKind::kMinimized);
    window->Queue(WindowEventKind::kMouseMove, 99, 99);
    std::vector<std::pair<int32_t, int32_t>> cursor;
    struct Watch : KNShellMsgProcHandler {
        KNShellTest* test;
        std::vector<std::pair<int32_t, int32_t>>* cursor;
        bool HandleWindowMessage(const dev::WindowEvent& event) override {
            // Moves are skipped because the hook runs before the shell handles the message, so the
            // position would still be the old one. The device is checked for null since it does
            // not outlive the close.
            if (event.kind != WindowEventKind::kMouseMove && test->Device() != nullptr) {
                cursor->emplace_back(test->Device()->CursorX(), test->Device()->CursorY());
            }
            return true;
        }
    } watch;
    watch.test = this;
    watch.cursor = &cursor;
    shell.SetMessageHook(&watch);
    EXPECT_EQ(shell.Run(false), 1);
    // At the minimise and at the close: the second move, minimised, was not taken.
    EXPECT_EQ(cursor, (std::vector<std::pair<int32_t, int32_t>>{{17, 23}, {17, 23}}));
}

// One close is queued but two are seen: the filter drops the first, the idle turn runs a frame,
// and the empty queue then brings the second, which ends the pump.
TEST_F(KNShellTest, MessageHookCanConsumeAClose) {
    MakeEngine();
    RecordingFilter filter(ui);
    filter.consumeCloses = 1;
    shell.SetMessageHook(&filter);
    window->Queue(WindowEventKind::kClose);
    window->QueueIdle(1);
    EXPECT_EQ(shell.Run(false), 1);
    ASSERT_EQ(filter.seen.size(), 2u);
    EXPECT_EQ(filter.seen[1].second, 1) << "the first close was consumed; a frame ran";
}

TEST_F(KNShellTest, ReportErrorShowsTheTextAndClosesTheWindow) {
    MakeEngine();
    struct Reporter : KNShellMsgProcHandler {
        KNShellTest* test;
        bool existedAfterQuietReport = false;
        bool HandleWindowMessage(const dev::WindowEvent& event) override {
            if (event.kind == WindowEventKind::kOther) {
                // Reporting from inside the hook puts the call in the middle of the pump. The
                // first report, with 0, must leave window and boxes untouched; the second, with 1,
                // shows the box and closes. Both hand back the code they were given.
                EXPECT_EQ(test->shell.ReportError(0x8200000B, 0), 0x8200000Bu);
                existedAfterQuietReport = test->window->Exists() && test->boxes.empty();
                EXPECT_EQ(test->shell.ReportError(0x8200000B, 1), 0x8200000Bu);
            }
            return true;
        }
    } reporter;
    reporter.test = this;
    shell.SetMessageHook(&reporter);
    window->Queue(WindowEventKind::kOther);
    // These turns would each run a frame if the pump went on after the report, so the 0 updates
    // checked below prove that it stopped.
    window->QueueIdle(5);
    EXPECT_EQ(shell.Run(false), 1);
    EXPECT_TRUE(reporter.existedAfterQuietReport) << "show other than 1 shows nothing";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Korvane|Could not reset the Direct3D device.\n\nKorvane will now exit.");
    EXPECT_FALSE(window->Exists());
    EXPECT_EQ(shell.GetFramework(), nullptr);
    EXPECT_EQ(ui.updates, 0) << "the pump ended at the close";

    // Works after the window has gone, too. A code without a text of its own gets the generic
    // message and is still returned unchanged.
    EXPECT_EQ(shell.ReportError(0x12345678, 1), 0x12345678u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Korvane|Generic Korvane application error.\n\nKorvane will now exit.");
}

// Run returns 0 when start-up fails and 1 when the pump ran and was closed, so a caller can tell
// the two apart.
TEST_F(KNShellTest, WindowThatCannotBeMadeEndsRunWithZero) {
    MakeEngine();
    window->failCreate = true;
    EXPECT_EQ(shell.Run(false), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Could not initialize Direct3D"), std::string::npos);
}

TEST_F(KNShellTest, ADeviceThatCannotStartIsReportedOnce) {
    MakeEngine();
    auto made = std::make_unique<platform::device::ScriptedAppWindow>();
    // The raw pointer is taken before the move, because the shell owns the window afterwards and
    // the test still has to look at it.
    window = made.get();
    // The factory yields a null device, so the window is created but Direct3D cannot start. The
    // failure passes through both framework and shell, and must still give one box.
    shell.SetPlatform(std::move(made),
                      [] { return std::unique_ptr<platform::device::RecordingDirect3D>(); });
    EXPECT_EQ(shell.Run(false), 0);
    ASSERT_EQ(boxes.size(), 1u) << "the framework showed it; the shell passes it on";
    EXPECT_NE(boxes[0].find("Could not initialize Direct3D"), std::string::npos);
    EXPECT_FALSE(window->Exists());
}

// Sizes come from the rectangle: 1152 - 128 by 896 - 128 is the present 1024 by 768 and resets
// nothing, while 900 - 100 by 700 - 100 gives 800 by 600 and one reset. The 600 by 400 sent while
// minimised changes neither the device nor the shell's own size.
TEST_F(KNShellTest, ResizeEndResetsTheDeviceToTheNewClientSize) {
    MakeEngine();
    window->QueueResize({128, 128, 1152, 896});  // the same size: nothing
    window->QueueResize({100, 100, 900, 700});
    window->QueueIdle(1);
    window->Queue(WindowEventKind::kMinimized);
    window->QueueResize({100, 100, 700, 500});  // minimised: not taken
    size_t resets = 0;
    std::vector<double> last;
    // Reads the device before the close ends it.
    struct CloseWatch : KNShellMsgProcHandler {
        KNShellTest* test;
        size_t* resets;
        std::vector<double>* last;
        bool HandleWindowMessage(const dev::WindowEvent& event) override {
            if (event.kind == WindowEventKind::kClose && test->Device() != nullptr) {
                const auto calls = test->Device()->CallsOf("Reset");
                *resets = calls.size();
                if (!calls.empty()) {
                    *last = calls.back().args;
                }
            }
            return true;
        }
    } watch;
    watch.test = this;
    watch.resets = &resets;
    watch.last = &last;
    shell.SetMessageHook(&watch);
    EXPECT_EQ(shell.Run(false), 1);
    EXPECT_EQ(resets, 1u);
    EXPECT_EQ(last, (std::vector<double>{800, 600, 1}));
    EXPECT_EQ(shell.GetWidth(), 800u);
    EXPECT_EQ(shell.GetHeight(), 600u);
}

// The window is centred again for its new size: (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212.
// The interface is fitted to the new size as well, or it would keep the layout for the old one.
TEST_F(KNShellTest, SetDisplayModeResetsAndPlacesTheWindow) {
    Open();
    ASSERT_EQ(shell.SetDisplayMode(800, 600, true, 2), 0u);
    EXPECT_TRUE(shell.IsReady());
    const auto resets = Device()->CallsOf("Reset");
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].args, (std::vector<double>{800, 600, 1}));
    dev::Rect client;
    ASSERT_TRUE(window->GetClientRect(client));
    EXPECT_EQ(client.left, 240);
    EXPECT_EQ(client.top, 212);
    EXPECT_EQ(Device()->Parameters().backBufferCount, 2u);
    ASSERT_FALSE(ui.fitted.empty());
    EXPECT_EQ(ui.fitted.back(), std::make_pair(800.0f, 600.0f));

    ASSERT_EQ(shell.ToggleFullScreen(), 0u);
    EXPECT_FALSE(shell.IsWindowed());
    EXPECT_TRUE(window->fullScreen);
    EXPECT_FALSE(Device()->Parameters().windowed);
}

// Full screen covers the display as it is: the device, the engine's screen
// and the interface take the display's size, also after a mode change that
// asks for another size, and windowed again the asked size comes back.
TEST_F(KNShellTest, FullScreenTakesTheDisplaysSize) {
    // A display size the adapter lists as a mode, and a panel that takes
    // part of the work area but none of the display.
    window->display = {0, 0, 1280, 1024};
    // The work area is 1000 high and the display 1024, so the heights below tell which of the two
    // was used.
    window->usable = {0, 24, 1280, 1024};
    settings.windowed = false;
    Open();
    // Asks for the device's parameters at each call, so it can be used again after every mode
    // change.
    const auto size = [this] {
        return std::make_pair(Device()->Parameters().backBufferWidth,
                              Device()->Parameters().backBufferHeight);
    };
    EXPECT_EQ(shell.GetWidth(), 1280u);
    EXPECT_EQ(shell.GetHeight(), 1024u);
    EXPECT_EQ(size(), std::make_pair(1280u, 1024u));
    EXPECT_FLOAT_EQ(engine->GetScreenWidth(), 1280.0f);
    EXPECT_FLOAT_EQ(engine->GetScreenHeight(), 1024.0f);
    EXPECT_EQ(ui.fitted, (std::vector<std::pair<float, float>>{{1280.0f, 1024.0f}}));

    // The mode change succeeds although the size asked for is not taken.
    ASSERT_EQ(shell.SetDisplayMode(1024, 768, false, 1), 0u);
    EXPECT_EQ(shell.GetWidth(), 1280u);
    EXPECT_EQ(size(), std::make_pair(1280u, 1024u));
    EXPECT_EQ(ui.fitted.back(), std::make_pair(1280.0f, 1024.0f));

    ASSERT_EQ(shell.SetDisplayMode(800, 600, true, 1), 0u);
    EXPECT_EQ(size(), std::make_pair(800u, 600u));
    EXPECT_EQ(ui.fitted.back(), std::make_pair(800.0f, 600.0f));
}

TEST_F(KNShellTest, ScreenshotRequestIsTakenOnce) {
    settings.windowed = false;
    Open();
    // The framework exists once the shell is open, so the folder cannot be set any earlier.
    shell.GetFramework()->SetScreenshotFolder(writable.Path());
    // A picture of an earlier session keeps its name and contents; the new
    // one takes the next free number.
    std::ofstream(writable.Join("KNScreenShot0000.bmp")) << "earlier";
    settings.stateFlags |= ClientSettings::kStateScreenshot;
    ASSERT_EQ(shell.StepFrame(), 0u);
    // The frame that takes the picture clears the request; if the bit stayed set, the second step
    // would take another.
    EXPECT_EQ(settings.stateFlags & ClientSettings::kStateScreenshot, 0u);
    EXPECT_EQ(Device()->Count("GetFrontBuffer"), 1u);
    // Seven bytes is the length of "earlier": the old file was neither overwritten nor extended.
    EXPECT_EQ(std::filesystem::file_size(writable.Join("KNScreenShot0000.bmp")), 7u);
    EXPECT_TRUE(std::filesystem::exists(writable.Join("KNScreenShot0001.bmp")));
    ASSERT_EQ(shell.StepFrame(), 0u);
    EXPECT_EQ(Device()->Count("GetFrontBuffer"), 1u);
}

// The option bits can be combined, and each adds its own exception; the five together unmask
// FE_ALL_EXCEPT.
TEST(KNShellTraps, TrapOptionsUnmaskTheirExceptions) {
    struct Case {
        uint32_t options;
        int unmasked;
    };
    const Case cases[] = {
        {0, 0},
        {0x80, FE_DIVBYZERO},
        {0x10 | 0x40, FE_OVERFLOW | FE_INVALID},
        {0x20 | 0x100, FE_UNDERFLOW | FE_INEXACT},
        {0x10 | 0x20 | 0x40 | 0x80 | 0x100, FE_ALL_EXCEPT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        KNShell::ApplyFloatingPointTraps(c.options);
        const int enabled = fegetexcept();
        // Traps are masked again before anything is compared. Left on, an inexact result in later
        // code would raise SIGFPE and end the test program, and the next row would start with
        // exceptions already unmasked.
        fedisableexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(enabled, c.unmasked);
    }
}

}  // namespace

namespace {

// Posts the close from inside its second frame and records whether the
// device was still there for the frames after it.
class ClosingModule : public CountingUIModule {
public:
    KNShell* shell = nullptr;
    void Update() override {
        // The base class does the counting, so it has to run first for updates to include the
        // present frame.
        CountingUIModule::Update();
        if (updates == 2) {
            shell->PostClose();
        }
    }
};

}  // namespace

TEST_F(KNShellTest, CloseRequestedInsideAFrameEndsThePumpAfterThatFrame) {
    ClosingModule closing;
    closing.shell = &shell;
    // Has to be in place before start-up, which is when the module is asked for. The module then
    // takes the place of the fixture's ui, so frames are counted in closing.updates.
    korvane.SetStartupHooks({[&closing] { return &closing; }, nullptr});
    MakeEngine();
    RecordingFilter filter(ui);
    shell.SetMessageHook(&filter);
    window->QueueIdle(5);
    EXPECT_EQ(shell.Run(false), 1);
    // Five idle turns were queued but two were used: the posted close is taken ahead of the
    // remaining ones.
    EXPECT_EQ(closing.updates, 2) << "no frame runs after the request";
    ASSERT_EQ(filter.seen.size(), 1u);
    EXPECT_EQ(filter.seen[0].first, WindowEventKind::kClose);
    EXPECT_FALSE(window->Exists());
    EXPECT_EQ(shell.GetFramework(), nullptr);
}

TEST_F(KNShellTest, ActivePumpWaitsOutTheFrameCapAfterEachIdleStep) {
    // A scripted clock: each frame step takes 4 ms, each sleep is taken in
    // full.  At 100 frames a second each period is 10 ms.
    uint64_t now = 0;
    std::vector<uint64_t> sleeps;
    struct Timed : CountingUIModule {
        uint64_t* clock = nullptr;
        void Update() override {
            CountingUIModule::Update();
            *clock += 4000;
        }
    } timed;
    timed.clock = &now;
    korvane.SetStartupHooks({[&timed] { return &timed; }, nullptr});
    shell.GetPacer() = FramePacer([&now] { return now; },
                                  [&now, &sleeps](uint64_t microseconds) {
                                      sleeps.push_back(microseconds);
                                      now += microseconds;
                                  });
    // Comes after the pacer is replaced, since a cap set on the old pacer would go with it.
    shell.SetFrameCap(100);
    MakeEngine();
    window->QueueIdle(3);
    window->Queue(WindowEventKind::kMinimized);
    window->Queue(WindowEventKind::kOther);  // a waiting pump is not paced
    window->Queue(WindowEventKind::kClose);
    EXPECT_EQ(shell.Run(false), 1);
    EXPECT_EQ(timed.updates, 5);
    // The first step ends at 4000 and just sets the beat. The second ends at 8000 and sleeps 6000
    // to reach 14000; the third ends at 18000 and sleeps 6000 to reach 24000. The two steps run
    // while minimised bring the updates to 5 but add no sleep.
    EXPECT_EQ(sleeps, (std::vector<uint64_t>{6000, 6000}));
}
