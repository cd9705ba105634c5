// The pilot's keys as the running program reads them: the key maps are made,
// loaded from the sample content's key-map files and subscribed to player
// changes at the UI module's start-up, before the session makes its own
// object manager; the session then names the player's soldier, the soldier
// sits in the sample aircraft's pilot seat, and each frame the session's key
// pass hands the held keys to the aircraft.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../avatar/AvatarTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "packwriter/PackWriter.h"
#include "samplecontent/SampleContent.h"

namespace {

// Scan codes of the keys the sample binds, and the soldier's jump.
constexpr uint32_t kSpaceKey = 57;
constexpr uint32_t kXKey = 45;
constexpr uint32_t kWKey = 17;
constexpr int32_t kJumpAction = 8;

std::vector<gametest::ObjectRecord> PilotRecords() {
    gametest::ObjectRecord flyer{samplecontent::kFlightType, {}};
    for (const auto& [key, value] : samplecontent::FlyerRecordKeys()) {
        flyer.second.push_back({key, value});
    }
    return {flyer};
}

class PilotKeysTest : public avatartest::AvatarFixture {
protected:
    PilotKeysTest() : AvatarFixture({}, {}, PilotRecords()) {}

    void SetUp() override {
        game->SetClientObjects(&link);
        // The UI module's start-up: the key maps from the sample's files,
        // subscribed to player changes.
        KeyMapManager::DestroyInstance();
        PackWriter pack;
        for (samplecontent::SampleFile& file : samplecontent::BuildKeyMapFiles()) {
            pack.AddFile(file.name, std::move(file.bytes));
        }
        ASSERT_TRUE(pack.Write(content / "keymaps.pak"));
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("keymaps")));
        keys = &KeyMapManager::GetInstance();
        keys->SetWorkingFolder(content.Path());
        ASSERT_TRUE(keys->LoadStartupMaps());
        // No object manager exists yet at start-up: the subscription finds
        // none to listen on.
        GameObjectManager* const made = gGameObjectManager;
        gGameObjectManager = nullptr;
        keys->SubscribePlayerChanges();
        gGameObjectManager = made;
        // Then the session takes up its own object manager.
        GameObjectManager* const own = game->GetObjectManager();
        game->SetObjectManager(nullptr);
        game->SetObjectManager(own);
    }
    void TearDown() override {
        game->SetClientObjects(&clientObjects);
        KeyMapManager::DestroyInstance();
    }

    // The player's soldier as the session names him.
    ClientAvatar* MakePlayerSoldier(uint16_t guid) {
        ClientAvatar* avatar = MakeSoldier(guid);
        if (avatar != nullptr) {
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        }
        return avatar;
    }
    // One frame with the key held: the key maps' frame, then the session's
    // key pass; the key is let go after it.
    void Hold(uint32_t key) {
        keys->OnKeyDown(key);
        keys->Update();
        game->ProcessKeyMap(*keys);
        keys->OnKeyUp(key);
        keys->EndFrame();
    }

    ClientObjectLink link;
    KeyMapManager* keys = nullptr;
};

TEST_F(PilotKeysTest, InThePilotSeatSpaceClimbsAndXSinksTheSampleAircraft) {
    ClientAvatar* pilot = MakePlayerSoldier(600);
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(keys->GetPlayer(), pilot) << "the key maps search the player's own sets";
    GameObject* shared = Make(samplecontent::kFlightType, 601);
    ASSERT_NE(shared, nullptr);
    shared->SetActive(true);
    auto* aircraft = dynamic_cast<ClientFlightVehicle*>(Client(shared));
    ASSERT_NE(aircraft, nullptr);
    ASSERT_TRUE(pilot->GetGameObject()->SetParent(shared, 0));
    ASSERT_TRUE(aircraft->GetVehicle()->IsChildInDriverSeat(pilot->GetGameObject()));
    EXPECT_EQ(pilot->GetActiveKeyMapSets(),
              (std::vector<int32_t>{kKeyMapAir, kKeyMapVehicle, kKeyMapGeneral, kKeyMapGlobal}));

    const auto& flags = aircraft->GetVehicleFlags();
    Hold(kSpaceKey);
    EXPECT_TRUE(flags.Test(ClientFlightVehicle::kElevate)) << "space climbs";
    EXPECT_FALSE(flags.Test(ClientFlightVehicle::kLower));
    EXPECT_FALSE(keys->IsActionActive(kJumpAction));
    Hold(kXKey);
    EXPECT_FALSE(flags.Test(ClientFlightVehicle::kLower)) << "parked, nothing sinks it";
    // Aloft (the flight step lifts it off), X sinks it.
    aircraft->SetFlightStatus(ClientFlightVehicle::kFlying);
    Hold(kXKey);
    EXPECT_TRUE(flags.Test(ClientFlightVehicle::kLower)) << "X sinks";
    EXPECT_FALSE(flags.Test(ClientFlightVehicle::kElevate));
    Hold(kWKey);
    EXPECT_FALSE(flags.Test(ClientFlightVehicle::kElevate)) << "let go, the climb ends";
    EXPECT_FALSE(flags.Test(ClientFlightVehicle::kLower));
}

}  // namespace
