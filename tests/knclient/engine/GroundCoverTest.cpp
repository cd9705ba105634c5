/*
 * Checks how ground cover is chosen from text files: weights in the distribution list become
 * ranges up to 256, a noise value for a point picks a name from them, and that name's record gives
 * the plant type. SetUp writes the list and the records, turns loose text on, publishes, and only
 * then builds the factory that reads them. The records must outlive the factory, so TearDown drops
 * the factory first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SurfaceFixture.h"
#include "core/files/AsciiDatabaseReader.h"
#include "core/files/Resource.h"
#include "core/text/CommandParser.h"
#include "knclient/engine/GroundCoverFactory.h"
#include "knclient/engine/GroundCoverType.h"

namespace {

// A command from outside the ground cover that counts how often it runs. Its name stands inside a
// distribution block, where it must not be carried out.
class Stranger final : public CommandParserInterface {
public:
    bool HandleCommand(int, const ArgList&) override {
        ++runs;
        return true;
    }
    int runs = 0;
};

class GroundCoverTest : public ::testing::Test, public SurfaceFixture {
protected:
    void SetUp() override {
        stranger.RegisterCommand(InternName("stranger_command"), 0);
        // Besides two good blocks the text holds a foreign command, a flora line outside a block
        // and a df_begin without a name. The tests expect two specs from it.
        Write("distribution.lst", Bytes("df_begin jungle_grass\n"
                                        "df_flora g1 1\ndf_flora g2 1\ndf_flora g3 1\n"
                                        "df_mesh m1 5\n"
                                        "stranger_command\n"
                                        "df_end\n"
                                        "df_flora stray 1\n"
                                        "df_begin zero\ndf_flora z1 0\ndf_flora z2 0\ndf_end\n"
                                        "df_begin\ndf_end extra\n"));
        // Both properties are unusable: 20 cells is out of range, and three widths do not fit the
        // four cells that then remain.
        Record("wide", "add_property wide cellcount 20\nadd_property wide width 1 2 3\n");
        Record("three",
               "add_property three cellcount 3\n"
               "add_property three distribution 30 30 30\n"
               "add_property three width 1 2 3\nadd_property three texture leafy\n");
        Record("half",
               "add_property half distribution 50 25 25 0\n"
               "add_property half cross 0 1 0 2\n");
        // mesh3 is left out on purpose, and mesh2 alone has the extra last value that becomes its
        // colour mode.
        Record("meshy",
               "add_property meshy detail_mesh meshmat 3\n"
               "add_property meshy mesh1 tuft 1 2\n"
               "add_property meshy mesh2 tuft 1 2 1\n"
               "add_property meshy mesh4 tuft 1 2\n");
        Record("single", "add_property single cellcount 1\n");
        savedLoose = AsciiDatabaseReader::IsLooseText();
        // Must be on before the factory is built, since the lists here are plain text.
        AsciiDatabaseReader::SetLooseText(true);
        Publish();
        records = std::make_unique<Resource>(StringRef("game_objects"), folder.Path());
        factory = std::make_unique<GroundCoverFactory>(records.get(), folder.Join("surfaces"));
    }
    void TearDown() override {
        factory.reset();
        records.reset();
        AsciiDatabaseReader::SetLooseText(savedLoose);
    }
    static std::vector<uint8_t> Bytes(const std::string& text) {
        return {text.begin(), text.end()};
    }
    // Each record starts with its own add_resource line, so callers pass just the properties.
    void Record(const std::string& name, const std::string& lines) {
        Write("groundcover/groundcover_" + name + ".lst",
              Bytes("add_resource " + name + "\n" + lines));
    }

    CommandParser parser;
    Stranger stranger;
    bool savedLoose = false;
    std::unique_ptr<Resource> records;
    std::unique_ptr<GroundCoverFactory> factory;
};

TEST_F(GroundCoverTest, DistributionGivesRangesByWeightAndRunsOnlyItsCommands) {
    EXPECT_EQ(stranger.runs, 0);
    EXPECT_EQ(factory->GetSpecCount(), 2u);
    const GroundCoverSpec* jungle = factory->FindSpec(InternName("jungle_grass"));
    ASSERT_NE(jungle, nullptr);
    ASSERT_EQ(jungle->flora.size(), 3u);
    // Three equal weights cut 256 at 85.3 and 170.7, rounded down, and the last range runs to 256.
    // A high end is the next low end, so it lies outside its own range: 85 belongs to the second
    // entry.
    const int32_t ranges[3][2] = {{0, 85}, {85, 170}, {170, 256}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(jungle->flora[i].low, ranges[i][0]);
        EXPECT_EQ(jungle->flora[i].high, ranges[i][1]);
    }
    ASSERT_EQ(jungle->meshes.size(), 1u);
    EXPECT_EQ(jungle->meshes[0].low, 0);
    // Weights count only against others of the same kind, so a single mesh of weight 5 gets the
    // whole range.
    EXPECT_EQ(jungle->meshes[0].high, 256);
    EXPECT_EQ(GroundCoverFactory::CollectNames(*jungle).size(), 4u);

    const GroundCoverSpec* zero = factory->FindSpec(InternName("zero"));
    ASSERT_NE(zero, nullptr);
    // With weights that add up to 0 both entries end at 255. The first one listed then takes the
    // values 0 to 254, and 255 picks nothing.
    EXPECT_EQ(zero->flora[0].high, 255);
    EXPECT_EQ(zero->flora[1].high, 255);
}

TEST_F(GroundCoverTest, PicksFollowTheNoiseAndTheRanges) {
    int sawFirst = 0;
    for (int i = 0; i < 64; ++i) {
        const float x = float(i) * 173.0f, y = float(i) * 91.0f;
        // The same value that the pick uses for this point, so the expected name can be worked out
        // from it: 100 gives g2, and a value below 0 or from 256 up gives nothing.
        const int32_t value = factory->FloraValue(x, y);
        const StringRef zeroPick = factory->PickFlora(InternName("zero"), x, y);
        EXPECT_EQ(zeroPick, value >= 0 && value < 255 ? InternName("z1") : StringRef()) << value;
        sawFirst += zeroPick == InternName("z1") ? 1 : 0;
        const StringRef jungle = factory->PickFlora(InternName("jungle_grass"), x, y);
        // An empty pick is expected to read as the text "null", which lets one string comparison
        // cover all four outcomes.
        const char* expected = value < 0 || value >= 256 ? "null"
                               : value < 85              ? "g1"
                               : value < 170             ? "g2"
                                                         : "g3";
        EXPECT_STREQ(jungle.c_str(), InternName(expected).c_str()) << value;
        // The same point always gets the same type.
        EXPECT_EQ(factory->PickFlora(InternName("jungle_grass"), x, y), jungle);
    }
    // Makes sure the loop met values inside the range and did not just compare empty picks.
    EXPECT_GT(sawFirst, 0);
    EXPECT_TRUE(factory->PickFlora(InternName("no_such_surface"), 1, 1).IsNull());
    EXPECT_TRUE(factory->PickMesh(InternName("zero"), 1, 1).IsNull());
}

TEST_F(GroundCoverTest, TypesComeFromTheirRecords) {
    // These two names get no type at all, unlike "no_record" below, which has no record but gets a
    // default type.
    EXPECT_EQ(factory->GetType(InternName("Road")), nullptr);
    EXPECT_EQ(factory->GetType(InternName("lakebed")), nullptr);

    GroundCoverType* wide = factory->GetType(InternName("wide"));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->cellCount, 4);
    EXPECT_FLOAT_EQ(wide->width[0].value, 0.8f) << "three widths for four cells are ignored";
    EXPECT_STREQ(wide->floraMaterialName.c_str(), "wide");
    EXPECT_EQ(factory->GetType(InternName("wide")), wide);
    // The reload must keep the object at its address, as `wide` is used again afterwards. Reading
    // the bad record a second time must not log a second line.
    factory->ReloadTypes();
    EXPECT_EQ(wide->cellCount, 4);
    EXPECT_EQ(CountLog("cellcount 20 is outside 1..16"), 1) << "one line for the type";

    GroundCoverType* three = factory->GetType(InternName("three"));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->cellCount, 3);
    EXPECT_FLOAT_EQ(three->width[2].value, 3.0f);
    EXPECT_STREQ(three->floraMaterialName.c_str(), "leafy");
    // Each 30 % share is 76.8 of 256 entries, cut to 76, so the cells start at 0, 76 and 152. The
    // shares end at 228, and the entries left over up to 255 go to cell 0.
    EXPECT_EQ(three->cellTable[0], 0);
    EXPECT_EQ(three->cellTable[76], 1);
    EXPECT_EQ(three->cellTable[152], 2);
    EXPECT_EQ(three->cellTable[227], 2);
    EXPECT_EQ(three->cellTable[228], 0);

    GroundCoverType* half = factory->GetType(InternName("half"));
    ASSERT_NE(half, nullptr);
    // 50, 25 and 25 % are 128, 64 and 64 entries, which fill the table; the fourth cell with its
    // share of 0 gets none.
    EXPECT_EQ(half->cellTable[127], 0);
    EXPECT_EQ(half->cellTable[128], 1);
    EXPECT_EQ(half->cellTable[192], 2);
    EXPECT_EQ(half->cellTable[255], 2);
    EXPECT_FALSE(half->crossed[0]);
    EXPECT_TRUE(half->crossed[1]);
    // The record gives 2 here, so any value but 0 counts as crossed.
    EXPECT_TRUE(half->crossed[3]);

    GroundCoverType* meshy = factory->GetType(InternName("meshy"));
    ASSERT_NE(meshy, nullptr);
    EXPECT_EQ(meshy->meshSlotCount, 2) << "the missing mesh3 ends the slots";
    EXPECT_STREQ(meshy->meshMaterialName.c_str(), "meshmat");
    EXPECT_EQ(meshy->meshSlots[1].colourMode, 1);
    // The seed is passed by reference and moves one step of the familiar rand generator per pick:
    // 1 becomes 214013 + 2531011 = 2745024. Both slots have scale 1 and factor 2, so the checks
    // hold whichever is picked.
    uint32_t seed = 1;
    GroundCoverType::MeshPick pick;
    ASSERT_TRUE(meshy->PickMeshSlot(seed, pick));
    EXPECT_EQ(seed, 1u * 214013u + 2531011u);
    EXPECT_FLOAT_EQ(pick.scale, 1.0f);
    EXPECT_FLOAT_EQ(pick.factor, 2.0f);

    GroundCoverType* single = factory->GetType(InternName("single"));
    // A single cell takes the full texture width, so its size is 1 and the next origin stays 0.
    EXPECT_FLOAT_EQ(single->cellSizeU, 1.0f);
    EXPECT_FLOAT_EQ(single->cellOriginU[1], 0.0f);

    GroundCoverType* unknown = factory->GetType(InternName("no_record"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_STREQ(unknown->floraMaterialName.c_str(), "jgrass18");
    EXPECT_FLOAT_EQ(unknown->cellOriginU[1], 0.505f);
    // A default type has no mesh slots, so the pick reports false.
    EXPECT_FALSE(unknown->PickMeshSlot(seed, pick));
}

}  // namespace
