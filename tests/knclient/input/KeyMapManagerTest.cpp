/*
 * Checks how KeyMapManager loads one key map per set from .lst files, merges default files into
 * the user's files, and answers key and action lookups. A test writes files into the fixture's
 * folder, loads them with InitializeAll, InitializeMerging or Reload, and then asks the manager or
 * a single KeyMap. Lookups go through the set list of the active player in order, so a player has
 * to be set first. Key state needs a further step: a press shows in IsActionActive after Update or
 * BeginFrame. The fixture's host records HUD texts and the editor flag, which show whether a merge
 * changed something.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "knclient/input/ConfigurationName.h"
#include "knclient/input/KeyMapTestSupport.h"
#include "support/UnreadableFile.h"

namespace {

class KeyMapManagerTest : public ::testing::Test {
protected:
    // Of the game actions only Forward has a translation here. Reports about other actions
    // therefore show the raw key, such as @GA_UseItem, and the expected texts below depend on
    // that.
    void SetUp() override {
        fixture_.host.strings = {{"@KeymapModified", "Key map %s changed:"},
                                 {"@KeyMapSoldier", "Soldier"},
                                 {"@AddedBoundAction", " +%s"},
                                 {"@AddedUnboundAction", " ~%s"},
                                 {"@RemovedAction", " -%s"},
                                 {"@GA_Forward", "Forward"}};
    }
    KeyMapManager& manager() { return fixture_.manager(); }

    KeyMapFixture fixture_;
    FakePlayer player_;
};

TEST_F(KeyMapManagerTest, AMoreSpecificSetTakesAnActionAwayFromAGeneralKey) {
    fixture_.WriteFile("user_global_keymap.lst", "km_addbinding \"K\" \"@GA_UseItem\"\n");
    fixture_.WriteFile("user_soldier_keymap.lst", "km_addbinding \"L\" \"@GA_UseItem\"\n");
    fixture_.WriteFile("user_vehicle_keymap.lst", "km_addbinding \"V\" \"@GA_VehicleHorn\"\n");
    // The return value covers the whole group of sets: one set without a file makes it false, yet
    // the sets that have files are loaded and usable.
    EXPECT_FALSE(manager().InitializeAll());  // the other sets have no files
    ASSERT_NE(manager().GetKeyMap(kKeyMapSoldier), nullptr);
    EXPECT_EQ(manager().GetKeyMap(kKeyMapAir), nullptr);

    int32_t action = -1;
    int32_t set = -1;
    // The output arguments are looked at only after a successful lookup; without a player there is
    // no set list to search.
    EXPECT_FALSE(manager().FindAction(37, action, set, -1));  // no player yet
    player_.sets = {kKeyMapSoldier, kKeyMapGeneral, kKeyMapGlobal};
    manager().SetPlayer(&player_);
    // K is bound to UseItem in the global set, but the soldier set comes earlier in the list and
    // binds UseItem to L. The earlier set owns the action, so the global key no longer triggers
    // it.
    EXPECT_FALSE(manager().FindAction(37, action, set, -1));  // K on foot
    ASSERT_TRUE(manager().FindAction(38, action, set, -1));   // L on foot
    EXPECT_EQ(action, 33);
    EXPECT_EQ(set, kKeyMapSoldier);
    player_.sets = {kKeyMapGround, kKeyMapVehicle, kKeyMapGeneral, kKeyMapGlobal};
    // The soldier set is not in this list. The vehicle set is, but it binds only the horn, so
    // nothing ahead of the global set claims UseItem and K works again.
    ASSERT_TRUE(manager().FindAction(37, action, set, -1));  // K in a vehicle
    EXPECT_EQ(action, 33);
    EXPECT_EQ(set, kKeyMapGlobal);

    manager().OnKeyDown(54);  // right shift
    // Right shift (54) is stored under the code of left shift (42), so queries and bindings have
    // one code to deal with. The release has to be mapped the same way, or the key would stay
    // down.
    EXPECT_TRUE(manager().IsKeyDown(42));
    EXPECT_FALSE(manager().IsKeyDown(54));
    manager().OnKeyUp(54);
    EXPECT_FALSE(manager().IsKeyDown(42));
}

TEST_F(KeyMapManagerTest, TheRecordFormAndTheCommandLookupAnswerLikeFindEventAction) {
    fixture_.WriteFile("user_global_keymap.lst",
                       "km_addbinding \"K\" \"@GA_UseItem\"\n"
                       "km_addbinding \"J\" \"@GA_UseQuickslot1\"\n"
                       "km_addbinding \"W\" \"@GA_Forward\"\n");
    (void)manager().InitializeAll();
    player_.sets = {kKeyMapGeneral, kKeyMapGlobal};
    manager().SetPlayer(&player_);

    KeyEventLookup lookup;
    lookup.code = 37;  // K
    ASSERT_TRUE(manager().FindEventAction(lookup));
    EXPECT_EQ(lookup.action, 33);
    EXPECT_EQ(lookup.setFound, kKeyMapGlobal);
    // Naming a set limits the search to it. K is bound in the global set, so asking the general
    // set finds nothing.
    lookup.set = kKeyMapGeneral;
    EXPECT_FALSE(manager().FindEventAction(lookup));

    int32_t action = -1;
    KeyEventLookup press;
    ASSERT_TRUE(manager().FindCommandForKey(36, press, action));  // J
    EXPECT_EQ(action, 39);
    action = -1;
    EXPECT_FALSE(manager().FindCommandForKey(37, press, action));  // an event, no command
    EXPECT_FALSE(manager().FindCommandForKey(17, press, action));  // W is a held action
    EXPECT_FALSE(manager().FindCommandForKey(38, press, action));  // L is unbound
    // The three refused lookups leave the output argument alone, so a caller's earlier value
    // survives a failure.
    EXPECT_EQ(action, -1);

    manager().PressKey(17);
    // A press alone does not activate an action; BeginFrame turns the key state into active
    // actions.
    manager().BeginFrame();
    EXPECT_TRUE(manager().IsActionActive(0));
    manager().ReleaseKey(17);
}

TEST_F(KeyMapManagerTest, StateActionsAnswerFromTheFirstSetThatBindsThem) {
    fixture_.WriteFile("user_keymap.lst", "km_addbinding \"W\" \"@GA_Forward\"\n");
    fixture_.WriteFile("user_overhead_keymap.lst", "km_addbinding \"UpArrow\" \"@GA_PanMapUp\"\n");
    (void)manager().InitializeAll();
    player_.sets = {kKeyMapSoldier, kKeyMapGeneral, kKeyMapGlobal};
    manager().SetPlayer(&player_);
    manager().OnKeyDown(17);
    manager().Update();
    EXPECT_TRUE(manager().IsActionActive(0));
    // Only the set list changes, with no new key event and no Update. Neither the overhead nor the
    // global set binds Forward, so the same held key stops answering at once.
    player_.sets = {kKeyMapOverhead, kKeyMapGlobal};  // overhead map open
    EXPECT_FALSE(manager().IsActionActive(0));
    manager().SetPlayer(nullptr);
    EXPECT_FALSE(manager().IsActionActive(0));
}

TEST_F(KeyMapManagerTest, TheDefaultSetsAnswerOnlyWhileNoAvatarIsThePlayer) {
    fixture_.WriteFile("user_keymap.lst", "km_addbinding \"W\" \"@GA_Forward\"\n");
    fixture_.WriteFile("user_overhead_keymap.lst", "km_addbinding \"W\" \"@GA_PanMapUp\"\n");
    (void)manager().InitializeAll();
    FakePlayer spectator;
    spectator.sets = {kKeyMapGeneral};
    manager().SetDefaultPlayer(&spectator);
    manager().OnKeyDown(17);
    manager().Update();
    // With no avatar set, the lookup falls back to the default player's list, where the general
    // set binds W to Forward.
    EXPECT_TRUE(manager().IsActionActive(0));
    int32_t action = -1;
    int32_t set = -1;
    EXPECT_TRUE(manager().FindAction(17, action, set, -1));
    EXPECT_EQ(set, kKeyMapGeneral);
    // An avatar's sets take over, and hold no forward on W.
    player_.sets = {kKeyMapOverhead};
    manager().SetPlayer(&player_);
    // W is pressed again after the switch, so the checks rest on a press made under the avatar's
    // sets and not on one left over from the spectator.
    manager().OnKeyDown(17);
    manager().Update();
    EXPECT_FALSE(manager().IsActionActive(0));
    // W means PanMapUp (25) in the overhead set, which shows that the avatar's list replaces the
    // default list and is not added to it.
    EXPECT_TRUE(manager().IsActionActive(25));
    // The avatar gone, the default sets answer again; without them nothing.
    manager().SetPlayer(nullptr);
    EXPECT_EQ(manager().ActivePlayer(), &spectator);
    manager().SetDefaultPlayer(nullptr);
    // PanMapUp was active a moment ago, so this shows that without either player earlier key state
    // gives no answer.
    EXPECT_FALSE(manager().IsActionActive(25));
    EXPECT_FALSE(manager().FindAction(17, action, set, -1));
}

TEST_F(KeyMapManagerTest, SavedFilesHoldExactlyTheBindingLinesWithCrLf) {
    KeyMap map;
    map.AddBinding(33, {18, 0});                 // E -> UseItem
    map.AddBinding(0, {17, 0});                  // W -> Forward
    map.AddBinding(8, {57, 0});                  // Space -> Jump
    map.AddBinding(71, {17, KeyChord::kShift});  // Shift+W -> Reload
    map.MarkUnbound(74);                         // Zoom
    ASSERT_TRUE(manager().SaveKeyMap("user_keymap.lst", map));
    // The lines are not in the order of insertion: Shift+W was added last but stands ahead of the
    // plain W. Unbound actions follow after the bindings.
    EXPECT_EQ(fixture_.ReadFile("user_keymap.lst"),
              "km_addbinding \"E\" \"@GA_UseItem\"\r\n"
              "km_addbinding \"Shift+W\" \"@GA_Reload\"\r\n"
              "km_addbinding \"W\" \"@GA_Forward\"\r\n"
              "km_addbinding \"Space\" \"@GA_Jump\"\r\n"
              "km_unbound \"@GA_Zoom\"\r\n");
    // And it reads back the same.
    (void)manager().InitializeAll();
    ASSERT_NE(manager().GetKeyMap(kKeyMapGeneral), nullptr);
    std::vector<std::pair<std::string, std::string>> before;
    std::vector<std::pair<std::string, std::string>> after;
    map.ListBindings(before);
    // Both lists come from ListBindings, so the round trip is compared by content and does not
    // depend on how the file is laid out.
    manager().GetKeyMap(kKeyMapGeneral)->ListBindings(after);
    EXPECT_EQ(after, before);
}

TEST_F(KeyMapManagerTest, AFailedSaveLeavesTheOldFileWhole) {
    fixture_.WriteFile("user_keymap.lst", "old\r\n");
    KeyMap map;
    map.AddBinding(0, {17, 0});
    // Starts as true so that the false expected below can only come from SaveKeyMap.
    bool saved = true;
    // Mode 0500 lets the folder be read but allows no new file in it. Root is not held back by
    // such permissions, so that case needs another way to fail.
    if (::geteuid() != 0) {
        ::chmod(fixture_.folder.Path().c_str(), 0500);
        saved = manager().SaveKeyMap("user_keymap.lst", map);
        ::chmod(fixture_.folder.Path().c_str(), 0700);
    } else {
        // Root writes into read-only folders; a file-size limit of one byte
        // makes the write itself fail instead.
        struct rlimit before {};
        ::getrlimit(RLIMIT_FSIZE, &before);
        struct rlimit tiny = before;
        // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
        // afterwards.
        tiny.rlim_cur = 1;
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write returns an error that SaveKeyMap can report.
        void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        saved = manager().SaveKeyMap("user_keymap.lst", map);
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_FALSE(saved);
    // The old text has to survive in full, so a save may not truncate the file before the new
    // content is completely written.
    EXPECT_EQ(fixture_.ReadFile("user_keymap.lst"), "old\r\n");
    // No temporary file is left behind.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(fixture_.folder.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(KeyMapManagerTest, FirstStartAddsEveryDefaultActionAndWritesTheUserFile) {
    const std::string defaults =
        "km_addbinding \"W\" \"@GA_Forward\"\nkm_addbinding \"E\" \"@GA_UseItem\"\n"
        "km_unbound \"@GA_Zoom\"\n";
    fixture_.WriteFile("default_soldier_keymap.lst", defaults);
    // With no user file yet, every action in the defaults counts as new: the map is filled from
    // them, saved as the user file and reported.
    EXPECT_FALSE(manager().InitializeMerging());  // other sets have no files
    const KeyMap* soldier = manager().GetKeyMap(kKeyMapSoldier);
    ASSERT_NE(soldier, nullptr);
    EXPECT_TRUE(soldier->IsEnabled());
    // The defaults were written with plain line feeds and come out with CR LF, so this is the
    // output of a save and not a copied file.
    EXPECT_EQ(fixture_.ReadFile("user_soldier_keymap.lst"),
              "km_addbinding \"E\" \"@GA_UseItem\"\r\nkm_addbinding \"W\" \"@GA_Forward\"\r\n"
              "km_unbound \"@GA_Zoom\"\r\n");
    ASSERT_EQ(fixture_.host.hudTexts.size(), 1u);
    // The sign tells what happened: + for added with a key, ~ for added without one. The actions
    // follow in number order, 0, 33 and 74.
    EXPECT_EQ(fixture_.host.hudTexts[0],
              "Key map Soldier changed: +Forward +@GA_UseItem ~@GA_Zoom");
    EXPECT_TRUE(fixture_.host.editorChanged);

    // The next start finds every action mentioned: no report, no rewrite.
    fixture_.host.hudTexts.clear();
    // Plain line feeds are used on purpose. A save would write CR LF, so finding the text
    // unchanged below proves that the file was not rewritten.
    fixture_.WriteFile("user_soldier_keymap.lst",
                       "km_addbinding \"Q\" \"@GA_Forward\"\nkm_addbinding \"R\" \"@GA_UseItem\"\n"
                       "km_unbound \"@GA_Zoom\"\n");
    (void)manager().InitializeMerging();
    EXPECT_TRUE(fixture_.host.hudTexts.empty());
    EXPECT_EQ(fixture_.ReadFile("user_soldier_keymap.lst"),
              "km_addbinding \"Q\" \"@GA_Forward\"\nkm_addbinding \"R\" \"@GA_UseItem\"\n"
              "km_unbound \"@GA_Zoom\"\n");
    int32_t action = -1;
    // Code 16 is Q, the user's own key for Forward. The merge compares which actions are
    // mentioned, so a different key is no change and the default W does not replace it.
    ASSERT_TRUE(manager().GetKeyMap(kKeyMapSoldier)->FindActionForChord({16, 0}, action));
    EXPECT_EQ(action, 0);
}

// Without the content pack no default file can be read: the start-up merge
// must neither empty the user's files nor drop his bindings for the run.
TEST_F(KeyMapManagerTest, AMergeWithoutReadableDefaultsLeavesEveryUserFileAsItWas) {
    const std::vector<std::string> names = {
        "user_global_keymap.lst",  "user_overhead_keymap.lst",    "user_keymap.lst",
        "user_soldier_keymap.lst", "user_soldier_max_keymap.lst", "user_vehicle_keymap.lst",
        "user_ground_keymap.lst",  "user_air_keymap.lst",         "user_bfm_keymap.lst"};
    for (const std::string& name : names) {
        fixture_.WriteFile(name, "km_addbinding \"W\" \"@GA_Forward\"\nkm_unbound \"@GA_Zoom\"\n");
    }
    // One set's default file is there but empty (a cut copy): no defaults either.
    fixture_.WriteFile("default_soldier_keymap.lst", "");
    // Unlike the merges above this returns true, because all the user files load; the lack of
    // usable defaults does not count as a failure.
    EXPECT_TRUE(manager().InitializeMerging());
    for (const std::string& name : names) {
        EXPECT_EQ(fixture_.ReadFile(name),
                  "km_addbinding \"W\" \"@GA_Forward\"\nkm_unbound \"@GA_Zoom\"\n")
            << name;
    }
    EXPECT_TRUE(fixture_.host.hudTexts.empty());
    EXPECT_FALSE(fixture_.host.editorChanged);
    // The files being intact is not enough: each map in memory must also hold the user's binding
    // and his unbound mark for this run.
    for (int32_t set = 0; set < kKeyMapSetCount; ++set) {
        const KeyMap* map = manager().GetKeyMap(set);
        ASSERT_NE(map, nullptr) << set;
        int32_t action = -1;
        EXPECT_TRUE(map->FindActionForChord({17, 0}, action)) << set;
        EXPECT_EQ(action, 0) << set;
        EXPECT_TRUE(map->IsUnbound(74)) << set;  // Zoom
    }
}

// A user file that is there but cannot be read is no first start: the
// defaults serve this run and the file is not written over.
TEST_F(KeyMapManagerTest, AnUnreadableUserFileIsNotWrittenOver) {
    fixture_.WriteFile("default_soldier_keymap.lst", "km_addbinding \"W\" \"@GA_Forward\"\n");
    fixture_.WriteFile("user_soldier_keymap.lst", "km_addbinding \"Q\" \"@GA_Forward\"\n");
    EXPECT_TRUE(RunWithUnreadableFile(fixture_.folder.Join("user_soldier_keymap.lst"), [this] {
        (void)manager().InitializeMerging();
        // The user file binds Forward to Q and the default file to W (17). Finding it on W shows
        // that the running map came from the defaults, and the empty HUD list shows that no first
        // start was reported.
        const KeyMap* soldier = manager().GetKeyMap(kKeyMapSoldier);
        int32_t action = -1;
        return soldier != nullptr && soldier->FindActionForChord({17, 0}, action) &&
               fixture_.host.hudTexts.empty();
    }));
    EXPECT_EQ(fixture_.ReadFile("user_soldier_keymap.lst"),
              "km_addbinding \"Q\" \"@GA_Forward\"\n");
}

TEST_F(KeyMapManagerTest, ANewDefaultActionWhoseKeyIsTakenComesInUnbound) {
    fixture_.WriteFile(
        "default_soldier_keymap.lst",
        "km_addbinding \"W\" \"@GA_Forward\"\nkm_addbinding \"E\" \"@GA_UseItem\"\n");
    fixture_.WriteFile("user_soldier_keymap.lst",
                       "km_addbinding \"E\" \"@GA_Forward\"\nkm_addbinding \"J\" \"@GA_Jump\"\n");
    (void)manager().InitializeMerging();
    const KeyMap* soldier = manager().GetKeyMap(kKeyMapSoldier);
    ASSERT_NE(soldier, nullptr);
    // The default key for UseItem is E, which the user has given to Forward. His binding stands,
    // and the new action is marked unbound instead of taking the key.
    EXPECT_TRUE(soldier->IsUnbound(33));
    EXPECT_FALSE(soldier->HasBinding(8));  // Jump is gone from the defaults
    ASSERT_EQ(fixture_.host.hudTexts.size(), 1u);
    // Forward is missing from the report because both files mention it, though on different keys.
    // A minus marks an action dropped for no longer being in the defaults.
    EXPECT_EQ(fixture_.host.hudTexts[0], "Key map Soldier changed: ~@GA_UseItem -@GA_Jump");
}

TEST_F(KeyMapManagerTest, AUserFileOfOnlyUnboundActionsKeepsThemUnboundAfterReload) {
    fixture_.WriteFile("default_soldier_keymap.lst",
                       "km_addbinding \"W\" \"@GA_Forward\"\nkm_addbinding \"J\" \"@GA_Jump\"\n");
    KeyMap unboundOnly;
    ASSERT_TRUE(unboundOnly.MarkUnbound(0));
    ASSERT_TRUE(unboundOnly.MarkUnbound(8));
    // Unbound marks count as content. If such a map passed for empty, Reload would take the
    // defaults and bind W and J again against the user's choice.
    ASSERT_FALSE(unboundOnly.IsEmpty());
    ASSERT_TRUE(manager().SaveKeyMap("user_soldier_keymap.lst", unboundOnly));
    ASSERT_EQ(fixture_.ReadFile("user_soldier_keymap.lst"),
              "km_unbound \"@GA_Forward\"\r\nkm_unbound \"@GA_Jump\"\r\n");

    (void)manager().Reload();
    const KeyMap* soldier = manager().GetKeyMap(kKeyMapSoldier);
    ASSERT_NE(soldier, nullptr);
    for (const int32_t action : {0, 8}) {
        EXPECT_TRUE(soldier->IsUnbound(action)) << action;
        EXPECT_FALSE(soldier->HasBinding(action)) << action;
    }
    // A map with nothing at all is still empty, and its defaults load.
    EXPECT_TRUE(KeyMap().IsEmpty());
}

TEST_F(KeyMapManagerTest, KeyMapCommandsOutliveTheFirstKeyMap) {
    {
        KeyMap first;
        fixture_.WriteFile("a.lst", "km_addbinding \"W\" \"@GA_Forward\"\n");
        manager().SetLoadTarget(&first);
        KeyMap::RunScript("a.lst");
        EXPECT_TRUE(first.HasBinding(0));
    }
    KeyMap second;
    // The first map is gone by now, so the target has to be replaced before the next script runs.
    // The script commands themselves must work on whichever target is set and not on the map that
    // existed when they were first used.
    manager().SetLoadTarget(&second);
    KeyMap::RunScript("a.lst");
    EXPECT_TRUE(second.HasBinding(0));
}

TEST_F(KeyMapManagerTest, OnlyValidConfigurationNamesNameUserFiles) {
    RecordedLog log;
    struct Case {
        const char* name;
        bool valid;
    };
    // The last two valid-looking names sit on either side of the length limit: 26 letters and 6
    // digits make 32 characters and pass, one digit more makes 33 and fails.
    for (const Case& c :
         {Case{"../x", false}, Case{"", false}, Case{"a b", false}, Case{"a/b", false},
          Case{"Player_1-x", true}, Case{"abcdefghijklmnopqrstuvwxyz012345", true},
          Case{"abcdefghijklmnopqrstuvwxyz0123456", false}}) {
        EXPECT_EQ(IsValidConfigurationName(c.name), c.valid) << c.name;
    }
    ASSERT_TRUE(manager().SetUserName("alice"));
    // A refused name leaves the earlier one in force, so the file name below still begins with
    // alice.
    EXPECT_FALSE(manager().SetUserName("../x"));
    std::string file;
    manager().GetUserFileName(kKeyMapGlobal, file);
    EXPECT_EQ(file, "alice_global_keymap.lst");
    // The single error belongs to the refused SetUserName. The plain validity checks above log
    // nothing, even for bad names.
    EXPECT_EQ(log.Errors().size(), 1u);
    // Set 12 does not exist. The result is then the general default name, without the user's name
    // in it.
    manager().GetUserFileName(12, file);
    EXPECT_EQ(file, "default_keymap.lst");
    EXPECT_EQ(KeyMapManager::GetDefaultFileName(8), "default_bfm_keymap.lst");
}

TEST_F(KeyMapManagerTest, SetWordsAreExact) {
    EXPECT_EQ(KeyMapSetFromName("max"), 4);
    EXPECT_EQ(KeyMapSetFromName("bfm"), 8);
    EXPECT_EQ(KeyMapSetFromName("hud"), 2);
    // The comparison is case-sensitive, and -1 means that no set has this name.
    EXPECT_EQ(KeyMapSetFromName("Global"), -1);
    std::string key;
    // The result is the string key and not the translated text, so the caller still has to look it
    // up. Set 9 is one past the last set and gives false.
    EXPECT_TRUE(KeyMapManager::GetSetDisplayName(3, key));
    EXPECT_EQ(key, "@KeyMapSoldier");
    EXPECT_FALSE(KeyMapManager::GetSetDisplayName(9, key));
}

}  // namespace
