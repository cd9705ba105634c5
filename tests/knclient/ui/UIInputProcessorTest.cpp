/*
 * Drives the input processor with hand-made mouse, key and cursor input and checks the UI messages
 * it queues. Relative mouse events start from the position held by the UIManager singleton, and
 * the result is kept within the root page. Messages stay in the queue until FlushMessages empties
 * it, so the tests flush between steps to see only what the next input adds. Polling takes
 * position and buttons from the devices instead of from an event.
 */
#include "knclient/ui/UIInputProcessor.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/ScriptedInputDevices.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"

namespace {

// A processor over scripted devices and a root page of 800 x 600 with the
// manager's mouse at (790, 300).
class UIInputProcessorTest : public ::testing::Test {
protected:
    UIInputProcessorTest() {
        root->SetSize(UIPoint(800, 600));
        UIManager::GetInstance()->SetRootPage(root.Get());
        UIManager::GetInstance()->SetLastMouseCoord(UIPoint(790, 300));
    }
    // The manager outlives a single test unless destroyed here; the next test would otherwise find
    // this root page and mouse position still set.
    ~UIInputProcessorTest() override { UIManager::DestroyInstance(); }

    // Reads the queue without emptying it, so messages from several inputs add up in order of
    // arrival.
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> kinds;
        for (const UIMessage& message : processor.GetQueue()) {
            kinds.push_back(message.kind);
        }
        return kinds;
    }

    platform::input::ScriptedInputDevices devices;
    // Declared after the devices, whose address it takes, so it is built after them and destroyed
    // before them.
    UIInputProcessor processor{&devices};
    UIRef<UIPage> root = MakeUIRef<UIPage>();
};

TEST_F(UIInputProcessorTest, AMoveIsClampedToTheRootPage) {
    // 790 + 30 and 300 + 400 give (820, 700), which is cut to the page's far corner, (800, 600).
    processor.OnMouseInput(MouseEvent{0, 30, 400, 0});
    ASSERT_EQ(Kinds(), std::vector<int32_t>{UIMessage::MouseMove});
    EXPECT_EQ(processor.GetQueue()[0].location, UIPoint(800, 600));
    processor.FlushMessages();
    EXPECT_TRUE(processor.GetQueue().empty());
    UIManager::GetInstance()->SetLastMouseCoord(UIPoint(5, 5));
    processor.OnMouseInput(MouseEvent{0, -20, -20, 0});
    EXPECT_EQ(processor.GetQueue()[0].location, UIPoint(0, 0));
}

TEST_F(UIInputProcessorTest, WheelStepsAndButtonChangesFollowTheMove) {
    processor.OnMouseInput(MouseEvent{0, 0, 0, 240});
    // A 240 turn counts as 2 steps. 60 is less than one step and gives a delta of 0, yet a wheel
    // message is still queued.
    processor.OnMouseInput(MouseEvent{0, 0, 0, 60});
    ASSERT_EQ(Kinds(), (std::vector<int32_t>{UIMessage::MouseMove, UIMessage::MouseWheel,
                                             UIMessage::MouseMove, UIMessage::MouseWheel}));
    EXPECT_EQ(processor.GetQueue()[1].wheelDelta, 2);
    EXPECT_EQ(processor.GetQueue()[3].wheelDelta, 0);
    processor.FlushMessages();

    // Left and right pressed in one change: move, left, right.
    processor.OnMouseInput(MouseEvent{0x3, 0, 0, 0});
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{UIMessage::MouseMove, UIMessage::LeftButtonDown,
                                             UIMessage::RightButtonDown}));
    EXPECT_EQ(processor.GetQueue()[0].leftButton, 1);
    EXPECT_EQ(processor.GetQueue()[0].rightButton, 1);
    processor.FlushMessages();
    // The mask is compared with the one from the event before: going from 0x3 to 0x4 releases left
    // and right and presses middle. The messages go by button, left, right, middle, and not
    // releases before presses by rule.
    processor.OnMouseInput(MouseEvent{0x4, 0, 0, 0});
    EXPECT_EQ(Kinds(),
              (std::vector<int32_t>{UIMessage::MouseMove, UIMessage::LeftButtonUp,
                                    UIMessage::RightButtonUp, UIMessage::MiddleButtonDown}));
}

TEST_F(UIInputProcessorTest, KeysCharactersAndNotices) {
    devices.PressKey(0x2A);  // left shift
    processor.OnKeyDown(0, 'a', 0);
    processor.OnKeyDown(203, 0, 1);
    processor.OnKeyDown(59, 0, 0);  // F1: no UI key
    // Escape arrives here as a character with scan code 0, but as a control character it becomes a
    // KeyDown and not a Character.
    processor.OnKeyDown(0, 0x1B, 0);
    ASSERT_EQ(Kinds(),
              (std::vector<int32_t>{UIMessage::Character, UIMessage::KeyDown, UIMessage::KeyDown}));
    const auto& queue = processor.GetQueue();
    EXPECT_EQ(queue[0].key, 'a');
    EXPECT_EQ(queue[0].leftShift, 1);
    EXPECT_EQ(queue[1].key, 0x1025);
    EXPECT_EQ(queue[1].scanCode, 203u);
    EXPECT_EQ(queue[1].keyFlag, 1);
    EXPECT_EQ(queue[2].key, 0x1B);
    processor.FlushMessages();

    processor.OnKeyUp(28, 0);
    ASSERT_EQ(Kinds(), std::vector<int32_t>{UIMessage::KeyUp});
    EXPECT_EQ(processor.GetQueue()[0].key, 0x000D);
    // Nothing above releases left shift, yet the KeyUp message does not report it, unlike the
    // Character message before.
    EXPECT_EQ(processor.GetQueue()[0].leftShift, 0);
    processor.FlushMessages();

    // Only types 30 to 33 pass as messages, with the type as their kind; 29 and 34 on either side
    // are dropped.
    for (int32_t type : {29, 30, 31, 32, 33, 34}) {
        processor.PostNotification(7, type);
    }
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{30, 31, 32, 33}));
    // Control characters are keys, not typed text.
    EXPECT_FALSE(UIInputProcessor::IsPrintable(0x85));
    // 0x1F and 0x85 lie in the two control ranges, 0x00 to 0x1F and 0x80 to 0x9F; 0xA0 is the
    // first code after the second.
    EXPECT_FALSE(UIInputProcessor::IsPrintable(0x1F));
    EXPECT_TRUE(UIInputProcessor::IsPrintable(0xA0));
}

TEST_F(UIInputProcessorTest, PollingReadsTheCursorAndTheHeldButtons) {
    devices.SetCursor(120, 45);
    devices.SetMouseButton(0, true);
    processor.PollCursor();
    ASSERT_EQ(Kinds(), (std::vector<int32_t>{UIMessage::MouseMove, UIMessage::LeftButtonDown}));
    EXPECT_EQ(processor.GetQueue()[0].location, UIPoint(120, 45));
    EXPECT_EQ(processor.GetQueue()[0].leftButton, 1);
    processor.FlushMessages();
    // Flushing hands the polled position on to the manager, where later relative moves start.
    EXPECT_EQ(UIManager::GetInstance()->GetLastMouseCoord(), UIPoint(120, 45));
}

}  // namespace
