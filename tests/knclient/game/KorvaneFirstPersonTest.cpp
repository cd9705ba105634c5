// The first-person arms and weapon, checked by the calls they make on their
// models.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/TimedEvent.h"
#include "knclient/game/KorvaneFirstPerson.h"

namespace {

// Two models with the animations a test gives them, each played call kept.
class RecordingModels : public FirstPersonModels {
public:
    bool HasModel(Model model) override { return model == kArms || weapon; }
    bool HasAnimation(Model model, StringRef name) override {
        return (model == kArms || weapon) && missing.count(name.c_str()) == 0;
    }
    float GetAnimationLength(Model model, StringRef name) override {
        return HasAnimation(model, name) ? 0.5f : 0.0f;
    }
    bool PlayAnimation(Model model, StringRef name, float, bool) override {
        if (!HasAnimation(model, name)) {
            return false;
        }
        played.push_back(std::to_string(model) + ":" + name.c_str());
        return true;
    }
    void StopAnimations(Model) override {}
    void SetAlpha(Model model, uint8_t value) override { alpha[model].push_back(value); }
    void SetFirstPassState(Model model, int32_t state) override { firstPass[model] = state; }
    void SetTextureFactor(Model model, uint32_t factor) override { textureFactor[model] = factor; }
    void SetSecondPassMaterial(Model model, StringRef name) override {
        secondPass[model] = name.c_str();
    }

    bool weapon = true;
    std::set<std::string> missing;
    std::vector<std::string> played;
    std::map<int, std::vector<int>> alpha;
    std::map<int, int32_t> firstPass;
    std::map<int, uint32_t> textureFactor;
    std::map<int, std::string> secondPass;
};

class KorvaneFirstPersonTest : public ::testing::Test {
protected:
    RecordingModels models;
    TimedEventManager events{0};
    std::unique_ptr<KorvaneFirstPerson> view =
        std::make_unique<KorvaneFirstPerson>(models, &events);
};

TEST_F(KorvaneFirstPersonTest, TheTableHoldsEveryNameWithItsPriority) {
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
    view->OnFireModeChanged(false, false);
    for (const std::string& call : models.played) {
        EXPECT_EQ(call.find("changefiremode1"), std::string::npos) << call;
    }
    EXPECT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kNoEntry);
    EXPECT_EQ(view->GetCurrentPriority(), 0);
    EXPECT_FLOAT_EQ(view->GetRefreshTimer(), KorvaneFirstPerson::kRefreshNow);
    // A weapon that flips a switch plays that instead.
    view->OnFireModeChanged(true, false);
    EXPECT_EQ(models.played, (std::vector<std::string>{"0:lockingup", "1:lockingup", "0:flipswitch",
                                                       "1:flipswitch"}));
}

TEST_F(KorvaneFirstPersonTest, AnEmoteIsRefusedWhilePriorityTwoOrMorePlays) {
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kFire1, 1.0f, true));
    const size_t before = models.played.size();
    EXPECT_FALSE(view->PlayEmote(4, 0));
    EXPECT_EQ(models.played.size(), before);
    EXPECT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kFire1);
    // Once the shot's second has run out, the emote plays.
    events.Update(1100);
    EXPECT_EQ(view->GetCurrentEntry(), KorvaneFirstPerson::kNoEntry);
    EXPECT_TRUE(view->PlayEmote(4, 0));
    EXPECT_EQ(models.played.back(), "0:wave");
    // The salute follows the empire.
    events.Update(2200);
    EXPECT_TRUE(view->PlayEmote(18, 1));
    EXPECT_EQ(models.played.back(), "0:ol_salute");
}

TEST_F(KorvaneFirstPersonTest, AReloadTakesTheHighestReloadTheModelHas) {
    struct Case {
        int32_t fireMode;
        std::set<std::string> missing;
        const char* played;
    };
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
    for (const Case& c : {Case{240, 255}, Case{225, 255}, Case{224, 249}, Case{0, 25}, Case{-20, 0},
                          Case{-25, 0}, Case{100, 125}}) {
        EXPECT_EQ(KorvaneFirstPerson::CloakedArmsAlpha(c.opacity), c.alpha) << c.opacity;
    }
    view->ApplyTint(true, 240, false);
    view->ApplyTint(true, 240, false);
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
        EXPECT_EQ(models.firstPass[model], 0);
    }
}

TEST_F(KorvaneFirstPersonTest, AfterDeployTheIdleStaysFrozen) {
    ASSERT_TRUE(view->PlayAnimation(KorvaneFirstPerson::kDeploy, 1.0f, false));
    events.Update(1000);
    EXPECT_EQ(view->GetPendingCount(), 1000);
}

}  // namespace

namespace {

TEST_F(KorvaneFirstPersonTest, AShotPicksItsFireEntryByShape) {
    using Shot = KorvaneFirstPerson::FireShot;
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
        view->SetHeavyArms(c.heavy);
        EXPECT_EQ(view->ChooseFireEntry(c.shot), c.entry);
    }
}

TEST_F(KorvaneFirstPersonTest, ReplayFirePlaysTheLastShotAgainAndNothingBeforeOne) {
    EXPECT_FALSE(view->ReplayFire());
    EXPECT_TRUE(models.played.empty());
    KorvaneFirstPerson::FireShot shot;
    shot.fireIndex = 1;
    ASSERT_TRUE(view->FireAnimation(shot));
    const size_t played = models.played.size();
    ASSERT_GT(played, 0u);
    EXPECT_TRUE(view->ReplayFire());
    ASSERT_GT(models.played.size(), played);
    EXPECT_EQ(models.played.back(), models.played[played - 1]);
    EXPECT_NE(models.played.back().find("fire2"), std::string::npos);
}

}  // namespace
