/*
 * Checks the clock calibration message along with the sync, character knowledge, chat filter,
 * voice host, snoop and assist messages. Most tests compare a length in bits and then read the
 * values back from a second message filled by RoundTrip. Several receivers begin with other
 * contents, or get values outside the valid range, to show what the reader replaces. The assist
 * test has no sender: it writes raw packets and judges the reader by where it stops.
 */
#include "knclient/messages/ClockCalibrationMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "knclient/messages/BugReportMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/SocialMessageTestSupport.h"
#include "knclient/messages/VoiceHostInfo.h"

TEST(ClockCalibrationMessageTest, TimeScaleTravelsAsItsRawBitsLowByteFirst) {
    ClockCalibrationMessage sent(0.5);
    // 0.5 is 0x3FE0000000000000.
    EXPECT_EQ(WrittenBytes(sent), (std::vector<uint8_t>{204, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));
    ClockCalibrationMessage received;
    EXPECT_EQ(RoundTrip(sent, received), 64);
    EXPECT_EQ(received.GetTimeScale(), 0.5);
    // Copying the raw bits involves no rounding, so sending a received scale again gives the same
    // nine bytes.
    ClockCalibrationMessage echo(received.GetTimeScale());
    EXPECT_EQ(WrittenBytes(echo), WrittenBytes(sent));
}

TEST(ClockCalibrationMessageTest, OnlyFinitePositiveScalesAreUsable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Any comparison with NaN is false, and infinity is greater than zero, so a plain test for
    // positive values would let infinity through; 1e-9 shows that very small scales still count.
    const struct {
        double scale;
        bool usable;
    } cases[] = {{1.0, true},   {0.5, true},  {1e-9, true}, {0.0, false},
                 {-1.0, false}, {nan, false}, {inf, false}, {-inf, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClockCalibrationMessage(c.scale).IsUsableTimeScale(), c.usable) << c.scale;
    }
}

TEST(ClockCalibrationMessageTest, SyncKindsCarryTheirFields) {
    SyncMessage report;
    report.SetKind(SyncMessage::kReport, 77);
    EXPECT_EQ(BitsAfterOpcode(report), 32);
    SyncMessage begin;
    begin.SetKind(SyncMessage::kBegin, 77);
    // A begin message carries 32 bits more than a report, and an empty record list takes the same
    // 64.
    EXPECT_EQ(BitsAfterOpcode(begin), 64);
    SyncMessage empty;
    empty.SetKind(SyncMessage::kRecords, 0);
    EXPECT_EQ(BitsAfterOpcode(empty), 64);

    SyncMessage records;
    records.SetKind(SyncMessage::kRecords, 0);
    SyncObjectRecord record;
    record.mName = "door";
    record.mMapGuid = 42;
    record.mGuid = 1234;
    record.mTypeId = 7;
    // 10.5 is exact in binary, so the position can be compared for equality after the trip.
    record.mPosition[0] = 10.5f;
    records.AddRecord(record);
    SyncMessage received;
    RoundTrip(records, received);
    ASSERT_EQ(received.GetRecords().size(), 1u);
    EXPECT_EQ(received.GetRecords()[0].mName, "door");
    EXPECT_EQ(received.GetRecords()[0].mGuid, 1234);
    EXPECT_EQ(received.GetRecords()[0].mPosition[0], 10.5f);
}

TEST(ClockCalibrationMessageTest, CharacterKnowledgeRemoveIsThirtyThreeBits) {
    CharacterKnowledgeMessage remove;
    remove.SetRemove(99);
    // A 32-bit id and one flag; the name, certifications and knowledge values are left out.
    EXPECT_EQ(BitsAfterOpcode(remove), 33);

    CharacterKnowledgeMessage known;
    // Bits 45 and 40 lie above the low 32, so a reader that kept only 32 bits would lose them and
    // return 5.
    const uint64_t certifications = (1ull << 45) | (1ull << 40) | 5;
    // 63, 7 and 65535 are all ones in 6, 3 and 16 bits, so a field narrower than that would change
    // them.
    known.SetKnowledge(99, u"Ann", certifications, 63, 7, 65535);
    CharacterKnowledgeMessage received;
    RoundTrip(known, received);
    EXPECT_FALSE(received.IsRemove());
    EXPECT_EQ(received.GetName(), u"Ann");
    EXPECT_EQ(received.GetCertifications(), certifications);
    EXPECT_EQ(received.GetKnowledgeA(), 63u);
    EXPECT_EQ(received.GetKnowledgeB(), 7u);
    EXPECT_EQ(received.GetKnowledgeC(), 65535u);
}

TEST(ClockCalibrationMessageTest, ChatFilterIsSeventeenBitsAndBadChannelsBecomeOpen) {
    SetChatFilterMessage sent(8, 1);
    for (int i = 0; i < SetChatFilterMessage::kFilterCount; ++i) {
        sent.SetFilter(i, true);
    }
    EXPECT_EQ(BitsAfterOpcode(sent), 7 + 1 + 9);
    SetChatFilterMessage received;
    RoundTrip(sent, received);
    EXPECT_EQ(received.GetChannel(), 8u);
    EXPECT_TRUE(received.GetFilter(8));
    // Filters are numbered 0 to 8; index 9 is one past the last and reads as false.
    EXPECT_FALSE(received.GetFilter(9));

    // 100 fits in the 7 channel bits, so it is a range check and not a lost bit that turns it into
    // the open channel.
    SetChatFilterMessage wild(100, 0);
    RoundTrip(wild, received);
    EXPECT_EQ(received.GetChannel(), SetChatFilterMessage::kOpenChannel);
}

TEST(ClockCalibrationMessageTest, VoiceHostAllBitsSetMeansNoHost) {
    VoiceHostInfo sent;
    sent.SetHost(0xFFFF, "", 0, 0);
    // Starts with host 3, so HasHost turns false only if the packet overwrites it.
    VoiceHostInfo received(3);
    RoundTrip(sent, received);
    EXPECT_FALSE(received.HasHost());
    // The 16 one bits of 0xFFFF come back as -1, the value for no host.
    EXPECT_EQ(received.GetHost(), -1);

    // The same two objects are used again, so a real host must also replace the no-host state.
    sent.SetHost(4, "10.0.0.1", 3000, 9);
    RoundTrip(sent, received);
    EXPECT_TRUE(received.HasHost());
    EXPECT_EQ(received.GetAddress(), "10.0.0.1");
    EXPECT_EQ(received.GetPort(), 3000);
}

TEST(ClockCalibrationMessageTest, SnoopAddsItsExtraTextLast) {
    SnoopMsg sent;
    sent.SetExtraText(u"extra");
    SnoopMsg received;
    RoundTrip(sent, received);
    EXPECT_TRUE(received.IsValid());
    EXPECT_EQ(received.GetExtraText(), u"extra");
}

TEST(ClockCalibrationMessageTest, AssistValuesFollowTheirKinds) {
    // kind 8, id 32, flag 1, then an empty wide text: prefix and alignment end at bit 64.
    const struct {
        uint32_t kind;
        int extraBits;
    } cases[] = {{5, 32}, {1, 16}, {4, 16}, {8, 16}, {0, 0}, {2, 0}};
    for (const auto& c : cases) {
        KorvaneBitStream stream;
        stream.WriteUnsigned(174, 8);
        stream.WriteUnsigned(c.kind, 8);
        stream.WriteUnsigned(1, 32);
        stream.WriteFlag(0);
        stream.WriteWideString(u"");
        // These 32 bits are sent for every kind, so the reader never runs out of data and its
        // final position shows how many of them the kind takes.
        stream.WriteUnsigned(0xFFFFFFFF, 32);
        KorvaneBitStream packet(stream.Data(), stream.WrittenBytes());
        CSAssistMessage message;
        message.ReadFrom(packet);
        // The opcode, kind, id and flag take 49 bits and the text prefix brings that to 57, which
        // alignment raises to 64. Kind 5 therefore stops at 96, kind 1 at 80 and kind 0 at 64.
        EXPECT_EQ(packet.GetReadPosition(), 64 + c.extraBits) << c.kind;
    }
}
