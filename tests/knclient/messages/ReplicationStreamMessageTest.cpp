/*
 * Checks that squad definition messages write just the fields their action code calls for, in the
 * expected order, and that stream headers have fixed sizes. A message is built and written, then
 * measured in bits after its 8-bit opcode or read back into a second object and compared field by
 * field.
 */
#include "knclient/messages/ReplicationStreamMessage.h"

#include <gtest/gtest.h>

#include "knclient/messages/SocialMessageTestSupport.h"

TEST(ReplicationStreamMessageTest, ActionFieldsFollowTheActionCode) {
    constexpr int kCommon = 6 + 16 + 4;
    // Empty wide texts start on bit 26 (+ any fields before) and end aligned.
    const struct {
        uint32_t action;
        int bits;
    } cases[] = {
        {0, kCommon},
        {7, 40},                  // text1
        {12, kCommon + 4 + 32},   // position and 32-bit value
        {19, 40},                 // text3 only
        {25, kCommon + 4 + 46},   // position and certifications
        {28, kCommon + 1},        // flag
        {33, kCommon + 3},        // 3-bit value
        {20, kCommon + 16},       // 16-bit value
        {34, 40 + 46 + 16 + 3},   // text2, certifications, value16, extra3
        {36, kCommon + 46 + 32},  // certifications and 32-bit value
    };
    for (const auto& c : cases) {
        SquadDefinitionActionMessage message(c.action);
        EXPECT_EQ(BitsAfterOpcode(message), c.bits) << c.action;
    }
}

// The bits set at 45 and 0 are the two ends of the 46-bit certifications field. SetValue3 has no
// effect on this action's packet, so the receiver keeps 0 there while extra3 arrives as 6.
TEST(ReplicationStreamMessageTest, ActionThirtyFourPutsItsThreeBitFieldLast) {
    SquadDefinitionActionMessage sent(34);
    sent.SetText2(u"t");
    sent.SetCertifications((1ull << 45) | 1);
    sent.SetValue16(0xBEEF);
    sent.SetValue3(5);
    sent.SetExtra3(6);
    SquadDefinitionActionMessage received;
    RoundTrip(sent, received);
    EXPECT_EQ(received.GetText2(), u"t");
    EXPECT_EQ(received.GetCertifications(), (1ull << 45) | 1);
    EXPECT_EQ(received.GetValue16(), 0xBEEFu);
    EXPECT_EQ(received.GetExtra3(), 6u);
    EXPECT_EQ(received.GetValue3(), 0u);
}

// The 16-bit definition id goes out low byte first, so 0x1234 becomes 0x34, 0x12.
TEST(ReplicationStreamMessageTest, StreamHeadersAreTheirOpcodeAndNumber) {
    SquadDetailDefinitionUpdateMessage detail;
    detail.SetDefinitionId(0x1234);
    EXPECT_EQ(WrittenBytes(detail), (std::vector<uint8_t>{232, 0x34, 0x12}));
    TacticsMessage tactics;
    EXPECT_EQ(BitsAfterOpcode(tactics), 16);
    ReplicationStreamMessage replication;
    EXPECT_EQ(BitsAfterOpcode(replication), 0);
}
