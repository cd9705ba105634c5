/*
 * Runs a game through the start of a world session and reads back the static lookups and services
 * that the rest of the client asks. The fixture supplies a zone table beside the base fixture's
 * game, and each test then opens the session, through the receiver or directly. Destroying the
 * game is part of what is tested, since the lookups are reached without it and must be empty
 * afterwards.
 */
#include "core/Services.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/SessionRegistryLinks.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knshare/EventManager.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadManager.h"
#include "knshare/zones/ZoneDataManager.h"

using gametest::GameFixture;

class SessionRegistryLinksTest : public GameFixture {
protected:
    ZoneDataManager zones;
    // Declared after the table it points to, so it is destroyed first.
    ScopedService<ZoneDataManager> scopedZones{&zones};
};

TEST_F(SessionRegistryLinksTest, WorldSessionInstallsLookupsAndDestructionClearsThem) {
    KorvaneGameInterface& receiver = game->Receiver();
    receiver.OnWorldConnectionOpened();
    ASSERT_NE(game->GetRegistryLinks(), nullptr);
    EXPECT_NE(SquadLookup::Get(), nullptr);
    EXPECT_NE(BuildingZoneData::Get(), nullptr);
    game.reset();
    EXPECT_EQ(SquadLookup::Get(), nullptr);
    EXPECT_EQ(BuildingZoneData::Get(), nullptr);
    EXPECT_TRUE(EventManager::Get()->GetEvents().empty());
}

// The lookup is installed even with no squad manager, so callers get a plain no for squad 5 and
// not a null lookup.
TEST_F(SessionRegistryLinksTest, WithoutASquadManagerNoSquadIsKnown) {
    game->StartWorldSession();
    ASSERT_NE(SquadLookup::Get(), nullptr);
    EXPECT_FALSE(SquadLookup::Get()->HasSquad(5));
    EXPECT_FALSE(SquadManagerLookup::IsKnown(5, true));
    EXPECT_FALSE(SquadLookup::Get()->IsSquadLeaderName(5, u"lead"));
}

TEST_F(SessionRegistryLinksTest, SessionStartLoadsTheExperienceEventsAndOneSquadRule) {
    objects.Initialize();
    // The record must exist before the session starts, because the start is what loads events from
    // it.
    objects.AddRecords({{"medic_event",
                         {{"xp_active", "true"},
                          {"xp_event", "evt_heal"},
                          {"xp_checklist_description", "@Heal"},
                          {"xp_message", "@HealMsg"}}}});
    struct Squads : SquadManager {
    } squads;
    auto* squad = new Squad();
    ASSERT_TRUE(squads.AddSquad(squad, 4));
    game->StartWorldSession();
    EXPECT_NE(EventManager::Get()->FindEvent(InternName("evt_heal")), nullptr);
    // The session's lookup and the avatar's check give one answer.
    const Avatar::RegistryChecks* checks = Services::Get<Avatar::RegistryChecks>();
    ASSERT_NE(checks, nullptr);
    ASSERT_NE(checks->squad, nullptr);
    // Id 4 was added and 5 was not. The loop proves only that both answers agree, so the check
    // after it pins 4 to true.
    for (int32_t id : {4, 5}) {
        EXPECT_EQ(SquadLookup::Get()->HasSquad(id), checks->squad(id, false)) << id;
    }
    EXPECT_TRUE(checks->squad(4, false));
    // The manager is a local of this test, while the game belongs to the fixture and would
    // otherwise outlive it.
    game.reset();
}
