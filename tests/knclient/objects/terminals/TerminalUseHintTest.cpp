// The terminal under the crosshair offers its screen: its use-hint code by
// its kind within its use radius, none for a terminal out of reach or one
// that refuses the player, and the use key then asks the world to use it.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "../avatar/AvatarUpstreamSupport.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/TerminalPort.h"
#include "knclient/game/session/SessionFace.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/SquadLookup.h"

using mapobjtest::MapObjectFixture;

namespace {

class TerminalUseHintTest : public MapObjectFixture {
protected:
    TerminalUseHintTest()
        : MapObjectFixture({{"vehicle_term", {{"type", "vehicle_terminal"}}},
                            {"order_term", {{"type", "order_terminal"}}},
                            {"frame_term", {{"type", "bfm_terminal"}}},
                            {"cert_term", {{"type", "cert_terminal"}}},
                            {"far_order_term", {{"type", "order_terminal"}, {"useradius", "10"}}},
                            {"medic", {{"type", "medical_terminal"}}},
                            {"outpost", {{"type", "building"}}},
                            {"main_term", {{"type", "main_terminal"}}},
                            {"tube", {{"type", "respawn_tube"}}},
                            {"locker", {{"type", "locker"}}},
                            gametest::AvatarRecord()}) {
        game->SetClientObjects(&link);
        // Logged in: requests go to the world server.
        game->SetStateBit(SessionFace::kBitOffline, false);
    }
    ~TerminalUseHintTest() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }

    GameObject* Player() {
        GameObject* soldier = Make("avatar", 500, Vector3d(1000.0f, 1000.0f, 100.0f));
        if (soldier != nullptr) {
            game->SetPlayerObject(soldier, 0, 0);
        }
        return soldier;
    }

    ClientObjectLink link;
};

TEST_F(TerminalUseHintTest, ATerminalInReachOffersItsKindsCode) {
    GameObject* player = Player();
    ASSERT_NE(player, nullptr);
    struct Case {
        const char* type;
        float east;
        int32_t code;
    };
    // The default use radius is 5.
    const Case cases[] = {
        {"vehicle_term", 2.0f, 2},    {"order_term", 4.9f, 25}, {"frame_term", 1.0f, 28},
        {"cert_term", 3.0f, 24},      {"order_term", 5.5f, 0},  {"far_order_term", 9.0f, 25},
        {"far_order_term", 11.0f, 0}, {"medic", 1.0f, 0},       {"crate", 1.0f, 0},
    };
    uint16_t guid = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.east));
        GameObject* target = Make(c.type, guid++, Vector3d(1000.0f + c.east, 1000.0f, 100.0f));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(link.TerminalOf(*target).GetUseHint(*player), c.code);
    }
    // A destroyed terminal serves no one.
    GameObject* wreck = Make("vehicle_term", guid++, Vector3d(1001.0f, 1000.0f, 100.0f));
    ASSERT_NE(wreck, nullptr);
    wreck->SetHealth(0);
    ASSERT_TRUE(wreck->IsDestroyed());
    EXPECT_EQ(link.TerminalOf(*wreck).GetUseHint(*player), 0);
}

// The frame's use hint takes the code, and the use key sends the plain use
// of the terminal the world answers with its screen.
TEST_F(TerminalUseHintTest, TheUseKeyAsksTheWorldToUseTheTerminalUnderTheCrosshair) {
    avatartest::UpstreamCapture upstream(host);
    game->SetHost(&upstream.host);
    GameObject* player = Player();
    ASSERT_NE(player, nullptr);
    GameObject* terminal = Make("vehicle_term", 601, Vector3d(1002.0f, 1000.0f, 100.0f));
    ASSERT_NE(terminal, nullptr);

    // Nothing under the crosshair: the key asks for nothing.
    game->UseHints().UpdateUseHint();
    EXPECT_EQ(game->GetUseMode(), 0);
    EXPECT_TRUE(game->Actions().DoAction(KorvaneGameActions::kActionUse));
    EXPECT_TRUE(upstream.Sent("UseItemMessage").empty());

    game->SetInspectedObject(terminal);
    game->UseHints().UpdateUseHint();
    EXPECT_EQ(game->GetUseMode(), 2);
    EXPECT_TRUE(game->Actions().DoAction(KorvaneGameActions::kActionUse));
    const std::vector<std::string> sent = upstream.Sent("UseItemMessage");
    ASSERT_EQ(sent.size(), 1u) << ::testing::PrintToString(upstream.All());
    EXPECT_NE(sent[0].find("guid3=601"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("userGuid=500"), std::string::npos) << sent[0];

    // Walked out of reach, the same terminal offers nothing.
    player->SetPosition(Vector3d(990.0f, 1000.0f, 100.0f));
    game->UseHints().UpdateUseHint();
    EXPECT_EQ(game->GetUseMode(), 0);
    game->SetInspectedObject(nullptr);
}

// Squads known by id with their leader's name.
class LeaderNames : public SquadLookup {
public:
    bool HasSquad(int32_t squadId) const override { return leaders.count(squadId) != 0; }
    bool IsSquadLeaderName(int32_t squadId, const std::u16string& name) const override {
        auto it = leaders.find(squadId);
        return it != leaders.end() && it->second == name;
    }
    std::map<int32_t, std::u16string> leaders;
};

// A facility's main terminal offers its squad orders to the leader of a
// squad of its building's empire, once the building has a spawn tube; the
// others get its refusal's code, a player without a squad nothing, and the
// use key then asks the world to use the terminal.
TEST_F(TerminalUseHintTest, AMainTerminalOffersItsSquadOrdersToASquadLeaderOfItsEmpire) {
    avatartest::UpstreamCapture upstream(host);
    game->SetHost(&upstream.host);
    LeaderNames squads;
    SquadLookup* before = SquadLookup::Get();
    SquadLookup::Install(&squads);
    auto* player = static_cast<Avatar*>(Player());
    ASSERT_NE(player, nullptr);
    player->SetName(u"Vessa");
    player->SetEmpire(1);
    GameObject* outpost = Make("outpost", 700, Vector3d(1010.0f, 1000.0f, 100.0f));
    GameObject* terminal = Make("main_term", 701, Vector3d(1003.0f, 1000.0f, 100.0f));
    GameObject* tube = Make("tube", 702, Vector3d(1010.0f, 1004.0f, 100.0f));
    ASSERT_NE(outpost, nullptr);
    ASSERT_NE(terminal, nullptr);
    ASSERT_NE(tube, nullptr);
    outpost->SetEmpire(1);
    outpost->AddChild(terminal, 9);
    ASSERT_EQ(terminal->GetParent(), outpost);
    struct Case {
        const char* what;
        int32_t squad;
        const char16_t* leader;
        int32_t empire;
        bool tube;
        float east;
        int32_t code;
    };
    const Case cases[] = {
        {"no squad", 0, u"", 1, false, 3.0f, 0},
        {"another leads", 12, u"Tarn Holt", 1, false, 3.0f, 124},
        {"the leader, no spawn tube", 12, u"Vessa", 1, false, 3.0f, 125},
        {"the leader of another empire", 12, u"Vessa", 2, true, 3.0f, 14},
        {"the leader out of reach", 12, u"Vessa", 1, true, 6.0f, 0},
        {"the leader", 12, u"Vessa", 1, true, 3.0f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        squads.leaders.clear();
        if (c.squad != 0) {
            squads.leaders[c.squad] = c.leader;
        }
        player->SetSquadId(c.squad);
        player->SetEmpire(c.empire);
        // (The tube, once added, stays: the cases without it come first.)
        if (c.tube && tube->GetParent() == nullptr) {
            outpost->AddChild(tube, 3);
            ASSERT_EQ(tube->GetParent(), outpost);
        }
        player->SetPosition(Vector3d(1003.0f - c.east, 1000.0f, 100.0f));
        EXPECT_EQ(link.TerminalOf(*terminal).GetUseHint(*player), c.code);
    }
    game->SetInspectedObject(terminal);
    game->UseHints().UpdateUseHint();
    EXPECT_EQ(game->GetUseMode(), 7);
    EXPECT_TRUE(game->Actions().DoAction(KorvaneGameActions::kActionUse));
    const std::vector<std::string> sent = upstream.Sent("UseItemMessage");
    ASSERT_EQ(sent.size(), 1u) << ::testing::PrintToString(upstream.All());
    EXPECT_NE(sent[0].find("guid3=701"), std::string::npos) << sent[0];
    game->SetInspectedObject(nullptr);
    SquadLookup::Install(before);
}

// The crosshair's ray starts at the camera the program gives the link: with
// none there is no camera and no ray goes out.
TEST_F(TerminalUseHintTest, TheCrosshairsRayStartsAtTheViewsCamera) {
    ASSERT_NE(Player(), nullptr);
    Vector3d at;
    std::array<int32_t, 3> angles{};
    EXPECT_FALSE(link.GetCameraPose(at, angles));
    EXPECT_FALSE(game->Crosshair().QueueCameraRay());
    link.SetCameraPoseSource([](Vector3d& position, std::array<int32_t, 3>& pose) {
        position = Vector3d(1000.0f, 1000.0f, 101.6f);
        pose = {0, -200, 4096};
        return true;
    });
    ASSERT_TRUE(link.GetCameraPose(at, angles));
    EXPECT_FLOAT_EQ(at.z, 101.6f);
    EXPECT_EQ(angles, (std::array<int32_t, 3>{0, -200, 4096}));
    EXPECT_TRUE(game->Crosshair().QueueCameraRay());
    // One ray at a time: the next waits for the answer.
    EXPECT_FALSE(game->Crosshair().QueueCameraRay());
}

// A locker prompts as it answers itself: "@LockerInfo" (23) for a soldier
// of its empire in reach, the not-captured prompt (86) for another empire's,
// nothing out of reach; the use key then asks the world to use it.
TEST_F(TerminalUseHintTest, ALockerInReachOffersItsOwnPromptAndTheUseAsksTheWorld) {
    GameObject* player = Player();
    ASSERT_NE(player, nullptr);
    player->SetEmpire(1);
    struct Case {
        float east;
        int32_t empire;
        int32_t code;
    };
    const Case cases[] = {{2.0f, 1, 23}, {4.9f, 1, 23}, {2.0f, 2, 86}, {5.5f, 1, 0}};
    uint16_t guid = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.east) + " m east, empire " + std::to_string(c.empire));
        GameObject* locker = Make("locker", guid++, Vector3d(1000.0f + c.east, 1000.0f, 100.0f));
        ASSERT_NE(locker, nullptr);
        locker->SetEmpire(c.empire);
        EXPECT_EQ(link.TerminalOf(*locker).GetUseHint(*player), c.code);
    }
    avatartest::UpstreamCapture upstream(host);
    game->SetHost(&upstream.host);
    GameObject* locker = Make("locker", guid, Vector3d(1002.0f, 1000.0f, 100.0f));
    ASSERT_NE(locker, nullptr);
    locker->SetEmpire(1);
    game->SetInspectedObject(locker);
    game->UseHints().UpdateUseHint();
    EXPECT_EQ(game->GetUseMode(), 23);
    EXPECT_TRUE(game->Actions().DoAction(KorvaneGameActions::kActionUse));
    const std::vector<std::string> sent = upstream.Sent("UseItemMessage");
    ASSERT_EQ(sent.size(), 1u) << ::testing::PrintToString(upstream.All());
    EXPECT_NE(sent[0].find("guid3=" + std::to_string(guid)), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("userGuid=500"), std::string::npos) << sent[0];
    game->SetInspectedObject(nullptr);
}

}  // namespace
