#include <gtest/gtest.h>

#include "UIStyleTestKit.h"
#include "ui/styles/UIScrollbarStyle.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

using UIWidgetStylesTest = UITest;

TEST_F(UIWidgetStylesTest, AnUnsetScrollbarImageFallsBackToTheNormalState) {
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    UIRef<UIScrollbarStyle> style = MakeUIRef<UIScrollbarStyle>();
    UIRef<UIImageStyle> normal = MakeImageStyle("normal", 4, 4);
    UIRef<UIImageStyle> pressed = MakeImageStyle("pressed", 4, 4);
    ASSERT_TRUE(root->AddChild(style.Get()));
    ASSERT_TRUE(root->AddChild(normal.Get()));
    ASSERT_TRUE(root->AddChild(pressed.Get()));
    ASSERT_TRUE(style->SetProperty("Background.Normal", u"normal"));
    EXPECT_EQ(style->GetImage(13), normal.Get());
    EXPECT_EQ(style->GetImage(7), normal.Get());
    ASSERT_TRUE(style->SetProperty("thumb.endcap.PRESSED", u"pressed"));
    EXPECT_EQ(style->GetImage(17), pressed.Get());
    EXPECT_EQ(style->GetImage(5), nullptr);
    EXPECT_EQ(style->GetImage(18), nullptr);
    EXPECT_EQ(style->GetThumbMinSize(), 5);
    EXPECT_EQ(style->GetLayout(), 1);
}

}  // namespace
