/*
 * Tests the building record: its defaults, the lists filled by numbered keys, the zones excluded
 * for a physics barrier, and flags and names. A numbered key picks a slot counted from 1 and its
 * list grows to that slot, so several tests check the filler before the slot as well as the value
 * in it. Numbers outside 1 to 4095 leave the lists alone and are reported in the log, which the
 * tests read through the fixture.
 */
#include "knclient/properties/ClientBuildingProperties.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"

namespace proptest {
namespace {

class ClientBuildingPropertiesTest : public ::testing::Test, public RecordBuilder {};

using BuildingPoint = ClientBuildingProperties::Point;

TEST_F(ClientBuildingPropertiesTest, ABuildingWithoutBuildingKeys) {
    auto b = Build<ClientBuildingProperties>("tower", {{"type", "building"}});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->physicsModel, N("building"));
    EXPECT_EQ(b->destroyedPhysicsModel, N("destroyedbuilding"));
    // 0x6 is bits 1 and 2, set by default for canmount and useterrainformountzonez.
    EXPECT_EQ(b->buildingFlags, 0x6u);
    EXPECT_TRUE(b->barrierPositions.empty());
    EXPECT_TRUE(b->barrierNames.empty());
    EXPECT_EQ(b->forceDomeName, StringRef::NullName());
    EXPECT_EQ(b->cannotMountDisplayString, StringRef::EmptyName());
}

TEST_F(ClientBuildingPropertiesTest, NumberedListsGrowToTheirNumber) {
    // barriername3 and BarrierName1 must meet in one list of three whatever their case, with a
    // null name left between them in slot 2.
    auto b = Build<ClientBuildingProperties>(
        "base", {{"barriername3", "gate"},
                 {"barrier2", "1 2 3"},
                 {"barriermeshseq1", "4 5"},  // malformed: the list still grows
                 {"physicshinge4", "true"},
                 {"physicshingemax1", "45"},
                 {"physicshingemin2", "-90"},
                 {"anglebarrier1", "90"},
                 {"physicsbarrier2", "door_phys"},
                 {"buildinganimobject1", "fan"},
                 {"BarrierName1", "front"}});
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->barrierNames.size(), 3u);
    EXPECT_EQ(b->barrierNames[0], N("front"));
    EXPECT_EQ(b->barrierNames[1], StringRef::NullName());
    EXPECT_EQ(b->barrierNames[2], N("gate"));
    ASSERT_EQ(b->barrierPositions.size(), 2u);
    EXPECT_EQ(b->barrierPositions[0], (BuildingPoint{0, 0, 0}));
    EXPECT_EQ(b->barrierPositions[1], (BuildingPoint{1, 2, 3}));
    // "4 5" lacks a third number, so the slot is made but keeps the zero point.
    ASSERT_EQ(b->barrierMeshPositions.size(), 1u);
    EXPECT_EQ(b->barrierMeshPositions[0], (BuildingPoint{0, 0, 0}));
    EXPECT_EQ(b->physicsHinges, (std::vector<bool>{false, false, false, true}));
    // The longer prefixes are never taken for the shorter ones.
    EXPECT_EQ(b->physicsHingeMaxAngles, (std::vector<int32_t>{2048}));
    // physicshingemin2 fills the second slot, so the first is padded with 0, and -90 degrees
    // becomes -4096.
    EXPECT_EQ(b->physicsHingeMinAngles, (std::vector<int32_t>{0, -4096}));
    EXPECT_EQ(b->barrierAngles, (std::vector<int32_t>{4096}));
    EXPECT_EQ(b->physicsBarrierNames,
              (std::vector<StringRef>{StringRef::NullName(), N("door_phys")}));
    EXPECT_EQ(b->buildingAnimObjectNames, (std::vector<StringRef>{N("fan")}));
}

TEST_F(ClientBuildingPropertiesTest, ANameAloneGrowsItsListWithNullNames) {
    auto b = Build<ClientBuildingProperties>("alone", {{"barriername3", "gate"}});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->barrierNames,
              (std::vector<StringRef>{StringRef::NullName(), StringRef::NullName(), N("gate")}));
    // Each list grows on its own; naming barrier 3 does not create positions for it.
    EXPECT_TRUE(b->barrierPositions.empty());
}

TEST_F(ClientBuildingPropertiesTest, NumbersOutsideOneTo4095ChangeNothing) {
    // 0, 5000, -1 and 4096 all fall outside the range, with 4096 just one past the largest slot.
    // The zone key follows the same rule for its barrier number.
    auto b = Build<ClientBuildingProperties>("bad", {{"barrier0", "1 2 3"},
                                                     {"barrier5000", "1 2 3"},
                                                     {"barrier-1", "1 2 3"},
                                                     {"barrier4096", "1 1 1"},
                                                     {"invalidate_forzones_physicsbarrier0", "1"}});
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->barrierPositions.empty());
    EXPECT_TRUE(b->invalidZonesByPhysicsBarrier.empty());
    // Five keys are wrong but the record logs a single message, so a count of five would mean the
    // once-per-record limit was lost.
    EXPECT_EQ(logs.log->CountContaining("not numbered"), 1);  // once per record
}

TEST_F(ClientBuildingPropertiesTest, ExcludedZonesOfAPhysicsBarrier) {
    auto b =
        Build<ClientBuildingProperties>("base", {{"invalidate_forzones_physicsbarrier2", "3 5"}});
    ASSERT_NE(b, nullptr);
    struct Case {
        int32_t barrier;
        int32_t zone;
        bool valid;
    };
    // Zones are written from 1 but queried from 0, so "3 5" excludes zones 2 and 4 in the query
    // and leaves zone 3 valid. The barrier number is not shifted: barrier 2 is asked for as 2, and
    // barriers 1 and 3 accept the same zones.
    const Case cases[] = {{2, 2, false}, {2, 4, false}, {2, 3, true}, {2, 0, true},
                          {1, 2, true},  {1, 4, true},  {3, 2, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(b->IsPhysicsBarrierValidForZone(c.barrier, c.zone), c.valid)
            << c.barrier << " " << c.zone;
    }
}

TEST_F(ClientBuildingPropertiesTest, FlagsNamesAndSharedKeys) {
    struct Case {
        const char* text;
        uint32_t flags;
    };
    // canmount is bit 1, so "0" and "false" turn 0x6 into 0x4. "never" is not a boolean and leaves
    // the default, and "TRUE" shows that case does not matter.
    const Case cases[] = {{"0", 0x4}, {"never", 0x6}, {"false", 0x4}, {"TRUE", 0x6}};
    // The counter gives each record a name of its own, from mount0 to mount3.
    int n = 0;
    for (const Case& c : cases) {
        auto b =
            Build<ClientBuildingProperties>("mount" + std::to_string(n++), {{"canmount", c.text}});
        EXPECT_EQ(b->buildingFlags, c.flags) << c.text;
    }
    auto b = Build<ClientBuildingProperties>("named", {{"force_dome_name", "dome1"},
                                                       {"cannotmountdisplaystring", "@NoMount"},
                                                       {"hasbuildinganimobjects", "1"},
                                                       {"maxhealth", "5000"}});
    EXPECT_EQ(b->forceDomeName, N("dome1"));
    EXPECT_EQ(b->cannotMountDisplayString, N("@NoMount"));
    // hasbuildinganimobjects adds bit 0 to the default 0x6.
    EXPECT_EQ(b->buildingFlags, 0x7u);
    EXPECT_FLOAT_EQ(b->maxHealth, 5000.0f);
}

}  // namespace
}  // namespace proptest
