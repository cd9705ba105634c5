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
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "testpeer/TestPeer.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"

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

namespace {

TEST_F(OverheadMapRequestsTest, ARespawnClickOnAMarkerAsksForItsSpawn) {
    (void)map->SetVisible(true);
    map->ShowRespawnDisplay(Vector3d(100.0, 100.0, 0.0), 3, 0);
    ASSERT_NE(map->GetModeFlags() & OverheadMapUI::kModeRespawnSelect, 0u);
    // A facility's spawn point (kind 8) in the player's zone.
    map->AddRespawnMarker(0, 50.0f, 60.0f, 8, 0, 41);
    UIOverlayLayer* normal = map->GetRespawnSublayer(0, 1);
    ASSERT_NE(normal, nullptr);
    UIOverlayObject* marker = normal->GetFirstChild();
    ASSERT_NE(marker, nullptr);
    UIManager::Find()->SetLastMouseCoord(UIPoint(1, 1));
    // A click beside every marker is not taken by the respawn choice.
    (void)map->OnMessage(map->GetMapWindow(),
                         UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(1, 1)));
    const UIFloatPoint at = marker->WorldToCanvas({50.0f, 60.0f});
    UIManager::Find()->SetLastMouseCoord(
        UIPoint(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)));
    EXPECT_FALSE(map->OnMessage(map->GetMapWindow(),
                                UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(0, 0))));
    ASSERT_TRUE(Pump([&] { return !PeerPackets(SpawnRequestMessage::kOpcode).empty(); }));
    const std::vector<Bytes> sent = PeerPackets(SpawnRequestMessage::kOpcode);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Spawn(8, 41, 0));
}

}  // namespace
