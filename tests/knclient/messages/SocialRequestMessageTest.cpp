/*
 * Checks the bit layout of the squad, friends, waypoint, main terminal and outfit requests. In
 * these messages an action, a kind or a presence bit decides which fields follow, so the tests set
 * that selector, write the message and count the bits after the opcode. Round trips then show that
 * the reader makes the same choices as the writer. Expected counts include alignment: a text is a
 * length prefix followed by a move to the next byte boundary, so its cost depends on the bit where
 * it starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BitStream.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/messages/SocialMessageTestSupport.h"
#include "knclient/messages/SquadMemberEvent.h"

// After the opcode 0x6E come 4 action bits (the 2 in 0x20) and the 32-bit own id, ending at bit
// 44. The empty name's length byte 0x80 then straddles two bytes as 0x08, 0x00, and alignment
// moves bit 52 to 56, which is seven bytes.
TEST(SocialRequestMessageTest, AcceptingASquadInvitationIsSevenBytes) {
    SquadMembershipRequest request;
    request.mAction = 2;
    request.mOwnId = 0;
    EXPECT_EQ(WrittenBytes(request),
              (std::vector<uint8_t>{0x6E, 0x20, 0x00, 0x00, 0x00, 0x08, 0x00}));
}

TEST(SocialRequestMessageTest, SquadMembershipTargetIdOnlyForActionsThatNameOne) {
    for (uint32_t action = 0; action < 14; ++action) {
        SquadMembershipRequest request;
        // With a target id the fields take 4 + 32 + 32 + 8 = 76 bits. Counting the opcode that is
        // bit 84, aligned to 88, hence 80. Without the id, 44 bits become 48 in the same way.
        request.mAction = action;
        const bool expected = !(action == 2 || action == 3 || action == 7 || action == 9 ||
                                action == 10 || action == 13);
        // Action 0 ends with one more bit, which says whether a second name follows.
        const int tail = action == 0 ? 1 : 0;
        // The empty name's length byte, then the move to a byte boundary.
        EXPECT_EQ(BitsAfterOpcode(request), expected ? 80 + tail : 48) << action;
    }
}

TEST(SocialRequestMessageTest, SquadMembershipRoundTripsWithSecondName) {
    SquadMembershipRequest sent;
    sent.mAction = 0;
    sent.mOwnId = 77;
    sent.mTargetId = 0x01020304;
    sent.mTargetName = u"Someone";
    sent.mHasSecondName = 1;
    sent.mSecondName = u"Other";
    SquadMembershipRequest received;
    RoundTrip(sent, received);
    ASSERT_TRUE(received.IsValid());
    EXPECT_EQ(received.mOwnId, 77u);
    EXPECT_EQ(received.mTargetId, 0x01020304u);
    EXPECT_EQ(received.mTargetName, u"Someone");
    EXPECT_EQ(received.mHasSecondName, 1);
    EXPECT_EQ(received.mSecondName, u"Other");
}

// 200 characters are 0xC8, sent as 0x00 then 0xC8, whereas a short length fits in one byte.
// Reading the prefix by hand pins its byte order, which a round trip alone would not reveal.
TEST(SocialRequestMessageTest, LongNameHasTwoBytePrefix) {
    FriendsRequest request;
    request.mAction = FriendsRequest::kAddFriend;
    request.mName = std::u16string(200, u'a');
    const std::vector<uint8_t> bytes = WrittenBytes(request);
    // 8 + 3 bits, then 0x00 0xC8 straddling bytes 1..2.
    KorvaneBitStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SetReadPosition(11);
    EXPECT_EQ(stream.ReadUnsigned(8), 0x00u);
    EXPECT_EQ(stream.ReadUnsigned(8), 0xC8u);
    FriendsRequest received;
    ReadFromBytes(received, bytes);
    EXPECT_EQ(received.mName, request.mName);
    EXPECT_EQ(received.mAction, 1u);
}

// The 20-bit x field spans 8192 units, so 4096 becomes 4096 * 1048576 / 8192 = 524288. The
// position starts at bit 66, after the opcode, action, own id, slot and zone.
TEST(SocialRequestMessageTest, WaypointXOfHalfTheMapIsHalfTheTwentyBitRange) {
    SquadWaypointRequest request;
    request.mAction = SquadWaypointRequest::kSet;
    request.mOwnId = 5;
    request.mWaypointSlot = 6;
    request.mZone = 12;
    request.mPosition[0] = 4096.0f;
    request.mPosition[1] = 0.0f;
    request.mPosition[2] = 512.0f;
    request.Write();
    KorvaneBitStream& stream = request.GetStream();
    EXPECT_EQ(stream.GetWritePosition(), 8 + 2 + 32 + 8 + 16 + 56);
    stream.SetReadPosition(8 + 2 + 32 + 8 + 16);
    EXPECT_EQ(stream.ReadUnsigned(20), 524288u);

    // A follow request replaces the zone and position with the followed id, giving 74 bits;
    // actions 2 and 3 stop after the slot at 42.
    SquadWaypointRequest follow;
    follow.mAction = SquadWaypointRequest::kFollow;
    follow.mFollowedId = 99;
    EXPECT_EQ(BitsAfterOpcode(follow), 2 + 32 + 8 + 32);
    SquadWaypointRequest received;
    RoundTrip(follow, received);
    EXPECT_EQ(received.mFollowedId, 99u);
    for (uint32_t action : {2u, 3u}) {
        SquadWaypointRequest other;
        other.mAction = action;
        EXPECT_EQ(BitsAfterOpcode(other), 2 + 32 + 8) << action;
    }
}

// The layout is 80 bits without a building and 112 with one, because the 32-bit zone is then added
// at the end.
TEST(SocialRequestMessageTest, MainTerminalZoneFollowsOnlyABuilding) {
    SquadMainTerminalMessage none;
    EXPECT_EQ(none.mCommand, 0xFFFFFFFFu);
    none.mCommand = 3;
    EXPECT_EQ(BitsAfterOpcode(none), 32 + 32 + 16);
    SquadMainTerminalMessage building;
    building.mCommand = 1;
    building.mBuilding = 400;
    building.mZone = 7;
    EXPECT_EQ(BitsAfterOpcode(building), 32 + 32 + 16 + 32);
    SquadMainTerminalMessage received;
    RoundTrip(building, received);
    EXPECT_EQ(received.mCommand, 1u);
    EXPECT_EQ(received.mBuilding, 400u);
    EXPECT_EQ(received.mZone, 7u);
}

TEST(SocialRequestMessageTest, OutfitMembershipFieldsFollowTheKind) {
    const struct {
        uint32_t kind;
        int bits;
    } cases[] = {{0, 3 + 32 + 8 + 8},  {1, 3 + 32 + 8 + 8},     {2, 3 + 32 + 32 + 8},
                 {3, 3 + 32 + 8},      {4, 3 + 32 + 8},         {5, 3 + 32 + 32 + 8},
                 {6, 3 + 32 + 32 + 8}, {7, 3 + 32 + 32 + 3 + 8}};
    for (const auto& c : cases) {
        OutfitMembershipRequest request;
        request.mKind = c.kind;
        // Each empty string is one length byte, then alignment.
        request.Write();
        const int written = request.GetStream().GetWritePosition() - 8;
        // The table leaves alignment out. One text adds at most 7 bits and two add at most 14, so
        // the upper bound of 16 extra bits is never reached. Kind 3, for example, lists 43 bits
        // and is written as 48.
        EXPECT_GE(written, c.bits) << c.kind;
        EXPECT_LT(written, c.bits + 8 * 2) << c.kind;
    }
    EXPECT_EQ(OutfitMembershipRequest().mKind, 2u);
    OutfitMembershipRequest sent;
    sent.mKind = 7;
    sent.mOwnId = 1;
    sent.mTargetId = 2;
    sent.mTitleIndex = 5;
    sent.mTargetName = u"x";
    OutfitMembershipRequest received;
    RoundTrip(sent, received);
    EXPECT_EQ(received.mTargetId, 2u);
    EXPECT_EQ(received.mTitleIndex, 5u);
    EXPECT_EQ(received.mTargetName, u"x");
}

// Only titles whose bit is set in mTitlesPresent travel, so the text in slot 4 is dropped although
// it is filled in.
TEST(SocialRequestMessageTest, OutfitTitlesCarryAPresenceBitEach) {
    OutfitRequest sent;
    sent.mKind = 1;
    sent.mOwnId = 9;
    sent.mTitlesPresent = 1u << 3;
    sent.mTitles[3] = u"Boss";
    sent.mTitles[4] = u"ignored";
    sent.Write();
    KorvaneBitStream& stream = sent.GetStream();
    stream.SetReadPosition(8 + 3 + 32);
    EXPECT_EQ(stream.ReadUnsigned(4), 1u);  // 0, 0, 0, 1
    OutfitRequest received;
    // Starting from a full mask shows that reading replaces the receiver's old bits instead of
    // adding to them.
    received.mTitlesPresent = 0xFF;
    RoundTrip(sent, received);
    ASSERT_TRUE(received.IsValid());
    EXPECT_EQ(received.mTitlesPresent, 1u << 3);
    EXPECT_EQ(received.mTitles[3], u"Boss");
    EXPECT_TRUE(received.mTitles[4].empty());

    OutfitRequest decal;
    decal.mKind = 2;
    decal.mDecal = 17;
    EXPECT_EQ(BitsAfterOpcode(decal), 3 + 32 + 8);
    OutfitRequest open;
    open.mKind = 4;
    open.mOpen = 1;
    EXPECT_EQ(BitsAfterOpcode(open), 3 + 32 + 1);
    OutfitRequest openBack;
    RoundTrip(open, openBack);
    EXPECT_EQ(openBack.mOpen, 1);
}

// The two failures are reported differently: a foreign opcode only leaves IsValid() false, while a
// packet that ends too early throws.
TEST(SocialRequestMessageTest, ReaderOfAnotherOpcodeIsInvalidAndTruncationThrows) {
    FriendsRequest friends;
    friends.mAction = 5;
    friends.mName = u"Name";
    const std::vector<uint8_t> bytes = WrittenBytes(friends);
    OutfitRequest wrong;
    ReadFromBytes(wrong, bytes);
    EXPECT_FALSE(wrong.IsValid());

    SquadMainTerminalMessage terminal;
    terminal.mCommand = 2;
    const std::vector<uint8_t> whole = WrittenBytes(terminal);
    // Six bytes leave 40 bits after the opcode, half of the 80 needed without a building.
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 6);
    SquadMainTerminalMessage truncated;
    EXPECT_THROW(ReadFromBytes(truncated, cut), BitStream::EBufferUnderflow);
}
