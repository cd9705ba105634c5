#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/math/CRandom.h"
#include "ui/UIManager.h"
#include "ui/effectors/InfiniteOpacityEffector.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class InfiniteOpacityEffectorTest : public UITest {
protected:
    InfiniteOpacityEffectorTest() : mWidget(MakeUIRef<TestWidget>()) { CRandom::Global().Seed(1); }
    ~InfiniteOpacityEffectorTest() override { CRandom::Global().Seed(1); }

    // Runs the pulse for a number of ticks; the lengths of the runs between
    // two turns of direction, and the lowest and highest values seen.
    struct Trace {
        std::vector<int> swings;
        float lowest = 2.0f;
        float highest = -1.0f;
        bool finished = false;
    };
    Trace Run(InfiniteOpacityEffector& pulse, int ticks) {
        Trace trace;
        float last = mWidget->GetOpacity();
        int direction = 0;
        int run = 0;
        for (int i = 0; i < ticks; ++i) {
            trace.finished = trace.finished || pulse.Operate(mWidget.Get());
            const float now = mWidget->GetOpacity();
            trace.lowest = std::min(trace.lowest, now);
            trace.highest = std::max(trace.highest, now);
            if (now == last) {
                continue;  // a turning tick moves nothing
            }
            const int moved = now > last ? 1 : -1;
            if (moved != direction && direction != 0) {
                trace.swings.push_back(run);
                run = 0;
            }
            direction = moved;
            ++run;
            last = now;
        }
        return trace;
    }
    UIRef<TestWidget> mWidget;
};

TEST_F(InfiniteOpacityEffectorTest, TheConstructorCorrectsItsValues) {
    struct Case {
        float low, high, minSpeed, maxSpeed;
        float wantLow, wantHigh, wantMin, wantMax;
    };
    const Case cases[] = {
        {0.5f, 2.0f, 1.8f, 1.8f, 0.5f, 1.0f, 1.8f, 1.8f},
        {0.9f, 0.5f, 1.0f, 1.0f, 0.49f, 0.5f, 1.0f, 1.0f},
        {0.0f, 0.8f, 2.0f, 0.5f, 0.0f, 0.8f, 0.5f, 0.5f},
        {0.2f, 0.6f, 0.05f, 0.05f, 0.2f, 0.6f, 0.1f, 0.1f},
        {-1.0f, -1.0f, 1.0f, 1.0f, 0.0f, 0.01f, 1.0f, 1.0f},
        {3.0f, 3.0f, 1.0f, 1.0f, 0.99f, 1.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f, 0.99f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        InfiniteOpacityEffector pulse(c.low, c.high, c.minSpeed, c.maxSpeed, false);
        EXPECT_FLOAT_EQ(pulse.GetLow(), c.wantLow) << c.low << " " << c.high;
        EXPECT_FLOAT_EQ(pulse.GetHigh(), c.wantHigh) << c.low << " " << c.high;
        EXPECT_FLOAT_EQ(pulse.GetMinimumSpeed(), c.wantMin) << c.minSpeed;
        EXPECT_FLOAT_EQ(pulse.GetMaximumSpeed(), c.wantMax) << c.maxSpeed;
        // The first swing goes down to low at a speed of the range.
        EXPECT_FLOAT_EQ(pulse.GetTargetOpacity(), c.wantLow);
        EXPECT_LE(-pulse.GetSpeed(), c.wantMax);
        EXPECT_GE(-pulse.GetSpeed(), c.wantMin);
        EXPECT_FALSE(pulse.GetPhase());
    }
    // The speed is the minimum plus a hundredth step of the range, drawn from
    // the process's generator (seed 1 gives 41 first).
    CRandom::Global().Seed(1);
    InfiniteOpacityEffector drawn(0.0f, 1.0f, 1.0f, 2.0f, false);
    EXPECT_FLOAT_EQ(drawn.GetSpeed(), -1.41f);
}

TEST_F(InfiniteOpacityEffectorTest, ItFallsToLowThenSwingsForEver) {
    InfiniteOpacityEffector pulse(0.5f, 2.0f, 1.8f, 1.8f, false);
    mWidget->SetOpacity(1.0f);
    EXPECT_FALSE(pulse.Operate(mWidget.Get()));
    EXPECT_NEAR(mWidget->GetOpacity(), 0.97f, 1e-6);  // 0.03 a tick

    const Trace trace = Run(pulse, 400);
    EXPECT_FALSE(trace.finished);
    EXPECT_FLOAT_EQ(trace.lowest, 0.5f);
    EXPECT_FLOAT_EQ(trace.highest, 1.0f);
    ASSERT_GE(trace.swings.size(), 8u);
    // The first run is the rest of the fall; every later swing crosses 0.5
    // at 0.03 a tick.
    for (size_t i = 1; i < trace.swings.size(); ++i) {
        EXPECT_EQ(trace.swings[i], 17) << i;
    }
}

TEST_F(InfiniteOpacityEffectorTest, TheTurnAtLowTakesTwoTicksAndTheSwingsAlternate) {
    InfiniteOpacityEffector pulse(0.0f, 0.8f, 2.0f, 0.5f, false);
    mWidget->SetOpacity(0.0f);
    // At low already: the first arrival targets low once more.
    EXPECT_FALSE(pulse.Operate(mWidget.Get()));
    EXPECT_TRUE(pulse.GetPhase());
    EXPECT_FLOAT_EQ(pulse.GetTargetOpacity(), 0.0f);
    EXPECT_FALSE(pulse.Operate(mWidget.Get()));
    EXPECT_FALSE(pulse.GetPhase());
    EXPECT_FLOAT_EQ(pulse.GetTargetOpacity(), 0.8f);
    EXPECT_EQ(mWidget->GetOpacity(), 0.0f);
    // Every swing runs at 0.5 a second.
    EXPECT_FALSE(pulse.Operate(mWidget.Get()));
    EXPECT_NEAR(mWidget->GetOpacity(), 0.5f / 60.0f, 1e-6);
    const Trace trace = Run(pulse, 500);
    EXPECT_FALSE(trace.finished);
    EXPECT_FLOAT_EQ(trace.highest, 0.8f);
    EXPECT_FLOAT_EQ(trace.lowest, 0.0f);
    EXPECT_GE(trace.swings.size(), 3u);
}

TEST_F(InfiniteOpacityEffectorTest, ABackgroundPulseMovesTheBackgroundAlpha) {
    InfiniteOpacityEffector pulse(0.0f, 1.0f, 6.0f, 6.0f, true);
    EXPECT_TRUE(pulse.GetBackground());
    mWidget->SetBackgroundColor(UIColor(10, 20, 30, 255));
    EXPECT_FALSE(pulse.Operate(mWidget.Get()));
    EXPECT_EQ(mWidget->GetBackgroundColor().a, 229);  // 0.9 of 255, truncated
    EXPECT_EQ(mWidget->GetOpacity(), 1.0f);
}

TEST_F(InfiniteOpacityEffectorTest, ACloneOfARunningPulseStartsAtLow) {
    InfiniteOpacityEffector pulse(0.2f, 0.9f, 3.0f, 3.0f, false);
    mWidget->SetOpacity(0.2f);
    for (int i = 0; i < 10; ++i) {
        (void)pulse.Operate(mWidget.Get());
    }
    ASSERT_FLOAT_EQ(pulse.GetTargetOpacity(), 0.9f);
    UIRef<UIBaseObject> copy = pulse.Clone();
    ASSERT_TRUE(copy);
    EXPECT_STREQ(copy->GetTypeName(), "InfiniteOpacityEffector");
    EXPECT_TRUE(copy->IsA(UITypeId::OpacityEffector));
    auto& clone = static_cast<InfiniteOpacityEffector&>(*copy);
    EXPECT_FLOAT_EQ(clone.GetTargetOpacity(), 0.2f);
    EXPECT_FALSE(clone.GetPhase());
    EXPECT_FLOAT_EQ(clone.GetSpeed(), -3.0f);
    EXPECT_FLOAT_EQ(clone.GetHigh(), 0.9f);
}

TEST_F(InfiniteOpacityEffectorTest, TheManagerRunsItUntilItsTargetIsCancelled) {
    FakeTimer timer;
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIManager::GetInstance()->SetRootPage(root.Get());
    UIRef<InfiniteOpacityEffector> pulse =
        MakeUIRef<InfiniteOpacityEffector>(0.0f, 1.0f, 6.0f, 6.0f, false);
    mWidget->SetOpacity(1.0f);
    UIManager::GetInstance()->ExecuteEffector(pulse.Get(), mWidget.Get());
    timer.Advance(5000);
    UIManager::GetInstance()->Update();
    EXPECT_EQ(UIManager::GetInstance()->GetRunningEffectorCount(), 1u);
    EXPECT_FALSE(pulse->IsFinished());
    UIManager::GetInstance()->CancelEffectorsForTarget(mWidget.Get());
    EXPECT_EQ(UIManager::GetInstance()->GetRunningEffectorCount(), 0u);
    UIManager::GetInstance()->SetRootPage(nullptr);
}

}  // namespace
