#include "core/math/ClipBox.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/math/BoundingVolume.h"

namespace {

const ClipBox kBox = ClipBox::FromCorners({0, 0, 0}, {10, 10, 10});

TEST(ClipBoxTest, OutcodesNameThePlanes) {
    EXPECT_EQ(ClipBox::OutCode(kBox, {5, 5, 5}, true), 0);
    EXPECT_EQ(ClipBox::OutCode(kBox, {-1, 11, 20}, true),
              ClipBox::kBelowX | ClipBox::kAboveY | ClipBox::kAboveZ);
    EXPECT_EQ(ClipBox::OutCode(kBox, {-1, 11, 20}, false), ClipBox::kBelowX | ClipBox::kAboveY);
}

TEST(ClipBoxTest, ClipsSegmentsLikeCohenSutherland) {
    Vector3d q0, q1;
    // Both ends above max y: rejected without clipping.
    EXPECT_EQ(ClipSegmentToBox(kBox, {1, 11, 1}, {9, 20, 9}, q0, q1, true), kClipMissed);
    // Inside to outside: the far end lands on the crossed plane.
    EXPECT_EQ(ClipSegmentToBox(kBox, {5, 5, 5}, {15, 5, 5}, q0, q1, true), kClipClipped);
    EXPECT_EQ(q0.x, 5.0f);
    EXPECT_EQ(q1.x, 10.0f);
    EXPECT_EQ(q1.y, 5.0f);
    // In 2-D the z planes are not tested.
    EXPECT_EQ(ClipSegmentToBox(kBox, {1, 1, 500}, {2, 2, 600}, q0, q1, false), kClipInside);
    EXPECT_EQ(q1.z, 600.0f);
    EXPECT_EQ(ClipSegmentToBox(kBox, {1, 1, 500}, {2, 2, 600}, q0, q1, true), kClipMissed);
    // Through the box from one side to the other: both ends clipped.
    EXPECT_EQ(ClipSegmentToBox(kBox, {-10, 5, 5}, {20, 5, 5}, q0, q1, true), kClipClipped);
    EXPECT_EQ(q0.x, 0.0f);
    EXPECT_EQ(q1.x, 10.0f);
    // Past a corner: clipping one plane puts the end outside another.
    EXPECT_EQ(ClipSegmentToBox(kBox, {-5, 5, 5}, {5, 20, 5}, q0, q1, true), kClipMissed);
}

class Volume : public E3D_BoundingVolume {
public:
    explicit Volume(float x) : x_(x) {}
    void Render() override { ++draws; }
    void GetBounds(BoundingBox& box) const override {
        box.min[0] = x_, box.min[1] = 0, box.min[2] = 0;
        box.max[0] = x_ + 1, box.max[1] = 1, box.max[2] = 1;
    }
    int draws = 0;

private:
    float x_;
};

TEST(BoundingVolumeTreeTest, SplitsFromFourSpreadVolumes) {
    std::vector<Volume> three{Volume(0), Volume(50), Volume(99)};
    std::vector<E3D_BoundingVolume*> list;
    for (Volume& v : three) {
        list.push_back(&v);
    }
    const BoundingVolumeSystem small("zips", list);
    EXPECT_EQ(small.GetNodeCount(), 1u);
    EXPECT_TRUE(small.root->flags & BoundingVolumeNode::kLeaf);
    EXPECT_EQ(small.root->box.max[0], 100.0f);

    Volume fourth(25);
    list.push_back(&fourth);
    const BoundingVolumeSystem split("zips", list);
    EXPECT_EQ(split.root->flags, BoundingVolumeNode::kSplitX);
    EXPECT_TRUE(split.root->objects.empty());
    ASSERT_NE(split.root->left, nullptr);
    ASSERT_NE(split.root->right, nullptr);
    // The low half holds 0 and 25; 50 lies across the cut at 50 and goes to
    // both halves.
    EXPECT_EQ(split.root->left->objects.size(), 3u);
    EXPECT_EQ(split.root->left->box.max[0], 50.0f);
    EXPECT_EQ(split.root->right->objects.size(), 2u);
    EXPECT_EQ(split.GetName(), StringRef("zips"));

    // Every volume is drawn when the view holds the whole tree.
    ViewPlane planes[6];
    for (int i = 0; i < 6; ++i) {
        planes[i] = ViewPlane::Make(i == 0 ? 1.0f : 0.0f, 0, 0, -1000);
    }
    split.Render(planes);
    EXPECT_EQ(three[0].draws, 1);
    EXPECT_EQ(three[1].draws, 2);  // in both leaves
    EXPECT_EQ(fourth.draws, 1);
}

}  // namespace
