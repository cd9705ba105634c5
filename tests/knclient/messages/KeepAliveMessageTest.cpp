/*
 * Pins the exact bits of several small messages and checks that they survive being read back.
 * Messages are built with a constructor or setters, packed by WrittenBytes or Write, and compared
 * with literal bytes or read into a fresh message by ReadFromBytes. The last two tests cover a
 * packet with a foreign opcode and two messages sharing one stream.
 */
#include "knclient/messages/KeepAliveMessage.h"

#include "knclient/messages/UseItemMessage.h"

#include <gtest/gtest.h>

#include "knclient/net/NetMessageTestSupport.h"

// After the opcode 0xBA, ten one bits fill 0xFF and the top two bits of 0xC0; the other six bits
// are padding.
TEST(KeepAliveMessageTest, GoldenBytes) {
    KeepAliveMessage keepAlive(1023);
    EXPECT_EQ(WrittenBytes(keepAlive), (std::vector<uint8_t>{0xBA, 0xFF, 0xC0}));

    // Only the low 10 bits travel.
    KeepAliveMessage wide(0x7FF);
    EXPECT_EQ(WrittenBytes(wide), (std::vector<uint8_t>{0xBA, 0xFF, 0xC0}));

    EmoteMsg emote(0x1234, 5);
    EXPECT_EQ(WrittenBytes(emote), (std::vector<uint8_t>{0x25, 0x34, 0x12, 0x05}));

    UnuseItemMessage unuse(0x0102, 0x0304);
    EXPECT_EQ(WrittenBytes(unuse), (std::vector<uint8_t>{38, 0x02, 0x01, 0x04, 0x03}));

    LootItemMessage loot(0x0102, 0x0304);
    EXPECT_EQ(WrittenBytes(loot), (std::vector<uint8_t>{108, 0x02, 0x01, 0x04, 0x03}));

    // The jump is a single flag in the top bit of the byte, set only for the value 1, so 2 is sent
    // as 0 rather than as its low bit.
    AvatarJumpMessage jump(1);
    EXPECT_EQ(WrittenBytes(jump), (std::vector<uint8_t>{53, 0x80}));
    AvatarJumpMessage notOne(2);
    EXPECT_EQ(WrittenBytes(notOne), (std::vector<uint8_t>{53, 0x00}));
}

TEST(KeepAliveMessageTest, ReadBackAndPackedOnce) {
    KeepAliveMessage sent(517);
    const std::vector<uint8_t> first = WrittenBytes(sent);
    EXPECT_TRUE(sent.IsPacked());

    KeepAliveMessage received;
    ReadFromBytes(received, first);
    EXPECT_TRUE(received.IsValid());
    EXPECT_EQ(received.GetTimestamp(), 517u);

    // The setter has to drop the packed state; otherwise the next write would hand out the bytes
    // of timestamp 517 again.
    sent.SetTimestamp(3);
    EXPECT_FALSE(sent.IsPacked());
    EXPECT_NE(WrittenBytes(sent), first);
}

TEST(KeepAliveMessageTest, FireHintLengthsByLaunchKind) {
    struct Case {
        uint32_t kind;
        float vx;
        int bits;
    };
    // Kind 2 carries no velocity even when one is set. Kind 3 adds one presence bit (132) and, for
    // a non-zero velocity, 42 more (174). Kind 11 behaves as 3 because only its low three bits
    // count: 11 & 7 = 3.
    const Case cases[] = {{2, 10.0f, 131}, {3, 0.0f, 132}, {3, 10.0f, 174}, {11, 10.0f, 174}};
    for (const Case& c : cases) {
        FireHintMessage hint;
        hint.SetWeaponGuid(0xABCD);
        hint.SetPosition(100.0f, 200.0f, 30.0f);
        hint.SetOrientation(1, 0x12345, 3);
        hint.SetLaunchKind(c.kind);
        hint.SetVelocity(c.vx, 0.0f, 0.0f);
        hint.Write();
        EXPECT_EQ(hint.GetStream().GetWritePosition(), c.bits) << c.kind;

        FireHintMessage back;
        ReadFromBytes(back, std::vector<uint8_t>(hint.GetData(), hint.GetData() + hint.GetSize()));
        EXPECT_TRUE(back.IsValid());
        EXPECT_EQ(back.GetWeaponGuid(), 0xABCD);
        EXPECT_EQ(back.GetPositionY(), 200.0f);
        // The value set was 0x12345; the bit above the field's width is lost on the way.
        EXPECT_EQ(back.GetOrientation(1), 0x2345u);
        EXPECT_EQ(back.GetLaunchKind(), c.kind & 7);
        EXPECT_EQ(back.GetVelocityX(), c.bits == 174 ? 10.0f : 0.0f);
    }
}

TEST(KeepAliveMessageTest, OtherOpcodeLeavesMessageInvalidAndUntouched) {
    EmoteMsg received;
    // These would be valid emote bytes but for the opcode 38. The reader records the opcode it
    // found and leaves the fields at their defaults.
    ReadFromBytes(received, {38, 0x34, 0x12, 0x05});
    EXPECT_FALSE(received.IsValid());
    EXPECT_EQ(received.GetOpcode(), 38);
    EXPECT_EQ(received.GetGuid(), 0);
}

TEST(KeepAliveMessageTest, MessagesFollowOneAnotherInAPacket) {
    KeepAliveMessage keepAlive(700);
    EmoteMsg emote(0x0BEE, 9);
    std::vector<uint8_t> packet = WrittenBytes(keepAlive);
    const std::vector<uint8_t> second = WrittenBytes(emote);
    packet.insert(packet.end(), second.begin(), second.end());

    // The first message ends at bit 18 (8 + 10), while the second starts at bit 24, so reading on
    // without aligning would take padding for an opcode.
    KorvaneBitStream stream(packet.data(), static_cast<uint32_t>(packet.size()));
    KeepAliveMessage first;
    first.ReadFrom(stream);
    // The next message starts at the next whole byte.
    stream.AlignRead();
    EmoteMsg next;
    next.ReadFrom(stream);
    EXPECT_TRUE(first.IsValid());
    EXPECT_EQ(first.GetTimestamp(), 700u);
    EXPECT_TRUE(next.IsValid());
    EXPECT_EQ(next.GetGuid(), 0x0BEE);
    EXPECT_EQ(next.GetEmote(), 9u);
    EXPECT_EQ(stream.UnreadBytes(), 0);
}
