/*
 * Drives a frame of input in two steps: LoadReplayFrame runs before the clock advances and
 * Dispatch after it. Live, Dispatch polls the joystick, drains InputQueues and passes what it
 * finds first to this object's own handlers, which write it to the recording, and then to the
 * target. In a replay, the records loaded for the frame become the same calls again and live input
 * is dropped. One file handle serves both modes, with mReplay telling them apart, so starting
 * either goes through Stop. Once a replay has ended, the next Dispatch is live.
 */
#include "knclient/input/InputSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "core/GameClock.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/Joystick.h"
#include "platform/input/InputDevices.h"

namespace {

// The static is built on first use, so a query can be set before an InputSystem exists.
std::function<bool()>& SecretFieldQuery() {
    static std::function<bool()> query;
    return query;
}

bool SecretFieldFocused() {
    const std::function<bool()>& query = SecretFieldQuery();
    return query && query();
}

}  // namespace

InputSystem& InputSystem::Get() {
    return Services::Require<InputSystem>();
}

InputSystem::~InputSystem() {
    Stop();
}

void InputSystem::SetSecretFieldQuery(std::function<bool()> query) {
    SecretFieldQuery() = std::move(query);
}

bool InputSystem::StartRecording(const std::string& path) {
    // Ends a running recording or replay first; its file would leak if mFile were simply replaced.
    Stop();
    // Owner-only: a recording holds everything typed outside secret fields.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        klog::Error("InputSystem", "StartRecording", "Unable to create the input recording %s",
                    path.c_str());
        return false;
    }
    // An existing file keeps its mode through O_TRUNC; narrow it as well.
    ::fchmod(fd, 0600);
    mFile = ::fdopen(fd, "wb");
    // fdopen takes over the descriptor only on success, so after a failure it still has to be
    // closed here.
    if (mFile == nullptr) {
        ::close(fd);
        return false;
    }
    mReplay = false;
    return true;
}

bool InputSystem::StartReplay(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        // A failed open also ends whatever was running, which leaves the caller with plain live
        // input.
        Stop();
        klog::Error("InputSystem", "StartReplay", "Unable to open the input recording %s",
                    path.c_str());
        return false;
    }
    return StartReplay(file);
}

bool InputSystem::StartReplay(std::FILE* stream) {
    Stop();
    if (stream == nullptr) {
        return false;
    }
    mFile = stream;
    mReplay = true;
    mEndAfterFrame = false;
    // Called after mReplay is set, so a handler that asks IsReplaying gets true.
    if (mPlaybackSwitch) {
        mPlaybackSwitch(true);
    }
    return true;
}

void InputSystem::StartFromEnvironment() {
    const char* replay = std::getenv(kReplayVariable);
    const char* record = std::getenv(kRecordVariable);
    // Replay wins when both variables are set, and an empty value counts as unset.
    if (replay != nullptr && replay[0] != '\0') {
        (void)StartReplay(replay);
    } else if (record != nullptr && record[0] != '\0') {
        (void)StartRecording(record);
    }
}

// May be called repeatedly: with no file and no replay it only resets the per-frame state.
void InputSystem::Stop() {
    if (mFile != nullptr) {
        std::fclose(mFile);
        mFile = nullptr;
    }
    // A recording ends without a switch call. For a replay the file is already closed here, but
    // IsReplaying still answers true inside the handler.
    if (mReplay && mPlaybackSwitch) {
        mPlaybackSwitch(false);
    }
    mReplay = false;
    mEndAfterFrame = false;
    mFrameRecords.clear();
}

void InputSystem::EndReplay() {
    Stop();
}

uint32_t InputSystem::Now() const {
    GameClock* clock = mClock != nullptr ? mClock : GameClock::Get();
    return clock->now;
}

void InputSystem::SetClockTime(uint32_t time) {
    GameClock* clock = mClock != nullptr ? mClock : GameClock::Get();
    clock->now = time;
}

// Stamps the record with the current clock time. LoadReplayFrame ends the replay at a record whose
// time differs from its frame's, so the clock must stand still from the kFrame record to the last
// record of that frame.
bool InputSystem::Write(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    if (mFile == nullptr || mReplay) {
        return false;
    }
    InputRecord record;
    record.kind = kind;
    record.time = Now();
    record.a = a;
    record.b = b;
    record.c = c;
    record.d = d;
    // Stop closes the file, so a full disk costs one log line and later calls return false at
    // once.
    if (!record.Write(mFile)) {
        klog::Error("InputSystem", "Write", "Input recording stopped: the file cannot be written");
        Stop();
        return false;
    }
    return true;
}

// While a secret field has the focus the key is left out of the file only; DispatchLive still
// hands it to the target.
bool InputSystem::WriteKey(uint32_t kind, uint32_t a, uint32_t b, uint32_t c) {
    if (mFile == nullptr || mReplay || SecretFieldFocused()) {
        return false;
    }
    return Write(kind, a, b, c, 0);
}

bool InputSystem::RecordData(uint32_t kind, const uint8_t* data, size_t length) {
    // Longer blocks are refused because InputRecord::Read treats a length above kMaxData as a
    // broken file.
    if (mFile == nullptr || mReplay || !InputRecord::IsData(kind) ||
        length > InputRecord::kMaxData) {
        return false;
    }
    InputRecord record;
    record.kind = kind;
    record.time = Now();
    // b stays 0 here, since InputRecord::Write stores the size of data in its place.
    record.data.assign(data, data + length);
    return record.Write(mFile);
}

// With button 1 held and button 2 tapped, A is 0x0201. Movement keeps its sign through the casts:
// -3 is stored as 0xFFFFFFFD and comes back as -3.
bool InputSystem::OnMouse(const MouseEvent& e) {
    // A: the held buttons in the low byte, the tapped ones in the next.
    return Write(InputRecord::kMouse, (e.buttons & 0xFFu) | ((e.tapped & 0xFFu) << 8),
                 static_cast<uint32_t>(e.x), static_cast<uint32_t>(e.y),
                 static_cast<uint32_t>(e.wheel));
}

// Device and kind share word A: device 1 with kind 4 gives 65540, which DispatchReplay splits
// again with a shift and a mask.
bool InputSystem::OnJoystickValue(const JoystickValueRecord& r) {
    return Write(InputRecord::kJoystickValue,
                 static_cast<uint32_t>(r.device) * 65536u + static_cast<uint32_t>(r.kind & 0xFFFF),
                 static_cast<uint32_t>(r.values[0]), static_cast<uint32_t>(r.values[1]),
                 static_cast<uint32_t>(r.values[2]));
}

bool InputSystem::OnValue(uint32_t value) {
    return Write(InputRecord::kValue, value, 0, 0, 0);
}

bool InputSystem::OnKeyUp(uint32_t keyCode, uint32_t character) {
    return WriteKey(InputRecord::kKeyUp, keyCode, character, 0);
}

bool InputSystem::OnKeyDown(uint32_t keyCode, uint32_t character, uint32_t flag) {
    return WriteKey(InputRecord::kKeyDown, keyCode, character, flag != 0 ? 1 : 0);
}

bool InputSystem::OnKeyPress(uint32_t keyCode, uint32_t character, uint32_t repeat) {
    return WriteKey(InputRecord::kKeyPress, keyCode, character, repeat != 0 ? 1 : 0);
}

// Fills the shared queue, not the file; DispatchLive drains that queue later in the same frame and
// records each value then.
bool InputSystem::OnJoystickPoll(Joystick* joystick) {
    if (joystick != nullptr) {
        joystick->MakeValueRecords(InputQueues::Get().joystickValues);
    }
    return true;
}

bool InputSystem::OnData(const uint8_t* data, size_t length) {
    return RecordData(InputRecord::kData, data, length);
}

// Takes the key state as it is now, not as the queued key events left it. Without a device layer
// or a keyboard the answer is 0.
uint32_t InputSystem::ReadModifiers() {
    platform::input::InputDevices* devices = InputDeviceSet::Get().GetDevices();
    if (devices == nullptr || !devices->HasKeyboard()) {
        return 0;
    }
    uint8_t state[256];
    devices->GetKeyboardState(state);
    // The high bit of a key's byte means down. Each flag accepts either of two scan codes, such as
    // 42 or 54 for kShift.
    auto down = [&state](int code) { return (state[code] & 0x80) != 0; };
    uint32_t flags = 0;
    if (down(42) || down(54)) {
        flags |= kShift;
    }
    if (down(56) || down(184)) {
        flags |= kAlt;
    }
    if (down(29) || down(157)) {
        flags |= kCtrl;
    }
    return flags;
}

// Reads one kFrame record and everything up to the next one. The clock is set only after the whole
// group was read, so a damaged frame is not played in part; EndReplay drops the records gathered
// so far.
bool InputSystem::LoadReplayFrame() {
    if (mFile == nullptr || !mReplay) {
        return false;
    }
    mFrameRecords.clear();
    if (mEndAfterFrame) {
        EndReplay();
        return false;
    }
    InputRecord frame;
    if (frame.Read(mFile) != InputRecord::ReadOutcome::kRecord ||
        frame.kind != InputRecord::kFrame) {
        EndReplay();
        return false;
    }
    mFrameTime = frame.time;
    mModifiers = frame.a;
    for (;;) {
        // The next kFrame can be recognised only by reading it, so the position before each record
        // is kept to go back to. The stream therefore has to be seekable.
        const long start = std::ftell(mFile);
        InputRecord record;
        const InputRecord::ReadOutcome outcome = record.Read(mFile);
        if (outcome == InputRecord::ReadOutcome::kEnd) {
            // The file ended cleanly after this frame: it is still played;
            // the next call ends the replay.
            mEndAfterFrame = true;
            break;
        }
        if (outcome == InputRecord::ReadOutcome::kRecord && record.kind == InputRecord::kFrame) {
            // The next frame's opening record: read again next time.
            std::fseek(mFile, start, SEEK_SET);
            break;
        }
        if (outcome == InputRecord::ReadOutcome::kBroken || record.time != mFrameTime) {
            EndReplay();
            return false;
        }
        mFrameRecords.push_back(std::move(record));
    }
    SetClockTime(mFrameTime);
    return true;
}

// If LoadReplayFrame has just ended the replay, this same frame already goes out live.
void InputSystem::Dispatch(InputInterface& target) {
    if (mReplay) {
        DispatchReplay(target);
    } else {
        DispatchLive(target);
    }
}

// Each item is recorded before the target sees it, so a handler that moves the focus does not
// affect whether the key it is handling counts as secret.
void InputSystem::DispatchLive(InputInterface& target) {
    InputQueues& queues = InputQueues::Get();
    mModifiers = ReadModifiers();
    // Must precede the frame's other writes, because LoadReplayFrame expects each group to open
    // with kFrame.
    Write(InputRecord::kFrame, mModifiers, 0, 0, 0);

    Joystick* joystick = DirectInputJoystick::GetInstance();
    // Polling at this point puts the frame's joystick values in the queue before the loop further
    // down drains it.
    OnJoystickPoll(joystick);
    target.OnJoystickPoll(joystick);

    if (!queues.mice.empty()) {
        // One report for the frame: buttons OR-ed together, movement and
        // wheel summed; a click between two polls stays a tap unless the
        // button is held as well.
        MouseEvent combined;
        for (const MouseEvent& e : queues.mice) {
            combined.buttons |= e.buttons;
            combined.tapped |= e.tapped;
            combined.x += e.x;
            combined.y += e.y;
            combined.wheel += e.wheel;
            // Where the pointer was put last stands; its movement still adds.
            if (e.placed) {
                combined.placed = true;
                combined.placedX = e.placedX;
                combined.placedY = e.placedY;
            }
        }
        // For example, buttons 1 with tapped 3 leaves tapped 2.
        combined.tapped &= ~combined.buttons;
        // Emptied before the calls, so a mouse event queued by a handler is kept for the next
        // frame.
        queues.mice.clear();
        OnMouse(combined);
        target.OnMouse(combined);
    }

    while (!queues.joystickValues.empty()) {
        // Copied and popped before the calls, so handlers may add to the queue; what they add is
        // handled by this same loop.
        const JoystickValueRecord record = queues.joystickValues.front();
        queues.joystickValues.pop_front();
        OnJoystickValue(record);
        target.OnJoystickValue(record);
    }

    while (!queues.keys.empty()) {
        const KeyEvent key = queues.keys.front();
        queues.keys.pop_front();
        // A release makes one call. A press or an auto-repeat makes two, and only OnKeyPress
        // carries the repeat flag.
        if (key.up != 0) {
            OnKeyUp(key.keyCode, key.character);
            target.OnKeyUp(key.keyCode, key.character);
        } else {
            OnKeyDown(key.keyCode, key.character, 0);
            OnKeyPress(key.keyCode, key.character, key.repeat);
            target.OnKeyDown(key.keyCode, key.character, 0);
            target.OnKeyPress(key.keyCode, key.character, key.repeat);
        }
    }

    while (!queues.inputMethodEvents.empty()) {
        const uint32_t notice = queues.inputMethodEvents.front();
        queues.inputMethodEvents.pop_front();
        switch (notice) {
            case 1:
                OnInputMethodNotice1();
                target.OnInputMethodNotice1();
                break;
            case 2:
                OnInputMethodNotice2();
                target.OnInputMethodNotice2();
                break;
            case 3:
                OnInputMethodNotice3();
                target.OnInputMethodNotice3();
                break;
            case 4:
                OnInputMethodNotice4();
                target.OnInputMethodNotice4();
                break;
            default:
                break;
        }
    }
}

// Rebuilds the target's calls from the frame's records in file order. No joystick is polled, so
// the target gets no OnJoystickPoll during a replay.
void InputSystem::DispatchReplay(InputInterface& target) {
    InputQueues& queues = InputQueues::Get();
    // Live presses, auto-repeats included, go to the debug handler before the queues are dropped;
    // releases do not.
    for (const KeyEvent& key : queues.keys) {
        if (key.up == 0 && mDebugKeys) {
            mDebugKeys(key.character);
        }
    }
    queues.Clear();
    for (const InputRecord& r : mFrameRecords) {
        switch (r.kind) {
            case InputRecord::kMouse: {
                MouseEvent mouse;
                // Undoes the packing done by OnMouse: 0x0201 gives buttons 1 and tapped 2.
                mouse.buttons = r.a & 0xFFu;
                mouse.tapped = (r.a >> 8) & 0xFFu;
                mouse.x = static_cast<int32_t>(r.b);
                mouse.y = static_cast<int32_t>(r.c);
                mouse.wheel = static_cast<int32_t>(r.d);
                target.OnMouse(mouse);
                break;
            }
            case InputRecord::kJoystickValue:
                target.OnJoystickValue({static_cast<int32_t>(r.a >> 16),
                                        static_cast<int32_t>(r.a & 0xFFFF),
                                        {static_cast<int32_t>(r.b), static_cast<int32_t>(r.c),
                                         static_cast<int32_t>(r.d)}});
                break;
            case InputRecord::kValue:
                target.OnValue(r.a);
                break;
            case InputRecord::kKeyUp:
                target.OnKeyUp(r.a, r.b);
                break;
            case InputRecord::kKeyDown:
                target.OnKeyDown(r.a, r.b, (r.c & 0xFF) != 0 ? 1 : 0);
                break;
            case InputRecord::kKeyPress:
                target.OnKeyPress(r.a, r.b, (r.c & 0xFF) != 0 ? 1 : 0);
                break;
            case InputRecord::kInputMethod:
                switch (r.a) {
                    case 1:
                        target.OnInputMethodNotice1();
                        break;
                    case 2:
                        target.OnInputMethodNotice2();
                        break;
                    case 3:
                        target.OnInputMethodNotice3();
                        break;
                    case 4:
                        target.OnInputMethodNotice4();
                        break;
                    default:
                        break;
                }
                break;
            // Data blocks end up here and are skipped; DeliverData hands them out by kind.
            default:
                break;
        }
    }
}

// Outside a replay mFrameRecords is empty and this does nothing. The records stay until the next
// load or Stop, so a second call in the same frame delivers the same blocks again.
void InputSystem::DeliverData(uint32_t kind, InputInterface& target) {
    for (const InputRecord& r : mFrameRecords) {
        if (r.kind == kind && InputRecord::IsData(kind)) {
            target.OnData(r.data.data(), r.data.size());
        }
    }
}
