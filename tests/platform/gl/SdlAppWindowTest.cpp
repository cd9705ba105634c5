/*
 * Drives SdlAppWindow through SDL's dummy video driver, so the tests run without a display. Events
 * are pushed into SDL's process-wide queue, and PollEvent must hand them back as the program's own
 * window messages. The tests cover a window's life from Create to Destroy, the translation of each
 * kind of event, and a SIGTERM that surfaces as a close. Since the queue is shared, what creating
 * a window leaves in it has to be drained before results are compared.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdlib>

#include "platform/gl/SdlAppWindow.h"
#include "platform/input/SdlInputDevices.h"

namespace platform::device {
namespace {

// The window under SDL's dummy video driver: no display, no GL, real events.
class SdlAppWindowTest : public ::testing::Test {
protected:
    // SDL reads the driver name when its video part starts, so it is set here, before a test body
    // builds its window. The last argument lets it override a value from the environment.
    SdlAppWindowTest() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    // SDL_PushEvent copies the event and answers 1 when it is queued, 0 when a filter drops it. A
    // failure here returns from Push alone, and the calling test goes on.
    void Push(const SDL_Event& event) {
        ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&event)), 1);
    }
    static SDL_Event WindowEventOf(uint8_t kind, int32_t a = 0, int32_t b = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.data1 = a;
        event.window.data2 = b;
        return event;
    }
};

TEST_F(SdlAppWindowTest, WindowOpensWhereAskedWithoutAGlDriver) {
    SdlAppWindow window(nullptr);
    Rect usable;
    ASSERT_TRUE(window.GetUsableBounds(usable));
    EXPECT_GT(usable.right - usable.left, 0);
    std::string error;
    // The rectangle holds edges, not a size: 330 - 10 gives the width 320 and 260 - 20 the height
    // 240 checked below.
    ASSERT_TRUE(window.Create("Korvane", {10, 20, 330, 260}, false, error)) << error;
    ASSERT_NE(window.NativeHandle(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(window.NativeHandle())), "Korvane");
    Rect client;
    ASSERT_TRUE(window.GetClientRect(client));
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 240);
    window.Destroy();
    EXPECT_FALSE(window.Exists());
    EXPECT_FALSE(window.GetClientRect(client));
}

TEST_F(SdlAppWindowTest, EventsBecomeWindowMessages) {
    platform::input::SdlInputDevices input;
    ASSERT_TRUE(input.IsReady());
    SdlAppWindow window(&input);
    std::string error;
    ASSERT_TRUE(window.Create("Korvane", {0, 0, 320, 240}, false, error)) << error;
    // Whatever creating the window queued goes first.
    WindowEvent drained;
    // An event left over from Create would shift every later entry in the comparison of the two
    // lists.
    while (window.PollEvent(drained)) {
    }

    struct Case {
        SDL_Event event;
        WindowEventKind kind;
    };
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 17;
    motion.motion.y = 23;
    motion.motion.xrel = 5;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    const Case cases[] = {
        {WindowEventOf(SDL_WINDOWEVENT_MINIMIZED), WindowEventKind::kMinimized},
        {WindowEventOf(SDL_WINDOWEVENT_HIDDEN), WindowEventKind::kMinimized},
        {WindowEventOf(SDL_WINDOWEVENT_RESTORED), WindowEventKind::kRestored},
        {WindowEventOf(SDL_WINDOWEVENT_MAXIMIZED), WindowEventKind::kRestored},
        {WindowEventOf(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEventKind::kFocusGained},
        {WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST), WindowEventKind::kFocusLost},
        {WindowEventOf(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), WindowEventKind::kResizeEnd},
        {WindowEventOf(SDL_WINDOWEVENT_EXPOSED), WindowEventKind::kExposed},
        {motion, WindowEventKind::kMouseMove},
        {key, WindowEventKind::kInput},
        {user, WindowEventKind::kOther},
        // Last: SDL answers the close of its last window with work of its own.
        {WindowEventOf(SDL_WINDOWEVENT_CLOSE), WindowEventKind::kClose},
    };
    std::vector<WindowEventKind> expected;
    for (const Case& c : cases) {
        Push(c.event);
        expected.push_back(c.kind);
    }
    // SDL may hand a pushed event to a later poll than the next one: drain
    // with a bound on empty polls in a row.
    std::vector<WindowEventKind> got;
    WindowEvent moved;
    // An event resets the count of empty polls, so a lost event ends the loop after five empty
    // polls and shows as a mismatch instead of a hang.
    for (int empty = 0; empty < 5 && got.size() < expected.size();) {
        WindowEvent out;
        if (!window.PollEvent(out)) {
            ++empty;
            continue;
        }
        empty = 0;
        got.push_back(out.kind);
        if (out.kind == WindowEventKind::kMouseMove) {
            moved = out;
        }
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(moved.x, 17);
    EXPECT_EQ(moved.y, 23);
    // The input layer got the key and the motion.
    platform::input::MouseState mouse;
    ASSERT_TRUE(input.SetUpMouse(false));
    std::vector<platform::input::KeyData> keys;
    EXPECT_EQ(input.ReadKeyboard(keys), platform::input::ReadResult::kOk);
    // Of the twelve events pushed, one is a key press, so exactly one transition is due.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys[0].down);
}

TEST_F(SdlAppWindowTest, TerminationSignalArrivesAsAClose) {
    SdlAppWindow window(nullptr);
    struct sigaction current {};
    // With no new action given, sigaction just reports the current handler. Under the default
    // action the raise below would end the whole test program, hence the skip.
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &current), 0);
    if (current.sa_handler == SIG_DFL) {
        GTEST_SKIP() << "SDL installed no SIGTERM handler here";
    }
    std::string error;
    ASSERT_TRUE(window.Create("Korvane", {0, 0, 320, 240}, false, error)) << error;
    ASSERT_EQ(raise(SIGTERM), 0);
    WindowEvent out;
    bool closed = false;
    while (!closed && window.PollEvent(out)) {
        closed = out.kind == WindowEventKind::kClose;
    }
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace platform::device
