// The client kinds of a vehicle's mount zones, their highlight effects and
// probe, the cargo zone's client record, and the manager making them for
// every vehicle once the vehicles family has registered.
#include <vector>

#include "VehicleTestSupport.h"
#include "game_engine/world/CollisionZone.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleMountZones.h"
#include "knclient/properties/ClientMountZoneProperties.h"
#include "knclient/properties/ClientVehicleCargoMountZoneProperties.h"
#include "knobjects/shared/vehicles/Vehicle.h"

using vehtest::kFadeIn;
using vehtest::kFadeOut;
using vehtest::Request;

namespace {

// Makes "apc" vehicles whose zones name highlight effects, and checks how a zone turns those names
// into package indexes and then into fade requests. The package hangs on the vehicle's client
// object, so a zone can resolve its effects once it has an owner and that owner has its package.
// Showing and hiding put requests into a queue that Take empties, so a test calls Take first to
// drop what came earlier. Some tests build records or zones on the stack to control the moment an
// owner or a probe appears.
class ClientVehicleMountZonesTest : public vehtest::VehicleFixture {
protected:
    // An effect's index is its row in the package, hence 1 for zone_ok and 0 for zone_no. Zone 1
    // finds both of its effects, while zone 2 names one the package lacks and so gets -1.
    ClientVehicleMountZonesTest()
        : VehicleFixture({{"apc",
                           {{"type", "vehicle"},
                            {"meshsequence", "tank_mesh"},
                            {"mountpoint1_name", "driver"},
                            {"mountpoint1_isdriver", "true"},
                            {"mountzone1_mountpointindexes", "1"},
                            {"mountzone1_effect", "zone_ok"},
                            {"mountzone1_effect_na", "zone_no"},
                            {"mountzone2_mountpointindexes", "1"},
                            {"mountzone2_effect", "zone_absent"},
                            {"equipmentmountpoint1_name", "pod"},
                            {"equipmentmountzone1_effect", "zone_ok"}}}}) {
        // The vehicle mesh's package: rows 0 zone_no, 1 zone_ok.
        EXPECT_TRUE(DefinePackage("tank_mesh", Looping({"zone_no", "zone_ok"})));
    }

    // A vehicle of the record above; its client object makes its packages.
    Vehicle* MakeApc(uint16_t guid) {
        auto* vehicle = dynamic_cast<Vehicle*>(Make("apc", guid));
        EXPECT_NE(vehicle, nullptr);
        if (vehicle != nullptr) {
            // Without the package the zones have nothing to look their effects up in, so a failure
            // here explains any wrong index later on.
            EXPECT_FALSE(Client(vehicle)->GetEffectPackage(0).IsNull());
        }
        return vehicle;
    }
};

TEST_F(ClientVehicleMountZonesTest, TheAcceptedListGrowsWithBothKeysAndRepeatedLines) {
    ClientVehicleCargoMountZoneProperties record;
    EXPECT_FALSE(record.IsAcceptedVehicle(InternName("buggy")));
    EXPECT_TRUE(record.SetProperty(InternName("acceptedvehicles"), "buggy quad"));
    EXPECT_TRUE(record.SetProperty(InternName("acceptedvehicles2"), "BIKE"));
    // Two names from the first key and one from the second: 2 + 1 = 3.
    EXPECT_EQ(record.acceptedVehicles.size(), 3u);
    // The lookup ignores case: BIKE was read in and bike is found.
    for (const char* name : {"buggy", "quad", "bike"}) {
        EXPECT_TRUE(record.IsAcceptedVehicle(InternName(name))) << name;
    }
    EXPECT_FALSE(record.IsAcceptedVehicle(InternName("tank")));
    // A repeated key adds to the list instead of replacing it, so three names become four.
    EXPECT_TRUE(record.SetProperty(InternName("acceptedvehicles"), "tank"));
    EXPECT_EQ(record.acceptedVehicles.size(), 4u);

    EXPECT_TRUE(record.SetProperty(InternName("effect"), "cargo_ok"));
    EXPECT_TRUE(record.SetProperty(InternName("effect_na"), "cargo_no"));
    EXPECT_TRUE(record.SetProperty(InternName("mountstring"), "@LoadHere"));
    EXPECT_TRUE(record.SetProperty(InternName("zorientation"), "90"));
    EXPECT_TRUE(record.SetProperty(InternName("usableradius"), "3.5"));
    EXPECT_EQ(record.effect, InternName("cargo_ok"));
    EXPECT_EQ(record.effectNa, InternName("cargo_no"));
    EXPECT_EQ(record.mountString, InternName("@LoadHere"));
    EXPECT_EQ(record.zOrientation, 4096);
    EXPECT_EQ(record.usableRadius, 3.5f) << "shared keys reach the shared record";
}

TEST_F(ClientVehicleMountZonesTest, AVehicleMadeByTheManagerHasClientZonesAndMountPoints) {
    Vehicle* vehicle = MakeApc(40);
    ASSERT_NE(vehicle, nullptr);
    // Seat zones and equipment zones are counted apart: the three zones of the record give 2 and
    // 1.
    ASSERT_EQ(vehicle->GetMountZoneCount(), 2u);
    ASSERT_EQ(vehicle->GetEquipmentZoneCount(), 1u);
    auto* zone = dynamic_cast<ClientVehicleMountZone*>(vehicle->GetMountZone(0));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->mClientZone, zone);
    EXPECT_EQ(ClientMountZoneHighlight::Of(zone), zone);
    EXPECT_EQ(zone->GetOwner(), vehicle);
    EXPECT_EQ(zone->GetOwnerClient(), Client(vehicle));
    EXPECT_NE(dynamic_cast<ClientVehicleMountZoneProperties*>(zone->GetProperties()), nullptr);
}

TEST_F(ClientVehicleMountZonesTest, ShowingQueuesFadesAndAMissingEffectChangesNothing) {
    Vehicle* vehicle = MakeApc(41);
    ASSERT_NE(vehicle, nullptr);
    auto* zone = dynamic_cast<ClientVehicleMountZone*>(vehicle->GetMountZone(0));
    auto* lacking = dynamic_cast<ClientVehicleMountZone*>(vehicle->GetMountZone(1));
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(lacking, nullptr);
    // The vehicle asked when it made its package; asking again finds the same.
    EXPECT_EQ(zone->GetAvailableIndex(), 1);
    zone->ResolveEffects();
    lacking->ResolveEffects();
    EXPECT_EQ(zone->GetAvailableIndex(), 1);
    EXPECT_EQ(zone->GetUnavailableIndex(), 0);
    EXPECT_EQ(lacking->GetAvailableIndex(), -1);

    // Throws away what making the vehicle may have queued, so the next Take holds just what the
    // calls below ask for.
    Take();
    lacking->ShowAvailableEffect();
    // With an index of -1 the call leaves the flag alone as well as the queue.
    EXPECT_FALSE(lacking->IsAvailableShown());
    EXPECT_TRUE(Take().empty());

    // The flag is not consulted: showing twice queues twice.
    zone->ShowAvailableEffect();
    zone->ShowAvailableEffect();
    zone->ShowUnavailableEffect();
    EXPECT_TRUE(zone->IsAvailableShown());
    EXPECT_TRUE(zone->IsUnavailableShown());
    zone->HideAvailableEffect();
    zone->HideUnavailableEffect();
    // One request for each of the five calls, in call order; index 1 is zone_ok and 0 is zone_no.
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeIn, 1, 0.1f, ""},
                                            {kFadeIn, 1, 0.1f, ""},
                                            {kFadeIn, 0, 0.1f, ""},
                                            {kFadeOut, 1, 0.1f, ""},
                                            {kFadeOut, 0, 0.1f, ""}}));
    EXPECT_FALSE(zone->IsAvailableShown());
    EXPECT_FALSE(zone->IsUnavailableShown());
}

TEST_F(ClientVehicleMountZonesTest, TheEquipmentZoneResolvesWhenItsOwnerIsSet) {
    Vehicle* vehicle = MakeApc(42);
    ASSERT_NE(vehicle, nullptr);
    // Its owner is set again once the client object has its package.
    ClientVehicleEquipmentMountZoneProperties record;
    ASSERT_TRUE(record.SetProperty(InternName("effect"), "zone_ok"));
    // This zone has no owner yet, and the package is reached through the owner, so the index stays
    // -1 until SetOwner.
    ClientVehicleEquipmentMountZone zone(&record);
    EXPECT_EQ(zone.GetAvailableIndex(), -1);
    zone.SetOwner(vehicle);
    EXPECT_EQ(zone.GetAvailableIndex(), 1);
    // The record names no effect_na, so this index stays unset even though the package is there.
    EXPECT_EQ(zone.GetUnavailableIndex(), -1);
}

TEST_F(ClientVehicleMountZonesTest, WithoutAPackageShowingSetsTheFlagButQueuesNothing) {
    Vehicle* vehicle = MakeApc(43);
    ASSERT_NE(vehicle, nullptr);
    auto* zone = dynamic_cast<ClientVehicleMountZone*>(vehicle->GetMountZone(0));
    ASSERT_NE(zone, nullptr);
    // Resolved while the package exists, so the index is 1 and it is the lost package alone that
    // keeps the request from being queued.
    zone->ResolveEffects();
    Client(vehicle)->DestroyEffectPackages();
    Take();
    zone->ShowAvailableEffect();
    // Unlike a missing effect, where the flag stays false, the index here is still valid.
    EXPECT_TRUE(zone->IsAvailableShown());
    EXPECT_TRUE(Take().empty());
    // A mesh switch without a package forgets both indexes of a seat zone.
    zone->ResolveEffects();
    EXPECT_EQ(zone->GetAvailableIndex(), -1);
    EXPECT_EQ(zone->GetUnavailableIndex(), -1);
}

TEST_F(ClientVehicleMountZonesTest, TheProbeIsMadeOnFirstUseAndReleasedOnRequest) {
    // Declared before the zones that take its address, so it outlives them.
    ClientVehicleCargoMountZoneProperties record;
    {
        // A zone that never made its probe has none to release.
        ClientVehicleCargoMountZone unused(&record);
        // Asking whether there is a probe does not make one.
        EXPECT_FALSE(unused.HasHighlightProbe());
    }
    ClientVehicleCargoMountZone zone(&record);
    ClientCollisionZone* probe = zone.GetHighlightProbe();
    ASSERT_NE(probe, nullptr);
    // The second call hands back the same probe, not a new one.
    EXPECT_EQ(zone.GetHighlightProbe(), probe);
    ASSERT_TRUE(probe->HasZone());
    const auto* engineZone =
        static_cast<const engine3d::CollisionZone*>(probe->GetHandle().record->object);
    // Three low bounds and then three high ones: a box of 0.4 by 0.4 by 3.0.
    const float* box = engineZone->GetAcquireBox();
    EXPECT_EQ(std::vector<float>(box, box + 6),
              (std::vector<float>{-0.2f, -0.2f, -2.0f, 0.2f, 0.2f, 1.0f}));
    // The plain mode: the basic shapes, kept always.
    EXPECT_EQ(engineZone->GetState(), ClientCollisionZone::ZoneState(false, 0));
    zone.ReleaseHighlightProbe();
    EXPECT_FALSE(zone.HasHighlightProbe());
    // Releasing twice is allowed; the second call finds nothing to release.
    zone.ReleaseHighlightProbe();
    EXPECT_NE(zone.GetHighlightProbe(), nullptr) << "made again on the next use";
}

}  // namespace
