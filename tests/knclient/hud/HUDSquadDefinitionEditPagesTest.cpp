// The squad leader's editors of the own squad definition, reached through
// the player pane's manage tab on the sample markup: the location list, the
// position buttons, assign mode, the player search's results and the member
// editor.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/hud/squads/HUDSquadDefinitionEditMemberPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionEditPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionEditSquadPage.h"
#include "knclient/hud/support/SquadDefinitionPagesKit.h"
#include "knclient/messages/OutfitEvent.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UITextbox.h"

namespace hudtest {
namespace {

using Squad = HUDSquadDefinitionEditSquadPage;
using RowKind = SquadDefinitionRowKind;

// Drives the squad leader's two editors by setting widget state and then calling the page's
// handler directly, so no input has to travel through the widget tree. The base fixture supplies
// the pane's pages, the squad definition manager and helpers that play the server's part. A test
// prepares the definition, opens the manage tab, acts through Select or Press and then checks
// rows, buttons and the numbers of the actions sent. Changes written straight into the manager's
// definition need RebuildMemberList before the rows are read.
class HUDSquadDefinitionEditPagesTest : public SquadDefinitionPagesFixture {
protected:
    Squad& Editor() const { return Pages().GetEditPage().GetSquadPage(); }
    HUDSquadDefinitionEditMemberPage& MemberEditor() const {
        return Pages().GetEditPage().GetMemberPage();
    }
    // May be null, which is why Shown and Enabled test for it first. A false answer from them
    // therefore covers both a hidden or disabled widget and one that is absent from the markup.
    UIWidget* Child(Squad::Child which) const { return Editor().GetChild(which); }
    bool Shown(Squad::Child which) const {
        return Child(which) != nullptr && Child(which)->IsVisible();
    }
    bool Enabled(Squad::Child which) const {
        return Child(which) != nullptr && Child(which)->IsEnabled();
    }
    // The cast is unchecked: it holds only while kMembers names a list box in the markup, just as
    // Locations() relies on kLocation naming a dropdown.
    UIListbox* Members() const { return static_cast<UIListbox*>(Child(Squad::kMembers)); }
    UIDropdownbox* Locations() const {
        return static_cast<UIDropdownbox*>(Child(Squad::kLocation));
    }
    // Collects the row ids in the order shown. An id is the zone's number, and 0 stands for the
    // choose entry, so both membership and position can be checked on the result.
    std::vector<int32_t> LocationIds() const {
        std::vector<int32_t> out;
        UIDataSource* rows = Locations()->GetDataSource();
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            out.push_back(rows->GetChildByIndex(i)->GetId());
        }
        return out;
    }
    // The index of the first row of the kind (for a character: his row).
    int32_t RowOf(RowKind kind, uint32_t character = 0, int32_t slot = -1) const {
        // GetRows pairs each list index with what the row stands for. A character of 0 and a
        // negative slot match anything; slot 0 is a real position, so it cannot serve as the
        // wildcard. RowOf(kSlot, 0, 9) thus finds position 9 whoever holds it, and -1 means that
        // no such row exists.
        for (const auto& [index, row] : Editor().GetRows()) {
            if (row.kind == kind && (character == 0 || row.characterId == character) &&
                (slot < 0 || row.slot == slot)) {
                return index;
            }
        }
        return -1;
    }
    // Setting the index is followed by the handler call the page expects on a selection, because
    // the buttons are brought up to date there.
    void Select(int32_t index) {
        Members()->SetSelectedItemIndex(index);
        Editor().OnListboxSelect(Members());
    }
    // The handler is called whether or not the widget is visible or enabled, so tests check those
    // separately. The assertion only leaves this helper; the calling test runs on after it.
    void Press(Squad::Child which) {
        ASSERT_NE(Child(which), nullptr);
        Editor().OnButtonPressed(Child(which));
    }
    // Closes positions from the front, 0 to count - 1, and never opens any. With a count of 9,
    // position 9 is the one left open.
    void CloseSlots(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            Manager().GetOwnDefinition().GetMembers().At(i).SetClosed(true);
        }
    }
};

TEST_F(HUDSquadDefinitionEditPagesTest, TheManageTabShowsTheSquadEditor) {
    OpenTab(HUDPlayerPane::kManageTab);
    EXPECT_EQ(Pages().GetEditPage().GetMode(), HUDSquadDefinitionEditPage::kSquadMode);
    ASSERT_NE(Members(), nullptr);
    EXPECT_TRUE(Members()->IsVisible());
    // Ten open positions, each a slot row.
    EXPECT_EQ(Members()->GetDataSource()->GetChildCount(), 10);
    EXPECT_EQ(Prop(Members()->GetDataSource()->GetChildByIndex(0), "membername"),
              Text("@Available"));
}

TEST_F(HUDSquadDefinitionEditPagesTest,
       TheChooseEntryLeadsUntilAZoneIsChosenWhichEnablesPublishing) {
    OpenTab(HUDPlayerPane::kManageTab);
    ASSERT_NE(Locations(), nullptr);
    const UIData* first = Locations()->GetDataSource()->GetChildByIndex(0);
    EXPECT_EQ(first->GetId(), 0);
    EXPECT_EQ(Prop(first, "LocationName"), Text("@SquadDefinitionChooseLocation"));
    // Row properties are texts, so the index is compared with the string "0" and not with a
    // number.
    EXPECT_EQ(Prop(first, "index"), u"0");
    EXPECT_TRUE(Shown(Squad::kPublishButton));
    EXPECT_FALSE(Enabled(Squad::kPublishButton));

    // Choosing the choose entry itself does nothing.
    TakeActions();
    // The handler is called by hand, so the page has to ignore id 0 itself and cannot rely on the
    // selection being unchanged.
    Locations()->SetSelectedItemIndex(0);
    Editor().OnDropdownboxSelect(Locations());
    EXPECT_TRUE(TakeActions().empty());

    // Row 0 is still the choose entry here, so row 1 is the first real zone.
    Locations()->SetSelectedItemIndex(1);
    // The id is kept before the handler runs, because choosing a zone rebuilds the list without
    // the choose entry and row indices shift. Only the id still identifies the zone afterwards.
    const int32_t zone = Locations()->GetSelectedItem()->GetId();
    Editor().OnDropdownboxSelect(Locations());
    // The comparison is with the whole list: choosing a location sends action 20 and nothing
    // besides.
    EXPECT_EQ(TakeActions(), std::vector<uint32_t>{20});
    EXPECT_EQ(Manager().GetOwnDefinition().GetLocation(), static_cast<uint32_t>(zone));
    EXPECT_NE(LocationIds().front(), 0);
    // The index property is numbered afresh from 0 once the choose entry is gone, and the
    // selection must follow the zone rather than its old index.
    EXPECT_EQ(Prop(Locations()->GetDataSource()->GetChildByIndex(0), "index"), u"0");
    EXPECT_EQ(Locations()->GetSelectedItem()->GetId(), zone);
    // The definition now has a location, which is what the disabled publish button was waiting
    // for.
    EXPECT_TRUE(Enabled(Squad::kPublishButton));
    Press(Squad::kPublishButton);
    EXPECT_EQ(TakeActions(), std::vector<uint32_t>{8});
}

TEST_F(HUDSquadDefinitionEditPagesTest, OnlyTheOwnSanctuaryIsALocationAndNoTrainingOrOptionalZone) {
    OpenTab(HUDPlayerPane::kManageTab);
    const std::vector<int32_t> ids = LocationIds();
    const int32_t own = GetSanctuaryZone(0);
    EXPECT_NE(std::find(ids.begin(), ids.end(), own), ids.end());
    // Records that the loop met at least one foreign sanctuary. Without it the test would also
    // pass if no zone in the range were such a sanctuary, and would then prove nothing about them.
    bool otherSanctuary = false;
    // Starts at 1 because id 0 belongs to the choose entry and is not a zone.
    for (int32_t zone = 1; zone <= 33; ++zone) {
        const bool listed = std::find(ids.begin(), ids.end(), zone) != ids.end();
        if (IsVirtualTrainingZone(zone) || IsOptionalZone(zone)) {
            EXPECT_FALSE(listed) << zone;
        }
        // The own sanctuary is left out of this check, since it was required to be listed above.
        if (IsSanctuaryZone(zone) && zone != own) {
            otherSanctuary = true;
            EXPECT_FALSE(listed) << zone;
        }
    }
    EXPECT_TRUE(otherSanctuary);
}

TEST_F(HUDSquadDefinitionEditPagesTest, RemoveIsDisabledWithTwoOrFewerOpenPositions) {
    struct Case {
        uint32_t closed;
        bool enabled;
    };
    // Ten positions: 3 open can lose one, 2 open cannot.
    const Case cases[] = {{0, true}, {7, true}, {8, false}, {9, false}};
    // The cases share one fixture and one definition, so each must build its own starting state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed);
        // CloseSlots only closes, so positions closed by an earlier case would stay closed.
        // Emptying the definition and appending ten fresh positions makes the number of open ones
        // depend on this case alone.
        Manager().GetOwnDefinition().Reset();
        for (int i = 0; i < 10; ++i) {
            Manager().GetOwnDefinition().AppendMember(SquadMemberDetailDefinition());
        }
        CloseSlots(c.closed);
        OpenTab(HUDPlayerPane::kManageTab);
        // The tab is already open from the second case on, so the rows are rebuilt explicitly to
        // reflect the new definition.
        Editor().RebuildMemberList();
        // Position 9 is open in every case, since at most 0 to 8 are closed. With 7 closed, 10 - 7
        // = 3 are open and one may go; with 8 closed only 2 are left and the button is disabled,
        // though still visible.
        Select(RowOf(RowKind::kSlot, 0, 9));
        EXPECT_TRUE(Shown(Squad::kRemoveButton));
        EXPECT_EQ(Enabled(Squad::kRemoveButton), c.enabled);
        // A closed position offers Add instead.
        if (c.closed > 0) {
            // Position 0 is the first to be closed, so it is closed whenever the count is above
            // zero.
            Select(RowOf(RowKind::kSlot, 0, 0));
            EXPECT_FALSE(Shown(Squad::kRemoveButton));
            EXPECT_TRUE(Shown(Squad::kAddButton));
            EXPECT_EQ(Prop(Members()->GetSelectedItem(), "role"), Text("@Closed"));
            EXPECT_EQ(Prop(Members()->GetSelectedItem(), "rolecolor"), Colour(25));
        }
    }
}

TEST_F(HUDSquadDefinitionEditPagesTest, AssignModeShowsOnlyItsCancelAndTheInstructions) {
    Apply(501, 2, u"Requester %s");
    OpenTab(HUDPlayerPane::kManageTab);
    // The row is looked up by kind and character, because request rows share the list with the
    // slot rows and have no fixed index.
    const int32_t request = RowOf(RowKind::kRequest, 501);
    ASSERT_GE(request, 0);
    // Another player's name is shown as it is.
    EXPECT_EQ(Prop(Members()->GetDataSource()->GetChildByIndex(request), "membername"),
              u"Requester %s");
    Select(request);
    EXPECT_TRUE(Shown(Squad::kApproveButton));
    EXPECT_TRUE(Shown(Squad::kAssignButton));
    Press(Squad::kAssignButton);
    EXPECT_EQ(Editor().GetAssigningCharacter(), 501u);
    // Walks the enum values from kAcceptButton to kCancelPublishButton, which works only while
    // they are contiguous. The location list and the member list lie inside that range but are no
    // buttons, so they are skipped. A button added outside the range is not covered here.
    for (int32_t child = Squad::kAcceptButton; child <= Squad::kCancelPublishButton; ++child) {
        if (child == Squad::kLocation || child == Squad::kMembers) {
            continue;
        }
        const auto which = static_cast<Squad::Child>(child);
        EXPECT_EQ(Shown(which), which == Squad::kCancelAssignButton) << child;
    }
    EXPECT_TRUE(Shown(Squad::kInstructionsText));
    // The requester holds no certification: a position requiring one is
    // not highlighted and refuses the double-click.
    const std::vector<int32_t> two = Purchasable();
    // The requirement is written into the definition after the rows were built, so the rebuild
    // below has to come before the rows are read.
    Manager().GetOwnDefinition().GetMembers().At(4).SetRequiredCertifications(Set({two[0]}));
    Editor().RebuildMemberList();
    // The first press hid the assign button, but Press goes straight to the handler. Assign mode
    // must be on for requester 501 when the highlights are read.
    Press(Squad::kAssignButton);
    // Drops what was sent so far, so that the empty list below speaks for the double-click alone.
    TakeActions();
    // Only the index is set, without Select, so the selection handler does not run between the
    // choice of the row and the double-click.
    Members()->SetSelectedItemIndex(RowOf(RowKind::kSlot, 0, 4));
    Editor().OnListboxDoubleClick(Members());
    EXPECT_TRUE(TakeActions().empty());
    // Position 4 requires a certification the requester lacks. Its row still carries a highlight
    // value after the refused double-click.
    EXPECT_EQ(Prop(Members()->GetSelectedItem(), "ishighlight"), u"false");
    Members()->SetSelectedItemIndex(RowOf(RowKind::kSlot, 0, 3));
    // Read before the double-click, because a successful assignment ends assign mode.
    EXPECT_EQ(Prop(Members()->GetSelectedItem(), "ishighlight"), u"true");
    Editor().OnListboxDoubleClick(Members());
    const std::vector<uint32_t> sent = TakeActions();
    // Looks for action 38 among those sent instead of comparing the whole list, so other actions
    // may go with the assignment.
    EXPECT_NE(std::find(sent.begin(), sent.end(), 38u), sent.end());
    // Zero means that nobody is being assigned; the ordinary buttons are back and the cancel
    // button has gone.
    EXPECT_EQ(Editor().GetAssigningCharacter(), 0u);
    EXPECT_TRUE(Shown(Squad::kResetAllButton));
    EXPECT_FALSE(Shown(Squad::kCancelAssignButton));
}

TEST_F(HUDSquadDefinitionEditPagesTest, SearchResultsDropInvitedJoinedAndIgnoredCharacters) {
    // Both entries name squad 7, so character 33 is in the same squad as the player and may not
    // turn up as a candidate.
    AddSquadMember(squads, 7, RecordingSquadHost::kSelf, 0, u"Me");
    AddSquadMember(squads, 7, 33, 1, u"Joined");
    // Gives the client a name for each id. The ignore list is kept by name, so 34 can only be
    // recognised as ignored once its name is known; 35 is left out on purpose.
    Knows(31, u"Free");
    Knows(32, u"Invited");
    Knows(33, u"Joined");
    Knows(34, u"Ignored");
    // The friends manager is a singleton that outlives the test, so the names ignored here are
    // taken off again at the end.
    ClientFriendsManager& friends = ClientFriendsManager::Instance();
    FriendsResponse ignore;
    ignore.SetResponse(ClientFriendsManager::kAddIgnored, 0, 0, 1);
    ASSERT_TRUE(ignore.AddEntry(u"Ignored", false));
    friends.HandleFriendsResponse(ignore);
    ASSERT_TRUE(friends.IsIgnored(u"Ignored"));

    Manager().FindCandidates(5);
    OpenTab(HUDPlayerPane::kManageTab);
    // A kNone row stands for no character and only carries a status text, here that the search for
    // position 5 is still running.
    const int32_t status = RowOf(RowKind::kNone);
    ASSERT_GE(status, 0);
    EXPECT_EQ(Prop(Members()->GetDataSource()->GetChildByIndex(status), "membername"),
              Text("@SquadDefinitionSearchInProgress"));
    // The invitation goes out before the results arrive, so 32 has to be dropped when the results
    // are turned into rows.
    Manager().InviteCharacter(32, 6);
    // Of the five, 32 is invited, 33 is in the squad, 34 is ignored and 35 has no known name,
    // which leaves 31.
    Found(5, {31, 32, 33, 34, 35});
    Editor().RebuildMemberList();
    std::vector<uint32_t> found;
    for (const auto& [index, row] : Editor().GetRows()) {
        if (row.kind == RowKind::kSearchResult) {
            found.push_back(row.characterId);
        }
    }
    // 35 is unknown to the client: not shown until it is.
    EXPECT_EQ(found, std::vector<uint32_t>{31});
    // The invited character is not lost from the list: he has a row of the kind kInvited instead
    // of a search result.
    EXPECT_GE(RowOf(RowKind::kInvited, 32), 0);
    // With one result to show there is no status row.
    EXPECT_EQ(RowOf(RowKind::kNone), -1);

    // When nobody is left the list says so.
    FriendsResponse more;
    // Ignoring 31 as well removes the last result without a new search, since the rebuild filters
    // the results already held.
    more.SetResponse(ClientFriendsManager::kAddIgnored, 0, 0, 1);
    ASSERT_TRUE(more.AddEntry(u"Free", false));
    friends.HandleFriendsResponse(more);
    Editor().RebuildMemberList();
    const int32_t none = RowOf(RowKind::kNone);
    ASSERT_GE(none, 0);
    EXPECT_EQ(Prop(Members()->GetDataSource()->GetChildByIndex(none), "membername"),
              Text("@SquadDefinitionNoSearchResultsFound"));
    // Takes both names off the shared ignore list, so that later tests in the same process start
    // without them.
    for (const char16_t* name : {u"Ignored", u"Free"}) {
        FriendsResponse remove;
        remove.SetResponse(ClientFriendsManager::kRemoveIgnored, 0, 0, 1);
        ASSERT_TRUE(remove.AddEntry(name, false));
        friends.HandleFriendsResponse(remove);
    }
}

TEST_F(HUDSquadDefinitionEditPagesTest, ASelectedRequestStaysSelectedThroughARebuild) {
    Apply(601, 3, u"Second");
    OpenTab(HUDPlayerPane::kManageTab);
    Select(RowOf(RowKind::kRequest, 601));
    // A request for an earlier position moves the row down.
    Apply(602, 1, u"First");
    // The request for position 1 is placed ahead of the one for position 3, so the old index now
    // belongs to another row. The rebuild must find the selection again by character.
    Editor().RebuildMemberList();
    // Stops the test if the rebuild dropped the selection altogether.
    ASSERT_NE(Members()->GetSelectedItem(), nullptr);
    EXPECT_EQ(Members()->GetSelectedItemIndex(), RowOf(RowKind::kRequest, 601));
    EXPECT_GT(RowOf(RowKind::kRequest, 601), RowOf(RowKind::kRequest, 602));
    // A requester who joined the squad meanwhile is no request any more.
    AddSquadMember(squads, 7, RecordingSquadHost::kSelf, 0, u"Me");
    // Character 602 now shares squad 7 with the player. His request was never answered, yet the
    // rebuild has to leave it out.
    AddSquadMember(squads, 7, 602, 1, u"First");
    Editor().RebuildMemberList();
    EXPECT_EQ(RowOf(RowKind::kRequest, 602), -1);
}

TEST_F(HUDSquadDefinitionEditPagesTest, ANarrowListGivesAnInfoWidthOfZero) {
    OpenTab(HUDPlayerPane::kManageTab);
    struct Case {
        int32_t width;
        std::u16string info;
    };
    // The info column gets what remains after 272: 460 - 272 = 188. At 272 exactly nothing
    // remains, and at 100 the difference of -172 must become 0 and not a negative width.
    const Case cases[] = {{460, u"188"}, {272, u"0"}, {100, u"0"}};
    for (const Case& c : cases) {
        // Only the width changes; the height is carried over from the current size.
        Members()->SetSize(UIPoint(c.width, Members()->GetSize().y));
        // The page works the column out when it is told that its layout has been packed, so the
        // notice is given by hand after the resize.
        Editor().OnPagePacked(static_cast<UIWidget*>(
            Pages().GetEditPage().GetRoot()->GetObjectFromPathTyped("SquadPage", UITypeId::Page)));
        EXPECT_EQ(Prop(Members()->GetDataSource()->GetChildByIndex(0), "info.w"), c.info)
            << c.width;
    }
}

// ---- the member editor ----

TEST_F(HUDSquadDefinitionEditPagesTest,
       TheOrdersPromptGoesWithTheFirstKeyAndUntouchedOrdersSendEmpty) {
    Manager().GetOwnDefinition().GetMembers().At(2).SetClosed(true);
    OpenTab(HUDPlayerPane::kManageTab);
    // Slot rows are found by position, and the details button opens the member editor for the
    // selected one, here position 2.
    Select(RowOf(RowKind::kSlot, 0, 2));
    Editor().OnButtonPressed(Editor().GetChild(Squad::kDetailsButton));
    EXPECT_EQ(Pages().GetEditPage().GetMode(), HUDSquadDefinitionEditPage::kMemberMode);
    EXPECT_EQ(MemberEditor().GetSlot(), 2u);
    EXPECT_TRUE(MemberEditor().IsOrdersPlaceholder());
    // Clears the actions of opening the pages, so the next check sees only what Submit sends.
    TakeActions();
    MemberEditor().Submit();
    // The closed position opens; empty orders equal the stored ones and are
    // not sent; the page returns to the squad editor.
    EXPECT_EQ(TakeActions(), std::vector<uint32_t>{22});
    // The prompt is only shown in the text box; it must not end up in the definition as the
    // position's orders.
    EXPECT_TRUE(Manager().GetOwnDefinition().GetMembers().At(2).GetOrders().empty());
    EXPECT_EQ(Pages().GetEditPage().GetMode(), HUDSquadDefinitionEditPage::kSquadMode);

    // Typing a character replaces the prompt with exactly that character.
    Pages().GetEditPage().ShowMemberPage(2);
    // The prompt is displayed as ordinary text in this box, so the test has to look at the widget
    // itself to see it replaced.
    auto* orders = static_cast<UITextbox*>(Pages().GetEditPage().GetRoot()->GetObjectFromPathTyped(
        "MemberPage.RightResizingPage.OrdersResizingPage.OrdersTextbox", UITypeId::Textbox));
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->GetLocalText(), Text("@SquadMemberEnterOrdersHere"));
    UIMessage typed;
    typed.kind = UIMessage::Character;
    typed.key = u'x';
    // True leaves the key to the text box, which inserts the character. A page that consumed it
    // would lose the first letter typed.
    EXPECT_TRUE(MemberEditor().OnMessage(orders, typed));
    // Plays the text box's part by appending the character to whatever text is there now, then
    // reports the change. Had the prompt survived to the end, the result would be the prompt
    // followed by x.
    orders->SetLocalText(orders->GetLocalText() + u"x");
    MemberEditor().OnTextboxChanged(orders);
    EXPECT_EQ(orders->GetLocalText(), u"x");
    EXPECT_FALSE(MemberEditor().IsOrdersPlaceholder());
    MemberEditor().Submit();
    // Only the orders go out this time: the first Submit already opened the position, so action 22
    // is not repeated.
    EXPECT_EQ(TakeActions(), std::vector<uint32_t>{24});
    EXPECT_EQ(Manager().GetOwnDefinition().GetMembers().At(2).GetOrders(), u"x");
}

TEST_F(HUDSquadDefinitionEditPagesTest, RequiredCertificationsAreColouredByTheAssignedMember) {
    const std::vector<int32_t> two = Purchasable();
    // Both entries are indexed below, so the test stops here if there are fewer.
    ASSERT_EQ(two.size(), 2u);
    // A reference into the manager's own definition: assigning a member through it in the loop
    // changes what the page reads.
    SquadMemberDetailDefinition& slot = Manager().GetOwnDefinition().GetMembers().At(1);
    slot.SetRequiredCertifications(Set({two[0], two[1]}));
    struct Case {
        uint32_t assigned;
        // One bit per certification id. The shift uses 1ull so that ids of 32 and above still land
        // in the 64-bit mask.
        uint64_t held;
        int32_t heldColour;
        int32_t missingColour;
    };
    // With a member: held ones in 57, missing ones in 30; without one,
    // every row in 57.
    const Case cases[] = {{0, 0, 57, 57}, {700, 1ull << two[0], 57, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assigned);
        slot.SetAssignedCharacterId(c.assigned);
        // An assigned id of 0 means an empty position, for which there is no character to make
        // known.
        if (c.assigned != 0) {
            Knows(c.assigned, u"Member", c.held);
        }
        OpenTab(HUDPlayerPane::kManageTab);
        Pages().GetEditPage().ShowMemberPage(1);
        // Requested explicitly, so the colours are worked out for the member assigned in this
        // case.
        MemberEditor().RefreshCertificationLists();
        auto* required =
            static_cast<UIListbox*>(Pages().GetEditPage().GetRoot()->GetObjectFromPathTyped(
                "MemberPage.RightResizingPage.RequiredCertsResizingPage."
                "RequiredCertificationsListbox",
                UITypeId::Listbox));
        ASSERT_NE(required, nullptr);
        UIDataSource* rows = required->GetDataSource();
        // A certification's row id is the certification's own number, so rows can be fetched
        // without knowing where sorting put them.
        EXPECT_EQ(Prop(rows->GetChildById(two[0]), "Color"), Colour(c.heldColour));
        EXPECT_EQ(Prop(rows->GetChildById(two[1]), "Color"), Colour(c.missingColour));
        // Headings before each category, certifications sorted under them,
        // no default certification.
        std::u16string previous;
        // Starting at -1 lets category 0 pass as the first heading, and makes a certification that
        // comes before any heading fail the check against 0 below.
        int32_t category = -1;
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            const UIData* row = rows->GetChildByIndex(i);
            // Headings use ids from kCertificationCount upwards, so they cannot clash with
            // certifications: the id kCertificationCount + 2 is the heading of category 2.
            // Strictly rising categories also mean that no heading appears twice.
            if (row->GetId() >= kCertificationCount) {
                EXPECT_GT(row->GetId() - kCertificationCount, category);
                category = row->GetId() - kCertificationCount;
                // Sorting starts over under each heading. An empty string compares less than or
                // equal to any text, so the first row of a category passes.
                previous.clear();
                continue;
            }
            EXPECT_GE(category, 0);
            EXPECT_FALSE(IsDefaultCertification(GetCertificationName(row->GetId())));
            EXPECT_LE(previous, Prop(row, "Internationalize"));
            previous = Prop(row, "Internationalize");
        }
        // Leaves the member page, so the next case enters it again with its own assignment.
        Pages().GetEditPage().ShowSquadPage();
    }
}

}  // namespace
}  // namespace hudtest
