// The hacking and trade messages that the world session handles itself, fed
// through the receive dispatcher.
#include <gtest/gtest.h>

#include "PlaySessionTestSupport.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/TradeMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/NetSessionSwitches.h"
#include "testpeer/TestPeer.h"

namespace {

using playtest::FakeObject;
using testpeer::TestPeer;

class KorvaneCommHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetSessionSwitches::SetTrafficLog(true);
        comm.SetReceivers({.game = &game, .hud = &hud});
        ASSERT_TRUE(comm.Initialize(false));
        game.Add(local);
        game.Add(other);
        game.Add(terminal);
        game.localPlayer = &local;
        local.name = "me";
        other.name = "them";
    }
    void TearDown() override { NetSessionSwitches::SetTrafficLog(false); }
    void Receive(NetMessage& message) {
        const testpeer::Bytes bytes = TestPeer::Serialise(message);
        comm.OnReceive(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    void Hack(uint32_t action, uint16_t hacker, uint16_t target, uint32_t progress = 0) {
        HackMessage message;
        message.mAction = action;
        message.mHackerGuid = hacker;
        message.mTargetGuid = target;
        message.mProgress = progress;
        message.mResultValue = 2;
        message.mValue1 = 11;
        message.mValue2 = 22;
        Receive(message);
    }
    void Trade(uint32_t type, uint16_t guid1 = 0, uint16_t guid2 = 0, uint16_t guid3 = 0) {
        TradeMessage message(type);
        message.mGuid1 = guid1;
        message.mGuid2 = guid2;
        message.mGuid3 = guid3;
        Receive(message);
    }
    // The replies handed to the send path.
    std::vector<std::string> Replies() const { return logs.UpstreamTexts(); }

    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    playtest::PlayGame game;
    playtest::PlayHud hud;
    FakeObject local{10, {PlayObjectInterface::kTypeAvatar}};
    FakeObject other{20, {PlayObjectInterface::kTypeAvatar}};
    FakeObject terminal{30};
    KorvaneComm comm;
};

TEST_F(KorvaneCommHandlersTest, HackProgressShowsOnTheBarOfTheTool) {
    FakeObject tool(40);
    tool.ready = true;
    local.held = &tool;
    local.busy = true;
    Hack(HackMessage::kProgress, 10, 30, 40);
    EXPECT_EQ(hud.events, (std::vector<std::string>{"label", "progress 1 42"}));

    hud.events.clear();
    tool.kinds.insert(PlayObjectInterface::kTypeSpecialHackTool);
    Hack(HackMessage::kProgress, 10, 30, 40);
    EXPECT_EQ(hud.events, (std::vector<std::string>{"label", "progress 14 42"}));

    // Without a ready tool the bar is hidden and shows nothing.
    hud.events.clear();
    tool.ready = false;
    Hack(HackMessage::kProgress, 10, 30, 40);
    EXPECT_EQ(hud.events, (std::vector<std::string>{"label", "bar off 0"}));
}

TEST_F(KorvaneCommHandlersTest, UnknownHackerHidesTheBarAndEndsNothing) {
    for (uint32_t action : {HackMessage::kEnded, HackMessage::kEndedOther, HackMessage::kProgress,
                            HackMessage::kStarted}) {
        hud.events.clear();
        Hack(action, 99, 30, 5);
        EXPECT_EQ(hud.events, (std::vector<std::string>{"bar off 0"})) << action;
    }
    EXPECT_TRUE(local.events.empty());
    EXPECT_TRUE(terminal.events.empty());
}

TEST_F(KorvaneCommHandlersTest, HackStartEndAndResult) {
    // The start only counts for the local player with its request bit set.
    Hack(HackMessage::kStarted, 10, 30);
    EXPECT_TRUE(local.events.empty());
    local.hackRequest = true;
    Hack(HackMessage::kStarted, 20, 30);
    EXPECT_TRUE(other.events.empty());
    Hack(HackMessage::kStarted, 10, 30);
    EXPECT_EQ(local.events, (std::vector<std::string>{"hacking state 30 30"}));

    hud.events.clear();
    Hack(HackMessage::kEnded, 10, 30);
    Hack(HackMessage::kEndedOther, 20, 30);
    EXPECT_EQ(local.events.back(), "cancel action");
    EXPECT_EQ(other.events, (std::vector<std::string>{"remove state 8"}));
    EXPECT_EQ(hud.events, (std::vector<std::string>{"label", "bar off 0", "bar off 1", "label",
                                                    "bar off 0", "bar off 1"}));

    Hack(HackMessage::kHacked, 20, 30);
    Hack(HackMessage::kHacked, 99, 30);
    Hack(HackMessage::kCleared, 20, 30);
    EXPECT_EQ(terminal.events, (std::vector<std::string>{"hacked 2 20 11 0 22",
                                                         "hacked 2 0 11 0 22", "remove state 9"}));
}

TEST_F(KorvaneCommHandlersTest, TradeRequestWhileTradingIsAnsweredBusy) {
    hud.tradeOpen = true;
    Trade(TradeMessage::kRequest, 5, 20, 10);
    EXPECT_EQ(Replies(), (std::vector<std::string>{"TradeMessage(121): tradeType=9 state=1"}));
    EXPECT_TRUE(game.events.empty());
    EXPECT_TRUE(hud.view.events.empty());
}

TEST_F(KorvaneCommHandlersTest, TradeRequestFromAnIgnoredAvatarIsRefused) {
    game.ignored.insert("them");
    Trade(TradeMessage::kRequest, 5, 20, 10);
    EXPECT_EQ(
        Replies(),
        (std::vector<std::string>{"TradeMessage(121): tradeType=3 guid1=0 guid2=10 guid3=20"}));
    EXPECT_FALSE(hud.tradeOpen);
    // Unknown requesters and refusals by the game are refused the same way.
    game.ignored.clear();
    Trade(TradeMessage::kRequest, 5, 77, 10);
    game.canTrade = false;
    Trade(TradeMessage::kRequest, 5, 20, 10);
    const std::vector<std::string> replies = Replies();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[1], "TradeMessage(121): tradeType=3 guid1=0 guid2=10 guid3=77");
    EXPECT_EQ(replies[2], "TradeMessage(121): tradeType=3 guid1=0 guid2=10 guid3=20");
    EXPECT_FALSE(hud.tradeOpen);
}

TEST_F(KorvaneCommHandlersTest, AcceptableTradeOpensThePromptAndSendsNothing) {
    Trade(TradeMessage::kRequest, 5, 20, 10);
    EXPECT_EQ(hud.events, (std::vector<std::string>{"open trade 20"}));
    EXPECT_EQ(hud.view.events, (std::vector<std::string>{"trade object 5", "refresh"}));
    // The player answers in the window; the session accepts nothing unasked.
    EXPECT_TRUE(Replies().empty());
    // Later trade messages go to the open view.
    Trade(5, 0, 20);
    EXPECT_EQ(hud.view.events.back(), "trade message 5");
    EXPECT_TRUE(Replies().empty());
}

TEST_F(KorvaneCommHandlersTest, TradeThatFindsNoWindowIsRefused) {
    hud.opensTrade = false;
    Trade(TradeMessage::kRequest, 5, 20, 10);
    EXPECT_EQ(hud.events, (std::vector<std::string>{"open trade 20"}));
    EXPECT_EQ(
        Replies(),
        (std::vector<std::string>{"TradeMessage(121): tradeType=3 guid1=0 guid2=10 guid3=20"}));
}

TEST_F(KorvaneCommHandlersTest, TradeMessageWithoutAnOpenTradeIsAnsweredNoTrade) {
    Trade(5, 0, 20);
    EXPECT_EQ(Replies(), (std::vector<std::string>{"TradeMessage(121): tradeType=9 state=3"}));
}

}  // namespace

namespace {

// A chat line from the server reaches the same HUD chat display that local
// chat lines use.
TEST_F(KorvaneCommHandlersTest, IncomingChatReachesTheHudChatDisplay) {
    ChatMsg chat;
    chat.mChatType = 4;
    chat.SetWideText(u"hello");
    ChatMsg wide;
    wide.mChatType = ChatMsg::kTypeWithThirdText;
    wide.SetWideText(u"over there");
    testpeer::Bytes packet = TestPeer::Serialise(chat);
    const testpeer::Bytes second = TestPeer::Serialise(wide);
    packet.insert(packet.end(), second.begin(), second.end());
    comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    comm.SendChat(0, u"local");
    EXPECT_EQ(hud.events,
              (std::vector<std::string>{"chat 4 hello", "chat 41 over there", "chat 0 local"}));
}

}  // namespace
