// The name display's reading of the running session: the avatars' own
// states as the tags need them.
#include "knclient/hud/radar/SessionNameTagSource.h"

#include <gtest/gtest.h>

#include <map>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

namespace {

// The client avatars' talk times, as the objects family keeps them.
class TalkingObjects : public gametest::RecordingClientObjects {
public:
    void SetTalkTime(uint32_t until) override {
        GameObject& avatar = *portSubject;
        talk[&avatar] = until;
    }
    uint32_t GetTalkTime() override {
        GameObject& avatar = *portSubject;
        const auto found = talk.find(&avatar);
        return found != talk.end() ? found->second : 0;
    }
    std::map<GameObject*, uint32_t> talk;
    // Deployed equipment whose type asks for a tag, with its name and the
    // offset of its tag.
    bool GetInspectInfo(GameObject& object, std::string& name, float& range) override {
        const auto found = tags.find(&object);
        if (found == tags.end()) {
            return false;
        }
        name = found->second;
        range = 20.0f;
        return true;
    }
    bool GetNameTagOffset(GameObject& object, Vector3d& offset) override {
        if (tags.count(&object) == 0) {
            return false;
        }
        offset = Vector3d(0.0, 0.0, 3.1);
        return true;
    }
    std::map<GameObject*, std::string> tags;
};

class SessionNameTagSourceTest : public gametest::GameFixture {
protected:
    SessionNameTagSourceTest() {
        game->SetClientObjects(&talking);
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(),
                            {"post", {{"type", "generic"}}},
                            {"shadowsight_vision", {{"type", "implant"}, {"weapon_OK", "true"}}}});
        player = MakePlayer(60);
        other = MakeActiveAvatar(61, Vector3d(10.0, 0.0, 0.0));
    }
    TalkingObjects talking;
    Avatar* player = nullptr;
    Avatar* other = nullptr;
};

// A player who just spoke or emoted blinks until his time; once it passed
// the time reads 0 and is spent.
TEST_F(SessionNameTagSourceTest, ATalkTimeAheadBlinksAndOncePassedIsSpent) {
    SessionNameTagSource source(*game);
    NameTagFacts facts;
    ASSERT_TRUE(source.Describe(*other, *player, facts));
    EXPECT_EQ(facts.emoteTime, 0u);
    const uint32_t until = source.Now() + 1000;
    talking.SoldierKitOf(*other).SetTalkTime(until);
    facts = NameTagFacts();
    ASSERT_TRUE(source.Describe(*other, *player, facts));
    EXPECT_EQ(facts.emoteTime, until);
    clock.Advance(1000);
    facts = NameTagFacts();
    ASSERT_TRUE(source.Describe(*other, *player, facts));
    EXPECT_EQ(facts.emoteTime, 0u);
    EXPECT_EQ(talking.talk[other], 0u);
}

// A searching player in a squad looks for members; one without a squad
// looks for a squad; nobody else for either.
TEST_F(SessionNameTagSourceTest, ASearchReadsAsLookingForMembersInASquadElseForASquad) {
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    struct Case {
        int32_t search;
        int32_t squad;
        bool members;
        bool squadWanted;
    };
    const Case cases[] = {
        {0, 0, false, false}, {0, 4, false, false}, {1, 4, true, false}, {1, 0, false, true}};
    SessionNameTagSource source(*game);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.search << "/" << c.squad);
        other->SetSquadId(c.squad);
        other->SetSearchState(c.search, false);
        NameTagFacts facts;
        ASSERT_TRUE(source.Describe(*other, *player, facts));
        EXPECT_TRUE(facts.avatar);
        EXPECT_EQ(facts.lookingForSquadMembers, c.members);
        EXPECT_EQ(facts.lookingForSquad, c.squadWanted);
    }
}

// Deployed equipment is tagged only when its type asks for a tag: its own
// name at its own offset, in the player's colour when it is his.
TEST_F(SessionNameTagSourceTest, EquipmentIsTaggedOnlyWhenItsTypeAsksForOne) {
    GameObject* generator = objects.Create("post", 70);
    GameObject* crate = objects.Create("post", 71);
    ASSERT_NE(generator, nullptr);
    ASSERT_NE(crate, nullptr);
    generator->SetPosition(Vector3d(20.0, 0.0, 5.0));
    generator->SetMaxHealth(2000.0f);
    generator->SetHealth(1500.0f);
    generator->SetOwner(player);
    talking.tags[generator] = "Shield generator";
    SessionNameTagSource source(*game);
    NameTagFacts facts;
    EXPECT_FALSE(source.Describe(*crate, *player, facts)) << "its type asks for no tag";
    facts = NameTagFacts();
    ASSERT_TRUE(source.Describe(*generator, *player, facts));
    EXPECT_TRUE(facts.eligible);
    EXPECT_FALSE(facts.avatar);
    EXPECT_FALSE(facts.vehicle);
    EXPECT_EQ(facts.name, u"Shield generator");
    EXPECT_FLOAT_EQ(facts.head.z, 8.1f);
    EXPECT_TRUE(facts.ownedByPlayer);
    EXPECT_FLOAT_EQ(facts.health, 1500.0f);
    EXPECT_TRUE(facts.passengers.empty());
}

// The shadowsight icon follows the avatar's running night-vision implant;
// a targeting reply counts until the player's next targeting request.
// An enemy's tag shows while his detection level exceeds his threshold: the
// level rate the detection pass keeps for him (0.1 for a friend close by,
// 0.25 for an enemy within 40 units, rising with the distance beyond).
TEST_F(SessionNameTagSourceTest, TheThresholdIsTheDetectionPassesLevelRate) {
    ASSERT_NE(other, nullptr);
    SessionNameTagSource source(*game);
    struct Case {
        const char* who;
        bool enemy;
        double x;
        float threshold;
    };
    const Case cases[] = {{"friend at 10", false, 10.0, 0.1f},
                          {"enemy at 10", true, 10.0, 0.25f},
                          {"enemy at 150", true, 150.0, 0.25f + 1.75f * 20900.0f / 38400.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        other->SetEmpire(c.enemy ? (player->GetEmpire() + 1) % 3 : player->GetEmpire());
        other->SetPosition(Vector3d(c.x, 0.0, 0.0));
        game->Detection().UpdateDetection(0.01f);
        const KorvaneGameDetection::DetectionState* state =
            game->Detection().GetDetectionState(other);
        ASSERT_NE(state, nullptr);
        NameTagFacts facts;
        ASSERT_TRUE(source.Describe(*other, *player, facts));
        EXPECT_NEAR(facts.detectionThreshold, c.threshold, 1e-4f);
        EXPECT_EQ(facts.detectionThreshold, state->rate);
    }
}

TEST_F(SessionNameTagSourceTest, ShadowsightAndTargetingRepliesComeFromTheSession) {
    ASSERT_NE(other, nullptr);
    SessionNameTagSource source(*game);
    NameTagFacts facts;
    ASSERT_TRUE(source.Describe(*other, *player, facts));
    EXPECT_FALSE(facts.shadowsight);
    EXPECT_FALSE(facts.targetingReplyFresh);
    ASSERT_TRUE(other->SetMaxImplants(1));
    ASSERT_TRUE(other->SetImplant(0, SessionNameTagSource::kShadowsightImplantType));
    ASSERT_TRUE(other->SetImplantEnabled(0, true));
    facts = NameTagFacts();
    ASSERT_TRUE(source.Describe(*other, *player, facts));
    EXPECT_FALSE(facts.shadowsight) << "enabled is not running";
    other->GetImplants()->BeginActivation(0);
    ASSERT_TRUE(other->GetImplants()->FinishActivation(0));
    facts = NameTagFacts();
    ASSERT_TRUE(source.Describe(*other, *player, facts));
    EXPECT_TRUE(facts.shadowsight);

    game->Detection().UpdateDetection(0.1f);
    ASSERT_NE(game->Detection().GetDetectionState(other), nullptr);
    clock.Advance(10);
    game->Detection().RefreshTargetingImplant();
    clock.Advance(10);
    TargetingInfoMessage reply;
    reply.AddEntry(static_cast<uint16_t>(other->GetGuid()), 1.0f, 1.0f);
    game->Receiver().OnReceive(reply);
    facts = NameTagFacts();
    ASSERT_TRUE(source.Describe(*other, *player, facts));
    EXPECT_TRUE(facts.targetingReplyFresh);
    clock.Advance(10);
    game->Detection().RefreshTargetingImplant();
    facts = NameTagFacts();
    ASSERT_TRUE(source.Describe(*other, *player, facts));
    EXPECT_FALSE(facts.targetingReplyFresh);
}

}  // namespace

namespace {

// The server's word on a link-dead driver marks his name and his place in
// the passenger list, until he is back in control or gone.
TEST_F(SessionNameTagSourceTest, ALinkDeadDriverIsMarkedUntilBackInControl) {
    objects.AddRecords({gametest::DrivenJeepRecord()});
    auto* jeep = static_cast<Vehicle*>(objects.Create("jeep", 20));
    ASSERT_NE(jeep, nullptr);
    jeep->AddChild(other, static_cast<uint32_t>(jeep->FindMountPointByName("driver")->mSlotIndex));
    ASSERT_EQ(jeep->GetDriver(), other);
    SessionNameTagSource source(*game);
    auto driverMarked = [&]() {
        NameTagFacts facts;
        EXPECT_TRUE(source.Describe(*other, *player, facts));
        NameTagFacts vehicle;
        EXPECT_TRUE(source.Describe(*jeep, *player, vehicle));
        EXPECT_EQ(vehicle.passengers.size(), 1u);
        const bool listed = !vehicle.passengers.empty() && vehicle.passengers[0].linkDead;
        EXPECT_EQ(listed, facts.linkDead);
        return facts.linkDead;
    };
    const uint16_t self = static_cast<uint16_t>(player->GetGuid());
    EXPECT_FALSE(driverMarked());
    // "May be link-dead" changes nothing; "is link-dead" marks him.
    game->Receiver().OnLinkDeadAwareness(LinkDeadAwarenessMsg(self, 20, 0));
    EXPECT_FALSE(driverMarked());
    game->Receiver().OnLinkDeadAwareness(LinkDeadAwarenessMsg(self, 20, 1));
    EXPECT_TRUE(driverMarked());
    // Word about another player's vehicle is not the player's to take.
    game->Receiver().OnLinkDeadAwareness(
        LinkDeadAwarenessMsg(static_cast<uint16_t>(self + 5), 20, 6));
    EXPECT_TRUE(driverMarked());
    game->Receiver().OnLinkDeadAwareness(LinkDeadAwarenessMsg(self, 20, 6));
    EXPECT_FALSE(driverMarked());
    // A deleted guid forgets the mark.
    game->Receiver().OnLinkDeadAwareness(LinkDeadAwarenessMsg(self, 20, 5));
    EXPECT_TRUE(driverMarked());
    ObjectDeleteMessage gone;
    gone.mObjectGuid = static_cast<uint16_t>(other->GetGuid());
    gone.mMode = 0;
    game->Receiver().OnReceive(gone);
    EXPECT_FALSE(game->Binds().IsLinkDead(*player));
    Avatar* again = MakeActiveAvatar(static_cast<uint16_t>(gone.mObjectGuid));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(game->Binds().IsLinkDead(*again));
}

// The client avatar's own rule hides a name: here his type's record says
// whether the name display shows it.  The avatars are the session's own,
// with their client objects.
class OwnedNameTagTest : public hudtest::HUDFixture {};

TEST_F(OwnedNameTagTest, TheClientObjectDecidesWhetherTheNameIsHidden) {
    objects.Initialize();
    objects.AddRecords(
        {gametest::AvatarRecord(),
         {"named", {{"type", "avatar"}, {"namevisiblebynamedisplaymanager", "true"}}}});
    ASSERT_TRUE(game->CreateObjectManager());
    ClientGameObjectManager* owned = game->GetOwnedObjectManager();
    GameObject* self = owned->CreateGameObject(StringRef("avatar"), 79, 0);
    GameObject* plain = owned->CreateGameObject(StringRef("avatar"), 80, 0);
    GameObject* named = owned->CreateGameObject(StringRef("named"), 81, 0);
    ASSERT_TRUE(self != nullptr && plain != nullptr && named != nullptr);
    game->SetPlayerObject(self, 0, 0);
    ASSERT_NE(game->OwnedClientOf(plain), nullptr);
    SessionNameTagSource source(*game);
    NameTagFacts facts;
    ASSERT_TRUE(source.Describe(*plain, *self, facts));
    EXPECT_TRUE(facts.hiddenName);
    EXPECT_EQ(facts.supportFlags, 0u);
    facts = NameTagFacts();
    ASSERT_TRUE(source.Describe(*named, *self, facts));
    EXPECT_FALSE(facts.hiddenName);
    game->SetPlayerObject(nullptr, 0, 0);
}

}  // namespace
