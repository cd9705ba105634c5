// The outfit pane over a real outfit manager fed by the server's outfit
// messages: member rows, the last-online texts, the outfit's fields, and
// the kick queue the outfit chat command fills.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/TextConversion.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/hud/social/HUDOutfitPane.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/OutfitHost.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace hudtest {
namespace {

// The player's own character id, given out by the host and used by Standing. Member entries with
// this id describe the player himself.
constexpr uint32_t kMe = 1000;
// Current wall time in seconds. The host reports it and the row test also hands it to the pane, so
// both work out last-online times from the same moment.
constexpr uint32_t kNow = 1000000;

// As the session hands it on: written and read back.
template <class M>
void Reread(M& built, M& received) {
    built.Write();
    KorvaneBitStream wire(built.GetData(), built.GetSize());
    received.ReadFrom(wire);
    ASSERT_TRUE(received.IsValid());
}

class PaneOutfitHost : public OutfitHost {
public:
    // Notes the opcode of every message, then copies the fields of the two request types the tests
    // inspect. They are copied because the message is only borrowed for the call. Each new request
    // overwrites the previous one of its type.
    bool SendMessage(NetMessage& message) override {
        sent.push_back(message.GetOpcode());
        if (auto* request = dynamic_cast<OutfitRequest*>(&message)) {
            request_.kind = request->mKind;
            request_.message = request->mMessage;
            request_.present = request->mTitlesPresent;
            for (int i = 0; i < OutfitRequest::kTitleCount; ++i) {
                request_.titles[i] = request->mTitles[i];
            }
            request_.decal = request->mDecal;
        }
        if (auto* membership = dynamic_cast<OutfitMembershipRequest*>(&message)) {
            membership_.kind = membership->mKind;
            membership_.target = membership->mTargetId;
            membership_.name = membership->mTargetName;
            membership_.outfitName = membership->mOutfitName;
            membership_.rank = membership->mTitleIndex;
        }
        return true;
    }
    int32_t GetNameValidationMode() override { return nameMode; }
    // Name checking mode given to the pane's side. Most tests leave it at 1; the language test
    // switches it to 2 for "cn".
    int32_t nameMode = 1;
    // What the last settings request and membership request carried.
    struct {
        // 99 means nothing was sent. Zero could not serve as the mark, because kind 0 is a real
        // request, sent by the message editor.
        uint32_t kind = 99;
        std::u16string message;
        uint32_t present = 0;
        std::u16string titles[OutfitRequest::kTitleCount];
        uint32_t decal = 0;
    } request_;
    struct {
        uint32_t kind = 99;
        uint32_t target = 0;
        std::u16string name;
        std::u16string outfitName;
        uint32_t rank = 0;
    } membership_;
    uint32_t GetLocalCharacterId() override { return kMe; }
    uint32_t GetWallSeconds() override { return kNow; }
    // Opcodes of all messages, in order. Tests compare sizes before and after an action, since the
    // setup may already have sent something.
    std::vector<int> sent;
};

class OutfitPaneTest : public HUDFixture {
protected:
    OutfitPaneTest() { hudPage->SetVisible(true); }

    // A member of outfit 5; `invitedBy` non-zero: only invited by him.
    void Member(uint32_t id, const std::u16string& name, uint32_t rank, uint32_t points,
                uint32_t away, uint32_t invitedBy = 0) {
        OutfitMemberEvent event;
        event.SetEvent(0, 5, id);
        event.SetMember(name, rank, points, away);
        if (invitedBy != 0) {
            event.SetValue(invitedBy);
        }
        OutfitMemberEvent received;
        Reread(event, received);
        manager.HandleOutfitMemberEvent(received);
    }
    // The formed outfit 5 and the player's standing in it.
    void Standing(uint32_t rank, uint32_t points = 0, uint32_t logo = 0) {
        OutfitRecordFields record;
        record.mName = u"Night Watch";
        record.mPoints1 = points;
        record.mByte = logo;
        record.mFlag = 1;
        OutfitEvent event;
        event.SetEvent(OutfitEvent::kFullRecordAgain, 5);
        event.SetRecord(record);
        OutfitEvent eventReceived;
        Reread(event, eventReceived);
        manager.HandleOutfitEvent(eventReceived);
        OutfitMemberUpdate update;
        update.SetUpdate(5, kMe, rank, 1);
        OutfitMemberUpdate received;
        Reread(update, received);
        manager.HandleOutfitMemberUpdate(received);
    }
    HUDOutfitPane* Pane() const { return hud->GetWindowAs<HUDOutfitPane>(HUDRole::kOutfitPane); }
    UIDataSource* Rows() const {
        return static_cast<UIDataSource*>(
            hudPage->GetObjectFromPathTyped(HUDOutfitPane::kMemberSource, UITypeId::DataSource));
    }
    static std::u16string Property(const UIData* row, const char* name) {
        std::u16string value;
        if (row != nullptr) {
            (void)row->GetProperty(name, value);
        }
        return value;
    }
    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }
    template <class T>
    T* Find(const std::string& path, int32_t type) const {
        // The cast is unchecked, so the type id passed in must be the one that belongs to T.
        // Button and Box fix that pairing for their types.
        return static_cast<T*>(hudPage->GetObjectFromPathTyped(path, type));
    }
    UIButton* Button(const std::string& path) const {
        return Find<UIButton>(path, UITypeId::Button);
    }
    // Calls the pane's handler directly and does not look at whether the button is enabled. A test
    // can therefore check that the handler itself refuses a press on a disabled button.
    void Press(const std::string& path) {
        UIButton* button = Button(path);
        ASSERT_NE(button, nullptr) << path;
        Pane()->OnButtonPressed(button);
    }
    // Typing as the box reports it: the text changes, then the callback.
    void Type(UITextbox* box, const std::u16string& text) {
        ASSERT_NE(box, nullptr);
        box->SetLocalText(text);
        Pane()->OnTextboxChanged(box);
    }
    UITextbox* Box(const std::string& path) const {
        return Find<UITextbox>(path, UITypeId::Textbox);
    }
    // The leader's outfit with a recruit, the recruit's row selected.
    void LeaderWithRecruitSelected() {
        Member(kMe, u"Kestrel", 7, 0, 0);
        Member(12, u"Ann", 0, 0, 0);
        Standing(7);
        ASSERT_TRUE(Pane()->SetVisible(true));
        auto* list = Find<UIListbox>("OutfitPane.OutfitListbox", UITypeId::Listbox);
        ASSERT_NE(list, nullptr);
        list->SelectItem(Rows()->GetChildById(12));
        Pane()->OnListboxSelect(list);
        ASSERT_NE(Pane()->GetSelectedMember(), nullptr);
    }

    PaneOutfitHost outfitHost;
    // Built from the host, so it must stay declared after it; the reverse destruction order then
    // keeps the host alive longer than the manager.
    ClientOutfitManager manager{outfitHost};
};

TEST_F(OutfitPaneTest, LastOnlineTextsCountWholeDays) {
    // A day is 86400 seconds and the division drops the rest: 86399 is today, 86400 is yesterday,
    // and 259199 / 86400 still gives 2 days. An unanswered invitation wins over being online, and
    // being online wins over any elapsed time.
    const struct {
        bool accepted;
        bool online;
        uint32_t ago;
        std::u16string shown;
    } cases[] = {
        {false, true, 0, Text("@OutfitInvited")},
        {true, true, 500000, Text("@OutfitOnline")},
        {true, false, 86399, Text("@OutfitOfflineToday")},
        {true, false, 86400, Text("@OutfitOfflineYesterday")},
        {true, false, 172800, u"2 days ago"},
        {true, false, 259199, u"2 days ago"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HUDOutfitPane::FormatLastOnline(c.accepted, c.online, c.ago), c.shown) << c.ago;
    }
    // Title numbers run against the ranks: title = 8 - rank, so rank 7 is title 1 and rank 0 is
    // title 8. Without an outfit the default texts are used, and rank 8 is out of range.
    EXPECT_EQ(HUDOutfitPane::GetTitleText(nullptr, 7, false), Text("@OutfitTitle1"));
    EXPECT_EQ(HUDOutfitPane::GetTitleText(nullptr, 0, false), Text("@OutfitTitle8"));
    EXPECT_EQ(HUDOutfitPane::GetTitleText(nullptr, 8, false), Text("@OutfitTitleUnknown"));
}

TEST_F(OutfitPaneTest, RowsListTheLeaderFirstAndNamesLiterally) {
    Member(kMe, u"Kestrel", 7, 12399, 0);
    // The name looks like a string table key and also holds markup characters. It must reach the
    // row unchanged, or a player could be shown under a different text.
    Member(12, u"@OutfitTitle5^x~", 0, 250, 86399);
    // Invited by me: listed, grey; invited by someone else: not listed.
    Member(13, u"Newcomer", 0, 0, 0, kMe);
    Member(14, u"Stranger", 0, 0, 0, 77);
    Standing(7);
    HUDOutfitPane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    // The pane's time has to match the host's before the refresh, or Ago values such as 86399
    // could land on the wrong side of a day.
    pane->SetNowSeconds(kNow);
    pane->RefreshMemberList(true);
    UIDataSource* rows = Rows();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetChildCount(), 3);
    const UIData* me = rows->GetChildById(static_cast<int32_t>(kMe));
    const UIData* other = rows->GetChildById(12);
    const UIData* invited = rows->GetChildById(13);
    ASSERT_NE(me, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(invited, nullptr);
    EXPECT_EQ(rows->GetChildById(14), nullptr);
    // The title number is 8 - rank: 8 - 7 gives 1 for the leader and 8 - 0 gives 8 for the
    // recruit. Sorting by it in rising order puts the leader first.
    EXPECT_EQ(Property(me, "TitleID"), u"1");
    EXPECT_EQ(Property(other, "TitleID"), u"8");
    // Whole hundreds, with the rest cut off: 12399 / 100 gives 123.
    EXPECT_EQ(Property(me, "Points"), u"123");
    EXPECT_EQ(Property(me, "Color"), u"#FFFF80");
    EXPECT_EQ(Property(me, "LastOn"), Text("@OutfitOnline"));
    EXPECT_EQ(Property(other, "Internationalize"), u"@OutfitTitle5^x~");
    EXPECT_EQ(Property(other, "Color"), u"#FFFFFF");
    EXPECT_EQ(Property(other, "LastOn"), Text("@OutfitOfflineToday"));
    EXPECT_EQ(Property(invited, "Color"), u"#808080");
    EXPECT_EQ(Property(invited, "LastOn"), Text("@OutfitInvited"));
    // The largest signed 32-bit value. It lies beyond any real elapsed time, so invitations gather
    // at one end when the column is sorted by number.
    EXPECT_EQ(Property(invited, "LastOnValue"), u"2147483647");

    auto* leader = static_cast<UIText*>(
        hudPage->GetObjectFromPathTyped("OutfitPane.OutfitLeader", UITypeId::Text));
    ASSERT_NE(leader, nullptr);
    // The leader's name comes from the member with rank 7, who in this test is the player.
    EXPECT_EQ(leader->GetLocalText(), u"Kestrel");

    // A member who leaves loses his row on the next refresh.
    OutfitMemberEvent gone;
    gone.SetEvent(1, 5, 12);
    OutfitMemberEvent received;
    Reread(gone, received);
    manager.HandleOutfitMemberEvent(received);
    pane->RefreshMemberList(false);
    EXPECT_EQ(rows->GetChildCount(), 2);
    EXPECT_EQ(rows->GetChildById(12), nullptr);
}

TEST_F(OutfitPaneTest, KicksAskOneAtATimeAndInvitationsAreWithdrawnAtOnce) {
    Member(kMe, u"Kestrel", 7, 0, 0);
    Member(12, u"Ann", 0, 0, 0);
    Member(13, u"Kim", 0, 0, 0);
    Member(14, u"Newcomer", 0, 0, 0, kMe);
    Standing(7);
    HUDOutfitPane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    // Taken after the setup, so the check below counts only what QueueKicks sends.
    const size_t before = outfitHost.sent.size();
    // Each name takes a different path: Newcomer is only invited and is withdrawn at once, Nobody
    // is not a member, Kestrel is the player, Ann opens the dialog and Kim waits in the queue. A
    // count of one message also proves that Ann's kick is not sent before the dialog is answered.
    pane->QueueKicks({u"Newcomer", u"Nobody", u"Kestrel", u"Ann", u"Kim"});
    // The invitation went at once; unknown names and the player are dropped.
    EXPECT_EQ(outfitHost.sent.size(), before + 1);
    ASSERT_TRUE(pane->IsKickDialogOpen());
    EXPECT_EQ(pane->GetKickMemberId(), 12u);
    EXPECT_EQ(pane->GetQueuedKickCount(), 1u) << "Kim waits for the first answer";
}

TEST_F(OutfitPaneTest, HeadingsSortTheMembersAndASecondPressReverses) {
    Member(kMe, u"Kestrel", 7, 0, 0);
    Standing(7);
    HUDOutfitPane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->SetVisible(true));
    UIDataSource* rows = Rows();
    ASSERT_NE(rows, nullptr);
    // Each press depends on the one before it: the same heading again reverses the order, while a
    // new heading starts with its own. The last-online column sorts by the numeric LastOnValue,
    // because the shown texts, such as "2 days ago", do not sort by time.
    const struct {
        const char* heading;
        int32_t order;
        int32_t kind;
        const char* property;
    } presses[] = {
        {"PointsHeading", 2, 1, "Points"},         {"PointsHeading", 1, 1, "Points"},
        {"NameHeading", 1, 0, "Internationalize"}, {"NameHeading", 2, 0, "Internationalize"},
        {"TitleHeading", 1, 1, "TitleID"},         {"LastOnHeading", 1, 1, "LastOnValue"},
    };
    for (const auto& press : presses) {
        Press(std::string("OutfitPane.") + press.heading);
        EXPECT_EQ(rows->GetSortOrder(), press.order) << press.heading;
        EXPECT_EQ(rows->GetSortKind(), press.kind) << press.heading;
        EXPECT_EQ(rows->GetSortProperty(), press.property) << press.heading;
    }
    // A hidden list keeps its column but sorts nothing; showing sorts again.
    pane->Hide();
    // The sort property outlives the hiding, so showing the pane can bring back the last heading's
    // column and order 1.
    EXPECT_EQ(rows->GetSortOrder(), 0);
    EXPECT_EQ(rows->GetSortProperty(), "LastOnValue");
    ASSERT_TRUE(pane->SetVisible(true));
    EXPECT_EQ(rows->GetSortOrder(), 1);
}

TEST_F(OutfitPaneTest, PromoteOffersOnlyTheRanksThePlayerMayGive) {
    LeaderWithRecruitSelected();
    auto* titles = static_cast<UIDataSource*>(
        hudPage->GetObjectFromPathTyped(HUDOutfitPane::kTitleSource, UITypeId::DataSource));
    ASSERT_NE(titles, nullptr);
    // One row for each rank from 7 down to 0, so the row at index i stands for rank 7 - i.
    ASSERT_EQ(titles->GetChildCount(), 8);
    // The first row is the leader's rank; the recruit's own rank (the last)
    // cannot be given again.
    EXPECT_EQ(Property(titles->GetChildByIndex(0), "TitleID"), u"7");
    EXPECT_EQ(Property(titles->GetChildByIndex(0), "Internationalize"), Text("@OutfitTitle1"));
    EXPECT_EQ(Property(titles->GetChildByIndex(4), "Enabled"), u"true");
    EXPECT_EQ(Property(titles->GetChildByIndex(7), "Enabled"), u"false");
    EXPECT_EQ(Property(titles->GetChildByIndex(7), "Color"), u"#808080");
    auto* text = Find<UIText>("/Dialogs.OutfitPromote.PromoteText", UITypeId::Text);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetLocalText().find(u"Ann"), std::u16string::npos);

    Press("OutfitPane.PromoteButton");
    auto* ranks = Find<UIListbox>("/Dialogs.OutfitPromote.TitleListbox", UITypeId::Listbox);
    ASSERT_NE(ranks, nullptr);
    // Index 4 stands for rank 7 - 4 = 3, the rank the request must carry at the end.
    ranks->SetSelectedItemIndex(4);
    Pane()->OnListboxSelect(ranks);
    // A disabled rank does not take the selection.
    ranks->SetSelectedItemIndex(7);
    Pane()->OnListboxSelect(ranks);
    EXPECT_EQ(ranks->GetSelectedItemIndex(), 4);
    // OK in the promote dialog sends nothing yet; it opens a second dialog that asks for
    // confirmation, and the request goes out when that one is accepted.
    Press("/Dialogs.OutfitPromote.OkButton");
    ASSERT_TRUE(Pane()->IsRankDialogOpen());
    UIButton* ok = nullptr;
    // The lookup fills in the parts whose addresses are given. Only the OK button is wanted here,
    // so the other places are null.
    const KorvaneUI::DialogParts parts{&ok, nullptr, nullptr, nullptr};
    ASSERT_NE(ui->GetFrontmostDialog(nullptr, parts), nullptr);
    ASSERT_NE(ok, nullptr);
    Pane()->OnButtonPressed(ok);
    EXPECT_FALSE(Pane()->IsRankDialogOpen());
    EXPECT_EQ(outfitHost.membership_.kind, 7u);
    EXPECT_EQ(outfitHost.membership_.target, 12u);
    EXPECT_EQ(outfitHost.membership_.rank, 3u);
}

TEST_F(OutfitPaneTest, TheLogoGridTakesPlainLogosAndThePlayersEmpiresOwn) {
    Member(kMe, u"Kestrel", 7, 0, 0);
    // Gives the outfit logo 4, which the grid must later show as selected.
    Standing(7, 1000000, 4);
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    Avatar* player = MakePlayer(10);
    ASSERT_NE(player, nullptr);
    // The empire must be set before the grid is filled, because it decides which of the
    // empire-specific logos are offered.
    player->SetEmpire(0);
    HUDOutfitPane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    int listings = 0;
    pane->SetMaterialLister([&listings](const char* prefix) {
        ++listings;
        EXPECT_STREQ(prefix, "oi_decal");
        // One plain logo and two versions of logo 4. With the player in empire 0 the "_au" version
        // is taken and "_zu" is left out; if both were taken, two cells would share the id 4.
        return std::vector<std::string>{"oi_decal03", "oi_decal04_au", "oi_decal04_zu"};
    });
    ASSERT_TRUE(pane->SetVisible(true));
    Press("OutfitPane.DecalButton");
    auto* grid = Find<UIGrid>("/Dialogs.OutfitLogoSelection.LogoGrid", UITypeId::Grid);
    ASSERT_NE(grid, nullptr);
    UIDataSource* cells = grid->GetDataSource();
    ASSERT_NE(cells, nullptr);
    // Three cells: an empty one with id 0 for no logo, then 3 and 4. A cell's id is the number in
    // the material name, not its position, and it is what the request sends as the decal.
    ASSERT_EQ(cells->GetChildCount(), 3);
    EXPECT_EQ(cells->GetChildByIndex(0)->GetId(), 0);
    EXPECT_EQ(Property(cells->GetChildByIndex(0), "artwork"), u"");
    EXPECT_EQ(cells->GetChildByIndex(1)->GetId(), 3);
    EXPECT_EQ(cells->GetChildByIndex(2)->GetId(), 4);
    EXPECT_EQ(Property(cells->GetChildByIndex(2), "artwork"), u"oi_decal04_au");
    EXPECT_EQ(Property(cells->GetChildByIndex(2), "L"), u"2,0");
    // The outfit's own logo is the one selected.
    ASSERT_NE(grid->GetFirstSelectedItem(), nullptr);
    EXPECT_EQ(grid->GetFirstSelectedItem()->GetId(), 4);
    // Filled once: the second opening only moves the selection.
    Press("OutfitPane.DecalButton");
    EXPECT_EQ(listings, 1);
    // AddToSelection keeps what is already selected, so the old logo has to be cleared first or
    // two cells would be selected.
    grid->ClearSelection();
    grid->AddToSelection(cells->GetChildByIndex(1));
    Press("/Dialogs.OutfitLogoSelection.Yes");
    EXPECT_EQ(outfitHost.request_.kind, 2u);
    EXPECT_EQ(outfitHost.request_.decal, 3u);
}

TEST_F(OutfitPaneTest, TheTitleEditorSendsOnlyCustomTitles) {
    Member(kMe, u"Kestrel", 7, 0, 0);
    Standing(7);
    ASSERT_TRUE(Pane()->SetVisible(true));
    Press("OutfitPane.TitleButton");
    // The boxes are numbered like the titles, against the ranks: TitleInput1 belongs to rank 7 and
    // TitleInput8 to rank 0.
    UITextbox* leader = Box("/Dialogs.OutfitTitleEditor.TitleInput1");
    UITextbox* recruit = Box("/Dialogs.OutfitTitleEditor.TitleInput8");
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(recruit, nullptr);
    EXPECT_EQ(leader->GetLocalText(), Text("@OutfitTitle1"));
    Type(leader, u"Warlord");
    // Two spaces in a row are not taken: the last valid text comes back.
    Type(recruit, u"New  blood");
    EXPECT_EQ(recruit->GetLocalText(), Text("@OutfitTitle8"));
    // Emptied and left, a title shows its rank's default again.
    Type(recruit, u"");
    // Emptying the box is accepted while typing; the default text returns only once the box loses
    // focus, so a title can be cleared and typed anew.
    Pane()->OnTextboxLostFocus(recruit);
    EXPECT_EQ(recruit->GetLocalText(), Text("@OutfitTitle8"));
    Press("/Dialogs.OutfitTitleEditor.OkButton");
    EXPECT_EQ(outfitHost.request_.kind, 1u);
    // One bit for each of the eight titles. All are marked as present, including those sent empty,
    // so an empty title means the default and not an unchanged one.
    EXPECT_EQ(outfitHost.request_.present, 0xFFu);
    // The request is indexed by rank, so the text from TitleInput1 arrives at index 7.
    EXPECT_EQ(outfitHost.request_.titles[7], u"Warlord");
    // Equal to the default: sent empty.
    EXPECT_EQ(outfitHost.request_.titles[0], u"");
    EXPECT_EQ(outfitHost.request_.titles[6], u"");
}

TEST_F(OutfitPaneTest, TheMessageEditorRefusesThe257thCharacter) {
    Member(kMe, u"Kestrel", 7, 0, 0);
    Standing(7);
    ASSERT_TRUE(Pane()->SetVisible(true));
    Press("OutfitPane.MessageButton");
    UITextbox* input = Box("/Dialogs.OutfitMessageEditor.TextInput");
    ASSERT_NE(input, nullptr);
    // Exactly the longest message accepted. One character more is refused as a whole and the
    // earlier text restored, not cut to length.
    const std::u16string full(256, u'm');
    Type(input, full);
    EXPECT_EQ(input->GetLocalText(), full);
    Type(input, full + u"x");
    EXPECT_EQ(input->GetLocalText(), full);
    Type(input, u"  Meet at the tower  ");
    Press("/Dialogs.OutfitMessageEditor.Ok");
    EXPECT_EQ(outfitHost.request_.kind, 0u);
    // Spaces at both ends are removed on sending, while those between words stay.
    EXPECT_EQ(outfitHost.request_.message, u"Meet at the tower");
}

TEST_F(OutfitPaneTest, TheCreateAndInviteDialogsCheckWhatIsTyped) {
    HUDOutfitPane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    // Text that breaks a rule is replaced by the last valid text, here the empty box. "Ab" is
    // different: it is too short to send but stays, since the player may still be typing. Outfit
    // names allow single spaces and refuse 33 characters; player names allow a hyphen but no
    // space.
    const struct {
        bool create;
        std::u16string typed;
        std::u16string kept;
        bool okEnabled;
    } cases[] = {
        {true, u"Night Watch", u"Night Watch", true}, {true, u"Ab", u"Ab", false},
        {true, u"Night  Watch", u"", false},          {true, std::u16string(33, u'a'), u"", false},
        {false, u"Ann-Marie", u"Ann-Marie", true},    {false, u"Ann Marie", u"", false},
    };
    for (const auto& c : cases) {
        if (c.create) {
            pane->ShowCreateDialog();
        } else {
            // Inviting needs an outfit and a rank that allows it, so the player is made leader
            // first. Creating is tried before this, while he has no outfit.
            Member(kMe, u"Kestrel", 7, 0, 0);
            Standing(7);
            ASSERT_TRUE(pane->SetVisible(true));
            Press("OutfitPane.InviteButton");
        }
        UIButton* ok = nullptr;
        UIWidget* input = nullptr;
        const KorvaneUI::DialogParts parts{&ok, nullptr, nullptr, &input};
        ASSERT_NE(ui->GetFrontmostDialog(nullptr, parts), nullptr);
        auto* box = dynamic_cast<UITextbox*>(input);
        ASSERT_NE(box, nullptr);
        Type(box, c.typed);
        EXPECT_EQ(box->GetLocalText(), c.kept) << c.typed.size();
        EXPECT_EQ(ok->IsEnabled(), c.okEnabled) << c.typed.size();
        outfitHost.membership_.kind = 99;
        // Pressed even when OK is disabled, to show that the handler checks the text itself and
        // does not rely on the button's state.
        pane->OnButtonPressed(ok);
        if (c.okEnabled) {
            EXPECT_EQ(outfitHost.membership_.kind, c.create ? 1u : 2u);
            EXPECT_EQ(c.create ? outfitHost.membership_.outfitName : outfitHost.membership_.name,
                      c.typed);
        } else {
            EXPECT_EQ(outfitHost.membership_.kind, 99u) << "nothing sent";
        }
        // Closes the dialog before the next round, so that the frontmost dialog found there is the
        // newly opened one.
        ui->HideDialog();
    }
}

// Under the language "cn" the create dialog takes the whole range
// U+3100..U+312F (U+3101..U+3103 are no letters) and sends it as typed.
TEST_F(OutfitPaneTest, TheCreateDialogChecksInTheModeOfTheLanguage) {
    HUDOutfitPane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ClientSettings& settings = ClientSettings::Get();
    // The language goes back however the test ends.
    struct Restore {
        ClientSettings& settings;
        std::string language;
        ~Restore() { settings.language = language; }
    } restore{settings, settings.language};
    const std::u16string typed = u"\u3101\u3102\u3103";
    const struct {
        const char* language;
        std::u16string kept;
        bool okEnabled;
    } cases[] = {{"en", u"", false}, {"cn", typed, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        settings.language = c.language;
        // The host's mode has to change together with the language: 2 for "cn", 1 for "en".
        outfitHost.nameMode = c.okEnabled ? 2 : 1;
        pane->ShowCreateDialog();
        UIButton* ok = nullptr;
        UIWidget* input = nullptr;
        const KorvaneUI::DialogParts parts{&ok, nullptr, nullptr, &input};
        ASSERT_NE(ui->GetFrontmostDialog(nullptr, parts), nullptr);
        auto* box = dynamic_cast<UITextbox*>(input);
        ASSERT_NE(box, nullptr);
        Type(box, typed);
        // Under "en" the three characters are refused and the box falls back to empty. Under "cn"
        // the same text stays, OK is enabled and the name is sent unchanged.
        EXPECT_EQ(box->GetLocalText(), c.kept);
        EXPECT_EQ(ok->IsEnabled(), c.okEnabled);
        outfitHost.membership_.kind = 99;
        pane->OnButtonPressed(ok);
        if (c.okEnabled) {
            EXPECT_EQ(outfitHost.membership_.kind, 1u);
            EXPECT_EQ(outfitHost.membership_.outfitName, typed);
        } else {
            EXPECT_EQ(outfitHost.membership_.kind, 99u) << "nothing sent";
        }
        ui->HideDialog();
    }
}

}  // namespace
}  // namespace hudtest
