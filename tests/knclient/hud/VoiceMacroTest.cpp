// A received voice macro: its line in the speaker's standing chat type, the
// phrase played in the speaker's voice, the talking mark and the emote.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/hud/chat/VoiceMacro.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/sound/SoundRequest.h"

namespace hudtest {
namespace {

class VoiceQueueWorld : public gametest::RecordingWorld {
public:
    DeferredCommandQueue* GetFrameQueue() override { return &queue; }
    DeferredCommandQueue queue;
};

class VoiceClientObjects : public gametest::RecordingClientObjects {
public:
    void SetTalkTime(uint32_t until) override {
        GameObject& avatar = *portSubject;
        talks.push_back({&avatar, until});
    }
    void PlayEmote(uint32_t emote, bool player) override {
        GameObject& avatar = *portSubject;
        emotes.push_back({&avatar, emote, player});
    }
    struct Talk {
        GameObject* avatar;
        uint32_t until;
    };
    struct Emote {
        GameObject* avatar;
        uint32_t emote;
        bool player;
    };
    std::vector<Talk> talks;
    std::vector<Emote> emotes;
};

class VoiceMacroTest : public HUDFixture {
protected:
    VoiceMacroTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        hud->SetChatManager(&chat);
        game->SetWorld(&queueWorld);
        game->SetClientObjects(&voiceObjects);
        chat.emotes = {u"salute", u"wave"};
        player = MakePlayer(10);
        player->SetName(u"Me");
        player->SetSex(1);
        player->SetVoice(2);
        stranger = MakeActiveAvatar(20);
        stranger->SetName(u"Stranger");
        stranger->SetSex(1);
        stranger->SetVoice(1);
        clock.Advance(5000);
    }
    ~VoiceMacroTest() override {
        game->SetWorld(&world);
        game->SetClientObjects(&clientObjects);
        hud->SetChatManager(nullptr);
    }
    VoiceMacro* Menu() const { return hud->GetWindowAs<VoiceMacro>(HUDRole::kVoiceMacro); }
    size_t Sounds() const { return queueWorld.queue.GetSoundCount(); }
    const SoundRequest& Sound(size_t index) const { return queueWorld.queue.GetSound(index); }

    RecordingChatManager chat;
    VoiceQueueWorld queueWorld;
    VoiceClientObjects voiceObjects;
    Avatar* player = nullptr;
    Avatar* stranger = nullptr;
};

TEST_F(VoiceMacroTest, CodesPickTheirLinesWrappersAndChatTypes) {
    struct Case {
        const char* code;
        const char16_t* speaker;
        uint32_t chatType;
        const char16_t* text;
    };
    const Case cases[] = {
        // The squad channel letter, a player outside squad and platoon.
        {"SHA", u"Stranger", 30, u"Orders: Requesting orders."},
        {"NAR", u"Stranger", 26, u"Yes."},
        // Level-2 wrappers with their suffixes.
        {"EBA", u"Stranger", 26, u"Take the control console!"},
        {"EBD", u"Stranger", 26, u"Destroy the generator!"},
        {"EBF", u"Stranger", 26, u"Destroy the spawn tubes!"},
        {"EEA", u"Stranger", 26, u"Fix the control console!"},
        {"EBB", u"Stranger", 26, u"Attack the deployables!"},
        // The Self category: target at level 3, wrapped twice.
        {"EGAB", u"Stranger", 26, u"I am on it: blowing up the deployables"},
        // Longer codes are cut to four letters.
        {"EGABXYZ", u"Stranger", 26, u"I am on it: blowing up the deployables"},
        // A squad's code ends at the blank before its member ids.
        {"EBD 12 34", u"Stranger", 26, u"Destroy the generator!"},
        {"SHA 12", u"Stranger", 30, u"Orders: Requesting orders."},
        // An unknown speaker still gets the voice-neutral line.
        {"NAR", u"Nobody", 26, u"Yes."},
    };
    for (const Case& c : cases) {
        chat.incoming.clear();
        EXPECT_TRUE(Menu()->ShowMessage(c.speaker, c.code)) << c.code;
        ASSERT_EQ(chat.incoming.size(), 1u) << c.code;
        EXPECT_EQ(chat.incoming[0].chatType, c.chatType) << c.code;
        EXPECT_EQ(chat.incoming[0].name, c.speaker) << c.code;
        EXPECT_EQ(chat.incoming[0].text, c.text) << c.code;
    }
    // An item beyond its table names no phrase: no line at all; a category
    // letter beyond H neither.
    chat.incoming.clear();
    EXPECT_TRUE(Menu()->ShowMessage(u"Stranger", "EAZ"));
    EXPECT_TRUE(Menu()->ShowMessage(u"Stranger", "EZA"));
    EXPECT_TRUE(Menu()->ShowMessage(u"Stranger", "EZZZZZ"));
    EXPECT_TRUE(chat.incoming.empty());
    // Nothing to speak with.
    EXPECT_FALSE(Menu()->ShowMessage(u"", "NAR"));
    EXPECT_FALSE(Menu()->ShowMessage(u"Stranger", nullptr));
}

TEST_F(VoiceMacroTest, SquadAndPlatoonMembersSetTheChatType) {
    chat.members = {{u"Mate", ChatManagerLink::Membership::kSquad, nullptr},
                    {u"Ally", ChatManagerLink::Membership::kPlatoon, stranger}};
    EXPECT_TRUE(Menu()->ShowMessage(u"Mate", "NAR"));
    EXPECT_TRUE(Menu()->ShowMessage(u"Ally", "SHA"));
    ASSERT_EQ(chat.incoming.size(), 2u);
    EXPECT_EQ(chat.incoming[0].chatType, 30u);
    // A platoon member overrides the squad letter.
    EXPECT_EQ(chat.incoming[1].chatType, 28u);
    // The platoon member's avatar is the speaker: marked talking.
    ASSERT_EQ(voiceObjects.talks.size(), 1u);
    EXPECT_EQ(voiceObjects.talks[0].avatar, stranger);
}

TEST_F(VoiceMacroTest, PhrasesPlayInTheSpeakersVoiceWithTheirFlags) {
    // The squad phrase of a stranger: the local player's flags.
    EXPECT_TRUE(Menu()->ShowMessage(u"Stranger", "SHA"));
    ASSERT_EQ(Sounds(), 1u);
    EXPECT_STREQ(Sound(0).name.c_str(), "VTacRequest_male_01.wav");
    EXPECT_EQ(Sound(0).playFlags, 44u);
    // A nearby phrase of a stranger: his own flags.
    EXPECT_TRUE(Menu()->ShowMessage(u"Stranger", "NAR"));
    ASSERT_EQ(Sounds(), 2u);
    EXPECT_STREQ(Sound(1).name.c_str(), "VYes_male_01.wav");
    EXPECT_EQ(Sound(1).playFlags, 96u);
    // The local player's own nearby phrase.
    EXPECT_TRUE(Menu()->ShowMessage(u"Me", "NAR"));
    ASSERT_EQ(Sounds(), 3u);
    EXPECT_STREQ(Sound(2).name.c_str(), "VYes_male_02.wav");
    EXPECT_EQ(Sound(2).playFlags, 44u);
    // The talking mark lasts a second from now.
    ASSERT_EQ(voiceObjects.talks.size(), 3u);
    EXPECT_EQ(voiceObjects.talks[0].until, clock.Now() + 1000);
}

TEST_F(VoiceMacroTest, AFemaleVoiceUsesItsOwnTextAndSample) {
    AddStrings("@VoiceL3Msg_Yes_FEMALE_2=Yes indeed.\n");
    stranger->SetSex(2);
    stranger->SetVoice(3);
    EXPECT_TRUE(Menu()->ShowMessage(u"Stranger", "NAR"));
    ASSERT_EQ(chat.incoming.size(), 1u);
    EXPECT_EQ(chat.incoming[0].text, u"Yes indeed.");
    ASSERT_EQ(Sounds(), 1u);
    EXPECT_STREQ(Sound(0).name.c_str(), "VYes_female_03.wav");
}

TEST_F(VoiceMacroTest, EmotesPlayAndAnUnknownSpeakerGetsNeitherSoundNorMark) {
    EXPECT_TRUE(Menu()->ShowMessage(u"Stranger", "NAP"));  // the wave
    ASSERT_EQ(voiceObjects.emotes.size(), 1u);
    EXPECT_EQ(voiceObjects.emotes[0].avatar, stranger);
    EXPECT_EQ(voiceObjects.emotes[0].emote, 1u);
    EXPECT_FALSE(voiceObjects.emotes[0].player);
    // The player's own wave plays in the first-person view too.
    EXPECT_TRUE(Menu()->ShowMessage(u"Me", "NAP"));
    ASSERT_EQ(voiceObjects.emotes.size(), 2u);
    EXPECT_TRUE(voiceObjects.emotes[1].player);
    // "(none)" and a key the catalogue lacks are no emote.
    EXPECT_TRUE(Menu()->ShowMessage(u"Stranger", "NAR"));
    EXPECT_TRUE(Menu()->ShowMessage(u"Stranger", "NAA"));
    EXPECT_EQ(voiceObjects.emotes.size(), 2u);

    const size_t sounds = Sounds();
    const size_t talks = voiceObjects.talks.size();
    chat.incoming.clear();
    EXPECT_TRUE(Menu()->ShowMessage(u"Nobody", "NAP"));
    EXPECT_EQ(chat.incoming.size(), 1u);
    EXPECT_EQ(Sounds(), sounds);
    EXPECT_EQ(voiceObjects.talks.size(), talks);
    EXPECT_EQ(voiceObjects.emotes.size(), 2u);
}

TEST_F(VoiceMacroTest, TheChatManagerHandsVoiceLinesToTheMenu) {
    // The landed chat manager routes chat type 54 to the HUD's menu.
    hud->SetChatManager(nullptr);
    ClientChatManager& manager = ClientChatManager::Instance();
    ChatMsg message;
    message.mChatType = 54;
    message.mName = u"Stranger";
    message.SetText("NAR");
    const size_t before = manager.GetIncomingLines().size();
    manager.DisplayIncomingChat(message, nullptr);
    // The menu's line comes back to the manager as an open-chat line.
    ASSERT_EQ(manager.GetIncomingLines().size(), before + 1);
    EXPECT_EQ(manager.GetIncomingLines().back().chatType, 26u);
    EXPECT_EQ(manager.GetIncomingLines().back().text, u"Yes.");
    hud->SetChatManager(&chat);
}

}  // namespace
}  // namespace hudtest
