// The first-person view's hold on the engine: which model carries the
// effects, and what releasing the models takes with them.
#include <gtest/gtest.h>

#include <memory>

#include "core/TimedEvent.h"
#include "knclient/game/FirstPersonTestModels.h"
#include "knclient/game/view/KorvaneFirstPerson.h"

namespace {

// Models that count what was released.
class ReleasingModels : public gametest::RecordingModels {
public:
    // Does nothing but count, so when a test finds live empty, the view has released the effects
    // by calls of their own.
    void ReleaseModels() override { ++modelReleases; }
    void ReleasePortal() override { ++portalReleases; }
    int modelReleases = 0;
    int portalReleases = 0;
};

// The view is held by pointer so that a test can end it with reset() and still read the counts
// from the models. It is declared last and so goes first, while the models and the event manager
// it was built on are alive.
class KorvaneFirstPersonReleaseTest : public ::testing::Test {
protected:
    ReleasingModels models;
    TimedEventManager events{0};
    std::unique_ptr<KorvaneFirstPerson> view =
        std::make_unique<KorvaneFirstPerson>(models, &events);
};

TEST_F(KorvaneFirstPersonReleaseTest, TheActiveModelIsTheArmsWithoutAWeaponModel) {
    struct Case {
        bool bareHands;
        bool heavyArms;
        FirstPersonModels::Model active;
    };
    const Case cases[] = {
        {true, false, FirstPersonModels::kArms},
        {false, true, FirstPersonModels::kArms},
        {false, false, FirstPersonModels::kWeapon},
    };
    for (const Case& c : cases) {
        view->SetBareHands(c.bareHands);
        view->SetHeavyArms(c.heavyArms);
        EXPECT_EQ(view->GetActiveModel(), c.active) << c.bareHands << c.heavyArms;
    }
}

TEST_F(KorvaneFirstPersonReleaseTest, ReleasingTakesTheEffectsAndEndsThePendingEntry) {
    for (FirstPersonModels::Effect effect :
         {FirstPersonModels::kChargeEffect, FirstPersonModels::kBeamEffect,
          FirstPersonModels::kHeadEffect}) {
        // The effects are made on the models directly, yet the view has to release all three
        // kinds.
        models.CreateEffect(effect, StringRef(), 0, 0);
    }
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kEquip, 1.0f, false));
    ASSERT_EQ(view->GetPendingCount(), 1);

    view->ReleaseModels();
    EXPECT_EQ(models.modelReleases, 1);
    EXPECT_EQ(models.portalReleases, 0);
    EXPECT_TRUE(models.live.empty());
    EXPECT_EQ(models.released.size(), 3u);
    EXPECT_EQ(view->GetPendingCount(), 0);
    EXPECT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kNoEntry);
    // The cancelled end never arrives.
    events.Update(5000);
    // Five seconds is well past the equip's one second, so an end left behind in the event manager
    // would have come by now.
    EXPECT_EQ(view->GetPendingCount(), 0);

    view->ReleaseAll();
    // ReleaseAll releases the models again, from 1 to 2, and also the portal, which ReleaseModels
    // alone left at 0.
    EXPECT_EQ(models.modelReleases, 2);
    EXPECT_EQ(models.portalReleases, 1);
    // The view's end lets go of all it holds as well.
    models.CreateEffect(FirstPersonModels::kBeamEffect, StringRef(), 0, 0);
    view.reset();
    // The destructor releases both once more, even straight after ReleaseAll.
    EXPECT_EQ(models.modelReleases, 3);
    EXPECT_EQ(models.portalReleases, 2);
    EXPECT_TRUE(models.live.empty());
}

}  // namespace
