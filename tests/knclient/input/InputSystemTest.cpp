/*
 * Exercises input from the devices through the shared queues to Dispatch, which turns queued
 * events into calls on an interface, and then the recording and replay of that stream.
 * RecordingInputInterface keeps the calls as strings, so a live run and a replayed one compare as
 * lists. The queues, the device set and the client settings are global, so the fixture resets them
 * around each test. A recording is stopped before its file is read back, and a replay alternates
 * LoadReplayFrame with Dispatch until no frame is left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "core/GameClock.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputSystem.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/RecordingInputInterface.h"
#include "platform/input/ScriptedInputDevices.h"
#include "support/TempFolder.h"

namespace {

class InputSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputQueues::Get().Clear();
        InputDeviceSet::Get().SetDevices(&devices_);
        // Assigned, not or-ed in, so a focus-lost flag left by an earlier test is cleared too.
        ClientSettings::Get().stateFlags = ClientSettings::kStateExclusiveMouse;
        clock_ = std::make_unique<GameClock>(GameClockCounter{}, 0, false);
        system_.SetClock(clock_.get());
        system_.SetPlaybackSwitch([this](bool on) { playback_ = on; });
    }
    void TearDown() override {
        // Stopped first, while the clock and the playback switch it was given are still alive.
        system_.Stop();
        // The query is static and outlasts the test, while the one set by the secret-field test
        // refers to a local variable of that test.
        InputSystem::SetSecretFieldQuery(nullptr);
        // Released while the device set still points at devices_; only then is the pointer taken
        // away.
        ReleaseInputDevices();
        InputDeviceSet::Get().SetDevices(nullptr);
        InputQueues::Get().Clear();
    }

    // Frames of live input, each at the given clock time.
    void LiveFrame(uint32_t time) {
        // The clock is set before the dispatch because a recorded frame carries this time, which
        // the replay test later reads back.
        clock_->now = time;
        system_.Dispatch(live_);
    }

    platform::input::ScriptedInputDevices devices_;
    std::unique_ptr<GameClock> clock_;
    // The switch the owner passes in: on while a replay plays.
    bool playback_ = false;
    // Declared after clock_, whose raw pointer it receives, so it is destroyed before the clock.
    InputSystem system_;
    RecordingInputInterface live_;
    TempFolder folder_;
};

TEST_F(InputSystemTest, MouseEventsOfOneFrameArriveAsOneAndAWheelStepIsFollowedByOneZeroWheel) {
    auto& mice = InputQueues::Get().mice;
    mice.push_back({1, 1, 0, 0});
    mice.push_back({0, 2, 0, 0});
    mice.push_back({2, 3, 0, 0});
    LiveFrame(10);
    // Movement is summed over the three events: 1+0+2 gives 3 and 1+2+3 gives 6.
    EXPECT_EQ(live_.Take(), std::vector<std::string>{"mouse 3 6 0 0"});

    ASSERT_EQ(SetUpMouse(), 0);
    EXPECT_TRUE(devices_.IsMouseExclusive());
    devices_.MoveMouse(0, 0, 120);
    ASSERT_EQ(PollMouse(), 0);
    // The first poll queues the wheel step of 120 and this one queues the zero that follows it.
    // The count of two below also shows that the earlier dispatch emptied the queue.
    ASSERT_EQ(PollMouse(), 0);
    ASSERT_EQ(PollMouse(), 0);  // still, after the zero: nothing more
    ASSERT_EQ(mice.size(), 2u);
    EXPECT_EQ(mice[0].wheel, 120);
    EXPECT_EQ(mice[1].wheel, 0);
    // Emptied so that the last check sees only what is polled after the focus is lost.
    mice.clear();

    // No mouse while the window has lost the focus.
    ClientSettings::Get().stateFlags |= ClientSettings::kStateFocusLost;
    devices_.MoveMouse(5, 0);
    // Polling without focus still returns 0: it is not an error, it just queues nothing.
    ASSERT_EQ(PollMouse(), 0);
    EXPECT_TRUE(mice.empty());
}

TEST_F(InputSystemTest, ARecordingReplaysToTheSameCalls) {
    const std::string path = folder_.Join("input.rec");
    ASSERT_TRUE(system_.StartRecording(path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits. Mode 0600 lets only the owner read or write a file that
    // can hold typed keys.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto& queues = InputQueues::Get();
    queues.keys.push_back({30, 0, 0, 0});
    queues.keys.push_back({0, u'a', 0, 0});
    queues.mice.push_back({1, -4, 7, 120});
    queues.joystickValues.push_back({1, kJoystickButtons, {5, 0, 0}});
    queues.inputMethodEvents.push_back(3);
    LiveFrame(100);
    queues.keys.push_back({30, 0, 0, 1});
    queues.keys.push_back({30, 0, 1, 0});
    LiveFrame(133);
    ASSERT_TRUE(system_.RecordData(8, reinterpret_cast<const uint8_t*>("abc"), 3));
    LiveFrame(150);  // the last frame before the end of the file
    // Taken before the replay starts, as the list the replayed calls must equal.
    const std::vector<std::string> expected = live_.Take();
    system_.Stop();

    ASSERT_TRUE(system_.StartReplay(path));
    EXPECT_TRUE(playback_);
    RecordingInputInterface replayed;
    std::vector<std::string> data;
    std::vector<uint32_t> times;
    while (system_.LoadReplayFrame()) {
        times.push_back(clock_->now);
        // Live input during a replay is dropped.
        queues.keys.push_back({31, 0, 0, 0});
        system_.Dispatch(replayed);
        // A separate interface for data blocks, new in each turn, keeps "data abc" out of the list
        // compared with the live calls.
        RecordingInputInterface blocks;
        system_.DeliverData(8, blocks);
        for (const std::string& call : blocks.calls) {
            data.push_back(call);
        }
    }
    EXPECT_EQ(replayed.Take(), expected);
    EXPECT_EQ(times, (std::vector<uint32_t>{100, 133, 150}));
    EXPECT_EQ(data, std::vector<std::string>{"data abc"});
    // The LoadReplayFrame call that returned false also ended the replay and turned the playback
    // switch off.
    EXPECT_FALSE(system_.IsReplaying());
    EXPECT_FALSE(playback_);
}

TEST_F(InputSystemTest, KeysTypedIntoASecretFieldLeaveNoRecord) {
    const std::string path = folder_.Join("secret.rec");
    ASSERT_TRUE(system_.StartRecording(path));
    bool secret = true;
    InputSystem::SetSecretFieldQuery([&secret] { return secret; });
    InputQueues::Get().keys.push_back({0, u'p', 0, 0});
    InputQueues::Get().keys.push_back({25, 0, 1, 0});
    LiveFrame(10);
    EXPECT_EQ(live_.Take().size(), 3u);  // the UI still gets them
    system_.Stop();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stop comes before the read so that the file is complete. The size is asserted first, since
    // the next line indexes the bytes.
    ASSERT_EQ(bytes.size(), InputRecord::kSize);  // the frame record only
    EXPECT_EQ(bytes[0], InputRecord::kFrame);
}

// Writes records by hand: kind, time, a, b, c, d (and data).
void WriteRecords(const std::string& path, const std::vector<InputRecord>& records) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // ASSERT macros return from the enclosing function, so this helper must be void, and a failure
    // here leaves the helper but not the calling test.
    ASSERT_NE(file, nullptr);
    for (const InputRecord& r : records) {
        ASSERT_TRUE(r.Write(file));
    }
    std::fclose(file);
}

InputRecord Rec(uint32_t kind, uint32_t time, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0) {
    // Fields without a parameter here keep the defaults of InputRecord.
    InputRecord r;
    r.kind = kind;
    r.time = time;
    r.a = a;
    r.b = b;
    r.c = c;
    return r;
}

TEST_F(InputSystemTest, BrokenReplaysEndAtTheBadRecord) {
    struct Case {
        const char* name;
        std::vector<InputRecord> records;
        // How many times LoadReplayFrame returns true before the replay ends.
        size_t framesPlayed;
    };
    InputRecord oversized = Rec(InputRecord::kData, 20);
    // One byte more than the largest block allowed.
    oversized.data.assign(InputRecord::kMaxData + 1, 'x');
    // In the first case the frame at 20 is followed by a record stamped 21, so that whole frame is
    // dropped and the one at 30 is never reached: one frame played. The last case is well formed
    // and ends with its file; (2u << 16) | 8 puts device 2 in the upper half and value kind 8 in
    // the lower.
    const std::vector<Case> cases = {
        {"another time stamp",
         {Rec(7, 10), Rec(4, 10, 30), Rec(7, 20), Rec(4, 21, 31), Rec(7, 30)},
         1},
        {"no frame record first", {Rec(4, 10, 30), Rec(7, 10)}, 0},
        {"oversized data block", {Rec(7, 10), Rec(7, 20), oversized, Rec(7, 30)}, 1},
        {"device index and value kind", {Rec(7, 10), Rec(2, 10, (2u << 16) | 8, 1, 2)}, 1},
    };
    for (const Case& c : cases) {
        const std::string path = folder_.Join("broken.rec");
        WriteRecords(path, c.records);
        ASSERT_TRUE(system_.StartReplay(path)) << c.name;
        RecordingInputInterface replayed;
        size_t frames = 0;
        while (system_.LoadReplayFrame()) {
            ++frames;
            system_.Dispatch(replayed);
        }
        EXPECT_EQ(frames, c.framesPlayed) << c.name;
        EXPECT_FALSE(system_.IsReplaying()) << c.name;
        // Matched by the text of the name, so renaming the case means changing it here as well.
        if (std::string(c.name) == "device index and value kind") {
            EXPECT_EQ(replayed.calls, std::vector<std::string>{"joystick 2 8 1 2 0"});
        }
    }
    // A truncated record ends the replay without the frame.
    const std::string path = folder_.Join("short.rec");
    // The frame record stays whole and the second is cut to 10 bytes. The frame is still refused,
    // so a frame counts only once the records belonging to it have been read.
    WriteRecords(path, {Rec(7, 10), Rec(4, 10, 30)});
    ::truncate(path.c_str(), InputRecord::kSize + 10);
    ASSERT_TRUE(system_.StartReplay(path));
    EXPECT_FALSE(system_.LoadReplayFrame());
}

TEST_F(InputSystemTest, WritingNeedsAnOpenFileAndNoReplay) {
    EXPECT_FALSE(system_.OnValue(3));
    EXPECT_FALSE(system_.OnKeyUp(1, 0));
    const std::string path = folder_.Join("v.rec");
    ASSERT_TRUE(system_.StartRecording(path));
    EXPECT_TRUE(system_.OnValue(3));
    system_.Stop();
    ASSERT_TRUE(system_.StartReplay(path));
    // No frame has been loaded, so the replay is still running, and a running replay refuses
    // writes.
    EXPECT_FALSE(system_.OnValue(3));
}

TEST_F(InputSystemTest, TheEnvironmentNamesTheRecordingOrTheReplay) {
    const std::string path = folder_.Join("env.rec");
    ::setenv(InputSystem::kRecordVariable, path.c_str(), 1);
    system_.StartFromEnvironment();
    EXPECT_TRUE(system_.IsRecording());
    // Gives the file one frame for the replay below to load.
    LiveFrame(7);
    system_.Stop();
    // A replay wins over a recording when both are named.
    ::setenv(InputSystem::kReplayVariable, path.c_str(), 1);
    // The record variable is still set from above, so both name the same file at this point.
    system_.StartFromEnvironment();
    EXPECT_TRUE(system_.IsReplaying());
    ::unsetenv(InputSystem::kRecordVariable);
    ::unsetenv(InputSystem::kReplayVariable);
    EXPECT_TRUE(system_.LoadReplayFrame());
    EXPECT_EQ(clock_->now, 7u);
}

TEST_F(InputSystemTest, LiveFramesCarryTheModifierKeysInTheFrameRecord) {
    devices_.PressKey(54);   // right shift
    devices_.PressKey(157);  // right ctrl
    LiveFrame(5);
    // The right-hand keys set the general shift and ctrl flags. The test queues no key events
    // itself; it only presses keys on the scripted devices.
    EXPECT_EQ(system_.GetModifiers(), InputSystem::kShift | InputSystem::kCtrl);
}

}  // namespace
