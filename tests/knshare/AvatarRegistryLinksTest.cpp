/*
 * Checks which uplinks a zone allows, and the links that let an avatar and the object manager
 * reach the event catalogue and the squads. The zone tests call free functions that read a
 * hand-filled game record, while the fixture tests install the links first and then act on
 * avatars, squads and a temporary database. Much of the state is process-wide (clock, event
 * catalogue, link slots, loose-text switch), so the order of setup and teardown matters. The last
 * test swaps its own objects into the slots.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/GameClock.h"
#include "core/Services.h"
#include "core/files/AsciiDatabaseReader.h"
#include "core/files/Resource.h"
#include "core/text/CommandParser.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/EventManager.h"
#include "knshare/social/AvatarRegistryLinks.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadManager.h"
#include "knshare/social/SquadPlatoon.h"
#include "knshare/zones/UplinkZoneRules.h"
#include "knshare/zones/ZoneTable.h"
#include "support/EmptyObjectManager.h"
#include "support/TempFolder.h"

namespace avatar_registry_links_test {

// A property manager whose game-wide record the test fills by hand.
class GameRecordManager : public testsupport::EmptyObjectManager {
public:
    // Hands out the member itself whatever name is asked for, so a change to gameFlags counts from
    // the next rule call on.
    GameProperties* LocateGameProperties(StringRef) override { return &game; }

    GameProperties game;
};

class TestSquadManager : public SquadManager {
public:
    ~TestSquadManager() override = default;
};

// The tests assert the class of zones 11 and 23 before relying on it; zone 1 stands for a zone
// that no flag restricts.
constexpr int32_t kContinent = 1;
constexpr int32_t kSanctuary = 11;
constexpr int32_t kCavern = 23;

TEST(UplinkZoneRulesTest, WithoutGamePropertiesEveryUplinkWorksEverywhere) {
    // The result rests on no manager being alive. One left over from another test would bring its
    // flags into play, so the test stops here in that case.
    ASSERT_EQ(PropertiesManager::Instance(), nullptr);
    for (int32_t kind = 0; kind <= 5; ++kind) {
        EXPECT_TRUE(IsUplinkAllowedInZone(kind, kCavern));
        EXPECT_TRUE(IsUplinkAllowedInZone(kind, kSanctuary));
    }
    EXPECT_TRUE(AnyUplinkAllowedInZone(kCavern));
}

TEST(UplinkZoneRulesTest, CavernsAndSanctuariesFollowTheirFlags) {
    ASSERT_TRUE(IsCavernZone(kCavern));
    ASSERT_TRUE(IsSanctuaryZone(kSanctuary));
    // The rules take no manager argument and find this one through the process-wide instance, so
    // it has to live until the last expectation.
    GameRecordManager manager;
    manager.game.gameFlags = 0;
    // Caverns: the four strike and sight kinds off, the recalls allowed.
    for (int32_t kind = 0; kind <= 3; ++kind) {
        EXPECT_FALSE(IsUplinkAllowedInZone(kind, kCavern)) << kind;
    }
    EXPECT_TRUE(IsUplinkAllowedInZone(4, kCavern));
    EXPECT_TRUE(IsUplinkAllowedInZone(5, kCavern));
    // The constant is a bit index, hence the shift. One bit frees kind 2 and leaves kind 3
    // refused, which shows that the kinds do not share a flag.
    manager.game.gameFlags = 1u << GameProperties::kUplinkEmpBlastCavernsEnabled;
    EXPECT_TRUE(IsUplinkAllowedInZone(2, kCavern));
    EXPECT_FALSE(IsUplinkAllowedInZone(3, kCavern));
    // Sanctuaries: only the recalls, each by its own flag.
    EXPECT_FALSE(IsUplinkAllowedInZone(0, kSanctuary));
    EXPECT_FALSE(IsUplinkAllowedInZone(4, kSanctuary));
    // The assignment replaces the whole word, so the cavern bit set above is gone too. Only kind 5
    // gains permission here.
    manager.game.gameFlags = 1u << GameProperties::kUplinkPlatoonRecallSanctuaryEnabled;
    EXPECT_FALSE(IsUplinkAllowedInZone(4, kSanctuary));
    EXPECT_TRUE(IsUplinkAllowedInZone(5, kSanctuary));
    // Anywhere else everything.
    for (int32_t kind = 0; kind <= 5; ++kind) {
        EXPECT_TRUE(IsUplinkAllowedInZone(kind, kContinent));
    }
    // One permitted kind is enough: kind 5 alone makes the sanctuary pass.
    EXPECT_TRUE(AnyUplinkAllowedInZone(kSanctuary));
    EXPECT_TRUE(AnyUplinkAllowedInZone(kCavern));  // the recalls
}

class AvatarRegistryLinksTest : public ::testing::Test {
protected:
    // The catalogue is emptied before the links go in, so events left by an earlier test cannot
    // make a name look known.
    AvatarRegistryLinksTest() {
        GameClock::Get()->wallSeconds = 1000;
        EventManager::Get()->Clear();
        InstallAvatarRegistryLinks();
    }
    // The links go first, so nothing is still linked to the catalogue when it is destroyed. The
    // next Get() then starts a new one.
    ~AvatarRegistryLinksTest() override {
        RemoveAvatarRegistryLinks();
        EventManager::DestroyInstance();
    }
};

TEST_F(AvatarRegistryLinksTest, FirstTimeEventsAreCheckedAgainstTheCatalogue) {
    EventManager::PropertyMap record;
    record[InternName("xp_event")] = {InternName("reached_base")};
    record[InternName("xp_checklist_description")] = {InternName("@reached")};
    record[InternName("xp_message")] = {InternName("@reached_msg")};
    record[InternName("xp_active")] = {InternName("true")};
    ASSERT_TRUE(EventManager::Get()->AddRecord(record));
    Avatar avatar(nullptr, 7);
    ASSERT_TRUE(avatar.PostCreate());
    // An unknown name is dropped without an error, so only the query afterwards shows the refusal.
    avatar.AddFirstTimeEvent(InternName("unheard_of"));
    EXPECT_FALSE(avatar.HasFirstTimeEvent(InternName("unheard_of")));
    // The catalogue also admits the "xpe_" and map event names.
    avatar.AddFirstTimeEvent(InternName("xpe_anything"));
    EXPECT_TRUE(avatar.HasFirstTimeEvent(InternName("xpe_anything")));
    avatar.AddFirstTimeEvent(InternName("reached_base"));
    EXPECT_TRUE(avatar.HasFirstTimeEvent(InternName("reached_base")));
}

TEST_F(AvatarRegistryLinksTest, SquadUplinksNeedARegisteredSquad) {
    Avatar avatar(nullptr, 8);
    ASSERT_TRUE(avatar.PostCreate());
    // The two fours are unrelated: this one is the squad's id, the one given to CanUseUplink is an
    // uplink kind.
    avatar.SetSquadId(4);
    avatar.SetSquadPosition(0);
    EXPECT_FALSE(avatar.CanUseUplink(4));  // no squad manager
    EXPECT_EQ(GetAvatarSquad(avatar), nullptr);
    TestSquadManager squads;
    // A manager alone is not enough; squad 4 has to be registered with it.
    EXPECT_FALSE(avatar.CanUseUplink(4));
    Squad* squad = new Squad();
    ASSERT_TRUE(squads.AddSquad(squad, 4));
    EXPECT_TRUE(avatar.CanUseUplink(4));
    EXPECT_EQ(GetAvatarSquad(avatar), squad);
    // Only the position changes, from 0 to 1, and the same uplink is refused although the squad is
    // still found.
    avatar.SetSquadPosition(1);
    EXPECT_FALSE(avatar.CanUseUplink(4));
}

TEST_F(AvatarRegistryLinksTest, InitialisingTheObjectManagerLoadsTheExperienceEvents) {
    TempFolder root;
    root.Write("game_objects/game_objects_medic_event.lst",
               "add_resource medic_event\nadd_property medic_event xp_active true\n"
               "add_property medic_event xp_event evt_heal\n"
               "add_property medic_event xp_checklist_description @Heal\n"
               "add_property medic_event xp_message @HealMsg\n");
    // The switch is static, so the old value is kept and put back once the objects of the inner
    // block are gone.
    const bool savedLoose = AsciiDatabaseReader::IsLooseText();
    AsciiDatabaseReader::SetLooseText(true);
    {
        CommandParser parser;
        PropertiesManager::SetGameObjectsDatabase(
            std::make_unique<Resource>(InternName("game_objects"), root.Path()));
        testsupport::EmptyObjectManager manager;
        // Setting the database does not fill the catalogue; this pins the load to Initialize().
        ASSERT_EQ(EventManager::Get()->FindEvent(InternName("evt_heal")), nullptr);
        ASSERT_TRUE(manager.Initialize());
        const EventManager::Event* event = EventManager::Get()->FindEvent(InternName("evt_heal"));
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->message, InternName("@HealMsg"));
        manager.Shutdown();
        // Without the links the catalogue is left as it is.
        RemoveAvatarRegistryLinks();
        // Clearing after the first load is what gives the empty result below its meaning, since
        // evt_heal would otherwise still be there. The fixture's destructor removes the links a
        // second time, so removal has to bear repeating.
        EventManager::Get()->Clear();
        ASSERT_TRUE(manager.Initialize());
        EXPECT_TRUE(EventManager::Get()->GetEvents().empty());
        manager.Shutdown();
    }
    AsciiDatabaseReader::SetLooseText(savedLoose);
}

// The links are services of the hub: installing fills whichever object is in
// the slots, so a test's own stands in for the process's.
TEST(AvatarRegistryLinksHubTest, InstallFillsTheObjectsInTheHubsSlots) {
    // Both objects are declared outside the block so that they outlive the scopes and their
    // addresses can still be compared at the end.
    Avatar::RegistryChecks checks;
    GameObjectManager::ExperienceEventLink link;
    {
        ScopedService<Avatar::RegistryChecks> checksScope(&checks);
        ScopedService<GameObjectManager::ExperienceEventLink> linkScope(&link);
        InstallAvatarRegistryLinks();
        EXPECT_NE(checks.knownEvent, nullptr);
        EXPECT_NE(checks.squad, nullptr);
        EXPECT_NE(link.load, nullptr);
        // Removal also works on whatever the slots hold, so it has to run before the scopes end.
        RemoveAvatarRegistryLinks();
        EXPECT_EQ(checks.knownEvent, nullptr);
        EXPECT_EQ(checks.squad, nullptr);
        EXPECT_EQ(link.load, nullptr);
    }
    EXPECT_NE(Services::Get<Avatar::RegistryChecks>(), &checks);
    EXPECT_NE(Services::Get<GameObjectManager::ExperienceEventLink>(), &link);
}

}  // namespace avatar_registry_links_test
