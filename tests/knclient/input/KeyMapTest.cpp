/*
 * Checks a single KeyMap: how script lines change its bindings and unbound marks, and how key
 * presses become active actions. Run sends lines through a real file and KeyMap::RunScript, so
 * parsing, command handling and the map are tested together. Bindings add up over several Run
 * calls in one test, since the map is not cleared in between. For key state the order matters: key
 * events, then Update, then the questions, then EndFrame.
 */
#include <gtest/gtest.h>

#include "core/text/ArgList.h"
#include "knclient/input/KeyMap.h"
#include "knclient/input/KeyMapTestSupport.h"

namespace {

// Runs console lines into the map as a key-map file would.
class KeyMapTest : public ::testing::Test {
protected:
    // The load target has to be set before the script runs, because RunScript is static and the
    // commands find the map only through the manager.
    void Run(const std::string& lines) {
        fixture_.WriteFile("t.lst", lines);
        fixture_.manager().SetLoadTarget(&map_);
        KeyMap::RunScript("t.lst");
    }
    // Gives the action on a chord, or -1 if the chord is free. The chord text must parse; a typing
    // error in a test fails here with the chord named.
    int32_t Bound(const char* chord) {
        uint16_t code = 0;
        uint16_t modifiers = 0;
        EXPECT_TRUE(KeyMap::ParseChord(chord, code, modifiers)) << chord;
        int32_t action = -1;
        return map_.FindActionForChord({code, modifiers}, action) ? action : -1;
    }

    KeyMapFixture fixture_;
    KeyMap map_;
};

TEST_F(KeyMapTest, AddingAChordOfAnotherActionMovesIt) {
    // Action names work with or without the @GA_ prefix. Space goes first to Crouch (10) and then
    // to Jump (8), and a chord belongs to one action at a time.
    Run("km_unbound \"@GA_Jump\"\nkm_addbinding \"Space\" \"@GA_Crouch\"\n"
        "km_addbinding \"Space\" \"Jump\"\n");
    EXPECT_EQ(Bound("Space"), 8);
    EXPECT_FALSE(map_.HasBinding(10));
    EXPECT_FALSE(map_.IsUnbound(10));  // losing the chord does not mark it
    EXPECT_FALSE(map_.IsUnbound(8));   // binding took it off the list
}

TEST_F(KeyMapTest, RemovingTheLastChordMarksTheActionUnbound) {
    Run("km_addbinding \"W\" \"Forward\"\nkm_addbinding \"UpArrow\" \"Forward\"\n"
        "km_removebinding \"W\"\n");
    EXPECT_FALSE(map_.IsUnbound(0));
    Run("km_removebinding \"UpArrow\"\n");
    EXPECT_TRUE(map_.IsUnbound(0));
    // Unbound for an action with a binding keeps the binding.
    Run("km_addbinding \"E\" \"UseItem\"\nkm_unbound \"UseItem\"\n");
    EXPECT_EQ(Bound("E"), 33);
    // The mark and the binding can exist side by side, so IsUnbound does not by itself mean that
    // an action has no key.
    EXPECT_TRUE(map_.IsUnbound(33));
}

TEST_F(KeyMapTest, SpacesAreRemovedFromAddLinesButNotFromRemoveLines) {
    RecordedLog log;
    // The add line becomes LeftShift and Walk/Run (action 6). The remove line keeps its space,
    // matches no key name, and so leaves the binding in place.
    Run("km_addbinding \"Left Shift\" \"Walk / Run\"\nkm_removebinding \"Left Shift\"\n");
    EXPECT_EQ(Bound("LeftShift"), 6);
    EXPECT_TRUE(map_.HasBinding(6));
}

TEST_F(KeyMapTest, AMalformedLineIsSkippedAndLoggedWithTheFileAndTheOthersLoad) {
    RecordedLog log;
    Run("km_addbinding \"Shift+\" \"@GA_Jump\"\nkm_addbinding \"W\" \"@GA_Forward\"\n"
        "km_addbinding \"Q\" \"@GA_NoSuchThing\"\nsome_other_command 1\n");
    EXPECT_EQ(Bound("W"), 0);
    EXPECT_EQ(Bound("Q"), -1);
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "KeyMap|CommandCallback|km_addbinding: Invalid key name 'Shift+'");
    // The command reports what is wrong, and RunScript then adds the file name and the line, so a
    // bad entry can be found among many files.
    EXPECT_EQ(
        errors[1],
        "KeyMap|RunScript|Skipped a line of t.lst: \"km_addbinding\" \"Shift+\" \"@GA_Jump\"");
    EXPECT_EQ(errors[2],
              "KeyMap|CommandCallback|km_addbinding: Invalid game action '@GA_NoSuchThing'");
}

TEST_F(KeyMapTest, KeyStateTurnsIntoStateActionsOncePerFrame) {
    Run("km_addbinding \"W\" \"Forward\"\nkm_addbinding \"Shift+W\" \"Reload\"\n"
        "km_addbinding \"Shift+S\" \"Backward\"\nkm_addbinding \"LeftShift\" \"Walk/Run\"\n");
    // Pressed and released between frames: still active at the next update.
    map_.OnKeyDown(17);
    map_.OnKeyUp(17);
    map_.Update();
    EXPECT_TRUE(map_.IsActionActive(0));
    EXPECT_FALSE(map_.WasActionActive(0));
    // EndFrame makes the current state the previous one. That is why WasActionActive turns true
    // only after the next Update.
    map_.EndFrame();
    map_.Update();
    EXPECT_FALSE(map_.IsActionActive(0));
    EXPECT_TRUE(map_.WasActionActive(0));

    // Shift held with W: the event binding Shift+W takes the key.
    map_.modifiers = KeyChord::kShift;
    map_.OnKeyDown(54);  // right shift counts as left
    map_.OnKeyDown(17);
    map_.Update();
    EXPECT_FALSE(map_.IsActionActive(0));
    EXPECT_TRUE(map_.IsActionActive(6));
    int32_t action = -1;
    // Code 17 with Shift finds Reload (71), while the plain W binding for Forward stays silent.
    // Without this preference one press would trigger both.
    ASSERT_TRUE(map_.FindEventAction(17, action, true));
    EXPECT_EQ(action, 71);
    map_.EndFrame();

    // Only Shift+S bound and shift not held: S alone activates it.
    map_.ResetState();
    map_.OnKeyDown(31);
    map_.Update();
    EXPECT_TRUE(map_.IsActionActive(1));
    map_.OnKeyDown(400);  // out of range: ignored
}

TEST_F(KeyMapTest, TheUiTakesTheArrowKeysWhileItsFlagIsSet) {
    Run("km_addbinding \"UpArrow\" \"Forward\"\n");
    fixture_.host.flags = KeyMapHost::kFlagArrowKeysTaken;
    map_.OnKeyDown(200);
    // The key is down and bound, but the host's flag keeps it from becoming an action.
    map_.Update();
    EXPECT_FALSE(map_.IsActionActive(0));
}

TEST_F(KeyMapTest, MentionedActionsAndComparison) {
    Run("km_addbinding \"E\" \"UseItem\"\nkm_addbinding \"W\" \"Forward\"\nkm_unbound \"Zoom\"\n");
    std::vector<int32_t> mentioned;
    EXPECT_EQ(map_.ListMentionedActions(mentioned), 3);
    // Both bound and unbound actions count as mentioned, and they come in number order, not in the
    // order of the lines.
    EXPECT_EQ(mentioned, (std::vector<int32_t>{0, 33, 74}));
    KeyMap other;
    other.AddBinding(0, {17, 0});
    other.AddBinding(8, {57, 0});
    std::vector<int32_t> added;
    std::vector<int32_t> removed;
    // The map mentions 0, 33 and 74, the other 0 and 8. That leaves 33 and 74 as added and 8 as
    // removed; false means that the two differ.
    EXPECT_FALSE(map_.CompareActions(&other, added, removed));
    EXPECT_EQ(added, (std::vector<int32_t>{33, 74}));
    EXPECT_EQ(removed, std::vector<int32_t>{8});
    EXPECT_TRUE(map_.CompareActions(nullptr, added, removed));
    std::vector<std::u16string> keys;
    // This adds a second chord for Forward beside the plain W, so both must be listed, with Shift
    // named ahead of Alt.
    map_.AddBinding(0, {17, KeyChord::kShift | KeyChord::kAlt});
    ASSERT_TRUE(map_.GetKeysForAction(0, keys, false));
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"W", u"Shift+Alt+W"}));
}

}  // namespace
