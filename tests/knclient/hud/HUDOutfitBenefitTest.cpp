// An outfit benefit as the world sends it: through the social router to the
// session's outfit messages, which name the outfit's base for the HUD; the
// HUD prints the notice and pings as the player's two options say.
#include <memory>
#include <string>

#include "core/Services.h"
#include "core/files/DataBaseManager.h"
#include "knclient/hud/social/HUDOutfitMessages.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/options/Settings.h"
#include "knclient/session/SocialMessageRouter.h"
#include "knclient/session/SocialReceivers.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/OutfitHost.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knshare/social/Outfit.h"
#include "knshare/zones/ZoneTable.h"
#include "packwriter/PackWriter.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"

namespace hudtest {
namespace {

// Stands in for the session's side of the outfit manager: a message handed to it is dropped and
// reported as sent, so nothing needs a connection. The cast to void only keeps the unused
// parameter quiet; the comma expression still returns true.
class BenefitOutfitHost : public OutfitHost {
public:
    bool SendMessage(NetMessage& message) override { return (void)message, true; }
    uint32_t GetLocalCharacterId() override { return 1000; }
};

class HUDOutfitBenefitTest : public HUDFixture {
protected:
    static constexpr const char* kText = "game outfit benefit text";
    static constexpr const char* kPing = "game outfit benefit ping";

    // The object records have to be in place before MakePlayer, which creates the avatar from
    // them. The player gets outfit id 5, the id the first outfit is added under, and that match is
    // what makes a benefit for 5 his own.
    HUDOutfitBenefitTest() {
        hud->SetChatManager(&chat);
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        MakePlayer(7)->SetOutfitId(5);
        // The player's outfit, bound to a base in zone 4; another without.
        auto own = std::make_unique<Outfit>();
        // The name is shaped like a string table key with an argument, so a notice that looked it
        // up instead of printing it as it stands would fail the test.
        own->SetName(u"@OutfitTitle5^x~ Crew");
        own->SetBase(4, 77);
        // The unique_ptr gives the outfit up here and the manager is handed the raw pointer under
        // the id that benefit messages name.
        EXPECT_TRUE(outfits.AddOutfit(own.release(), 5));
        auto bare = std::make_unique<Outfit>();
        bare->SetName(u"Drifters");
        EXPECT_TRUE(outfits.AddOutfit(bare.release(), 6));
        // The settings are one instance shared by the whole test program, so both options are kept
        // here and put back by the destructor.
        Settings& settings = Settings::GetInstance();
        savedText = settings.GetBool(kText);
        savedPing = settings.GetBool(kPing);
    }
    // Members of this class die before the base fixture's, so the HUD must let go of the chat
    // manager here; otherwise it would be left with a pointer to a destroyed recorder.
    ~HUDOutfitBenefitTest() override {
        hud->SetChatManager(nullptr);
        (void)Settings::GetInstance().SetBool(kText, savedText);
        (void)Settings::GetInstance().SetBool(kPing, savedPing);
    }
    // Builds the road for a single message on the stack. Only the outfit receiver is filled in,
    // which is all a benefit message needs, and the handling is done by the time this returns, so
    // callers can check the results at once.
    void Send(uint32_t outfit, uint32_t first, uint32_t second, uint32_t third) {
        HUDOutfitMessages messages(*game);
        SocialReceivers receivers;
        receivers.outfits = &messages;
        OutfitBenefitMessage message;
        message.SetBenefit(outfit, first, second, third);
        SocialMessageRouter(receivers).Handle(message);
    }

    RecordingChatManager chat;
    // Declared before the manager built from it: members are constructed in this order and
    // destroyed in reverse.
    BenefitOutfitHost host;
    ClientOutfitManager outfits{host};
    bool savedText = false;
    bool savedPing = false;
};

TEST_F(HUDOutfitBenefitTest, TheOwnOutfitsBenefitPrintsAndPingsAsTheOptionsSay) {
    PackWriter pack;
    pack.AddFile("ping.wav",
                 soundwriter::BuildWav(soundwriter::MakeTone(22050, 16, 1, 100), 22050, 16, 1));
    ASSERT_TRUE(pack.Write(folder.Join("sounds.pak")));
    ASSERT_TRUE(DataBaseManager::CreateInstance(folder.Path()).OpenPack("sounds"));
    auto madeDevice = std::make_unique<platform::sound::NullAudioDevice>();
    // The plain pointer is taken before the device moves into the sound system, which owns it from
    // then on. It is good for counting calls only while that system lives.
    platform::sound::NullAudioDevice* device = madeDevice.get();
    SoundSystem sound(std::move(madeDevice), folder.Path());
    ScopedService<SoundSystem> scoped(&sound);
    const std::u16string zone = StringTable::GetInstance().Lookup(GetZoneLabelKey(4));
    // A search for an empty string succeeds in any line, so without this check the zone test below
    // would prove nothing.
    ASSERT_FALSE(zone.empty());

    struct Case {
        uint32_t outfit;
        bool text;
        bool ping;
        size_t lines;
        int32_t pings;
    };
    // Another outfit's benefit, and one of an outfit without a base, show
    // nothing whatever the options.
    const Case cases[] = {{5, true, true, 1, 1},   {5, false, true, 0, 1}, {5, true, false, 1, 0},
                          {5, false, false, 0, 0}, {6, true, true, 0, 0},  {9, true, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outfit) + (c.text ? " text" : "") + (c.ping ? " ping" : ""));
        (void)Settings::GetInstance().SetBool(kText, c.text);
        (void)Settings::GetInstance().SetBool(kPing, c.ping);
        chat.systemLines.clear();
        // The device's tally runs on through all the cases, so each case counts only the
        // difference; the chat lines are cleared instead.
        const int32_t before = device->CountCalls("PlaySample");
        Send(c.outfit, 10, 20, 30);
        // This one has to stop the test on failure, because the first line is read by index below.
        ASSERT_EQ(chat.systemLines.size(), c.lines);
        EXPECT_EQ(device->CountCalls("PlaySample") - before, c.pings);
        if (c.lines == 1) {
            // The outfit's name shows as it is, never as a key.
            const std::u16string& line = chat.systemLines[0];
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the line begins with the name.
            EXPECT_EQ(line.rfind(u"@OutfitTitle5^x~ Crew", 0), 0u);
            EXPECT_NE(line.find(zone), std::u16string::npos);
            EXPECT_NE(line.find(u"10 and 20, for 30 more"), std::u16string::npos);
        }
    }
    DataBaseManager::DestroyInstance();
}

}  // namespace
}  // namespace hudtest
