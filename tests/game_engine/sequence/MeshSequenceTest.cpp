/*
 * Checks the state a sequence keeps: its shared base, custom material, effect slots, bone poses,
 * attachments and active influences. Model files are written first, the engine is started, and
 * sequences made from the same loaded model share one base holding skeletons, levels and bone
 * masks. Moving a sequence marks it and what hangs below it dirty, and asking for a bone's world
 * matrix brings the chain up to date. Animation poses enter through ApplyPose after NextPoseStamp,
 * and overrides are laid over them by SetRot.
 */
#include <cmath>

#include "SequenceFixture.h"
#include "game_engine/animation/MeshControl.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/sequence/InfluencePool.h"
#include "game_engine/sequence/MeshSequenceBase.h"
#include "game_engine/world/SpherePack.h"

namespace engine3d::test {
namespace {

using MeshSequenceTest = SequenceFixture;

TEST_F(MeshSequenceTest, GuidsCountDownAndAModelWithoutDefaultGetsSwap00) {
    WriteModel(Rigid("soldier"));
    Start();
    // There is no "soldier/default" entry, so the first lookup fails and the second name is tried.
    // The list of asked names below shows that both lookups are made again for the second
    // instance, though the base is shared.
    swaps.packages["soldier/swap00"] = {
        {InternName("plain"), InternName("camo"), SwapPackageEntry::kSwap}};
    MeshSequence* first = Make("soldier");
    MeshSequence* second = Make("soldier");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetGuid(), -1);
    EXPECT_EQ(second->GetGuid(), -2);
    EXPECT_EQ(first->GetBase(), second->GetBase());  // one base per model
    EXPECT_EQ(swaps.asked, (std::vector<std::string>{"soldier/default", "soldier/swap00",
                                                     "soldier/default", "soldier/swap00"}));
    const CustomMaterial* record = first->GetCustomMaterial(false);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->Swaps().size(), 1u);
    EXPECT_STREQ(record->Swaps()[0].from->name.c_str(), "plain");
    EXPECT_STREQ(record->Swaps()[0].to->name.c_str(), "camo");
    // A model that can't be had gives null, logs nothing and leaves the others.
    const size_t lines = LogLines().size();
    EXPECT_EQ(Make("nobody"), nullptr);
    EXPECT_EQ(LogLines().size(), lines);
    EXPECT_EQ(factory->GetLiveCount(), 2u);
    // The listing runs from the lowest guid up, so the newest sequence comes first.
    EXPECT_EQ(factory->DebugListing(), "-2\n-1\n");
}

TEST_F(MeshSequenceTest, ASwapPackageEntryThatHidesAndSwapsDoesBoth) {
    WriteModel(Rigid("soldier"));
    Start();
    // Both bits are set on one entry. Hiding puts the source material "plain" in the listed
    // materials, and swapping adds the pair, so neither bit may end the handling of the other.
    swaps.packages["soldier/default"] = {{InternName("plain"), InternName("camo"),
                                          SwapPackageEntry::kHide | SwapPackageEntry::kSwap}};
    MeshSequence* s = Make("soldier");
    ASSERT_NE(s, nullptr);
    const CustomMaterial* record = s->GetCustomMaterial(false);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->listed, nullptr);
    ASSERT_EQ(record->listed->size(), 1u);
    EXPECT_STREQ((*record->listed)[0]->name.c_str(), "plain");
    EXPECT_NE(record->flags & CustomMaterial::kHasListed, 0u);
    ASSERT_EQ(record->Swaps().size(), 1u);
    EXPECT_STREQ(record->Swaps()[0].to->name.c_str(), "camo");
}

TEST_F(MeshSequenceTest, AModelMadeAfterItsMeshSystemWentIsBuiltOnTheOneLoadedThen) {
    WriteModel(Rigid("crate"));
    Start();
    MeshSequence* kept = Make("crate");
    ASSERT_NE(kept, nullptr);
    const MeshSequenceBase* first = kept->GetBase();
    EXPECT_EQ(first->skeletons[1], nullptr);
    // The file changes while the model is held, then the model goes.
    WriteModel(Rigid("crate", true));
    MeshFactory* meshes = engine->GetMeshFactory();
    // Releasing by name makes the factory forget the loaded system, so the next Make reads the
    // changed file instead of finding the old one.
    ASSERT_TRUE(meshes->ReleaseMeshSystemByName(InternName("crate")));
    MeshSequence* made = Make("crate");
    ASSERT_NE(made, nullptr);
    // The kept instance still uses the first base, so that base is alive and its address can't
    // have been taken by the new one.
    EXPECT_NE(made->GetBase(), first);
    EXPECT_EQ(made->GetBase()->meshSystem, meshes->LocateMeshSystem(InternName("crate")));
    // The first file had no level 1 skeleton, so a non-null one shows that the second file was
    // read.
    EXPECT_NE(made->GetBase()->skeletons[1], nullptr);
    // The instance made before keeps the base it was made on.
    EXPECT_EQ(kept->GetBase(), first);
}

TEST_F(MeshSequenceTest, AMembershipTellsItsModelWhetherItStandsOutdoors) {
    WriteModel(Rigid("soldier"));
    Start();
    MeshSequence* s = Make("soldier");
    ASSERT_NE(s, nullptr);
    // The stub gives the current code for any point, so the steps below decide the answer and the
    // position has no part in it.
    struct Locations : LocationSource {
        int32_t code = 14;
        int32_t GetLocationId(const Vector3d&) override { return code; }
    } locations;
    PortalMembership membership(&locations);
    membership.meshSequence = s;
    // A sequence with no custom material record counts as outdoors.
    const auto indoors = [s] {
        const CustomMaterial* record = s->GetCustomMaterial(false);
        return record != nullptr && (record->flags & CustomMaterial::kForceInterior) != 0;
    };
    struct Step {
        int32_t code;
        Vector3d at;
        bool indoors;
    };
    // The first code is 3074, with 3 above the low ten bits, and is expected to read as indoors;
    // 14 has nothing there and reads as outdoors. The third step goes back in, so the flag must be
    // both cleared and set again on an existing record. The position changes with each step as
    // well.
    const Step steps[] = {{(3 << 10) | 2, {10, 10, 0}, true},
                          {14, {20, 10, 0}, false},
                          {(3 << 10) | 2, {30, 10, 0}, true}};
    for (const Step& step : steps) {
        locations.code = step.code;
        (void)membership.Update(step.at);
        EXPECT_EQ(indoors(), step.indoors) << step.at.x;
    }
}

TEST_F(MeshSequenceTest, SkeletonNamesGiveLevels) {
    struct Case {
        const char* name;
        int32_t level;
    };
    // The last two digits give the level, as in "body_lod07", but the 01 of a bare "Bip01" in any
    // case belongs to the name and gives 0. "bip0102" has two more digits behind that stem, so it
    // gives 2. A name without digits gives 0.
    const Case cases[] = {{"Bip01", 0},   {"BIP01", 0},      {"bip01", 0},
                          {"bip0102", 2}, {"body_lod07", 7}, {"skel", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(MeshSkeleton::LevelOfName(c.name), c.level) << c.name;
    }
}

TEST_F(MeshSequenceTest, ALevelTwoBoneMapsToTheLevelZeroBoneOfItsStem) {
    MeshFile f = Rigid("walker");
    f.meshes.push_back(OneTriangle("walker_far", "plain"));
    MeshFileSkeleton far;
    far.name = "walker02";
    // "bip01_SPINE02" drops its two digits and matches "Bip01_Spine" in any
    // case; "null" has no slot; an unmatched name keeps its own index.
    far.bones = {Bone("Bip0102", -1), Bone("bip01_SPINE02", 0, 1), Bone("null", 0),
                 Bone("tail07", 0)};
    // The mesh hangs on bone 1 of this skeleton, an index into the far bones and not into those of
    // level 0.
    far.skins = {{"walker_far", 1}};
    f.skeletons.push_back(far);
    MeshFileSkeleton again = far;  // a second skeleton for a taken level is dropped
    again.name = "other02";
    f.skeletons.push_back(again);
    WriteModel(f);
    Start();
    MeshSequence* s = Make("walker");
    ASSERT_NE(s, nullptr);
    const MeshSequenceBase& base = *s->GetBase();
    // The count is the highest level plus one: the "02" of "walker02" gives level 2, so it is 3.
    EXPECT_EQ(base.levelCount, 3);
    ASSERT_NE(base.skeletons[2], nullptr);
    const MeshSkeleton& two = *base.skeletons[2];
    EXPECT_EQ(two.boneCount, 4);
    // In order: "Bip0102" loses its 02 and finds bone 0, the spine finds bone 1, "null" gets -1,
    // and "tail07" finds no "tail" and keeps its index 3.
    EXPECT_EQ(two.slots, (std::vector<int32_t>{0, 1, -1, 3}));
    // This is the way back, from a level 0 bone to the level 2 bone that stands for it. Level 0
    // bone 2 has no counterpart, so it gives -1.
    EXPECT_EQ(two.fromLevel0[1], 1);
    EXPECT_EQ(two.fromLevel0[2], -1);
    ASSERT_NE(base.lods[2], nullptr);
    ASSERT_EQ(base.lods[2]->entries.size(), 1u);
    // The mesh's bone 1 goes through the slot table and comes out as level 0 bone 1.
    EXPECT_EQ(base.lods[2]->entries[0].slot, 1);
}

TEST_F(MeshSequenceTest, TheBonesASkinHangsOnAreAnimatedAtItsLevel) {
    MeshFile f;
    f.name = "trooper";
    f.flags |= MeshFile::kSkeletons;
    MeshFileMesh body;
    body.name = "trooper_body";
    MeshFileSection skin;
    skin.material = "plain";
    skin.vertexFormat = 14;
    skin.indices = {0, 1, 2};
    skin.vertexCount = 3;
    for (int v = 0; v < 3; ++v) {
        // Every vertex hangs on the left foot alone.
        AppendVertex(skin.vertices, 14, {float(v), 0, 0, 0, 0, 1, 0, 0}, 2, 2, 1.0f);
    }
    body.sections.push_back(std::move(skin));
    f.meshes.push_back(std::move(body));
    MeshFileSkeleton skeleton;
    skeleton.name = "Bip01";
    skeleton.bones = {Bone("Bip01", -1), Bone("bip01_spine", 0, 1), Bone("bip01_l_foot", 1, 1),
                      Bone("bip01_r_foot", 1, 1), Bone("gun_mount", 1, 1)};
    // The skin names no single bone here, so the bones it needs have to come from its vertices.
    skeleton.skins = {{"trooper_body", -1}};
    f.skeletons.push_back(skeleton);
    WriteModel(f);
    Start();
    MeshSequence* s = Make("trooper");
    ASSERT_NE(s, nullptr);
    const MeshSequenceBase& base = *s->GetBase();
    ASSERT_TRUE(base.skinned);
    // The root and the mount (with its ancestors) as bones outside the
    // "bip01_" set, and the foot the skin uses; nothing uses the right foot.
    EXPECT_EQ(base.boneMasks[0], (std::vector<uint8_t>{1, 1, 1, 0, 1}));
    // The count agrees with the mask: 1 + 1 + 1 + 0 + 1 = 4.
    EXPECT_EQ(base.markedBones[0], 4);
}

TEST_F(MeshSequenceTest, SixtyFourEffectSlotsAndFourScrollingMaterials) {
    WriteModel(Rigid("soldier"));
    Start();
    MeshSequence* s = Make("soldier");
    ASSERT_NE(s, nullptr);
    // Keys 1 to 64 fill the table, so key 65 is refused until key 7 is detached and its slot is
    // free. Detaching 7 a second time finds nothing and answers false.
    for (int32_t key = 1; key <= MeshSequence::kEffectSlots; ++key) {
        ASSERT_TRUE(s->AttachEffect(key)) << key;
    }
    EXPECT_FALSE(s->AttachEffect(65));
    EXPECT_TRUE(s->DetachEffect(7));
    EXPECT_FALSE(s->DetachEffect(7));
    EXPECT_TRUE(s->AttachEffect(65));

    MaterialFactory& materials = engine->GetMaterialFactory();
    const char* names[] = {"a", "b", "c", "d", "e"};
    // There are five materials for four entries. The call for "e" also answers true, though it
    // isn't stored, so the return value doesn't tell whether a material scrolls; the count and the
    // last name below do.
    for (const char* name : names) {
        EXPECT_TRUE(s->SetSpeedRollUV(materials.LocateMaterial(InternName(name)), 1, 2)) << name;
    }
    const CustomUV* uv = s->GetCustomMaterial(false)->uv;
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(uv->scrollCount, 4);
    EXPECT_STREQ(uv->scrollMaterial[3]->name.c_str(), "d");
    // An existing entry takes the new speeds.
    EXPECT_TRUE(s->SetSpeedRollUV(materials.LocateMaterial(InternName("b")), 5, 6));
    // "b" was the second material added, so its entry is index 1. The update works even with the
    // table full, because the existing entry is found before room is needed.
    EXPECT_EQ(uv->uSpeed[1], 5.0f);
    EXPECT_NE(s->GetCustomMaterial(false)->uvFlags & CustomMaterial::kScrollOverride, 0u);
}

TEST_F(MeshSequenceTest, AFullTurnGivesTheNegatedIdentityAndAnUnchangedRootStaysClean) {
    WriteModel(Rigid("soldier"));
    Start();
    MeshSequence* s = Make("soldier");
    ASSERT_NE(s, nullptr);
    // Angles are whole numbers with 16384 to the full turn. A quaternion holds the half angle, so
    // a turn of 360 degrees gives w = cos 180 = -1: the same orientation as the identity, with the
    // sign turned.
    const int32_t turn[3] = {16384, 0, 0};
    s->SetRot(1, turn, true);
    const Quaternion q = s->GetPose(1)->overrideRotation;
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.y, 0.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
    EXPECT_NEAR(q.w, -1.0f, 1e-5f);

    s->SetPos(0, {3, 4, 5});
    // The refresh clears the mark left by the first SetPos, so the next checks see the effect of
    // their own call alone.
    s->Refresh();
    ASSERT_FALSE(s->IsDirty());
    s->SetPos(0, {3, 4, 5});
    EXPECT_FALSE(s->IsDirty());
    s->SetPos(0, {3, 4, 6});
    EXPECT_TRUE(s->IsDirty());
    // Asking for the bone refreshes the dirty sequence first. The root's new z of 6 plus the 2
    // that bone 2 stands above it gives 8; a stale matrix would give 7.
    EXPECT_NEAR(s->GetBoneWorld(2)->GetTranslation().z, 8.0f, 1e-5f);
}

TEST_F(MeshSequenceTest, AMoveMarksEverythingHungBelowAndTheChildFollows) {
    WriteModel(Rigid("soldier"));
    Start();
    MeshSequence* root = Make("soldier");
    MeshSequence* child = Make("soldier");
    MeshSequence* grandchild = Make("soldier");
    ASSERT_TRUE(root && child && grandchild);
    // The three hang in a chain, root to child to grandchild, each from the head bone of the one
    // above.
    ASSERT_TRUE(child->AttachTo(*root, 0, InternName("Bip01_Head"), false));
    ASSERT_TRUE(grandchild->AttachTo(*child, 0, InternName("Bip01_Head"), false));
    grandchild->Refresh();
    ASSERT_FALSE(root->IsDirty() || child->IsDirty() || grandchild->IsDirty());
    // The chain is clean at this point, so the value is a true starting place to measure the move
    // against.
    const float before = grandchild->GetBoneWorld(0)->GetTranslation().x;
    // The root moves: the mark reaches the grandchild at once, and its
    // refresh takes the whole chain along.
    root->SetPos(0, {7, 0, 0});
    EXPECT_TRUE(child->IsDirty());
    EXPECT_TRUE(grandchild->IsDirty());
    EXPECT_NEAR(grandchild->GetBoneWorld(0)->GetTranslation().x, before + 7.0f, 1e-5f);
    // The one question to the grandchild has also refreshed the two above it, since its matrix
    // depends on theirs.
    EXPECT_FALSE(root->IsDirty() || child->IsDirty() || grandchild->IsDirty());
    // A move of the middle leaves the root clean.
    child->SetPos(0, {0, 2, 0});
    EXPECT_FALSE(root->IsDirty());
    // Marks travel down the chain and not up: the grandchild is stale although the root isn't.
    EXPECT_TRUE(grandchild->IsDirty());
}

// A refreshed sequence hung below a stale parent is stale too, so it never
// answers from before the parent's move.
TEST_F(MeshSequenceTest, ACleanChildHungBelowAStaleParentFollowsIt) {
    WriteModel(Rigid("soldier"));
    Start();
    MeshSequence* root = Make("soldier");
    MeshSequence* child = Make("soldier");
    ASSERT_TRUE(root && child);
    root->Refresh();
    child->Refresh();
    ASSERT_FALSE(child->IsDirty());
    const float alone = child->GetBoneWorld(0)->GetTranslation().x;
    // The root is moved while nothing hangs from it, so this mark can't reach the child. The
    // attachment that follows has to pass it on.
    root->SetPos(0, {7, 0, 0});
    root->AttachChild(child);
    EXPECT_TRUE(child->IsDirty());
    // The child stands 7 further along x than it did alone, so the parent was refreshed before the
    // child took its place from it.
    EXPECT_NEAR(child->GetBoneWorld(0)->GetTranslation().x, alone + 7.0f, 1e-5f);
}

TEST_F(MeshSequenceTest, AnAbsoluteOverrideTurnsTheSampledPositionUnlessSuppressed) {
    WriteModel(Rigid("soldier"));
    Start();
    // 4096 of 16384 is a quarter turn, which takes the sampled 1, 0, 0 onto the y axis.
    const int32_t quarter[3] = {0, 0, 4096};
    BonePose sample;
    sample.position = {1, 0, 0};
    struct Case {
        bool suppress;
        bool restore;
        float x, y;
    };
    // Restored, the animation turns the sampled position again.
    for (const Case c :
         {Case{false, false, 0, 1}, Case{true, false, 1, 0}, Case{true, true, 0, 1}}) {
        // Each case takes a new instance, so a suppression set in one can't carry over into the
        // next.
        MeshSequence* s = Make("soldier");
        ASSERT_NE(s, nullptr);
        if (c.suppress) {
            s->SuppressAnimRot(1);
        }
        if (c.restore) {
            s->RestoreAnimRot();
        }
        // The stamp opens a new round of sampling, so the pose applied next counts as the first
        // one for the bone.
        s->NextPoseStamp();
        s->ApplyPose(1, sample, 1.0f);
        s->SetRot(1, quarter, true);
        // Bone 1 hangs from an identity root.
        const Vector3d p = s->GetBoneWorld(1)->GetTranslation();
        // The sizes alone are compared, so the test fixes the axis the position lands on but not
        // the direction of the turn.
        EXPECT_NEAR(std::fabs(p.x), c.x, 1e-5f) << c.suppress;
        EXPECT_NEAR(std::fabs(p.y), c.y, 1e-5f) << c.suppress;
    }
}

TEST_F(MeshSequenceTest, SixteenActiveInfluencesFromBlocksOf682) {
    WriteModel(Rigid("soldier"));
    Start();
    MeshSequence* s = Make("soldier");
    ASSERT_NE(s, nullptr);
    InfluencePool& pool = factory->GetInfluencePool();
    EXPECT_EQ(&s->GetInfluencePool(), &pool);  // one pool for the engine
    std::vector<MeshControl*> taken;
    // One more than a block holds, 683 in all, forces the pool to add a second block.
    for (int i = 0; i < InfluencePool::kBlockSize + 1; ++i) {
        taken.push_back(pool.Take());
        ASSERT_NE(taken.back(), nullptr);
    }
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    EXPECT_EQ(pool.GetUsed(), InfluencePool::kBlockSize + 1);
    for (int i = 0; i < MeshSequence::kMaxActiveControls; ++i) {
        // The layers run 0, 1, 2, 0, 1, 2 and so on, so attaching has to sort them in and can't
        // just append.
        taken[size_t(i)]->SetLayer(float(i % 3));
        ASSERT_TRUE(s->AttachControl(taken[size_t(i)])) << i;
    }
    // The seventeenth is refused, and it is left out of the detaching loop below because it was
    // never attached.
    EXPECT_FALSE(s->AttachControl(taken[16]));
    EXPECT_EQ(s->GetActiveCount(), 16);
    // Ordered by layer, equal layers in arrival order.
    for (int i = 1; i < 16; ++i) {
        EXPECT_LE(s->GetActive(i - 1)->GetLayer(), s->GetActive(i)->GetLayer());
    }
    EXPECT_EQ(s->GetActive(0), taken[0]);
    // Layer 0 was given to controls 0, 3, 6 and so on, so control 3 is the second to arrive there
    // and takes place 1.
    EXPECT_EQ(s->GetActive(1), taken[3]);
    for (int i = 0; i < 16; ++i) {
        // Controls leave the sequence before they go back to the pool, so its active list never
        // holds one that the pool may hand out again.
        s->DetachControl(taken[size_t(i)]);
    }
    for (MeshControl* c : taken) {
        pool.Give(c);
    }
    EXPECT_EQ(pool.GetUsed(), 0);
    // The peak keeps the highest use and doesn't fall when the controls are given back.
    EXPECT_EQ(pool.GetPeak(), InfluencePool::kBlockSize + 1);
}

TEST_F(MeshSequenceTest, BlendingTwoEqualRotationsKeepsTheRotation) {
    WriteModel(Rigid("soldier"));
    Start();
    MeshSequence* s = Make("soldier");
    ASSERT_NE(s, nullptr);
    BonePose a;
    // The temporary array lives until the end of this full statement, so the pointer is good for
    // the call but must not be kept.
    a.rotation = MeshSequence::AnglesToQuaternion(std::array<int32_t, 3>{1000, 2000, 3000}.data());
    a.position = {2, 0, 0};
    BonePose b = a;
    b.position = {4, 0, 0};
    s->NextPoseStamp();
    s->ApplyPose(1, a, 1.0f);
    // The second pose is mixed into the result so far by its weight: 2 + (4 - 2) * 0.5 = 3. The
    // weights aren't averaged over their sum, which would give about 2.67.
    s->ApplyPose(1, b, 0.5f);
    const BonePose& out = s->GetBone(1).pose;
    // The angle between equal rotations is zero, where a spherical blend that divides by its sine
    // would break down, so this case needs its own check.
    EXPECT_NEAR(out.rotation.x, a.rotation.x, 1e-6f);
    EXPECT_NEAR(out.rotation.y, a.rotation.y, 1e-6f);
    EXPECT_NEAR(out.rotation.z, a.rotation.z, 1e-6f);
    EXPECT_NEAR(out.rotation.w, a.rotation.w, 1e-6f);
    EXPECT_NEAR(out.position.x, 3.0f, 1e-6f);
    EXPECT_NE(s->GetPose(1)->flags & MeshPose::kSampled, 0u);
}

}  // namespace
}  // namespace engine3d::test
