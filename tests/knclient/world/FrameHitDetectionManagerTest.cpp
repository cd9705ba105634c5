/*
 * Tests how hit spheres of frame types are read from a text list and placed in the world. A test
 * writes the list into a content folder, opens the folder and lets a manager load it, in that
 * order. Bones come from a scripted engine, so the expected indices and positions are the test's
 * own numbers.
 */
#include "knclient/world/FrameHitDetectionManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../../knshare/ZoneDataTestSupport.h"
#include "WorldTestSupport.h"
#include "core/Services.h"
#include "core/text/CommandParser.h"

namespace framehittest {

class FrameHitDetectionManagerTest : public ::testing::Test {
protected:
    // Reads the list through a new manager.
    FrameHitDetectionManager& Load(const std::string& text) {
        // The folder is opened after the write and before the load. Assigning the new manager
        // destroys the previous one, so references from an earlier Load dangle.
        content.Write("frame_hit_detection.lst", text);
        content.Open();
        manager = std::make_unique<FrameHitDetectionManager>();
        manager->LoadDatabase();
        return *manager;
    }
    // Only for types known to be loaded: a null from FindType would be dereferenced, while a bad
    // index throws from at().
    const FrameHitDetectionManager::Sphere& SphereOf(const char* type, size_t index) {
        return *manager->FindType(InternName(type))->spheres.at(index);
    }

    zonetest::CapturedLog log;
    zonetest::ContentFolder content;
    CommandParser parser;
    worldtest::ScriptedWorldEngine engine;
    // Declared last and so destroyed first, while the engine, folder and log still exist.
    std::unique_ptr<FrameHitDetectionManager> manager;
};

TEST_F(FrameHitDetectionManagerTest, SpheresTakeIdsInOrderAndDuplicatesCopyThemWithNewIds) {
    engine.bones["frame_a/hip"] = 3;
    engine.bones["frame_a/head"] = 7;
    std::string text = "frame_hit_detection_type frame_a\nshield_generator\n";
    const char* bones[] = {"hip", "head", "hip", "missing", "head"};
    for (int i = 0; i < 5; ++i) {
        text += "sphere_cookie s" + std::to_string(i) + "\n";
        text += "sphere_radius " + std::to_string(i + 1) + ".5\n";
        text += std::string("sphere_bone_tie ") + bones[i] + "\n";
        text += "sphere_offset 1 2 " + std::to_string(i) + "\n";
        // Only the middle sphere is the shield, so a copy pointing at the first or last one would
        // show.
        if (i == 2) {
            text += "sphere_shield\n";
        }
        text += "sphere_end_info\n";
    }
    text += "frame_hit_detection_type frame_b\nduplicate frame_a\n";
    Load(text);
    const auto* a = manager->FindType(InternName("frame_a"));
    const auto* b = manager->FindType(InternName("frame_b"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->spheres.size(), 5u);
    ASSERT_EQ(b->spheres.size(), 5u);
    // Ids run on across types: frame_a takes 1 to 5, its copies 6 to 10.
    EXPECT_EQ(a->spheres[0]->id, 1u);
    EXPECT_EQ(b->spheres[0]->id, 6u);
    EXPECT_EQ(b->spheres[4]->id, 10u);
    EXPECT_EQ(log.sink->Count("SphereId="), 10);
    EXPECT_EQ(log.sink->Count("Frame type 'frame_b' Hit Sphere 's4' SphereId=10"), 1);
    // The copy keeps the source's model, so its bones are found there.
    EXPECT_EQ(b->modelName, InternName("frame_a"));
    EXPECT_EQ(b->duplicateSource, InternName("frame_a"));
    EXPECT_TRUE(b->hasShieldGenerator);
    // No bone is scripted under frame_b, so 7 has to come by way of frame_a; s3 names a bone that
    // does not exist, hence -1.
    EXPECT_EQ(b->spheres[1]->boneIndex, 7);
    EXPECT_EQ(b->spheres[3]->boneIndex, -1);
    EXPECT_FLOAT_EQ(b->spheres[2]->radius, 3.5f);
    EXPECT_FLOAT_EQ(b->spheres[4]->offset.z, 4.0f);
    EXPECT_EQ(a->shieldSphere, a->spheres[2].get());
    // This compares pointers: the copy's shield must be its own sphere, not frame_a's.
    EXPECT_EQ(b->shieldSphere, b->spheres[2].get());
}

TEST_F(FrameHitDetectionManagerTest, CommandsOutOfPlaceOrWithOtherWordCountsAreIgnored) {
    // After sphere_end_info no sphere is open, so radius 9 and the shield have nothing to act on.
    Load(
        "sphere_cookie orphan\n"
        "frame_hit_detection_type frame_c extra\n"
        "frame_hit_detection_type frame_c\n"
        "sphere_cookie core\n"
        "sphere_offset 4 5\n"
        "sphere_radius 2 3\n"
        "sphere_end_info\n"
        "sphere_radius 9\n"
        "sphere_shield\n"
        "frame_hit_detection_type frame_c\n"
        "sphere_cookie second\n");
    // Naming frame_c again continues the same type: "second" joins "core", and counts although the
    // list ends without sphere_end_info.
    ASSERT_EQ(manager->GetTypes().size(), 1u);
    const auto& type = *manager->FindType(InternName("frame_c"));
    ASSERT_EQ(type.spheres.size(), 2u);
    EXPECT_EQ(type.spheres[0]->id, 1u);
    EXPECT_FLOAT_EQ(type.spheres[0]->radius, 1.0f);
    EXPECT_FLOAT_EQ(type.spheres[0]->offset.x, 0.0f);
    EXPECT_EQ(type.shieldSphere, nullptr);
    EXPECT_EQ(manager->FindType(InternName("orphan")), nullptr);
    EXPECT_EQ(manager->FindType(InternName("unknown")), nullptr);
}

TEST_F(FrameHitDetectionManagerTest, AMissingListLeavesTheDatabaseEmpty) {
    content.Open();
    FrameHitDetectionManager empty;
    empty.LoadDatabase();
    EXPECT_TRUE(empty.GetTypes().empty());
}

TEST_F(FrameHitDetectionManagerTest, ASphereSitsAtItsOffsetTurnedByItsBone) {
    Load(
        "frame_hit_detection_type frame_d\n"
        "sphere_cookie untied\n"
        "sphere_offset 2 0 1\n");
    const auto& sphere = SphereOf("frame_d", 0);
    EXPECT_EQ(sphere.boneIndex, 0);  // without a bone tie: bone 0
    engine.bonePositions[0] = Vector3d(10, 20, 30);
    // A full turn is 16384, so 4096 is 90 degrees: offset (2, 0, 1) becomes (0, 2 or -2, 1), added
    // to the bone at (10, 20, 30).
    engine.boneAngles[0] = {0, 0, 4096};
    Vector3d position;
    ASSERT_TRUE(manager->GetSphereWorldPosition(sphere, worldtest::TestHandle(1), position));
    // A quarter turn about z carries the offset's x onto y (either way).
    EXPECT_NEAR(position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(position.y - 20.0f), 2.0f, 1e-4f);
    EXPECT_NEAR(position.z, 31.0f, 1e-4f);
    // With no bone position the call fails and zeroes the output; left alone, (5, 5, 5) would sum
    // to 15.
    engine.bonePositions.clear();
    position = Vector3d(5, 5, 5);
    EXPECT_FALSE(manager->GetSphereWorldPosition(sphere, worldtest::TestHandle(1), position));
    EXPECT_FLOAT_EQ(position.x + position.y + position.z, 0.0f);
}

TEST_F(FrameHitDetectionManagerTest, TheProcessManagerReadsItsListOnFirstUse) {
    content.Write("frame_hit_detection.lst", "frame_hit_detection_type frame_e\nsphere_cookie a\n");
    content.Open();
    ASSERT_EQ(Services::Get<FrameHitDetectionManager>(), nullptr);
    FrameHitDetectionManager& first = FrameHitDetectionManager::GetInstance();
    EXPECT_EQ(&FrameHitDetectionManager::GetInstance(), &first);
    ASSERT_NE(first.FindType(InternName("frame_e")), nullptr);
    EXPECT_EQ(first.GetNextSphereId(), 2u);
    // The shared manager outlives the fixture; left in place, it would break the null check above
    // if the test ran again in this process.
    Services::Destroy<FrameHitDetectionManager>();
}

}  // namespace framehittest
