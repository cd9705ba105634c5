// The soldier's small services: his cloak's opacity, his collision box, the
// questions other parts ask about his bits, his record, his suit and what he
// carries, his outfit decal and the dismount notice's seat bits.
#include <gtest/gtest.h>

#include <string>

#include "AvatarTestSupport.h"
#include "game_engine/Engine3d.h"
#include "game_engine/materials/MaterialFactory.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/objects/CloakHandler.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {

using avatartest::AvatarFixture;

class AvatarServicesTest : public AvatarFixture {
protected:
    AvatarServicesTest()
        : AvatarFixture({{"hud_nameplate", "plate_ribbed"}}, {{"blackops_compatible", "false"}},
                        {{"beacon_ball",
                          {{"type", "ball"},
                           {"carrier_effect", "beacon_glow"},
                           {"vehicle_carrier_effect", "beacon_hull_glow"},
                           {"first_person_effect", "beacon_hands_glow"}}},
                         {"zone_ball", {{"type", "ball"}, {"radius", "0.5"}}}}) {}
};

TEST_F(AvatarServicesTest, TheCloakOpacityIsTheHandlersFadeOnA255Scale) {
    ClientAvatar* soldier = MakeSoldier(1500);
    ASSERT_NE(soldier, nullptr);
    CloakHandler* cloak = soldier->Condition().GetCloakHandler();
    ASSERT_NE(cloak, nullptr);
    cloak->SetEnabled(true);
    soldier->GetGameObject()->AssignFlag(GameObject::kFlagCloaked, true);
    // The record fades him out over a second; half-way rounds up.
    const struct {
        float step;
        uint32_t opacity;
    } rows[] = {{0.0f, 255}, {0.25f, 191}, {0.25f, 128}, {0.25f, 64}, {0.25f, 0}};
    for (const auto& row : rows) {
        if (row.step > 0.0f) {
            cloak->Update(row.step);
        }
        EXPECT_EQ(soldier->GetCloakOpacity(), row.opacity) << cloak->GetOpacity();
    }
}

TEST_F(AvatarServicesTest, TheCollisionBoxIsTheSoldiersOwnWhateverHisRadius) {
    ClientAvatar* soldier = MakeSoldier(1501);
    ASSERT_NE(soldier, nullptr);
    Vector3d boxMin, boxMax;
    float a = -1.0f, b = -1.0f, c = -1.0f, d = -1.0f;
    const ClientGameObject& asObject = *soldier;
    asObject.GetBounds(boxMin, boxMax, a, b, c, d);
    EXPECT_FLOAT_EQ(boxMin.x, -0.9f);
    EXPECT_FLOAT_EQ(boxMin.y, -0.9f);
    EXPECT_FLOAT_EQ(boxMin.z, -2.0f);
    EXPECT_FLOAT_EQ(boxMax.x, 0.9f);
    EXPECT_FLOAT_EQ(boxMax.y, 0.9f);
    EXPECT_FLOAT_EQ(boxMax.z, 2.0f);
    EXPECT_FLOAT_EQ(a, 0.2f);
    EXPECT_FLOAT_EQ(b, 0.1f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    EXPECT_FLOAT_EQ(d, 0.0f);
}

// The physics zone of a soldier gathers round his collision box, that of
// any other object round the box of its radius.
TEST_F(AvatarServicesTest, ThePhysicsZoneGathersRoundTheObjectsCollisionBox) {
    ClientAvatar* soldier = MakeSoldier(1502);
    GameObject* ball = Make("zone_ball", 1503);
    ASSERT_TRUE(soldier != nullptr && ball != nullptr);
    ClientGameObject* ballClient = Client(ball);
    ASSERT_NE(ballClient, nullptr);
    const struct {
        const char* what;
        ClientGameObject* object;
        Vector3d low, high;
        float margin, value;
    } rows[] = {
        {"soldier", soldier, {-0.9f, -0.9f, -2.0f}, {0.9f, 0.9f, 2.0f}, 0.2f, 0.1f},
        {"ball", ballClient, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0.5f, 0.5f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        PhysicsOwner::ZoneRegion region;
        row.object->GetCollisionZoneRegion(region);
        EXPECT_FLOAT_EQ(region.low.x, row.low.x);
        EXPECT_FLOAT_EQ(region.low.y, row.low.y);
        EXPECT_FLOAT_EQ(region.low.z, row.low.z);
        EXPECT_FLOAT_EQ(region.high.x, row.high.x);
        EXPECT_FLOAT_EQ(region.high.y, row.high.y);
        EXPECT_FLOAT_EQ(region.high.z, row.high.z);
        EXPECT_FLOAT_EQ(region.margin, row.margin);
        EXPECT_FLOAT_EQ(region.value, row.value);
        EXPECT_FALSE(region.full);
        EXPECT_EQ(region.mode, 0);
    }
}

// A Black Ops soldier counts only in a suit the Black Ops may wear (the
// heavy suit of these records may not).
TEST_F(AvatarServicesTest, PrivilegedArmourNeedsBothTheFlagAndACompatibleSuit) {
    const struct {
        int32_t exosuit;
        bool privileged;
        bool flagged;
    } rows[] = {{0, true, true}, {0, false, false}, {2, true, false}, {2, false, false}};
    uint16_t guid = 1510;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.exosuit * 10 + (row.privileged ? 1 : 0));
        ClientAvatar* soldier = MakeSoldier(guid++, Vector3d(), row.exosuit);
        ASSERT_NE(soldier, nullptr);
        ASSERT_NE(soldier->Condition().GetArmorRecord(), nullptr);
        soldier->GetGameObject()->AssignFlag(GameObject::kFlagPrivileged, row.privileged);
        EXPECT_EQ(soldier->Condition().IsPrivilegedArmorFlagged(), row.flagged);
    }
}

TEST_F(AvatarServicesTest, RecordKeysBitsAndTheCarriedItemAnswerAsTheyStand) {
    ClientAvatar* soldier = MakeSoldier(1520);
    ASSERT_NE(soldier, nullptr);
    // The record's text of a key it keeps as given; none for a key it was
    // never given.
    std::string text;
    EXPECT_TRUE(soldier->Condition().FindPropertiesEntry(InternName("hud_nameplate"), text));
    EXPECT_EQ(text, "plate_ribbed");
    text = "kept";
    EXPECT_FALSE(soldier->Condition().FindPropertiesEntry(InternName("no_such_key"), text));
    EXPECT_EQ(text, "kept");

    EXPECT_TRUE(soldier->Condition().IsChargeSettled());
    soldier->GetStateBits().Set(ClientAvatar::kBitChargeSettling);
    EXPECT_FALSE(soldier->Condition().IsChargeSettled());

    // The carried ball's first-person effect, not its carrier's or hull's.
    EXPECT_TRUE(soldier->Condition().GetCarriedItemFirstPersonName().IsNull());
    GameObject* ball = Make("beacon_ball", 1521);
    ASSERT_NE(ball, nullptr);
    soldier->GetAvatar()->AddChild(ball, Avatar::kBallSlot);
    ASSERT_EQ(soldier->GetAvatar()->GetCarriedBall(), ball);
    EXPECT_STREQ(soldier->Condition().GetCarriedItemFirstPersonName().c_str(), "beacon_hands_glow");
}

// The decal number's material: the empire's own when it exists, else the
// plain one, else none; the soldier follows each change of the number.
TEST_F(AvatarServicesTest, TheDecalNumberChoosesTheOutfitDecalMaterial) {
    engine3d::MaterialFactory& materials = Engine().GetMaterialFactory();
    for (const char* name : {"oi_decal05_OL", "oi_decal05", "oi_decal06"}) {
        (void)materials.LocateMaterial(InternName(name));
        ASSERT_TRUE(materials.MaterialExists(InternName(name))) << name;
    }
    ClientAvatar* soldier = MakeSoldier(1530);
    ASSERT_NE(soldier, nullptr);
    Avatar& avatar = *soldier->GetAvatar();
    avatar.SetEmpire(1);
    const struct {
        int32_t empire;
        int32_t decal;
        const char* material;  // null: no decal
    } rows[] = {{1, 5, "oi_decal05_OL"},
                {2, 5, "oi_decal05"},
                {1, 6, "oi_decal06"},
                {1, 7, nullptr},
                {1, 0, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.empire * 100 + row.decal);
        avatar.SetEmpire(row.empire);
        // A number that does not change sends no notice: pass through 0.
        avatar.SetAttribute42(row.decal == 0 ? 9 : 0);
        avatar.SetAttribute42(row.decal);
        if (row.material == nullptr) {
            EXPECT_TRUE(soldier->Looks().GetDecalMaterial().IsNull());
        } else {
            EXPECT_STREQ(soldier->Looks().GetDecalMaterial().c_str(), row.material);
        }
    }
}

// The server's dismount notice reaches the player's soldier through the
// session: a cargo dismount he wanted or sent is over.
TEST_F(AvatarServicesTest, TheDismountNoticeClearsTheCargoDismountBits) {
    ClientObjectLink link;
    game->SetClientObjects(&link);
    ClientAvatar* soldier = MakeSoldier(1540);
    ASSERT_NE(soldier, nullptr);
    game->SetPlayerObject(soldier->GetGameObject(), 0, 0);
    soldier->GetStateBits().Set(ClientAvatar::kBitCargoDismountWanted);
    soldier->GetStateBits().Set(ClientAvatar::kBitCargoDismountSent);
    ChatMsg dismount;
    dismount.mChatType = 224;
    game->Receiver().OnChat(dismount);
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitCargoDismountWanted));
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitCargoDismountSent));
    game->SetClientObjects(&clientObjects);
}

}  // namespace
