#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include "ui/UIClock.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UIManagerTest : public UITest {
protected:
    UIManager& Manager() { return *UIManager::GetInstance(); }
};

TEST_F(UIManagerTest, LocalizedStringsAskTheFactoriesInOrder) {
    RecordingStringFactory first;
    RecordingStringFactory second;
    first.texts["both"] = u"first";
    second.texts["both"] = u"second";
    second.texts["late"] = u"from second";
    Manager().AddLocalizedStringFactory(&first);
    Manager().SetLocalizedStringFactory(&second);

    EXPECT_EQ(Manager().CreateLocalizedString(u"@both"), u"first");
    EXPECT_EQ(Manager().CreateLocalizedString(u"@late"), u"from second");
    EXPECT_EQ(Manager().CreateLocalizedString(u"@nobody"), u"[@nobody]");
    EXPECT_EQ(Manager().CreateLocalizedString(u"plain @x"), u"plain @x");
    EXPECT_EQ(Manager().CreateLocalizedString(u""), u"");
    EXPECT_EQ(second.asked, (std::vector<std::string>{"late", "nobody"}));

    // Keys are narrowed byte-wise, as every UI text is.
    std::u16string key = u"@";
    key += char16_t(0xFF80);
    std::u16string out;
    Manager().CreateLocalizedString(key, out);
    EXPECT_EQ(first.asked.back(), "\x80");
    Manager().RemoveLocalizedStringFactory(&first);
    Manager().RemoveLocalizedStringFactory(&second);
    EXPECT_EQ(Manager().CreateLocalizedString(u"@both"), u"[@both]");
}

TEST_F(UIManagerTest, EffectorsRunUntilFinishedOrCancelled) {
    Lifetimes lifetimes;
    UIRef<RecordingEffector> twoSteps = MakeUIRef<RecordingEffector>(2, &lifetimes);
    UIRef<RecordingEffector> endless = MakeUIRef<RecordingEffector>(1000, &lifetimes);
    UIRef<CountingObject> a = MakeUIRef<CountingObject>(&lifetimes);
    UIRef<CountingObject> b = MakeUIRef<CountingObject>(&lifetimes);
    Manager().ExecuteEffector(twoSteps.Get(), a.Get());
    Manager().StartEffector(endless.Get(), a.Get());
    Manager().ExecuteEffector(endless.Get(), b.Get());
    EXPECT_EQ(a->GetRefCount(), 3);

    // Three ticks of the global clock the manager observes.
    UIClock::GetGlobal()->AddObserver(&Manager());
    UIClock::GetGlobal()->Advance(3);
    EXPECT_EQ(twoSteps->steps.size(), 2u);
    EXPECT_TRUE(twoSteps->IsFinished());
    EXPECT_EQ(endless->steps.size(), 6u);
    EXPECT_EQ(Manager().GetRunningEffectorCount(), 2u);

    Manager().CancelEffector(endless.Get(), b.Get());
    EXPECT_FALSE(Manager().IsEffectorRunning(endless.Get(), b.Get()));
    EXPECT_TRUE(Manager().IsEffectorRunning(endless.Get(), nullptr));
    Manager().CancelEffectorsForTarget(a.Get());
    EXPECT_EQ(Manager().GetRunningEffectorCount(), 0u);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(endless->GetRefCount(), 1);
    UIClock::GetGlobal()->RemoveObserver(&Manager());
}

TEST_F(UIManagerTest, ADestroyedTargetTakesItsPairsAlong) {
    Lifetimes lifetimes;
    UIRef<RecordingEffector> effector = MakeUIRef<RecordingEffector>(1000, &lifetimes);
    UIRef<RecordingEffector> other = MakeUIRef<RecordingEffector>(1000, &lifetimes);
    UIRef<CountingObject> keep = MakeUIRef<CountingObject>(&lifetimes);
    // An object its owner destroys outright while effectors still run on it.
    auto* doomed = new CountingObject(&lifetimes);
    Manager().ExecuteEffector(effector.Get(), doomed);
    Manager().ExecuteEffector(other.Get(), doomed);
    Manager().ExecuteEffector(effector.Get(), keep.Get());
    doomed->Destroy();
    EXPECT_EQ(Manager().GetRunningEffectorCount(), 1u);
    EXPECT_TRUE(Manager().IsEffectorRunning(effector.Get(), keep.Get()));
    EXPECT_EQ(other->GetRefCount(), 1);
    EXPECT_EQ(effector->GetRefCount(), 2);
    Manager().StepEffectors();
    EXPECT_EQ(effector->steps.back(), keep.Get());
    Manager().CancelEffectorsForTarget(keep.Get());
}

TEST_F(UIManagerTest, AnEffectorMayCancelPairsWhileStepping) {
    UIRef<RecordingEffector> canceller = MakeUIRef<RecordingEffector>(1000);
    UIRef<RecordingEffector> victim = MakeUIRef<RecordingEffector>(1000);
    UIRef<CountingObject> target = MakeUIRef<CountingObject>();
    canceller->onOperate = [&](UIBaseObject* t) { Manager().CancelEffectorsForTarget(t); };
    Manager().ExecuteEffector(canceller.Get(), target.Get());
    Manager().ExecuteEffector(victim.Get(), target.Get());
    Manager().StepEffectors();
    EXPECT_EQ(Manager().GetRunningEffectorCount(), 0u);
    EXPECT_TRUE(victim->steps.empty());
    EXPECT_EQ(target->GetRefCount(), 1);
}

TEST_F(UIManagerTest, DestroyingTheManagerReleasesRunningPairs) {
    Lifetimes lifetimes;
    auto* effector = new RecordingEffector(1000, &lifetimes);
    auto* target = new CountingObject(&lifetimes);
    Manager().ExecuteEffector(effector, target);
    UIManager::DestroyInstance();
    EXPECT_EQ(lifetimes.Alive(), 0);
}

}  // namespace
