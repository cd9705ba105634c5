// Another squad's definition in the player pane, reached from the finder
// with a squad id, and the finder's list: who may join or ask, what a
// requested position reads, and how the list groups squads by match.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/squads/HUDSquadDefinitionFavoritesPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionFindPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionListPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionViewMemberPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionViewPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionViewSquadPage.h"
#include "knclient/hud/squads/HUDSquadRoleSearch.h"
#include "knclient/hud/support/SquadDefinitionPagesKit.h"
#include "knclient/ui/HUDWindow.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

using ViewSquad = HUDSquadDefinitionViewSquadPage;
// Used both to publish the definition and to view it, so the page finds the one that was put in.
constexpr uint16_t kViewedId = 70;
constexpr uint32_t kOtherLeader = 4000;

// Shows another squad's definition the way the finder does. View publishes a definition with the
// given option bits, opens the find tab, asks the pane for that squad and selects position 2. The
// tests then read the rows and the join, request and cancel buttons, which depend on the options,
// the player's squad and his pending requests.
class HUDSquadDefinitionViewPagesTest : public SquadDefinitionPagesFixture {
protected:
    ViewSquad& SquadView() const { return Pages().GetViewPage().GetSquadPage(); }
    bool Shown(ViewSquad::Button which) const {
        return SquadView().GetButton(which) != nullptr && SquadView().GetButton(which)->IsVisible();
    }
    bool Enabled(ViewSquad::Button which) const {
        return SquadView().GetButton(which) != nullptr && SquadView().GetButton(which)->IsEnabled();
    }
    UIListbox* SlotList() const {
        return static_cast<UIListbox*>(Pages().GetViewPage().GetRoot()->GetObjectFromPathTyped(
            "SquadPage.MembersListbox", UITypeId::Listbox));
    }
    // The other squad's definition held, viewed from the finder's tab.
    void View(uint32_t options) {
        // The definition is delivered before the pane is asked to view it, so the page has its
        // data when it opens.
        SquadDetailDefinition definition = Published(kViewedId, kOtherLeader, u"Leader %s");
        AutoReplication::SetField(definition, definition.mOptions, options);
        Detail(kViewedId, definition);
        OpenTab(HUDPlayerPane::kFindTab);
        Pane()->ViewSquadDefinition(kViewedId);
        // Position 2 is the one the later checks refer to. The handler is called after the index
        // is set because the buttons depend on the selected position.
        SlotList()->SetSelectedItemIndex(2);
        SquadView().OnListboxSelect(SlotList());
    }
};

TEST_F(HUDSquadDefinitionViewPagesTest, TheViewedSquadShowsOnTheFinderTab) {
    View(0);
    EXPECT_EQ(Pages().GetViewPage().GetSquadId(), kViewedId);
    EXPECT_EQ(Pages().GetViewPage().GetMode(), HUDSquadDefinitionViewPage::kSquadMode);
    EXPECT_TRUE(Pages().GetViewPage().GetRoot()->IsVisible());
    // Fatal, so that row 0 is not read from an empty list.
    ASSERT_EQ(SlotList()->GetDataSource()->GetChildCount(), 10);
    const UIData* row = SlotList()->GetDataSource()->GetChildByIndex(0);
    EXPECT_EQ(Prop(row, "role"), Text("@Open"));
    EXPECT_EQ(Prop(row, "membername"), Text("@Available"));
    EXPECT_EQ(Prop(row, "membernamecolor"), Colour(26));
    auto* leader = static_cast<UIText*>(Pages().GetViewPage().GetRoot()->GetObjectFromPathTyped(
        "SquadPage.SquadLeaderNameText", UITypeId::Text));
    ASSERT_NE(leader, nullptr);
    // The leader's name contains a %s on purpose: it must be shown as it is and not used as a
    // format.
    EXPECT_EQ(leader->GetLocalText(), u"Leader %s");
}

TEST_F(HUDSquadDefinitionViewPagesTest, JoinOrRequestFollowsApprovalInSquadAndPendingState) {
    struct Case {
        const char* name;
        uint32_t options;
        bool inSquad;
        bool join;     // visible and enabled
        bool request;  // visible and enabled
    };
    const uint32_t autoApprove = SquadDetailDefinition::kAutoApprove;
    const uint32_t outfitOnly = SquadDetailDefinition::kAutoApproveOutfitOnly;
    // The options are bits that can be combined: the outfit-only bit narrows automatic approval,
    // so a player outside the outfit has to ask as if there were none.
    const Case cases[] = {
        {"asks the leader", 0, false, false, true},
        {"approves itself", autoApprove, false, true, false},
        // The player is in no outfit: outfit-only approval is not for him.
        {"approves the outfit only", autoApprove | outfitOnly, false, false, true},
        {"already in a squad", autoApprove, true, false, false},
    };
    // The cases share one fixture, and nothing takes the player out of a squad again. The case
    // that puts him in one therefore has to stay last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inSquad) {
            AddSquadMember(squads, 9, RecordingSquadHost::kSelf, 0, u"Me");
            AddSquadMember(squads, 9, 5000, 1, u"Boss");
        }
        View(c.options);
        EXPECT_EQ(Shown(ViewSquad::kJoinButton) && Enabled(ViewSquad::kJoinButton), c.join);
        // Checked apart from the enabled state, so a button that is not offered must be hidden and
        // not merely disabled.
        EXPECT_EQ(Shown(ViewSquad::kJoinButton), c.join);
        EXPECT_EQ(Shown(ViewSquad::kRequestButton) && Enabled(ViewSquad::kRequestButton),
                  c.request);
        EXPECT_EQ(Shown(ViewSquad::kRequestButton), c.request);
        if (c.inSquad) {
            EXPECT_FALSE(Shown(ViewSquad::kRequestButton));
            EXPECT_FALSE(Shown(ViewSquad::kJoinButton));
        }
    }
}

TEST_F(HUDSquadDefinitionViewPagesTest, ARequestedPositionReadsRequestedAndOffersCancel) {
    View(0);
    TakeActions();
    SquadView().OnButtonPressed(SquadView().GetButton(ViewSquad::kRequestButton));
    EXPECT_EQ(TakeActions(), std::vector<uint32_t>{10});
    // The request counts as pending as soon as it is sent, without any answer from the server, and
    // it is kept by squad and position.
    EXPECT_TRUE(Manager().IsPendingRequest(kViewedId, 2));
    EXPECT_EQ(Prop(SlotList()->GetDataSource()->GetChildByIndex(2), "membername"),
              Text("@Requested"));
    // The neighbouring position stays available: a request marks only the position it was made
    // for.
    EXPECT_EQ(Prop(SlotList()->GetDataSource()->GetChildByIndex(1), "membername"),
              Text("@Available"));
    EXPECT_TRUE(Shown(ViewSquad::kCancelButton));
    EXPECT_FALSE(Shown(ViewSquad::kJoinButton));
    EXPECT_TRUE(Shown(ViewSquad::kRequestButton));
    // While the request is pending the button stays in place but cannot be pressed, so the same
    // position is not asked for twice.
    EXPECT_FALSE(Enabled(ViewSquad::kRequestButton));
    // Updating the row's text must not lose the selection that the cancel button acts on.
    EXPECT_EQ(SlotList()->GetSelectedItemIndex(), 2);
}

TEST_F(HUDSquadDefinitionViewPagesTest, AnUnqualifiedPositionIsGreyAndCannotBeJoined) {
    const std::vector<int32_t> two = Purchasable();
    // Built here and not through View, because the requirement has to be in the definition before
    // Detail delivers it.
    SquadDetailDefinition definition = Published(kViewedId, kOtherLeader, u"Leader");
    // With automatic approval the page offers Join, so a disabled Join button below comes from the
    // missing certification and not from the need to ask.
    AutoReplication::SetField(definition, definition.mOptions,
                              static_cast<uint32_t>(SquadDetailDefinition::kAutoApprove));
    definition.GetMembers().At(2).SetRequiredCertifications(Set({two[0]}));
    Detail(kViewedId, definition);
    OpenTab(HUDPlayerPane::kFindTab);
    Pane()->ViewSquadDefinition(kViewedId);
    SlotList()->SetSelectedItemIndex(2);
    SquadView().OnListboxSelect(SlotList());
    const UIData* row = SlotList()->GetDataSource()->GetChildByIndex(2);
    // An open position the player qualifies for has its name in colour 26; 27 marks one he does
    // not qualify for.
    EXPECT_EQ(Prop(row, "membernamecolor"), Colour(27));
    EXPECT_EQ(Prop(row, "certnamescolor"), Colour(27));
    EXPECT_NE(Prop(row, "certnames"), u"");
    // The button stays visible but disabled, unlike for a player already in a squad, where it is
    // hidden.
    EXPECT_TRUE(Shown(ViewSquad::kJoinButton));
    EXPECT_FALSE(Enabled(ViewSquad::kJoinButton));
    // The member page shows the position's certification in colour 30.
    SquadView().OnButtonPressed(SquadView().GetButton(ViewSquad::kDetailsButton));
    EXPECT_EQ(Pages().GetViewPage().GetMode(), HUDSquadDefinitionViewPage::kMemberMode);
    auto* required =
        static_cast<UIListbox*>(Pages().GetViewPage().GetRoot()->GetObjectFromPathTyped(
            "MemberPage.RequiredCertificationsListbox", UITypeId::Listbox));
    ASSERT_NE(required, nullptr);
    // Rows are found by certification id. The property is spelled "color" on this page, whereas
    // the member editor's list uses "Color".
    EXPECT_EQ(Prop(required->GetDataSource()->GetChildById(two[0]), "color"), Colour(30));
}

// ---- the finder's list ----

class HUDSquadDefinitionListPageTest : public SquadDefinitionPagesFixture {
protected:
    HUDSquadDefinitionListPage& List() const { return Pages().GetFindPage().GetListPage(); }
    UIListbox* Squads() const {
        return static_cast<UIListbox*>(Pages().GetFindPage().GetPage()->GetObjectFromPathTyped(
            "SquadListPage.SquadsListbox", UITypeId::Listbox));
    }
    // The server's squad list: (id, leader, purpose, zone, members, size).
    void Summaries(const std::vector<std::tuple<uint16_t, std::u16string, std::u16string, uint32_t,
                                                uint32_t, uint32_t>>& squadsIn) {
        // Fills a list as the server would hold it, packs it and lets the manager read the bytes
        // back. The rows thus come from the same path as a real update.
        ClientSquadDefinitionManager::SummaryList source;
        for (const auto& [id, leader, purpose, zone, members, size] : squadsIn) {
            ClientSquadSummaryDefinition entry;
            entry.mId.mValue = id;
            entry.mLeaderName.mValue = leader;
            entry.mPurpose.mValue = purpose;
            entry.mLocation.mValue = zone;
            entry.mMemberCount.mValue = members;
            entry.mSize.mValue = size;
            source.Append(entry);
        }
        BitStream stream(256);
        source.Pack(stream, 0);
        // Reads only the bytes that were written and not the whole buffer.
        BitStream in(stream.GetData(), stream.GetBytesWritten());
        ReplicationStreamMessage message;
        Manager().HandleReplicationStream(message, in);
    }
    void MatchStatus(uint16_t id, uint32_t status) {
        // Action 33 names the squad by its definition id and carries the match status as its third
        // value.
        SquadDefinitionActionMessage state(33);
        state.SetDefinitionId(id);
        state.SetValue3(status);
        Manager().HandleAction(state);
    }
    // A row's id is the squad's id, except for the status row, which has a fixed id of its own.
    // The result therefore shows both the order and whether the status row is present.
    std::vector<int32_t> Order() const {
        std::vector<int32_t> out;
        UIDataSource* rows = Squads()->GetDataSource();
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            out.push_back(rows->GetChildByIndex(i)->GetId());
        }
        return out;
    }
};

TEST_F(HUDSquadDefinitionListPageTest, TheFinderTabShowsTheListWithItsRowTexts) {
    // The first squad leaves purpose and location unset to bring out the substitute texts; the
    // second is full and has a %s in its leader's name.
    Summaries({{11, u"Ann", u"", 0, 3, 10}, {12, u"Bo %s", u"Raid", 4, 10, 10}});
    OpenTab(HUDPlayerPane::kFindTab);
    EXPECT_EQ(Pages().GetFindPage().GetMode(), HUDSquadDefinitionFindPage::kListMode);
    ASSERT_TRUE(Squads()->IsVisible());
    UIDataSource* rows = Squads()->GetDataSource();
    const UIData* ann = rows->GetChildById(11);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(Prop(ann, "size"), u"3/10");
    // Free places are size minus members, padded to two digits: 10 - 3 = 7 gives "07", and the
    // full squad below gives "00".
    EXPECT_EQ(Prop(ann, "availableslots"), u"07");
    EXPECT_EQ(Prop(ann, "purpose"), Text("@SquadDefinitionPurposeUnspecified"));
    EXPECT_EQ(Prop(ann, "location"), Text("@SquadDefinitionLocationUndisclosed"));
    // Without a match status a squad falls into group 4.
    EXPECT_EQ(Prop(ann, "sortgroup"), u"4");
    EXPECT_EQ(Prop(rows->GetChildById(12), "squadleadername"), u"Bo %s");
    EXPECT_EQ(Prop(rows->GetChildById(12), "availableslots"), u"00");
}

TEST_F(HUDSquadDefinitionListPageTest, TheSearchStatusRowSortsFirstAndMatchesGroupTheRest) {
    // The purposes a, b and c follow the order of the ids, so sorting by purpose gives 11, 12, 13
    // or exactly the reverse.
    Summaries(
        {{11, u"Ann", u"a", 0, 1, 10}, {12, u"Bo", u"b", 0, 1, 10}, {13, u"Cy", u"c", 0, 1, 10}});
    OpenTab(HUDPlayerPane::kFindTab);
    Manager().Search(u"medic", 0, 0, CertificationSet());
    List().RefreshStatusRow();
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(Order().empty());
    EXPECT_EQ(Order().front(), HUDSquadDefinitionListPage::kStatusRowId);
    EXPECT_EQ(Prop(Squads()->GetDataSource()->GetChildByIndex(0), "purpose"),
              Text("@SquadSearchInProgress"));
    // Match statuses: hits (3) first, then qualified (2), open (1), the rest.
    MatchStatus(13, 3);
    MatchStatus(11, 1);
    // Squad 13 has status 3 and leads, 11 has status 1 and follows, and 12 has none and comes
    // last. The status row stays ahead of them all while the search runs.
    EXPECT_EQ(Order(),
              (std::vector<int32_t>{HUDSquadDefinitionListPage::kStatusRowId, 13, 11, 12}));
    EXPECT_EQ(Prop(Squads()->GetDataSource()->GetChildById(13), "color"), Colour(34));
    // The search is done and has a hit: the status row goes.
    Action(39, 0);
    List().RefreshStatusRow();
    EXPECT_EQ(Order(), (std::vector<int32_t>{13, 11, 12}));
    // Pressing a heading twice turns the order within the groups round.
    MatchStatus(13, 0);
    // Setting both statuses to 0 puts the three squads in one group, so the order by heading is no
    // longer hidden by the grouping.
    MatchStatus(11, 0);
    UIWidget* purpose =
        static_cast<UIWidget*>(Pages().GetFindPage().GetPage()->GetObjectFromPathTyped(
            "SquadListPage.PurposeHeadingButton", UITypeId::Button));
    // Without a hit the finished search says so, still first.
    constexpr int32_t kStatus = HUDSquadDefinitionListPage::kStatusRowId;
    // The status row is back without a call to RefreshStatusRow: losing the last hit is enough to
    // bring it up.
    EXPECT_EQ(Prop(Squads()->GetDataSource()->GetChildById(kStatus), "purpose"),
              Text("@SquadSearchNoResults"));
    List().OnButtonPressed(purpose);
    // The first press sorts the purposes upwards and the second downwards. The status row takes no
    // part in the sorting and stays first both times.
    EXPECT_EQ(Order(), (std::vector<int32_t>{kStatus, 11, 12, 13}));
    List().OnButtonPressed(purpose);
    EXPECT_EQ(Order(), (std::vector<int32_t>{kStatus, 13, 12, 11}));
}

// ---- reached from the pane ----

TEST_F(HUDSquadDefinitionListPageTest, ThePanesVoiceHostButtonOpensTheVoiceHostWindow) {
    OpenTab(HUDPlayerPane::kSquadTab);
    UIWidget* start = Pane()->GetBound(HUDPlayerPane::kVoiceHostStartButton);
    ASSERT_NE(start, nullptr);
    // Enabled by hand, so the test does not depend on the conditions under which the pane itself
    // would enable the button.
    start->SetEnabled(true);
    // The press goes to the pane's squad pages, which have to recognise the pane's own button and
    // open a window outside the pane.
    Pages().OnButtonPressed(start);
    HUDWindow* window = hud->GetWindow(HUDRole::kVoiceHost);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetWidget(), nullptr);
    EXPECT_TRUE(window->GetWidget()->IsVisible());
}

TEST_F(HUDSquadDefinitionListPageTest, TheFinderSearchAndFavouritesAreThePanesPages) {
    OpenTab(HUDPlayerPane::kFindTab);
    UIWidget* search =
        static_cast<UIWidget*>(Pages().GetFindPage().GetPage()->GetObjectFromPathTyped(
            "SquadListPage.SearchButton", UITypeId::Button));
    ASSERT_NE(search, nullptr);
    List().OnButtonPressed(search);
    EXPECT_EQ(Pages().GetFindPage().GetMode(), HUDSquadDefinitionFindPage::kSearchMode);
    EXPECT_EQ(Pages().GetFindPage().GetSearchPage().GetPage()->IsVisible(), true);
    // Search with empty criteria clears the search and returns to the list.
    TakeActions();
    // Sets the search to any available position, with no role or certification to ask for, so that
    // no criteria remain.
    Pages().GetFindPage().GetSearchPage().SetMode(HUDSquadRoleSearch::kAnyAvailablePosition);
    Pages().GetFindPage().GetSearchPage().Search();
    // Only action 35 goes out, so no search was started along with the clearing.
    EXPECT_EQ(TakeActions(), std::vector<uint32_t>{35});
    EXPECT_EQ(Pages().GetFindPage().GetMode(), HUDSquadDefinitionFindPage::kListMode);

    // Favourites: typing "0" loads the tenth one.
    OpenTab(HUDPlayerPane::kFavoritesTab);
    HUDSquadDefinitionFavoritesPage& favorites = Pages().GetFavoritesPage();
    // Fatal, since the root is used directly in the lines below.
    ASSERT_NE(favorites.GetRoot(), nullptr);
    EXPECT_TRUE(favorites.GetRoot()->IsVisible());
    UIMessage typed;
    typed.kind = UIMessage::Character;
    typed.key = u'0';
    TakeActions();
    // False means the page consumed the key.
    EXPECT_FALSE(favorites.OnMessage(favorites.GetRoot(), typed));
    // Action 4 is the request to load a favourite. Here the action itself is checked, through the
    // page the pane owns.
    EXPECT_EQ(TakeActions(), std::vector<uint32_t>{4});
}

}  // namespace
}  // namespace hudtest
