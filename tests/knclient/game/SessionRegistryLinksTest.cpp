#include "core/Services.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/SessionRegistryLinks.h"
#include "knshare/EventManager.h"
#include "knshare/ZoneDataManager.h"

using gametest::GameFixture;

class SessionRegistryLinksTest : public GameFixture {
protected:
    ZoneDataManager zones;
    ScopedService<ZoneDataManager> scopedZones{&zones};
};

TEST_F(SessionRegistryLinksTest, WorldSessionInstallsLookupsAndDestructionClearsThem) {
    KorvaneGameInterface& receiver = *game;
    receiver.OnWorldConnectionOpened();
    ASSERT_NE(game->GetRegistryLinks(), nullptr);
    EXPECT_NE(SquadLookup::Get(), nullptr);
    EXPECT_NE(BuildingZoneData::Get(), nullptr);
    game.reset();
    EXPECT_EQ(SquadLookup::Get(), nullptr);
    EXPECT_EQ(BuildingZoneData::Get(), nullptr);
    EXPECT_TRUE(EventManager::Instance()->GetEvents().empty());
}

TEST_F(SessionRegistryLinksTest, WithoutASquadManagerNoSquadIsKnown) {
    game->StartWorldSession();
    ASSERT_NE(SquadLookup::Get(), nullptr);
    EXPECT_FALSE(SquadLookup::Get()->HasSquad(5));
    EXPECT_FALSE(SquadManagerLookup::IsKnown(5, true));
    EXPECT_FALSE(SquadLookup::Get()->IsSquadLeaderName(5, u"lead"));
}
