// The frame's later steps: progress display, action bar, upstream reports
// from seats and projectiles, key maps and push-to-talk.
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"

using gametest::GameFixture;

namespace {

// Drives the game through scripted frames and reads back what reached the recording host, HUD,
// client objects and world. The report tests seat the player or register a shell, let Report move
// the clock and ask for a state report, then compare the kinds of message sent. The progress and
// timed-use tests set a start time, move the same clock and call Update, which turns the time
// passed into a percentage or ends the use. The clock stands still between calls, so the figures
// checked are exact.
class KorvaneGameFrameTest : public GameFixture {
protected:
    // The extra jeep keys add a second mount point for a gunner, tied by index 1 to the weapon
    // point "turret". In the tests that gives child slot 0 to the driver, 1 to the gunner and 2 to
    // the cannon.
    KorvaneGameFrameTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            gametest::DrivenJeepRecord({{"mountpoint2_name", "gunner"},
                                        {"mountpoint2_isgunner", "true"},
                                        {"mountpoint2_weaponmountpointindexes", "1"},
                                        {"weaponpoint1_name", "turret"}}),
            {"cannon", {{"type", "weapon"}}},
            {"shell", {{"type", "projectile"}}},
            {"game_properties", {{"type", "game"}, {"bfm_imprint_time", "10"}}},
        });
    }
    // One report, 251 ms after the last.
    void Report() {
        // The clock has to move first, because ReportPlayerState must return true here and a
        // report soon after the last one is not due by time alone. A failed ASSERT leaves just
        // this helper; the calling test runs on.
        clock.Advance(251);
        ASSERT_TRUE(game->StateReports().ReportPlayerState());
    }
};

// The counterpart of the seated cases below: on foot the player's own state goes up and no
// keep-alive is added.
TEST_F(KorvaneGameFrameTest, OnFootTheAvatarReportsItsState) {
    MakePlayer(10);
    Report();
    EXPECT_EQ(host.sent, std::vector<int>{PlayerStateMessageUpstream::kOpcode});
    EXPECT_EQ(host.keepAlives, 0);
}

TEST_F(KorvaneGameFrameTest, ADriverReportsItsVehicleAndAGunnerItsTurret) {
    Avatar* avatar = MakePlayer(11);
    auto* jeep = static_cast<Vehicle*>(objects.Create("jeep", 12));
    GameObject* cannon = objects.Create("cannon", 13);
    ASSERT_NE(jeep, nullptr);
    ASSERT_NE(cannon, nullptr);
    // The cannon takes the weapon slot before the first report, so that the gunner's seat has a
    // turret to report once the avatar moves there.
    jeep->AddChild(cannon, 2);
    jeep->AddChild(avatar, 0);
    ASSERT_TRUE(jeep->IsChildInDriverSeat(avatar));
    Report();
    EXPECT_EQ(host.sent, std::vector<int>{VehicleStateMessage::kOpcode});
    EXPECT_EQ(host.keepAlives, 1);
    // Emptying the list lets the second comparison see one message alone. The keep-alive count is
    // not reset and so runs on from 1 to 2.
    host.sent.clear();
    // Changing seats means leaving slot 0 before entering slot 1; the same avatar then reports the
    // turret instead of the vehicle.
    jeep->RemoveChild(avatar);
    jeep->AddChild(avatar, 1);
    Report();
    EXPECT_EQ(host.sent, std::vector<int>{ChildObjectStateMessage::kOpcode});
    EXPECT_EQ(host.keepAlives, 2);
}

// The driver's report carries the client vehicle's part over neutral values,
// and the vehicle's change counter starts again once the report went out.
TEST_F(KorvaneGameFrameTest, ADriversReportCarriesTheClientVehiclesStateThenClearsItsCounter) {
    Avatar* avatar = MakePlayer(11);
    auto* jeep = static_cast<Vehicle*>(objects.Create("jeep", 12));
    ASSERT_NE(jeep, nullptr);
    jeep->AddChild(avatar, 0);
    // Lets the recorder note how many messages had gone out when the counter was cleared. That
    // number is what proves the order: a clear made before sending would note 0 on the first
    // report instead of 1.
    clientObjects.sentCount = [this] { return host.sent.size(); };
    // Without a client vehicle: no drive path (-1, sent as 0), no wheel
    // bits, landed, the shared object's cloak.
    Report();
    ASSERT_EQ(host.vehicleStates.size(), 1u);
    // This is -1 seen through an unsigned field.
    EXPECT_EQ(host.vehicleStates[0].stateIndex, 0xFFFFFFFFu);
    EXPECT_EQ(host.vehicleStates[0].wheelBits, 0u);
    EXPECT_EQ(host.vehicleStates[0].flightState, 0u);
    EXPECT_EQ(host.vehicleStates[0].cloaked, 0);
    // With one: its state index and wheel bits; the flight state it keeps.
    clientObjects.flightState = 3;
    // Stands in for the client vehicle and writes into the message being built. The bits 1 and 8
    // combine to 9, the value expected below.
    clientObjects.vehicleReport = [](VehicleStateMessage& message) {
        message.mValue1 = 6;
        message.SetValue2(1 | 8);
    };
    Report();
    ASSERT_EQ(host.vehicleStates.size(), 2u);
    EXPECT_EQ(host.vehicleStates[1].stateIndex, 6u);
    EXPECT_EQ(host.vehicleStates[1].wheelBits, 9u);
    EXPECT_EQ(host.vehicleStates[1].flightState, 3u);
    // The jeep appears twice because the fill step was also asked during the first report, when no
    // callback was set and the neutral values stayed.
    EXPECT_EQ(clientObjects.reportFills, (std::vector<GameObject*>{jeep, jeep}));
    // Each report cleared the counter once, after the vehicle's message.
    ASSERT_EQ(clientObjects.counterClears.size(), 2u);
    EXPECT_EQ(clientObjects.counterClears[0],
              std::make_pair(static_cast<GameObject*>(jeep), size_t{1}));
    EXPECT_EQ(clientObjects.counterClears[1].second, size_t{2});
    // A passenger reports no vehicle state and clears nothing.
    jeep->RemoveChild(avatar);
    Report();
    EXPECT_EQ(clientObjects.counterClears.size(), 2u);
}

// A frame vehicle's driver sends a message type of its own in place of the ordinary vehicle state,
// yet the change counter is cleared in the same way. The 2 written by the callback must arrive
// unchanged.
TEST_F(KorvaneGameFrameTest, ABattleFramesPilotReportsWhatTheClientFrameFillsIn) {
    objects.AddRecords({{"frame",
                         {{"type", "framevehicle"},
                          {"mountpoint1_name", "pilot"},
                          {"mountpoint1_isdriver", "true"}}}});
    Avatar* avatar = MakePlayer(11);
    auto* frame = static_cast<Vehicle*>(objects.Create("frame", 12));
    ASSERT_NE(frame, nullptr);
    frame->AddChild(avatar, 0);
    ASSERT_TRUE(frame->IsChildInDriverSeat(avatar));
    clientObjects.frameReport = [](FrameVehicleStateMessage& message) { message.mValue1 = 2; };
    Report();
    EXPECT_EQ(host.frameStates, std::vector<uint32_t>{2});
    EXPECT_TRUE(host.vehicleStates.empty());
    EXPECT_EQ(clientObjects.counterClears.size(), 1u);
}

// The crate is neither a driver's nor a gunner's place, so being inside it replaces the on-foot
// report with a bare keep-alive.
TEST_F(KorvaneGameFrameTest, InsideAnotherContainerOnlyKeepAlivesGoUp) {
    Avatar* avatar = MakePlayer(14);
    GameObject* crate = objects.Create("crate", 15);
    crate->AddChild(avatar, 0);
    Report();
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(host.keepAlives, 1);
}

TEST_F(KorvaneGameFrameTest, OwnProjectilesReportWithAGrowingSequence) {
    GameObject* shell = objects.Create("shell", 16);
    ASSERT_NE(shell, nullptr);
    game->Shots().AddOwnProjectile(shell);
    // The shell is not moved between the two reports, so their differing text stands for the
    // sequence number that grows from one to the next.
    Report();
    Report();
    ASSERT_EQ(host.Count(ProjectileStateMessage::kOpcode), 2);
    ASSERT_EQ(host.sentText.size(), 2u);
    EXPECT_NE(host.sentText[0], host.sentText[1]);
    // A projectile that goes leaves the list.
    objects.DestroyGameObject(shell, true);
    // The list is checked after a processed frame that follows the destruction. From here on the
    // pointer serves as a lookup key and must not be followed.
    objects.ProcessFrame();
    EXPECT_FALSE(game->Shots().IsOwnProjectile(shell));
}

TEST_F(KorvaneGameFrameTest, ProgressOfAnImprintDividesByTheGamePropertiesTime) {
    Avatar* avatar = MakePlayer(17);
    avatar->AssignAvatarFlag(Avatar::kImprinting, true);
    GameProperties* properties = objects.GetGameProperties();
    ASSERT_NE(properties, nullptr);
    // The start is taken before the clock moves. With an imprint time of 10 seconds, 2500 ms gives
    // 2.5 / 10, or 25 percent.
    clientObjects.actionStart = clock.Now();
    clock.Advance(2500);
    game->Update(0.0f);
    EXPECT_EQ(hud.texts.back(), "@BFMImprintingHUDMessage");
    EXPECT_EQ(hud.progress.back(), 25);
    // No time in the record: the text, but no division by zero.
    properties->bfmImprintTime = 0.0f;
    // Emptied so that the check below can tell a skipped progress call from the 25 left by the
    // first update.
    hud.progress.clear();
    game->Update(0.0f);
    EXPECT_TRUE(hud.progress.empty());
    // A Zure module charge without the beam's record shows no progress either.
    avatar->AssignAvatarFlag(Avatar::kImprinting, false);
    avatar->AssignAvatarFlag(Avatar::kChargingModule, true);
    game->Update(0.0f);
    EXPECT_EQ(hud.texts.back(), "@ChargingZureModuleMessage");
    EXPECT_TRUE(hud.progress.empty());
}

// No object is inspected, so the first update finds the crosshair off the target, sends the use
// message and drops the action times. The second update finds no times and must not send again,
// which is why the count stays at 1.
TEST_F(KorvaneGameFrameTest, ATimedUseEndsOnceWhenTheObjectLeavesTheCrosshair) {
    Avatar* avatar = MakePlayer(18);
    GameObject* tool = objects.Create("crate", 19);
    avatar->AddChild(tool, 0);
    avatar->SetHeldObject(tool);
    game->ActionBar().SetActionTimes(clock.Now(), clock.Now() + 1000);
    game->Update(0.0f);
    game->Update(0.0f);
    EXPECT_EQ(host.Count(UseItemMessage::kOpcode), 1);
    EXPECT_FALSE(game->ActionBar().HasActionTimes());
}

// With an inspected object the timed use goes on: 400 ms of a 1000 ms span shows as 40.
TEST_F(KorvaneGameFrameTest, ATimedUseShowsItsProgressOnTheInspectedObject) {
    MakePlayer(20);
    GameObject* terminal = objects.Create("crate", 21);
    game->SetInspectedObject(terminal);
    game->ActionBar().SetActionTimes(clock.Now(), clock.Now() + 1000);
    clock.Advance(400);
    game->Update(0.0f);
    EXPECT_EQ(hud.progress.back(), 40);
}

TEST_F(KorvaneGameFrameTest, AMovementChangeOfTheKeyMapsReportsThisFrame) {
    MakePlayer(22);
    KeyMapManager keys;
    // Sets the time of the last report. The next request comes 10 ms later, too soon by time
    // alone, so the movement change found by ProcessKeyMap must be what lets it through.
    Report();
    clientObjects.movementChanged = true;
    clock.Advance(10);
    game->ProcessKeyMap(keys);
    EXPECT_TRUE(game->StateReports().ReportPlayerState());
}

// The three updates go from most to least restricted: with simulation off neither targeting nor
// the HUD advances, with physics off the HUD runs but no physics step is taken, and with no flag
// set both run.
TEST_F(KorvaneGameFrameTest, SimulationOffStopsTheFrameAfterTheDeviceCheck) {
    ClientSettings::Get().debugFlags = ClientSettings::kDebugSimulationOff;
    game->Update(0.04f);
    EXPECT_EQ(game->GetTargetingTickCount(), 0u);
    EXPECT_EQ(hud.updates, 0);
    ClientSettings::Get().debugFlags = ClientSettings::kDebugPhysicsOff;
    game->Update(0.04f);
    EXPECT_EQ(world.physicsSteps, 0);
    EXPECT_EQ(hud.updates, 1);
    // The settings object is shared by the whole process, so setting the flags to 0 also keeps
    // them from leaking into later tests.
    ClientSettings::Get().debugFlags = 0;
    game->Update(0.04f);
    EXPECT_EQ(world.physicsSteps, 1);
}

}  // namespace
