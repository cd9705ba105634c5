/*
 * Checks armor made from records, covering integrity and its bonus, holsters, capacitor and heavy
 * weapon loadouts, as well as the pointers that watch objects for deletion. Armor comes from the
 * manager and has to go back to it, which Make arranges; the other objects are created by guid and
 * belong to the manager.
 */
#include <gtest/gtest.h>

#include <memory>

#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/registry/ObserverSmartPtr.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

class ArmorTest : public ObjectModelTest {
protected:
    ArmorTest() {
        manager.AddRecords({{"suit",
                             {{"type", "armor"},
                              {"max_integrity", "100"},
                              {"capacitor_max", "40"},
                              {"can_anchor", "true"}}},
                            {"bare_suit", {{"type", "armor"}, {"haslefthipholster", "false"}}}});
    }
    // The deleter hands the armor back to the manager instead of calling delete. It captures the
    // fixture, so the pointer must not outlive the test.
    std::unique_ptr<Armor, std::function<void(Armor*)>> Make(const char* type) {
        return {manager.CreateArmorRecord(InternName(type)),
                [this](Armor* armor) { manager.DestroyArmorRecord(armor); }};
    }
};

TEST_F(ArmorTest, BonusMovesTheIntegrityByTheLargerFraction) {
    auto suit = Make("suit");
    ASSERT_NE(suit, nullptr);
    EXPECT_EQ(suit->GetMaxIntegrity(), 100.0f);
    EXPECT_EQ(suit->GetIntegrity(), 100.0f);
    // With true the current integrity moves along with the bonus: 100 * 1.2 = 120, and back to 100
    // once the bonus is 0.
    suit->SetBonus(0.2f, true);
    EXPECT_FLOAT_EQ(suit->GetIntegrity(), 120.0f);
    // As a float this differs from 0.2, but the difference is too small to count as a change.
    suit->SetBonus(0.2f + 5e-8f, true);  // no real change
    EXPECT_FLOAT_EQ(suit->GetIntegrity(), 120.0f);
    suit->SetBonus(0.0f, true);
    EXPECT_FLOAT_EQ(suit->GetIntegrity(), 100.0f);
    // With false the bonus is stored and the integrity stays where it was.
    suit->SetBonus(0.5f, false);
    EXPECT_FLOAT_EQ(suit->GetIntegrity(), 100.0f);
    EXPECT_EQ(suit->GetBonus(), 0.5f);
    EXPECT_EQ(Make("bare_suit")->GetMaxIntegrity(), 50.0f);  // the record default
}

TEST_F(ArmorTest, HolstersAndCapacitor) {
    auto suit = Make("suit");
    auto bare = Make("bare_suit");
    for (uint32_t slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(suit->HasHolster(slot)) << slot;
    }
    // Slot 1 is the one that haslefthipholster switches off. Holsters exist unless the record
    // denies them, but slot 5 is beyond the last and always answers false.
    EXPECT_FALSE(bare->HasHolster(1));
    EXPECT_TRUE(bare->HasHolster(4));
    EXPECT_FALSE(bare->HasHolster(5));
    EXPECT_TRUE(suit->HasCapacitor());
    EXPECT_EQ(suit->GetCapacitorMax(), 40.0f);
    EXPECT_TRUE(suit->CanAnchor());
    EXPECT_FALSE(bare->HasCapacitor());
    EXPECT_FALSE(bare->CanAnchor());
}

TEST_F(ArmorTest, HeavyWeaponLoadoutsByWholeClassName) {
    manager.AddRecords({{"hvytr_burster", {{"type", "heavy_weapon"}}},
                        {"olhev_falcon", {{"type", "heavy_weapon"}}},
                        {"hvytr_burster_mk2", {{"type", "heavy_weapon"}}},
                        {"zuhev_quasar", {{"type", "weapon"}}}});
    EXPECT_EQ(Armor::GetHeavyWeaponLoadout(manager.Create("hvytr_burster", 1)), 3);
    EXPECT_EQ(Armor::GetHeavyWeaponLoadout(manager.Create("olhev_falcon", 2)), 2);
    // The name has to match as a whole; a known name with a suffix gives 0, as do the plain weapon
    // and null below.
    EXPECT_EQ(Armor::GetHeavyWeaponLoadout(manager.Create("hvytr_burster_mk2", 3)), 0);
    EXPECT_EQ(Armor::GetHeavyWeaponLoadout(manager.Create("zuhev_quasar", 4)), 0);
    EXPECT_EQ(Armor::GetHeavyWeaponLoadout(nullptr), 0);
}

TEST_F(ArmorTest, ObserverPointersForgetDeletedObjects) {
    GameObject* a = manager.Create("a", 1);
    GameObject* b = manager.Create("b", 2);
    ObserverSmartPtr<GameObject> pointer;
    pointer.Set(a);
    pointer.Set(a);  // no second subscription
    // Setting the same object twice must keep one subscription, or a single release would leave
    // one behind.
    EXPECT_EQ(a->FindObservers(GameObject_Deleting)->front().refCount, 1);
    pointer.Set(b);
    EXPECT_TRUE(a->FindObservers(GameObject_Deleting)->empty());
    manager.DestroyGameObject(b, true);
    // Destruction is deferred: the pointer still answers until ProcessFrame deletes the object and
    // the notice clears it.
    EXPECT_EQ(pointer.Get(), b);
    manager.ProcessFrame();
    EXPECT_EQ(pointer.Get(), nullptr);
    {
        // Leaving the scope must end the subscription, otherwise the object would go on notifying
        // a pointer that no longer exists.
        ObserverSmartPtr<GameObject> scoped;
        scoped.Set(a);
    }
    EXPECT_TRUE(a->FindObservers(GameObject_Deleting)->empty());
}

}  // namespace objtest
