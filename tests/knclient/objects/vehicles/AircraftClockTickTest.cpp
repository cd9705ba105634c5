// The aircraft's clock tick on the sample cargo transport: the bone named
// after its cargo bay turns with the bay door's angle as the bay opens (the
// door's far edge swings down under the hull), bone turns gathered since
// the last tick are written, and the world script parks the transport and
// opens its bay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "samplecontent/SampleContent.h"
#include "samplecontent/SampleTransport.h"

namespace aircraftclocktest {

class AircraftClockTickTest : public vehicletest::ClientVehicleFixture {
protected:
    static std::vector<gametest::ObjectRecord> Records() {
        std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
        // The sample's own transport in place of the fixture's plain one.
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [](const gametest::ObjectRecord& r) {
                                         return r.first == samplecontent::kTransportType;
                                     }),
                      records.end());
        gametest::ObjectRecord transport{samplecontent::kTransportType, {}};
        for (const auto& [key, value] : samplecontent::TransportRecordKeys()) {
            transport.second.push_back({key, value});
        }
        records.push_back(transport);
        return records;
    }
    AircraftClockTickTest()
        : ClientVehicleFixture(Records(), {samplecontent::TransportMeshFile()}) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FlightVehicle),
            &ClientObjectRegistry::ConstructInPlace<ClientFlightVehicle>);
    }
    ClientFlightVehicle* MakeTransport() {
        auto* aircraft = dynamic_cast<ClientFlightVehicle*>(
            MakeVehicle(samplecontent::kTransportType, 80, Vector3d(0, 0, 50)));
        EXPECT_NE(aircraft, nullptr);
        if (aircraft != nullptr) {
            EXPECT_FALSE(aircraft->GetMeshSequence(0).IsNull());
        }
        return aircraft;
    }
    int32_t Bone(ClientFlightVehicle& aircraft, const char* name) {
        return aircraft.BoneOf(InternName(name));
    }
};

TEST_F(AircraftClockTickTest, TheBayDoorsBoneFollowsTheDoorAsAnEmptyBayOpensAndStaysOpen) {
    ClientFlightVehicle* aircraft = MakeTransport();
    ASSERT_NE(aircraft, nullptr);
    const engine3d::E3DHandle mesh = aircraft->GetMeshSequence(0);
    const int32_t door = Bone(*aircraft, samplecontent::kTransportBayDoor.name);
    const int32_t edge = Bone(*aircraft, samplecontent::kTransportBayEdge.name);
    ASSERT_GT(door, 0);
    ASSERT_GT(edge, 0);
    ClientMountPoint* bay = aircraft->GetCargoMountRecord(samplecontent::kTransportBayNumber);
    ASSERT_NE(bay, nullptr);
    aircraft->OnLateClock(0);
    Vector3d shut;
    ASSERT_TRUE(Engine().GetBonePos(mesh, edge, shut));
    // Opening with nothing to load: 40 degrees a second to 80 degrees, and
    // the bay stays in state 1.
    bay->state = 1;
    for (int frame = 0; frame < 180; ++frame) {
        aircraft->UpdateCargoBay(1.0f / 60.0f);
    }
    EXPECT_EQ(bay->state, 1);
    const int32_t open = static_cast<int32_t>(-80 * ClientFlightVehicle::kUnitsPerDegree);
    EXPECT_NEAR(bay->angle, open, 1);
    aircraft->OnLateClock(0);
    int32_t turned[3] = {};
    ASSERT_TRUE(Engine().GetBoneLocalRot(mesh, door, turned));
    EXPECT_NEAR(turned[0], 0, 2);
    EXPECT_NEAR(turned[1], bay->angle, 2);
    EXPECT_NEAR(turned[2], 0, 2);
    // The door hangs down under the hull.
    Vector3d hanging;
    ASSERT_TRUE(Engine().GetBonePos(mesh, edge, hanging));
    EXPECT_LT(hanging.z, shut.z - 1.0f);
    // Closed again, the bone comes back.
    bay->state = 0;
    for (int frame = 0; frame < 180; ++frame) {
        aircraft->UpdateCargoBay(1.0f / 60.0f);
    }
    aircraft->OnLateClock(0);
    ASSERT_TRUE(Engine().GetBoneLocalRot(mesh, door, turned));
    EXPECT_NEAR(turned[1], 0, 2);
}

TEST_F(AircraftClockTickTest, TheWorldScriptParksTheTransportAndOpensItsBay) {
    const samplecontent::ScriptVehicle parked = samplecontent::ScriptTransport();
    ASSERT_EQ(std::string(parked.type), samplecontent::kTransportType);
    const std::string script = samplecontent::BuildWorldScript();
    EXPECT_NE(script.find(std::string(" create ") + parked.type + " " + parked.name + " "),
              std::string::npos);
    EXPECT_NE(script.find(std::string("send CargoMountPointStatusMessage carrierGuid=@") +
                          parked.name + " mountPoint=" +
                          std::to_string(samplecontent::kTransportBayNumber) + " status=1"),
              std::string::npos);
}

}  // namespace aircraftclocktest
