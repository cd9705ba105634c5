// Small world records: bug report words, byte pairs, the squad's centre.
#include <gtest/gtest.h>

#include "core/BitStream.h"
#include "knshare/BugReportInfo.h"
#include "knshare/BytePairHelpers.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadExperienceManager.h"
#include "knshare/social/SquadMember.h"

namespace {

TEST(BugReportInfoTest, DefaultsAndWordTables) {
    BugReportInfo report;
    // Unset fields are -1 because 0 is a real answer: "Crash" and "zone" both map to 0 below.
    EXPECT_EQ(report.mBugType, -1);
    EXPECT_EQ(report.mRepeatable, -1);
    EXPECT_EQ(report.mLocationKind, -1);
    EXPECT_EQ(report.mLocationNumber, 0);

    EXPECT_EQ(BugTypeFromName(InternName("hardware")), 4);
    EXPECT_EQ(BugTypeFromName(InternName("Crash")), 0);
    EXPECT_EQ(BugTypeFromName(InternName("invalid")), -1);
    // Each lookup knows only its own words. "yes" is a repeat answer and no bug type, just as
    // "hardware" is no repeat answer.
    EXPECT_EQ(BugTypeFromName(InternName("yes")), -1);
    EXPECT_EQ(BugRepeatFromName(InternName("yes")), 1);
    EXPECT_EQ(BugRepeatFromName(InternName("hardware")), -1);
    EXPECT_EQ(BugLocationFromName(InternName("vehicles")), 4);
    EXPECT_EQ(BugLocationFromName(InternName("zone")), 0);
}

TEST(BytePairTest, SixteenBitsRoundTripAndShortStreamThrows) {
    BitStream stream(4);
    const uint8_t pair[2] = {1, 2};
    WriteBytePair(stream, pair);
    // The position counts bits, so two bytes move it by 16.
    EXPECT_EQ(stream.GetWritePosition(), 16);
    uint8_t back[2] = {0, 0};
    ReadBytePair(stream, back);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[1], 2);
    const uint8_t oneByte[1] = {7};
    // One byte holds 8 of the 16 bits needed, so the read throws.
    BitStream shortStream(oneByte, 1);
    EXPECT_THROW(ReadBytePair(shortStream, back), BitStream::EBufferUnderflow);

    const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
    uint8_t copy[6] = {};
    CopySearchCriteria(copy, source);
    EXPECT_EQ(copy[5], 6);
}

// The squad owns the new member, and the returned pointer is only borrowed. The check is an EXPECT
// because gtest's ASSERT macros can't be used in a function that returns a value.
SquadMember* MemberAt(Squad& squad, float x, float y, int32_t zone) {
    auto* member = new SquadMember();
    const float position[3] = {x, y, 0.0f};
    member->SetPosition(position);
    member->SetZone(zone);
    EXPECT_TRUE(squad.AddMember(member));
    return member;
}

TEST(SquadExperienceManagerTest, CentreDropsTheFarthestOfMoreThanTwo) {
    struct Case {
        std::vector<std::pair<float, float>> positions;
        float x;
        float y;
    };
    // In the last case the mean x is 34, so the member at 100 is the farthest and is dropped; 0
    // and 2 then average to 1. Two members are averaged without dropping either.
    const Case cases[] = {
        {{{5.0f, 7.0f}}, 5.0f, 7.0f},
        {{{0.0f, 0.0f}, {2.0f, 4.0f}}, 1.0f, 2.0f},
        {{{0.0f, 0.0f}, {2.0f, 0.0f}, {100.0f, 0.0f}}, 1.0f, 0.0f},
    };
    for (const Case& test : cases) {
        Squad squad;
        for (const auto& [x, y] : test.positions) {
            MemberAt(squad, x, y, 4);
        }
        // Members in another zone never count.
        MemberAt(squad, 5000.0f, 5000.0f, 9);
        // The start value of -1 can't be mistaken for a result. For the empty squad below it has
        // to survive, since nothing is written.
        float centre[2] = {-1.0f, -1.0f};
        SquadExperienceManager::GetSquadCenter(squad, centre);
        EXPECT_FLOAT_EQ(centre[0], test.x);
        EXPECT_FLOAT_EQ(centre[1], test.y);
    }

    Squad empty;
    float untouched[2] = {-1.0f, -1.0f};
    SquadExperienceManager::GetSquadCenter(empty, untouched);
    EXPECT_EQ(untouched[0], -1.0f);
}

}  // namespace
