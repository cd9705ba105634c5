// Map loads on the real engine: the stage sequence and its progress, what
// each stage places, and the names a load refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "../../../game_engine/TextureTestSupport.h"
#include "MapManagerTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshSection.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/UberMesh.h"
#include "support/ObjectTestFixture.h"
#include "ubrwriter/UberFileWriter.h"

namespace maptest {
namespace {

// These tests drive a map load from LoadMap through repeated LoadStep calls and compare the stage,
// the reported progress and the contents of the object, terrain, ocean and generic trees. Files go
// into the content folder before the load that reads them, and engine flags or manager settings
// are changed between StartManager and LoadMap. The front records the stages and domes it is told
// about, which gives a second view of the same load. Tests that start a manager once per case
// release the manager first and the engine second at the end of each round, while the content
// folder stays in use.
class MapManagerLoadTest : public MapManagerFixture {};

TEST_F(MapManagerLoadTest, AGenericMapCompletesInItsFirstStep) {
    WriteMesh("black_ops_hq");
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("black_ops_hq"), &front));
    EXPECT_EQ(manager->GetStage(), MapManager::kComplete);
    // LoadMap alone reports both the first and the last stage, so a caller sees a finished load
    // without taking a step.
    EXPECT_EQ(front.stages, (std::vector<int32_t>{1, 9}));
    int32_t progress = -1;
    // False from LoadStep means there is nothing left to do; here it follows a success, and the
    // next test gets the same answer after a failure.
    EXPECT_FALSE(manager->LoadStep(progress, &front));
    EXPECT_TRUE(manager->GetObjectTree().IsNull());
    const auto leaves = Leaves(manager->GetGenericTree());
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].id, 1);
    EXPECT_EQ(leaves[0].position, Vector3d(1024, 1024, 100));
    EXPECT_EQ(manager->GetGenericOrigin(), Vector3d(1024, 1024, 100));
}

TEST_F(MapManagerLoadTest, AGenericMapWithoutItsMeshFailsNamingTheFile) {
    WriteMesh("black_ops_hq");
    StartManager();
    EXPECT_FALSE(manager->LoadMap(InternName("nosuchmap"), &front));
    // A failed load also ends at kComplete, so the stage alone does not tell success from failure.
    // The return value and the error text do.
    EXPECT_EQ(manager->GetStage(), MapManager::kComplete);
    EXPECT_EQ(manager->GetLoadError(), "its mesh file nosuchmap.msh is missing or damaged");
    EXPECT_TRUE(manager->GetGenericTree().IsNull());
    int32_t progress = 0;
    EXPECT_FALSE(manager->LoadStep(progress, &front));
    // The next load that finds its map clears the failure.
    ASSERT_TRUE(manager->LoadMap(InternName("black_ops_hq"), &front));
    EXPECT_TRUE(manager->GetLoadError().empty());
}

TEST_F(MapManagerLoadTest, AnUndergroundMapPlacesAllItsTilesInOneStep) {
    for (int b = 0; b < 32; ++b) {
        for (int a = 0; a < 32; ++a) {
            char name[32];
            // The column comes first in the name and the row second, two digits each, which makes
            // 32 * 32 = 1024 tile meshes.
            std::snprintf(name, sizeof(name), "ugd01_%02d%02d", a, b);
            WriteMesh(name);
        }
    }
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("ugd01"), &front));
    EXPECT_EQ(front.stages, (std::vector<int32_t>{1}));
    // An underground map has no ocean tree, and its water level is 0.
    EXPECT_TRUE(manager->GetOceanTree().IsNull());
    EXPECT_EQ(manager->GetWaterLevel(), 0.0f);
    int32_t progress = -1;
    ASSERT_TRUE(manager->LoadStep(progress, &front));
    // One step goes straight to 60, the value a continent reaches only after its separate terrain
    // and ocean steps, and the next stage is the object lists.
    EXPECT_EQ(progress, 60);
    EXPECT_EQ(Leaves(manager->GetTerrainTree()).size(), 1024u);
    EXPECT_EQ(manager->GetStage(), MapManager::kObjectLists);
    EXPECT_EQ(Finish(), (std::vector<int32_t>{65, 95, 100}));
    // The final stage is reported by Finish, not by LoadMap as for a generic map.
    EXPECT_EQ(front.stages, (std::vector<int32_t>{1, 9}));
}

TEST_F(MapManagerLoadTest, ALongSectionListTakesThreeSteps) {
    auto spec = NewContents();
    for (uint32_t n = 0; n < 130; ++n) {
        spec.sections.push_back(n);
    }
    WriteMapPack("map01", spec);
    // Section numbers run along a row of 32 first, so a number splits into column n % 32 and row n
    // / 32, written in that order in the mesh name.
    WriteMesh("map010000");  // entry 0
    WriteMesh("map010104");  // entry 129 = 1 + 4 * 32
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    // The pack is open and the water level known as soon as LoadMap returns, before any step has
    // run.
    EXPECT_TRUE(DataBaseManager::GetInstance().IsPackOpen(InternName("map01")));
    EXPECT_EQ(manager->GetWaterLevel(), 12.5f);
    std::vector<int32_t> reported;
    int32_t progress = -1;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(manager->LoadStep(progress, &front));
        reported.push_back(progress);
    }
    // Terrain covers progress up to 15, in proportion to the entries handled. The values fit
    // batches of 64 out of 130: 15 * 64 / 130 is 7, 15 * 128 / 130 is 14, and the last two entries
    // complete the 15.
    EXPECT_EQ(reported, (std::vector<int32_t>{7, 14, 15}));
    EXPECT_EQ(manager->GetStage(), MapManager::kOceanTiles);
    const auto tiles = Leaves(manager->GetTerrainTree());
    // The other 128 entries have no mesh file. They add no leaf and do not stop the load.
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(Finish(), (std::vector<int32_t>{20, 25, 30, 60, 65, 95, 100}));
}

TEST_F(MapManagerLoadTest, OceanTilesAndTheOceanFillDependOnTheMap) {
    struct Case {
        const char* map;
        size_t oceanTiles;  // leaves of the "_oc" tile
        size_t fill;        // leaves of the ocean fill mesh
    };
    // The fill covers -2048 .. 10239 in steps of 256 (48 x 48) but the map's
    // own 32 x 32 squares.
    for (const Case c : {Case{"map05", 0, 48 * 48 - 32 * 32}, Case{"map14", 64, 0}}) {
        SCOPED_TRACE(c.map);
        const std::string map = c.map;
        auto spec = NewContents();
        // Water entry 5 lies in column 5 of row 0, hence the 0500 in the mesh name below.
        spec.water = {5};
        WriteMapPack(map, spec);
        WriteMesh(map + "_oc0500");
        // The mesh carries its edge lengths along x and y as two 32-bit integers, four bytes each.
        // An edge of 1024 goes 8 times into the map's width of 8192, and 8 * 8 gives the 64
        // expected for map14.
        std::vector<uint8_t> size(8, 0);
        const int32_t edge = map == "map14" ? 1024 : 8192;
        std::memcpy(size.data(), &edge, 4);
        std::memcpy(size.data() + 4, &edge, 4);
        WriteMesh(map + "_oc", size);
        StartManager();
        ASSERT_TRUE(manager->LoadMap(InternName(c.map), &front));
        (void)Finish();
        // The first count is compared with the leaves of the numbered mesh, the second with those
        // of the mesh without a number.
        EXPECT_EQ(LeavesNamed(manager->GetOceanTree(), map + "_oc0500").size(), c.oceanTiles);
        EXPECT_EQ(LeavesNamed(manager->GetOceanTree(), map + "_oc").size(), c.fill);
        EXPECT_EQ(manager->GetMapWidth(), 8192);
        manager.reset();
        engine.reset();
    }
}

TEST_F(MapManagerLoadTest, ShorelinesNeedTheGameDataOrTheForcingOption) {
    struct Case {
        bool noGameData, force;
        size_t shorelines;
    };
    for (const Case c : {Case{false, false, 1}, Case{true, false, 0}, Case{true, true, 1}}) {
        SCOPED_TRACE(std::to_string(c.noGameData) + " " + std::to_string(c.force));
        WriteMapPack("map01", NewContents());
        WriteMesh("map01_shoreline_0201");
        StartManager();
        // Both flags are cleared first so that the case starts from a known state, whatever
        // StartManager left set. 0x8000 stands for the missing game data and 0x400000 for the
        // forcing option.
        engine->ClearEngineFlags(0x8000 | 0x400000);
        engine->SetEngineFlags((c.noGameData ? 0x8000u : 0u) | (c.force ? 0x400000u : 0u));
        ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
        (void)Finish();
        const auto leaves = LeavesNamed(manager->GetOceanTree(), "map01_shoreline_0201");
        ASSERT_EQ(leaves.size(), c.shorelines);
        if (!leaves.empty()) {
            // At the water level of the contents, with the first ocean guid.
            EXPECT_EQ(leaves[0].position.z, 12.5f);
            EXPECT_EQ(leaves[0].id, MapManager::kFirstOceanGuid);
        }
        manager.reset();
        engine.reset();
    }
}

TEST_F(MapManagerLoadTest, LoadingTheSameMapAgainReleasesNothing) {
    auto spec = NewContents();
    spec.sections = {0};
    WriteMapPack("map01", spec);
    WriteMapPack("map02", spec);
    WriteMesh("map010000");
    StartManager(true, false);
    // Combined files that were there before any map are the baseline, so the checks below count
    // only what the maps add.
    const size_t combinedFiles = engine->GetUberMeshes().size();
    for (int round = 0; round < 2; ++round) {
        // In the first round this runs with no map loaded and must do no harm; in the second it
        // comes between two loads of the same map.
        manager->UnloadMap();
        ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
        (void)Finish();
        // After the second round the mesh is still listed once, not twice.
        EXPECT_EQ(manager->GetLoadedMeshes(), (std::vector<StringRef>{InternName("map010000")}));
        // The map's combined mesh is made once and kept.
        EXPECT_EQ(engine->GetUberMeshes().size(), combinedFiles + 1);
    }
    EXPECT_TRUE(IsCached("map010000"));
    // Another map releases the previous map's meshes.
    manager->UnloadMap();
    // The pack is closed by the unload itself, while the release of the mesh is checked only once
    // map02 has been loaded.
    EXPECT_FALSE(DataBaseManager::GetInstance().IsPackOpen(InternName("map01")));
    ASSERT_TRUE(manager->LoadMap(InternName("map02"), &front));
    EXPECT_FALSE(IsCached("map010000"));
    // Still one above the baseline, so changing maps does not leave an extra combined mesh behind.
    EXPECT_EQ(engine->GetUberMeshes().size(), combinedFiles + 1);
}

TEST_F(MapManagerLoadTest, MapObjectsAreRaisedAndWarpgatesGetTheirDomes) {
    auto spec = NewContents();
    spec.AddObject("hst", 100, 100, 10).scale[2] = 2;
    spec.AddObject("warpgate", 200, 200, 10, "gate_west");
    spec.AddObject("mainbase_a", 300, 300, 10);
    spec.AddObject("crate", 400, 400, 10);
    WriteMapPack("map01", spec);
    for (const char* mesh : {"hst", "hst_dome", "warpgate", "domea", "mainbase_a", "crate"}) {
        WriteMesh(mesh);
    }
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    (void)Finish();
    struct Case {
        const char* mesh;
        int32_t guid;
        float z;
    };
    // Guids follow the order of the contents list, 1 to 4, and the domes come after the whole list
    // as 5 and 6, in the order of the objects they belong to. The lift depends on the mesh: from z
    // 10 the warpgate stays put, hst and crate rise by 0.2 and mainbase_a by 0.4.
    for (const Case c :
         {Case{"hst", 1, 10.2f}, Case{"warpgate", 2, 10.0f}, Case{"mainbase_a", 3, 10.4f},
          Case{"crate", 4, 10.2f}, Case{"hst_dome", 5, 86.62f}, Case{"domea", 6, 10.0f}}) {
        SCOPED_TRACE(c.mesh);
        const auto leaves = LeavesNamed(manager->GetObjectTree(), c.mesh);
        ASSERT_EQ(leaves.size(), 1u);
        EXPECT_EQ(leaves[0].id, c.guid);
        EXPECT_NEAR(leaves[0].position.z, c.z, 1e-4f);
    }
    // Only hst and the warpgate get a dome. The front is told kind 1 for the first and kind 0 for
    // the second, along with the z scale of 2 taken from the hst.
    ASSERT_EQ(front.domes.size(), 2u);
    EXPECT_EQ(front.domes[0].guid, 5);
    EXPECT_EQ(front.domes[0].kind, 1);
    EXPECT_EQ(front.domes[0].zScale, 2.0f);
    EXPECT_NEAR(front.domes[0].position.z, 86.62f, 1e-4f);
    EXPECT_EQ(front.domes[1].kind, 0);
    // Named by the proper name, or by name and place in the list.
    const auto& named = manager->GetNamedObjects();
    EXPECT_EQ(named.count(InternName("gate_west")), 1u);
    // Places in the list count from 1, so the crate as fourth entry becomes crate_4.
    EXPECT_EQ(named.count(InternName("hst_1")), 1u);
    EXPECT_EQ(named.count(InternName("crate_4")), 1u);
}

TEST_F(MapManagerLoadTest, ALocationObjectWaitsForTheEndOfTheLoadUnlessEditing) {
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        WriteMapPack("map01", NewContents());
        WriteMesh("lamp");
        // The leading mark is not part of the mesh name: both lines use the mesh "lamp", and the
        // leaves are found under that name.
        content.Write("objects_map01.lst",
                      "kne_exactobject !lamp 7 50 60 0 1 1 1 0 0 0\n"
                      "kne_exactobject @lamp 8 70 60 0 1 1 1 0 0 0\n");
        StartManager();
        if (editing) {
            // This flag is what makes the load treat the map as being edited, so it must be set
            // before LoadMap.
            engine->SetEngineFlags(0x400);
        }
        ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
        int32_t progress = 0;
        // The loop stops just before the last stage, because that stage empties the list of
        // waiting objects.
        while (manager->GetStage() != MapManager::kCompletion) {
            ASSERT_TRUE(manager->LoadStep(progress, &front));
        }
        ASSERT_EQ(manager->GetLocationObjects().size(), editing ? 0u : 1u);
        const auto lamps = LeavesNamed(manager->GetObjectTree(), "lamp");
        std::vector<int32_t> ids;
        for (const auto& leaf : lamps) {
            ids.push_back(leaf.id);
        }
        // Marked objects count from 100000, exact ones from 10000.
        EXPECT_EQ(ids,
                  editing ? (std::vector<int32_t>{10000, 100000}) : (std::vector<int32_t>{100000}));
        (void)Finish();
        EXPECT_TRUE(manager->GetLocationObjects().empty());
        EXPECT_TRUE(manager->GetPendingObjects().empty());
        manager.reset();
        engine.reset();
    }
}

TEST_F(MapManagerLoadTest, QueuedObjectsEndAStepAfterSixteenMeshLoads) {
    WriteMapPack("map01", NewContents());
    std::string list;
    for (int i = 0; i < 20; ++i) {
        const std::string mesh = "obj_" + std::to_string(i);
        WriteMesh(mesh);
        // Twenty different meshes are more than one step may load, so the queue has to be split
        // over two.
        list += "kne_exactobject " + mesh + " 0 " + std::to_string(10 * i) + " 10 0 1 1 1 0 0 0\n";
    }
    // A mesh already loaded costs nothing.
    list += "kne_exactobject obj_0 0 500 10 0 1 1 1 0 0 0\n";
    content.Write("groundcover_map01.lst", list);
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    while (manager->GetStage() != MapManager::kPendingObjects) {
        int32_t progress = 0;
        ASSERT_TRUE(manager->LoadStep(progress, &front));
    }
    // Running the lists only queues the objects; their meshes are loaded in the stage that starts
    // here.
    ASSERT_EQ(manager->GetPendingObjects().size(), 21u);
    // 65 + 16 * (95 - 65) / 21, then the rest of the list.
    EXPECT_EQ(Finish(), (std::vector<int32_t>{87, 95, 100}));
    std::vector<int32_t> ids;
    for (const auto& leaf : Leaves(manager->GetObjectTree())) {
        ids.push_back(leaf.id);
    }
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids.size(), 21u);
    // 21 objects with ids from the first exact guid to that plus 20: the break between the steps
    // neither skips nor repeats a number.
    EXPECT_EQ(ids.front(), MapManager::kFirstExactGuid);
    EXPECT_EQ(ids.back(), MapManager::kFirstExactGuid + 20);
}

// Loading the same map again keeps its combined mesh, not a second one, and
// its tables dropped after the first load are back.
TEST_F(MapManagerLoadTest, TheSameMapAgainReloadsTheCombinedMeshsTables) {
    WriteMapPack("map01", NewContents());
    UberFileWriter ubr;
    ubr.AddEntry("map010000");
    (void)ubr.AddPosition(1, 2, 3);
    (void)ubr.AddUv(0.5f, 0.5f);
    // The combined file has the map's own name, by which the load finds it.
    ASSERT_TRUE(ubr.Write(content / "map01.ubr"));
    StartManager(true);
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    (void)Finish();
    ASSERT_FALSE(engine->GetUberMeshes().empty());
    // The map's combined mesh is the last in the engine's list, as it was added after those from
    // the start. The reference is used again after the reload, which works only because the reload
    // keeps the same object.
    engine3d::UberMesh& file = *engine->GetUberMeshes().back();
    ASSERT_STREQ(file.GetName().c_str(), "map01");
    ASSERT_TRUE(file.IsLoaded());
    ASSERT_TRUE(engine->UnloadOptionalParts(engine3d::E3DHandle::Of(file.GetHandle())));
    // The mesh itself stays loaded; dropping the optional parts takes just its tables.
    EXPECT_FALSE(file.AreTablesLoaded());
    manager->UnloadMap();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    // Comparing addresses tells a kept mesh from a new one with the same name.
    EXPECT_EQ(&*engine->GetUberMeshes().back(), &file);
    EXPECT_TRUE(file.AreTablesLoaded());
}

// A continent's textures come from its two flat files, both registered for
// the map's mode; without textures neither is touched.
TEST_F(MapManagerLoadTest, AContinentRegistersItsFlatFilesUnlessTexturesAreOff) {
    for (const bool noTextures : {false, true}) {
        SCOPED_TRACE(noTextures);
        WriteMapPack("map01", NewContents());
        ASSERT_TRUE(fatwriter::WriteFlatFile(
            content / "map01_dxt1.fat",
            {{"ground_far.dds", engine3d::test::DdsChain(engine3d::test::fmt::kDxt1, 32, 32)}},
            false));
        ASSERT_TRUE(fatwriter::WriteFlatFile(
            content / "dds_map01.fat",
            {{"ground_near.dds", engine3d::test::DdsChain(engine3d::test::fmt::kDxt1, 64, 64)}},
            false));
        StartManager(false, noTextures);
        ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
        (void)Finish();
        engine3d::TextureFactory& textures = engine->GetTextureFactory();
        for (const char* file : {"map01_dxt1.fat", "dds_map01.fat"}) {
            SCOPED_TRACE(file);
            // One comparison serves both rounds: each file must be registered with textures on and
            // absent with them off.
            EXPECT_EQ(textures.FindRegisteredFlatFile(InternName(file)) != nullptr, !noTextures);
        }
        manager.reset();
        engine.reset();
    }
}

// With the shoreline setting off, the shoreline meshes lose their tide
// sections and keep the rest.
TEST_F(MapManagerLoadTest, TheShorelineSettingKeepsOrHidesTheTide) {
    for (const bool shorelines : {true, false}) {
        SCOPED_TRACE(shorelines);
        WriteMapPack("map01", NewContents());
        MeshFile f;
        f.name = "map01_shoreline_0201";
        f.meshes.push_back(OneTriangle("shore", "tide+null"));
        // The second section is borrowed from another triangle mesh and needs its own index, since
        // it would otherwise share index 0 with the tide section.
        f.meshes[0].sections.push_back(OneTriangle("shore", "plain").sections[0]);
        f.meshes[0].sections[1].sectionIndex = 1;
        WriteModel(f);
        StartManager();
        // The setting has to be in place before the load that applies it to the shoreline meshes.
        manager->shorelines = shorelines;
        // With both flags clear the shorelines are placed in either round, so the setting alone
        // makes the difference.
        engine->ClearEngineFlags(0x8000 | 0x400000);
        ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
        (void)Finish();
        // Turning the setting off hides sections but does not take the mesh out of the ocean tree.
        ASSERT_EQ(LeavesNamed(manager->GetOceanTree(), "map01_shoreline_0201").size(), 1u);
        bool loadedNow = false;
        // Asking for the mesh by name gives access to its sections, which the leaves of the tree
        // do not show here.
        const auto mesh = engine->LoadMeshSystem(InternName("map01_shoreline_0201"), loadedNow);
        ASSERT_FALSE(mesh.IsNull());
        std::map<std::string, bool> shown;
        for (const auto& [name, part] :
             static_cast<engine3d::MeshSystem*>(mesh.record->object)->meshes) {
            // The mesh has two sections; indices without a section give null and are skipped.
            for (int32_t i = 0; i < 4; ++i) {
                if (const engine3d::MeshSection* section = part->GetSection(i)) {
                    shown[section->material != nullptr ? section->material->name.c_str() : "?"] =
                        section->IsVisible();
                }
            }
        }
        // Comparing the whole map also catches a section that is missing or has an unexpected
        // material.
        EXPECT_EQ(shown, (std::map<std::string, bool>{{"plain", true}, {"tide+null", shorelines}}));
        manager.reset();
        engine.reset();
    }
}

// The map's record in game_objects moves its listed objects, terrain tiles
// and contents placements by its offset; a map without a record stays put.
TEST_F(MapManagerLoadTest, TheMapsRecordOffsetsWhatTheLoadPlaces) {
    for (const bool withRecord : {true, false}) {
        SCOPED_TRACE(withRecord);
        // The load is not handed this object manager, so the manager and its records must exist
        // before LoadMap and live until the round ends.
        objtest::TestObjectManager objects;
        objects.Initialize();
        if (withRecord) {
            objects.AddRecord("map_base", {{"type", "map"}});
            objects.AddRecord("map01", {{"mapOffsetX", "100"}, {"mapOffsetY", "50"}}, "map_base");
        }
        auto spec = NewContents();
        spec.AddObject("crate", 400, 400, 10);
        WriteMapPack("map01", spec);
        WriteMesh("crate");
        WriteMesh("lamp");
        content.Write("objects_map01.lst", "kne_exactobject lamp 0 10 20 0 1 1 1 0 0 0\n");
        StartManager();
        ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
        (void)Finish();
        const Vector3d shift = withRecord ? Vector3d(100, 50, 0) : Vector3d(0, 0, 0);
        const auto lamps = LeavesNamed(manager->GetObjectTree(), "lamp");
        ASSERT_EQ(lamps.size(), 1u);
        // With the record the lamp moves from (10, 20) to (110, 70), its height unchanged.
        EXPECT_EQ(lamps[0].position, Vector3d(10, 20, 0) + shift);
        const auto crates = LeavesNamed(manager->GetObjectTree(), "crate");
        ASSERT_EQ(crates.size(), 1u);
        // The crate ends at (500, 450) with the record. Its z is left out because contents objects
        // are also raised, whatever the offset.
        EXPECT_FLOAT_EQ(crates[0].position.x, 400 + shift.x);
        EXPECT_FLOAT_EQ(crates[0].position.y, 400 + shift.y);
        manager.reset();
        engine.reset();
    }
}

TEST_F(MapManagerLoadTest, RefusedNamesChangeAndOpenNothing) {
    WriteMapPack("map01", NewContents());
    // Were a name ever formatted into console text, this file would run.
    content.Write("x", "kne_relativeobject lamp 0 0 0 0 0 0 0 0 0\n");
    StartManager();
    // The name consists of plain letters, so its length of 33 is the one reason to refuse it.
    const std::string longName(33, 'a');
    for (const std::string& name : {std::string("map01\nbatch x"), std::string("../map01"),
                                    std::string("map01/x"), longName, std::string()}) {
        SCOPED_TRACE(name);
        const size_t before = log.sink->lines.size();
        EXPECT_FALSE(manager->LoadMap(InternName(name.c_str()), &front));
        // Each refusal logs exactly one line.
        EXPECT_EQ(log.sink->lines.size(), before + 1);
        // A refused name leaves the manager at kStart, unlike a plain name whose files are
        // missing, which ends at kComplete.
        EXPECT_EQ(manager->GetStage(), MapManager::kStart);
        EXPECT_TRUE(manager->GetMapName().IsNull());
        EXPECT_EQ(manager->GetTiledMapHelper(), nullptr);
    }
    // The pack exists, so it would have been opened if one of the refused names had been cut down
    // to map01.
    EXPECT_FALSE(DataBaseManager::GetInstance().IsPackOpen(InternName("map01")));
    EXPECT_TRUE(front.stages.empty());
    EXPECT_TRUE(manager->GetPendingObjects().empty());
}

TEST_F(MapManagerLoadTest, AMapOutsideTheZoneTableWithoutContentsEndsItsLoad) {
    // A terrain mesh is there on purpose: the empty terrain tree below then comes from the missing
    // contents and not from a missing tile.
    WriteMesh("map770000");
    StartManager();
    const size_t before = log.sink->lines.size();
    EXPECT_FALSE(manager->LoadMap(InternName("map77"), &front));
    EXPECT_EQ(manager->GetStage(), MapManager::kComplete);
    EXPECT_EQ(manager->GetLoadError(),
              "its contents file contents_map77.mpo is missing or damaged");
    EXPECT_GE(log.sink->Count("map77"), 1);
    EXPECT_GT(log.sink->lines.size(), before);
    EXPECT_TRUE(Leaves(manager->GetObjectTree()).empty());
    EXPECT_TRUE(Leaves(manager->GetTerrainTree()).empty());
    int32_t progress = 0;
    EXPECT_FALSE(manager->LoadStep(progress, &front));
}

TEST_F(MapManagerLoadTest, AZoneTableMapWithoutContentsIsFatal) {
    StartManager();
    // The load ends the process, so the macro runs it in a child process and matches the message
    // against its error output. The manager of this test itself stays as it was.
    EXPECT_EXIT((void)manager->LoadMap(InternName("map01"), &front), ::testing::ExitedWithCode(1),
                "Failed to find map contents.");
}

}  // namespace
}  // namespace maptest
