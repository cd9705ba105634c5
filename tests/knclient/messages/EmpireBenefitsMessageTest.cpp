/*
 * Checks the empire incentive, benefit, forced empire and change time messages. Incentive figures
 * form a table of 7 figures by 3 empires, set by figure first but sent empire by empire, and the
 * first test reads the stream directly to fix that order. The others compare what a second message
 * holds after RoundTrip.
 */
#include "knclient/messages/EmpireBenefitsMessage.h"

#include <gtest/gtest.h>

#include "knclient/messages/SocialMessageTestSupport.h"

TEST(EmpireBenefitsMessageTest, IncentivesGoEmpireByEmpire) {
    EmpireIncentivesMessage sent;
    for (int figure = 0; figure < 7; ++figure) {
        for (int empire = 0; empire < 3; ++empire) {
            // Every cell gets its own number, so swapped indexes would show: figure 3 of empire 2
            // is 23.
            sent.SetFigure(figure, empire, static_cast<uint32_t>(10 * empire + figure));
        }
    }
    EXPECT_EQ(BitsAfterOpcode(sent), 21 * 32 + 32);
    // The second value on the wire is empire 0's figure 1.
    sent.GetStream().SetReadPosition(8 + 32);
    EXPECT_EQ(sent.GetStream().ReadUnsigned(32), 1u);
    // Seven figures of 32 bits belong to empire 0, so empire 1 starts here with its figure 0,
    // which is 10.
    sent.GetStream().SetReadPosition(8 + 7 * 32);
    EXPECT_EQ(sent.GetStream().ReadUnsigned(32), 10u);

    EmpireIncentivesZone zone;
    zone.mZoneId = 6;
    zone.mFlag2 = 1;
    zone.mFigures[6][2] = 77;
    sent.AddZone(zone);
    EmpireIncentivesMessage received;
    // The zone adds a 32-bit id, 2 flag bits and 21 figures of its own.
    EXPECT_EQ(RoundTrip(sent, received), 21 * 32 + 32 + 32 + 2 + 21 * 32);
    EXPECT_EQ(received.GetFigure(3, 2), 23u);
    // Figures run from 0 to 6, and index 7 reads as 0.
    EXPECT_EQ(received.GetFigure(7, 0), 0u);
    ASSERT_EQ(received.GetZones().size(), 1u);
    EXPECT_EQ(received.GetZones()[0].mFigures[6][2], 77u);
}

TEST(EmpireBenefitsMessageTest, BenefitsOfTenOrMoreAreDroppedOnRead) {
    EmpireBenefitsMessage sent;
    sent.AddFacility(1, "amp_station");
    // The sender accepts 12 and the reader discards it, so the two benefits left move up to
    // indexes 0 and 1.
    sent.AddBenefit(0, 12);
    sent.AddBenefit(1, 0);
    sent.AddBenefit(2, 9);
    EmpireBenefitsMessage received;
    RoundTrip(sent, received);
    ASSERT_EQ(received.GetFacilities().size(), 1u);
    EXPECT_EQ(received.GetFacilities()[0].mFacility, "amp_station");
    ASSERT_EQ(received.GetBenefits().size(), 2u);
    EXPECT_EQ(received.GetBenefits()[0].mBenefit, 0u);
    EXPECT_EQ(received.GetBenefits()[1].mBenefit, 9u);
}

TEST(EmpireBenefitsMessageTest, ForcedEmpireAndChangeTimeKeepTheirValues) {
    ForceEmpireMessage none(3);
    // Starts as empire 0, so the 3 must come from the two bits sent.
    ForceEmpireMessage received(0);
    EXPECT_EQ(RoundTrip(none, received), 2);
    EXPECT_EQ(received.GetEmpire(), 3u);
    EmpireChangeTimeMessage change;
    change.SetChange(3, 5000, 1);
    EmpireChangeTimeMessage changed;
    EXPECT_EQ(RoundTrip(change, changed), 36);
    EXPECT_EQ(changed.GetTimeLeft(), 5000u);
}
