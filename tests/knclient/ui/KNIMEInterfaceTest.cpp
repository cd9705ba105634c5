/*
 * Sends text from a fake system input method through UIInputMethod into the global InputQueues and
 * checks the key and notice entries that arrive. Each test gives events to the fake and calls
 * PumpIME before it looks at the queues or at the shared IMEState. Both outlive a test, so the
 * fixture resets them before and after.
 */
#include "knclient/ui/KNIMEInterface.h"

#include <gtest/gtest.h>

#include <deque>

#include "core/text/Utf8.h"
#include "knclient/input/InputEvents.h"

namespace {

// The input method through the fake system input method into the real
// input queues.
class KNIMEInterfaceTest : public ::testing::Test {
protected:
    KNIMEInterfaceTest() {
        InputQueues::Get().Clear();
        UIInputMethod::State() = IMEState();
        UIInputMethod::SetBackend(&ime);
        UIInputMethod::EnableIME(true);
    }
    ~KNIMEInterfaceTest() override {
        UIInputMethod::EnableIME(false);
        UIInputMethod::SetBackend(nullptr);
        UIInputMethod::State() = IMEState();
        InputQueues::Get().Clear();
    }

    // The members exist before the constructor body passes this one to SetBackend, and the
    // destructor body detaches it before they go.
    platform::FakeIme ime;
    KNIMEInterface pages;
    InputQueues& queues = InputQueues::Get();
};

TEST_F(KNIMEInterfaceTest, CommittingTwoCharactersQueuesAPressAndAReleaseOfEach) {
    EXPECT_EQ(UIInputMethod::GetInterface(), &pages);
    // The ideographic space U+3000 is dropped from the stored composition: three characters go in,
    // two are kept.
    ime.Compose(WideToUtf8(u"\u306b\u3000\u307b"), 3);
    UIInputMethod::PumpIME();
    EXPECT_EQ(UIInputMethod::State().composition, u"\u306b\u307b");

    ime.Commit(WideToUtf8(u"\u65e5\u672c"));
    UIInputMethod::PumpIME();
    const struct {
        uint32_t character;
        uint32_t up;
    } expected[] = {{0x65e5, 0}, {0x65e5, 1}, {0x672c, 0}, {0x672c, 1}};
    // The character field carries the text and keyCode stays 0.
    ASSERT_EQ(queues.keys.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(queues.keys[i].keyCode, 0u);
        EXPECT_EQ(queues.keys[i].character, expected[i].character) << i;
        EXPECT_EQ(queues.keys[i].up, expected[i].up) << i;
        EXPECT_EQ(queues.keys[i].repeat, 0);
    }
    EXPECT_EQ(UIInputMethod::State().composition, u"");
    // Nothing clears this queue between the pumps, so the codes from composing and from committing
    // stand in one list.
    EXPECT_EQ(queues.inputMethodEvents, (std::deque<uint32_t>{1, 1, 2}));
}

TEST_F(KNIMEInterfaceTest, CandidateNoticesArePostedAndTheCloseSetsTheEnterFlag) {
    ime.ShowCandidates({"a", "b"}, 0, 9);
    ime.CloseCandidates();
    UIInputMethod::PumpIME();
    EXPECT_EQ(queues.inputMethodEvents, (std::deque<uint32_t>{3, 4}));
    EXPECT_TRUE(UIInputMethod::CandidateClosedKey());
    EXPECT_TRUE(queues.keys.empty());
}

}  // namespace
