/*
 * Feeds SDL events and a virtual joystick to SdlInputDevices and checks what the device layer
 * makes of them. Keys and text go in through SDL_PushEvent, are collected by PumpEvents and are
 * then fetched with ReadKeyboard and ReadText; without the pump in between there is nothing to
 * read. The joystick is set through SDL's virtual device calls and read directly. The last test
 * checks the scan code table by itself.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input/SdlInputDevices.h"
#include "platform/input/SdlScanCodes.h"

using platform::input::JoystickState;
using platform::input::KeyData;
using platform::input::ReadResult;
using platform::input::SdlInputDevices;

namespace {

// SDL under its dummy video driver: no display is needed, events are pushed
// into SDL's own queue and read back through the device layer.
class SdlInputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        devices_ = std::make_unique<SdlInputDevices>();
        ASSERT_TRUE(devices_->IsReady()) << SDL_GetError();
        devices_->PumpEvents();
        // Reads away any key transitions that starting SDL brought in, since the tests compare
        // exact counts.
        std::vector<KeyData> stale;
        (void)devices_->ReadKeyboard(stale);
    }
    void TearDown() override { devices_.reset(); }

    // A nonzero repeat marks the press as one SDL generated for a key held down.
    void PushKey(SDL_Scancode code, bool down, uint8_t repeat = 0) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = code;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    std::unique_ptr<SdlInputDevices> devices_;
};

TEST_F(SdlInputDevicesTest, RightShiftReachesTheKeyboardAsSetOneCode54AndRepeatsAreDropped) {
    PushKey(SDL_SCANCODE_RSHIFT, true);
    PushKey(SDL_SCANCODE_RSHIFT, true, 1);  // SDL's own repeat
    PushKey(SDL_SCANCODE_RSHIFT, false);
    devices_->PumpEvents();
    std::vector<KeyData> keys;
    ASSERT_EQ(devices_->ReadKeyboard(keys), ReadResult::kOk);
    // Three events went in; the repeated press is dropped, which leaves one press and one release.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].scanCode, 54);
    EXPECT_TRUE(keys[0].down);
    EXPECT_EQ(keys[1].scanCode, 54);
    EXPECT_FALSE(keys[1].down);
}

TEST_F(SdlInputDevicesTest, MoreThanSixteenTransitionsInOneFrameReportAnOverflow) {
    // Nine presses and nine releases make 18 transitions, two more than the 16 that are kept. The
    // overflow is reported along with those 16, not in place of them.
    for (int i = 0; i < 9; ++i) {
        PushKey(SDL_SCANCODE_A, true);
        PushKey(SDL_SCANCODE_A, false);
    }
    devices_->PumpEvents();
    std::vector<KeyData> keys;
    EXPECT_EQ(devices_->ReadKeyboard(keys), ReadResult::kOverflow);
    EXPECT_EQ(keys.size(), 16u);
}

TEST_F(SdlInputDevicesTest, TextInputArrivesAsUtf16Units) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // "é" and U+1F600, which takes two UTF-16 units.
    std::strcpy(event.text.text, "\xC3\xA9\xF0\x9F\x98\x80");
    // Six UTF-8 bytes, two for the first character and four for the second, become three UTF-16
    // units: one and a surrogate pair.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    devices_->PumpEvents();
    std::u16string text;
    devices_->ReadText(text);
    EXPECT_EQ(text, std::u16string(u"\u00E9\U0001F600"));
}

TEST_F(SdlInputDevicesTest, ReturnAndKeypadEnterAlsoTypeACarriageReturnOtherKeysDoNot) {
    for (const SDL_Scancode code :
         {SDL_SCANCODE_RETURN, SDL_SCANCODE_A, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_TAB}) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = code;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        // The same event is sent again as the release, with the scan code kept.
        event.type = SDL_KEYUP;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    devices_->PumpEvents();
    std::u16string text;
    devices_->ReadText(text);
    // One each for the two Enter keys' presses, none for releases.
    EXPECT_EQ(text, std::u16string(u"\r\r"));
    std::vector<KeyData> keys;
    EXPECT_EQ(devices_->ReadKeyboard(keys), ReadResult::kOk);
    // Four keys pressed and released give eight transitions; reading the text has not used them
    // up.
    EXPECT_EQ(keys.size(), 8u);
}

TEST_F(SdlInputDevicesTest, VirtualJoystickAxesScaleToTheDeviceRangeAndHatsToHundredthsOfADegree) {
    // The virtual stick has six axes, four buttons and one hat, which the capabilities below must
    // repeat.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 4, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, 0, 32767), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, 1, -32768), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_UP), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED), 0);

    // A real stick may be plugged in as well, so the count is a lower bound and the stick is
    // addressed by its own index.
    ASSERT_GE(devices_->GetJoystickCount(), 1);
    platform::input::JoystickCaps caps;
    ASSERT_TRUE(devices_->GetJoystickCaps(index, caps));
    EXPECT_EQ(caps.buttonCount, 4);
    EXPECT_EQ(caps.hatCount, 1);
    for (const std::string& name : caps.buttonNames) {
        EXPECT_TRUE(name.empty());  // SDL has no button names, so no "Shift" button
    }
    JoystickState state;
    // SDL applies virtual values at its next joystick update. The test makes no such call, so the
    // device layer has to.
    ASSERT_EQ(devices_->ReadJoystick(index, state), ReadResult::kOk);
    EXPECT_EQ(state.axes[0], 10000);
    EXPECT_EQ(state.axes[1], -10000);
    // A hat pushed up reads 0 hundredths of a degree, so the centred position needs a value of its
    // own, 0xFFFF below.
    EXPECT_EQ(state.hats[0], 0u);
    EXPECT_EQ(state.buttons[2], 0x80);

    ASSERT_EQ(SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_CENTERED), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, 0, 0), 0);
    ASSERT_EQ(devices_->ReadJoystick(index, state), ReadResult::kOk);
    EXPECT_EQ(state.hats[0], 0xFFFFu);
    EXPECT_EQ(state.axes[0], 0);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
}

TEST(SdlScanCodes, RightHandAndExtendedKeysMapToTheirExtendedCodes) {
    struct Case {
        SDL_Scancode sdl;
        uint8_t code;
    };
    // Extended keys carry their base code plus 128: keypad Enter is 28 + 128 = 156 and right
    // Control 29 + 128 = 157. Right Shift has the plain code 54, and a key without a code gives 0.
    const Case cases[] = {{SDL_SCANCODE_W, 17},          {SDL_SCANCODE_RSHIFT, 54},
                          {SDL_SCANCODE_RCTRL, 157},     {SDL_SCANCODE_RALT, 184},
                          {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_KP_ENTER, 156},
                          {SDL_SCANCODE_UP, 200},        {SDL_SCANCODE_DELETE, 211},
                          {SDL_SCANCODE_F12, 88},        {SDL_SCANCODE_MUTE, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::input::SetOneCodeFromSdl(c.sdl), c.code) << c.sdl;
    }
    // Both ends just outside SDL's range answer 0 like an unmapped key.
    EXPECT_EQ(platform::input::SetOneCodeFromSdl(-1), 0);
    EXPECT_EQ(platform::input::SetOneCodeFromSdl(SDL_NUM_SCANCODES), 0);
}

}  // namespace
