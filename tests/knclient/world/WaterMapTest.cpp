/*
 * Writes small water files with WaterMapWriter and checks what WaterMap answers for points on
 * them. The bytes reach the map by name through a content folder and Load, or directly through
 * ReadBytes. A query then turns y into a row and x into a column and walks that row's runs to a
 * level index, which picks the height. Underground names such as UGD02 go another way: their floor
 * and water come from the engine's terrain cells.
 */
#include "knclient/world/WaterMap.h"

#include <gtest/gtest.h>

#include "../../knshare/ZoneDataTestSupport.h"
#include "WorldTestSupport.h"
#include "worldwriter/WorldWriter.h"

namespace watermaptest {

using worldwriter::WaterMapWriter;
using WaterRun = WaterMapWriter::Run;

class WaterMapTest : public ::testing::Test {
protected:
    // A 1024-unit map of 32-unit cells (32 rows): every row dry but row 1,
    // which is water at 12.5 for 10 cells.
    static WaterMapWriter LakeMap() {
        WaterMapWriter writer(1024, 32);
        WaterMapWriter::Layer layer = writer.DryLayer({3.0f, 12.5f});
        // Level index 1 picks 12.5 from the list {3, 12.5}. The run lengths add up to the row's 32
        // columns, 10 + 22; a file whose runs pass the row's end is refused on reading.
        layer.rows[1] = {WaterRun{true, 1, 10}, WaterRun{false, 0, 22}};
        writer.SetFirstLayer(layer);
        return writer;
    }
    bool Query(float x, float y, float& height, bool& second) {
        return water.GetWaterLevel(Vector3d(x, y, 0.0f), height, second);
    }

    zonetest::CapturedLog log;
    zonetest::ContentFolder content;
    WaterMap water;
};

TEST_F(WaterMapTest, ARunReachesToItsEndColumnAndTheDryRunAfterItReadsMinusOne) {
    content.Write("map01.water", LakeMap().Build());
    content.Open();
    ASSERT_TRUE(water.Load(InternName("map01")));
    float height = 0.0f;
    bool second = true;
    // Column 10 is x 320 (320 / 32): the water run's last cell by the walk.
    EXPECT_TRUE(Query(320.0f, 40.0f, height, second));
    EXPECT_FLOAT_EQ(height, 12.5f);
    EXPECT_FALSE(second);
    EXPECT_FALSE(Query(352.0f, 40.0f, height, second));
    EXPECT_FLOAT_EQ(height, -1.0f);
    EXPECT_TRUE(log.sink->lines.empty());
}

TEST_F(WaterMapTest, RowsRoundHalfUnitsUpAndClampBeforeDividing) {
    WaterMapWriter writer(8192, 32);
    // Each of the first three rows is filled by one run with its own level, so the height that
    // comes back tells which row was read.
    WaterMapWriter::Layer layer = writer.DryLayer({5.0f, 6.0f, 7.0f});
    layer.rows[0] = {WaterRun{true, 0, 256}};
    layer.rows[1] = {WaterRun{true, 1, 256}};
    layer.rows[2] = {WaterRun{true, 2, 256}};
    writer.SetFirstLayer(layer);
    content.Write("map01.water", writer.Build());
    content.Open();
    ASSERT_TRUE(water.Load(InternName("map01")));
    const struct {
        float y;
        bool wet;
        float height;
    } cases[] = {
        {63.4f, true, 6.0f},     // 63 / 32 is row 1
        {63.6f, true, 7.0f},     // 63 + 1 = 64, 64 / 32 is row 2
        {-5.0f, true, 5.0f},     // clamped to 0
        {9000.0f, false, 0.0f},  // 8191 + 1 is row 256 of 256 rows
    };
    for (const auto& c : cases) {
        float height = 0.0f;
        bool second = false;
        EXPECT_EQ(Query(100.0f, c.y, height, second), c.wet) << c.y;
        if (c.wet) {
            EXPECT_FLOAT_EQ(height, c.height) << c.y;
        }
    }
}

TEST_F(WaterMapTest, LevelIndexWidthsFollowTheLevelCount) {
    for (const int count : {127, 128, 32767, 32768}) {
        std::vector<float> levels(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            levels[size_t(i)] = float(i) * 0.5f;
        }
        WaterMapWriter writer(64, 32);
        WaterMapWriter::Layer layer = writer.DryLayer(levels);
        // The run uses the last level, the largest index the list allows, so an index read with
        // the wrong width would not give the expected height. With 128 levels that is index 127
        // and height 63.5.
        layer.rows[0] = {WaterRun{true, uint32_t(count - 1), 2}};
        writer.SetFirstLayer(layer);
        const std::vector<uint8_t> bytes = writer.Build();
        ASSERT_TRUE(water.ReadBytes(bytes.data(), bytes.size())) << count;
        float height = 0.0f;
        bool second = false;
        EXPECT_TRUE(Query(10.0f, 10.0f, height, second)) << count;
        EXPECT_FLOAT_EQ(height, float(count - 1) * 0.5f) << count;
    }
    EXPECT_EQ(WaterMapWriter::IndexWidth(127), 1);
    EXPECT_EQ(WaterMapWriter::IndexWidth(128), 2);
    EXPECT_EQ(WaterMapWriter::IndexWidth(32768), 4);
}

TEST_F(WaterMapTest, TheSecondLayerOverridesTheHeightInsideTheFirst) {
    WaterMapWriter writer(128, 32);
    WaterMapWriter::Layer outer = writer.DryLayer({10.0f});
    outer.rows[0] = {WaterRun{true, 0, 4}};
    writer.SetFirstLayer(outer);
    WaterMapWriter::Layer inner = writer.DryLayer({20.0f});
    // The second layer is dry in its first cell, so column 0 keeps the first layer's 10. Column 2
    // (70 / 32) is wet in both layers and takes 20 from the second.
    inner.rows[0] = {WaterRun{false, 0, 1}, WaterRun{true, 0, 3}};
    writer.SetSecondLayer(inner);
    const std::vector<uint8_t> bytes = writer.Build();
    ASSERT_TRUE(water.ReadBytes(bytes.data(), bytes.size()));
    EXPECT_TRUE(water.HasSecondLayer());
    float height = 0.0f;
    bool second = false;
    EXPECT_TRUE(Query(10.0f, 10.0f, height, second));  // column 0
    EXPECT_FLOAT_EQ(height, 10.0f);
    EXPECT_FALSE(second);
    EXPECT_TRUE(Query(70.0f, 10.0f, height, second));  // column 2
    EXPECT_FLOAT_EQ(height, 20.0f);
    EXPECT_TRUE(second);
}

// Damaged files are refused whole: the map stays dry and one line is logged.
TEST_F(WaterMapTest, DamagedFilesAreRefusedAndLeaveTheMapDry) {
    const auto good = LakeMap().Build();
    // Writes the two leading fields; the I32 that the cases add after them is the level count. The
    // case with 1000 levels promises 4000 bytes of floats and holds 4.
    const auto header = [](int32_t mapSize, int32_t cellSize) {
        zonetest::Payload p;
        return p.I32(mapSize).I32(cellSize);
    };
    WaterMapWriter overshoot(64, 32);
    WaterMapWriter::Layer overshootLayer = overshoot.DryLayer({1.0f});
    overshootLayer.rows[0] = {WaterRun{false, 0, 3}};
    overshoot.SetFirstLayer(overshootLayer);
    WaterMapWriter badIndex(64, 32);
    WaterMapWriter::Layer badIndexLayer = badIndex.DryLayer({1.0f});
    // With a single level, 0 is the one valid index, so this wet run points past the list.
    badIndexLayer.rows[1] = {WaterRun{true, 1, 2}};
    badIndex.SetFirstLayer(badIndexLayer);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"ends inside a row", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"runs overshoot the row", overshoot.Build()},
        {"level index out of range", badIndex.Build()},
        {"cell size 0", header(1024, 0).I32(0).bytes},
        {"negative map size", header(-64, 32).I32(0).bytes},
        {"too many rows", header(8193, 1).I32(0).bytes},
        {"level count beyond the file", header(64, 32).I32(1000).F32(1.0f).bytes},
        {"second layer cut short",
         [&] {
             std::vector<uint8_t> b = good;
             b.push_back(1);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        // Every case starts from a loaded lake, so the dry answer below shows that a refused file
        // also drops the earlier map: (10, 40) is row 1, column 0, which is wet in the lake. The
        // log is cleared after this load so that the one line counted belongs to the refusal.
        ASSERT_TRUE(water.ReadBytes(good.data(), good.size()));
        log.sink->lines.clear();
        EXPECT_FALSE(water.ReadBytes(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(log.sink->lines.size(), 1u) << c.what;
        float height = 0.0f;
        bool second = false;
        EXPECT_FALSE(Query(10.0f, 40.0f, height, second)) << c.what;
    }
}

TEST_F(WaterMapTest, MissingFilesLeaveNoWaterAndTheSameNameIsNotReadAgain) {
    content.Open();
    float height = 0.0f;
    bool second = false;
    EXPECT_FALSE(Query(10.0f, 40.0f, height, second));
    EXPECT_FALSE(water.Load(StringRef::NullName()));
    EXPECT_FALSE(water.Load(InternName("map07")));
    // The second call with the same name returns true although the first found no file. True from
    // Load therefore does not mean that there is water, and the query after it is still dry.
    EXPECT_TRUE(water.Load(InternName("map07")));
    EXPECT_FALSE(Query(10.0f, 40.0f, height, second));
}

TEST_F(WaterMapTest, UndergroundMapsAskTheEngineAndNeverUseTheSecondLayer) {
    worldtest::ScriptedWorldEngine engine;
    TerrainCell cell;
    cell.firstSurface = 1;
    cell.lowerHeight = 30.0f;
    cell.waterLevel = 2.5f;
    cell.waterPresent = true;
    engine.cells[{10, 20}] = cell;
    cell.waterPresent = false;
    cell.waterLevel = 0.0f;
    engine.cells[{11, 20}] = cell;
    content.Open();
    ASSERT_TRUE(water.Load(InternName("UGD02")));
    EXPECT_TRUE(water.IsUnderground());
    float height = 0.0f;
    bool second = true;
    // The fractions are dropped, which gives cell {10, 20}. The height is the floor plus the water
    // level, 30 + 2.5 = 32.5.
    EXPECT_TRUE(Query(10.9f, 20.5f, height, second));
    EXPECT_FLOAT_EQ(height, 32.5f);
    EXPECT_FALSE(second);
    // A floor without water gives false but still writes the height, here 30 + 0.
    EXPECT_FALSE(Query(11.0f, 20.0f, height, second));
    EXPECT_FLOAT_EQ(height, 30.0f);
    height = -7.0f;
    EXPECT_FALSE(Query(12.0f, 20.0f, height, second));  // no floor: height untouched
    EXPECT_FLOAT_EQ(height, -7.0f);
}

}  // namespace watermaptest
