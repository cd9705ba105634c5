/*
 * Exercises the hub as a whole: its life as the process's instance, its state bits, its frame
 * update and what sessions see through its receiver. Two kinds of time drive it. Watches, state
 * reports, bending and timed events follow the fixture's manual clock, while targeting ticks
 * follow the seconds passed to Update. Most tests therefore move the clock and then call Update
 * with zero seconds. Results are read from the recording host, the log and the object manager.
 */
#include <stdexcept>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/ClientSessions.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;

class KorvaneGameHubTest : public GameFixture {};

TEST_F(KorvaneGameHubTest, InstanceStartsOfflineAndIsDestroyedWithBothPointers) {
    KorvaneGame* instance = KorvaneGame::GetInstance();
    EXPECT_EQ(instance, KorvaneGame::GetInstance());
    EXPECT_EQ(instance, KorvaneGame::GetCurrent());
    EXPECT_TRUE(instance->TestStateBit(KorvaneGame::kBitOffline));
    KorvaneGame::DestroyInstance();
    // Null even though the fixture still holds a hub of its own: only the registered one counts as
    // current.
    EXPECT_EQ(KorvaneGame::GetCurrent(), nullptr);
}

// The program's game is its sessions': made once, the process's instance
// while they live, and gone with them; a game made on first use (tests
// only) gives way to it.
TEST_F(KorvaneGameHubTest, TheSessionsOwnTheGameTheyMakeWhichIsTheInstanceWhileTheyLive) {
    (void)KorvaneGame::GetInstance();
    KorvaneGame::DestroyInstance();
    {
        ClientSessions sessions;
        KorvaneGame& made = sessions.MakeGame();
        // A second call hands back the same game, so callers needn't remember whether it was made
        // already.
        EXPECT_EQ(&sessions.MakeGame(), &made);
        EXPECT_EQ(KorvaneGame::GetInstance(), &made);
        EXPECT_EQ(KorvaneGame::GetCurrent(), &made);
        // Another game does not take its place.
        KorvaneGame other;
        // Registering is ignored while another game is current. The block's end then destroys this
        // one before the sessions, as locals go in reverse order.
        KorvaneGame::Register(&other);
        EXPECT_EQ(KorvaneGame::GetCurrent(), &made);
    }
    EXPECT_EQ(KorvaneGame::GetCurrent(), nullptr);
}

TEST_F(KorvaneGameHubTest, StateBitAbove33IsARangeError) {
    // Bit 33 is the last valid one; setting and testing both throw from 34 on.
    EXPECT_NO_THROW(game->SetStateBit(33));
    EXPECT_THROW(game->SetStateBit(34), std::out_of_range);
    EXPECT_THROW((void)game->TestStateBit(34), std::out_of_range);
}

TEST_F(KorvaneGameHubTest, LoginConnectionClearsOfflineBit) {
    KorvaneGameInterface& receiver = game->Receiver();
    receiver.OnLoginConnectionOpened();
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitOffline));
}

TEST_F(KorvaneGameHubTest, DeviceLostRiseBroadcastsOnceAndFirstUpdateNothing) {
    objtest::RecordingObserver observer;
    objects.AddCodeObserver(&observer, KorvaneGame::kCodeDeviceLost);
    objects.AddCodeObserver(&observer, KorvaneGame::kCodeDeviceRestored);
    ClientSettings::Get().optionFlags = ClientSettings::kOptionDeviceLost;
    // The first update only takes note of the flag. Of the next three, the cleared flag gives one
    // restored code, the set flag one lost code, and the unchanged flag nothing.
    game->Update(0.0f);
    EXPECT_TRUE(observer.heard.empty());
    ClientSettings::Get().optionFlags = 0;
    game->Update(0.0f);
    ClientSettings::Get().optionFlags = ClientSettings::kOptionDeviceLost;
    game->Update(0.0f);
    game->Update(0.0f);
    EXPECT_EQ(observer.Count(KorvaneGame::kCodeDeviceRestored), 1);
    EXPECT_EQ(observer.Count(KorvaneGame::kCodeDeviceLost), 1);
    // The observer is a local and the manager outlives it, so both registrations have to go before
    // the body ends.
    objects.RemoveCodeObserverAll(&observer, KorvaneGame::kCodeDeviceLost);
    objects.RemoveCodeObserverAll(&observer, KorvaneGame::kCodeDeviceRestored);
}

TEST_F(KorvaneGameHubTest, FrameOf40MillisecondsRunsTwoTargetingTicks) {
    game->Update(0.04f);
    // At 60 ticks a second, 0.04 s holds two whole ticks (0.0333 s), and the remaining 0.0067 s
    // stays in the timer for the next frame.
    EXPECT_EQ(game->GetTargetingTickCount(), 2u);
    EXPECT_NEAR(game->GetTargetingTimer(), 0.04f - 2.0f / 60.0f, 1e-4f);
}

TEST_F(KorvaneGameHubTest, WatchedObjectsGoAfter5000Milliseconds) {
    GameObject* young = objects.Create("crate", 10);
    GameObject* old = objects.Create("crate", 11);
    ASSERT_NE(young, nullptr);
    ASSERT_NE(old, nullptr);
    // Even from a clock at zero this keeps now - 5001 from wrapping below zero in unsigned
    // arithmetic.
    clock.Advance(10000);
    uint32_t now = clock.Now();
    game->Watches().WatchObject(young, now - 4999);
    game->Watches().WatchObject(old, now - 5001);
    game->Update(0.0f);
    EXPECT_TRUE(game->Watches().IsWatched(young));
    EXPECT_FALSE(game->Watches().IsWatched(old));
    // Update ends the watch, but the object can still be looked up until the manager's next frame
    // frees it.
    objects.ProcessFrame();
    EXPECT_EQ(objects.GetObject(11), nullptr);
    EXPECT_EQ(objects.GetObject(10), young);
}

TEST_F(KorvaneGameHubTest, StateReportsAreAtLeast250MillisecondsApartUnlessMovementChanged) {
    clock.Advance(1);
    // Traced from this report: 249 ms later is too soon, a movement change lets one through at
    // that same moment, and 251 ms after that one the interval has passed again. That makes three
    // keep-alives.
    EXPECT_TRUE(game->StateReports().ReportPlayerState());
    clock.Advance(249);
    EXPECT_FALSE(game->StateReports().ReportPlayerState());
    game->StateReports().OnMovementChanged();
    EXPECT_TRUE(game->StateReports().ReportPlayerState());
    clock.Advance(251);
    EXPECT_TRUE(game->StateReports().ReportPlayerState());
    EXPECT_EQ(host.keepAlives, 3);
}

TEST_F(KorvaneGameHubTest, UnknownPlayerGuidIsLoggedAndChangesNothing) {
    // The refusal is told by the return value and the log, and the player stays unset.
    EXPECT_FALSE(game->SetPlayerObjectByGuid(77, 0, 0));
    EXPECT_TRUE(logs.log->Has("Guid 77 not found"));
    EXPECT_EQ(game->GetPlayerObject(), nullptr);
}

TEST_F(KorvaneGameHubTest, SessionsSeeTheSharedObjectsThroughPlayObjects) {
    // Both lookups answer null until there is an object, so sessions have to check before use.
    EXPECT_EQ(game->Receiver().GetClientObject(12), nullptr);
    EXPECT_EQ(game->Receiver().GetLocalPlayerObject(), nullptr);
    GameObject* object = objects.Create("crate", 12);
    ASSERT_NE(object, nullptr);
    object->SetPosition(Vector3d(1.0f, 2.0f, 3.0f));
    PlayObjectInterface* view = game->Receiver().GetClientObject(12);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGuid(), 12);
    EXPECT_EQ(view->GetObjectClassId(), object->GetTypeId());
    float at[3];
    view->GetPosition(at);
    EXPECT_FLOAT_EQ(at[2], 3.0f);
    game->SetPlayerObject(object, 0, 0);
    ASSERT_NE(game->Receiver().GetLocalPlayerObject(), nullptr);
    EXPECT_EQ(game->Receiver().GetLocalPlayerObject()->GetGuid(), 12);
}

TEST_F(KorvaneGameHubTest, BendingPlaysAtMostFourSteps) {
    struct Host : gametest::RecordingHost {
        void PlaySound(const std::string& name) override { sounds.push_back(name); }
        // Hides the base class's vector of the same name; the override above writes to this one.
        std::vector<std::string> sounds;
    } sounding;
    game->SetHost(&sounding);
    game->StartBending(0);
    // Eight intervals, each a millisecond longer than a bend step, are twice what the sequence
    // needs, so a fifth sound would show up.
    for (int step = 0; step < 8; ++step) {
        clock.Advance(KorvaneGame::kBendMilliseconds + 1);
        game->Update(0.0f);
    }
    EXPECT_EQ(game->GetBendCount(), 4);
    EXPECT_EQ(sounding.sounds,
              (std::vector<std::string>{"Core01.wav", "Core02.wav", "Core03.wav", "Core04.wav"}));
    // The local host is about to go out of scope, so the hub must not keep pointing to it.
    game->SetHost(&host);
}

TEST_F(KorvaneGameHubTest, TimedEvents9And10SetAndClearBit25) {
    game->GetTimedEvents()->AddTimedEvent(KorvaneGame::kEventFlagOn, 0, 0, 0, 0, game.get());
    // The event is due at once but runs only from Update, after the clock has moved past its time.
    clock.Advance(1);
    game->Update(0.0f);
    EXPECT_TRUE(game->TestStateBit(25));
    game->GetTimedEvents()->AddTimedEvent(KorvaneGame::kEventFlagOff, 0, 0, 0, 0, game.get());
    clock.Advance(1);
    game->Update(0.0f);
    EXPECT_FALSE(game->TestStateBit(25));
}

TEST_F(KorvaneGameHubTest, InitializeLeavesDefaultsToTheServerAndAppliesNoTypeProperty) {
    EXPECT_FALSE(gCreateStandardAmmo);
    EXPECT_FALSE(gCreateDefaultVehicleChildren);
    ASSERT_NE(game->GetGameState(), nullptr);
    EXPECT_EQ(game->GetGameState()->GetManager(), &objects);
    uint32_t crate = objects.GetTypeIndex(StringRef("crate"));
    // False although "crate" is a type the fixture registered, so the refusal isn't due to an
    // unknown type.
    EXPECT_FALSE(game->GetGameState()->ApplyTypeProperty(crate, "max_health", "5"));
}
