// A drop pod passenger's eye, as the soldier's view asks its container for
// it each frame: the cinematic camera rises to the drop height before the
// drop, waits at the watch point, flies after the pod once it has passed and
// hands over to the chase camera, which sits behind and above the pod and
// closes in over the last stretch.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {

using Flight = ClientFlightVehicle;
using Angles = std::array<int32_t, 3>;

gametest::ObjectRecord PodRecord() {
    return {"droppod",
            {{"type", "flightvehicle"},
             {"maxhealth", "500"},
             {"mass", "500"},
             {"flightfreefalldropheight", "1000"},
             {"flightfreefallcinematiccamera", "true"},
             {"flightfreefallcamerarotates", "false"},
             {"flightfreefallcameraradius", "12"},
             {"flightfreefallsecondstocatchup", "3"},
             {"flightfreefallsecondstowatchbeforecatchup", "1"},
             {"flightfreefallcamerapitchamp", "0"},
             {"flightfreefallcamerayawamp", "0"},
             {"mountpoint1_name", "pilot"},
             {"mountpoint1_isdriver", "true"}}};
}

class DropPodCameraTest : public mapobjtest::MapObjectFixture {
protected:
    DropPodCameraTest() : MapObjectFixture({PodRecord(), {"avatar", {{"type", "avatar"}}}}) {}
    void TearDown() override { game->SetStateBit(SessionFace::kBitZoneEntered, false); }

    // A pod with the player aboard, launched from `start` watched from
    // `watch`; the pod's occupant is `rider`.
    Flight* Launch(const char* type, const Vector3d& start, const Vector3d& watch,
                   uint16_t guid = 40) {
        GameObject* shared = Make(type, guid, start);
        auto* avatar = static_cast<Avatar*>(Make("avatar", static_cast<uint16_t>(guid + 1)));
        EXPECT_NE(shared, nullptr);
        EXPECT_NE(avatar, nullptr);
        if (shared == nullptr || avatar == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetHealth(shared->GetMaxHealth());
        avatar->SetActive(true);
        game->SetPlayerObject(avatar, 0, 0);
        static_cast<Vehicle*>(shared)->AddChild(avatar, 0);
        rider = Client(avatar);
        auto* pod = dynamic_cast<Flight*>(Client(shared));
        EXPECT_NE(pod, nullptr);
        if (pod != nullptr) {
            pod->GetDropPodFlight().LaunchDropPod(Vector3d(0, 0, 1), start, watch, Vector3d(), {0, 0, 0});
        }
        return pod;
    }
    // One frame: the pod's update, then the view asks twice for the eye
    // with the pod at `at`, moving at `velocity`.
    void Frame(Flight& pod, float dt, const Vector3d& at, const Vector3d& velocity = Vector3d()) {
        (void)pod.Update(dt);
        pod.GetGameObject()->SetPosition(at);
        pod.GetGameObject()->SetVelocity(velocity);
        for (int ask = 0; ask < 2; ++ask) {
            pod.GetChildEyePose(rider, eye, look);
        }
    }

    ClientGameObject* rider = nullptr;
    Vector3d eye;
    Angles look{};
};

TEST_F(DropPodCameraTest, BeforeTheDropTheEyeRisesOnceAFrameForTwentySevenFrames) {
    Flight* pod = Launch("droppod", Vector3d(0, 0, 100), Vector3d(0, 0, 900));
    ASSERT_NE(pod, nullptr);
    ASSERT_EQ(pod->GetFlightStateCode(), Flight::kPodFalling);
    std::vector<float> heights;
    for (int frame = 0; frame < 30; ++frame) {
        Frame(*pod, 1.0f / 60.0f, Vector3d(0, 0, 100));
        heights.push_back(eye.z);
        EXPECT_EQ(look, (Angles{0, 4096, 0})) << frame;
    }
    EXPECT_FLOAT_EQ(heights[0], 100.0f);
    EXPECT_NEAR(heights[1], 100.0f + 1000.0f / 27.0f, 1e-3f) << "asked twice, risen once";
    EXPECT_LT(heights[26], 1100.0f);
    EXPECT_FLOAT_EQ(heights[27], 1100.0f);
    EXPECT_FLOAT_EQ(heights[29], 1100.0f);
}

TEST_F(DropPodCameraTest, TheCinematicCameraWaitsAtTheWatchPointThenFliesAfterThePod) {
    const Vector3d watch(0, 0, 900);
    Flight* pod = Launch("droppod", Vector3d(0, 0, 1000), watch);
    ASSERT_NE(pod, nullptr);
    game->SetStateBit(SessionFace::kBitZoneEntered);
    // Above the watch point: the camera waits there and looks straight up.
    Frame(*pod, 0.5f, Vector3d(0, 0, 1000));
    EXPECT_FLOAT_EQ(eye.z, watch.z);
    EXPECT_EQ(look, (Angles{0, -4096, 0}));
    // Past it: the catch-up is worked out once from the pod's fall.
    const Vector3d fall(0, 0, -50);
    Frame(*pod, 0.5f, Vector3d(0, 0, 700), fall);
    EXPECT_FALSE(pod->GetDropPod()->TestFlag(DropPodSoundState::kFlagReset));
    const float q = 1.0f + 3.0f;
    const float climb = (9.0f * 4.905f + 12.0f + q * fall.z - q * q * 4.905f) / 3.0f;
    EXPECT_NEAR(pod->GetDropPodFlight().GetPodLaunch().catchUp.z, climb, 1e-3f);
    EXPECT_FLOAT_EQ(eye.z, watch.z) << "still watching for the first second";
    // At one second the flight starts; half a second in it has come down.
    Frame(*pod, 0.5f, Vector3d(0, 0, 700), fall);
    EXPECT_FLOAT_EQ(eye.z, watch.z);
    Frame(*pod, 0.5f, Vector3d(0, 0, 500), fall);
    EXPECT_NEAR(eye.z, watch.z + climb * 0.5f - 9.8f * 0.25f, 1e-3f);
    // Past the catch-up time the chase camera takes over behind the pod.
    for (int frame = 0; frame < 4; ++frame) {
        Frame(*pod, 0.5f, Vector3d(0, 0, 400), fall);
    }
    EXPECT_NEAR(eye.x, -12.0f, 1e-3f);
    EXPECT_NEAR(eye.z, 412.0f, 1e-3f);
}

TEST_F(DropPodCameraTest, TheChaseCameraSitsBehindAndAboveAndClosesInNearTheGround) {
    const struct {
        bool cinematic;
        float catchUp;
        const char* what;
    } rows[] = {{false, 3.0f, "no cinematic camera"},
                {true, 0.0f, "no catch-up time: straight to the chase"}};
    uint16_t guid = 40;
    for (const auto& row : rows) {
        Flight* pod = Launch("droppod", Vector3d(0, 0, 1000), Vector3d(0, 0, 900), guid);
        guid = static_cast<uint16_t>(guid + 2);
        ASSERT_NE(pod, nullptr) << row.what;
        // The type's camera keys for this row.
        auto& record = const_cast<ClientFlightVehicleProperties&>(*pod->GetFlightProperties());
        const uint32_t cinematicBit = 1u << ClientFlightVehicleProperties::kFreeFallCinematicCamera;
        record.flightFlags = row.cinematic ? (record.flightFlags | cinematicBit)
                                           : (record.flightFlags & ~cinematicBit);
        record.freeFallSecondsToCatchUp = row.catchUp;
        game->SetStateBit(SessionFace::kBitZoneEntered);
        Frame(*pod, 0.5f, Vector3d(50, 0, 600));
        EXPECT_NEAR(eye.x, 38.0f, 1e-3f) << row.what;
        EXPECT_NEAR(eye.z, 612.0f, 1e-3f) << row.what;
        EXPECT_EQ(look, (Angles{0, 2048, 0})) << row.what << ": looks down at the pod";
        // Over the last stretch it halves its distance within a second.
        pod->GetDropPod()->SetFlag(Flight::kPodNearGround, true);
        Frame(*pod, 0.5f, Vector3d(50, 0, 60));
        EXPECT_NEAR(eye.z, 60.0f + 12.0f * 0.75f, 1e-3f) << row.what;
        Frame(*pod, 0.5f, Vector3d(50, 0, 60));
        Frame(*pod, 0.5f, Vector3d(50, 0, 60));
        EXPECT_NEAR(eye.z, 66.0f, 1e-3f) << row.what;
        EXPECT_NEAR(eye.x, 44.0f, 1e-3f) << row.what;
    }
}

}  // namespace
