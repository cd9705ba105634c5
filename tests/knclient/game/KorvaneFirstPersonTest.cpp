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
