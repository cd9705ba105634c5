// The player pane on the authored markup: the tab it opens on, the viewed
// definition and the way back to the finder, the selections a tab clears,
// the squad buttons and confirmations over a real squad handler, the
// home-base and experience columns, and the player search's list, buttons
// and criteria.
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/SquadTestKit.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knshare/social/SquadMember.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

using P = HUDPlayerPane;

// The friends manager over this test's UI tree, as the session's reaches the
// program's: its rows go to the data sources the pane's lists show.
class TreeFriendsHost : public FriendsHost {
public:
    explicit TreeFriendsHost(UIPage* root) : mRoot(root) {}
    void SendMessage(NetMessage& message) override { (void)message; }
    void PrintChatLine(const std::string& key) override { (void)key; }
    void PrintChatFormat(const std::string& key, const std::u16string& name) override {
        (void)key;
        (void)name;
    }
    std::u16string GetOwnName() override { return u"Me"; }
    UIDataSource* FindDataSource(const std::string& path) override {
        return static_cast<UIDataSource*>(
            mRoot->GetObjectFromPathTyped(path, UITypeId::DataSource));
    }

private:
    UIPage* mRoot;
};

class HUDPlayerPaneTest : public HUDFixture {
protected:
    // The game's properties record holds the limits of the experience marks.
    explicit HUDPlayerPaneTest(bool gameRecord = true) {
        objects.Initialize();
        if (gameRecord) {
            objects.AddRecords({gametest::AvatarRecord(), {"game_properties", {{"type", "game"}}}});
        } else {
            objects.AddRecords({gametest::AvatarRecord()});
        }
        squadHost.hud = hud;
        avatar = MakePlayer(7);
        avatar->SetDatabaseId(RecordingSquadHost::kSelf);
        // The squad shows the player's soldier under the soldier's name.
        avatar->SetName(u"Me");
        squads.Initialize();
    }
    P* Pane() const { return hud->GetWindowAs<P>(HUDRole::kPlayerPane); }
    bool Shown(P::Widget which) const {
        return Pane()->GetBound(which) != nullptr && Pane()->GetBound(which)->IsVisible();
    }
    bool Enabled(P::Widget which) const {
        return Pane()->GetBound(which) != nullptr && Pane()->GetBound(which)->IsEnabled();
    }
    // The player leads squad 7 with the named members after him.
    void LeadSquad(const std::vector<std::u16string>& others) {
        AddSquadMember(squads, 7, RecordingSquadHost::kSelf, 0, u"Me");
        for (size_t i = 0; i < others.size(); ++i) {
            AddSquadMember(squads, 7, 2000 + static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1),
                           others[i]);
        }
    }
    UIDataSource* Rows(P::Widget list) const { return Pane()->GetRows(list); }
    std::u16string RowText(P::Widget list, int32_t row, const char* property) const {
        std::u16string value;
        (void)Rows(list)->GetChildByIndex(row)->GetProperty(property, value);
        return value;
    }
    int32_t RowOf(const std::u16string& name) const {
        UIDataSource* rows = Rows(P::kSquadListbox);
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            if (RowText(P::kSquadListbox, i, "Internationalize") == name) {
                return i;
            }
        }
        return -1;
    }
    void Select(P::Widget list, int32_t row) {
        Pane()->GetListbox(list)->SetSelectedItemIndex(row);
        Pane()->OnListboxSelect(Pane()->GetListbox(list));
    }
    void Press(P::Widget which) {
        ASSERT_NE(Pane()->GetBound(which), nullptr);
        Pane()->OnButtonPressed(Pane()->GetBound(which));
    }
    void AddRow(UIDataSource* rows, const char16_t* name) {
        UIRef<UIData> row = MakeUIRef<UIData>();
        (void)row->SetProperty("Internationalize", name);
        (void)row->SetProperty("IsNotHeading", u"true");
        ASSERT_TRUE(rows->AddChild(row.Get()));
    }

    RecordingSquadHost squadHost;
    ClientSquadHandler squads{squadHost};
    Avatar* avatar = nullptr;
};

TEST_F(HUDPlayerPaneTest, TheFirstOpeningOutsideASquadLandsOnTheFinder) {
    ASSERT_NE(Pane(), nullptr);
    hud->ShowPlayerPane();
    EXPECT_EQ(Pane()->GetCurrentTab(), P::kFindTab);
    EXPECT_TRUE(Shown(P::kFindSquadPage));
    EXPECT_FALSE(Shown(P::kSquadInfoPage));
    // Later openings keep the tab the player left.
    Pane()->ShowTab(P::kIgnoreTab);
    hud->HidePlayerPane();
    hud->ShowPlayerPane();
    EXPECT_EQ(Pane()->GetCurrentTab(), P::kIgnoreTab);
}

// The pane's key typed on the front end (a password holding a "p") opened it
// behind the login page, so it stood over the world from the arrival on.
// It stays shut until the key on the game's page, through the session's
// first squad and friends refreshes.
TEST_F(HUDPlayerPaneTest, ThePaneStaysShutFromTheFrontEndThroughTheFirstRefreshesUntilItsKey) {
    ASSERT_NE(Pane(), nullptr);
    int32_t toggle = -1;
    ASSERT_TRUE(FindActionByName("@GA_TogglePlayerPane", toggle));
    UIWidget* pane = Pane()->GetWidget();
    const auto shut = [&] {
        return !pane->IsVisible() && !Pane()->IsVisible() && !hud->IsPlayerPaneOpen();
    };
    ASSERT_FALSE(hudPage->IsVisible());
    ui->ExecuteKeyCommand(toggle);
    EXPECT_TRUE(shut()) << "the key on the front end";

    // The arrival: the game's page shows, the player takes his soldier, the
    // squad and the friends lists come in.
    hudPage->SetVisible(true);
    hud->GetGameHudHost().Player().RefreshPlayerPanes();
    EXPECT_TRUE(shut()) << "the player's first refresh";
    LeadSquad({u"Bob"});
    EXPECT_TRUE(shut()) << "the first squad refresh";
    TreeFriendsHost friendsHost(root.Get());
    ClientFriendsManager friends(friendsHost);
    FriendsResponse response;
    response.SetResponse(ClientFriendsManager::kListFriends, 0, 1, 1);
    ASSERT_TRUE(response.AddEntry(u"Ann", true));
    friends.HandleFriendsResponse(response);
    ASSERT_EQ(Rows(P::kFriendListbox)->GetChildCount(), 1);
    EXPECT_TRUE(shut()) << "the first friends refresh";
    for (P::Widget page : {P::kSquadInfoPage, P::kEditDefinitionPage, P::kViewDefinitionPage,
                           P::kFindSquadPage, P::kFavoritesPage, P::kFriendsPage, P::kIgnorePage}) {
        EXPECT_FALSE(Shown(page)) << page;
    }

    // Its key opens it on the squad's tab and shuts it again; so does its X.
    ui->ExecuteKeyCommand(toggle);
    EXPECT_TRUE(hud->IsPlayerPaneOpen());
    EXPECT_TRUE(Shown(P::kSquadInfoPage));
    ui->ExecuteKeyCommand(toggle);
    EXPECT_TRUE(shut()) << "the key again";
    ui->ExecuteKeyCommand(toggle);
    Press(P::kCloseButton);
    EXPECT_TRUE(shut()) << "the close button";
}

TEST_F(HUDPlayerPaneTest, TheFirstOpeningInsideASquadLandsOnTheSquad) {
    LeadSquad({u"Bob"});
    hud->ShowPlayerPane();
    EXPECT_EQ(Pane()->GetCurrentTab(), P::kSquadTab);
    EXPECT_TRUE(Shown(P::kSquadInfoPage));
    EXPECT_FALSE(Shown(P::kFindSquadPage));
}

TEST_F(HUDPlayerPaneTest, AViewedDefinitionTakesTheFinderTabUntilADoubleClickOnItsTab) {
    hud->ShowPlayerPane();
    Pane()->ViewSquadDefinition(12);
    EXPECT_EQ(Pane()->GetCurrentTab(), P::kFindTab);
    EXPECT_TRUE(Shown(P::kViewDefinitionPage));
    EXPECT_FALSE(Shown(P::kFindSquadPage));

    // A double click beside the tab changes nothing; on it (its corner
    // included) the finder's list comes back.
    UIWidget* tab = Pane()->GetBound(P::kFindTabBox);
    ASSERT_NE(tab, nullptr);
    const UIPoint corner(tab->GetLocation().x + tab->GetWidth(),
                         tab->GetLocation().y + tab->GetHeight());
    Pane()->OnMessage(Pane()->GetWidget(),
                      UIMessage::Make(UIMessage::LeftDoubleClick, UIPoint(corner.x + 1, corner.y)));
    EXPECT_EQ(Pane()->GetViewedDefinition(), 12);
    Pane()->OnMessage(Pane()->GetWidget(), UIMessage::Make(UIMessage::LeftDoubleClick, corner));
    EXPECT_EQ(Pane()->GetViewedDefinition(), 0);
    EXPECT_TRUE(Shown(P::kFindSquadPage));
    EXPECT_FALSE(Shown(P::kViewDefinitionPage));
}

TEST_F(HUDPlayerPaneTest, TheFriendTabClearsTheFriendIgnoreAndFindSelections) {
    hud->ShowPlayerPane();
    ASSERT_NE(Rows(P::kFriendListbox), nullptr);
    ASSERT_NE(Rows(P::kIgnoreListbox), nullptr);
    AddRow(Rows(P::kFriendListbox), u"Ann");
    AddRow(Rows(P::kIgnoreListbox), u"Cid");
    Pane()->SetSearchResults({{u"Dee", {}, {}}}, {});
    struct Case {
        int32_t tab;
        bool friendCleared;
    };
    for (const Case c : {Case{P::kFriendTab, true}, Case{P::kIgnoreTab, false}}) {
        SCOPED_TRACE(c.tab);
        Select(P::kFriendListbox, 0);
        Select(P::kIgnoreListbox, 0);
        Select(P::kFindListbox, 1);
        EXPECT_TRUE(Enabled(P::kMessageButton));
        Pane()->ShowTab(c.tab);
        EXPECT_EQ(Pane()->GetListbox(P::kFriendListbox)->GetSelectedItemIndex() == -1,
                  c.friendCleared);
        EXPECT_EQ(Pane()->GetListbox(P::kIgnoreListbox)->GetSelectedItemIndex(), -1);
        EXPECT_EQ(Pane()->GetListbox(P::kFindListbox)->GetSelectedItemIndex(), -1);
        EXPECT_FALSE(Enabled(P::kMessageButton));
        EXPECT_FALSE(Shown(P::kNoIgnoreText));
    }
    // The tab's own box takes no clicks; the others do.
    EXPECT_FALSE(Pane()->GetBound(P::kIgnoreTabBox)->HasFlag(UIWidget::kGetsInput));
    EXPECT_TRUE(Pane()->GetBound(P::kFriendTabBox)->HasFlag(UIWidget::kGetsInput));
}

TEST_F(HUDPlayerPaneTest, RowsComingAndGoingMoveTheEmptyTextSelectionAndWidths) {
    hud->ShowPlayerPane();
    Pane()->ShowTab(P::kFriendTab);
    EXPECT_TRUE(Shown(P::kNoFriendsText));
    AddRow(Rows(P::kFriendListbox), u"Ann");
    EXPECT_FALSE(Shown(P::kNoFriendsText));
    const int32_t width = Pane()->GetListbox(P::kFriendListbox)->GetRowTemplate()->GetSize().x;
    EXPECT_EQ(RowText(P::kFriendListbox, 0, "Width"), ToWideString(std::to_string(width).c_str()));
    Select(P::kFriendListbox, 0);
    EXPECT_TRUE(Enabled(P::kDeleteFriendButton));
    // A row's change keeps the selection; a new row clears it.
    (void)Rows(P::kFriendListbox)->GetChildByIndex(0)->SetProperty("IsOnline", u"true");
    EXPECT_TRUE(Enabled(P::kDeleteFriendButton));
    AddRow(Rows(P::kFriendListbox), u"Bob");
    EXPECT_EQ(Pane()->GetListbox(P::kFriendListbox)->GetSelectedItemIndex(), -1);
    EXPECT_FALSE(Enabled(P::kDeleteFriendButton));
    Rows(P::kFriendListbox)->Clear();
    EXPECT_TRUE(Shown(P::kNoFriendsText));
    // The ignore list the same way.
    Pane()->ShowTab(P::kIgnoreTab);
    EXPECT_TRUE(Shown(P::kNoIgnoreText));
    AddRow(Rows(P::kIgnoreListbox), u"Cid");
    EXPECT_FALSE(Shown(P::kNoIgnoreText));
    // A member joining clears the squad list's selection.
    LeadSquad({u"Bob"});
    Pane()->ShowTab(P::kSquadTab);
    Select(P::kSquadListbox, RowOf(u"Bob"));
    AddSquadMember(squads, 7, 2100, 2, u"Dee");
    EXPECT_EQ(Pane()->GetListbox(P::kSquadListbox)->GetSelectedItemIndex(), -1);
    EXPECT_NE(RowText(P::kSquadListbox, RowOf(u"Dee"), "Width"), u"");
}

TEST_F(HUDPlayerPaneTest, TheSquadButtonsFollowTheSelectedRow) {
    LeadSquad({u"Bob", u"Cid"});
    hud->ShowPlayerPane();
    ASSERT_EQ(Rows(P::kSquadListbox)->GetChildCount(), 3);
    struct Case {
        const char16_t* row;
        bool promote;
    };
    for (const Case c : {Case{u"Me", false}, Case{u"Bob", true}}) {
        Select(P::kSquadListbox, RowOf(c.row));
        EXPECT_EQ(Enabled(P::kPromoteButton), c.promote);
        EXPECT_EQ(Enabled(P::kKickButton), c.promote);
        EXPECT_TRUE(Shown(P::kKickButton));
        EXPECT_FALSE(Shown(P::kPlatoonKickButton));
        EXPECT_TRUE(Shown(P::kLeaveButton));
        EXPECT_FALSE(Shown(P::kDefineButton));
        EXPECT_FALSE(Shown(P::kProximityFormButton));
    }
}

TEST_F(HUDPlayerPaneTest, APlatoonLeaderSelectingAnotherSquadsLeaderSeesThePlatoonKick) {
    LeadSquad({u"Bob"});
    AddSquadMember(squads, 8, 3000, 0, u"Zed");
    AddPlatoonSquad(squads, 5, 7, 0);
    AddPlatoonSquad(squads, 5, 8, 1);
    hud->ShowPlayerPane();
    const int32_t zed = RowOf(u"Zed");
    ASSERT_GE(zed, 0);
    Select(P::kSquadListbox, zed);
    EXPECT_TRUE(Shown(P::kPlatoonKickButton));
    EXPECT_TRUE(Enabled(P::kPlatoonKickButton));
    EXPECT_FALSE(Shown(P::kKickButton));
    EXPECT_EQ(RowText(P::kSquadListbox, RowOf(u"@PlatoonSecondary"), "HomeBase"), u"");
}

// The squad confirmations check again at OK, on the row selected then: a
// promote acts on the new row or, when that row fails the checks, on
// nothing; Leave asks for the player's own kick.
TEST_F(HUDPlayerPaneTest, APromoteConfirmedAfterTheSelectionMovedActsOnTheNewRow) {
    LeadSquad({u"Bob", u"Cid"});
    hud->ShowPlayerPane();
    using Request = std::pair<uint32_t, uint32_t>;
    struct Case {
        const char16_t* asked;
        const char16_t* atOk;
        std::vector<Request> sent;
    };
    const Case cases[] = {
        {u"Bob", u"Cid", {{RecordingSquadHost::kPromote, 2001}}},
        {u"Bob", u"Me", {}},
        {u"Cid", u"@PlatoonPrimary", {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        squadHost.requests.clear();
        Select(P::kSquadListbox, RowOf(c.asked));
        Press(P::kPromoteButton);
        UIWidget* ok = Pane()->GetConfirmationButton(true);
        ASSERT_NE(ok, nullptr);
        Select(P::kSquadListbox, RowOf(c.atOk));
        Pane()->OnButtonPressed(ok);
        EXPECT_EQ(squadHost.requests, c.sent);
        EXPECT_EQ(Pane()->GetConfirmationButton(true), nullptr);
    }
    // Cancel sends nothing; Leave's OK asks for the player's own kick.
    Select(P::kSquadListbox, RowOf(u"Bob"));
    Press(P::kKickButton);
    ASSERT_NE(Pane()->GetConfirmationButton(false), nullptr);
    Pane()->OnButtonPressed(Pane()->GetConfirmationButton(false));
    EXPECT_TRUE(squadHost.requests.empty());
    Press(P::kLeaveButton);
    UIWidget* ok = Pane()->GetConfirmationButton(true);
    ASSERT_NE(ok, nullptr);
    Pane()->OnButtonPressed(ok);
    EXPECT_EQ(squadHost.requests,
              (std::vector<Request>{{RecordingSquadHost::kKick, RecordingSquadHost::kSelf}}));
}

TEST_F(HUDPlayerPaneTest, MembersWithoutAKnownBuildingShowNotSet) {
    LeadSquad({u"Bob"});
    hud->ShowPlayerPane();
    for (const char16_t* name : {u"Me", u"Bob"}) {
        EXPECT_EQ(RowText(P::kSquadListbox, RowOf(name), "HomeBase"), u"**NotSet**");
        EXPECT_EQ(RowText(P::kSquadListbox, RowOf(name), "BoundHomeBase"), u"false");
        EXPECT_EQ(RowText(P::kSquadListbox, RowOf(name), "bindcolor"), u"#FFFFFF");
    }
}

// A member bound at a known building reads its name; with the bind flag
// clear the name is red.
TEST_F(HUDPlayerPaneTest, AKnownBuildingShowsItsNameRedWhileTheBindFlagIsClear) {
    ClientZoneDataManager zones(nullptr);
    ASSERT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
    ZoneDataRecord* ithran = zones.FindZone(4);
    ASSERT_NE(ithran, nullptr);
    const float at[3] = {100.0f, 200.0f, 0.0f};
    ithran->buildings.push_back(std::make_unique<ZoneBuildingInfo>(
        4, 77, InternName("amp_station"), InternName("Ithran_Amp"), at, 0, 1, false, false,
        ZoneBuildingInfo::kDefaultSoiRadius));
    ZoneBuildingInfo* amp = ithran->buildings.back();
    ithran->buildingsByGuid[77] = amp;
    LeadSquad({u"Bob", u"Cid"});
    squads.FindSquadMemberByName(u"Bob")->SetBind(amp->GetGuid(), 4, true);
    squads.FindSquadMemberByName(u"Cid")->SetBind(amp->GetGuid(), 4, false);
    hud->ShowPlayerPane();
    Pane()->RefreshHomeBases();
    const std::u16string name = StringTable::GetInstance().GetString(
        (std::string("@") + amp->GetObjectName().c_str()).c_str());
    EXPECT_EQ(RowText(P::kSquadListbox, RowOf(u"Bob"), "HomeBase"), name);
    EXPECT_EQ(RowText(P::kSquadListbox, RowOf(u"Bob"), "bindcolor"), u"#FFFFFF");
    EXPECT_EQ(RowText(P::kSquadListbox, RowOf(u"Cid"), "HomeBase"), name);
    EXPECT_EQ(RowText(P::kSquadListbox, RowOf(u"Cid"), "bindcolor"), u"#FF0000");
    EXPECT_EQ(RowText(P::kSquadListbox, RowOf(u"Me"), "HomeBase"), u"**NotSet**");
}

TEST_F(HUDPlayerPaneTest, PackingThePaneStretchesItsListsRowsToTheListWidth) {
    LeadSquad({u"Bob"});
    hud->ShowPlayerPane();
    UIListbox* list = Pane()->GetListbox(P::kSquadListbox);
    ASSERT_NE(list->GetRowTemplate(), nullptr);
    const int32_t height = list->GetRowTemplate()->GetSize().y;
    list->SetSize(UIPoint{300, list->GetSize().y});
    // Another page packing leaves the rows alone.
    Pane()->OnPagePacked(list);
    EXPECT_NE(list->GetRowTemplate()->GetSize().x, 300);
    Pane()->OnPagePacked(Pane()->GetWidget());
    EXPECT_EQ(list->GetRowTemplate()->GetSize().x, 300);
    EXPECT_EQ(list->GetRowTemplate()->GetSize().y, height);
    for (const char16_t* name : {u"Me", u"Bob"}) {
        EXPECT_EQ(RowText(P::kSquadListbox, RowOf(name), "Width"), u"300");
    }
}

TEST_F(HUDPlayerPaneTest, TheExperienceMarksOfALeaderFollowHisCommandRank) {
    struct Case {
        uint32_t rank;
        const char16_t* own;
        const char16_t* member;
    };
    LeadSquad({u"Bob", u"Cid", u"Dee", u"Eve"});
    hud->ShowPlayerPane();
    for (const Case c : {Case{3, u"#FFFFFF", u"#FFFFFF"}, Case{2, u"#FFFFFF", u"#777777"}}) {
        SCOPED_TRACE(c.rank);
        avatar->SetCommandRank(c.rank);
        Pane()->UpdateExperienceMarks();
        EXPECT_EQ(RowText(P::kSquadListbox, RowOf(u"Me"), "ExpColor"), c.own);
        for (const char16_t* name : {u"Bob", u"Cid", u"Dee", u"Eve"}) {
            EXPECT_EQ(RowText(P::kSquadListbox, RowOf(name), "ExpColor"), c.member);
            EXPECT_EQ(RowText(P::kSquadListbox, RowOf(name), "Exp"), u"P");
            EXPECT_EQ(RowText(P::kSquadListbox, RowOf(name), "ExpVisible"), u"true");
        }
    }
}

class HUDPlayerPaneWithoutGameRecordTest : public HUDPlayerPaneTest {
protected:
    HUDPlayerPaneWithoutGameRecordTest() : HUDPlayerPaneTest(false) {}
};

TEST_F(HUDPlayerPaneWithoutGameRecordTest, NoExperienceMarksWithoutTheGamesLimits) {
    LeadSquad({u"Bob", u"Cid"});
    ASSERT_EQ(KorvaneGame::GetCurrent()->GetGameProperties(), nullptr);
    avatar->SetCommandRank(3);
    hud->ShowPlayerPane();
    Pane()->UpdateExperienceMarks();
    for (const char16_t* name : {u"Me", u"Bob", u"Cid"}) {
        EXPECT_TRUE(RowText(P::kSquadListbox, RowOf(name), "Exp").empty());
        EXPECT_NE(RowText(P::kSquadListbox, RowOf(name), "ExpVisible"), u"true");
    }
}

TEST_F(HUDPlayerPaneTest, ASoloResultShowsItsOneCertificationOrAnyForALeader) {
    std::vector<StringRef> names;
    GetCertificationNames(names);
    ASSERT_GE(names.size(), 2u);
    std::array<uint8_t, 6> one{};
    std::array<uint8_t, 6> two{};
    const int32_t first = GetCertificationId(names[0]);
    const int32_t second = GetCertificationId(names[1]);
    one[first / 8] |= static_cast<uint8_t>(1u << (first % 8));
    two = one;
    two[second / 8] |= static_cast<uint8_t>(1u << (second % 8));
    const std::string key = std::string("@Cert_") + names[0].c_str();
    AddStrings(key + "=First\n" + key + "_au=First\n" + key + "_ol=First\n" + key + "_zu=First\n");
    hud->ShowPlayerPane();
    struct Case {
        bool leader;
        std::vector<std::u16string> rows;
    };
    const Case cases[] = {
        {false, {u"Solo players", u"Ann", u"Bob"}},
        {true, {u"Solo players", u"Ann  (First)", u"Bob  (Any Certification)"}},
    };
    for (const Case& c : cases) {
        if (c.leader) {
            LeadSquad({u"Cid"});
        }
        Pane()->SetSearchResults({}, {{u"Ann", one, {}}, {u"Bob", two, {}}});
        std::vector<std::u16string> texts;
        for (int32_t i = 0; i < Rows(P::kFindListbox)->GetChildCount(); ++i) {
            texts.push_back(RowText(P::kFindListbox, i, "Internationalize"));
        }
        EXPECT_EQ(texts, c.rows);
    }
    // The information button looks the name up without its hint.
    Select(P::kFindListbox, 1);
    Press(P::kInfoButton);
    auto* title = dynamic_cast<UIText*>(Pane()->GetBound(P::kInfoTitle));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), u"Ann");
    EXPECT_GT(Rows(P::kInfoListbox)->GetChildCount(), 0);
}

TEST_F(HUDPlayerPaneTest, AHeadingOfTheFindListIsNeverSelectedAndSearchWaitsForItsCooldown) {
    hud->ShowPlayerPane();
    Pane()->SetSearchResults({{u"Lea", {}, {}}}, {});
    Select(P::kFindListbox, 0);
    EXPECT_EQ(Pane()->GetListbox(P::kFindListbox)->GetSelectedItemIndex(), -1);
    EXPECT_FALSE(Enabled(P::kInfoButton));
    EXPECT_TRUE(Enabled(P::kSearchButton));
}

TEST_F(HUDPlayerPaneTest, YesSendsTheSearchAndTheSearchButtonWaitsFifteenSeconds) {
    LeadSquad({u"Bob"});
    hud->ShowPlayerPane();
    game->GetTimedEvents()->Update(clock.Now());
    Press(P::kSearchButton);
    UIDataSource* criteria = Rows(P::kCriteriaListbox);
    ASSERT_NE(criteria, nullptr);
    // The any row, then every certification under its heading.
    ASSERT_GT(criteria->GetChildCount(), 1);
    EXPECT_EQ(criteria->GetChildByIndex(0)->GetId(), P::kAnyCertificationRow);
    EXPECT_EQ(RowText(P::kCriteriaListbox, 0, "IsChecked"), u"true");
    Press(P::kCriteriaYes);
    EXPECT_TRUE(Pane()->IsSearchPending());
    EXPECT_FALSE(Enabled(P::kSearchButton));
    struct Step {
        uint32_t milliseconds;
        bool enabled;
    };
    for (const Step step : {Step{14999, false}, Step{1, true}}) {
        clock.Advance(step.milliseconds);
        game->GetTimedEvents()->Update(clock.Now());
        EXPECT_EQ(Enabled(P::kSearchButton), step.enabled);
    }
    // A detach during a cool-down cancels it.
    Press(P::kCriteriaYes);
    EXPECT_TRUE(Pane()->IsSearchPending());
    Pane()->DetachWidget();
    EXPECT_FALSE(Pane()->IsSearchPending());
}

TEST_F(HUDPlayerPaneTest, CheckingTheAnyRowUnchecksTheCertificationsAndASoloPlayerKeepsOne) {
    hud->ShowPlayerPane();
    UIDataSource* rows = Rows(P::kCriteriaListbox);
    ASSERT_NE(rows, nullptr);
    struct Row {
        int32_t id;
        const char16_t* checked;
    };
    for (const Row r : {Row{51, u"true"}, Row{46, nullptr}, Row{3, u"false"}, Row{9, u"false"}}) {
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetId(r.id);
        if (r.checked != nullptr) {
            (void)row->SetProperty("IsChecked", r.checked);
        }
        ASSERT_TRUE(rows->AddChild(row.Get()));
    }
    const auto checks = [this] {
        std::u16string out;
        for (int32_t i = 0; i < Rows(P::kCriteriaListbox)->GetChildCount(); ++i) {
            const std::u16string value = RowText(P::kCriteriaListbox, i, "IsChecked");
            out += value.empty() ? u'-' : value[0];
        }
        return out;
    };
    struct Click {
        int32_t row;
        const char16_t* checks;
        bool any;
    };
    const Click clicks[] = {
        {2, u"f-tf", false},  // a certification unchecks the any row
        {3, u"f-ft", false},  // a solo player's second one unchecks the first
        {1, u"f-ft", false},  // a heading never toggles
        {0, u"t-ff", true},   // the any row unchecks every certification
        {0, u"t-ff", true},   // and stays checked when clicked again
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.row);
        Select(P::kCriteriaListbox, click.row);
        EXPECT_EQ(checks(), click.checks);
        EXPECT_EQ(Pane()->IsAnyCertification(), click.any);
        EXPECT_EQ(Pane()->GetListbox(P::kCriteriaListbox)->GetSelectedItemIndex(), -1);
    }
}

TEST_F(HUDPlayerPaneTest, TheCriteriaSetTheirCheckedCertificationsOrAllOfThemForAny) {
    hud->ShowPlayerPane();
    UIDataSource* rows = Rows(P::kCriteriaListbox);
    ASSERT_NE(rows, nullptr);
    struct Row {
        int32_t id;
        const char16_t* checked;
    };
    for (const Row r : {Row{51, u"true"}, Row{46, u"false"}, Row{3, u"true"}, Row{9, u"false"},
                        Row{45, u"false"}}) {
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetId(r.id);
        (void)row->SetProperty("IsChecked", r.checked);
        ASSERT_TRUE(rows->AddChild(row.Get()));
    }
    struct Case {
        bool any;
        std::array<uint8_t, 6> bits;
    };
    for (const Case c :
         {Case{false, {0x08, 0, 0, 0, 0, 0}}, Case{true, {0x08, 0x02, 0, 0, 0, 0x20}}}) {
        Pane()->SetAnyCertification(c.any);
        uint8_t bits[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        ASSERT_TRUE(Pane()->GetSearchCriteria(bits));
        EXPECT_EQ(std::vector<uint8_t>(bits, bits + 6),
                  std::vector<uint8_t>(c.bits.begin(), c.bits.end()));
    }
}

TEST_F(HUDPlayerPaneTest, RemovingAFriendReadsTheSelectionAtOkAndAnEmptyAddSendsNothing) {
    hud->ShowPlayerPane();
    Pane()->ShowTab(P::kFriendTab);
    AddRow(Rows(P::kFriendListbox), u"Ann");
    AddRow(Rows(P::kFriendListbox), u"Bob");
    Select(P::kFriendListbox, 0);
    EXPECT_TRUE(Enabled(P::kDeleteFriendButton));
    Press(P::kDeleteFriendButton);
    UIWidget* ok = Pane()->GetConfirmationButton(true);
    ASSERT_NE(ok, nullptr);
    Select(P::kFriendListbox, 1);
    Pane()->OnButtonPressed(ok);
    // The friends manager asks the server, and says so to nobody yet: the
    // request is the whole effect; the dialog is released.
    EXPECT_EQ(Pane()->GetConfirmationButton(true), nullptr);

    Press(P::kAddFriendButton);
    ok = Pane()->GetConfirmationButton(true);
    ASSERT_NE(ok, nullptr);
    Pane()->OnButtonPressed(ok);
    EXPECT_EQ(Pane()->GetConfirmationButton(true), nullptr);
}

// The server's waypoint events reach the squad handler, whose experience
// waypoints show on the pane's member rows: a leader of command rank 3 in a
// squad of five may place one, so once one follows a member the others turn
// grey; its deletion makes them white again.  Another squad's waypoint (no
// platoon) maps to no slot.
TEST_F(HUDPlayerPaneTest, TheServersWaypointEventsMoveTheExperienceMarks) {
    LeadSquad({u"Bob", u"Cid", u"Dee", u"Eve"});
    AddSquadMember(squads, 8, 3000, 0, u"Zed");
    avatar->SetCommandRank(3);
    squadHost.commandRank = 3;
    hud->ShowPlayerPane();
    const auto marks = [this] {
        std::u16string out;
        for (const char16_t* name : {u"Me", u"Bob", u"Cid", u"Dee", u"Eve"}) {
            const std::u16string colour = RowText(P::kSquadListbox, RowOf(name), "ExpColor");
            out += RowText(P::kSquadListbox, RowOf(name), "Exp");
            out += colour == u"#FFFFFF" ? u'w' : colour == u"#777777" ? u'g' : u'b';
        }
        return out;
    };
    struct Step {
        uint32_t event;
        uint32_t squad;
        uint32_t index;
        uint32_t followed;
        const char16_t* marks;
    };
    const Step steps[] = {
        {SquadWaypointEvent::kDelete, 7, 5, 0, u"PwPwPwPwPw"},
        {SquadWaypointEvent::kFollow, 7, 4, 2000, u"PgQbPgPgPg"},
        {SquadWaypointEvent::kFollow, 8, 5, 3000, u"PgQbPgPgPg"},
        {SquadWaypointEvent::kDelete, 7, 4, 0, u"PwPwPwPwPw"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.index);
        WaypointEvent(squads, step.event, step.squad, RecordingSquadHost::kSelf, step.index,
                      step.followed);
        EXPECT_EQ(marks(), step.marks);
    }
    EXPECT_EQ(squads.LocalSlot(8, 5), -1);
}

// A double click on a member of the squad asks an experience waypoint to
// follow him, on the member it follows already to stop; a platoon heading
// or a member of another squad asks nothing.
TEST_F(HUDPlayerPaneTest, ADoubleClickOnAMemberAsksAWaypointToFollowHim) {
    LeadSquad({u"Bob"});
    AddSquadMember(squads, 8, 3000, 0, u"Zed");
    AddPlatoonSquad(squads, 5, 7, 0);
    AddPlatoonSquad(squads, 5, 8, 1);
    avatar->SetCommandRank(3);
    squadHost.commandRank = 3;
    hud->ShowPlayerPane();
    using W = RecordingSquadHost::WaypointRequest;
    struct Case {
        const char16_t* row;
        std::vector<W> sent;
    };
    const Case cases[] = {
        {u"@PlatoonPrimary", {}},
        {u"Zed", {}},
        {u"Bob", {{SquadWaypointRequest::kFollow, 4, RecordingSquadHost::kSelf, 2000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RowOf(c.row));
        squadHost.waypointRequests.clear();
        ASSERT_GE(RowOf(c.row), 0);
        Select(P::kSquadListbox, RowOf(c.row));
        Pane()->OnListboxDoubleClick(Pane()->GetBound(P::kSquadListbox));
        EXPECT_EQ(squadHost.waypointRequests, c.sent);
    }
    // The server confirms it; the next double click on him stops it.
    WaypointEvent(squads, SquadWaypointEvent::kFollow, 7, RecordingSquadHost::kSelf, 4, 2000);
    squadHost.waypointRequests.clear();
    Select(P::kSquadListbox, RowOf(u"Bob"));
    Pane()->OnListboxDoubleClick(Pane()->GetBound(P::kSquadListbox));
    EXPECT_EQ(squadHost.waypointRequests,
              (std::vector<W>{{SquadWaypointRequest::kDelete, 4, 0, 0}}));
}

// While shown the pane observes the player's avatar: its search state sets
// the looking pair, the pair's "on" box asks the squad finder to look, and
// hiding the pane lets the avatar go.
TEST_F(HUDPlayerPaneTest, TheObservedAvatarsSearchStateSetsTheLookingPair) {
    hud->ShowPlayerPane();
    EXPECT_EQ(Pane()->GetObservedAvatar(), avatar);
    auto* on = dynamic_cast<UICheckbox*>(Pane()->GetBound(P::kLookingOn));
    auto* off = dynamic_cast<UICheckbox*>(Pane()->GetBound(P::kLookingOff));
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    for (const int32_t state : {1, 0}) {
        SCOPED_TRACE(state);
        avatar->SetSearchState(state, true);
        Notify(avatar, P::kSearchStateCode);
        EXPECT_EQ(on->IsChecked(), state != 0);
        EXPECT_EQ(off->IsChecked(), state == 0);
        EXPECT_EQ(on->HasFlag(UIWidget::kGetsInput), state == 0);
    }
    Pane()->OnCheckboxPressed(on);
    EXPECT_EQ(avatar->GetSearchState(), 1);
    EXPECT_TRUE(on->IsChecked());
    Pane()->OnCheckboxPressed(off);
    EXPECT_EQ(avatar->GetSearchState(), 0);
    EXPECT_TRUE(off->IsChecked());
    hud->HidePlayerPane();
    EXPECT_EQ(Pane()->GetObservedAvatar(), nullptr);
}

// An attribute notice of the avatar refreshes the definition tabs: a member
// who is not the leader loses the favourites tab and leaves it for the
// squad's.
TEST_F(HUDPlayerPaneTest, AnAttributeNoticeLeavesAFavouritesTabTheMemberMayNotUse) {
    AddSquadMember(squads, 7, 2000, 0, u"Bob");
    AddSquadMember(squads, 7, RecordingSquadHost::kSelf, 1, u"Me");
    hud->ShowPlayerPane();
    Pane()->ShowTab(P::kFavoritesTab);
    Notify(avatar, P::kAttributeCode);
    EXPECT_FALSE(Enabled(P::kFavoritesTabBox));
    EXPECT_EQ(Pane()->GetCurrentTab(), P::kSquadTab);
}

// A page's text box holds the keyboard through the pane until its last bit
// is cleared.
TEST_F(HUDPlayerPaneTest, APagesTextEntryHoldsTheKeyboardUntilItsLastBitClears) {
    hud->ShowPlayerPane();
    Pane()->ShowTab(P::kFriendTab);
    const uint32_t pages = Pane()->GetHoldBits();
    struct Step {
        uint32_t bit;
        bool on;
        uint32_t mode;
    };
    for (const Step step : {Step{64, true, 1}, Step{128, true, 1}, Step{64, false, 1},
                            Step{128, false, pages != 0 ? 1u : 0u}}) {
        HUDPlayerPane::SetTextEntryFlag(step.bit, step.on);
        EXPECT_EQ(Pane()->GetKeyboardMode(), step.mode);
    }
    EXPECT_EQ(Pane()->GetHoldBits(), pages);
}

// The friends page's monitor button opens the friends list window, and
// closes it again.
TEST_F(HUDPlayerPaneTest, TheMonitorButtonTogglesTheFriendsListWindow) {
    // In the game: the HUD's page shows.
    hudPage->SetVisible(true);
    hud->ShowPlayerPane();
    Pane()->ShowTab(P::kFriendTab);
    for (const bool open : {true, false}) {
        Press(P::kMonitorFriendsButton);
        EXPECT_EQ(hud->IsFriendsListOpen(), open);
    }
}

}  // namespace
}  // namespace hudtest
