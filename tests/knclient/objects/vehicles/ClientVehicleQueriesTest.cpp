// The vehicle's small answers: a pad it came from is let go once it has
// driven clear on its own, a deployed vehicle refuses to move, and a wreck
// shows no name tag.
#include <gtest/gtest.h>

#include <vector>

#include "ClientVehicleTestSupport.h"

namespace {

std::vector<gametest::ObjectRecord> PadRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"query_pad", {{"type", "vehicle_creation_pad"}}});
    records.push_back({"query_deployer",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"canvehiclebedeployed", "true"},
                        {"namevisiblebynamedisplaymanager", "true"},
                        {"deploy1_rotbonename", "Bip01_Spine"},
                        {"deploy1_rotmaxangle", "90 0 0"}}});
    return records;
}

class ClientVehicleQueriesTest : public vehicletest::ClientVehicleFixture {
protected:
    ClientVehicleQueriesTest() : ClientVehicleFixture(PadRecords()) {}
};

TEST_F(ClientVehicleQueriesTest, APadIsLetGoOnlyOnceTheVehicleDroveClearOnItsOwn) {
    GameObject* pad = Make("query_pad", 400, Vector3d(50, 50, 0));
    ASSERT_NE(pad, nullptr);
    ClientVehicle* buggy = MakeVehicle("buggy", 401, Vector3d(50, 50, 0));
    ASSERT_NE(buggy, nullptr);
    GameObject* shared = buggy->GetGameObject();
    ASSERT_TRUE(shared->SetParent(pad, 0));
    EXPECT_EQ(buggy->GetCreationPadGuid(), 400);
    buggy->UpdateCreationPadRelease();
    EXPECT_EQ(buggy->GetCreationPadGuid(), 400) << "still on the pad";

    (void)shared->SetParent(nullptr, 0);
    shared->SetPosition(Vector3d(50, 50, 0));
    buggy->UpdateCreationPadRelease();
    EXPECT_EQ(buggy->GetCreationPadGuid(), 400) << "off it but within its reach";

    shared->SetPosition(Vector3d(50 + pad->GetRadius() + 30.0f, 50, 0));
    buggy->GetStateBits().Set(ClientVehicle::kThrottleForced);
    buggy->UpdateCreationPadRelease();
    EXPECT_EQ(buggy->GetCreationPadGuid(), 400) << "the bay still drives it";
    buggy->GetStateBits().Clear(ClientVehicle::kThrottleForced);
    (void)buggy->Update(0.01f);
    EXPECT_EQ(buggy->GetCreationPadGuid(), 0) << "the frame lets the pad go";
}

TEST_F(ClientVehicleQueriesTest, ADeployedVehicleRefusesToMoveAndAWreckHasNoNameTag) {
    ClientVehicle* deployer = MakeVehicle("query_deployer", 402);
    ASSERT_NE(deployer, nullptr);
    EXPECT_TRUE(deployer->CheckDeployedMove());
    EXPECT_TRUE(host.centerMessages.empty());
    deployer->GetVehicle()->SetDeployState(3);
    EXPECT_FALSE(deployer->CheckDeployedMove());
    ASSERT_EQ(host.centerMessages.size(), 1u);
    EXPECT_EQ(host.centerMessages[0].rfind("@AMSDeployedCannotMove|", 0), 0u);

    deployer->GetGameObject()->SetHealth(500.0f);
    EXPECT_TRUE(deployer->IsNameVisible());
    deployer->GetGameObject()->SetHealth(0.0f);
    EXPECT_FALSE(deployer->IsNameVisible()) << "a wreck";
    ClientVehicle* buggy = MakeVehicle("buggy", 403);
    ASSERT_NE(buggy, nullptr);
    EXPECT_FALSE(buggy->IsNameVisible()) << "a type without a tag";
}

}  // namespace
