// Layouts of the targeting implant, warpgate and mission kill trigger
// requests.
#include <gtest/gtest.h>

#include "knclient/messages/GameplayTestSupport.h"
#include "knclient/messages/MissionKillTriggerMessage.h"
#include "knclient/messages/TargetingImplantRequest.h"
#include "knclient/messages/WarpgateRequest.h"

// BitsOf includes the opcode here, so an empty request is 8 bits plus a 6-bit count. That count
// limits the list to 63 entries, each a 16-bit guid and an in-range bit.
TEST(TargetingImplantRequestTest, EntriesUpToSixtyThreeAndRoundTrip) {
    TargetingImplantRequest empty;
    EXPECT_EQ(BitsOf(empty), 14);

    TargetingImplantRequest request;
    for (uint16_t guid = 1; guid <= 63; ++guid) {
        ASSERT_TRUE(request.AddTarget(guid, guid % 2 == 1));
    }
    EXPECT_FALSE(request.AddTarget(64, true));
    EXPECT_EQ(request.GetEntries().size(), 63u);
    EXPECT_EQ(BitsOf(request), 14 + 63 * 17);

    TargetingImplantRequest back;
    ReadBack(request, back);
    ASSERT_TRUE(back.IsValid());
    ASSERT_EQ(back.GetEntries().size(), 63u);
    // Odd guids were added as in range, so index 62 (guid 63) reads 1 and index 1 (guid 2) reads
    // 0.
    EXPECT_EQ(back.GetEntries()[62].mGuid, 63);
    EXPECT_EQ(back.GetEntries()[62].mInRange, 1);
    EXPECT_EQ(back.GetEntries()[1].mInRange, 0);

    // Another opcode: invalid, the entries untouched.
    ReadFromBytes(back, PackFields({{180, 8}, {1, 6}, {5, 16}, {1, 1}}));
    EXPECT_FALSE(back.IsValid());
    EXPECT_EQ(back.GetEntries().size(), 63u);
}

// The opcode, zone, warpgate, destination zone and 32-bit destination add up to 8 + 16 + 16 + 16 +
// 32 = 88. The destination zone therefore starts at bit 40 and the destination at 56.
TEST(WarpgateRequestTest, EightyEightBitsAndOpcodeCheck) {
    WarpgateRequest request(4, 0x1234, 0, 0);
    EXPECT_EQ(BitsOf(request), 88);
    EXPECT_EQ(BitsAt(request, 40, 16), 0u);
    EXPECT_EQ(BitsAt(request, 56, 32), 0u);

    WarpgateRequest picked(4, 0x1234, 7, 0xBEEF);
    WarpgateRequest back;
    ReadBack(picked, back);
    EXPECT_TRUE(back.IsValid());
    EXPECT_EQ(back.mWarpgate, 0x1234);
    EXPECT_EQ(back.mDestinationZone, 7);
    EXPECT_EQ(back.mDestination, 0xBEEFu);

    ReadFromBytes(back, PackFields({{163, 8}, {1, 16}, {2, 16}, {3, 16}, {4, 32}}));
    EXPECT_FALSE(back.IsValid());
    // The rejected packet carried zone 1; the earlier 4 must survive it.
    EXPECT_EQ(back.mZone, 4);
}

// A code holds the kind in its low 16 bits and the sub-kind above them: 3 * 65536 + 2 = 196610.
// Kind 4 drops its sub-kind, so 9 leaves no trace.
TEST(MissionKillTriggerMessageTest, AvatarTargetCodes) {
    EXPECT_EQ(MissionKillTriggerMessage::EncodeAvatarKillTarget(2, 3), 196610u);
    EXPECT_EQ(MissionKillTriggerMessage::EncodeAvatarKillTarget(4, 9), 4u);
    EXPECT_EQ(MissionKillTriggerMessage::EncodeAvatarKillTarget("def"), 4u);
    EXPECT_EQ(MissionKillTriggerMessage::EncodeAvatarKillTarget("LITE"), 0u);
    // Not an armor word: kind 2 with the heavy-armor sub-kind ("air" is 3).
    EXPECT_EQ(MissionKillTriggerMessage::EncodeAvatarKillTarget("air"), 3u * 65536u + 2u);
    EXPECT_EQ(MissionKillTriggerMessage::EncodeAvatarKillTarget("bogus"), 3u * 65536u + 2u);
}

TEST(MissionKillTriggerMessageTest, LayoutByKind) {
    // Without a properties manager every type name is unknown.
    MissionKillTriggerMessage types(9, 5, {InternName("nosuchtype")}, {InternName("nogun")}, false);
    // Unknown type names are dropped, yet both 32-bit list counts are still written as zero.
    EXPECT_EQ(types.GetTargetKind(), 0);
    EXPECT_TRUE(types.GetTargets().empty());
    EXPECT_EQ(BitsOf(types), 8 + 3 + 32 + 32 + 32 + 32);

    MissionKillTriggerMessage classes(9, 4, {InternName("nosuchclass")}, {}, true);
    // An unknown class name is kept as target 0, unlike an unknown type. Class targets take 8
    // bits, and the first sits at bit 107, right after the target count.
    ASSERT_EQ(classes.GetTargets().size(), 1u);
    EXPECT_EQ(classes.GetTargets()[0], 0u);
    EXPECT_EQ(BitsOf(classes), 8 + 3 + 32 + 32 + 32 + 8 + 32);
    EXPECT_EQ(BitsAt(classes, 8 + 3 + 32 + 32 + 32, 8), 0u);

    // Avatar targets are already encoded numbers, so the sub-kind in the upper half must come back
    // unchanged.
    MissionKillTriggerMessage avatars(7, 6, std::vector<uint32_t>{196610u, 1u}, {});
    MissionKillTriggerMessage back;
    ReadBack(avatars, back);
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(back.GetTargetKind(), 2);
    EXPECT_EQ(back.GetTriggerId(), 7u);
    EXPECT_EQ(back.GetEmpireFilter(), 6);
    EXPECT_EQ(back.GetTargets(), (std::vector<uint32_t>{196610u, 1u}));

    // A count the packet cannot hold is refused before any list is sized.
    MissionKillTriggerMessage lying;
    EXPECT_ANY_THROW(
        ReadFromBytes(lying, PackFields({{229, 8}, {2, 3}, {1, 32}, {0, 32}, {1000000, 32}})));
    EXPECT_TRUE(lying.GetTargets().empty());
}
