// The sample map loaded by the map manager, and its game objects made by the
// map loader through the manager's object source.
#include "knclient/world/map/MapManagerObjectSource.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MapManagerTestSupport.h"
#include "core/LocalGuidFactory.h"
#include "core/files/AsciiDatabaseReader.h"
#include "knobjects/shared/registry/GameObject.h"
#include "samplecontent/SampleContent.h"
#include "support/ObjectTestFixture.h"

namespace maptest {
namespace {

class MapManagerObjectSourceTest : public MapManagerFixture {
protected:
    MapManagerObjectSourceTest() : looseText_(AsciiDatabaseReader::IsLooseText()) {
        objects.Initialize();
        objects.AddRecords({{samplecontent::kMapName, {{"type", "generic"}}},
                            {samplecontent::kBeaconType, {{"type", "generic"}}}});
    }
    ~MapManagerObjectSourceTest() override { AsciiDatabaseReader::SetLooseText(looseText_); }

    // The sample content, with one script object of the beacon's type, loaded
    // through the manager as the engine front loads it.
    void LoadSample() {
        std::string error;
        ASSERT_TRUE(samplecontent::WriteSampleContent(content.Path(), error)) << error;
        content.Write("script_sample.lst", std::string("scriptobject marker_a ") +
                                               samplecontent::kBeaconType + " 10 20 5 90\n");
        AsciiDatabaseReader::SetLooseText(false);
        StartManager();
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("startup")));
        ASSERT_TRUE(manager->LoadMap(InternName(samplecontent::kMapName), &front));
        int32_t progress = 0;
        ASSERT_FALSE(manager->LoadStep(progress, &front));
        ASSERT_NE(manager->GetTiledMapHelper(), nullptr);
        ASSERT_EQ(manager->GetTiledMapHelper()->scriptObjects.size(), 1u);
    }

    bool looseText_;
    objtest::TestObjectManager objects;
    LocalGuidFactory guids{1, 100};
};

TEST_F(MapManagerObjectSourceTest, TheSampleMapsObjectsAreMadeThroughTheSource) {
    LoadSample();
    std::vector<std::pair<GameObject*, engine3d::E3DHandle>> bound;
    // Each handle is offered to the creation first, before its object exists.
    struct Offered {
        uint16_t guid;
        engine3d::E3DHandle handle;
        bool objectYet;
    };
    std::vector<Offered> offered;
    MapManagerObjectSource source(
        *manager,
        [&bound](GameObject& object, engine3d::E3DHandle h) { bound.emplace_back(&object, h); },
        [&offered](GameObjectManager& made, uint16_t guid, engine3d::E3DHandle h) {
            offered.push_back({guid, h, made.GetObject(guid) != nullptr});
        });
    EXPECT_FALSE(source.GetGenericTree().IsNull());
    EXPECT_TRUE(source.GetObjectTree().IsNull());  // a generic map has only its own tree

    std::vector<GameObject*> created;
    std::vector<int32_t> editable;
    ASSERT_TRUE(
        MapLoader::LoadMapObjects(source, objects, &guids, *engine, true, created, editable));
    // The generic map's mesh, from the generic tree, at the generic origin.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_STREQ(created[0]->GetClassName().c_str(), samplecontent::kMapName);
    EXPECT_EQ(created[0]->GetPosition(), Vector3d(1024, 1024, 100));
    EXPECT_TRUE(created[0]->TestFlag(GameObject::kFlagActive));
    EXPECT_EQ(objects.GetMapObject(1), created[0]);
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0].first, created[0]);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].guid, 1);
    EXPECT_FALSE(offered[0].objectYet);
    EXPECT_EQ(offered[0].handle.record, bound[0].second.record);
    // The script object took the next guid from the same allocator.
    GameObject* marker = objects.GetObject(2);
    ASSERT_NE(marker, nullptr);
    EXPECT_STREQ(marker->GetClassName().c_str(), samplecontent::kBeaconType);
    EXPECT_EQ(marker->GetPosition(), Vector3d(10, 20, 5));
}

TEST_F(MapManagerObjectSourceTest, ScriptObjectsNeedAnAllocatorAndALoadedMap) {
    {
        // Before any map: nothing to make, nothing logged.
        StartManager();
        MapManagerObjectSource source(*manager);
        const size_t before = log.sink->lines.size();
        source.CreateScriptObjects(objects, &guids);
        EXPECT_EQ(log.sink->lines.size(), before);
        manager.reset();
        engine.reset();
    }
    LoadSample();
    MapManagerObjectSource source(*manager);
    const size_t before = log.sink->lines.size();
    source.CreateScriptObjects(objects, nullptr);
    EXPECT_EQ(log.sink->lines.size(), before + 1);
    EXPECT_EQ(objects.GetObject(1), nullptr);
    // Without a binder a handle goes nowhere, and nothing breaks.
    source.CreateScriptObjects(objects, &guids);
    GameObject* marker = objects.GetObject(1);
    ASSERT_NE(marker, nullptr);
    source.SetObjectEngineHandle(*marker, manager->GetGenericTree());
}

}  // namespace
}  // namespace maptest
