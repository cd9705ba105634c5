// The built-in world's answers to a client's chat (spoken lines come back
// under the speaker's name, the quit command ends the session), and the
// listener that hears each message the world session hands its connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlaySessionTestSupport.h"
#include "core/text/TextConversion.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessageCatalogue.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "testpeer/PeerChat.h"
#include "testpeer/TestPeer.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

Bytes ChatBytes(uint32_t type, const std::u16string& text, const std::u16string& name = u"") {
    ChatMsg line;
    line.mChatType = type;
    line.mName = name;
    line.SetWideText(text);
    return TestPeer::Serialise(line);
}

void Read(const Bytes& bytes, ChatMsg& line) {
    KorvaneBitStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    line.ReadFrom(stream);
}

TEST(PeerChatTest, SpokenLinesComeBackUnderTheSpeakersNameAndCommandsGetNoAnswer) {
    struct Case {
        uint32_t type;
        std::u16string recipient;
        // 0: no answer.
        uint32_t echoType;
        std::u16string echoName;
    };
    const Case cases[] = {
        {26, u"", 26, u"Vessa"},     // open
        {30, u"", 30, u"Vessa"},     // squad
        {3, u"", 3, u"Vessa"},       // broadcast
        {4, u"", 4, u"Vessa"},       // command
        {32, u"Tarn", 44, u"Tarn"},  // a tell: the sender's tell echo, to whom
        {40, u"Tarn", 43, u"Tarn"},  // a game master's tell
        {48, u"", 0, u""},           // recall: a command the server acts on
        {0, u"", 0, u""},            // no chat type
    };
    for (const Case& c : cases) {
        const testpeer::ChatAnswer answer = testpeer::AnswerChat(
            ChatBytes(c.type, u"Hello Tarn, all quiet?", c.recipient), "Vessa");
        EXPECT_FALSE(answer.leave) << c.type;
        EXPECT_FALSE(answer.malformed) << c.type;
        if (c.echoType == 0) {
            EXPECT_TRUE(answer.packets.empty()) << c.type;
            continue;
        }
        ASSERT_EQ(answer.packets.size(), 1u) << c.type;
        ChatMsg echo;
        Read(answer.packets[0], echo);
        EXPECT_EQ(echo.mChatType, c.echoType);
        EXPECT_EQ(echo.mName, c.echoName) << c.type;
        EXPECT_EQ(echo.GetWideText(), u"Hello Tarn, all quiet?") << c.type;
    }
}

TEST(PeerChatTest, TheQuitCommandLeavesAndBrokenRequestsAreNamed) {
    const testpeer::ChatAnswer quit = testpeer::AnswerChat(ChatBytes(61, u""), "Vessa");
    EXPECT_TRUE(quit.leave);
    EXPECT_TRUE(quit.packets.empty());
    Bytes cut = ChatBytes(26, u"a line cut short");
    cut.resize(3);
    for (const Bytes& broken : {cut, Bytes{}, Bytes{KeepAliveMessage::kOpcode}}) {
        const testpeer::ChatAnswer answer = testpeer::AnswerChat(broken, "Vessa");
        EXPECT_TRUE(answer.malformed);
        EXPECT_FALSE(answer.leave);
        EXPECT_TRUE(answer.packets.empty());
    }
}

// Each message the connection took, by its class name.
struct SentNames : SentMessageListener {
    void OnMessageSent(const NetMessage& message) override {
        const NetMessageClass* entry = NetMessageCatalogue::Find(message.GetClassOpcode());
        names.push_back(entry != nullptr ? entry->name : "?");
    }
    std::vector<std::string> names;
};

// A world session on loopback with the peer's world side.
class PeerChatSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        SessionReceivers receivers{.game = &game, .hud = &hud};
        receivers.social.chat = &hud;
        comm.SetReceivers(receivers);
        comm.SetSentListener(&sent);
        ASSERT_TRUE(comm.Initialize(false));
        peer.script.answerChat = true;
        peer.script.speakerName = "Vessa";
    }
    void TearDown() override { comm.SetSentListener(nullptr); }
    void ConnectToPeer() {
        ASSERT_TRUE(peer.Start());
        ASSERT_EQ(comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
        ASSERT_TRUE(Pump([&] { return comm.IsConnected() && peer.GetWorldPackets().size() == 1; }));
    }
    bool Pump(const std::function<bool()>& done) {
        return sessiontest::PumpUntil(
            [&] {
                clock.Advance(1);
                peer.Pump();
                comm.Update(clock.Now());
            },
            done);
    }
    void Say(uint32_t type, const std::u16string& text) {
        ChatMsg line;
        line.mChatType = type;
        line.SetWideText(text);
        ASSERT_TRUE(comm.SendMessage(line));
    }

    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    playtest::PlayGame game;
    playtest::PlayHud hud;
    SentNames sent;
    TestPeer peer;
    KorvaneComm comm;
};

TEST_F(PeerChatSessionTest, TheListenerHearsOnlyWhatTheConnectionTook) {
    KeepAliveMessage early;
    // Not connected yet: nothing goes, nothing is heard.
    EXPECT_FALSE(comm.SendMessage(early));
    EXPECT_TRUE(sent.names.empty());
    ConnectToPeer();
    KeepAliveMessage keepAlive;
    ASSERT_TRUE(comm.SendMessage(keepAlive));
    ASSERT_GE(sent.names.size(), 2u);
    EXPECT_EQ(sent.names.front(), "ConnectToWorldRequestMessage");
    EXPECT_EQ(sent.names.back(), "KeepAliveMessage");
}

TEST_F(PeerChatSessionTest, ThePlayersLineComesBackAndHisQuitEndsTheSessionAsExpected) {
    ConnectToPeer();
    Say(26, u"Hello Tarn");
    ASSERT_TRUE(Pump([&] { return !hud.events.empty(); }));
    EXPECT_EQ(hud.events, (std::vector<std::string>{"chat 26 Hello Tarn"}));
    EXPECT_EQ(sent.names.back(), "ChatMsg");
    EXPECT_FALSE(game.Has("world disconnected expected"));
    Say(61, u"");
    ASSERT_TRUE(Pump([&] { return game.Has("world disconnected expected"); }));
    EXPECT_FALSE(comm.IsConnected());
    EXPECT_FALSE(game.Has("world disconnected unexpected"));
}

}  // namespace
