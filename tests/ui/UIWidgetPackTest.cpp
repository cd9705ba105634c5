#include <gtest/gtest.h>

#include "ui/UIWidget.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UIWidgetPackTest : public UITest {
protected:
    UIWidgetPackTest() : mParent(MakeUIRef<TestContainer>()), mChild(MakeUIRef<TestWidget>()) {
        mParent->SetSize(UIPoint(400, 300));
        EXPECT_TRUE(mParent->AddChild(mChild.Get()));
    }
    // The parent's extent grows (as a page's does when it is resized).
    void ResizeParent(int32_t width, int32_t height) { mParent->SetSize(UIPoint(width, height)); }

    UIRef<TestContainer> mParent;
    UIRef<TestWidget> mChild;
};

TEST_F(UIWidgetPackTest, ProportionalSizeKeepsItsRecord) {
    mChild->SetSize(UIPoint(100, 20));
    EXPECT_TRUE(mChild->SetProperty("PackSize", u"Proportional,Fixed"));
    ASSERT_NE(mChild->GetPackSize(0), nullptr);
    EXPECT_EQ(mChild->GetPackSize(0)->a, 100);
    EXPECT_EQ(mChild->GetPackSize(0)->b, 400);
    std::u16string prop;
    EXPECT_TRUE(mChild->GetProperty("PackSizeProp", prop));
    EXPECT_EQ(prop.substr(0, 10), u"0100/0400,");
    ResizeParent(800, 300);
    EXPECT_TRUE(mChild->ApplyPackSize());
    EXPECT_EQ(mChild->GetSize(), UIPoint(200, 20));
    EXPECT_EQ(mChild->GetPackSize(0)->a, 100);
    EXPECT_EQ(mChild->GetPackSize(0)->b, 400);
    std::u16string stored;
    EXPECT_TRUE(mChild->GetProperty("PackSize", stored));
    EXPECT_EQ(stored, u"Proportional,Fixed");
}

TEST_F(UIWidgetPackTest, SameModeKeepsTheProportionAnotherRecordsAnew) {
    mChild->SetSize(UIPoint(100, 20));
    EXPECT_TRUE(mChild->SetProperty("PackSize", u"P"));
    ResizeParent(800, 300);
    mChild->SetSize(UIPoint(120, 20));
    EXPECT_EQ(mChild->GetPackSize(0)->a, 120);
    EXPECT_EQ(mChild->GetPackSize(0)->b, 800);
    EXPECT_TRUE(mChild->SetProperty("PackSize", u"Proportional"));
    EXPECT_EQ(mChild->GetPackSize(0)->b, 800);
    EXPECT_TRUE(mChild->SetProperty("PackSize", u"0.5"));
    EXPECT_EQ(mChild->GetPackSize(0)->mode, UIPackSizeRecord::kFactor);
    EXPECT_FLOAT_EQ(mChild->GetPackSize(0)->factor, 0.5f);
    EXPECT_EQ(mChild->GetPackSize(1), nullptr);
    EXPECT_TRUE(mChild->SetProperty("PackSize", u""));
    EXPECT_EQ(mChild->GetPackSize(0), nullptr);
}

struct LocationCase {
    const char16_t* mode;
    int32_t x;
    int32_t width;
    int32_t recordedNum;
    int32_t recordedDen;
    int32_t newExtent;
    int32_t packedX;
};

TEST_F(UIWidgetPackTest, LocationModes) {
    const LocationCase cases[] = {
        {u"Right", 350, 50, -50, 1, 600, 550},
        {u"CPN", 150, 100, 200, 400, 800, 350},
        {u"nfn", 30, 10, 30, 1, 900, 30},
        {u"RightFixedRight", 300, 50, -50, 1, 500, 400},
    };
    for (const LocationCase& c : cases) {
        UIRef<TestContainer> parent = MakeUIRef<TestContainer>();
        parent->SetSize(UIPoint(400, 300));
        UIRef<TestWidget> child = MakeUIRef<TestWidget>();
        ASSERT_TRUE(parent->AddChild(child.Get()));
        child->SetSize(UIPoint(c.width, 10));
        child->SetLocation(UIPoint(c.x, 5));
        EXPECT_TRUE(child->SetProperty("PackLocation", c.mode));
        ASSERT_NE(child->GetPackLocation(0), nullptr);
        EXPECT_EQ(child->GetPackLocation(0)->num, c.recordedNum) << UIUtils::WideToNarrow(c.mode);
        EXPECT_EQ(child->GetPackLocation(0)->den, c.recordedDen) << UIUtils::WideToNarrow(c.mode);
        EXPECT_EQ(child->GetPackLocation(1), nullptr);
        parent->SetSize(UIPoint(c.newExtent, 300));
        EXPECT_TRUE(child->ApplyPackLocation());
        EXPECT_EQ(child->GetLocation().x, c.packedX) << UIUtils::WideToNarrow(c.mode);
        EXPECT_EQ(child->GetPackLocation(0)->num, c.recordedNum);
    }
}

TEST_F(UIWidgetPackTest, AbsoluteSizeFollowsTheExtentUpToTheMaximum) {
    mChild->SetSize(UIPoint(380, 20));
    EXPECT_TRUE(mChild->SetProperty("PackSize", u"Absolute"));
    EXPECT_EQ(mChild->GetPackSize(0)->a, 20);
    ResizeParent(1000, 300);
    EXPECT_TRUE(mChild->ApplyPackSize());
    EXPECT_EQ(mChild->GetWidth(), 980);
    mChild->SetMaximumSize(UIPoint(500, 500));
    EXPECT_TRUE(mChild->ApplyPackSize());
    EXPECT_EQ(mChild->GetWidth(), 500);
}

TEST_F(UIWidgetPackTest, WithoutAWidgetParentNothingPacks) {
    UIRef<UINamespace> folder = MakeNamespace("Folder");
    UIRef<TestWidget> loose = MakeUIRef<TestWidget>();
    loose->SetSize(UIPoint(10, 10));
    EXPECT_TRUE(loose->SetProperty("PackSize", u"P,P"));
    EXPECT_TRUE(loose->SetProperty("PackLocation", u"Right,Bottom"));
    EXPECT_EQ(loose->GetPackSize(0)->a, 2);
    EXPECT_EQ(loose->GetPackSize(0)->b, 3);
    EXPECT_EQ(loose->GetPackLocation(0)->num, 1);
    EXPECT_FALSE(loose->ApplyPackSize());
    EXPECT_FALSE(loose->ApplyPackLocation());
}

TEST_F(UIWidgetPackTest, AProportionalLocationRecordedAtExtentZeroKeepsItsPlace) {
    UIRef<TestContainer> empty = MakeUIRef<TestContainer>();
    UIRef<TestWidget> child = MakeUIRef<TestWidget>();
    ASSERT_TRUE(empty->AddChild(child.Get()));
    child->SetLocation(UIPoint(7, 3));
    EXPECT_TRUE(child->SetProperty("PackLocation", u"LeftProportional,TopProportional"));
    EXPECT_EQ(child->GetPackLocation(0)->den, 0);
    EXPECT_TRUE(child->ApplyPackLocation());
    EXPECT_EQ(child->GetLocation(), UIPoint(7, 3));
    // A size recorded against 0 takes 1/2, as the records say.
    EXPECT_TRUE(child->SetProperty("PackSize", u"P"));
    EXPECT_EQ(child->GetPackSize(0)->a, 1);
    EXPECT_EQ(child->GetPackSize(0)->b, 2);
}

TEST_F(UIWidgetPackTest, TheModeTableKnowsEveryName) {
    const UIPackModeTable& table = UIManager::GetInstance()->GetPackModeTable();
    EXPECT_EQ(table.FindSize("f")->mode, UIPackSizeRecord::kFixed);
    EXPECT_EQ(table.FindSize("ABSOLUTE")->mode, UIPackSizeRecord::kAbsolute);
    EXPECT_EQ(table.FindSize("Q"), nullptr);
    const UIPackLocationRecord* far = table.FindLocation("FarProportionalFar");
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->ownAnchor, UIPackLocationRecord::kFar);
    EXPECT_EQ(far->mode, UIPackLocationRecord::kProportional);
    const UIPackLocationRecord* center = table.FindLocation("center");
    EXPECT_EQ(center->parentAnchor, UIPackLocationRecord::kCenter);
    EXPECT_EQ(center->ownAnchor, UIPackLocationRecord::kNear);
    EXPECT_EQ(table.FindLocation("Proportional")->ownAnchor, UIPackLocationRecord::kCenter);
    // 18 codes, 18 long names and 25 further names.
    EXPECT_EQ(table.GetLocationNameCount(), 61u);
}

}  // namespace
