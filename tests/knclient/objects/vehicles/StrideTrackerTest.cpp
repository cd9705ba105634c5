// A walking battle frame's measure of its planted foot.
#include <cmath>

#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/objects/vehicles/frame/StrideTracker.h"

namespace {

constexpr int32_t kRoot = 0, kHip = 1, kFootA = 2, kFootB = 3;

MeshFileBone BoneAt(const std::string& name, int32_t parent, float x, float y, float z) {
    MeshFileBone b;
    b.name = name;
    b.parent = parent;
    b.position = {x, y, z};
    return b;
}

class StrideTrackerTest : public clientobjtest::ClientObjectFixture {
protected:
    // Root at the origin; foot A two links away at (3, 4, 0) in the reference
    // pose, the hip turned half a turn about z on the way; foot B at (3, -4, 0).
    static MeshFile Walker() {
        MeshFile f;
        f.name = "walker_mesh";
        f.flags |= MeshFile::kSkeletons;
        f.meshes.push_back(OneTriangle("walker_mesh_body", "plain"));
        MeshFileSkeleton s;
        s.name = "Bip01";
        MeshFileBone hip = BoneAt("Bip01_Hip", kRoot, 0, 0, 1);
        hip.rotation = {0, 0, 1, 0};
        s.bones = {BoneAt("Bip01", -1, 0, 0, 0), hip, BoneAt("Bip01_FootA", kHip, -3, -4, -1),
                   BoneAt("Bip01_FootB", kRoot, 3, -4, 0)};
        s.skins = {{"walker_mesh_body", 1}};
        f.skeletons.push_back(s);
        return f;
    }

    StrideTrackerTest() : ClientObjectFixture({}, {Walker()}) {
        sequence = Engine().CreateMeshSequence(InternName("walker_mesh"));
    }
    // Moves a foot along the model's x axis from its reference place; foot
    // A's offset is given in the half-turned hip's frame.
    void Shift(int32_t bone, float x) {
        const float local = bone == kFootA ? -x : x;
        ASSERT_TRUE(Engine().SetPos(sequence, bone, Vector3d(local, 0, 0)));
    }

    engine3d::E3DHandle sequence;
};

TEST_F(StrideTrackerTest, TheReachIsFootAsSquaredHorizontalDistanceInTheReferencePose) {
    ASSERT_FALSE(sequence.IsNull());
    StrideTracker tracker(sequence, kFootA, kFootB);
    EXPECT_EQ(tracker.GetReachSquared(), 1.0f);
    tracker.ComputeReach();
    EXPECT_NEAR(tracker.GetReachSquared(), 25.0f, 1e-4f);
    // Without both bones, or without a sequence, it stays as it was.
    StrideTracker lacking(sequence, kFootA, -1);
    lacking.ComputeReach();
    EXPECT_EQ(lacking.GetReachSquared(), 1.0f);
    StrideTracker empty(engine3d::E3DHandle(), kFootA, kFootB);
    empty.ComputeReach();
    EXPECT_EQ(empty.GetReachSquared(), 1.0f);
}

TEST_F(StrideTrackerTest, MeasureFollowsThePlantedFootStepByStep) {
    StrideTracker tracker(sequence, kFootA, kFootB);
    tracker.ComputeReach();
    const float root5 = std::sqrt(5.0f), root7 = std::sqrt(7.0f), root8 = std::sqrt(8.0f);
    const struct {
        float ax, bx;  // the feet's shifts along x
        bool forward;
        float dt;
        bool downA, downB, plantedA;
        float speed;
    } steps[] = {
        // First call: against zero offsets and strides of 1; both feet moved
        // forward, so foot A stays planted; a zero step counts as 1 ms.
        {0, 0, true, 0.0f, false, false, true, 1.0f / 0.001f},
        // A forward, B back: B comes down.
        {2, -1, true, 0.5f, false, true, false, root5 / 0.5f},
        // Walking backwards, both feet move the same way along the facing:
        // B stays planted and neither flag is set.
        {1, -2, false, 1.0f, false, false, false, -(root8 + root5)},
        // A back along the facing, B forward along it: A comes down.
        {3, -3, false, 1.0f, true, false, true, -(std::sqrt(27.0f) - root7)},
    };
    int n = 0;
    for (const auto& step : steps) {
        Shift(kFootA, step.ax);
        Shift(kFootB, step.bx);
        bool downA = true, downB = true;
        const float speed = tracker.Measure(step.forward, step.dt, downA, downB);
        EXPECT_EQ(downA, step.downA) << n;
        EXPECT_EQ(downB, step.downB) << n;
        EXPECT_EQ(tracker.IsFootAPlanted(), step.plantedA) << n;
        EXPECT_NEAR(speed, step.speed, 1e-2f) << n;
        ++n;
    }
}

TEST_F(StrideTrackerTest, WithoutASequenceOrWithTheRootAsAFootTheSpeedIsZero) {
    bool downA = true, downB = true;
    StrideTracker empty(engine3d::E3DHandle(), kFootA, kFootB);
    EXPECT_EQ(empty.Measure(true, 0.1f, downA, downB), 0.0f);
    EXPECT_FALSE(downA);
    EXPECT_FALSE(downB);
    StrideTracker rooted(sequence, kRoot, kFootB);
    EXPECT_EQ(rooted.Measure(true, 0.1f, downA, downB), 0.0f);
}

}  // namespace
