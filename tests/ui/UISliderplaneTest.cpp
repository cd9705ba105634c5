#include "ui/widgets/UISliderplane.h"

#include <gtest/gtest.h>

#include "ui/UIEventCallback.h"
#include "ui/UIPage.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {

using namespace uitest;

class PlaneChanges : public UIEventCallback {
public:
    void OnSliderplaneChanged(UIWidget*) override { ++changes; }
    int changes = 0;
};

// A plane 110 x 110 with limits (0, 0) and (100, 100) and a knob 10 x 10.
class UISliderplaneTest : public UITest {
protected:
    UISliderplaneTest() {
        plane->SetSize(UIPoint(110, 110));
        EXPECT_TRUE(plane->SetProperty("UpperLimit", u"100,100"));
        knob->SetSize(UIPoint(10, 10));
        plane->AddCallback(&events);
    }
    ~UISliderplaneTest() override { plane->RemoveCallback(&events); }

    bool Send(int32_t kind, UIPoint at) { return plane->ProcessMessage(UIMessage::Make(kind, at)); }

    UIRef<UISliderplane> plane = MakeUIRef<UISliderplane>();
    UIRef<UIButton> knob = MakeUIRef<UIButton>();
    PlaneChanges events;
};

TEST_F(UISliderplaneTest, APressCentresTheKnobAndTheValueGrowsUpwards) {
    ASSERT_TRUE(plane->AddChild(knob.Get()));
    const struct {
        UIPoint press;
        UIPoint knob;
        UIPoint value;
    } cases[] = {{{60, 5}, {55, 0}, {55, 100}}, {{-20, 500}, {0, 100}, {0, 0}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Send(UIMessage::LeftButtonDown, c.press));
        EXPECT_FALSE(Send(UIMessage::LeftButtonUp, c.press));
        EXPECT_EQ(knob->GetLocation(), c.knob) << c.press.x;
        EXPECT_EQ(plane->GetValue(), c.value) << c.press.x;
    }
    // A press that leaves the knob where it is reports nothing.
    events.changes = 0;
    Send(UIMessage::LeftButtonDown, UIPoint(-20, 500));
    EXPECT_EQ(events.changes, 0);
}

TEST_F(UISliderplaneTest, AKnobCentresTheValueAndValuesAreClamped) {
    ASSERT_TRUE(plane->SetProperty("UpperLimit", u"100,50"));
    ASSERT_TRUE(plane->AddChild(knob.Get()));
    EXPECT_EQ(plane->GetValue(), UIPoint(50, 25));
    EXPECT_EQ(events.changes, 1);
    ASSERT_TRUE(plane->SetProperty("Value", u"200,-5"));
    EXPECT_EQ(plane->GetValue(), UIPoint(100, 0));
    EXPECT_EQ(knob->GetLocation(), UIPoint(100, 100));
    EXPECT_EQ(events.changes, 2);
    ASSERT_TRUE(plane->SetProperty("Value", u"200,-5"));
    EXPECT_EQ(events.changes, 2);
    EXPECT_FALSE(plane->SetProperty("Value", u"x"));
    // New limits move nothing until the next set or drag.
    ASSERT_TRUE(plane->SetProperty("UpperLimit", u"10,10"));
    EXPECT_EQ(plane->GetValue(), UIPoint(100, 0));
}

TEST_F(UISliderplaneTest, WithoutContinuousUpdatesADragReportsOnceOnRelease) {
    ASSERT_TRUE(plane->AddChild(knob.Get()));
    for (const char16_t* continuous : {u"false", u"true"}) {
        ASSERT_TRUE(plane->SetProperty("ValueUpdateContinuous", continuous));
        events.changes = 0;
        Send(UIMessage::LeftButtonDown, UIPoint(20, 20));
        Send(UIMessage::MouseMove, UIPoint(40, 40));
        Send(UIMessage::MouseMove, UIPoint(60, 60));
        const int beforeRelease = events.changes;
        Send(UIMessage::LeftButtonUp, UIPoint(60, 60));
        if (continuous[0] == u'f') {
            EXPECT_EQ(beforeRelease, 0);
            EXPECT_EQ(events.changes, 1);
        } else {
            EXPECT_EQ(beforeRelease, 3);
            EXPECT_EQ(events.changes, 3);
        }
        Send(UIMessage::LeftButtonDown, UIPoint(5, 5));
        Send(UIMessage::LeftButtonUp, UIPoint(5, 5));
    }
}

TEST_F(UISliderplaneTest, OnlyButtonsBecomeTheKnob) {
    ASSERT_TRUE(plane->AddChild(knob.Get()));
    UIRef<UIText> text = MakeUIRef<UIText>();
    EXPECT_FALSE(plane->AddChild(text.Get()));
    UIRef<UIButton> second = MakeUIRef<UIButton>();
    second->SetName("Second");
    ASSERT_TRUE(plane->AddChild(second.Get()));
    EXPECT_EQ(plane->GetKnob(), second.Get());
    EXPECT_EQ(plane->GetChildCount(), 1);
    EXPECT_EQ(knob->GetParent(), nullptr);
    EXPECT_EQ(knob->GetCallbackCount(), 0u);
    EXPECT_EQ(plane->GetChild("second"), second.Get());
    EXPECT_FALSE(plane->MoveChild(second.Get(), UIBaseObject::kMoveUp));
    EXPECT_TRUE(plane->RemoveChild(second.Get()));
    EXPECT_EQ(plane->GetChildCount(), 0);
}

TEST_F(UISliderplaneTest, TheStyleIsAReferenceNoClassCanFill) {
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    UIRef<UIButton> other = MakeUIRef<UIButton>();
    other->SetName("look");
    (void)page->AddChild(other.Get());
    (void)page->AddChild(plane.Get());
    ASSERT_TRUE(plane->SetProperty("Style", u"look"));
    EXPECT_EQ(plane->GetStyle(), nullptr);
    std::u16string kept;
    ASSERT_TRUE(plane->GetProperty("Style", kept));
    EXPECT_EQ(kept, u"look");
}

}  // namespace
