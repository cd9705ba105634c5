// The camera's orbit choice for the player's container, the free camera's
// keys and the timed zoom.
#include <gtest/gtest.h>

#include "knclient/engine/ClientSettings.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/game/view/ViewForward.h"
#include "knclient/input/PlayerAvatarChangedMessage.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "support/ObjectTestFixture.h"

namespace {

// Stands in for the free camera by holding a plain pose. Tests write position directly to place
// it, and read the pose and the recorded keys to see what the camera manager passed on.
class RecordingFreeCamera : public FreeCamera {
public:
    Vector3d GetPosition() override { return position; }
    CameraAngles GetAngles() override { return angles; }
    void SetPose(const Vector3d& p, const CameraAngles& a) override { position = p, angles = a; }
    // Angles are added without wrapping, so a test reads back the plain sum.
    void Turn(int32_t yaw, int32_t pitch) override { angles.yaw += yaw, angles.pitch += pitch; }
    int32_t HandleKey(int32_t key) override {
        keys.push_back(key);
        return 0;
    }
    Vector3d position;
    CameraAngles angles;
    std::vector<int32_t> keys;
};

// Wires a camera to an object manager with one avatar and one three-seat vehicle. Tests move the
// avatar between seats and read which mode the camera picks.
class CameraManagerModesTest : public ::testing::Test {
protected:
    CameraManagerModesTest() {
        objects.Initialize();
        // The records must exist before Create is called with their names below. Mount points are
        // numbered from 1 in the records but from 0 as seats, so mountpoint1, the driver, is seat
        // 0.
        objects.AddRecords({
            {"avatar", {{"type", "avatar"}}},
            {"jeep",
             {{"type", "vehicle"},
              {"mountpoint1_name", "driver"},
              {"mountpoint1_isdriver", "true"},
              {"mountpoint2_name", "gunner"},
              {"mountpoint2_isgunner", "true"},
              {"mountpoint3_name", "rider"}}},
        });
        camera.SetObjectManager(&objects);
        camera.SetEngine(&engine);
        camera.SetFreeCamera(&free);
        camera.SetConsolePrint([this](const std::string& text) { printed.push_back(text); });
        camera.Initialize(false);
        avatar = objects.Create("avatar", 10);
        jeep = static_cast<Vehicle*>(objects.Create("jeep", 11));
    }
    // The settings are shared by the whole process, so a flag set by one test would otherwise
    // change the orbit choice in the next.
    ~CameraManagerModesTest() override { ClientSettings::Get().stateFlags = 0; }
    // The message goes through the object manager's code observers and not straight to the camera,
    // so these tests also depend on the camera having registered itself there.
    void BecomePlayer() {
        PlayerAvatarChangedMessage changed(avatar, nullptr, nullptr);
        objects.NotifyCodeObservers(&changed);
    }

    objtest::LogCapture logs;
    objtest::ManualClock clock;
    objtest::MountingObjectManager objects;
    objtest::ScriptedEngine engine;
    RecordingFreeCamera free;
    std::vector<std::string> printed;
    // Declared after the objects, engine and free camera it points to, so it is destroyed before
    // them.
    CameraManager camera;
    GameObject* avatar = nullptr;
    Vehicle* jeep = nullptr;
};

TEST_F(CameraManagerModesTest, TheSeatTakenPicksTheOrbit) {
    BecomePlayer();
    camera.SetMode(CameraManager::kOrbit);
    struct Case {
        uint32_t seat;
        int32_t mode;
    };
    const Case cases[] = {{0, CameraManager::kOrbitDriver},
                          {1, CameraManager::kOrbitGunner},
                          {2, CameraManager::kOrbit}};
    for (const Case& c : cases) {
        avatar->RemoveFromParent();
        jeep->AddChild(avatar, c.seat);
        EXPECT_EQ(camera.GetExternalMode(), c.mode) << c.seat;
        // No SetMode call follows the seat change: while the camera is in an orbit mode, the
        // current mode moves along with the external one.
        EXPECT_EQ(camera.GetMode(), c.mode) << c.seat;
    }
    // Leaving the vehicle: the driver's orbit.
    avatar->RemoveFromParent();
    // The last seat left the plain orbit in place, so finding the driver's orbit here proves that
    // leaving the vehicle made a new choice.
    EXPECT_EQ(camera.GetExternalMode(), CameraManager::kOrbitDriver);
}

TEST_F(CameraManagerModesTest, FirstPersonStaysWhileTheOrbitChoiceChanges) {
    BecomePlayer();
    jeep->AddChild(avatar, 1);
    EXPECT_EQ(camera.GetMode(), CameraManager::kFirstPerson);
    // The gunner's orbit is only remembered for later use; taking the seat does not pull the
    // player out of first person.
    EXPECT_EQ(camera.GetExternalMode(), CameraManager::kOrbitGunner);
}

TEST_F(CameraManagerModesTest, OfflineWithTheOrbitBitAlwaysUsesThePlainOrbit) {
    ClientSettings::Get().stateFlags = CameraManager::kStateOfflineOrbit;
    // The fixture already ran Initialize(false) before the flag was set, so the camera is
    // initialized again to pick up both the offline state and the bit.
    camera.Initialize(true);
    EXPECT_EQ(camera.GetExternalMode(), CameraManager::kOrbit);
    BecomePlayer();
    jeep->AddChild(avatar, 0);
    // Seat 0 would otherwise select kOrbitDriver, as the seat test shows.
    EXPECT_EQ(camera.GetExternalMode(), CameraManager::kOrbit);
}

TEST_F(CameraManagerModesTest, FreeCameraKeysComeToTheAvatarAndFollow) {
    EXPECT_EQ(camera.HandleFreeCameraKey('c'), 'c');  // not in mode 0
    camera.SetMode(CameraManager::kFree);
    camera.SetTarget(Vector3d(5, 6, 7), CameraAngles{0, 10, 20}, false);
    EXPECT_EQ(camera.HandleFreeCameraKey('c'), 0);
    // The free camera lands 0.1 beside the target on x, 5 + 0.1, and takes over the target's yaw
    // of 20.
    EXPECT_FLOAT_EQ(free.position.x, 5.1f);
    EXPECT_EQ(free.angles.yaw, 20);
    camera.HandleFreeCameraKey('f');
    camera.HandleFreeCameraKey('+');
    camera.HandleFreeCameraKey('-');
    camera.HandleFreeCameraKey('f');
    camera.HandleFreeCameraKey('+');
    EXPECT_EQ(printed,
              (std::vector<std::string>{"Coming To Avatar Location", "FreeCamera Follow Mode ON",
                                        "FreeCamera Follow Mode OFF"}));
    // While following, '+' and '-' reach the free camera as the forward and back keys. Once 'f'
    // has switched following off, '+' arrives unchanged. The 'c' and 'f' keys are passed on as
    // well as acted upon.
    EXPECT_EQ(free.keys, (std::vector<int32_t>{'c', 'f', CameraManager::kKeyForward,
                                               CameraManager::kKeyBack, 'f', '+'}));
}

TEST_F(CameraManagerModesTest, FollowingAimsTheFreeCameraAtTheTarget) {
    camera.SetMode(CameraManager::kFree);
    free.position = Vector3d(0, 0, 0);
    camera.SetTarget(Vector3d(0, 10, 0), CameraAngles{}, false);
    camera.HandleFreeCameraKey('f');
    Vector3d position;
    CameraAngles angles;
    EXPECT_TRUE(camera.GetCameraPose(position, angles));
    // A full turn is 16384 units. The target lies straight along +y from the origin, hence 16384 /
    // 4, and at equal height, hence no pitch.
    EXPECT_EQ(angles.yaw, 4096);  // a quarter turn
    EXPECT_EQ(angles.pitch, 0);
}

// The orbit and follow cameras aim with the same angles the view draws with:
// a camera above its target looks down at it, one below looks up.
TEST_F(CameraManagerModesTest, AFollowingCameraAboveOrBelowItsTargetLooksAtIt) {
    camera.SetMode(CameraManager::kFree);
    camera.SetTarget(Vector3d(0, 10, 0), CameraAngles{}, false);
    camera.HandleFreeCameraKey('f');
    for (float height : {10.0f, -10.0f}) {
        free.position = Vector3d(0, 0, height);
        Vector3d position;
        CameraAngles angles;
        ASSERT_TRUE(camera.GetCameraPose(position, angles));
        const Vector3d forward = ViewForward({angles.roll, angles.pitch, angles.yaw});
        const Vector3d toTarget = Vector3d(0, 10, 0) - position;
        // Dividing by the length gives the cosine of the angle between view and target. The target
        // lies 45 degrees below or above the camera, so a pitch of the wrong sign would be 90
        // degrees off and give about 0.
        EXPECT_GT(forward.Dot(toTarget) / toTarget.Length(), 0.99f)
            << "camera at height " << height;
    }
}

TEST_F(CameraManagerModesTest, ATimedZoomBlendsFromTheMinimumToTheWantedDistance) {
    camera.SetMode(CameraManager::kOrbit);
    camera.StartTimedZoom(true, 1000);
    Vector3d position;
    CameraAngles angles;
    camera.GetCameraPose(position, angles);
    EXPECT_NEAR(camera.GetDistance(), 0.4f, 1e-4f);
    clock.Advance(500);
    camera.GetCameraPose(position, angles);
    // Halfway through the 1000 ms the distance is 0.4 + 6.1 * 0.5 = 3.45.
    EXPECT_NEAR(camera.GetDistance(), 0.4f + (6.5f - 0.4f) * 0.5f, 1e-3f);
    clock.Advance(600);
    camera.GetCameraPose(position, angles);
    // At 1100 ms the blend has to stop at its end; carried on, it would reach 0.4 + 6.1 * 1.1 =
    // 7.11.
    EXPECT_NEAR(camera.GetDistance(), 6.5f, 1e-3f);
}

}  // namespace
