// The seat's eye of a driver, for each way a seat takes its view: a vehicle
// heading east shows its driver east, one heading north shows him north,
// level either way; the seat's view point is lifted and turned with the
// vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ClientVehicleTestSupport.h"
#include "core/math/Angle.h"
#include "knclient/game/view/ViewForward.h"

namespace {

// One record per view type, on the fixture's rigid mesh, its driver's view
// point two metres above the root.
constexpr const char* kViewTypes[] = {"viewpoint_normal", "viewpoint_use_bone_rot_only",
                                      "viewpoint_use_bone_xy_but_root_z",
                                      "viewpoint_use_bone_info_directly"};

std::vector<gametest::ObjectRecord> EyePoseRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    for (const char* type : kViewTypes) {
        records.push_back({std::string("seat_") + type,
                           {{"type", "vehicle"},
                            {"meshsequence", "tank_mesh"},
                            {"mountpoint1_name", "driver"},
                            {"mountpoint1_isdriver", "true"},
                            {"mountpoint1_viewpoint", "0 0 2"},
                            {"mountpoint1_viewpointtype", type}}});
    }
    return records;
}

class ClientVehicleEyePoseTest : public vehicletest::ClientVehicleFixture {
protected:
    ClientVehicleEyePoseTest() : ClientVehicleFixture(EyePoseRecords()) {}
};

TEST_F(ClientVehicleEyePoseTest, ASeatedDriverLooksTheWayHisVehicleHeadsAndLevel) {
    const struct {
        int32_t heading;
        Vector3d looks;
        const char* way;
    } headings[] = {{0, Vector3d(1, 0, 0), "east"},
                    {4096, Vector3d(0, 1, 0), "north"},
                    {8192, Vector3d(-1, 0, 0), "west"}};
    uint16_t guid = 0x0100;
    for (const char* type : kViewTypes) {
        for (const auto& row : headings) {
            SCOPED_TRACE(std::string(type) + ", heading " + row.way);
            ClientVehicle* vehicle =
                MakeVehicle(std::string("seat_") + type, guid++, Vector3d(10, 20, 30));
            Avatar* driver = MakeSoldier(guid++, Vector3d(10, 20, 30));
            ASSERT_TRUE(vehicle && driver);
            vehicle->GetGameObject()->SetOrientation(0, 0, row.heading);
            ASSERT_TRUE(Seat(driver, vehicle, 0));
            (void)vehicle->Update(0.0f);  // a new frame: no cached pose
            Vector3d eye;
            std::array<int32_t, 3> angles{};
            vehicle->GetOccupantEyePose(Client(driver), eye, angles);
            const Vector3d forward = ViewForward(angles);
            EXPECT_NEAR(forward.x, row.looks.x, 0.01f);
            EXPECT_NEAR(forward.y, row.looks.y, 0.01f);
            EXPECT_NEAR(forward.z, 0.0f, 0.01f) << "level";
            EXPECT_EQ(MaskHeading(angles[0]), 0) << "no roll";
            EXPECT_NEAR(eye.x, 10.0f, 0.01f);
            EXPECT_NEAR(eye.y, 20.0f, 0.01f);
            EXPECT_GE(eye.z, 32.0f - 0.01f) << "at the view point above the root, or higher";
        }
    }
}

}  // namespace
