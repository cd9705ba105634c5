/*
 * Checks what can be asked of a mesh system once its geometry is in place: ray hits, collision
 * gathering, triangle walks, bone marking, skinned picking and name look-ups. Ray and collision
 * cases start from Ground, which loads the box tree from a chunk built in memory; the
 * built-section, bone and skinned cases put their meshes together by hand. Answers come back
 * through the request objects or through WalkRecorder. Heights and offsets differ between the
 * possible sources, so the number found tells which geometry answered.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MaterialTestSupport.h"
#include "core/files/AssetFile.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/MeshLinks.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/MeshSystemAABB.h"
#include "game_engine/render/IndexBuffer.h"
#include "game_engine/resources/LODCurveFactory.h"
#include "game_engine/resources/Skeleton.h"
#include "meshchunkwriter/MeshChunkWriter.h"

namespace engine3d {
namespace {

// Keeps what a walk reports. OnTriangle raises the inherited calls counter, which stands against
// walkLimit in the collision test; the other two callbacks do not touch it.
struct WalkRecorder : E3D_MeshCallback {
    std::vector<Vector3d> corners;
    std::vector<int32_t> formats;
    std::vector<Material*> materials;
    std::vector<StringRef> owners;
    std::vector<float> values;
    void OnTriangle(Material*, const Vector3d& a, const Vector3d& b, const Vector3d& c) override {
        corners.insert(corners.end(), {a, b, c});
        ++calls;
    }
    // The raw callbacks pass pointers to whole vertices, and only the first three floats are read,
    // so this works for formats that begin with the position.
    void Record(int32_t format, StringRef owner, Material* material, const void* a, const void* b,
                const void* c) {
        formats.push_back(format);
        owners.push_back(owner);
        materials.push_back(material);
        for (const void* v : {a, b, c}) {
            float p[3];
            std::memcpy(p, v, sizeof p);
            corners.push_back({p[0], p[1], p[2]});
        }
    }
    void OnInstance(int32_t format, StringRef owner, Material* material, const void* a,
                    const void* b, const void* c) override {
        Record(format, owner, material, a, b, c);
    }
    void OnTriangleWeb(int32_t format, StringRef owner, Material* material, const void* a,
                       const void* b, const void* c, float value) override {
        Record(format, owner, material, a, b, c);
        values.push_back(value);
    }
};

// Mesh systems of one ground triangle, (0, 0), (10, 0), (0, 10) at a height
// of their own, each with the box tree over it read from a "mesh_bsp" chunk
// made by our chunk writer.
class MeshQueriesTest : public test::MaterialFixture, public ::testing::Test {
protected:
    // links keeps raw pointers taken once, here, so Make runs first and the fixture's factories
    // must stay in place while a system uses links.
    MeshQueriesTest() {
        Make();
        links.vertexBuffers = &core->GetVertexBufferManager();
        links.indexBuffers = &core->GetIndexBufferFactory();
        links.materials = materials.get();
        links.curves = &curves;
    }

    // The triangle is stored twice, as vertices in the section and as an entry of the box tree,
    // and both have to describe the same shape. The system keeps the address of links and so must
    // not outlive the fixture.
    std::unique_ptr<MeshSystem> Ground(const char* name, float z) {
        auto system = std::make_unique<MeshSystem>(InternName(name));
        system->links = &links;
        Mesh* mesh = system->FindMesh(InternName(name), true, meshkind::kBase);
        auto section =
            std::make_unique<MeshSection>(core->GetVertexBufferManager(), RawVertex::kFormat);
        // std::get throws if the format given to the section did not select a RawVertexPool.
        auto& pool = std::get<std::unique_ptr<RawVertexPool>>(section->vertexPool);
        pool->AddVertex({0, 0, z});
        pool->AddVertex({10, 0, z});
        pool->AddVertex({0, 10, z});
        (void)pool->Compile(0, 0);
        // The vertices went straight into the pool, so the section's count is set by hand and must
        // match the three calls above.
        section->vertexCount = 3;
        section->material = materials->LocateMaterial(InternName("ground"));
        mesh->sections.push_back(std::move(section));
        system->bounds.SetEmpty();
        system->bounds.Extend(0, 0, z);
        system->bounds.Extend(10, 10, z);

        ChunkWriter writer;
        // A single leaf is the whole tree. Its box leaves a margin of 1 around the triangle but
        // starts at height -1 whatever z is: for z = 5 it runs from -1 to 6.
        MeshBspNode leaf{true, {-1, -1, -1, 11, 11, z + 1}, {0}};
        MeshChunkWriter(writer).AddChunk(
            "mesh_bsp", MeshChunkWriter::MeshBspPayload(name, {{1, 0, 0, 1, 2}}, {leaf}), 1, 0);
        AssetFile file(InternName((std::string(name) + ".msh").c_str()), writer.Build(), true);
        system->aabb = std::make_unique<MeshSystemAABB>(*system, cache);
        // An ASSERT here would not compile, because it returns without a value and this function
        // has a result. A failed load is reported and the test goes on.
        EXPECT_TRUE(system->aabb->Load(file, nullptr, 0, 0));
        return system;
    }

    MeshLinks links;
    LODCurveFactory curves;
    MeshFaceCache cache;
};

// RayTest reads the segment from the request, RayTestClipped takes it as arguments, and both must
// agree. The segment drops from height 3 to -3 at (1, 1), inside the triangle because 1 + 1 is
// below 10.
TEST_F(MeshQueriesTest, RaysHitTheTreeUnlessItIsMissingOrCulled) {
    struct Case {
        uint32_t flags;
        bool hit;
    };
    // Either flag alone stops the hit, although the tree is loaded in all three cases.
    const Case cases[] = {{0, true}, {msf::MSF_NO_ABB, false}, {msf::MSF_CULL_RAYTRACING, false}};
    for (const Case& c : cases) {
        auto system = Ground("floor", 0);
        system->flags |= c.flags;
        RayTraceRequest ray;
        ray.start = {1, 1, 3};
        ray.end = {1, 1, -3};
        system->RayTest(ray, nullptr, nullptr, nullptr);
        EXPECT_EQ(ray.hitCount, c.hit ? 1 : 0) << c.flags;
        RayTraceRequest clipped;
        system->RayTestClipped(clipped, {1, 1, 3}, {1, 1, -3}, nullptr, nullptr, nullptr);
        EXPECT_EQ(clipped.hitCount, c.hit ? 1 : 0) << c.flags;
        // The hit pulls the end back from -3 to 0, so using the same request again would reach no
        // farther than this triangle.
        if (c.hit) {
            EXPECT_FLOAT_EQ(ray.end.z, 0.0f);  // the ray now ends at the hit
        }
    }
}

// The pose puts the floor at x = 100 and height 10. RayTest takes a world-space segment: (101, 1,
// 13) becomes (1, 1, 3) in model space, the triangle is met at (1, 1, 0), and the hit is given
// back as (101, 1, 10).
TEST_F(MeshQueriesTest, APosedRayIsBroughtIntoModelSpaceAndOwnersAreFiltered) {
    auto system = Ground("posed_floor", 0);
    Matrix pose;
    pose.SetIdentity();
    pose.SetTranslation({100, 0, 10});
    RayTraceRequest ray;
    ray.start = {101, 1, 13};
    ray.end = {101, 1, 7};
    system->RayTest(ray, &pose, nullptr, nullptr);
    ASSERT_EQ(ray.hitCount, 1);
    EXPECT_FLOAT_EQ(ray.hitPoint.x, 101.0f);
    EXPECT_FLOAT_EQ(ray.hitPoint.z, 10.0f);

    // The ignored owner is never hit.
    MeshStateRef owner;
    owner.id = 7;
    RayTraceRequest ignoring;
    // This is the ray that hit above; only the matching owner id can drop it.
    ignoring.ignoredStateId = 7;
    ignoring.start = {101, 1, 13};
    ignoring.end = {101, 1, 7};
    system->RayTest(ignoring, &pose, nullptr, &owner);
    EXPECT_EQ(ignoring.hitCount, 0);

    // The clipped test takes a model-space segment; the pose takes the hit out.
    RayTraceRequest local;
    // Had the pose been applied to the segment too, the start would fall near x = -99 and miss the
    // floor.
    system->RayTestClipped(local, {1, 1, 3}, {1, 1, -3}, &pose, nullptr, nullptr);
    ASSERT_EQ(local.hitCount, 1);
    EXPECT_FLOAT_EQ(local.hitPoint.x, 101.0f);

    // A ray beside the bounds is dropped by the clipped test before the tree.
    RayTraceRequest beside;
    system->RayTestClipped(beside, {20, 1, 3}, {20, 1, -3}, nullptr, nullptr, nullptr);
    EXPECT_EQ(beside.hitCount, 0);
}

// The fine system lies at height 0 and its coarse partner at 5, and the query box from -1 to 6
// holds both, so the height found shows which one answered.
TEST_F(MeshQueriesTest, CollisionQueriesFollowTheCoarseChain) {
    struct Case {
        const char* what;
        uint32_t systemFlags;
        uint32_t queryFlags;
        int expectedHeight;  // -1: no triangle
    };
    // Either the query flag or the system flag leads to the coarse partner, and kStayB overrules
    // both. MSF_NO_COARSE does not fall back to the fine triangle: a coarse query then gets
    // nothing, while a plain query still gets height 0.
    const Case cases[] = {
        {"plain", 0, 0, 0},
        {"no tree", msf::MSF_NO_ABB, 0, -1},
        {"coarse asked", 0, gatherflag::kCoarse, 5},
        {"all coarse", msf::MSF_ALL_COARSE, 0, 5},
        {"coarse asked, stays", 0, gatherflag::kCoarse | gatherflag::kStayB, 0},
        {"all coarse, stays", msf::MSF_ALL_COARSE, gatherflag::kStayB, 0},
        {"no coarse", msf::MSF_NO_COARSE, gatherflag::kCoarse, -1},
        {"no coarse, not asked", msf::MSF_NO_COARSE, 0, 0},
    };
    for (const Case& c : cases) {
        auto fine = Ground("walls", 0);
        auto coarse = Ground("walls_coarse", 5);
        // The link is a plain pointer, so the partner must stay alive until the query is done.
        fine->coarse = coarse.get();
        fine->flags |= c.systemFlags;
        WalkRecorder results;
        CollisionQuery query;
        query.box.SetEmpty();
        query.box.Extend(-1, -1, -1);
        query.box.Extend(11, 11, 6);
        query.flags = c.queryFlags;
        query.results = &results;
        fine->GatherCollision(query);
        if (c.expectedHeight < 0) {
            EXPECT_TRUE(results.corners.empty()) << c.what;
        } else {
            // Three corners are one triangle; six would mean that both systems had answered.
            ASSERT_EQ(results.corners.size(), 3u) << c.what;
            EXPECT_FLOAT_EQ(results.corners[0].z, float(c.expectedHeight)) << c.what;
        }
    }
    // A full result list takes nothing more.
    auto fine = Ground("full", 0);
    WalkRecorder results;
    // The recorder starts at its limit. The same box finds the triangle in the plain case above,
    // so an empty result comes from the limit alone.
    results.calls = results.walkLimit;
    CollisionQuery query;
    query.box.SetEmpty();
    query.box.Extend(-1, -1, -1);
    query.box.Extend(11, 11, 6);
    query.results = &results;
    fine->GatherCollision(query);
    EXPECT_TRUE(results.corners.empty());
}

// Two hand-fed triangles go through Collect, which turns the build lists into buffers, and then
// through the walk and the section's own triangle calls. They share an edge, so six corners come
// down to four vertices.
TEST_F(MeshQueriesTest, CollectMakesBuiltSectionsDrawableAndWalkable) {
    MeshSystem system(InternName("built_walk"));
    system.links = &links;
    UnlitVertex v[4] = {};
    const float corners[4][3] = {{2, 3, 0}, {4, 3, 0}, {2, 5, 0}, {4, 5, 1}};
    for (int i = 0; i < 4; ++i) {
        v[i].x = corners[i][0], v[i].y = corners[i][1], v[i].z = corners[i][2];
    }
    const void* first[3] = {&v[0], &v[1], &v[2]};
    const void* second[3] = {&v[1], &v[3], &v[2]};
    ASSERT_TRUE(system.AddQuickTri(InternName("ground"), UnlitVertex::kFormat, first));
    ASSERT_TRUE(system.AddQuickTri(InternName("ground"), UnlitVertex::kFormat, second));
    // The flag must be set before Collect, which does the moving. x runs from 2 to 4 and y from 3
    // to 5; the origin becomes the low corner (2, 3), not the middle, which leaves 4 - 2 = 2 as
    // the largest x.
    system.flags |= msf::MSF_RECENTRED;

    EXPECT_EQ(system.Collect(), 2);
    EXPECT_FLOAT_EQ(system.originX, 2.0f);
    EXPECT_FLOAT_EQ(system.originY, 3.0f);
    EXPECT_FLOAT_EQ(system.bounds.max[0], 2.0f);
    MeshSection* section = system.FindSection(1, 0);
    ASSERT_NE(section, nullptr);
    EXPECT_NE(section->flags & sectionflag::kPrivateIndices, 0u);
    // The build list is emptied once its six indices are in the index buffer.
    EXPECT_TRUE(section->buildIndices.empty());
    EXPECT_EQ(section->indexCount, 6);
    ASSERT_NE(section->indexBuffer, nullptr);
    EXPECT_EQ(section->indexBuffer->GetIndexCount(), 6);
    EXPECT_EQ(section->vertexCount, 4);
    EXPECT_NE(section->vertexBuffer, nullptr);
    EXPECT_EQ(section->material, materials->LocateMaterial(InternName("ground")));
    EXPECT_TRUE(system.FindMeshByIndex(1)->sectionsByMaterial.empty());

    WalkRecorder walk;
    system.PerformCallbacks(walk);
    ASSERT_EQ(walk.formats, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(walk.owners[0], system.name);
    EXPECT_EQ(walk.materials[0], section->material);
    // Vertices sit around the origin now.
    EXPECT_FLOAT_EQ(walk.corners[0].x, 0.0f);
    // Corner 4 is the second corner of the second triangle, fed as v[1], v[3], v[2], so it is v[3]
    // with its height of 1.
    EXPECT_FLOAT_EQ(walk.corners[4].z, 1.0f);

    // Detail-level sections and kind 36 are not walked.
    for (const int32_t kind : {1003, 36}) {
        section->meshKind = kind;
        WalkRecorder skipped;
        system.PerformCallbacks(skipped);
        EXPECT_TRUE(skipped.formats.empty()) << kind;
    }

    Matrix lift;
    lift.SetIdentity();
    lift.SetTranslation({0, 0, 7});
    Matrix shift;
    shift.SetIdentity();
    shift.SetTranslation({1, 0, 0});
    const uint16_t triangle[3] = {0, 1, 2};
    WalkRecorder web;
    // Both matrices act on each corner: v[0], now at the origin, is lifted to height 7, and v[1],
    // now at x = 2, is shifted to 3.
    section->EmitTransformedTriangle(web, &lift, &shift, triangle);
    ASSERT_EQ(web.formats.size(), 1u);
    EXPECT_FLOAT_EQ(web.corners[0].z, 7.0f);
    EXPECT_FLOAT_EQ(web.corners[1].x, 3.0f);
    Vector3d plain[3];
    EXPECT_TRUE(section->GetTriangleCorners(triangle, plain));
    EXPECT_FLOAT_EQ(plain[1].x, 2.0f);
    // Index 9 is past the four vertices, so the whole triangle is refused.
    const uint16_t outside[3] = {0, 1, 9};
    EXPECT_FALSE(section->GetTriangleCorners(outside, plain));
}

// Binds each vertex to the given bone and to the one after it: {2, 4, 5} gives the pairs 2 and 3,
// 4 and 5, 5 and 6. A bone of 255 would wrap its second to 0.
std::unique_ptr<MeshSection> SkinnedTriangle(VertexBufferManager& buffers, float z,
                                             std::array<uint8_t, 3> bones) {
    auto section = std::make_unique<MeshSection>(buffers, DeformVertex::kFormat);
    auto& pool = std::get<std::unique_ptr<DeformVertexPool>>(section->vertexPool);
    const float corners[3][2] = {{0, 0}, {10, 0}, {0, 10}};
    for (int i = 0; i < 3; ++i) {
        DeformVertex v{};
        v.x = corners[i][0], v.y = corners[i][1], v.z = z;
        v.bone0 = bones[size_t(i)];
        v.bone1 = uint8_t(bones[size_t(i)] + 1);
        pool->AddVertex(v);
    }
    (void)pool->Compile(0, 0);
    section->vertexCount = 3;
    // Only the build list is filled. The picking test has to set indices and indexCount itself.
    section->buildIndices = {0, 1, 2};
    return section;
}

TEST_F(MeshQueriesTest, UsedBonesAreMarkedWithTheirAncestors) {
    Mesh mesh;
    // Vertices use bones 2 and 3, 4 and 5, 5 and 6 (beyond the count,
    // ignored).  2 brings its ancestors 1 and 0; 3's parent is out of range;
    // 4 and 5 stop at their flagged parents.
    mesh.sections.push_back(SkinnedTriangle(core->GetVertexBufferManager(), 0, {2, 4, 5}));
    const int32_t parents[6] = {-1, 0, 1, 9, 3, 4};
    uint8_t used[6] = {};
    EXPECT_EQ(mesh.MarkUsedBones(used, parents, 6), 6);
    EXPECT_EQ((std::vector<uint8_t>(used, used + 6)), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1}));
    // The result counts flags newly set, not bones in use, so the same call gives 6 first and then
    // 0.
    EXPECT_EQ(mesh.MarkUsedBones(used, parents, 6), 0);
    // Only bone 2 of a chain whose parents are unused yet: the walk goes to the root.
    uint8_t fresh[6] = {};
    const int32_t chain[6] = {-1, 0, 1, 2, 3, 4};
    Mesh one;
    // All three vertices name bones 4 and 5. The way from 4 through 3, 2 and 1 to the root 0,
    // whose parent is -1, flags five bones, and bone 5 makes six.
    one.sections.push_back(SkinnedTriangle(core->GetVertexBufferManager(), 0, {4, 4, 4}));
    EXPECT_EQ(one.MarkUsedBones(fresh, chain, 6), 6);
}

// Bone 0 raises the corners to height 5, while bone 1, the second bone of each vertex, stays at
// identity. The ray from height 10 meets the triangle after 5 units, hence the squared distance of
// 25; a hit at 0 would mean bone 0 was not applied.
TEST_F(MeshQueriesTest, SkinnedPicksMoveCornersByTheirFirstBone) {
    Mesh mesh;
    mesh.sections.push_back(SkinnedTriangle(core->GetVertexBufferManager(), 0, {0, 0, 0}));
    MeshSection* section = mesh.sections[0];
    std::vector<uint16_t> indices = section->buildIndices;
    // The section points into the local vector, which must therefore live, unchanged in size,
    // until the last pick.
    section->indices = indices.data();
    section->indexCount = 3;
    section->ownerName = InternName("torso");
    Matrix bones[2];
    bones[0].SetIdentity();
    bones[0].SetTranslation({0, 0, 5});
    bones[1].SetIdentity();

    RayTraceRequest ray;
    ray.start = {1, 1, 10};
    ray.end = {1, 1, -10};
    EXPECT_TRUE(mesh.RayPickSkinned(ray, bones, 2));
    EXPECT_FLOAT_EQ(ray.hitPoint.z, 5.0f);
    EXPECT_FLOAT_EQ(ray.bestDistanceSquared, 25.0f);
    EXPECT_EQ(ray.ownerName, InternName("torso"));
    EXPECT_EQ(ray.boneIndex, 0);
    EXPECT_EQ(ray.section, section);

    struct Case {
        Vector3d start, end;
    };
    // The posed triangle lies at height 5 with its long edge on x + y = 10, so (5, 5) is exactly
    // on the border and counts as a miss.
    const Case misses[] = {
        {{1, 1, 10}, {1, 1, 6}},    // ends before the triangle
        {{0, 0, 10}, {0, 0, -10}},  // through a corner: not strictly inside
        {{5, 5, 10}, {5, 5, -10}},  // on the long edge
        {{1, 1, 4}, {1, 1, -10}},   // starts beyond it
    };
    for (const Case& c : misses) {
        // Each ray gets a new request, since the one above already holds a best distance that
        // could turn away farther hits by itself.
        RayTraceRequest miss;
        miss.start = c.start;
        miss.end = c.end;
        EXPECT_FALSE(mesh.RayPickSkinned(miss, bones, 2)) << c.start.x << " " << c.start.z;
    }
}

TEST_F(MeshQueriesTest, NamesSkeletonsAndTheCurveLookUp) {
    auto system = Ground("named", 0);
    Material* combined = materials->LocateMaterial(InternName("hull+rust"));
    auto section =
        std::make_unique<MeshSection>(core->GetVertexBufferManager(), RawVertex::kFormat);
    section->materialName = combined->name;
    section->material = combined;
    system->FindMesh(InternName("named"))->sections.push_back(std::move(section));
    // Ground sets the section's material pointer but not its name, so the name is filled in here
    // for CollectMaterialNames.
    system->FindMesh(InternName("named"))->sections[0]->materialName = InternName("ground");

    std::vector<StringRef> meshNames;
    EXPECT_EQ(system->CollectMeshNames(meshNames), 1);
    std::vector<StringRef> names;
    // Two sections give three names: a combined name is listed whole, followed by the part before
    // the plus sign. The part after it, rust, is not listed.
    EXPECT_EQ(system->CollectMaterialNames(names), 3);
    EXPECT_EQ(names,
              (std::vector<StringRef>{InternName("ground"), combined->name, InternName("hull")}));
    EXPECT_EQ(system->FindSkeleton(InternName("none")), nullptr);
    Vector3d at;
    int32_t angles[3] = {};
    EXPECT_FALSE(system->LocatePosition(InternName("muzzle"), at, angles));

    // Every skeleton is asked; the last in order that has the point wins.
    for (const auto& [skeletonName, height] :
         {std::pair{"arm_a", 1.0f}, std::pair{"arm_b", 2.0f}}) {
        auto skeleton = std::make_unique<Skeleton>();
        skeleton->name = InternName(skeletonName);
        SkeletonBone bone;
        bone.name = InternName("muzzle");
        bone.position = {0, 0, height};
        skeleton->bones.push_back(bone);
        skeleton->boneCount = 1;
        system->skeletons[skeleton->name] = std::move(skeleton);
    }
    // This skeleton has no bones. Coming last, it must not wipe out the position found in arm_b,
    // so the height stays 2.
    system->skeletons[InternName("arm_c")] = std::make_unique<Skeleton>();
    ASSERT_TRUE(system->LocatePosition(InternName("muzzle"), at, angles));
    EXPECT_FLOAT_EQ(at.z, 2.0f);
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(system->FindSkeleton(InternName("arm_a"))->bones[0].position.z, 1.0f);
    // No curve is found, yet the flag is set: a look-up that fails is also marked as done.
    EXPECT_EQ(system->GetLODCurve(), nullptr);
    EXPECT_TRUE(system->lodCurveLookedUp);
}

}  // namespace
}  // namespace engine3d
