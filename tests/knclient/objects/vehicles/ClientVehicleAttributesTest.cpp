// The vehicle's attribute and action messages and the driver's ability key,
// with the requests read back from the session's traffic log.
#include <gtest/gtest.h>

#include <string>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {

using avatartest::UpstreamCapture;

std::vector<gametest::ObjectRecord> AbilityRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    for (const char* name : {"apc", "apc_zu", "ams"}) {
        records.push_back({name,
                           {{"type", "vehicle"},
                            {"vehicle_capacitor_special_cost", "50"},
                            {"vehicle_capacitor_max", "200"}}});
    }
    // A vehicle that cloaks by itself and one that cloaks with its driver.
    for (const char* name : {"cloak_tank", "cloak_rider"}) {
        gametest::ObjectRecord record{name,
                                      {{"type", "vehicle"},
                                       {"cloak_isactive", "true"},
                                       {"mountpoint1_name", "driver"},
                                       {"mountpoint1_isdriver", "true"}}};
        if (std::string(name) == "cloak_rider") {
            record.second.push_back({"cloak_useavatarcloaking", "true"});
        }
        records.push_back(record);
    }
    return records;
}

class ClientVehicleAttributesTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleAttributesTest() : MapObjectFixture(AbilityRecords()) {}
    void SetUp() override { game->SetHost(&upstream.host); }
    void TearDown() override { game->SetHost(&host); }
    size_t AbilityRequests() const {
        size_t count = 0;
        for (const std::string& line : upstream.Sent("GenericObjectActionMessage")) {
            count += line.find("55") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    ClientVehicle* MakeVehicle(const std::string& type, uint16_t guid) {
        GameObject* shared = Make(type, guid);
        EXPECT_NE(shared, nullptr) << type;
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        return dynamic_cast<ClientVehicle*>(Client(shared));
    }

    UpstreamCapture upstream{host};
};

TEST_F(ClientVehicleAttributesTest, AttributesSetPermissionsTheHealthBonusAndTheCharge) {
    ClientVehicle* buggy = MakeVehicle("buggy", 40);
    ASSERT_NE(buggy, nullptr);
    Vehicle* shared = buggy->GetVehicle();
    const struct {
        uint32_t id;
        int32_t value;
    } rows[] = {{10, 3}, {11, 0}, {12, 1}, {13, 2}, {80, 150}, {81, 1}, {113, 49}};
    for (const auto& row : rows) {
        EXPECT_TRUE(buggy->SetAttribute(row.id, row.value)) << row.id;
    }
    EXPECT_EQ(shared->GetPermission(Vehicle::kPermissionDriver), 3);
    EXPECT_EQ(shared->GetPermission(Vehicle::kPermissionGunner), 0);
    EXPECT_EQ(shared->GetPermission(Vehicle::kPermissionPassenger), 1);
    EXPECT_EQ(shared->GetPermission(Vehicle::kPermissionTrunk), 2);
    EXPECT_FLOAT_EQ(shared->GetMaxHealthBonus(), 1.5f);
    EXPECT_TRUE(buggy->GetStateBits().Test(37)) << "keeps its speed when the driver leaves";
    EXPECT_EQ(buggy->GetAbilityCharge(), 49);
    // The charge is the shared vehicle's capacitor; the buggy's type has none.
    EXPECT_FLOAT_EQ(shared->GetCapacitor(), 49.0f);
    EXPECT_FLOAT_EQ(shared->GetCapacitorMax(), 0.0f);
    // Other ids are the client object's: health.
    EXPECT_TRUE(buggy->SetAttribute(0, 321));
    EXPECT_FLOAT_EQ(buggy->GetGameObject()->GetHealth(), 321.0f);

    // The privileged flag; both answer even without a change.
    for (uint32_t code : {56u, 56u, 57u, 57u}) {
        EXPECT_TRUE(buggy->HandleAction(code)) << code;
        EXPECT_EQ(buggy->GetGameObject()->TestFlag(GameObject::kFlagPrivileged), code == 56u);
    }
}

TEST_F(ClientVehicleAttributesTest, TheAbilityGoesOutOnlyForAnApcWithCharge) {
    const struct {
        const char* type;
        int32_t charge;
        bool sent;
    } rows[] = {{"apc", 50, true},
                {"apc_zu", 50, true},
                {"apc", 49, false},  // the charge must exceed the cost minus 1
                {"ams", 100, false},
                {"buggy", 100, false}};
    uint16_t guid = 50;
    size_t expected = 0;
    for (const auto& row : rows) {
        ClientVehicle* vehicle = MakeVehicle(row.type, guid++);
        ASSERT_NE(vehicle, nullptr) << row.type;
        ASSERT_TRUE(vehicle->SetAttribute(113, row.charge));
        EXPECT_EQ(vehicle->UseVehicleAbility(), row.sent) << row.type << " " << row.charge;
        expected += row.sent ? 1 : 0;
        EXPECT_EQ(AbilityRequests(), expected) << ::testing::PrintToString(upstream.All());
    }
    // The driver's special key asks for it.  The charge is announced (code
    // 193) once per change, for the HUD's capacitor bar.
    ClientVehicle* apc = MakeVehicle("apc", guid++);
    ASSERT_NE(apc, nullptr);
    avatartest::CodeCounter announced(*apc->GetGameObject(), Vehicle_AuxValueChanged);
    ASSERT_TRUE(apc->SetAttribute(113, 60));
    ASSERT_TRUE(apc->SetAttribute(113, 60));
    EXPECT_EQ(announced.count, 1);
    EXPECT_FLOAT_EQ(apc->GetVehicle()->GetCapacitor() / apc->GetVehicle()->GetCapacitorMax(), 0.3f);
    apc->HandleControlAction(106);
    EXPECT_EQ(AbilityRequests(), expected + 1);
}

// The ability key's cloak: a vehicle that cloaks by itself toggles for its
// player driver; one that cloaks with its driver takes him along, but only
// in the cloaking suit.  Another client's driver toggles nothing.
TEST_F(ClientVehicleAttributesTest, TheAbilityKeyCloaksTheVehicleAndADriverWhoCloaksWithIt) {
    const struct {
        const char* type;
        bool playerDrives;
        int32_t suit;
        bool vehicleCloaks;
        bool driverCloaks;
    } rows[] = {
        {"cloak_tank", true, 0, true, false}, {"cloak_tank", false, 0, false, false},
        {"cloak_rider", true, 3, true, true}, {"cloak_rider", true, 0, false, false},
        {"buggy", true, 3, false, false},  // a type that cannot cloak
    };
    uint16_t guid = 80;
    for (const auto& row : rows) {
        ClientVehicle* vehicle = MakeVehicle(row.type, guid++);
        ASSERT_NE(vehicle, nullptr) << row.type;
        auto* driver = static_cast<Avatar*>(Make("avatar", guid++));
        ASSERT_NE(driver, nullptr);
        driver->SetActive(true);
        driver->SetExosuit(row.suit, 0);
        ASSERT_TRUE(driver->SetParent(vehicle->GetGameObject(), 0));
        vehicle->GetVehicle()->AddChild(driver, 0);
        ASSERT_EQ(vehicle->GetVehicle()->GetDriver(), driver);
        game->SetPlayerObject(row.playerDrives ? driver : nullptr, 0, 0);
        GameObject& shared = *vehicle->GetGameObject();

        (void)vehicle->UseVehicleAbility();
        EXPECT_EQ(shared.IsCloaked(), row.vehicleCloaks) << row.type << " suit " << row.suit;
        EXPECT_EQ(driver->IsCloaked(), row.driverCloaks) << row.type << " suit " << row.suit;
        // The key again takes the cloak off.
        (void)vehicle->UseVehicleAbility();
        EXPECT_FALSE(shared.IsCloaked()) << row.type;
        EXPECT_FALSE(driver->IsCloaked()) << row.type;
        game->SetPlayerObject(nullptr, 0, 0);
    }
}

}  // namespace
