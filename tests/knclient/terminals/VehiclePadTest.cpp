// The offline purchase onto a real creation pad of the session's own
// manager: a pad that is not clear makes nothing, a clear one takes the new
// vehicle as its child.
#include <gtest/gtest.h>

#include "../objects/MapObjectTestSupport.h"
#include "knclient/objects/buildings/ClientVehicleCreationPad.h"
#include "knclient/terminals/VehicleTerminalUI.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {

class VehiclePadTest : public mapobjtest::MapObjectFixture {
protected:
    VehiclePadTest()
        : MapObjectFixture({gametest::AvatarRecord(),
                            {"pad", {{"type", "vehicle_creation_pad"}}},
                            {"motor_pool", {{"type", "vehicle_terminal"}}},
                            {"buggy", {{"type", "vehicle"}}}}) {}
};

TEST_F(VehiclePadTest, ABlockedPadMakesNothingAndAClearOneTakesTheVehicle) {
    GameObject* pad = Make("pad", 90, Vector3d(50, 50, 0));
    GameObject* terminal = Make("motor_pool", 91);
    auto* avatar = dynamic_cast<Avatar*>(Make("avatar", 92));
    GameObject* delivered = Make("buggy", 93, Vector3d(-50, -50, 0));
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(terminal, nullptr);
    ASSERT_NE(avatar, nullptr);
    auto* padClient = dynamic_cast<ClientVehicleCreationPad*>(Client(pad));
    ASSERT_NE(padClient, nullptr);
    terminal->SetLinkedObject(pad);
    // A vehicle still being delivered keeps the pad busy.
    padClient->SetWatchedVehicle(delivered);
    EXPECT_EQ(VehicleTerminalUI::MakeVehicleOnPad(*game, *avatar, *terminal, "buggy"), nullptr);
    EXPECT_EQ(avatar->GetControlledVehicle(), nullptr);
    EXPECT_EQ(pad->GetChildCount(), 0u);
    padClient->SetWatchedVehicle(nullptr);
    GameObject* made = VehicleTerminalUI::MakeVehicleOnPad(*game, *avatar, *terminal, "buggy");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), pad);
    EXPECT_EQ(avatar->GetControlledVehicle(), made);
}

}  // namespace
