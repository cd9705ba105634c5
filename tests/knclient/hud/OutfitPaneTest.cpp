// The outfit pane over a real outfit manager fed by the server's outfit
// messages: member rows, the last-online texts, the outfit's fields, and
// the kick queue the outfit chat command fills.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/HUDOutfitPane.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/OutfitHost.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

constexpr uint32_t kMe = 1000;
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
    bool SendMessage(NetMessage& message) override {
        sent.push_back(message.GetOpcode());
        return true;
    }
    uint32_t GetLocalCharacterId() override { return kMe; }
    uint32_t GetWallSeconds() override { return kNow; }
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
    void Standing(uint32_t rank) {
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

    PaneOutfitHost outfitHost;
    ClientOutfitManager manager{outfitHost};
};

TEST_F(OutfitPaneTest, LastOnlineTextsCountWholeDays) {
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
    EXPECT_EQ(HUDOutfitPane::GetTitleText(nullptr, 7, false), Text("@OutfitTitle1"));
    EXPECT_EQ(HUDOutfitPane::GetTitleText(nullptr, 0, false), Text("@OutfitTitle8"));
    EXPECT_EQ(HUDOutfitPane::GetTitleText(nullptr, 8, false), Text("@OutfitTitleUnknown"));
}

TEST_F(OutfitPaneTest, RowsListTheLeaderFirstAndNamesLiterally) {
    Member(kMe, u"Kestrel", 7, 12399, 0);
    Member(12, u"@OutfitTitle5^x~", 0, 250, 86399);
    // Invited by me: listed, grey; invited by someone else: not listed.
    Member(13, u"Newcomer", 0, 0, 0, kMe);
    Member(14, u"Stranger", 0, 0, 0, 77);
    Standing(7);
    HUDOutfitPane* pane = Pane();
    ASSERT_NE(pane, nullptr);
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
    EXPECT_EQ(Property(me, "TitleID"), u"1");
    EXPECT_EQ(Property(other, "TitleID"), u"8");
    EXPECT_EQ(Property(me, "Points"), u"123");
    EXPECT_EQ(Property(me, "Color"), u"#FFFF80");
    EXPECT_EQ(Property(me, "LastOn"), Text("@OutfitOnline"));
    EXPECT_EQ(Property(other, "Internationalize"), u"@OutfitTitle5^x~");
    EXPECT_EQ(Property(other, "Color"), u"#FFFFFF");
    EXPECT_EQ(Property(other, "LastOn"), Text("@OutfitOfflineToday"));
    EXPECT_EQ(Property(invited, "Color"), u"#808080");
    EXPECT_EQ(Property(invited, "LastOn"), Text("@OutfitInvited"));
    EXPECT_EQ(Property(invited, "LastOnValue"), u"2147483647");

    auto* leader = static_cast<UIText*>(
        hudPage->GetObjectFromPathTyped("OutfitPane.OutfitLeader", UITypeId::Text));
    ASSERT_NE(leader, nullptr);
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
    const size_t before = outfitHost.sent.size();
    pane->QueueKicks({u"Newcomer", u"Nobody", u"Kestrel", u"Ann", u"Kim"});
    // The invitation went at once; unknown names and the player are dropped.
    EXPECT_EQ(outfitHost.sent.size(), before + 1);
    ASSERT_TRUE(pane->IsKickDialogOpen());
    EXPECT_EQ(pane->GetKickMemberId(), 12u);
    EXPECT_EQ(pane->GetQueuedKickCount(), 1u) << "Kim waits for the first answer";
}

}  // namespace
}  // namespace hudtest
