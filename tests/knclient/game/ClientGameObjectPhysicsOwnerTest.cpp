// The client object in the object physics' owner role: what the physics
// reads of it, and the session's answers for the player and his
// surroundings.
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knobjects/shared/registry/GameObject.h"

using clientobjtest::ClientObjectFixture;

namespace {

class ClientGameObjectPhysicsOwnerTest : public ClientObjectFixture {};

TEST_F(ClientGameObjectPhysicsOwnerTest, AClientObjectIsItsOwnPhysicsOwner) {
    GameObject* crate = Make("crate", 10, {3, 4, 5});
    ClientGameObject* client = Client(crate);
    ASSERT_NE(client, nullptr);
    PhysicsOwner* owner = client;
    // A fixed model keeps its owner as an opaque address: the same one.
    EXPECT_EQ(static_cast<void*>(owner), static_cast<void*>(client));
    EXPECT_EQ(owner->GetPhysicsOwnerKind(), PhysicsOwner::Kind::kObject);
    Vector3d at;
    ASSERT_TRUE(owner->GetSharedPosition(at));
    EXPECT_FLOAT_EQ(at.y, 4.0f);
    EXPECT_EQ(owner->GetRootOwner(), owner) << "no container: its own root";
    EXPECT_EQ(owner->GetContainerOwner(), nullptr);
    EXPECT_EQ(owner->GetOwnPhysics(), nullptr);
    EXPECT_FALSE(owner->IsSettling());
    client->SetFlag(ClientObjectFlags::kSettling, true);
    EXPECT_TRUE(owner->IsSettling());
    EXPECT_TRUE(owner->TestClientFlag(ClientObjectFlags::kSettling));
    EXPECT_FALSE(owner->IsExpired());
    EXPECT_FLOAT_EQ(owner->GetPropertiesRadius(), crate->GetProperties()->radius);
}

TEST_F(ClientGameObjectPhysicsOwnerTest, TheSessionNamesThePlayersClientObject) {
    EXPECT_EQ(game->GetPhysicsPlayer(), nullptr) << "no player yet";
    GameObject* player = Make("crate", 11, {0, 0, 0});
    game->SetPlayerObject(player, 0, 0);
    EXPECT_EQ(game->GetPhysicsPlayer(), static_cast<PhysicsOwner*>(Client(player)));
}

}  // namespace
