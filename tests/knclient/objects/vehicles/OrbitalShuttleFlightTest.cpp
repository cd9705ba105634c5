// The orbital shuttle as a client aircraft: its timing read at set-up, the
// lift-off and landing codes, the far clip while it is high, the hold of a
// passenger's camera, the lift-off fade, its status effects and, offline,
// the whole cycle with its pad.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/MapObjectTestSupport.h"
#include "knclient/objects/avatar/AvatarSeat.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/buildings/ClientOrbitalShuttlePad.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/OrbitalShuttleInfo.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "support/ObjectTestFixture.h"

namespace shuttletest {

using Flight = ClientFlightVehicle;
using Pad = ClientOrbitalShuttlePad;

// A shuttle type without a mesh ("bare_shuttle") is made a shuttle by kind,
// so its frame reads the shared position as its height.
class TestShuttle : public ClientFlightVehicle {
public:
    TestShuttle(GameObject* object, ClientGameObjectProperties* properties)
        : ClientFlightVehicle(object, properties) {
        if (object != nullptr && std::string(object->GetClassName().c_str()) == "bare_shuttle") {
            mKind = kKindOrbitalShuttle;
        }
    }
};

// Gives both shuttle types the same keys; only the copy gets a mesh, so "bare_shuttle" stays
// without one. The land duration of 8 and the lift-off duration of 6 differ, which lets the timing
// tests tell which of them is used. The pad's four animation names match the clips that SetUp
// writes.
std::vector<gametest::ObjectRecord> ShuttleRecords() {
    const gametest::ObjectRecord::second_type keys = {
        {"type", "flightvehicle"},   {"maxhealth", "1000"},       {"mass", "1000"},
        {"flightmaxspeed", "100"},   {"land_anim_duration", "8"}, {"liftoff_anim_duration", "6"},
        {"mountpoint1_name", "seat"}};
    auto meshed = keys;
    meshed.push_back({"meshsequence", "tank_mesh"});
    return {
        {"orbital_shuttle", meshed},
        {"bare_shuttle", keys},
        {"avatar", {{"type", "avatar"}}},
        {"orbital_shuttle_pad",
         {{"type", "orbital_shuttle_pad"},
          {"meshsequence", "crate_mesh"},
          {"animattachbonename", "Bip01_Spine"},
          {"animname_raise", "pad_raise"},
          {"animname_closedoors", "pad_close"},
          {"animname_opendoors", "pad_openup"},
          {"animname_lower", "pad_lower"}}},
    };
}

// Fixture that writes its own animation pack, opens it and registers packages named after the
// object types. The helpers make shuttles and players and move time on; a test then drives a
// shuttle by hand through UpdateShuttle, by broadcast codes or by flight status.
class OrbitalShuttleFlightTest : public mapobjtest::MapObjectFixture {
protected:
    OrbitalShuttleFlightTest() : MapObjectFixture(ShuttleRecords()) {
        // The constructor runs before SetUp and before a test makes its objects, so the flight
        // vehicles created later come out as TestShuttle.
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FlightVehicle),
            &ClientObjectRegistry::ConstructInPlace<TestShuttle>);
    }
    void SetUp() override {
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        // Our animation writer's clips: the shuttle's lift-off 4 s and
        // landing 2 s, the pad's raise 2 s, doors 1 s and lower 3 s.
        const struct {
            const char* name;
            float seconds;
        } lengths[] = {{"liftoff", 4.0f},   {"land", 2.0f},       {"pad_raise", 2.0f},
                       {"pad_close", 1.0f}, {"pad_openup", 1.0f}, {"pad_lower", 3.0f}};
        std::vector<animwriter::PackAnimation> clips;
        for (const auto& length : lengths) {
            animwriter::PackAnimation clip = engine3d::test::OneBone(length.name, 0, "Bip01_Spine");
            clip.duration = length.seconds;
            // The key times are stretched with the clip: a key at 1 moves to 4 in the lift-off
            // clip. With the duration alone changed, the movement would still end at the old key
            // times.
            for (float& time : clip.tracks[0].positionKeys->times) {
                time *= length.seconds;
            }
            clips.push_back(clip);
        }
        animwriter::WriteAnimationPack(folder.Join("shuttles.ubr"), clips);
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("shuttles"), 0);
        engine3d::AnimationPackageFactory& packages = *Engine().GetAnimationPackageFactory();
        // Feeds the factory the tokens of one package: begin, one add per clip, end. The bounds
        // first and last are inclusive indices into lengths, so 0 to 1 are the shuttle's clips and
        // 2 to 5 the pad's; a change to the table's order must keep these ranges right.
        const auto package = [&](const char* name, size_t first, size_t last) {
            const char* begin[] = {"ap_begin", name};
            packages.HandleToken(0, 2, begin);
            for (size_t i = first; i <= last; ++i) {
                const char* add[] = {
                    "ap_add", lengths[i].name, lengths[i].name, "false", "0", "play_once", "1.0"};
                packages.HandleToken(1, 7, add);
            }
            const char* end[] = {"ap_end"};
            packages.HandleToken(3, 1, end);
        };
        package("orbital_shuttle", 0, 1);
        package("orbital_shuttle_pad", 2, 5);
    }
    void TearDown() override {
        game->SetStateBit(SessionFace::kBitOffline, false);
        manager->Reset();
        manager->ProcessFrame();
        // The shuttles' animation systems live in their meshes until the
        // engine goes, after this fixture's members: their clips stay.
        static std::vector<std::unique_ptr<engine3d::AnimationFactory>>* kept =
            new std::vector<std::unique_ptr<engine3d::AnimationFactory>>();
        kept->push_back(std::move(animations));
    }
    // Makes the shared object and returns its client side, or null with a failure recorded. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value, so
    // callers must test the result before using it.
    Flight* MakeShuttle(const char* type, uint16_t guid, const Vector3d& at = Vector3d()) {
        GameObject* shared = Make(type, guid, at);
        EXPECT_NE(shared, nullptr) << type;
        auto* shuttle = shared != nullptr ? dynamic_cast<Flight*>(Client(shared)) : nullptr;
        EXPECT_NE(shuttle, nullptr) << type;
        if (shuttle != nullptr) {
            EXPECT_TRUE(shuttle->IsOrbitalShuttle()) << type;
        }
        return shuttle;
    }
    // Moves only the height and keeps x and y; for a shuttle without a mesh this height is what
    // the next update or eye pose reads.
    static void Place(Flight& shuttle, float z) {
        GameObject& shared = *shuttle.GetGameObject();
        shared.SetPosition(Vector3d(shared.GetPosition().x, shared.GetPosition().y, z));
    }
    Avatar* Player(uint16_t guid, const Vector3d& at) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid, at));
        EXPECT_NE(avatar, nullptr);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    // Moves the clock first and then runs the timed events against the new time, so those due
    // within the given milliseconds fire in this one call.
    void RunEvents(uint32_t ms) {
        clock.Advance(ms);
        manager->GetTimedEventManager()->Update(clock.Now());
    }

    // The member files is built from folder, so folder must be declared first; members are made in
    // declaration order.
    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

TEST_F(OrbitalShuttleFlightTest, SetUpReadsTheTimingAndRestsOnlineOrOffline) {
    for (const bool offline : {false, true}) {
        game->SetStateBit(SessionFace::kBitOffline, offline);
        // One guid per pass, because the first shuttle still exists when the second is made.
        Flight* shuttle = MakeShuttle("orbital_shuttle", offline ? 61 : 60);
        ASSERT_NE(shuttle, nullptr);
        ASSERT_FALSE(shuttle->GetAnimationSystem().IsNull());
        const ShuttleTiming* timing = shuttle->GetShuttle().GetShuttleTiming();
        ASSERT_NE(timing, nullptr);
        // The lengths are those of the clips in the pack, 4 s and 2 s, whereas the durations come
        // from the object's keys: durationA is the land duration, durationB the lift-off duration.
        // The hold height and the stasis time have no key in the records.
        EXPECT_NEAR(timing->liftoffLength, 4.0f, 1e-4f);
        EXPECT_NEAR(timing->landingLength, 2.0f, 1e-4f);
        EXPECT_FLOAT_EQ(timing->durationA, 8.0f);
        EXPECT_FLOAT_EQ(timing->durationB, 6.0f);
        EXPECT_FLOAT_EQ(timing->holdHeight, 300.0f);
        EXPECT_FLOAT_EQ(timing->stasisTime, 1.0f);
        ASSERT_NE(shuttle->GetShuttle().GetShuttleInfo(), nullptr);
        EXPECT_NE(shuttle->GetShuttle().GetShuttleInfo()->sequencer, nullptr);
        EXPECT_EQ(shuttle->GetFlightStateCode(),
                  offline ? Flight::kShuttleDocked : Flight::kShuttleResting);
    }
}

TEST_F(OrbitalShuttleFlightTest, TheLiftOffCodePlaysOverTheLandDurationAndOnlyOnce) {
    // Extra duration, then the fade start (80 % of the time) and the sound
    // delay (3.5 s over the speed, the 4 s clip over the time).
    const struct {
        float extra;
        float fadeStart;
        float takeoffDelay;
    } rows[] = {{0.0f, 6.4f, 7.0f}, {2.0f, 8.0f, 8.75f}};
    uint16_t guid = 60;
    // The time is durationA plus the extra. Without extra: 0.8 * 8 = 6.4, and the 4 s clip over 8
    // s runs at speed 0.5, so the sound waits 3.5 / 0.5 = 7. With 2 s extra: 0.8 * 10 = 8, speed
    // 0.4, and 3.5 / 0.4 = 8.75.
    for (const auto& row : rows) {
        Flight* shuttle = MakeShuttle("orbital_shuttle", guid++);
        ASSERT_NE(shuttle, nullptr);
        shuttle->GetShuttle().SetShuttleExtraDuration(row.extra);
        manager->BroadcastCode(Flight::kCodeShuttleLiftoff);
        const OrbitalShuttleInfo& info = *shuttle->GetShuttle().GetShuttleInfo();
        for (uint32_t bit : {Flight::kShuttleLiftingOff, Flight::kShuttleTakeoffSound,
                             Flight::kShuttleClipHandling}) {
            EXPECT_TRUE(shuttle->GetShuttle().GetShuttleFlags().Test(bit)) << bit;
        }
        EXPECT_FALSE(shuttle->GetShuttle().GetShuttleFlags().Test(Flight::kShuttleLanding));
        EXPECT_NEAR(info.fadeStart, row.fadeStart, 1e-4f) << row.extra;
        EXPECT_NEAR(info.takeoffDelay, row.takeoffDelay, 1e-3f) << row.extra;
        EXPECT_FLOAT_EQ(info.elapsed, 0.0f);
        // A second lift-off while the first runs changes nothing.
        shuttle->GetShuttle().GetShuttleInfo()->elapsed = 1.5f;
        // A restart would zero elapsed, so the 1.5 survives only if both the direct call and the
        // second code are refused.
        EXPECT_FALSE(shuttle->GetShuttle().StartShuttleLiftoff());
        manager->BroadcastCode(Flight::kCodeShuttleLiftoff);
        EXPECT_FLOAT_EQ(info.elapsed, 1.5f);
    }
}

TEST_F(OrbitalShuttleFlightTest, ALandingFarFromThePlayerLeavesTheFadeAndClipAlone) {
    // Player distance, then whether the custom clip came on.
    const struct {
        float distance;
        bool near;
    } rows[] = {{2000.0f, false}, {1000.0f, true}};
    uint16_t guid = 60;
    for (const auto& row : rows) {
        Flight* shuttle = MakeShuttle("orbital_shuttle", guid++);
        ASSERT_NE(shuttle, nullptr);
        (void)Player(static_cast<uint16_t>(guid + 100), Vector3d(row.distance, 0.0f, 0.0f));
        OrbitalShuttleInfo& info = *shuttle->GetShuttle().GetShuttleInfo();
        // Marks that a landing near the player overwrites: elapsed goes to 0 and the fade start to
        // 80 % of the 6 s duration, 4.8. Far away both keep their 5.
        info.elapsed = 5.0f;
        info.fadeStart = 5.0f;
        manager->BroadcastCode(Flight::kCodeShuttleLanding);
        // These three flags are set at either distance; the distance only decides the clip and the
        // fade.
        EXPECT_TRUE(shuttle->GetShuttle().GetShuttleFlags().Test(Flight::kShuttleLanding));
        EXPECT_TRUE(shuttle->GetShuttle().GetShuttleFlags().Test(Flight::kShuttleLandingSound));
        EXPECT_TRUE(shuttle->GetShuttle().GetShuttleFlags().Test(Flight::kShuttleClipHandling));
        // 3 s over the speed of the 2 s clip played over 6 s.
        EXPECT_NEAR(info.landingDelay, 9.0f, 1e-3f);
        EXPECT_EQ(shuttle->GetShuttle().GetShuttleFlags().Test(Flight::kShuttleCustomClip), row.near);
        EXPECT_FLOAT_EQ(shuttle->GetShuttle().GetAppliedFarClip(), row.near ? Flight::kShuttleFarClip : 0.0f);
        EXPECT_FLOAT_EQ(info.elapsed, row.near ? 0.0f : 5.0f);
        EXPECT_NEAR(info.fadeStart, row.near ? 4.8f : 5.0f, 1e-4f);
        EXPECT_FALSE(shuttle->GetShuttle().StartShuttleLanding());
    }
}

// The clip falls in a straight line from the current distance at height 300 to 2750 at 800, and is
// held at 2750 above that. At 550, half way, 5000 - 0.5 * 2250 = 3875. If the current distance is
// already 2750, the height makes no difference.
TEST_F(OrbitalShuttleFlightTest, TheFarClipBlendsBelowEightHundred) {
    const struct {
        float height;
        float current;
        float clip;
    } rows[] = {{800.0f, 5000.0f, 2750.0f},
                {1200.0f, 5000.0f, 2750.0f},
                {300.0f, 5000.0f, 5000.0f},
                {550.0f, 5000.0f, 3875.0f},
                {799.0f, 2750.0f, 2750.0f}};
    for (const auto& row : rows) {
        EXPECT_NEAR(FlightShuttle::ShuttleFarClip(row.height, row.current), row.clip, 0.01f) << row.height;
    }
}

TEST_F(OrbitalShuttleFlightTest, TheClimbSwitchesTheClipOnAtThreeHundredAndTheDescentOff) {
    Flight* shuttle = MakeShuttle("bare_shuttle", 60);
    ASSERT_NE(shuttle, nullptr);
    StateBits<8>& flags = shuttle->GetShuttle().ShuttleFlags();
    flags.Set(Flight::kShuttleLiftingOff);
    flags.Set(Flight::kShuttleClipHandling);
    // Without a light set-up the engine's far distance is 8192.
    const float c = 8192.0f;
    const struct {
        float height;
        bool custom;
        float applied;
    } climb[] = {{299.0f, false, 0.0f},
                 {300.0f, true, c},
                 {550.0f, true, FlightShuttle::ShuttleFarClip(550.0f, c)},
                 {900.0f, true, 2750.0f}};
    // The rows are one climb of one shuttle and must stay in order, as the custom clip flag
    // carries over. At 300 the blend starts at the full 8192; at 550 it is (8192 + 2750) / 2 =
    // 5471.
    for (const auto& row : climb) {
        Place(*shuttle, row.height);
        shuttle->GetShuttle().UpdateShuttle(0.1f);
        EXPECT_EQ(flags.Test(Flight::kShuttleCustomClip), row.custom) << row.height;
        EXPECT_NEAR(shuttle->GetShuttle().GetAppliedFarClip(), row.applied, 0.01f) << row.height;
    }
    // Four updates of 0.1 s: the lift-off counts elapsed even below the height that switches the
    // clip on.
    EXPECT_NEAR(shuttle->GetShuttle().GetShuttleInfo()->elapsed, 0.4f, 1e-5f);
    // The descent begins with the clip still on from 900. At 400 a fifth of the blend is done,
    // 8192 - 0.2 * 5442 = 7103.6; at exactly 300 the clip goes off, the same height that switched
    // it on in the climb.
    flags.Clear(Flight::kShuttleLiftingOff);
    flags.Set(Flight::kShuttleLanding);
    const struct {
        float height;
        bool custom;
        float applied;
    } descent[] = {{400.0f, true, FlightShuttle::ShuttleFarClip(400.0f, c)}, {300.0f, false, 0.0f}};
    for (const auto& row : descent) {
        Place(*shuttle, row.height);
        shuttle->GetShuttle().UpdateShuttle(0.1f);
        EXPECT_EQ(flags.Test(Flight::kShuttleCustomClip), row.custom) << row.height;
        EXPECT_NEAR(shuttle->GetShuttle().GetAppliedFarClip(), row.applied, 0.01f) << row.height;
    }
}

TEST_F(OrbitalShuttleFlightTest, APassengersCameraIsHeldAtTheHoldHeightAndLooksUpLater) {
    Flight* shuttle = MakeShuttle("bare_shuttle", 60, Vector3d(10.0f, 20.0f, 0.0f));
    ASSERT_NE(shuttle, nullptr);
    // Shuttle height, then the eye's height and pitch, and the hold.
    const struct {
        float height;
        float eyeZ;
        int32_t pitch;
        bool held;
    } rows[] = {{250.0f, 250.0f, 0, false},
                {310.0f, 310.0f, 0, true},
                {314.0f, 310.0f, 0, true},
                // Straight above: a quarter turn down.
                {320.0f, 310.0f, 12288, true}};
    // One shuttle climbs through the rows. At 250 the eye follows it; 310 is the first pose above
    // the hold height of 300, so the eye is fixed there and stays at 310 while the shuttle goes on
    // to 314 and 320. The pitch is still 0 with the shuttle 4 above the eye and has turned at 10
    // above.
    for (const auto& row : rows) {
        Place(*shuttle, row.height);
        // The eye pose is kept once worked out. With the bit left set, the next row would get the
        // former row's pose back.
        shuttle->GetStateBits().Clear(ClientVehicle::kEyePoseCached);
        Vector3d eye;
        std::array<int32_t, 3> angles{};
        shuttle->GetShuttle().GetShuttleEyePose(nullptr, eye, angles);
        EXPECT_FLOAT_EQ(eye.z, row.eyeZ) << row.height;
        EXPECT_FLOAT_EQ(eye.x, 10.0f);
        EXPECT_EQ(angles[1], row.pitch) << row.height;
        EXPECT_EQ(shuttle->GetShuttle().GetShuttleFlags().Test(Flight::kShuttleCameraHeld), row.held);
    }
}

TEST_F(OrbitalShuttleFlightTest, TheStasisTimerRestartsOnlyAfterThePassengerIsPutOut) {
    // Whether the player sits in the shuttle, then the timer after 1.1 s.
    const struct {
        bool aboard;
        float timer;
    } rows[] = {{false, 0.5f}, {true, 0.0f}};
    uint16_t guid = 60;
    for (const auto& row : rows) {
        Flight* shuttle = MakeShuttle("bare_shuttle", guid++);
        ASSERT_NE(shuttle, nullptr);
        Avatar* player = Player(static_cast<uint16_t>(guid + 100), Vector3d());
        if (row.aboard) {
            player->SetActive(true);
            // Being a child of the shuttle's shared object is what makes him the passenger here.
            EXPECT_TRUE(player->SetParent(shuttle->GetGameObject(), 0));
        }
        shuttle->GetShuttle().ShuttleFlags().Set(Flight::kShuttleCameraHeld);
        // The stasis time is 1 s. The first 0.5 is stored; the next 0.6 would make 1.1 and passes
        // the limit. With the player aboard he is put out and the timer goes back to 0; with
        // nobody to put out it keeps the 0.5 instead of storing 1.1.
        shuttle->GetShuttle().UpdateShuttle(0.5f);
        EXPECT_FLOAT_EQ(shuttle->GetShuttle().GetShuttleTiming()->stasisTimer, 0.5f);
        shuttle->GetShuttle().UpdateShuttle(0.6f);
        EXPECT_FLOAT_EQ(shuttle->GetShuttle().GetShuttleTiming()->stasisTimer, row.timer) << row.aboard;
    }
}

TEST_F(OrbitalShuttleFlightTest, TheLiftOffFadeStartsAtItsMarkAndTakesOneSecond) {
    Flight* shuttle = MakeShuttle("bare_shuttle", 60);
    ASSERT_NE(shuttle, nullptr);
    // Here -1 stands for no fade, as opposed to 0, which is a fade that has ended fully
    // transparent.
    EXPECT_EQ(shuttle->GetShuttle().GetShuttleFadeAlpha(), -1);
    shuttle->GetShuttle().ShuttleFlags().Set(Flight::kShuttleLiftingOff);
    shuttle->GetShuttle().ShuttleFlags().Set(Flight::kShuttleClipHandling);
    OrbitalShuttleInfo& info = *shuttle->GetShuttle().GetShuttleInfo();
    info.fadeStart = 6.4f;
    const struct {
        float elapsed;
        int32_t alpha;
    } rows[] = {{5.0f, 255}, {6.4f, 255}, {6.9f, 128}, {7.4f, 0}, {9.0f, 0}};
    // Drawn each frame with the fade's alpha (the frame itself leaves it).
    for (const auto& row : rows) {
        // Elapsed is set by hand and the update is given 0 s, so the row's time does not move on.
        // At 6.9 the fade is half done: 255 * 0.5 = 127.5, rounded to 128. Past 7.4 it is held at
        // 0.
        info.elapsed = row.elapsed;
        EXPECT_EQ(shuttle->GetShuttle().GetShuttleFadeAlpha(), row.alpha) << row.elapsed;
        shuttle->GetShuttle().UpdateShuttle(0.0f);
        shuttle->Render(ClientRenderContext());
        EXPECT_EQ(shuttle->GetAlpha(), static_cast<uint32_t>(row.alpha)) << row.elapsed;
    }
    // Once the fade stops the shuttle is drawn opaque again.
    shuttle->GetShuttle().ShuttleFlags().Clear(Flight::kShuttleLiftingOff);
    // The update does not touch the alpha, which keeps the 0 of the last row until the next Render
    // writes 255.
    shuttle->GetShuttle().UpdateShuttle(0.0f);
    EXPECT_EQ(shuttle->GetAlpha(), 0u);
    shuttle->Render(ClientRenderContext());
    EXPECT_EQ(shuttle->GetAlpha(), 255u);
}

TEST_F(OrbitalShuttleFlightTest, TheStatusesStartTheirEffectPhases) {
    Flight* shuttle = MakeShuttle("bare_shuttle", 60);
    ASSERT_NE(shuttle, nullptr);
    const ShuttleEffectSequencer& effects = *shuttle->GetShuttle().GetShuttleInfo()->sequencer;
    shuttle->GetShuttle().ShuttleFlags().Set(Flight::kShuttleClipHandling);
    shuttle->SetFlightStatus(Flight::kShuttleWarmUp);
    EXPECT_EQ(effects.GetPhase(), ShuttleEffectSequencer::kLaunch);
    EXPECT_FALSE(shuttle->GetShuttle().GetShuttleFlags().Test(Flight::kShuttleClipHandling));
    // Lift-off keeps the launch phase that the warm-up began; the coming down is what changes it
    // to landing.
    shuttle->SetFlightStatus(Flight::kShuttleLiftOff);
    EXPECT_EQ(effects.GetPhase(), ShuttleEffectSequencer::kLaunch);
    shuttle->SetFlightStatus(Flight::kShuttleComingDown);
    EXPECT_EQ(effects.GetPhase(), ShuttleEffectSequencer::kLand);
    shuttle->GetShuttle().ShuttleFlags().Set(Flight::kShuttleCustomClip);
    shuttle->SetFlightStatus(Flight::kShuttleResting);
    EXPECT_FALSE(shuttle->GetShuttle().GetShuttleFlags().Test(Flight::kShuttleCustomClip));
}

TEST_F(OrbitalShuttleFlightTest, OfflineThePadAndTheAnimationEventsRunTheWholeCycle) {
    // Offline the pad and the shuttle set each other's statuses, so the test sends the shuttle no
    // status or code itself.
    game->SetStateBit(SessionFace::kBitOffline, true);
    (void)BindMeshState(30, "crate_mesh");
    // The mesh state was bound under guid 30, the guid the pad is made with here.
    auto* pad = dynamic_cast<Pad*>(Client(Make("orbital_shuttle_pad", 30, Vector3d(10, 20, 0))));
    ASSERT_NE(pad, nullptr);
    Flight* shuttle = MakeShuttle("orbital_shuttle", 31, Vector3d(10, 20, 0));
    ASSERT_NE(shuttle, nullptr);
    pad->DockShuttle(shuttle->GetGameObject());
    RunEvents(3000);
    // The launch: the pad tells the shuttle to warm up, then that it is up,
    // and its close code lifts the shuttle off.
    pad->BeginLaunch();
    EXPECT_EQ(shuttle->GetFlightStateCode(), Flight::kShuttleWarmUp);
    // Four seconds cover the pad's 2 s raise and the 1 s closing of its doors, after which the
    // shuttle is lifting off.
    RunEvents(4000);
    EXPECT_EQ(shuttle->GetFlightStateCode(), Flight::kShuttleLiftOff);
    EXPECT_TRUE(shuttle->GetShuttle().GetShuttleFlags().Test(Flight::kShuttleLiftingOff));
    // The lift-off animation's end: the shuttle comes down again.
    shuttle->OnAnimationEvent(0);
    shuttle->GetShuttle().UpdateShuttle(0.0f);
    EXPECT_EQ(shuttle->GetFlightStateCode(), Flight::kShuttleComingDown);
    EXPECT_TRUE(shuttle->GetShuttle().GetShuttleFlags().Test(Flight::kShuttleLanding));
    EXPECT_EQ(shuttle->GetShuttle().GetShuttleInfo()->slot, -1);
    // The landing's end: the nearest pad takes it in.
    shuttle->OnAnimationEvent(1);
    shuttle->GetShuttle().UpdateShuttle(0.0f);
    EXPECT_EQ(pad->GetDockedShuttle(), shuttle->GetGameObject());
}

// With the player aboard, the shuttle's animations (and the session's
// extra time) advance at the player's first pose, not at his later ones.
TEST_F(OrbitalShuttleFlightTest, APassengersFirstPoseAdvancesTheAnimations) {
    for (int poses : {1, 2}) {
        SCOPED_TRACE(poses);
        // The guids step by two: pass 1 uses 72 and 73, pass 2 uses 74 and 75, so a shuttle and a
        // soldier never share one.
        Flight* shuttle = MakeShuttle("bare_shuttle", static_cast<uint16_t>(70 + poses * 2));
        ASSERT_NE(shuttle, nullptr);
        GameObject* soldier = Make("avatar", static_cast<uint16_t>(71 + poses * 2));
        ASSERT_NE(soldier, nullptr);
        game->SetPlayerObject(soldier, 0, 0);
        auto* avatar = dynamic_cast<ClientAvatar*>(Client(soldier));
        ASSERT_NE(avatar, nullptr);
        for (int i = 0; i < poses; ++i) {
            Vector3d at;
            std::array<int32_t, 3> facing{};
            (void)avatar->GetViewPose(at, facing);
        }
        // The seat counts the poses, and the shuttle's eye pose goes by that count: at 1 it
        // advances the animations, at 2 it leaves them.
        ASSERT_EQ(avatar->Seat().GetPoseCount(), poses);
        // The 2.5 is extra time still waiting; once used it reads -1, the mark for none.
        shuttle->GetShuttle().GetShuttleInfo()->animTimeOffset = 2.5f;
        shuttle->GetShuttle().ShuttleFlags().Set(Flight::kShuttlePlayerAboard);
        Vector3d eye;
        std::array<int32_t, 3> angles{};
        shuttle->GetShuttle().GetShuttleEyePose(nullptr, eye, angles);
        // The extra time is used up by the advance.
        EXPECT_FLOAT_EQ(shuttle->GetShuttle().GetShuttleInfo()->animTimeOffset,
                        poses == 1 ? -1.0f : 2.5f);
    }
}

TEST_F(OrbitalShuttleFlightTest, TheSessionsTimesReachTheShuttleThroughTheLink) {
    game->SetStateBit(SessionFace::kBitOffline, true);
    (void)BindMeshState(30, "crate_mesh");
    GameObject* pad = Make("orbital_shuttle_pad", 30, Vector3d(10, 20, 0));
    ASSERT_NE(pad, nullptr);
    Flight* shuttle = MakeShuttle("bare_shuttle", 31);
    ASSERT_NE(shuttle, nullptr);
    ClientObjectLink link;
    link.BuildingOf(*pad).DockShuttle(*shuttle->GetGameObject(), 0);
    // An offset of 0 is no offset; a positive one is added once.
    link.StartShuttleCountdown(*shuttle->GetGameObject(), *pad, 0.0f);
    EXPECT_FLOAT_EQ(shuttle->GetShuttle().GetShuttleInfo()->animTimeOffset, -1.0f);
    // The -1 mark is not part of the sum: adding 2.5 gives 2.5, not 1.5.
    link.StartShuttleCountdown(*shuttle->GetGameObject(), *pad, 2.5f);
    EXPECT_FLOAT_EQ(shuttle->GetShuttle().GetShuttleInfo()->animTimeOffset, 2.5f);
    // The pad's value is its shuttle's extra duration.
    link.BuildingOf(*pad).SetShuttlePad(1.5f, 1);
    EXPECT_FLOAT_EQ(shuttle->GetShuttle().GetShuttleInfo()->messageTime, 1.5f);
}

TEST_F(OrbitalShuttleFlightTest, TheShuttlesCentreIsTheTopOfItsMesh) {
    Flight* shuttle = MakeShuttle("orbital_shuttle", 60, Vector3d(10, 20, 0));
    ASSERT_NE(shuttle, nullptr);
    ASSERT_FALSE(shuttle->GetMeshSequence(0).IsNull());
    Vector3d bone;
    // The position of bone 0 is the reference that both forms of GetCenter have to give.
    ASSERT_TRUE(Engine().GetBonePos(shuttle->GetMeshSequence(0), 0, bone));
    Vector3d centre;
    shuttle->GetCenter(centre);
    EXPECT_FLOAT_EQ(centre.x, bone.x);
    EXPECT_FLOAT_EQ(centre.z, bone.z);
    EXPECT_FLOAT_EQ(shuttle->GetCenter().z, bone.z) << "the sounds' centre too";
    // Without a mesh: the object's own centre.
    Flight* bare = MakeShuttle("bare_shuttle", 61, Vector3d(30, 40, 50));
    ASSERT_NE(bare, nullptr);
    // The centre's height is the position plus half the radius, 50 + radius / 2, not the position
    // itself.
    bare->GetCenter(centre);
    EXPECT_FLOAT_EQ(centre.x, 30.0f);
    EXPECT_FLOAT_EQ(centre.z, 50.0f + bare->GetGameObject()->GetRadius() * 0.5f);
}

TEST_F(OrbitalShuttleFlightTest, ThePadThatTakesTheShuttleInPlacesItAndOfflineGivesItsEmpire) {
    // Offline or not, the pad's empire, then the shuttle's empire once in,
    // whether it watches the pad, and its empire after the pad turns to 2.
    const struct {
        bool offline;
        int32_t padEmpire;
        int32_t taken;
        bool watching;
        int32_t afterTurn;
    } rows[] = {
        {true, 1, 1, false, 1},
        {true, 3, 3, true, 2},
        {false, 1, 3, false, 3},
    };
    uint16_t guid = 60;
    // Offline the shuttle takes the pad's empire 1 at once and has nothing to watch, so the pad's
    // turn to 2 leaves it at 1. A neutral pad, 3, has no empire to give yet, so the shuttle
    // watches it and follows it to 2. Online the shuttle stays neutral throughout.
    for (const auto& row : rows) {
        game->SetStateBit(SessionFace::kBitOffline, row.offline);
        (void)BindMeshState(guid, "crate_mesh");
        // The guid is raised only after the bind, so the pad gets the one its mesh state was bound
        // to.
        GameObject* pad = Make("orbital_shuttle_pad", guid++, Vector3d(10, 20, 5));
        ASSERT_NE(pad, nullptr);
        pad->SetEmpire(row.padEmpire);
        Flight* shuttle = MakeShuttle("bare_shuttle", guid++, Vector3d(0, 0, 300));
        ASSERT_NE(shuttle, nullptr);
        GameObject& shared = *shuttle->GetGameObject();
        shared.SetEmpire(GameObject::kNeutralEmpire);
        // Becoming the pad's child is what moves the shuttle from height 300 to the pad's 5 and
        // stores the pad's position in its timing.
        pad->AddChild(&shared, pad->GetChildCount());
        ASSERT_EQ(shared.GetParent(), pad);
        EXPECT_FLOAT_EQ(shared.GetPosition().z, 5.0f) << row.offline;
        EXPECT_FLOAT_EQ(shuttle->GetShuttle().GetShuttleTiming()->padPosition.x, 10.0f);
        EXPECT_EQ(shared.GetEmpire(), row.taken) << row.offline << row.padEmpire;
        EXPECT_EQ(shuttle->GetShuttle().GetWatchedPad() == pad, row.watching);
        pad->SetEmpire(2);
        EXPECT_EQ(shared.GetEmpire(), row.afterTurn) << row.offline << row.padEmpire;
        EXPECT_EQ(shuttle->GetShuttle().GetWatchedPad(), nullptr) << "code 47 ends the watch";
        // Taken off the pad elsewhere, it goes back to the pad's place.
        shared.SetPosition(Vector3d(0, 0, 300));
        pad->RemoveChild(&shared);
        EXPECT_FLOAT_EQ(shared.GetPosition().x, 10.0f);
        EXPECT_FLOAT_EQ(shared.GetPosition().z, 5.0f);
    }
}

TEST_F(OrbitalShuttleFlightTest, AShuttleRestingOutsideAPadIsNotDrawn) {
    (void)BindMeshState(60, "crate_mesh");
    GameObject* pad = Make("orbital_shuttle_pad", 60, Vector3d(10, 20, 0));
    ASSERT_NE(pad, nullptr);
    // Status, whether the pad holds it, then whether it is drawn.
    const struct {
        int32_t status;
        bool onPad;
        bool drawn;
    } rows[] = {
        {Flight::kShuttleResting, false, false},
        {Flight::kShuttleResting, true, true},
        {Flight::kShuttleDocked, false, true},
        {Flight::kShuttleLiftOff, false, true},
    };
    uint16_t guid = 61;
    // Of these rows only resting outside a pad hides the shuttle: the same status on the pad is
    // drawn, and so are docked and lift-off away from it.
    for (const auto& row : rows) {
        Flight* shuttle = MakeShuttle("orbital_shuttle", guid++);
        ASSERT_NE(shuttle, nullptr);
        if (row.onPad) {
            pad->AddChild(shuttle->GetGameObject(), pad->GetChildCount());
            ASSERT_EQ(shuttle->GetGameObject()->GetParent(), pad);
        }
        // The status is set after the pad has taken the shuttle, so Render sees the row's status
        // whatever the taking-in did to it.
        shuttle->SetFlightStatus(row.status);
        // The flag is raised first, so finding it down afterwards shows that Render cleared it.
        shuttle->SetFlag(ClientObjectFlags::kDrawn, true);
        shuttle->Render(ClientRenderContext());
        EXPECT_EQ(shuttle->TestFlag(ClientObjectFlags::kDrawn), row.drawn)
            << row.status << " " << row.onPad;
    }
}

}  // namespace shuttletest
