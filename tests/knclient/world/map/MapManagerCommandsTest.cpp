// The map commands and the script editor, run as console lines and from the
// map's command lists during a real load.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "MapManagerTestSupport.h"

namespace maptest {
namespace {

// Map commands reach the code under test in two ways here: as lines in list files that a map load
// reads, and as single lines handed to the global command parser by Run. The tests write packs,
// meshes and lists first, then start the manager, then load, because the load takes its input from
// those files. Effects are read back from the object tree, the queue of pending objects, the named
// objects and the script helper. Tests that need the queue step the load to kPendingObjects and
// look before Finish drains it.
class MapManagerCommandsTest : public MapManagerFixture {
protected:
    // map01 with a warpgate "gate_a" at (100, 200, 10), turned a quarter
    // turn about z.
    void WriteLinkedMap() {
        auto spec = NewContents();
        spec.AddObject("warpgate", 100, 200, 10, "gate_a").orientation[2] = 4096;
        WriteMapPack("map01", spec);
        // The second map gets the same contents, so a link to gate_a also finds its object after a
        // change of map.
        WriteMapPack("map02", spec);
        for (const char* mesh : {"warpgate", "domea", "crate", "lamp"}) {
            WriteMesh(mesh);
        }
    }
    // The parser's result is dropped, so a refused line shows up only in the state a test checks
    // afterwards.
    void Run(const std::string& line) { (void)CommandParser::GetGlobal()->ExecuteText(line); }
};

TEST_F(MapManagerCommandsTest, OnlyAnExactObjectLineOfThirteenTokensHasAProperName) {
    WriteMapPack("map01", NewContents());
    WriteMesh("warpgate");
    WriteMesh("domea");
    // Counting the command word, the lines have 13, 14, 11 and 12 tokens. The first has exactly
    // the length that carries a name, the second still places its object but loses the name, and
    // the third is too short to place anything.
    content.Write("objects_map01.lst",
                  "kne_exactobject warpgate 1 100 100 0 1 1 1 0 0 0 gate_a\n"
                  "kne_exactobject warpgate 2 200 200 0 1 1 1 0 0 0 gate_b extra\n"
                  "kne_exactobject warpgate 3 300 300 0 1 1 1 0 0\n"
                  "kne_exactobject earthshruba 4 400 400 0 1 1 1 0 0 0\n");
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    (void)Finish();
    const auto& named = manager->GetNamedObjects();
    EXPECT_EQ(named.count(InternName("gate_a")), 1u);
    EXPECT_EQ(named.count(InternName("gate_b")), 0u);
    // The record's kind field carries the guid of the placed object, here the first one of the
    // exact range.
    EXPECT_EQ(named.at(InternName("gate_a")).kind, MapManager::kFirstExactGuid);
    // Two exact warpgates, one dome for the named one; the short line and the
    // engine's own ground cover add nothing.
    EXPECT_EQ(LeavesNamed(manager->GetObjectTree(), "warpgate").size(), 2u);
    ASSERT_EQ(front.domes.size(), 1u);
    EXPECT_EQ(front.domes[0].position, Vector3d(100, 100, 0));
}

// A static mesh stands on the ground one unit along x from the viewer: the
// ground is a plate at z 20 placed by the map's list, and the lamp's lowest
// corner is 3 below its origin.
TEST_F(MapManagerCommandsTest, AStaticMeshStandsOnTheGroundBesideTheViewer) {
    WriteMapPack("map01", NewContents());
    WriteModel(FlatPlate());
    MeshFile lamp;
    lamp.name = "lamp";
    lamp.meshes.push_back(OneTriangle("lamp_m", "plain"));
    lamp.bounds = {-1, -1, -3, 1, 1, 2};
    WriteModel(lamp);
    content.Write("objects_map01.lst", "kne_exactobject plate 0 100 100 20 1 1 1 0 0 0\n");
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    (void)Finish();
    // The commands look for ground, so the engine is given the tree that holds the plate before
    // any of them runs.
    ASSERT_TRUE(engine->SetUniverse("map01", {}, {}, manager->GetObjectTree(), {}));
    struct Case {
        const char* line;
        Vector3d viewer;
        size_t lamps;
    };
    const int32_t still[3] = {0, 0, 0};
    // The tree keeps what earlier cases placed, so the three refused lines come first and the
    // accepted one last; in another order the expected count of 0 would not hold.
    for (const Case c : {Case{"kne_addstatic lamp", {3000, 3000, 50}, 0},  // no ground
                         Case{"kne_addstatic unknown_mesh", {99, 100, 50}, 0},
                         Case{"kne_addstatic lamp extra", {99, 100, 50}, 0},
                         Case{"kne_addstatic lamp", {99, 100, 50}, 1}}) {
        SCOPED_TRACE(c.line);
        manager->SetViewer(c.viewer, still);
        Run(c.line);
        EXPECT_EQ(LeavesNamed(manager->GetObjectTree(), "lamp").size(), c.lamps);
    }
    const auto lamps = LeavesNamed(manager->GetObjectTree(), "lamp");
    ASSERT_EQ(lamps.size(), 1u);
    // The first static guid is still free here, which shows that the refused lines used none up.
    EXPECT_EQ(lamps[0].id, MapManager::kFirstStaticGuid);
    // x is 99 + 1, and z is the plate's 20 plus the 3 that the lamp reaches below its origin.
    EXPECT_EQ(lamps[0].position, Vector3d(100, 100, 23));
}

TEST_F(MapManagerCommandsTest, LinkedScriptsAreNumberedAcrossMaps) {
    WriteLinkedMap();
    for (int n = 1; n <= 4; ++n) {
        // Script n puts its crate n units along the gate's own x axis. The gate's quarter turn
        // makes that n units along the map's y, so the y offset tells which script ran.
        content.Write("vt_building_ab_" + std::to_string(n) + ".lst",
                      "kne_relativeobject crate " + std::to_string(n) + " 0 0 0 0 0 0 0 0\n");
    }
    // The first three names shorten to the same stem, whatever their ending or the case of their
    // first letters, and run scripts 1, 2 and 3. The fourth names an object that does not exist
    // and takes no number.
    content.Write("objects_map01.lst",
                  "kne_link gate_a vt_building_abcdef\n"
                  "kne_link gate_a VT_building_abcxyz\n"
                  "kne_link gate_a vt_building_abc\n"
                  "kne_link no_such_object vt_building_abc\n");
    content.Write("objects_map02.lst", "kne_link gate_a vt_building_abc\n");
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    while (manager->GetStage() != MapManager::kPendingObjects) {
        int32_t progress = 0;
        ASSERT_TRUE(manager->LoadStep(progress, &front));
    }
    std::vector<float> along;
    for (const PlacedObjectRecord& record : manager->GetPendingObjects()) {
        along.push_back(record.position.y - 200.0f);
    }
    EXPECT_EQ(along, (std::vector<float>{1, 2, 3}));
    (void)Finish();
    manager->UnloadMap();
    ASSERT_TRUE(manager->LoadMap(InternName("map02"), &front));
    while (manager->GetStage() != MapManager::kPendingObjects) {
        int32_t progress = 0;
        ASSERT_TRUE(manager->LoadStep(progress, &front));
    }
    // Neither the unload nor the new map restarts the count: the link runs script 4, which puts
    // the crate at y 200 + 4.
    ASSERT_EQ(manager->GetPendingObjects().size(), 1u);
    EXPECT_NEAR(manager->GetPendingObjects()[0].position.y, 204.0f, 1e-4f);
    // The name is cut two characters after "building_" and gets a number. This stem has not been
    // used before, so it starts at 1 although the other one has reached 4.
    EXPECT_EQ(manager->MakeLinkScriptName("orbital_building_xyz_q"), "orbital_building_xy_1");
    // A name without the building part comes back unchanged and unnumbered.
    EXPECT_EQ(manager->MakeLinkScriptName("tower"), "tower");
}

TEST_F(MapManagerCommandsTest, ALinkedScriptNameMustBeAPlainName) {
    WriteLinkedMap();
    content.Write("objects_map01.lst", "kne_link gate_a ../vt_building_abc\n");
    // This script exists under the plain name, so a load that merely dropped the path part would
    // queue a crate and fail the test.
    content.Write("vt_building_ab_1.lst", "kne_relativeobject crate 1 0 0 0 0 0 0 0 0\n");
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    while (manager->GetStage() != MapManager::kPendingObjects) {
        int32_t progress = 0;
        ASSERT_TRUE(manager->LoadStep(progress, &front));
    }
    EXPECT_TRUE(manager->GetPendingObjects().empty());
    EXPECT_EQ(log.sink->Count("Refused a linked script name"), 1);
}

TEST_F(MapManagerCommandsTest, ARelativeObjectIsPlacedInTheLinkedObjectsFrame) {
    WriteLinkedMap();
    // The offset (10, 0, 0) turned by the gate's quarter turn is (0, 10, 0), which gives (100,
    // 210, 10). The last number adds to the gate's angle: 4096 + 100 = 4196.
    content.Write("vt_building_ab_1.lst", "kne_relativeobject crate 10 0 0 7 7 7 0 0 100\n");
    content.Write("objects_map01.lst", "kne_link gate_a vt_building_abc\n");
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    (void)Finish();
    const auto crates = LeavesNamed(manager->GetObjectTree(), "crate");
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_NEAR(crates[0].position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(crates[0].position.y, 210.0f, 1e-3f);
    EXPECT_NEAR(crates[0].position.z, 10.0f, 1e-3f);
    EXPECT_EQ(crates[0].rotation[2], 4196);
    // Relative objects take their ids from the static range, not from the exact one.
    EXPECT_EQ(crates[0].id, MapManager::kFirstStaticGuid);
    EXPECT_EQ(manager->GetLinkRecord().position, Vector3d(100, 200, 10));

    // Outside a load a relative object still queues, a game object does not,
    // and the next load empties the queue.
    Run("kne_gameobject crate 1 0 0 0 1 1 1 0 0 0 crate_type");
    EXPECT_TRUE(manager->GetPendingObjects().empty());
    Run("kne_relativeobject crate 1 0 0 0 0 0 0 0 0");
    EXPECT_EQ(manager->GetPendingObjects().size(), 1u);
    manager->UnloadMap();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    EXPECT_TRUE(manager->GetPendingObjects().empty());
}

TEST_F(MapManagerCommandsTest, AnExactObjectOutsideALoadIsPlacedAtOnce) {
    WriteMapPack("map01", NewContents());
    WriteMesh("crate");
    WriteMesh("black_ops_hq");
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    (void)Finish();
    Run("kne_exactobject crate 1 10 20 0 1 1 1 0 0 0");
    Run("kne_exactobject no_such_mesh 1 10 20 0 1 1 1 0 0 0");
    Run("kne_exactobject crate 1 30 20 0 1 1 1 0 0 0");
    std::vector<int32_t> ids;
    for (const auto& leaf : LeavesNamed(manager->GetObjectTree(), "crate")) {
        ids.push_back(leaf.id);
    }
    std::sort(ids.begin(), ids.end());
    // Both crate lines give the number 1, yet the ids are consecutive values of the exact range.
    // The unknown mesh between them leaves no gap.
    EXPECT_EQ(ids, (std::vector<int32_t>{10000, 10001}));
    EXPECT_TRUE(manager->GetPendingObjects().empty());
    // A generic map takes no placed objects.
    manager->UnloadMap();
    ASSERT_TRUE(manager->LoadMap(InternName("black_ops_hq"), &front));
    Run("kne_exactobject crate 1 10 20 0 1 1 1 0 0 0");
    // The one leaf is the generic map's own mesh.
    EXPECT_EQ(Leaves(manager->GetGenericTree()).size(), 1u);
}

TEST_F(MapManagerCommandsTest, TheScriptEditorPicksMovesDeletesAndSaves) {
    WriteMapPack("map01", NewContents());
    WriteMesh("crate");
    content.Write("script_map01.lst",
                  "scriptobject near crate 10 0 0 0\n"
                  "scriptobject far crate 100 0 0 0\n");
    StartManager();
    ASSERT_TRUE(manager->LoadMap(InternName("map01"), &front));
    (void)Finish();
    const int32_t facing[3] = {0, 0, 2048};
    manager->SetViewer(Vector3d(90, 0, 0), facing);
    TiledMapHelper* helper = manager->GetTiledMapHelper();
    ASSERT_NE(helper, nullptr);
    // Nothing selected: deleting still selects the nearest.
    Run("kne_script_delete");
    // From x 90 the near object is 80 away and the far one 10, so index 1 is chosen and nothing is
    // removed.
    EXPECT_EQ(helper->selected, 1);
    EXPECT_EQ(helper->scriptObjects.size(), 2u);

    Run("kne_enable_editor");
    EXPECT_TRUE(manager->IsEditorEnabled());
    EXPECT_EQ(LeavesNamed(manager->GetObjectTree(), "crate").size(), 2u);
    manager->UpdateEditorText();
    EXPECT_EQ(manager->GetEditorText(), "scriptobject far crate 100.00 0.00 0.00 0.00");

    manager->SetViewer(Vector3d(50, 5, 1), facing);
    Run("kne_script_come_here");
    EXPECT_EQ(helper->scriptObjects[1].position, Vector3d(50, 5, 1));
    EXPECT_EQ(helper->scriptObjects[1].orientation[2], 2048);
    // Still two leaves: the moved object's old leaf is replaced, not joined by a second one.
    EXPECT_EQ(LeavesNamed(manager->GetObjectTree(), "crate").size(), 2u);

    manager->SetViewer(Vector3d(12, 0, 0), facing);
    Run("kne_script_nearest");
    // From x 12 the near object is 2 away, while the far one now stands at x 50.
    EXPECT_EQ(helper->selected, 0);
    Run("kne_script_delete");
    ASSERT_EQ(helper->scriptObjects.size(), 1u);
    EXPECT_EQ(LeavesNamed(manager->GetObjectTree(), "crate").size(), 1u);
    // The removal shifts the far object from index 1 to 0, so the selection still points at an
    // object in the list.
    EXPECT_EQ(helper->selected, 0);

    Run("kne_script_save");
    std::ifstream saved(writable.Join("maps/script_map01.lst"), std::ios::binary);
    std::stringstream text;
    text << saved.rdbuf();
    // Angles are saved in degrees: 2048 of 16384 units to a turn is 45.
    EXPECT_EQ(text.str(), "scriptobject far crate 50.00 5.00 1.00 45.00\n");
    // Nothing is written into the content folder.
    EXPECT_FALSE(std::filesystem::exists(content / "maps"));
}

}  // namespace
}  // namespace maptest
