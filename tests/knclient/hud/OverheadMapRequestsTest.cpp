// The overhead map's requests as the loopback test peer's world server
// receives them.
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "knclient/game/KorvaneCommGameHost.h"
#include "knclient/hud/OverheadMapUI.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "testpeer/TestPeer.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

class OverheadMapRequestsTest : public hudtest::HUDFixture {
protected:
    void SetUp() override {
        map = hud->GetOverheadMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(comm.Initialize(false));
        ASSERT_TRUE(peer.Start());
        ASSERT_EQ(comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
        game->SetHost(&sessionHost);
        ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
    }
    void TearDown() override { game->SetHost(&host); }
    // Steps the peer and the session until `done` (a few seconds at most).
    bool Pump(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            clock.Advance(1);
            peer.Pump();
            comm.Update(clock.Now());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    std::vector<Bytes> PeerPackets(int opcode) const {
        std::vector<Bytes> found;
        for (const Bytes& packet : peer.GetWorldPackets()) {
            if (!packet.empty() && packet[0] == opcode) {
                found.push_back(packet);
            }
        }
        return found;
    }
    static Bytes Spawn(uint32_t kind, uint16_t value, uint32_t zone) {
        SpawnRequestMessage message;
        message.SetValue1(kind);
        message.SetValue2(value);
        message.SetValue4(zone);
        return TestPeer::Serialise(message);
    }

    OverheadMapUI* map = nullptr;
    KorvaneComm comm;
    TestPeer peer;
    KorvaneCommGameHost sessionHost{comm, &host};
};

TEST_F(OverheadMapRequestsTest, RespawnRequestsForUnavailableOptions) {
    ASSERT_FALSE(game->IsSpawnOptionAllowed(4));
    ASSERT_FALSE(game->IsSpawnOptionAllowed(9));
    // An unavailable kind asks for nothing in particular; kind 9 stays.
    map->RequestRespawn(4, 7, 4);
    map->RequestRespawn(9, 7, 4);
    ASSERT_TRUE(Pump([&] { return PeerPackets(SpawnRequestMessage::kOpcode).size() == 2; }));
    const std::vector<Bytes> sent = PeerPackets(SpawnRequestMessage::kOpcode);
    EXPECT_EQ(sent[0], Spawn(0, 0, 0));
    EXPECT_EQ(sent[1], Spawn(9, 7, 4));
}

TEST_F(OverheadMapRequestsTest, AStrikeTargetLeavesAsOneUplinkRequest) {
    (void)map->SetVisible(true);
    map->EnterOrbitalStrikeMode();
    map->UploadStrikeCoordinates();
    map->SetStrikeTarget(1500.0f, 2500.0f);
    map->UploadStrikeCoordinates();
    ASSERT_TRUE(Pump([&] { return !PeerPackets(UplinkRequest::kOpcode).empty(); }));
    const std::vector<Bytes> sent = PeerPackets(UplinkRequest::kOpcode);
    ASSERT_EQ(sent.size(), 1u);
    UplinkRequest expected(UplinkRequest::kTargetKind, 1500.0f, 2500.0f, 1);
    EXPECT_EQ(sent[0], TestPeer::Serialise(expected));
}

}  // namespace
