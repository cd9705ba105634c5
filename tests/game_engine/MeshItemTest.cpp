/*
 * Exercises a mesh item from loading through drawing and queries. A test fills a record, LoadItem
 * turns it into an in-memory chunk for the item to read, and the names in it resolve through the
 * fixture's name table and links. Tests that draw or query first bind states with StatesFor, then
 * call MeshItem::NewVisit before a traversal, because an item does its work once per visit. Draw
 * calls end in a recording renderer whose lists are inspected, and warnings are checked by
 * searching the engine log.
 */
#include "game_engine/mesh/MeshItem.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "MeshItemTestSupport.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/SwapPackage.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/sequence/MeshSequenceFactory.h"

namespace engine3d {
namespace {

using test::Box;
using test::ItemChunk;

// Items read from chunks made by our writer, resolving against mesh systems
// served from a temp folder, with states bound through a small binder.
class MeshItemTest : public test::MeshSystemFixture, public ::testing::Test {
protected:
    // The fixture serves a single mesh system, "tri", so names such as "nosuch" and "door" have no
    // geometry behind them. The alias file is written here but not read: "tank" leads to "tri"
    // once a test calls LoadAddendumFile. Files go in before Serve, and a test that adds a system
    // of its own serves again.
    MeshItemTest() {
        Write("tri", test::QueryableSystem("tri"));
        Content("addendum.lst", AssetBytesOf("alias tank tri\n"));
        Serve();
        links.factory = &Factory();
    }

    // Loads one item from its stream form.
    bool LoadItem(MeshItem& item, const MeshItemRecord& record, UberMesh* echo = nullptr) {
        MeshChunkPayload payload;
        AppendMeshItem(payload, record);
        auto file = ItemChunk(std::move(payload));
        // A non-null echo receives a copy of the item while it loads, in the form the
        // combined-file test reads back.
        return item.Load(*file, echo, table, &links);
    }

    // Item i of the list is bound to state i. The owner gets a plain pointer to the states, so the
    // caller must hold the returned object for as long as the items are drawn or queried.
    std::unique_ptr<PortalSystemState> StatesFor(std::vector<MeshItem*> items) {
        // The list is filled before the states are built, because the binder takes both its counts
        // and its bindings from it.
        binder.items = std::move(items);
        auto states = std::make_unique<PortalSystemState>(binder, &owner);
        owner.states = states.get();
        return states;
    }

    // A line counts once however often the text occurs in it, so a result of 1 means the message
    // was logged a single time.
    int CountLines(const std::string& text) {
        int n = 0;
        for (const std::string& line : EngineLogLines()) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // Record material indices point into this table: 0 is "wood", 1 is "stone" and 2 is "plain",
    // the material that "tri" itself uses.
    std::vector<StringRef> table{"wood", "stone", "plain"};
    test::TestBinder binder;
    test::TestOwner owner;
    test::RecordingItemRenderer renderer;
    // Declared after the renderer, so it is destroyed first and the items' renderer pointer is
    // cleared while the renderer still exists.
    test::ItemRendererScope scope{&renderer};
    Matrix identity = [] {
        Matrix m;
        m.SetIdentity();
        return m;
    }();
};

TEST_F(MeshItemTest, MaterialIndicesResolveThroughTheNameTable) {
    struct Case {
        std::vector<int32_t> indices;
        std::vector<StringRef> names;
    };
    // Three names make 0 to 2 the valid range. An index outside it gives a null name but keeps its
    // place, so {-1, 2} becomes a null name followed by "plain" and the two lists stay parallel.
    const std::vector<Case> cases = {
        {{0, 1}, {"wood", "stone"}},
        {{3}, {StringRef()}},  // equal to the table size
        {{-1, 2}, {StringRef(), "plain"}},
    };
    for (const Case& c : cases) {
        MeshItem item;
        MeshItemRecord record;
        // Load succeeds without the mesh system, so the names are resolved whether or not there is
        // geometry.
        record.meshSystem = "nosuch";
        record.materials = c.indices;
        ASSERT_TRUE(LoadItem(item, record));
        // The indices are kept as read, including those outside the table.
        EXPECT_EQ(item.materialIndices, c.indices);
        EXPECT_EQ(item.materialNames, c.names);
    }
}

TEST_F(MeshItemTest, ItemWithoutMaterialsLoadsWithAWarningAndNoList) {
    MeshItem item;
    MeshItemRecord record;
    record.name = "bare";
    record.meshSystem = "tri";
    ASSERT_TRUE(LoadItem(item, record));
    EXPECT_EQ(item.meshSystem, Factory().LocateMeshSystem("tri"));
    EXPECT_EQ(item.customMaterials, nullptr);
    EXPECT_EQ(
        CountLines(
            "MeshItem::Load: **WARNING: MeshItem bare doesn't have any materials specified??"),
        1);
}

TEST_F(MeshItemTest, MeshSystemNameGoesThroughItsAlias) {
    // The aliases must be loaded before the item, since the name is replaced during Load: the item
    // stores "tri" and not "tank".
    ASSERT_TRUE(addenda.LoadAddendumFile());
    MeshItem item;
    MeshItemRecord record;
    record.meshSystem = "tank";
    ASSERT_TRUE(LoadItem(item, record));
    EXPECT_STREQ(item.meshSystemName.c_str(), "tri");
    EXPECT_EQ(item.meshSystem, Factory().LocateMeshSystem("tri"));
}

TEST_F(MeshItemTest, AFacadeComesFromTheNameMapsOfTheShadowDatabase) {
    Write("tri_front", test::QueryableSystem("tri_front"));
    // Served a second time so that the system just written can be found.
    Serve();
    struct Facades : MeshNameMaps {
        StringRef FindCoarse(StringRef) const override { return StringRef::NullName(); }
        StringRef FindAllCoarse(StringRef) const override { return StringRef::NullName(); }
        StringRef FindNoCoarse(StringRef) const override { return StringRef::NullName(); }
        StringRef FindFacade(StringRef name) const override {
            // The map answers for "tri" alone. A null name means there is no facade.
            return name == StringRef("tri") ? InternName("tri_front") : StringRef::NullName();
        }
    } facades;
    MeshItemRecord record;
    record.meshSystem = "tri";
    MeshItem without;
    ASSERT_TRUE(LoadItem(without, record));
    // With no name maps in the links the item loads normally and simply has no facade.
    EXPECT_EQ(without.facade, nullptr);
    links.names = &facades;
    MeshItem with;
    ASSERT_TRUE(LoadItem(with, record));
    ASSERT_NE(with.facade, nullptr);
    EXPECT_STREQ(with.facade->name.c_str(), "tri_front");
    // The maps are a local object, so the fixture's links must not keep pointing at them after the
    // test body.
    links.names = nullptr;
}

// The swap packages of the mesh system "tri": "damaged" swaps and hides its
// material and names one the system doesn't use.
struct TriSwaps : SwapPackageSource {
    // Both the model and the package must match. A null result tells the caller that there is no
    // such package, which is how "pristine" fails in the tests.
    const std::vector<SwapPackageEntry>* FindSwapPackage(StringRef model,
                                                         StringRef package) override {
        return model == StringRef("tri") && package == StringRef("damaged") ? &damaged : nullptr;
    }
    // The first two entries concern "plain", which "tri" uses, and give one swap and one listed
    // material. The "glass" entry matches nothing in the system, so it adds no second swap.
    std::vector<SwapPackageEntry> damaged{{"plain", "burnt", SwapPackageEntry::kSwap},
                                          {"plain", StringRef(), SwapPackageEntry::kHide},
                                          {"glass", "cracked", SwapPackageEntry::kSwap}};
};

TEST_F(MeshItemTest, SwapPackagesApplyTheRulesItsGeometryAccepts) {
    TriSwaps swaps;
    links.swapPackages = &swaps;
    MeshItem item;
    MeshItemRecord record;
    record.meshSystem = "tri";
    ASSERT_TRUE(LoadItem(item, record));
    // The key is looked up by the item's mesh system name in the swap source, so a package that
    // exists for "tri" is known before anything has been applied.
    EXPECT_TRUE(item.HasEffectKey("damaged"));
    EXPECT_FALSE(item.HasEffectKey("pristine"));

    CustomMaterial list;
    for (int call = 0; call < 2; ++call) {  // the tag's earlier swaps go first
        EXPECT_TRUE(item.ApplyMaterialSwap(&list, "damaged", "dmg", nullptr));
        // Still one swap after the second call. If swaps under the tag "dmg" were not removed
        // first, there would be two.
        ASSERT_EQ(list.Swaps().size(), 1u);
        EXPECT_EQ(list.Swaps()[0].tag, StringRef("dmg"));
        EXPECT_EQ(list.Listed().size(), 1u);
    }
    // An unknown package returns false but still clears what the tag had applied, so the list ends
    // without swaps.
    EXPECT_FALSE(item.ApplyMaterialSwap(&list, "pristine", "dmg", nullptr));
    EXPECT_TRUE(list.Swaps().empty());
}

TEST_F(MeshItemTest, AnInstanceOfItsOwnTakesTheSwapPackageAndLeavesTheListAlone) {
    TriSwaps swaps;
    links.swapPackages = &swaps;
    MeshItem item;
    MeshItemRecord record;
    record.meshSystem = "tri";
    ASSERT_TRUE(LoadItem(item, record));
    MeshSequenceLinks sequenceLinks;
    sequenceLinks.meshes = &Factory();
    sequenceLinks.swaps = &swaps;
    MeshSequenceFactory sequences(sequenceLinks);
    // A sequence built from the same factory and swap source as the item, so it knows the same
    // packages for "tri".
    MeshSequence* own = sequences.CreateMeshSequence("tri");
    ASSERT_NE(own, nullptr);

    CustomMaterial list;
    EXPECT_TRUE(item.ApplyMaterialSwap(&list, "damaged", "dmg", own));
    // With a sequence passed in, the swap goes to the sequence's own material list and the
    // caller's list stays empty.
    EXPECT_TRUE(list.Swaps().empty());
    EXPECT_TRUE(list.Listed().empty());
    const CustomMaterial* looks = own->GetCustomMaterial(false);
    ASSERT_NE(looks, nullptr);
    ASSERT_FALSE(looks->Swaps().empty());
    EXPECT_EQ(looks->Swaps()[0].tag, StringRef("dmg"));
    EXPECT_EQ(looks->Listed().size(), 1u);
    EXPECT_FALSE(item.ApplyMaterialSwap(&list, "pristine", "dmg", own));
}

TEST_F(MeshItemTest, CustomMaterialListIsKeptOnlyWhenItReplacesSomething) {
    MeshItem replaced, same;
    MeshItemRecord record;
    record.meshSystem = "tri";
    record.materials = {0};  // "wood" over the system's "plain"
    ASSERT_TRUE(LoadItem(replaced, record));
    ASSERT_NE(replaced.customMaterials, nullptr);
    // "wood" differs from the "plain" of the geometry, so the list holds a real swap and is kept.
    EXPECT_NE(replaced.customMaterials->flags & CustomMaterial::kHasSwaps, 0u);
    record.materials = {2};  // "plain" again
    ASSERT_TRUE(LoadItem(same, record));
    // Naming the material the system already has replaces nothing, so the item keeps no list and
    // its pointer is null.
    EXPECT_EQ(same.customMaterials, nullptr);

    // Prefetching asks for the mesh system's materials under the item's list.
    replaced.Prefetch();
    ASSERT_EQ(renderer.prefetched.size(), 1u);
    EXPECT_EQ(renderer.prefetched[0].system, replaced.meshSystem);
    EXPECT_EQ(renderer.prefetched[0].custom, replaced.customMaterials);
}

TEST_F(MeshItemTest, MissingMeshSystemKeepsTheUnitBoxAndIsSkipped) {
    MeshItem item;
    MeshItemRecord record;
    record.name = "ghost";
    record.meshSystem = "nosuch";
    record.At(5, 6, 7);
    ASSERT_TRUE(LoadItem(item, record));
    EXPECT_EQ(CountLines("MeshItem::Load: Missing MeshSystem: nosuch for MeshItem:ghost ."), 1);
    EXPECT_EQ(item.meshSystem, nullptr);
    // Without geometry the box reaches 1 unit to each side of the position: (5, 6, 7) gives 4 to
    // 6, 5 to 7 and 6 to 8.
    EXPECT_EQ(std::vector<float>(item.bounds.min, item.bounds.min + 3),
              (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(std::vector<float>(item.bounds.max, item.bounds.max + 3),
              (std::vector<float>{6, 7, 8}));

    auto states = StatesFor({&item});
    // A new visit goes before each of the three calls below. Otherwise a later call could come
    // back empty because the item was already visited, and not because it has no mesh system.
    MeshItem::NewVisit();
    RayTraceRequest request;
    // The segment runs down through the middle of the unit box, so a refusal can't come from
    // missing the box.
    EXPECT_FALSE(item.SegmentQuery(request, {5, 6, 20}, {5, 6, -20}, states.get()));
    MeshItem::NewVisit();
    test::TriangleCounter counter;
    item.BoxQuery(Box(-100, -100, -100, 100, 100, 100), counter, states.get(), 0);
    EXPECT_EQ(counter.triangles, 0);
    MeshItem::NewVisit();
    item.Draw(identity, states.get(), MeshItem::kPassDraw);
    EXPECT_TRUE(renderer.queued.empty());
}

TEST_F(MeshItemTest, FoundMeshSystemGivesTheBoxUnderTheMatrixAndAnswersQueries) {
    MeshItem item;
    MeshItemRecord record;
    record.meshSystem = "tri";
    record.At(10, 0, 0);
    ASSERT_TRUE(LoadItem(item, record));
    // The triangle spans 0 to 1 in x, so moving the item by 10 gives a box from 10 to 11.
    EXPECT_FLOAT_EQ(item.bounds.min[0], 10.0f);
    EXPECT_FLOAT_EQ(item.bounds.max[0], 11.0f);
    EXPECT_FLOAT_EQ(item.GetPosition().x, 10.0f);

    auto states = StatesFor({&item});
    MeshItem::NewVisit();
    RayTraceRequest request;
    // In the item's own space this segment passes through (0.2, 0.2). That lies inside the
    // triangle, since 0.2 + 0.2 is less than 1, and the hit point comes back in world space.
    EXPECT_TRUE(item.SegmentQuery(request, {10.2f, 0.2f, 5}, {10.2f, 0.2f, -5}, states.get()));
    EXPECT_FLOAT_EQ(request.hitPoint.x, 10.2f);
    MeshItem::NewVisit();
    RayTraceRequest miss;
    // World x 0.2 is -9.8 in the item's space. A query that ignored the item's matrix would hit
    // here.
    EXPECT_FALSE(item.SegmentQuery(miss, {0.2f, 0.2f, 5}, {0.2f, 0.2f, -5}, states.get()));
}

TEST_F(MeshItemTest, TwoVisitsInOneTraversalDoTheWorkOnce) {
    MeshItem item;
    MeshItemRecord record;
    record.meshSystem = "tri";
    ASSERT_TRUE(LoadItem(item, record));
    auto states = StatesFor({&item});

    MeshItem::NewVisit();
    item.Draw(identity, states.get(), MeshItem::kPassDraw);
    // Same visit as the line before, so nothing more is queued. An item reached twice in one
    // traversal is drawn once.
    item.Draw(identity, states.get(), MeshItem::kPassDraw);
    EXPECT_EQ(renderer.queued.size(), 1u);
    MeshItem::NewVisit();
    item.Draw(identity, states.get(), MeshItem::kPassDraw);
    EXPECT_EQ(renderer.queued.size(), 2u);

    // Every candidate hit of the item's geometry reaches the filter once
    // (the filter sees placed states, whose binder gave them an id).
    states->GetItemState(0)->SetGuid(1);
    test::CountingFilter filter;
    MeshItem::NewVisit();
    for (int call = 0; call < 2; ++call) {
        RayTraceRequest request;
        request.filter = &filter;
        // Both calls return false because the filter refuses the hit, so the result alone can't
        // tell whether the geometry was tested. The filter's count can: the second call adds
        // nothing to it.
        EXPECT_FALSE(item.SegmentQuery(request, {0.2f, 0.2f, 5}, {0.2f, 0.2f, -5}, states.get()));
    }
    EXPECT_EQ(filter.accepts, 1);
    // The visit guard is lifted by a new visit, not by a new request: the count now rises to 2.
    MeshItem::NewVisit();
    RayTraceRequest again;
    again.filter = &filter;
    EXPECT_FALSE(item.SegmentQuery(again, {0.2f, 0.2f, 5}, {0.2f, 0.2f, -5}, states.get()));
    EXPECT_EQ(filter.accepts, 2);
}

TEST_F(MeshItemTest, RuntimeItemIsNamedAfterItsMeshSystemAndNumber) {
    const int32_t angles[3] = {0, 0, 4096};
    MeshItem door;
    // No system called "door" is served, yet the item is still made, with the number 7 joined to
    // the system name by an underscore.
    door.CreateRuntime("door", 7, 0, 14, {1, 2, 3}, angles, false, &links);
    EXPECT_STREQ(door.name.c_str(), "door_7");
    EXPECT_EQ(door.kind, MeshItem::kRuntimeKind);
    EXPECT_EQ(door.flags, MeshItem::kListedState);
    EXPECT_EQ(door.meshSystem, nullptr);
    // This differs from Load, which gives a unit box when the system is missing. Here the minimum
    // lies above the maximum, so the box contains nothing.
    EXPECT_EQ(door.bounds.min[0], 1e9f);  // the empty box without a mesh system
    EXPECT_EQ(door.bounds.max[0], -1e9f);
    EXPECT_FLOAT_EQ(door.GetPosition().z, 3.0f);
    int32_t back[3];
    door.GetAngles(back);
    // The angles come back as the integers that were passed in.
    EXPECT_EQ(back[2], 4096);

    MeshItem queued;
    // The served system gives this item geometry and a proper box, and it comes out marked as
    // queued as well as listed.
    queued.InitPlaced("tri", 12, {4, 0, 0}, angles, 14, 0, true, &links);
    EXPECT_STREQ(queued.name.c_str(), "tri_12");
    EXPECT_EQ(queued.flags & (MeshItem::kListedState | MeshItem::kQueued),
              MeshItem::kListedState | MeshItem::kQueued);
    EXPECT_NE(queued.meshSystem, nullptr);
    EXPECT_LT(queued.bounds.min[0], queued.bounds.max[0]);
}

TEST_F(MeshItemTest, StateIndexOutsideTheArraysLeavesTheItemWithoutAState) {
    test::LogLines log;
    MeshItem inside, beyond, negative, objectBeyond, listedBeyond;
    for (MeshItem* item : {&inside, &beyond, &negative, &objectBeyond, &listedBeyond}) {
        MeshItemRecord record;
        record.meshSystem = "tri";
        ASSERT_TRUE(LoadItem(*item, record));
    }
    // The binder below gives two item states, one object state and no listed states. Index 1 is
    // therefore the last valid item state, while the same index is one past the end of the object
    // states.
    inside.stateIndex = 1;
    beyond.stateIndex = 5;
    negative.stateIndex = -1;
    objectBeyond.stateIndex = 1;
    objectBeyond.flags |= MeshItem::kObjectState;
    listedBeyond.stateIndex = 3;
    listedBeyond.flags |= MeshItem::kListedState;
    // The flags of an item choose which array its index refers to, and each array is checked
    // against its own size.
    binder.objects = {&inside};
    auto states = StatesFor({&inside, &beyond});

    EXPECT_EQ(inside.FindState(states.get(), false), states->GetItemState(1));
    for (MeshItem* item : {&beyond, &negative, &objectBeyond, &listedBeyond}) {
        EXPECT_EQ(item->FindState(states.get(), true), nullptr);
        // Asked again so that the log counts further down show the message isn't repeated. The
        // draw that follows must cope with the null state too.
        EXPECT_EQ(item->FindState(states.get(), true), nullptr);
        MeshItem::NewVisit();
        item->Draw(identity, states.get(), MeshItem::kPassDraw);
    }
    EXPECT_TRUE(renderer.queued.empty());
    // One line per item, however often it is asked.
    EXPECT_EQ(log.Count("outside the item states"), 2);
    EXPECT_EQ(log.Count("outside the object states"), 1);
    EXPECT_EQ(log.Count("outside the listed states"), 1);
}

TEST_F(MeshItemTest, CombinedFileCopyReadsBackTheSameItem) {
    MeshItem original;
    MeshItemRecord record;
    record.spare = 9;
    record.stateIndex = 4;
    record.number = 21;
    record.flags = 0x8;
    record.group = 14;
    record.name = "lamp";
    record.meshSystem = "tri";
    record.materials = {1, 0};
    record.At(3, 4, 5);
    UberMesh echo("echo");
    // Loading from the chunk also fills the echo, whose built bytes are then opened as an entry by
    // a second UberMesh.
    ASSERT_TRUE(LoadItem(original, record, &echo));

    UberMesh reader("reader");
    reader.OpenEntry(echo.GetBuild(), {});
    MeshItem copy;
    ASSERT_TRUE(copy.Load(reader));
    EXPECT_EQ(copy.spare, 9);  // unresolved until the fixup
    // Reading restores the stored values, and this second step resolves names, mesh system and
    // box. An item read from a combined file isn't ready for use before it.
    copy.LoadFixup(table, &links);
    // The entry must be used up exactly. Leftover bytes would mean that writer and reader disagree
    // on the layout.
    EXPECT_TRUE(reader.IsEntryExhausted());
    for (const MeshItem* item : {&original, &copy}) {
        EXPECT_EQ(item->spare, 0);
        EXPECT_EQ(item->flags, MeshItem::kSuppressible);  // group 14
        EXPECT_EQ(item->stateIndex, 4);
        EXPECT_EQ(item->number, 21);
        EXPECT_STREQ(item->name.c_str(), "lamp");
        EXPECT_EQ(item->meshSystem, Factory().LocateMeshSystem("tri"));
        // The order of the indices {1, 0} is kept, so "stone" comes before "wood".
        EXPECT_EQ(item->materialNames, (std::vector<StringRef>{"stone", "wood"}));
        // The triangle lies flat at z 0, so the item's z of 5 is the lower edge of its box.
        EXPECT_FLOAT_EQ(item->bounds.min[2], 5.0f);
    }

    MeshItemRecord bare;
    bare.name = "plainlamp";
    bare.meshSystem = "nosuch";
    UberMesh echo2("echo2");
    MeshItem first;
    ASSERT_TRUE(LoadItem(first, bare, &echo2));
    UberMesh reader2("reader2");
    reader2.OpenEntry(echo2.GetBuild(), {});
    MeshItem second;
    ASSERT_TRUE(second.Load(reader2));
    second.LoadFixup(table, &links);
    const std::vector<std::string> lines = EngineLogLines();
    auto count = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    // The fixup logs under its own prefix, so the similar lines from the first item's Load don't
    // count here.
    EXPECT_EQ(count("MeshItem::LoadFixup: **WARNING: MeshItem plainlamp doesn't have any"), 1);
    EXPECT_EQ(count("MeshItem::LoadFixup: Missing MeshSystem: nosuch for MeshItem:plainlamp ."), 1);
}

TEST_F(MeshItemTest, ShortStreamsKeepWhatWasReadAndNeverOverread) {
    MeshItemRecord record;
    record.name = "cut";
    record.meshSystem = "tri";
    record.materials = {0, 1};
    MeshChunkPayload whole;
    AppendMeshItem(whole, record);
    const std::vector<uint8_t> bytes = whole.Bytes();
    // Cut inside the words, inside the names, inside the indices, inside the matrix.
    for (size_t keep : {size_t(10), size_t(27), size_t(38), bytes.size() - 1}) {
        MeshChunkPayload part;
        for (size_t i = 0; i < keep; ++i) {
            part.U8(bytes[i]);
        }
        auto file = ItemChunk(std::move(part));
        MeshItem item;
        EXPECT_FALSE(item.Load(*file, nullptr, table, &links)) << keep;
    }
    // A material count far beyond the data reads only what is there.
    MeshChunkPayload huge;
    // Written by hand in the record's layout: six words, the two names, the count and the indices.
    // The count 0x40000000 times 4 bytes is 0x100000000, which wraps to 0 in 32 bits, so a size
    // check on that product alone would let it through.
    huge.I32(0).I32(0).I32(0).U32(0).I32(37).I32(37).Text("big").Text("tri").U32(0x40000000);
    huge.I32(1);
    auto file = ItemChunk(std::move(huge));
    MeshItem item;
    EXPECT_FALSE(item.Load(*file, nullptr, table, &links));
    // The one index that was present is kept although the load as a whole fails.
    EXPECT_EQ(item.materialIndices, std::vector<int32_t>{1});
}

TEST_F(MeshItemTest, SuppressibleItemsWaitWhileTheSwitchIsOn) {
    MeshItem item;
    MeshItemRecord record;
    record.meshSystem = "tri";
    record.kind = 14;
    ASSERT_TRUE(LoadItem(item, record));
    EXPECT_NE(item.flags & MeshItem::kSuppressible, 0u);
    auto states = StatesFor({&item});
    // The switch is global and is tested at draw time, so the item's flag alone doesn't stop it
    // from drawing. It has to go back to 0 before other tests draw.
    gPortalItemSuppression = 1;
    MeshItem::NewVisit();
    item.Draw(identity, states.get(), MeshItem::kPassDraw);
    EXPECT_TRUE(renderer.queued.empty());
    gPortalItemSuppression = 0;
    // The suppressed draw belonged to an earlier visit. A new one makes sure the item is
    // considered again.
    MeshItem::NewVisit();
    item.Draw(identity, states.get(), MeshItem::kPassDraw);
    EXPECT_EQ(renderer.queued.size(), 1u);
}

TEST_F(MeshItemTest, DrawQueuesTheItemMatrixTimesThePlacementAndCullsInPassTwo) {
    MeshItem item;
    MeshItemRecord record;
    record.meshSystem = "tri";
    record.At(1, 0, 0);
    ASSERT_TRUE(LoadItem(item, record));
    auto states = StatesFor({&item});
    Matrix placement;
    placement.SetIdentity();
    placement.SetTranslation({100, 0, 0});

    // Answers 3, outside, for boxes from x 100 on. The item's box starts at x 1 by its own matrix
    // and at 101 with the placement, so it is culled only if the test is given the world box.
    renderer.classify = [](const float box[6]) { return box[0] >= 100 ? 3 : 1; };
    MeshItem::NewVisit();
    item.Draw(placement, states.get(), MeshItem::kPassCull);
    EXPECT_TRUE(renderer.queued.empty());  // its world box lies outside
    EXPECT_EQ(renderer.classified, 1);
    MeshItem::NewVisit();
    item.Draw(placement, states.get(), MeshItem::kPassDraw);
    ASSERT_EQ(renderer.queued.size(), 1u);
    EXPECT_EQ(renderer.classified, 1);  // pass 1 draws without the test
    // 1 from the item plus 100 from the placement. Row 3 of the matrix holds the translation.
    EXPECT_FLOAT_EQ(renderer.queued[0].world.m[3][0], 101.0f);
    EXPECT_EQ(states->GetItemState(0)->GetLastDrawnFrame(), int32_t(gRenderFrameCount));

    states->GetItemState(0)->SetFlags(MeshState::kHidden);
    MeshItem::NewVisit();
    item.Draw(placement, states.get(), MeshItem::kPassDraw);
    // The count is unchanged from before, so the hidden state kept the item out even in the pass
    // without a view test.
    EXPECT_EQ(renderer.queued.size(), 1u);
}

}  // namespace
}  // namespace engine3d
