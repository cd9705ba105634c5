// The bug report form on the authored pane: validation, the report that goes
// to the world session (read back from the upstream traffic log) and what
// the player sees afterwards.
#include <string>
#include <vector>

#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/HUDBugReport.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/session/SessionTestSupport.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace hudtest {
namespace {

// The game's host with a world session that is not connected: what it is
// handed still reaches the traffic log.
class ReportHost : public gametest::RecordingHost {
public:
    KorvaneComm* GetWorldSession() override { return &comm; }
    // The session lives inside the host, so the fixture's destructor gives the game its old host
    // back before this one is destroyed.
    KorvaneComm comm;
};

// Fills the form through its own widgets and presses its buttons through the handler. What was
// sent is then read from the recorded traffic lines, and what the player is told from the dialogs.
class HUDBugReportTest : public HUDFixture {
protected:
    HUDBugReportTest() {
        // The tests read the sent reports from the traffic log, so it has to be switched on before
        // the first press. The switch is global, and the destructor turns it off again.
        NetSessionSwitches::SetTrafficLog(true);
        game->SetHost(&reportHost);
    }
    ~HUDBugReportTest() override {
        game->SetHost(&host);
        NetSessionSwitches::SetTrafficLog(false);
    }
    HUDBugReport* Form() const { return hud->GetWindowAs<HUDBugReport>(HUDRole::kBugReport); }
    // The row of the drop-down box whose property has that value.
    static void Choose(UIDropdownbox* box, const char* property, const char* value) {
        // A failed assertion leaves only this helper and not the calling test. The selection then
        // stays as it was, and the test goes on with the failure recorded.
        ASSERT_NE(box, nullptr);
        UIDataSource* rows = box->GetDataSource();
        ASSERT_NE(rows, nullptr);
        // Rows are found by a property's value and not by a fixed index, so the tests do not
        // depend on the order of the rows. The first match wins.
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            std::string text;
            if (rows->GetChildByIndex(i)->GetPropertyNarrow(property, text) && text == value) {
                box->SetSelectedItemIndex(i);
                return;
            }
        }
        FAIL() << "no row with " << property << "=" << value;
    }
    // A form that passes: a crash, not repeatable, where the player stands.
    void FillValid() {
        Choose(Form()->GetBugTypeDropdown(), "TypeName", "crash");
        Choose(Form()->GetRepeatableDropdown(), "RepeatName", "no");
        // Toggle is used here so that the form's own handling runs, which clears the other
        // location check. That is what lets a test switch places after FillValid.
        Form()->GetCurrentLocationCheck()->Toggle(true);
        // The spaces at both ends are deliberate: later tests check that the summary leaves the
        // form trimmed.
        Form()->GetBriefDescription()->SetLocalText(u"  fell through the floor ");
        Form()->GetDetailedDescription()->SetLocalText(u"walked into the tower and fell");
    }
    // The text is read from the shared dialog's property in the UI tree, and a missing property
    // leaves it empty. The tests compare it with the string key itself, not with a looked-up text.
    std::string OkDialogText() const {
        std::string text;
        (void)root->GetPropertyNarrow("Dialogs.DefaultOKDialog.Text.Text", text);
        return text;
    }
    bool OkDialogShown() const {
        bool visible = false;
        (void)root->GetPropertyBoolean("Dialogs.DefaultOKDialog.Visible", visible);
        return visible;
    }
    void PressOk() { Form()->OnButtonPressed(Form()->GetOkButton()); }
    // Cuts one value out of a logged message. In "value1=3, value2=15)" the name value1 gives "3",
    // since a value ends at a space, comma or closing bracket. A value at the very end of the line
    // also works, because substr stops at the end of the string.
    static std::string Field(const std::string& line, const std::string& name) {
        const size_t at = line.find(name + "=");
        if (at == std::string::npos) {
            return "(none)";
        }
        const size_t begin = at + name.size() + 1;
        return line.substr(begin, line.find_first_of(" ,)", begin) - begin);
    }

    sessiontest::RecordingLogs traffic;
    ReportHost reportHost;
};

TEST_F(HUDBugReportTest, TheAuthoredFormStartsEmptyWithNoPlaceChosen) {
    ASSERT_NE(Form(), nullptr);
    ASSERT_NE(Form()->GetOkButton(), nullptr);
    ASSERT_NE(Form()->GetCoordinate(2), nullptr);
    EXPECT_FALSE(Form()->IsWidgetVisible());
    // Row 0 stands for no choice made: validation refuses it for the bug type and for the repeat
    // option.
    EXPECT_EQ(Form()->GetBugTypeDropdown()->GetSelectedItemIndex(), 0);
    EXPECT_FALSE(Form()->GetCurrentLocationCheck()->IsChecked());
    EXPECT_FALSE(Form()->GetOtherLocationCheck()->IsChecked());
    EXPECT_FALSE(Form()->GetOtherLocationDropdown()->IsEnabled());
    EXPECT_FALSE(Form()->GetCoordinate(1)->IsEnabled());
    // The chat command shows it.
    hud->ShowBugReport();
    EXPECT_TRUE(Form()->IsWidgetVisible());
}

TEST_F(HUDBugReportTest, TheLocationChecksAreExclusiveAndOnlyAnotherPlaceTakesCoordinates) {
    ASSERT_NE(Form(), nullptr);
    Form()->GetOtherLocationCheck()->Toggle(true);
    EXPECT_TRUE(Form()->GetOtherLocationCheck()->IsChecked());
    EXPECT_TRUE(Form()->GetOtherLocationDropdown()->IsEnabled());
    EXPECT_TRUE(Form()->GetCoordinate(0)->IsEnabled());
    // The checked box takes no input, so a second press cannot clear it.
    EXPECT_FALSE(Form()->GetOtherLocationCheck()->HasFlag(UIWidget::kGetsInput));
    Form()->GetCurrentLocationCheck()->Toggle(true);
    EXPECT_TRUE(Form()->GetCurrentLocationCheck()->IsChecked());
    EXPECT_FALSE(Form()->GetOtherLocationCheck()->IsChecked());
    EXPECT_TRUE(Form()->GetOtherLocationCheck()->HasFlag(UIWidget::kGetsInput));
    EXPECT_FALSE(Form()->GetOtherLocationDropdown()->IsEnabled());
    EXPECT_FALSE(Form()->GetCoordinate(0)->IsEnabled());
}

struct ValidationCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // form comes in as the argument.
    void (*spoil)(HUDBugReport& form);
    const char* key;
};

TEST_F(HUDBugReportTest, EachFaultOfTheFormIsNamedAndNothingIsSent) {
    ASSERT_NE(Form(), nullptr);
    const ValidationCase cases[] = {
        {"no type", [](HUDBugReport& f) { f.GetBugTypeDropdown()->SetSelectedItemIndex(0); },
         "@Bug_Err_InvalidBugType"},
        {"no repeat", [](HUDBugReport& f) { f.GetRepeatableDropdown()->SetSelectedItemIndex(0); },
         "@Bug_Err_InvalidRepeatableOption"},
        {"no place", [](HUDBugReport& f) { f.SetLocationMode(HUDBugReport::kNoLocation); },
         "@Bug_Err_LocationNotSpecified"},
        {"other place, no row",
         [](HUDBugReport& f) {
             f.GetOtherLocationCheck()->Toggle(true);
             // The coordinates are filled in so that the missing row is the only fault left and
             // its key is the one reported.
             for (int axis = 0; axis < 3; ++axis) {
                 f.GetCoordinate(axis)->SetLocalText(u"1");
             }
         },
         "@Bug_Err_InvalidLocation"},
        {"other place, empty Y",
         [](HUDBugReport& f) {
             f.GetOtherLocationCheck()->Toggle(true);
             f.GetOtherLocationDropdown()->SetSelectedItemIndex(1);
             f.GetCoordinate(0)->SetLocalText(u"100");
             // Blanks alone count as an empty coordinate. The other two axes hold numbers, so one
             // bad axis is enough to refuse the place.
             f.GetCoordinate(1)->SetLocalText(u"  ");
             f.GetCoordinate(2)->SetLocalText(u"20");
         },
         "@Bug_Err_InvalidLocationCoordinate"},
        {"brief of spaces", [](HUDBugReport& f) { f.GetBriefDescription()->SetLocalText(u"   "); },
         "@Bug_Err_InvalidBriefDescription"},
        {"detailed empty", [](HUDBugReport& f) { f.GetDetailedDescription()->SetLocalText(u""); },
         "@Bug_Err_InvalidDetailedDescription"},
    };
    for (const ValidationCase& c : cases) {
        // Each round starts from a reset and newly filled form, so a row's fault is the only one
        // present and the earlier rows leave nothing behind.
        Form()->ResetForm();
        FillValid();
        c.spoil(*Form());
        EXPECT_STREQ(Form()->Validate(), c.key) << c.name;
        (void)Form()->SetVisible(true);
        PressOk();
        EXPECT_EQ(OkDialogText(), c.key) << c.name;
        EXPECT_TRUE(OkDialogShown()) << c.name;
        // The form keeps what was typed.
        EXPECT_TRUE(Form()->IsWidgetVisible()) << c.name;
        // A row may clear one of the two boxes itself, so neither index can be checked alone. A
        // reset form would have both at 0, which makes a sum other than 0 proof that the form was
        // kept.
        EXPECT_NE(Form()->GetBugTypeDropdown()->GetSelectedItemIndex() +
                      Form()->GetRepeatableDropdown()->GetSelectedItemIndex(),
                  0)
            << c.name;
    }
    // The log covers all the rows, so this one check shows that none of the faulty forms was sent.
    EXPECT_TRUE(traffic.UpstreamTexts().empty());
    // A description at fault takes the focus.
    Form()->ResetForm();
    FillValid();
    Form()->GetBriefDescription()->SetLocalText(u" \t ");
    (void)Form()->Validate();
    EXPECT_TRUE(Form()->GetBriefDescription()->HasFlag(UIWidget::kFocused));
}

TEST_F(HUDBugReportTest, AReportFromWhereThePlayerStandsGoesOutOnceAndThanksThePlayer) {
    ASSERT_NE(Form(), nullptr);
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    struct ZoneCase {
        const char* code;
        const char* kind;
    };
    // The two zones are of different kinds, 0 and 2, so the place kind in the message cannot be a
    // constant.
    const ZoneCase zones[] = {{"z4", "0"}, {"home3", "2"}};
    size_t sent = 0;
    // Each zone gets a new avatar with a number of its own, as the one from the zone before is
    // gone.
    uint16_t guid = 41;
    for (const ZoneCase& zone : zones) {
        // A new zone starts without the avatar of the last one.
        ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", zone.code, 1, 1, 0, -1));
        Avatar* player = MakePlayer(guid++);
        ASSERT_NE(player, nullptr);
        // These values have exact float representations, so storing them as floats loses nothing.
        player->SetPosition(Vector3d(100.5, 200.25, 30.0));
        (void)Form()->SetVisible(true);
        FillValid();
        BugReportInfo report;
        const char* error = nullptr;
        // Building the report by hand must not send it: the log may grow by one line per round,
        // and that line belongs to the press below.
        ASSERT_TRUE(Form()->BuildReport(report, error)) << error;
        EXPECT_FLOAT_EQ(report.mX, 100.5f);
        EXPECT_FLOAT_EQ(report.mY, 200.25f);
        PressOk();
        const std::vector<std::string> lines = traffic.UpstreamTexts();
        // The log is never emptied between zones, so the expected size is a running count. It
        // fails both when nothing was sent and when a report went out twice.
        ASSERT_EQ(lines.size(), ++sent) << zone.code;
        const std::string& line = lines.back();
        EXPECT_NE(line.find("BugReportMessage(137)"), std::string::npos) << line;
        // The first two values are the version, 3 and 15, which the record test below finds in the
        // report's major and minor fields. The first two categories are 0 for a crash that is not
        // repeatable.
        EXPECT_EQ(Field(line, "value1"), "3") << line;
        EXPECT_EQ(Field(line, "value2"), "15") << line;
        EXPECT_EQ(Field(line, "category1"), "0") << line;
        EXPECT_EQ(Field(line, "category2"), "0") << line;
        EXPECT_EQ(Field(line, "category3"), zone.kind) << line;
        EXPECT_EQ(Field(line, "value3"), std::to_string(GetZoneNumberByCode(zone.code))) << line;
        // The summary went trimmed.
        EXPECT_NE(line.find("fell through the floor"), std::string::npos) << line;
        EXPECT_EQ(line.find("  fell"), std::string::npos) << line;
        // Sent: the form starts over, hides and thanks the player.
        EXPECT_FALSE(Form()->IsWidgetVisible());
        EXPECT_EQ(Form()->GetBugTypeDropdown()->GetSelectedItemIndex(), 0);
        EXPECT_TRUE(Form()->GetBriefDescription()->GetLocalText().empty());
        EXPECT_FALSE(Form()->GetCurrentLocationCheck()->IsChecked());
        ASSERT_NE(hud->GetMessageDialog(), nullptr);
        ASSERT_NE(hud->GetMessageDialog()->GetText(), nullptr);
        EXPECT_EQ(hud->GetMessageDialog()->GetText()->GetLocalText(),
                  StringTable::GetInstance().Lookup("@Bug_Thanks"));
    }
}

TEST_F(HUDBugReportTest, TheRecordCarriesVersionDatePlaceAndCutDescriptions) {
    ASSERT_NE(Form(), nullptr);
    const std::string date = HUDBugReport::BuildDate();
    // Three letters for the month, two characters for the day and four digits for the year, with
    // two spaces between, make 3 + 1 + 2 + 1 + 4 = 11. The spaces therefore sit at positions 3 and
    // 6, as in the standard __DATE__ text.
    ASSERT_EQ(date.size(), 11u);
    EXPECT_EQ(date[3], ' ');
    EXPECT_EQ(date[6], ' ');
    FillValid();
    // FillValid chose the player's own position. Ticking the other place clears that choice and
    // enables the row and the coordinates set next.
    Form()->GetOtherLocationCheck()->Toggle(true);
    Choose(Form()->GetOtherLocationDropdown(), "ZoneName", "z1");
    Form()->GetCoordinate(0)->SetLocalText(u"1024.5");
    // Spaces around a number are allowed, unlike a field of spaces alone, and this one has to be
    // read as 2048.
    Form()->GetCoordinate(1)->SetLocalText(u" 2048 ");
    Form()->GetCoordinate(2)->SetLocalText(u"-12");
    Form()->GetDetailedDescription()->SetLocalText(std::u16string(3000, u'd'));
    EXPECT_EQ(Form()->Validate(), nullptr);
    BugReportInfo report;
    // Starting with a text that is not null shows that a successful build clears the error itself.
    const char* error = "unset";
    ASSERT_TRUE(Form()->BuildReport(report, error));
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(report.mVersionMajor, 3u);
    EXPECT_EQ(report.mVersionMinor, 15u);
    EXPECT_EQ(report.mBuild, date);
    EXPECT_EQ(report.mBugType, 0);
    EXPECT_EQ(report.mRepeatable, 0);
    EXPECT_EQ(report.mLocationKind, 0);
    EXPECT_EQ(report.mLocationNumber, GetZoneNumberByCode("z1"));
    EXPECT_FLOAT_EQ(report.mX, 1024.5f);
    EXPECT_FLOAT_EQ(report.mY, 2048.0f);
    EXPECT_FLOAT_EQ(report.mZ, -12.0f);
    // The 3000 characters typed are cut to 2048. The log is checked from both sides below: a run
    // of 2048 must be there and one of 2049 must not.
    EXPECT_EQ(report.mDescription.size(), 2048u);
    EXPECT_EQ(report.mSummary, u"fell through the floor");
    // The message handed to the session holds the cut text too.
    PressOk();
    const std::vector<std::string> lines = traffic.UpstreamTexts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string(2048, 'd')), std::string::npos);
    EXPECT_EQ(lines[0].find(std::string(2049, 'd')), std::string::npos);
}

TEST_F(HUDBugReportTest, APlaceOfTheEmpireWithoutAnEmpireResolvesToNoZoneAndKeepsTheForm) {
    // No avatar: the player has no empire, so "my orbital station" is no zone.
    ASSERT_NE(Form(), nullptr);
    (void)Form()->SetVisible(true);
    FillValid();
    Form()->GetOtherLocationCheck()->Toggle(true);
    // This row is picked by its location name because it stands for no fixed zone. Which zone it
    // means depends on the player's empire.
    Choose(Form()->GetOtherLocationDropdown(), "LocationName", "orbital_station");
    for (int axis = 0; axis < 3; ++axis) {
        Form()->GetCoordinate(axis)->SetLocalText(u"5");
    }
    // Validation passes, since a row is chosen and all three coordinates are numbers. The fault
    // only appears when the press resolves the place to a zone, and it is reported with the same
    // key as a missing row.
    EXPECT_EQ(Form()->Validate(), nullptr);
    PressOk();
    EXPECT_EQ(OkDialogText(), "@Bug_Err_InvalidLocation");
    EXPECT_TRUE(Form()->IsWidgetVisible());
    EXPECT_TRUE(Form()->GetOtherLocationCheck()->IsChecked());
    EXPECT_EQ(Form()->GetDetailedDescription()->GetLocalText(), u"walked into the tower and fell");
    EXPECT_TRUE(traffic.UpstreamTexts().empty());
}

TEST_F(HUDBugReportTest, CancelAndCloseStartOverAndHide) {
    ASSERT_NE(Form(), nullptr);
    // Both buttons clear the form, but only Cancel hides it. The form is shown again at the top of
    // each round because Cancel, the first button, has closed it.
    for (UIButton* button : {Form()->GetCancelButton(), Form()->GetResetButton()}) {
        (void)Form()->SetVisible(true);
        FillValid();
        Form()->OnButtonPressed(button);
        EXPECT_EQ(Form()->GetBugTypeDropdown()->GetSelectedItemIndex(), 0);
        EXPECT_TRUE(Form()->GetDetailedDescription()->GetLocalText().empty());
        EXPECT_EQ(Form()->IsWidgetVisible(), button == Form()->GetResetButton());
    }
    EXPECT_TRUE(traffic.UpstreamTexts().empty());
}

}  // namespace
}  // namespace hudtest
