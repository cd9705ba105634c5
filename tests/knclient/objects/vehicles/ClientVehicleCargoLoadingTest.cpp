// A driver's use key beside a carrier aircraft: the nearer of the carrier's
// cargo place and its equipment place for vehicles decides how the vehicle
// goes aboard, and without a server the session takes the request itself.
#include <gtest/gtest.h>

#include <string>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/session/SessionFace.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"

namespace {

constexpr int32_t kUseAction = 33;

std::vector<gametest::ObjectRecord> CarrierRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    // A carrier whose cargo place lies 6 m behind it and whose equipment
    // place for vehicles lies 6 m ahead; both reach 8 m.
    const auto carrier = [](const char* name, const char* equipmentFlag) {
        return gametest::ObjectRecord{
            name,
            {{"type", "flightvehicle"},
             {"hasattachedmountzones", "true"},
             {"cargomountpoint1_name", "bay"},
             {"cargomountpoint1_mountradius", "8"},
             {"cargomountzone1_cargomountpointindexes", "1"},
             {"cargomountzone1_location", "-6 0 0"},
             {"cargomountzone1_acceptedvehicles", "buggy"},
             {"equipmentmountpoint1_name", "ramp"},
             {"equipmentmountpoint1_usableradius", "8"},
             {"equipmentmountzone1_equipmentmountpointindexes", "1"},
             {"equipmentmountzone1_location", "6 0 0"},
             {std::string("equipmentmountzone1_") + equipmentFlag, "true"}}};
    };
    records.push_back(carrier("hauler", "usablebyvehicles"));
    records.push_back(carrier("closed_hauler", "requiresdeployment"));
    return records;
}

class ClientVehicleCargoLoadingTest : public vehicletest::ClientVehicleFixture {
protected:
    ClientVehicleCargoLoadingTest() : ClientVehicleFixture(CarrierRecords()) {}
    void SetUp() override { game->SetHost(&upstream.host); }
    void TearDown() override { game->SetHost(&host); }

    // A buggy driven by the player at the point, beside a carrier at the
    // origin whose equipment point holds a crate.
    struct Scene {
        ClientVehicle* buggy = nullptr;
        Vehicle* carrier = nullptr;
    };
    Scene Place(const char* carrierType, const Vector3d& at) {
        Scene scene;
        ClientVehicle* carrier = MakeVehicle(carrierType, 60);
        scene.buggy = MakeVehicle("buggy", 61, at);
        Avatar* player = MakeSoldier(62, at);
        if (carrier == nullptr || scene.buggy == nullptr || player == nullptr) {
            return scene;
        }
        scene.carrier = carrier->GetVehicle();
        game->SetPlayerObject(player, 0, 0);
        EXPECT_TRUE(Seat(player, scene.buggy, 0));
        VehicleEquipmentMountPoint* point =
            scene.carrier->GetEquipmentZone(0)->FindFreeMountPoint();
        EXPECT_NE(point, nullptr);
        GameObject* crate = Make("crate", 63);
        if (point != nullptr && crate != nullptr) {
            scene.carrier->AddChild(crate, static_cast<uint32_t>(point->mSlotIndex));
        }
        // Online: the requests go to the server.
        game->SetStateBit(SessionFace::kBitOffline, false);
        host.centerMessages.clear();
        return scene;
    }
    size_t Requests() const { return upstream.Sent("MountVehicleCargoMsg").size(); }
    int Shown(const std::string& key) const {
        int count = 0;
        for (const std::string& line : host.centerMessages) {
            count += line.rfind(key + "|", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    avatartest::UpstreamCapture upstream{host};
};

TEST_F(ClientVehicleCargoLoadingTest, TheNearerPlaceTakesTheVehicleAboard) {
    // Rows: where the buggy stands, the carrier, whether it goes aboard, a
    // cargo request sent, the refusal shown.
    const struct {
        const char* name;
        const char* carrier;
        Vector3d at;
        bool accepted;
        bool sent;
        const char* refusal;
    } rows[] = {
        {"behind: the cargo place", "hauler", {-7, 0, 0}, true, true, nullptr},
        {"ahead: the equipment place holds the crate", "hauler", {7, 0, 0}, true, false, nullptr},
        {"ahead, beyond the ramp's reach", "hauler", {15, 0, 0}, false, false, "@TooFarFromObject"},
        {"ahead of a place closed to vehicles", "closed_hauler", {7, 0, 0}, false, false, nullptr},
        {"out of the 25 m search", "hauler", {30, 0, 0}, false, false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Scene scene = Place(row.carrier, row.at);
        ASSERT_NE(scene.carrier, nullptr);
        const size_t before = Requests();
        EXPECT_EQ(scene.buggy->HandleObjectAction(kUseAction), row.accepted);
        EXPECT_EQ(Requests() - before, row.sent ? 1u : 0u);
        EXPECT_EQ(host.centerMessages.size(), row.refusal != nullptr ? 1u : 0u);
        if (row.refusal != nullptr) {
            EXPECT_EQ(Shown(row.refusal), 1);
        }
        DestroyObjects();
    }
}

TEST_F(ClientVehicleCargoLoadingTest, TheUseKeyReachesTheVehicleAndLocallyTheSessionTakesIt) {
    Scene scene = Place("hauler", {-7, 0, 0});
    ASSERT_NE(scene.carrier, nullptr);
    // The session's use mode for a carrier's place hands the use action to
    // the player's container: the buggy asks to go aboard.
    ClientObjectLink link;
    link.ObjectOf(*scene.buggy->GetGameObject()).DoObjectAction(kUseAction);
    EXPECT_EQ(Requests(), 1u);

    // Without a server nothing goes out; the session checks the links.
    game->SetStateBit(SessionFace::kBitOffline, true);
    EXPECT_TRUE(scene.buggy->HandleObjectAction(kUseAction));
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(logs.log->CountContaining("KorvaneGame::MountVehicleCargo("), 1);
}

}  // namespace
