#include "platform/input/SdlClipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::input::SdlClipboard;

// SDL's dummy video driver has no desktop clipboard, so SDL keeps the text
// itself: the round trip goes through SDL's real clipboard calls.
class SdlClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        clipboard_ = std::make_unique<SdlClipboard>();
        ASSERT_TRUE(clipboard_->IsReady());
    }
    std::unique_ptr<SdlClipboard> clipboard_;
};

TEST_F(SdlClipboardTest, TextRoundTripsAsUtf8AndAnEmptyClipboardReadsNothing) {
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    clipboard_->SetText(japanese);
    std::string read = "stale";
    ASSERT_TRUE(clipboard_->GetText(read));
    EXPECT_EQ(read, japanese);

    clipboard_->SetText("");
    EXPECT_FALSE(clipboard_->GetText(read));
    EXPECT_TRUE(read.empty());
}

}  // namespace
