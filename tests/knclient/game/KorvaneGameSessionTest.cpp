// The hub as the world session's game receiver, over the loopback test peer.
#include "knclient/game/KorvaneCommGameHost.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "knobjects/shared/registry/GameObject.h"
#include "testpeer/TestPeer.h"

using gametest::GameFixture;
using testpeer::Bytes;
using testpeer::TestPeer;

namespace {

class KorvaneGameSessionTest : public GameFixture {
protected:
    void SetUp() override {
        SessionReceivers receivers;
        receivers.game = game.get();
        receivers.objects = &objects;
        comm.SetReceivers(receivers);
        ASSERT_TRUE(comm.Initialize(false));
        ASSERT_TRUE(peer.Start());
        ASSERT_EQ(comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
        game->SetHost(&sessionHost);
    }
    void TearDown() override { game->SetHost(&host); }
    void Arrive(const Bytes& packet) {
        comm.GetConnection()->OnPacket(packet.data(), static_cast<uint32_t>(packet.size()));
    }

    KorvaneComm comm;
    TestPeer peer;
    KorvaneCommGameHost sessionHost{comm, &host};
};

TEST_F(KorvaneGameSessionTest, MessagesAfterTheMapRequestWaitForTheLoadedMap) {
    LoadMapMessage load;
    load.SetNames("testmap", "");
    SetCurrentAvatarMessage avatar;
    avatar.mObjectGuid = 5;
    Bytes packet = TestPeer::Serialise(load);
    Bytes rest = TestPeer::Serialise(avatar);
    packet.insert(packet.end(), rest.begin(), rest.end());
    Arrive(packet);
    ASSERT_NE(game->GetLoadMapRequest(), nullptr);
    EXPECT_EQ(comm.GetConnection()->GetHeldCount(), 1u);
    // The map request forgot the old world; the avatar's object comes with the new.
    GameObject* object = objects.Create("crate", 5);
    ASSERT_NE(object, nullptr);
    game->Update(0.01f);
    game->Update(0.01f);
    game->Update(0.01f);
    EXPECT_EQ(game->GetPlayerObject(), nullptr);
    host.mapLoaded = true;
    game->Update(0.01f);
    EXPECT_EQ(comm.GetConnection()->GetHeldCount(), 0u);
    EXPECT_EQ(game->GetPlayerObject(), object);
}

TEST_F(KorvaneGameSessionTest, RefusedMapNameKeepsDeliveryOn) {
    LoadMapMessage load;
    load.SetNames("../evil", "");
    Arrive(TestPeer::Serialise(load));
    EXPECT_EQ(game->GetLoadMapRequest(), nullptr);
    EXPECT_TRUE(comm.GetConnection()->IsDelivering());
}

}  // namespace
