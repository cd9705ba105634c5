/*
 * Checks the building record on its own: bit fields packed into shared words, times derived from
 * the game clock, what a copy keeps, and the circle test around a building. The fixture puts in a
 * clock whose counter stands still, so time moves only when a test writes a new value to it. Times
 * given as elapsed or remaining are turned into points on that clock when they are set, which
 * makes the order of setting and advancing matter.
 */
#include "knshare/zones/ZoneBuildingInfo.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/GameClock.h"

namespace zonebuildinginfotest {

class ZoneBuildingInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false));
        GameClock::Get()->now = 50000;
    }
    // The clock is global, so it is removed before the next test puts in its own.
    void TearDown() override { GameClock::DestroyInstance(); }

    // Each record stands at (1000, 2000) with height 30 and has the capture-the-flag argument set;
    // the circle and flag checks rely on that.
    static ZoneBuildingInfo Make(uint32_t type = 4, uint16_t radius = 100) {
        const float position[3] = {1000.0f, 2000.0f, 30.0f};
        return ZoneBuildingInfo(7, 12, InternName("tech_plant"), InternName("Amrel_Tech"), position,
                                4096, type, true, false, radius);
    }
};

TEST_F(ZoneBuildingInfoTest, AFreshRecord) {
    const ZoneBuildingInfo info = Make();
    EXPECT_EQ(info.GetEmpire(), 3);
    // Empire 3 stands for no empire and status 8 for no status; both are the values a reset
    // returns to.
    EXPECT_EQ(info.GetHackEmpire(), 3);
    EXPECT_EQ(info.GetBuildingType(), 4u);
    EXPECT_EQ(info.GetStatusCode(), 8);
    EXPECT_EQ(info.GetStatusEmpire(), 3);
    EXPECT_EQ(info.GetFlags(), ZoneBuildingInfo::kFlagCaptureTheFlag);
    EXPECT_EQ(info.GetHeading(), 4096);
    EXPECT_FALSE(info.HasEmpireValues());
}

TEST_F(ZoneBuildingInfoTest, PackedSettersKeepTheOtherBits) {
    ZoneBuildingInfo info = Make();
    info.SetEmpire(2);
    EXPECT_EQ(info.GetEmpire(), 2);
    EXPECT_EQ(info.GetBuildingType(), 4u);
    EXPECT_EQ(info.GetHackEmpire(), 3);
    info.SetHackEmpire(1);
    EXPECT_EQ(info.GetEmpire(), 2);
    // A value too wide for its field is cut to the field's bits: 7 becomes 3 in two bits, and
    // 0xFFFFF becomes 0x3FF in ten. The bits cut off must not reach the neighbouring fields.
    info.SetStateCode(7);  // two bits
    info.SetIndicatorBits(0x1F);
    info.SetModuleMaskB(0xFFFFF);  // ten bits
    info.SetBroadcast(1, true);
    EXPECT_EQ(info.GetStateCode(), 3u);
    EXPECT_EQ(info.GetIndicatorBits(), 0x1Fu);
    EXPECT_EQ(info.GetModuleMaskB(), 0x3FFu);
    EXPECT_TRUE(info.IsBroadcastBitSet(1));
    info.SetStateCode(1);
    EXPECT_EQ(info.GetIndicatorBits(), 0x1Fu);
    info.SetModuleMaskA(1u << 4);
    EXPECT_TRUE(info.HasModule(4));
    EXPECT_FALSE(info.HasModule(5));
}

TEST_F(ZoneBuildingInfoTest, ClaimTimesFollowTheClaim) {
    ZoneBuildingInfo info = Make();
    // Without a claim id the elapsed time is ignored. The id has to be set first, and then the
    // start is 50000 - 5000 = 45000.
    info.SetClaimElapsed(5000);
    EXPECT_EQ(info.GetClaimStart(), 0u);
    EXPECT_EQ(info.GetClaimDuration(), 0u);
    info.SetClaimId(9);
    info.SetClaimElapsed(5000);
    EXPECT_EQ(info.GetClaimStart(), 45000u);
    GameClock::Get()->now = 51000;
    EXPECT_EQ(info.GetClaimDuration(), 6000u);
    info.SetHackTimeLeft(2000);
    EXPECT_EQ(info.GetHackTimeLeft(), 2000u);
    // The hack ended at 53000. The time left stops at 0 instead of wrapping round, as the value is
    // unsigned.
    GameClock::Get()->now = 60000;
    EXPECT_EQ(info.GetHackTimeLeft(), 0u);
}

TEST_F(ZoneBuildingInfoTest, ModuleTimersAndEmpireValues) {
    ZoneBuildingInfo info = Make();
    info.SetModuleTimer(3, 1000);
    EXPECT_TRUE(info.HasModuleTimer(3));
    GameClock::Get()->now = 52000;
    // Unlike the hack time, a module's time goes negative once it has run out: 51000 - 52000 is
    // -1000. A timer that was never set gives 0, so HasModuleTimer is what tells the two apart.
    EXPECT_EQ(info.GetModuleTimeLeft(3), -1000);
    EXPECT_EQ(info.GetModuleTimeLeft(4), 0);
    info.ClearModuleTimer(3);
    EXPECT_FALSE(info.HasModuleTimer(3));
    // Indexes run from 0 to 3; a write to 4 is dropped.
    info.SetEmpireValueA(4, 9);
    EXPECT_FALSE(info.HasEmpireValues());
    info.SetEmpireValueB(3, 9);
    EXPECT_TRUE(info.HasEmpireValues());
    EXPECT_EQ(info.GetEmpireValueB(3), 9);
    EXPECT_EQ(info.GetEmpireValueA(3), 0);
}

TEST_F(ZoneBuildingInfoTest, ACopyLeavesTheClaimAndTimersBehind) {
    ZoneBuildingInfo info = Make();
    // The claim id comes before the elapsed time, so the source has a real start time and the 0 in
    // the copy means something.
    info.SetClaimId(9);
    info.SetClaimTag(4);
    info.SetClaimElapsed(100);
    info.SetClaimantName(u"Outfit");
    info.SetModuleTimer(2, 100);
    info.SetEmpireValueA(0, 5);
    info.SetEmpire(1);
    info.SetLinked(true);
    const ZoneBuildingInfo copy(info);
    EXPECT_EQ(copy.GetClaimId(), 0);
    EXPECT_EQ(copy.GetClaimTag(), 0);
    EXPECT_EQ(copy.GetClaimStart(), 0u);
    EXPECT_EQ(copy.GetClaimantName(), u"Outfit");
    EXPECT_FALSE(copy.HasModuleTimer(2));
    EXPECT_EQ(copy.GetEmpireValueA(0), 5);
    EXPECT_EQ(copy.GetEmpire(), 1);
    EXPECT_TRUE(copy.IsLinked());
    EXPECT_STREQ(copy.GetObjectName().c_str(), "Amrel_Tech");
}

TEST_F(ZoneBuildingInfoTest, BroadcastsAndStatus) {
    ZoneBuildingInfo gate = Make(49);
    gate.SetBroadcast(1, true);
    // For this building type the bit is stored, yet it doesn't count as a broadcast. With type 8
    // below, the same kind of bit does.
    EXPECT_FALSE(gate.IsBroadcastFor(1));
    EXPECT_TRUE(gate.IsBroadcastBitSet(1));
    ZoneBuildingInfo plain = Make(8);
    const uint32_t before = plain.GetStateWord();
    // Only empires 0 to 2 have a broadcast bit. 3 and -1 must leave the whole state word
    // unchanged.
    plain.SetBroadcast(3, true);
    plain.SetBroadcast(-1, true);
    EXPECT_EQ(plain.GetStateWord(), before);
    plain.SetBroadcast(0, true);
    EXPECT_TRUE(plain.IsBroadcastFor(0));
    EXPECT_FALSE(plain.IsBroadcastFor(3));
    plain.SetStatus(2, true, 1);
    EXPECT_TRUE(plain.HasFlags(ZoneBuildingInfo::kFlagStatus));
    // Status 8 clears the flag, and the empire goes back to 3 although 1 is passed.
    plain.SetStatus(8, true, 1);
    EXPECT_FALSE(plain.HasFlags(ZoneBuildingInfo::kFlagStatus));
    EXPECT_EQ(plain.GetStatusEmpire(), 3);
}

TEST_F(ZoneBuildingInfoTest, APointOnTheCircleIsInside) {
    const ZoneBuildingInfo info = Make(4, 100);
    EXPECT_TRUE(info.ContainsPoint(1100.0f, 2000.0f));
    // The offsets 60 and 80 give 3600 + 6400 = 10000, exactly the square of 100, so the edge
    // counts as inside. Height plays no part: the point at 999 below is inside too.
    EXPECT_TRUE(info.ContainsPoint(1060.0f, 2080.0f));
    EXPECT_FALSE(info.ContainsPoint(1100.5f, 2000.0f));
    const float point[3] = {1000.0f, 1900.0f, 999.0f};
    EXPECT_TRUE(info.IsInsideSOI(point));
}

}  // namespace zonebuildinginfotest
