// Damage feedback and deployment lines, deploy requests, component damage,
// bot actions and the overhead map's deployable icons.
#include <map>
#include <string>
#include <vector>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

namespace {

// A HUD with switches for the damage lines, the own colour and the presence of a map. Its map
// layers are plain vectors, so tests can read the icons the game placed.
class DeployMapHud : public gametest::RecordingHud {
public:
    bool AreDamageLinesShown() override { return damageLines; }
    uint32_t GetOwnDeployableColour() override { return ownColour; }
    // A layer comes into being when first asked for. The game gets a pointer into the std::map,
    // which stays valid while other layers are added.
    std::vector<MapIconItem>* GetMapLayer(int32_t zone, int32_t layer) override {
        return hasMap ? &layers[{zone, layer}] : nullptr;
    }
    // Reads zone 0 whatever zone the game is in, and works even while hasMap is false. A layer
    // never used reads as empty.
    const std::vector<MapIconItem>& Layer(int32_t layer) { return layers[{0, layer}]; }

    bool damageLines = true;
    uint32_t ownColour = 0x00112233;
    bool hasMap = true;
    std::map<std::pair<int32_t, int32_t>, std::vector<MapIconItem>> layers;
};

// Counts the feedback messages passed on to the mission side. The building name deliberately holds
// the characters that delimit arguments, so a deployment line shows whether they were removed.
class FeedbackDeployWorld : public gametest::RecordingWorld {
public:
    void ShowMissionDamageFeedback(const DamageFeedbackMessage&) override { ++missionSaw; }
    std::string GetBuildingName(int32_t, GameObject&) override { return "Hanish~^@x"; }
    int missionSaw = 0;
};

class FeedbackDeployObjects : public gametest::RecordingClientObjects {
public:
    void SetDeployState(GameObject& vehicle, uint32_t state, bool own) override {
        deploys.push_back({&vehicle, state, own});
    }
    // Records the object the call was made for and how many entries the map had, not the counts
    // themselves.
    void SetDeployedCounts(const std::map<uint32_t, uint32_t>& c) override {
        counts.push_back({portSubject, c.size()});
    }
    void PlayEmote(uint32_t emote, bool) override {
        GameObject& avatar = *portSubject;
        animations.push_back({&avatar, emote});
    }
    void EndDeployBusy(GameObject& avatar) override { deployEnds.push_back(&avatar); }
    struct Deploy {
        GameObject* vehicle;
        uint32_t state;
        bool own;
    };
    std::vector<Deploy> deploys;
    std::vector<std::pair<GameObject*, size_t>> counts;
    std::vector<std::pair<GameObject*, uint32_t>> animations;
    std::vector<GameObject*> deployEnds;
};

// Sets up a player avatar named Ada with Guid 10 and one record for each kind of object the tests
// need. Helpers fill messages about that player and either format them directly or send them
// through the receiver.
class KorvaneGameDeployFeedbackTest : public GameFixture {
protected:
    KorvaneGameDeployFeedbackTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"bot", {{"type", "avatar_bot"}, {"maxhealth", "100"}}},
            gametest::JeepRecord(),
            {"tower", {{"type", "building"}}},
            {"motionalarmsensor", {{"type", "motion_alarm_sensor_dest"}, {"range", "25"}}},
            {"sensor_shield", {{"type", "sensor_shield"}}},
        });
        // Comes after the records are added, since a later test looks up the type index of
        // "tower".
        objects.BuildTypeList();
        game->SetHud(&mapHud);
        game->SetWorld(&deployWorld);
        game->SetClientObjects(&deployObjects);
        player = static_cast<Avatar*>(objects.Create("avatar", 10));
        player->SetName(u"Ada");
        game->SetPlayerObject(player, 0, 0);
    }
    ~KorvaneGameDeployFeedbackTest() override {
        // The objects go after this fixture's collaborators.
        game->SetHud(&hud);
        game->SetWorld(&world);
        game->SetClientObjects(&clientObjects);
    }
    // A feedback line from "Bob" (by name) about the player (by guid).
    static void Fill(DamageFeedbackMessage& message, uint32_t kind, uint32_t action,
                     uint32_t what = 1) {
        // With the default stat of 1 the line names "@armor". The source is given as text and the
        // target as a Guid, so one message covers both ways of naming somebody.
        message.mTemplate = kind;
        message.mAction = action;
        message.mStat = what;
        message.mAmount = 25;
        message.mSourceIsText = 1;
        message.mSourceName = u"Bob";
        message.mTargetIsObject = 1;
        message.mTargetGuid = 10;
    }
    // Calls the formatter alone, so neither the damage switch nor the mission side plays a part;
    // Send takes the full path through the receiver.
    std::string Format(uint32_t kind, uint32_t action) {
        DamageFeedbackMessage message;
        Fill(message, kind, action);
        return game->DeployFeedback().FormatDamageFeedback(message);
    }
    void Send(uint32_t kind, uint32_t action) {
        DamageFeedbackMessage message;
        Fill(message, kind, action);
        game->Receiver().OnReceive(message);
    }
    void Deployed(uint16_t guid, uint32_t result, uint32_t count, uint32_t limit) {
        ObjectDeployedMessage message;
        message.mObjectGuid = guid;
        message.mObjectName = "he_mine";
        message.mResult = result;
        message.mCount = count;
        message.mMaximum = limit;
        game->Receiver().OnReceive(message);
    }

    DeployMapHud mapHud;
    FeedbackDeployWorld deployWorld;
    FeedbackDeployObjects deployObjects;
    Avatar* player = nullptr;
};

// The kind picks the key and which arguments follow; the action picks the word: 0 damaged, 1
// healed, 2 repaired, 3 revived. Kinds 0 and 1 have no line for action 3, while kind 7 changes its
// key for it. Kinds 9 and 15 give an empty string.
TEST_F(KorvaneGameDeployFeedbackTest, DamageLinesTakeTheirKeyAndArgumentsByKind) {
    struct Case {
        uint32_t kind;
        uint32_t action;
        const char* line;
    };
    const Case cases[] = {
        {0, 0, "@SelfHitDamageMessage^@damaged~^25~^@armor~"},
        {0, 1, "@SelfHitHealedMessage^@healed~^25~^@armor~^Bob~"},
        {0, 3, ""},
        {1, 0, "@WereHitByDamagedMessage^@damaged~^25~^@armor~^Bob~"},
        {1, 2, "@WereHitByHealedMessage^@repaired~^25~^@armor~^Bob~"},
        {1, 3, ""},
        {2, 0, "@WereHitByAMessage^Ada~^25~^Bob~"},
        {3, 0, "@WereHitForMessage^25~^@armor~"},
        {4, 0, "@YouHitMessage^Ada~^25~^@armor~"},
        {5, 0, "@YouHitTheMessage^Ada~^25~"},
        {6, 0, "@YouHitYourMessage^Ada~^25~"},
        {7, 1, "@YourWasHealedMessage^Ada~^@healed~^25~^@armor~^Bob~"},
        {7, 3, "@YourWasHitMessage^Ada~^@revived~^25~^@armor~^Bob~"},
        {8, 0, "@YouHaveBeenMessage^@damaged~^Bob~"},
        {9, 0, ""},
        {15, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.kind, c.action), c.line) << c.kind << " " << c.action;
    }
}

// An object with a name of its own shows it bare, as Ada does. Without one, its type is written as
// a key, "@jeep". An unknown Guid becomes "@null", and a target that is no object is named by its
// class id.
TEST_F(KorvaneGameDeployFeedbackTest, NamesComeFromObjectsTypesOrTheServerAsArguments) {
    GameObject* jeep = objects.Create("jeep", 11);
    ASSERT_NE(jeep, nullptr);
    DamageFeedbackMessage message;
    Fill(message, 4, 0, 7);
    message.mTargetGuid = 11;
    // What values beyond the table name nothing.
    EXPECT_EQ(game->DeployFeedback().FormatDamageFeedback(message), "@YouHitMessage^@jeep~^25~^~");
    message.mTargetGuid = 99;
    message.mStat = 4;
    EXPECT_EQ(game->DeployFeedback().FormatDamageFeedback(message),
              "@YouHitMessage^@null~^25~^@personal_shield~");
    message.mTargetIsObject = 0;
    message.mTargetClassId = objects.GetTypeIndex("tower");
    EXPECT_EQ(game->DeployFeedback().FormatDamageFeedback(message),
              "@YouHitMessage^@tower~^25~^@personal_shield~");
    // A sender's name can never close its argument or open another key.
    DamageFeedbackMessage sender;
    Fill(sender, 8, 0);
    // '^' opens an argument and '~' closes it. Both are dropped along with the line break, so the
    // name becomes "Eve@Evil" and stays a single argument; the '@' survives inside it.
    sender.mSourceName = u"Eve~^@Evil\n";
    EXPECT_EQ(game->DeployFeedback().FormatDamageFeedback(sender),
              "@YouHaveBeenMessage^@damaged~^Eve@Evil~");
}

// The switch silences the second damage line, but the heal line of kind 7 still appears.
TEST_F(KorvaneGameDeployFeedbackTest, DamageLinesStopWithTheShowDamageSwitchButHealLinesGoOn) {
    Send(4, 0);
    mapHud.damageLines = false;
    Send(4, 0);
    Send(7, 1);
    // Lines without a text add nothing.
    Send(9, 1);
    EXPECT_EQ(host.chat,
              (std::vector<std::string>{"@YouHitMessage^Ada~^25~^@armor~",
                                        "@YourWasHealedMessage^Ada~^@healed~^25~^@armor~^Bob~"}));
    // All four messages reach the mission side, including the silenced one and the one without
    // text, so that call must not depend on a line being shown.
    EXPECT_EQ(deployWorld.missionSaw, 4);
}

// Results 0 to 2 need the object and print its name as a key; result 3 uses other arguments, with
// count and limit first. Result 5 prints nothing, and neither does result 0 for the unknown Guid
// 99.
TEST_F(KorvaneGameDeployFeedbackTest, DeploymentLinesByResult) {
    GameObject* mine = objects.Create("jeep", 12);
    ASSERT_NE(mine, nullptr);
    // The count of 7 is above the limit of 5 and is shown as 5. The building's "Hanish~^@x" comes
    // out as "Hanish@x".
    Deployed(12, 0, 7, 5);
    Deployed(12, 1, 7, 5);
    Deployed(12, 2, 7, 5);
    // A mine deployment needs no object in the world.
    Deployed(99, 3, 2, 5);
    Deployed(99, 0, 2, 5);
    Deployed(12, 5, 2, 5);
    EXPECT_EQ(host.chat, (std::vector<std::string>{
                             "@DeploySuccessfulDeployment^@he_mine~^5~^5~^Hanish@x~",
                             "@DeployFailureMaximumObjectsExceeded^@he_mine~^5~^5~^Hanish@x~",
                             "@DeployFailureInvalidDeployment^@he_mine~",
                             "@DeploySuccessfulMineDeployment^2~^5~^@he_mine~"}));
}

// Whatever became of it, the server's word on a deployment ends the
// player's: his fire is no longer held for it.  A player in a vehicle body
// deploys nothing and is told nothing.
TEST_F(KorvaneGameDeployFeedbackTest, EveryDeploymentResultEndsThePlayersDeployment) {
    uint32_t results = 0;
    // Guid 99 names no object and results 4 and 5 are included, so the ending must come before any
    // early return for a missing object or a result without text.
    for (uint32_t result : {0u, 1u, 2u, 3u, 4u, 5u}) {
        Deployed(99, result, 1, 5);
        ++results;
        ASSERT_EQ(deployObjects.deployEnds.size(), results) << "result " << result;
        EXPECT_EQ(deployObjects.deployEnds.back(), player);
    }
    GameObject* jeep = objects.Create("jeep", 12);
    ASSERT_NE(jeep, nullptr);
    game->SetPlayerObject(jeep, 0, 0);
    Deployed(99, 0, 1, 5);
    EXPECT_EQ(deployObjects.deployEnds.size(), results);
}

// Each message is sent once to a fitting object and again to one that must be ignored: deploy
// requests want a vehicle, deployed counts a building, and bot actions a bot.
TEST_F(KorvaneGameDeployFeedbackTest, DeployRequestsCountsComponentsAndBotActions) {
    GameObject* jeep = objects.Create("jeep", 11);
    GameObject* tower = objects.Create("tower", 13);
    GameObject* bot = objects.Create("bot", 14);
    ASSERT_TRUE(jeep != nullptr && tower != nullptr && bot != nullptr);
    DeployRequestMessage request;
    request.mGuid1 = 11;
    // Guid 10 is the player, which makes the request his own and sets the flag checked below.
    request.mGuid2 = 10;
    request.mDeployState = 2;
    game->Receiver().OnReceive(request);
    request.mGuid1 = 13;
    game->Receiver().OnReceive(request);
    ASSERT_EQ(deployObjects.deploys.size(), 1u);
    EXPECT_EQ(deployObjects.deploys[0].vehicle, jeep);
    EXPECT_EQ(deployObjects.deploys[0].state, 2u);
    EXPECT_TRUE(deployObjects.deploys[0].own);

    ObjectDeployedCountMessage counts;
    counts.mBuildingGuid = 13;
    counts.mCounts = {{1, 2}, {3, 4}};
    game->Receiver().OnReceive(counts);
    // The jeep is no building, so its counts are dropped and the list stays at one entry.
    counts.mBuildingGuid = 11;
    game->Receiver().OnReceive(counts);
    ASSERT_EQ(deployObjects.counts.size(), 1u);
    EXPECT_EQ(deployObjects.counts[0].first, tower);

    game->Receiver().OnReceive(TriggerBotAction(14, 0, 0, 0));
    // A third argument of 1 plays nothing on the same bot, and the jeep in the next call is
    // refused although its arguments match the first.
    game->Receiver().OnReceive(TriggerBotAction(14, 0, 1, 0));
    game->Receiver().OnReceive(TriggerBotAction(11, 0, 0, 0));
    ASSERT_EQ(deployObjects.animations.size(), 1u);
    EXPECT_EQ(deployObjects.animations[0].first, bot);
    // The exact emote is left open; only its upper bound of 22 is fixed.
    EXPECT_LT(deployObjects.animations[0].second, 23u);
}

// Ownership is decided by comparing the owner Guid with the player's: 10 is the player, 77
// somebody else. Own icons carry an extra bit in their id, and a later recolouring picks out just
// those.
TEST_F(KorvaneGameDeployFeedbackTest, OwnIconsTakeTheOwnColourAndKeepItAfterAChange) {
    game->DeployFeedback().AddDeployableIcon(50, 100.0f, 200.0f, 0, 10);
    game->DeployFeedback().AddDeployableIcon(51, 100.0f, 200.0f, 9, 77);
    game->DeployFeedback().AddDeployableIcon(52, 100.0f, 200.0f, 8, 77);
    // The reference stays valid while further layers are created, because std::map does not move
    // its elements.
    const std::vector<MapIconItem>& own = mapHud.Layer(0);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].id, 50u | KorvaneGameDeployFeedback::kOwnIconBit);
    // The first and third colour bytes change places and the top byte becomes FF: 0x00112233 turns
    // into 0xFF332211.
    EXPECT_EQ(own[0].colour, 0xFF332211u);
    EXPECT_TRUE(own[0].highlighted);
    EXPECT_EQ(own[0].scale, 2.0f);
    // Type 9 lies in layer 10 and is highlighted; type 8 in layer 11 is not.
    ASSERT_EQ(mapHud.Layer(10).size(), 1u);
    EXPECT_TRUE(mapHud.Layer(10)[0].highlighted);
    ASSERT_EQ(mapHud.Layer(11).size(), 1u);
    EXPECT_FALSE(mapHud.Layer(11)[0].highlighted);
    mapHud.ownColour = 0x00AABBCC;
    game->DeployFeedback().RecolourOwnDeployableIcons();
    EXPECT_EQ(mapHud.Layer(0)[0].colour, 0xFFCCBBAAu);
    // Another player's icon stays white, since recolouring touches only own ones.
    EXPECT_EQ(mapHud.Layer(10)[0].colour, 0xFFFFFFFFu);
    // Adding the same guid again replaces its icon.
    game->DeployFeedback().AddDeployableIcon(50, 5.0f, 6.0f, 0, 10);
    ASSERT_EQ(mapHud.Layer(0).size(), 1u);
    EXPECT_EQ(mapHud.Layer(0)[0].x, 5.0f);
    // The bare Guid is passed, without the own bit, so removal has to look for both forms of the
    // id.
    game->DeployFeedback().RemoveDeployableIcon(50, 0);
    EXPECT_TRUE(mapHud.Layer(0).empty());
    // Leaving the world takes every icon with it.
    game->ResetWorldState();
    // These two icons belong to Guid 77, so the reset is not limited to the player's own.
    EXPECT_TRUE(mapHud.Layer(10).empty());
    EXPECT_TRUE(mapHud.Layer(11).empty());
}

// The list message must give the same result as adding icons one by one. Type 2 lands in layer 2
// with its circle in layer 3, and type 4 in layer 6.
TEST_F(KorvaneGameDeployFeedbackTest, DeployableListsAndColourChangesKeepTheSameIcons) {
    DeployableObjectsInfoMessage added;
    added.AddEntry({70, 2, {120.0f, 40.0f, 0.0f}, 10});
    added.AddEntry({71, 4, {130.0f, 50.0f, 0.0f}, 77});
    game->Receiver().OnReceive(added);
    ASSERT_EQ(mapHud.Layer(2).size(), 1u);
    EXPECT_EQ(mapHud.Layer(2)[0].id, 70u | KorvaneGameDeployFeedback::kOwnIconBit);
    EXPECT_EQ(mapHud.Layer(2)[0].y, 40.0f);
    ASSERT_EQ(mapHud.Layer(6).size(), 1u);
    // The sensor's range circle came with it.
    ASSERT_EQ(mapHud.Layer(3).size(), 1u);
    // A colour change of any other code leaves the icons; the deployables'
    // code recolours the own ones.
    mapHud.ownColour = 0x00AABBCC;
    game->OnColorSchemeChanged(34);
    EXPECT_EQ(mapHud.Layer(2)[0].colour, 0xFF332211u);
    game->OnColorSchemeChanged(KorvaneGame::kColorCodeDeployables);
    EXPECT_EQ(mapHud.Layer(2)[0].colour, 0xFFCCBBAAu);
    // Removal by the list takes the own icon and its circle.
    DeployableObjectsInfoMessage removed;
    // Zero turns the same message into a removal. The entry needs only its Guid and type: its
    // owner of 0 differs from the player, and the own icon is still found.
    removed.mAdd = 0;
    removed.AddEntry({70, 2, {0.0f, 0.0f, 0.0f}, 0});
    game->Receiver().OnReceive(removed);
    EXPECT_TRUE(mapHud.Layer(2).empty());
    EXPECT_TRUE(mapHud.Layer(3).empty());
    // Guid 71 was not in the removal list, so its icon remains.
    EXPECT_EQ(mapHud.Layer(6).size(), 1u);
}

TEST_F(KorvaneGameDeployFeedbackTest, LoadingAnotherMapClearsTheIconsOfTheZoneLeft) {
    game->DeployFeedback().AddDeployableIcon(80, 1.0f, 2.0f, 0, 77);
    game->DeployFeedback().AddDeployableIcon(81, 1.0f, 2.0f, 9, 77);
    ASSERT_EQ(mapHud.Layer(0).size(), 1u);
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "z1", 100, 10, 0, -1));
    // The layers read below are those of zone 0. Had the zone not changed, they would say nothing
    // about the zone that was left.
    ASSERT_NE(game->GetZone(), 0);
    EXPECT_TRUE(mapHud.Layer(0).empty());
    EXPECT_TRUE(mapHud.Layer(10).empty());
}

// The radius comes from the "range" of the object's record, so "25" becomes a bound of 25. The
// circle lies in layer 3 under the sensor's Guid, and removing the sensor has to remove it as
// well.
TEST_F(KorvaneGameDeployFeedbackTest, SensorsGetARangeCircleThatGoesWithThem) {
    game->DeployFeedback().AddDeployableIcon(60, 1.0f, 2.0f, 2, 77);
    // The shield's record has no range: no circle.
    game->DeployFeedback().AddDeployableIcon(61, 1.0f, 2.0f, 11, 77);
    ASSERT_EQ(mapHud.Layer(2).size(), 1u);
    ASSERT_EQ(mapHud.Layer(13).size(), 1u);
    ASSERT_EQ(mapHud.Layer(3).size(), 1u);
    EXPECT_EQ(mapHud.Layer(3)[0].id, 60u);
    // White with a top byte of 80 in place of FF, which sets the circle apart from the opaque
    // icons.
    EXPECT_EQ(mapHud.Layer(3)[0].colour, 0x80FFFFFFu);
    EXPECT_EQ(mapHud.Layer(3)[0].bounds[1], 25.0f);
    game->DeployFeedback().RemoveDeployableIcon(60, 2);
    EXPECT_TRUE(mapHud.Layer(2).empty());
    EXPECT_TRUE(mapHud.Layer(3).empty());
    // A type beyond the table is refused with a log line.
    game->DeployFeedback().AddDeployableIcon(62, 1.0f, 2.0f, 12, 77);
    EXPECT_EQ(logs.log->CountContaining("deployable type 12 is out of range"), 1);
    // Without the map nothing is placed.
    mapHud.hasMap = false;
    // The HUD returns a null layer here, and the icon must be skipped without touching it. Turning
    // the map back on does not bring it in later.
    game->DeployFeedback().AddDeployableIcon(63, 1.0f, 2.0f, 0, 77);
    mapHud.hasMap = true;
    EXPECT_TRUE(mapHud.Layer(0).empty());
}

}  // namespace
