// The first-time events watcher: what it watches for which character, the
// events it fires on zones and vehicles, and its life with the option.
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Services.h"
#include "knclient/game/links/GameMapLoadCompleteMessage.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/TimedHelper.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/RankTables.h"

namespace hudtest {
namespace {

// Accepts every name as a known event, so the tests can give the avatar events without registering
// them first.
bool AllHelperEvents(StringRef) {
    return true;
}

class TimedHelperTest : public ::testing::Test, protected HUDParts {
protected:
    TimedHelperTest() : HUDParts(true, true) {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(),
                            {"glider",
                             {{"type", "flightvehicle"},
                              {"mountpoint1_name", "pilot"},
                              {"mountpoint1_isdriver", "true"}}}});
        avatar = static_cast<Avatar*>(MakePlayer(40));
        checks.knownEvent = &AllHelperEvents;
        // The option has to be on before Start, which otherwise makes no watcher.
        Settings::GetInstance().SetExclamationHelp(true);
    }
    // The watcher is reached through a static call and is not owned by the fixture, so it must be
    // stopped before the avatar and object manager it was given are destroyed. The settings are
    // shared by the whole process, hence the option is put back to off.
    ~TimedHelperTest() override {
        TimedHelper::Stop();
        Settings::GetInstance().SetExclamationHelp(false);
    }
    // The first-time events told to the world server, in order.
    std::vector<std::string> Told() const {
        // sent and sentText run in parallel: the text at index i belongs to the opcode at index i.
        std::vector<std::string> out;
        for (size_t i = 0; i < host.sent.size(); ++i) {
            if (host.sent[i] == AvatarFirstTimeEventMessage::kOpcode) {
                out.push_back(host.sentText[i]);
            }
        }
        return out;
    }
    // Whether the event's whole name was told (not only a longer one).
    bool Told(const std::string& event) const {
        for (const std::string& line : Told()) {
            for (size_t at = line.find(event); at != std::string::npos;
                 at = line.find(event, at + 1)) {
                // A match counts only if the name ends there. In a line holding "xpe_th_air_p",
                // the search for "xpe_th_air" is followed by '_', so it is rejected and the search
                // goes on one character later.
                const size_t after = at + event.size();
                if (after == line.size() ||
                    (line[after] != '_' &&
                     !std::isalnum(static_cast<unsigned char>(line[after])))) {
                    return true;
                }
            }
        }
        return false;
    }
    void MapLoaded(bool sanctuary) {
        GameMapLoadCompleteMessage message(1, InternName("z1"), sanctuary, false);
        objects.NotifyCodeObservers(&message);
    }

    Avatar* avatar = nullptr;
    // Declared before checkSlot, which points at it, so the checks are built first and outlive the
    // slot.
    Avatar::RegistryChecks checks;
    ScopedService<Avatar::RegistryChecks> checkSlot{&checks};
};

TEST_F(TimedHelperTest, AVeteranWatchesOnlyTheLastSixAndRankingUpDropsTheRest) {
    avatar->SetBattleExperience(GetBattleRankExperience(10));
    TimedHelper::Start(&objects, avatar);
    ASSERT_NE(TimedHelper::Current(), nullptr);
    // 0x1F800 has bits 11 to 16 set, the last six of the 17 events; 0x1FFFF below is all of them,
    // bits 0 to 16.
    EXPECT_EQ(TimedHelper::Current()->GetPending().to_ulong(), 0x1F800ul);
    EXPECT_EQ(Subscriptions(*TimedHelper::Current(), avatar, 88), 0) << "no armour to learn";
    // A new character learns everything until it reaches rank 10.
    TimedHelper::Stop();
    avatar->SetBattleExperience(GetBattleRankExperience(3));
    TimedHelper::Start(&objects, avatar);
    EXPECT_EQ(TimedHelper::Current()->GetPending().to_ulong(), 0x1FFFFul);
    avatar->SetBattleExperience(GetBattleRankExperience(10));
    // The experience is raised first, so that the watcher finds rank 10 when code 93 arrives and
    // clears bits 0 to 10.
    Notify(avatar, 93);
    EXPECT_EQ(TimedHelper::Current()->GetPending().to_ulong(), 0x1F800ul);
    EXPECT_TRUE(Told().empty()) << "dropped events fire no help";
}

TEST_F(TimedHelperTest, ACharacterWithEveryEventHasNoWatcher) {
    // The events go onto the avatar before Start, which leaves out those the character already has
    // and makes no watcher when none remain.
    for (int32_t bit = 0; bit < TimedHelper::kEventCount; ++bit) {
        avatar->AddFirstTimeEvent(InternName(TimedHelper::EventName(bit)));
    }
    TimedHelper::Start(&objects, avatar);
    EXPECT_EQ(TimedHelper::Current(), nullptr);
    MapLoaded(false);
    EXPECT_TRUE(Told().empty());
}

TEST_F(TimedHelperTest, ZonesFireOnceOutsideTheSanctuary) {
    TimedHelper::Start(&objects, avatar);
    MapLoaded(true);
    EXPECT_TRUE(Told().empty());
    // A sanctuary load must not use the event up: bit 0 stays pending for the first load
    // elsewhere.
    EXPECT_TRUE(TimedHelper::Current()->IsPending(0));
    MapLoaded(false);
    MapLoaded(false);
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_TRUE(Told("xpe_th_nonsanc"));
    // The message names the player's avatar (guid 40) and no object.
    EXPECT_NE(Told()[0].find("avatarGuid=40 objectGuid=0 "), std::string::npos) << Told()[0];
    // The event is also stored on the avatar, so a later watcher for this character would not wait
    // for it again.
    EXPECT_TRUE(avatar->HasFirstTimeEvent(InternName("xpe_th_nonsanc")));
}

TEST_F(TimedHelperTest, APilotLearnsFlyingAndRidingAtOnce) {
    TimedHelper::Start(&objects, avatar);
    GameObject* glider = objects.Create("glider", 60);
    ASSERT_NE(glider, nullptr);
    glider->AddChild(avatar, 0);
    // Adding the avatar to the glider may already have told the events. Code 55 is sent by hand
    // only if it did not, and either way exactly two must be told.
    if (Told().empty()) {
        Notify(avatar, 55);
    }
    EXPECT_EQ(Told().size(), 2u);
    // This needs the shorter event itself, since the whole-name match does not accept
    // "xpe_th_air_p" for it.
    EXPECT_TRUE(Told("xpe_th_air"));
    EXPECT_TRUE(Told("xpe_th_air_p"));
    // Bits 6 and 10 are among those dropped at rank 10, so this test depends on the avatar being
    // below that rank.
    EXPECT_FALSE(TimedHelper::Current()->IsPending(6));
    EXPECT_FALSE(TimedHelper::Current()->IsPending(10));
    EXPECT_TRUE(TimedHelper::Current()->IsPending(5)) << "no ground vehicle yet";
}

TEST_F(TimedHelperTest, TheOptionMakesAndEndsTheWatcher) {
    TimedHelper::Start(&objects, avatar);
    ASSERT_NE(TimedHelper::Current(), nullptr);
    hud->ToggleExclamationHelpDialog();
    EXPECT_EQ(TimedHelper::Current(), nullptr);
    TimedHelper::Start(&objects, avatar);
    EXPECT_EQ(TimedHelper::Current(), nullptr) << "the option is off";
    // Switching the option back on makes a watcher without a Start call from the test, and it must
    // follow the same avatar as before.
    hud->ToggleExclamationHelpDialog();
    ASSERT_NE(TimedHelper::Current(), nullptr);
    EXPECT_EQ(TimedHelper::Current()->GetAvatar(), avatar);
}

}  // namespace
}  // namespace hudtest
