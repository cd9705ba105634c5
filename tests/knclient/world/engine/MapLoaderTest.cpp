// Game objects from a map's object tree, built through the engine facade
// on the real headless engine with meshes from our mesh writer.
#include "knclient/world/map/MapLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../game_engine/world/WorldFacadeFixture.h"
#include "core/LocalGuidFactory.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/mesh/MeshState.h"
#include "knclient/world/map/MapObjectSort.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knshare/GroundCoverToGameObject.h"
#include "support/ObjectTestFixture.h"

namespace {

using engine3d::E3DHandle;

// Follows map records from a quad tree to finished game objects. CompareMapObjects and
// MergeSortMapObjects are tested on hand-made records; the rest places meshes in an engine tree,
// lets CollectMapObjects turn them into a sorted list, and lets CreateMapObjects fill in the
// `object` of the records it can make. LoadMapObjects runs these steps for a whole session. Tests
// call Start before placing anything, because the tree and the loader need the engine. Which
// placed meshes become objects depends on the type records a test adds, so a missing record is
// often deliberate.
LoadedMapObject Record(const char* name, int32_t guid, float x, float y, float z = 0) {
    LoadedMapObject r;
    r.typeName = InternName(name);
    r.guid = guid;
    r.mapId = guid;
    r.position = Vector3d(x, y, z);
    return r;
}

// The keys are compared in this order: having a guid, name without case, x, y, z. A position key
// decides only when the two values are further apart than the tolerance.
TEST(CompareMapObjectsTest, Order) {
    struct Case {
        const char* what;
        LoadedMapObject a, b;
        // The expected answers for (a, b) and for (b, a). Both false means that the records tie,
        // which one direction alone could not show.
        bool aFirst, bFirst;
    };
    // Worked through: x of 100.05 and 100 differ by 0.05, so y decides and 10 comes before 20.
    // With 100.2 the gap is 0.2, so x decides and b comes first although its y is larger. In the z
    // case x and y both differ by 0.05, which leaves 3 before 5.
    const Case cases[] = {
        {"a record with a guid comes before one without", Record("zz", 1, 9, 9),
         Record("aa", 0, 0, 0), true, false},
        {"names ignore case", Record("MixedCase", 1, 5, 0), Record("mixedcase", 2, 0, 0), false,
         true},
        {"names before positions", Record("alpha", 1, 50, 0), Record("beta", 2, 0, 0), true, false},
        {"x within 0.1 falls through to y", Record("c", 1, 100.05f, 10), Record("c", 2, 100, 20),
         true, false},
        {"x apart by 0.2 decides", Record("c", 1, 100.2f, 10), Record("c", 2, 100, 20), false,
         true},
        {"then z", Record("c", 1, 0, 0, 5), Record("c", 2, 0.05f, 0.05f, 3), false, true},
        {"the same place is no order", Record("c", 1, 0, 0), Record("c", 2, 0, 0), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareMapObjects(c.a, c.b), c.aFirst) << c.what;
        EXPECT_EQ(CompareMapObjects(c.b, c.a), c.bFirst) << c.what;
    }
}

// The tolerance makes the order intransitive: x = 0, 0.08, 0.16 with y
// falling chains a < b < c by y while c < a by x.  Sorting such a list must
// neither lose nor repeat a record, and keeps the consistent part of the
// order: every record with a guid before every one without.
TEST(CompareMapObjectsTest, MergeSortKeepsEveryRecordOfAnIntransitiveList) {
    std::vector<LoadedMapObject> list;
    // Every third record has guid 0, 200 of the 600. x runs through 0 to 3.12 in steps of 0.08
    // while y falls by 1 each time, so neighbours are ordered by y and records two steps apart
    // (0.16) by x.
    for (int i = 0; i < 600; ++i) {
        LoadedMapObject r =
            Record("same", (i % 3 == 0) ? 0 : i + 1, 0.08f * float(i % 40), float(1000 - i), 0);
        r.mapId = i;  // tells the records apart
        list.push_back(r);
    }
    // std::sort requires a strict weak ordering and has undefined behaviour without one, so it
    // can't take the place of this merge sort here.
    MergeSortMapObjects(list, CompareMapObjects);
    ASSERT_EQ(list.size(), 600u);
    std::vector<bool> seen(600, false);
    // Stays true once a record without a guid has been seen; from then on a record with a guid is
    // out of place.
    bool guidless = false;
    for (const LoadedMapObject& r : list) {
        // With 600 records in the result and none seen twice, none can be missing either.
        ASSERT_FALSE(seen[size_t(r.mapId)]) << r.mapId;
        seen[size_t(r.mapId)] = true;
        if (r.guid == 0) {
            guidless = true;
        }
        EXPECT_FALSE(guidless && r.guid != 0) << "a record with a guid after one without";
    }
}

TEST(CompareMapObjectsTest, MergeSortIsStable) {
    std::vector<std::pair<int, int>> items;
    for (int i = 0; i < 37; ++i) {
        // The keys run 0, 2, 4, 1, 3 and repeat; the second number is the original position. Equal
        // keys must therefore come out with that number still rising. As 37 is no power of two,
        // merges of unequal runs are covered too.
        items.push_back({(i * 7) % 5, i});
    }
    MergeSortMapObjects(items, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < items.size(); ++i) {
        ASSERT_LE(items[i - 1].first, items[i].first);
        if (items[i - 1].first == items[i].first) {
            EXPECT_LT(items[i - 1].second, items[i].second);
        }
    }
}

class MapLoaderTest : public engine3d::test::WorldFacadeFixture {
protected:
    MapLoaderTest() {
        objects.Initialize();
        // The bunker's mesh has a state named "hatch", so one placed bunker yields two records:
        // the leaf and the state.
        WriteBunker();
        for (const char* name :
             {"crate", "zeppelin", "plant_mesh", "dropship_mesh", "tower_mesh", "pad_mesh"}) {
            WriteModel(Rigid(name));
        }
        objects.AddCodeObserver(&observer, Game_MapLoaded);
    }
    // The manager was given the observer's address, and the observer is destroyed before the
    // manager, so it has to be removed here. The ground cover table is a singleton; deleting it
    // keeps one test's names out of the next.
    ~MapLoaderTest() override {
        objects.RemoveCodeObserver(&observer, Game_MapLoaded);
        GroundCoverToGameObject::DeleteInstance();
    }

    // Made on first use, since the engine exists only after Start. Place and Collect share the one
    // tree, and collecting without placing anything reads an empty tree.
    E3DHandle Tree() {
        if (tree.IsNull()) {
            tree = engine->CreateQuadTree(0, 0, 2048, 2048, 5);
        }
        return tree;
    }
    // A failed ASSERT in here returns from this helper only; the calling test runs on, already
    // marked as failed.
    void Place(const char* mesh, int32_t guid, Vector3d position, Vector3d scale = {1, 1, 1},
               std::array<int32_t, 3> angles = {0, 0, 0}) {
        ASSERT_TRUE(
            engine->AddQuadTree(Tree(), InternName(mesh), guid, position, scale, angles.data()))
            << mesh;
    }
    static std::vector<std::string> Names(const LoadedMapObjectList& list) {
        std::vector<std::string> out;
        for (const auto& r : list) {
            out.push_back(std::string(r.typeName.c_str()) + "@" + std::to_string(r.guid));
        }
        return out;
    }
    // Made on first use for the same reason as the tree, then kept, so that GetEditableGuids
    // reports on the CreateMapObjects call made earlier in the test.
    MapLoader& Loader() {
        if (loader == nullptr) {
            loader = std::make_unique<MapLoader>(objects, &guids, *engine);
        }
        return *loader;
    }
    LoadedMapObjectList Collect() {
        LoadedMapObjectList list;
        // CollectMapObjects returns an error flag, so false is the good result. CreateMapObjects
        // is the other way round and returns true on success.
        EXPECT_FALSE(Loader().CollectMapObjects(Tree(), list));
        return list;
    }
    // The tree's records after a CreateMapObjects that succeeds.
    LoadedMapObjectList Made() {
        LoadedMapObjectList list = Collect();
        EXPECT_TRUE(Loader().CreateMapObjects(list));
        return list;
    }

    objtest::LogCapture logs;
    std::vector<objtest::Heard> journal;
    objtest::TestObjectManager objects{&journal};
    objtest::RecordingObserver observer;
    // Hands out guids from 1 upwards, which lets tests name the guid an object must get. The
    // loader keeps using it, so it is declared before the loader.
    LocalGuidFactory guids{1, 1000};
    E3DHandle tree;
    std::unique_ptr<MapLoader> loader;
};

TEST_F(MapLoaderTest, CollectsLeavesSortedThenMeshStates) {
    Start();
    Place("zeppelin", 4, {10, 10, 0});
    Place("crate", 2, {100.05f, 10, 0});
    Place("crate", 3, {100.0f, 20, 0});
    Place("bunker", 7, {500, 500, 0}, {1, 1, 2}, {0, 0, 4096});
    const LoadedMapObjectList list = Collect();
    // Leaves of one type 0.05 apart in x are ordered by y; the bunker's
    // "hatch" state comes after every leaf though "zeppelin" sorts later.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"bunker@7", "crate@2", "crate@3", "zeppelin@4",
                                                     "hatch@0"}));
    // A leaf's guid in the tree serves as its map id as well.
    const LoadedMapObject& bunker = list[0];
    EXPECT_EQ(bunker.mapId, 7);
    EXPECT_FLOAT_EQ(bunker.scale.z, 2.0f);
    EXPECT_EQ(bunker.orientation[2], 4096);
    EXPECT_FALSE(bunker.engineHandle.IsNull());
    const LoadedMapObject& hatch = list[4];
    // The state points to its leaf through parentGuid and has no guid or map id of its own. Its
    // scale is 1 although the bunker was placed with a z scale of 2.
    EXPECT_EQ(hatch.parentGuid, 7);
    EXPECT_EQ(hatch.mapId, 0);
    EXPECT_FLOAT_EQ(hatch.scale.x, 1.0f);
    EXPECT_FALSE(hatch.engineHandle.IsNull());
    // A tree that is no tree gives nothing and no error.
    LoadedMapObjectList none;
    EXPECT_FALSE(Loader().CollectMapObjects({}, none));
    EXPECT_TRUE(none.empty());
}

TEST_F(MapLoaderTest, MakesObjectsAndLinksMeshStatesToTheirBuilding) {
    // child_remap pairs a mesh state's name with the type to make for it. "hatch" has no record of
    // its own, so the door can come about only through this pair.
    objects.AddRecords({{"bunker", {{"type", "building"}, {"child_remap", "hatch bunker_door"}}},
                        {"bunker_door", {{"type", "generic"}}},
                        {"crate", {{"type", "generic"}}}});
    Start();
    Place("bunker", 7, {500, 500, 0});
    Place("crate", 2, {100, 20, 3}, {2, 2, 2}, {0, 0, 8192});
    Place("zeppelin", 4, {10, 10, 0});  // no game_objects entry
    LoadedMapObjectList list = Made();

    // Objects are looked up by map id, not by assigned guid: the bunker has map id 7 and guid 1.
    GameObject* bunker = objects.GetMapObject(7);
    ASSERT_NE(bunker, nullptr);
    EXPECT_EQ(list[0].object, bunker);
    EXPECT_TRUE(bunker->TestFlag(GameObject::kFlagAuxState));
    EXPECT_EQ(bunker->GetGuid(), 1);  // the allocator's first guid
    GameObject* crate = objects.GetMapObject(2);
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->GetPosition().z, 3.0f);
    EXPECT_FLOAT_EQ(crate->GetScale()[0], 2.0f);
    EXPECT_EQ(crate->GetOrientation()[2], 8192);
    // The hatch took the building's child name and became its last child.
    GameObject* door = list.back().object;
    ASSERT_NE(door, nullptr);
    EXPECT_STREQ(door->GetClassName().c_str(), "bunker_door");
    EXPECT_EQ(door->GetParent(), bunker);
    EXPECT_EQ(bunker->GetChildCount(), 1u);
    // Its mesh state answers to the new guid.
    const auto* state = static_cast<engine3d::MeshState*>(list.back().engineHandle.record->object);
    EXPECT_EQ(state->GetGuid(), door->GetGuid());
    EXPECT_EQ(list[2].object, nullptr);  // zeppelin
    EXPECT_EQ(logs.log->CountContaining("Did not create a game object for map object with type "
                                        "name zeppelin, no entry for that name exists"),
              1);
    // An angle of 8192 is printed as 180.0 degrees, so a full turn is 16384 units. The crate is
    // second in the list after the bunker and so gets guid 2, which happens to equal its map id.
    EXPECT_EQ(logs.log->CountContaining("Created map object Guid 2, type name crate, Position: "
                                        "[100.00, 20.00, 3.00] Orientation: [0.0, 0.0, 180.0], "
                                        "MapGuid: 2, Guid Assigned: 2"),
              1);
    EXPECT_TRUE(Loader().GetEditableGuids().empty());
}

TEST_F(MapLoaderTest, AMeshStateOfAnUnmadeParentKeepsItsNameAndStaysAlone) {
    // The bunker has no record, so there is no building to rename or adopt its hatch. The hatch
    // has one under its own name and is still made.
    objects.AddRecords({{"hatch", {{"type", "generic"}}}});
    Start();
    Place("bunker", 7, {500, 500, 0});
    LoadedMapObjectList list = Made();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].object, nullptr);
    ASSERT_NE(list[1].object, nullptr);
    EXPECT_STREQ(list[1].object->GetClassName().c_str(), "hatch");
    EXPECT_EQ(list[1].object->GetParent(), nullptr);
}

TEST_F(MapLoaderTest, GroundCoverNamesReplaceTheMeshName) {
    objects.AddRecords({{"pad_terminal", {{"type", "generic"}}}});
    Start();
    Place("pad_mesh", 12, {30, 30, 0});
    // The entry is keyed by the guid of the placed leaf, 12, and must be there before Made runs.
    // "pad_mesh" has no type record, so an object can result only from the replaced name.
    GroundCoverToGameObject::GetInstance()->Add(12, InternName("pad_terminal"));
    LoadedMapObjectList list = Made();
    ASSERT_NE(list[0].object, nullptr);
    EXPECT_STREQ(list[0].object->GetClassName().c_str(), "pad_terminal");
}

TEST_F(MapLoaderTest, DeferredObjectsJoinTheNearestFacilityOrVehicleBuilding) {
    // must_find_parent_building defers the pads' search for a parent. By name the pads are sorted
    // before the plant, so an immediate search would miss buildings made later.
    objects.AddRecords(
        {{"plant_mesh", {{"type", "building"}, {"basetype", "tech_plant"}}},
         {"dropship_mesh", {{"type", "building"}, {"basetype", "vt_dropship"}}},
         {"tower_mesh", {{"type", "building"}, {"basetype", "tower_a"}}},
         {"pad_mesh", {{"type", "generic"}, {"must_find_parent_building", "true"}}}});
    Start();
    Place("pad_mesh", 1, {1000, 1000, 0});
    Place("plant_mesh", 2, {1290, 1000, 0});
    Place("dropship_mesh", 3, {1000, 1150, 0});
    Place("tower_mesh", 4, {1000, 900, 0});  // nearest, but no parent building kind
    // A second pad with only the tower within 300 units.
    Place("pad_mesh", 5, {200, 200, 0});
    Place("tower_mesh", 6, {250, 200, 0});
    LoadedMapObjectList list = Made();
    GameObject* joined = objects.GetMapObject(1);
    GameObject* alone = objects.GetMapObject(5);
    ASSERT_NE(joined, nullptr);
    ASSERT_NE(alone, nullptr);
    // From the first pad the tower is 100 units away, the dropship 150 and the plant 290. The
    // tower's kind is passed over, and of the two that remain the nearer one wins.
    EXPECT_EQ(joined->GetParent(), objects.GetMapObject(3));
    // The second pad finds no parent, yet the object is still made.
    EXPECT_EQ(alone->GetParent(), nullptr);
    EXPECT_EQ(objects.GetMapObject(2)->GetChildCount(), 0u);
}

TEST_F(MapLoaderTest, ARefusedObjectIsLoggedAndGivesItsGuidBack) {
    objects.AddRecords({{"hatch", {{"type", "generic"}}}});
    // The type is known, so the crate gets past the check for a missing entry and fails later, at
    // creation, after a guid was taken for it.
    objects.AddType("crate", 23);  // a class without a create function
    Start();
    Place("crate", 2, {100, 20, 0});
    Place("bunker", 7, {500, 500, 0});
    LoadedMapObjectList list = Collect();
    // The order matters below: the crate must come before the hatch for the returned guid to be
    // handed out again. The bunker has no record and uses up no guid.
    ASSERT_EQ(Names(list), (std::vector<std::string>{"bunker@7", "crate@2", "hatch@0"}));
    // One refused object doesn't fail the whole step.
    ASSERT_TRUE(Loader().CreateMapObjects(list));
    EXPECT_EQ(list[1].object, nullptr);
    EXPECT_EQ(logs.log->CountContaining("Failed to create map object Guid 2, type name crate, "
                                        "Position: [100.00, 20.00, 0.00]"),
              1);
    // The refused object's guid went back and the hatch took it.
    ASSERT_NE(list[2].object, nullptr);
    EXPECT_EQ(list[2].object->GetGuid(), 1);
    // The bunker's states are not the portal editor's.
    EXPECT_TRUE(Loader().GetEditableGuids().empty());
}

TEST_F(MapLoaderTest, UnreadableEntriesSetTheErrorFlagAndAreSkipped) {
    Start();
    LoadedMapObjectList list;
    // The helper's callbacks are called directly with null handles. The states get a helper of
    // their own, because the flag already set on the first one would hide a missing error.
    MapLoaderHelper leaves(*engine, list);
    leaves.OnLeafNode({});
    EXPECT_TRUE(leaves.HasError());
    MapLoaderHelper states(*engine, list);
    states.OnMeshState({});
    EXPECT_TRUE(states.HasError());
    EXPECT_TRUE(list.empty());
}

TEST_F(MapLoaderTest, EditModeMakesNothingButSendsTheNotice) {
    objects.AddRecords({{"crate", {{"type", "generic"}}}});
    Start();
    Place("crate", 2, {100, 20, 0});
    LoadedMapObjectList list = Collect();
    // Set after collecting, so the list does hold a crate that could be made; the flag alone keeps
    // it from becoming an object.
    engine->SetEngineFlags(engine3d::e3dflag::kEditMode);
    EXPECT_TRUE(Loader().CreateMapObjects(list));
    // Cleared again so that the empty list below meets the normal path, where it counts as an
    // error.
    engine->ClearEngineFlags(engine3d::e3dflag::kEditMode);
    EXPECT_EQ(list[0].object, nullptr);
    EXPECT_EQ(objects.GetMapObject(2), nullptr);
    EXPECT_EQ(observer.Count(Game_MapLoaded), 1);

    // Without edit mode an empty list is an error and sends nothing.
    LoadedMapObjectList empty;
    EXPECT_FALSE(Loader().CreateMapObjects(empty));
    EXPECT_EQ(logs.log->CountContaining("Map contained no game objects"), 1);
    EXPECT_EQ(observer.Count(Game_MapLoaded), 1);
}

// The game session's side: the trees and script objects of the map manager
// and the engine handles the session keeps.
class SessionSide : public MapObjectSource {
public:
    E3DHandle GetGenericTree() const override { return generic; }
    E3DHandle GetObjectTree() const override { return objectTree; }
    void CreateScriptObjects(GameObjectManager&, LocalGuidFactoryInterface*) override {
        ++scriptCalls;
    }
    // Records the calls in place of storing the handle in a session, so the test can count them.
    void SetObjectEngineHandle(GameObject& object, E3DHandle handle) override {
        handles.push_back({&object, handle});
    }
    E3DHandle generic, objectTree;
    int scriptCalls = 0;
    std::vector<std::pair<GameObject*, E3DHandle>> handles;
};

TEST_F(MapLoaderTest, TheSessionStepPrefersTheGenericTreeAndActivatesWhatItMade) {
    objects.AddRecords({{"crate", {{"type", "generic"}}}, {"bunker", {{"type", "building"}}}});
    Start();
    SessionSide side;
    std::vector<GameObject*> created;
    // The 99 is a leftover that the successful load must clear.
    std::vector<int32_t> editable{99};
    // Both trees of the session are still null here, so the load fails before any notice is sent.
    EXPECT_FALSE(
        MapLoader::LoadMapObjects(side, objects, &guids, *engine, true, created, editable));
    EXPECT_EQ(logs.log->CountContaining("Map contained no object quad tree"), 1);
    EXPECT_EQ(observer.Count(Game_MapLoaded), 0);

    Place("crate", 2, {100, 20, 0});
    side.objectTree = Tree();
    // Now both trees are set, with different content: the crate lies in the object tree and the
    // bunker in the generic one, so the created class tells which tree was read.
    side.generic = engine->CreateQuadTree(0, 0, 2048, 2048, 4);
    const int32_t still[3] = {0, 0, 0};
    ASSERT_TRUE(engine->AddQuadTree(side.generic, InternName("bunker"), 1, {1024, 1024, 100},
                                    {1, 1, 1}, still));
    ASSERT_TRUE(MapLoader::LoadMapObjects(side, objects, &guids, *engine, true, created, editable));
    // One object, since the bunker's hatch has neither a record nor a remap in this test.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_STREQ(created[0]->GetClassName().c_str(), "bunker");
    EXPECT_TRUE(created[0]->TestFlag(GameObject::kFlagActive));
    EXPECT_EQ(objects.GetMapObject(2), nullptr);  // the object tree was not read
    ASSERT_EQ(side.handles.size(), 1u);
    EXPECT_FALSE(side.handles[0].second.IsNull());
    // One call in total over both loads, so the failed first one never got as far as the script
    // objects.
    EXPECT_EQ(side.scriptCalls, 1);
    EXPECT_TRUE(editable.empty());
    EXPECT_EQ(observer.Count(Game_MapLoaded), 1);
}

}  // namespace
