/*
 * Steps effectors by hand on a test widget and checks both the widget's new value and the result
 * of Operate, which turns true once an effector has finished. Speeds are per second and a tick is
 * a sixtieth of a second, so an expected step is the speed divided by 60. Opacity, colour and
 * rotation cases call Operate directly, while location, size and scroll cases go through Tick,
 * which moves the global clock first. The last effector case lets the manager do the stepping
 * under a fake timer. A separate table checks which key messages count as copy, paste or cut.
 */
#include <gtest/gtest.h>

#include "ui/UIClock.h"
#include "ui/effectors/UIColorEffector.h"
#include "ui/effectors/UILocationEffector.h"
#include "ui/effectors/UIOpacityEffector.h"
#include "ui/effectors/UIRotationEffector.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UIEffectorsTest : public UITest {
protected:
    UIEffectorsTest() : mWidget(MakeUIRef<TestWidget>()) {}
    // One tick of the global clock, then one step (the manager's order does
    // not matter for these cases).
    bool Tick(UIEffector& effector) {
        UIClock::GetGlobal()->Advance(1);
        return effector.Operate(mWidget.Get());
    }
    // Lives for a whole test, so an effector started later in that test begins where the one
    // before it left the widget.
    UIRef<TestWidget> mWidget;
};

TEST_F(UIEffectorsTest, OpacityReachesItsTargetThenFinishes) {
    UIRef<UIOpacityEffector> fade = MakeUIRef<UIOpacityEffector>();
    ASSERT_TRUE(fade->SetProperty("Speed", u"60"));
    ASSERT_TRUE(fade->SetProperty("TargetOpacity", u"1"));
    mWidget->SetOpacity(0.0f);
    // The step is 60 / 60 = 1, so opacity lands exactly on its target, yet the effector is not
    // finished until the next step finds nothing left to move.
    EXPECT_FALSE(fade->Operate(mWidget.Get()));
    EXPECT_EQ(mWidget->GetOpacity(), 1.0f);
    EXPECT_TRUE(fade->Operate(mWidget.Get()));

    // A negative speed moves the same way; speed 0 finishes at once.
    struct Case {
        const char16_t* speed;
        float from;
        float after;
        bool finished;
    };
    // Each row is one step. Speed 6 gives 0.1 a step. Speed 30 gives 0.5, and 0.9 + 0.5 would pass
    // the target, so the value is held at 1 and the effector finishes in that same step, unlike
    // the exact landing above.
    for (const Case& c : {Case{u"-6", 0.0f, 0.1f, false}, Case{u"6", 0.5f, 0.6f, false},
                          Case{u"0", 0.3f, 0.3f, true}, Case{u"30", 0.9f, 1.0f, true}}) {
        UIRef<UIOpacityEffector> effector = MakeUIRef<UIOpacityEffector>();
        ASSERT_TRUE(effector->SetProperty("speed", c.speed));
        ASSERT_TRUE(effector->SetProperty("TargetOpacity", u"1"));
        mWidget->SetOpacity(c.from);
        EXPECT_EQ(effector->Operate(mWidget.Get()), c.finished) << c.from;
        EXPECT_NEAR(mWidget->GetOpacity(), c.after, 1e-6) << c.from;
    }
    // Text that is not a number is refused and leaves the old speed in place, which reads back
    // with three decimals.
    EXPECT_FALSE(fade->SetProperty("Speed", u"fast"));
    std::u16string text;
    EXPECT_TRUE(fade->GetProperty("Speed", text));
    EXPECT_EQ(text, u"60.000");
}

TEST_F(UIEffectorsTest, OpacityOnTheBackgroundMovesItsAlpha) {
    UIOpacityEffector fade(1.0f, 60.0f);
    ASSERT_TRUE(fade.SetProperty("Background", u"true"));
    mWidget->SetBackgroundColor(UIColor(10, 20, 30, 0));
    // One step of 1 takes the alpha over its full range, 0 to 255. The widget's own opacity must
    // stay at 1, or the background would fade together with the content.
    EXPECT_FALSE(fade.Operate(mWidget.Get()));
    EXPECT_EQ(mWidget->GetBackgroundColor().a, 255);
    EXPECT_EQ(mWidget->GetOpacity(), 1.0f);
}

TEST_F(UIEffectorsTest, ColourMovesRedGreenAndBlueOnly) {
    UIRef<UIColorEffector> effector = MakeUIRef<UIColorEffector>();
    ASSERT_TRUE(effector->SetProperty("Speed", u"10"));  // 42 a tick
    ASSERT_TRUE(effector->SetProperty("TargetColor", u"#646464"));
    EXPECT_EQ(effector->GetStep(), 42);
    mWidget->SetColor(UIColor(0, 100, 200, 77));
    // The target is 100 in each channel. Red goes 0, 42, 84, 100 and blue 200, 158, 116, 100;
    // green is there already and alpha 77 is left alone. The third step would overshoot in both
    // channels, so it stops on the target and finishes at once.
    EXPECT_FALSE(effector->Operate(mWidget.Get()));
    EXPECT_EQ(mWidget->GetColor(), UIColor(42, 100, 158, 77));
    EXPECT_FALSE(effector->Operate(mWidget.Get()));
    EXPECT_TRUE(effector->Operate(mWidget.Get()));
    EXPECT_EQ(mWidget->GetColor(), UIColor(100, 100, 100, 77));

    // Background and BackgroundTint exclude each other.
    ASSERT_TRUE(effector->SetProperty("Background", u"true"));
    // The property set last wins: turning the tint on switches the background off.
    ASSERT_TRUE(effector->SetProperty("BackgroundTint", u"true"));
    EXPECT_FALSE(effector->GetBackground());
    EXPECT_TRUE(effector->GetBackgroundTint());

    // Speeds above 60 step by 255 instead of wrapping in 8 bits.
    ASSERT_TRUE(effector->SetProperty("Speed", u"100"));
    // 100 * 255 / 60 is 425, which would become 169 if cut to 8 bits.
    EXPECT_EQ(effector->GetStep(), 255);
    ASSERT_TRUE(effector->SetProperty("Speed", u"0"));
    EXPECT_TRUE(effector->Operate(mWidget.Get()));
}

TEST_F(UIEffectorsTest, LocationCarriesFractionsOfAPixel) {
    // 30 pixels a second is half a pixel a tick. Widget locations are whole pixels, so the half
    // has to be remembered between ticks; if it were dropped, the widget would stay at 0.
    UILocationEffector slide(UIPoint(10, 0), UIPoint(30, 0));
    std::vector<int32_t> xs;
    for (int tick = 0; tick < 6; ++tick) {
        EXPECT_FALSE(Tick(slide));
        xs.push_back(mWidget->GetLocation().x);
    }
    // One pixel every second tick.
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 1, 1, 2, 2, 3}));
}

TEST_F(UIEffectorsTest, AnAxisWithoutSpeedOnlyFinishesOnTarget) {
    // x already on target: y arrives, then the next tick finds both equal.
    UILocationEffector alongY(UIPoint(0, 6), UIPoint(0, 120));
    // 120 / 60 moves y by 2 a tick: 2, 4, 6. The third tick lands exactly on the target and still
    // returns false.
    EXPECT_FALSE(Tick(alongY));
    EXPECT_FALSE(Tick(alongY));
    EXPECT_FALSE(Tick(alongY));
    EXPECT_EQ(mWidget->GetLocation(), UIPoint(0, 6));
    EXPECT_TRUE(Tick(alongY));

    // x off target with no speed: never finishes.
    UILocationEffector stuck(UIPoint(5, 6), UIPoint(0, 120));
    // Both axes must be on target to finish. Here y already is, but x stays at 0 with a target of
    // 5, so a caller that waits for this effector would wait for ever.
    for (int tick = 0; tick < 100; ++tick) {
        EXPECT_FALSE(Tick(stuck));
    }
    EXPECT_EQ(mWidget->GetLocation(), UIPoint(0, 6));
}

TEST_F(UIEffectorsTest, SizeAndScrollLocationFollowTheSameSteps) {
    UIRef<UISizeEffector> grow = MakeUIRef<UISizeEffector>();
    ASSERT_TRUE(grow->SetProperty("TargetSize", u"4,4"));
    ASSERT_TRUE(grow->SetProperty("Speed", u"240,240"));
    mWidget->SetMaximumSize(UIPoint(3, 100));
    // 240 / 60 is a step of 4, enough to reach 4,4 in one tick, but the widget's maximum size
    // holds the width at 3.
    EXPECT_FALSE(Tick(*grow));
    EXPECT_EQ(mWidget->GetSize(), UIPoint(3, 4));
    UIRef<UIScrollLocationEffector> scroll = MakeUIRef<UIScrollLocationEffector>();
    ASSERT_TRUE(scroll->SetProperty("TargetScrollLocation", u"0,-8"));
    ASSERT_TRUE(scroll->SetProperty("Speed", u"480,480"));
    // A positive speed also moves towards a smaller target: one step of 480 / 60 = 8 goes from 0
    // to -8.
    EXPECT_FALSE(Tick(*scroll));
    EXPECT_EQ(mWidget->GetScrollLocation(), UIPoint(0, -8));
    std::u16string text;
    EXPECT_TRUE(scroll->GetProperty("TargetScrollLocation", text));
    EXPECT_FALSE(scroll->SetProperty("Speed", u"x"));
}

TEST_F(UIEffectorsTest, RotationWrapsAndNeverFinishes) {
    UIRef<UIRotationEffector> spin = MakeUIRef<UIRotationEffector>();
    ASSERT_TRUE(spin->SetProperty("Period", u"0.05"));  // 1/3 turn a tick
    for (int tick = 0; tick < 4; ++tick) {
        // Four steps make 4/3 of a turn, and the whole turn is taken off, which leaves 1/3.
        EXPECT_FALSE(spin->Operate(mWidget.Get()));
    }
    EXPECT_NEAR(mWidget->GetRotation(), 1.0f / 3.0f, 1e-5);
    EXPECT_TRUE(spin->HasProperty("Period"));
    // A period of zero has no usable step size, so the step becomes 0 and the widget stands still.
    ASSERT_TRUE(spin->SetProperty("Period", u"0"));
    EXPECT_EQ(spin->GetStep(), 0.0f);
}

TEST_F(UIEffectorsTest, EveryKindFinishesAtOnceOnAnObjectThatIsNoWidget) {
    UIRef<CountingObject> object = MakeUIRef<CountingObject>();
    std::vector<UIRef<UIEffector>> kinds;
    kinds.emplace_back(MakeUIRef<UIOpacityEffector>(1.0f, 6.0f));
    kinds.emplace_back(MakeUIRef<UIColorEffector>());
    kinds.emplace_back(MakeUIRef<UILocationEffector>(UIPoint(9, 9), UIPoint(60, 60)));
    kinds.emplace_back(MakeUIRef<UISizeEffector>());
    kinds.emplace_back(MakeUIRef<UIScrollLocationEffector>());
    kinds.emplace_back(MakeUIRef<UIRotationEffector>());
    // Runs parallel to kinds: entry i is the type id of the effector added at place i, so both
    // lists must keep the same order.
    const int32_t ids[] = {65, 63, 64, 68, 67, 66};
    for (size_t i = 0; i < kinds.size(); ++i) {
        // The location effector has speed and distance left, so its result of true comes from the
        // object not being a widget and not from having arrived.
        EXPECT_TRUE(kinds[i]->Operate(object.Get())) << kinds[i]->GetTypeName();
        EXPECT_TRUE(kinds[i]->IsA(ids[i]));
        EXPECT_TRUE(kinds[i]->IsA(UITypeId::Effector));
        EXPECT_TRUE(kinds[i]->Clone()->IsA(ids[i]));
    }
    EXPECT_STREQ(kinds[0]->GetTypeName(), "OpacityEffector");
}

TEST_F(UIEffectorsTest, TheManagerRunsAnOpacityFadeToItsEnd) {
    FakeTimer timer;
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIManager::GetInstance()->SetRootPage(root.Get());
    UIRef<UIOpacityEffector> fade = MakeUIRef<UIOpacityEffector>(0.0f, 6.0f);
    UIManager::GetInstance()->StartEffector(fade.Get(), mWidget.Get());
    // The steps are taken in Update, not when the timer moves: 100 ms are six ticks, and 1 - 6 *
    // 0.1 leaves 0.4.
    timer.Advance(100);  // six ticks of 0.1
    UIManager::GetInstance()->Update();
    EXPECT_NEAR(mWidget->GetOpacity(), 0.4f, 1e-5);
    // 60 more ticks are far more than the fade needs. It must stop at 0, be marked as finished and
    // leave the manager's running count.
    timer.Advance(1000);
    UIManager::GetInstance()->Update();
    EXPECT_EQ(mWidget->GetOpacity(), 0.0f);
    EXPECT_TRUE(fade->IsFinished());
    EXPECT_EQ(UIManager::GetInstance()->GetRunningEffectorCount(), 0u);
    // The manager is shared through GetInstance, so the local page is taken out before it goes out
    // of scope.
    UIManager::GetInstance()->SetRootPage(nullptr);
}

TEST(UIMessageTest, CopyPasteAndCutKeys) {
    struct Case {
        uint16_t key;
        bool control;
        bool copy, paste, cut;
    };
    // The dedicated keys work without control. The letters need it and match in upper or lower
    // case; a bare c or a control-y means nothing here.
    const Case cases[] = {
        {UIKey::Copy, false, true, false, false},  {'c', true, true, false, false},
        {'C', true, true, false, false},           {'c', false, false, false, false},
        {UIKey::Paste, false, false, true, false}, {'V', true, false, true, false},
        {UIKey::Cut, false, false, false, true},   {'x', true, false, false, true},
        {'y', true, false, false, false},
    };
    for (const Case& c : cases) {
        UIMessage message = KeyMessage(c.key);
        // Only the right control key is set, so the rows with control show that this one is enough
        // by itself.
        message.rightControl = c.control ? 1 : 0;
        EXPECT_EQ(message.IsCopy(), c.copy) << c.key;
        EXPECT_EQ(message.IsPaste(), c.paste) << c.key;
        EXPECT_EQ(message.IsCut(), c.cut) << c.key;
    }
}

}  // namespace
