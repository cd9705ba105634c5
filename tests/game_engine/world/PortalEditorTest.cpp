/*
 * Runs the portal editor against small worlds built in a content folder. A test writes mesh files
 * and a script named after a mesh system, starts the engine, queues the script by that name and
 * applies it, then reads the result from that mesh system's portal system. Queuing alone places
 * nothing: items show up in placedItems only after an apply. Objects placed in the world while the
 * engine runs share this path when they land inside an interior, and otherwise become leaves of
 * the world's quad tree.
 */
#include <unistd.h>

#include <fstream>

#include "WorldFacadeFixture.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/portal/PortalSystem.h"
#include "game_engine/world/PortalEditor.h"
#include "game_engine/world/QuadTree.h"

namespace engine3d::test {
namespace {

class PortalEditorTest : public WorldFacadeFixture {
protected:
    // The EXPECT checks report a null but do not stop the call, because the fatal ASSERT macros
    // need a function returning void. Call this only after WriteBunker() and Start().
    PortalSystem& Bunker() {
        MeshSystem* system = engine->GetMeshFactory()->LocateMeshSystem(InternName("bunker"));
        EXPECT_NE(system, nullptr);
        EXPECT_NE(system->portalSystem, nullptr);
        return *system->portalSystem;
    }
    // Ids come back in placedItems order, so comparing with a vector checks the order of placement
    // as well as the ids.
    std::vector<int32_t> PlacedIds() {
        std::vector<int32_t> ids;
        for (const auto& item : Bunker().placedItems) {
            ids.push_back(item->number);
        }
        return ids;
    }
    // The edit script of the bunker, in the content folder.
    void Script(const std::string& text) { content.Write("bunker.lst", text); }
};

TEST_F(PortalEditorTest, HexAnglesStopAtTheFirstOtherCharacter) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Digits are taken in either case until one does not fit: "1f" is 1 * 16 + 15 = 31, "0x10"
    // stops at the x with only its leading 0 read, and "aZ9" stops at the Z and keeps 10. An empty
    // text gives 0.
    const Case cases[] = {{"1f", 31}, {"FF", 255},     {"0x10", 0},
                          {"", 0},    {"4000", 16384}, {"aZ9", 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(PortalEditor::ParseHexAngle(c.text), c.value) << c.text;
    }
}

TEST_F(PortalEditorTest, EditLinesPlaceItemsAndWrongCountsDoNothing) {
    WriteBunker();
    // A full pe_edit line has 9 tokens: the word, a mesh name, an id, three coordinates and three
    // hex angles. A tenth token is kept as the item's text.
    Script(
        "# placed by hand\n"
        "pe_edit crate 7 1 1 1 1f FF 0x10\n"
        "pe_edit crate 100005 1 1 5 0 0 0 note\n"
        "pe_edit crate 8 1 1 1 0 0 0 two words\n"
        "pe_edit crate 9 1 1 1 0 0\n"
        "pe_hidden hatch again\n"
        "pe_edit crate 10 40 40 40 0 0 0\n");
    Start();
    engine->GetMeshFactory()->LocateMeshSystem(InternName("bunker"));
    // These two aliases do the load and then the apply; the items exist only after the second.
    EXPECT_TRUE(aliases::PE_AddMeshName(*engine, InternName("bunker")));
    EXPECT_TRUE(aliases::PE_MapLoaded(*engine));

    PortalSystem& bunker = Bunker();
    // Ids below 100,000 are raised by it; the 11- and 8-token lines did nothing.
    EXPECT_EQ(PlacedIds(), (std::vector<int32_t>{100007, 100005, 100010}));
    const MeshItem& first = *bunker.placedItems[0];
    EXPECT_EQ(first.group, 5);  // the region holding (1, 1, 1)
    EXPECT_NE(first.flags & MeshItem::kListedState, 0u);
    // Items from a script line carry kListedState without kQueued. An item that came from a queued
    // placement has kQueued set, as the interior placement test below checks.
    EXPECT_EQ(first.flags & MeshItem::kQueued, 0u);
    // At (1, 1, 5) the second item lies in region 6, not in region 5 like the first.
    EXPECT_EQ(bunker.placedItems[1]->group, 6);
    EXPECT_EQ(bunker.placedItems[1]->text, "note");
    // Outside every region, and the bunker has no outside tree: only the
    // all-items tree holds it.
    EXPECT_EQ(bunker.placedItems[2]->group, MeshItem::kOutsideRegion);
    EXPECT_EQ(bunker.outsideTree, nullptr);
    ASSERT_NE(bunker.allItemsTree, nullptr);
    EXPECT_EQ(bunker.allItemsTree->GetLooseItems().size(), 3u);
    ASSERT_NE(bunker.FindRegion(5)->itemTree, nullptr);
    // Only 100007 counts here: 100005 belongs to region 6 and 100010 to no region.
    EXPECT_EQ(bunker.FindRegion(5)->itemTree->GetLooseItems().size(), 1u);
    // The three-token pe_hidden line hid nothing.
    EXPECT_EQ(bunker.items[0].flags & MeshItem::kNoQueries, 0u);
}

TEST_F(PortalEditorTest, HiddenLineHidesTheFirstLoadedItemOfTheName) {
    WriteBunker();
    // The second line names no item. It is passed over without failing the load or the apply.
    Script("pe_hidden hatch\npe_hidden nothing_of_that_name\n");
    Start();
    ASSERT_TRUE(engine->PortalEditorLoad(InternName("bunker")));
    ASSERT_TRUE(engine->PortalEditorApply());
    // pe_hidden acts on items, the list loaded with the mesh system, and not on placedItems.
    EXPECT_NE(Bunker().items[0].flags & MeshItem::kNoQueries, 0u);
}

TEST_F(PortalEditorTest, AScriptQueuedTwiceRunsOnceAndASecondApplyReplacesTheItems) {
    WriteBunker();
    Script("pe_edit crate 1 1 1 1 0 0 0\n");
    Start();
    ASSERT_TRUE(engine->CreatePortalEditor());
    PortalEditor& editor = *engine->GetWorldState().editor;
    // Queuing the same name again returns the same 0 as the first time.
    EXPECT_EQ(editor.QueueEditScript(InternName("bunker")), 0);
    EXPECT_EQ(editor.QueueEditScript(InternName("bunker")), 0);
    editor.Apply();
    EXPECT_EQ(PlacedIds(), std::vector<int32_t>{100001});
    // An apply empties the queue, so the script has to be queued again before the next one.
    EXPECT_TRUE(editor.GetQueuedScripts().empty());

    // The second apply resets the portal system before its own lines.
    Script("pe_edit crate 2 1 1 1 0 0 0\npe_edit crate 3 1 1 1 0 0 0\n");
    editor.QueueEditScript(InternName("bunker"));
    editor.Apply();
    // 100001 is gone: the new items replace the old ones instead of joining them.
    EXPECT_EQ(PlacedIds(), (std::vector<int32_t>{100002, 100003}));
    // The generation counts applies, two so far, and not scripts or items.
    EXPECT_EQ(editor.GetEditGeneration(), 2);
}

TEST_F(PortalEditorTest, OnlyTheEditorsWordsRunFromAScript) {
    WriteBunker();
    // A word of the engine options: refused while the script runs.
    Script("anim_cull_distance 20\npe_edit crate 1 1 1 1 0 0 0\n");
    Start();
    const float before = engine->GetOptions().animCullDistance;
    (void)engine->PortalEditorLoad(InternName("bunker"));
    (void)engine->PortalEditorApply();
    EXPECT_EQ(engine->GetOptions().animCullDistance, before);
    // The refused first line does not end the script; the pe_edit line after it still runs.
    EXPECT_EQ(PlacedIds(), std::vector<int32_t>{100001});
}

TEST_F(PortalEditorTest, UnsafeNamesAndLooseFilesAreNeverRun) {
    WriteBunker();
    Start();
    // A name leaving the content folder.
    content.Write("x.lst", std::string("pe_edit crate 1 1 1 1 0 0 0\n"));
    (void)engine->PortalEditorLoad(InternName("../x"));
    (void)engine->PortalEditorApply();

    // A script beside the program (the working folder), not among the
    // content: the editor reads through the file services only.
    TempFolder working;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load below.
    std::ofstream(working.Join("bunker.lst")) << "pe_edit crate 1 1 1 1 0 0 0\n";
    // The working folder belongs to the whole process, so it is saved here and restored before the
    // last check; otherwise later tests would run from the temporary folder.
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(working.Path().c_str()), 0);
    (void)engine->PortalEditorLoad(InternName("bunker"));
    (void)engine->PortalEditorApply();
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_TRUE(PlacedIds().empty());
}

TEST_F(PortalEditorTest, PlacementsInsideAnInteriorJoinItAtTheNextApply) {
    WriteBunker();
    WriteCrate();
    Start();
    const E3DHandle tree = BunkerWorld(engine->CreateSpherePackFactory());
    const int32_t angles[3] = {0, 0, 100};
    // Inside region 6 of the placement: queued for the bunker, in its frame.
    EXPECT_TRUE(
        aliases::AddLocationObject(*engine, InternName("crate"), {501, 502, 6}, {1, 1, 1}, angles));
    const PortalEditor& editor = *engine->GetWorldState().editor;
    ASSERT_EQ(editor.GetQueuedPlacements().size(), 1u);
    EXPECT_EQ(editor.GetQueuedPlacements()[0].id, 7);
    // World y 502 becomes 2 in the bunker's own frame, while the angles pass through unchanged.
    EXPECT_FLOAT_EQ(editor.GetQueuedPlacements()[0].position.y, 2.0f);
    EXPECT_EQ(editor.GetQueuedPlacements()[0].angles[2], 100);
    // Outside every interior: a leaf of its own with the first free id.
    EXPECT_TRUE(engine->PlaceObject(InternName("crate"), {100, 100, 0}, {1, 1, 1}, angles));
    const QuadTree* objects = engine->GetWorldState().objects;
    // Ids for such leaves start at 10000, the first one free here.
    ASSERT_NE(objects->FindLeaf(10000), nullptr);

    ASSERT_TRUE(engine->PortalEditorApply());
    ASSERT_EQ(Bunker().placedItems.size(), 1u);
    const MeshItem& placed = *Bunker().placedItems[0];
    // The id stays 7. Only ids from script lines are raised by 100,000.
    EXPECT_EQ(placed.number, 7);
    EXPECT_EQ(placed.group, 6);
    EXPECT_NE(placed.flags & MeshItem::kQueued, 0u);
    EXPECT_TRUE(engine->ReleaseQuadTree(tree));
    // Releasing the tree clears the world's pointer, so it is read afresh here instead of through
    // the local objects.
    EXPECT_EQ(engine->GetWorldState().objects, nullptr);
    // The same call succeeded above; with no object tree left there is nowhere to put the leaf,
    // and it returns false.
    EXPECT_FALSE(engine->PlaceObject(InternName("crate"), {100, 100, 0}, {1, 1, 1}, angles));
}

TEST_F(PortalEditorTest, APlacedBuildingWithoutAnInteriorTakesItsEditScript) {
    WriteCrate();
    WriteModel(Rigid("map_tile"));
    content.Write("crate.lst", std::string("pe_edit barrel 1 0 0 0 0 0 0\n"));
    Start();
    const E3DHandle tree = engine->CreateQuadTree(0, 0, 1024, 1024, 4);
    const int32_t still[3] = {0, 0, 0};
    ASSERT_TRUE(engine->AddQuadTree(tree, InternName("crate"), 3, {10, 10, 0}, {1, 1, 1}, still));
    ASSERT_TRUE(
        engine->AddQuadTree(tree, InternName("map_tile"), 4, {90, 90, 0}, {1, 1, 1}, still));
    MeshSystem* crate = engine->GetMeshFactory()->LocateMeshSystem(InternName("crate"));
    // The crate has a portal system even without an interior, which gives its script's items a
    // place to go.
    ASSERT_NE(crate->portalSystem, nullptr);
    // Map tiles never get one.
    EXPECT_EQ(engine->GetMeshFactory()->LocateMeshSystem(InternName("map_tile"))->portalSystem,
              nullptr);
    ASSERT_TRUE(engine->PortalEditorLoad(InternName("crate")));
    ASSERT_TRUE(engine->PortalEditorApply());
    ASSERT_EQ(crate->portalSystem->placedItems.size(), 1u);
    EXPECT_EQ(crate->portalSystem->placedItems[0]->number, 100001);
    EXPECT_TRUE(engine->ReleaseQuadTree(tree));
}

TEST_F(PortalEditorTest, ALeafKeepsAnInteriorStateOnlyWhereItsInteriorNeedsOne) {
    WriteBunker("bunker", false);
    WriteBunker("armoury", false);
    Start();
    // An effect package gives the armoury's items something per instance.
    CommandParser::GetGlobal()->ExecuteText(
        "ef_begin glow\nef_end\nefp_begin armoury\n"
        "efp_effect idle glow\n");
    const E3DHandle tree = engine->CreateQuadTree(0, 0, 1024, 1024, 4);
    const int32_t still[3] = {0, 0, 0};
    ASSERT_TRUE(
        engine->AddQuadTree(tree, InternName("bunker"), 7, {500, 500, 0}, {1, 1, 1}, still));
    ASSERT_TRUE(
        engine->AddQuadTree(tree, InternName("armoury"), 8, {100, 100, 0}, {1, 1, 1}, still));
    // This makes the tree the world's object tree, which the next line reads back.
    ASSERT_TRUE(engine->SetUniverse("map01", {}, {}, tree, {}));
    const QuadTree* objects = engine->GetWorldState().objects;
    ASSERT_NE(objects, nullptr);
    // The bunker must need no state for the null below to mean anything. The armoury differs by
    // the effect package carrying its name, so leaf 8 holds a state and leaf 7 does not.
    ASSERT_FALSE(Bunker().NeedsState());
    EXPECT_EQ(objects->FindLeaf(7)->portalState, nullptr);
    ASSERT_NE(objects->FindLeaf(8), nullptr);
    EXPECT_NE(objects->FindLeaf(8)->portalState, nullptr);
    EXPECT_TRUE(engine->ReleaseQuadTree(tree));
}

}  // namespace
}  // namespace engine3d::test
