/*
 * Drives a CameraManager against a test object manager, a scripted engine and a hand-moved clock,
 * and checks its modes, notices, limits and positions. Most tests change the camera through its
 * setters or input calls, then read its getters or ask for a pose. View changes are counted by an
 * observer registered with the object manager, so a test can tell a silent mode change from an
 * announced one. Ray hits come from the scripted engine, and the death orbit ages only when a test
 * advances the clock. The orbit point calculation is static and is tested without the fixture.
 */
#include <gtest/gtest.h>

#include "core/math/Angle.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/input/PlayerAvatarChangedMessage.h"
#include "knobjects/shared/registry/GameObject.h"
#include "support/ObjectTestFixture.h"

namespace {

// The camera is used here without Initialize, and its starting state of first person with the
// driver's orbit as external mode is what several tests build on.
class CameraManagerTest : public ::testing::Test {
protected:
    CameraManagerTest() {
        objects.Initialize();
        camera.SetObjectManager(&objects);
        camera.SetEngine(&engine);
        objects.AddCodeObserver(&observer, CameraManager::kCodeViewChanged);
    }
    ~CameraManagerTest() override {
        // The observer is declared after objects and so is destroyed first; without this call the
        // object manager would be left with a pointer to it.
        objects.RemoveCodeObserverAll(&observer, CameraManager::kCodeViewChanged);
    }

    objtest::ManualClock clock;
    objtest::TestObjectManager objects;
    objtest::ScriptedEngine engine;
    objtest::RecordingObserver observer;
    CameraManager camera;
};

TEST_F(CameraManagerTest, ToggleGoesToTheExternalModeAndBack) {
    camera.ToggleView();
    EXPECT_EQ(camera.GetMode(), CameraManager::kOrbitDriver);
    camera.ToggleView();
    EXPECT_EQ(camera.GetMode(), CameraManager::kFirstPerson);
    EXPECT_EQ(observer.Count(CameraManager::kCodeViewChanged), 2);
}

TEST_F(CameraManagerTest, ToggleTellsThePlayersObjectBeforeTheCodesObservers) {
    objects.AddType("soldier", 7);
    GameObject* soldier = objects.Create("soldier", 5);
    ASSERT_NE(soldier, nullptr);
    PlayerAvatarChangedMessage changed(soldier, nullptr, nullptr);
    // The message is handed straight to the camera, which makes the soldier the player's object
    // for the notices that follow.
    camera.OnMessage(&changed);
    std::vector<std::string> order;
    objtest::RecordingObserver own;
    // Each observer adds one entry per notice, so the exact list below checks the order and also
    // that neither is told twice.
    own.onNotice = [&](GameObjectMessage* m) {
        if (m->mCode == CameraManager::kCodeViewChanged) {
            order.push_back("player");
        }
    };
    observer.onNotice = [&](GameObjectMessage* m) {
        order.push_back(m->mSubject == soldier ? "observers, subject the player" : "observers");
    };
    soldier->AddObserver(&own, CameraManager::kCodeViewChanged);
    camera.ToggleView();
    EXPECT_EQ(order, (std::vector<std::string>{"player", "observers, subject the player"}));
    // This observer is a local of the test while the soldier lives on in the object manager, so it
    // has to be removed before the test returns.
    soldier->RemoveObserver(&own, CameraManager::kCodeViewChanged);
    // The camera lets go of the player before the object goes.
    PlayerAvatarChangedMessage gone(nullptr, nullptr, nullptr);
    camera.OnMessage(&gone);
}

TEST_F(CameraManagerTest, ToggleThatChangesNothingNotifiesNothing) {
    // With first person as the external mode too, the toggle's target equals the current mode, and
    // the notice is tied to a real change and not to the call.
    camera.SetExternalMode(CameraManager::kFirstPerson);
    camera.ToggleView();
    EXPECT_EQ(camera.GetMode(), CameraManager::kFirstPerson);
    EXPECT_EQ(observer.Count(CameraManager::kCodeViewChanged), 0);
}

TEST_F(CameraManagerTest, ForcedTargetKeepsTheDeathOrbitAndUnforcedLeavesMode2) {
    camera.SetMode(CameraManager::kDeathOrbit);
    camera.SetTarget(Vector3d(1, 2, 3), CameraAngles{}, true);
    EXPECT_EQ(camera.GetMode(), CameraManager::kDeathOrbit);
    camera.SetMode(CameraManager::kFirstPerson);
    camera.SetTarget(Vector3d(1, 2, 3), CameraAngles{}, true);
    EXPECT_EQ(camera.GetMode(), CameraManager::kForcedExternal);
    camera.SetTarget(Vector3d(1, 2, 3), CameraAngles{}, false);
    EXPECT_EQ(camera.GetMode(), CameraManager::kFirstPerson);
    // The steps above change the mode four times, twice through SetMode and twice through
    // SetTarget, yet just two notices are counted. Some changes are therefore silent, and this
    // count guards which ones stay so.
    EXPECT_EQ(observer.Count(CameraManager::kCodeViewChanged), 2);
}

TEST_F(CameraManagerTest, ZoomOutOnlyOutsideFirstPersonAndWithinTheBound) {
    camera.SetDistance(6.9f);
    camera.ZoomOut();
    // Distance and zoom are separate values: setting the distance to 6.9 leaves the zoom at 6.5,
    // and ZoomOut in first person does not move it either.
    EXPECT_FLOAT_EQ(camera.GetZoom(), 6.5f);
    camera.SetMode(CameraManager::kOrbitDriver);
    camera.ZoomOut();
    EXPECT_FLOAT_EQ(camera.GetZoom(), 7.0f);
}

TEST_F(CameraManagerTest, FixedPitchIsClampedBetweenMinus10And90Degrees) {
    camera.SetFixedMode(true);
    camera.OnMouseMove(0, 1250);  // to 5000
    // A mouse step counts four angle units, so 1250 asks for 5000. The upper bound of 4091 lies
    // just under a quarter turn of 4096.
    EXPECT_EQ(camera.GetFixedAngles().pitch, 4091);
    camera.SetFixedMode(false);
    camera.SetFixedMode(true);
    camera.OnMouseMove(0, -1250);
    camera.OnMouseMove(0, -250);
    // Ten degrees are 16384 * 10 / 360, about 455 units. The second downward move asks for 1000
    // units more and must not get past the bound.
    EXPECT_EQ(camera.GetFixedAngles().pitch, -455);
}

TEST_F(CameraManagerTest, OrbitHitNearTheTargetHalvesTheDistance) {
    camera.SetTarget(Vector3d(0, 0, 0), CameraAngles{}, false);
    camera.SetMode(CameraManager::kOrbitDriver);
    // The camera lies behind the target along -x (yaw 8192), raised by 15 degrees.
    float c = gCosTable[682];
    float s = gSinTable[682];
    // Index 682 is 15 degrees in units of a 16384th of a turn. The hit lies on the camera's ray
    // 0.6 from the target, and half of that is the 0.3 expected below.
    engine.ScriptRayTrace(
        objtest::ScriptedEngine::MakeHit(Vector3d(-0.6f * c, 0, 0.6f * s), Vector3d(1, 0, 0)));
    Vector3d position;
    CameraAngles angles;
    EXPECT_TRUE(camera.GetCameraPose(position, angles));
    EXPECT_NEAR(camera.GetDistance(), 0.3f, 1e-3f);
    // The target is the origin, so the length of the position is the distance to the target.
    EXPECT_NEAR(position.Length(), 0.3f, 1e-3f);
}

TEST_F(CameraManagerTest, DeathOrbitStopsMovingAfterItsLifetimeButKeepsTurning) {
    camera.SetFocusPoint(Vector3d(10, 10, 0));
    camera.SetMode(CameraManager::kDeathOrbit);
    const DeathOrbit* orbit = camera.GetDeathOrbit();
    ASSERT_NE(orbit, nullptr);
    camera.UpdateDeathOrbit(0.1f);
    // One millisecond past 128000, so the next update finds the orbit's lifetime over.
    clock.Advance(128001);
    camera.UpdateDeathOrbit(0.1f);
    EXPECT_EQ(orbit->mPhase, 3);
    // Taken by value, because orbit points at the live state that the next update changes.
    Vector3d stopped = orbit->mCurrent;
    int32_t yaw = orbit->mAngles.yaw;
    clock.Advance(100);
    camera.UpdateDeathOrbit(0.1f);
    EXPECT_EQ(orbit->mCurrent, stopped);
    EXPECT_NE(orbit->mAngles.yaw, yaw);
}

TEST_F(CameraManagerTest, DirectionsAreEightHorizontalAndOneUp) {
    const auto& d = camera.GetDirections();
    EXPECT_FLOAT_EQ(d[0].x, 5.0f);
    // Two entries on from +x comes +y, a quarter turn, so neighbouring directions are 45 degrees
    // apart, each 5 long.
    EXPECT_FLOAT_EQ(d[2].x, 0.0f);
    EXPECT_FLOAT_EQ(d[2].y, 5.0f);
    EXPECT_FLOAT_EQ(d[8].z, 5.0f);
}

TEST(CameraManagerOrbitPointTest, SectorsAreClampedAndTheYawFacesBack) {
    const struct {
        int32_t sector;
        int32_t yaw;
        float x, y;
        int32_t facing;
    } cases[] = {
        {0, 0, 12.0f, 20.0f, 8192},
        {2, 0, 10.0f, 22.0f, 12288},
        {4, 0, 8.0f, 20.0f, 0},                            // half a turn on wraps to zero
        {-3, 0, 12.0f, 20.0f, 8192},                       // below the range: sector 0
        {9, 0, 10.0f + 1.41421f, 20.0f - 1.41421f, 6144},  // above: sector 7
        {6, 4096, 12.0f, 20.0f, 8192},                     // the given yaw turns the sector
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sector);
        Vector3d position(10.0f, 20.0f, 3.0f);
        CameraAngles angles;
        angles.yaw = c.yaw;
        // Position and angles are both input and output. A sector is 2048 units of yaw: for sector
        // 6 with yaw 4096 the sum is 12288 + 4096 = 16384, which wraps to 0, so the point lies 2
        // along +x and faces back at 8192.
        CameraManager::GetOrbitPoint(position, angles, c.sector, 2.0f);
        EXPECT_NEAR(position.x, c.x, 1e-3f);
        EXPECT_NEAR(position.y, c.y, 1e-3f);
        EXPECT_FLOAT_EQ(position.z, 3.0f);
        EXPECT_EQ(angles.yaw, c.facing);
    }
}

}  // namespace
