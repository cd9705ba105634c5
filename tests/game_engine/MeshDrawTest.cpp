/*
 * Submits small mesh sections to a MeshRender and checks which of them reach the device, when, and
 * with which material. Depending on the material and the section's flags, a draw waits in a queue,
 * in the late list or in the material's own bucket, and the flush calls turn what is pending into
 * device calls. The tests therefore read the renderer's counters before a flush and the recorder's
 * log after it. That log, like the counters for view and frame, carries over from step to step, so
 * a test either clears it or expects running totals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MaterialTestSupport.h"
#include "MeshSectionTestSupport.h"
#include "core/Services.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/SwapPackage.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/DynamicMeshBatch.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/render/RenderBucket.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/resources/LODCurve.h"

namespace engine3d {
namespace {

// A mesh renderer on a recording device, registered where mesh drawing finds
// it, and mesh systems built of small sections.  Each section draws its own
// number of triangles, so the recorded draws tell which section drew.
class MeshDrawTest : public test::MaterialFixture, public ::testing::Test {
protected:
    // The fixture base is constructed before the members, so core can be read in the initializer
    // list. Make() runs before options and materials are handed on.
    MeshDrawTest() : render(core.get()), registered(&render) {
        Make();
        render.SetOptions(&options);
        render.SetPrefetchQueue(&prefetch);
        prefetch.SetMaterialPriming(materials.get());
    }

    // Pipeline and kind are written on each call, not just the first. If the lookup returns a
    // material that is already known, leaving the defaults out of a second call sets it back to
    // Opaque and kind 0.
    Material* Mat(const char* name, MaterialPipeline pipeline = MaterialPipeline::Opaque,
                  int32_t kind = 0) {
        Material* m = materials->LocateMaterial(InternName(name));
        m->pipeline = pipeline;
        m->surfaceType = kind;
        return m;
    }

    // The caller owns the section, but the section only points at its material. The name is set
    // along with the pointer so that the two agree.
    std::unique_ptr<MeshSection> MakeSection(int triangles, Material* material) {
        auto section = test::TriangleSection(*core, triangles);
        section->material = material;
        section->materialName = material->name;
        return section;
    }

    // The fixture keeps the section alive until the test ends. The returned pointer stays valid
    // while the vector grows, because growing moves the unique_ptrs and not the sections they own.
    MeshSection* Section(int triangles, Material* material) {
        sections.push_back(MakeSection(triangles, material));
        return sections.back().get();
    }

    // A mesh of one section under the name in the system; kind 1000 + level
    // for a detail level, and the slot filled.
    Mesh* AddMesh(MeshSystem& system, const char* name, int level, int triangles,
                  Material* material) {
        auto mesh = std::make_unique<Mesh>();
        mesh->name = InternName(name);
        mesh->kind = level == 0 ? meshkind::kBase : 1000 + level;
        mesh->sections.push_back(MakeSection(triangles, material));
        // Taken before ownership moves into the system's map; the level slot holds only this raw
        // pointer. The key on the next line can still be read from mesh, because std::move is a
        // mere cast and the pointer is emptied only by the assignment itself.
        Mesh* raw = mesh.get();
        system.meshes[mesh->name] = std::move(mesh);
        system.lodMeshes[size_t(level)] = raw;
        return raw;
    }

    // Argument 4 of the logged call is the triangle count, which serves as the section's label.
    // The list covers everything logged since the last ClearLog, so two flushes without a clear in
    // between give the draws of both.
    std::vector<int> Drawn() const {
        std::vector<int> out;
        for (const auto& call : recorder->CallsOf("DrawIndexedPrimitive")) {
            out.push_back(int(call.args[4]));
        }
        return out;
    }

    // Both flushes are needed to see everything: entries of alpha-sorted materials wait for the
    // late flush, the others for the first one. Draws that were already in the log are returned as
    // well.
    std::vector<int> FlushAndDrawn() {
        render.FlushMeshQueues();
        render.FlushLateMeshQueue();
        return Drawn();
    }

    MeshRender render;
    // Declared after render and so destroyed before it: the registration ends while the renderer
    // it points to still exists.
    ScopedService<MeshRender> registered;
    PrefetchQueue prefetch;
    std::vector<std::unique_ptr<MeshSection>> sections;
};

// Runs once through the ordinary queue and once through the material's bucket, since each path has
// to respect visibility on its own. Neither the section count nor the touched count may move for a
// hidden section.
TEST_F(MeshDrawTest, AHiddenSectionIsNeverSubmitted) {
    for (const bool throughBucket : {false, true}) {
        render.BeginFrame();
        MeshSection* section = Section(3, Mat("hidden_rock"));
        if (throughBucket) {
            section->flags |= sectionflag::kBucket;
        }
        section->SetVisible(false);
        section->Draw(nullptr, nullptr);
        section->DrawPosed(nullptr, nullptr, nullptr);
        EXPECT_EQ(render.GetSectionCount(), 0);
        EXPECT_EQ(render.GetTouchedCount(), 0);
        EXPECT_TRUE(FlushAndDrawn().empty()) << throughBucket;

        // The same section draws once it is visible, which shows that the visibility flag alone
        // held it back and not some other part of its setup.
        section->SetVisible(true);
        section->Draw(nullptr, nullptr);
        EXPECT_EQ(FlushAndDrawn(), (std::vector<int>{3})) << throughBucket;
        // Without this the second pass would find the 3 of the first pass in its list and fail its
        // check for an empty one.
        recorder->ClearLog();
    }
}

TEST_F(MeshDrawTest, RenderModesSkipTheDetailKindAndTwoKindsNeverDraw) {
    struct Case {
        int mode;
        int32_t kind;
        bool drawn;
    };
    // Kind 39 is dropped in modes 0, 3 and 6 but drawn in 1 and 8. Kinds 45 and 46 are dropped in
    // the modes tried here, even in mode 1, where 39 draws. Kind 0 in mode 3 shows that the mode
    // does not stop ordinary materials.
    const Case cases[] = {
        {3, 39, false}, {0, 39, false}, {6, 39, false}, {1, 39, true}, {8, 39, true},
        {1, 45, false}, {4, 45, false}, {2, 46, false}, {3, 0, true},
    };
    for (const Case& c : cases) {
        render.SetRenderMode(c.mode);
        const std::string name = "kind_" + std::to_string(c.kind);
        MeshSection* section = Section(1, Mat(name.c_str(), MaterialPipeline::Opaque, c.kind));
        section->Draw(nullptr, nullptr);
        EXPECT_EQ(render.GetBucketCount(), c.drawn ? 1 : 0) << c.mode << " " << c.kind;
        // Empties the queue so that the next case counts from 0; otherwise a drawn case would be
        // added to the following one.
        render.FlushMeshQueues();
    }
}

// Both materials are alpha-sorted so that each submission lands in the late list, where its
// material, override and pose can be read without drawing. Nothing is flushed, so the count climbs
// from 0 to 4 and each step looks at the newest index.
TEST_F(MeshDrawTest, OverrideSetsHideListedMaterialsAndResolveSwapsAlone) {
    Material* own = Mat("own_late", MaterialPipeline::AlphaSort);
    Material* other = Mat("other_late", MaterialPipeline::AlphaSort);
    MeshSection* section = Section(1, own);

    CustomMaterial hiding;
    hiding.AddListedMaterial(own->name);
    hiding.flags |= CustomMaterial::kHasListed;
    section->Draw(nullptr, &hiding);
    EXPECT_EQ(render.GetLateCount(), 0);

    // Swaps alone: the partner is drawn and the set goes no further.
    CustomMaterial swapping;
    swapping.AddMaterialSwap(own->name, other->name, StringRef());
    section->Draw(nullptr, &swapping);
    ASSERT_EQ(render.GetLateCount(), 1);
    // The swap is resolved at submission: the entry already carries the partner, and its override
    // is null because the set has nothing left to add.
    EXPECT_EQ(render.GetLateEntry(0).material, other);
    EXPECT_EQ(render.GetLateEntry(0).override, nullptr);

    // Swaps beside other bits keep the set and the section's own material.
    swapping.flags |= 0x4;
    section->Draw(nullptr, &swapping);
    ASSERT_EQ(render.GetLateCount(), 2);
    EXPECT_EQ(render.GetLateEntry(1).material, own);
    // Late entries hold addresses, here of the set and further down of the pose, so whatever they
    // point at has to live as long as the entry is pending.
    EXPECT_EQ(render.GetLateEntry(1).override, &swapping);

    // A forced material wins over everything.
    core->SetForcedMaterial(other);
    // The hiding set lists the section's own material and stopped this very draw at the start of
    // the test. With a forced material the draw goes through.
    section->Draw(nullptr, &hiding);
    ASSERT_EQ(render.GetLateCount(), 3);
    EXPECT_EQ(render.GetLateEntry(2).material, other);
    // The forced material is state of the shared core, so it is taken back before the posed draw
    // below.
    core->SetForcedMaterial(nullptr);

    SkinPose pose;
    section->DrawPosed(nullptr, &pose, nullptr);
    ASSERT_EQ(render.GetLateCount(), 4);
    EXPECT_EQ(render.GetLateEntry(3).pose, &pose);
}

TEST_F(MeshDrawTest, TheLevelCurveChoosesAMeshAndAMissingLevelDrawsNothingBesideABase) {
    LODCurve curve;
    // Every entry of the curve gives the same level, so the choice does not depend on distance.
    // Level 4 has no mesh, as only slots 0 and 2 are filled.
    curve.levels.fill(4);
    Material* m = Mat("lod_rock");
    MeshSystem system(InternName("lod_system"));
    system.lodCurve = &curve;
    AddMesh(system, "lod_base", 0, 1, m);
    AddMesh(system, "lod_two", 2, 2, m);
    LODCache cache;

    system.RenderLOD(nullptr, nullptr, &cache);
    EXPECT_EQ(cache.level, 4);
    EXPECT_TRUE(FlushAndDrawn().empty());

    // The level is kept until the view epoch moves on.
    curve.levels.fill(2);
    // The curve now says 2, but the cache still holds 4 for this view epoch, so the result is
    // empty again.
    system.RenderLOD(nullptr, nullptr, &cache);
    EXPECT_TRUE(FlushAndDrawn().empty());
    ++gRenderViewChangeCount;
    system.RenderLOD(nullptr, nullptr, &cache);
    EXPECT_EQ(FlushAndDrawn(), (std::vector<int>{2}));
    recorder->ClearLog();

    // Without a base in slot 0 every mesh draws at a level that has none.
    curve.levels.fill(4);
    // The curve has changed again, so the epoch has to move too, or the cached level 2 would be
    // used and only the mesh with two triangles would draw.
    ++gRenderViewChangeCount;
    system.lodMeshes[0] = nullptr;
    system.RenderLOD(nullptr, nullptr, &cache);
    std::vector<int> drawn = FlushAndDrawn();
    // Here the meshes come from a walk over the whole system, and the test does not depend on the
    // order of that walk.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2}));
    recorder->ClearLog();

    // Without a cache, too.
    system.lodMeshes[0] = system.FindMesh(InternName("lod_base"));
    system.RenderLOD(nullptr, nullptr, nullptr);
    // Slot 0 is filled again and the curve still says 4, which drew nothing with a cache. Without
    // one, both meshes draw.
    EXPECT_EQ(FlushAndDrawn().size(), 2u);
}

// A sorted bucket has a fixed number of entries, 256. The 257th draw is neither stored nor does it
// force an early flush, so the count stays at the limit and the flush draws 256. However many
// entries it holds, the bucket is recorded once as late and once as touched.
TEST_F(MeshDrawTest, The257thSortedEntryOfABucketInOneFrameIsDropped) {
    Material* m = Mat("sorted_glass", MaterialPipeline::AlphaSort);
    MeshSection* section = Section(1, m);
    section->flags |= sectionflag::kBucket;
    for (int i = 0; i < 257; ++i) {
        section->Draw(nullptr, nullptr);
    }
    EXPECT_EQ(m->GetRenderBucket().GetSortedCount(), RenderBucket::kSortedEntries);
    EXPECT_EQ(render.GetLateBucketCount(), 1);
    EXPECT_EQ(render.GetTouchedCount(), 1);
    render.FlushLateMeshQueue();
    EXPECT_EQ(Drawn().size(), 256u);
    EXPECT_EQ(m->GetRenderBucket().GetSortedCount(), 0);
    // The next frame takes entries again.
    section->Draw(nullptr, nullptr);
    EXPECT_EQ(m->GetRenderBucket().GetSortedCount(), 1);
}

// An opaque bucket gathers draws and sends them off when the 32nd arrives, so 31 draws leave the
// log empty. The log is never cleared here, and the later totals include those first 32.
TEST_F(MeshDrawTest, BucketBatchesDrawAtThirtyTwoAndAtOnceUnderAnOverrideSet) {
    Material* m = Mat("batched_wall");
    MeshSection* section = Section(1, m);
    section->flags |= sectionflag::kBucket;
    for (int i = 0; i < 31; ++i) {
        section->Draw(nullptr, nullptr);
    }
    EXPECT_TRUE(Drawn().empty());
    section->Draw(nullptr, nullptr);
    EXPECT_EQ(Drawn().size(), 32u);

    section->Draw(nullptr, nullptr);
    CustomMaterial set;
    set.flags = 0x2;
    // An entry drawn under an override set cannot wait in the batch with plain ones. One entry was
    // pending, so the total goes from 32 to 34 and the batch is left empty.
    section->Draw(nullptr, &set);
    // The pending entry first, then the override's own.
    EXPECT_EQ(Drawn().size(), 34u);
    EXPECT_EQ(m->GetRenderBucket().GetBatchCount(), 0);

    // Switched off, bucket sections draw nothing.
    render.SetBucketDrawing(false);
    // This draw is discarded and not held back: after switching on again the batch counts 1, not
    // 2, and the total ends at 34 + 1 = 35.
    section->Draw(nullptr, nullptr);
    EXPECT_EQ(m->GetRenderBucket().GetBatchCount(), 0);
    render.SetBucketDrawing(true);
    section->Draw(nullptr, nullptr);
    EXPECT_EQ(m->GetRenderBucket().GetBatchCount(), 1);
    render.FlushMeshQueues();
    EXPECT_EQ(Drawn().size(), 35u);
}

TEST_F(MeshDrawTest, The512thTouchedBucketFlushesThemAll) {
    std::vector<MeshSection*> made;
    for (int i = 0; i < MeshRender::kTouchedBuckets; ++i) {
        // The bucket belongs to the material, so each section needs a material of its own to touch
        // a bucket of its own.
        const std::string name = "touched_" + std::to_string(i);
        MeshSection* section = Section(1, Mat(name.c_str()));
        section->flags |= sectionflag::kBucket;
        made.push_back(section);
    }
    const int32_t frame = render.GetTouchedFrame();
    for (int i = 0; i + 1 < MeshRender::kTouchedBuckets; ++i) {
        made[size_t(i)]->Draw(nullptr, nullptr);
        made[size_t(i)]->Draw(nullptr, nullptr);  // one record per bucket and frame
    }
    EXPECT_EQ(render.GetTouchedCount(), MeshRender::kTouchedBuckets - 1);
    EXPECT_TRUE(Drawn().empty());
    // This fills the touched list and sets off the flush from inside Draw. The other 511 buckets
    // hold two entries each, too few to draw by themselves, and this one holds a single entry: 2 *
    // 511 + 1 = 1023 draws.
    made.back()->Draw(nullptr, nullptr);
    EXPECT_EQ(render.GetTouchedCount(), 0);
    // The touched frame moves on with the flush, since a bucket is recorded once per frame and has
    // to be recordable again afterwards.
    EXPECT_EQ(render.GetTouchedFrame(), frame + 1);
    EXPECT_EQ(Drawn().size(), size_t(2 * MeshRender::kTouchedBuckets - 1));
}

// The sections are labelled 1, 2 and 3 and the middle one is hidden, so {1, 3} also shows that the
// remaining ones draw in their order in the mesh. A null material is allowed and leaves the same
// sections drawn.
TEST_F(MeshDrawTest, ImmediateDrawingSkipsHiddenSectionsAndTakesTheGivenMaterial) {
    Material* own = Mat("immediate_own");
    Material* given = Mat("immediate_given");
    Mesh mesh;
    mesh.sections.push_back(MakeSection(1, own));
    mesh.sections.push_back(MakeSection(2, own));
    mesh.sections.push_back(MakeSection(3, own));
    mesh.sections[1]->SetVisible(false);
    mesh.DrawImmediate(nullptr, given);
    // Nothing queued: drawn at once.
    EXPECT_EQ(render.GetBucketCount(), 0);
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 3}));
    recorder->ClearLog();
    mesh.DrawImmediate(nullptr, nullptr);
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 3}));
}

// Render applies the system's own override set, so the entry carries the swapped material.
// RenderAll gets no set and does not fall back on the system's, so the second entry keeps the
// section's material.
TEST_F(MeshDrawTest, MeshSystemsDrawWithTheirOverridesOrNone) {
    Material* own = Mat("system_own", MaterialPipeline::AlphaSort);
    Material* swapped = Mat("system_swapped", MaterialPipeline::AlphaSort);
    MeshSystem system(InternName("overridden"));
    AddMesh(system, "overridden_base", 0, 1, own);
    CustomMaterial defaults;
    defaults.AddMaterialSwap(own->name, swapped->name, StringRef());
    system.materialOverrides = &defaults;

    system.Render(nullptr, nullptr);
    ASSERT_EQ(render.GetLateCount(), 1);
    EXPECT_EQ(render.GetLateEntry(0).material, swapped);
    // A missing context is the identity.
    EXPECT_EQ(render.GetLateEntry(0).world, &IdentityMatrix());
    system.RenderAll(nullptr);
    ASSERT_EQ(render.GetLateCount(), 2);
    EXPECT_EQ(render.GetLateEntry(1).material, own);
}

// Two guards keep a section from being queued twice: a frame stamp on the system and a flag on the
// section. The steps below switch them separately to show what each does.
TEST_F(MeshDrawTest, PrefetchRegistersOncePerFrameWithoutAnOverrideSet) {
    Material* m = Mat("prefetched");
    MeshSystem system(InternName("prefetch_system"));
    AddMesh(system, "prefetch_base", 0, 1, m);
    MeshSection* section = system.lodMeshes[0]->GetSection(0);

    system.RegisterPrefetch(nullptr);
    EXPECT_EQ(prefetch.GetSectionCount(), 0u);  // new_texture is off

    options.flags |= e3dflag::kNewTexture;
    // Sets the stamp to a value other than the current frame, so that the call made above with the
    // option off cannot count as this frame's registration.
    system.prefetchFrame = ~0u;
    system.RegisterPrefetch(nullptr);
    EXPECT_EQ(prefetch.GetSectionCount(), 1u);
    EXPECT_EQ(prefetch.GetMaterialCount(), 1u);
    EXPECT_NE(section->flags & sectionflag::kPrefetched, 0u);
    EXPECT_NE(m->flags & matflag::kQueued, 0u);

    // Again in the same frame: nothing; a flagged section is never entered twice.
    section->flags &= ~sectionflag::kPrefetched;
    // With the section's flag just cleared, only the system's frame stamp can stop this call from
    // queuing the section again.
    system.RegisterPrefetch(nullptr);
    EXPECT_EQ(prefetch.GetSectionCount(), 1u);
    // In a new frame the stamp no longer matches and the flag is still clear, so the section is
    // entered a second time. That sets the flag again.
    ++gRenderFrameCount;
    system.RegisterPrefetch(nullptr);
    EXPECT_EQ(prefetch.GetSectionCount(), 2u);
    system.RegisterPrefetch(nullptr);
    EXPECT_EQ(prefetch.GetSectionCount(), 2u);
}

class OneSwapPackage : public SwapPackageSource {
public:
    std::vector<SwapPackageEntry> entries;
    const std::vector<SwapPackageEntry>* FindSwapPackage(StringRef model,
                                                         StringRef package) override {
        // Knows one package of one model and answers null for any other pair. The result points
        // into the public vector, so entries must not be changed while a caller is using it.
        return model == InternName("swapped_model") && package == InternName("desert") ? &entries
                                                                                       : nullptr;
    }
};

TEST_F(MeshDrawTest, SwapPackagesSwapAndHideThroughTheDefaultOverrideSet) {
    Material* body = Mat("tank_body", MaterialPipeline::AlphaSort);
    Material* desert = Mat("tank_desert", MaterialPipeline::AlphaSort);
    Material* gun = Mat("tank_gun", MaterialPipeline::AlphaSort);
    MeshSystem system(InternName("swapped_model"));
    AddMesh(system, "swapped_base", 0, 1, body);
    // The system has a single mesh, so begin() is the one just added, and the gun becomes its
    // second section.
    system.meshes.begin()->second->sections.push_back(MakeSection(2, gun));
    OneSwapPackage packages;
    // The third entry names the gun again with the body as its partner. It must have no effect:
    // the gun stays hidden and only one entry is queued below.
    packages.entries = {{body->name, desert->name, SwapPackageEntry::kSwap},
                        {gun->name, StringRef(), SwapPackageEntry::kHide},
                        {gun->name, body->name, SwapPackageEntry::kOther}};
    MeshLinks links;
    system.links = &links;
    CustomMaterial defaults;

    // Without a default set, a source or a package of the name: false, nothing changed.
    EXPECT_FALSE(system.SetSwapPackage(InternName("desert"), StringRef()));
    system.materialOverrides = &defaults;
    EXPECT_FALSE(system.SetSwapPackage(InternName("desert"), StringRef()));
    links.swapPackages = &packages;
    EXPECT_FALSE(system.SetSwapPackage(InternName("arctic"), StringRef()));
    EXPECT_EQ(defaults.flags, 0u);

    ASSERT_TRUE(system.SetSwapPackage(InternName("desert"), StringRef()));
    // SetSwapPackage wrote into the default set, which Render applies, so the package takes effect
    // without being passed along.
    system.Render(nullptr, nullptr);
    // The gun is hidden; the body draws in desert colours.
    ASSERT_EQ(render.GetLateCount(), 1);
    EXPECT_EQ(render.GetLateEntry(0).material, desert);
}

TEST_F(MeshDrawTest, MaterialNamesAlternatesAndSkinSwaps) {
    Material* skin = Mat("soldier_skin+camo");
    ASSERT_TRUE(skin->HasAlternateName());
    Material* plain = Mat("soldier_boots");
    MeshSystem system(InternName("soldier"));
    AddMesh(system, "soldier_base", 0, 1, skin);
    system.meshes.begin()->second->sections.push_back(MakeSection(1, plain));

    // A name with a plus sign is found by the part before it, and regardless of case: SOLDIER_SKIN
    // matches soldier_skin+camo.
    EXPECT_TRUE(system.UsesMaterial(InternName("SOLDIER_SKIN")));
    EXPECT_TRUE(system.UsesMaterial(plain->name));
    EXPECT_FALSE(system.UsesMaterial(InternName("soldier_helmet")));

    std::vector<StringRef> names, swaps;
    // The part from the plus sign on is carried over to the partner, so night becomes night+camo.
    // Names and partners are collected side by side in the two vectors.
    EXPECT_TRUE(system.CollectSwapNames(InternName("soldier_skin"), "night", names, swaps));
    EXPECT_EQ(names, (std::vector<StringRef>{skin->name}));
    EXPECT_EQ(swaps, (std::vector<StringRef>{InternName("night+camo")}));
    EXPECT_TRUE(system.CollectSwapNames(plain->name, "winter_boots", names, swaps));
    // The vectors still hold the pair from the call before, and a pair that is already there is
    // not added again, so the result is false.
    EXPECT_FALSE(system.CollectSwapNames(plain->name, "winter_boots", names, swaps));
    EXPECT_EQ(swaps.back(), InternName("winter_boots"));

    CustomMaterial set;
    // The third argument is matched as a part of the material's name, so skin picks
    // soldier_skin+camo as the one to be replaced. No material contains helmet, and that call
    // returns false.
    EXPECT_TRUE(system.SwapSkin(set, InternName("soldier_boots"), "skin", StringRef()));
    ASSERT_EQ(set.Swaps().size(), 1u);
    EXPECT_EQ(set.Swaps()[0].from, skin);
    EXPECT_FALSE(system.SwapSkin(set, InternName("x"), "helmet", StringRef()));

    int asked = 0;
    EXPECT_TRUE(system.AnyMeshInPackage([&](Mesh& mesh) {
        ++asked;
        return mesh.name == InternName("soldier_base");
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(system.AnyMeshInPackage([](Mesh&) { return false; }));

    // Removing hides the section and leaves it in the mesh, so section indices stay as they were.
    // The material is flagged as listed too.
    system.RemoveMeshSectionsByMaterial(plain);
    EXPECT_FALSE(system.lodMeshes[0]->GetSection(1)->IsVisible());
    EXPECT_TRUE(system.lodMeshes[0]->GetSection(0)->IsVisible());
    EXPECT_NE(plain->flags & matflag::kListed, 0u);
}

}  // namespace
}  // namespace engine3d
