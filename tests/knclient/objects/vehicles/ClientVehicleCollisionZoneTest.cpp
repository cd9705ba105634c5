// The ground a vehicle's physics gathers round it, on the real physics kit:
// the region it hands its instance's collision zone (its radius across,
// 3 m above and below its centre, or past its model's floor and roof for
// the carriers and tanks), the zone taking the new region when critical
// damage sinks a floating vehicle and a repair floats it again, and a
// carrier's physics box throwing its cargo out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/world/CollisionZone.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/Physics_C.h"
#include "packwriter/PackWriter.h"

namespace {

// A hull 0.8 high whose middle sits 1 m over the vehicle's centre.
constexpr const char* kModels =
    "phys_model prowler\n"
    "phys_box root 1000 4 2 0.8 0 0 1.0\n"
    "phys_end_info\n";

class ZoneVehicle : public ClientVehicle {
public:
    using ClientVehicle::ClientVehicle;
    ~ZoneVehicle() override { mPhysics = nullptr; }
    void UsePhysics(Physics_C* physics) { mPhysics = physics; }
};

std::vector<gametest::ObjectRecord> ZoneRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"floater",
                       {{"type", "vehicle"},
                        {"radius", "2"},
                        {"physics", "prowler"},
                        {"wantswater", "true"},
                        {"maxhealth", "1000"},
                        {"criticalhealthvalue1", "600"},
                        {"criticalhealthvalue2", "400"},
                        {"criticalhealthvalue3", "200"},
                        {"criticalhealthvaluelast_percentage", "0.1"}}});
    // A tank and a buggy (which gathers the fine ground) on the same hull.
    records.push_back({"prowler", {{"type", "vehicle"}, {"radius", "3"}, {"physics", "prowler"}}});
    records.push_back({"threemanheavybuggy",
                       {{"type", "vehicle"},
                        {"radius", "3"},
                        {"physics", "prowler"},
                        {"uses_coarse_crep", "false"}}});
    // A carrier on the same hull that throws its cargo up 3 m over its floor.
    records.push_back({"hauler",
                       {{"type", "vehicle"},
                        {"radius", "2"},
                        {"physics", "prowler"},
                        {"cargo_ejects_passengers", "true"},
                        {"cargo_ejection_height", "3"}}});
    return records;
}

class ClientVehicleCollisionZoneTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleCollisionZoneTest() : MapObjectFixture(ZoneRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::Vehicle),
            &ClientObjectRegistry::ConstructInPlace<ZoneVehicle>);
    }
    void SetUp() override {
        factory = OpenPhysicsModels(kModels);
        ASSERT_NE(factory, nullptr);
    }
    void TearDown() override {
        if (vehicle != nullptr) {
            vehicle->UsePhysics(nullptr);
        }
        if (body != nullptr) {
            factory->ReleasePhysics(body);
        }
        PhysicsFactory_C::DestroyInstance();
    }
    ZoneVehicle* MakeZoneVehicle(const char* type, uint16_t guid) {
        GameObject* shared = Make(type, guid, Vector3d(0, 0, 0));
        EXPECT_NE(shared, nullptr);
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        auto* made = dynamic_cast<ZoneVehicle*>(Client(shared));
        EXPECT_NE(made, nullptr);
        return made;
    }
    // The engine zone the instance's collision zone gathers with.
    const engine3d::CollisionZone* EngineZone() const {
        ClientCollisionZone* zone = body != nullptr ? body->GetCollisionZone() : nullptr;
        if (zone == nullptr || !zone->HasZone()) {
            return nullptr;
        }
        return static_cast<const engine3d::CollisionZone*>(zone->GetHandle().record->object);
    }

    PhysicsFactory_C* factory = nullptr;
    ZoneVehicle* vehicle = nullptr;
    Physics_C* body = nullptr;
};

TEST_F(ClientVehicleCollisionZoneTest,
       TheZoneIsTheRadiusAcrossAndSixMetresHighUnlessATankTakesItsModels) {
    Vector3d low, high;
    ASSERT_GT(factory->GetRaytraceBoundForModel(InternName("prowler"), low, high), 0.0f);
    ASSERT_FLOAT_EQ(low.z, 0.6f);
    ASSERT_FLOAT_EQ(high.z, 1.4f);
    const struct {
        const char* type;
        float radius, bottom, top;
        bool floats;
        int32_t mode;
    } rows[] = {
        {"floater", 2.0f, -3.0f, 3.0f, true, 2},
        {"threemanheavybuggy", 3.0f, -3.0f, 3.0f, false, 0},  // whatever its model
        {"prowler", 3.0f, 0.6f - 3.0f, 1.4f + 3.0f, false, 2},
    };
    uint16_t guid = 40;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        ZoneVehicle* made = MakeZoneVehicle(row.type, guid++);
        ASSERT_NE(made, nullptr);
        PhysicsOwner::ZoneRegion region;
        made->GetCollisionZoneRegion(region);
        EXPECT_FLOAT_EQ(region.low.x, -row.radius);
        EXPECT_FLOAT_EQ(region.low.y, -row.radius);
        EXPECT_FLOAT_EQ(region.low.z, row.bottom);
        EXPECT_FLOAT_EQ(region.high.x, row.radius);
        EXPECT_FLOAT_EQ(region.high.y, row.radius);
        EXPECT_FLOAT_EQ(region.high.z, row.top);
        EXPECT_FLOAT_EQ(region.margin, 0.5f);
        EXPECT_FLOAT_EQ(region.value, 0.5f);
        EXPECT_EQ(region.full, row.floats);
        EXPECT_EQ(region.mode, row.mode) << "2: the coarse ground";
    }
}

TEST_F(ClientVehicleCollisionZoneTest,
       CriticalDamageStopsTheZoneGatheringWaterAndARepairStartsItAgain) {
    vehicle = MakeZoneVehicle("floater", 40);
    ASSERT_NE(vehicle, nullptr);
    body = factory->CreatePhysics({}, InternName("prowler"));
    ASSERT_NE(body, nullptr);
    body->SetOwner(vehicle);
    vehicle->UsePhysics(body);
    body->ActivateModel();
    const engine3d::CollisionZone* zone = EngineZone();
    ASSERT_NE(zone, nullptr);
    const uint32_t floating = ClientCollisionZone::ZoneState(true, 2);
    const uint32_t sunk = ClientCollisionZone::ZoneState(false, 2);
    ASSERT_NE(floating, sunk);
    EXPECT_EQ(zone->GetState(), floating);
    const float* box = zone->GetAcquireBox();
    EXPECT_EQ(std::vector<float>(box, box + 6),
              (std::vector<float>{-2.0f, -2.0f, -3.0f, 2.0f, 2.0f, 3.0f}));
    // health, damage stage, whether the zone gathers the water's surface
    const struct {
        float health;
        int32_t stage;
        bool gathersWater;
    } rows[] = {
        {300.0f, 2, true},   // damaged, still afloat
        {80.0f, 4, false},   // critical: it sinks
        {90.0f, 4, false},   // a repair under the last percentage changes nothing
        {500.0f, 1, true},   // repaired: afloat again
        {1000.0f, 0, true},  // whole
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.health);
        vehicle->GetGameObject()->SetHealth(row.health);
        EXPECT_EQ(vehicle->GetDamageState(), row.stage);
        EXPECT_EQ(zone->GetState(), row.gathersWater ? floating : sunk);
    }
}

// The carrier's floor is its physics model's, 0.6 over its centre, not the
// box of its radius: the cargo leaves with the speed that lifts it 3.6 m.
TEST_F(ClientVehicleCollisionZoneTest, ACarrierThrowsItsCargoUpFromItsModelsFloor) {
    ZoneVehicle* carrier = MakeZoneVehicle("hauler", 40);
    vehicle = MakeZoneVehicle("floater", 41);
    ASSERT_TRUE(carrier != nullptr && vehicle != nullptr);
    ClientMountPoint place;
    place.state = 3;
    vehicle->GetCargoMount().ReleaseFromCarrier(carrier, &place);
    EXPECT_FLOAT_EQ(vehicle->GetCargoMount().GetPendingImpulse().z,
                    std::sqrt((3.0f + 0.6f) * 19.62f));
    body = vehicle->GetPhysics();
}

}  // namespace
