/*
 * Runs the voice manager against a scripted control and a recording launcher, and compares the
 * lines they collect with the codes the manager returns. Settings and connection requests go to
 * the control during the call, whereas events raised by the control wait in a queue until
 * DrainEvents passes them to the observers. Delayed work hangs on the event manager given to
 * Initialize, which tests move forward by passing a time to Update. The fixture initializes the
 * manager and throws away the start-up calls; the tests without it build their own manager to look
 * at start-up, failure and destruction.
 */
#include "knclient/squads/VoiceManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/TimedEvent.h"
#include "knclient/squads/VoiceObserver.h"
#include "platform/voice/OfflineVoiceControl.h"
#include "platform/voice/ScriptedVoiceControl.h"
#include "platform/voice/VoiceHostLauncher.h"

namespace voicemanagertest {

using platform::voice::OfflineVoiceControl;
using platform::voice::OfflineVoiceHostLauncher;
using platform::voice::RecordingVoiceHostLauncher;
using platform::voice::ScriptedVoiceControl;
using platform::voice::VoiceStatus;

// Every observer call as a line.
class RecordingObserver : public VoiceObserver {
public:
    // Begins on the process-wide offline manager, so an observer can be built before the manager
    // under test exists.
    RecordingObserver() : VoiceObserver(sHost, OfflineVoiceManager::Instance()) {}

    void OnVoiceManagerDestroyed() override {
        // The base handler has to run as well, since overriding it would otherwise skip its part;
        // the lifetime test expects the observed manager to be null afterwards.
        VoiceObserver::OnVoiceManagerDestroyed();
        calls.push_back("destroyed");
    }
    void OnVoiceError(int32_t code, const char* text) override {
        calls.push_back("error " + std::to_string(code) + " " + text);
    }
    void OnVoiceConnected() override {
        calls.push_back("connected");
        // The hook runs after the line is recorded, so "connected" always precedes whatever the
        // hook sets off.
        if (onConnected) {
            onConnected();
        }
    }
    void OnVoiceDisconnected() override { calls.push_back("disconnected"); }
    void OnLocalTalkStart() override { calls.push_back("talk"); }
    void OnLocalTalkStop() override { calls.push_back("quiet"); }
    void OnRemoteConnected(const char* name) override {
        calls.push_back(std::string("remote connected ") + name);
    }
    void OnRemoteDisconnected(const char* name) override {
        calls.push_back(std::string("remote disconnected ") + name);
    }
    void OnRemoteTalkStart(const char* name) override {
        calls.push_back(std::string("remote talk ") + name);
    }
    void OnRemoteTalkStop(const char* name) override {
        calls.push_back(std::string("remote quiet ") + name);
    }

    std::vector<std::string> calls;
    std::function<void()> onConnected;

private:
    // Static because the base constructor takes it before any member of this class has been
    // constructed; all recording observers share it.
    static inline VoiceObserverHost sHost;
};

class VoiceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no fixture test runs on an
        // uninitialized manager.
        ASSERT_TRUE(manager.Initialize(0, &events));
        (void)control.TakeCalls();
    }

    // The manager is declared last because it uses the three members above it: they are built
    // before it and destroyed after it.
    ScriptedVoiceControl control;
    RecordingVoiceHostLauncher launcher;
    TimedEventManager events{0};
    VoiceManager manager{control, launcher};
};

TEST(VoiceManagerOfflineTest, TheOfflineControlLeavesEveryOperationNotInitialised) {
    OfflineVoiceControl control;
    OfflineVoiceHostLauncher launcher;
    TimedEventManager events(0);
    VoiceManager manager(control, launcher);
    EXPECT_FALSE(manager.Initialize(0, &events));
    EXPECT_FALSE(manager.IsInitialized());
    // Codec 4 is an invalid argument on an initialized manager, yet it answers kNotInitialized
    // here, so the state is checked before the arguments.
    const int32_t results[] = {
        manager.Connect(),
        manager.Disconnect(),
        manager.SelectDevice(0),
        manager.SetSampleRate(8000),
        manager.SetCodec(3, false),
        manager.SetCodec(4, false),
        manager.SetOutputMode(9),
        manager.SetMicVolume(1),
        manager.SetMicBoost(true),
        manager.EnableVox(true),
        manager.SetVoxLevel(5),
        manager.SetVoxDelay(5),
        manager.EnableLoopback(true),
        manager.SetAmplifyIn(5),
        manager.SetUserAmplifyIn(5, 7),
        manager.SetAmplifyOut(5),
    };
    for (int32_t result : results) {
        EXPECT_EQ(result, VoiceManager::kNotInitialized);
    }
    // The stale entry shows that the list is emptied even when the call fails.
    std::vector<std::string> names = {"stale"};
    EXPECT_FALSE(manager.GetConnectedUsers(names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_TRUE(manager.GetDevices().empty());
    // No host program either.
    EXPECT_FALSE(manager.StartHostProcess(0));
    EXPECT_EQ(manager.KillHost(), VoiceManager::kFailed);
    // The process-wide offline manager answers the same.
    EXPECT_EQ(OfflineVoiceManager::Instance().SetVoxLevel(5), VoiceManager::kNotInitialized);
}

TEST(VoiceManagerStartUpTest, StartUpReadsTheDevicesThenSetsTheDefaults) {
    ScriptedVoiceControl control;
    RecordingVoiceHostLauncher launcher;
    // Set before start-up so that the manager finds a live connection, which it ends first: the
    // compared lines open with EndSession and Disconnect.
    control.connected = true;
    VoiceManager manager(control, launcher);
    ASSERT_TRUE(manager.Initialize(0, nullptr));
    EXPECT_EQ(manager.GetDevices(), (std::vector<std::string>{"Microphone"}));
    const std::vector<std::string> calls = control.TakeCalls();
    // Only the last ten calls are compared, so the calls before them may change freely; the slice
    // needs at least ten calls to exist.
    const std::vector<std::string> tail(calls.end() - 10, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"EndSession", "Disconnect", "SelectSecondDevice 0",
                                              "SelectMixerSource Microphone", "SetSampleRate 22050",
                                              "SetOutputMode 2", "SetCodec 3 0",
                                              "SetRemoteHost 00.00.00.00", "SetRemotePort 37000",
                                              "SetBuffering 640 4 1"}));
}

TEST(VoiceManagerStartUpTest, AnEmptyDeviceListOrAControlThatCannotBeMadeFails) {
    struct Case {
        const char* what;
        bool noDevices;
        bool noSecondDevices;
        bool createFails;
    };
    const Case cases[] = {
        {"no capture devices", true, false, false},
        {"no second devices", false, true, false},
        {"no control", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a fresh control with a single thing broken, so a failure points at that
        // one cause.
        ScriptedVoiceControl control;
        RecordingVoiceHostLauncher launcher;
        if (c.noDevices) {
            control.devices.clear();
        }
        if (c.noSecondDevices) {
            control.secondDevices.clear();
        }
        if (c.createFails) {
            control.SetStatus("Create", VoiceStatus::kNotAvailable);
        }
        VoiceManager manager(control, launcher);
        EXPECT_FALSE(manager.Initialize(0, nullptr));
        EXPECT_EQ(manager.SetVoxLevel(5), VoiceManager::kNotInitialized);
        // All three causes stop the start-up before the control's own Initialize is reached.
        EXPECT_TRUE(control.CallsOf("Initialize").empty());
    }
}

TEST_F(VoiceManagerTest, SettersClampStoreAndAnswerTheirCodes) {
    // Codec 4 and output mode 3 are refused without reaching the control: the list of calls
    // compared below has no line for either.
    EXPECT_EQ(manager.SetCodec(4, false), VoiceManager::kInvalidCodec);
    EXPECT_EQ(manager.SetOutputMode(3), VoiceManager::kInvalidCodec);
    // Too large a level is clamped, not refused: 5000 becomes 1000, and the control receives the
    // clamped number as well.
    EXPECT_EQ(manager.SetVoxLevel(5000), VoiceManager::kOk);
    EXPECT_EQ(manager.GetVoxLevel(), 1000);
    // A negative value is not floored at zero: -1 is both stored and sent as 300.
    EXPECT_EQ(manager.SetAmplifyOut(-1), VoiceManager::kOk);
    EXPECT_EQ(manager.GetAmplifyOut(), 300);
    // The per-user call sends 150 for user 7 but leaves the general level at 100. SetInputLevel
    // with 0 as its second argument changes the general level, sent as SetAmplifyIn 150.
    EXPECT_EQ(manager.SetUserAmplifyIn(150, 7), VoiceManager::kOk);
    EXPECT_EQ(manager.GetAmplifyIn(), 100);
    EXPECT_EQ(manager.SetInputLevel(150, 0), VoiceManager::kOk);
    EXPECT_EQ(manager.GetAmplifyIn(), 150);
    EXPECT_EQ(control.TakeCalls(),
              (std::vector<std::string>{"SetVoxLevel 1000", "SetAmplifyOut 300",
                                        "SetUserAmplifyIn 7 150", "SetAmplifyIn 150"}));

    // A failing control: 1, and nothing stored.
    control.SetStatus("SetVoxDelay", VoiceStatus::kFailed);
    EXPECT_EQ(manager.SetVoxDelay(9), VoiceManager::kFailed);
    // The value is stored only after the control accepts it, so the delay keeps its earlier 40 and
    // not the rejected 9.
    EXPECT_EQ(manager.GetVoxDelay(), 40);
    control.SetStatus("EnableVox", VoiceStatus::kFailed);
    // Fails through the status scripted for EnableVox, which shows that voice activation is
    // switched by that same control call.
    EXPECT_EQ(manager.SetVoiceActivation(true), VoiceManager::kFailed);
    EXPECT_FALSE(manager.IsVoxEnabled());

    control.connected = true;
    (void)control.TakeCalls();
    // Codec 3 is valid, so the connection alone causes the refusal, and the control is not asked.
    EXPECT_EQ(manager.SetCodec(3, true), VoiceManager::kRefusedWhileConnected);
    EXPECT_TRUE(control.CallsOf("SetCodec").empty());
}

TEST_F(VoiceManagerTest, ConnectAndDisconnectAnswerByTheControlsState) {
    control.connected = true;
    // Connecting while already connected answers kNotConnected, the same code as disconnecting
    // without a connection, and the control sees no Connect call.
    EXPECT_EQ(manager.Connect(), VoiceManager::kNotConnected);
    EXPECT_TRUE(control.CallsOf("Connect").empty());
    EXPECT_EQ(manager.Disconnect(), VoiceManager::kOk);
    EXPECT_EQ(control.CallsOf("EndSession").size(), 1u);
    // The test does not touch the connected flag in between; the first Disconnect has made the
    // control drop it.
    EXPECT_EQ(manager.Disconnect(), VoiceManager::kNotConnected);

    control.SetStatus("Connect", VoiceStatus::kFailed);
    EXPECT_EQ(manager.Connect(), VoiceManager::kConnectFailed);
    control.SetStatus("Connect", VoiceStatus::kOk);
    // This success also marks the control as connected again; otherwise the Disconnect below would
    // answer kNotConnected before it could hit the scripted failure.
    EXPECT_EQ(manager.Connect(), VoiceManager::kOk);
    control.SetStatus("Disconnect", VoiceStatus::kFailed);
    EXPECT_EQ(manager.Disconnect(), VoiceManager::kFailed);
}

TEST_F(VoiceManagerTest, ConnectedUsersAreListedOnlyWhileConnected) {
    control.users = {{4, u"ann"}, {9, u"bob"}};
    std::vector<std::string> names;
    EXPECT_FALSE(manager.GetConnectedUsers(names));
    EXPECT_TRUE(names.empty());
    control.connected = true;
    // Gives the same list as GetConnectedUsers would: the wide names come back as narrow strings,
    // without the user ids.
    EXPECT_TRUE(manager.GetConnections(names));
    EXPECT_EQ(names, (std::vector<std::string>{"ann", "bob"}));
}

TEST_F(VoiceManagerTest, EventsFromAnotherThreadWaitForTheDrainAndCarryMappedCodes) {
    RecordingObserver observer;
    manager.AddObserver(&observer);
    std::thread raiser([this] {
        control.RaiseError(100, 10060, u"timed out");
        control.RaiseError(100, 10061, u"refused");
        control.RaiseError(101, 113, u"mixer");
        control.RaiseError(101, 112, u"resampler");
        control.RaiseError(7, 101, u"other");
    });
    // After the join all five errors have been raised, so an empty call list proves that they were
    // queued and not merely late.
    raiser.join();
    EXPECT_TRUE(observer.calls.empty());
    manager.DrainEvents();
    // The first number selects the mapping of the second. Under 100, 10060 becomes 10000 and 10061
    // passes through; under 101, 113 becomes 0 and 112 passes through; under 7, 101 becomes 0.
    // Texts and order are kept.
    EXPECT_EQ(observer.calls,
              (std::vector<std::string>{"error 10000 timed out", "error 10061 refused",
                                        "error 0 mixer", "error 112 resampler", "error 0 other"}));
    // The observer is a local and dies before the fixture's manager, so it has to be taken off the
    // list first.
    manager.RemoveObserver(&observer);
}

TEST_F(VoiceManagerTest, TalkEventsOfTheLocalUserSetTheTalkingBitOnly) {
    RecordingObserver observer;
    manager.AddObserver(&observer);
    // The id, not the name, decides who is local: events of user 3 become "talk" and "quiet",
    // while those of user 8 are reported as remote with a name.
    control.localUserId = 3;
    control.RaiseTalkStart(3, u"me");
    control.RaiseTalkStart(8, u"ally");
    manager.DrainEvents();
    EXPECT_TRUE(manager.IsTalking());
    control.RaiseTalkStop(3, u"me");
    control.RaiseTalkStop(8, u"ally");
    control.RaiseConnect(8, u"ally");
    control.RaiseDisconnect(8, u"ally");
    manager.DrainEvents();
    EXPECT_FALSE(manager.IsTalking());
    EXPECT_EQ(observer.calls,
              (std::vector<std::string>{"talk", "remote talk ally", "quiet", "remote quiet ally",
                                        "remote connected ally", "remote disconnected ally"}));
    manager.RemoveObserver(&observer);
}

TEST_F(VoiceManagerTest, AnObserverThatDisconnectsDuringTheDrainLosesNothing) {
    RecordingObserver first;
    RecordingObserver second;
    manager.AddObserver(&first);
    manager.AddObserver(&second);
    // Makes the control raise connection events by itself, so the Disconnect in the hook below
    // produces one without the test raising it.
    control.raiseOnConnect = true;
    control.localUserId = 1;
    // The first observer leaves the channel as soon as it joins; the control
    // raises the disconnect on this thread while the drain runs.
    first.onConnected = [this] { (void)manager.Disconnect(); };
    control.connected = true;
    control.RaiseConnect(1, u"me");
    control.RaiseTalkStart(5, u"ally");
    manager.DrainEvents();
    // The disconnect joins the queue behind the talk event that was already waiting, and the same
    // drain still delivers it. Passed on at once, it would reach the second observer ahead of
    // "connected".
    const std::vector<std::string> expected = {"connected", "remote talk ally", "disconnected"};
    EXPECT_EQ(first.calls, expected);
    EXPECT_EQ(second.calls, expected);
    // The session begins once for the local user's connect, however many observers are listening.
    EXPECT_EQ(control.CallsOf("BeginSession").size(), 1u);
    manager.RemoveObserver(&first);
    manager.RemoveObserver(&second);
}

TEST_F(VoiceManagerTest, PushToTalkReleasedAndPressedWithinHalfASecondKeepsTransmitting) {
    control.connected = true;
    manager.StartTalking();
    // Released at time 0 with false, the key schedules its stop for 500 instead of stopping at
    // once.
    manager.StopTalking(false);
    events.Update(300);
    // Pressing again at 300 cancels the pending stop, so advancing to 2000 sends no "Transmit 0";
    // the press itself sends a second "Transmit 1".
    manager.StartTalking();
    events.Update(2000);
    EXPECT_EQ(control.CallsOf("Transmit"), (std::vector<std::string>{"Transmit 1", "Transmit 1"}));

    (void)control.TakeCalls();
    manager.StopTalking(false);
    EXPECT_TRUE(manager.HasPendingStop());
    // The release happened at 2000, so the stop is due at 2500: one millisecond earlier nothing is
    // sent, and at 2500 it goes out.
    events.Update(2499);
    EXPECT_TRUE(control.CallsOf("Transmit").empty());
    events.Update(2500);
    EXPECT_EQ(control.CallsOf("Transmit"), (std::vector<std::string>{"Transmit 0"}));
    EXPECT_FALSE(manager.HasPendingStop());

    // With voice activation on, the key does not transmit; turning it on
    // while connected stops any transmission.
    (void)control.TakeCalls();
    EXPECT_EQ(manager.EnableVox(true), VoiceManager::kOk);
    manager.StartTalking();
    // The single line comes from EnableVox; the key press after it adds nothing.
    EXPECT_EQ(control.CallsOf("Transmit"), (std::vector<std::string>{"Transmit 0"}));

    // Not connected: nothing at all.
    (void)control.TakeCalls();
    control.connected = false;
    manager.StartTalking();
    manager.StopTalking(true);
    EXPECT_TRUE(control.CallsOf("Transmit").empty());
}

TEST_F(VoiceManagerTest, TheHostProgramStartsOnceWithItsArgumentsAndStopsWithTheManager) {
    // Port 0 selects the default, which appears below as 37000. The second start is refused while
    // the host runs and does not reach the launcher.
    EXPECT_TRUE(manager.StartHostProcess(0));
    EXPECT_FALSE(manager.StartHostProcess(4000));
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0],
              (std::vector<std::string>{"/PORT=37000", "/HIDE", "/PRIORITY=5"}));
    EXPECT_EQ(manager.KillHost(), VoiceManager::kOk);
    EXPECT_EQ(manager.KillHost(), VoiceManager::kFailed);
    // A killed host can be started again, this time with the port given by the caller.
    EXPECT_TRUE(manager.StartHostProcess(4100));
    EXPECT_EQ(launcher.starts[1][0], "/PORT=4100");
    // Counts the one successful kill: the second KillHost failed without calling the launcher.
    EXPECT_EQ(launcher.stops, 1);
}

TEST(VoiceManagerLifeTest, DestroyingTellsEveryObserverFirstEvenUninitialised) {
    RecordingObserver first;
    RecordingObserver second;
    ScriptedVoiceControl control;
    RecordingVoiceHostLauncher launcher;
    {
        // The inner scope ends the manager while the observers, the control and the launcher live
        // on, so their records can be read afterwards. Initialize is never called.
        VoiceManager manager(control, launcher);
        manager.AddObserver(&first);
        manager.AddObserver(&second);
        EXPECT_TRUE(manager.StartHostProcess(0));
        (void)control.TakeCalls();
    }
    // One line each: destruction reports itself once and sends no disconnect or error along with
    // it.
    EXPECT_EQ(first.calls, (std::vector<std::string>{"destroyed"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"destroyed"}));
    EXPECT_EQ(first.GetObservedManager(), nullptr);
    // The host program does not outlive the client.
    EXPECT_EQ(launcher.stops, 1);
}

TEST(VoiceManagerNamesTest, CodecAndErrorNames) {
    EXPECT_STREQ(VoiceManager::GetVoiceCodecName(3), "GSM (13.2 kbps)");
    // An unknown codec yields a printable placeholder and not a null pointer.
    EXPECT_STREQ(VoiceManager::GetVoiceCodecName(4), "???");
    EXPECT_STREQ(VoiceManager::GetVoiceErrorName(10065), "VOICE_ERROR_WINSOCK_NOROUTE");
    EXPECT_STREQ(VoiceManager::GetVoiceErrorName(10060), "");
    // The same port and codec that start-up sends to the control, so changing a default also
    // changes the expected start-up calls.
    EXPECT_EQ(VoiceManager::GetDefaultPort(), 37000);
    EXPECT_EQ(VoiceManager::GetDefaultCodec(), 3);
}

}  // namespace voicemanagertest
