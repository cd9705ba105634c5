// Which entry marker a zone shows the player beside the vehicle: a seat
// zone inside a building, a seat that is not ready, an equipment place of a
// spawn vehicle in water or of a harvester with nothing to do, and a cargo
// bay for a vehicle it does not take.
#include <gtest/gtest.h>

#include <string>

#include "ClientVehicleTestSupport.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleMountZones.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {

// Extends the shared vehicle records, which also supply the buggy and rover that the cargo test
// places. Numbers in the record keys count from 1 while the getters count from 0, so mountzone1 is
// read back as GetMountZone(0) and its index "1" means mountpoint1, the driver seat.
std::vector<gametest::ObjectRecord> MarkerRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    // With the vehicle at (10, 0, 0) and not turned, the seat zone lies at (12, 0, 0) and the
    // trunk at (10, -3, 0). The tests put the player at (11, 1, 0), about 1.4 from the zone and
    // 4.1 from the trunk.
    records.push_back({"marker_apc",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"hasattachedmountzones", "true"},
                        {"mountpoint1_name", "driver"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountzone1_mountpointindexes", "1"},
                        {"mountzone1_location", "2 0 0"},
                        {"mountzone1_effect", "zone_ok"},
                        {"mountzone1_effect_na", "zone_no"},
                        {"trunklocation", "0 -3 0"}}});
    // A spawn vehicle and a harvester, each with one equipment place.
    for (const char* name : {"ams", "ant"}) {
        // Both records have the plain type "vehicle" and the same properties, so the name alone
        // tells the two kinds apart. Renaming one would break the GetKind() assertions below.
        records.push_back({name,
                           {{"type", "vehicle"},
                            {"meshsequence", "tank_mesh"},
                            {"max_resource_level", "100"},
                            {"equipmentmountpoint1_name", "pod"},
                            {"equipmentmountzone1_equipmentmountpointindexes", "1"},
                            {"equipmentmountzone1_effect", "zone_ok"},
                            {"equipmentmountzone1_effect_na", "zone_no"}}});
    }
    // The bay accepts the buggy and nothing else. Its zone lies at (-6, 0, 0) for a hauler at the
    // origin.
    records.push_back({"hauler",
                       {{"type", "flightvehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"cargomountpoint1_name", "bay"},
                        {"cargomountzone1_cargomountpointindexes", "1"},
                        {"cargomountzone1_location", "-6 0 0"},
                        {"cargomountzone1_acceptedvehicles", "buggy"},
                        {"cargomountzone1_effect", "zone_ok"},
                        {"cargomountzone1_effect_na", "zone_no"}}});
    records.push_back({"hangar", {{"type", "building"}}});
    records.push_back({"capture", {{"type", "capture_terminal"}}});
    return records;
}

// Each test places a vehicle and a nearby player, runs one of the marker updates and reads the
// zone through Shown(). Most then change a single condition, ask for a refresh and update again,
// so a different answer can only come from that condition.
class ClientVehicleEntryMarkersTest : public vehicletest::ClientVehicleFixture {
protected:
    ClientVehicleEntryMarkersTest() : ClientVehicleFixture(MarkerRecords()) {
        // The zone_ok and zone_no rows must match the effect names in the records letter for
        // letter. No record names trunk or trunknoentry; the trunk test checks that both of those
        // rows were found.
        const std::string lines =
            "ef_begin fx_loop\nef_end\n"
            "efp_begin tank_mesh\n"
            "efp_effect zone_ok fx_loop\n"
            "efp_effect zone_no fx_loop\n"
            "efp_effect trunk fx_loop\n"
            "efp_effect trunknoentry fx_loop\n"
            "efp_end\n";
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // so cannot be used in a constructor.
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
        // Has to follow the script above, which defines the package of this name.
        Package("tank_mesh");
    }

    // A vehicle of empire 0 in the world, at the origin.
    ClientVehicle* Place(const char* type, uint16_t guid, const Vector3d& at = Vector3d()) {
        ClientVehicle* vehicle = MakeVehicle(type, guid, at);
        if (vehicle != nullptr) {
            // The capture test relies on this value: its terminal is taken by empire 1, a
            // different one from the vehicle's.
            vehicle->GetGameObject()->SetEmpire(0);
            // The manager's mark that the object is in the world.
            vehicle->SetFlag(31, true);
        }
        return vehicle;
    }
    // MakeSoldier yields the shared avatar and Client() its client side, which the marker updates
    // take. Tests that move or seat the player go back to the shared one through GetGameObject().
    // Null when either step fails, so callers assert on it.
    ClientAvatar* Player(uint16_t guid, const Vector3d& at) {
        Avatar* player = MakeSoldier(guid, at);
        return player != nullptr ? dynamic_cast<ClientAvatar*>(Client(player)) : nullptr;
    }
    // What the zone shows: "ok", "no", "none" (or "both").
    static std::string Shown(const ClientMountZoneHighlight& zone) {
        // "both" is kept apart from "ok" so that two markers lit at once fail the comparison
        // instead of passing as available.
        if (zone.IsAvailableShown()) {
            return zone.IsUnavailableShown() ? "both" : "ok";
        }
        return zone.IsUnavailableShown() ? "no" : "none";
    }
    // The zone must already have its client side, since the pointer is dereferenced at once; the
    // first test asserts this before calling.
    static ClientMountZoneHighlight& SeatZone(ClientVehicle& vehicle) {
        return *ClientZoneOf(vehicle.GetVehicle()->GetMountZone(0));
    }
    static ClientMountZoneHighlight& EquipmentZone(ClientVehicle& vehicle) {
        return *ClientZoneOf(vehicle.GetVehicle()->GetEquipmentZone(0));
    }
    // The next refresh shows every zone again.
    static void AskRefresh(ClientVehicle& vehicle) {
        vehicle.GetStateBits().Set(ClientVehicle::kRefreshPending);
    }
};

TEST_F(ClientVehicleEntryMarkersTest, AVehicleInABuildingOffersItsSeatsUnlessTheBuildingIsTaken) {
    ClientVehicle* apc = Place("marker_apc", 70, Vector3d(10, 0, 0));
    GameObject* hangar = Make("hangar", 71);
    auto* capture = dynamic_cast<CaptureTerminal*>(Make("capture", 72));
    ClientAvatar* player = Player(73, Vector3d(11, 1, 0));
    ASSERT_NE(apc, nullptr);
    ASSERT_NE(hangar, nullptr);
    ASSERT_NE(capture, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(ClientZoneOf(apc->GetVehicle()->GetMountZone(0)), nullptr);
    // The terminal must be a child of the hangar, as the capture set on it below is read back from
    // the building.
    hangar->AddChild(capture, 2);
    hangar->AddChild(apc->GetGameObject(), 3);
    ASSERT_EQ(apc->GetGameObject()->GetParent(), hangar);

    apc->GetZoneMarkers().UpdateAvatarZoneIndicators(player);
    // Shows that the player counts as near enough, so the marker read next reflects the seat and
    // not the distance.
    ASSERT_TRUE(apc->GetStateBits().Test(ClientVehicle::kAvatarZonesShown));
    EXPECT_EQ(Shown(SeatZone(*apc)), "ok") << "a building in service offers the seat";

    capture->SetCapturingEmpire(1, 60000, 0, false);
    ASSERT_TRUE(static_cast<Building*>(hangar)->IsBeingCaptured());
    AskRefresh(*apc);
    apc->GetZoneMarkers().UpdateAvatarZoneIndicators(player);
    EXPECT_EQ(Shown(SeatZone(*apc)), "no") << "a building being captured offers none";
    hangar->RemoveChild(apc->GetGameObject());
}

TEST_F(ClientVehicleEntryMarkersTest, ASeatThatIsNotReadyShowsNeitherMarker) {
    ClientVehicle* apc = Place("marker_apc", 74, Vector3d(10, 0, 0));
    ClientAvatar* player = Player(75, Vector3d(11, 1, 0));
    ASSERT_NE(apc, nullptr);
    ASSERT_NE(player, nullptr);
    apc->GetZoneMarkers().UpdateAvatarZoneIndicators(player);
    ASSERT_EQ(Shown(SeatZone(*apc)), "ok");

    // This is the only seat the zone leads to, so once it is unusable the zone has no other to
    // offer.
    auto* seat = ClientVehicleAvatarMountPoint::Of(apc->GetVehicle()->GetMountPoint(0));
    ASSERT_NE(seat, nullptr);
    // A dismount still being waited for.
    seat->SetSeatFlag(ClientVehicleAvatarMountPoint::kSeatReady, false);
    AskRefresh(*apc);
    apc->GetZoneMarkers().UpdateAvatarZoneIndicators(player);
    EXPECT_EQ(Shown(SeatZone(*apc)), "none");
    // Held (bit 3) likewise.
    seat->SetSeatFlag(ClientVehicleAvatarMountPoint::kSeatReady, true);
    // Ready is restored first, so this second "none" comes from bit 3 (0x8) alone. Clearing the
    // bit then brings "ok" back, which shows that neither state sticks.
    seat->SetSeatFlag(0x8, true);
    AskRefresh(*apc);
    apc->GetZoneMarkers().UpdateAvatarZoneIndicators(player);
    EXPECT_EQ(Shown(SeatZone(*apc)), "none");
    seat->SetSeatFlag(0x8, false);
    AskRefresh(*apc);
    apc->GetZoneMarkers().UpdateAvatarZoneIndicators(player);
    EXPECT_EQ(Shown(SeatZone(*apc)), "ok");
}

TEST_F(ClientVehicleEntryMarkersTest, TheTrunkShowsWhetherThePlayerMayOpenItUnderTheTrunk) {
    ClientVehicle* apc = Place("marker_apc", 84, Vector3d(10, 0, 0));
    ClientAvatar* player = Player(85, Vector3d(11, 1, 0));
    ASSERT_NE(apc, nullptr);
    ASSERT_NE(player, nullptr);
    const ClientMountZoneHighlight* trunk = apc->GetZoneMarkers().GetTrunkMarker();
    ASSERT_NE(trunk, nullptr);
    // A negative index would mean that the package has no such row, and the marker could never
    // light.
    ASSERT_GE(trunk->GetAvailableIndex(), 0);
    ASSERT_GE(trunk->GetUnavailableIndex(), 0);
    // Anyone of the vehicle's empire may open it.
    apc->GetVehicle()->SetPermission(Vehicle::kSameEmpire, Vehicle::kPermissionTrunk);
    apc->GetZoneMarkers().UpdateAvatarZoneIndicators(player);
    EXPECT_EQ(Shown(*trunk), "ok") << "a soldier of the vehicle's empire";
    EXPECT_FALSE(apc->GetVehicleFlags().Test(ClientVehicle::kTrunkNoEntry));
    // The probe is looked for only after the markers are placed. Its position is the vehicle's
    // plus the trunk location: 10 + 0 = 10 and 0 + -3 = -3.
    apc->GetZoneMarkers().PlaceZoneMarkers();
    ASSERT_TRUE(trunk->HasHighlightProbe());
    auto* probe = const_cast<ClientMountZoneHighlight*>(trunk)->GetHighlightProbe();
    EXPECT_FLOAT_EQ(probe->queryPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(probe->queryPosition.y, -3.0f);

    // Only its owner may open it now, and it has none.
    apc->GetVehicle()->SetPermission(Vehicle::kOwnerOnly, Vehicle::kPermissionTrunk);
    AskRefresh(*apc);
    apc->GetZoneMarkers().UpdateAvatarZoneIndicators(player);
    EXPECT_EQ(Shown(*trunk), "no");
    EXPECT_TRUE(apc->GetVehicleFlags().Test(ClientVehicle::kTrunkNoEntry));

    // Walking away puts both out and lets the ground probe go.
    player->GetGameObject()->SetPosition(Vector3d(200, 0, 0));
    // No refresh is asked for here: with the player some 190 away, distance alone must put the
    // markers out, release the probe and clear the no-entry flag.
    apc->GetZoneMarkers().UpdateAvatarZoneIndicators(player);
    EXPECT_EQ(Shown(*trunk), "none");
    EXPECT_FALSE(trunk->HasHighlightProbe());
    EXPECT_FALSE(apc->GetVehicleFlags().Test(ClientVehicle::kTrunkNoEntry));
}

TEST_F(ClientVehicleEntryMarkersTest, ASpawnVehicleInWaterShowsItsEquipmentPlaceBlocked) {
    ClientVehicle* ams = Place("ams", 76, Vector3d(10, 0, 0));
    ClientAvatar* player = Player(77, Vector3d(11, 1, 0));
    ASSERT_NE(ams, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(ams->GetKind(), kVehicleAms);
    ams->GetZoneMarkers().UpdateEquipmentZoneIndicators(player);
    ASSERT_TRUE(ams->GetStateBits().Test(ClientVehicle::kEquipmentZonesShown));
    EXPECT_EQ(Shown(EquipmentZone(*ams)), "ok");

    // The flag is the only thing changed between the two updates, so the turn from "ok" to "no"
    // comes from it.
    ams->GetVehicleFlags().Set(ClientVehicle::kFlag27);
    AskRefresh(*ams);
    ams->GetZoneMarkers().UpdateEquipmentZoneIndicators(player);
    EXPECT_EQ(Shown(EquipmentZone(*ams)), "no");
}

// Record, position and player distance equal those of the spawn vehicle above, which starts at
// "ok", so the "no" here comes from the harvester's own rules.
TEST_F(ClientVehicleEntryMarkersTest, AHarvesterWithNothingToDoShowsItsEquipmentPlaceBlocked) {
    ClientVehicle* ant = Place("ant", 78, Vector3d(10, 0, 0));
    ClientAvatar* player = Player(79, Vector3d(11, 1, 0));
    ASSERT_NE(ant, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(ant->GetKind(), kVehicleAnt);
    ASSERT_EQ(ant->GetVehicle()->GetDeployState(), 0);
    // No warp gate's field holds it and no silo faces it.
    EXPECT_FALSE(ant->GetZoneMarkers().IsInWarpgateField());
    ant->GetZoneMarkers().UpdateEquipmentZoneIndicators(player);
    // Without this, a zone that was never evaluated could be mistaken for one that is blocked.
    ASSERT_TRUE(ant->GetStateBits().Test(ClientVehicle::kEquipmentZonesShown));
    EXPECT_EQ(Shown(EquipmentZone(*ant)), "no");
}

TEST_F(ClientVehicleEntryMarkersTest, ACargoBayShowsBlockedToAVehicleItDoesNotTake) {
    ClientVehicle* hauler = Place("hauler", 80, Vector3d(0, 0, 0));
    // Both candidates stand close to the bay at (-6, 0, 0): the buggy 2 away, the rover about 4.5.
    // That leaves the accepted list as the deciding difference.
    ClientVehicle* buggy = Place("buggy", 81, Vector3d(-8, 0, 0));
    ClientVehicle* rover = Place("rover", 82, Vector3d(-8, 4, 0));
    ClientAvatar* player = Player(83, Vector3d(-8, 0, 0));
    ASSERT_NE(hauler, nullptr);
    ASSERT_NE(buggy, nullptr);
    ASSERT_NE(rover, nullptr);
    ASSERT_NE(player, nullptr);
    auto* bay = ClientZoneOf(hauler->GetVehicle()->GetCargoZone(0));
    ASSERT_NE(bay, nullptr);

    ASSERT_TRUE(Seat(static_cast<Avatar*>(player->GetGameObject()), buggy, 0));
    hauler->GetZoneMarkers().UpdateCargoZoneIndicators(player);
    ASSERT_TRUE(hauler->GetStateBits().Test(ClientVehicle::kCargoZonesShown));
    EXPECT_EQ(Shown(*bay), "ok") << "the bay takes buggies";

    // The player has to leave the buggy before taking the rover's seat, because the bay is judged
    // by the vehicle the player sits in.
    ASSERT_TRUE(static_cast<Avatar*>(player->GetGameObject())->SetParent(nullptr, 0));
    ASSERT_TRUE(Seat(static_cast<Avatar*>(player->GetGameObject()), rover, 0));
    AskRefresh(*hauler);
    hauler->GetZoneMarkers().UpdateCargoZoneIndicators(player);
    EXPECT_EQ(Shown(*bay), "no") << "but not rovers";
}

}  // namespace
