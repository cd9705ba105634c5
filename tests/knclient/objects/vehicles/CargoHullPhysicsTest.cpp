// The transport's fixed hull while it carries cargo, on the real physics
// factory with the sample physics scripts and a hull model of the test's
// own; and the deployed spawn vehicle's field as the family link reports it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/StaticModelRecord.h"
#include "knobjects/shared/registry/GameObject.h"
#include "packwriter/PackWriter.h"
#include "samplecontent/SampleContent.h"

namespace cargohulltest {

// The hull the cargo rests on: a floor and a roof, told apart by cookie.
constexpr const char* kHullModel =
    "phys_model lodestar_fixed\n"
    "phys_box floor 0 4 6 0.5 0 0 -3\n"
    "phys_cookie floor\n"
    "phys_model_collides_with_terrain false\n"
    "phys_end_info\n"
    "phys_box roof 0 4 6 0.5 0 0 1\n"
    "phys_cookie roof\n"
    "phys_model_collides_with_terrain false\n"
    "phys_end_info\n";

std::vector<gametest::ObjectRecord> HullRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"lodestar",
                       {{"type", "flightvehicle"},
                        {"maxhealth", "1000"},
                        {"mass", "2000"},
                        {"flightmaxspeed", "100"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"},
                        {"cargomountpoint1_name", "bay"},
                        {"cargomountpoint1_startangle", "90"},
                        {"cargomountpoint1_endangle", "0"}}});
    records.push_back({"ams", {{"type", "vehicle"}, {"maxhealth", "3000"}}});
    return records;
}

Vector3d Placed(const StaticModelRecord& part) {
    return Vector3d(part.transform[12], part.transform[13], part.transform[14]);
}

class CargoHullPhysicsTest : public vehicletest::ClientVehicleFixture {
protected:
    CargoHullPhysicsTest() : ClientVehicleFixture(HullRecords()) {}
    void SetUp() override {
        PackWriter pack;
        for (const samplecontent::PhysicsFile& file : samplecontent::BuildPhysicsFiles()) {
            pack.AddFile(file.name, std::vector<uint8_t>(file.text.begin(), file.text.end()));
        }
        ASSERT_TRUE(pack.Write(content / "physics.pak"));
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("physics")));
        factory = PhysicsFactory_C::Instance();
        ASSERT_NE(factory, nullptr);
        // The hull model, in the factory's own language.
        CommandParser* parser = CommandParser::GetGlobal();
        ASSERT_NE(parser, nullptr);
        CommandParser::OwnerRestriction only(*parser, factory);
        (void)parser->ExecuteBatchData(kHullModel);
        ASSERT_NE(factory->FindModelDef(InternName("lodestar_fixed")), nullptr);
        manager->GetServices().physics = factory;
    }
    void TearDown() override {
        manager->GetServices().physics = nullptr;
        PhysicsFactory_C::DestroyInstance();
    }
    ClientFlightVehicle* MakeCarrier(const Vector3d& at) {
        auto* carrier = dynamic_cast<ClientFlightVehicle*>(MakeVehicle("lodestar", 40, at));
        EXPECT_NE(carrier, nullptr);
        return carrier;
    }

    PhysicsFactory_C* factory = nullptr;
};

// Linking cargo (coming in or going out) stands the hull's fixed parts at
// the aircraft, which hold up only the linked vehicle; they follow the
// aircraft each frame and go when the link does.
TEST_F(CargoHullPhysicsTest, TheHullStandsWhileCargoIsLinkedAndFollowsTheAircraft) {
    ClientFlightVehicle* carrier = MakeCarrier(Vector3d(100, 200, 50));
    ASSERT_NE(carrier, nullptr);
    ClientVehicle* tank = MakeVehicle("buggy", 60, Vector3d(100, 200, 48));
    ASSERT_NE(tank, nullptr);
    ClientVehicle* bystander = MakeVehicle("buggy", 61, Vector3d(120, 200, 48));
    ASSERT_NE(bystander, nullptr);
    EXPECT_EQ(carrier->GetPhysicsPartCount(), 0u);
    EXPECT_FALSE(carrier->Carries(tank));

    carrier->SetCargoVehicle(tank->GetGameObject());
    ASSERT_EQ(carrier->GetPhysicsPartCount(), 2u);
    EXPECT_TRUE(carrier->GetFlightFlags().Test(ClientFlightVehicle::kCarryingCargo));
    EXPECT_TRUE(carrier->Carries(tank));
    EXPECT_FALSE(carrier->Carries(bystander));
    EXPECT_FALSE(carrier->Carries(carrier)) << "its own body passes through its hull";
    EXPECT_FALSE(carrier->Carries(nullptr));

    // Each frame the parts stand at the aircraft, each on its own primitive.
    carrier->GetGameObject()->SetPosition(Vector3d(130, 200, 80));
    (void)carrier->Update(1.0f / 60.0f);
    std::vector<float> heights;
    for (size_t i = 0; i < carrier->GetPhysicsPartCount(); ++i) {
        const StaticModelRecord* part = carrier->GetPhysicsPart(i);
        ASSERT_NE(part, nullptr);
        const Vector3d at = Placed(*part);
        EXPECT_NEAR(at.x, 130.0f, 1e-3f);
        EXPECT_NEAR(at.y, 200.0f, 1e-3f);
        heights.push_back(at.z);
    }
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(std::min(heights[0], heights[1]), 77.0f, 1e-3f) << "the floor";
    EXPECT_NEAR(std::max(heights[0], heights[1]), 81.0f, 1e-3f) << "the roof";
    // A physics step runs the parts' owner (the aircraft) before and after.
    factory->Process(1.0f / 60.0f);

    // Setting the vehicle down keeps a hull; the link let go drops it.
    carrier->SetReleasedCargo(tank->GetGameObject());
    EXPECT_EQ(carrier->GetPhysicsPartCount(), 2u);
    EXPECT_TRUE(carrier->Carries(tank));
    carrier->SetReleasedCargo(nullptr);
    EXPECT_EQ(carrier->GetPhysicsPartCount(), 0u);
    EXPECT_FALSE(carrier->GetFlightFlags().Test(ClientFlightVehicle::kCarryingCargo));
    EXPECT_FALSE(carrier->Carries(tank));

    // The aircraft letting go of its physics takes the hull with it.
    carrier->SetCargoVehicle(tank->GetGameObject());
    ASSERT_EQ(carrier->GetPhysicsPartCount(), 2u);
    carrier->DestroyPhysics();
    EXPECT_EQ(carrier->GetPhysicsPartCount(), 0u);
    EXPECT_EQ(carrier->GetPhysicsBodyIndex(), -1);
    carrier->ResetCargo();
    EXPECT_EQ(carrier->GetPhysicsPartCount(), 0u);
}

// A type without a fixed hull model carries without one.
TEST_F(CargoHullPhysicsTest, AnAircraftWithoutAHullModelCarriesWithoutParts) {
    auto* plain = dynamic_cast<ClientVehicle*>(MakeVehicle("buggy", 70, Vector3d(0, 0, 10)));
    ASSERT_NE(plain, nullptr);
    plain->CreateDeployedPhysics();
    EXPECT_EQ(plain->GetPhysicsPartCount(), 0u) << "no buggy_fixed model";
    plain->DestroyDeployedPhysics();
    EXPECT_EQ(plain->GetPhysicsPartCount(), 0u);
}

// The deployed spawn vehicle's field stands while its sphere is registered
// and no hit effect is kept or shown, and never once destroyed; other
// vehicles have none.
TEST_F(CargoHullPhysicsTest, TheSpawnVehiclesFieldStandsOnlyWhileDeployedAndUnhurt) {
    ClientVehicle* ams = MakeVehicle("ams", 80, Vector3d(10, 10, 0));
    ASSERT_NE(ams, nullptr);
    ams->GetGameObject()->SetHealth(3000.0f);
    ClientVehicle* buggy = MakeVehicle("buggy", 81, Vector3d(40, 10, 0));
    ASSERT_NE(buggy, nullptr);
    ClientObjectLink link;
    const struct {
        bool sphere, effectKept, effectShown, destroyed, up;
    } rows[] = {
        {false, false, false, false, false}, {true, false, false, false, true},
        {true, true, false, false, false},   {true, false, true, false, false},
        {true, false, false, true, false},
    };
    for (const auto& row : rows) {
        VehicleStateBits& flags = ams->GetVehicleFlags();
        flags.Set(ClientVehicle::kForceFieldState19, row.sphere);
        flags.Set(ClientVehicle::kForceFieldState20, row.effectKept);
        flags.Set(ClientVehicle::kForceFieldEffectShown, row.effectShown);
        ams->GetGameObject()->SetHealth(row.destroyed ? 0.0f : 3000.0f);
        EXPECT_EQ(link.ObjectOf(*ams->GetGameObject()).IsForceFieldUp(), row.up)
            << row.sphere << row.effectKept << row.effectShown << row.destroyed;
    }
    buggy->GetVehicleFlags().Set(ClientVehicle::kForceFieldState19);
    EXPECT_FALSE(link.ObjectOf(*buggy->GetGameObject()).IsForceFieldUp());
}

}  // namespace cargohulltest
