/*
 * Builds small quad trees from meshes made in code and checks leaf flags, filing across quadrants,
 * ids, picking, portal look-up and ray traces. A test first makes its meshes, then a tree that
 * finds them by name through the locator, then adds leaves that refer to those names. Where a test
 * needs geometry, the tree is also handed a stub that treats a leaf as a flat wall and counts how
 * often it is asked. The meshes and the stub live in the fixture and the trees in the test bodies,
 * so what a tree points to outlives it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/world/QuadTree.h"
#include "game_engine/world/RayTraceTask.h"
#include "game_engine/world/WorldGeometry.h"

using namespace engine3d;

namespace {

// Mesh systems made in code: a box from the origin of the given size.
class Meshes {
public:
    MeshSystem* Make(const std::string& name, float size, uint32_t flags = 0) {
        return Make(name, {size, size, size}, flags);
    }
    // The map owns the mesh and the caller gets a plain pointer. Making a second mesh under the
    // same name destroys the first, so no leaf may still refer to it.
    MeshSystem* Make(const std::string& name, const Vector3d& size, uint32_t flags = 0) {
        auto mesh = std::make_unique<MeshSystem>(StringRef(name.c_str()));
        mesh->bounds.min[0] = mesh->bounds.min[1] = mesh->bounds.min[2] = 0;
        mesh->bounds.max[0] = size.x;
        mesh->bounds.max[1] = size.y;
        mesh->bounds.max[2] = size.z;
        mesh->flags = flags;
        // Taken before the move, because the moved-from unique_ptr is null afterwards.
        MeshSystem* raw = mesh.get();
        systems_[name] = std::move(mesh);
        return raw;
    }
    // The locator captures this object, so it must not be called after the Meshes is gone. An
    // unknown name gives null, which is what makes AddQuadTree refuse the leaf.
    QuadTree::MeshLocator Locator() {
        return [this](const std::string& name) -> MeshSystem* {
            auto it = systems_.find(name);
            return it != systems_.end() ? it->second.get() : nullptr;
        };
    }

private:
    std::map<std::string, std::unique_ptr<MeshSystem>> systems_;
};

// Each leaf is a wall across x = its box's middle, facing -x.
struct WallGeometry : LeafGeometry {
    // Counts calls, not hits, so a test can tell a leaf the tree skipped from one that was asked
    // and missed.
    int traced = 0;
    // The wall is a rectangle cut along its diagonal a-c into two triangles. The second is tried
    // only when the first misses, so t belongs to the triangle that was met.
    void RayTrace(LeafNode& leaf, RayTraceTask& task) override {
        ++traced;
        // The box holds the minimum x, y, z and then the maximum, so 0 and 3 are the x ends. A box
        // from 100 to 110 puts the wall at x = 105.
        const float x = (leaf.box[0] + leaf.box[3]) * 0.5f;
        const Vector3d a{x, leaf.box[1], leaf.box[2]}, b{x, leaf.box[4], leaf.box[2]},
            c{x, leaf.box[4], leaf.box[5]}, d{x, leaf.box[1], leaf.box[5]};
        float t = 0;
        if (worldgeo::SegmentTriangle(a, b, c, task.start, task.end, t) ||
            worldgeo::SegmentTriangle(a, c, d, task.start, task.end, t)) {
            // t is the fraction of the segment covered at the hit: from x = 50 to 150, a wall at
            // 105 gives t = 0.55.
            const Vector3d p = task.start + (task.end - task.start) * t;
            const float dist = worldgeo::LengthSquared(p - task.start);
            // Both sides are squared distances, so no root is needed. A farther wall must not
            // replace a nearer hit already recorded.
            if (dist < task.bestDistanceSquared) {
                task.RecordHit(p, dist);
            }
        }
    }
    void WalkGeometry(LeafNode&, const float[6], E3D_MeshCallback&, uint32_t) override {}
    bool TriangleAt(LeafNode&, float, float, Vector3d[3]) override { return false; }
    // Splits a leaf by height alone: below 1 in local z is region 3, from 1 upwards there is no
    // region.
    int32_t LocateRegion(LeafNode&, const Vector3d& local) override {
        return local.z < 1.0f ? 3 : -1;
    }
};

class QuadTreeTest : public ::testing::Test {
protected:
    Meshes meshes;
    WallGeometry geometry;
};

// Adds one leaf for each case and compares the whole flag word, so a flag too many fails as well
// as one too few.
TEST_F(QuadTreeTest, LeafFlagsFromSizeScaleAndId) {
    // Boxes along x only, so the diagonal is the x extent.
    meshes.Make("small", {9.9f, 0, 0});
    // Exactly 10 is the first size here that is not small: 9.9 gets the flag, 10 does not.
    meshes.Make("edge", {10, 0, 0});
    // A mesh that carries MSF_SMALL is judged by a higher limit, somewhere between 29 and 31, so
    // the mesh flag alone does not make a leaf small.
    meshes.Make("big29", {29, 0, 0}, msf::MSF_SMALL);
    meshes.Make("big31", {31, 0, 0}, msf::MSF_SMALL);
    QuadTree tree(0, 0, 8192, 8192, 6, meshes.Locator());
    struct Case {
        const char* name;
        int32_t id;
        Vector3d scale;
        uint32_t flags;
    };
    // The scale 1.0000001f rounds to the next float above 1, so the comparison with 1 has to be
    // exact. The ids cover both ends of the high class: 100000 and 149999 are in, 150000 is out.
    const Case cases[] = {
        {"small", 1, {1, 1, 1}, leafflag::kFound | leafflag::kSmall},
        {"edge", 2, {1, 1, 1}, leafflag::kFound},
        {"big29", 3, {1, 1, 1}, leafflag::kFound | leafflag::kSmall},
        {"big31", 4, {1, 1, 1}, leafflag::kFound},
        {"edge", 5, {1, 1, 1.0000001f}, leafflag::kFound | leafflag::kScaled},
        {"edge", 100000, {1, 1, 1}, leafflag::kFound | leafflag::kHighClass},
        {"edge", 149999, {1, 1, 1}, leafflag::kFound | leafflag::kHighClass},
        {"edge", 150000, {1, 1, 1}, leafflag::kFound},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tree.AddQuadTree(c.name, c.id, {100, 100, 0}, c.scale, {0, 0, 0}));
        EXPECT_EQ(tree.FindLeaf(c.id)->flags, c.flags) << c.name << " " << c.id;
    }
    EXPECT_FALSE(tree.AddQuadTree("missing", 9, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}));
    // Deleting goes by leaf id. The second call finds nothing left under id 2 and reports that
    // with false.
    EXPECT_TRUE(tree.DeleteFromQuadTree(2));
    EXPECT_FALSE(tree.DeleteFromQuadTree(2));
}

// The house covers 492 to 532 on both axes and so crosses the mid lines at 512. It is filed in
// four buckets, yet a walk of the tree must report it once.
TEST_F(QuadTreeTest, ALeafAcrossTheMidLinesIsReportedOnce) {
    meshes.Make("house", 40);
    QuadTree tree(0, 0, 1024, 1024, 3, meshes.Locator());
    ASSERT_TRUE(tree.AddQuadTree("house", 1, {492, 492, 0}, {1, 1, 1}, {0, 0, 0}));
    int buckets = 0;
    // A std::function and not auto, because the lambda calls itself by name.
    std::function<void(const QuadTreeNode&)> count = [&](const QuadTreeNode& n) {
        // Only bucket nodes are counted; the recursion still goes through the children of any
        // node.
        if (n.bucket) {
            buckets += static_cast<int>(n.leaves.size());
        }
        for (const auto& c : n.children) {
            if (c != nullptr) {
                count(*c);
            }
        }
    };
    count(tree.Root());
    EXPECT_EQ(buckets, 4);
    EXPECT_EQ(tree.Traverse().size(), 1u);
    // The argument tells frames apart. One number yields the leaf once however many buckets hold
    // it, and a new number makes it available again.
    EXPECT_EQ(tree.CollectForFrame(7).size(), 1u);
    EXPECT_EQ(tree.CollectForFrame(7).size(), 0u);  // already drawn this frame
    EXPECT_EQ(tree.CollectForFrame(8).size(), 1u);
}

TEST_F(QuadTreeTest, IdsSelectionAndRemoval) {
    meshes.Make("crate", 2);
    meshes.Make("tower", 2);
    meshes.Make("keep", 2);
    QuadTree tree(0, 0, 8192, 8192, 6, meshes.Locator());
    // An empty tree hands out the first id of the range that the argument chooses.
    EXPECT_EQ(tree.NextFreeId(false), 10000);
    EXPECT_EQ(tree.NextFreeId(true), 100000);
    ASSERT_TRUE(tree.AddQuadTree("crate", 10000, {100, 100, 0}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_TRUE(tree.AddQuadTree("crate", 10002, {110, 100, 0}, {1, 1, 1}, {0, 0, 0}));
    // With 10000 and 10002 taken, the gap at 10001 is filled before anything above 10002 is used.
    EXPECT_EQ(tree.NextFreeId(false), 10001);
    // Equal distances: the earlier leaf wins; a second pick moves the flag.
    Vector3d at;
    // The point is 5 from both crates, at x = 100 and x = 110, so the order of adding decides. The
    // position of the picked leaf is written through the second argument, which may also be null.
    EXPECT_EQ(tree.SelectNearest({105, 100, 0}, &at, nullptr, nullptr, false), 10000);
    EXPECT_EQ(at, (Vector3d{100, 100, 0}));
    EXPECT_NE(tree.FindLeaf(10000)->flags & leafflag::kSelected, 0u);
    EXPECT_EQ(tree.SelectNearest({109, 100, 0}, nullptr, nullptr, nullptr, false), 10002);
    EXPECT_EQ(tree.FindLeaf(10000)->flags & leafflag::kSelected, 0u);
    // With the last argument true neither crate is picked, and 0 is returned.
    EXPECT_EQ(tree.SelectNearest({0, 0, 0}, nullptr, nullptr, nullptr, true), 0);
    // A crate near two towers is counted twice; the keep stays.
    ASSERT_TRUE(tree.AddQuadTree("tower", 1, {104, 104, 0}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_TRUE(tree.AddQuadTree("tower", 2, {104, 96, 0}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_TRUE(tree.AddQuadTree("keep", 3, {102, 100, 0}, {1, 1, 1}, {0, 0, 0}));
    // Both towers are about 5.7 from the crate at x = 100, within 6, so one removed leaf counts as
    // 2. The crate at x = 110 is about 7.2 away and stays. The keep, about 4.5 away, is within
    // reach but spared by its name.
    EXPECT_EQ(tree.RemoveObjectsNear("tower", 6, "keep"), 2);
    EXPECT_EQ(tree.FindLeaf(10000), nullptr);
    EXPECT_NE(tree.FindLeaf(10002), nullptr);
    EXPECT_NE(tree.FindLeaf(3), nullptr);
}

// The huts are 4 wide, so leaf 1 covers x from 508 to 512 and leaf 2 from 512 to 516. A point at x
// = 512 touches both, and the tree's choice of quadrant settles which one answers.
TEST_F(QuadTreeTest, QuadrantEdgesGoToTheLowerSlot) {
    meshes.Make("hut", 4);
    QuadTree tree(0, 0, 1024, 1024, 2, meshes.Locator(), &geometry);
    // Two leaves touching the mid line x = 512 from both sides.
    ASSERT_TRUE(tree.AddQuadTree("hut", 1, {508, 100, 0}, {1, 1, 1}, {0, 0, 0}));
    ASSERT_TRUE(tree.AddQuadTree("hut", 2, {512, 100, 0}, {1, 1, 1}, {0, 0, 0}));
    int32_t region = -1;
    // The point on the edge lies in slot 0's bucket, where leaf 1 is first.
    LeafNode* leaf = tree.LocatePortalLeaf({512, 102, 0}, region);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->id, 1);
    // The answer packs the leaf id above ten bits of region: id 1 and region 3 give 1024 + 3 =
    // 1027. The region is 3 because the point's local z is below 1.
    EXPECT_EQ(tree.LocatePortal({512, 102, 0}), (1 << 10) | 3);
    // No leaf covers this point, and -1 says so.
    EXPECT_EQ(tree.LocatePortal({900, 900, 0}), -1);
}

TEST_F(QuadTreeTest, RayTracesSkipNodesTheSegmentCannotMeet) {
    meshes.Make("wall", 10);
    QuadTree tree(0, 0, 1024, 1024, 4, meshes.Locator(), &geometry);
    ASSERT_TRUE(tree.AddQuadTree("wall", 7, {100, 100, 0}, {1, 1, 1}, {0, 0, 0}));
    RayTraceTask task;
    // Runs along x at the middle of the box in y and z, so it crosses the wall at x = 105.
    task.Begin({50, 105, 5}, {150, 105, 5}, 0);
    tree.RayTrace(task);
    EXPECT_EQ(task.hit, 1);
    EXPECT_EQ(task.hitId, 7);
    EXPECT_NEAR(task.hitPoint.x, 105.0f, 1e-3f);
    EXPECT_EQ(geometry.traced, 1);
    RayTraceTask beyond;
    beyond.Begin({50, 105, 50}, {150, 105, 60}, 0);  // both above the root's bounds
    tree.RayTrace(beyond);
    // Still 1 from the first trace: the second segment was turned away before the geometry was
    // asked.
    EXPECT_EQ(geometry.traced, 1);
    EXPECT_EQ(beyond.hit, 0);
}

}  // namespace
