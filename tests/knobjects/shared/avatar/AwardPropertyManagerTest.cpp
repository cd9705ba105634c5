/*
 * Feeds award scripts to the test database, opens it and reads the outcome through
 * AwardPropertyManager. Scripts must be added before Open, and the manager is fetched after it.
 * Lookups go from a name to a number and from the number to the record. The suite runs once for
 * each parameter value, and both runs must give the same results.
 */
#include <gtest/gtest.h>

#include "support/GameObjectsFixture.h"

namespace {

class AwardPropertyManagerTest : public PropertiesTestBase {};

// The awards are added as zeta, alpha, Beta but numbered alpha 0, beta 1, zeta 2. A byte-wise sort
// would put "Beta" first, because capitals come before small letters.
TEST_P(AwardPropertyManagerTest, AwardsAreNumberedByNameIgnoringCase) {
    database.AddAward("zeta", "award_property type weapons\n");
    database.AddAward("alpha", "");
    database.AddAward("Beta", "");
    Open();
    AwardPropertyManager* awards = AwardPropertyManager::Get();
    ASSERT_EQ(awards->GetAwardCount(), 3u);
    EXPECT_EQ(awards->GetAwardNumber(InternName("alpha")), 0);
    EXPECT_EQ(awards->GetAwardNumber("ALPHA"), 0);
    EXPECT_EQ(awards->GetAwardNumber("beta"), 1);
    EXPECT_EQ(awards->GetAwardNumber("zeta"), 2);
    // An unknown name gives -1, for which GetAwardProperties answers null, so a failed lookup can
    // be passed on and tested once.
    EXPECT_EQ(awards->GetAwardNumber("omega"), -1);
    EXPECT_EQ(awards->GetAwardName(1), InternName("beta"));
    EXPECT_TRUE(awards->GetAwardName(3).IsEmpty());
    ASSERT_NE(awards->GetAwardProperties(2), nullptr);
    EXPECT_EQ(awards->GetAwardProperties(2)->awardNumber, 2);
    // Shows that zeta's own script line ended up in record 2 after the sorting.
    EXPECT_EQ(awards->GetAwardProperties(2)->awardType, 1);
    EXPECT_EQ(awards->GetAwardProperties(3), nullptr);
    EXPECT_EQ(awards->GetAwardProperties(-1), nullptr);
}

TEST_P(AwardPropertyManagerTest, PropertiesRequirementsAndColours) {
    // The requirement lines run from 2 down to 0: the first one makes the list three long and the
    // later ones fill in lower entries.
    database.AddAward("medal",
                      "award_property displayname Big Medal\n"
                      "award_property empire ZU\n"
                      "award_property level Expert\n"
                      "award_property bar_color9 77\n"
                      "award_property bar_color10 88\n"
                      "award_property requirement2_type killwith\n"
                      "award_property requirement2_qualificationcount 5\n"
                      "award_property requirement1_type award\n"
                      "award_property requirement1_awardname other_medal\n"
                      "award_property requirement0_inonelifecount 4\n"
                      "award_property requirement0_bogus 4\n"
                      "award_property custom_key some words\n");
    // award_begin starts the record again, so only the description that follows it remains.
    database.AddAward("reset_me",
                      "award_property title First\n"
                      "award_property requirement3_type age\n"
                      "award_begin reset_me\n"
                      "award_property description Second\n");
    database.AddAward("award_colors",
                      "award_color 1023 55\n"
                      "award_color 1024 66\n"
                      "award_color -1 66\n"
                      "award_color 5\n"
                      "award_property title Stray\n");
    Open();
    AwardPropertyManager* awards = AwardPropertyManager::Get();
    // Three scripts were added, but award_colors is a colour table and is not counted as an award.
    ASSERT_EQ(awards->GetAwardCount(), 2u);
    AwardProperties* medal = awards->GetAwardProperties(awards->GetAwardNumber("medal"));
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->displayName, InternName("big medal"));
    EXPECT_EQ(medal->empire, 2);
    EXPECT_EQ(medal->awardLevel, 3);
    EXPECT_EQ(medal->GetBarColor(9), 77u);
    ASSERT_EQ(medal->GetRequirementCount(), 3u);
    EXPECT_EQ(medal->requirements[2].kind, AwardRequirement::kStatistic);
    EXPECT_EQ(medal->requirements[2].statistic, 2);
    EXPECT_EQ(medal->requirements[2].qualificationCount, 5);
    // The count given for requirement 2 also becomes the award's own count.
    EXPECT_EQ(medal->qualificationCount, 5u);
    EXPECT_EQ(medal->requirements[1].kind, AwardRequirement::kAward);
    EXPECT_EQ(medal->requirements[1].awardName, InternName("other_medal"));
    // This came from requirement0_inonelifecount, which sets a field of the award. Requirement 0
    // got no type line and therefore stays kNone.
    EXPECT_EQ(medal->completionCount, 4u);
    EXPECT_EQ(medal->requirements[0].kind, AwardRequirement::kNone);
    std::string text;
    EXPECT_TRUE(medal->GetPropertyText(InternName("custom_key"), text));
    EXPECT_EQ(text, "some words");

    AwardProperties* reset = awards->GetAwardProperties(awards->GetAwardNumber("reset_me"));
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->title.IsNull());
    EXPECT_EQ(reset->description, InternName("second"));
    EXPECT_EQ(reset->GetRequirementCount(), 0u);
    // The number must still match the lookup after award_begin has cleared the other fields.
    EXPECT_EQ(reset->awardNumber, awards->GetAwardNumber("reset_me"));

    // Index 1023 keeps its colour. Index 5, whose line names no colour, reads 0 just like index 0,
    // which is not set at all.
    EXPECT_EQ(awards->GetAwardColor(1023), 55);
    EXPECT_EQ(awards->GetAwardColor(0), 0);
    EXPECT_EQ(awards->GetAwardColor(5), 0);
}

INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, AwardPropertyManagerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Loose" : "Compiled"; });

}  // namespace
