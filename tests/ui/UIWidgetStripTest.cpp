#include <gtest/gtest.h>

#include "ui/UIWidget.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIImageFragment.h"

namespace {

using namespace uitest;

class UIWidgetStripTest : public UITest {
protected:
    UIWidgetStripTest() {
        UIManager::GetInstance()->AddCanvasFactory(&mFactory);
        mFactory.size = UIPoint(64, 32);
        mWidget->SetSize(UIPoint(100, 10));
        for (auto& [fragment, rect] : {std::pair{&mStart, u"0,0,10,10"},
                                       {&mMiddle, u"10,0,30,10"},
                                       {&mEnd, u"30,0,40,10"}}) {
            *fragment = MakeUIRef<UIImageFragment>();
            EXPECT_TRUE((*fragment)->SetProperty("Source", u"ui:bar.dds"));
            EXPECT_TRUE((*fragment)->SetProperty("SourceRect", rect));
        }
    }

    RecordingCanvasFactory mFactory;
    UIRef<TestWidget> mWidget = MakeUIRef<TestWidget>();
    UIRef<UIImageFragment> mStart;
    UIRef<UIImageFragment> mMiddle;
    UIRef<UIImageFragment> mEnd;
};

TEST_F(UIWidgetStripTest, FragmentsReadTheirProperties) {
    std::u16string value;
    EXPECT_TRUE(mMiddle->GetProperty("Source", value));
    EXPECT_EQ(value, u"ui:bar.dds");
    EXPECT_TRUE(mMiddle->GetProperty("SourceRect", value));
    EXPECT_EQ(value, u"10,0,30,10");
    EXPECT_EQ(mMiddle->GetWidth(), 20);
    EXPECT_FALSE(mMiddle->SetProperty("SourceRect", u"1,2"));
    EXPECT_TRUE(mMiddle->SetProperty("Offset", u"5,6"));
    EXPECT_EQ(mMiddle->GetPlacedRect(), UIRect(15, 6, 35, 16));
    EXPECT_EQ(mFactory.requests.size(), 1u);
}

TEST_F(UIWidgetStripTest, HorizontalStripTilesTheMiddleBetweenTheCaps) {
    RecordingCanvas canvas;
    const UIColor red(200, 0, 0, 255);
    mWidget->RenderHorizontalStrip(canvas, 100, mStart.Get(), mMiddle.Get(), mEnd.Get(), &red);
    ASSERT_EQ(canvas.quads.size(), 6u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(canvas.quads[i].corners[0], UIFloatPoint(10.0f + 20.0f * i, 0));
        EXPECT_EQ(canvas.quads[i].corners[3], UIFloatPoint(30.0f + 20.0f * i, 10));
    }
    EXPECT_EQ(canvas.quads[0].texCoords[0], UIFloatPoint(10.0f / 64, 0));
    EXPECT_EQ(canvas.quads[0].texCoords[3], UIFloatPoint(30.0f / 64, 10.0f / 32));
    EXPECT_EQ(canvas.quads[4].corners[0], UIFloatPoint(0, 0));
    EXPECT_EQ(canvas.quads[5].corners[0], UIFloatPoint(90, 0));
    EXPECT_EQ(canvas.quads[0].color, UIColor(200, 0, 0, 255));
    EXPECT_EQ(canvas.GetState().color, UIColor(255, 255, 255, 255));
    EXPECT_EQ(canvas.GetStateDepth(), 0u);
}

TEST_F(UIWidgetStripTest, AShortStripDrawsNoCaps) {
    RecordingCanvas canvas;
    mWidget->RenderHorizontalStrip(canvas, 15, mStart.Get(), mMiddle.Get(), mEnd.Get());
    EXPECT_TRUE(canvas.quads.empty());
    mWidget->RenderVerticalStripFromEnd(canvas, 15, nullptr, nullptr, mEnd.Get());
    EXPECT_EQ(canvas.quads.size(), 1u);
}

}  // namespace
