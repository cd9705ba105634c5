/*
 * Checks the outfit and friends messages, mainly by counting bits, since the event number decides
 * which fields follow. Setters choose the event and fill the fields, BitsAfterOpcode measures the
 * result, and RoundTrip reads it into a second message. The friends list is also written by hand,
 * to send more entries than the class will hold.
 */
#include "knclient/messages/OutfitEvent.h"

#include <gtest/gtest.h>

#include <string>

#include "knclient/messages/SocialMessageTestSupport.h"

// Three bits of event and 32 of outfit id make 35; a new id adds another 32, giving 67.
TEST(OutfitEventTest, EventThreeIsThirtyFiveBits) {
    OutfitEvent left;
    left.SetEvent(OutfitEvent::kLeft, 77);
    EXPECT_EQ(BitsAfterOpcode(left), 35);
    OutfitEvent newId;
    newId.SetEvent(OutfitEvent::kNewId, 77);
    newId.SetNewOutfitId(78);
    EXPECT_EQ(BitsAfterOpcode(newId), 67);
    OutfitEvent received;
    RoundTrip(newId, received);
    EXPECT_EQ(received.GetNewOutfitId(), 78u);
}

TEST(OutfitEventTest, FullRecordCarriesTenWideStrings) {
    OutfitEvent sent;
    sent.SetEvent(OutfitEvent::kFullRecord, 5);
    // All ten texts empty: each is a one-byte prefix on a byte boundary.
    EXPECT_EQ(BitsAfterOpcode(sent), 35 + 5 + 8 + 96 + 8 * 8 + 8 + 8 + 1 + 5 * 32);

    OutfitRecordFields record;
    record.mName = u"Wolves";
    for (int i = 0; i < OutfitRecordFields::kRankCount; ++i) {
        // The titles run from "A" to "H", so a rank read from the wrong place shows: index 7 must
        // be "H".
        record.mRankTitles[i] = std::u16string(1, static_cast<char16_t>(u'A' + i));
    }
    record.mMotd = u"hello";
    record.mFlag = 0;
    record.mNumber1 = 11;
    record.mNumber5 = 55;
    sent.SetRecord(record);
    OutfitEvent received;
    RoundTrip(sent, received);
    ASSERT_TRUE(received.HasFullRecord());
    EXPECT_EQ(received.GetRecord().mName, u"Wolves");
    EXPECT_EQ(received.GetRecord().mRankTitles[7], u"H");
    EXPECT_EQ(received.GetRecord().mMotd, u"hello");
    EXPECT_EQ(received.GetRecord().mNumber1, 11u);
    EXPECT_EQ(received.GetRecord().mNumber5, 55u);
}

TEST(OutfitEventTest, MemberValueFollowsOnlyWithoutTheNoValueBit) {
    OutfitMemberEvent sent;
    sent.SetEvent(0, 1, 2);
    sent.SetMember(u"", 3, 4, 5);
    // 2 + 32 + 32, empty name to bit 80, rank 3, points 32, offline 32, bit.
    EXPECT_EQ(BitsAfterOpcode(sent), 80 + 3 + 64 + 1);
    // Setting a value clears the no-value bit, and the 32-bit value follows it.
    sent.SetValue(9);
    EXPECT_EQ(BitsAfterOpcode(sent), 80 + 3 + 64 + 1 + 32);
    OutfitMemberEvent received;
    RoundTrip(sent, received);
    EXPECT_EQ(received.GetValue(), 9u);
    EXPECT_FALSE(received.HasNoValue());

    OutfitMemberEvent removed;
    removed.SetEvent(1, 1, 2);
    // Event 1 ends after its 2-bit event and two 32-bit ids.
    EXPECT_EQ(BitsAfterOpcode(removed), 66);
}

TEST(OutfitEventTest, FriendsListOfTwelveKeepsTenAndConsumesAll) {
    KorvaneBitStream stream;
    stream.WriteUnsigned(FriendsResponse::kOpcode, 8);
    stream.WriteUnsigned(0, 3);  // action: the friends list
    stream.WriteUnsigned(0, 4);
    stream.WriteFlag(1);
    stream.WriteFlag(0);
    stream.WriteUnsigned(12, 4);
    for (int i = 0; i < 12; ++i) {
        stream.WriteWideString(std::u16string(1, static_cast<char16_t>(u'a' + i)));
        stream.WriteFlag(static_cast<uint8_t>(i % 2));
    }
    stream.WriteUnsigned(0xAB, 8);  // the next message's opcode
    // Reading must stop exactly here. If the two surplus entries were left unread, the next
    // message would start in the middle of a name.
    const int end = stream.GetWritePosition() - 8;
    KorvaneBitStream packet(stream.Data(), stream.WrittenBytes());
    FriendsResponse received;
    received.ReadFrom(packet);
    EXPECT_EQ(packet.GetReadPosition(), end);
    EXPECT_EQ(received.GetSentCount(), 12u);
    EXPECT_EQ(received.GetEntryCount(), 10u);
    std::u16string name;
    bool online = false;
    // Index 9 is the last entry kept: the letter "j", and online because 9 is odd. Index 10 was
    // sent but not stored.
    ASSERT_TRUE(received.GetEntry(9, name, online));
    EXPECT_EQ(name, u"j");
    EXPECT_TRUE(online);
    EXPECT_FALSE(received.GetEntry(10, name, online));
}

TEST(OutfitEventTest, FriendsResponseHoldsTenEntries) {
    FriendsResponse response;
    for (size_t i = 0; i < FriendsResponse::kMaxEntries; ++i) {
        EXPECT_TRUE(response.AddEntry(u"x", false));
    }
    EXPECT_FALSE(response.AddEntry(u"x", false));
}

TEST(OutfitEventTest, ListEventFieldsFollowTheEvent) {
    // Event 2 sends all its fields: after 99 bits, the first empty text takes 8 bits of prefix and
    // 5 of padding to reach 112, the second only 8. Event 3 sends one id, while 0 and 7 send
    // nothing beyond the event.
    const struct {
        uint32_t event;
        int bits;
    } cases[] = {{2, 3 + 32 + 64 + 13 + 8}, {3, 35}, {0, 3}, {7, 3}};
    for (const auto& c : cases) {
        OutfitListEvent sent;
        sent.SetEntry(c.event, 1, 2, 3, u"", u"");
        EXPECT_EQ(BitsAfterOpcode(sent), c.bits) << c.event;
    }
    // 21 is the last code with a text; the one after it gives a null pointer, which callers must
    // expect.
    EXPECT_STREQ(OutfitMembershipResponse::ErrorText(21), "@OutfitErrorDatabaseError");
    EXPECT_EQ(OutfitMembershipResponse::ErrorText(22), nullptr);
}
