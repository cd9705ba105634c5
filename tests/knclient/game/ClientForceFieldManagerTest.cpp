// Force fields: the session's field manager over its own objects, with
// deployed spawn vehicles and shield domes laid on the 8 x 8 grid.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/effects/EffectFactory.h"
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/ForwardingObject.h"
#include "knclient/game/objects/ClientForceFieldManager.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {
namespace FILE_LOCAL {

// The client object link with the vehicle and generator families' answers:
// every vehicle is a spawn vehicle, fields stand unless switched off.
class FieldLink : public ClientObjectLink, public VehiclePort {
public:
    VehiclePort& VehicleOf(GameObject&) override { return *this; }
    int32_t GetVehicleKind() override { return 0; }
    // Each object's client half, with its field up unless switched off.
    class FieldObject : public gametest::ForwardingObject {
    public:
        FieldObject(ObjectPort& client, const std::set<GameObject*>& down, GameObject& object)
            : ForwardingObject(client), mDown(down), mObject(object) {}
        bool IsForceFieldUp() const override { return mDown.count(&mObject) == 0; }

    private:
        const std::set<GameObject*>& mDown;
        GameObject& mObject;
    };
    ObjectPort& ObjectOf(GameObject& object) override {
        // A client half made since the last ask takes the place of the old.
        ObjectPort& client = ClientObjectLink::ObjectOf(object);
        std::unique_ptr<FieldObject>& slot = fieldObjects[&object];
        if (slot == nullptr || &slot->Target() != &client) {
            slot = std::make_unique<FieldObject>(client, down, object);
        }
        return *slot;
    }
    std::set<GameObject*> down;
    std::map<const GameObject*, std::unique_ptr<FieldObject>> fieldObjects;
};

class ClientForceFieldManagerTest : public clientobjtest::ClientObjectFixture {
protected:
    ClientForceFieldManagerTest()
        : ClientObjectFixture({
              {"field_truck", {{"type", "vehicle"}, {"radius", "20"}}},
              {"dome_gen",
               {{"type", "shield_generator"}, {"shield_radius", "30"}, {"radius", "40"}}},
          }) {
        game->SetClientObjects(&link);
        fields = game->GetForceFields();
    }
    ~ClientForceFieldManagerTest() override { game->SetClientObjects(&clientObjects); }

    GameObject* Field(const char* type, uint16_t guid, float x, float y) {
        GameObject* object = Make(type, guid, Vector3d(x, y, 0.0f));
        EXPECT_NE(object, nullptr);
        object->SetActive(false);
        object->SetActive(true);
        return object;
    }
    ClientGameObject* Thing(uint16_t guid, float x, float y, float z = 0.0f) {
        return Client(Make("crate", guid, Vector3d(x, y, z)));
    }

    FieldLink link;
    ClientForceFieldManager* fields = nullptr;
};

TEST_F(ClientForceFieldManagerTest, TheSessionInstallsTheManagerAsTheObjectsFieldTest) {
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(ClientForceFieldManager::Instance(), fields);
    EXPECT_TRUE(fields->IsActive());
    EXPECT_TRUE(static_cast<bool>(manager->GetServices().hiddenByField));
}

TEST_F(ClientForceFieldManagerTest, ASpawnVehicleCoversSixteenCellsAroundIt) {
    GameObject* truck = Field("field_truck", 700, 100.0f, 100.0f);
    EXPECT_EQ(fields->GetFieldObjectCount(), 1u);
    fields->Rebuild();
    EXPECT_EQ(fields->GetVehicleFieldCount(), 1);
    EXPECT_EQ(fields->GetCellCount(), 16u);
    for (int cx = 10; cx <= 15; ++cx) {
        for (int cy = 10; cy <= 15; ++cy) {
            const bool inside = cx >= 11 && cx <= 14 && cy >= 11 && cy <= 14;
            const float x = static_cast<float>(cx) * 8.0f + 4.0f;
            const float y = static_cast<float>(cy) * 8.0f + 4.0f;
            EXPECT_EQ(fields->GetCellField(ClientForceFieldManager::CellKey(x, y)),
                      inside ? truck->GetGuid() : 0)
                << cx << "," << cy;
        }
    }
    // A field that no longer stands is not laid.
    link.down.insert(truck);
    fields->Rebuild();
    EXPECT_EQ(fields->GetCellCount(), 0u);
    // Gone objects leave the set.
    manager->DestroyGameObject(truck, true);
    NextFrame();
    EXPECT_EQ(fields->GetFieldObjectCount(), 0u);
}

TEST_F(ClientForceFieldManagerTest, CellKeysFloorAndWrapAtSixteenBits) {
    EXPECT_EQ(ClientForceFieldManager::CellKey(0.0f, 0.0f), 0);
    EXPECT_EQ(ClientForceFieldManager::CellKey(-0.5f, 0.0f), -1);
    EXPECT_EQ(ClientForceFieldManager::CellKey(8.0f, 8.0f), 1 + 8192);
    EXPECT_EQ(ClientForceFieldManager::CellKey(32768.0f * 8.0f, 0.0f), -32768);
}

TEST_F(ClientForceFieldManagerTest, TheRadiusIsStrictAndTheEdgeLetsObjectsBeSeen) {
    GameObject* truck = Field("field_truck", 700, 100.0f, 100.0f);
    fields->Rebuild();
    struct Case {
        float dx;
        uint16_t field;
        bool edge;
    };
    const Case cases[] = {
        {12.0f, 0, false}, {11.9f, 700, true}, {11.5f, 700, false}, {3.0f, 700, false}};
    uint16_t guid = 710;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        ClientGameObject* thing = Thing(guid++, 100.0f + c.dx, 100.0f);
        ASSERT_NE(thing, nullptr);
        bool edge = !c.edge;
        EXPECT_EQ(fields->FindFieldAt(*thing, edge), c.field);
        EXPECT_EQ(edge, c.edge);
    }
    // The field's own object stands in it.
    bool edge = true;
    EXPECT_EQ(fields->FindFieldAt(*Client(truck), edge), 700);
    EXPECT_FALSE(edge);
    // Above the field's top nothing is held.
    EXPECT_EQ(fields->FindFieldAt(*Thing(730, 101.0f, 100.0f, 25.0f), edge), 0);
}

TEST_F(ClientForceFieldManagerTest, ADomeLeavesNoCellInsideItUncovered) {
    GameObject* dome = Field("dome_gen", 800, 200.0f, 200.0f);
    fields->Rebuild();
    EXPECT_EQ(fields->GetDomeCount(), 1);
    for (float x = 170.5f; x < 230.0f; x += 1.0f) {
        for (float y = 170.5f; y < 230.0f; y += 1.0f) {
            if (std::hypot(x - 200.0f, y - 200.0f) < 30.0f) {
                ASSERT_EQ(fields->GetCellField(ClientForceFieldManager::CellKey(x, y)),
                          dome->GetGuid())
                    << x << "," << y;
            }
        }
    }
    // A lowered dome clears the field its generator held.
    Client(dome)->SetForceFieldId(800);
    link.down.insert(dome);
    fields->Rebuild();
    EXPECT_EQ(Client(dome)->GetForceFieldId(), 0);
}

TEST_F(ClientForceFieldManagerTest, ObjectsInAnotherFieldThanThePlayersAreHidden) {
    Field("field_truck", 700, 100.0f, 100.0f);
    fields->Rebuild();
    ClientGameObject* inField = Thing(720, 103.0f, 100.0f);
    ClientGameObject* outside = Thing(721, 300.0f, 300.0f);
    ClientGameObject* atEdge = Thing(722, 111.95f, 100.0f);

    // The player in no field: what the field holds is hidden.
    game->SetPlayerDomeGuid(0);
    EXPECT_TRUE(fields->IsHiddenByField(*inField));
    EXPECT_EQ(inField->GetForceFieldId(), 700);
    EXPECT_FALSE(fields->IsHiddenByField(*outside));
    EXPECT_FALSE(fields->IsHiddenByField(*atEdge));
    EXPECT_TRUE(atEdge->TestFlag(ClientObjectFlags::kSeesThroughFields));

    // The player in the field: the outdoor world outside it is hidden, what
    // stands indoors (in no field) is not.
    game->SetPlayerDomeGuid(700);
    EXPECT_FALSE(fields->IsHiddenByField(*inField));
    EXPECT_TRUE(fields->IsHiddenByField(*outside));
    // Without portal tracking a pack's place is its own outside flag.
    ClientGameObject* indoors = Thing(723, 310.0f, 300.0f);
    ASSERT_TRUE(Engine().SetSpherePackPortalState(indoors->GetSpherePack(), false));
    ASSERT_TRUE(Engine().SetSpherePackOutside(indoors->GetSpherePack(), false));
    ASSERT_FALSE(indoors->IsOutside());
    EXPECT_FALSE(fields->IsHiddenByField(*indoors));
    EXPECT_EQ(indoors->GetForceFieldId(), 0);
    // The objects' own visibility step asks the same.
    outside->RefreshVisibility(true);
    EXPECT_FLOAT_EQ(outside->GetOpacity(), 0.0f);
    inField->RefreshVisibility(true);
    EXPECT_FLOAT_EQ(inField->GetOpacity(), 1.0f);

    // No field laid: nothing is hidden and held fields are forgotten.
    fields->Deactivate();
    fields->Rebuild();
    EXPECT_FALSE(fields->IsHiddenByField(*inField));
    EXPECT_EQ(inField->GetForceFieldId(), 0);
}

TEST_F(ClientForceFieldManagerTest, ARebuildTellsTheEngineWhichShieldThePlayerStandsIn) {
    engine3d::EffectFactory* effects = Engine().GetEffectFactory();
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(Engine().AddShieldSphere(Vector3d(100.0f, 100.0f, 0.0f), 30.0f, 1, 1));
    ASSERT_TRUE(Engine().AddShieldSphere(Vector3d(400.0f, 400.0f, 0.0f), 30.0f, 2, 1));
    GameObject* player = Make("crate", 740, Vector3d(100.0f, 100.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    game->SetPlayerObject(player, 0, 0);
    const Vector3d inHis(105.0f, 100.0f, 0.0f), inOther(405.0f, 400.0f, 0.0f),
        between(250.0f, 250.0f, 0.0f);
    struct Case {
        const char* where;
        Vector3d at;
        bool blockedInHis, blockedInOther, blockedBetween;
    };
    const Case cases[] = {
        // In a shield, what stands in it shows and everything else is kept out.
        {"in a shield", Vector3d(100.0f, 100.0f, 0.0f), false, true, true},
        // Outside every shield, what the shields hold is kept from him.
        {"in none", Vector3d(250.0f, 250.0f, 0.0f), true, true, false},
    };
    for (const Case& c : cases) {
        player->SetPosition(c.at);
        fields->Rebuild();
        EXPECT_EQ(effects->IsBlockedByDome(inHis), c.blockedInHis) << c.where;
        EXPECT_EQ(effects->IsBlockedByDome(inOther), c.blockedInOther) << c.where;
        EXPECT_EQ(effects->IsBlockedByDome(between), c.blockedBetween) << c.where;
    }
    game->SetPlayerObject(nullptr, 0, 0);
    Engine().ClearShieldSpheres();
}

TEST_F(ClientForceFieldManagerTest, TheLinkAnswersTheDomeOfAnObject) {
    Field("field_truck", 700, 100.0f, 100.0f);
    fields->Rebuild();
    ClientGameObject* thing = Thing(720, 103.0f, 100.0f);
    (void)fields->IsHiddenByField(*thing);
    EXPECT_EQ(link.ObjectOf(*thing->GetGameObject()).GetDomeGuid(), 700);
    EXPECT_TRUE(link.ObjectOf(*thing->GetGameObject()).IsOutside());
}

TEST_F(ClientForceFieldManagerTest, LeavingTheWorldLeavesNoFieldStanding) {
    (void)Field("field_truck", 700, 100.0f, 100.0f);
    fields->Rebuild();
    ASSERT_EQ(fields->GetCellCount(), 16u);
    game->SetPlayerDomeGuid(700);
    game->ResetWorldState();
    EXPECT_EQ(fields->GetCellCount(), 0u);
    EXPECT_EQ(fields->GetFieldObjectCount(), 0u);
    EXPECT_EQ(game->GetPlayerDomeGuid(), 0);
    EXPECT_TRUE(fields->IsActive()) << "listening for the next world";
}

}  // namespace FILE_LOCAL
}  // namespace
