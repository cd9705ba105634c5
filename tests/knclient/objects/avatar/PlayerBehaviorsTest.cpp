// The two soldier behaviours: the player's own from its input, and the
// other players' from their state messages.
#include <cmath>

#include "AvatarTestSupport.h"
#include "game_engine/Engine3d.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/WireTrianglePool.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/avatar/LocalPlayerBehavior.h"
#include "knclient/objects/avatar/NetworkPlayerBehavior.h"
#include "samplecontent/SampleContent.h"

namespace {

using avatartest::AvatarFixture;

// The services the behaviour asks; freelook and the seat limits scripted.
class ScriptedServices : public LocalPlayerServices {
public:
    bool IsMouseFreelook() override { return freelook; }
    void SendFallImpact(ClientAvatar& avatar, const Vector3d& velocity) override {
        (void)avatar;
        reports.push_back(velocity);
    }
    SeatTurn GetSeatTurn(ClientGameObject& vehicle, ClientGameObject& avatar) override {
        (void)vehicle, (void)avatar;
        return seat;
    }
    bool freelook = true;
    SeatTurn seat;
    // Holds the velocity handed over with each fall report, in the order of the calls, so a test
    // can check both how many reports were made and what speed they carried.
    std::vector<Vector3d> reports;
};

// Tests both behaviours on one fixture. The services pointer belongs to the LocalPlayerBehavior
// class and not to an object, so a behaviour that a test builds for itself on the stack reaches
// the same scripted answers as the one a soldier owns.
class PlayerBehaviorsTest : public AvatarFixture {
protected:
    PlayerBehaviorsTest() { LocalPlayerBehavior::SetServices(&services); }
    // The class-wide pointer must be cleared here: the destructor's body runs before the member
    // services is destroyed, so the class never keeps a pointer to a dead object between tests.
    ~PlayerBehaviorsTest() override { LocalPlayerBehavior::SetServices(nullptr); }

    // The player's soldier with its local behaviour.
    std::pair<ClientAvatar*, LocalPlayerBehavior*> Player(uint16_t guid, int32_t exosuit = 0) {
        ClientAvatar* avatar = MakeSoldier(guid, Vector3d(), exosuit);
        if (avatar == nullptr) {
            // A failed creation gives two nulls, and a behaviour of another type gives a null
            // second half, so the callers' one check of behavior covers both cases.
            return {nullptr, nullptr};
        }
        avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
        avatar->DropNetworkBehavior();
        return {avatar, dynamic_cast<LocalPlayerBehavior*>(avatar->GetBehavior())};
    }

    ScriptedServices services;
};

// The player's soldier and a jeep with models of their own.
class PlayerDetailTest : public AvatarFixture {
protected:
    PlayerDetailTest() : AvatarFixture({}, {}, {}, Models()) {
        LocalPlayerBehavior::SetServices(&services);
    }
    ~PlayerDetailTest() override { LocalPlayerBehavior::SetServices(nullptr); }

    // Static because it runs as an argument of the base constructor, when no part of the fixture
    // exists yet.
    static std::vector<MeshFile> Models() {
        std::vector<MeshFile> models = samplecontent::SoldierMeshFiles();
        models.push_back(Rigid("jeep"));
        return models;
    }
    // Returns false for a null handle. The object behind the record is cast without a check, so
    // the handle must name a mesh sequence, as those from GetMeshSequence do.
    static bool AtFullDetail(engine3d::E3DHandle handle) {
        return handle.record != nullptr &&
               static_cast<engine3d::MeshSequence*>(handle.record->object)
                   ->HasFlag(engine3d::MeshSequence::kFullResolution);
    }
    ScriptedServices services;
};

TEST_F(PlayerDetailTest, ThePlayersSoldierOrTheVehicleHeSitsInKeepsFullDetail) {
    ClientAvatar* avatar = MakeSoldier(520);
    ASSERT_NE(avatar, nullptr);
    avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    avatar->DropNetworkBehavior();
    auto* behavior = dynamic_cast<LocalPlayerBehavior*>(avatar->GetBehavior());
    ASSERT_NE(behavior, nullptr);
    const engine3d::E3DHandle body = avatar->GetMeshSequence(0);
    ASSERT_FALSE(body.IsNull());
    // The flag is cleared by hand just before the frame, so finding it set afterwards shows that
    // Update set it and that it was not left over from the creation of the soldier. The jeep's
    // hull gets the same treatment below.
    Engine().SetForceFullRes(body, false);
    (void)behavior->Update(0.016f);
    EXPECT_TRUE(AtFullDetail(body));

    GameObject* jeep = Make("jeep", 521);
    ASSERT_NE(jeep, nullptr);
    jeep->SetActive(true);
    const engine3d::E3DHandle hull = Client(jeep)->GetMeshSequence(0);
    ASSERT_FALSE(hull.IsNull());
    ASSERT_TRUE(avatar->GetAvatar()->SetParent(jeep, 0));
    Engine().SetForceFullRes(hull, false);
    (void)behavior->Update(0.016f);
    // Seated, the vehicle he sits in is kept at full detail (with what it holds).
    EXPECT_TRUE(AtFullDetail(hull));
    EXPECT_TRUE(avatar->GetAvatar()->SetParent(nullptr, 0));
}

// Checks both sides of the limit: a speed of 40 comes down to 36, and a speed of exactly 36 passes
// unchanged. The comparisons are exact, so a scaling that lands a rounding step beside 36 would
// fail.
TEST_F(PlayerBehaviorsTest, VelocityIsCappedAt36) {
    const Vector3d capped = LocalPlayerBehavior::CapVelocity(Vector3d(0.0f, 40.0f, 0.0f));
    EXPECT_EQ(capped.y, 36.0f);
    const Vector3d kept = LocalPlayerBehavior::CapVelocity(Vector3d(36.0f, 0.0f, 0.0f));
    EXPECT_EQ(kept.x, 36.0f);
}

TEST_F(PlayerBehaviorsTest, FallThresholdsAndHeavyTurnFactors) {
    // The arguments are mass and height. For 4.905 the root is 1 to within rounding, so the
    // threshold is about 2 x 588.6 = 1177.2. The landing test further down divides the same figure
    // by mass 2 and 60 steps and gets 9.81 m/s.
    EXPECT_FLOAT_EQ(LocalPlayerBehavior::FallThreshold(2.0f, 4.905f),
                    2.0f * 588.6f * std::sqrt(0.20387359f * 4.905f));
    // Up to the low speed 2 the factor stays at 0.25, and from the high speed 5 on it stays at
    // 0.075. Between them it does not fall in a straight line: 3.5 is halfway, but only 0.125 of
    // the span of 0.175 is left, which gives 0.096875 where a straight line would give 0.1625.
    const struct {
        float v, factor;
    } rows[] = {{2.0f, 0.25f},
                {1.0f, 0.25f},
                {5.0f, 0.075f},
                {9.0f, 0.075f},
                {3.5f, 0.075f + 0.125f * (0.25f - 0.075f)}};
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(LocalPlayerBehavior::HeavyTurnFactor(row.v, 2.0f, 5.0f, 0.075f, 0.25f),
                        row.factor)
            << row.v;
    }
}

TEST_F(PlayerBehaviorsTest, KeyboardTurnsByTruncatedRate) {
    auto [avatar, behavior] = Player(500);
    ASSERT_NE(behavior, nullptr);
    avatar->SetClientStateBit(ClientAvatar::kControlTurnLeft, true);
    // Only the body's yaw is taken as the start, so the sum checked below holds because a fresh
    // soldier's view has no yaw of its own.
    const int32_t before = avatar->GetAvatar()->GetOrientation()[2];
    (void)behavior->Update(0.016f);
    const Avatar& shared = *avatar->GetAvatar();
    // The view took the turn; outside a standing animation the body takes the view's yaw.
    EXPECT_EQ(shared.GetOrientation()[2] + shared.GetViewOrientation()[2], before + 1);
}

TEST_F(PlayerBehaviorsTest, ViewPitchAndYawLimits) {
    auto [avatar, behavior] = Player(501);
    ASSERT_NE(behavior, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    shared.SetViewOrientation(0, 4000, 0);
    (void)behavior->Update(0.016f);
    // Positive pitch is downwards, as the heavy suit's upward limit in the next test is negative.
    // The view is cut back from 4000 to the limit within a single frame.
    EXPECT_EQ(shared.GetViewOrientation()[1], 3414);
    // A standing soldier: the view turns 60 degrees before the body follows.
    avatar->Body().SetMoveFlags(0);
    // The base animation is worked out afresh from the cleared move flags. Without this step the
    // soldier might not count as standing, and the body would take over the view's whole yaw
    // instead of the part beyond the limit.
    avatar->Body().UpdateBaseAnimation(0.0f);
    ASSERT_EQ(avatar->Body().GetBaseAnimation(), 117);
    shared.SetOrientation(0, 0, 1000);
    shared.SetViewOrientation(0, 0, 3000);
    (void)behavior->Update(0.016f);
    EXPECT_EQ(shared.GetViewOrientation()[2], 2731);
    // The view keeps 2731 of its 3000 units and the body takes the other 269, so body and view
    // together still point at 4000 and the soldier's aim does not jump.
    EXPECT_EQ(shared.GetOrientation()[2], 1000 + 269);
}

TEST_F(PlayerBehaviorsTest, TheHeavySuitsUpLimitComesFromItsArmour) {
    auto [avatar, behavior] = Player(502, 2);
    ASSERT_NE(behavior, nullptr);
    avatar->GetAvatar()->SetViewOrientation(0, -3000, 0);
    (void)behavior->Update(0.016f);
    // Sixty degrees of a circle of 16384 units are 2730.67, cut to 2730. The starting pitch of
    // -3000 lies beyond that, so the frame has to clamp it.
    EXPECT_EQ(avatar->GetAvatar()->GetViewOrientation()[1], -2730) << "view_up_limit 60";
}

TEST_F(PlayerBehaviorsTest, WithoutFreelookTheViewComesBackEachFrame) {
    auto [avatar, behavior] = Player(503);
    ASSERT_NE(behavior, nullptr);
    services.freelook = false;
    behavior->SetFlag(LocalPlayerBehavior::kForceMouseLook, true);
    avatar->GetAvatar()->SetViewOrientation(0, 500, 700);
    // Mouse movement is supplied as well, so the zeros below show that neither the old view angles
    // nor this frame's input stays in the view.
    behavior->SetMouseInput(30.0f, 20.0f);
    (void)behavior->Update(0.016f);
    EXPECT_EQ(avatar->GetAvatar()->GetViewOrientation()[1], 0);
    EXPECT_EQ(avatar->GetAvatar()->GetViewOrientation()[2], 0);
}

TEST_F(PlayerBehaviorsTest, ImpactsAreReportedAboveTheThresholdOrWhenForced) {
    // With mass 1 and a height of 4.905 the first threshold is about 588.6, which a landing at
    // 9.81 m/s reaches at 60 steps a second. The speed used below is 0.999 of that.
    objects.AddRecords(
        {{"faller", {{"type", "avatar"}, {"avatar_mass", "1"}, {"collision_z_height1", "4.905"}}}});
    auto* shared = static_cast<Avatar*>(Make("faller", 504));
    ASSERT_NE(shared, nullptr);
    auto* avatar = dynamic_cast<ClientAvatar*>(Client(shared));
    ASSERT_NE(avatar, nullptr);
    const auto* record = avatar->GetAvatarProperties();
    ASSERT_NE(record, nullptr);
    // A second behaviour, built on the stack and attached to the same soldier, so the test can
    // feed it contacts directly without running physics steps. It needs the avatar's property
    // record, from which its thresholds come.
    LocalPlayerBehavior behavior(record);
    behavior.Attach(avatar);
    const float threshold = behavior.GetThreshold(0);
    ASSERT_GT(threshold, 0.0f);
    // A landing whose momentum is just below the threshold: no report.
    const float speed = threshold / 60.0f * 0.999f;
    const Vector3d push(0.0f, 0.0f, threshold);  // x g = well above 0.3 x threshold
    behavior.OnContactImpulse(record, push, Vector3d(), Vector3d(0.0f, 0.0f, -speed));
    EXPECT_EQ(behavior.GetImpactContacts(), 1);
    // A call without any push follows the landing, so the impact is over when the reports are
    // counted. Each landing in this test that is meant to be judged needs this second call.
    behavior.OnContactImpulse(record, Vector3d(), Vector3d(), Vector3d());
    EXPECT_TRUE(services.reports.empty());
    // The same impact, forced: reported.
    behavior.SetFlag(LocalPlayerBehavior::kForceImpactReport, true);
    behavior.OnContactImpulse(record, push, Vector3d(), Vector3d(0.0f, 0.0f, -speed));
    behavior.OnContactImpulse(record, Vector3d(), Vector3d(), Vector3d());
    ASSERT_EQ(services.reports.size(), 1u);
    // The report carries the speed of the landing and not the zero velocity of the call that ended
    // the impact.
    EXPECT_FLOAT_EQ(services.reports[0].z, -speed);
    // Forcing is good for one report: the flag is gone afterwards, so the next soft landing is
    // judged by the threshold again.
    EXPECT_EQ(behavior.GetFlags() & LocalPlayerBehavior::kForceImpactReport, 0u);
    // After Resume nothing is detected for 2000 ms.
    behavior.Resume();
    EXPECT_EQ(behavior.GetSettleTime(), clock.Now() + 2000);
    // At 100 m/s this is about ten times the speed the threshold asks for, so only the settle time
    // can keep the contact from being counted. The clock has not moved since Resume.
    behavior.OnContactImpulse(record, push, Vector3d(), Vector3d(0.0f, 0.0f, -100.0f));
    EXPECT_EQ(behavior.GetImpactContacts(), 0);
}

TEST_F(PlayerBehaviorsTest, VehicleSeatsTurnByTheirMountsRate) {
    auto [avatar, behavior] = Player(505);
    ASSERT_NE(behavior, nullptr);
    GameObject* jeep = Make("jeep", 506);
    ASSERT_NE(jeep, nullptr);
    jeep->SetActive(true);
    ASSERT_TRUE(avatar->GetAvatar()->SetParent(jeep, 0));
    // The seat's turn is asked for a vehicle and its occupant, so the rows mean something only
    // once the jeep really is the soldier's container.
    ASSERT_EQ(avatar->GetContainerObject(), Client(jeep));
    using SeatTurn = LocalPlayerServices::SeatTurn;
    // dt 0.1, turn axis 1, pitch axis -1: the soldier's turn_rate 120 gives 12.
    const struct {
        // In order: the number of records, whether the mount turns, its rate, and whether it is
        // clamped. Only with exactly one record does the mount decide: a rate of 500 over 0.1 s
        // gives 50, and a mount that does not turn gives 0. With none or two, the soldier's own 12
        // applies. The clamp makes no difference to the axes.
        SeatTurn seat;
        // The signs differ by axis: a turn axis of 1 lowers the yaw, while a pitch axis of -1
        // lowers the pitch, so both results are negative.
        int32_t yaw, pitch;
    } rows[] = {{{0, false, 0, false}, -12, -12},
                {{1, false, 500, true}, 0, 0},
                {{1, true, 500, false}, -50, -50},
                {{1, true, 500, true}, -50, -50},
                {{2, true, 500, true}, -12, -12}};
    for (const auto& row : rows) {
        services.seat = row.seat;
        // Each row starts from a view of zero, because a turn is added to the angles already there
        // and would otherwise pile up from row to row.
        avatar->GetAvatar()->SetViewOrientation(0, 0, 0);
        behavior->SetFlag(LocalPlayerBehavior::kForceMouseLook, true);
        behavior->SetAxes(1.0f, -1.0f);
        (void)behavior->Update(0.1f);
        EXPECT_EQ(avatar->GetAvatar()->GetViewOrientation()[2], row.yaw) << row.seat.records;
        EXPECT_EQ(avatar->GetAvatar()->GetViewOrientation()[1], row.pitch) << row.seat.records;
    }
    // A clamped mount caps the mouse too: about 200 units of mouse yaw become 50.
    services.seat = {1, true, 500, true};
    avatar->GetAvatar()->SetViewOrientation(0, 0, 0);
    // The axes keep their values until set again, so they are zeroed to leave the mouse as the
    // only source of the turn. The cap is the mount's rate over the frame, 500 x 0.1 = 50.
    behavior->SetAxes(0.0f, 0.0f);
    behavior->SetMouseInput(60.0f, 0.0f);
    (void)behavior->Update(0.1f);
    EXPECT_EQ(avatar->GetAvatar()->GetViewOrientation()[2], 50);
    EXPECT_TRUE(avatar->GetAvatar()->SetParent(nullptr, 0));
}

TEST_F(PlayerBehaviorsTest, TheFrameEndsWithZoomAndGriefTime) {
    auto [avatar, behavior] = Player(507);
    ASSERT_NE(behavior, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    // Without a weapon the avatar's own zoom moves: a quarter a frame when
    // smooth, at once otherwise.
    const struct {
        bool smooth;
        // The smooth step works in both directions and stops at the target instead of passing it:
        // from 1.1 a full quarter would reach 1.35, but the target of 1.2 is nearer, so the zoom
        // ends there.
        float from, target, after;
    } rows[] = {{true, 1.0f, 3.0f, 1.25f},
                {true, 3.0f, 1.0f, 2.75f},
                {true, 1.1f, 1.2f, 1.2f},
                {true, 2.995f, 3.0f, 3.0f},
                {false, 1.0f, 3.0f, 3.0f}};
    for (const auto& row : rows) {
        avatar->GetStateBits().Set(ClientAvatar::kBitSmoothZoom, row.smooth);
        avatar->Arms().SetZoom(row.from);
        avatar->Arms().SetTargetZoom(row.target);
        (void)behavior->Update(0.016f);
        EXPECT_FLOAT_EQ(avatar->Arms().GetZoomFactor(), row.after)
            << row.from << " -> " << row.target;
    }
    shared.SetHealth(100.0f);
    shared.SetEquipmentLockTime(30.0f);
    (void)behavior->Update(0.016f);
    ASSERT_FALSE(hud.griefTimes.empty());
    // Either whole second is accepted, since the 16 ms frame may already have taken a little off
    // the 30 and the test does not depend on how the rest is rounded.
    EXPECT_GE(hud.griefTimes.back(), 29);
    EXPECT_LE(hud.griefTimes.back(), 30);
    // A dead soldier's pane is left alone.
    hud.griefTimes.clear();
    shared.SetHealth(0.0f);
    (void)behavior->Update(0.016f);
    EXPECT_TRUE(hud.griefTimes.empty());
}

TEST_F(PlayerBehaviorsTest, RemoteAnglesEaseAnEighthOfTheWay) {
    // Angles wrap at 16384 units and come back signed. From 16300 to 100 the short way is 184
    // forward, an eighth is 23, and 16323 wraps to -61. From 8191 to 0 an eighth is -1023.875,
    // which rounds down to -1024 and gives 7167; cutting off the fraction would give 7168.
    const struct {
        int32_t current, target, eased;
    } rows[] = {{16300, 100, -61}, {8191, 0, 7167}, {0, 800, 100}, {100, 100, 100}};
    for (const auto& row : rows) {
        EXPECT_EQ(NetworkPlayerBehavior::EaseAngle(row.current, row.target), row.eased)
            << row.current << " -> " << row.target;
    }
}

TEST_F(PlayerBehaviorsTest, RemoteSteeringSpeedAndPrediction) {
    // Starts as true so that the first call must write false for its check to pass. SteeringSpeed
    // sets this output in both directions, not just when a snap is due.
    bool snap = true;
    EXPECT_FLOAT_EQ(NetworkPlayerBehavior::SteeringSpeed(0.05f, 0.0f, snap), 0.5f);
    EXPECT_FALSE(snap);
    EXPECT_FLOAT_EQ(NetworkPlayerBehavior::SteeringSpeed(10.0f, 0.0f, snap), 25.0f);
    EXPECT_TRUE(snap);
    // Five seconds have passed, but the prediction stops at three, so a soldier whose messages
    // stay away is not carried on without end.
    EXPECT_FLOAT_EQ(NetworkPlayerBehavior::PredictionSeconds(6000, 1000), 3.0f);
    EXPECT_FLOAT_EQ(NetworkPlayerBehavior::PredictionSeconds(1500, 1000), 0.5f);
    // Unsigned subtraction carries over the wrap: 4294967286 is 10 ms before the counter returns
    // to 0, and 10 ms after it makes 20 ms in all. Signed or wider arithmetic would give a huge
    // gap.
    EXPECT_FLOAT_EQ(NetworkPlayerBehavior::PredictionSeconds(10, 4294967286u), 0.02f)
        << "the clock's wrap";
    // The limit itself still counts as walking: with speeds of 2 and 5 it lies at 2.6, and 2.61 is
    // already beyond it.
    EXPECT_TRUE(NetworkPlayerBehavior::IsWalkingSpeed(2.6f, 2.0f, 5.0f));
    EXPECT_FALSE(NetworkPlayerBehavior::IsWalkingSpeed(2.61f, 2.0f, 5.0f));
}

TEST_F(PlayerBehaviorsTest, ARemoteSoldierFollowsItsMessages) {
    ClientAvatar* avatar = MakeSoldier(510, Vector3d(100.0f, 100.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    avatar->DropLocalBehavior();
    auto* behavior = dynamic_cast<NetworkPlayerBehavior*>(avatar->GetBehavior());
    ASSERT_NE(behavior, nullptr);
    // Before the first message only the constraints apply.
    (void)behavior->Update(0.1f);
    EXPECT_FLOAT_EQ(avatar->GetAvatar()->GetPosition().x, 100.0f);
    clock.Advance(1000);  // a message time of 0 would read as none
    PlayerStateMessage message;
    message.mPosition[0] = 110.0f;
    message.mPosition[1] = 100.0f;
    message.mHeading = 800;
    message.mCloaked = 1;
    behavior->ProcessStatePacket(message);
    // A suit that cannot cloak passes too, so the check does not depend on which abilities the
    // sample soldier has.
    EXPECT_TRUE(avatar->GetAvatar()->IsCloaked() || !avatar->GetAvatar()->CanCloak());
    EXPECT_EQ(avatar->Motion().GetLastStateMessageTime(), clock.Now());
    (void)behavior->Update(0.016f);
    EXPECT_FLOAT_EQ(avatar->GetAvatar()->GetPosition().x, 110.0f) << "10 off at rest snaps";
    // Position and heading are treated differently in the same frame: the position snaps the whole
    // way, while the heading moves an eighth of the 800 units, which is 100.
    EXPECT_EQ(avatar->GetAvatar()->GetOrientation()[2], 100);
    // The player's own soldier ignores messages.
    avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    message.mPosition[0] = 500.0f;
    behavior->ProcessStatePacket(message);
    // The stored packet position is checked and not the soldier's own, so this shows that the
    // message was dropped on arrival and not merely left unapplied.
    EXPECT_FLOAT_EQ(behavior->GetPacketPosition().x, 110.0f);
}

TEST_F(PlayerBehaviorsTest, TheNetworkSwitchesMarkAReportAndThePrediction) {
    ClientAvatar* avatar = MakeSoldier(512, Vector3d(100.0f, 100.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    avatar->DropLocalBehavior();
    auto* behavior = dynamic_cast<NetworkPlayerBehavior*>(avatar->GetBehavior());
    ASSERT_NE(behavior, nullptr);
    clock.Advance(1000);
    const engine3d::WireTrianglePool& wires =
        engine3d::Engine3d::Instance()->GetRenderCore().GetWireTriangles();
    ClientSettings& settings = ClientSettings::Get();
    const struct {
        const char* what;
        uint32_t state, option;
        int32_t report, frame;  // wire lines added by a message and by a frame
    } rows[] = {
        {"both off", 0, 0, 0, 0},
        // The report's point (three lines) and its velocity (one line).
        {"shownetwork", ClientSettings::kStateShowNetworkPlayers, 0, 4, 0},
        {"shownetworkpredict", 0, ClientSettings::kOptionShowPlayerPrediction, 0, 3},
    };
    for (const auto& row : rows) {
        // The switches are shared by the whole client, so each row turns its own on and takes it
        // off again at the end. A switch left on would add lines to the rows after it.
        settings.stateFlags |= row.state;
        settings.optionFlags |= row.option;
        PlayerStateMessage message;
        message.mPosition[0] = 100.5f;
        message.mPosition[1] = 100.0f;
        message.mVelocity[0] = 1.0f;
        // Counted afresh for each row, because the lines drawn by earlier rows may still be active
        // in the pool.
        const int32_t before = wires.GetActiveCount();
        behavior->ProcessStatePacket(message);
        EXPECT_EQ(wires.GetActiveCount(), before + row.report) << row.what;
        (void)behavior->Update(0.016f);
        EXPECT_EQ(wires.GetActiveCount(), before + row.report + row.frame) << row.what;
        settings.stateFlags &= ~row.state;
        settings.optionFlags &= ~row.option;
    }
}

// The session's handler of the player-state message hands the message itself
// to the named soldier's behaviour; a report of another kind handed to that
// behaviour (a vehicle's) leaves him as he was.
TEST_F(PlayerBehaviorsTest, TheSessionHandsARemoteSoldiersStateToHisBehaviourTyped) {
    ClientAvatar* avatar = MakeSoldier(511, Vector3d(100.0f, 100.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    avatar->DropLocalBehavior();
    auto* behavior = dynamic_cast<NetworkPlayerBehavior*>(avatar->GetBehavior());
    ASSERT_NE(behavior, nullptr);
    clock.Advance(1000);
    PlayerStateMessage message;
    message.mObjectGuid = 511;
    message.mPosition[0] = 120.0f;
    message.mPosition[1] = 100.0f;
    game->Receiver().OnReceive(message);
    EXPECT_FLOAT_EQ(behavior->GetPacketPosition().x, 120.0f);
    EXPECT_EQ(avatar->Motion().GetLastStateMessageTime(), clock.Now());
    message.mObjectGuid = 512;  // nobody
    message.mPosition[0] = 300.0f;
    game->Receiver().OnReceive(message);
    EXPECT_FLOAT_EQ(behavior->GetPacketPosition().x, 120.0f);

    VehicleStateMessage other;
    // The vehicle's report names the soldier's own guid, so its kind is the only thing that can
    // keep it from him.
    other.mObjectGuid = 511;
    other.mPosition[0] = 900.0f;
    Behavior& base = *avatar->GetBehavior();
    // Goes through the base class, whose call accepts a state message of any kind, so the
    // behaviour itself has to tell the kinds apart. The receiver's route is tried next, and one
    // check covers both.
    base.ProcessStatePacket(other);
    game->Receiver().OnReceive(other);  // refused: he is no vehicle
    EXPECT_FLOAT_EQ(behavior->GetPacketPosition().x, 120.0f);
    (void)behavior->Update(0.016f);
    EXPECT_FLOAT_EQ(avatar->GetAvatar()->GetPosition().x, 120.0f) << "20 off at rest snaps";
}

TEST_F(PlayerBehaviorsTest, ThePlayersHardLandingIsReportedFromTheStepsGroundContacts) {
    objects.AddRecords(
        {{"lander", {{"type", "avatar"}, {"avatar_mass", "2"}, {"collision_z_height1", "4.905"}}}});
    auto* shared = static_cast<Avatar*>(Make("lander", 508));
    ASSERT_NE(shared, nullptr);
    auto* avatar = dynamic_cast<ClientAvatar*>(Client(shared));
    ASSERT_NE(avatar, nullptr);
    avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    avatar->DropNetworkBehavior();
    auto* behavior = dynamic_cast<LocalPlayerBehavior*>(avatar->GetBehavior());
    ASSERT_NE(behavior, nullptr);
    // The clock stands still in this test, so the behaviour is marked as settled by hand instead
    // of waiting out a settle time.
    behavior->SetFlag(LocalPlayerBehavior::kSettled, true);
    // The fall speed from height 1 (4.905 gives 9.81 m/s).
    const float v1 = behavior->GetThreshold(0) / (2.0f * 60.0f);
    ASSERT_NEAR(v1, 9.81f, 0.01f);
    const Vector3d up(0.0f, 0.0f, 1.0f);
    // One physics step: the velocity before it, the contacts in it, its end.
    auto step = [&](float fall, bool touching) {
        // The velocity has to be set before the step begins, since the push of a contact is worked
        // out from the speed the soldier brought into the step.
        avatar->SetVelocityVector(Vector3d(0.0f, 0.0f, -fall));
        avatar->OnPhysicsStepBegin();
        if (touching) {
            avatar->OnWorldContact(StringRef(), 0, true, Vector3d(), Vector3d(), up, Vector3d(), 0);
        }
        avatar->OnPhysicsStepEnd();
    };
    const struct {
        float fall;
        // Running totals and not counts for the row: the last row's 1 is still the report of the
        // row before it.
        size_t reports;
    } rows[] = {
        {0.9f * v1, 0},  // hard, but below the first height
        {1.2f * v1, 1},  // above it: one report of the landing speed
        {0.2f * v1, 1},  // a hop starts no impact at all
    };
    for (const auto& row : rows) {
        // Each landing takes three steps: the hit, a step at rest on the ground, and one without
        // contact that ends the impact, so no row carries its impact over into the next.
        step(row.fall, true);
        step(0.0f, true);  // standing: the push falls back to his weight
        step(0.0f, false);
        EXPECT_EQ(services.reports.size(), row.reports) << row.fall;
    }
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_NEAR(services.reports[0].z, -1.2f * v1, 1e-3f);
    // A contact he moves away from pushes nothing.
    avatar->SetVelocityVector(Vector3d(3.0f, 0.0f, 0.0f));
    avatar->OnPhysicsStepBegin();
    avatar->OnWorldContact(StringRef(), 0, true, Vector3d(), Vector3d(), Vector3d(1.0f, 0.0f, 0.0f),
                           Vector3d(), 0);
    EXPECT_EQ(avatar->Motion().GetStepContactPush().Length(), 0.0f);
    // Landing on an object counts as landing on the ground, by the speed
    // the two close at: on a lift rising at 2 m/s the same fall pushes more.
    const auto objectStep = [&](float fall, const Vector3d& other) {
        avatar->SetVelocityVector(Vector3d(0.0f, 0.0f, -fall));
        // Beginning a step also clears the push of the one before it. Otherwise the second
        // measurement below would contain the first as well, and their difference would not be the
        // lift's share alone.
        avatar->OnPhysicsStepBegin();
        avatar->OnObjectContact(nullptr, true, other, up, Vector3d(), 0, 0, StringRef(),
                                StringRef(), 0, 0);
        // The step is still open here, because the push is read before the step ends. A caller
        // that wants the landing judged must call OnPhysicsStepEnd itself, as the last part of
        // this test does.
        return avatar->Motion().GetStepContactPush().z;
    };
    const float still = objectStep(5.0f, Vector3d());
    const float rising = objectStep(5.0f, Vector3d(0.0f, 0.0f, 2.0f));
    EXPECT_GT(still, 0.0f);
    // The lift adds 2 m/s to the closing speed, so the push grows by 2 x 2 x 60 = 240, whatever
    // the fall speed of 5 contributes to both.
    EXPECT_NEAR(rising - still, 2.0f * 2.0f * 60.0f, 1e-2f) << "mass 2, 60 steps a second";
    // A hard landing on a still object is reported as one on the ground.
    const size_t before = services.reports.size();
    (void)objectStep(1.2f * v1, Vector3d());
    avatar->OnPhysicsStepEnd();
    (void)objectStep(0.0f, Vector3d());
    avatar->OnPhysicsStepEnd();
    step(0.0f, false);
    EXPECT_EQ(services.reports.size(), before + 1);
}

}  // namespace
