/*
 * Checks the exact bytes of the login, character, bind, map and spawn messages. Tests either
 * compare WrittenBytes with a list made by hand, or feed bytes to a second message through
 * ReadFromBytes and look at its getters. Over-long names and values too wide for their fields are
 * sent on purpose, to fix what is cut and to prove that the fields behind them still line up.
 */
#include "knclient/messages/ConnectToWorldRequestMessage.h"

#include <gtest/gtest.h>

#include "knclient/net/NetMessageTestSupport.h"

TEST(ConnectToWorldRequestMessageTest, LayoutWithEmptyBuildDate) {
    ConnectToWorldRequestMessage request;
    request.SetWorldName("ab");
    request.SetVersion(3, 15, 84);
    const std::vector<uint8_t> bytes = WrittenBytes(request);
    // The opcode 3 is followed by the name, whose prefix is 0x80 plus the length, here 2.
    std::vector<uint8_t> expected = {3, 0x82, 'a', 'b'};
    // The token was never set and still takes its full 32 bytes, as zeros.
    expected.insert(expected.end(), 32, 0);
    // Each version number is 32 bits with the low byte first, so 84 becomes 84, 0, 0, 0.
    for (uint8_t word : {3, 15, 84}) {
        expected.insert(expected.end(), {word, 0, 0, 0});
    }
    // An empty build date is a bare prefix with length 0.
    expected.push_back(0x80);
    EXPECT_EQ(bytes, expected);
}

TEST(ConnectToWorldRequestMessageTest, RoundTripAndRedactedToken) {
    ConnectToWorldRequestMessage request;
    uint8_t token[32];
    for (int i = 0; i < 32; ++i) {
        // Bytes 0xA0 to 0xBF are all different, and their hex form would begin with A0A1, which
        // the dump is searched for below.
        token[i] = static_cast<uint8_t>(0xA0 + i);
    }
    request.SetWorldName("a-world-name-longer-than-thirty-two-bytes");
    request.SetToken(token);
    request.SetVersion(3, 15, 84);
    request.SetBuildDate("Dec  2 2009");
    // The setter cuts the 41 characters to 32 before anything is written.
    EXPECT_STREQ(request.GetWorldName(), "a-world-name-longer-than-thirty-");

    ConnectToWorldRequestMessage back;
    ReadFromBytes(back, WrittenBytes(request));
    EXPECT_TRUE(back.IsValid());
    EXPECT_STREQ(back.GetWorldName(), request.GetWorldName());
    EXPECT_EQ(std::memcmp(back.GetToken(), token, 32), 0);
    EXPECT_EQ(back.GetVersionBuild(), 84u);
    // The date is rebuilt as a string from its begin and end so that it compares by content.
    EXPECT_EQ(std::string(back.GetBuildDate().begin(), back.GetBuildDate().end()), "Dec  2 2009");

    std::string dump;
    request.Describe(dump);
    EXPECT_NE(dump.find("ConnectToWorldRequestMessage(3):"), std::string::npos) << dump;
    // The dump names the token field but replaces its bytes, so logging a request does not reveal
    // the session.
    EXPECT_NE(dump.find("sessionToken=<redacted>"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("A0A1"), std::string::npos) << dump;
}

TEST(ConnectToWorldRequestMessageTest, NarrowFieldsKeepTheirLowBits) {
    CharacterCreateRequestMessage create(u"Zed", 7, 1, 5, 2);
    CharacterCreateRequestMessage createBack;
    ReadFromBytes(createBack, WrittenBytes(create));
    EXPECT_EQ(createBack.GetGender(), 1);
    EXPECT_EQ(createBack.GetEmpire(), 2);
    EXPECT_EQ(createBack.GetName(), u"Zed");
    EXPECT_EQ(createBack.GetVoice(), 1);

    // A bind slot of 17 travels as 1 in its 4 bits.
    std::vector<uint8_t> bind = {22, 4, 0x83, 'a', 'm', 's'};
    // flag A 1, flag B 0, slot 17 & 15 = 1: bits 1 0 0001 then value 1 (32 bits) ...
    KorvaneBitStream tail;
    tail.WriteFlag(1);
    tail.WriteFlag(0);
    tail.WriteUnsigned(17, 4);
    tail.WriteUnsigned(0xDEADBEEF, 32);
    tail.WriteUnsigned(7, 32);
    tail.WritePosition(1.0f, 2.0f, 3.0f);
    bind.insert(bind.end(), tail.Data(), tail.Data() + tail.WrittenBytes());
    BindPlayerMessage received;
    ReadFromBytes(received, bind);
    ASSERT_TRUE(received.IsValid());
    EXPECT_EQ(received.GetAction(), BindPlayerMessage::kAvailable);
    EXPECT_STREQ(received.GetBindName(), "ams");
    EXPECT_EQ(received.GetFlagA(), 1);
    EXPECT_EQ(received.GetFlagB(), 0);
    EXPECT_EQ(received.GetBindSlot(), 1);
    EXPECT_EQ(received.GetValue1(), 0xDEADBEEFu);
    EXPECT_EQ(received.GetValue2(), 7u);
    EXPECT_EQ(received.GetPositionZ(), 3.0f);
}

TEST(ConnectToWorldRequestMessageTest, LongMapNameIsCutAndTheNextFieldReadsCorrectly) {
    KorvaneBitStream packet;
    packet.WriteUnsigned(49, 8);
    // Longer than the 127 characters the message keeps.
    const std::string mapName(200, 'm');
    packet.WriteString(mapName.data(), 200);
    packet.WriteString("z1", 2);
    packet.WriteUnsigned(40000, 16);
    packet.WriteUnsigned(10000, 32);
    packet.WriteFlag(1);
    packet.WriteUnsigned(0xFFFFFFFF, 32);
    LoadMapMessage load;
    ReadFromBytes(load, std::vector<uint8_t>(packet.Data(), packet.Data() + packet.WrittenBytes()));
    ASSERT_TRUE(load.IsValid());
    EXPECT_EQ(std::string(load.GetMapName()), std::string(127, 'm'));
    // The reader must step over all 200 characters of the map name, not just the 127 it stores, or
    // this name would be read from the middle of the m's.
    EXPECT_STREQ(load.GetSecondName(), "z1");
    // 40000 is above 32767, so the 16-bit value must be read as unsigned.
    EXPECT_EQ(load.GetValue1(), 40000);
    EXPECT_EQ(load.GetValue2(), 10000u);
    EXPECT_EQ(load.GetFlag(), 1);
    EXPECT_EQ(load.GetValue3(), 0xFFFFFFFFu);
}

TEST(ConnectToWorldRequestMessageTest, FieldlessMessagesAreTheirOpcode) {
    BeginZoningMessage zoning;
    EXPECT_EQ(WrittenBytes(zoning), (std::vector<uint8_t>{67}));
    ReleaseAvatarRequestMessage release;
    EXPECT_EQ(WrittenBytes(release), (std::vector<uint8_t>{172}));

    SpawnRequestMessage spawn;
    spawn.SetValue1(0x01020304);
    spawn.SetValue2(0x0506);
    spawn.SetValue4(0x3FF);
    // guid 0, value 1, value 2, value 3 (0 in 16 bits), value 4 in 10 bits.
    EXPECT_EQ(WrittenBytes(spawn),
              (std::vector<uint8_t>{74, 0, 0, 4, 3, 2, 1, 6, 5, 0, 0, 0xFF, 0xC0}));
}
