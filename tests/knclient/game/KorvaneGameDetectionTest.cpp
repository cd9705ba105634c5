// What the player sees around him, how well he has identified it, and what
// he reports.
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/TargetingImplantRequest.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/GameObjectManager.h"

using gametest::GameFixture;

namespace {

// Detections the client objects record.
class DetectionClientObjects : public gametest::RecordingClientObjects {
public:
    // Each call adds one entry, so a test can check how many detections came through as well as
    // what they held. Objects are kept by address, and an entry is only good for as long as its
    // object lives.
    void RecordDetection(GameObject& object, uint16_t detector, int32_t kind) override {
        recorded.push_back({&object, detector, kind});
    }
    // Marks are kept apart from detections because the tests count the two separately. A mark that
    // is being cleared arrives here with value 0.
    void RefreshDetectionMark(GameObject& object, uint32_t value, bool heard) override {
        marks.push_back({&object, value, heard});
    }
    // One shared bit is enough for true. An object without an entry counts as having no flags, so
    // a test only fills in the objects whose flags matter to it.
    bool TestClientFlags(GameObject& object, uint32_t mask) override {
        auto found = clientFlags.find(&object);
        return found != clientFlags.end() && (found->second & mask) != 0;
    }
    std::map<const GameObject*, uint32_t> clientFlags;
    struct Record {
        GameObject* object;
        uint16_t detector;
        int32_t kind;
    };
    std::vector<Record> recorded;
    struct Mark {
        GameObject* object;
        uint32_t value;
        bool heard;
    };
    std::vector<Mark> marks;
};

// The player is avatar 10 of empire 0 at the origin, so another object's coordinates read directly
// as its offset from him. Empire 0 is therefore a friend in these tests and empire 1 an enemy.
class KorvaneGameDetectionTest : public GameFixture {
protected:
    KorvaneGameDetectionTest() {
        game->SetClientObjects(&client);
        objects.Initialize();
        objects.SetEngine(&engine);
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"targeting", {{"type", "implant"}}},
            {"audio_amplifier", {{"type", "implant"}, {"effect_data", "30"}}},
            {"manned_turret", {{"type", "vehicle"}}},
            {"fury", {{"type", "vehicle"}}},
        });
        player = MakeAvatar(10, 0, Vector3d(0.0f, 0.0f, 0.0f));
        game->SetPlayerObject(player, 0, 0);
    }
    // Sets empire and health together, so an avatar is complete before the first update sees it.
    // The registry keeps the object; callers only hold the pointer.
    Avatar* MakeAvatar(uint16_t guid, int32_t empire, const Vector3d& position) {
        Avatar* avatar = MakeActiveAvatar(guid, position);
        avatar->SetEmpire(empire);
        avatar->SetInitialHealth(100.0f);
        return avatar;
    }
    // Slot, implant, enabling and activation build on one another, so the order matters. A failed
    // ASSERT leaves only this helper and not the calling test, which is why the last line checks
    // the end result the tests depend on.
    void GiveTargetingImplant() {
        ASSERT_TRUE(player->SetMaxImplants(1));
        ASSERT_TRUE(player->SetImplant(0, KorvaneGameDetection::kTargetingImplantType));
        ASSERT_TRUE(player->SetImplantEnabled(0, true));
        // Finishing straight after beginning makes the implant active without any game time
        // passing, so detection levels are not touched by the setup.
        player->GetImplants()->BeginActivation(0);
        ASSERT_TRUE(player->GetImplants()->FinishActivation(0));
        ASSERT_TRUE(game->Detection().HasTargetingImplant());
    }

    // The engine is a member of this class and is destroyed before the inherited registry, so the
    // registry has to let go of it here.
    ~KorvaneGameDetectionTest() override { objects.SetEngine(nullptr); }

    objtest::ScriptedEngine engine;
    DetectionClientObjects client;
    Avatar* player = nullptr;
};

TEST_F(KorvaneGameDetectionTest, AFriendAt59UnitsIsFullyIdentifiedJustAfterATenthOfASecond) {
    Avatar* friendly = MakeAvatar(20, 0, Vector3d(59.0f, 0.0f, 0.0f));
    // The level counts elapsed seconds: 0.1 after this update. The next 0.001 takes it past the
    // tenth of a second, and it then reads as full instead of 0.101. IsDetected is already true
    // before the level is full.
    game->Detection().UpdateDetection(0.1f);
    ASSERT_NE(game->Detection().GetDetectionState(friendly), nullptr);
    EXPECT_FLOAT_EQ(game->Detection().GetDetectionState(friendly)->level, 0.1f);
    EXPECT_TRUE(game->Detection().IsDetected(friendly));
    game->Detection().UpdateDetection(0.001f);
    EXPECT_FLOAT_EQ(game->Detection().GetDetectionState(friendly)->level,
                    KorvaneGameDetection::kFullDetection);
}

// Inside a container only a manned turret stays in sight; the kind is the
// vehicle's own, not its object type.
TEST_F(KorvaneGameDetectionTest, OnlyAMannedTurretIsSeenInsideItsContainer) {
    const struct {
        const char* type;
        bool seen;
    } cases[] = {{"manned_turret", true}, {"fury", false}};
    // Objects of an earlier case stay in the registry, so guids keep counting: 30 and 31 for the
    // turret case, 32 and 33 for the other.
    uint16_t guid = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        GameObject* holder = objects.Create("crate", guid++);
        GameObject* vehicle = objects.Create(c.type, guid++);
        ASSERT_NE(vehicle, nullptr);
        // Both objects stand 20 units from the player, and the vehicle shares his empire. Range
        // and side are thus the same in both cases, and only the vehicle's type can change the
        // result.
        holder->SetPosition(Vector3d(20.0f, 0.0f, 0.0f));
        vehicle->SetPosition(Vector3d(20.0f, 0.0f, 0.0f));
        vehicle->SetEmpire(0);
        holder->AddChild(vehicle, 0);
        // Without this check a refused AddChild would leave the vehicle standing in the open, and
        // the case would no longer be about containers.
        ASSERT_EQ(vehicle->GetParent(), holder);
        game->Detection().UpdateDetection(0.2f);
        EXPECT_EQ(game->Detection().IsDetected(vehicle), c.seen);
    }
}

TEST_F(KorvaneGameDetectionTest, The250UnitScanRangeIncludesItsEdgeAndNothingBeyond) {
    Avatar* friendly = MakeAvatar(20, 0, Vector3d(50.0f, 0.0f, 0.0f));
    Avatar* enemy = MakeAvatar(21, 1, Vector3d(0.0f, 100.0f, 0.0f));
    // The straight line to this point is about 250.05 units because of the height of 5. It is
    // scanned only because the distance is taken flat, as exactly 250.
    Avatar* edge = MakeAvatar(22, 1, Vector3d(0.0f, -250.0f, 5.0f));
    game->Detection().UpdateDetection(0.05f);
    // Friend and enemy are asked about differently: the friend counts as detected, while the enemy
    // 100 units away is looked up in the sight list.
    EXPECT_TRUE(game->Detection().IsDetected(friendly));
    EXPECT_TRUE(game->Detection().IsInSightList(enemy));
    // Exactly 250 across (height does not count) is scanned.
    EXPECT_NE(game->Detection().GetDetectionState(edge), nullptr);

    // One hundredth of a unit past the limit is enough, and a single update drops both objects;
    // neither lingers for a while.
    friendly->SetPosition(Vector3d(250.01f, 0.0f, 0.0f));
    enemy->SetPosition(Vector3d(0.0f, 250.01f, 0.0f));
    game->Detection().UpdateDetection(0.05f);
    EXPECT_FALSE(game->Detection().IsDetected(friendly));
    EXPECT_FALSE(game->Detection().IsInSightList(enemy));
    // The avatar at the edge has not moved and is still within the scan range, yet the list is
    // empty. Being scanned is not enough to be listed as detected.
    std::vector<GameObject*> seen;
    game->Detection().GetDetectedObjects(seen);
    EXPECT_TRUE(seen.empty());
}

TEST_F(KorvaneGameDetectionTest, TheTargetingImplantBringsAnEnemyAt210IntoSightRange) {
    // 210 lies inside the scan range of 250 but outside the plain sight range, so the implant
    // alone decides whether this enemy enters the sight list.
    Avatar* enemy = MakeAvatar(21, 1, Vector3d(210.0f, 0.0f, 0.0f));
    game->Detection().UpdateDetection(0.05f);
    EXPECT_FALSE(game->Detection().IsInSightList(enemy));
    EXPECT_EQ(host.Count(TargetingImplantRequest::kOpcode), 0);

    GiveTargetingImplant();
    // The same update that brings the enemy into sight also sends the targeting request; before
    // the implant was active the count stayed at 0.
    game->Detection().UpdateDetection(0.05f);
    EXPECT_TRUE(game->Detection().IsInSightList(enemy));
    ASSERT_EQ(host.Count(TargetingImplantRequest::kOpcode), 1);
}

TEST_F(KorvaneGameDetectionTest, ATargetingReportNeverHoldsMoreThan64Entries) {
    GiveTargetingImplant();
    // Seventy enemies stand 100 to 169 units away, all nearer than the 210 the implant is known to
    // cover. That is six more than one report may hold.
    for (uint16_t i = 0; i < 70; ++i) {
        MakeAvatar(static_cast<uint16_t>(100 + i), 1, Vector3d(100.0f + i, 0.0f, 0.0f));
    }
    game->Detection().UpdateDetection(0.05f);
    ASSERT_EQ(host.Count(TargetingImplantRequest::kOpcode), 1);
    // A refresh sends a report of its own without another update, so the limit is checked on both
    // ways of sending.
    game->Detection().RefreshTargetingImplant();
    ASSERT_EQ(host.Count(TargetingImplantRequest::kOpcode), 2);
    ASSERT_EQ(host.targetingEntries.size(), 2u);
    for (size_t entries : host.targetingEntries) {
        // An empty report would also satisfy the upper limit, so each must hold something.
        EXPECT_GT(entries, 0u);
        EXPECT_LE(entries, 64u);
    }
}

// A detector being taken apart or built up (its client bits 21 and 22)
// reports nothing.
TEST_F(KorvaneGameDetectionTest, ADetectorTakenApartOrBuildingUpReportsNothing) {
    Avatar* detector = MakeAvatar(40, 1, Vector3d(20.0f, 0.0f, 0.0f));
    Avatar* seen = MakeAvatar(41, 0, Vector3d(30.0f, 0.0f, 0.0f));
    // The pass with flags 0 is the control: it shows that the message does get recorded, so the
    // silence in the other two passes comes from bit 21 or 22.
    for (uint32_t flags : {0u, 1u << 21, 1u << 22}) {
        SCOPED_TRACE(flags);
        // Cleared on every pass, since the record from the first would otherwise be counted again
        // in the later ones.
        client.recorded.clear();
        client.clientFlags[detector] = flags;
        // The message names its objects by guid: 40 is the detector whose client flags were just
        // set, 41 the avatar it saw.
        game->Receiver().OnReceive(ObjectDetectedMessage(40, 40, 0, 41));
        EXPECT_EQ(client.recorded.size(), flags == 0 ? 1u : 0u);
    }
    EXPECT_NE(seen, nullptr);
}

TEST_F(KorvaneGameDetectionTest, WithoutASquadAReportFrameIsAppliedLocallyAndNothingIsSent) {
    // An enemy avatar 10 units ahead, seen by a clear line of sight.
    Avatar* enemy = MakeAvatar(21, 1, Vector3d(10.0f, 0.0f, 0.0f));
    // The scripted hits name guid 21, the enemy himself, so nothing stands between him and the
    // player. They are set up before the first update runs.
    for (int i = 0; i < 3; ++i) {
        engine.ScriptRayTrace(objtest::ScriptedEngine::MakeHit(Vector3d(10.0f, 0.0f, 1.6f),
                                                               Vector3d(-1.0f, 0.0f, 0.0f), 21));
    }
    // The two updates add up to 1.1 seconds. The enemy is then fully identified, and exactly one
    // detection has been recorded, not one for each update.
    game->Detection().UpdateDetection(0.5f);
    game->Detection().UpdateDetection(0.6f);
    EXPECT_FLOAT_EQ(game->Detection().GetDetectionState(enemy)->level,
                    KorvaneGameDetection::kFullDetection);
    ASSERT_EQ(client.recorded.size(), 1u);
    EXPECT_EQ(client.recorded[0].object, enemy);
    // The detector is the player's own guid, since it was he who saw the enemy.
    EXPECT_EQ(client.recorded[0].detector, 10);
    EXPECT_EQ(host.Count(ObjectDetectedMessage::kOpcode), 0);

    // In a squad the same report also goes to the server.
    player->SetSquadId(3);
    game->Detection().UpdateDetection(1.0f);
    EXPECT_EQ(host.Count(ObjectDetectedMessage::kOpcode), 1);
}

// The frame runs the scan only while the HUD has its map window.
class MapWindowHud : public gametest::RecordingHud {
public:
    // The return value alone tells the frame whether there is a map window. The arguments are
    // ignored and the bool reference is left as the caller set it.
    bool UpdateMapWindow(GameObjectManager*, float, bool&) override { return hasMap; }
    bool hasMap = false;
};

TEST_F(KorvaneGameDetectionTest, TheFrameScansOnlyWhileTheMapWindowExists) {
    MapWindowHud mapHud;
    game->SetHud(&mapHud);
    Avatar* friendly = MakeAvatar(20, 0, Vector3d(30.0f, 0.0f, 0.0f));
    // The friend is at 30 units, well inside the range, and both frames last equally long. Only
    // hasMap differs between them.
    game->Update(0.05f);
    EXPECT_FALSE(game->Detection().IsDetected(friendly));
    mapHud.hasMap = true;
    game->Update(0.05f);
    EXPECT_TRUE(game->Detection().IsDetected(friendly));
    // The map HUD is a local of this test, so the game is given the fixture's HUD again before the
    // local goes out of scope.
    game->SetHud(&hud);
}

TEST_F(KorvaneGameDetectionTest, TheAmplifierFlagNeedsAnActiveImplantAnEnemyAndItsRange) {
    // The amplifier's range is 30: the first value of its record's effect data.
    const struct {
        const char* name;
        // When false, a crate becomes the player object although the listener with the active
        // implant still exists. An implant counts only on the player object itself.
        bool avatar;
        bool active;
        int32_t empire;
        float distance;
        bool heard;
    } cases[] = {
        {"no avatar", false, true, 1, 10.0f, false},
        {"implant inactive", true, false, 1, 10.0f, false},
        {"same empire", true, true, 0, 10.0f, false},
        {"exactly at range", true, true, 1, 30.0f, true},
        {"just beyond", true, true, 1, 30.01f, false},
    };
    uint16_t guid = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh listener, so no implant state carries over. Three guids are used
        // per case, 100 to 102 for the first.
        Avatar* listener = MakeAvatar(guid++, 0, Vector3d(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(listener->SetMaxImplants(1));
        ASSERT_TRUE(listener->SetImplant(0, KorvaneGameDetection::kAudioAmplifierImplantType));
        ASSERT_TRUE(listener->SetImplantEnabled(0, true));
        if (c.active) {
            listener->GetImplants()->BeginActivation(0);
            ASSERT_TRUE(listener->GetImplants()->FinishActivation(0));
        }
        GameObject* crate = objects.Create("crate", guid++);
        ASSERT_NE(crate, nullptr);
        game->SetPlayerObject(c.avatar ? static_cast<GameObject*>(listener) : crate, 0, 0);
        Avatar* target = MakeAvatar(guid++, c.empire, Vector3d(0.0f, c.distance, 0.0f));
        // Changing the player object can itself produce marks, so they are cleared after the setup
        // and just before the call under test.
        client.marks.clear();
        // The 7 has no meaning for the check beyond coming out unchanged in the mark, while the
        // heard flag is worked out anew from listener and target.
        game->Detection().RefreshDetection(*target, 7);
        ASSERT_EQ(client.marks.size(), 1u);
        EXPECT_EQ(client.marks[0].object, target);
        EXPECT_EQ(client.marks[0].value, 7u);
        // The limit is inclusive: a target at 30.0 is heard, one at 30.01 is not.
        EXPECT_EQ(client.marks[0].heard, c.heard);
    }
}

// A noise reaches the session's report only for a player avatar of another
// empire whose audio amplifier is active; the report carries its distance.
TEST_F(KorvaneGameDetectionTest, ANoiseIsHeardByAnEnemyAvatarWithAnActiveAmplifier) {
    const struct {
        const char* name;
        bool avatar;
        bool installed;
        bool active;
        int32_t empire;
        int32_t moving;
        bool heard;
    } cases[] = {
        {"no avatar", false, true, true, 1, 1, false},
        {"no implant", true, false, false, 1, 1, false},
        {"implant not active", true, true, false, 1, 1, false},
        {"same empire", true, true, true, 0, 1, false},
        {"enemy, moving", true, true, true, 1, 1, true},
        {"neutral, standing", true, true, true, 3, 0, true},
    };
    uint16_t guid = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Listener and source share the offset (1, 2), so the distance between them is exactly
        // 400. Measured from the origin it would come out near 402, and the check on the report
        // would fail.
        Avatar* listener = MakeAvatar(guid++, 0, Vector3d(1.0f, 2.0f, 0.0f));
        if (c.installed) {
            ASSERT_TRUE(listener->SetMaxImplants(1));
            ASSERT_TRUE(listener->SetImplant(0, KorvaneGameDetection::kAudioAmplifierImplantType));
            ASSERT_TRUE(listener->SetImplantEnabled(0, true));
        }
        if (c.active) {
            listener->GetImplants()->BeginActivation(0);
            ASSERT_TRUE(listener->GetImplants()->FinishActivation(0));
        }
        GameObject* crate = objects.Create("crate", guid++);
        ASSERT_NE(crate, nullptr);
        game->SetPlayerObject(c.avatar ? static_cast<GameObject*>(listener) : crate, 0, 0);
        // Far beyond the amplifier's detection range: a noise is reported
        // whatever its distance.
        Avatar* source = MakeAvatar(guid++, c.empire, Vector3d(1.0f, 2.0f + 400.0f, 0.0f));
        // This local hides the fixture's recorder of the same name. ReportNoise takes the
        // client-side wrapper, not the avatar.
        ClientGameObject client(source, nullptr);
        // The count runs on across the cases, so each case compares with the value just before its
        // own call.
        const uint32_t before = game->Feedback().GetNoiseReportCount();
        EXPECT_EQ(game->Feedback().ReportNoise(&client, c.moving), c.heard);
        EXPECT_EQ(game->Feedback().GetNoiseReportCount(), before + (c.heard ? 1u : 0u));
        if (c.heard) {
            ASSERT_TRUE(game->Feedback().GetLastNoiseReport().has_value());
            EXPECT_EQ(game->Feedback().GetLastNoiseReport()->guid, source->GetGuid());
            EXPECT_FLOAT_EQ(game->Feedback().GetLastNoiseReport()->distance, 400.0f);
            // Movement does not decide whether a noise is heard; it is only passed on, with any
            // nonzero number becoming true. The standing neutral is heard with moving false.
            EXPECT_EQ(game->Feedback().GetLastNoiseReport()->moving, c.moving != 0);
        }
    }
    EXPECT_FALSE(game->Feedback().ReportNoise(nullptr, 1)) << "no source, no report";
    // Two of the six cases are heard, and the null source adds nothing to the count.
    EXPECT_EQ(game->Feedback().GetNoiseReportCount(), 2u);
}

TEST_F(KorvaneGameDetectionTest, ANewPlayerObjectForgetsWhatTheOldOneSaw) {
    Avatar* friendly = MakeAvatar(20, 0, Vector3d(50.0f, 0.0f, 0.0f));
    Avatar* enemy = MakeAvatar(21, 1, Vector3d(0.0f, 100.0f, 0.0f));
    game->Detection().UpdateDetection(0.05f);
    ASSERT_TRUE(game->Detection().IsDetected(friendly));
    ASSERT_TRUE(game->Detection().IsInSightList(enemy));
    // The update above may have left marks of its own; only those caused by the change of player
    // are to be counted.
    client.marks.clear();

    // The new player stands where the old one did, so both objects are still in range, and no
    // update runs in between. What was seen is lost through the change itself.
    game->SetPlayerObject(MakeAvatar(22, 1, Vector3d(0.0f, 0.0f, 0.0f)), 0, 0);
    EXPECT_FALSE(game->Detection().IsDetected(friendly));
    EXPECT_FALSE(game->Detection().IsInSightList(enemy));
    EXPECT_EQ(game->Detection().GetDetectionState(friendly), nullptr);
    // Each forgotten object is told once that its mark is cleared.
    ASSERT_EQ(client.marks.size(), 2u);
    for (const auto& mark : client.marks) {
        EXPECT_EQ(mark.value, 0u);
    }
    // Two marks could also be the same object told twice, so the objects must differ.
    EXPECT_NE(client.marks[0].object, client.marks[1].object);
}

}  // namespace
