// The sample world's answers to the player's lists, tells, outfit and squad
// requests, played through the client's own managers: each request the
// manager sends is serialised, the script's answers to it are read back as
// the messages they name and handed to the manager, as the session would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageCatalogue.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/OutfitHost.h"
#include "samplecontent/SampleContent.h"
#include "testpeer/TestPeer.h"
#include "testpeer/WorldScript.h"

namespace {

using testpeer::WorldScript;
using testpeer::WorldScriptLine;

constexpr uint32_t kPlayerId = 41;

testpeer::ScriptObjects SamplePlaces() {
    testpeer::ScriptObjects placed;
    uint16_t guid = 0x0F01;
    for (const samplecontent::ObjectPlace& place : samplecontent::ObjectPlaces()) {
        placed.emplace(place.type, guid++);
    }
    placed.emplace("player", 0x0E01);
    return placed;
}

// The sample world: its answers to one request, read as the client reads
// them (invalid ones are a failure).
class SampleWorld {
public:
    SampleWorld()
        : mPlaced(SamplePlaces()),
          mScript(WorldScript::Parse(samplecontent::BuildWorldScript(),
                                     samplecontent::kWorldScriptFile, mPlaced)) {}

    std::vector<std::unique_ptr<NetMessage>> Answer(NetMessage& request) {
        const testpeer::Bytes packet = testpeer::TestPeer::Serialise(request);
        std::vector<std::unique_ptr<NetMessage>> answers;
        for (const WorldScriptLine& line : mScript.GetLines()) {
            if (line.trigger != WorldScriptLine::Trigger::kOn || line.request != packet[0] ||
                !WorldScript::RequestMatches(line, packet, mPlaced)) {
                continue;
            }
            std::unique_ptr<NetMessage> answer = NetMessageCatalogue::Create(line.packet[0]);
            EXPECT_NE(answer, nullptr) << line.message;
            if (answer == nullptr) {
                continue;
            }
            KorvaneBitStream bytes(line.packet.data(), static_cast<uint32_t>(line.packet.size()));
            answer->ReadFrom(bytes);
            EXPECT_TRUE(answer->IsValid()) << line.message << " (line " << line.line << ")";
            answers.push_back(std::move(answer));
        }
        return answers;
    }

    // The timed lines' messages of one class, read as the client reads them.
    template <typename Message>
    std::vector<std::unique_ptr<Message>> Timed() {
        std::vector<std::unique_ptr<Message>> messages;
        for (const WorldScriptLine& line : mScript.GetLines()) {
            if (line.trigger != WorldScriptLine::Trigger::kAt ||
                line.packet[0] != Message::kOpcode) {
                continue;
            }
            auto message = std::make_unique<Message>();
            KorvaneBitStream bytes(line.packet.data(), static_cast<uint32_t>(line.packet.size()));
            message->ReadFrom(bytes);
            EXPECT_TRUE(message->IsValid()) << line.message << " (line " << line.line << ")";
            messages.push_back(std::move(message));
        }
        return messages;
    }
    uint16_t GuidOf(const std::string& name) const { return mPlaced.at(name); }

private:
    testpeer::ScriptObjects mPlaced;
    WorldScript mScript;
};

// The friends manager's host: what it sends goes to the sample world, whose
// answers come back to the manager; the chat lines it prints are kept.
class WorldFriendsHost : public FriendsHost {
public:
    explicit WorldFriendsHost(SampleWorld& world) : mWorld(world) {}

    void SendMessage(NetMessage& message) override {
        ++sent;
        for (const std::unique_ptr<NetMessage>& answer : mWorld.Answer(message)) {
            if (const auto* response = dynamic_cast<const FriendsResponse*>(answer.get())) {
                manager->HandleFriendsResponse(*response);
            } else {
                ADD_FAILURE() << "a friends request was answered with another message";
            }
        }
    }
    void PrintChatLine(const std::string& key) override { lines.push_back(key); }
    void PrintChatFormat(const std::string& key, const std::u16string& name) override {
        lines.push_back(key + " " + std::string(name.begin(), name.end()));
    }
    std::u16string GetOwnName() override { return u"Vessa"; }
    UIDataSource* FindDataSource(const std::string&) override { return nullptr; }

    ClientFriendsManager* manager = nullptr;
    int sent = 0;
    std::vector<std::string> lines;

private:
    SampleWorld& mWorld;
};

std::u16string Wide(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

TEST(SampleWorldSocialTest, TheWorldKeepsThePlayersFriendsAndIgnoreLists) {
    SampleWorld world;
    WorldFriendsHost host(world);
    ClientFriendsManager friends(host);
    host.manager = &friends;
    const std::u16string friendName = Wide(samplecontent::kSampleFriend);
    const std::u16string ignoredName = Wide(samplecontent::kSampleIgnored);

    friends.AddFriend(friendName);
    ASSERT_EQ(friends.GetFriends().size(), 1u);
    EXPECT_EQ(friends.GetFriends()[0].name, friendName);
    EXPECT_FALSE(friends.GetFriends()[0].online);
    // The list asked for again: she has come on since.
    friends.RequestFriendsList();
    ASSERT_EQ(friends.GetFriends().size(), 1u);
    EXPECT_TRUE(friends.GetFriends()[0].online);

    friends.AddIgnore(ignoredName);
    EXPECT_TRUE(friends.IsIgnored(ignoredName));
    friends.RemoveIgnore(ignoredName);
    EXPECT_FALSE(friends.IsIgnored(ignoredName));
    EXPECT_TRUE(friends.GetIgnored().empty());

    EXPECT_EQ(host.sent, 4);
    const std::vector<std::string> expected = {
        "@FriendsList_Friend_Added Kessa", "@FriendsList_Update_Online Kessa",
        "@IgnoreList_Player_Added Drogan", "@IgnoreList_Player_Removed Drogan"};
    EXPECT_EQ(host.lines, expected);
}

// The outfit manager's host: requests go to the sample world and its
// answers back to the manager; the invitation window's state is kept.
class WorldOutfitHost : public OutfitHost {
public:
    explicit WorldOutfitHost(SampleWorld& world) : mWorld(world) {}

    bool SendMessage(NetMessage& message) override {
        Deliver(mWorld.Answer(message));
        return true;
    }
    void Deliver(const std::vector<std::unique_ptr<NetMessage>>& answers) {
        for (const std::unique_ptr<NetMessage>& answer : answers) {
            if (const auto* response =
                    dynamic_cast<const OutfitMembershipResponse*>(answer.get())) {
                manager->HandleOutfitMembershipResponse(*response);
            } else if (const auto* event = dynamic_cast<const OutfitEvent*>(answer.get())) {
                manager->HandleOutfitEvent(*event);
            } else if (const auto* member = dynamic_cast<const OutfitMemberEvent*>(answer.get())) {
                manager->HandleOutfitMemberEvent(*member);
            } else if (const auto* update = dynamic_cast<const OutfitMemberUpdate*>(answer.get())) {
                manager->HandleOutfitMemberUpdate(*update);
            } else if (const auto* listed = dynamic_cast<const OutfitListEvent*>(answer.get())) {
                manager->HandleOutfitListEvent(*listed);
            } else if (dynamic_cast<const ChatMsg*>(answer.get()) == nullptr) {
                ADD_FAILURE() << "an outfit request was answered with another message";
            }
        }
    }
    uint32_t GetLocalCharacterId() override { return kPlayerId; }
    void ShowOutfitInvitation(const std::u16string& name, const std::u16string& outfit) override {
        invitedBy = name;
        invitedTo = outfit;
        invitationShown = true;
    }
    void HideOutfitInvitation() override { invitationShown = false; }

    ClientOutfitManager* manager = nullptr;
    std::u16string invitedBy;
    std::u16string invitedTo;
    bool invitationShown = false;

private:
    SampleWorld& mWorld;
};

TEST(SampleWorldSocialTest, TarnInvitesThePlayerIntoHisOutfitAndLetsHimLeave) {
    SampleWorld world;
    WorldOutfitHost host(world);
    ClientOutfitManager outfits(host);
    host.manager = &outfits;

    // Asked in chat, Tarn invites him: the invitation names Tarn and his
    // outfit.
    ChatMsg question;
    question.mChatType = 3;
    question.SetWideText(Wide(samplecontent::kOutfitQuestion));
    host.Deliver(world.Answer(question));
    EXPECT_TRUE(host.invitationShown);
    EXPECT_EQ(host.invitedBy, u"Tarn Holt");
    EXPECT_EQ(host.invitedTo, u"North Watch");
    EXPECT_EQ(outfits.GetOwnOutfit(), nullptr);

    // Accepted: the outfit, formed, with Tarn leading and the player in it.
    outfits.RequestAcceptInvitation();
    EXPECT_FALSE(host.invitationShown);
    const ClientOutfit* own = outfits.GetOwnOutfit();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetName(), u"North Watch");
    EXPECT_TRUE(own->IsFormed());
    EXPECT_EQ(own->GetEntryCount(), 2u);
    EXPECT_EQ(own->GetTitle(7), u"Watch Leader");
    EXPECT_TRUE(outfits.IsOutfitMember());
    EXPECT_TRUE(outfits.CanLeave());

    // The outfit list window opened: the world lists Tarn's outfit and
    // Kessa's.
    outfits.RequestOutfitListUpdates(true);
    const std::vector<ClientSimpleOutfit*>& listed = outfits.GetSimpleOutfits();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->name, u"North Watch");
    EXPECT_EQ(listed[0]->leaderName, u"Tarn Holt");
    EXPECT_EQ(listed[1]->leaderName, Wide(samplecontent::kSampleFriend));
    EXPECT_EQ(listed[1]->memberCount, 11u);
    EXPECT_TRUE(outfits.IsListingDirty());

    // Leaving: the world takes the outfit away from him.
    outfits.RequestLeave();
    EXPECT_EQ(outfits.GetOwnOutfit(), nullptr);
    EXPECT_FALSE(outfits.IsOutfitMember());
}

TEST(SampleWorldSocialTest, ThePlayerLeavesTarnsSquadAndTheWorldTakesHimOut) {
    SampleWorld world;
    SquadMembershipRequest leave;
    leave.mAction = 5;
    leave.mOwnId = kPlayerId;
    leave.mTargetId = kPlayerId;
    const std::vector<std::unique_ptr<NetMessage>> answers = world.Answer(leave);
    ASSERT_EQ(answers.size(), 1u);
    const auto* event = dynamic_cast<const SquadMemberEvent*>(answers[0].get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetEvent(), SquadMemberEvent::kRemoved);
    EXPECT_EQ(event->GetSquadId(), 12u);
    EXPECT_EQ(event->GetCharacterId(), kPlayerId);
    // Another member's removal is not his to ask.
    leave.mTargetId = 77;
    EXPECT_TRUE(world.Answer(leave).empty());
}

// What the world tells of the continent and keeps of the player as it
// goes: its population in the empires' shares under its capacity, the hot
// spot by the outpost, the award progress and the records, Tarn's wave.
TEST(SampleWorldSocialTest, TheWorldTellsTheContinentsNewsAndThePlayersRecords) {
    SampleWorld world;
    const auto populations = world.Timed<ZonePopulationUpdateMessage>();
    ASSERT_EQ(populations.size(), 1u);
    EXPECT_EQ(populations[0]->mZoneId, samplecontent::kFeaturedZone);
    uint32_t people = 0;
    for (uint32_t count : populations[0]->mEmpirePopulation) {
        people += count;
    }
    EXPECT_EQ(people, 120u);
    EXPECT_LE(people, populations[0]->mCapacity);
    const auto spots = world.Timed<HotSpotUpdateMessage>();
    ASSERT_EQ(spots.size(), 1u);
    ASSERT_EQ(spots[0]->GetSpots().size(), 1u);
    EXPECT_NEAR(spots[0]->GetSpots()[0].mX, samplecontent::kHotSpotPlace[0], 0.01f);
    EXPECT_NEAR(spots[0]->GetSpots()[0].mY, samplecontent::kHotSpotPlace[1], 0.01f);
    // A strength the map draws a few metres across, not one that covers
    // the continent.
    EXPECT_NEAR(spots[0]->GetSpots()[0].mValue, 1.0f, 0.01f);
    const auto awards = world.Timed<AvatarAwardMessage>();
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_FALSE(awards[0]->IsCompleted());
    EXPECT_EQ(awards[0]->GetProgress(), 2u);
    EXPECT_EQ(awards[0]->GetTarget(), 5u);
    const auto records = world.Timed<AvatarStatisticsMessage>();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->GetNumber(), 4u);
    const auto emotes = world.Timed<EmoteMsg>();
    ASSERT_EQ(emotes.size(), 1u);
    EXPECT_EQ(emotes[0]->GetGuid(), world.GuidOf(samplecontent::kSoldierType));
    EXPECT_EQ(world.Timed<ExperienceAddedMessage>().size(), 1u);
}

}  // namespace
