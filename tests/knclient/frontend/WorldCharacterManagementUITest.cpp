// The character list inside the UI module over the sample content's page,
// filled through the module's flow as the world server's list arrives.
#include "knclient/frontend/WorldCharacterManagementUI.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../session/SessionTestSupport.h"
#include "core/text/TextConversion.h"
#include "knclient/frontend/CharacterCache.h"
#include "knclient/frontend/CharacterViewControls.h"
#include "knclient/frontend/support/FrontEndFixture.h"
#include "knclient/ui/ColorManager.h"
#include "support/UnreadableFile.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace charactertest_detail {

using frontendtest::FrontEndFixture;

std::string Narrow(const std::u16string& text) {
    std::string out;
    (void)ToNarrowString(text, out);
    return out;
}

// Each test starts on a constructed module with four known characters and no list received yet.
// Receive plays the server's part, the helpers read rows from the screen's data source and find
// widgets by path, and services.asked and the cache file show what the screen did in answer.
class WorldCharacterManagementUITest : public FrontEndFixture {
protected:
    // Construct comes last so that the screen starts with its cache folder and characters in
    // place. pageName replaces the splash default, because Screen and Frame look the module up by
    // it.
    void SetUp() override {
        FrontEndFixture::SetUp();
        pageName = "WorldCharacterManagement";
        services.cacheFolder = content.Path();
        // Object 101 of AU, 102 of OL, 103 of ZU, 104 of AU.
        services.characters[101] = {true, true, 0, u"Ann", 12, 2};
        services.characters[102] = {true, true, 1, u"Bo", 3, 0};
        services.characters[103] = {true, true, 2, u"Cy", 20, 1};
        services.characters[104] = {true, true, 0, u"Di", 1, 0};
        Construct();
    }
    WorldCharacterManagementUI& Screen() {
        return *static_cast<WorldCharacterManagementUI*>(ui->FindModule(pageName));
    }
    // The list as the world server sends it, then its end marker.
    struct Entry {
        uint32_t characterId;
        uint16_t objectId;
        uint32_t zone;
        uint32_t seconds;
    };
    // A character id of 0 marks the end of the list, so the entries in these tests number their
    // characters from 1.
    void Receive(const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            ui->OnCharacterListEntry(e.characterId, e.objectId, e.zone, e.seconds);
        }
        ui->OnCharacterListEntry(0, 0, 0, 0);
    }
    template <class T>
    T* Widget(const std::string& path, int32_t type) {
        return static_cast<T*>(ui->FindUIObject("WorldCharacterManagement." + path, type));
    }
    UIButton* Button(const std::string& path) { return Widget<UIButton>(path, UITypeId::Button); }
    UIListbox* List() {
        return Widget<UIListbox>("CharacterSelect.CharacterList", UITypeId::Listbox);
    }
    std::string Property(int32_t index, const char* name) {
        std::string value;
        if (UIData* row = Screen().FindSource()->GetChildByIndex(index)) {
            (void)row->GetPropertyNarrow(name, value);
        }
        return value;
    }
    // Rows are found by name because their index depends on the sort. The list box is taken to use
    // the same index as the data source. FAIL returns from this helper alone, so a caller goes on
    // with the old selection.
    void SelectNamed(const std::string& name) {
        UIDataSource* source = Screen().FindSource();
        for (int32_t i = 0; i < source->GetChildCount(); ++i) {
            if (Property(i, "CharacterName") == name) {
                List()->SetSelectedItemIndex(i);
                return;
            }
        }
        FAIL() << "no row " << name;
    }
    std::string CacheText() {
        std::ifstream file(CachePath());
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string CachePath() const {
        return content.Path() + "/characters_" + services.accountName + ".txt";
    }
    // Looks through the whole record, which nothing here clears, so a request from earlier in the
    // test still counts. The match is exact: "play 1" is not found in "play 10".
    bool Asked(const std::string& what) const {
        return std::find(services.asked.begin(), services.asked.end(), what) !=
               services.asked.end();
    }

    sessiontest::ManualClock clock;
};

TEST_F(WorldCharacterManagementUITest, TwentyFourCharactersDisableCreate) {
    for (const int count : {23, 24}) {
        SCOPED_TRACE(count);
        Screen().RefreshList();
        std::vector<Entry> entries;
        for (int i = 0; i < count; ++i) {
            const auto object = static_cast<uint16_t>(200 + i);
            services.characters[object] = {true, true, 0, u"C" + std::u16string(1, u'a' + i % 26)};
            // Ids start at 1, since 0 would end the list, and i doubles as the seconds since last
            // online, which gives each character a different age.
            entries.push_back({static_cast<uint32_t>(i + 1), object, 4, static_cast<uint32_t>(i)});
        }
        Receive(entries);
        EXPECT_EQ(Screen().FindSource()->GetChildCount(), count);
        EXPECT_EQ(Button("create")->IsEnabled(), count < 24);
    }
}

TEST_F(WorldCharacterManagementUITest, TheMainEmpireSortsFirstNewestFirstByTwelveDigitKeys) {
    Receive({{1, 101, 4, 3600}, {2, 102, 4, 10}, {3, 104, 4, 60}, {4, 103, 4, 5}});
    ASSERT_TRUE(Visible("WorldCharacterManagement"));
    // ZU was online last: its one character leads, then the others by
    // empire code and age.
    EXPECT_EQ(Property(0, "CharacterName"), "Cy");
    // The main empire's key is the bare number of seconds, and digits sort before the letters of
    // the other empires' codes. The zeros matter because keys compare as text: unpadded, "3600"
    // would come before "60".
    EXPECT_EQ(Property(0, "SortKey"), "000000000005");
    EXPECT_EQ(Property(1, "SortKey"), "AU 000000000060");
    EXPECT_EQ(Property(2, "SortKey"), "AU 000000003600");
    EXPECT_EQ(Property(3, "SortKey"), "OL 000000000010");
    // Two of the main empire: the one online a minute ago before the one an
    // hour ago.
    Screen().RefreshList();
    Receive({{1, 101, 4, 3600}, {3, 104, 4, 60}, {2, 102, 4, 7200}});
    EXPECT_EQ(Property(0, "CharacterName"), "Di");
    EXPECT_EQ(Property(1, "CharacterName"), "Ann");
    EXPECT_EQ(Property(2, "SortKey"), "OL 000000007200");
    // The first row is selected and shown: it may be played and deleted.
    EXPECT_EQ(Screen().GetSelectedIndex(), 0);
    EXPECT_TRUE(Button("FrontendBasic.NextButton")->IsEnabled());
    EXPECT_TRUE(Button("delete")->IsEnabled());
    EXPECT_EQ(Property(0, "selected"), "true");
    EXPECT_EQ(Property(1, "selected"), "false");
}

TEST_F(WorldCharacterManagementUITest, AnEmpireLockGreysTheOthersOutAndShowsItsTime) {
    Receive({{1, 101, 4, 60}, {2, 102, 4, 10}, {3, 103, 4, 30}});
    const std::string allowed = Narrow(ColorManager::Instance().GetColorString(76));
    const std::string locked = Narrow(ColorManager::Instance().GetColorString(77));
    // If both colours read the same, the comparison in the loop below would pass whatever the rows
    // showed.
    ASSERT_NE(allowed, locked);
    // The arguments are the lock switch, the seconds left and the empire that may still play. Here
    // 1 is OL, so Bo's row stays allowed while Ann's and Cy's are greyed.
    Screen().SetEmpireLock(true, 3661, 1);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(Property(i, "CharacterName"));
        EXPECT_EQ(Property(i, "textcolor"), Property(i, "Empire") == "OL" ? allowed : locked);
    }
    auto* notice = Widget<UIWidget>("EmpireDisabled", UITypeId::Widget);
    auto* timer = Widget<UIText>("EmpireDisabled.Timer", UITypeId::Text);
    SelectNamed("Bo");
    Screen().UpdateLockTimer();
    EXPECT_TRUE(Button("FrontendBasic.NextButton")->IsEnabled());
    EXPECT_FALSE(notice->IsVisible());
    SelectNamed("Ann");
    EXPECT_FALSE(Button("FrontendBasic.NextButton")->IsEnabled());
    List()->SendCallback(UIWidget::kOnListboxDoubleClick, List(), nullptr);
    EXPECT_FALSE(Asked("play 1"));

    struct Case {
        uint32_t seconds;
        const char16_t* text;
    };
    // Below 72 hours the time shows as hours, minutes and seconds, and from there on as days,
    // rounded up. 3661 is 3600 + 60 + 1, hence 01:01:01; 72 hours are exactly 3 days, and one
    // second more already counts as 4. Ann stays selected, which keeps the notice up.
    const Case cases[] = {{3661, u"01:01:01"},
                          {72 * 3600 - 1, u"71:59:59"},
                          {72 * 3600, u"3 days"},
                          {72 * 3600 + 1, u"4 days"}};
    for (const Case& c : cases) {
        Screen().SetEmpireLock(true, c.seconds, 1);
        Screen().UpdateLockTimer();
        EXPECT_TRUE(notice->IsVisible());
        EXPECT_EQ(timer->GetLocalText(), c.text) << c.seconds;
    }
    // Time passes on the game clock.
    Screen().SetEmpireLock(true, 3661, 1);
    // 61000 ms are 61 seconds, and 3661 - 61 leaves 3600, one hour. The text is read after a
    // further UpdateLockTimer call.
    clock.Advance(61000);
    Screen().UpdateLockTimer();
    EXPECT_EQ(timer->GetLocalText(), u"01:00:00");
    // The lock ends: every row plays again.
    Screen().SetEmpireLock(false, 0, 3);
    EXPECT_EQ(Property(0, "textcolor"), allowed);
    EXPECT_TRUE(Button("FrontendBasic.NextButton")->IsEnabled());
    EXPECT_FALSE(notice->IsVisible());
}

TEST_F(WorldCharacterManagementUITest, DeleteAsksAndItsOkSendsTheDeletion) {
    Receive({{7, 101, 4, 60}, {8, 102, 4, 600}});
    Button("delete")->Press();
    std::string shown;
    UIButton* ok = nullptr;
    UIText* question = nullptr;
    KorvaneUI::DialogParts parts;
    parts.ok = &ok;
    parts.text = &question;
    ASSERT_NE(ui->GetFrontmostDialog(&shown, parts), nullptr);
    EXPECT_EQ(shown, "FrontendOKCancelDialog");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetLocalText(), u"Do you really want to delete this character?");
    ASSERT_NE(ok, nullptr);
    ok->Press();
    EXPECT_TRUE(Asked("delete 7"));
    EXPECT_TRUE(Screen().IsWaitingForResult());
    // The server's answer closes the waiting dialog and starts the list over.
    ui->OnActionResult(true, 0);
    EXPECT_FALSE(Screen().IsWaitingForResult());
    EXPECT_EQ(Screen().FindSource()->GetChildCount(), 0);
    // Cancel sends nothing.
    Receive({{7, 101, 4, 60}});
    Button("delete")->Press();
    UIButton* cancel = nullptr;
    KorvaneUI::DialogParts cancelParts;
    cancelParts.cancel = &cancel;
    ASSERT_NE(ui->GetFrontmostDialog(nullptr, cancelParts), nullptr);
    ASSERT_NE(cancel, nullptr);
    cancel->Press();
    // The first deletion is still on record, so the count has to stay at 1; Asked would be true
    // either way.
    EXPECT_EQ(std::count(services.asked.begin(), services.asked.end(), "delete 7"), 1);
    EXPECT_FALSE(Screen().IsWaitingForResult());
}

TEST_F(WorldCharacterManagementUITest, PlayingMarksTheCacheAndListingKeepsTheMark) {
    // Another world's lines stay, with their mark recomputed.
    {
        std::ofstream file(CachePath());
        // A line holds the world's display name, the character, the empire, the mark and the
        // world's own name. The second line has three fields and the third is over 1100 characters
        // long, so both drop out when the file is rewritten.
        file << "Korvane Beta,Old,1,1,korvane-beta\n"
             << "too,few,fields\n"
             << std::string(1100, 'x') << ",a,b,1,c\n";
    }
    Receive({{1, 101, 4, 60}, {2, 102, 4, 600}});
    // Listing kept the other world's mark.
    EXPECT_EQ(CacheText(),
              "Korvane Beta,Old,1,1,korvane-beta\n"
              "Korvane Alpha,Ann,0,0,korvane-alpha\n"
              "Korvane Alpha,Bo,1,0,korvane-alpha\n");
    SelectNamed("Bo");
    // Playing Bo moves the one mark in the file to him: Old's goes from 1 to 0 though it belongs
    // to another world, and Bo's goes from 0 to 1.
    Button("FrontendBasic.NextButton")->Press();
    EXPECT_TRUE(Asked("play 2"));
    EXPECT_TRUE(Asked("begin loading"));
    EXPECT_EQ(CacheText(),
              "Korvane Beta,Old,1,0,korvane-beta\n"
              "Korvane Alpha,Ann,0,0,korvane-alpha\n"
              "Korvane Alpha,Bo,1,1,korvane-alpha\n");
    // A new listing keeps Bo's mark.
    Screen().RefreshList();
    Receive({{1, 101, 4, 60}, {2, 102, 4, 600}});
    EXPECT_EQ(CacheText(),
              "Korvane Beta,Old,1,0,korvane-beta\n"
              "Korvane Alpha,Ann,0,0,korvane-alpha\n"
              "Korvane Alpha,Bo,1,1,korvane-alpha\n");
}

// The other worlds' lines come from the file as it stands: one that cannot
// be read is left as it is, never rewritten with this world's rows alone.
TEST_F(WorldCharacterManagementUITest, ACacheThatCannotBeReadIsLeftAsItIs) {
    const std::string text = "Korvane Beta,Old,1,1,korvane-beta\n";
    {
        std::ofstream file(CachePath());
        file << text;
    }
    EXPECT_FALSE(RunWithUnreadableFile(CachePath(), [this] {
        return CharacterCache::Update(content.Path(), services.accountName, "Korvane Alpha",
                                      "korvane-alpha", {{"Ann", 0, 1}}, 1);
    }));
    EXPECT_EQ(CacheText(), text);
}

TEST_F(WorldCharacterManagementUITest, AnAccountNameThatCannotNameAFileWritesNone) {
    // The names are refused for a path, for being empty, for a slash, for a space and for length:
    // the last has 33 characters, one over the limit. Both listing and playing are tried, since
    // either would write the file.
    for (const char* account : {"../x", "", "a/b", "a b", "123456789012345678901234567890123"}) {
        SCOPED_TRACE(account);
        services.accountName = account;
        Screen().RefreshList();
        Receive({{1, 101, 4, 60}});
        Button("FrontendBasic.NextButton")->Press();
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content.Path())) {
        // The rfind call at position 0 tests for the prefix. The iterator does not go into
        // subfolders or look above the folder, so the check for x.txt below covers the parent.
        files += entry.path().filename().string().rfind("characters_", 0) == 0 ? 1 : 0;
    }
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(content.Path()).parent_path() / "x.txt"));
    EXPECT_EQ(files, 0u);
}

TEST_F(WorldCharacterManagementUITest, TheCommandLineCharacterIsPlayedWhenTheListEnds) {
    // The setting is global to the process, so the test clears it at the end. Left set, it could
    // make a later test play a character of that name unasked.
    ClientSettings::Get().character = "Nobody";
    Receive({{1, 101, 4, 60}, {2, 102, 4, 600}});
    EXPECT_FALSE(Asked("play 1"));
    EXPECT_TRUE(Visible("WorldCharacterManagement"));
    Screen().RefreshList();
    ClientSettings::Get().character = "Bo";
    Receive({{1, 101, 4, 60}, {2, 102, 4, 600}});
    EXPECT_TRUE(Asked("play 2"));
    ClientSettings::Get().character.clear();
}

TEST_F(WorldCharacterManagementUITest, IncentivesShowBonusesAndProgress) {
    // The first value is a fraction, 0.05 for 5%, while the second is in percent already, 3.0 for
    // 3%. The third is the progress, which shows as 0 when it is negative. A bonus of zero is left
    // out of the text.
    services.incentives[0] = {0.05f, 0.0f, 0.3f};
    services.incentives[1] = {0.05f, 3.0f, 0.7f};
    services.incentives[2] = {0.0f, 0.0f, -0.2f};
    ui->ShowPage("WorldCharacterManagement");
    EXPECT_EQ(Button("EmpireIncentives.TRIncentive")->GetLocalText(), u"EXP +5%");
    EXPECT_EQ(Button("EmpireIncentives.NCINcentive")->GetLocalText(), u"EXP +5%, HP +3%");
    EXPECT_EQ(Button("EmpireIncentives.VSIncentive")->GetLocalText(), u"No incentives");
    EXPECT_EQ(Screen().GetIncentivePercent(0), 30);
    EXPECT_EQ(Screen().GetIncentivePercent(1), 70);
    EXPECT_EQ(Screen().GetIncentivePercent(2), 0);
    EXPECT_EQ(Widget<UIText>("EmpireIncentives.XP_AU", UITypeId::Text)->GetLocalText(), u"30%");
    // The bar has a different scale from the text: the same 0.3 reads as 30% and fills the bar to
    // 0.6.
    EXPECT_FLOAT_EQ(
        Widget<UIProgressbar>("EmpireIncentives.TRProgress", UITypeId::Progressbar)->GetProgress(),
        0.6f);
}

TEST(CharacterViewControlsTest, HeldTurnButtonsWrapAtOneTurn) {
    struct Case {
        int32_t yaw;
        int32_t direction;
        int32_t turned;
    };
    // A frame turns by 113 units and a full turn is 16384. 16300 + 113 is 16413, past the end, so
    // 29 remains; 50 - 113 is -63, which becomes 16321. The two ends themselves are not wrapped:
    // 16271 + 113 stays 16384 and 113 - 113 stays 0.
    const Case cases[] = {{16300, 1, 29}, {50, -1, 16321}, {16271, 1, 16384}, {113, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterViewControls::TurnedYaw(c.yaw, c.direction), c.turned) << c.yaw;
    }
    // 145 frames of turning right: once round and one unit.
    int32_t yaw = 0;
    for (int i = 0; i < 145; ++i) {
        yaw = CharacterViewControls::TurnedYaw(yaw, 1);
    }
    EXPECT_EQ(yaw, 145 * 113 - 16384);
}

TEST(CharacterCacheTest, LinesAndNamesAreCheckedBeforeTheyCount) {
    CharacterCache::Line line;
    EXPECT_TRUE(CharacterCache::ParseLine("w,,n,0,1,x", line));
    EXPECT_EQ(line.fields.size(), 5u);
    EXPECT_FALSE(CharacterCache::ParseLine("a,b,c,d", line));
    EXPECT_FALSE(CharacterCache::ParseLine(std::string(1024, 'a') + ",b,c,d,e", line));
    // A comma or line break in a name would split the line, so each becomes a question mark, as
    // does a character that does not fit in one byte. U+00E9 fits and stays as the byte E9.
    EXPECT_EQ(CharacterCache::FieldText(u"A,b\n\u00e9\u4e2d"), "A?b?\xe9?");
    // The length limit lies between 32 characters, accepted, and 33, refused. A dot is refused as
    // well as a slash.
    for (const auto& [name, safe] :
         std::vector<std::pair<std::string, bool>>{{"user", true},
                                                   {"a_b-9", true},
                                                   {"", false},
                                                   {"../x", false},
                                                   {"x.txt", false},
                                                   {std::string(32, 'a'), true},
                                                   {std::string(33, 'a'), false}}) {
        EXPECT_EQ(CharacterCache::IsSafeAccountName(name), safe) << name;
    }
}

// One world's lines are replaced, whatever display name an earlier run gave
// it: a language without the world's entry shows its name and a blank, and
// that must not double the world's rows.
TEST(CharacterCacheTest, AWorldUnderAnotherDisplayNameIsStillReplaced) {
    const std::vector<CharacterCache::Row> rows = {{"Ann", 0, 1}};
    struct Case {
        const char* current;
        const char* display;
    };
    const Case cases[] = {
        {"Korvane Alpha,Ann,0,0,korvane-alpha\n", "korvane-alpha "},
        {"korvane-alpha ,Ann,0,0,korvane-alpha\n", "Korvane Alpha"},
        {"  Korvane Alpha ,Ann,0,0,korvane-alpha\n", "Korvane Alpha"},
    };
    for (const Case& c : cases) {
        // What the current line and the new one share in each case is the world's own name in the
        // last field. Comparing the whole text shows that the old row went: a plain match on the
        // display name would leave two rows.
        const std::string text =
            CharacterCache::Rewrite(c.current, c.display, "korvane-alpha", rows, 0);
        EXPECT_EQ(text, std::string(c.display) + ",Ann,0,0,korvane-alpha\n") << c.current;
    }
    // Another world's lines stay.
    EXPECT_EQ(CharacterCache::Rewrite("Korvane Beta,Bo,1,0,korvane-beta\n", "korvane-alpha ",
                                      "korvane-alpha", rows, 0),
              "Korvane Beta,Bo,1,0,korvane-beta\nkorvane-alpha ,Ann,0,0,korvane-alpha\n");
}

}  // namespace charactertest_detail
