/*
 * Builds small node trees by hand and renders them against a cube-shaped view, then reads from a
 * log string which drawables were reached and in what order. Nodes, drawables and log are locals
 * linked by raw pointers, so they must outlive the Render call. A separate case covers merging two
 * boxes.
 */
#include "core/math/BoundingVolume.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NamedDrawable : BoundingVolumeDrawable {
    std::string name;
    std::string* log;
    NamedDrawable(std::string n, std::string* l) : name(std::move(n)), log(l) {}
    // Names are appended, so the log shows order and repeats as well: "AB" means A before B, one
    // draw each.
    void Draw() override { *log += name; }
};

BoundingBox VolumeTestBox(float x0, float y0, float z0, float x1, float y1, float z1) {
    BoundingBox b;
    b.min[0] = x0, b.min[1] = y0, b.min[2] = z0;
    b.max[0] = x1, b.max[1] = y1, b.max[2] = z1;
    return b;
}

// The view is the cube -10..10 on every axis.
void CubeView(ViewPlane (&planes)[6]) {
    for (int axis = 0; axis < 3; ++axis) {
        float n[3] = {0, 0, 0};
        n[axis] = 1;
        // Normal (1, 0, 0) with -10 keeps what lies above x = -10. The negated normal with the
        // same -10 asks for -x above -10, which keeps what lies below x = 10.
        planes[2 * axis] = ViewPlane::Make(n[0], n[1], n[2], -10);
        planes[2 * axis + 1] = ViewPlane::Make(-n[0], -n[1], -n[2], -10);
    }
}

}  // namespace

TEST(BoundingBox, MergeEnclosesBoth) {
    BoundingBox a = VolumeTestBox(0, 0, 0, 1, 1, 1);
    // Each axis keeps the smaller minimum and the larger maximum: min y stays 0 against 0.5, and
    // max z stays 1 against 0.7.
    a.Merge(VolumeTestBox(-1, 0.5f, 0.5f, 0.5f, 3, 0.7f));
    EXPECT_EQ(a.min[0], -1);
    EXPECT_EQ(a.min[1], 0);
    EXPECT_EQ(a.max[1], 3);
    EXPECT_EQ(a.max[2], 1);
}

TEST(BoundingVolumeSystem, DrawsWhatThePlanesLetThrough) {
    std::string log;
    NamedDrawable inside("A", &log), crossing("B", &log), outside("C", &log), deep("D", &log);

    BoundingVolumeNode leafInside, leafCrossing, leafOutside, innerOutside, leafDeep, left, root;
    leafInside.flags = leafCrossing.flags = leafOutside.flags = leafDeep.flags =
        BoundingVolumeNode::kLeaf;
    leafInside.box = VolumeTestBox(-1, -1, -1, 1, 1, 1);
    leafInside.objects = {&inside};
    // Spans the plane at x = 10, so it is partly in view and must still be drawn.
    leafCrossing.box = VolumeTestBox(5, 5, 5, 15, 6, 6);
    leafCrossing.objects = {&crossing};
    leafOutside.box = VolumeTestBox(20, 0, 0, 30, 1, 1);
    leafOutside.objects = {&outside};
    // A subtree behind one plane: nothing of it is drawn, not even a child
    // whose own box would be visible.
    innerOutside.box = VolumeTestBox(11, 11, 11, 12, 12, 12);
    leafDeep.box = VolumeTestBox(0, 0, 0, 1, 1, 1);
    leafDeep.objects = {&deep};
    innerOutside.left = &leafDeep;

    left.box = VolumeTestBox(-20, -20, -20, 20, 20, 20);
    left.left = &leafInside;
    left.right = &leafCrossing;
    root.box = VolumeTestBox(-100, -100, -100, 100, 100, 100);
    root.left = &left;
    root.right = &leafOutside;
    // D could reach the log just if the walk went on below leafOutside, whose box starts at x =
    // 20, past the plane at 10.
    leafOutside.right = &innerOutside;

    ViewPlane planes[6];
    CubeView(planes);
    BoundingVolumeSystem system;
    system.Render(planes);
    EXPECT_EQ(log, "");  // no root yet
    system.root = &root;
    system.Render(planes);
    EXPECT_EQ(log, "AB");
}

TEST(BoundingVolumeSystem, WhollyInsideSkipsFurtherTests) {
    std::string log;
    NamedDrawable a("A", &log);
    BoundingVolumeNode inner, leaf;
    // This box clears all six planes, so nothing below it is tested again. Tested by itself, the
    // leaf at 50..60 would be dropped and the log would stay empty.
    inner.box = VolumeTestBox(-1, -1, -1, 1, 1, 1);
    leaf.flags = BoundingVolumeNode::kLeaf;
    leaf.box = VolumeTestBox(50, 50, 50, 60, 60, 60);  // a stale child box outside the view
    leaf.objects = {&a};
    inner.left = &leaf;
    ViewPlane planes[6];
    CubeView(planes);
    BoundingVolumeSystem system;
    system.root = &inner;
    system.Render(planes);
    EXPECT_EQ(log, "A");
}
