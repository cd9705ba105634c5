// A squad member follows the soldier of his character id while one is in
// the client's world, and the chat manager finds squad and platoon mates by
// name with their soldiers: a received voice macro then speaks on the
// squad or platoon channel.
#include <string>

#include <gtest/gtest.h>

#include "core/math/Vector3d.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/SquadTestKit.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace hudtest {
namespace {

class SquadMemberLinkTest : public HUDFixture {
protected:
    SquadMemberLinkTest() : squads(squadHost) {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
    }
    Avatar* Soldier(uint16_t guid, uint32_t characterId, const std::u16string& name,
                    const Vector3d& at) {
        Avatar* avatar = MakeActiveAvatar(guid, at);
        avatar->SetDatabaseId(characterId);
        avatar->SetName(name);
        return avatar;
    }
    static Vector3d Where(const SquadMember& member) {
        float xyz[3];
        EXPECT_TRUE(member.GetPosition(xyz));
        return Vector3d(xyz[0], xyz[1], xyz[2]);
    }

    RecordingSquadHost squadHost;
    ClientSquadHandler squads;
};

TEST_F(SquadMemberLinkTest, AMemberFollowsTheSoldierOfHisIdAndKeepsHisLastValues) {
    Avatar* first = Soldier(20, 2000, u"Vessa", Vector3d(100, 200, 10));
    AddSquadMember(squads, 5, RecordingSquadHost::kSelf, 0, u"Orin");
    AddSquadMember(squads, 5, 2000, 1, u"Vessa");
    auto* member = static_cast<ClientSquadMember*>(squads.FindSquadMember(2000));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetAvatar(false), first);
    first->SetPosition(Vector3d(110, 210, 12));
    EXPECT_EQ(Where(*member), Vector3d(110, 210, 12));

    // The soldier takes another id: the member lets go and keeps what it
    // last saw, however the soldier moves on.
    first->SetDatabaseId(2001);
    EXPECT_EQ(member->GetAvatar(false), nullptr);
    first->SetPosition(Vector3d(0, 0, 0));
    EXPECT_EQ(Where(*member), Vector3d(110, 210, 12));
    EXPECT_EQ(member->GetName(), u"Vessa");

    // Another soldier takes the member's id and is followed.
    Avatar* second = Soldier(21, 3000, u"Vessa Two", Vector3d(400, 300, 20));
    EXPECT_EQ(member->GetAvatar(false), nullptr);
    second->SetDatabaseId(2000);
    EXPECT_EQ(member->GetAvatar(false), second);
    EXPECT_EQ(Where(*member), Vector3d(400, 300, 20));
    EXPECT_EQ(member->GetName(), u"Vessa Two");

    // It leaves the world: the member is alone again with its last values.
    second->SetPosition(Vector3d(410, 300, 20));
    objects.DestroyGameObject(second, true);
    objects.ProcessFrame();
    EXPECT_EQ(member->GetAvatar(false), nullptr);
    EXPECT_EQ(Where(*member), Vector3d(410, 300, 20));
}

TEST_F(SquadMemberLinkTest, TheLocalPlayersOwnHealthAndArmourAreHisSoldiers) {
    Avatar* self = MakePlayer(7);
    self->SetDatabaseId(RecordingSquadHost::kSelf);
    AddSquadMember(squads, 5, RecordingSquadHost::kSelf, 0, u"Orin");
    auto* member = static_cast<ClientSquadMember*>(squads.GetSquadMember(0));
    ASSERT_NE(member, nullptr);
    ASSERT_EQ(member->GetAvatar(false), self);
    self->SetMaxHealth(200.0f);
    self->SetHealth(50.0f);
    EXPECT_FLOAT_EQ(member->GetHealthPercent(), 25.0f);
    // Another member's numbers are the squad state's.
    Soldier(20, 2000, u"Vessa", Vector3d());
    AddSquadMember(squads, 5, 2000, 1, u"Vessa");
    SquadMember* other = squads.FindSquadMember(2000);
    other->SetHealthPercent(40.0f);
    EXPECT_FLOAT_EQ(other->GetHealthPercent(), 40.0f);
}

TEST_F(SquadMemberLinkTest, AVoiceMacroOfASquadOrPlatoonMateSpeaksOnThatChannel) {
    ClientChatManager& chat = ClientChatManager::Instance();
    Avatar* mate = Soldier(20, 2000, u"Vessa", Vector3d());
    Soldier(22, 4000, u"Tamsin", Vector3d());
    auto voice = [&chat](const std::u16string& name) {
        ChatMsg message;
        message.mChatType = 54;
        message.mName = name;
        message.SetText("NAA");
        chat.DisplayIncomingChat(message, nullptr);
        return chat.GetIncomingLines().back();
    };
    GameObject* found = nullptr;
    // Without a squad nobody is a mate.
    EXPECT_EQ(chat.FindSquadMember(u"Vessa", found), ChatManagerLink::Membership::kNone);
    EXPECT_EQ(voice(u"Vessa").chatType, 26u);

    AddSquadMember(squads, 5, RecordingSquadHost::kSelf, 0, u"Orin");
    AddSquadMember(squads, 5, 2000, 1, u"Vessa");
    AddPlatoonSquad(squads, 9, 5, 0);
    AddPlatoonSquad(squads, 9, 6, 1);
    AddSquadMember(squads, 6, 4000, 0, u"Tamsin");
    EXPECT_EQ(chat.FindSquadMember(u"vessa", found), ChatManagerLink::Membership::kSquad);
    EXPECT_EQ(found, mate);
    EXPECT_EQ(chat.FindSquadMember(u"Tamsin", found), ChatManagerLink::Membership::kPlatoon);
    EXPECT_EQ(chat.FindSquadMember(u"Nobody", found), ChatManagerLink::Membership::kNone);
    EXPECT_EQ(found, nullptr);

    const ClientChatManager::IncomingLine squadLine = voice(u"Vessa");
    EXPECT_EQ(squadLine.chatType, 30u);
    EXPECT_EQ(squadLine.name, u"Vessa");
    EXPECT_EQ(voice(u"Tamsin").chatType, 28u);
}

}  // namespace
}  // namespace hudtest
