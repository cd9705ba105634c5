#include <gtest/gtest.h>

#include "knobjects/shared/buildings/generators/FacilityBenefitShield.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

class GameObjectRecordTest : public ObjectModelTest {};

TEST_F(GameObjectRecordTest, HealthCloakAndReachComeFromTheRecord) {
    manager.AddRecord(
        "stealthy",
        {{"type", "generic"}, {"maxhealth", "250"}, {"cloak_isactive", "true"}, {"radius", "2"}});
    manager.AddRecord("plain", {{"type", "generic"}, {"radius", "1"}});
    GameObject* s = manager.Create("stealthy", 1);
    GameObject* p = manager.Create("plain", 2);
    EXPECT_EQ(s->GetMaxHealth(), 250.0f);
    EXPECT_EQ(s->GetHealth(), 250.0f);
    EXPECT_EQ(s->GetClassName(), InternName("stealthy"));
    EXPECT_EQ(s->GetObjectClassId(), manager.GetTypeIndex(InternName("stealthy")));
    EXPECT_TRUE(s->CanCloak());
    EXPECT_FALSE(p->CanCloak());
    s->ToggleCloak();
    p->ToggleCloak();
    EXPECT_TRUE(s->IsCloaked());
    EXPECT_FALSE(p->IsCloaked());

    // Touching: root distance below the sum of the radii (3), strictly.
    p->SetPosition(Vector3d(2.9f, 0, 0));
    EXPECT_TRUE(s->IsTouching(p));
    p->SetPosition(Vector3d(3.0f, 0, 0));
    EXPECT_FALSE(s->IsTouching(p));
    EXPECT_FALSE(s->IsTouching(s));
    EXPECT_FALSE(s->IsTouching(nullptr));
    GameObject* child = manager.Create("a", 3);
    p->AddChild(child, 0);
    child->SetPosition(Vector3d(100, 0, 0));  // the root's position counts
    p->SetPosition(Vector3d(1.0f, 0, 0));
    EXPECT_TRUE(s->IsTouching(child));
}

TEST_F(GameObjectRecordTest, ShieldsFollowTheRecord) {
    manager.AddRecord("shielded", {{"type", "generic"},
                                   {"has_facility_benefit_shield", "true"},
                                   {"max_shield_strength", "50"},
                                   {"maxhealth", "400"},
                                   {"facility_benefit_shield_max", "0.5"}});
    GameObject* object = manager.Create("shielded", 1);
    GameObject* plain = manager.Create("a", 2);
    ASSERT_NE(object->GetShield(), nullptr);
    EXPECT_EQ(plain->GetShield(), nullptr);
    EXPECT_EQ(object->GetShieldMaximumFromHealth(), 200.0f);

    Client(object)->heard.clear();
    object->SetShieldStrength(80.0f);
    EXPECT_EQ(object->GetShieldStrength(), 50.0f);
    object->SetShieldStrength(-3.0f);
    EXPECT_EQ(object->GetShieldStrength(), 0.0f);
    object->SetShieldStrength(0.0f);
    EXPECT_EQ(Client(object)->Count(GameObject_ShieldStrengthChanged), 2);

    FacilityBenefitShield* shield = object->GetShield();
    shield->SetStrength(10.0f);
    EXPECT_TRUE(shield->IsActive());
    shield->SetStrength(10.0f);
    shield->SetStrength(-5.0f);
    EXPECT_FALSE(shield->IsActive());
    EXPECT_EQ(shield->GetStrength(), 0.0f);
    EXPECT_EQ(Client(object)->Count(GameObject_ShieldChanged), 2);
}

TEST_F(GameObjectRecordTest, OverridesReachTheObjectsOfTheirRecordOnly) {
    manager.AddRecord("crate", {{"type", "generic"}, {"maxhealth", "10"}});
    manager.AddRecord("barrel", {{"type", "generic"}});
    manager.AddRecord("game_properties", {{"type", "game"}});
    GameObject* crate = manager.Create("crate", 1);
    GameObject* doomed = manager.Create("crate", 2);
    GameObject* barrel = manager.Create("barrel", 3);
    manager.DestroyGameObject(doomed, true);
    RecordingObserver game;
    manager.AddCodeObserver(&game, Game_PropertiesChanged);
    for (GameObject* object : {crate, doomed, barrel}) {
        Client(object)->heard.clear();
    }

    manager.SetPropertyOverride(InternName("crate"), "radius", "4");
    manager.SetPropertyOverride(InternName("game_properties"), "anything", "1");
    manager.ApplyPropertyOverrides();
    EXPECT_EQ(Client(crate)->Codes(), (std::vector<uint32_t>{GameObject_PropertiesChanged}));
    EXPECT_EQ(Client(doomed)->Count(GameObject_PropertiesChanged), 0);
    EXPECT_EQ(Client(barrel)->Count(GameObject_PropertiesChanged), 0);
    EXPECT_EQ(crate->GetRadius(), 4.0f);
    EXPECT_EQ(game.Count(Game_PropertiesChanged), 1);
}

TEST_F(GameObjectRecordTest, LinkedObjectsAreDroppedWhenDeleted) {
    GameObject* a = manager.Create("a", 1);
    GameObject* b = manager.Create("b", 2);
    Client(a)->heard.clear();
    a->SetLinkedObjectByGuid(2);
    a->SetLinkedObject(b);
    EXPECT_EQ(a->GetLinkedObject(), b);
    EXPECT_EQ(Client(a)->Count(GameObject_LinkedObjectChanged), 1);
    manager.DestroyGameObject(b, true);
    EXPECT_EQ(a->GetLinkedObject(), b);  // until it is deleted
    manager.ProcessFrame();
    EXPECT_EQ(a->GetLinkedObject(), nullptr);
}

}  // namespace objtest
