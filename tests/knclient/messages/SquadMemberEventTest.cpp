/*
 * Checks the squad messages that report state back to the client: member lists, membership
 * responses, member and waypoint events, terminal answers, slot bindings and search results. Bit
 * counts show which fields an event or response carries, and round trips show what the receiver
 * ends up with. Several tests read into an object that already holds data, since a read must
 * replace old contents even when the packet omits the field. The tables of error texts and indexed
 * results are also probed just past their last entry.
 */
#include "knclient/messages/SquadMemberEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "knclient/messages/SocialMessageTestSupport.h"

// Percentages are clamped to 0..100 and scaled by 64 / 100, so 150 goes out as 64 and -5 as 0. The
// value 0.8 scales to 0.512 and is sent as 1, not truncated to 0, then reads back as 100 / 64 =
// 1.5625. Code 64 is why the field needs 7 bits.
TEST(SquadMemberEventTest, HealthAndArmourTravelAsSixtyFourthsOfAHundred) {
    const struct {
        float percent;
        uint32_t code;
        float readBack;
    } cases[] = {{100.0f, 64, 100.0f}, {50.0f, 32, 50.0f}, {0.0f, 0, 0.0f},
                 {150.0f, 64, 100.0f}, {-5.0f, 0, 0.0f},   {0.8f, 1, 1.5625f}};
    for (const auto& c : cases) {
        SquadState sent;
        SquadMemberState member;
        member.mHealth = c.percent;
        member.mArmor = c.percent;
        ASSERT_TRUE(sent.AddMember(member));
        sent.Write();
        KorvaneBitStream& stream = sent.GetStream();
        // Health starts at bit 60, behind the opcode and 52 bits of header and member fields;
        // armour follows directly.
        stream.SetReadPosition(8 + 16 + 4 + 32);
        EXPECT_EQ(stream.ReadUnsigned(7), c.code) << c.percent;
        EXPECT_EQ(stream.ReadUnsigned(7), c.code) << c.percent;
        SquadState received;
        RoundTrip(sent, received);
        ASSERT_EQ(received.GetMembers().size(), 1u);
        EXPECT_EQ(received.GetMembers()[0].mHealth, c.readBack) << c.percent;
        EXPECT_EQ(received.GetMembers()[0].mArmor, c.readBack) << c.percent;
    }
}

// The member count is a 4-bit field, so a sixteenth member could not be announced and AddMember
// refuses it.
TEST(SquadMemberEventTest, SquadStateHoldsFifteenMembersAndOptionalExtra) {
    SquadState state;
    for (size_t i = 0; i < SquadState::kMaxMembers; ++i) {
        EXPECT_TRUE(state.AddMember(SquadMemberState{}));
    }
    EXPECT_FALSE(state.AddMember(SquadMemberState{}));

    SquadState one;
    SquadMemberState member;
    member.mHasExtra = 0;
    one.AddMember(member);
    const int without = BitsAfterOpcode(one);
    SquadState two;
    member.mHasExtra = 1;
    member.mExtraValue = 7;
    member.mExtraFlag = 1;
    two.AddMember(member);
    // The presence bit is already part of the 144 bits counted without the extra; the value and
    // flag add 17, making 161.
    EXPECT_EQ(BitsAfterOpcode(two), without + 17);
    EXPECT_EQ(without, 16 + 4 + 32 + 7 + 7 + 56 + 2 + 2 + 1 + 16 + 1);
}

TEST(SquadMemberEventTest, DisbandedResponseHasNoOtherIdAndOnlyInvitesCarryText) {
    SquadMembershipResponse disbanded;
    disbanded.SetResponse(SquadMembershipResponse::kDisbanded, 0, 0, 1, 2, u"", 1);
    SquadMembershipResponse kicked;
    kicked.SetResponse(SquadMembershipResponse::kKicked, 0, 0, 1, 2, u"", 1);
    // 4 + 5 + 2 + 32 (+ 32), then the empty wide text's prefix and alignment.
    EXPECT_EQ(BitsAfterOpcode(disbanded), 56 + 1);
    EXPECT_EQ(BitsAfterOpcode(kicked), 88 + 1);

    SquadMembershipResponse invite;
    invite.SetResponse(SquadMembershipResponse::kInvited, 0, 0, 1, 2, u"Bo", 0);
    SquadMembershipResponse received;
    RoundTrip(invite, received);
    EXPECT_FALSE(received.HasText());
    EXPECT_EQ(received.GetName(), u"Bo");
    invite.SetText(u"join us");
    RoundTrip(invite, received);
    EXPECT_TRUE(received.HasText());
    EXPECT_EQ(received.GetText(), u"join us");

    // Code 20 has its own text and 21 falls back to the unknown-error text, but 0 yields a null
    // pointer that callers must test before use.
    EXPECT_STREQ(SquadMembershipResponse::ErrorText(20), "@SquadErrorPendingInvite");
    EXPECT_STREQ(SquadMembershipResponse::ErrorText(21), "@SquadErrorUnknown");
    EXPECT_EQ(SquadMembershipResponse::ErrorText(0), nullptr);
}

// The common part is 3 + 16 + 32 + 4 = 55 bits. An added member also carries the name, zone and
// outfit. Its empty name takes 9 bits: the length byte ends at bit 71 counting the opcode, and
// alignment adds one.
TEST(SquadMemberEventTest, MemberEventFieldsFollowTheEvent) {
    const struct {
        uint32_t event;
        int bits;
    } cases[] = {{SquadMemberEvent::kAdded, 3 + 16 + 32 + 4 + 9 + 16 + 32},
                 {SquadMemberEvent::kRemoved, 55},
                 {SquadMemberEvent::kZone, 55 + 16},
                 {SquadMemberEvent::kOutfit, 55 + 32}};
    for (const auto& c : cases) {
        SquadMemberEvent sent;
        sent.SetEvent(c.event, 1, 2, 3);
        EXPECT_EQ(BitsAfterOpcode(sent), c.bits) << c.event;
    }
    SquadMemberEvent sent;
    sent.SetEvent(SquadMemberEvent::kRemoved, 1, 2, 3);
    sent.SetDetails(u"kept locally", 4, 5);
    SquadMemberEvent received;
    // A removal carries no name, so the reader has to clear this one; otherwise the previous
    // member's name would stay attached to the new event.
    received.SetDetails(u"stale", 0, 0);
    RoundTrip(sent, received);
    EXPECT_TRUE(received.GetName().empty());
}

// The shared part is 58 bits. Following adds a 32-bit id, while an update adds the 16-bit zone,
// the 56-bit position and the 3-bit waypoint type.
TEST(SquadMemberEventTest, WaypointDeleteIsFiftyEightBits) {
    SquadWaypointEvent remove;
    remove.SetEvent(SquadWaypointEvent::kDelete, 1, 2, 3);
    EXPECT_EQ(BitsAfterOpcode(remove), 2 + 16 + 32 + 8);
    SquadWaypointEvent follow;
    follow.SetEvent(SquadWaypointEvent::kFollow, 1, 2, 3);
    EXPECT_EQ(BitsAfterOpcode(follow), 58 + 32);
    SquadWaypointEvent update;
    update.SetEvent(SquadWaypointEvent::kUpdate, 1, 2, 3);
    update.SetWaypoint(4, 4096.0f, 2048.0f, 512.0f, 5);
    EXPECT_EQ(BitsAfterOpcode(update), 58 + 16 + 56 + 3);
    SquadWaypointEvent received;
    RoundTrip(update, received);
    EXPECT_EQ(received.GetPosition()[0], 4096.0f);
    EXPECT_EQ(received.GetWaypointType(), 5u);
}

// One bit after the leading 32-bit value separates the two forms: an error adds a single 32-bit
// code, an order three 32-bit values. Unlike the membership errors, a code past the table gives
// null here, with no fallback text.
TEST(SquadMemberEventTest, MainTerminalErrorCarriesOneValue) {
    SquadMainTerminalResponseMessage error(0);
    error.SetError(3);
    EXPECT_EQ(BitsAfterOpcode(error), 32 + 1 + 32);
    SquadMainTerminalResponseMessage order(5);
    order.SetOrder(2, 60, 9);
    EXPECT_EQ(BitsAfterOpcode(order), 32 + 1 + 96);
    EXPECT_STREQ(SquadMainTerminalResponseMessage::ErrorText(15),
                 "@MainTerminalUse_Error_CannotIssuePlatoonCmdOustandingSquadCmd");
    EXPECT_EQ(SquadMainTerminalResponseMessage::ErrorText(16), nullptr);
}

// Slot 3 is entered twice on purpose: duplicates are kept, and the lookup returns the earlier one
// with zone 10.
TEST(SquadMemberEventTest, BindInfoFindsTheFirstEntryOfASlot) {
    SquadBindInfoMessage sent;
    sent.AddEntry(3, 10, 200, true);
    sent.AddEntry(3, 11, 201, false);
    sent.AddEntry(9, 12, 202, false);
    SquadBindInfoMessage received;
    RoundTrip(sent, received);
    uint32_t zone = 0;
    uint32_t building = 0;
    bool bound = false;
    ASSERT_TRUE(received.FindSlot(3, zone, building, bound));
    EXPECT_EQ(zone, 10u);
    EXPECT_EQ(building, 200u);
    EXPECT_TRUE(bound);
    EXPECT_FALSE(received.FindSlot(4, zone, building, bound));

    SquadBindInfoMessage empty;
    EXPECT_EQ(BitsAfterOpcode(empty), 64);
    // The receiver still holds three entries from the first trip, so a count of 0 proves that
    // reading empties the list.
    RoundTrip(empty, received);
    EXPECT_EQ(received.GetCount(), 0u);
    EXPECT_EQ(received.GetPlatoonPosition(), SquadBindInfoMessage::kOwnSquad);
}

TEST(SquadMemberEventTest, SearchResultsAreCheckedByIndex) {
    AvatarSearchResponse sent;
    sent.SetResults(5, {10, 20, 30});
    AvatarSearchResponse received;
    // A 32-bit number and an 8-bit count precede three 32-bit results.
    EXPECT_EQ(RoundTrip(sent, received), 32 + 8 + 96);
    EXPECT_EQ(received.GetCount(), 3u);
    EXPECT_EQ(received.GetResult(2), 30u);
    EXPECT_THROW(received.GetResult(3), std::out_of_range);
}

TEST(SquadMemberEventTest, InvitationRequestAndHomeBaseRoundTrip) {
    SquadInvitationRequestMessage request;
    request.SetRequest(7, 3, 1000, u"Cy");
    SquadInvitationRequestMessage receivedRequest;
    RoundTrip(request, receivedRequest);
    EXPECT_EQ(receivedRequest.GetDefinitionId(), 7u);
    EXPECT_EQ(receivedRequest.GetName(), u"Cy");

    SquadFacilityBindInfoMessage home;
    home.SetInfo(true, 4, 5, 6);
    SquadFacilityBindInfoMessage receivedHome;
    // One platoon bit and three 32-bit numbers make 97 bits with no alignment.
    EXPECT_EQ(RoundTrip(home, receivedHome), 97);
    bool byPlatoon = false;
    uint32_t squad = 0, building = 0, zone = 0;
    receivedHome.GetInfo(byPlatoon, squad, building, zone);
    EXPECT_TRUE(byPlatoon);
    EXPECT_EQ(zone, 6u);
}
