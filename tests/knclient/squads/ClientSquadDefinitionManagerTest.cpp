/*
 * Feeds one squad definition manager with server messages and player edits, then checks three
 * outlets: the actions recorded by the fake host, the notices heard by the recorder, and what the
 * getters hold afterwards. The fixture's helpers build a message, or pack a record into bits and
 * read it back, and call the manager's handler directly. The recorders pile up from the start of a
 * test, so notices are cleared before a step unless the comparison covers everything heard so far.
 * Vectors are compared whole, so the order of posts and sends counts as well as their content.
 * Time comes from a clock the tests set by hand.
 */
#include "knclient/squads/ClientSquadDefinitionManager.h"

#include <gtest/gtest.h>

#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/squads/SquadDefinitionTestSupport.h"

namespace squaddeftest {

// Google Test builds a new fixture object for each TEST_F, so the clock, the host's records and
// the manager's state do not carry over between tests. Members are built in the order declared and
// destroyed in reverse; the manager is constructed from objects and host and therefore has to stay
// declared after both.
class ClientSquadDefinitionManagerTest : public ::testing::Test {
public:
    // The two arguments are the same moment in two units: the tests go from (50000, 1000) to
    // (59000, 1009) for nine seconds, thousandths first and whole seconds second. Move both
    // together. The body runs after the members are built, so the manager is constructed before
    // this time is set.
    ClientSquadDefinitionManagerTest() { clock.Set(50000, 1000); }

    // Applies a detail update for the id made from the source definition
    // against the baseline.
    void Detail(uint16_t id, const SquadDetailDefinition& source, uint64_t baseline = 0) {
        BitStream stream(64);
        // The id in the message and the mId inside the packed record are set separately. Callers
        // keep them equal, as in Detail(12, Published(12, 777)).
        AutoReplication::PackRecord(stream, source, SquadDetailDefinition::GetFieldTable(),
                                    baseline);
        // The update is read from the packed bytes and not from source, so a field that packing
        // leaves out for the given baseline does not reach the manager.
        BitStream in(stream.GetData(), stream.GetBytesWritten());
        SquadDetailDefinitionUpdateMessage message;
        message.SetDefinitionId(id);
        manager.HandleDetailUpdate(message, in);
    }
    // Covers the actions that need no more than an id and one 32-bit value. Actions that carry an
    // index, a text or the small value3 are built by hand in their tests, as the favorites test
    // does.
    void Action(uint32_t action, uint16_t id, uint32_t value32 = 0) {
        SquadDefinitionActionMessage message(action);
        message.SetDefinitionId(id);
        message.SetValue32(value32);
        manager.HandleAction(message);
    }
    // The helper takes the character before the position, while SetRequest takes the position
    // before the character. Both are uint32_t, so swapping them compiles and would apply for a
    // position with the character's number.
    void Apply(uint32_t character, uint32_t position, const std::u16string& name) {
        SquadInvitationRequestMessage message;
        message.SetRequest(0, position, character, name);
        manager.HandleInvitationRequest(message);
    }
    static SquadDetailDefinition Published(uint16_t id, uint32_t leader) {
        SquadDetailDefinition definition;
        definition.Reset();
        AutoReplication::SetField(definition, definition.mId, id);
        AutoReplication::SetField(definition, definition.mLeaderCharacterId, leader);
        // Ten positions match the number the manager's own definition starts with, so tests can
        // address positions 0 to 9 of a published squad and have a counterpart for each in the
        // player's own.
        for (int i = 0; i < 10; ++i) {
            definition.AppendMember(SquadMemberDetailDefinition());
        }
        return definition;
    }

    StillClock clock;
    EmptyObjectManager objects;
    FakeHost host;
    // Codes outside this list are not recorded: the test of leaving characters sends 312 through
    // the same object manager, and it is absent from what was heard. A test that expects a new
    // code has to add it here first. Each record is a pair of the code and the id it names, 0
    // where it names none.
    NoticeRecorder notices{
        objects,
        {8, 295, 296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306, 308, 309, 310, 311, 317}};
    ClientSquadDefinitionManager manager{objects, host};
};

TEST_F(ClientSquadDefinitionManagerTest, StartsWithTenEmptyPositionsAndNoOptions) {
    const SquadDetailDefinition& own = manager.GetOwnDefinition();
    EXPECT_EQ(own.GetMembers().GetCount(), 10u);
    EXPECT_EQ(own.GetOptions(), 0u);
    EXPECT_EQ(manager.GetDisplayedSquadId(), 0u);
    EXPECT_FALSE(manager.HasPendingRequest());
    // Flag 9 is accepted elsewhere in these tests and 10 is the first number refused, by an
    // exception and not by a false answer.
    EXPECT_THROW(manager.TestFlag(10), std::out_of_range);
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(ClientSquadDefinitionManagerTest, UnwantedDetailsAreStoredAnnouncedAndStopped) {
    const SquadDetailDefinition source = Published(12, 777);
    Detail(12, source);
    ASSERT_NE(manager.FindDefinition(12), nullptr);
    EXPECT_EQ(manager.FindDefinition(12)->GetLeaderCharacterId(), 777u);
    EXPECT_EQ(manager.FindDefinition(12)->GetMembers().GetCount(), 10u);
    // Details nobody asked for are still kept and announced. The manager then sends action 1 with
    // the same id, asking the server to stop, so an unwanted update costs one message in return.
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{295, 12}}));
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].action, 1u);
    EXPECT_EQ(host.sent[0].id, 12u);

    // Asked for within the last minute: no stop; a minute later: stopped.
    manager.RequestDetails(13);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[1].action, 0u);
    EXPECT_EQ(host.sent[1].id, 13u);
    Detail(13, Published(13, 1));
    EXPECT_EQ(host.sent.size(), 2u);
    // By the clock's second argument exactly 60 have passed since the request and by its first
    // 70000, so this shows that the request has lapsed by now, not the exact moment at which it
    // does.
    clock.Set(120000, 1060);
    Detail(13, Published(13, 1));
    ASSERT_EQ(host.sent.size(), 3u);
    EXPECT_EQ(host.sent[2].action, 1u);

    // The current squad's details are always wanted.
    Action(16, 14);
    Detail(14, Published(14, 2));
    EXPECT_EQ(host.sent.size(), 3u);
}

TEST_F(ClientSquadDefinitionManagerTest, RemovalKeepsTheCurrentSquadsDefinition) {
    Action(16, 20);
    manager.KeepDetails(20);
    manager.KeepDetails(21);
    // KeepDetails was called for both ids and 20 is the current squad as well. The updates differ
    // only in that, which leaves the current squad as the one reason for the different outcomes of
    // the two removals below.
    Detail(20, Published(20, 5));
    Detail(21, Published(21, 6));
    notices.heard.clear();
    // Action 2 removes a stored definition. For the current squad it is ignored without a notice,
    // since the displayed squad still needs its details; for 21 the entry goes and 295 names it.
    Action(2, 20);
    EXPECT_NE(manager.FindDefinition(20), nullptr);
    EXPECT_TRUE(notices.heard.empty());
    Action(2, 21);
    EXPECT_EQ(manager.FindDefinition(21), nullptr);
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{295, 21}}));
}

TEST_F(ClientSquadDefinitionManagerTest, AutoApprovalInvitesAtOnceAndLeavesNoPrompt) {
    Apply(900, 2, u"Ana");
    EXPECT_EQ(host.hud.promptCharacter, 900u);
    EXPECT_EQ(host.hud.promptName, u"Ana");
    // Denying sends action 14 with the applicant's id and takes the prompt away. Without this the
    // prompt for 900 would still be up when the next part checks that automatic approval shows
    // none.
    manager.DenyApplication(900);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].action, 14u);
    EXPECT_EQ(host.sent[0].character, 900u);
    EXPECT_FALSE(host.hud.IsSquadRequestPromptShown());

    manager.EditApprovalOptions(true, false);
    EXPECT_EQ(host.SentCodes(), (std::vector<uint32_t>{14, 28}));
    EXPECT_EQ(host.sent[1].flag, 1u);
    manager.EditPositionRole(3, u"sniper");
    notices.heard.clear();
    // With the first option on and the second off, the applicant is invited through the host at
    // once. The application is already gone when the call returns, and a single 304 tells
    // observers, so they do not see it come and go.
    Apply(901, 3, u"Bo");
    EXPECT_EQ(host.invited, (std::vector<uint32_t>{901}));
    EXPECT_TRUE(manager.GetApplications().empty());
    EXPECT_FALSE(host.hud.IsSquadRequestPromptShown());
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{304, 0}}));

    // Outfit-only approval leaves the decision to the player.
    manager.EditApprovalOptions(true, true);
    Apply(902, 3, u"Cy");
    EXPECT_EQ(host.hud.promptCharacter, 902u);
    EXPECT_EQ(host.hud.promptRole, u"sniper");
    // No HUD or a position out of range: the request is dropped.
    Apply(903, 10, u"Di");
    host.hudPresent = false;
    Apply(904, 1, u"Ed");
    // Only Cy's application is left. Positions run from 0 to 9, so Di's 10 is the first one out of
    // range, and Ed's valid position does not help him because without a HUD there is nowhere to
    // ask the player.
    EXPECT_EQ(manager.GetApplications().size(), 1u);
}

TEST_F(ClientSquadDefinitionManagerTest, RoleNoticesArePrintedAtMostOnceInTenSeconds) {
    Action(42, 0);
    EXPECT_EQ(host.hud.lines, (std::vector<std::string>{"@SquadDefinitionRoleChanged"}));
    clock.Set(59000, 1009);
    Action(42, 0);
    // Actions 42 and 43 keep separate times. At nine seconds the repeated 42 is held back, while
    // 43, not yet printed, goes out although another role notice was printed less than ten seconds
    // ago.
    Action(43, 0);
    EXPECT_EQ(host.hud.lines, (std::vector<std::string>{"@SquadDefinitionRoleChanged",
                                                        "@SquadDefinitionRoleDetailsChanged"}));
    // A notice that was held back does not restart the wait. This is 10001 thousandths after the
    // line printed at 50000 but only 1001 after the attempt at 59000; if that attempt counted, the
    // third line would not appear.
    clock.Set(60001, 1010);
    Action(42, 0);
    EXPECT_EQ(host.hud.lines.size(), 3u);
}

TEST_F(ClientSquadDefinitionManagerTest, SearchAnswersCountOnlyForTheAskedPosition) {
    manager.FindCandidates(4);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].action, 40u);
    EXPECT_EQ(host.sent[0].position, 4u);
    // Flag 8 stands while an answer is awaited and flag 9 once candidates have arrived. An answer
    // for another position must leave 8 set, or the real answer for position 4 would find nobody
    // waiting for it.
    EXPECT_TRUE(manager.TestFlag(8));
    notices.heard.clear();
    AvatarSearchResponse other;
    other.SetResults(5, {1, 2});
    manager.HandleAvatarSearchResponse(other);
    EXPECT_TRUE(notices.heard.empty());
    EXPECT_EQ(manager.GetCandidateCount(), 0u);
    EXPECT_TRUE(manager.TestFlag(8));

    AvatarSearchResponse answer;
    answer.SetResults(4, {31, 32, 33});
    manager.HandleAvatarSearchResponse(answer);
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{308, 0}}));
    EXPECT_EQ(manager.GetCandidateCount(), 3u);
    EXPECT_EQ(manager.GetCandidate(2), 33u);
    // Three candidates fill indexes 0 to 2. An index past the end gives 0 instead of throwing,
    // unlike TestFlag.
    EXPECT_EQ(manager.GetCandidate(3), 0u);
    EXPECT_FALSE(manager.TestFlag(8));
    EXPECT_TRUE(manager.TestFlag(9));

    // A candidate who is invited and then cancelled leaves both lists.
    manager.InviteCharacter(32, 4);
    std::vector<uint32_t> invited;
    manager.GetInvitationsForPosition(4, invited);
    EXPECT_EQ(invited, (std::vector<uint32_t>{32}));
    manager.CancelInvitation(32);
    EXPECT_EQ(host.cancelled, (std::vector<uint32_t>{32}));
    EXPECT_EQ(manager.GetCandidateCount(), 2u);
    // Emptied by hand so that the last check speaks of the second call alone, whether the getter
    // appends to the vector or replaces it.
    invited.clear();
    manager.GetInvitationsForPosition(4, invited);
    EXPECT_TRUE(invited.empty());
}

TEST_F(ClientSquadDefinitionManagerTest, UnpublishingEmptiesApplicationsAndHidesThePrompt) {
    Action(16, 30);
    EXPECT_TRUE(manager.TestFlag(3));
    Apply(500, 1, u"Fay");
    Apply(501, 2, u"Gus");
    ASSERT_TRUE(host.hud.IsSquadRequestPromptShown());
    notices.heard.clear();
    // Action 16 with id 0 means that there is no current squad any more. Two applicants were
    // waiting, yet 304 is posted once for the emptied list, and it comes before 297.
    Action(16, 0);
    EXPECT_TRUE(manager.GetApplications().empty());
    EXPECT_FALSE(host.hud.IsSquadRequestPromptShown());
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{304, 0}, {297, 0}}));
}

TEST_F(ClientSquadDefinitionManagerTest, WithdrawnApplicationIsAnnouncedByName) {
    Action(15, 0, 77);  // nothing while no application exists
    EXPECT_TRUE(notices.heard.empty());
    Apply(77, 1, u"Hal");
    Apply(78, 2, u"Ivy");
    notices.heard.clear();
    // The applicant's id travels in value32, while the definition id stays 0. The name printed
    // comes from the stored application, because the message carries only the number; the line has
    // to be made before the entry is dropped.
    Action(15, 0, 77);
    EXPECT_EQ(host.hud.lines, (std::vector<std::string>{"@InvitationRequestCancelled"}));
    EXPECT_EQ(host.hud.arguments, (std::vector<std::u16string>{u"Hal"}));
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{304, 0}}));
    // The prompt goes although Ivy's application is still waiting. This differs from a character
    // leaving with notice 312, where the next application is shown.
    EXPECT_FALSE(host.hud.IsSquadRequestPromptShown());
    ASSERT_EQ(manager.GetApplications().size(), 1u);
    EXPECT_EQ(manager.GetApplications()[0].characterId, 78u);
}

TEST_F(ClientSquadDefinitionManagerTest, OwnDefinitionFollowsTheServerAndTheCurrentSquad) {
    manager.LoadFavorite(2);
    EXPECT_TRUE(manager.TestFlag(2));
    SquadDetailDefinition own = Published(0, 0);
    own.SetLocation(9);
    own.GetMembers().At(1).SetClosed(true);
    // Id 0 addresses the player's own definition. Its arrival ends the wait begun by LoadFavorite,
    // clearing flag 2 and setting flag 3, and it is announced by 296 and 305 instead of the 295
    // used for other squads.
    Detail(0, own);
    EXPECT_EQ(manager.GetOwnDefinition().GetLocation(), 9u);
    EXPECT_TRUE(manager.TestFlag(3));
    EXPECT_FALSE(manager.TestFlag(2));
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{296, 0}, {305, 0}}));

    // The published copy assigns a character to the closed position.
    Action(16, 40);
    SquadDetailDefinition published = Published(40, 1);
    published.GetMembers().At(1).SetAssignedCharacterId(555);
    published.GetMembers().At(1).SetAssignedCharacterName(u"Jo");
    Detail(40, published);
    const SquadMemberDetailDefinition& position = manager.GetOwnDefinition().GetMembers().At(1);
    EXPECT_EQ(position.GetAssignedCharacterId(), 555u);
    EXPECT_EQ(position.GetAssignedCharacterName(), u"Jo");
    // The own definition had position 1 closed. A character assigned there in the current squad's
    // published copy is taken over with his name, and the position opens, because a closed
    // position cannot hold anyone.
    EXPECT_FALSE(position.IsClosed());

    // A current squad without details clears the assignments.
    Action(16, 41);
    // Squad 41 has become current but no details for it were received, so there is nothing to copy
    // from. The old assignment must not linger, since it belonged to squad 40.
    EXPECT_EQ(manager.GetOwnDefinition().GetMembers().At(1).GetAssignedCharacterId(), 0u);
    EXPECT_TRUE(manager.GetOwnDefinition().GetMembers().At(1).GetAssignedCharacterName().empty());
}

TEST_F(ClientSquadDefinitionManagerTest, PendingRequestsEndByDenialOrJoining) {
    manager.RequestPosition(60, 3);  // no details: nothing
    EXPECT_TRUE(host.sent.empty());
    EXPECT_FALSE(manager.HasPendingRequest());
    manager.KeepDetails(60);
    // Details must be known before a position can be requested; their leader, 4242, is what
    // IsPendingLeader compares with. KeepDetails came first so that this update is not answered by
    // a stop, which would make the count of sent actions 2 below.
    Detail(60, Published(60, 4242));
    manager.RequestPosition(60, 3);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].action, 10u);
    EXPECT_EQ(host.sent[0].id, 60u);
    EXPECT_EQ(host.sent[0].position, 3u);
    EXPECT_TRUE(manager.IsPendingRequest(60, 3));
    EXPECT_TRUE(manager.IsPendingLeader(4242));
    EXPECT_FALSE(manager.IsPendingLeader(0));

    notices.heard.clear();
    // The denial carries no squad id. The 60 in notice 301 is taken from the pending request, so
    // it has to be read before the request is cleared.
    Action(14, 0);
    EXPECT_FALSE(manager.HasPendingRequest());
    EXPECT_EQ(host.hud.lines, (std::vector<std::string>{"@InvitationRequestDenied"}));
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{301, 60}}));

    manager.CancelRequest();  // nothing pending: nothing sent
    EXPECT_EQ(host.sent.size(), 1u);
    manager.RequestPosition(60, 5);
    notices.heard.clear();
    // Joining the squad that was asked for ends the request without the denial's printed line or
    // its 301; 295 and 300 are posted instead, both naming squad 60.
    Action(18, 60);
    EXPECT_FALSE(manager.HasPendingRequest());
    EXPECT_EQ(manager.GetDisplayedSquadId(), 60u);
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{295, 60}, {300, 60}}));
}

TEST_F(ClientSquadDefinitionManagerTest, EditsSendOnlyWhatChanges) {
    manager.EditPurpose(u"");
    manager.EditLocation(0, true);
    manager.EditPositionClosed(10, true);
    manager.EditPositionRole(10, u"x");
    // The first two edits repeat the values already there, an empty purpose and location 0, and
    // the last two name position 10, one past the end. None of them is sent, yet flag 3 is set
    // afterwards.
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(manager.TestFlag(3));

    const uint64_t before = AutoReplication::CurrentStamp();
    manager.EditPurpose(u"Take the tower");
    EXPECT_GT(manager.GetOwnDefinition().mPurpose.mStamp, before);
    manager.EditLocation(7, false);
    manager.EditPositionClosed(2, true);
    manager.EditPositionClosed(2, true);
    manager.EditPositionClosed(2, false);
    manager.EditPositionOrders(2, u"hold");
    CertificationSet required;
    required.set(40);
    manager.EditPositionCertifications(2, required);
    manager.EditPositionCertifications(2, required);
    manager.EditFollowSquadLeader(true);
    manager.EditFollowSquadLeader(true);
    // Ten edits give seven actions. The second closing of position 2, the second identical
    // certification set and the second follow option change nothing and are dropped; closing and
    // reopening are separate actions, 21 and 22.
    EXPECT_EQ(host.SentCodes(), (std::vector<uint32_t>{19, 20, 21, 22, 24, 25, 31}));
    EXPECT_EQ(host.sent[0].text, u"Take the tower");
    EXPECT_EQ(host.sent[1].location, 7u);
    EXPECT_EQ(host.sent[4].text, u"hold");
    EXPECT_EQ(host.sent[5].certifications, 1ull << 40);
    EXPECT_EQ(manager.GetOwnDefinition().GetMembers().At(2).GetOrders(), u"hold");

    manager.ResetAll();
    EXPECT_EQ(host.sent.back().action, 26u);
    EXPECT_FALSE(manager.TestFlag(3));
    // ResetAll empties the contents but leaves the ten positions in place. ClearState, in the last
    // test, leaves none.
    EXPECT_EQ(manager.GetOwnDefinition().GetMembers().GetCount(), 10u);
    EXPECT_TRUE(manager.GetOwnDefinition().GetPurpose().empty());
}

TEST_F(ClientSquadDefinitionManagerTest, EmptySearchCancelsInsteadOfSearching) {
    manager.Search(u"", 0, 1, CertificationSet());
    // With no role, location 0 and no certification there is nothing to look for, so the manager
    // sends the cancelling action 35 instead of 34. The third argument, 1 here and 2 below, does
    // not change that.
    ASSERT_EQ(host.SentCodes(), (std::vector<uint32_t>{35}));
    EXPECT_FALSE(manager.TestFlag(4));
    manager.Search(u"", 0, 2, CertificationSet());
    EXPECT_EQ(host.sent.back().action, 35u);

    CertificationSet wanted;
    wanted.set(30);
    manager.Search(u"medic", 4, 3, wanted);
    ASSERT_EQ(host.sent.back().action, 34u);
    EXPECT_EQ(host.sent.back().text, u"medic");
    EXPECT_EQ(host.sent.back().location, 4u);
    EXPECT_EQ(host.sent.back().mode, 3u);
    EXPECT_EQ(host.sent.back().certifications, 1ull << 30);
    EXPECT_TRUE(manager.TestFlag(4));
    EXPECT_TRUE(manager.TestFlag(5));
    EXPECT_EQ(manager.GetSearchCriteria().role, u"medic");
    // Flags 4 and 5 are both raised by a search, but the server's action 39 ends only 5. Flag 4
    // stays until the search is cancelled.
    Action(39, 0);
    EXPECT_TRUE(manager.TestFlag(4));
    EXPECT_FALSE(manager.TestFlag(5));
    manager.CancelSearch();
    EXPECT_FALSE(manager.TestFlag(4));
}

TEST_F(ClientSquadDefinitionManagerTest, FavoritesAndRequestStatesFollowTheServer) {
    SquadDefinitionActionMessage favorite(7);
    favorite.SetIndex(3);
    favorite.SetText1(u"Night raid");
    manager.HandleAction(favorite);
    std::u16string name;
    EXPECT_TRUE(manager.GetFavoriteName(3, name));
    EXPECT_EQ(name, u"Night raid");
    EXPECT_FALSE(manager.GetFavoriteName(4, name));

    SquadDefinitionActionMessage state(33);
    state.SetDefinitionId(70);
    state.SetValue3(3);
    manager.HandleAction(state);
    EXPECT_EQ(manager.GetRequestState(70), 3u);
    EXPECT_TRUE(manager.HasRequestInState3());
    Action(32, 70);
    EXPECT_FALSE(manager.HasRequestInState3());
    // Action 6 is sent here without an index, and the name stored at index 3 is gone afterwards.
    Action(6, 0);
    EXPECT_FALSE(manager.GetFavoriteName(3, name));
    EXPECT_EQ(notices.Count(302), 2);
    EXPECT_EQ(notices.Count(303), 2);
}

TEST_F(ClientSquadDefinitionManagerTest, KnowledgeOfCharactersAndOfThePlayer) {
    CharacterKnowledgeMessage knows;
    // The certifications are a 64-bit mask in which bit n stands for certification n: (1ull << 45)
    // | 1 sets 45 and 0, and 45 is the one tested after the round through the message.
    knows.SetKnowledge(88, u"Lee", (1ull << 45) | 1, 20, 3, 0x1234);
    manager.HandleCharacterKnowledge(knows);
    CharacterKnowledge knowledge;
    ASSERT_TRUE(manager.GetCharacterKnowledge(88, knowledge));
    EXPECT_EQ(knowledge.mName, u"Lee");
    EXPECT_EQ(knowledge.mBattleRank, 20u);
    EXPECT_EQ(knowledge.mCommandRank, 3u);
    EXPECT_EQ(knowledge.mValue, 0x1234u);
    EXPECT_TRUE(knowledge.mCertifications.test(45));
    CharacterKnowledgeMessage forget;
    forget.SetRemove(88);
    manager.HandleCharacterKnowledge(forget);
    EXPECT_FALSE(manager.GetCharacterKnowledge(88, knowledge));
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{317, 88}, {317, 88}}));

    // The player's avatar is bound by notice 0 and re-read on its rank notices.
    FakeAvatar avatar(5);
    host.avatar.mName = u"Me";
    host.avatar.mBattleRank = 12;
    host.avatarCharacterId = 4000;
    GameObjectMessage bound(0, &avatar);
    objects.NotifyCodeObservers(&bound);
    EXPECT_EQ(manager.GetPlayerObject(), &avatar);
    EXPECT_EQ(manager.GetOwnCharacterId(), 4000u);
    ASSERT_TRUE(manager.GetCharacterKnowledge(4000, knowledge));
    EXPECT_EQ(knowledge.mBattleRank, 12u);
    host.avatar.mBattleRank = 13;
    GameObjectMessage ranked(93, &avatar);
    objects.NotifyObjectObservers(&ranked);
    ASSERT_TRUE(manager.GetCharacterKnowledge(4000, knowledge));
    EXPECT_EQ(knowledge.mBattleRank, 13u);
    GameObjectMessage deleting(58, &avatar);
    objects.NotifyObjectObservers(&deleting);
    EXPECT_EQ(manager.GetPlayerObject(), nullptr);
    host.avatar.mBattleRank = 14;
    objects.NotifyObjectObservers(&ranked);
    ASSERT_TRUE(manager.GetCharacterKnowledge(4000, knowledge));
    // Notice 58 unbound the avatar, so the later rank notice is ignored and the knowledge keeps 13
    // instead of 14. The avatar is a local of this test and is destroyed before the fixture's
    // manager, which therefore must have let go of it.
    EXPECT_EQ(knowledge.mBattleRank, 13u);
}

TEST_F(ClientSquadDefinitionManagerTest, CharactersLeavingDropTheirApplicationsAndInvitations) {
    Apply(61, 1, u"Max");
    Apply(62, 2, u"Ned");
    manager.InviteCharacter(61, 3);
    notices.heard.clear();
    CharacterMessage left(312, 61);
    objects.NotifyCodeObservers(&left);
    // Character 61 had both an application and an invitation. The application's 304 comes first,
    // then 310 and 311 for the invitation.
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{304, 0}, {310, 0}, {311, 0}}));
    EXPECT_EQ(host.hud.promptCharacter, 62u);  // the next application shows
    // A notice of the same code without a character id is ignored.
    GameObjectMessage bare(313, nullptr);
    objects.NotifyCodeObservers(&bare);
    EXPECT_EQ(notices.heard.size(), 3u);

    manager.InviteCharacter(62, 4);
    notices.heard.clear();
    CharacterMessage answered(314, 62);
    objects.NotifyCodeObservers(&answered);
    // Notice 314 drops the invitation alone: one 310, and the application of 62 stays. Notice 312
    // above removed both.
    EXPECT_EQ(notices.heard, (std::vector<Notice>{{310, 0}}));
    EXPECT_EQ(manager.GetApplications().size(), 1u);
}

TEST_F(ClientSquadDefinitionManagerTest, SummaryListAndCorruptStreams) {
    ClientSquadDefinitionManager::SummaryList source;
    ClientSquadSummaryDefinition entry;
    entry.mId.mValue = 9;
    entry.mLeaderName.mValue = u"Oz";
    source.Append(entry);
    BitStream stream(64);
    source.Pack(stream, 0);
    BitStream in(stream.GetData(), stream.GetBytesWritten());
    ReplicationStreamMessage message;
    manager.HandleReplicationStream(message, in);
    ASSERT_EQ(manager.GetSummaries().GetCount(), 1u);
    EXPECT_EQ(manager.GetSummaries().At(0).GetLeaderName(), u"Oz");

    BitStream bad(4);
    bad.WriteUInt32(1, 1);
    bad.WriteUInt32(10, 8);  // ten fields of a nine-row table
    BitStream badIn(bad.GetData(), bad.GetBytesWritten());
    SquadDetailDefinitionUpdateMessage update;
    update.SetDefinitionId(3);
    // The field count is checked against the table before the fields are read. Ten exceeds the
    // nine rows, so the handler throws and leaves it to its caller to deal with the broken stream.
    EXPECT_THROW(manager.HandleDetailUpdate(update, badIn), AutoReplication::EStreamCorrupt);

    manager.ClearState();
    EXPECT_EQ(manager.GetSummaries().GetCount(), 0u);
    EXPECT_EQ(manager.FindDefinition(3), nullptr);
    EXPECT_EQ(manager.GetOwnDefinition().GetMembers().GetCount(), 0u);
}

}  // namespace squaddeftest
