/*
 * Checks the battleplan drawing message and the uplink and orbital strike messages, mainly through
 * the number of bits each kind produces. An action is a 4-bit type followed by fields that depend
 * on that type, so writer and reader must agree on the width of every type or the rest of the
 * batch is misread. Some tests move the read position to one field and look at its raw code, while
 * others send the message through RoundTrip or build a packet by hand.
 */
#include "knclient/messages/BattleplanMessage.h"

#include <gtest/gtest.h>

#include "knclient/messages/SocialMessageTestSupport.h"

namespace {
// Bits of one action alone: the message with no name and one action, less
// the header of 32 + 8 (name prefix) + 16 + 8 bits.
int ActionBits(const BattleplanAction& action) {
    BattleplanMessage message;
    message.AddAction(action);
    return BitsAfterOpcode(message) - 64;
}
}  // namespace

TEST(BattleplanMessageTest, NewActionDefaults) {
    BattleplanAction action;
    EXPECT_EQ(action.mType, 0u);
    EXPECT_EQ(action.mSize, 1.0f);
    EXPECT_EQ(action.mRadius, 1.0f);
    EXPECT_TRUE(action.mText.empty());
    EXPECT_TRUE(action.mThirdByte);
}

TEST(BattleplanMessageTest, ActionsCarryTheFieldsOfTheirType) {
    // Types 3, 4, 0 and 15 add nothing after the 4 bits of type, so a type without fields still
    // takes its place in the batch.
    const struct {
        uint32_t type;
        int bits;
    } cases[] = {{1, 4 + 5 + 3}, {2, 4 + 22}, {3, 4}, {4, 4},
                 {5, 4 + 33},    {7, 4 + 6},  {0, 4}, {15, 4}};
    for (const auto& c : cases) {
        BattleplanAction action;
        action.mType = c.type;
        EXPECT_EQ(ActionBits(action), c.bits) << c.type;
    }
}

TEST(BattleplanMessageTest, SizeAndRadiusGiveSmallerCodesForLargerValues) {
    // These codes fit 32 - 2 * size, held to at most 31: size 8 gives 16, 0.5 gives 31, and 0
    // would give 32 but is capped to stay within 5 bits.
    const struct {
        float size;
        uint32_t code;
    } sizes[] = {{16.0f, 0}, {0.5f, 31}, {0.0f, 31}, {8.0f, 16}};
    for (const auto& c : sizes) {
        BattleplanMessage message;
        BattleplanAction pen;
        pen.mType = BattleplanAction::kPen;
        pen.mSize = c.size;
        message.AddAction(pen);
        message.Write();
        // Skips the 8-bit opcode, the 64 header bits and the 4-bit type to land on the pen size.
        message.GetStream().SetReadPosition(8 + 64 + 4);
        EXPECT_EQ(message.GetStream().ReadUnsigned(5), c.code) << c.size;
    }
    BattleplanMessage message;
    BattleplanAction circle;
    circle.mType = BattleplanAction::kCircle;
    circle.mRadius = 1024.0f;
    circle.mX = -4096.0f;
    message.AddAction(circle);
    message.Write();
    // The radius comes after 22 further bits in a circle, and its own code is 11 bits wide.
    message.GetStream().SetReadPosition(8 + 64 + 4 + 22);
    EXPECT_EQ(message.GetStream().ReadUnsigned(11), 0u);

    BattleplanMessage received;
    RoundTrip(message, received);
    ASSERT_NE(received.GetAction(0), nullptr);
    // Code 0 decodes to exactly 1024, so the largest radius survives the trip without rounding.
    EXPECT_EQ(received.GetAction(0)->mRadius, 1024.0f);
    EXPECT_EQ(received.GetAction(0)->mX, -4096.0f);
    EXPECT_EQ(received.GetAction(1), nullptr);
}

TEST(BattleplanMessageTest, HoldsThirtyTwoActionsAndDropsTheRestOfALongBatch) {
    BattleplanMessage message;
    BattleplanAction action;
    action.mType = BattleplanAction::kEndLine;
    for (size_t i = 0; i < BattleplanMessage::kMaxActions; ++i) {
        EXPECT_TRUE(message.AddAction(action));
    }
    EXPECT_FALSE(message.AddAction(action));

    // Written by hand because AddAction refuses a 33rd action, while a packet's 8-bit count can
    // announce more.
    KorvaneBitStream stream;
    stream.WriteUnsigned(BattleplanMessage::kOpcode, 8);
    stream.WriteUnsigned(1, 32);
    stream.WriteWideString(u"");
    stream.WriteUnsigned(2, 16);
    stream.WriteUnsigned(40, 8);
    for (int i = 0; i < 40; ++i) {
        stream.WriteUnsigned(BattleplanAction::kDeleteLabel, 4);
        stream.WriteUnsigned(static_cast<uint32_t>(i), 6);
    }
    const int end = stream.GetWritePosition();
    KorvaneBitStream packet(stream.Data(), stream.WrittenBytes());
    BattleplanMessage received;
    received.ReadFrom(packet);
    // The reader must walk through all 40 actions, the 8 it drops included; stopping after 32
    // would leave 80 bits unread for whatever comes next.
    EXPECT_EQ(packet.GetReadPosition(), end);
    EXPECT_EQ(received.GetActionCount(), 32u);
    // The first 32 are the ones kept, so the last slot holds label 31.
    EXPECT_EQ(received.GetAction(31)->mLabelIndex, 31u);

    message.ClearActions();
    EXPECT_EQ(message.GetActionCount(), 0u);
    EXPECT_FALSE(message.IsPacked());
}

TEST(BattleplanMessageTest, UplinkFieldsFollowTheirKinds) {
    // Dereferencing the unique_ptr gives an lvalue, and the object lives until the end of the full
    // expression.
    EXPECT_EQ(BitsAfterOpcode(*std::make_unique<UplinkRequest>(4, 100.0f, 200.0f, 1)),
              4 + 20 + 20 + 1);
    // Kind 7 leaves out both 20-bit coordinates and keeps the 4-bit kind and the final bit.
    EXPECT_EQ(BitsAfterOpcode(*std::make_unique<UplinkRequest>(7, 100.0f, 200.0f, 1)), 5);

    const struct {
        uint32_t kind;
        int bits;
    } cases[] = {{0, 3 + 56 + 8 + 16 + 128},
                 {1, 3 + 56 + 8 + 16 + 128 + 1},
                 {3, 3 + 16},
                 {4, 3 + 16},
                 {5, 3},
                 {6, 3},
                 {7, 3}};
    for (const auto& c : cases) {
        UplinkPositionEvent event;
        event.SetKind(c.kind, 9);
        EXPECT_EQ(BitsAfterOpcode(event), c.bits) << c.kind;
    }

    OrbitalStrikeWaypointMessage cleared;
    cleared.SetWaypoint(5, false, 0.0f, 0.0f);
    // A cleared waypoint ends after its flag at 17 bits; a set one adds two 20-bit coordinates,
    // which makes 57.
    EXPECT_EQ(BitsAfterOpcode(cleared), 17);
    OrbitalStrikeWaypointMessage set;
    set.SetWaypoint(5, true, 4096.0f, 1024.0f);
    OrbitalStrikeWaypointMessage received;
    EXPECT_EQ(RoundTrip(set, received), 57);
    EXPECT_EQ(received.GetY(), 1024.0f);

    EXPECT_STREQ(UplinkResponse::ResultText(8), "@UplinkErrorUnsupportedZone");
    // Code 1 gets the general error text, unlike code 8, which has its own.
    EXPECT_STREQ(UplinkResponse::ResultText(1), "@UplinkError");
}
