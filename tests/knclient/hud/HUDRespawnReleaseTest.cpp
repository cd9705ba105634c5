// The respawn menu's OK button as the loopback test peer's world server
// receives it.
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "knclient/game/KorvaneCommGameHost.h"
#include "knclient/hud/HUDRespawnMenu.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "testpeer/TestPeer.h"
#include "ui/widgets/UIButton.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

class HUDRespawnReleaseTest : public hudtest::HUDFixture {
protected:
    void SetUp() override {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        menu = hud->GetWindowAs<HUDRespawnMenu>(HUDRole::kRespawnMenu);
        ASSERT_NE(menu, nullptr);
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
    size_t Releases() const {
        size_t count = 0;
        for (const Bytes& packet : peer.GetWorldPackets()) {
            count += !packet.empty() && packet[0] == ReleaseAvatarRequestMessage::kOpcode ? 1 : 0;
        }
        return count;
    }

    HUDRespawnMenu* menu = nullptr;
    KorvaneComm comm;
    TestPeer peer;
    KorvaneCommGameHost sessionHost{comm, &host};
};

TEST_F(HUDRespawnReleaseTest, OkAsksTheWorldServerToReleaseTheAvatarEachTimeItIsPressed) {
    MakePlayer(7);
    hud->ShowRespawnMenu(10000, 5000);
    menu->OnButtonPressed(menu->GetOkButton());
    ASSERT_TRUE(Pump([&] { return Releases() == 1; }));
    EXPECT_EQ(menu->GetRemainingTime(), 0);
    menu->OnButtonPressed(menu->GetOkButton());
    ASSERT_TRUE(Pump([&] { return Releases() == 2; }));
    // Without a player object nothing is sent.
    game->SetPlayerObject(nullptr, 0, 0);
    menu->OnButtonPressed(menu->GetOkButton());
    for (int i = 0; i < 50; ++i) {
        clock.Advance(1);
        peer.Pump();
        comm.Update(clock.Now());
    }
    EXPECT_EQ(Releases(), 2u);
}

}  // namespace
