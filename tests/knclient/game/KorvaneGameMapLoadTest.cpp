#include <algorithm>

#include "core/diagnostics/Log.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

class KorvaneGameMapLoadTest : public GameFixture {};

TEST_F(KorvaneGameMapLoadTest, LoadMapCommandRequestsTheDefaultZone) {
    Run("knc_loadmap testmap");
    const LoadMapRequest* request = game->GetLoadMapRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->mMapName, "testmap");
    EXPECT_EQ(request->mZoneCode, "No Zone Specified");
    EXPECT_EQ(request->mGuidFirst, 40000);
    EXPECT_EQ(request->mGuidCount, 10000);
    EXPECT_EQ(request->mPvp, 1);
    EXPECT_EQ(request->mServerChecksum, -1);
    ASSERT_NE(game->GetZoneGuidFactory(), nullptr);
    EXPECT_EQ(game->GetZoneGuidFactory()->GetFirst(), 40000);
    // The end is the first guid plus the count: 40000 + 10000 = 50000.
    EXPECT_EQ(game->GetZoneGuidFactory()->GetEnd(), 50000u);
    EXPECT_EQ(game->GetZone(), 0);
    EXPECT_EQ(host.delivery, std::vector<bool>{false});
}

TEST_F(KorvaneGameMapLoadTest, OfflineLoadRunsEveryStageAndEntersTheZone) {
    Run("knc_loadmap testmap");
    game->Update(0.01f);
    EXPECT_EQ(host.mutes, std::vector<bool>{true});
    // The first frame only mutes; the engine's map command waits for the second.
    EXPECT_TRUE(engine.maps.empty());
    game->Update(0.01f);
    EXPECT_EQ(engine.maps, std::vector<std::string>{"kne_map testmap"});
    EXPECT_EQ(game->GetMapName(), "testmap");
    game->Update(0.01f);
    // With host.mapLoaded still false, this frame changes nothing; the load moves on only once the
    // host reports the map.
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitMapLoaded));
    host.mapLoaded = true;
    game->Update(0.01f);
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitMapLoaded));
    // The command's request carries checksum -1, which ends accepted; the last test asks for 12345
    // and does not get this bit.
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitChecksumAccepted));
    const auto loaded = std::find_if(logs.log->lines.begin(), logs.log->lines.end(),
                                     [](const objtest::RecordingLog::Line& line) {
                                         return line.text == "Map 'testmap' loaded";
                                     });
    ASSERT_NE(loaded, logs.log->lines.end());
    EXPECT_EQ(loaded->level, LogLevel::Info);
    EXPECT_EQ(loaded->category, "KorvaneGame");
    EXPECT_EQ(loaded->source, "LoadMap");
    EXPECT_EQ(host.beginZoning, 1);
    // Still zero here, so the save checked further down belongs to zone entry and not to the map
    // becoming loaded.
    EXPECT_EQ(host.optionsSaved, 0);
    game->Update(0.01f);
    game->Update(0.01f);
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitZoneEntered));
    // Entering the zone saves the options window's configuration (and so
    // closes it), once.
    EXPECT_EQ(host.optionsSaved, 1);
    EXPECT_EQ(engine.fakeServer, std::vector<std::string>{"kne_fakeserver"});
    EXPECT_NE(std::find(host.chat.begin(), host.chat.end(), "@enter_pvp"), host.chat.end());
    EXPECT_EQ(game->GetLoadMapRequest(), nullptr);
}

TEST_F(KorvaneGameMapLoadTest, OnlineWithoutPlayerObjectWaitsInStage4) {
    game->Receiver().OnLoginConnectionOpened();
    host.worldConnected = true;
    host.mapLoaded = true;
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "z1", 100, 10, 0, -1));
    for (int frame = 0; frame < 6; ++frame) {
        game->Update(0.01f);
    }
    ASSERT_NE(game->GetLoadMapRequest(), nullptr);
    // Each waiting step goes back one stage, so the next one runs stage 4 again.
    EXPECT_EQ(game->GetLoadMapRequest()->mStage, 3);
    // Waiting runs the later stage repeatedly, but zoning has begun just once.
    EXPECT_EQ(host.beginZoning, 1);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitZoneEntered));
    // A plain crate will do: the wait ends on having a player object, whatever its type.
    GameObject* avatar = objects.Create("crate", 7);
    game->SetPlayerObject(avatar, 0, 0);
    game->Update(0.01f);
    game->Update(0.01f);
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitZoneEntered));
    // The fake server is started for an offline load only.
    EXPECT_TRUE(engine.fakeServer.empty());
}

TEST_F(KorvaneGameMapLoadTest, HostileMapNamesRunNoConsoleLineAndLoadNothing) {
    // The name ends up in a console line such as "kne_map testmap", so a newline in it could begin
    // a second command. The last entry is refused for its length of 34 characters.
    const char* names[] = {"a\"b",
                           "a/b",
                           "a\nkne_quit",
                           "..",
                           "",
                           "name with space",
                           "x123456789012345678901234567890123"};
    for (const char* name : names) {
        EXPECT_FALSE(game->MapLoad().RequestLoadMap(name, "", 1, 1, 0, -1)) << name;
    }
    Run("knc_loadmap \"evil;map\"");
    EXPECT_EQ(game->GetLoadMapRequest(), nullptr);
    // Three frames are enough to show that nothing runs, since an accepted request reaches the
    // engine on its second frame.
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    EXPECT_TRUE(engine.maps.empty());
}

TEST_F(KorvaneGameMapLoadTest, ChecksumMismatchLeavesBit12ClearAndWarnsAtZoneEntry) {
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, 12345));
    host.mapLoaded = true;
    for (int frame = 0; frame < 6; ++frame) {
        game->Update(0.01f);
    }
    // A mismatch does not stop the load: the zone's entry message still arrives in chat, next to
    // the checksum warning.
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitChecksumAccepted));
    EXPECT_NE(std::find(host.chat.begin(), host.chat.end(), "@InvalidDataChecksumMessage"),
              host.chat.end());
    EXPECT_NE(std::find(host.chat.begin(), host.chat.end(), "@enter_nopvp"), host.chat.end());
}
