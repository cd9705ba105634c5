/*
 * Checks the table of 84 colours behind ColorManager: its default values, their text codes, which
 * entries may be changed and who hears of it. The manager is one shared instance, so a stored
 * colour outlasts the test that made it until Initialize puts the defaults back.
 */
#include "knclient/ui/ColorManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ColorManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table fills itself on first use; only the stores a test makes
        // are heard, whichever test of the binary runs first.
        (void)ColorManager::Instance();
        // The callback holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        ColorManager::SetChangeCallback([this](int32_t index) { changed.push_back(index); });
    }
    void TearDown() override { ColorManager::SetChangeCallback(nullptr); }
    std::vector<int32_t> changed;
};

TEST_F(ColorManagerTest, DefaultsAndCodes) {
    ColorManager& colors = ColorManager::Instance();
    EXPECT_EQ(colors.GetColorString(4), u"#FFDC00");
    EXPECT_EQ(colors.GetColorString(52), u"#7CFC00");
    // The table keeps an alpha of 0 for this entry, while its code shows just red, green and blue:
    // FF, DC, 00.
    EXPECT_EQ(colors.GetColor(4), UIColor(255, 220, 0, 0));
    EXPECT_EQ(colors.GetColor(61), UIColor::Red);
    EXPECT_EQ(colors.GetColor(37), UIColor(0, 0, 0, 0));
    EXPECT_EQ(colors.GetColor(83), UIColor(255, 255, 255, 255));
    // Index 83 is the last entry. Past the end, the code is empty and a negative index gives a
    // default colour instead of reading outside the table.
    EXPECT_EQ(colors.GetColorString(84), u"");
    EXPECT_EQ(colors.GetColor(-1), UIColor());
}

TEST_F(ColorManagerTest, OnlyUserColoursChangeAndEachStoreIsTold) {
    ColorManager& colors = ColorManager::Instance();
    EXPECT_FALSE(colors.SetColor(40, UIColor(1, 2, 3, 4)));
    EXPECT_EQ(colors.GetColorString(40), u"#40FF40");
    for (int32_t bad : {-1, 84, 1000}) {
        EXPECT_FALSE(colors.SetColor(bad, UIColor(1, 2, 3, 4)));
    }
    // Refused stores must not reach the callback.
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(colors.SetColor(35, UIColor(1, 2, 3, 255)));
    EXPECT_EQ(colors.GetColorString(35), u"#010203");
    EXPECT_TRUE(colors.SetColor(11, UIColor(9, 9, 9, 0)));
    EXPECT_EQ(changed, (std::vector<int32_t>{35, 11}));
    // Alpha never shows in a code.
    EXPECT_TRUE(colors.SetColor(35, UIColor(1, 2, 3, 0)));
    EXPECT_EQ(colors.GetColorString(35), u"#010203");
    // A second Initialize leaves the fixed colours.
    EXPECT_TRUE(colors.Initialize());
    EXPECT_EQ(colors.GetColorString(40), u"#40FF40");
    EXPECT_EQ(colors.GetColorString(35), u"#FFDC00");
}

}  // namespace
