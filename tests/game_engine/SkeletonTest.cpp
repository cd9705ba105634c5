/*
 * Checks that skeletons come back from a chunk file, and from a combined mesh entry, with the
 * right bones, skins and addendum bones. Load in the fixture writes the skeletons into a chunk,
 * serves it and reads it back in order: the count first, then one skeleton after another from the
 * same file position. Scripts supply the addenda, so a test runs its script before it loads. The
 * bone count may be smaller than the bone array, so loops over bones have to stop at the count.
 */
#include "game_engine/resources/Skeleton.h"

#include <gtest/gtest.h>

#include <memory>

#include "EngineScriptFixture.h"
#include "core/files/ChunkFile.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/resources/AddendumFactory.h"
#include "meshchunkwriter/MeshFileWriter.h"

namespace engine3d {
namespace {

MeshFileBone Bone(const char* name, int32_t parent, float x = 0) {
    MeshFileBone b;
    b.name = name;
    b.parent = parent;
    b.position = {x, 2, 3};
    return b;
}

class SkeletonTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    // Serves "skeletons" (2.<minor>) as "bones.chunk" and loads each skeleton.
    std::vector<std::unique_ptr<Skeleton>> Load(const std::vector<MeshFileSkeleton>& skeletons,
                                                bool skins = true, float ox = 0, float oy = 0,
                                                uint32_t declaredCount = 0,
                                                UberMesh* build = nullptr) {
        ChunkWriter writer;
        MeshChunkPayload payload = BuildSkeletons(skeletons, skins);
        if (declaredCount != 0) {
            std::vector<uint8_t> bytes = payload.Take();
            // Overwrites the count at the head of the payload, low byte first, so that the chunk
            // can claim more skeletons than it holds.
            for (int i = 0; i < 4; ++i) {
                bytes[size_t(i)] = uint8_t(declaredCount >> (8 * i));
            }
            payload = MeshChunkPayload();
            for (uint8_t b : bytes) {
                payload.U8(b);
            }
        }
        // Minor version 1 carries skins and 0 doesn't, and the reading half below passes the
        // version on to Skeleton::Load in that sense.
        MeshChunkWriter(writer).AddChunk("skeletons", std::move(payload), 2, skins ? 1 : 0);
        Content("bones.chunk", writer.Build());
        Serve();
        ChunkFile file("bones.chunk", true);
        uint8_t major = 0, minor = 0;
        EXPECT_TRUE(file.FindChunk("skeletons", major, minor));
        uint32_t count = 0;
        file.ReadBytes(&count, 4);
        std::vector<std::unique_ptr<Skeleton>> out;
        SkeletonLinks links;
        links.meshSystemName = "soldier";
        links.addenda = &addenda;
        links.findSkinMesh = [](StringRef) { return nullptr; };
        // The cap of 8 keeps a false count from running the loop on and on.
        for (uint32_t i = 0; i < count && i < 8; ++i) {
            auto s = std::make_unique<Skeleton>();
            EXPECT_TRUE(s->Load(file, minor == 1, build, ox, oy, links));
            out.push_back(std::move(s));
        }
        return out;
    }

    AddendumFactory addenda;
};

TEST_F(SkeletonTest, BonesReadWithOriginShiftAndIdentityBasis) {
    MeshFileSkeleton s;
    s.name = "Body";
    s.bones = {Bone("Root", -1, 10), Bone("hand", 0, 12)};
    s.skins = {{"arm_lod12", 5}, {"ab", 6}, {"x7", 1}, {"leg", 2}};
    auto loaded = Load({s}, true, 10, 1);
    ASSERT_EQ(loaded.size(), 1u);
    const Skeleton& k = *loaded[0];
    EXPECT_STREQ(k.name.c_str(), "body");
    ASSERT_EQ(k.boneCount, 2);
    EXPECT_STREQ(k.bones[0].name.c_str(), "root");
    EXPECT_EQ(k.bones[0].parent, -1);
    // The origin is taken off x and y: 12 - 10 = 2 and 2 - 1 = 1. z isn't shifted.
    EXPECT_EQ(k.bones[1].position.x, 2.0f);
    EXPECT_EQ(k.bones[1].position.y, 1.0f);
    EXPECT_EQ(k.bones[1].position.z, 3.0f);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(k.bones[1].basis[r][c], r == c ? 1.0f : 0.0f);
        }
    }
    ASSERT_EQ(k.skins.size(), 4u);
    // "arm_lod12" ends in two digits, which become the detail; "x7" and "leg" don't, so theirs is
    // 0.
    EXPECT_EQ(k.skins[0].detail, 12);
    EXPECT_EQ(k.skins[0].value, 5);
    EXPECT_EQ(k.skins[1].detail, 0);  // two characters
    EXPECT_EQ(k.skins[2].detail, 0);
    EXPECT_EQ(k.skins[3].detail, 0);
    EXPECT_EQ(k.GetFirstSkinMesh(), nullptr);
    EXPECT_EQ(k.detailLevel, 0);
}

TEST_F(SkeletonTest, CombinedMeshKeepsTheStoredBasis) {
    MeshFileSkeleton s;
    s.name = "Body";
    s.bones = {Bone("Root", -1, 10), Bone("hand", 0, 12)};
    s.skins = {{"arm_lod12", 5}};
    UberMesh uber("combined");
    // Passing the combined mesh makes Load write the skeleton into it while reading the chunk. The
    // entry then has to be opened before LoadFromUber can read it back.
    auto direct = Load({s}, true, 10, 0, 0, &uber);
    uber.OpenEntry(uber.GetBuild(), {});
    Skeleton k;
    SkeletonLinks links;
    links.addenda = &addenda;
    ASSERT_TRUE(k.LoadFromUber(uber, links));
    EXPECT_STREQ(k.name.c_str(), "body");
    ASSERT_EQ(k.boneCount, 2);
    EXPECT_STREQ(k.bones[1].name.c_str(), "hand");
    EXPECT_EQ(k.bones[1].parent, 0);
    // Stored after the origin shift; the basis as stored, not the identity.
    EXPECT_EQ(k.bones[1].position.x, 2.0f);
    EXPECT_EQ(k.bones[1].basis[0][0], 2.0f);
    EXPECT_EQ(direct[0]->bones[1].basis[0][0], 1.0f);
    ASSERT_EQ(k.skins.size(), 1u);
    EXPECT_EQ(k.skins[0].detail, 12);
    EXPECT_EQ(k.skins[0].value, 5);
    // Nothing may be left over, which catches a reader and a writer that disagree on the layout.
    EXPECT_TRUE(uber.IsEntryExhausted());
}

TEST_F(SkeletonTest, FindBoneAndTransformLeaveOutputsWhenMissing) {
    MeshFileSkeleton s;
    s.name = "rig";
    s.bones = {Bone("root", -1), Bone("hand", 0, 4)};
    auto loaded = Load({s}, false);
    const Skeleton& k = *loaded[0];
    EXPECT_TRUE(k.skins.empty());
    Vector3d p(9, 9, 9);
    Quaternion q{5, 5, 5, 5};
    EXPECT_FALSE(k.FindBone("foot", p, q));
    EXPECT_EQ(p.x, 9);
    EXPECT_EQ(q.w, 5);
    ASSERT_TRUE(k.FindBone("hand", p, q));
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(q.w, 1);

    Matrix parent;
    parent.SetIdentity();
    parent.SetTranslation({100, 0, 0});
    int32_t angles[3] = {7, 7, 7};
    Vector3d out(9, 9, 9);
    // Valid indices run from 0 to boneCount - 1, so the count itself and -1 leave both outputs
    // alone.
    k.GetBoneTransform(k.boneCount, parent, out, angles);
    k.GetBoneTransform(-1, parent, out, angles);
    EXPECT_EQ(out.x, 9);
    EXPECT_EQ(angles[0], 7);
    k.GetBoneTransform(1, parent, out, angles);
    EXPECT_EQ(out.x, 104);
    EXPECT_EQ(out.y, 2);
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(angles[1], 0);
    EXPECT_EQ(angles[2], 0);  // facing +x
}

TEST_F(SkeletonTest, AddendumBonesTakeTheDetailSuffix) {
    Script(
        "addendum_package soldier\naddendum_bone gun hand 1 0 0 0 0 0\n"
        "addendum_bone sight nose 1 0 0 0 0 0\n"
        "addendum_bone_reprogram root 5 6 7 0 0 0 1");
    MeshFileSkeleton s;
    // The 02 at the end is the detail level and is added to addendum names: hand is looked up as
    // hand02 and gun becomes gun02. The skeleton has no nose bone, so sight is skipped.
    s.name = "body02";
    s.bones = {Bone("root", -1), Bone("hand02", 0)};
    auto loaded = Load({s});
    const Skeleton& k = *loaded[0];
    EXPECT_EQ(k.detailLevel, 2);
    ASSERT_EQ(k.boneCount, 3);
    EXPECT_STREQ(k.bones[2].name.c_str(), "gun02");
    EXPECT_EQ(k.bones[2].parent, 1);
    // The skipped entry's slot stays a default bone past the count.
    EXPECT_EQ(k.bones.size(), 4u);
    EXPECT_TRUE(k.bones[3].name.IsNull());
    EXPECT_EQ(k.bones[0].position.x, 5);
}

TEST_F(SkeletonTest, EmbeddedEffectsBecomeEffectBones) {
    Script(
        "addendum_package tank\naddendum_embedded_effect smoke 1 2 3 1000 0 0\n"
        "addendum_embedded_effect fire 0 0 0 0 0 0");
    MeshFileSkeleton s;
    s.name = "tank";
    s.bones = {Bone("root", -1), Bone("turret", 0)};
    // The package is found by the skeleton's name here, since the mesh system is still called
    // soldier; the test before finds its package by that other name.
    auto loaded = Load({s});
    const Skeleton& k = *loaded[0];
    ASSERT_EQ(k.boneCount, 4);
    // The number is 500 plus the effect's place in the package, and the effects hang from bone 0.
    EXPECT_STREQ(k.bones[2].name.c_str(), "ef_smoke_500");
    EXPECT_STREQ(k.bones[3].name.c_str(), "ef_fire_501");
    EXPECT_EQ(k.bones[2].parent, 0);
    EXPECT_EQ(k.bones[3].parent, 0);
    EXPECT_EQ(k.bones[2].position.z, 3);
    // 0.7071 is the sine of 45 degrees, half of a quarter turn, so the 1000 in the script matches
    // a quarter turn about x.
    EXPECT_NEAR(k.bones[2].rotation.x, 0.7071f, 1e-3f);
    EXPECT_TRUE(k.HasEffectBones());
}

TEST_F(SkeletonTest, MoreBonesThanTheChunkHoldsAreNotAllocated) {
    test::LogLines log;
    MeshFileSkeleton s;
    s.name = "big";
    // The chunk claims 2147483647 bones and holds two. The array must be sized by the bytes left,
    // or the claim alone would ask for a huge allocation. Loading without skins leaves no skin
    // bytes that could pass for more bones.
    s.declaredBoneCount = 0x7FFFFFFF;
    s.bones = {Bone("root", -1), Bone("hand", 0)};
    auto loaded = Load({s}, false);
    const Skeleton& k = *loaded[0];
    // Only as many bones as the remaining bytes could hold.
    EXPECT_LE(k.bones.size(), 2u);
    EXPECT_STREQ(k.bones[0].name.c_str(), "root");
    EXPECT_EQ(log.Count("do not fit"), 1);
}

}  // namespace
}  // namespace engine3d
