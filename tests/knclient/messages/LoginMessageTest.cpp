/*
 * Exercises the login exchange: the login and its response, the hand-over to a world, the world
 * list and the disconnect notice. Expected packets are built by hand, from literal bytes or with a
 * KorvaneBitStream, so that writer and reader are not only checked against each other. Other cases
 * damage a written packet at a computed offset and look at what the reader keeps. The remaining
 * tests cover the text side, where Describe and LogTraffic must hide passwords and tokens and
 * escape control characters.
 */
#include "knclient/messages/LoginMessage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/diagnostics/LogDeviceManager.h"
#include "core/diagnostics/MemoryLogDevice.h"

#include "knclient/net/NetMessageTestSupport.h"

namespace loginmessage_test {

// Low byte first, as the stream lays out 32-bit numbers: 15 becomes 0F 00 00 00.
std::vector<uint8_t> Word(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

void Append(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// The bytes run from 0xC0 to 0xDF, all different, so a shifted or reordered token fails the
// comparison, and a leaked one would show up in a dump as "C0C1".
struct TokenBytes {
    uint8_t bytes[32];
    TokenBytes() {
        for (int i = 0; i < 32; ++i) {
            bytes[i] = static_cast<uint8_t>(0xC0 + i);
        }
    }
};

WorldInfo SampleWorld(const char* name, uint8_t addresses) {
    WorldInfo world;
    std::strncpy(world.mName, name, WorldInfo::kNameCapacity - 1);
    world.mLoad = 3;
    world.mServerType = 2;
    world.mStatus = 0;
    world.mAddressCount = addresses;
    // mAddressCount keeps the requested number, but the arrays are filled only up to their
    // capacity. Addresses and ports rise with the index, so entry 1 is 0x7F000002 on port 51001.
    for (int i = 0; i < addresses && i < WorldInfo::kMaxAddresses; ++i) {
        world.mAddresses[i] = 0x7F000001u + static_cast<uint32_t>(i);
        world.mPorts[i] = static_cast<uint16_t>(51000 + i);
    }
    world.mEmpireNeed = 3;
    return world;
}

}  // namespace loginmessage_test

using loginmessage_test::Append;
using loginmessage_test::SampleWorld;
using loginmessage_test::TokenBytes;
using loginmessage_test::Word;

TEST(LoginMessageTest, TokenLoginCarriesNoPassword) {
    LoginMessage login;
    login.SetVersion(3, 15, 84);
    login.SetBuildDate("Dec  2 2009");
    login.SetUserName("pilot");
    // The password is set on purpose: once a token is present it must stay out of the packet, as
    // the empty password read back below confirms.
    login.SetPassword("hunter2");
    TokenBytes token;
    login.SetToken(token.bytes);

    std::vector<uint8_t> expected = {1};
    Append(expected, Word(3));
    Append(expected, Word(15));
    // A length below 128 takes one byte with the top bit set, so the 11 characters of the date
    // give 0x8B.
    expected.push_back(0x80 | 11);
    Append(expected, std::vector<uint8_t>({'D', 'e', 'c', ' ', ' ', '2', ' ', '2', '0', '0', '9'}));
    // Flag 1, then the 32 token bytes shifted by one bit, the user name's prefix
    // after them (bits 1-8 of the byte), alignment, the name, the revision.
    KorvaneBitStream tail;
    // The tail can be built in a stream of its own because the 21 bytes before it (1 + 8 + 12) end
    // on a byte boundary, so its alignment falls in the same places.
    tail.WriteFlag(1);
    tail.WriteBits(token.bytes, 256);
    tail.WriteString("pilot", 5);
    tail.WriteUnsigned(84, 32);
    expected.insert(expected.end(), tail.Data(), tail.Data() + tail.WrittenBytes());
    EXPECT_EQ(WrittenBytes(login), expected);
    // Flag, token and name prefix make 1 + 256 + 8 = 265 bits, which alignment rounds up to 34
    // bytes, counted here as 33 + 1.
    EXPECT_EQ(expected.size(), 1u + 8u + 12u + 33u + 1u + 5u + 4u);

    LoginMessage back;
    ReadFromBytes(back, expected);
    EXPECT_EQ(back.GetUseToken(), 1);
    EXPECT_STREQ(back.GetUserName(), "pilot");
    EXPECT_TRUE(back.GetPassword().empty());
    EXPECT_EQ(std::memcmp(back.GetToken(), token.bytes, 32), 0);
    EXPECT_EQ(back.GetVersionRevision(), 84u);
}

TEST(LoginMessageTest, PasswordLoginAndUserNameLimits) {
    LoginMessage login;
    // 32 characters is the longest name kept whole. No token is set, so this time the password
    // travels.
    login.SetUserName(std::string(32, 'u').c_str());
    login.SetPassword("pa55");
    LoginMessage back;
    ReadFromBytes(back, WrittenBytes(login));
    EXPECT_EQ(std::string(back.GetUserName()), std::string(32, 'u'));
    EXPECT_EQ(back.GetPassword(), "pa55");

    // Longer names are cut to 32 characters and stay terminated.
    login.SetUserName(std::string(50, 'v').c_str());
    EXPECT_EQ(std::string(login.GetUserName()), std::string(32, 'v'));
}

TEST(LoginMessageTest, DumpsRedactSecrets) {
    LoginMessage login;
    login.SetUserName("pilot");
    login.SetPassword("hunter2");
    std::string dump;
    login.Describe(dump);
    // The field must still be named in the dump, with only its value replaced; checking just that
    // the secret is missing would also pass if the field were dropped.
    EXPECT_NE(dump.find("password=<redacted>"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("hunter2"), std::string::npos) << dump;
    EXPECT_NE(dump.find("userName=\"pilot\""), std::string::npos) << dump;

    TokenBytes token;
    login.SetToken(token.bytes);
    dump.clear();
    login.Describe(dump);
    EXPECT_NE(dump.find("token=<redacted>"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("C0C1"), std::string::npos) << dump;

    LoginRespMessage response;
    response.SetToken(token.bytes);
    dump.clear();
    response.Describe(dump);
    EXPECT_NE(dump.find("LoginRespMessage(2): token=<redacted>"), std::string::npos) << dump;
}

TEST(LoginMessageTest, ResponseFieldsAndLongUserName) {
    TokenBytes token;
    KorvaneBitStream packet;
    packet.WriteUnsigned(2, 8);
    packet.WriteBits(token.bytes, 256);
    // In order: error code, account status, extra status and account id. They differ so that
    // swapped fields are noticed.
    for (uint32_t word : {0u, 1u, 7u, 123456u}) {
        packet.WriteUnsigned(word, 32);
    }
    // The name is longer than the message can hold. The reader keeps 63 characters but has to
    // consume all 70, or the privilege level and the flag behind it would be read from the middle
    // of the name.
    const std::string name(70, 'n');
    packet.WriteString(name.data(), 70);
    packet.WriteUnsigned(10000, 32);
    packet.WriteFlag(1);

    LoginRespMessage response;
    ReadFromBytes(response,
                  std::vector<uint8_t>(packet.Data(), packet.Data() + packet.WrittenBytes()));
    ASSERT_TRUE(response.IsValid());
    EXPECT_EQ(std::memcmp(response.GetToken(), token.bytes, 32), 0);
    EXPECT_EQ(response.GetErrorCode(), LoginRespMessage::kAccepted);
    EXPECT_EQ(response.GetAccountStatus(), 1u);
    EXPECT_EQ(response.GetAccountStatusExtra(), 7u);
    EXPECT_EQ(response.GetAccountId(), 123456u);
    EXPECT_EQ(std::string(response.GetUserName()), std::string(63, 'n'));
    EXPECT_GT(response.GetPrivilegeLevel(), LoginRespMessage::kGameMasterPrivilegeAbove);
    EXPECT_EQ(response.GetAccountFlag(), 1);
}

TEST(LoginMessageTest, ConnectToWorldKeepsThirtyTwoCharacterNames) {
    KorvaneBitStream packet;
    packet.WriteUnsigned(4, 8);
    // As with the response, the surplus must be consumed: 32 of the 40 characters are kept, and
    // the address and port still read correctly.
    const std::string world(40, 'w');
    packet.WriteString(world.data(), 40);
    packet.WriteString("127.0.0.1", 9);
    packet.WriteUnsigned(51001, 16);
    ConnectToWorldMessage connect;
    ReadFromBytes(connect,
                  std::vector<uint8_t>(packet.Data(), packet.Data() + packet.WrittenBytes()));
    ASSERT_TRUE(connect.IsValid());
    EXPECT_EQ(std::string(connect.GetWorldName()), std::string(32, 'w'));
    EXPECT_STREQ(connect.GetAddress(), "127.0.0.1");
    EXPECT_EQ(connect.GetPort(), 51001);
}

TEST(LoginMessageTest, WorldListAddressesTravelLastOctetFirst) {
    QRNWorldStatusMessage list;
    list.AddWorld(SampleWorld("alpha", 1));
    // The address 0x7F000001 goes out as 01 00 00 7F and the port 51000, which is 0xC738, as 38
    // C7.
    const std::vector<uint8_t> bytes = WrittenBytes(list);
    // opcode, empty text, count 1, name, load, type, status, address count, address.
    const std::vector<uint8_t> head = {5, 0x80, 1, 0x85, 'a',  'l',  'p',  'h',  'a',  3,
                                       0, 2,    0, 1,    0x01, 0x00, 0x00, 0x7F, 0x38, 0xC7};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));

    QRNWorldStatusMessage back;
    ReadFromBytes(back, bytes);
    ASSERT_EQ(back.GetWorldCount(), 1);
    uint32_t address = 0;
    uint16_t port = 0;
    EXPECT_TRUE(back.GetAddress(0, 0, address, port));
    EXPECT_EQ(address, 0x7F000001u);
    EXPECT_EQ(port, 51000);
    EXPECT_EQ(back.GetNeededEmpire(0), 3);
    // A wrong address index or world index is answered with false, and an unknown world has an
    // empty name rather than a null pointer.
    EXPECT_FALSE(back.GetAddress(0, 1, address, port));
    EXPECT_FALSE(back.GetAddress(5, 0, address, port));
    EXPECT_EQ(back.GetWorldName(7)[0], '\0');
}

TEST(LoginMessageTest, WorldListWithTooManyAddressesStopsAndIsMalformed) {
    QRNWorldStatusMessage good;
    good.AddWorld(SampleWorld("alpha", 2));
    // Ten addresses are still accepted, so the 11 written further down is the first refused count.
    good.AddWorld(SampleWorld("bravo", 10));
    good.AddWorld(SampleWorld("charlie", 0));
    std::vector<uint8_t> bytes = WrittenBytes(good);

    QRNWorldStatusMessage list;
    ReadFromBytes(list, bytes);
    EXPECT_FALSE(list.IsMalformed());
    EXPECT_EQ(list.GetWorldCount(), 3);

    // Raise bravo's address count to 11: the list stops before bravo.
    QRNWorldStatusMessage one;
    one.AddWorld(SampleWorld("alpha", 2));
    // The offset of bravo's address count: the bytes up to the end of alpha, then bravo's prefix
    // (1), name (5), load (2), type (1) and status (1). The assertion below guards this sum
    // against a change of layout.
    const size_t bravoCountAt = WrittenBytes(one).size() + 1 + 5 + 2 + 1 + 1;
    ASSERT_EQ(bytes[bravoCountAt], 10);
    bytes[bravoCountAt] = 11;
    // The same object is read again, so its three earlier worlds must give way to alpha alone;
    // charlie, though intact, is not reached.
    ReadFromBytes(list, bytes);
    EXPECT_TRUE(list.IsValid());
    EXPECT_TRUE(list.IsMalformed());
    ASSERT_EQ(list.GetWorldCount(), 1);
    EXPECT_STREQ(list.GetWorldName(0), "alpha");

    // A later list with count 0 empties it.
    QRNWorldStatusMessage empty;
    ReadFromBytes(list, WrittenBytes(empty));
    EXPECT_FALSE(list.IsMalformed());
    EXPECT_EQ(list.GetWorldCount(), 0);
}

TEST(LoginMessageTest, WorldCountAboveTheWorldsSentKeepsTheWorldsRead) {
    QRNWorldStatusMessage sent;
    sent.AddWorld(SampleWorld("alpha", 1));
    std::vector<uint8_t> bytes = WrittenBytes(sent);
    // opcode, empty text, then the count: 20 worlds promised, one sent.
    ASSERT_EQ(bytes[2], 1);
    bytes[2] = 20;

    QRNWorldStatusMessage list;
    // An entry from before the read, which must not survive next to the worlds received.
    list.AddWorld(SampleWorld("stale", 0));
    ReadFromBytes(list, bytes);
    EXPECT_TRUE(list.IsValid());
    // Running out of data between worlds only ends the list, unlike an address count above the
    // limit, which marks it malformed.
    EXPECT_FALSE(list.IsMalformed());
    ASSERT_EQ(list.GetWorldCount(), 1);
    EXPECT_STREQ(list.GetWorldName(0), "alpha");
    EXPECT_EQ(list.GetAddressCount(0), 1);
}

TEST(LoginMessageTest, DisconnectTextsAreStrings) {
    DisconnectMessage sent;
    sent.SetTexts("@Kicked", std::string(300, 'a'), "");
    const std::vector<uint8_t> bytes = WrittenBytes(sent);
    EXPECT_EQ(bytes[0], 183);
    EXPECT_EQ(bytes[1], 0x87);
    // The key fills bytes 2 to 8, so the next prefix is at 9. A length of 128 or more takes two
    // bytes, high byte first with the top bit clear: 300 is 0x012C.
    EXPECT_EQ(bytes[9], 0x01);
    EXPECT_EQ(bytes[10], 0x2C);
    EXPECT_EQ(bytes.back(), 0x80);
    DisconnectMessage back;
    ReadFromBytes(back, bytes);
    EXPECT_EQ(back.GetMessageKey(), "@Kicked");
    EXPECT_EQ(back.GetArgument1().size(), 300u);
    EXPECT_TRUE(back.GetArgument2().empty());
}

TEST(LoginMessageTest, TrafficLineCarriesTheRedactedDescription) {
    LogDeviceManager* manager = LogDeviceManager::Get();
    // Traffic is captured by registering a memory device under the log name that upstream messages
    // go to; its storage can then be read directly.
    ASSERT_TRUE(manager->CreateLogDevice("NetToServerLog", LogDeviceManager::kMemoryDeviceType,
                                         {{"storagelength", "4096"}}));
    auto* device = dynamic_cast<MemoryLogDevice*>(manager->GetLogDevice("NetToServerLog"));
    ASSERT_NE(device, nullptr);

    LoginMessage login;
    login.SetUserName("pilot");
    login.SetPassword("hunter2");
    login.LogTraffic(true, "LoginComm");

    // The cursor offset marks how much has been written, so the text is taken by length and not up
    // to a terminator.
    const std::string line(device->GetStorage(), device->GetCursorOffset());
    EXPECT_NE(line.find("Upstream Message"), std::string::npos) << line;
    EXPECT_NE(line.find("LoginComm"), std::string::npos) << line;
    EXPECT_NE(line.find("LoginMessage(1):"), std::string::npos) << line;
    EXPECT_NE(line.find("password=<redacted>"), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST(LoginMessageTest, DumpsEscapeControlCharacters) {
    DisconnectMessage message;
    // Three kinds of awkward text: a line break that could fake a second log line, printf
    // directives that must come through as plain text, and quotes that could end the quoted value
    // early.
    message.SetTexts("@Key\nFAKE LINE", "%s%n", "\"q\"");
    std::string dump;
    message.Describe(dump);
    EXPECT_EQ(dump.find('\n'), std::string::npos) << dump;
    EXPECT_NE(dump.find("messageKey=\"@Key\\x0AFAKE LINE\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("argument1=\"%s%n\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("argument2=\"\\\"q\\\"\""), std::string::npos) << dump;
}
