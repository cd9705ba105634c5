/*
 * Checks camera shakes, from loading a set out of an animation file to the offset and angles a
 * frame receives. The fixture writes a file whose tracks are the named shakes, each with a
 * constant sample, so expected results can be worked out by hand. LoadCameraShake must succeed
 * before StartCameraShake can find a name, and GetCameraShake then advances and combines the
 * running shakes. It returns false once none is left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "animation/AnimationTestSupport.h"
#include "core/diagnostics/Output.h"
#include "game_engine/JoltCamera.h"
#include "game_engine/animation/AnimationFactory.h"

namespace engine3d {
namespace {

// A shake track whose position and rotation are constants.
animwriter::Track Still(const std::string& name, std::vector<float> position,
                        std::vector<float> rotation) {
    animwriter::Track t;
    t.name = name;
    t.position = animwriter::Channel{animwriter::kPosition, std::move(position), std::nullopt};
    t.rotation = animwriter::Channel{animwriter::kRotation, std::move(rotation), std::nullopt};
    return t;
}

// Writes its animation files in the constructor, so the members declared below are already built
// by then.
class CameraShakeTest : public ::testing::Test {
protected:
    CameraShakeTest() : cache_(Links()) {
        animwriter::Animation a;
        a.duration = 1.0f;
        a.tracks = {Still("boom", {2, 4, 6}, {0, 0, 0, 1}),
                    Still("roll", {0, 0, 1}, {0.3826834f, 0, 0, 0.9238795f}),  // 45 degrees about x
                    Still("yaw", {1, 0, 0}, {0, 0, 0.3826834f, 0.9238795f}),   // 45 degrees about z
                    Still("still", {0, 0, 0}, {0, 0, 0, 1})};
        EXPECT_TRUE(animwriter::WriteAnmFile(folder.Join("camerashake.anm"), a));
        // An animation without tracks: the file is written properly but offers no shakes, which
        // the bad-file test needs.
        animwriter::Animation empty;
        EXPECT_TRUE(animwriter::WriteAnmFile(folder.Join("noshakes.anm"), empty));
        log_.Open(folder.Join("engine3d.txt"));
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(core->LoadCameraShake("camerashake"));
    }
    // Closes the log in the destructor body, before the members go and the temp folder with them.
    ~CameraShakeTest() override { log_.Close(); }

    AnimationFactoryLinks Links() {
        AnimationFactoryLinks links;
        links.files = &files_;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        return links;
    }
    // Angles of the product of the named shakes' rotations, in that order.
    static void Angles(std::initializer_list<Quaternion> qs, int32_t out[3]) {
        Quaternion r;
        for (const Quaternion& q : qs) {
            // Multiplies in list order; rotations about different axes give another result when
            // the order changes.
            r.Multiply(q);
        }
        r.GetAngles(out[0], out[1], out[2]);
    }

    // Declared first because members are built in this order: files_ refers to the folder, and
    // Links(), which builds cache_, uses both.
    TempFolder folder;

private:
    test::FolderFiles files_{folder};
    EngineLogFile log_;
    AnimationFactory cache_;

protected:
    // The core goes before the cache its set holds a reference in.
    test::RenderCoreFixture scene;
    RenderCore* core = scene.core.get();
};

TEST_F(CameraShakeTest, StrengthFallsWithDistanceAndNothingStartsAtTheRadius) {
    // A distance of 10 equals the radius, where the strength has fallen to zero, so nothing
    // starts.
    EXPECT_FALSE(core->StartCameraShake(InternName("boom"), {0, 0, 10}, 10, 1, 1));
    EXPECT_FALSE(core->StartCameraShake(InternName("unknown"), {0, 0, 1}, 10, 1, 1));
    ASSERT_TRUE(core->StartCameraShake(InternName("boom"), {0, 0, 5}, 10, 1, 1));
    // Distance 5 within radius 10 leaves half of the full strength.
    EXPECT_FLOAT_EQ(core->GetCameraShakeSet()->GetRunning()[0].strength, 0.5f);
    Vector3d offset;
    int32_t angles[3] = {9, 9, 9};
    ASSERT_TRUE(core->GetCameraShake(0.1f, offset, angles));
    // The boom sample (2, 4, 6) times the strength 0.5.
    EXPECT_EQ(offset, Vector3d(1, 2, 3));
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(angles[2], 0);
}

TEST_F(CameraShakeTest, FullStrengthUsesTheSamplesAndTwoShakesCombineInStartOrder) {
    ASSERT_TRUE(core->StartCameraShake(InternName("roll"), {0, 0, 0}, 10, 1, 1));
    ASSERT_TRUE(core->StartCameraShake(InternName("yaw"), {0, 0, 0}, 10, 1, 1));
    Vector3d offset;
    int32_t angles[3];
    ASSERT_TRUE(core->GetCameraShake(0.1f, offset, angles));
    // Offsets add up: (0, 0, 1) from roll and (1, 0, 0) from yaw.
    EXPECT_EQ(offset, Vector3d(1, 0, 1));
    const Quaternion roll{0.3826834f, 0, 0, 0.9238795f}, yaw{0, 0, 0.3826834f, 0.9238795f};
    int32_t inOrder[3], reversed[3];
    Angles({roll, yaw}, inOrder);
    Angles({yaw, roll}, reversed);
    EXPECT_EQ(std::vector<int32_t>(angles, angles + 3), std::vector<int32_t>(inOrder, inOrder + 3));
    // Confirms that the two orders differ for these rotations; without that, the match above would
    // not prove start order.
    EXPECT_NE(std::vector<int32_t>(angles, angles + 3),
              std::vector<int32_t>(reversed, reversed + 3));
}

TEST_F(CameraShakeTest, ShakesEndByTimeOrAfterFourNeutralSamples) {
    ASSERT_TRUE(core->StartCameraShake(InternName("still"), {0, 0, 0}, 10, 1, 1));
    Vector3d offset;
    int32_t angles[3];
    // At 0.01 s a frame the 1 s track is far from over, so it is the fourth neutral sample, not
    // time, that ends this shake.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(core->GetCameraShake(0.01f, offset, angles)) << frame;
    }
    EXPECT_FALSE(core->GetCameraShake(0.01f, offset, angles));
    EXPECT_TRUE(core->GetCameraShakeSet()->GetRunning().empty());

    // Speed 2 and 0.3 s frames: 0.0001, 0.6001, then past the 1 s duration.
    ASSERT_TRUE(core->StartCameraShake(InternName("boom"), {0, 0, 0}, 10, 1, 2));
    // A call samples before time moves on, and 0.3 s at speed 2 advances by 0.6. The third sample
    // would fall at 1.2001, beyond the end.
    EXPECT_TRUE(core->GetCameraShake(0.3f, offset, angles));
    EXPECT_TRUE(core->GetCameraShake(0.3f, offset, angles));
    EXPECT_FALSE(core->GetCameraShake(0.3f, offset, angles));
}

TEST_F(CameraShakeTest, WithNothingRunningTheOutputsStayAndBadFilesHoldNoSet) {
    Vector3d offset(7, 7, 7);
    int32_t angles[3] = {5, 6, 7};
    EXPECT_FALSE(core->GetCameraShake(0.1f, offset, angles));
    EXPECT_EQ(offset, Vector3d(7, 7, 7));
    EXPECT_EQ(angles[1], 6);
    EXPECT_EQ(core->GetCameraShakeSet()->GetNames().size(), 4u);

    for (const char* bad : {"missing", "noshakes"}) {
        // A good set is loaded again on each turn, so the null afterwards comes from the failed
        // load dropping it and not from the turn before.
        ASSERT_TRUE(core->LoadCameraShake("camerashake"));
        EXPECT_FALSE(core->LoadCameraShake(bad)) << bad;
        EXPECT_EQ(core->GetCameraShakeSet(), nullptr) << bad;
        // boom is a valid name in the dropped set, so this fails for lack of a set.
        EXPECT_FALSE(core->StartCameraShake(InternName("boom"), {0, 0, 1}, 10, 1, 1));
    }
}

}  // namespace
}  // namespace engine3d
