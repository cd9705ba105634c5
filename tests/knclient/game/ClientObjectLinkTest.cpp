// The client-object link answers the session's seam from the client halves.
#include "knclient/game/objects/ClientObjectLink.h"

#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knobjects/shared/registry/GameObject.h"

using clientobjtest::ClientObjectFixture;

namespace {

// Puts a real ClientObjectLink into the session in place of the base fixture's own answers, so
// that calls made by the session reach the client halves.
class ClientObjectLinkTest : public ClientObjectFixture {
protected:
    ClientObjectLinkTest() : ClientObjectFixture({gametest::AvatarRecord()}) {
        game->SetClientObjects(&link);
    }
    // The link is a member of this class and is destroyed before the base fixture and its session.
    // The session must get the base's object back first, or it would keep a pointer to a dead
    // link.
    ~ClientObjectLinkTest() override { game->SetClientObjects(&clientObjects); }

    ClientObjectLink link;
};

TEST_F(ClientObjectLinkTest, TheSessionsDeathOfThePlayerReachesItsClientHalf) {
    GameObject* avatar = Make("avatar", 80);
    ASSERT_NE(avatar, nullptr);
    game->SetPlayerObject(avatar, 0, 0);
    ClientGameObject* client = Client(avatar);
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->TestFlag(ClientObjectFlags::kPlayerObject));
    EXPECT_EQ(link.GetOpacity(*avatar), 255);
    // The message goes through the session's receiver, and the test never touches the client half
    // itself. Alpha and the link's opacity both fall to 0.
    game->Receiver().OnReceive(GenericActionMessage(31));
    EXPECT_EQ(client->GetAlpha(), 0u);
    EXPECT_EQ(link.GetOpacity(*avatar), 0);
}

TEST_F(ClientObjectLinkTest, TheLinkHandsAttributesBusyTimeAndVisibilityOn) {
    GameObject* crate = Make("crate", 81);
    ClientGameObject* client = Client(crate);
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(link.HasClientObject(*crate));
    // The return value tells whether the client half took the attribute: 54 is known and sets the
    // burning flag, 12 is not.
    EXPECT_TRUE(link.ObjectOf(*crate).ApplyAttribute(54, 1));
    EXPECT_TRUE(client->TestFlag(ClientObjectFlags::kBurning));
    EXPECT_FALSE(link.ObjectOf(*crate).ApplyAttribute(12, 1));
    link.ObjectOf(*crate).SetBusyTime(3.0f);
    EXPECT_FLOAT_EQ(client->GetBusyTime(), 3.0f);
    link.ObjectOf(*crate).MarkHidden();
    EXPECT_FALSE(client->TestFlag(ClientObjectFlags::kVisible));
    link.ObjectOf(*crate).MarkVisible();
    EXPECT_TRUE(client->TestFlag(ClientObjectFlags::kVisible));
    // The link takes masks, while the client object's own TestFlag takes bit numbers, hence the
    // shift.
    link.ObjectOf(*crate).SetClientFlags(1u << ClientObjectFlags::kGameFlag15, true);
    EXPECT_TRUE(link.ObjectOf(*crate).TestClientFlags(1u << ClientObjectFlags::kGameFlag15));
    EXPECT_TRUE(link.ObjectOf(*crate).RemoveFromSpatialWorld());
    // The first call already took the object out, so the second has nothing to remove and says so.
    EXPECT_FALSE(link.ObjectOf(*crate).RemoveFromSpatialWorld());
}

TEST_F(ClientObjectLinkTest, AnObjectWithoutAClientHalfKeepsTheSeamsDefaults) {
    objects.AddType("loose", 0);
    // Made straight from the registry and not by the manager, so the object never gets a client
    // half.
    GameObject* loose = objects.Create("loose", 90);
    ASSERT_NE(loose, nullptr);
    ASSERT_EQ(ClientGameObject::Of(loose), nullptr);
    EXPECT_FALSE(link.HasClientObject(*loose));
    EXPECT_EQ(link.GetOpacity(*loose), 255);
    EXPECT_FALSE(link.ObjectOf(*loose).ApplyAttribute(0, 0));
    EXPECT_FALSE(link.ObjectOf(*loose).HandleAction(56));
    Vector3d eye;
    std::array<int32_t, 3> angles{};
    EXPECT_FALSE(link.GetEyePose(*loose, eye, angles));
    // Without a client half there is nothing to run the death, and the shared object must be left
    // undestroyed.
    link.ObjectOf(*loose).StartDeath();
    EXPECT_FALSE(loose->IsDestroyed());
}

}  // namespace
