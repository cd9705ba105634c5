// The player pane's own player search: the criteria and the start go to
// the loopback test peer's world server, and the server's answer (character
// ids under a search id), handed to the hub as the session routes it,
// reaches the pane's find list by what the server told of the characters,
// while the squad finder's answers stay the finder's.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "support/WorldLink.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"

namespace hudtest {
namespace {

using P = HUDPlayerPane;
using testpeer::TestPeer;

class HUDPlayerPaneSearchTest : public HUDFixture {
protected:
    static constexpr uint16_t kPlayerGuid = 7;

    HUDPlayerPaneSearchTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        avatar = MakePlayer(kPlayerGuid);
        // The HUD's own host, as the program has it.
        game->SetHud(hud->GetGameHud());
    }
    ~HUDPlayerPaneSearchTest() override {
        game->SetHud(&this->GameParts::hud);
        game->SetHost(&host);
    }
    void Connect() {
        ASSERT_TRUE(link.Connect(*game));
        SessionReceivers receivers;
        receivers.game = &game->Receiver();
        receivers.social.game = &game->Receiver();
        receivers.hud = &hud->GetSessionReceiver();
        link.comm.SetReceivers(receivers);
    }
    P* Pane() const { return hud->GetWindowAs<P>(HUDRole::kPlayerPane); }
    // The server's word on a character and its answers reach the hub as the
    // session's social router hands them on.
    void Knowledge(uint32_t character, const std::u16string& name, uint64_t certifications) {
        CharacterKnowledgeMessage message;
        message.SetKnowledge(character, name, certifications, 1, 0, 0);
        game->Receiver().OnCharacterKnowledge(message);
    }
    void Answer(uint32_t searchId, const std::vector<uint32_t>& characters) {
        AvatarSearchResponse message;
        message.SetResults(searchId, characters);
        game->Receiver().OnAvatarSearchResponse(message);
    }
    std::vector<std::u16string> FindRows() const {
        std::vector<std::u16string> texts;
        UIDataSource* rows = Pane()->GetRows(P::kFindListbox);
        for (int32_t i = 0; rows != nullptr && i < rows->GetChildCount(); ++i) {
            std::u16string text;
            (void)rows->GetChildByIndex(i)->GetProperty("Internationalize", text);
            texts.push_back(text);
        }
        return texts;
    }

    Avatar* avatar = nullptr;
    peertest::WorldLink link{&host, clock};
};

TEST_F(HUDPlayerPaneSearchTest, TheServersAnswerToThePanesSearchFillsItsFindList) {
    Connect();
    ASSERT_NE(Pane(), nullptr);
    ASSERT_NE(game->Managers().GetSquadDefinitions(), nullptr);
    hud->ShowPlayerPane();
    Knowledge(2001, u"Ann", 0);
    Knowledge(2002, u"Lea", 0);

    // Before the pane searched, an answer is nobody's.
    Answer(kPlayerGuid, {2001});
    EXPECT_TRUE(FindRows().empty());

    ASSERT_NE(Pane()->GetBound(P::kSearchButton), nullptr);
    Pane()->OnButtonPressed(Pane()->GetBound(P::kSearchButton));
    Pane()->OnButtonPressed(Pane()->GetBound(P::kCriteriaYes));
    const std::vector<testpeer::Bytes> criteria =
        link.Received(AvatarSearchCriteriaMessage::kOpcode, 1);
    ASSERT_EQ(criteria.size(), 1u);
    // It carries the searching avatar's guid.
    AvatarSearchCriteriaMessage expected;
    expected.mGuid = kPlayerGuid;
    const testpeer::Bytes guid = TestPeer::Serialise(expected);
    ASSERT_GE(criteria[0].size(), 3u);
    EXPECT_EQ(testpeer::Bytes(criteria[0].begin(), criteria[0].begin() + 3),
              testpeer::Bytes(guid.begin(), guid.begin() + 3));
    EXPECT_EQ(link.Received(GenericActionMessage::kOpcode, 1).size(), 1u);

    struct Case {
        uint32_t searchId;
        std::vector<uint32_t> characters;
        std::vector<std::u16string> rows;
    };
    const Case cases[] = {
        // Its own answer lists the characters the server told of; one it
        // said nothing of has no name to be listed under.
        {kPlayerGuid, {2001, 2002, 2999}, {u"Solo players", u"Ann", u"Lea"}},
        // Another search's answer leaves the list alone.
        {kPlayerGuid + 1u, {2002}, {u"Solo players", u"Ann", u"Lea"}},
        {kPlayerGuid, {2002}, {u"Solo players", u"Lea"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.searchId);
        Answer(c.searchId, c.characters);
        EXPECT_EQ(FindRows(), c.rows);
    }
}

TEST_F(HUDPlayerPaneSearchTest, AnAnswerTheSquadFinderWaitsForStaysTheFinders) {
    Connect();
    hud->ShowPlayerPane();
    Knowledge(2001, u"Ann", 0);
    Pane()->OnButtonPressed(Pane()->GetBound(P::kSearchButton));
    Pane()->OnButtonPressed(Pane()->GetBound(P::kCriteriaYes));
    ASSERT_EQ(link.Received(AvatarSearchCriteriaMessage::kOpcode, 1).size(), 1u);

    // The finder asks candidates for a position equal to the pane's guid:
    // the answer under that id is the finder's while it waits.
    ClientSquadDefinitionManager* definitions = game->Managers().GetSquadDefinitions();
    definitions->FindCandidates(kPlayerGuid);
    ASSERT_TRUE(definitions->TestFlag(ClientSquadDefinitionManager::kFlagFinding));
    Answer(kPlayerGuid, {2001});
    EXPECT_FALSE(definitions->TestFlag(ClientSquadDefinitionManager::kFlagFinding));
    EXPECT_TRUE(FindRows().empty());
    // Once it has its answer the next one under the id is the pane's.
    Answer(kPlayerGuid, {2001});
    EXPECT_EQ(FindRows(), (std::vector<std::u16string>{u"Solo players", u"Ann"}));
}

}  // namespace
}  // namespace hudtest
