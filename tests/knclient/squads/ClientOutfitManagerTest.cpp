/*
 * Drives the client's outfit manager with server messages and checks its state, its printed lines
 * and the requests it sends. Helpers build a message, write it and read it back from the bit
 * stream before a handler gets it, so the message formats are exercised along with the manager. A
 * recording host stands in for the game: it answers the manager's questions from fields the tests
 * set, and it keeps requests, lines and notifications for comparison. The last test needs no
 * manager and checks the choice of a logo's material name.
 */
#include "knclient/squads/ClientOutfitManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "knclient/messages/OutfitEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/OutfitHost.h"

namespace outfittest {

// The player's own character id: the host reports it, Standing addresses its updates to it, and
// requests must carry it.
constexpr uint32_t kMe = 1000;

// Comparable as a whole, so that a test can match the complete list of printed lines, including an
// empty one.
struct Line {
    std::string key;
    std::vector<std::string> args;
    bool operator==(const Line& other) const { return key == other.key && args == other.args; }
};

struct Notification {
    std::string key;
    std::u16string sender;
    std::vector<std::u16string> args;
};

// Answers with plain fields, so a test changes the surroundings by assignment, and keeps
// everything the manager hands out in order of arrival.
class RecordingOutfitHost : public OutfitHost {
public:
    // Serializes the message and decodes it again, so what is recorded is what a receiver would
    // read and not the sender's fields. Messages with any other opcode than OutfitRequest's are
    // read as membership requests.
    bool SendMessage(NetMessage& message) override {
        message.Write();
        KorvaneBitStream wire(message.GetData(), message.GetSize());
        std::string described;
        if (message.GetOpcode() == OutfitRequest::kOpcode) {
            OutfitRequest back;
            back.ReadFrom(wire);
            back.Describe(described);
            // Replaced by each OutfitRequest, while outfitNames below grows with each membership
            // request; a test that looks at the names of one step has to clear them first.
            titles.assign(std::begin(back.mTitles), std::end(back.mTitles));
        } else {
            OutfitMembershipRequest back;
            back.ReadFrom(wire);
            back.Describe(described);
            outfitNames.push_back(back.mOutfitName);
        }
        sent.push_back(described);
        return true;
    }
    uint32_t GetLocalCharacterId() override { return kMe; }
    void PrintLocalized(const std::string& key, const std::vector<std::string>& args) override {
        lines.push_back(Line{key, args});
    }
    void ShowOutfitNotification(const std::string& key, const std::u16string& sender,
                                const std::vector<std::u16string>& args) override {
        notifications.push_back(Notification{key, sender, args});
    }
    bool IsOutfitWindowShown() override { return outfitWindow; }
    bool IsOutfitCreationShown() override { return creationWindow; }
    // A fixed time, from which the last time online of absent members is counted back.
    uint32_t GetWallSeconds() override { return 50000; }
    int32_t GetNameValidationMode() override { return nameMode; }

    std::vector<std::string> sent;
    std::vector<std::u16string> outfitNames;
    std::vector<std::u16string> titles;
    int32_t nameMode = 1;
    std::vector<Line> lines;
    std::vector<Notification> notifications;
    bool outfitWindow = false;
    bool creationWindow = false;
};

// Sends a message through its wire format: built is written, received is filled from the same
// bytes and must come out valid. The result goes into a parameter because ASSERT_TRUE needs a
// function that returns void.
template <class M>
void Reread(M& built, M& received) {
    built.Write();
    KorvaneBitStream wire(built.GetData(), built.GetSize());
    received.ReadFrom(wire);
    ASSERT_TRUE(received.IsValid());
}

class ClientOutfitManagerTest : public ::testing::Test {
public:
    // Delivers event 0, which adds a member to an outfit; event 1 removes one. An away time of 0
    // means online, any other value is the number of seconds since the member was last seen.
    void Member(uint32_t outfit, uint32_t id, const std::u16string& name, uint32_t rank = 0,
                uint32_t away = 0) {
        OutfitMemberEvent built;
        built.SetEvent(0, outfit, id);
        built.SetMember(name, rank, 250, away);
        OutfitMemberEvent received;
        Reread(built, received);
        manager.HandleOutfitMemberEvent(received);
    }
    // The names are fixed: "Bob" is the player name that the expected lines carry. The subject is
    // the member it is about and the actor the one who caused it; the same id in both means that a
    // member acted for himself.
    void Response(uint32_t kind, uint32_t error, uint32_t reason, uint32_t subject, uint32_t actor,
                  bool side) {
        OutfitMembershipResponse built;
        built.SetResponse(kind, error, reason, subject, actor, u"Bob", u"Wolves", side ? 1 : 0);
        OutfitMembershipResponse received;
        Reread(built, received);
        manager.HandleOutfitMembershipResponse(received);
    }
    // Tells the manager the local player's own rank in an outfit, as an update for kMe.
    void Standing(uint32_t outfit, uint32_t rank, bool accepted) {
        OutfitMemberUpdate built;
        built.SetUpdate(outfit, kMe, rank, accepted ? 1 : 0);
        OutfitMemberUpdate received;
        Reread(built, received);
        manager.HandleOutfitMemberUpdate(received);
    }
    // Delivers a full outfit record, which makes this outfit the player's own. With formed false
    // the outfit is still pending.
    void Record(uint32_t outfit, uint32_t points, bool formed = true) {
        OutfitRecordFields record;
        record.mName = u"Wolves";
        record.mPoints1 = points;
        record.mFlag = formed ? 1 : 0;
        record.mByte = 5;
        OutfitEvent built;
        built.SetEvent(OutfitEvent::kFullRecordAgain, outfit);
        built.SetRecord(record);
        OutfitEvent received;
        Reread(built, received);
        manager.HandleOutfitEvent(received);
    }
    // Delivers one event of the outfit listing: 0 starts a load, 1 ends it, 2 adds an entry and 3
    // removes one. Each entry carries a member count of 12.
    void List(uint32_t event, uint32_t outfit, const std::u16string& name = u"") {
        OutfitListEvent built;
        built.SetEntry(event, outfit, 100, 12, name, u"Leader");
        OutfitListEvent received;
        Reread(built, received);
        manager.HandleOutfitListEvent(received);
    }

    // Declared before the manager, which is built with a reference to it; members are destroyed in
    // reverse order, so the host also outlives the manager.
    RecordingOutfitHost host;
    ClientOutfitManager manager{host};
};

TEST_F(ClientOutfitManagerTest, AMemberOfAnotherOutfitReplacesTheOwnOutfit) {
    Member(5, 11, u"Ann");
    Member(5, 12, u"Kim");
    ASSERT_NE(manager.GetOwnOutfit(), nullptr);
    EXPECT_EQ(manager.GetOwnOutfit()->GetMemberCount(), 2);
    // The player has one outfit at a time, so a member event for outfit 7 drops outfit 5 together
    // with Ann and Kim and starts again with Bob alone.
    Member(7, 42, u"Bob");
    const ClientOutfit* own = manager.GetOwnOutfit();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetId(), 7);
    EXPECT_EQ(own->GetMemberCount(), 1);
    EXPECT_NE(own->FindMemberById(42), nullptr);
    EXPECT_EQ(manager.FindOutfit(5), nullptr);
    EXPECT_EQ(manager.GetOutfits().size(), 1u);
}

TEST_F(ClientOutfitManagerTest, MembersAreOnlineOrCarryTheirLastTimeOnline) {
    Member(5, 11, u"Ann", 3, 0);
    Member(5, 12, u"Kim", 3, 600);
    // The lookup ignores case: "ANN" finds the member stored as "Ann", and "kim" finds "Kim".
    const OutfitMember* ann = manager.FindMemberByName(u"ANN");
    const OutfitMember* kim = manager.FindMemberByName(u"kim");
    ASSERT_NE(ann, nullptr);
    ASSERT_NE(kim, nullptr);
    EXPECT_TRUE(ann->IsOnline());
    EXPECT_EQ(ann->GetLastOnline(), 0u);
    EXPECT_FALSE(kim->IsOnline());
    // The message carries a duration, the record a point in time: 50000 - 600 = 49400.
    EXPECT_EQ(kim->GetLastOnline(), 50000u - 600u);
    // A member removal takes the record.
    OutfitMemberEvent removal;
    removal.SetEvent(1, 5, 11);
    OutfitMemberEvent received;
    Reread(removal, received);
    manager.HandleOutfitMemberEvent(received);
    EXPECT_EQ(manager.FindMemberByName(u"Ann"), nullptr);
}

TEST_F(ClientOutfitManagerTest, ResponsesPrintByErrorKindSideAndReason) {
    // One response together with the state it meets: own says whether the player has an outfit at
    // that moment, and lines is the full output expected, where an empty list means silence.
    struct Case {
        const char* what;
        uint32_t kind;
        uint32_t error;
        uint32_t reason;
        uint32_t actor;
        bool side;
        bool own;
        std::vector<Line> lines;
    };
    // A nonzero error picks the line by itself, and 22 has none. Without an error the kind
    // decides: a rejection prints for reason 1 but not for reason 3, and not when the player has
    // no outfit; a cancellation by actor 0 stays silent on both sides, while one that timed out
    // names the player.
    const Case cases[] = {
        {"error 5 names the player",
         1,
         5,
         0,
         9,
         true,
         false,
         {{"@OutfitErrorAlreadyInvited", {"Bob"}}}},
        {"error 8", 1, 8, 0, 9, true, false, {{"@OutfitErrorDifferentEmpires", {}}}},
        {"error 22 says nothing", 1, 22, 0, 9, true, false, {}},
        {"rejected, reason 3", 3, 0, 3, 9, false, true, {}},
        {"rejected, reason 1",
         3,
         0,
         1,
         9,
         false,
         true,
         {{"@OutfitResponseLeaderRejectedInvitation", {"Bob"}}}},
        {"rejected without an outfit", 3, 0, 1, 9, false, false, {}},
        {"cancelled by nobody", 4, 0, 0, 0, true, true, {}},
        {"cancelled by nobody, other side", 4, 0, 0, 0, false, true, {}},
        {"cancelled after a time-out",
         4,
         0,
         2,
         9,
         false,
         false,
         {{"@OutfitResponseMemberCancelledInvitationTimedOut", {"Bob"}}}},
        {"kind 6", 6, 0, 0, 9, true, true, {}},
    };
    for (const Case& c : cases) {
        // Every case starts without an outfit, so that an own outfit from the case before cannot
        // change the result.
        manager.ResetOutfit();
        if (c.own) {
            Member(5, 11, u"Ann");
        }
        // Cleared after the member was added, so the comparison covers the response alone.
        host.lines.clear();
        Response(c.kind, c.error, c.reason, 11, c.actor, c.side);
        EXPECT_EQ(host.lines, c.lines) << c.what;
    }
}

TEST_F(ClientOutfitManagerTest, AKickByAnotherIsOneOutfitLineUnderTheMembersName) {
    // The name is stored with its prefix, and the notification below must repeat it unchanged.
    Member(5, 11, u"#FF0000Ann");
    // A member who left by himself: no outfit line.
    Response(5, 0, 0, 11, 11, false);
    EXPECT_TRUE(host.notifications.empty());
    // Actor 20 is not the subject 11, which makes the same response a kick.
    Response(5, 0, 0, 11, 20, false);
    ASSERT_EQ(host.notifications.size(), 1u);
    EXPECT_EQ(host.notifications[0].key, "@OutfitNotificationMemberKicked");
    EXPECT_EQ(host.notifications[0].sender, u"#FF0000Ann");
    // First the member's name as found in the outfit by id, then the player name from the
    // response.
    EXPECT_EQ(host.notifications[0].args, (std::vector<std::u16string>{u"#FF0000Ann", u"Bob"}));
}

TEST_F(ClientOutfitManagerTest, StandingAndPointsDecideTheLeadersRights) {
    // No own outfit: the standing changes nothing.
    Standing(5, 7, true);
    EXPECT_EQ(manager.GetOwnOutfit(), nullptr);
    EXPECT_FALSE(manager.CanEditOutfit());

    // The record creates the own outfit, without which the standing before it had nothing to apply
    // to.
    Record(5, 999999);
    Standing(5, 7, true);
    EXPECT_TRUE(manager.IsOutfitMember());
    EXPECT_TRUE(manager.CanEditOutfit());
    EXPECT_TRUE(manager.CanInvite());
    // Rank 7 may edit and invite but may not leave; rank 3 further down has it the other way
    // round.
    EXPECT_FALSE(manager.CanLeave());
    EXPECT_FALSE(manager.CanChangeLogo());
    // One point more crosses the limit: 999999 is too few for the logo, 1000000 is enough. The new
    // record keeps the rank set before, as no standing is sent in between.
    Record(5, 1000000);
    EXPECT_TRUE(manager.CanChangeLogo());
    EXPECT_EQ(manager.GetOwnOutfit()->GetDecal(), 5u);

    // A standing for another outfit is not the player's here.
    Standing(6, 1, true);
    // Outfit 6 is not the own one, so its rank 1 is ignored and 7 stays.
    EXPECT_EQ(manager.GetOwnOutfit()->GetLocalRank(), 7);
    Standing(5, 3, true);
    EXPECT_FALSE(manager.CanInvite());
    EXPECT_TRUE(manager.CanLeave());

    // The outfit gone: nothing is left.
    OutfitEvent gone;
    // An event of this kind carries no record; it removes the own outfit and with it the pending
    // state.
    gone.SetEvent(OutfitEvent::kLeft, 5);
    OutfitEvent received;
    Reread(gone, received);
    manager.HandleOutfitEvent(received);
    EXPECT_EQ(manager.GetOwnOutfit(), nullptr);
    EXPECT_FALSE(manager.IsOutfitPending());
}

TEST_F(ClientOutfitManagerTest, TheServerHearsOnceWhenTheOutfitWindowsOpenAndClose) {
    // Without an own outfit the open window asks for nothing.
    host.outfitWindow = true;
    manager.Update();
    EXPECT_TRUE(host.sent.empty());
    // Not formed yet, but an own outfit all the same, which is enough for the open window to be
    // reported at the next update.
    Record(5, 0, false);
    EXPECT_TRUE(manager.IsOutfitPending());
    manager.Update();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_NE(host.sent[0].find("kind=3"), std::string::npos) << host.sent[0];
    EXPECT_NE(host.sent[0].find("open=1"), std::string::npos) << host.sent[0];
    // Either window keeps it open.
    host.outfitWindow = false;
    host.creationWindow = true;
    // Going from one window to the other is no change of the open state, and neither is a repeated
    // update, so the count stays at 1.
    manager.Update();
    manager.Update();
    EXPECT_EQ(host.sent.size(), 1u);
    // With both windows closed the state changes, and a single message with open=0 follows.
    host.creationWindow = false;
    manager.Update();
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_NE(host.sent[1].find("open=0"), std::string::npos) << host.sent[1];
}

TEST_F(ClientOutfitManagerTest, RequestsCarryThePlayerAndTheirTarget) {
    // Leaving is a request about oneself, so the own id appears as sender and as target.
    manager.RequestLeave();
    manager.RequestInvite(u"Bob");
    manager.RequestSetRank(42, 6);
    manager.RequestCreateOutfit(u"Wolves", true);
    ASSERT_EQ(host.sent.size(), 4u);
    EXPECT_NE(host.sent[0].find("kind=6 ownId=1000 targetId=1000"), std::string::npos)
        << host.sent[0];
    // An invitation by name has no character id to give, hence target 0.
    EXPECT_NE(host.sent[1].find("kind=2 ownId=1000 targetId=0"), std::string::npos) << host.sent[1];
    // The rank travels as a title index.
    EXPECT_NE(host.sent[2].find("titleIndex=6"), std::string::npos) << host.sent[2];
    EXPECT_NE(host.sent[3].find("kind=1"), std::string::npos) << host.sent[3];
}

// Names and titles are cleaned by the mode of the client's language: the
// whole range U+3100..U+312F passes only under "cn" (U+3101..U+3104 are no
// letters).
TEST_F(ClientOutfitManagerTest, NamesAndTitlesAreCleanedInTheModeOfTheLanguage) {
    const std::u16string name = u"\u3101\u3102Wolves";
    // A request carries all eight titles; just index 3 is set, so the check also shows that titles
    // keep their places.
    std::u16string titles[8];
    titles[3] = u"\u3103\u3104";
    struct Case {
        int32_t mode;
        std::u16string outfit, title;
    };
    // Mode 1 strips the two leading characters of the name and leaves nothing of the title, which
    // consists of such characters alone. Mode 2 lets both through unchanged.
    const Case cases[] = {{1, u"Wolves", u""}, {2, name, titles[3]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The manager asks the host for the mode, so it has to be set before the requests are
        // made.
        host.nameMode = c.mode;
        // The host appends names, so without this the second case would find two. Titles are
        // replaced and need no clearing.
        host.outfitNames.clear();
        manager.RequestCreateOutfit(name, false);
        manager.RequestSetTitles(titles);
        ASSERT_EQ(host.outfitNames.size(), 1u);
        EXPECT_EQ(host.outfitNames[0], c.outfit);
        ASSERT_EQ(host.titles.size(), 8u);
        EXPECT_EQ(host.titles[3], c.title);
    }
}

TEST_F(ClientOutfitManagerTest, TheListIsRebuiltOnlyWhenChangedAndNotWhileLoading) {
    // Starts a load; until event 1 arrives, updates leave the listing dirty instead of building a
    // half-filled list.
    List(0, 0);
    List(2, 30, u"Wolves");
    List(2, 31, u"Hawks");
    List(2, 32, u"Bears");
    manager.Update();
    EXPECT_TRUE(manager.IsListingDirty()) << "still loading";
    List(1, 0);
    // Removes "Hawks" from between the others before the list is built, so "Bears" must move up to
    // index 1.
    List(3, 31);
    manager.Update();
    EXPECT_FALSE(manager.IsListingDirty());
    ASSERT_EQ(manager.GetSimpleOutfits().size(), 2u);
    // These checks hold for the rebuilt list; entries are numbered by their place in it and not by
    // their outfit id.
    EXPECT_EQ(manager.GetSimpleOutfits()[1]->name, u"Bears");
    EXPECT_EQ(manager.GetSimpleOutfits()[1]->index, 1);
    EXPECT_EQ(manager.GetSimpleOutfits()[1]->memberCount, 12u);
    // An unknown outfit's removal changes nothing.
    List(3, 99);
    // Dirty would mean a needless rebuild at the next update.
    EXPECT_FALSE(manager.IsListingDirty());
}

TEST(ClientOutfitDecalTest, TheLogoNameTakesTheEmpiresCodeWhenThatMaterialExists) {
    std::vector<std::string> asked;
    std::vector<std::string> known;
    // Stands in for the material lookup. It notes each name it is asked for and captures both
    // lists by reference, so a new value of known takes effect at the next call.
    const auto exists = [&](const std::string& name) {
        asked.push_back(name);
        return std::find(known.begin(), known.end(), name) != known.end();
    };
    // Both names exist, and the one with the empire's suffix wins. The logo number is padded to
    // two digits, so 5 becomes "05", while 123 below stays as it is.
    known = {"oi_decal05_OL", "oi_decal05"};
    EXPECT_EQ(ClientOutfit::GetDecalName(5, 1, false, exists), "oi_decal05_OL");
    // Without a material for the empire the plain name is used; when that is missing as well, the
    // result is empty.
    known = {"oi_decal05"};
    EXPECT_EQ(ClientOutfit::GetDecalName(5, 1, false, exists), "oi_decal05");
    known = {};
    EXPECT_EQ(ClientOutfit::GetDecalName(5, 1, false, exists), "");
    // The flag argument changes the prefix from "oi_" to "flag_", and empire 9 leads to the suffix
    // "_NE".
    known = {"flag_decal123_NE"};
    EXPECT_EQ(ClientOutfit::GetDecalName(123, 9, true, exists), "flag_decal123_NE");
    // Empire 3 never tries a suffix; logo 0 asks for nothing.
    asked.clear();
    // The name with a suffix is on offer here, but the plain one must be returned and be the
    // single name asked for.
    known = {"oi_decal07_NE", "oi_decal07"};
    EXPECT_EQ(ClientOutfit::GetDecalName(7, 3, false, exists), "oi_decal07");
    EXPECT_EQ(asked, std::vector<std::string>{"oi_decal07"});
    asked.clear();
    // Logo 0 gives an empty name without one lookup.
    EXPECT_EQ(ClientOutfit::GetDecalName(0, 1, false, exists), "");
    EXPECT_TRUE(asked.empty());
}

}  // namespace outfittest
