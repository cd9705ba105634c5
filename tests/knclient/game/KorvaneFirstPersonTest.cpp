// The first-person arms and weapon, checked by the calls they make on their
// models.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/TimedEvent.h"
#include "knclient/game/FirstPersonTestModels.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knobjects/shared/properties/Properties.h"

namespace {

using gametest::RecordingModels;

// Runs the first-person arms and weapon against models that write down each call, and moves time
// by hand through the event manager so that an animation ends exactly when a test wants it to.
// Recorded calls start with the number of the model, as in 0:wave for an emote or
// 1:metal_a>metal_zu for a weapon skin. Playing an entry sets the current entry, its priority and
// a pending end; that end, when the events reach it, makes room for the idle or for an entry of
// lower priority. Some tests build a view of their own for each case, because this state carries
// over from one call to the next.
class KorvaneFirstPersonTest : public ::testing::Test {
protected:
    RecordingModels models;
    TimedEventManager events{0};
    std::unique_ptr<KorvaneFirstPerson> view =
        std::make_unique<KorvaneFirstPerson>(models, &events);
};

TEST_F(KorvaneFirstPersonTest, TheTableHoldsEveryNameWithItsPriority) {
    // The numbers are written out on purpose: a name added or dropped in the middle of the table
    // moves the entries behind it, and ChooseFireEntry's results below are plain numbers too.
    EXPECT_STREQ(view->GetEntry(1).name.c_str(), "changefiremode1");
    EXPECT_EQ(view->GetEntry(1).priority, 3);
    EXPECT_STREQ(view->GetEntry(31).name.c_str(), "fire1_idle");
    EXPECT_EQ(view->GetEntry(31).priority, 2);
    EXPECT_STREQ(view->GetEntry(36).name.c_str(), "deploy");
    EXPECT_STREQ(view->GetEntry(62).name.c_str(), "yes");
    EXPECT_EQ(view->GetEntry(62).priority, 1);
}

TEST_F(KorvaneFirstPersonTest, AFireModeChangeOnANormalWeaponOnlyReturnsToIdle) {
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kLockingUp, 0.0f, false));
    // With both flags false the weapon has no switch to flip. The lock-up is dropped, the priority
    // returns to 0, and the refresh timer is set to kRefreshNow so that an idle can be chosen
    // without waiting for a full step.
    view->OnFireModeChanged(false, false);
    for (const std::string& call : models.played) {
        EXPECT_EQ(call.find("changefiremode1"), std::string::npos) << call;
    }
    EXPECT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kNoEntry);
    EXPECT_EQ(view->GetCurrentPriority(), 0);
    EXPECT_FLOAT_EQ(view->GetRefreshTimer(), KorvaneFirstPerson::kRefreshNow);
    // A weapon that flips a switch plays that instead.
    view->OnFireModeChanged(true, false);
    // The list covers the whole test: two calls for the lock-up, none for the first mode change,
    // two for the switch.
    EXPECT_EQ(models.played, (std::vector<std::string>{"0:lockingup", "1:lockingup", "0:flipswitch",
                                                       "1:flipswitch"}));
}

TEST_F(KorvaneFirstPersonTest, AnEmoteIsRefusedWhilePriorityTwoOrMorePlays) {
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kFire1, 1.0f, true));
    const size_t before = models.played.size();
    // The refusal comes before the models are touched, so neither the list of calls nor the
    // current entry changes.
    EXPECT_FALSE(view->PlayEmote(4, 0));
    EXPECT_EQ(models.played.size(), before);
    EXPECT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kFire1);
    // Once the shot's second has run out, the emote plays.
    events.Update(1100);
    EXPECT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kNoEntry);
    EXPECT_TRUE(view->PlayEmote(4, 0));
    // No call for model 1 follows, unlike an ordinary entry such as lockingup, which goes to model
    // 0 and then to model 1.
    EXPECT_EQ(models.played.back(), "0:wave");
    // The salute follows the empire.
    events.Update(2200);
    // The second argument is the empire: 1 gives the prefix ol, the same one the arm skins use for
    // empire 1.
    EXPECT_TRUE(view->PlayEmote(18, 1));
    EXPECT_EQ(models.played.back(), "0:ol_salute");
}

TEST_F(KorvaneFirstPersonTest, AReloadTakesTheHighestReloadTheModelHas) {
    struct Case {
        int32_t fireMode;
        std::set<std::string> missing;
        const char* played;
    };
    // Mode 2 wants reload3 and steps down to reload2 when the model lacks it. Mode 0 takes the
    // plain reload although the model has the higher ones, and mode 5 with both higher ones
    // missing still ends at the plain reload.
    const Case cases[] = {
        {2, {"reload3"}, "0:reload2"},
        {2, {}, "0:reload3"},
        {0, {}, "0:reload"},
        {5, {"reload3", "reload2"}, "0:reload"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        models.missing = c.missing;
        models.played.clear();
        // Each case gets a new view, since a reload still playing from the case before would leave
        // its entry and its pending end in the way of this one.
        view = std::make_unique<KorvaneFirstPerson>(models, &events);
        ASSERT_TRUE(view->Reload(c.fireMode, 1.5f));
        ASSERT_FALSE(models.played.empty());
        EXPECT_EQ(models.played.front(), c.played);
        EXPECT_EQ(view->GetPendingCount(), 1);
    }
}

TEST_F(KorvaneFirstPersonTest, CloakedArmsTakeTheOpacityPlusTwentyFive) {
    struct Case {
        int32_t opacity;
        int alpha;
    };
    // 240 + 25 = 265 is capped at 255; 225 is the lowest opacity that reaches the cap, and 224
    // gives 249. The low end is not a plain clamp of the sum: 0 gives 25, but -20 gives 0 and not
    // 5.
    for (const Case& c : {Case{240, 255}, Case{225, 255}, Case{224, 249}, Case{0, 25}, Case{-20, 0},
                          Case{-25, 0}, Case{100, 125}}) {
        EXPECT_EQ(KorvaneFirstPerson::CloakedArmsAlpha(c.opacity), c.alpha) << c.opacity;
    }
    view->ApplyTint(true, 240, false);
    view->ApplyTint(true, 240, false);
    // Three calls leave two entries: 240 works out to 255 both times and is sent once, then 0 is
    // sent as 25.
    view->ApplyTint(true, 0, false);
    // Sent only when it changes.
    EXPECT_EQ(models.alpha[FirstPersonModels::kArms], (std::vector<int>{255, 25}));
}

TEST_F(KorvaneFirstPersonTest, ATrainingZoneTintsBothModelsAndLeavingItRestoresTheFirstPass) {
    view->ApplyTint(false, 255, true);
    for (int model : {FirstPersonModels::kArms, FirstPersonModels::kWeapon}) {
        EXPECT_EQ(models.firstPass[model], 1);
        EXPECT_EQ(models.textureFactor[model], 0x80FFFFFFu);
        EXPECT_EQ(models.secondPass[model], "vr_effect");
    }
    view->ApplyTint(false, 255, false);
    for (int model : {FirstPersonModels::kArms, FirstPersonModels::kWeapon}) {
        // Leaving the zone is checked by the first pass alone, which goes from 1 back to 0 on both
        // models. The texture factor and the second pass are not looked at again.
        EXPECT_EQ(models.firstPass[model], 0);
    }
}

TEST_F(KorvaneFirstPersonTest, AfterDeployTheIdleStaysFrozen) {
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kDeploy, 1.0f, false));
    events.Update(1000);
    // The pending count doubles as the freeze. Once the deploy's second has run out it reads 1000
    // and not 0, so the idle is held back as if something were still playing, until
    // RequestIdleRefresh is called.
    EXPECT_EQ(view->GetPendingCount(), 1000);
}

}  // namespace

namespace {

TEST_F(KorvaneFirstPersonTest, AShotPicksItsFireEntryByShape) {
    using Shot = KorvaneFirstPerson::FireShot;
    // Fills in the fields that the choice of a fire entry can depend on. A case sets those that
    // matter to its kind of weapon and leaves the others at 0.
    auto make = [](bool dual, bool melee, int32_t barrel, int32_t mode, int32_t index,
                   uint32_t count) {
        Shot shot;
        shot.dualBarrel = dual;
        shot.melee = melee;
        shot.barrel = barrel;
        shot.fireMode = mode;
        shot.fireIndex = index;
        shot.shotCount = count;
        return shot;
    };
    // Entries 5 to 8 are the fire animations in order. A plain shot takes 5 plus its index, so
    // index 3 gives 8, and index 4 is back at 5. A dual barrel in mode 0 goes by barrel, 5 + 1 =
    // 6, and in mode 1 gives 7. Melee goes by the shot count, where 4 gives 6 and 2 gives 7. Heavy
    // arms with a dual barrel go by barrel even in mode 1, so the same shot gives 6 instead of 7.
    struct Case {
        const char* name;
        bool heavy;
        Shot shot;
        int32_t entry;
    } cases[] = {
        {"plain, index 0", false, make(false, false, 0, 0, 0, 0), 5},
        {"plain, index 3", false, make(false, false, 0, 0, 3, 0), 8},
        {"plain, index 4", false, make(false, false, 0, 0, 4, 0), 5},
        {"dual, mode 0, barrel 1", false, make(true, false, 1, 0, 0, 0), 6},
        {"dual, mode 1", false, make(true, false, 1, 1, 0, 0), 7},
        {"melee, fourth swing", false, make(false, true, 0, 0, 0, 4), 6},
        {"melee, third swing", false, make(false, true, 0, 0, 0, 2), 7},
        {"heavy, index 2", true, make(false, false, 0, 0, 2, 0), 7},
        {"heavy dual, barrel 1", true, make(true, false, 1, 1, 0, 0), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One view serves all the cases, so the heavy arms have to be set or cleared each time.
        view->SetHeavyArms(c.heavy);
        EXPECT_EQ(view->ChooseFireEntry(c.shot), c.entry);
    }
}

TEST_F(KorvaneFirstPersonTest, ReplayFirePlaysTheLastShotAgainAndNothingBeforeOne) {
    // No shot has been remembered yet, so the replay is refused and the models hear nothing.
    EXPECT_FALSE(view->ReplayFire());
    EXPECT_TRUE(models.played.empty());
    KorvaneFirstPerson::FireShot shot;
    shot.fireIndex = 1;
    ASSERT_TRUE(view->FireAnimation(shot));
    const size_t played = models.played.size();
    ASSERT_GT(played, 0u);
    EXPECT_TRUE(view->ReplayFire());
    // This has to hold before the comparison below, which would otherwise match the first shot's
    // last call with itself.
    ASSERT_GT(models.played.size(), played);
    EXPECT_EQ(models.played.back(), models.played[played - 1]);
    // The fire index counts from zero, so index 1 plays fire2.
    EXPECT_NE(models.played.back().find("fire2"), std::string::npos);
}

TEST_F(KorvaneFirstPersonTest, TheIdleFollowsTheArmsAndTheWeapon) {
    using FP = KorvaneFirstPerson;
    // The cases fix which condition wins. A special hold beats a fire loop and running, and a fire
    // loop beats running. Bare hands ignore the hold. Jogging counts for heavy arms only. An open
    // chamber swaps the standing or running idle for its open pose, and if the model lacks that
    // pose the ordinary one is used.
    struct Case {
        const char* name;
        bool heavy, bare, running, jogging, chamberOpen;
        // Filled by position: in a fire loop, its fire mode, special hold, grenade thrown, more
        // grenades left. So {false, 0, false, true, true} is a grenade thrown with others to
        // follow, which shows the equip.
        FP::IdleState state;
        const char* missing;
        int32_t expected;
    } cases[] = {
        {"standing", false, false, false, false, false, {}, "", FP::kIdle},
        {"jogging is only the heavy arms'", false, false, false, true, false, {}, "", FP::kIdle},
        {"heavy jogging", true, false, false, true, false, {}, "", FP::kJog},
        {"heavy running", true, false, true, false, false, {}, "", FP::kRun},
        {"heavy fire loop, mode 1", true, false, true, false, false, {true, 1}, "", FP::kFire2Idle},
        {"bare hands ignore the hold",
         false,
         true,
         false,
         false,
         false,
         {false, 0, true},
         "",
         FP::kIdle},
        {"special hold", false, false, true, false, false, {true, 0, true}, "", FP::kHoldIdle},
        {"fire loop, mode 0", false, false, true, false, false, {true, 0}, "", FP::kFire1Idle},
        {"grenade thrown with more left",
         false,
         false,
         false,
         false,
         false,
         {false, 0, false, true, true},
         "",
         FP::kEquip},
        {"last grenade thrown",
         false,
         false,
         false,
         false,
         false,
         {false, 0, false, true, false},
         "",
         FP::kHoldIdle},
        {"running, chamber open", false, false, true, false, true, {}, "", FP::kRunChamberOpen},
        {"running, no open pose", false, false, true, false, true, {}, "run_chmbropen", FP::kRun},
        {"chamber open", false, false, false, false, true, {}, "", FP::kIdleChamberOpen},
        {"chamber open, no open pose",
         false,
         false,
         false,
         false,
         true,
         {},
         "idle_chmbropen",
         FP::kIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole set, so a pose missing in one case is back for the next.
        models.missing = {c.missing};
        view->SetHeavyArms(c.heavy);
        view->SetBareHands(c.bare);
        view->SetRunning(c.running);
        view->SetJogging(c.jogging);
        view->SetChamberOpen(c.chamberOpen);
        EXPECT_EQ(view->ChooseIdleEntry(c.state), c.expected);
    }
}

TEST_F(KorvaneFirstPersonTest, TheIdleWaitsForAPlayingEntryUnlessAskedToRefreshNow) {
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kLockingUp, 0.0f, false));
    view->SetRunning(true);
    // Running has been switched on, but the lock-up is still playing and the idle must not cut it
    // short.
    EXPECT_FALSE(view->RefreshIdle({}));
    // The clock reaches its step but the lock still plays.
    view->AdvanceRefreshTimer(0.25f, {});
    EXPECT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kLockingUp);
    // The step is used up even though no idle was chosen: the timer is back at 0, and the next try
    // comes after another 0.25 seconds.
    EXPECT_FLOAT_EQ(view->GetRefreshTimer(), 0.0f);
    // Its end lets the next step choose the idle.
    events.Update(1000);
    view->AdvanceRefreshTimer(0.25f, {});
    EXPECT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kRun);
    // A deploy freezes the idle; only a request gets through.
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kDeploy, 1.0f, false));
    events.Update(2000);
    view->SetRunning(false);
    // The deploy's second is over by now, yet the change from running to standing is still
    // refused, because the freeze outlasts the animation.
    EXPECT_FALSE(view->RefreshIdle({}));
    view->RequestIdleRefresh();
    EXPECT_TRUE(view->RefreshIdle({}));
    EXPECT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kIdle);
    // The request is used up.
    EXPECT_FALSE(view->RefreshIdle({true, 0}));
}

TEST_F(KorvaneFirstPersonTest, ArmSkinsFollowEmpireArmourAndTheVariantsTheAvatarHas) {
    KorvaneFirstPerson::ArmSkins skins;
    skins.empire = 1;
    skins.armorType = 3;
    skins.skinVariant = 4;
    // Variants 4 and 3 are missing: the first-person skin falls back to 2.
    skins.variantMissing = [](int32_t variant) { return variant >= 3; };
    view->ApplySkins(skins);
    EXPECT_EQ(models.shownSkins, std::vector<std::string>{"ol_s_skin"});
    // One skin is shown and eleven are hidden, so the skin of an earlier armour does not stay
    // visible beside the new one.
    EXPECT_EQ(models.hiddenSkins, 11);
    // The name is put together from fp, the empire's prefix, the armour's letter and the variant:
    // empire 1 gives ol, armour 3 gives s, and 4 steps down over 3 to 2.
    EXPECT_EQ(models.appliedSkin, "fp_ol_s_2_skin");

    models.shownSkins.clear();
    skins.blackOps = true;
    skins.armorType = 4;
    view->ApplySkins(skins);
    EXPECT_EQ(models.shownSkins, std::vector<std::string>{"ol_d_skin"});
    // Armour 4 gives the letter d. Black ops adds _bo to the first-person skin only; the shown
    // skin above keeps its plain name.
    EXPECT_EQ(models.appliedSkin, "fp_ol_d_2_skin_bo");

    view->SetHeavyArms(true);
    skins.skinVariant = 2;
    view->ApplySkins(skins);
    // Heavy arms swap a package instead, named by the empire's prefix and the variant: ol and 2
    // give ol2.
    EXPECT_EQ(models.swapPackage, "ol2");

    // A neutral avatar keeps what it wears.
    models.appliedSkin.clear();
    view->SetHeavyArms(false);
    skins.empire = 3;
    view->ApplySkins(skins);
    EXPECT_EQ(models.appliedSkin, "");
}

TEST_F(KorvaneFirstPersonTest, WeaponSkinsSwapTheListedPairsUntilTheFirstMissingKey) {
    Properties record;
    // A value holds two names parted by a blank, the one to replace and the one to put in its
    // place. Keys are numbered from 1 and read in that order.
    ASSERT_TRUE(record.SetProperty(InternName("genZUskin1"), "metal_a metal_zu"));
    // Not a pair: skipped, but the numbering goes on.
    ASSERT_TRUE(record.SetProperty(InternName("genZUskin2"), "lonely"));
    ASSERT_TRUE(record.SetProperty(InternName("genZUskin3"), "grip_a grip_zu"));
    // After the gap at 4 nothing more is read.
    ASSERT_TRUE(record.SetProperty(InternName("genZUskin5"), "late_a late_zu"));
    ASSERT_TRUE(record.SetProperty(InternName("genskin1"), "neutral_a neutral_b"));
    view->ApplyWeaponSkins(record, 2);
    // Each run opens with a call that carries no pair, recorded as 1:-, and the swaps follow in
    // the order of their keys.
    EXPECT_EQ(models.swaps,
              (std::vector<std::string>{"1:-", "1:metal_a>metal_zu", "1:grip_a>grip_zu"}));
    models.swaps.clear();
    // Empire 3 reads the genskin keys and not the genZUskin ones that empire 2 uses, so the two
    // lists in the record do not mix.
    view->ApplyWeaponSkins(record, 3);
    EXPECT_EQ(models.swaps, (std::vector<std::string>{"1:-", "1:neutral_a>neutral_b"}));
    // Without a weapon model nothing is touched.
    models.swaps.clear();
    models.weapon = false;
    view->ApplyWeaponSkins(record, 2);
    EXPECT_TRUE(models.swaps.empty());
}

TEST_F(KorvaneFirstPersonTest, ADrawnAnimationTriggersTheWeaponsEffectOfItsName) {
    struct Case {
        const char* what;
        int32_t entry;
        bool drawn;
        std::vector<std::string> effects;
    };
    // The effect bears the animation's own name from the table. An emote and changefiremode1
    // trigger none, and neither does a reload that would trigger one if the arms were in view.
    const Case cases[] = {
        {"a reload", KorvaneFirstPerson::kReload, true, {"reload"}},
        {"a shot", KorvaneFirstPerson::kFire1, true, {"fire1"}},
        {"a fire loop's start", KorvaneFirstPerson::kFire1Start, true, {"fire1_start"}},
        {"the idle", KorvaneFirstPerson::kIdle, true, {"idle"}},
        {"an emote", KorvaneFirstPerson::kFirstEmote, true, {}},
        {"a plain fire-mode change", KorvaneFirstPerson::kChangeFireMode1, true, {}},
        {"a reload out of view", KorvaneFirstPerson::kReload, false, {}},
    };
    for (const Case& c : cases) {
        RecordingModels fresh;
        // Declared after its recorder so that it goes first: the view's destructor still releases
        // its models through the recorder.
        KorvaneFirstPerson arms(fresh, &events);
        if (!c.drawn) {
            arms.Hide(0.0f);
        }
        (void)arms.PlayAnimation(c.entry, 0.0f, false);
        EXPECT_EQ(fresh.effects, c.effects) << c.what;
    }
}

TEST_F(KorvaneFirstPersonTest, ACancelledHolsterOrHoldEndTakesItsRebuildAndHoldAlong) {
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kHolster, 0.0f, false));
    events.Update(600);
    // The holster's end only marks the rebuild; it stays pending until a frame carries it out.
    ASSERT_TRUE(view->IsRebuildPending());
    // The next weapon's equip, cut short by a reload before the frame
    // rebuilt the arms.
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kEquip, 0.0f, false));
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kReload, 0.0f, false));
    // With the equip cut short the mark is gone too, so no later frame rebuilds the arms in the
    // middle of the reload.
    EXPECT_FALSE(view->IsRebuildPending());

    // The hold's end, cut short: the hold is over all the same.
    events.Update(1200);
    view->OnHoldStateChanged(0);
    // These two calls bring the hold to its closing animation. While kHoldEnd plays the special
    // hold still counts as on, and normally the end of that animation would clear it.
    view->OnHoldStateChanged(2);
    ASSERT_TRUE(view->IsSpecialHold());
    ASSERT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kHoldEnd);
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kReload, 0.0f, false));
    EXPECT_FALSE(view->IsSpecialHold());
}

TEST_F(KorvaneFirstPersonTest, AFireLoopFlashesEffectsInsteadOfPlayingAFireAnimation) {
    using Shot = KorvaneFirstPerson::FireShot;
    // Each shot made here belongs to a fire loop; the arguments set what the choice of flash can
    // depend on.
    auto loop = [](int32_t barrel, int32_t mode, bool dual, bool cycles) {
        Shot shot;
        shot.fireLoop = true;
        shot.barrel = barrel;
        shot.fireMode = mode;
        shot.dualCycler = dual;
        shot.cyclesEffects = cycles;
        return shot;
    };
    // Normal arms flash by fire mode, so mode 1 gives fire2; heavy arms go by barrel, so the same
    // mode on barrel 0 gives fire1. A cycling weapon runs through fire2, fire3, fire4 and starts
    // again at fire2, never showing fire1. The dual cycler gives two flashes for a single shot.
    struct Case {
        const char* name;
        bool heavy;
        std::vector<Shot> shots;
        std::vector<std::string> effects;
    } cases[] = {
        {"fire mode picks the flash",
         false,
         {loop(0, 0, false, false), loop(0, 1, false, false)},
         {"fire1", "fire2"}},
        {"cycling weapons go round three flashes",
         false,
         {loop(0, 0, false, true), loop(0, 0, false, true), loop(0, 0, false, true),
          loop(0, 0, false, true)},
         {"fire2", "fire3", "fire4", "fire2"}},
        {"heavy arms flash by barrel",
         true,
         {loop(0, 1, false, false), loop(1, 0, false, false)},
         {"fire1", "fire2"}},
        {"the dual cycler flashes both", true, {loop(0, 0, true, false)}, {"fire1", "fire2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingModels fresh;
        // A new view for each case, so that the cycle of flashes starts from its beginning.
        KorvaneFirstPerson arms(fresh, &events);
        arms.SetHeavyArms(c.heavy);
        for (const Shot& shot : c.shots) {
            EXPECT_TRUE(arms.FireAnimation(shot));
        }
        EXPECT_EQ(fresh.effects, c.effects);
        // FireAnimation reports success although no animation was started; the loop's shots show
        // as effects alone.
        EXPECT_TRUE(fresh.played.empty());
    }
    // A charge weapon shows nothing on its shot.
    Shot charge;
    charge.charge = true;
    EXPECT_FALSE(view->FireAnimation(charge));
    EXPECT_TRUE(models.played.empty());
    EXPECT_TRUE(models.effects.empty());
}

}  // namespace
