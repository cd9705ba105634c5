// Balls, capture flags, monolith units and zure modules on the client-object
// fixture: the spin of a loose ball, the carrier's sphere-of-influence check
// with its beep, and the module's bob values, names and offline
// announcements, read back from the HUD and the frame's queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/objects/buildings/ClientBall.h"
#include "knclient/objects/buildings/ClientZureModule.h"
#include "knclient/objects/weapons/ClientHandGrenade.h"
#include "knclient/objects/weapons/ClientLazer.h"
#include "knclient/objects/weapons/ClientNTUSiphon.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "samplecontent/SampleContent.h"
#include "support/WorldLink.h"
#include "weapons/WeaponTestSupport.h"
#include "worldwriter/WorldWriter.h"

namespace {

using weapontest::WeaponFixture;

// A HUD that keeps the centre warnings and the localized chat lines.
class BallHud : public weapontest::WeaponHud {
public:
    // Both overrides append in call order, so a test can read a line by its index and the size of
    // the vector is the number of calls since the last clear.
    void ShowTransientMessage(const std::string& key, int32_t milliseconds) override {
        warnings.emplace_back(key, milliseconds);
    }
    void PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) override {
        chat.emplace_back(key, args);
    }
    // Message key with its display time in milliseconds, oldest first. Tests that loop over cases
    // clear this between them, because one HUD serves the whole test.
    std::vector<std::pair<std::string, int32_t>> warnings;
    // Message key with its arguments, oldest first.
    std::vector<std::pair<std::string, std::vector<std::string>>> chat;
};

// Builds the object records the fixture loads before any object is made. The spin records differ
// only in rotate_period (4000 against 0), and the three flags differ in which check they ask for:
// the sphere, the carrier's diving, or diving together with the vehicle's water check. The amp's
// soi_radius of 50 is the sphere that the carrier tests walk into.
std::vector<gametest::ObjectRecord> BallRecords() {
    std::vector<gametest::ObjectRecord> records = {
        {"spin_ball",
         {{"type", "ball"},
          {"meshsequence", "crate_mesh"},
          {"rotate_z", "true"},
          {"rotate_period", "4000"}}},
        {"still_ball",
         {{"type", "ball"},
          {"meshsequence", "crate_mesh"},
          {"rotate_z", "true"},
          {"rotate_period", "0"}}},
        {"soi_flag",
         {{"type", "capture_flag"},
          {"meshsequence", "crate_mesh"},
          {"ball_type", "capture_flag"},
          {"cant_enter_soi", "true"}}},
        {"llu", {{"type", "monolith_unit"}, {"meshsequence", "crate_mesh"}}},
        // A ball on a model whose effect package has a "pulse" effect.
        {"pulse_ball", {{"type", "ball"}, {"meshsequence", "tank_mesh"}}},
        {"module",
         {{"type", "zure_module_class"},
          {"meshsequence", "crate_mesh"},
          {"ball_type", "zure_module"},
          {"sound_drop_range", "15"},
          {"sound_drop_volume", "0.8"}}},
        {"wet_flag",
         {{"type", "capture_flag"},
          {"meshsequence", "crate_mesh"},
          {"do_carrier_underwater_check", "true"}}},
        {"boat_flag",
         {{"type", "capture_flag"},
          {"meshsequence", "crate_mesh"},
          {"do_vehicle_water_check", "true"},
          {"do_carrier_underwater_check", "true"},
          {"vehicle_water_check_min_depth", "3"}}},
        {"mediumtransport", {{"type", "vehicle"}}},
        {"buggy", {{"type", "vehicle"}}},
        {"receptacle", {{"type", "zure_receptacle_class"}}},
        {"amp", {{"type", "building"}, {"basetype", "amp_station"}, {"soi_radius", "50"}}},
        // The sample map's flag and ball, on their own records.
        {samplecontent::kCaptureFlagType,
         samplecontent::CarriedObjectRecordKeys(samplecontent::kCaptureFlagType)},
        {samplecontent::kBallType,
         samplecontent::CarriedObjectRecordKeys(samplecontent::kBallType)},
    };
    // And the hand weapons and module the console makes, with what they
    // load and fire.
    for (const char* type : samplecontent::HandObjectTypes()) {
        // The keys come from the sample content rather than from literals here, so tests on these
        // types compare against the sample's values and not against those of the plain "module"
        // record above.
        records.push_back({type, samplecontent::HandObjectRecordKeys(type)});
    }
    return records;
}

// Joins the weapon fixture to the records above and a HUD that records. Each test makes its
// objects with MakeAs, moves the time with Advance, then reads the outcome from ballHud and from
// the command queue.
class CarriedObjectsTest : public WeaponFixture {
protected:
    CarriedObjectsTest()
        : WeaponFixture(BallRecords(),
                        {samplecontent::CarriedObjectMeshFile(samplecontent::kCaptureFlagType),
                         samplecontent::CarriedObjectMeshFile(samplecontent::kBallType)}) {
        // ballHud is a member of this class and is built after the base fixture, so it can only be
        // handed to the game here in the body.
        game->SetHud(&ballHud);
        // Declares an effect and a package named like the mesh "tank_mesh", whose effect "pulse"
        // points at it. The pulse_ball record uses that mesh, which is how its client object comes
        // to have a package with a pulse to fade.
        EXPECT_TRUE(
            Engine().ExecuteCommands("ef_begin ball_pulse_fx\nef_end\nefp_begin tank_mesh\n"
                                     "efp_effect pulse ball_pulse_fx\nefp_end\n"));
    }

    // Makes an object of the record type and returns its client side as T. A client of another
    // class fails the expectation and comes back as null. The function returns a value, so it
    // cannot use ASSERT itself, and callers that go on to use the pointer assert on it.
    template <class T>
    T* MakeAs(const char* type, uint16_t guid, const Vector3d& at = Vector3d()) {
        auto* client = dynamic_cast<T*>(Client(Make(type, guid, at)));
        EXPECT_NE(client, nullptr) << type;
        return client;
    }
    // The names of the queued sounds.
    std::vector<std::string> TakeSounds() {
        // The names are copied out before the reset, which empties the queue. Each call therefore
        // reports just the sounds queued since the last one.
        std::vector<std::string> out = Sounds();
        queue.Reset();
        return out;
    }

    BallHud ballHud;
};

// The cast in MakeAs is the real check: the record's "type" key alone decides which client class
// the object gets.
TEST_F(CarriedObjectsTest, EveryCarriedKindHasItsOwnClientClass) {
    EXPECT_NE(MakeAs<ClientBall>("spin_ball", 200), nullptr);
    EXPECT_NE(MakeAs<ClientCaptureFlag>("soi_flag", 201), nullptr);
    EXPECT_NE(MakeAs<ClientMonolithUnit>("llu", 202), nullptr);
    EXPECT_NE(MakeAs<ClientZureModule>("module", 203), nullptr);
}

// A full turn is 16384 angle units, so the expected turn is 16384 * gap / period, rounded down.
// With a period of 4000, a gap of 1000 gives 4096, a gap of 1 gives 4.096 and so 4, and a gap of
// 3999 gives 16379.9 and so 16379.
TEST_F(CarriedObjectsTest, ALooseBallTurnsByThePartOfItsPeriodThatPassed) {
    struct Case {
        const char* type;
        uint32_t gap;
        int32_t turn;
    };
    // The 9000 ms row fixes what a long gap does. It is two periods and 1000 ms, and a remainder
    // would turn the ball by 4096, but the expected turn is 0: a gap of a period or more is
    // dropped, not wrapped.
    const Case cases[] = {
        {"spin_ball", 1000, 4096},                            // a quarter period: a quarter turn
        {"spin_ball", 1, 4},                                  // truncated
        {"spin_ball", 3999, 16379},                           // just short of a period
        {"spin_ball", 4000, 0},                               // a whole period turns nothing
        {"spin_ball", 9000, 0},     {"still_ball", 1000, 0},  // no period: it never spins
    };
    // Each case makes a new ball under its own guid, so no count of passed time carries over from
    // the case before.
    uint16_t guid = 210;
    for (const Case& c : cases) {
        auto* ball = MakeAs<ClientBall>(c.type, guid++);
        ASSERT_NE(ball, nullptr);
        ball->Spin(5000);  // the first step only starts the count
        // Read after the first step, so that whatever the first call does to the angle stays out
        // of the measured turn.
        const int32_t before = ball->GetGameObject()->GetOrientation()[2];
        ball->Spin(5000 + c.gap);
        const int32_t after = ball->GetGameObject()->GetOrientation()[2];
        // Adding a full turn before the modulo keeps the result positive when the angle has
        // wrapped. From 16000 a quarter turn ends at 3712: 3712 - 16000 + 16384 = 4096.
        EXPECT_EQ((after - before + 16384) % 16384, c.turn) << c.type << " gap " << c.gap;
        EXPECT_EQ(ball->GetGameObject()->GetOrientation()[0], 0) << "only the flagged angle";
    }
    // A carried ball does not spin.
    auto* carried = MakeAs<ClientBall>("spin_ball", 230);
    Avatar* soldier = Soldier(231, false);
    // Being the child of an avatar is what makes the ball carried. The two steps after this are
    // 1000 ms apart, a gap that turns the same ball by 4096 when it lies loose.
    soldier->AddChild(carried->GetGameObject(), Avatar::kBallSlot);
    carried->Spin(100);
    carried->Spin(1100);
    EXPECT_EQ(carried->GetGameObject()->GetOrientation()[2], 0);
}

// The sample map's flag and ball: each on its own model, picked up by walking
// up to it, turning on the spot by its own period; only the flag minds a
// sphere of influence.
TEST_F(CarriedObjectsTest, TheSampleFlagAndBallTurnByTheirPeriodsAndOnlyTheFlagMindsASphere) {
    (void)Make("amp", 230, Vector3d(0, 0, 0));
    struct Case {
        const char* type;
        bool flag;
        // In angle units of 16384 to the full turn.
        int32_t quarterSecondTurn;  // after 1000 ms
        size_t warnings;            // carried into the sphere
    };
    // The expected turns follow from the periods. 4096 in 1000 ms is a quarter turn, as with a
    // period of 4000 ms; 5461 is a third of a turn rounded down (16384 / 3 = 5461.3), as with a
    // period of 3000 ms.
    const Case cases[] = {{samplecontent::kCaptureFlagType, true, 4096, 1},
                          {samplecontent::kBallType, false, 5461, 0}};
    uint16_t guid = 231;
    for (const Case& c : cases) {
        ballHud.warnings.clear();
        auto* ball = MakeAs<ClientBall>(c.type, guid++);
        ASSERT_NE(ball, nullptr);
        // The capture flag is a kind of ClientBall, so MakeAs accepts both. This second cast tells
        // whether the object is the flag class, and for the plain ball it has to fail.
        EXPECT_EQ(dynamic_cast<ClientCaptureFlag*>(ball) != nullptr, c.flag) << c.type;
        EXPECT_EQ(ball->GetMeshSequenceCount(), 1u) << c.type << " has its model";
        const auto* shared = dynamic_cast<const Ball*>(ball->GetGameObject());
        ASSERT_NE(shared, nullptr);
        EXPECT_TRUE(shared->IsAutoPickup()) << c.type;
        EXPECT_FLOAT_EQ(shared->GetUseRadius(), 1.5f) << c.type;
        ball->Spin(5000);
        const int32_t before = ball->GetGameObject()->GetOrientation()[2];
        ball->Spin(6000);
        EXPECT_EQ((ball->GetGameObject()->GetOrientation()[2] - before + 16384) % 16384,
                  c.quarterSecondTurn)
            << c.type;

        Avatar* player = Soldier(guid++, true);
        // 10 units from the centre, well inside the radius of 50.
        player->SetPosition(Vector3d(10, 0, 0));
        player->AddChild(ball->GetGameObject(), samplecontent::kCarriedObjectSlot);
        // One check interval, so a ball that minds the sphere has warned exactly once by now.
        Advance(250);
        EXPECT_EQ(ballHud.warnings.size(), c.warnings) << c.type;
        // Dropped before the next case starts. A flag that is still carried keeps checking, and
        // its warnings would be counted against the next row.
        player->RemoveChild(ball->GetGameObject());
    }
}

// Two intervals run side by side here: the check repeats every 250 ms and shows a warning each
// time, while the beep has its own gap of more than 750 ms.
TEST_F(CarriedObjectsTest, CarriedIntoASphereOfInfluenceTheFlagWarnsAndBeepsAtMostEvery750Ms) {
    (void)Make("amp", 240, Vector3d(0, 0, 0));
    Avatar* player = Soldier(241, true);
    // Far outside the radius of 50 around the amp, so the pick-up itself happens where nothing is
    // to be warned of.
    player->SetPosition(Vector3d(500, 0, 0));
    auto* flag = MakeAs<ClientCaptureFlag>("soi_flag", 242);
    ASSERT_NE(flag, nullptr);
    Advance(1000);
    player->AddChild(flag->GetGameObject(), Avatar::kBallSlot);
    // The check is scheduled by the pick-up and not by entering the sphere: the carrier is still
    // 500 units away.
    EXPECT_TRUE(flag->IsCheckScheduled(ClientBall::kEventSoiCheck));
    // Drops whatever making the objects and picking up the flag queued, so the next read shows the
    // check's own sounds.
    queue.Reset();
    Advance(250);
    EXPECT_TRUE(ballHud.warnings.empty()) << "outside the sphere: no warning";
    EXPECT_TRUE(TakeSounds().empty());

    // The distance to the amp is sqrt(900 + 400), about 36, so the carrier is now inside the
    // radius of 50.
    player->SetPosition(Vector3d(30, 20, 0));
    Advance(250);
    ASSERT_EQ(ballHud.warnings.size(), 1u);
    // The key carries the flag's type name as an embedded argument, between "^@" and "~".
    EXPECT_EQ(ballHud.warnings[0].first, "@BallWarning_SOI^@soi_flag~");
    // Shown for 250 ms, the same time as the check interval, so the next check renews the warning
    // just as it runs out.
    EXPECT_EQ(ballHud.warnings[0].second, 250);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"module_alarm_beep.wav"});
    // Warnings every 250 ms, a beep only once more than 750 ms have passed.
    std::vector<size_t> beeps;
    // The steps end 250, 500, 750 and 1000 ms after the first beep. 750 is not more than 750, so
    // the third step stays silent and the fourth beeps.
    for (int step = 0; step < 4; ++step) {
        Advance(250);
        beeps.push_back(TakeSounds().size());
    }
    EXPECT_EQ(beeps, (std::vector<size_t>{0, 0, 0, 1}));
    // The first warning and one for each of the four steps, with or without a beep.
    EXPECT_EQ(ballHud.warnings.size(), 5u);

    // Dropped, the flag checks nothing more.
    player->RemoveChild(flag->GetGameObject());
    // The pending event is cancelled on the drop. The 1000 ms that follow would have room for four
    // more checks.
    EXPECT_FALSE(flag->IsCheckScheduled(ClientBall::kEventSoiCheck));
    Advance(1000);
    EXPECT_EQ(ballHud.warnings.size(), 5u);
}

// The carrier counts as under water when the level lies more than 1.5 above his position. The test
// goes through a depth just below that limit, one just above it, and a deep one.
TEST_F(CarriedObjectsTest, ACarrierOnFootDeeperThanOneAndAHalfUnitsIsWarnedOfTheWater) {
    // A 1024-unit map of 32-unit cells whose first row is water at 10.
    worldwriter::WaterMapWriter writer(1024, 32);
    worldwriter::WaterMapWriter::Layer layer = writer.DryLayer({10.0f});
    // 1024 / 32 gives 32 cells to a row, so this single run covers the whole first row.
    layer.rows[0] = {worldwriter::WaterMapWriter::Run{true, 0, 32}};
    writer.SetFirstLayer(layer);
    const std::vector<uint8_t> bytes = writer.Build();
    // The water map is one instance for the whole process and not part of the fixture. What is
    // read here stays in place until other bytes are read.
    ASSERT_TRUE(WaterMap::Get().ReadBytes(bytes.data(), bytes.size()));

    struct Case {
        float z;
        bool warned;
    };
    uint16_t guid = 255;
    // With the water at 10 the depths are 1.0, 1.6 and 8.0. Only the last two are more than 1.5.
    for (const Case c : {Case{9.0f, false}, Case{8.4f, true}, Case{2.0f, true}}) {
        ballHud.warnings.clear();
        Avatar* player = Soldier(guid++, true);
        // (16, 16) is the middle of the first 32-unit cell and so lies in the row that is water.
        player->SetPosition(Vector3d(16, 16, c.z));
        auto* flag = MakeAs<ClientCaptureFlag>("wet_flag", guid++);
        ASSERT_NE(flag, nullptr);
        Advance(1000);
        queue.Reset();
        player->AddChild(flag->GetGameObject(), Avatar::kBallSlot);
        // The flag remembers whose depth it has to test from the moment of the pick-up, before any
        // check has run.
        EXPECT_EQ(flag->GetWatchedCarrier(), player);
        Advance(250);
        ASSERT_EQ(ballHud.warnings.size(), c.warned ? 1u : 0u) << c.z;
        // A single check brings the warning and the beep together, or neither.
        EXPECT_EQ(TakeSounds().size(), c.warned ? 1u : 0u) << c.z;
        if (c.warned) {
            EXPECT_EQ(ballHud.warnings[0].first, "@BallWarning_CarrierUnderwater^@wet_flag~");
        }
        // The drop has to undo both halves of the pick-up, the remembered carrier and the
        // scheduled check. It also keeps this flag from warning during the next case.
        player->RemoveChild(flag->GetGameObject());
        EXPECT_EQ(flag->GetWatchedCarrier(), nullptr);
        EXPECT_FALSE(flag->IsCheckScheduled(ClientBall::kEventUnderwaterCheck));
    }
    // The map goes dry again for the tests after this one.
    worldwriter::WaterMapWriter dry(1024, 32);
    // A level of -1 and no water rows added. Reading these bytes replaces the map from above.
    dry.SetFirstLayer(dry.DryLayer({-1.0f}));
    const std::vector<uint8_t> none = dry.Build();
    ASSERT_TRUE(WaterMap::Get().ReadBytes(none.data(), none.size()));
}

// The boat_flag record asks for two checks, and how the carrier travels picks one of them: diving
// on foot, water depth in a transport, and neither in another vehicle. The test changes his mount
// step by step and reads which event is scheduled.
TEST_F(CarriedObjectsTest,
       ACarrierInATransportOverDeepWaterIsWarnedAndOnFootAgainWatchedForDiving) {
    // A 1024-unit map of 32-unit cells whose first row is water at 10; no
    // ground under it, so the water is 10 deep.
    worldwriter::WaterMapWriter writer(1024, 32);
    worldwriter::WaterMapWriter::Layer layer = writer.DryLayer({10.0f});
    layer.rows[0] = {worldwriter::WaterMapWriter::Run{true, 0, 32}};
    writer.SetFirstLayer(layer);
    const std::vector<uint8_t> bytes = writer.Build();
    ASSERT_TRUE(WaterMap::Get().ReadBytes(bytes.data(), bytes.size()));

    Avatar* player = Soldier(300, true);
    player->SetPosition(Vector3d(16, 16, 12));
    auto* flag = MakeAs<ClientCaptureFlag>("boat_flag", 301);
    // 9.5 is half a unit from the water level, so the transport counts as being on the surface.
    // The water there is 10 deep, more than the record's minimum depth of 3.
    GameObject* transport = Make("mediumtransport", 302, Vector3d(16, 16, 9.5f));
    GameObject* buggy = Make("buggy", 303, Vector3d(16, 16, 9.5f));
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(transport, nullptr);
    ASSERT_NE(buggy, nullptr);
    Advance(1000);
    // Picked up on foot, the flag starts the diving check alone, although its record asks for
    // both.
    player->AddChild(flag->GetGameObject(), Avatar::kBallSlot);
    EXPECT_TRUE(flag->IsCheckScheduled(ClientBall::kEventUnderwaterCheck)) << "on foot";
    EXPECT_FALSE(flag->IsCheckScheduled(ClientBall::kEventWaterCheck));

    // A buggy is not one of the vehicles watched over water.
    buggy->AddChild(player, 0);
    EXPECT_FALSE(flag->IsCheckScheduled(ClientBall::kEventUnderwaterCheck)) << "mounted";
    EXPECT_FALSE(flag->IsCheckScheduled(ClientBall::kEventWaterCheck));
    buggy->RemoveChild(player);
    EXPECT_TRUE(flag->IsCheckScheduled(ClientBall::kEventUnderwaterCheck)) << "on foot again";

    transport->AddChild(player, 0);
    EXPECT_TRUE(flag->IsCheckScheduled(ClientBall::kEventWaterCheck));
    EXPECT_FALSE(flag->IsCheckScheduled(ClientBall::kEventUnderwaterCheck));
    // Both recorders are emptied, so that the single check after this is the only source of what
    // is read below.
    queue.Reset();
    ballHud.warnings.clear();
    Advance(250);
    ASSERT_EQ(ballHud.warnings.size(), 1u);
    EXPECT_EQ(ballHud.warnings[0].first, "@BallWarning_OverWater^@boat_flag~");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"module_alarm_beep.wav"});
    // The event runs once and has to be scheduled anew by its own handler, or the warnings would
    // stop after the first.
    EXPECT_TRUE(flag->IsCheckScheduled(ClientBall::kEventWaterCheck)) << "it checks again";

    // Off the surface (more than 2 from the water level) it is not over water.
    transport->SetPosition(Vector3d(16, 16, 5));
    Advance(250);
    EXPECT_EQ(ballHud.warnings.size(), 1u);

    // Out of the transport the water check stops; dropped, the diving one too.
    transport->RemoveChild(player);
    EXPECT_FALSE(flag->IsCheckScheduled(ClientBall::kEventWaterCheck));
    EXPECT_TRUE(flag->IsCheckScheduled(ClientBall::kEventUnderwaterCheck));
    player->RemoveChild(flag->GetGameObject());
    EXPECT_FALSE(flag->IsCheckScheduled(ClientBall::kEventUnderwaterCheck));
    EXPECT_EQ(flag->GetWatchedCarrier(), nullptr);

    // Puts a dry map into the shared water map again, as the test before this one does.
    worldwriter::WaterMapWriter dry(1024, 32);
    dry.SetFirstLayer(dry.DryLayer({-1.0f}));
    const std::vector<uint8_t> none = dry.Build();
    ASSERT_TRUE(WaterMap::Get().ReadBytes(none.data(), none.size()));
}

// Looks at what the client sends rather than at the HUD: the game is connected to a peer in the
// test, and the messages that arrive there are counted.
TEST_F(CarriedObjectsTest, AFlagPickedUpInAWarpgateIsReportedButAModuleIsNot) {
    peertest::WorldLink world(&host, clock);
    ASSERT_TRUE(world.Connect(*game));
    Avatar* player = Soldier(245, true);
    // Set before either pick-up, so both objects are taken under the same condition and their kind
    // is the only difference.
    player->AssignFlag(GameObject::kFlag12, true);  // inside a warpgate
    auto* module = MakeAs<ClientZureModule>("module", 246);
    auto* flag = MakeAs<ClientCaptureFlag>("soi_flag", 247);
    ASSERT_NE(module, nullptr);
    ASSERT_NE(flag, nullptr);
    // The module is picked up and dropped first. That frees the slot for the flag, and a report
    // for the module would show up as a second message below.
    player->AddChild(module->GetGameObject(), Avatar::kBallSlot);
    player->RemoveChild(module->GetGameObject());
    player->AddChild(flag->GetGameObject(), Avatar::kBallSlot);
    const auto actions = world.Received(GenericObjectActionMessage::kOpcode, 1);
    ASSERT_EQ(actions.size(), 1u);
    // The report names the flag by its guid, 247, with action code 49. The comparison is made on
    // the serialised bytes, so every field that is written out has to match.
    GenericObjectActionMessage expected(247, 49);
    EXPECT_EQ(actions[0], testpeer::TestPeer::Serialise(expected));
    // The link is a local of this test, so the game gets the fixture's own host back before the
    // link goes out of scope.
    game->SetHost(&host);
}

// There is a local player in the world, but the flag goes to another soldier. The silence
// therefore comes from who carries it and not from a missing player.
TEST_F(CarriedObjectsTest, AnotherSoldiersFlagIsNotChecked) {
    (void)Make("amp", 250, Vector3d(0, 0, 0));
    (void)Soldier(251, true);
    Avatar* other = Soldier(252, false);
    auto* flag = MakeAs<ClientCaptureFlag>("soi_flag", 253);
    other->AddChild(flag->GetGameObject(), Avatar::kBallSlot);
    // No check is even scheduled, which is stronger than a check that finds nothing to say.
    EXPECT_FALSE(flag->IsCheckScheduled(ClientBall::kEventSoiCheck));
    Advance(1000);
    EXPECT_TRUE(ballHud.warnings.empty());
}

// The four bob values are drawn when the module is made, from a generator seeded with the clock,
// so a fixed clock makes them exact.
TEST_F(CarriedObjectsTest, AModuleDrawsItsBobFromTheClockItWasMadeAt) {
    // Moves the clock by the difference to 1, whatever it reads now. This has to come before the
    // module is made, because that is when the seed is taken.
    clock.Advance(1 - clock.Now());
    auto* module = MakeAs<ClientZureModule>("module", 260);
    ASSERT_NE(module, nullptr);
    // The runtime generator seeded with 1 gives 41, 18467, 6334, 26500.
    EXPECT_FLOAT_EQ(module->GetHoverPhase1(), 41.0f / 32767.0f);
    EXPECT_FLOAT_EQ(module->GetHoverRate1(), 0.75f + 18467.0f / 32767.0f);
    EXPECT_FLOAT_EQ(module->GetHoverPhase2(), 6334.0f / 32767.0f);
    EXPECT_FLOAT_EQ(module->GetHoverRate2(), 0.5f + 26500.0f / 32767.0f);
}

TEST_F(CarriedObjectsTest, AModuleNamesItsChargeAndTypeAndTwoNamesStayIntact) {
    auto* plain = MakeAs<ClientZureModule>("module", 270);
    auto* charged = MakeAs<ClientZureModule>("module", 271);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(charged, nullptr);
    // Type and charge arrive as attributes, and the true returned says that the module took them.
    // Both modules get type 2, which appears as "Bind" in the names, so the charge is the only
    // difference.
    EXPECT_TRUE(plain->SetAttribute(ClientZureModule::kAttributeModuleType, 2));
    EXPECT_TRUE(charged->SetAttribute(ClientZureModule::kAttributeModuleType, 2));
    EXPECT_TRUE(charged->SetAttribute(ClientZureModule::kAttributeCharged, 1));
    const std::string first = plain->GetDisplayName();
    const std::string second = charged->GetDisplayName();
    EXPECT_EQ(first, " @ZureModuleBindUncharged") << "an uncharged name starts with a blank";
    EXPECT_EQ(second, "Charged @ZureModuleBind");
    // Asks the first module again after the second has built its name, which would show a result
    // held in common between them.
    EXPECT_EQ(first, plain->GetDisplayName()) << "the second name did not overwrite the first";
    EXPECT_EQ(plain->GetTypeDisplayName(), first);
}

// The same pick-up and drop run once with the offline bit set and once without. Offline each of
// the two gives one chat line and one sound, and online neither gives anything.
TEST_F(CarriedObjectsTest, OfflineAPickUpAndADropAreAnnouncedWithTheirSwappedSamples) {
    struct Case {
        bool offline;
        size_t lines;
    };
    uint16_t guid = 280;
    for (const Case c : {Case{true, 2}, Case{false, 0}}) {
        ballHud.chat.clear();
        game->SetStateBit(KorvaneGame::kBitOffline, c.offline);
        Avatar* soldier = Soldier(guid++, false);
        soldier->SetName(u"");
        soldier->SetPosition(Vector3d(3, 4, 5));
        auto* module = MakeAs<ClientZureModule>("module", guid++);
        ASSERT_NE(module, nullptr);
        auto* shared = static_cast<ZureModule*>(module->GetGameObject());
        shared->SetModuleType(2);
        // Switched on in both cases, so the offline bit alone decides whether anything is
        // announced.
        shared->SetAnnouncesCarriers(true);
        queue.Reset();
        soldier->AddChild(shared, Avatar::kBallSlot);
        // Taken between the pick-up and the drop, because afterwards the two sounds could not be
        // told apart by their moment.
        const std::vector<std::string> pickup = TakeSounds();
        soldier->RemoveChild(shared);
        const std::vector<std::string> drop = TakeSounds();
        ASSERT_EQ(ballHud.chat.size(), c.lines) << (c.offline ? "offline" : "online");
        if (!c.offline) {
            EXPECT_TRUE(pickup.empty());
            EXPECT_TRUE(drop.empty());
            // Without chat lines there is nothing to index below, so the online case ends here.
            continue;
        }
        EXPECT_EQ(ballHud.chat[0].first, "@VMPickedUpModule");
        ASSERT_EQ(ballHud.chat[0].second.size(), 3u);
        EXPECT_EQ(ballHud.chat[0].second[0], "NoName");
        // The third argument is the module's kind, and type 2 reads as "Bind" just as in its
        // display name.
        EXPECT_EQ(ballHud.chat[0].second[2], "Bind");
        EXPECT_EQ(ballHud.chat[1].first, "@VMDroppedModule");
        EXPECT_EQ(pickup, std::vector<std::string>{"module_drop.wav"});
        EXPECT_EQ(drop, std::vector<std::string>{"module_pickup.wav"});
    }
}

// Checks the sample's records through behaviour: each type has to give its client class, and the
// values from the record have to show in what the object does.
TEST_F(CarriedObjectsTest, TheSampleHandWeaponsAndModuleTakeTheirClientClassesAndValues) {
    Avatar* soldier = Soldier(320, false);
    auto* grenade =
        dynamic_cast<ClientHandGrenade*>(MakeWeapon(samplecontent::kHandGrenadeType, 321, soldier));
    ASSERT_NE(grenade, nullptr);
    // 10 to 25 over 1.5 s: half of it held throws at the mean.
    grenade->StartCharge(1000);
    // (1750 - 1000) / 1500 is 0.5 of the charge time, and 10 + 0.5 * 15 = 17.5.
    EXPECT_FLOAT_EQ(grenade->UpdateThrowSpeed(1750), 17.5f);
    EXPECT_NE(dynamic_cast<ClientLazer*>(MakeWeapon(samplecontent::kDesignatorType, 322)), nullptr);
    EXPECT_NE(dynamic_cast<ClientNTUSiphon*>(MakeWeapon(samplecontent::kSiphonType, 323)), nullptr);

    // Offline, the module's pick-up sounds over the record's range.
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    auto* module = MakeAs<ClientZureModule>(samplecontent::kModuleType, 324);
    ASSERT_NE(module, nullptr);
    auto* shared = static_cast<ZureModule*>(module->GetGameObject());
    shared->SetAnnouncesCarriers(true);
    queue.Reset();
    soldier->AddChild(shared, Avatar::kBallSlot);
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_STREQ(queue.GetSound(0).name.c_str(), "module_drop.wav");
    // 20 is the sample record's range. The plain "module" record in this test has 15, so the value
    // shows which record was read.
    EXPECT_FLOAT_EQ(queue.GetSound(0).range, 20.0f);
    EXPECT_FLOAT_EQ(queue.GetSound(0).volume, 0.8f);
    soldier->RemoveChild(shared);
}

// Fires three sample hand objects and looks at what their ammunition leads to: a free shell, a
// missile tied to the player, and a charge with no projectile.
TEST_F(CarriedObjectsTest, TheSampleGrenadeThrowsItsShellAndTheSampleLauncherAShotThePlayerSteers) {
    ClientObjectLink link;
    // Replaces the fixture's client objects with a real link for this test. The link is a local,
    // so the game is given the fixture's own again at the end.
    game->SetClientObjects(&link);
    Avatar* player = Soldier(330, true);
    // Counts anew on each call by walking the manager's projectiles. The filter on the class name
    // leaves out shots of another type.
    const auto shells = [this] {
        std::vector<GameObject*> flying;
        manager->GetObjectsOfType(static_cast<uint32_t>(ObjectClassId::Projectile), flying);
        return std::count_if(flying.begin(), flying.end(), [](const GameObject* shot) {
            return shot->GetClassName() == InternName(samplecontent::kGrenadeShellType);
        });
    };
    ClientWeapon* grenade = MakeWeapon(samplecontent::kHandGrenadeType, 331, player);
    ASSERT_NE(grenade, nullptr);
    // The weapon has to be loaded before it is reported as fired, because the ammunition
    // determines the projectile.
    Load(*grenade, samplecontent::kGrenadeAmmoType, 332);
    game->Fire().OnLocalWeaponFired(*grenade->GetWeapon(), 1.0f, false);
    EXPECT_EQ(shells(), 1);

    ClientWeapon* launcher = MakeWeapon(samplecontent::kGuidedLauncherType, 333, player);
    ASSERT_NE(launcher, nullptr);
    Load(*launcher, samplecontent::kGuidedAmmoType, 334);
    game->Fire().OnLocalWeaponFired(*launcher->GetWeapon(), 1.0f, false);
    // The launched missile is found through the player and not by a search, which also shows that
    // it was registered as the object he steers.
    const GameObject* guided = player->GetGuidedObject();
    ASSERT_NE(guided, nullptr);
    EXPECT_EQ(guided->GetClassName(), InternName(samplecontent::kGuidedMissileType));
    EXPECT_TRUE(static_cast<const Projectile*>(guided)->IsPlayerGuidedPlayerView());

    // The siphon's load is a charge it holds, not a shot.
    ClientWeapon* siphon = MakeWeapon(samplecontent::kSiphonType, 335);
    ASSERT_NE(siphon, nullptr);
    Load(*siphon, samplecontent::kSiphonChargeType, 336);
    EXPECT_EQ(siphon->GetWeapon()->GetAmmoCount(-1), 30);
    // A null projectile type means there is nothing to launch, although the ammunition count is
    // 30.
    EXPECT_TRUE(siphon->GetWeapon()->GetAmmoBox(-1)->GetProjectileType(0).IsNull());
    game->SetClientObjects(&clientObjects);
}

// The notice goes to the ball alone. The flag beside it is the control: it must stay intact.
TEST_F(CarriedObjectsTest, ABallAnnouncedForDeletionShowsItselfDestroyed) {
    auto* ball = MakeAs<ClientBall>("spin_ball", 330);
    auto* flag = MakeAs<ClientCaptureFlag>("soi_flag", 331);
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(flag, nullptr);
    ball->GetGameObject()->SendMessage(GameObject_DeleteAnnounced);
    EXPECT_FALSE(ball->GetGameObject()->IsIntact());
    EXPECT_TRUE(flag->GetGameObject()->IsIntact()) << "only the one announced";
}

// Reads the fades from the command queue, where the ball leaves them, and not from the effect
// engine.
TEST_F(CarriedObjectsTest, TheBallsPulseFadesInWhenActivatedAndOutWhenAnnouncedForDeletion) {
    auto* ball = MakeAs<ClientBall>("pulse_ball", 332);
    ASSERT_NE(ball, nullptr);
    const engine3d::E3DHandle package = ball->GetEffectPackage(0);
    ASSERT_FALSE(package.IsNull());
    const int32_t pulse = Engine().GetEffectIndex(package, InternName("pulse"));
    // Checked before use, since the index serves below to pick the pulse's commands out of the
    // queue.
    ASSERT_GE(pulse, 0);
    // "+" for a fade in, "-" for a fade out of the pulse, each at once.
    auto pulseFades = [&] {
        // The queue also holds commands for other packages and effects, which are skipped. The
        // result keeps the order of the fades, so "+-" would mean in and then out. The reset at
        // the end makes each call cover only what came since the one before.
        std::string fades;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            if (c.package.record != package.record || c.index != pulse) {
                continue;
            }
            if (c.kind == EffectPackageCommand::kFadeInEffect ||
                c.kind == EffectPackageCommand::kFadeOutEffect) {
                fades += c.kind == EffectPackageCommand::kFadeInEffect ? "+" : "-";
                EXPECT_FLOAT_EQ(c.time, 0.0f);
            }
        }
        queue.Reset();
        return fades;
    };
    GameObject* shared = ball->GetGameObject();
    // Drops what making the ball queued, including any pulse from its creation.
    queue.Reset();
    const bool active = shared->TestFlag(GameObject::kFlagActive);
    // Flips the flag and flips it back. That gives two changes whichever state the ball started in
    // and leaves it as it was, hence "++" below.
    shared->SetActive(!active);
    shared->SetActive(active);
    EXPECT_EQ(pulseFades(), "++") << "each activation notice fades the pulse in";
    shared->SendMessage(GameObject_DeleteAnnounced);
    EXPECT_EQ(pulseFades(), "-");
    EXPECT_FALSE(shared->IsIntact());
}

// The same destruction is played offline and online. Offline the module is taken out of its
// container on the client, and online it stays the child of the destroyed receptacle.
TEST_F(CarriedObjectsTest, OnlyOfflineAModuleLeavesAContainerThatIsDestroyed) {
    uint16_t guid = 290;
    for (const bool offline : {true, false}) {
        game->SetStateBit(KorvaneGame::kBitOffline, offline);
        GameObject* receptacle = Make("receptacle", guid++);
        ASSERT_NE(receptacle, nullptr);
        receptacle->SetEmpire(0);
        auto* module = MakeAs<ClientZureModule>("module", guid++);
        ASSERT_NE(module, nullptr);
        receptacle->AddChild(module->GetGameObject(), 0);
        receptacle->SetHealth(0.0f);
        // Makes sure that zero health really counts as destroyed, without which the parent check
        // below would prove nothing.
        ASSERT_TRUE(receptacle->IsDestroyed());
        EXPECT_EQ(module->GetGameObject()->GetParent(), offline ? nullptr : receptacle)
            << (offline ? "offline" : "online");
    }
}

// A module installed in an owned receptacle is placed there by Hover. In a neutral one the call
// returns false and changes neither the position nor the phase.
TEST_F(CarriedObjectsTest, AModuleBobsInItsReceptacleButANeutralOneLeavesItAlone) {
    struct Case {
        int32_t empire;
        bool moves;
    };
    uint16_t guid = 300;
    for (const Case c : {Case{0, true}, Case{GameObject::kNeutralEmpire, false}}) {
        GameObject* receptacle = Make("receptacle", guid++, Vector3d(10, 20, 30));
        ASSERT_NE(receptacle, nullptr);
        receptacle->SetEmpire(c.empire);
        auto* module = MakeAs<ClientZureModule>("module", guid++, Vector3d(1, 1, 1));
        ASSERT_NE(module, nullptr);
        receptacle->AddChild(module->GetGameObject(), 0);
        auto* shared = static_cast<ZureModule*>(module->GetGameObject());
        ASSERT_TRUE(shared->IsInstalled());
        const float phase = module->GetHoverPhase1();
        // Put away from the receptacle at (10, 20, 30) after the installation, so that a move by
        // Hover can be told from the placing done when it was added.
        module->GetGameObject()->SetPosition(Vector3d(1, 1, 1));
        EXPECT_EQ(module->Hover(0.5f), c.moves);
        const Vector3d at = module->GetGameObject()->GetPosition();
        if (c.moves) {
            // The phase advances by elapsed time times rate, here half a second's worth.
            EXPECT_FLOAT_EQ(module->GetHoverPhase1(), phase + 0.5f * module->GetHoverRate1());
            EXPECT_FLOAT_EQ(at.x, 10.0f);
            EXPECT_FLOAT_EQ(at.y, 20.0f);
            // A lower bound only: the height depends on the bob, whose phases and rates are drawn
            // for each module, while x and y are exactly the receptacle's.
            EXPECT_GT(at.z, 29.5f);
        } else {
            EXPECT_FLOAT_EQ(module->GetHoverPhase1(), phase);
            EXPECT_FLOAT_EQ(at.x, 1.0f);
            EXPECT_FLOAT_EQ(at.z, 1.0f);
        }
    }
}

}  // namespace
