/*
 * Checks the award, statistics, experience, soul mark and displayed-award messages by bit length
 * and by value. Each test fills a message through its setter, measures it with BitsAfterOpcode, or
 * passes it through RoundTrip into a second message and reads the getters there. The lengths
 * matter because fields are packed without gaps, so one wrong width would shift whatever follows
 * it.
 */
#include "knclient/messages/AvatarAwardMessage.h"

#include <gtest/gtest.h>

#include "knclient/messages/SocialMessageTestSupport.h"

TEST(AvatarAwardMessageTest, AwardLengthsFollowItsState) {
    AvatarAwardMessage completed;
    completed.SetCompleted(1, 2, 3);
    // One bit shorter than the 74 bits of a qualified award below.
    EXPECT_EQ(BitsAfterOpcode(completed), 73);
    AvatarAwardMessage qualified;
    qualified.SetQualified(1, 2, 3);
    EXPECT_EQ(BitsAfterOpcode(qualified), 32 + 1 + 1 + 32 + 8);
    AvatarAwardMessage progress;
    progress.SetProgress(1, 20, 50, 3);
    EXPECT_EQ(BitsAfterOpcode(progress), 32 + 1 + 1 + 32 + 32 + 8);
    AvatarAwardMessage received;
    RoundTrip(progress, received);
    EXPECT_EQ(received.GetProgress(), 20u);
    EXPECT_EQ(received.GetTarget(), 50u);
    EXPECT_EQ(received.GetExtra(), 3u);
}

TEST(AvatarAwardMessageTest, StatisticsKindsTwoAndThreeCarryOneNumber) {
    AvatarStatisticsMessage number;
    number.SetNumber(2, 1234);
    // 3 bits of kind and one 32-bit number.
    EXPECT_EQ(BitsAfterOpcode(number), 35);
    AvatarStatisticsMessage entry;
    const uint32_t values[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    entry.SetEntry(0, 29, 2047, values);
    // The 256 bits are the 4 by 2 table at 32 bits a value; 2047 is the largest number that 11
    // bits hold.
    EXPECT_EQ(BitsAfterOpcode(entry), 3 + 5 + 11 + 256);
    AvatarStatisticsMessage received;
    RoundTrip(entry, received);
    EXPECT_EQ(received.GetCategory(), 29u);
    EXPECT_EQ(received.GetValue(3, 1), 8u);
    // Row 4 is one past the table, and the getter answers 0 for it.
    EXPECT_EQ(received.GetValue(4, 0), 0u);
}

TEST(AvatarAwardMessageTest, ExperienceAmountKeepsFifteenBits) {
    ExperienceAddedMessage sent;
    sent.SetExperience(40000, true);
    EXPECT_EQ(BitsAfterOpcode(sent), 16);
    ExperienceAddedMessage received;
    RoundTrip(sent, received);
    // 40000 loses its bit of 32768 and arrives as 7232; the sixteenth bit is the command flag.
    EXPECT_EQ(received.GetAmount(), 40000u & 0x7FFFu);
    EXPECT_TRUE(received.IsCommand());
    EXPECT_STREQ(received.GetText(), "@Award_IncreasedCommandExperience");
}

TEST(AvatarAwardMessageTest, SoulMarksRoundTripAndAnEmptyListIsEmpty) {
    SoulMarkMessage sent;
    sent.SetCharacterId(5);
    sent.AddMark("2026-01-01", 9, u"Dee", 2, u"good medic");
    SoulMarkMessage received;
    RoundTrip(sent, received);
    ASSERT_EQ(received.GetMarkCount(), 1u);
    SoulMark mark;
    ASSERT_TRUE(received.GetMark(0, mark));
    EXPECT_EQ(mark.mTime, "2026-01-01");
    EXPECT_EQ(mark.mAuthorName, u"Dee");
    EXPECT_EQ(mark.mText, u"good medic");
    EXPECT_FALSE(received.GetMark(1, mark));

    SoulMarkMessage none;
    EXPECT_EQ(BitsAfterOpcode(none), 64);
    // received still holds the mark from the first trip, so reading an empty list has to replace
    // the old one.
    RoundTrip(none, received);
    EXPECT_EQ(received.GetMarkCount(), 0u);
    EXPECT_EQ(SoulMarkMessage::TypeText(4), nullptr);
}

TEST(AvatarAwardMessageTest, DisplayedAwardDefaultsToNone) {
    DisplayedAwardMessage sent;
    // Starts from values other than the defaults, so the id checked below must have come from the
    // packet.
    DisplayedAwardMessage received(1, 2, 3);
    EXPECT_EQ(RoundTrip(sent, received), 52);
    EXPECT_EQ(received.GetAwardId(), DisplayedAwardMessage::kNoAward);
}
