/*
 * Tests two global records kept per empire: the incentive values, held for the world and for
 * zones, and the facilities and benefits each empire holds. Both are replaced by update messages
 * and then read through getters. Empires are numbered 0 to 2, and entries for empire 3 must be
 * ignored. A change in facility ownership is also posted through the global object manager, which
 * the last test swaps for its own to listen. The records outlive a test, so the fixture clears
 * them before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZoneDataTestSupport.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/zones/EmpireBenefits.h"
#include "knshare/zones/EmpireIncentives.h"
#include "support/EmptyObjectManager.h"

namespace empirerecordstest {

using testsupport::EmptyObjectManager;

class BenefitListener : public GameObjectObserver {
public:
    void NotifyObjectChanged(GameObjectMessage* message) override {
        // The cast has no type check, so this listener may be registered for
        // Game_EmpireBenefitChanged alone.
        auto* changed = static_cast<EmpireBenefitChangedMessage*>(message);
        notices.push_back(std::to_string(changed->mEmpire) + " " + changed->mFacility.c_str());
    }
    std::vector<std::string> notices;
};

class EmpireRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetEmpireIncentives().Reset();
        EmpireBenefits::Clear();
    }
    void TearDown() override {
        GetEmpireIncentives().Reset();
        EmpireBenefits::Clear();
    }
    static void Fill(float (&values)[7][3], int empire, float base) {
        for (int k = 0; k < 7; ++k) {
            // Each of the seven kinds gets its own value, so the last digit tells which row a
            // getter read. With base 0.2, kind 0 is 0.20 and kind 6 is 0.26. Columns of other
            // empires stay as they were.
            values[k][empire] = base + 0.01f * static_cast<float>(k);
        }
    }
};

TEST_F(EmpireRecordsTest, BeforeAnyMessageEverythingIsZero) {
    EmpireIncentives& incentives = GetEmpireIncentives();
    // Starts from ones so that the zeros checked below must have been written by the call.
    int32_t percentages[7] = {1, 1, 1, 1, 1, 1, 1};
    incentives.GetPercentages(5, 1, percentages);
    for (int32_t p : percentages) {
        EXPECT_EQ(p, 0);
    }
    EXPECT_EQ(incentives.GetExperienceModifier(0, 0), 0.0f);
    EXPECT_EQ(incentives.GetProgress(3, 2), 0.0f);
    EXPECT_FALSE(EmpireBenefits::HasBenefit(0, 1));
    EXPECT_FALSE(EmpireBenefits::HasFacility(1, InternName("TechPlantFLB")));
}

TEST_F(EmpireRecordsTest, ZoneBlocksCombineWithTheWorld) {
    EmpireIncentives::Update update;
    Fill(update.worldValues, 1, 0.1f);
    EmpireIncentives::ZoneEntry five;
    five.zone = 5;
    Fill(five.values, 1, 0.2f);
    EmpireIncentives::ZoneEntry own;
    own.zone = 7;
    // Zone 7 uses its own values without the world's, and zone 8 uses neither, although its values
    // are filled in.
    own.addWorldValues = false;
    Fill(own.values, 1, 0.3f);
    EmpireIncentives::ZoneEntry none;
    none.zone = 8;
    none.addWorldValues = false;
    none.hasOwnValues = false;
    Fill(none.values, 1, 0.3f);
    update.zones = {five, own, none};
    EmpireIncentives& incentives = GetEmpireIncentives();
    incentives.ApplyMessage(update);
    EXPECT_FLOAT_EQ(incentives.GetExperienceModifier(0, 1), 0.1f);
    // Zone 5 adds the world's 0.1 to its own 0.2.
    EXPECT_FLOAT_EQ(incentives.GetExperienceModifier(5, 1), 0.3f);
    EXPECT_FLOAT_EQ(incentives.GetProgress(5, 1),
                    0.26f);  // never with the world's
    // Zone 3 has no entry, but it lies below the highest zone sent, 8, so it gets a default block
    // that adds the world's 0.1 + 0.01 to nothing of its own.
    EXPECT_FLOAT_EQ(incentives.GetMaxHealthModifier(3, 1),
                    0.11f);  // a default block
    EXPECT_FLOAT_EQ(incentives.GetProgress(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(incentives.GetDelayModifier(7, 1), 0.32f);
    EXPECT_FLOAT_EQ(incentives.GetDelayModifier(8, 1), 0.0f);
    EXPECT_FLOAT_EQ(incentives.GetExperienceModifier(9, 1),
                    0.0f);  // beyond the blocks
    // Empire 0 was never filled, and empire 3 is out of range; both read as zero.
    EXPECT_FLOAT_EQ(incentives.GetExperienceModifier(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(incentives.GetExperienceModifier(5, 3), 0.0f);
}

TEST_F(EmpireRecordsTest, PercentagesRoundHalfUpThenTruncate) {
    EmpireIncentives& incentives = GetEmpireIncentives();
    const float values[7] = {0.126f, -0.126f, 0.0f, 0.0f, 0.0f, 0.0f, 1.5f};
    incentives.SetValues(0, 2, values);
    int32_t percentages[7];
    incentives.GetZoneIncentives(0, 2, percentages);
    // 0.126 becomes 12.6 + 0.5 = 13.1 and truncates to 13. The negative value becomes -12.6 + 0.5
    // = -12.1, and truncating towards zero gives -12, not -13.
    EXPECT_EQ(percentages[0], 13);
    EXPECT_EQ(percentages[1], -12);
    EXPECT_EQ(percentages[6], 150);
    incentives.SetValues(0, 3, values);  // ignored
    incentives.GetPercentages(0, 3, percentages);
    // The array still held 13 from the call above, so this zero was written for the unknown
    // empire.
    EXPECT_EQ(percentages[0], 0);
}

TEST_F(EmpireRecordsTest, ZoneNumbersOutsideTheTableAreDropped) {
    zonetest::CapturedLog log;
    EmpireIncentives::Update update;
    EmpireIncentives::ZoneEntry huge;
    huge.zone = 0xFFFFFFF0u;
    Fill(huge.values, 0, 0.5f);
    EmpireIncentives::ZoneEntry known;
    known.zone = 33;
    Fill(known.values, 0, 0.5f);
    update.zones = {huge, known};
    GetEmpireIncentives().ApplyMessage(update);
    // Blocks run from 0 to the highest accepted zone, so zone 33 makes 34. The huge number must be
    // dropped before it can size the table, and the entry after it still applies.
    EXPECT_EQ(GetEmpireIncentives().GetZoneBlockCount(), 34u);
    EXPECT_FLOAT_EQ(GetEmpireIncentives().GetExperienceModifier(33, 0), 0.5f);
    EXPECT_EQ(log.sink->Count("Dropped the incentives of unknown zone 4294967280"), 1);
}

TEST_F(EmpireRecordsTest, BenefitChangesArePostedLossesFirst) {
    EmptyObjectManager objects;
    GameObjectManager* saved = gGameObjectManager;
    // Changes are posted through this global, so it has to point at the local manager before the
    // first message is applied. The test uses no ASSERT, so a failed check still reaches the lines
    // at the end that restore it.
    gGameObjectManager = &objects;
    BenefitListener listener;
    objects.AddCodeObserver(&listener, Game_EmpireBenefitChanged);
    const StringRef x = InternName("TechPlantFLB");
    const StringRef y = InternName("BioLabFLB");

    EmpireBenefits::Update first;
    // The repeated entry for empire 0 gives one notice, and empire 3 gives none.
    first.facilities = {{0, x}, {0, x}, {2, y}, {3, y}};
    // Benefit 0 and empire 3 are refused. Benefit 10 goes to empire 1, so empire 0 must not have
    // it.
    first.benefits = {{0, 5}, {1, 0}, {3, 2}, {1, 10}};
    EmpireBenefits::ApplyMessage(first);
    EXPECT_EQ(listener.notices, (std::vector<std::string>{"0 TechPlantFLB", "2 BioLabFLB"}));
    EXPECT_TRUE(EmpireBenefits::HasFacility(0, x));
    EXPECT_TRUE(EmpireBenefits::HasBenefit(0, 5));
    EXPECT_FALSE(EmpireBenefits::HasBenefit(1, 0));
    EXPECT_FALSE(EmpireBenefits::HasBenefit(3, 2));
    EXPECT_FALSE(EmpireBenefits::HasBenefit(0, 10));

    listener.notices.clear();
    // The same facilities again are no change, so nothing is posted.
    EmpireBenefits::ApplyMessage(first);
    EXPECT_TRUE(listener.notices.empty());

    EmpireBenefits::Update moved;
    moved.facilities = {{1, x}, {2, y}};
    EmpireBenefits::ApplyMessage(moved);
    // The facility moves from empire 0 to 1, and the loss is posted before the gain. Both notices
    // have the same form, so the order is what a listener can rely on here. Empire 2 keeps its
    // facility and gets no notice.
    EXPECT_EQ(listener.notices, (std::vector<std::string>{"0 TechPlantFLB", "1 TechPlantFLB"}));
    EXPECT_FALSE(EmpireBenefits::HasBenefit(0, 5));  // flags are replaced, not announced

    objects.RemoveCodeObserver(&listener, Game_EmpireBenefitChanged);
    gGameObjectManager = saved;
}

}  // namespace empirerecordstest
