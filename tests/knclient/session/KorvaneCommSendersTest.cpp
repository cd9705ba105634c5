// The world session's upstream senders: what they hand to the send path
// (read back from the upstream traffic log) and what reaches the test peer.
#include <gtest/gtest.h>

#include "PlaySessionTestSupport.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/net/NetMessageTestSupport.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/session/ServerConnection.h"
#include "testpeer/TestPeer.h"
#include "udp/UdpConnection.h"
#include "udp/UdpReliableChannel.h"

namespace {

using playtest::FakeObject;
using testpeer::Bytes;
using testpeer::TestPeer;

class KorvaneCommSendersTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetSessionSwitches::SetTrafficLog(true);
        comm.SetReceivers({.game = &game, .hud = &hud});
        ASSERT_TRUE(comm.Initialize(false));
    }
    void TearDown() override {
        NetSessionSwitches::SetTrafficLog(false);
        NetSessionSwitches::SetWeatherEffectsOff(false);
    }
    std::vector<std::string> Sent() const { return logs.UpstreamTexts(); }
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
    uint64_t ReliableSends() const {
        return comm.GetConnection()->GetConnection()->GetReliableChannel(0)->NextSequence();
    }
    // A hit with every field the caller fills left at its default.
    void SendDefaultHit(PlayObjectInterface* shooter, PlayObjectInterface* target,
                        PlayObjectInterface& projectile) {
        HitMessage message;
        comm.SendHit(shooter, target, projectile, message);
    }
    void SendDefaultSplashHit(PlayObjectInterface* target, PlayObjectInterface& projectile) {
        SplashHitMessage message;
        comm.SendSplashHit(target, projectile, message);
    }

    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    playtest::PlayGame game;
    playtest::PlayHud hud;
    TestPeer peer;
    KorvaneComm comm;
};

TEST_F(KorvaneCommSendersTest, CharacterRequestsReachThePeerAndPlayingLoadsItsMap) {
    ConnectToPeer();
    LoadMapMessage load;
    load.SetNames("sample", "");
    peer.script.afterPlayRequest = {TestPeer::Serialise(load)};
    comm.SendCharacterRequest(9);
    ASSERT_TRUE(Pump([&] { return peer.GetCharacterRequests().size() == 1; }));
    EXPECT_FALSE(game.Has("load map"));
    comm.SendCharacterRequestAction(7, true);
    ASSERT_TRUE(Pump([&] { return game.Has("load map"); }));
    ASSERT_EQ(peer.GetCharacterRequests().size(), 2u);
    EXPECT_EQ(peer.GetCharacterRequests()[0].characterId, 9u);
    EXPECT_EQ(peer.GetCharacterRequests()[0].action, 1u);
    EXPECT_EQ(peer.GetCharacterRequests()[1].characterId, 7u);
    EXPECT_EQ(peer.GetCharacterRequests()[1].action, 3u);
}

TEST_F(KorvaneCommSendersTest, HitOnAnAvatarSendsTheHintUnreliablyThenTheHitReliably) {
    ConnectToPeer();
    FakeObject shooter(0x0102, {PlayObjectInterface::kTypeAvatar});
    FakeObject avatar(0x0304, {PlayObjectInterface::kTypeAvatar});
    FakeObject projectile(0x0506);
    const uint64_t reliableBefore = ReliableSends();
    SendDefaultHit(&shooter, &avatar, projectile);
    ASSERT_TRUE(Pump([&] { return peer.GetWorldPackets().size() == 3; }));
    const std::vector<Bytes>& packets = peer.GetWorldPackets();
    EXPECT_EQ(packets[1], (Bytes{10, 0x02, 0x01, 0x04, 0x03}));
    ASSERT_FALSE(packets[2].empty());
    EXPECT_EQ(packets[2][0], HitMessage::kOpcode);
    // Only the hit went through the reliable channel.
    EXPECT_EQ(ReliableSends(), reliableBefore + 1);
    HitMessage hit;
    ReadFromBytes(hit, packets[2]);
    EXPECT_EQ(hit.GetTargetGuid(), 0x0304);
    EXPECT_EQ(hit.mProjectileGuid, 0x0506);
}

TEST_F(KorvaneCommSendersTest, SendTakesTheDeliveryOfTheClassesCatalogueRow) {
    ConnectToPeer();
    const uint64_t reliableBefore = ReliableSends();
    KeepAliveMessage keepAlive(0);
    EXPECT_TRUE(comm.Send(keepAlive));
    BeginZoningMessage zoning;
    EXPECT_TRUE(comm.Send(zoning));
    ASSERT_TRUE(Pump([&] { return peer.GetWorldPackets().size() == 3; }));
    EXPECT_EQ(peer.GetWorldPackets()[1][0], KeepAliveMessage::kOpcode);
    EXPECT_EQ(peer.GetWorldPackets()[2][0], BeginZoningMessage::kOpcode);
    // Only the zoning answer went through the reliable channel.
    EXPECT_EQ(ReliableSends(), reliableBefore + 1);
}

TEST_F(KorvaneCommSendersTest, ReloadCarriesTheWeaponThenZeroAndAllOnes) {
    ConnectToPeer();
    comm.SendReload(0xBEEF);
    ASSERT_TRUE(Pump([&] { return peer.GetWorldPackets().size() == 2; }));
    EXPECT_EQ(peer.GetWorldPackets()[1],
              (Bytes{13, 0xEF, 0xBE, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(KorvaneCommSendersTest, HitHintOnlyForAnAvatarWithAShooter) {
    FakeObject shooter(1, {PlayObjectInterface::kTypeAvatar});
    FakeObject wall(2);
    FakeObject avatar(3, {PlayObjectInterface::kTypeAvatar});
    FakeObject projectile(4);
    SendDefaultHit(&shooter, &wall, projectile);
    SendDefaultHit(nullptr, &avatar, projectile);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].rfind("HitMessage(9):", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1].rfind("HitMessage(9):", 0), 0u) << sent[1];
    EXPECT_TRUE(hud.events.empty());
}

TEST_F(KorvaneCommSendersTest, TrainingWarningForOwnEmpireTargetsOnly) {
    FakeObject shooter(1, {PlayObjectInterface::kTypeAvatar});
    shooter.training = true;
    FakeObject friendly(2, {PlayObjectInterface::kTypeAvatar});
    FakeObject enemy(3, {PlayObjectInterface::kTypeAvatar});
    enemy.empire = 2;
    FakeObject exempt(4);
    exempt.exempt = true;
    FakeObject projectile(5);
    SendDefaultHit(&shooter, &enemy, projectile);
    SendDefaultHit(&shooter, &exempt, projectile);
    SendDefaultHit(&shooter, nullptr, projectile);
    EXPECT_TRUE(hud.events.empty());
    SendDefaultHit(&shooter, &friendly, projectile);
    EXPECT_EQ(hud.events, (std::vector<std::string>{"training warning"}));
    // The hit is sent all the same.
    EXPECT_EQ(Sent().back().rfind("HitMessage(9):", 0), 0u);

    // A splash hit takes the projectile's shooter.
    projectile.shooter = &shooter;
    SendDefaultSplashHit(&friendly, projectile);
    EXPECT_EQ(hud.events.size(), 2u);
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(sent[sent.size() - 2].rfind("HitHint(10): shooterGuid=5 targetGuid=2", 0), 0u);
    EXPECT_EQ(sent.back().rfind("SplashHitMessage(98):", 0), 0u);
}

TEST_F(KorvaneCommSendersTest, AttributeSelectorPicksTheCodes) {
    comm.SendKorvaneAttribute(7, 99, 0);
    comm.SendKorvaneAttribute(7, 99, 3);
    comm.SendKorvaneAttribute(7, 99, 7);
    comm.SendKorvaneAttribute(7, 99, 1);
    comm.SendKorvaneAttribute(7, 99, 4);
    std::vector<std::string> attributes;
    for (const std::string& text : Sent()) {
        const size_t at = text.find("attribute=");
        ASSERT_NE(at, std::string::npos) << text;
        attributes.push_back(text.substr(at + 10, 2));
    }
    EXPECT_EQ(attributes,
              (std::vector<std::string>{"12", "10", "11", "13", "12", "12", "10", "13"}));
}

TEST_F(KorvaneCommSendersTest, ChatOffTheConnectionIsShownLocally) {
    comm.SendChat(4, u"hello");
    comm.SendChat(0, u"local");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(hud.events, (std::vector<std::string>{"chat 4 hello", "chat 0 local"}));
}

TEST_F(KorvaneCommSendersTest, FixedValuesOfTheSenders) {
    comm.SendGenericAction(46);
    EXPECT_TRUE(Sent().empty());
    comm.SendGenericAction17Or18(false);
    comm.SendGenericAction36Or37(true);
    VehicleStateMessage vehicle;
    vehicle.mValue1 = 6;
    comm.SendVehicleState(vehicle);
    VehicleStateMessage wrapping;
    wrapping.mValue1 = 127;
    comm.SendVehicleState(wrapping);
    comm.SendDismountVehicleCargoSimple(1, 2, 1);
    comm.SendObjectHeld(3, -1);
    comm.SendAvatarImplantWithFlag(2);
    comm.SendProximityTerminalUse(4, 5);
    comm.SendMoveItem(1, 2, 3, 4, 5);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 9u);
    EXPECT_EQ(sent[0], "GenericActionMessage(167): actionCode=18");
    EXPECT_EQ(sent[1], "GenericActionMessage(167): actionCode=36");
    EXPECT_NE(sent[2].find(" value1=7 "), std::string::npos) << sent[2];
    EXPECT_NE(sent[3].find(" value1=128 "), std::string::npos) << sent[3];
    EXPECT_EQ(sent[4], "DismountVehicleCargoMsg(65): guid1=1 guid2=2 flag1=1 flag2=1 flag3=0");
    EXPECT_EQ(sent[5], "ObjectHeldMessage(51): avatarGuid=3 heldSlot=255 queued=0");
    EXPECT_EQ(sent[6], "AvatarImplantMessage(88): objectGuid=0 action=3 implant=2 lastValue=1");
    EXPECT_EQ(sent[7], "ProximityTerminalUseMessage(195): objectGuid=4 terminalGuid=5 flag=0");
    EXPECT_EQ(sent[8], "MoveItemMessage(17): value4=4 value1=1 value2=2 value3=3 value5=5");
}

TEST_F(KorvaneCommSendersTest, VehicleValueWrapsInItsSevenBits) {
    // A given value of 127 is sent as 128, which its seven bits carry as 0.
    VehicleStateMessage message;
    message.mValue1 = 128;
    message.Write();
    KorvaneBitStream written(message.GetData(), message.GetSize());
    VehicleStateMessage back;
    back.ReadFrom(written);
    EXPECT_EQ(back.mValue1, 0u);
}

TEST_F(KorvaneCommSendersTest, KeepAliveRightAfterBeginZoningCarriesTimestampZero) {
    clock.Advance(5000);
    comm.SendKeepAlive();
    NetSessionSwitches::SetWeatherEffectsOff(true);
    comm.SendBeginZoning();
    comm.SendKeepAlive();
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].rfind("KeepAliveMessage(186): timestamp=", 0), 0u);
    EXPECT_EQ(sent[1], "BeginZoningMessage(67):");
    EXPECT_EQ(sent[2], "KeepAliveMessage(186): timestamp=0");
    EXPECT_TRUE(game.Has("weather off"));
    // The count reaches 1023 and wraps about 34.13 s after the reset.
    clock.Advance(34110);
    comm.SendKeepAlive();
    EXPECT_EQ(Sent().back(), "KeepAliveMessage(186): timestamp=1023");
    clock.Advance(30);
    comm.SendKeepAlive();
    EXPECT_EQ(Sent().back(), "KeepAliveMessage(186): timestamp=0");
}

TEST_F(KorvaneCommSendersTest, RespawnInfoAndMissionActionGoReliably) {
    ConnectToPeer();
    const uint64_t reliableBefore = ReliableSends();
    comm.SendRespawnAMSInfo(0x1234, 1, 2);
    comm.SendMissionAction("gate_open");
    ASSERT_TRUE(Pump([&] { return peer.GetWorldPackets().size() == 3; }));
    EXPECT_GT(ReliableSends(), reliableBefore);  // both may share one batched packet
    // No entries: the count field carries the count plus 64 (flag bit, then 66).
    EXPECT_EQ(peer.GetWorldPackets()[1], (Bytes{210, 0x34, 0x12, 0xC2}));
    const std::vector<std::string> sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_NE(sent.back().find("MissionActionMessage(228): kind=1 name=\"gate_open\""),
              std::string::npos)
        << sent.back();
}

}  // namespace
