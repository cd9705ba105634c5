#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "knclient/input/InputInterface.h"
#include "knclient/input/InputRecord.h"

class GameClock;

// Hands the frame's input to the UI module, once per frame, in a fixed
// order; records everything it hands on, or plays a recording back instead
// of live input with the game clock following the recorded frame times.
class InputSystem : public InputInterface {
public:
    // Modifier flags of a frame (asynchronous key state).
    static constexpr uint32_t kShift = 1;
    static constexpr uint32_t kAlt = 2;
    static constexpr uint32_t kCtrl = 4;

    // Environment variables naming the file to record to or replay from.
    static constexpr const char* kRecordVariable = "KORVANE_INPUT_RECORD";
    static constexpr const char* kReplayVariable = "KORVANE_INPUT_REPLAY";

    InputSystem() = default;
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem& Get();

    // Creates the recording (mode 0600; an existing file is replaced).
    [[nodiscard]] bool StartRecording(const std::string& path);
    [[nodiscard]] bool StartReplay(const std::string& path);
    // Replays an open stream (owned from now on; closed at the end).
    [[nodiscard]] bool StartReplay(std::FILE* stream);
    // Starts a replay or a recording when the environment names one.
    void StartFromEnvironment();
    void Stop();

    bool IsReplaying() const { return mReplay; }
    bool IsRecording() const { return mFile != nullptr && !mReplay; }
    uint32_t GetModifiers() const { return mModifiers; }

    // The clock the records are stamped with and that a replay sets; null:
    // the global game clock.
    void SetClock(GameClock* clock) { mClock = clock; }
    // Gets the characters typed during a replay (the render core's debug keys).
    void SetDebugKeyHandler(std::function<void(uint32_t)> handler) {
        mDebugKeys = std::move(handler);
    }
    // Told when a replay starts (true) and ends (false); the owner passes
    // the switch that keeps the server sessions quiet during a replay.
    void SetPlaybackSwitch(std::function<void(bool)> playbackSwitch) {
        mPlaybackSwitch = std::move(playbackSwitch);
    }
    // Asked before key records are written: true while a secret field (a
    // password) has the focus, so what is typed there never reaches the
    // file.  Process-wide; null means no secret field.
    static void SetSecretFieldQuery(std::function<bool()> query);

    // Once per frame before the clock advances: loads the next recorded
    // frame and sets the clock to its time; false when no frame was loaded.
    bool LoadReplayFrame();
    // Once per frame after the clock advanced.
    void Dispatch(InputInterface& target);
    // Hands the frame's recorded data blocks of one kind (8 or 9) to OnData.
    void DeliverData(uint32_t kind, InputInterface& target);
    // Records a data block of kind 8 or 9 (false when not recording).
    bool RecordData(uint32_t kind, const uint8_t* data, size_t length);

    // Other spellings callers use.
    void RunFrame(InputInterface& target) { Dispatch(target); }
    bool AdvanceReplayClock() { return LoadReplayFrame(); }
    void DeliverReplayedNetworkData(uint32_t kind, InputInterface& target) {
        DeliverData(kind, target);
    }

    // Recording: each writes one record; false when not recording.
    bool OnMouse(const MouseEvent& event) override;
    bool OnJoystickValue(const JoystickValueRecord& record) override;
    bool OnValue(uint32_t value) override;
    bool OnKeyUp(uint32_t keyCode, uint32_t character) override;
    bool OnKeyDown(uint32_t keyCode, uint32_t character, uint32_t flag) override;
    bool OnKeyPress(uint32_t keyCode, uint32_t character, uint32_t repeat) override;
    // Queues the joystick's value records (it records nothing itself).
    bool OnJoystickPoll(Joystick* joystick) override;
    bool OnData(const uint8_t* data, size_t length) override;
    bool OnInputMethodNotice1() override { return WriteNotice(1); }
    bool OnInputMethodNotice2() override { return WriteNotice(2); }
    bool OnInputMethodNotice3() override { return WriteNotice(3); }
    bool OnInputMethodNotice4() override { return WriteNotice(4); }

private:
    bool Write(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    bool WriteKey(uint32_t kind, uint32_t a, uint32_t b, uint32_t c);
    bool WriteNotice(uint32_t notice) { return Write(InputRecord::kInputMethod, notice, 0, 0, 0); }
    uint32_t Now() const;
    void SetClockTime(uint32_t time);
    void EndReplay();
    void DispatchLive(InputInterface& target);
    void DispatchReplay(InputInterface& target);
    static uint32_t ReadModifiers();

    bool mReplay = false;
    bool mEndAfterFrame = false;
    std::FILE* mFile = nullptr;
    uint32_t mFrameTime = 0;
    uint32_t mModifiers = 0;
    std::vector<InputRecord> mFrameRecords;
    GameClock* mClock = nullptr;
    std::function<void(uint32_t)> mDebugKeys;
    std::function<void(bool)> mPlaybackSwitch;
};
