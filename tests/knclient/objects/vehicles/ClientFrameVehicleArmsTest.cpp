// The pilot arms and disarms the frame's arm weapons by the weapon actions:
// the server hears each change, the last armed weapon stays armed.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientFrameVehicleTestSupport.h"
#include "knclient/game/KorvaneGame.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace frametest {
namespace {

class ClientFrameArmsTest : public ClientFrameVehicleTest {
protected:
    void SetUp() override {
        ClientFrameVehicleTest::SetUp();
        game->SetHost(&upstream.host);
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    void TearDown() override {
        game->SetHost(&host);
        ClientFrameVehicleTest::TearDown();
    }
    // A frame with a cannon on each arm mount, armed as told, and the
    // player in the pilot's seat unless on foot.
    ScriptedFrame* MakeArmed(uint16_t guid, const std::array<bool, 3>& armed, bool seated) {
        ScriptedFrame* frame = MakeDriven("armstrider", guid);
        auto* pilot = static_cast<Avatar*>(Make("avatar", static_cast<uint16_t>(guid + 1)));
        if (frame == nullptr || pilot == nullptr) {
            return nullptr;
        }
        pilot->SetActive(true);
        if (seated) {
            frame->GetVehicle()->AddChild(pilot, 0);
        }
        game->SetPlayerObject(pilot, 0, 0);
        weapons.clear();
        for (int32_t i = 0; i < 3; ++i) {
            auto* cannon =
                static_cast<Weapon*>(Make("cannon", static_cast<uint16_t>(guid + 2 + i)));
            EXPECT_NE(cannon, nullptr);
            if (cannon == nullptr) {
                return nullptr;
            }
            frame->GetVehicle()->AddChild(cannon, static_cast<uint32_t>(i + 1));
            EXPECT_EQ(frame->GetVehicle()->GetWeaponMountPoint(i + 1)->GetWeapon(), cannon);
            cannon->SetEnabled(armed[static_cast<size_t>(i)], false);
            weapons.push_back(cannon);
        }
        return frame;
    }
    std::array<bool, 3> Armed() const {
        return {weapons[0]->IsEnabled(), weapons[1]->IsEnabled(), weapons[2]->IsEnabled()};
    }
    // The weapon actions sent from the nth on, as "index armed|disarmed".
    std::vector<std::string> Sent(size_t from) const {
        const std::vector<std::string> lines = upstream.Sent("GenericObjectActionMessage");
        std::vector<std::string> out;
        for (size_t n = from; n < lines.size(); ++n) {
            const std::string& line = lines[n];
            for (size_t i = 0; i < weapons.size(); ++i) {
                if (line.find(std::to_string(weapons[i]->GetGuid())) == std::string::npos) {
                    continue;
                }
                const size_t code = line.find("actionCode");
                const std::string rest = code != std::string::npos ? line.substr(code) : line;
                out.push_back(std::to_string(i) + (rest.find("38") != std::string::npos ? " armed"
                                                   : rest.find("39") != std::string::npos
                                                       ? " disarmed"
                                                       : " ?"));
            }
        }
        return out;
    }

    avatartest::UpstreamCapture upstream{host};
    std::vector<Weapon*> weapons;
};

TEST_F(ClientFrameArmsTest, TheWeaponActionsArmAndDisarmKeepingTheLastArmed) {
    const struct {
        const char* what;
        std::array<bool, 3> before;
        int32_t action;
        bool seated;
        std::array<bool, 3> after;
        std::vector<std::string> sent;
        size_t refusals;
    } rows[] = {
        {"disarm one of two",
         {true, true, false},
         155,
         true,
         {false, true, false},
         {"0 disarmed"},
         0},
        {"the last armed", {true, false, false}, 155, true, {true, false, false}, {}, 1},
        {"arm the third", {true, false, false}, 157, true, {true, false, true}, {"2 armed"}, 0},
        {"no fourth mount", {true, false, false}, 158, true, {true, false, false}, {}, 0},
        {"the player on foot", {true, false, false}, 156, false, {true, false, false}, {}, 0},
        {"another action", {true, false, false}, 154, true, {true, false, false}, {}, 0},
    };
    uint16_t guid = 200;
    for (const auto& row : rows) {
        ScriptedFrame* frame = MakeArmed(guid, row.before, row.seated);
        guid = static_cast<uint16_t>(guid + 10);
        ASSERT_NE(frame, nullptr) << row.what;
        const size_t sentBefore = upstream.Sent("GenericObjectActionMessage").size();
        const size_t refusedBefore = CountChat("@CantDeactivateVehicleWeapon");
        frame->HandleControlAction(row.action);
        EXPECT_EQ(Armed(), row.after) << row.what;
        EXPECT_EQ(Sent(sentBefore), row.sent) << row.what;
        EXPECT_EQ(CountChat("@CantDeactivateVehicleWeapon") - refusedBefore, row.refusals)
            << row.what;
    }
}

}  // namespace
}  // namespace frametest
