/*
 * Pushes hand-made SDL events and follows them through the real device layer and keyboard into the
 * client's key queue. Each test first drains what SDL queued at start and clears the client's
 * queue, then pushes its events, pumps them into the devices and begins one frame. The clock
 * stands still at 1000, so no key repeat can add to the counts.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "knclient/input/InputEvents.h"
#include "knclient/input/Keyboard.h"
#include "platform/input/SdlInputDevices.h"

namespace {

// The whole road: an SDL key event through the device layer (SDL's dummy
// video driver, no display) and the keyboard's rules into the client's key
// queue.
TEST(SdlKeyQueue, ARightShiftKeyDownReachesTheKeyQueueAsCode54) {
    // SDL reads the variable when its video part starts, so it has to be set before the devices
    // are built. The last argument replaces a value inherited from the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto devices = std::make_unique<platform::input::SdlInputDevices>();
    ASSERT_TRUE(devices->IsReady()) << SDL_GetError();
    devices->PumpEvents();
    std::vector<platform::input::KeyData> stale;
    (void)devices->ReadKeyboard(stale);

    InputQueues::Get().Clear();
    Win32Keyboard keyboard(devices.get(), [] { return 1000u; });
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_RSHIFT;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    devices->PumpEvents();
    keyboard.BeginFrame();
    ASSERT_EQ(InputQueues::Get().keys.size(), 1u);
    // The right Shift keeps its own code in the queue and is not folded into the left one's 42.
    EXPECT_EQ(InputQueues::Get().keys[0].keyCode, 54u);
    EXPECT_EQ(InputQueues::Get().keys[0].up, 0u);
    InputQueues::Get().Clear();
}

// A letter typed and Return pressed within one frame keep their order:
// the line gets its last letter before Return sends it.
TEST(SdlKeyQueue, ALetterTypedJustBeforeReturnInOneFrameComesBeforeTheReturnKey) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto devices = std::make_unique<platform::input::SdlInputDevices>();
    ASSERT_TRUE(devices->IsReady()) << SDL_GetError();
    devices->PumpEvents();
    std::vector<platform::input::KeyData> stale;
    (void)devices->ReadKeyboard(stale);
    // Typed text is read by a separate call from key data, so it needs its own drain.
    std::u16string staleText;
    devices->ReadText(staleText);

    InputQueues::Get().Clear();
    Win32Keyboard keyboard(devices.get(), [] { return 1000u; });
    SDL_Event letter{};
    letter.type = SDL_TEXTINPUT;
    // The event was zeroed, so this one letter is already a terminated string.
    letter.text.text[0] = 'e';
    ASSERT_EQ(SDL_PushEvent(&letter), 1) << SDL_GetError();
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.state = SDL_PRESSED;
    enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    ASSERT_EQ(SDL_PushEvent(&enter), 1) << SDL_GetError();
    // Text after the key shows that events keep their order, and that text is not simply moved
    // ahead of all keys.
    SDL_Event after{};
    after.type = SDL_TEXTINPUT;
    after.text.text[0] = 'x';
    ASSERT_EQ(SDL_PushEvent(&after), 1) << SDL_GetError();
    devices->PumpEvents();
    keyboard.BeginFrame();

    const auto& keys = InputQueues::Get().keys;
    // Three pushed events give four entries, because Return queues its character '\r' and then its
    // key code 28.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].keyCode, 0u);
    EXPECT_EQ(keys[0].character, u'e');
    EXPECT_EQ(keys[1].keyCode, 0u);
    EXPECT_EQ(keys[1].character, u'\r');
    EXPECT_EQ(keys[2].keyCode, 28u);
    EXPECT_EQ(keys[3].character, u'x');
    InputQueues::Get().Clear();
}

}  // namespace
