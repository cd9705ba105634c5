/*
 * Builds sky layers from resource records made in the test and checks which entries become layers.
 * Record feeds the resource the commands that define a sky, Build turns the numbered layer
 * properties into effects or meshes, and Draw moves them with the camera. The model and the effect
 * that the records name are set up before any sky is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/files/Resource.h"
#include "game_engine/FacadeFixture.h"
#include "knclient/engine/weather/SkyLayerSet.h"

namespace engine3d::test {
namespace {

// Sky records of a game_objects resource over the whole engine: a model
// "soldier" and an effect "glow".
class SkyLayerSetTest : public FacadeFixture {
protected:
    void SetUp() override {
        WriteModel(Rigid("soldier"));
        FacadeFixture::SetUp();
        CommandParser::GetGlobal()->ExecuteText("ef_begin glow\nef_end\n");
        records = std::make_unique<Resource>(StringRef("game_objects"), content.Path());
    }
    // Each inner list is a property name followed by its values, so {"layer1", "effect", "glow"}
    // for sky_a is sent as add_property sky_a layer1 effect glow. The record has to be added
    // before its properties.
    void Record(const std::string& name, const std::vector<std::vector<std::string>>& properties) {
        ArgList add;
        add.Add("add_resource");
        add.Add(name);
        records->HandleCommand(Resource::kAddResource, add);
        for (const auto& words : properties) {
            ArgList line;
            line.Add("add_property");
            line.Add(name);
            for (const std::string& word : words) {
                line.Add(word);
            }
            records->HandleCommand(Resource::kAddProperty, line);
        }
    }
    std::unique_ptr<Resource> records;
};

TEST_F(SkyLayerSetTest, LayersStopAtTheFirstMissingNumber) {
    Record(
        "sky_a",
        {{"layer1", "effect", "glow"}, {"layer3", "effect", "glow"}, {"dust_cloud_angle", "90"}});
    SkyLayerSet sky(*engine, records.get());
    sky.Build(InternName("sky_a"));
    // layer2 is missing, so layer3 is not reached. Indices start at 0, one below the number in the
    // property name.
    ASSERT_EQ(sky.GetLayers().size(), 1u);
    EXPECT_EQ(sky.GetLayers()[0]->index, 0);
    EXPECT_FALSE(sky.GetLayers()[0]->effect.IsNull());
    EXPECT_TRUE(sky.GetLayers()[0]->mesh.IsNull());
    sky.Draw(0xFFFFFFFFu, {1, 2, 3}, 0.1f);
    sky.DisableEffects();
    sky.Clear();
    EXPECT_TRUE(sky.GetLayers().empty());
}

TEST_F(SkyLayerSetTest, ShortValuesAndUnknownKindsAddNothing) {
    Record("sky_b", {{"layer1", "effect"},
                     {"layer2", "cloud", "glow"},
                     {"layer3", "mesh", "soldier"},
                     {"layer4", "effect", "no_such_effect"}});
    SkyLayerSet sky(*engine, records.get());
    sky.Build(InternName("sky_b"));
    ASSERT_EQ(sky.GetLayers().size(), 1u);
    // An entry that cannot be used is passed over without ending the scan, unlike a missing
    // number, and the layer keeps its own place: layer3 has index 2.
    EXPECT_EQ(sky.GetLayers()[0]->index, 2);
    EXPECT_FALSE(sky.GetLayers()[0]->mesh.IsNull());
    recorder->ClearLog();
    sky.Draw(0xFF808080u, {10, 20, 30}, 0.1f);
    // Row 3 of the matrix holds the position, with x in column 0 and z in column 2.
    EXPECT_FLOAT_EQ(sky.GetLayers()[0]->transform.m[3][0], 10.0f) << "placed at the camera";
    EXPECT_FLOAT_EQ(sky.GetLayers()[0]->transform.m[3][2], 30.0f);
}

TEST_F(SkyLayerSetTest, WithoutARecordTheMeshOfTheSkysNameIsTheOnlyLayer) {
    SkyLayerSet sky(*engine, records.get());
    sky.Build(InternName("soldier"));
    ASSERT_EQ(sky.GetLayers().size(), 1u);
    EXPECT_FALSE(sky.GetLayers()[0]->mesh.IsNull());
    Record("sky_c", {{"dust_cloud_angle", "10", "20"}});
    // The second Build drops the soldier layer of the first. It also finds a record added after
    // the set was constructed.
    sky.Build(InternName("sky_c"));
    EXPECT_TRUE(sky.GetLayers().empty()) << "no layer1, and no mesh named sky_c";
}

}  // namespace
}  // namespace engine3d::test
