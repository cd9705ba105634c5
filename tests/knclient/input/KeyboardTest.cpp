/*
 * Runs the keyboard against scripted devices and a clock that moves only when a test changes it,
 * so repeat times can be checked to the millisecond. Most tests press keys on the devices, run a
 * frame and compare the events it queued with the key state and key time the keyboard keeps. The
 * input queues are shared by the whole process, which is why they are emptied before and after
 * each test.
 */
#include <gtest/gtest.h>

#include "knclient/input/InputEvents.h"
#include "knclient/input/Keyboard.h"
#include "platform/input/ScriptedInputDevices.h"

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { InputQueues::Get().Clear(); }
    void TearDown() override { InputQueues::Get().Clear(); }

    // The clock reads the fixture's time at each call, so a later change to it reaches a keyboard
    // that already exists. The keyboard must not outlive the fixture.
    Win32Keyboard MakeKeyboard() {
        return Win32Keyboard(&devices_, [this] { return now_; });
    }
    // One frame: begin, drain the key queue, end.
    std::vector<KeyEvent> Frame(Win32Keyboard& keyboard) {
        // The events are copied out before the queue is cleared, and the frame is ended last
        // because that step drops the released state of keys.
        keyboard.BeginFrame();
        std::vector<KeyEvent> events(InputQueues::Get().keys.begin(),
                                     InputQueues::Get().keys.end());
        InputQueues::Get().keys.clear();
        keyboard.EndFrame();
        return events;
    }

    platform::input::ScriptedInputDevices devices_;
    uint32_t now_ = 1000;
};

TEST_F(KeyboardTest, HeldKeyRepeatsAfterTheDelayThenOncePerFrameAdvancingByTheInterval) {
    Win32Keyboard keyboard = MakeKeyboard();
    // All times below are built on these two values, so the test stops here if the defaults
    // differ.
    ASSERT_EQ(keyboard.GetRepeatInterval(), 34u);  // speed 31
    ASSERT_EQ(keyboard.GetRepeatDelay(), 500u);    // delay 1

    devices_.PressKey(30);
    std::vector<KeyEvent> events = Frame(keyboard);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyCode, 30u);
    EXPECT_EQ(events[0].up, 0u);
    EXPECT_EQ(events[0].repeat, 0);

    // The key went down at 1000. At 1500 exactly 500 ms have passed and nothing comes; at 1501 the
    // first repeat is due.
    now_ += 500;  // exactly the delay: not yet
    EXPECT_TRUE(Frame(keyboard).empty());
    now_ += 1;
    events = Frame(keyboard);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].repeat, 1);
    EXPECT_EQ(keyboard.GetKeyTime(30), now_);

    // A long frame still gives one repeat, and the key time moves by the
    // interval, not to now.
    const uint32_t repeatedAt = now_;
    // The clock goes from 1501 to 1701, but the key time only to 1535. The next frame, with the
    // clock unmoved, still finds 166 ms elapsed, more than 34, so it repeats again and the key
    // time becomes 1569.
    now_ += 200;
    events = Frame(keyboard);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].repeat, 1);
    EXPECT_EQ(keyboard.GetKeyTime(30), repeatedAt + 34);
    events = Frame(keyboard);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(keyboard.GetKeyTime(30), repeatedAt + 68);
}

TEST_F(KeyboardTest, PressAndReleaseInOneFrameGiveDownAndUpAndEndFrameClearsTheKey) {
    Win32Keyboard keyboard = MakeKeyboard();
    devices_.PressKey(17);
    devices_.ReleaseKey(17);
    keyboard.BeginFrame();
    ASSERT_EQ(InputQueues::Get().keys.size(), 2u);
    EXPECT_EQ(InputQueues::Get().keys[0].up, 0u);
    EXPECT_EQ(InputQueues::Get().keys[1].up, 1u);
    // Both bits stay set until the frame ends, so code that polls the state can still notice a tap
    // shorter than a frame.
    EXPECT_EQ(keyboard.GetKeyState(17), Win32Keyboard::kDown | Win32Keyboard::kReleased);
    keyboard.EndFrame();
    EXPECT_EQ(keyboard.GetKeyState(17), 0);
}

TEST_F(KeyboardTest, KeyHeldAcrossAFocusLossGivesOneKeyUpAndNoSecondKeyDown) {
    Win32Keyboard keyboard = MakeKeyboard();
    devices_.PressKey(30);
    Frame(keyboard);
    // The key-up is queued by the notice itself, without waiting for a frame.
    keyboard.NotifyLostFocus();
    ASSERT_EQ(InputQueues::Get().keys.size(), 1u);
    EXPECT_EQ(InputQueues::Get().keys[0].up, 1u);
    InputQueues::Get().keys.clear();
    EXPECT_TRUE(Frame(keyboard).empty());  // nothing while away
    keyboard.NotifyGotFocus();
    now_ += 10;
    EXPECT_TRUE(Frame(keyboard).empty());
    // The key is still held on the device, so its state is down again although no event announced
    // it.
    EXPECT_EQ(keyboard.GetKeyState(30), Win32Keyboard::kDown);
}

TEST_F(KeyboardTest, OverflowReleasesHeldKeysAndTakesTheWholeStateWithoutKeyDowns) {
    Win32Keyboard keyboard = MakeKeyboard();
    devices_.PressKey(30);
    Frame(keyboard);
    devices_.PressKey(31);
    // Key 31 goes down during the read that is lost, so no key-down is ever queued for it; only
    // its state shows it. Key 30 was known to be down, so it gets a key-up although it is still
    // held.
    devices_.FailNextKeyboardRead(platform::input::ReadResult::kOverflow);
    const std::vector<KeyEvent> events = Frame(keyboard);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyCode, 30u);
    EXPECT_EQ(events[0].up, 1u);
    EXPECT_EQ(keyboard.GetKeyState(30), Win32Keyboard::kDown);
    EXPECT_EQ(keyboard.GetKeyState(31), Win32Keyboard::kDown);
}

TEST_F(KeyboardTest, DesktopRepeatIntervalIsKeptWithin10And400Milliseconds) {
    struct Case {
        uint32_t interval;
        uint32_t expected;
    };
    for (const Case& c : {Case{5, 10}, Case{25, 25}, Case{1000, 400}}) {
        devices_.SetRepeatTiming(660, c.interval);
        // A new keyboard is made for each case, after the timing is set. The delay of 660 passes
        // through unchanged while the interval is clamped.
        Win32Keyboard keyboard = MakeKeyboard();
        EXPECT_EQ(keyboard.GetRepeatInterval(), c.expected);
        EXPECT_EQ(keyboard.GetRepeatDelay(), 660u);
    }
}

TEST_F(KeyboardTest, TypedTextBecomesOneCharacterEventPerUtf16Unit) {
    Win32Keyboard keyboard = MakeKeyboard();
    // The second character lies above U+FFFF and takes two UTF-16 units, 0xD83D and 0xDE00, so two
    // characters give three events. A key code of 0 marks an event that carries only a character.
    devices_.Type(u"a\U0001F600");
    const std::vector<KeyEvent> events = Frame(keyboard);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].keyCode, 0u);
    EXPECT_EQ(events[0].character, u'a');
    EXPECT_EQ(events[1].character, 0xD83Du);
    EXPECT_EQ(events[2].character, 0xDE00u);
}

TEST_F(KeyboardTest, AKeyboardWithoutDevicesProducesNothing) {
    // Both a frame and a focus notice have to cope with a null device pointer.
    Win32Keyboard keyboard(nullptr, [] { return 0u; });
    keyboard.BeginFrame();
    keyboard.NotifyGotFocus();
    EXPECT_TRUE(InputQueues::Get().keys.empty());
}

}  // namespace
