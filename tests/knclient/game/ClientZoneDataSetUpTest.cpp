// The session's set-up of the client zone data and the world session's
// zone messages reaching it.
#include <gtest/gtest.h>

#include <string>

#include "core/files/DataBaseManager.h"

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/SessionRegistryLinks.h"
#include "knclient/game/links/SessionZoneDataHost.h"
#include "knclient/game/links/SessionZoneMessages.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/session/ZoneDataMessageApplier.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "samplecontent/SampleContent.h"
#include "support/TempFolder.h"

namespace {

using gametest::GameFixture;

class ZoneChatHud : public gametest::RecordingHud {
public:
    void DisplayIncomingChat(const ChatMsg& message) override {
        chatTypes.push_back(message.mChatType);
    }
    std::vector<uint32_t> chatTypes;
};

class ClientZoneDataSetUpTest : public GameFixture {
protected:
    // The sample's zone maps: their contents files in the folder, read as
    // the content, and a map record for each (no links).
    void UseSampleZoneMaps(TempFolder& folder) {
        for (const samplecontent::SampleFile& file : samplecontent::BuildZoneMapContents()) {
            folder.Write(file.name, std::string(file.bytes.begin(), file.bytes.end()));
        }
        DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true;
        objects.Initialize();
        for (const std::string& map : samplecontent::ZoneMapNames()) {
            objects.AddRecord(map, {{"type", "map"}});
        }
    }
};

TEST_F(ClientZoneDataSetUpTest, WithoutZoneMapsTheSessionGoesOnAndAFailedLoadIsFatal) {
    // The fixture's records hold no zone's map: no zone data, no failure.
    EXPECT_EQ(logs.log->CountContaining("No zone maps in the content"), 1);
    EXPECT_EQ(ClientZoneDataManager::Instance(), nullptr);
    EXPECT_TRUE(game->Initialize());
    // With a zone's map record but not its contents the load fails once.
    objects.Initialize();
    objects.AddRecord("map01", {{"type", "map"}});
    EXPECT_FALSE(game->Initialize());
    EXPECT_EQ(
        logs.log->CountContaining("FATAL ERROR: Unable to initialize client zone data manager."),
        1);
    bool atErrorLevel = false;
    for (const auto& line : logs.log->lines) {
        if (line.text == "FATAL ERROR: Unable to initialize client zone data manager.") {
            atErrorLevel = line.level == 20000 && line.category == "ClientZoneDataManager" &&
                           line.source == "CreateSingleton";
        }
    }
    EXPECT_TRUE(atErrorLevel);
    EXPECT_EQ(ClientZoneDataManager::Instance(), nullptr);
}

TEST_F(ClientZoneDataSetUpTest, WithEveryZoneMapTheSessionMakesTheZoneDataOnceForItsLinks) {
    // The sample's zone maps: a record for each (no links), contents files
    // beside them.
    TempFolder folder;
    UseSampleZoneMaps(folder);
    ASSERT_TRUE(game->Initialize());
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(ZoneDataManager::Instance(), zones);
    EXPECT_EQ(zones->GetBuildingList().size(), 11u);
    EXPECT_EQ(logs.log->CountContaining("Zone data loaded: 29 zones, 11 buildings"), 1);
    // The world session's links take the manager the session made.
    game->StartWorldSession();
    ASSERT_NE(game->GetRegistryLinks(), nullptr);
    game->GetRegistryLinks()->GetZoneMessages().HandleMessage(ContinentalLockUpdateMessage(4, 1));
    EXPECT_EQ(zones->GetContinentLockEmpire(4), 1);
    EXPECT_EQ(ClientZoneDataManager::Instance(), zones);
    // The session's end takes the zone data with it.
    game.reset();
    EXPECT_EQ(ZoneDataManager::Instance(), nullptr);
    DataBaseManager::DestroyInstance();
}

TEST_F(ClientZoneDataSetUpTest, TheWorldSessionsZoneMessagesReachTheClientZoneData) {
    ZoneChatHud chat;
    game->SetHud(&chat);
    SessionZoneDataHost host(*game);
    ClientZoneDataManager zones(&host);
    ASSERT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
    ASSERT_EQ(ClientZoneDataManager::Instance(), &zones);
    game->StartWorldSession();
    ASSERT_NE(game->GetRegistryLinks(), nullptr);
    ZoneDataMessageApplier& messages = game->GetRegistryLinks()->GetZoneMessages();
    messages.HandleMessage(ContinentalLockUpdateMessage(1, 2));
    messages.HandleMessage(ContinentalLockUpdateMessage(1, 2));
    EXPECT_EQ(chat.chatTypes, std::vector<uint32_t>{227});
    EXPECT_EQ(zones.GetContinentLockEmpire(1), 2);
    game->SetHud(&hud);
    game.reset();  // the links go with the session, before the zone data
}

TEST_F(ClientZoneDataSetUpTest, TheProgramsZoneReceiverReachesTheSessionOnceItsWorldOpens) {
    // The receiver the program gives the world's message router: before the
    // world session opens a message changes nothing; after, a facility's
    // capture and a continent's lock reach the zone data.
    TempFolder folder;
    UseSampleZoneMaps(folder);
    ASSERT_TRUE(game->Initialize());
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    ASSERT_NE(zones, nullptr);
    ASSERT_FALSE(zones->GetBuildingList().empty());
    const ZoneBuildingInfo* building = zones->GetBuildingList().front();
    const uint32_t zone = building->GetZone();
    SessionZoneMessages receiver(*game);
    BuildingInfoUpdateMessage capture;
    capture.mZoneId = zone;
    capture.mBuildingGuid = building->GetGuid();
    capture.mEmpire = 2;
    receiver.HandleMessage(capture, false);
    receiver.HandleMessage(ContinentalLockUpdateMessage(zone, 1));
    EXPECT_NE(building->GetEmpire(), 2);
    EXPECT_NE(zones->GetContinentLockEmpire(zone), 1);
    EXPECT_EQ(receiver.GetCurrentZone(), 0u);
    game->StartWorldSession();
    receiver.HandleMessage(capture, false);
    receiver.HandleMessage(ContinentalLockUpdateMessage(zone, 1));
    EXPECT_EQ(building->GetEmpire(), 2);
    EXPECT_EQ(zones->GetContinentLockEmpire(zone), 1);
    game.reset();
    DataBaseManager::DestroyInstance();
}

}  // namespace
