#include "knclient/ui/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../input/KeyMapTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "knclient/input/KeyMap.h"
#include "knclient/input/KeyMapManager.h"
#include "samplecontent/SampleContent.h"
#include "support/AssetTestFolder.h"

namespace {

class StringTableTest : public ::testing::Test {
protected:
    // Files are written first; the database lists the folder as it finds it.
    void Open() { DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true; }
    void TearDown() override {
        StringTable::DestroyInstance();
        DataBaseManager::DestroyInstance();
    }
    void Parse(const std::string& text) {
        table.ParseBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
            false);
    }

    AssetTestFolder folder;
    StringTable table;
};

std::vector<uint8_t> Utf16(std::u16string_view text, bool mark) {
    std::vector<uint8_t> bytes;
    if (mark) {
        bytes = {0xFF, 0xFE};
    }
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

TEST_F(StringTableTest, LinesGiveKeysAndTextsAsTheSyntaxSays) {
    Parse(
        "@Hi = there\n"
        "  # @Comment = not read\n"
        "\r\n"
        "no equals sign\n"
        "@Two words = only the first\n"
        "@Eq=a=b\r"
        "@Esc=line\\nnext\\ttab\\\\ \\q\n"
        "@Trail=ends\\\n"
        "=empty key\n"
        "@High=caf\xe9\n");
    EXPECT_EQ(std::u16string(table.Lookup("@hi")), u" there");
    EXPECT_EQ(std::u16string(table.Lookup("@HI")), u" there");
    EXPECT_FALSE(table.HasString("@Comment"));
    EXPECT_EQ(std::u16string(table.FindString("@Two")), u" only the first");
    EXPECT_EQ(std::u16string(table.FindString("@Eq")), u"a=b");
    EXPECT_EQ(std::u16string(table.FindString("@Esc")), u"line\nnext\ttab\\ q");
    EXPECT_EQ(std::u16string(table.FindString("@Trail")), u"ends");
    EXPECT_EQ(std::u16string(table.FindString("")), u"empty key");
    EXPECT_EQ(std::u16string(table.FindString("@High")), u"caf\u00e9");
    EXPECT_EQ(table.GetEntryCount(), 7u);
}

TEST_F(StringTableTest, UnknownAndNullKeysNeverFail) {
    Parse("@Known=k\n");
    EXPECT_EQ(std::u16string(table.Lookup("@Nope")), u"Nope ");
    EXPECT_EQ(std::u16string(table.Lookup("plain text")), u"plain text");
    EXPECT_EQ(std::u16string(table.Lookup(static_cast<const char*>(nullptr))),
              u"(Invalid String (null))");
    EXPECT_FALSE(table.HasString(nullptr));
    EXPECT_EQ(table.FindString("@Nope"), nullptr);
    EXPECT_EQ(table.FindStringW(u"@Known\u0100"), nullptr);
    EXPECT_NE(table.FindStringW(u"@KNOWN"), nullptr);
    // An unknown key's doubled percent sign stays doubled.
    EXPECT_EQ(std::u16string(table.Lookup("100%%")), u"100%%");
    // Results are cut to the buffer.
    const std::string huge(6000, 'x');
    EXPECT_EQ(std::u16string(table.Lookup(huge)).size(), StringTable::kBufferSize - 1);
}

TEST_F(StringTableTest, OfKeysEqualApartFromCaseTheFirstInFileOrderWins) {
    Parse("@b=1\n@Same=first\n@a=2\n@SAME=second\n@same=third\n");
    EXPECT_EQ(std::u16string(table.Lookup("@same")), u"first");
    Parse("@Same=later load\n");
    EXPECT_EQ(std::u16string(table.Lookup("@same")), u"first");
}

TEST_F(StringTableTest, AddedEntriesOfAnotherTableOutliveItAndComeAfterTheOwn) {
    Parse("@Own=own text\n@Same=own\n");
    {
        StringTable other;
        const std::string text = "@Same=other\n@Copied=line\\none\n@b=2\n";
        other.ParseBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
            false);
        table.AddEntriesOf(other);
        StringTable fresh;
        fresh.AddEntriesOf(other);
        fresh.AddEntriesOf(StringTable());
        EXPECT_EQ(fresh.GetEntryCount(), 3u);
        EXPECT_EQ(std::u16string(fresh.Lookup("@same")), u"other");
        EXPECT_EQ(std::u16string(fresh.Lookup("@b")), u"2");
    }
    EXPECT_EQ(table.GetEntryCount(), 5u);
    EXPECT_EQ(std::u16string(table.Lookup("@same")), u"own");
    EXPECT_EQ(std::u16string(table.Lookup("@copied")), u"line\none");
    EXPECT_EQ(std::u16string(table.Lookup("@own")), u"own text");
    Parse("@Copied=later load\n");
    EXPECT_EQ(std::u16string(table.Lookup("@copied")), u"line\none");
}

TEST_F(StringTableTest, ReferencesExpandWithTheirArguments) {
    Parse(
        "@Two=%2 then %1\n@Seq=%s, %s\n@Plain=joined:\n@Inner=<%1>\n@Outer=[%1]\n"
        "@Nested=see @Plain\n@Pct=100%% sure\n@Zero=%0%9|%\n@Other=a%qb\n");
    std::u16string out;
    const struct {
        std::u16string_view in;
        std::u16string_view expected;
    } cases[] = {
        {u"@Two^A~^B~", u"B then A"},
        {u"@Seq^A~^B~", u"A, B"},
        {u"@Plain^A~^B~", u"joined:AB"},
        {u"@X^a~^b~", u"X a b "},
        {u"@Outer^@Inner^x~~", u"[<x>]"},
        {u"tail @Plain after", u"tail  afterjoined:"},
        {u"@Zero^A~", u"|%"},
        {u"@Other^A~", u"ab"},
        {u"@Pct", u"100%% sure"},
        {u"^stray~ text", u" text"},
    };
    for (const auto& c : cases) {
        (void)table.ExpandReferences(c.in, out);
        EXPECT_EQ(out, c.expected) << std::string(c.in.begin(), c.in.end());
    }
    // A stored text is returned as stored; ExpandText expands it and writes
    // "%%" once.
    EXPECT_EQ(std::u16string(table.Lookup("@Nested")), u"see @Plain");
    EXPECT_EQ(std::u16string(table.ExpandText(table.Lookup("@Nested"))), u"see joined:");
    EXPECT_EQ(std::u16string(table.ExpandText(u"@Pct")), u"100% sure");
    // A run stops at a tilde it did not open and says how much it read.
    EXPECT_EQ(table.ExpandReferences(u"ab~cd", out), 2);
    EXPECT_EQ(out, u"ab");
}

TEST_F(StringTableTest, DeepNestingStopsAtTheLimit) {
    std::u16string text;
    for (int k = 0; k < 100000; ++k) {
        text += u"@K^";
    }
    std::u16string out;
    (void)table.ExpandReferences(text, out);  // no stack overflow
    EXPECT_FALSE(out.empty());
}

TEST(StringTableKeys, KeyBindingsNameTheBoundKeyOrUnmapped) {
    KeyMapFixture keys;
    // The "hud" set is the general key map.
    keys.WriteFile("user_keymap.lst", "km_addbinding \"M\" \"@GA_ToggleMailPane\"\n");
    const int32_t hud = KeyMapManager::GetSetId("hud");
    ASSERT_GE(hud, 0);
    EXPECT_TRUE(keys.manager().Initialize(hud));
    KeyMap* map = keys.manager().GetKeyMap(hud);
    ASSERT_NE(map, nullptr);
    int32_t action = 0;
    ASSERT_TRUE(KeyMap::FindActionByName("@GA_ToggleMailPane", action));
    std::vector<std::u16string> bound;
    ASSERT_TRUE(map->GetKeysForAction(action, bound, true));
    ASSERT_FALSE(bound.empty());

    StringTable table;
    const std::string text = "@Unmapped=Unmapped\n@MailReceived_Status=Mail (%1)\n";
    table.ParseBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
        false);
    std::u16string out;
    (void)table.ExpandReferences(u"@MailReceived_Status^$GA_ToggleMailPane/hud~", out);
    EXPECT_EQ(out, u"Mail (" + bound.front() + u")");
    // Bound nowhere in that set: the "@Unmapped" text; GetKeyBindingText
    // gives nothing instead.
    EXPECT_EQ(table.ExpandKeyBinding(u"GA_Jump/hud~", out), 12);
    EXPECT_EQ(out, u"Unmapped");
    EXPECT_EQ(table.GetKeyBindingText(u"GA_Jump/hud~", out), 12);
    EXPECT_EQ(out, u"");
    // Unknown sets, sets without a map, actions written with their own '@',
    // empty input: nothing.
    EXPECT_EQ(table.ExpandKeyBinding(u"GA_ToggleMailPane/nosuchset~rest", out), 28);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(table.ExpandKeyBinding(u"GA_ToggleMailPane/air~", out), 22);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(table.ExpandKeyBinding(u"@GA_Jump~", out), 9);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(table.ExpandKeyBinding(u"", out), 0);
    EXPECT_EQ(out, u"");
}

TEST_F(StringTableTest, FilesComeThroughTheAssetDatabase) {
    folder.Write("strings.str", "@Hi = there\n");
    folder.Write("strings_de.str", Utf16(u"@Hallo=Welt \u00fc\n@K\u0101y=cut\n", true));
    folder.Write("nomark.str", Utf16(u"X@First=one\n", false));
    Open();
    EXPECT_TRUE(table.Load("strings", "en"));
    EXPECT_EQ(std::u16string(table.Lookup("@hi")), u" there");
    EXPECT_TRUE(table.Load("strings", "de"));
    EXPECT_EQ(std::u16string(table.Lookup("@hallo")), u"Welt \u00fc");
    EXPECT_EQ(std::u16string(table.FindString("@K")), u"cut");
    // Without a byte-order mark the first character is lost.
    EXPECT_TRUE(table.ParseUnicodeFile("nomark.str"));
    EXPECT_EQ(std::u16string(table.FindString("@First")), u"one");
    // A missing file fails and leaves the table.
    const size_t count = table.GetEntryCount();
    EXPECT_FALSE(table.Load("strings", "fr"));
    EXPECT_FALSE(table.ParseFile("missing.str"));
    EXPECT_EQ(table.GetEntryCount(), count);
}

TEST_F(StringTableTest, TheSharedTableFallsBackToEnglishStr) {
    folder.Write("english.str", "@Only=here\n");
    Open();
    EXPECT_EQ(std::u16string(StringTable::GetInstance().Lookup("@only")), u"here");
    StringTable::DestroyInstance();
    EXPECT_EQ(StringTable::PeekInstance(), nullptr);
}

TEST_F(StringTableTest, ATableFormatIsCheckedAgainstItsArguments) {
    Parse("@Points=%s scored %d\n@Bad=%d points\n");
    char16_t out[64];
    EXPECT_EQ(table.Format(out, 64, "@Points", std::u16string(u"Ann"), 12), 13);
    EXPECT_EQ(std::u16string(out), u"Ann scored 12");
    // "%d" given a 16-bit text: the text shows as stored.
    EXPECT_EQ(table.Format(out, 64, "@Bad", std::u16string(u"x")), -1);
    EXPECT_EQ(std::u16string(out), u"%d points");
    EXPECT_EQ(table.Format("@Points", std::u16string(u"Bo"), 3), u"Bo scored 3");
}

TEST_F(StringTableTest, KeysReplacedWithoutArguments) {
    Parse("@Name=Ann\n");
    std::u16string out;
    table.ReplaceKeys(u"Hi @Name @Who\tok@name @Name,", out);
    // A key runs to a blank or the next '@': "@Name," is no key of the table.
    EXPECT_EQ(out, u"Hi Ann @Who\tokAnn @Name,");
    std::string narrow;
    table.ReplaceKeysNarrow("@NAME@x y", narrow);
    EXPECT_EQ(narrow, "Ann@x y");
}

// The English table of the sample content's start-up pack.
class StringTableContent : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(samplecontent::WriteSampleContent(folder.Path(), error)) << error;
        DataBaseManager::CreateInstance(folder.Path());
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("startup")));
        ASSERT_TRUE(table.Load("strings", "en"));
    }
    void TearDown() override { DataBaseManager::DestroyInstance(); }

    AssetTestFolder folder;
    StringTable table;
};

// The program's table: the start-up pack of the sample content holds the
// English strings, which the UI module loads when it is made.
TEST_F(StringTableContent, TheSampleStartupPackHoldsTheEnglishTable) {
    EXPECT_EQ(std::u16string(table.Lookup("@unmapped")), u"Unmapped");
}

// What the sample terminals sell is shown by name and with an info line: the
// order terminal's screens look up "@NAME_info", the vehicle and frame
// terminals' "@NAMEinfo" (in lower case); a missing text would show its key.
TEST_F(StringTableContent, TheSampleTerminalsGoodsHaveNamesAndInfoLines) {
    const struct {
        const char* type;
        const char* infoSuffix;
    } goods[] = {{samplecontent::kWeaponType, "_info"},
                 {samplecontent::kAmmoType, "_info"},
                 {samplecontent::kVehicleType, "info"},
                 {samplecontent::kFrameType, "info"}};
    for (const auto& good : goods) {
        const std::string name = std::string("@") + good.type;
        EXPECT_TRUE(table.HasString(name.c_str())) << name;
        EXPECT_TRUE(table.HasString((name + good.infoSuffix).c_str())) << name << good.infoSuffix;
    }
}

// The sample world hands its outpost and its training hall to the player's
// empire: the chat line and the HUD notice of a building's new owner name
// the building (its type's text, whole and destroyed), and the notice's text
// is the table's own, not its key.
TEST_F(StringTableContent, TheSampleBuildingsCaptureNoticesHaveTheirTexts) {
    for (const std::string& key :
         {std::string("@BuildingEmpireChange"), std::string("@BuildingNeutralized"),
          std::string("@BuildingEmpireChangeHUD"), std::string("@BuildingNeutralizedHUD")}) {
        EXPECT_TRUE(table.HasString(key.c_str())) << key;
    }
    for (const char* type : {samplecontent::kOutpostType, samplecontent::kTrainingHallType}) {
        const std::string name = std::string("@") + type;
        EXPECT_TRUE(table.HasString(name.c_str())) << name;
        EXPECT_TRUE(table.HasString((name + "d").c_str())) << name << "d";
    }
}

// What the sample world tells as it goes has its texts: the benefit its
// facility gives the player's empire and the experience it shares.
TEST_F(StringTableContent, TheSampleWorldsNewsHasItsTexts) {
    for (const char* key :
         {"@EmpireBenefitGained", "@EmpireBenefitLost", "@tech_plant-desc",
          "@Award_IncreasedBattleExperience", "@Award_RabbitBonus",
          "@Award_IncreasedBattleExperienceAdjustmentPercentage"}) {
        EXPECT_TRUE(table.HasString(key)) << key;
    }
}

}  // namespace
