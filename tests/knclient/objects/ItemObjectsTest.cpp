// Inventory objects, ammunition boxes and the exosuit's client record.
#include <string>
#include <vector>

#include "MapObjectTestSupport.h"
#include "knclient/objects/items/ClientArmor.h"
#include "knclient/objects/items/ClientInventoryObject.h"
#include "knclient/objects/weapons/ClientAmmunition.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

using mapobjtest::MapObjectFixture;

namespace {

// Items are made from small records and driven by direct calls, so each test sees one rule at a
// time: which items are ticked, how the zoom factor follows the zoom index, and which names the
// record leads to. The ammunition box is checked across two draws, since its meshes come with the
// first. Armour is tested twice, once as a bare object over a default record for its tables and
// once made by the manager from a database record.
class ItemObjectsTest : public MapObjectFixture {
protected:
    ItemObjectsTest()
        : MapObjectFixture({
              {"scope",
               {{"type", "inventoryobject"},
                {"meshsequence", "crate_mesh"},
                {"zoomlevel0", "1"},
                {"zoomlevel1", "2"},
                {"zoomlevel2", "4"},
                {"size_class", "large"},
                {"basepose", "rifle"}}},
              {"pebble", {{"type", "inventoryobject"}, {"meshsequence", "crate_mesh"}}},
              {"bullets", {{"type", "ammunition"}, {"meshsequence", "crate_mesh"}}},
          }) {}

    ClientInventoryObject* Item(const char* type, uint16_t guid) {
        // Gives null when the type has no client object of this class, so callers assert on the
        // result.
        return dynamic_cast<ClientInventoryObject*>(Client(Make(type, guid)));
    }
};

TEST_F(ItemObjectsTest, ALooseItemIsTickedACarriedOneIsNot) {
    ClientInventoryObject* item = Item("pebble", 70);
    ASSERT_NE(item, nullptr);
    GameObject* crate = Make("crate", 71);
    EXPECT_TRUE(item->TestFlag(ClientObjectFlags::kClockRegistered));
    // The arguments run from the old parent to the new one: none to crate is a pick-up, crate to
    // none a drop. The message goes straight to the client item, and nothing is really attached to
    // the crate.
    GameObjectParentChangedMessage picked(item->GetGameObject(), nullptr, 0u, crate, 0u);
    item->Notify(&picked);
    EXPECT_FALSE(item->TestFlag(ClientObjectFlags::kClockRegistered));
    GameObjectParentChangedMessage dropped(item->GetGameObject(), crate, 0u, nullptr, 0u);
    item->Notify(&dropped);
    EXPECT_TRUE(item->TestFlag(ClientObjectFlags::kClockRegistered));
}

TEST_F(ItemObjectsTest, SmoothZoomStepsAQuarterAtATimeAndPlainZoomJumps) {
    ClientInventoryObject* item = Item("scope", 72);
    ASSERT_NE(item, nullptr);
    item->SetSmoothZoom(true);
    // The index moves at once, while the factor only follows through UpdateZoom.
    item->NextZoomLevel();
    EXPECT_EQ(item->GetZoomIndex(), 1u);
    std::vector<float> steps;
    for (int i = 0; i < 4; ++i) {
        item->UpdateZoom();
        steps.push_back(item->GetZoomFactor());
    }
    // From level 1 to level 2 in quarters takes four updates, the last landing exactly on 2.0.
    EXPECT_EQ(steps, (std::vector<float>{1.25f, 1.5f, 1.75f, 2.0f}));
    // Down to 1.0 from the last level wraps round; without smoothing it jumps.
    item->CycleZoom();
    // Three levels: the first call goes from index 1 to 2, the second wraps to 0.
    item->CycleZoom();
    EXPECT_EQ(item->GetZoomIndex(), 0u);
    item->SetSmoothZoom(false);
    // With smoothing off, a single call is enough to reach the factor of level 0.
    item->UpdateZoomFactor();
    EXPECT_FLOAT_EQ(item->GetZoomFactor(), 1.0f);
    item->ResetZoom();
    EXPECT_EQ(item->GetZoomIndex(), 0u);
}

TEST_F(ItemObjectsTest, ATypeWithoutZoomLevelsKeepsIndexZero) {
    ClientInventoryObject* item = Item("pebble", 73);
    ASSERT_NE(item, nullptr);
    // With no levels in the record there is nothing to step to, so the index must stay at 0 and
    // the factor at 1.0.
    item->NextZoomLevel();
    EXPECT_EQ(item->GetZoomIndex(), 0u);
    item->UpdateZoom();
    EXPECT_FLOAT_EQ(item->GetZoomFactor(), 1.0f);
}

TEST_F(ItemObjectsTest, PoseAndSoundsFollowTheRecord) {
    ClientInventoryObject* large = Item("scope", 74);
    ClientInventoryObject* small = Item("pebble", 75);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);
    // The "rifle" base pose gives code 2, the same number the armour tables below use for the
    // rifle pose.
    EXPECT_EQ(large->GetAnimationTypeCode(), 2u);
    EXPECT_STREQ(large->GetDropSound(ClientInventoryObject::kMetal).c_str(),
                 "equipment_drop_large_metal.wav");
    // The pebble names no size class and counts as small.
    EXPECT_STREQ(small->GetDropSoundName(ClientInventoryObject::kGrass).c_str(),
                 "equipment_drop_small_grass.wav");
    // A large item has a "large" drop sound but takes the "medium" pickup sound.
    EXPECT_STREQ(large->GetPickupSoundName().c_str(), "object_pickup_medium.wav");
    EXPECT_STREQ(small->GetPickupSoundName().c_str(), "object_pickup_small.wav");
    EXPECT_TRUE(small->GetDropSoundName(3).IsNull()) << "no surface past concrete";
}

TEST_F(ItemObjectsTest, AnAmmunitionBoxBuildsItsMeshesOnItsFirstDrawOnly) {
    auto* box = dynamic_cast<ClientAmmunition*>(Client(Make("bullets", 76)));
    ASSERT_NE(box, nullptr);
    // The record names a mesh, yet making the box builds nothing.
    EXPECT_EQ(box->GetMeshSequenceCount(), 0u);
    ClientRenderContext context;
    box->Render(context);
    ASSERT_EQ(box->GetMeshSequenceCount(), 1u);
    const engine3d::E3DHandle first = box->GetMeshSequence(0);
    box->Render(context);
    // Both parts of the handle are compared, so a sequence made anew in the same record would show
    // up too.
    EXPECT_EQ(box->GetMeshSequence(0).record, first.record);
    EXPECT_EQ(box->GetMeshSequence(0).generation, first.generation);
}

TEST_F(ItemObjectsTest, ArmourDrawAndHolsterTables) {
    ClientArmorProperties record;
    ClientArmor armor(&record);
    EXPECT_EQ(armor.GetClientArmor(), &armor);
    struct Row {
        uint32_t slot;
        uint32_t pose;
        int32_t draw;
        int32_t holster;
    } rows[] = {
        // Drawing plays the "equip_" animation, putting away the "holster_" one.
        {0, 0, 216, 215},  // pose 0 reads column 5
        {2, 0, 218, 217},  // empty cell, pose 0: the defaults
        {0, 1, 216, 215},  // pistol: column 0
        {0, 2, -1, -1},    // rifle, empty cell
        {2, 3, 252, 251},  // low: column 2
        {4, 5, 396, 398},  // sword: column 4
        {1, 9, 218, 217},  // no such pose
    };
    for (const Row& row : rows) {
        EXPECT_EQ(armor.GetDrawAnimation(row.slot, row.pose), row.draw) << row.slot << row.pose;
        EXPECT_EQ(armor.GetHolsterAnimation(row.slot, row.pose), row.holster)
            << row.slot << row.pose;
    }
    EXPECT_STREQ(armor.GetHolsterBoneName(1, 0).c_str(), "hp_hip_left");
}

TEST_F(ItemObjectsTest, TheManagerMakesClientArmourThroughItsArmourRow) {
    objects.AddRecords({{"exo_light", {{"type", "armor"}, {"award_mesh", "medal"}}}});
    Armor* armor = manager->CreateArmor(InternName("exo_light"));
    // CreateArmor returns the shared type; the cast shows that the manager made the client class
    // behind it.
    auto* client = dynamic_cast<ClientArmor*>(armor);
    ASSERT_NE(client, nullptr);
    EXPECT_STREQ(client->GetAwardMesh().c_str(), "medal");
    // The armour goes back through the manager, and `client` points to the same object, so it must
    // not be used after this.
    manager->DestroyArmorRecord(armor);
    // A name with no record gives null.
    EXPECT_EQ(manager->CreateArmorRecord(InternName("no_such_suit")), nullptr);
}

}  // namespace
