// The respawn menu's OK button as the loopback test peer's world server
// receives it.
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "knclient/game/links/KorvaneCommGameHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/HUDRespawnMenu.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "support/WorldLink.h"
#include "testpeer/TestPeer.h"
#include "ui/widgets/UIButton.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

// Presses the respawn menu's OK button across a loopback connection and counts the release
// requests the peer has received. SetUp must connect the game to the link before a press can reach
// the peer. Tests then pump until the running count reaches the expected number, because a packet
// arrives only after some steps.
class HUDRespawnReleaseTest : public hudtest::HUDFixture {
protected:
    void SetUp() override {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        menu = hud->GetWindowAs<HUDRespawnMenu>(HUDRole::kRespawnMenu);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(world.Connect(*game));
    }
    // The link is a member of this class and is destroyed before the base fixture, so the game
    // must be handed back the fixture's host first.
    void TearDown() override { game->SetHost(&host); }
    bool Pump(const std::function<bool()>& done) { return world.Pump(done); }
    size_t Releases() const {
        size_t count = 0;
        for (const Bytes& packet : peer.GetWorldPackets()) {
            count += !packet.empty() && packet[0] == ReleaseAvatarRequestMessage::kOpcode ? 1 : 0;
        }
        return count;
    }

    HUDRespawnMenu* menu = nullptr;
    peertest::WorldLink world{&host, clock};
    KorvaneComm& comm = world.comm;
    TestPeer& peer = world.peer;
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
    // An absent packet cannot be waited for, so 50 steps give an unwanted third request time to
    // arrive.
    for (int i = 0; i < 50; ++i) {
        world.Step();
    }
    EXPECT_EQ(Releases(), 2u);
}

}  // namespace
