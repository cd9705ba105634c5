#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "knobjects/shared/Armor.h"
#include "knobjects/shared/Avatar.h"
#include "knobjects/shared/AvatarMessages.h"
#include "knobjects/shared/CertificationTable.h"
#include "knobjects/shared/Certifications.h"
#include "knobjects/shared/GameObjectProperties.h"
#include "knobjects/shared/GameObjectState.h"
#include "knobjects/shared/InventoryGrid.h"
#include "support/ObjectTestFixture.h"

namespace avatar_equipment_test {

// The test manager with real backpack grids.
class GridObjectManager : public objtest::TestObjectManager {
public:
    using objtest::TestObjectManager::TestObjectManager;
    InventoryGrid* CreateInventoryGrid() override { return new InventoryGrid(); }
    void DestroyInventoryGrid(InventoryGrid* grid) override { delete grid; }
};

// Avatars over records of a suit ("trmlite": a 4 x 3 backpack, both hip
// holsters), items, a weapon, a module ball and a plain object.
class AvatarEquipmentTest : public ::testing::Test {
protected:
    AvatarEquipmentTest() {
        manager.Initialize();
        manager.AddRecords({
            {"avatar", {{"type", "avatar"}, {"maxhealth", "100"}}},
            {"trmlite",
             {{"type", "armor"},
              {"armortype", "lite"},
              {"inventory_x_dim", "4"},
              {"inventory_y_dim", "3"},
              {"hasrightbackholster", "false"},
              {"hasleftbackholster", "false"}}},
            {"trmmed",
             {{"type", "armor"},
              {"armortype", "med"},
              {"inventory_x_dim", "2"},
              {"inventory_y_dim", "2"}}},
            {"medpack", {{"type", "inventoryobject"}, {"stack_size_max", "5"}}},
            {"crate",
             {{"type", "inventoryobject"}, {"inventory_x_dim", "2"}, {"inventory_y_dim", "2"}}},
            {"rifle", {{"type", "weapon"}}},
            {"module", {{"type", "ball"}, {"ball_type", "zure_module"}}},
            {"plain", {{"type", "generic"}}},
        });
    }

    objtest::RecordingObserver* Client(GameObject* object) { return manager.ClientOf(object); }

    Avatar* MakeAvatar(uint16_t guid) {
        GameObject* object = manager.Create("avatar", guid);
        EXPECT_NE(object, nullptr);
        return static_cast<Avatar*>(object);
    }
    // A male avatar of empire 0 in the lite suit.
    Avatar* MakeSuited(uint16_t guid) {
        Avatar* avatar = MakeAvatar(guid);
        avatar->SetSex(1);
        avatar->SetExosuit(0, 0);
        avatar->SetEmpire(0);
        EXPECT_NE(avatar->GetArmor(), nullptr);
        return avatar;
    }
    GameObject* Make(const char* type, uint16_t guid) {
        GameObject* object = manager.Create(type, guid);
        EXPECT_NE(object, nullptr) << type;
        return object;
    }

    objtest::LogCapture logs;
    objtest::ManualClock clock;
    std::vector<objtest::Heard> journal;
    GridObjectManager manager{&journal};
};

TEST_F(AvatarEquipmentTest, CanUseObjectNeedsOneWholeRequirementEntry) {
    Avatar* avatar = MakeAvatar(10);
    GameObjectProperties* rifle = manager.GetGameObjectProperties(InternName("rifle"));
    ASSERT_NE(rifle, nullptr);
    bool awardsOnly = true;
    // No requirements: anyone may use it.
    EXPECT_TRUE(avatar->CanUseObject(rifle, &awardsOnly));

    PurchaseRequirement first;
    first.number = 0;
    SetCertificationBit(first.certifications, GetCertificationId(InternName("heavy_assault")));
    PurchaseRequirement second;
    second.number = 1;
    SetCertificationBit(second.certifications, GetCertificationId(InternName("Sniper")));
    second.awards = {4, 9};
    rifle->purchaseRequirements = {first, second};

    // Neither certification: awards alone would not help.
    awardsOnly = true;
    EXPECT_FALSE(avatar->CanUseObject(rifle, &awardsOnly));
    EXPECT_FALSE(awardsOnly);
    // The second entry's certification, one of its two awards.
    ASSERT_TRUE(avatar->AddCertification(InternName("Sniper")));
    avatar->AddAward(4);
    EXPECT_FALSE(avatar->CanUseObject(rifle, &awardsOnly));
    EXPECT_FALSE(awardsOnly);  // the first entry still fails on certifications
    ASSERT_TRUE(avatar->AddCertification(InternName("heavy_assault")));
    EXPECT_TRUE(avatar->CanUseObject(Make("rifle", 11), nullptr));
    // Only the award-bound entry left failing: it fails on awards only.
    ASSERT_TRUE(avatar->RemoveCertification(InternName("heavy_assault")));
    rifle->purchaseRequirements = {second};
    EXPECT_FALSE(avatar->CanUseObject(rifle, &awardsOnly));
    EXPECT_TRUE(awardsOnly);
    avatar->AddAward(9);
    EXPECT_TRUE(avatar->CanUseObject(rifle, nullptr));
    // In training everything may be used.
    rifle->purchaseRequirements = {first};
    EXPECT_FALSE(avatar->CanUseObject(rifle, nullptr));
    avatar->SetTraining(true);
    EXPECT_TRUE(avatar->CanUseObject(rifle, nullptr));
}

}  // namespace avatar_equipment_test
