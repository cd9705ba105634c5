// What a hit does to a client vehicle and where splash damage aims at it:
// a type's hit highlight flashed over its meshes (object action 20) with
// its damage effect flags, the box of the moving body or, deployed, of the
// fixed one (from bodies of our own phys_ text), and the driver's view key
// turning the view back to the front.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "packwriter/PackWriter.h"

namespace vehiclehitstest {

// The vehicle records name only the first model, and the deployed case must find the second. The
// two boxes differ in size on purpose: the splash test tells the bodies apart by the smallest x
// and the largest z, so equal extents there would let a wrong choice pass.
constexpr const char* kHitModels =
    "phys_model rig_body\n"
    "phys_box root 1000 6 4 2 0 0 1\n"
    "phys_cookie root\n"
    "phys_end_info\n"
    "phys_model rig_fixed\n"
    "phys_box root 1000 12 10 4 0 0 2\n"
    "phys_cookie root\n"
    "phys_end_info\n";

// Keeps the surface effects it is asked to start.
class FlashRecordingVehicle : public ClientVehicle {
public:
    using ClientVehicle::ClientVehicle;
    struct Flash {
        // An owned copy of the text, so the record does not depend on the caller's string after
        // the call.
        std::string material;
        uint32_t colour;
        float a, b, c;
        int32_t spare;
    };
    void StartSurfaceEffect(StringRef material, uint32_t colour, float a, float b, float c,
                            int32_t spare) override {
        flashes.push_back({material.c_str(), colour, a, b, c, spare});
        ClientVehicle::StartSurfaceEffect(material, colour, a, b, c, spare);
    }
    std::vector<Flash> flashes;
};

// Extends the fixture's own list, so its types, such as the buggy without a highlight, stay
// available beside the ones added here.
std::vector<gametest::ObjectRecord> HitRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"glowing", {{"type", "vehicle"}, {"hit_highlight_material", "hit_glow"}}});
    // Names the moving body only; no key here gives the fixed one, yet the splash test expects the
    // vehicle to report rig_fixed.
    records.push_back(
        {"rig", {{"type", "vehicle"}, {"physics", "rig_body"}, {"canvehiclebedeployed", "true"}}});
    // A driver's seat that works an independent turret, and one that works
    // a turret bound to the hull.
    const gametest::ObjectRecord::second_type gunDriver = {
        {"type", "vehicle"},
        {"meshsequence", "tank_mesh"},
        {"mountpoint1_name", "driver"},
        {"mountpoint1_isdriver", "true"},
        {"mountpoint1_weaponmountpointindexes", "1"},
        {"weaponpoint1_pitchbone", "Bip01_Spine"},
        {"weaponpoint1_yawbone", "Bip01_Head"}};
    records.push_back({"hull_gun", gunDriver});
    // A copy with one more key, so the two gun types differ in nothing but the turret's
    // independence, and any difference in the view test comes from that key.
    auto free = gunDriver;
    free.push_back({"weaponpoint1_isindependentturret", "true"});
    records.push_back({"free_gun", free});
    return records;
}

class ClientVehicleHitsTest : public vehicletest::ClientVehicleFixture {
protected:
    // Registers the recording class under the vehicle class id before a test body makes its first
    // vehicle. The hit test's cast to FlashRecordingVehicle relies on this.
    ClientVehicleHitsTest() : ClientVehicleFixture(HitRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::Vehicle),
            &ClientObjectRegistry::ConstructInPlace<FlashRecordingVehicle>);
    }
    // Called only by tests that need collision bodies; the others leave the factory null.
    void LoadBodies() {
        factory = OpenPhysicsModels(kHitModels);
        ASSERT_NE(factory, nullptr);
    }
    // Runs after a failed assertion too, so a loaded factory does not outlive its test. The null
    // check skips tests that loaded none.
    void TearDown() override {
        if (factory != nullptr) {
            PhysicsFactory_C::DestroyInstance();
        }
    }
    PhysicsFactory_C* factory = nullptr;
};

// The two rows differ by one flag: 12 is 8 + 4, and the buggy without a highlight material has
// just the 8.
TEST_F(ClientVehicleHitsTest, AHitFlashesTheTypesHighlightAndItsFlagsSayIt) {
    const struct {
        const char* type;
        uint32_t flags;
        size_t flashes;
    } rows[] = {{"glowing", 12u, 1u}, {"buggy", 8u, 0u}};
    uint16_t guid = 40;
    for (const auto& row : rows) {
        auto* vehicle = dynamic_cast<FlashRecordingVehicle*>(MakeVehicle(row.type, guid++));
        ASSERT_NE(vehicle, nullptr) << row.type;
        EXPECT_EQ(vehicle->GetDamageEffectFlags(), row.flags) << row.type;
        // The server's hit report.
        EXPECT_TRUE(vehicle->HandleAction(20));
        // Has to stop the test on a mismatch, since the first element is read below.
        ASSERT_EQ(vehicle->flashes.size(), row.flashes) << row.type;
        if (row.flashes != 0) {
            const auto& flash = vehicle->flashes[0];
            EXPECT_EQ(flash.material, "hit_glow");
            EXPECT_EQ(flash.colour, 0x80FFFFFFu);
            EXPECT_FLOAT_EQ(flash.a, 0.2f);
            EXPECT_FLOAT_EQ(flash.b, 0.2f);
            EXPECT_FLOAT_EQ(flash.c, 0.2f);
            EXPECT_EQ(flash.spare, 1);
        }
    }
}

TEST_F(ClientVehicleHitsTest, SplashAimsAtTheMovingBodyUntilTheVehicleStandsDeployed) {
    LoadBodies();
    ClientVehicle* rig = MakeVehicle("rig", 40);
    ASSERT_NE(rig, nullptr);
    Vector3d movingMin, movingMax, fixedMin, fixedMax;
    // The expected boxes are asked of the factory rather than written out, so the test checks
    // which body is chosen and not how a box is computed.
    ASSERT_GT(factory->GetRaytraceBoundForModel(InternName("rig_body"), movingMin, movingMax),
              0.0f);
    ASSERT_GT(factory->GetRaytraceBoundForModel(InternName("rig_fixed"), fixedMin, fixedMax), 0.0f);
    // Without a difference between the bodies the comparisons below would prove nothing.
    ASSERT_NE(movingMax.x, fixedMax.x);
    EXPECT_STREQ(rig->GetFixedPhysicsModelName().c_str(), "rig_fixed");
    for (int32_t state : {0, 1, 2, 3}) {
        rig->GetVehicle()->SetDeployState(state);
        Vector3d boxMin, boxMax;
        rig->GetCollisionBounds(boxMin, boxMax);
        // The switch lies between 1 and 2: states 0 and 1 give the moving body's box, 2 and 3 the
        // fixed one's.
        const bool fixed = state >= 2;
        EXPECT_EQ(boxMin.x, fixed ? fixedMin.x : movingMin.x) << state;
        EXPECT_EQ(boxMax.z, fixed ? fixedMax.z : movingMax.z) << state;
    }
    // A type without a body the factory knows has no box: an empty one at
    // its centre, whatever its radius.
    ClientVehicle* buggy = MakeVehicle("buggy", 41);
    ASSERT_NE(buggy, nullptr);
    // A radius above zero shows that the empty box below is not merely a zero radius passed on.
    ASSERT_GT(buggy->GetGameObject()->GetRadius(), 0.0f);
    // Starts away from zero, so the check fails if the call leaves its outputs untouched.
    Vector3d boxMin(1, 1, 1), boxMax(1, 1, 1);
    buggy->GetCollisionBounds(boxMin, boxMax);
    EXPECT_EQ(boxMin, Vector3d());
    EXPECT_EQ(boxMax, Vector3d());
}

TEST_F(ClientVehicleHitsTest, TheViewKeyTurnsTheDriversViewToTheHeadingOfAnIndependentTurret) {
    const struct {
        const char* type;
        // The yaw the view should turn to while the vehicle heads 3000: that heading for the
        // independent turret, 0 for the bound turret and for the buggy.
        int32_t yaw;
    } rows[] = {{"free_gun", 3000}, {"hull_gun", 0}, {"buggy", 0}};
    uint16_t guid = 40;
    for (const auto& row : rows) {
        ClientVehicle* vehicle = MakeVehicle(row.type, guid++);
        ASSERT_NE(vehicle, nullptr) << row.type;
        vehicle->GetGameObject()->SetOrientation(0, 0, 3000);
        Avatar* soldier = MakeSoldier(guid++);
        // Makes this row's soldier the local player before he takes seat 0, where the next check
        // confirms him as driver.
        game->SetPlayerObject(soldier, 0, 0);
        vehicle->GetVehicle()->AddChild(soldier, 0);
        ASSERT_EQ(vehicle->GetVehicle()->GetDriver(), soldier) << row.type;
        // Past the entering driver's hold on the controls.
        Advance(2500);
        auto* driver = dynamic_cast<ClientAvatar*>(Client(soldier));
        ASSERT_NE(driver, nullptr);
        // The key only starts a turn, so the checks read the turn's rate and target rather than a
        // finished view.
        vehicle->HandleControlAction(105);
        EXPECT_TRUE(driver->Body().IsViewTurning()) << row.type;
        EXPECT_EQ(driver->Body().GetViewTurnRate(), 5461) << row.type;
        EXPECT_EQ(driver->Body().GetViewTurnTarget(), (std::array<int32_t, 3>{0, 0, row.yaw}))
            << row.type;
    }
}

}  // namespace vehiclehitstest
