/*
 * Checks how text key and value pairs become typed fields of an inventory record. Each test starts
 * from a default-built record, sends lines through Apply, which interns the key and calls
 * SetProperty, and then reads the fields back. Bad values must leave the defaults standing, and
 * recognised keys must not end up in the raw property store.
 */
#include <gtest/gtest.h>

#include <vector>

#include "knobjects/shared/items/InventoryObjectProperties.h"

namespace inventoryprops_test {

void Apply(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

TEST(InventoryObjectProperties, FreshRecordDefaults) {
    InventoryObjectProperties record;
    // The whole mask is compared, so a default bit that is added or lost fails here: 8 + 256 + 512
    // + 8192 = 8968.
    EXPECT_EQ(record.inventoryFlags, (1u << 3) | (1u << 8) | (1u << 9) | (1u << 13));
    EXPECT_TRUE(record.TestInventoryFlag(InventoryObjectProperties::kCanBeCarried));
    EXPECT_TRUE(record.TestInventoryFlag(InventoryObjectProperties::kAllowedInTrunk));
    EXPECT_FALSE(record.FitsInHipHolster());
    EXPECT_EQ(record.iconWidth, 1);
    EXPECT_EQ(record.iconHeight, 1);
    EXPECT_EQ(record.stackSizeMax, 1);
    EXPECT_EQ(record.holsterTime, 1.0f);
    EXPECT_EQ(record.equipTime, 1.0f);
    EXPECT_EQ(record.zoomLevels, std::vector<float>{1.0f});
    EXPECT_EQ(record.GetZoomLevelCount(), 1u);
    EXPECT_EQ(record.deployRange, 2.0f);
    EXPECT_TRUE(record.deployableObjectName.IsNull());
    // The game-object part is there with its own defaults.
    EXPECT_EQ(record.maxHealth, 100.0f);
}

TEST(InventoryObjectProperties, KeysAndFlags) {
    InventoryObjectProperties record;
    // The text is in thousandths of the stored unit: "750" is read back as 0.75.
    Apply(record, "holstertime", "750");
    // Text that is no number leaves the default of 1.0 in place.
    Apply(record, "equiptime", "soon");
    Apply(record, "icon_width", "2");
    Apply(record, "icon_height", "3");
    Apply(record, "stack_size_max", "30");
    Apply(record, "deployrange", "4.5");
    Apply(record, "fits_in_pilot_mount", "true");
    // Besides "true", the texts "1" and "TRUE" also switch a flag on.
    Apply(record, "fitsinbackholster", "1");
    Apply(record, "can_be_carried", "false");
    Apply(record, "nodrop", "maybe");
    Apply(record, "uses_two_back_holsters", "TRUE");
    Apply(record, "deployable_object_name", "ace_deployable");
    EXPECT_FLOAT_EQ(record.holsterTime, 0.75f);
    EXPECT_EQ(record.equipTime, 1.0f);
    EXPECT_EQ(record.iconWidth, 2);
    EXPECT_EQ(record.iconHeight, 3);
    EXPECT_EQ(record.stackSizeMax, 30);
    EXPECT_EQ(record.deployRange, 4.5f);
    EXPECT_TRUE(record.FitsInPilotMount());
    EXPECT_FALSE(record.FitsInGunnerMount());
    EXPECT_TRUE(record.FitsInBackHolster());
    EXPECT_FALSE(record.TestInventoryFlag(InventoryObjectProperties::kCanBeCarried));
    EXPECT_FALSE(record.TestInventoryFlag(InventoryObjectProperties::kNoDrop));
    EXPECT_TRUE(record.TestInventoryFlag(InventoryObjectProperties::kUsesTwoBackHolsters));
    EXPECT_STREQ(record.deployableObjectName.c_str(), "ace_deployable");
    // Keys of the base parts still reach them.
    Apply(record, "maxhealth", "250");
    Apply(record, "allowed", "false");
    EXPECT_EQ(record.maxHealth, 250.0f);
    EXPECT_FALSE(record.TestItemFlag(ItemProperties::kAllowed));
    // Even the keys with unusable values, "soon" and "maybe", count as handled and are not kept as
    // raw text.
    EXPECT_EQ(record.GetRawPropertyCount(), 0u);
}

TEST(InventoryObjectProperties, ZoomLevels) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> lines;
        std::vector<float> levels;
    };
    // Each row gives the full expected list, which starts as {1.0}. Setting index 2 grows it to
    // three entries and fills the gap with 0, giving {1, 0, 3}. The mixed-case row shows that key
    // case is ignored and the later line wins. For 4294967295, index + 1 would wrap to 0 in 32
    // bits, so it must be refused before any resize.
    const Case cases[] = {
        {{{"zoomlevel1", "4"}}, {1.0f, 4.0f}},
        {{{"zoomlevel0", "2"}}, {2.0f}},
        {{{"zoomlevel2", "3"}}, {1.0f, 0.0f, 3.0f}},
        {{{"ZoomLevel1", "4"}, {"zoomlevel1", "6"}}, {1.0f, 6.0f}},
        // No number, a value that is no number, a negative or unbounded index.
        {{{"zoomlevel", "4"}}, {1.0f}},
        {{{"zoomlevelx", "4"}}, {1.0f}},
        {{{"zoomlevel1", "wide"}}, {1.0f}},
        {{{"zoomlevel-1", "4"}}, {1.0f}},
        {{{"zoomlevel4294967295", "4"}}, {1.0f}},
        {{{"zoomlevel100000", "4"}}, {1.0f}},
    };
    for (const Case& c : cases) {
        InventoryObjectProperties record;
        for (const auto& [key, text] : c.lines) {
            Apply(record, key, text);
        }
        EXPECT_EQ(record.zoomLevels, c.levels) << c.lines.front().first;
        // Zoom keys never reach the raw store.
        EXPECT_EQ(record.GetRawPropertyCount(), 0u) << c.lines.front().first;
    }
    InventoryObjectProperties record;
    Apply(record, "zoomlevel1", "4");
    EXPECT_EQ(record.GetZoomLevel(1), 4.0f);
    // The list is {1, 4}, so index 7 is past its end and must answer 1.0 instead of reading out of
    // bounds.
    EXPECT_EQ(record.GetZoomLevel(7), 1.0f);
}

// The first line yields two names and the second one. Appending would leave three entries; exactly
// one may remain.
TEST(InventoryObjectProperties, UseableObjectTypesAreReplacedNotAppended) {
    InventoryObjectProperties record;
    Apply(record, "useable_object_types", "door locker");
    Apply(record, "USEABLE_OBJECT_TYPES", "terminal");
    ASSERT_EQ(record.useableObjectTypes.size(), 1u);
    EXPECT_EQ(record.useableObjectTypes[0], InternName("terminal"));
}

}  // namespace inventoryprops_test
