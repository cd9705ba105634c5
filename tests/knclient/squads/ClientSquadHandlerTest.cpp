/*
 * Runs the client's squad handler against a recording host and checks what it sends, prints, posts
 * and marks, together with the squad, platoon and waypoint records it keeps. Server messages are
 * written to bytes and read back before the handler sees them, with few exceptions, and outgoing
 * requests take the same way inside the host, so tests see the values that survive the wire
 * format. Most tests begin by joining squad 7 as its leader and then change the host's public
 * fields, such as the local id, command rank, zone or standing place, to put the player in another
 * situation. The handler asks the host for these when it needs them, so a change counts from the
 * next call. Work done by the frame, such as markers, flashing and the home-base check, happens
 * when a test calls Update.
 */
#include "knclient/squads/ClientSquadHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knshare/social/SquadPlatoon.h"
#include "knshare/zones/Waypoint.h"

namespace squadhandlertest {

// The player's id at the start. Tests assign host.localId to act as another member, after which
// kMe is still the id of the record in the leader's slot but no longer the local player.
constexpr uint32_t kMe = 1000;

// A request as it went out: its fields read back from its written form.
struct SentRequest {
    uint32_t action = 0;
    uint32_t ownId = 0;
    uint32_t targetId = 0;
    std::u16string name;
    // The written form's description, to see which fields were written.
    std::string described;
};

// A printed line: its key and arguments.
struct Line {
    std::string key;
    std::vector<std::string> args;
    bool operator==(const Line& other) const { return key == other.key && args == other.args; }
};

// Stands in for the rest of the client. Answers come from public fields that tests set freely, and
// calls are stored in vectors, counters or flags. Nothing is cleared by itself, so a test empties
// a list before the step it wants to look at.
class RecordingHost : public SquadHandlerHost {
public:
    bool SendMessage(NetMessage& message) override {
        // Two kinds of request are expected. The waypoint request is recognised by its type;
        // whatever else arrives is read back as a membership request, so a third kind of message
        // would need a branch of its own ahead of that.
        if (dynamic_cast<SquadWaypointRequest*>(&message) != nullptr) {
            message.Write();
            KorvaneBitStream wire(message.GetData(), message.GetSize());
            SquadWaypointRequest back;
            back.ReadFrom(wire);
            waypoints.push_back({back.mAction,
                                 back.mOwnId,
                                 back.mWaypointSlot,
                                 back.mZone,
                                 {back.mPosition[0], back.mPosition[1], back.mPosition[2]}});
            return true;
        }
        // Write has to come first, because GetData and GetSize describe the written form.
        message.Write();
        KorvaneBitStream wire(message.GetData(), message.GetSize());
        SquadMembershipRequest back;
        back.ReadFrom(wire);
        SentRequest sent{back.mAction, back.mOwnId, back.mTargetId, back.mTargetName, {}};
        // The description tells a field that was not written from one written as 0. After reading
        // back, targetId is 0 in both cases.
        back.Describe(sent.described);
        requests.push_back(sent);
        return true;
    }
    uint32_t GetLocalCharacterId() override { return localId; }
    uint32_t GetLocalCommandRank() override { return commandRank; }
    bool HasWaypointMarker(const char* name) override { return markers.count(name) != 0; }
    // A marker added again under the same name replaces the old entry and leaves the map's size
    // unchanged, so markerAdds is what shows a repeated registration. Of the position only x is
    // kept.
    void AddWaypointMarker(const char* name, const float position[3], uint32_t flags,
                           uint32_t colour) override {
        markers[name] = {flags, colour, position[0]};
        ++markerAdds;
    }
    void RemoveWaypointMarker(const char* name) override { markers.erase(name); }
    int32_t GetCurrentZone() override { return zone; }
    void PrintLocalized(const std::string& key, const std::vector<std::string>& args) override {
        lines.push_back(Line{key, args});
    }
    bool IsPendingDefinitionLeader(uint32_t characterId) override {
        return characterId == pendingLeader;
    }
    void ShowSquadInvitation(const std::u16string& name, const std::u16string& role) override {
        invitations.push_back(name + u"/" + role);
    }
    void HideSquadInvitation() override { ++invitationHides; }
    void RaiseExperienceEvent(const std::string& name) override { experience.push_back(name); }
    void PostSquadMessage(SquadMessage& message) override {
        posts.emplace_back(message.mCode, message.mCharacterId);
    }
    void ShowSquadPane(bool on) override { paneShown = on; }
    // Standing still, this makes the order timers exact: an order of 6 seconds ends at 70000 + 6 *
    // 1000 = 76000.
    uint32_t GetGameMilliseconds() override { return 70000; }
    void ShowSquadOrder(const std::u16string& commander, uint32_t code, uint32_t seconds,
                        bool echo) override {
        // Adding to u'0' gives one readable character for 0 to 9 only: code 4 and 6 seconds become
        // "4/6". A test with a larger number would record some other character here.
        orders.push_back(commander + u"/" + static_cast<char16_t>(u'0' + code) + u"/" +
                         static_cast<char16_t>(u'0' + seconds) + (echo ? u"/echo" : u""));
    }
    void CloseMainTerminalViews() override { ++terminalCloses; }
    void DisplayLocalized(const std::string& key, float seconds) override {
        centre.push_back(key);
        (void)seconds;
    }
    bool FindBuilding(int32_t zone, uint32_t building, std::string& nameKey, std::string& zoneName,
                      float position[3]) override {
        if (zone != 3 || building != 500) {
            return false;
        }
        // The key is given without the leading @, and the handler adds it: the printed argument
        // becomes "@Base_North". The zone's name is passed on as it stands.
        nameKey = "Base_North";
        zoneName = "Greyfield";
        position[0] = 100.0f;
        return true;
    }
    void SetHomeBaseWaypoint(int32_t zone, const float position[3]) override {
        homeWaypoint = zone;
        (void)position;
    }
    void ClearHomeBaseWaypoint() override { homeWaypoint = 0; }
    bool GetLocalAvatarPlace(float position[3], int32_t& empire) override {
        // The place is filled in even when the function answers false, so the answer alone must
        // decide whether it is used. Empire 0 is the player's, which makes a facility of empire 1
        // foreign in the home-base test.
        position[0] = standX;
        position[1] = position[2] = 0.0f;
        empire = 0;
        return alive;
    }
    // Building 500 of zone 3 reaches 100 units east; 600 is elsewhere.
    bool FindFacilitySite(int32_t siteZone, uint32_t building, const float point[3],
                          FacilitySite& site) override {
        if (siteZone != 3 || (building != 500 && building != 600)) {
            return false;
        }
        site.nameKey = building == 500 ? "Base_North" : "Base_South";
        site.zoneKey = "@Zone3Name";
        site.state = building == 500 ? facilityState : 0;
        site.empire = building == 500 ? facilityEmpire : 3;
        // The sphere is reduced to a limit on x: 50 is inside, 150 is outside, and 100 itself is
        // outside because the comparison is strict. Building 600 contains no point and serves as a
        // bind elsewhere.
        site.contains = building == 500 && point[0] < 100.0f;
        return true;
    }
    void AnnounceLocalized(const std::string& key) override { announced.push_back(key); }
    void OpenSquadHomeBaseDialog(const std::string& zoneKey, const std::string& bindKey) override {
        homeBaseDialog.push_back(zoneKey + "|" + bindKey);
        homeBaseDialogOpen = true;
    }
    void CloseSquadHomeBaseDialog() override { homeBaseDialogOpen = false; }
    bool IsSquadHomeBaseDialogOpen() override { return homeBaseDialogOpen; }

    uint32_t localId = kMe;
    uint32_t commandRank = 0;
    struct Marker {
        uint32_t flags;
        uint32_t colour;
        float x;
    };
    std::map<std::string, Marker> markers;
    int markerAdds = 0;
    // The same zone as the default in MemberEvent, so the player's record and the world shown
    // agree unless a test changes one of them.
    int32_t zone = 4;
    // 0 stands for no pending request, so an invitation normally opens the dialog. A test names a
    // leader here to have his invitation accepted at once.
    uint32_t pendingLeader = 0;
    std::vector<SentRequest> requests;
    std::vector<Line> lines;
    std::vector<std::u16string> invitations;
    int invitationHides = 0;
    std::vector<std::string> experience;
    std::vector<std::pair<uint32_t, uint32_t>> posts;
    bool paneShown = false;
    std::vector<std::u16string> orders;
    int terminalCloses = 0;
    std::vector<std::string> centre;
    // Starts at -1 because clearing sets 0: a waypoint that was cleared can be told from one that
    // was not touched.
    int32_t homeWaypoint = -1;
    struct SentWaypoint {
        uint32_t action, ownId, slot, zone;
        float position[3];
    };
    std::vector<SentWaypoint> waypoints;
    bool alive = false;
    float standX = 0.0f;
    uint32_t facilityState = 0;
    int32_t facilityEmpire = 3;
    std::vector<std::string> announced;
    std::vector<std::string> homeBaseDialog;
    bool homeBaseDialogOpen = false;
};

// The message as the session hands it on: written, then read back from its
// bytes the way a received packet is.
template <class M>
void Reread(M& built, M& received) {
    built.Write();
    KorvaneBitStream wire(built.GetData(), built.GetSize());
    received.ReadFrom(wire);
    // A failing ASSERT returns from this function and not from the helper or test that called it,
    // which goes on with whatever was read. Some tests read several messages into one received
    // object, so reading must replace the earlier contents.
    ASSERT_TRUE(received.IsValid());
}

class ClientSquadHandlerTest : public ::testing::Test {
public:
    ClientSquadHandlerTest() { handler.Initialize(); }

    // An empty name is the default, so removal and promotion events name their member by id alone.
    // The name the handler prints for them comes from its own record.
    void MemberEvent(uint32_t event, uint32_t squad, uint32_t id, uint32_t slot,
                     const std::u16string& name = u"", uint32_t zone = 4, uint32_t outfit = 0) {
        SquadMemberEvent built;
        built.SetEvent(event, squad, id, slot);
        built.SetDetails(name, zone, outfit);
        SquadMemberEvent received;
        Reread(built, received);
        handler.HandleSquadMemberEvent(received);
    }
    void Response(uint32_t type, uint32_t error, uint32_t reason, uint32_t first, uint32_t second,
                  const std::u16string& name, bool initiator, const std::u16string& role = u"") {
        SquadMembershipResponse built;
        // The two ids have no fixed roles across the types: which of them is posted depends on the
        // type and on the initiator flag, as the table of responses shows.
        built.SetResponse(type, error, reason, first, second, name, initiator ? 1 : 0);
        if (!role.empty()) {
            built.SetText(role);
        }
        SquadMembershipResponse received;
        Reread(built, received);
        handler.HandleSquadMembershipResponse(received);
    }
    // The event numbers used here are 0 for a squad joining, 1 for one leaving and 2 for one
    // moving to another position. Positions count from 0.
    void Platoon(uint32_t event, uint32_t platoon, uint32_t squad, uint32_t position) {
        PlatoonEvent built;
        built.SetEvent(event, platoon, squad, position);
        PlatoonEvent received;
        Reread(built, received);
        handler.HandlePlatoonEvent(received);
    }
    // The player leads squad 7 with Bob (42) and Eve (43).
    void JoinSquadSeven() {
        // Slot 0 is the leader's, so the player has to be added there. The joins print and post in
        // passing, and those two lists are emptied; the host's other records, such as the shown
        // pane, keep their traces.
        MemberEvent(SquadMemberEvent::kAdded, 7, kMe, 0, u"Me");
        MemberEvent(SquadMemberEvent::kAdded, 7, 42, 1, u"Bob");
        MemberEvent(SquadMemberEvent::kAdded, 7, 43, 2, u"Eve");
        host.lines.clear();
        host.posts.clear();
    }
    size_t SquadCount() const { return handler.GetSquadManager().GetSquads().size(); }

    // The host must be declared before the handler, which is constructed from it and is destroyed
    // first.
    RecordingHost host;
    ClientSquadHandler handler{host};
};

TEST_F(ClientSquadHandlerTest, TheFirstHandlerIsPublishedWhileItLives) {
    EXPECT_EQ(ClientSquadHandler::GetInstance(), &handler);
    {
        RecordingHost other;
        ClientSquadHandler second(other);
        EXPECT_EQ(ClientSquadHandler::GetInstance(), &handler);
    }
    // Neither making a second handler nor destroying it may touch the published pointer, so the
    // destructor has to withdraw a handler only if it is the published one.
    EXPECT_EQ(ClientSquadHandler::GetInstance(), &handler);
}

TEST_F(ClientSquadHandlerTest, RequestsCarryTheirActionTargetAndName) {
    JoinSquadSeven();
    struct Case {
        const char* what;
        std::function<void()> request;
        uint32_t action;
        uint32_t target;
        std::u16string name;
    };
    // A name found in the squad, whatever its letter case, is turned into the id and the name is
    // left out: "BOB" goes out as 42. An unknown name goes with target 0 for the server to
    // resolve. Leaving is a kick with the player's own id as target. Outside a platoon even Bob's
    // name is sent as text, since the platoon lookup has no members to search.
    const Case cases[] = {
        {"kick by a name in other letter case", [&] { handler.RequestKick(u"BOB"); }, 5, 42, u""},
        {"kick by an unknown name", [&] { handler.RequestKick(u"Zed"); }, 5, 0, u"Zed"},
        {"kick by id", [&] { handler.RequestKick(43); }, 5, 43, u""},
        {"leave", [&] { handler.RequestLeave(); }, 5, kMe, u""},
        {"promotion by name", [&] { handler.RequestPromotion(u"eve"); }, 6, 43, u""},
        {"invitation by id", [&] { handler.RequestInvitation(77); }, 0, 77, u""},
        {"invitation by name", [&] { handler.RequestInvitation(u"Kim"); }, 0, 0, u"Kim"},
        {"cancel all", [&] { handler.CancelAllInvitation(); }, 4, 0, u""},
        {"cancel by name", [&] { handler.CancelInvitation(u"Kim"); }, 4, 0, u"Kim"},
        {"platoon invitation", [&] { handler.RequestPlatoonInvitation(u"Ann"); }, 8, 0, u"Ann"},
        {"platoon cancel all", [&] { handler.CancelAllPlatoonInvitation(); }, 11, 0, u""},
        {"platoon kick outside a platoon", [&] { handler.RequestPlatoonKick(u"Bob"); }, 12, 0,
         u"Bob"},
        {"platoon leave", [&] { handler.RequestPlatoonLeave(); }, 12, kMe, u""},
    };
    for (const Case& c : cases) {
        host.requests.clear();
        c.request();
        ASSERT_EQ(host.requests.size(), 1u) << c.what;
        EXPECT_EQ(host.requests[0].action, c.action) << c.what;
        EXPECT_EQ(host.requests[0].ownId, kMe) << c.what;
        EXPECT_EQ(host.requests[0].targetId, c.target) << c.what;
        EXPECT_EQ(host.requests[0].name, c.name) << c.what;
        // The target is written even where it is 0, as in the requests by name. The requests after
        // this loop leave the field out altogether.
        EXPECT_NE(host.requests[0].described.find("targetId"), std::string::npos) << c.what;
    }
    // The answers and disbands carry no target at all.
    const std::function<void()> untargeted[] = {
        [&] { handler.AcceptInvitation(); },        [&] { handler.RejectInvitation(); },
        [&] { handler.RequestDisband(); },          [&] { handler.AcceptPlatoonInvitation(); },
        [&] { handler.RejectPlatoonInvitation(); }, [&] { handler.RequestPlatoonDisband(); },
    };
    for (const auto& request : untargeted) {
        host.requests.clear();
        request();
        ASSERT_EQ(host.requests.size(), 1u);
        EXPECT_EQ(host.requests[0].described.find("targetId"), std::string::npos)
            << host.requests[0].described;
    }
}

TEST_F(ClientSquadHandlerTest, ProximityFormationIsAskedOnlyOutsideASquad) {
    handler.RequestProximityFormation();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].action, 1u);
    JoinSquadSeven();
    // Joining is done through server events, but the list still holds the request sent before it.
    // Once the player is in a squad the handler drops the request without printing a reason or
    // asking the server.
    host.requests.clear();
    handler.RequestProximityFormation();
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(ClientSquadHandlerTest, ErrorsPrintTheirTextAndNameOnlyWhereTheTextTakesOne) {
    struct Case {
        uint32_t error;
        Line line;
    };
    // Each row is given Bob's name, so an empty argument list shows that the text for that error
    // does not use it. Errors 4 and 7 do, and 31 falls to the text for unknown errors.
    const Case cases[] = {
        {1, {"@SquadError", {}}},
        {4, {"@SquadErrorAlreadyInvited", {"Bob"}}},
        {7, {"@SquadErrorAlreadyInPlatoon", {"Bob"}}},
        {8, {"@SquadErrorDifferentEmpires", {}}},
        {19, {"@SquadErrorNoPlayersInRadius", {}}},
        {20, {"@SquadErrorPendingInvite", {}}},
        {31, {"@SquadErrorUnknown", {}}},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        Response(0, c.error, 0, 42, 43, u"Bob", false);
        EXPECT_EQ(host.lines, std::vector<Line>{c.line}) << c.error;
        // An error neither invites nor posts.
        EXPECT_TRUE(host.invitations.empty());
        EXPECT_TRUE(host.posts.empty());
    }
}

TEST_F(ClientSquadHandlerTest, AnInvitationFromTheAskedLeaderIsAcceptedWithoutADialog) {
    host.pendingLeader = 42;
    Response(SquadMembershipResponse::kInvited, 0, 0, 42, kMe, u"Bob", false, u"Medic");
    ASSERT_EQ(host.requests.size(), 1u);
    // Action 2 accepts. The player has already asked this leader for a place, so a dialog would
    // ask him a second time.
    EXPECT_EQ(host.requests[0].action, 2u);
    EXPECT_TRUE(host.invitations.empty());
    // Anyone else's invitation opens the dialog with the name and role.
    host.requests.clear();
    Response(SquadMembershipResponse::kInvited, 0, 0, 50, kMe, u"#FF0000@Red", false, u"Medic");
    EXPECT_TRUE(host.requests.empty());
    // The name is handed over unchanged, including characters that look like a colour code or a
    // text key; the handler does not strip them before the dialog.
    EXPECT_EQ(host.invitations, std::vector<std::u16string>{u"#FF0000@Red/Medic"});
}

TEST_F(ClientSquadHandlerTest, ResponsesByTypeAndSide) {
    using R = SquadMembershipResponse;
    struct Case {
        const char* what;
        uint32_t type;
        uint32_t reason;
        uint32_t second;
        bool initiator;
        std::vector<Line> lines;
        std::vector<std::pair<uint32_t, uint32_t>> posts;
    };
    // The first id is 42 and the name Bob in each row. Rejections post 315 with the first id on
    // both sides, while acceptances post 314 and the inviter's cancellation 316 with the second.
    // Reason 2 selects the time-out text and 3 the disconnect text. A cancellation whose second id
    // is 0 names nobody and is silent, as is a kick whose initiator is himself the one kicked.
    const Case cases[] = {
        {"rejected, invitee side",
         R::kRejected,
         0,
         43,
         false,
         {{"@SquadResponseLeaderRejectedInvitation", {"Bob"}}},
         {{315, 42}}},
        {"rejected, inviter side",
         R::kRejected,
         0,
         43,
         true,
         {{"@SquadResponseMemberRejectedInvitation", {}}},
         {{315, 42}}},
        {"rejected after a time-out",
         R::kRejected,
         2,
         43,
         false,
         {{"@SquadResponseLeaderRejectedInvitationTimedOut", {"Bob"}}},
         {{315, 42}}},
        {"cancelled by a disconnect",
         R::kCancelled,
         3,
         43,
         false,
         {{"@SquadResponseMemberCancelledInvitationDisconnected", {"Bob"}}},
         {}},
        {"cancelled, inviter side",
         R::kCancelled,
         0,
         43,
         true,
         {{"@SquadResponseLeaderCancelledInvitation", {"Bob"}}},
         {{316, 43}}},
        {"cancelled naming nobody", R::kCancelled, 0, 0, true, {}, {}},
        {"accepted, invitee side",
         R::kAccepted,
         0,
         43,
         false,
         {{"@SquadResponseLeaderAcceptedInvitation", {"Bob"}}},
         {{314, 43}}},
        {"kicked himself, initiator", R::kKicked, 0, 42, true, {}, {}},
        {"kicked another, initiator",
         R::kKicked,
         0,
         43,
         true,
         {{"@SquadResponseLeaderKicked", {"Bob"}}},
         {}},
        {"platoon cancelled naming nobody", R::kPlatoonCancelled, 0, 0, false, {}, {}},
        {"unknown type", 14, 0, 43, false, {}, {}},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        host.posts.clear();
        Response(c.type, 0, c.reason, 42, c.second, u"Bob", c.initiator);
        EXPECT_EQ(host.lines, c.lines) << c.what;
        EXPECT_EQ(host.posts, c.posts) << c.what;
    }
    // Joining raises the joining experience on the inviter's answer.
    host.experience.clear();
    // The list was emptied because the rows above may have raised events of their own. The
    // invitee's acceptance is covered by the table; this is the same answer with the initiator
    // flag set.
    Response(R::kAccepted, 0, 0, 42, 43, u"Bob", true);
    EXPECT_EQ(host.experience, std::vector<std::string>{"xpe_join_squad"});
}

TEST_F(ClientSquadHandlerTest, MemberEventsKeepTheRecordsAndTellThePlayer) {
    MemberEvent(SquadMemberEvent::kAdded, 7, kMe, 0, u"Me");
    EXPECT_EQ(handler.GetSquadId(), 7u);
    EXPECT_NE(handler.GetFlags() & ClientSquadHandler::kFlagInSquad, 0u);
    EXPECT_EQ(host.lines, (std::vector<Line>{{"@SquadEventYouJoined", {}}}));
    EXPECT_TRUE(host.paneShown);

    host.lines.clear();
    MemberEvent(SquadMemberEvent::kAdded, 7, 42, 1, u"Bob", 9, 5);
    EXPECT_EQ(host.lines, (std::vector<Line>{{"@SquadEventJoined", {"Bob"}}}));
    // The player's own join posted nothing; Bob's posts 312 with his id. Removal posts 313. These
    // are codes that the definition manager's tests feed to it as notices about characters.
    EXPECT_EQ(host.posts, (std::vector<std::pair<uint32_t, uint32_t>>{{312, 42}}));
    const SquadMember* bob = handler.FindSquadMember(42);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->GetZone(), 9);
    EXPECT_EQ(bob->GetOutfitId(), 5u);

    // A second add for Bob changes nothing, not even the name.
    host.lines.clear();
    host.posts.clear();
    // The repeated add differs in slot, zone, outfit and name, and none of them is taken over. The
    // pointer bob also stays good, since the record is neither replaced nor moved.
    MemberEvent(SquadMemberEvent::kAdded, 7, 42, 3, u"Robert", 2, 6);
    EXPECT_EQ(bob->GetName(), u"Bob");
    EXPECT_EQ(bob->GetSlot(), 1);
    EXPECT_EQ(bob->GetZone(), 9);
    EXPECT_TRUE(host.lines.empty());
    EXPECT_TRUE(host.posts.empty());

    // Promotion moves Bob to the leader's slot and the player to Bob's.
    MemberEvent(SquadMemberEvent::kPromoted, 7, 42, 0);
    // The event names slot 0 for Bob, and the two records trade places: Bob goes from 1 to 0 and
    // the player from 0 to 1. Without the exchange two members would share the leader's slot.
    EXPECT_TRUE(handler.IsSquadLeader(42));
    EXPECT_FALSE(handler.IsLocalSquadLeader());
    EXPECT_EQ(handler.FindSquadMember(kMe)->GetSlot(), 1);

    host.lines.clear();
    MemberEvent(SquadMemberEvent::kRemoved, 7, 42, 0);
    // The event came without a name, so "Bob" is read from his record. The line has to be made
    // before the record is removed; the pointer bob must not be used after this.
    EXPECT_EQ(host.lines, (std::vector<Line>{{"@SquadEventLeft", {"Bob"}}}));
    EXPECT_EQ(host.posts.back(), (std::pair<uint32_t, uint32_t>{313, 42}));
    EXPECT_FALSE(handler.IsSquadMember(42));

    // Events naming members the client does not know are dropped.
    host.lines.clear();
    MemberEvent(SquadMemberEvent::kRemoved, 7, 99, 0);
    // Squad 8 does not exist here, so the promotion is dropped although the player himself is
    // known in squad 7. Squad and member must both match.
    MemberEvent(SquadMemberEvent::kPromoted, 8, kMe, 0);
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(handler.GetSquadId(), 7u);

    // The player's own removal ends his squad.
    MemberEvent(SquadMemberEvent::kRemoved, 7, kMe, 0);
    EXPECT_EQ(host.lines, (std::vector<Line>{{"@SquadEventYouLeft", {}}}));
    EXPECT_FALSE(host.paneShown);
    EXPECT_EQ(handler.GetSquadId(), 0u);
    EXPECT_EQ(handler.GetFlags() & ClientSquadHandler::kFlagInSquad, 0u);
    // Bob had left already, so the player was the last member and the squad's record goes with
    // him.
    EXPECT_EQ(SquadCount(), 0u);
}

TEST_F(ClientSquadHandlerTest, AFullSquadOrRegistryRefusesTheNewRecord) {
    for (uint32_t id = 1; id <= 10; ++id) {
        ASSERT_NE(handler.AddMember(5, id), nullptr);
    }
    // Ten members fill a squad. The eleventh is the player, and his refused record must not leave
    // the handler believing that it is in squad 5, which is why the id is checked too.
    EXPECT_EQ(handler.AddMember(5, kMe), nullptr);
    EXPECT_EQ(handler.GetSquadId(), 0u);
    EXPECT_EQ(handler.GetSquadManager().FindSquad(5)->GetMemberCount(), 10);

    // With the registry full, a squad made for the player is not kept.
    for (int32_t id = 100; SquadCount() < SquadManager::kMaxEntries; ++id) {
        // Each pass creates a squad holding character 1 alone, and squad 5 from above already
        // counts as one entry. Should an add be refused early, the ASSERT ends the test, where the
        // loop would otherwise not stop.
        ASSERT_NE(handler.AddMember(static_cast<uint32_t>(id), 1), nullptr);
    }
    EXPECT_EQ(handler.AddMember(9000, kMe), nullptr);
    // The squad for 9000 cannot be registered, so nothing of it may remain: no record to find, no
    // squad id and no flag.
    EXPECT_EQ(handler.GetSquadManager().FindSquad(9000), nullptr);
    EXPECT_EQ(handler.GetSquadId(), 0u);
    EXPECT_EQ(handler.GetFlags() & ClientSquadHandler::kFlagInSquad, 0u);
}

TEST_F(ClientSquadHandlerTest, ResettingKeepsOnlyThePlayersOwnRecord) {
    JoinSquadSeven();
    Squad* squad = handler.GetOwnSquad();
    ASSERT_NE(squad, nullptr);
    handler.Reset(false);
    EXPECT_EQ(handler.GetSquadId(), 0u);
    // The pointer was taken before the reset and is used after it: the squad object survives with
    // the player's record as its single member, while the handler itself no longer counts as being
    // in a squad.
    ASSERT_EQ(squad->GetMemberCount(), 1);
    EXPECT_EQ(squad->GetMember(0)->GetCharacterId(), kMe);
    EXPECT_GE(host.invitationHides, 1);
}

TEST_F(ClientSquadHandlerTest, RemovingTheOwnSquadsLastMemberResetsTheHandler) {
    // The player's record is not among the squad's (joined as another id).
    MemberEvent(SquadMemberEvent::kAdded, 7, kMe, 0, u"Me");
    SquadMember* me = handler.FindSquadMember(kMe);
    ASSERT_NE(me, nullptr);
    // With another local id the removed member is not the player any longer, so the handler cannot
    // take the path for his own leaving. The reset has to come from the squad having run empty.
    host.localId = 5;
    handler.RemoveMember(me);
    EXPECT_EQ(handler.GetSquadId(), 0u);
    EXPECT_EQ(handler.GetFlags() & ClientSquadHandler::kFlagInSquad, 0u);
    EXPECT_EQ(SquadCount(), 0u);
}

TEST_F(ClientSquadHandlerTest, TheSquadListHasHeadingsOnlyInAPlatoonOwnSquadFirst) {
    JoinSquadSeven();
    std::vector<SquadListRow> rows = handler.GetSquadListRows();
    ASSERT_EQ(rows.size(), 3u);
    for (const SquadListRow& row : rows) {
        EXPECT_FALSE(row.isHeading);
        EXPECT_TRUE(row.isMySquad);
    }
    EXPECT_EQ(rows[0].text, u"Me");
    EXPECT_TRUE(rows[0].isSquadLeader);
    EXPECT_EQ(rows[1].databaseId, 42u);
    // Bob's slot is 1 and his row's memberId is 2: the row counts from 1 where the slot counts
    // from 0.
    EXPECT_EQ(rows[1].memberId, 2);

    // Squad 8 (Ann) leads the platoon from position 0; the player's squad is
    // at position 1.
    MemberEvent(SquadMemberEvent::kAdded, 8, 60, 0, u"Ann");
    // The player's squad joins second and holds position 1, yet it is listed first under the
    // secondary heading. Two headings, three members and Ann make the six rows.
    Platoon(0, 3, 8, 0);
    Platoon(0, 3, 7, 1);
    EXPECT_EQ(handler.GetPlatoonId(), 3u);
    EXPECT_TRUE(handler.IsPlatoonLeader(60));
    EXPECT_TRUE(handler.IsPlatoonMember(60));
    rows = handler.GetSquadListRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows[0].isHeading);
    EXPECT_EQ(rows[0].text, u"@PlatoonSecondary");
    EXPECT_EQ(rows[0].color, "#FF00FF");
    EXPECT_EQ(rows[1].text, u"Me");
    EXPECT_TRUE(rows[1].isSquadLeader);
    EXPECT_TRUE(rows[4].isHeading);
    EXPECT_EQ(rows[4].text, u"@PlatoonPrimary");
    EXPECT_EQ(rows[4].color, "#FFFF00");
    EXPECT_EQ(rows[5].text, u"Ann");
    EXPECT_TRUE(rows[5].isPlatoonLeader);
    // Ann holds slot 0 of squad 8, but as leader of the whole platoon her row is marked as that
    // instead of as a squad leader. The player, who leads the other squad, keeps the squad
    // leader's mark.
    EXPECT_FALSE(rows[5].isSquadLeader);
    EXPECT_FALSE(rows[5].isMySquad);
}

TEST_F(ClientSquadHandlerTest, APlatoonGoesWithItsLastSquad) {
    JoinSquadSeven();
    MemberEvent(SquadMemberEvent::kAdded, 8, 60, 0, u"Ann");
    Platoon(0, 3, 7, 0);
    Platoon(0, 3, 8, 1);
    // A position the platoon does not have is dropped.
    Platoon(0, 3, 9, 3);
    const SquadPlatoon* platoon = handler.GetSquadManager().FindPlatoon(3);
    ASSERT_NE(platoon, nullptr);
    // Positions 0 to 2 exist. Squad 9 at position 3 is refused, so the count stays at the two
    // squads added before.
    EXPECT_EQ(platoon->GetSquadCount(), 2);

    // Another squad leaving takes its member records with it.
    Platoon(1, 3, 8, 1);
    // The platoon keeps its record while a squad is left in it. Squad 8 is erased outright because
    // the client knew it only through the platoon.
    EXPECT_EQ(handler.GetSquadManager().FindPlatoon(3), platoon);
    EXPECT_EQ(handler.GetSquadManager().FindSquad(8), nullptr);
    EXPECT_EQ(handler.GetPlatoonId(), 3u);

    Platoon(1, 3, 7, 0);
    EXPECT_EQ(handler.GetSquadManager().FindPlatoon(3), nullptr);
    EXPECT_EQ(handler.GetPlatoonId(), 0u);
    EXPECT_EQ(handler.GetSquadId(), 7u);
    // The player's squad is treated differently from squad 8: leaving the platoon takes away the
    // platoon and its id but keeps the squad with its three members.
    EXPECT_EQ(handler.GetOwnSquad()->GetMemberCount(), 3);
}

TEST_F(ClientSquadHandlerTest, StateAndBindInformationReachTheNamedMembers) {
    JoinSquadSeven();
    SquadState built;
    built.SetSquadId(7);
    SquadMemberState bob;
    bob.mCharacterId = 42;
    bob.mHealth = 50.0f;
    bob.mArmor = 25.0f;
    bob.mPosition[0] = 1024.0f;
    bob.mPosition[1] = 2048.0f;
    bob.mPosition[2] = 512.0f;
    // This value is stored as the member's zone, so 11 replaces the 4 from Bob's join event.
    bob.mMemberValue = 11;
    // The extra value and flag count only with this set; the extra value then becomes the vehicle
    // type, 300 here.
    bob.mHasExtra = 1;
    bob.mExtraValue = 300;
    bob.mExtraFlag = 1;
    ASSERT_TRUE(built.AddMember(bob));
    // A member unknown to the client. The handler must pass over his entry and not create a record
    // for him, as the lookup of 99 below confirms.
    SquadMemberState stranger;
    stranger.mCharacterId = 99;
    ASSERT_TRUE(built.AddMember(stranger));
    SquadState received;
    Reread(built, received);
    handler.HandleSquadState(received);

    const SquadMember* member = handler.FindSquadMember(42);
    // Health, armour and position lose precision on the wire, so they are compared within a
    // tolerance. The zone and vehicle type arrive exactly.
    EXPECT_NEAR(member->GetHealthPercent(), 50.0f, 1.0f);
    EXPECT_NEAR(member->GetArmourPercent(), 25.0f, 1.0f);
    float xyz[3] = {};
    ASSERT_TRUE(member->GetPosition(xyz));
    EXPECT_NEAR(xyz[0], 1024.0f, 1.0f);
    EXPECT_NEAR(xyz[1], 2048.0f, 1.0f);
    EXPECT_EQ(member->GetZone(), 11);
    EXPECT_TRUE(member->IsInVehicle());
    EXPECT_EQ(member->GetVehicleType(), 300u);
    EXPECT_NE(handler.GetFlags() & ClientSquadHandler::kFlagTalkChanged, 0u);
    EXPECT_EQ(handler.FindSquadMember(99), nullptr);

    SquadBindInfoMessage bindBuilt;
    // The entry gives the member, the bind's zone, its building and whether it is known. Character
    // 77 is in no squad here and is ignored; Bob has no entry, so his bind stays unknown.
    bindBuilt.AddEntry(43, 6, 1234, true);
    bindBuilt.AddEntry(77, 1, 1, false);
    SquadBindInfoMessage bind;
    Reread(bindBuilt, bind);
    handler.HandleSquadBindInfo(bind);
    const SquadMember* eve = handler.FindSquadMember(43);
    EXPECT_TRUE(eve->IsBindKnown());
    EXPECT_EQ(eve->GetBindZone(), 6);
    EXPECT_EQ(eve->GetBindBuilding(), 1234u);
    EXPECT_FALSE(handler.FindSquadMember(42)->IsBindKnown());
}

TEST_F(ClientSquadHandlerTest, TheFrameCountsAFlashDown) {
    JoinSquadSeven();
    // The cast relies on the handler creating its members as ClientSquadMember, which holds the
    // flashing that the shared member type does not offer.
    auto* bob = static_cast<ClientSquadMember*>(handler.FindSquadMember(42));
    bob->FlashIcon();
    // One refresh period is one step of the flash. The loop stops a step short, so the flag must
    // still be set after it, and the next call must clear it and restore the colour.
    for (int step = 0; step < ClientSquadMember::kFlashSteps - 1; ++step) {
        handler.Update(ClientSquadHandler::kRefreshSeconds);
    }
    EXPECT_NE(bob->GetClientFlags() & ClientSquadMember::kFlagFlashing, 0u);
    handler.Update(ClientSquadHandler::kRefreshSeconds);
    EXPECT_EQ(bob->GetClientFlags() & ClientSquadMember::kFlagFlashing, 0u);
    EXPECT_EQ(bob->GetColor(), 0xFFFFDC00u);
}

TEST_F(ClientSquadHandlerTest, MainTerminalErrorsPrintAndSomeCloseTheTerminal) {
    JoinSquadSeven();
    struct Case {
        uint32_t squad;
        uint32_t code;
        std::vector<Line> lines;
        int closes;
    };
    // Squad 0 and the player's own 7 are both accepted. Code 6 prints without closing the
    // terminal's views, and 16 does neither but still ends the waiting. The response for squad 9
    // changes nothing, so the pending flag set before it stays.
    const Case cases[] = {
        {0, 5, {{"@MainTerminalUse_Error_NotPlatoon", {}}}, 1},
        {7, 0, {{"@MainTerminalUse_Error_NotSquadLeader", {}}}, 1},
        {0, 6, {{"@MainTerminalUse_Error_BadBldgZoneId", {}}}, 0},
        {0, 16, {}, 0},
        // Another squad's errors are not the player's.
        {9, 5, {}, 0},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        host.terminalCloses = 0;
        handler.SetTerminalPending();
        SquadMainTerminalResponseMessage built(c.squad);
        built.SetError(c.code);
        SquadMainTerminalResponseMessage received;
        Reread(built, received);
        handler.HandleSquadMainTerminalResponse(received);
        EXPECT_EQ(host.lines, c.lines) << c.code;
        EXPECT_EQ(host.terminalCloses, c.closes) << c.code;
        EXPECT_EQ((handler.GetFlags() & ClientSquadHandler::kFlagTerminalPending) != 0,
                  c.squad == 9)
            << c.code;
    }
}

TEST_F(ClientSquadHandlerTest, OrdersSetTheTimerAndNameTheirCommander) {
    JoinSquadSeven();
    SquadOrderMessage built;
    // Order 4 for 6 seconds. The last argument is 1 for an order from the squad and 0 for one from
    // the platoon, which decides whose leader is named; here it is the player.
    built.SetOrder(4, 6, 1);
    SquadOrderMessage received;
    Reread(built, received);
    handler.HandleSquadOrder(received);
    EXPECT_EQ(handler.GetCurrentOrder(), 4u);
    EXPECT_EQ(handler.GetOrderTimerEnd(), 70000u + 6000u);
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(host.orders, std::vector<std::u16string>{u"Me/4/6"});
    // A platoon order without a platoon has no commander.
    host.orders.clear();
    built.SetOrder(6, 3, 0);
    Reread(built, received);
    handler.HandleSquadOrder(received);
    EXPECT_TRUE(host.orders.empty());
    // The timer is set although no commander could be named and nothing was shown, so it must not
    // depend on the commander being found.
    EXPECT_EQ(handler.GetOrderTimerEnd(), 70000u + 3000u);

    // The terminal's own answer: a recall, then its calling off.
    SquadMainTerminalResponseMessage answer;
    answer.SetOrder(3, 9, 0);
    SquadMainTerminalResponseMessage heard;
    Reread(answer, heard);
    handler.HandleSquadMainTerminalResponse(heard);
    EXPECT_EQ(handler.GetCurrentOrder(), 3u);
    EXPECT_EQ(handler.GetOrderTimerEnd(), 70000u + 9000u);
    // Order 20 calls the recall off: the current order becomes 0 and its reason is printed. The
    // recall itself printed nothing, so this is the only line.
    answer.SetOrder(20, 0, 0);
    Reread(answer, heard);
    handler.HandleSquadMainTerminalResponse(heard);
    EXPECT_EQ(handler.GetCurrentOrder(), 0u);
    EXPECT_EQ(host.lines, (std::vector<Line>{{"@SquadOrder_RematrixCanceled_TubesDestroyed", {}}}));
}

TEST_F(ClientSquadHandlerTest, HomeBaseNoticesPrintOnChangeAndPlaceTheWaypoint) {
    JoinSquadSeven();
    SquadFacilityBindInfoMessage built;
    // The info names squad 7, building 500 and zone 3, the one building the host knows. Without a
    // building found there would be no name to print and no place for the waypoint.
    built.SetInfo(false, 7, 500, 3);
    SquadFacilityBindInfoMessage received;
    Reread(built, received);
    handler.HandleSquadFacilityBindInfo(received);
    EXPECT_EQ(host.lines, (std::vector<Line>{{"@MainTerminal_Info_HomeBaseChanged_Personal",
                                              {"@Base_North", "Greyfield"}}}));
    EXPECT_EQ(host.homeWaypoint, 3);
    // The handler's own slot 56 holds it at the building.
    const Waypoint* home = handler.GetWaypoint(ClientSquadHandler::kHomeBaseWaypointSlot);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetZone(), 3);
    EXPECT_EQ(home->GetPosition()[0], 100.0f);
    EXPECT_NE(handler.GetFlags() & ClientSquadHandler::kFlagHomeBaseKnown, 0u);
    EXPECT_EQ(handler.GetOwnSquad()->GetHomeBaseBuilding(), 500u);

    // Reset: the reset text, in the centre too, and no waypoint.
    host.lines.clear();
    // Building and zone 0 mean that there is no home base. The line goes to the centre of the
    // screen as well, the host's waypoint is cleared, and slot 56 is emptied with it.
    built.SetInfo(false, 7, 0, 0);
    Reread(built, received);
    handler.HandleSquadFacilityBindInfo(received);
    EXPECT_EQ(host.lines, (std::vector<Line>{{"@MainTerminal_Info_HomeBaseReset", {}}}));
    EXPECT_EQ(host.centre.back(), "@MainTerminal_Info_HomeBaseReset");
    EXPECT_EQ(host.homeWaypoint, 0);
    EXPECT_EQ(handler.GetWaypoint(ClientSquadHandler::kHomeBaseWaypointSlot), nullptr);
    // The same reset again is no change.
    host.lines.clear();
    Reread(built, received);
    // The handler compares the notice with the home base it has stored, so a repeated one is
    // silent and the player is not told twice.
    handler.HandleSquadFacilityBindInfo(received);
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(ClientSquadHandlerTest, EnteringTheHomeBasesSphereAnnouncesOnceAndOffersTheBindThere) {
    JoinSquadSeven();
    host.zone = 3;
    SquadFacilityBindInfoMessage built;
    built.SetInfo(false, 7, 500, 3);
    SquadFacilityBindInfoMessage received;
    Reread(built, received);
    handler.HandleSquadFacilityBindInfo(received);
    auto* me = static_cast<ClientSquadMember*>(handler.FindSquadMember(kMe));
    ASSERT_NE(me, nullptr);

    // No living soldier: nothing is looked at.
    host.standX = 50.0f;
    // The check runs in each frame and does not wait for the refresh period, so a step of no time
    // is enough to trigger it.
    handler.Update(0.0f);
    EXPECT_TRUE(host.announced.empty());
    host.alive = true;
    // The frame inside: announced once, the bind offered with no bind known.
    handler.Update(0.0f);
    handler.Update(0.0f);
    EXPECT_EQ(host.announced, std::vector<std::string>{"@SquadHomeBaseSOIEntered"});
    // No bind is known, so the zone is empty and the bind reads as not set. The host joins the two
    // with a bar.
    EXPECT_EQ(host.homeBaseDialog, std::vector<std::string>{"|@NotSet"});
    EXPECT_TRUE(host.homeBaseDialogOpen);
    EXPECT_NE(handler.GetFlags() & ClientSquadHandler::kFlagInHomeBase, 0u);
    // Leaving closes the offer; turned down, coming back only announces.
    host.standX = 150.0f;
    handler.Update(0.0f);
    EXPECT_FALSE(host.homeBaseDialogOpen);
    EXPECT_EQ(handler.GetFlags() & ClientSquadHandler::kFlagInHomeBase, 0u);
    // Declining is remembered across leaving and coming back: the entry is still announced, making
    // two, but the dialog is not opened a second time.
    handler.DeclineHomeBaseBind();
    host.standX = 50.0f;
    handler.Update(0.0f);
    EXPECT_EQ(host.announced.size(), 2u);
    EXPECT_EQ(host.homeBaseDialog.size(), 1u);

    // A new home-base notice offers it again, naming the bind elsewhere.
    me->SetBind(600, 3, true);
    host.standX = 150.0f;
    handler.Update(0.0f);
    // This is the same notice as before, with the same building. It prints nothing new but takes
    // back the refusal, so the next entry offers the bind again.
    handler.HandleSquadFacilityBindInfo(received);
    host.standX = 50.0f;
    handler.Update(0.0f);
    EXPECT_EQ(host.homeBaseDialog.back(), "@Zone3Name|@Base_South");

    // A facility being taken, or another empire's, is announced and offers
    // nothing; bound there already, nothing at all and the offer closes.
    struct Case {
        uint32_t state;
        int32_t empire;
        uint32_t bind;
        bool announced;
        bool offered;
    };
    // State 2 and the foreign empire 1 forbid the offer but not the announcement. Empire 0, the
    // player's own, and 3 both allow it. In the last row the bind is already building 500, so
    // entering is passed over in silence.
    const Case cases[] = {
        {0, 0, 600, true, true}, {2, 3, 600, true, false},  {0, 1, 600, true, false},
        {0, 3, 600, true, true}, {0, 3, 500, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << "/" << c.empire << "/" << c.bind);
        // Only the step from outside to inside counts as entering, so each row first moves the
        // soldier out for a frame. The bind and the facility's values are set before he moves back
        // in.
        host.standX = 150.0f;
        handler.Update(0.0f);
        host.announced.clear();
        host.homeBaseDialog.clear();
        host.facilityState = c.state;
        host.facilityEmpire = c.empire;
        me->SetBind(c.bind, 3, true);
        host.standX = 50.0f;
        handler.Update(0.0f);
        EXPECT_EQ(host.announced.size(), c.announced ? 1u : 0u);
        EXPECT_EQ(host.homeBaseDialog.size(), c.offered ? 1u : 0u);
        EXPECT_EQ(host.homeBaseDialogOpen, c.offered);
    }
    // Leaving the squad closes any offer.
    me->SetBind(600, 3, true);
    host.facilityEmpire = 3;
    // The soldier has not left since the last row. With his bind at 500 that frame did not count
    // as an entry, so changing the bind to 600 is enough for this one to open the offer.
    handler.Update(0.0f);
    ASSERT_TRUE(host.homeBaseDialogOpen);
    handler.Reset(true);
    EXPECT_FALSE(host.homeBaseDialogOpen);
}

TEST_F(ClientSquadHandlerTest, TheDesignatorsSpotIsSentAsThePlayersOwnLazeWaypoint) {
    const float spot[3] = {1020.5f, 1030.25f, 101.0f};
    EXPECT_FALSE(handler.RequestSetLazeWaypoint(4, spot)) << "in no squad";
    EXPECT_TRUE(host.waypoints.empty());

    // Bob's slot is 1: as Bob, the player's laze waypoint is 6 + 1.
    JoinSquadSeven();
    host.localId = 42;
    EXPECT_TRUE(handler.RequestSetLazeWaypoint(4, spot));
    ASSERT_EQ(host.waypoints.size(), 1u);
    const RecordingHost::SentWaypoint& sent = host.waypoints[0];
    EXPECT_EQ(sent.action, static_cast<uint32_t>(SquadWaypointRequest::kSet));
    EXPECT_EQ(sent.ownId, 42u);
    // Laze slots begin at 6 and follow the member's slot, so Bob in slot 1 owns 7. The handler
    // works this out from the local id, which was changed to his.
    EXPECT_EQ(sent.slot, 7u);
    EXPECT_EQ(sent.zone, 4u);
    EXPECT_NEAR(sent.position[0], spot[0], 0.01f);
    EXPECT_NEAR(sent.position[1], spot[1], 0.01f);
    EXPECT_NEAR(sent.position[2], spot[2], 0.02f);

    // Outside the map's extent, or in no zone: nothing is sent.
    const float outside[][3] = {
        {-1.0f, 10.0f, 10.0f}, {10.0f, 8192.0f, 10.0f}, {10.0f, 10.0f, 1024.0f}};
    // The upper limits themselves are refused: 8192 for x and y, 1024 for the height. A spot
    // outside is not moved to the edge here, unlike in RequestUpdateWaypoint, which clamps.
    for (const auto& p : outside) {
        EXPECT_FALSE(handler.RequestSetLazeWaypoint(4, p)) << p[0] << " " << p[1] << " " << p[2];
    }
    EXPECT_FALSE(handler.RequestSetLazeWaypoint(-1, spot));
    EXPECT_EQ(host.waypoints.size(), 1u);

    // Once the server set it, the squad's waypoints of a zone hold the
    // spot; another zone's and the player's personal ones are not among them.
    handler.UpdateWaypoint(7, spot, 4, 42, false);
    const float elsewhere[3] = {50.0f, 60.0f, 0.0f};
    handler.SetWaypoint(48, elsewhere, 4);
    // Starts with an entry of its own, so the checks below show that the call empties the vector
    // before filling it and leaves it empty where nothing is found.
    std::vector<Waypoint*> found = {nullptr};
    ASSERT_EQ(handler.GetSquadWaypointsInZone(4, found), 1u);
    EXPECT_EQ(found[0], handler.GetWaypoint(7));
    EXPECT_EQ(handler.GetSquadWaypointsInZone(5, found), 0u);
    EXPECT_TRUE(found.empty());
}

TEST_F(ClientSquadHandlerTest, ASquadWaypointIsSetAtOnceSentInsideTheMapAndOnlyByItsEditor) {
    // Both coordinates lie outside the map: x is raised from -3 to 0 and y lowered from 9000 to
    // 8192, in the message sent as well as in the record kept.
    const float spot[3] = {-3.0f, 9000.0f, 40.0f};
    EXPECT_FALSE(handler.RequestUpdateWaypoint(1, 4, spot)) << "in no squad";
    JoinSquadSeven();
    EXPECT_FALSE(handler.RequestUpdateWaypoint(1, 4, spot)) << "a leader without command rank";
    EXPECT_EQ(handler.GetWaypoint(1), nullptr);
    // Leading the squad is not enough for slot 1; a command rank is needed too. The refused
    // attempt before this left no waypoint behind, so the right is checked before anything is
    // stored.
    host.commandRank = 1;
    ASSERT_TRUE(handler.RequestUpdateWaypoint(1, 4, spot));
    ASSERT_EQ(host.waypoints.size(), 1u);
    EXPECT_EQ(host.waypoints[0].action, static_cast<uint32_t>(SquadWaypointRequest::kSet));
    EXPECT_EQ(host.waypoints[0].ownId, kMe);
    EXPECT_EQ(host.waypoints[0].slot, 1u);
    EXPECT_EQ(host.waypoints[0].zone, 4u);
    EXPECT_NEAR(host.waypoints[0].position[0], 0.0f, 0.01f);
    EXPECT_NEAR(host.waypoints[0].position[1], 8192.0f, 0.01f);
    // Applied before the server answers, at the clamped point.
    const Waypoint* placed = handler.GetWaypoint(1);
    ASSERT_NE(placed, nullptr);
    // Compared exactly, since the local record is set from the clamped point and does not pass
    // through the wire format as the sent one does.
    EXPECT_EQ(placed->GetPosition()[0], 0.0f);
    EXPECT_EQ(placed->GetPosition()[1], 8192.0f);
    EXPECT_EQ(placed->GetOwner(), kMe);

    int32_t free = -1;
    ASSERT_TRUE(handler.FindFreeWaypointSlot(free));
    // The search begins at the lowest slot and 1 is taken, so 0 is free. With a single waypoint
    // set, the oldest is that one.
    EXPECT_EQ(free, 0);
    int32_t oldest = -1;
    ASSERT_TRUE(handler.GetOldestWaypointSlot(oldest));
    EXPECT_EQ(oldest, 1);

    // A member edits only his own laze waypoint; his own slots are never sent.
    host.localId = 42;
    EXPECT_FALSE(handler.RequestDeleteWaypoint(1));
    EXPECT_NE(handler.GetWaypoint(1), nullptr);
    const float mine[3] = {100.0f, 200.0f, 0.0f};
    // Slot 7 is 6 + 1, Bob's own laze waypoint, and 8 belongs to the member after him. Slot 48 is
    // personal: false means that nothing was sent, but the waypoint is placed all the same, as the
    // check below shows.
    EXPECT_TRUE(handler.RequestUpdateWaypoint(7, 4, mine));
    EXPECT_FALSE(handler.RequestUpdateWaypoint(8, 4, mine));
    EXPECT_FALSE(handler.RequestUpdateWaypoint(48, 4, mine));
    EXPECT_NE(handler.GetWaypoint(48), nullptr);
    EXPECT_EQ(host.waypoints.size(), 2u);

    host.localId = kMe;
    ASSERT_TRUE(handler.RequestDeleteWaypoint(1));
    EXPECT_EQ(handler.GetWaypoint(1), nullptr);
    ASSERT_EQ(host.waypoints.size(), 3u);
    EXPECT_EQ(host.waypoints[2].action, static_cast<uint32_t>(SquadWaypointRequest::kDelete));
    EXPECT_EQ(host.waypoints[2].slot, 1u);
}

TEST_F(ClientSquadHandlerTest, TheExperienceCentreShowsOnlyWhileTheSquadHasNoExperienceWaypoint) {
    JoinSquadSeven();
    const float spot[3] = {500.0f, 600.0f, 0.0f};
    // Slots 4 and 5 hold experience waypoints. The leader may set them with command rank 0, unlike
    // slot 1 in the test before.
    ASSERT_TRUE(handler.RequestUpdateWaypoint(4, 4, spot));
    EXPECT_EQ(handler.GetWaypoint(ClientSquadHandler::kExperienceCentreSlot), nullptr);
    ASSERT_TRUE(handler.RequestUpdateWaypoint(5, 4, spot));
    // Deleting one of two keeps the centre away; deleting the last brings it
    // back, in the leader's zone.
    ASSERT_TRUE(handler.RequestDeleteWaypoint(4));
    EXPECT_EQ(handler.GetWaypoint(ClientSquadHandler::kExperienceCentreSlot), nullptr);
    ASSERT_TRUE(handler.RequestDeleteWaypoint(5));
    const Waypoint* centre = handler.GetWaypoint(ClientSquadHandler::kExperienceCentreSlot);
    ASSERT_NE(centre, nullptr);
    // The leader is the player, whose member record has zone 4 from his join event, so the centre
    // appears there.
    EXPECT_EQ(centre->GetZone(), 4);
    // The server's experience waypoint takes it away again.
    SquadWaypointEvent event;
    event.SetEvent(SquadWaypointEvent::kUpdate, 7, kMe, 4);
    event.SetWaypoint(4, 100.0f, 200.0f, 10.0f, 0);
    handler.HandleSquadWaypointEvent(event);
    // A waypoint set by the server removes the centre as the player's own request did, so both
    // ways must update it.
    EXPECT_EQ(handler.GetWaypoint(ClientSquadHandler::kExperienceCentreSlot), nullptr);
}

TEST_F(ClientSquadHandlerTest, SlotsOfTheCurrentZoneAreMarkedInTheWorldOnceUntilTheyChange) {
    struct Row {
        int32_t slot;
        const char* name;
        uint32_t flags;
        uint32_t colour;
    };
    // A squad takes sixteen slots: 0 to 5, then ten laze slots from 6. Slot 22 is 16 + 6, the
    // first laze waypoint of the second squad, numbered 1 in its name; slot 47 is 32 + 15, the
    // tenth, numbered 0. After three squads, 48 begins the player's own slots, and 58 is the last
    // with a name.
    const Row rows[] = {
        {1, "SquadWaypoint2", 0x80 | 0x8 | 0x10000, 0xFFFFFF00},
        {5, "Squad0XpWaypoint2", 0x280080 | 0x8 | 0x10000, 0xFF008CFF},
        {15, "Squad0LazerWaypoint0", 0x28000 | 0x8 | 0x10000, 0xFFFFFF00},
        {16, "PlatoonSquad1Waypoint1", 0x40 | 0x8 | 0x10000, 0xFF9640FF},
        {22, "Squad1LazerWaypoint1", 0x20040 | 0x8 | 0x10000, 0xFF9640FF},
        {36, "Squad2XpWaypoint1", 0x280040 | 0x8 | 0x10000, 0xFF008CFF},
        {47, "Squad2LazerWaypoint0", 0x28000 | 0x8 | 0x10000, 0xFFFF5500},
        {48, "PersonalWaypoint", 0x10000, 0xFFFFFFFF},
        {55, "RabbitWaypoint", 0x1100000 | 0x10000, 0x00000000},
        {57, "SquadXpCenterWaypoint", 0x280000 | 0x10000, 0xFF008CFF},
        {58, "InteriorWaypoint", 0x20 | 0x10000, 0xC0FF00FF},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(ClientSquadHandler::GetWaypointMarkerName(row.slot), row.name) << row.slot;
        EXPECT_EQ(ClientSquadHandler::GetWaypointMarkerFlags(row.slot), row.flags) << row.slot;
        EXPECT_EQ(ClientSquadHandler::GetWaypointMarkerColour(row.slot), row.colour) << row.slot;
    }
    EXPECT_EQ(ClientSquadHandler::GetWaypointMarkerName(59), nullptr);

    JoinSquadSeven();
    host.commandRank = 1;
    const float here[3] = {100.0f, 200.0f, 5.0f};
    const float elsewhere[3] = {300.0f, 400.0f, 5.0f};
    handler.SetWaypoint(48, here, 4);
    handler.SetWaypoint(58, elsewhere, 9);
    ASSERT_TRUE(handler.RequestUpdateWaypoint(1, 4, here));
    handler.Update(0.01f);
    // Three waypoints are set, but slot 58 lies in zone 9 while the host shows zone 4, so two
    // markers are registered.
    ASSERT_EQ(host.markers.size(), 2u);
    EXPECT_EQ(host.markers.at("PersonalWaypoint").flags, 0x10000u);
    EXPECT_EQ(host.markers.at("SquadWaypoint2").colour, 0xFFFFFF00u);
    EXPECT_EQ(host.markerAdds, 2);
    // Unchanged slots are not registered again; a changed one is, and a
    // forced pass registers every shown one.
    handler.Update(0.01f);
    EXPECT_EQ(host.markerAdds, 2);
    handler.SetWaypoint(48, elsewhere, 4);
    handler.Update(0.01f);
    EXPECT_EQ(host.markerAdds, 3);
    EXPECT_EQ(host.markers.at("PersonalWaypoint").x, 300.0f);
    handler.RefreshWaypointMarkers();
    // The forced pass adds both shown markers again without a change, from 3 to 5. It stays with
    // the current zone and leaves slot 58 out.
    EXPECT_EQ(host.markerAdds, 5);
    // Another zone: those go, the interior waypoint of zone 9 comes.
    host.zone = 9;
    handler.Update(0.01f);
    // The new zone is noticed in the frame without a call to refresh. Markers of zone 4 must be
    // removed by name, or they would stay in the world beside the new one.
    ASSERT_EQ(host.markers.size(), 1u);
    EXPECT_EQ(host.markers.count("InteriorWaypoint"), 1u);
    handler.ClearWaypoint(58);
    handler.Update(0.01f);
    EXPECT_TRUE(host.markers.empty());
}

TEST_F(ClientSquadHandlerTest, ASquadMovedInItsPlatoonTakesItsWaypointSlotRecordsAlong) {
    JoinSquadSeven();
    host.commandRank = 1;
    const float here[3] = {100.0f, 200.0f, 5.0f};
    ASSERT_TRUE(handler.RequestUpdateWaypoint(1, 4, here));
    Platoon(0, 3, 7, 0);
    Platoon(2, 3, 7, 2);
    // Each platoon position shifts a squad's slots by sixteen, so at position 2 its waypoint 1 is
    // 2 * 16 + 1 = 33. The waypoint and the note of the player's pending change have to move
    // together.
    ASSERT_EQ(handler.LocalSlot(7, 1), 33);
    const Waypoint* moved = handler.GetWaypoint(33);
    ASSERT_NE(moved, nullptr);
    // The player's change is still pending at its new slot: the server's echo
    // of it, once he may no longer edit the waypoint, is dropped.
    host.commandRank = 0;
    SquadWaypointEvent echo;
    // Messages use the squad's own number, 1, and the handler turns it into slot 33 before looking
    // for the pending change. Had the note stayed at the old slot, this echo would overwrite the
    // player's point with 777.
    echo.SetEvent(SquadWaypointEvent::kUpdate, 7, kMe, 1);
    echo.SetWaypoint(4, 777.0f, 888.0f, 10.0f, 0);
    handler.HandleSquadWaypointEvent(echo);
    EXPECT_EQ(moved->GetPosition()[0], 100.0f);
    // Another's change at that slot still comes through.
    echo.SetEvent(SquadWaypointEvent::kUpdate, 7, 42, 1);
    handler.HandleSquadWaypointEvent(echo);
    EXPECT_NEAR(moved->GetPosition()[0], 777.0f, 0.01f);
}

}  // namespace squadhandlertest
