// The outfit creation and outfit list windows over a real outfit manager
// fed by the server's outfit messages, reached as the program reaches them:
// the outfit key, the server's report and the HUD's game frame.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/hud/social/HUDOutfitCreationPane.h"
#include "knclient/hud/social/HUDOutfitListPane.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/OutfitHost.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace outfitcreationtest {
namespace {

using hudtest::HUDFixture;

// The id the host reports as the player's own. Standing always uses it, and Member uses it as the
// inviter, so these messages concern the player himself.
constexpr uint32_t kCreationSelf = 1000;
// Game clock value, in milliseconds, at which each test begins. With the clock held here, the time
// left in a countdown equals exactly what was passed in.
constexpr uint32_t kStart = 500000;

// Serialises the built message and parses the bytes into a second object, so the manager handles
// what the wire carries and not the fields as set. A value lost in writing or reading therefore
// shows up in the tests. It returns void because ASSERT_TRUE leaves the function with a plain
// return.
template <class M>
void RereadCreation(M& built, M& received) {
    built.Write();
    KorvaneBitStream wire(built.GetData(), built.GetSize());
    received.ReadFrom(wire);
    ASSERT_TRUE(received.IsValid());
}

class CreationOutfitHost : public OutfitHost {
public:
    // Accepts every message as sent. Only membership requests pass the cast and have their kind
    // noted, so unrelated traffic cannot disturb the count that the cancel test checks.
    bool SendMessage(NetMessage& message) override {
        if (auto* membership = dynamic_cast<OutfitMembershipRequest*>(&message)) {
            membershipKinds.push_back(membership->mKind);
        }
        return true;
    }
    uint32_t GetLocalCharacterId() override { return kCreationSelf; }
    // Kinds of the membership requests in sending order. It grows for the whole test, so a test
    // that counts one action must clear it first.
    std::vector<uint32_t> membershipKinds;
};

class OutfitCreationPaneTest : public HUDFixture {
protected:
    // The clock is set before any outfit message arrives, because a record's time left only means
    // something relative to the current time.
    OutfitCreationPaneTest() {
        hudPage->SetVisible(true);
        GameClock::Get()->now = kStart;
    }

    // The own outfit 5: formed, or still forming with the time left.
    void Record(bool formed, uint32_t msLeft, uint32_t event = OutfitEvent::kFullRecordAgain) {
        // The name is deliberately a string table key. A label that looked it up would show the
        // success text instead, so the tests can tell a literal name from a translated one.
        OutfitRecordFields record;
        record.mName = u"@OutfitCreateSuccess";
        record.mFlag = formed ? 1 : 0;
        record.mNumber1 = msLeft;
        OutfitEvent built;
        built.SetEvent(event, 5);
        built.SetRecord(record);
        OutfitEvent received;
        RereadCreation(built, received);
        manager.HandleOutfitEvent(received);
    }
    // Event 0 adds a member to outfit 5. An accepted member gets rank 7. One who has not answered
    // gets rank 0 and carries the player's id as the inviter.
    void Member(uint32_t id, const std::u16string& name, bool accepted) {
        OutfitMemberEvent built;
        built.SetEvent(0, 5, id);
        built.SetMember(name, accepted ? 7 : 0, 0, 0);
        if (!accepted) {
            built.SetValue(kCreationSelf);
        }
        OutfitMemberEvent received;
        RereadCreation(built, received);
        manager.HandleOutfitMemberEvent(received);
    }
    // Event 1 takes the member out of outfit 5. No name or rank is sent, so the receiver has to
    // find the member by id alone.
    void Removed(uint32_t id) {
        OutfitMemberEvent built;
        built.SetEvent(1, 5, id);
        OutfitMemberEvent received;
        RereadCreation(built, received);
        manager.HandleOutfitMemberEvent(received);
    }
    // Sets the player's own rank and whether he has accepted. This is separate from his member
    // entry: Member fills the rows, while Standing decides what the player counts as.
    void Standing(uint32_t rank, bool accepted) {
        OutfitMemberUpdate built;
        built.SetUpdate(5, kCreationSelf, rank, accepted ? 1 : 0);
        OutfitMemberUpdate received;
        RereadCreation(built, received);
        manager.HandleOutfitMemberUpdate(received);
    }
    // The leader's name is built from the outfit's name, so each listed outfit has a different
    // leader and the two columns cannot be mixed up unnoticed.
    void Listed(uint32_t event, uint32_t id, uint32_t points, uint32_t members,
                const std::u16string& name) {
        OutfitListEvent built;
        built.SetEntry(event, id, points, members, name, u"Leader of " + name);
        OutfitListEvent received;
        RereadCreation(built, received);
        manager.HandleOutfitListEvent(received);
    }
    HUDOutfitCreationPane* Creation() const {
        return hud->GetWindowAs<HUDOutfitCreationPane>(HUDRole::kOutfitCreationPane);
    }
    HUDOutfitListPane* List() const {
        return hud->GetWindowAs<HUDOutfitListPane>(HUDRole::kOutfitListPane);
    }
    // The cast is unchecked; it relies on the lookup being asked for the matching type id. Callers
    // test the result for null before using it.
    UIDataSource* Source(const char* path) const {
        return static_cast<UIDataSource*>(
            hudPage->GetObjectFromPathTyped(path, UITypeId::DataSource));
    }
    UIText* Status() const {
        return static_cast<UIText*>(
            hudPage->GetObjectFromPathTyped("OutfitCreationPane.CreationStatus", UITypeId::Text));
    }
    // A null row or a missing property yields an empty string, so a wrong row fails the comparison
    // with its expected text instead of crashing the test.
    static std::u16string Property(const UIData* row, const char* name) {
        std::u16string value;
        if (row != nullptr) {
            (void)row->GetProperty(name, value);
        }
        return value;
    }
    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }

    CreationOutfitHost outfitHost;
    // Declared after the host because it is constructed from it. Members are destroyed in reverse
    // order, so the host also outlives the manager.
    ClientOutfitManager manager{outfitHost};
};

TEST_F(OutfitCreationPaneTest, TheCountdownRoundsToTheNearestSecond) {
    Record(false, 60000);
    Standing(7, true);
    // The outfit key opens the creation window while the outfit is pending.
    hud->ToggleOutfitWindow();
    HUDOutfitCreationPane* pane = Creation();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsVisible());
    ASSERT_NE(Status(), nullptr);
    // Half a second rounds up: 1499 ms gives 1 and 1500 ms gives 2. 61499 ms gives 61 seconds,
    // shown as 1:01, with the seconds padded to two digits.
    const struct {
        uint32_t left;
        int32_t seconds;
        std::u16string shown;
    } cases[] = {
        {1499, 1, u"Time left: 0:01"},
        {1500, 2, u"Time left: 0:02"},
        {61499, 61, u"Time left: 1:01"},
        {0, 0, u"Time left: 0:00"},
    };
    for (const auto& c : cases) {
        // Restarting replaces the earlier deadline. The shown value is read after a game frame,
        // since the frame is what brings the window up to date.
        pane->StartCountdown(c.left);
        hud->UpdateGameFrame(0.0f);
        EXPECT_EQ(pane->GetShownSeconds(), c.seconds) << c.left;
        EXPECT_EQ(Status()->GetLocalText(), c.shown) << c.left;
    }
    // A deadline already past shows 0.
    pane->StartCountdown(1000);
    // The deadline was kStart + 1000 and the clock is now 4000 ms beyond it. The difference must
    // be held at zero; an unsigned subtraction would wrap to a huge time left.
    GameClock::Get()->now = kStart + 5000;
    hud->UpdateGameFrame(0.0f);
    EXPECT_EQ(pane->GetShownSeconds(), 0);
}

TEST_F(OutfitCreationPaneTest, AMemberRemovedWhileFormingKeepsADeclinedRow) {
    Record(false, 60000);
    Standing(7, true);
    Member(kCreationSelf, u"Kestrel", true);
    Member(12, u"Ann", false);
    Member(13, u"Kim", false);
    hud->ShowOutfitCreation();
    HUDOutfitCreationPane* pane = Creation();
    ASSERT_TRUE(pane->IsVisible());
    UIDataSource* rows = Source(HUDOutfitCreationPane::kCreationSource);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetChildCount(), 3);
    // This row pointer is used again after Ann is removed, so the later checks also require that
    // her row is updated in place and not rebuilt.
    const UIData* ann = rows->GetChildByIndex(1);
    EXPECT_EQ(Property(ann, "Internationalize"), u"Ann");
    EXPECT_EQ(Property(ann, "HasNotReplied"), u"true");
    EXPECT_EQ(Property(ann, "Color"), u"#808080");
    // MemberID is 2 although Ann's character id is 12 and her row index is 1: here it counts
    // positions from one.
    EXPECT_EQ(Property(ann, "MemberID"), u"2");
    // The outfit's name is shown as typed.
    auto* name = static_cast<UIText*>(
        hudPage->GetObjectFromPathTyped("OutfitCreationPane.SquadName", UITypeId::Text));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetLocalText(), u"@OutfitCreateSuccess");

    // While the outfit is still forming, a removal means the invitation was turned down. The row
    // count stays at 3 and Ann's row changes from waiting to declined.
    Removed(12);
    hud->UpdateGameFrame(0.0f);
    ASSERT_EQ(rows->GetChildCount(), 3);
    EXPECT_EQ(Property(ann, "HasDeclined"), u"true");
    EXPECT_EQ(Property(ann, "HasNotReplied"), u"false");
    EXPECT_EQ(Property(ann, "Color"), u"#FFFFFF");

    // Formed: success, and Cancel can no longer be pressed.
    Record(true, 0);
    hud->UpdateGameFrame(0.0f);
    EXPECT_TRUE(pane->IsFinished());
    // Here the same key is looked up and shown as text, while the outfit's name, spelled
    // identically, was shown raw above.
    EXPECT_EQ(Status()->GetLocalText(), Text("@OutfitCreateSuccess"));
    auto* cancel = static_cast<UIButton*>(
        hudPage->GetObjectFromPathTyped("OutfitCreationPane.CancelButton", UITypeId::Button));
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->IsEnabled());
}

TEST_F(OutfitCreationPaneTest, CancelWithdrawsTheLeadersInvitationsOrDeclines) {
    // The kind depends on rank and acceptance: a rank 7 leader sends 5, an invited player who has
    // not accepted sends 4, and an accepted member below the leader sends 6.
    const struct {
        uint32_t rank;
        bool accepted;
        uint32_t kind;
    } cases[] = {{7, true, 5u}, {0, false, 4u}, {0, true, 6u}};
    for (const auto& c : cases) {
        Record(false, 60000);
        Standing(c.rank, c.accepted);
        hud->ShowOutfitCreation();
        auto* cancel = static_cast<UIButton*>(
            hudPage->GetObjectFromPathTyped("OutfitCreationPane.CancelButton", UITypeId::Button));
        ASSERT_NE(cancel, nullptr);
        // The host is shared by all three rounds, so earlier requests are dropped to let the size
        // check below prove that one press sends exactly one request.
        outfitHost.membershipKinds.clear();
        Creation()->OnButtonPressed(cancel);
        // The window closes on the press itself, without waiting for any answer from the server.
        EXPECT_FALSE(Creation()->IsVisible());
        ASSERT_EQ(outfitHost.membershipKinds.size(), 1u) << c.rank;
        EXPECT_EQ(outfitHost.membershipKinds[0], c.kind) << c.rank;
    }
}

TEST_F(OutfitCreationPaneTest, TheListingFollowsTheAnnouncedOutfitsAndSortsByHeading) {
    Listed(0, 0, 0, 0, u"");
    Listed(OutfitListEvent::kEntry, 5, 250, 12, u"Night Watch");
    // This outfit has more points but fewer members than the other, so the two number columns
    // would order the rows differently.
    Listed(OutfitListEvent::kEntry, 6, 99999, 3, u"Dawn");
    Listed(1, 0, 0, 0, u"");
    // The player's own outfit, still pending: not yet his colour.
    Record(false, 60000);
    Standing(0, false);
    // No outfit to show and none to found: the outfit key opens the list.
    manager.Update();
    HUDOutfitListPane* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->SetVisible(true));
    UIDataSource* rows = Source(HUDOutfitListPane::kListingSource);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetChildCount(), 2);
    const UIData* watch = rows->GetChildByIndex(0);
    EXPECT_EQ(Property(watch, "OutfitName"), u"Night Watch");
    // Points are shown in whole hundreds with the rest cut off: 250 / 100 gives 2.
    EXPECT_EQ(Property(watch, "Points"), u"2");
    EXPECT_EQ(Property(watch, "MemberCount"), u"12");
    EXPECT_EQ(Property(watch, "Color"), u"#FFFFFF");
    // Only the acceptance flag changes here, and the existing row must take the own-outfit colour
    // at the next frame.
    Standing(0, true);
    hud->UpdateGameFrame(0.0f);
    EXPECT_EQ(Property(watch, "Color"), u"#FFFF80");

    // An outfit taken off the list loses its row at the next frame.
    Listed(OutfitListEvent::kIdOnly, 6, 0, 0, u"");
    manager.Update();
    hud->UpdateGameFrame(0.0f);
    EXPECT_EQ(rows->GetChildCount(), 1);

    // The presses build on each other, so their order matters. Number columns (kind 1) start with
    // order 2 and text columns (kind 0) with order 1. The second MemberHeading press flips 2 to 1,
    // and changing column begins again with that column's first order.
    const struct {
        const char* heading;
        int32_t order;
        int32_t kind;
        const char* property;
    } presses[] = {
        {"MemberHeading", 2, 1, "MemberCount"},  {"MemberHeading", 1, 1, "MemberCount"},
        {"NameHeading", 1, 0, "OutfitName"},     {"PointHeading", 2, 1, "Points"},
        {"LeaderHeading", 1, 0, "OutfitLeader"},
    };
    for (const auto& press : presses) {
        auto* heading = static_cast<UIButton*>(hudPage->GetObjectFromPathTyped(
            std::string("OutfitListPane.") + press.heading, UITypeId::Button));
        ASSERT_NE(heading, nullptr) << press.heading;
        list->OnButtonPressed(heading);
        EXPECT_EQ(rows->GetSortOrder(), press.order) << press.heading;
        EXPECT_EQ(rows->GetSortKind(), press.kind) << press.heading;
        EXPECT_EQ(rows->GetSortProperty(), press.property) << press.heading;
    }
}

// No outfit message has been sent, so the manager knows of no outfit. The same key both opens and
// closes the list.
TEST_F(OutfitCreationPaneTest, WithoutAnOutfitTheKeyOpensTheList) {
    hud->ToggleOutfitWindow();
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(List()->IsVisible());
    hud->ToggleOutfitWindow();
    EXPECT_FALSE(List()->IsVisible());
}

}  // namespace
}  // namespace outfitcreationtest
