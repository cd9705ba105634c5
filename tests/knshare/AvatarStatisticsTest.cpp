/*
 * Covers a table of avatar statistics and the catalogue of experience events. A statistic is
 * addressed by category, id and column, and a read adds up two stored rows. Event records are
 * property maps, built by a helper or read from a database, which AddRecord either refuses or
 * turns into an event that can be looked up by name. The catalogue tests work on local managers,
 * and one of them also touches the process-wide instance and destroys it again.
 */
#include "knshare/AvatarStatistics.h"

#include <gtest/gtest.h>

#include "knshare/EventManager.h"

#include "core/files/Resource.h"
#include "core/text/CommandParser.h"
#include "support/TempFolder.h"

namespace {

TEST(AvatarStatisticsTest, ColumnsAddBothRows) {
    AvatarStatistics statistics;
    // One pair per column, holding the two values to be summed, so column 0 reads 5 + 2 = 7. The
    // entry itself is indexed the other way round, by row and then column.
    const uint32_t pairs[4][2] = {{5, 2}, {0, 0}, {1, 1}, {7, 0}};
    ASSERT_TRUE(statistics.SetEntry(3, 100, pairs));
    EXPECT_EQ(statistics.GetValue(3, 100, 0), 7u);
    EXPECT_EQ(statistics.GetValue(3, 100, 1), 0u);
    EXPECT_EQ(statistics.GetValue(3, 100, 2), 2u);
    EXPECT_EQ(statistics.GetValue(3, 100, 3), 7u);

    const uint32_t second[4][2] = {{1, 1}, {0, 0}, {0, 0}, {0, 0}};
    statistics.SetEntry(3, 200, second);
    // The total runs over all ids of the category: 7 from id 100 plus 1 + 1 from id 200 gives 9.
    EXPECT_EQ(statistics.GetCategoryTotal(3, 0), 9u);

    // Reads outside the table give 0 instead of failing, be it the category, the column or the id
    // that does not exist.
    EXPECT_EQ(statistics.GetValue(30, 100, 0), 0u);
    EXPECT_EQ(statistics.GetValue(3, 100, 4), 0u);
    EXPECT_EQ(statistics.GetValue(3, 101, 0), 0u);
    EXPECT_EQ(statistics.GetCategoryTotal(-1, 0), 0u);
    EXPECT_EQ(statistics.GetEntry(31, 1), nullptr);
    EXPECT_FALSE(statistics.SetEntry(30, 1, pairs));
    EXPECT_TRUE(statistics.GetCategory(30).empty());
    // Still two entries, ids 100 and 200: asking for the value of id 101 above did not create one.
    EXPECT_EQ(statistics.GetCategory(3).size(), 2u);

    statistics.Clear();
    EXPECT_EQ(statistics.GetValue(3, 100, 0), 0u);
    // Unlike GetValue, GetEntry creates what it does not find, so an id that was never set yields
    // an entry filled with zeros.
    AvatarStatistics::Entry* entry = statistics.GetEntry(0, 9);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->rows[1][3], 0u);
}

// Wraps each value in a list of one, the form a property map holds. If a property is named twice,
// the later value replaces the earlier one.
EventManager::PropertyMap Record(
    std::initializer_list<std::pair<const char*, const char*>> properties) {
    EventManager::PropertyMap map;
    for (const auto& property : properties) {
        map[InternName(property.first)] = {InternName(property.second)};
    }
    return map;
}

TEST(EventManagerTest, CataloguesCompleteActiveRecords) {
    EventManager manager;
    // Refused for want of xp_message. The refusal does not reserve the name, since the complete
    // record that follows is accepted under it.
    EXPECT_FALSE(manager.AddRecord(Record({{"xp_active", "TRUE"},
                                           {"xp_event", "evt_first_kill"},
                                           {"xp_checklist_description", "@FirstKill"}})));
    // The case of the active value does not matter, as "True" passes here and "true" elsewhere.
    EXPECT_TRUE(manager.AddRecord(Record({{"xp_active", "True"},
                                          {"xp_event", "evt_first_kill"},
                                          {"xp_checklist_description", "@FirstKill"},
                                          {"xp_message", "@FirstKillMsg"},
                                          {"xp_empire", "zu"}})));
    const EventManager::Event* event = manager.FindEvent(InternName("evt_first_kill"));
    ASSERT_NE(event, nullptr);
    // The empire text becomes a number: "zu" gives 2, "OL" gives 1 in the database test, and a
    // record without the property gives 3.
    EXPECT_EQ(event->empire, 2);
    EXPECT_EQ(event->message, InternName("@FirstKillMsg"));

    // The first record of a name wins.
    EXPECT_FALSE(manager.AddRecord(Record({{"xp_active", "true"},
                                           {"xp_event", "evt_first_kill"},
                                           {"xp_checklist_description", "@Other"},
                                           {"xp_message", "@Other"}})));
    EXPECT_EQ(manager.FindEvent(InternName("evt_first_kill"))->checklistDescription,
              InternName("@FirstKill"));

    // Complete in every other respect, so "yes" not counting as active is the sole reason for the
    // refusal.
    EXPECT_FALSE(manager.AddRecord(Record({{"xp_active", "yes"},
                                           {"xp_event", "evt_inactive"},
                                           {"xp_checklist_description", "@A"},
                                           {"xp_message", "@B"}})));
}

TEST(EventManagerTest, ExpansionZeroDropsTheRecord) {
    EventManager manager;
    // An expansion of 0 outweighs an otherwise complete and active record; the next one passes
    // with 2.
    EXPECT_FALSE(manager.AddRecord(Record({{"expansion", "0"},
                                           {"xp_active", "true"},
                                           {"xp_event", "evt_exp0"},
                                           {"xp_checklist_description", "@A"},
                                           {"xp_message", "@B"}})));
    EXPECT_TRUE(manager.AddRecord(Record({{"expansion", "2"},
                                          {"xp_active", "true"},
                                          {"xp_event", "evt_exp2"},
                                          {"xp_checklist_description", "@A"},
                                          {"xp_message", "@B"}})));
    EXPECT_EQ(manager.FindEvent(InternName("evt_exp2"))->empire, 3);
    EXPECT_EQ(manager.GetEvents().size(), 1u);
}

TEST(EventManagerTest, ValidEventNames) {
    EventManager manager;
    // The "xpe_" part may stand inside the name, not just at its start. This name and the next are
    // valid while the catalogue is still empty, whereas evt_known has to be added first.
    EXPECT_TRUE(manager.IsValidEvent(InternName("used_xpe_grenade")));
    EXPECT_TRUE(manager.IsValidEvent(InternName("opened_map")));
    EXPECT_FALSE(manager.IsValidEvent(InternName("evt_known")));
    manager.AddRecord(Record({{"xp_active", "true"},
                              {"xp_event", "evt_known"},
                              {"xp_checklist_description", "@A"},
                              {"xp_message", "@B"}}));
    EXPECT_TRUE(manager.IsValidEvent(InternName("evt_known")));

    // Separate from the local manager above. It is destroyed at the end so that later tests do not
    // inherit it.
    EventManager* instance = EventManager::Get();
    EXPECT_EQ(EventManager::Get(), instance);
    EventManager::DestroyInstance();
}

TEST(EventManagerTest, BuildReadsTheRecordsOfTheDatabase) {
    TempFolder root;
    // Three records with different fates: medic_event is complete, old_event is complete but has
    // expansion 0, and rifle has no event properties at all.
    root.Write("game_objects/game_objects_medic_event.lst",
               "add_resource medic_event\nadd_property medic_event xp_active true\n"
               "add_property medic_event xp_event evt_heal\n"
               "add_property medic_event xp_checklist_description @Heal\n"
               "add_property medic_event xp_message @HealMsg\n"
               "add_property medic_event xp_empire OL\n");
    root.Write("game_objects/game_objects_old_event.lst",
               "add_resource old_event\nadd_property old_event xp_active true\n"
               "add_property old_event xp_event evt_old\n"
               "add_property old_event xp_checklist_description @Old\n"
               "add_property old_event xp_message @OldMsg\n"
               "add_property old_event expansion 0\n");
    root.Write("game_objects/game_objects_rifle.lst",
               "add_resource rifle\nadd_property rifle maxhealth 100\n");
    const bool savedLoose = AsciiDatabaseReader::IsLooseText();
    AsciiDatabaseReader::SetLooseText(true);
    {
        CommandParser parser;
        Resource resource("game_objects", root.Path());
        // All three records load, so the selection checked below is made by Build and not by the
        // resource.
        ASSERT_EQ(resource.LoadAllRecords(), 3);
        EventManager manager;
        // Planted to show that Build starts from an empty catalogue: evt_stale has to vanish,
        // leaving evt_heal as the single event.
        manager.AddRecord(Record({{"xp_active", "true"},
                                  {"xp_event", "evt_stale"},
                                  {"xp_checklist_description", "@A"},
                                  {"xp_message", "@B"}}));
        manager.Build(&resource);
        ASSERT_EQ(manager.GetEvents().size(), 1u);
        const EventManager::Event* event = manager.FindEvent(InternName("evt_heal"));
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->empire, 1);
        // Without a resource Build still empties the catalogue and then has nothing to add.
        manager.Build(nullptr);
        EXPECT_TRUE(manager.GetEvents().empty());
    }
    AsciiDatabaseReader::SetLooseText(savedLoose);
}

}  // namespace
