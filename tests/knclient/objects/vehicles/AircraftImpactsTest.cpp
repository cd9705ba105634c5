// The impacts of an aircraft this client flies: reported once when they end
// as a ground vehicle's are, but only faster than 2.2 m/s, without vertical
// blows while it stands or sets down, tilted at its ceiling, and softened
// by the aircraft's own thrust and slide.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {

using avatartest::UpstreamCapture;

std::vector<gametest::ObjectRecord> AircraftImpactRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"rammer",
                       {{"type", "flightvehicle"},
                        {"mass", "1000"},
                        {"maxforward", "72"},
                        {"maxhealth", "1000"},
                        {"flightmaxspeed", "100"},
                        {"flightmaxheight", "120"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"}}});
    return records;
}

class AircraftImpactsTest : public mapobjtest::MapObjectFixture {
protected:
    AircraftImpactsTest() : MapObjectFixture(AircraftImpactRecords()) {}
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    void TearDown() override {
        for (ClientVehicle* vehicle : made) {
            vehicle->SetBehavior(nullptr);
        }
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    // Flown by the player from this client, past the wait after which
    // impacts count.
    ClientFlightVehicle* MakeFlown(uint16_t guid, const Vector3d& at) {
        GameObject* shared = Make("rammer", guid, at);
        EXPECT_NE(shared, nullptr);
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        auto* aircraft = dynamic_cast<ClientFlightVehicle*>(Client(shared));
        EXPECT_NE(aircraft, nullptr);
        if (aircraft == nullptr) {
            return nullptr;
        }
        made.push_back(aircraft);
        auto* avatar = static_cast<Avatar*>(Make("avatar", static_cast<uint16_t>(guid + 1)));
        avatar->SetActive(true);
        game->SetPlayerObject(avatar, 0, 0);
        aircraft->GetVehicle()->AddChild(avatar, 0);
        aircraft->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        clock.Advance(3000);
        manager->GetTimedEventManager()->Update(clock.Now());
        aircraft->GetVehicleFlags().Set(ClientVehicle::kHorizontalImpacts);
        aircraft->GetVehicleFlags().Set(ClientVehicle::kVerticalImpacts);
        return aircraft;
    }
    // One frame's tracking over one physics step's blow (its normal against
    // the blow).
    static void Frame(ClientVehicle& vehicle, const Vector3d& blow) {
        vehicle.ResetCollisionImpulses();
        if (blow.Length() > 0.0f) {
            const Vector3d normal = blow * (-1.0f / blow.Length());
            vehicle.OnWorldCollision(0, true, blow, normal, vehicle.GetGameObject()->GetPosition());
        }
        vehicle.EndContactFrame();
        vehicle.UpdateImpactTracking(1.0f / 60.0f);
    }
    size_t Reports() const { return upstream.Sent("GenericCollisionMsg").size(); }

    UpstreamCapture upstream{host};
    ClientObjectLink link;
    std::vector<ClientVehicle*> made;
};

// One blow, then a quiet frame, by flight status, speed, attitude and
// height: whether an impact started and whether it was reported.
TEST_F(AircraftImpactsTest, ABlowCountsOnlyFastAndNotDownwardWhileLandedOrLanding) {
    using Flight = ClientFlightVehicle;
    enum Blow { kStrongSide, kStrongBelow, kTouch };
    struct Case {
        const char* what;
        int32_t status;
        float speed;
        int32_t pitch;
        float height;
        Blow blow;
        bool started;
        size_t reports;
    } cases[] = {
        {"flying, side blow at 10 m/s", Flight::kFlying, 10.0f, 0, 50.0f, kStrongSide, true, 1},
        {"flying, side blow at 2.2 m/s", Flight::kFlying, 2.2f, 0, 50.0f, kStrongSide, false, 0},
        {"landed, blow from below", Flight::kLanded, 10.0f, 0, 50.0f, kStrongBelow, false, 0},
        {"landing, blow from below", Flight::kLanding, 10.0f, 0, 50.0f, kStrongBelow, false, 0},
        {"landed, side blow", Flight::kLanded, 10.0f, 0, 50.0f, kStrongSide, true, 1},
        // Tilted, a touch starts an impact (too weak to report); at the
        // ceiling as on its back; upright or too slow, nothing.
        {"on its back, a touch", Flight::kFlying, 10.0f, 6000, 50.0f, kTouch, true, 0},
        {"upright, a touch", Flight::kFlying, 10.0f, 0, 50.0f, kTouch, false, 0},
        {"at the ceiling, a touch", Flight::kFlying, 10.0f, 0, 120.0f, kTouch, true, 0},
        {"at the ceiling, slow", Flight::kFlying, 2.0f, 0, 120.0f, kTouch, false, 0},
    };
    uint16_t guid = 400;
    for (const Case& c : cases) {
        ClientFlightVehicle* aircraft = MakeFlown(guid, Vector3d(0, 0, c.height));
        ASSERT_NE(aircraft, nullptr) << c.what;
        const float strong = 2.0f * std::max(aircraft->GetCollisionThrottleSpeed(2),
                                             aircraft->GetCollisionHeightSpeed(1));
        ASSERT_GT(strong, 0.0f);
        aircraft->SetFlightStatus(c.status);
        const size_t before = Reports();
        GameObject& shared = *aircraft->GetGameObject();
        shared.SetVelocity(Vector3d(c.speed, 0, 0));
        shared.SetOrientation(c.pitch, 0, 0);
        const Vector3d blow = c.blow == kStrongSide    ? Vector3d(-strong, 0, 0)
                              : c.blow == kStrongBelow ? Vector3d(0, 0, strong)
                                                       : Vector3d(-100.0f, 0, 0);
        Frame(*aircraft, blow);
        EXPECT_EQ(aircraft->GetImpacts().GetImpactTracker().started, c.started) << c.what;
        shared.SetOrientation(0, 0, 0);
        shared.SetPosition(Vector3d(0, 0, 50));
        Frame(*aircraft, Vector3d());
        EXPECT_EQ(Reports() - before, c.reports) << c.what;
        guid = static_cast<uint16_t>(guid + 10);
    }
}

// An aircraft flown elsewhere is as fast as the average of its samples of
// the last two seconds; a sample stamped after now counts as new.
TEST_F(AircraftImpactsTest, ARemoteAircraftsSpeedIsTheAverageOfItsLastTwoSeconds) {
    GameObject* shared = Make("rammer", 500, Vector3d(0, 0, 50));
    ASSERT_NE(shared, nullptr);
    shared->SetActive(true);
    auto* aircraft = dynamic_cast<ClientFlightVehicle*>(Client(shared));
    ASSERT_NE(aircraft, nullptr);
    aircraft->SetBehavior(std::make_unique<NetworkVehicleBehavior>());
    made.push_back(aircraft);
    const float top = aircraft->GetMaxForwardSpeed();
    ASSERT_GT(top, 0.0f);
    const uint32_t base = clock.Now();
    aircraft->AddVelocitySample(base + 10000, Vector3d(top, 0, 0));
    aircraft->AddVelocitySample(base + 11000, Vector3d(0.5f * top, 0, 0));
    aircraft->AddVelocitySample(base + 12500, Vector3d(0.25f * top, 0, 0));
    const struct {
        uint32_t now;
        float ratio;
    } rows[] = {
        {11900, 0.5833333f},                  // all three; 12500 lies ahead of now: counts as new
        {12500, 0.375f},                      // 11000 and 12500; 10000 is 2500 ms old
        {12999, 0.375f},     {13000, 0.25f},  // 11000 is exactly 2000 ms old: out
        {20000, 0.25f},                       // none young enough: the last sample stays
    };
    for (const auto& row : rows) {
        clock.Advance(base + row.now - clock.Now());
        EXPECT_NEAR(aircraft->GetSpeedRatio(), row.ratio, 1e-4f) << row.now;
    }
}

// The softening rule of thrust and slide: toward 0 by the amount, never
// past it, only when both are beyond ±0.01 and opposed.
TEST(AircraftImpactSoftening, ABlowAgainstTheAircraftsOwnMotionIsSoftenedTowardZero) {
    const struct {
        float v, against, by, expected;
    } rows[] = {
        {-100.0f, 50.0f, 35.0f, -65.0f},   // opposed: softened
        {100.0f, -50.0f, 35.0f, 65.0f},    // the other sense
        {-20.0f, 50.0f, 35.0f, 0.0f},      // not past 0
        {100.0f, 50.0f, 35.0f, 100.0f},    // same way: kept
        {-100.0f, 0.01f, 35.0f, -100.0f},  // no motion to speak of
        {0.01f, -50.0f, 35.0f, 0.01f},     // no blow to speak of
    };
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(ClientFlightVehicle::SoftenImpulse(row.v, row.against, row.by),
                        row.expected)
            << row.v << " " << row.against;
    }
}

}  // namespace
