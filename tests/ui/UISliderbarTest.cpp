#include "ui/widgets/UISliderbar.h"

#include <gtest/gtest.h>

#include "UIStyleTestKit.h"
#include "ui/UIEventCallback.h"
#include "ui/styles/UISliderbarStyle.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class ChangeCount : public UIEventCallback {
public:
    void OnSliderbarChanged(UIWidget*) override { ++changes; }
    int changes = 0;
};

UIMessage SliderMessage(int32_t kind, int32_t x, int32_t y = 5) {
    UIMessage message;
    message.kind = kind;
    message.location = UIPoint(x, y);
    return message;
}

class UISliderbarTest : public UITest {
protected:
    UISliderbarTest() : slider(MakeUIRef<UISliderbar>()), style(MakeUIRef<UISliderbarStyle>()) {
        thumb = MakeImageStyle("thumb", 10, 10);
        EXPECT_TRUE(root->AddChild(style.Get()));
        EXPECT_TRUE(root->AddChild(thumb.Get()));
        EXPECT_TRUE(style->SetProperty("Slider", u"thumb"));
        slider->SetStyle(style.Get());
        slider->SetSize(UIPoint(110, 10));
        slider->SetUpperLimit(100);
        slider->AddCallback(&count);
    }
    ~UISliderbarTest() override { slider->RemoveCallback(&count); }

    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    UIRef<UISliderbar> slider;
    UIRef<UISliderbarStyle> style;
    UIRef<UIImageStyle> thumb;
    ChangeCount count;
};

TEST_F(UISliderbarTest, APressPutsTheValueUnderThePointer) {
    const struct {
        int32_t x;
        int32_t value;
    } cases[] = {{5, 0}, {55, 50}, {200, 100}};
    for (const auto& c : cases) {
        EXPECT_TRUE(slider->ProcessMessage(SliderMessage(UIMessage::LeftButtonDown, c.x)));
        slider->ProcessMessage(SliderMessage(UIMessage::LeftButtonUp, c.x));
        EXPECT_EQ(slider->GetValue(), c.value) << c.x;
    }

    slider->SetLowerLimit(10);
    slider->SetUpperLimit(20);
    slider->SetValue(15, false);
    const int32_t drawn = slider->GetThumbPosition();
    EXPECT_EQ(drawn, 50);
    slider->SetValue(10, false);
    slider->ProcessMessage(SliderMessage(UIMessage::LeftButtonDown, drawn + 5));
    EXPECT_EQ(slider->GetValue(), 15);
}

TEST_F(UISliderbarTest, WithoutContinuousUpdatesTheReleaseFiresOnce) {
    ASSERT_TRUE(slider->SetProperty("ValueUpdateContinuous", u"false"));
    slider->ProcessMessage(SliderMessage(UIMessage::LeftButtonDown, 55));
    slider->ProcessMessage(SliderMessage(UIMessage::MouseMove, 75));
    slider->ProcessMessage(SliderMessage(UIMessage::MouseMove, 55));
    EXPECT_EQ(count.changes, 0);
    slider->ProcessMessage(SliderMessage(UIMessage::LeftButtonUp, 55));
    EXPECT_EQ(count.changes, 1);
    EXPECT_EQ(slider->GetValue(), 50);
}

TEST_F(UISliderbarTest, LoweringTheUpperLimitPullsTheValueButThePropertyDoesNot) {
    slider->SetValue(80, false);
    ASSERT_TRUE(slider->SetProperty("UpperLimit", u"50"));
    EXPECT_EQ(slider->GetValue(), 80);
    EXPECT_EQ(count.changes, 0);
    slider->SetUpperLimit(40);
    EXPECT_EQ(slider->GetValue(), 40);
    EXPECT_EQ(count.changes, 1);
}

TEST_F(UISliderbarTest, ADragOverTheWholeTrackMovesByTheRange) {
    slider->ProcessMessage(SliderMessage(UIMessage::LeftButtonDown, 5));
    slider->ProcessMessage(SliderMessage(UIMessage::MouseMove, 105));
    EXPECT_EQ(slider->GetValue(), 100);
    slider->ProcessMessage(SliderMessage(UIMessage::LeftButtonUp, 105));

    // Vertically the drag is measured against the whole height.
    ASSERT_TRUE(style->SetProperty("Layout", u"vertical"));
    slider->SetSize(UIPoint(10, 200));
    slider->ProcessMessage(SliderMessage(UIMessage::LeftButtonDown, 5, 5));
    EXPECT_EQ(slider->GetValue(), 0);
    slider->ProcessMessage(SliderMessage(UIMessage::MouseMove, 5, 205));
    EXPECT_EQ(slider->GetValue(), 100);
    slider->ProcessMessage(SliderMessage(UIMessage::MouseMove, 5, 105));
    EXPECT_EQ(slider->GetValue(), 50);
}

TEST_F(UISliderbarTest, NothingToSlideOverLeavesTheValue) {
    slider->SetValue(30, false);
    slider->SetSize(UIPoint(10, 10));  // no wider than the thumb
    slider->ProcessMessage(SliderMessage(UIMessage::LeftButtonDown, 8));
    slider->ProcessMessage(SliderMessage(UIMessage::MouseMove, 2));
    EXPECT_EQ(slider->GetValue(), 30);
    EXPECT_EQ(slider->GetThumbPosition(), 0);
    slider->ProcessMessage(SliderMessage(UIMessage::LeftButtonUp, 2));

    slider->SetSize(UIPoint(110, 10));
    ASSERT_TRUE(slider->SetProperty("LowerLimit", u"30"));
    ASSERT_TRUE(slider->SetProperty("UpperLimit", u"30"));
    slider->ProcessMessage(SliderMessage(UIMessage::LeftButtonDown, 100));
    slider->ProcessMessage(SliderMessage(UIMessage::MouseMove, 0));
    EXPECT_EQ(slider->GetValue(), 30);
    EXPECT_EQ(count.changes, 0);
}

}  // namespace
