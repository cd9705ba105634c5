#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/TimedEvent.h"

namespace platform::voice {
class VoiceControl;
class VoiceHostLauncher;
}  // namespace platform::voice

class VoiceObserver;

// One control event waiting for the frame's dispatch.
struct VoiceEvent {
    enum Kind : int32_t {
        kError = 0,
        kConnected = 1,
        kDisconnected = 2,
        kTalkStart = 3,
        kTalkStop = 4
    };
    Kind kind = kError;
    int32_t userId = 0;
    int32_t code = 0;
    std::string name;
    std::string text;
};

// The squad voice chat's client: it drives the voice-chat control and the
// voice host program, queues the control's events (which may come on any
// thread) and hands them to its observers once a frame.  Each operation
// answers a result code.  The landed operations stay virtual so a test may
// stand in for the whole manager.
class VoiceManager : public TimedEventCallbackInterface {
public:
    enum Result : int32_t {
        kOk = 0,
        kFailed = 1,
        kNotInitialized = 2,
        kNotConnected = 3,
        // Connect only: the control refused the request.
        kConnectFailed = 4,
        kInvalidCodec = 5,
        kRefusedWhileConnected = 6,
    };
    enum Flag : uint32_t {
        kFlagInitialized = 1u << 0,
        kFlagVox = 1u << 2,
        kFlagTalking = 1u << 3,
        kFlagHostRunning = 1u << 4,
        kFlagLoopback = 1u << 5,
    };
    static constexpr int32_t kDefaultPort = 37000;
    static constexpr int32_t kDefaultCodec = 3;
    static constexpr uint32_t kStopDelayMilliseconds = 500;

    static int32_t GetDefaultPort() { return kDefaultPort; }
    static int32_t GetDefaultCodec() { return kDefaultCodec; }
    // The error code's name; empty for an unknown code.
    static const char* GetVoiceErrorName(int32_t code);
    // The codec's display name; "???" for an id that is no codec.
    static const char* GetVoiceCodecName(int32_t codec);
    static bool IsCodec(int32_t codec);
    // The error code an OnError event carries after mapping.
    static int32_t MapErrorCode(int32_t category, int32_t code);

    // Over the offline control: never initialised.
    VoiceManager();
    // Control and launcher must outlive the manager.
    VoiceManager(platform::voice::VoiceControl& control,
                 platform::voice::VoiceHostLauncher& launcher);
    ~VoiceManager() override;
    VoiceManager(const VoiceManager&) = delete;
    VoiceManager& operator=(const VoiceManager&) = delete;

    // The start-up sequence; false leaves the manager uninitialised.  The
    // window is opaque to the manager.
    bool Initialize(uintptr_t window, TimedEventManager* events);

    void SetRemoteHost(const std::string& address);
    void SetRemotePort(int32_t port);
    void SetUserName(const std::string& name);
    [[nodiscard]] int32_t Connect();
    [[nodiscard]] virtual int32_t Disconnect();
    virtual bool IsConnected() const;
    [[nodiscard]] int32_t SelectDevice(int32_t index);
    [[nodiscard]] int32_t SetSampleRate(int32_t hertz);
    [[nodiscard]] virtual int32_t SetCodec(int32_t codec, bool exclusive);
    [[nodiscard]] int32_t SetOutputMode(int32_t mode);
    [[nodiscard]] int32_t SetMicVolume(int32_t volume);
    [[nodiscard]] int32_t SetMicBoost(bool on);
    [[nodiscard]] virtual int32_t EnableVox(bool on);
    [[nodiscard]] virtual int32_t SetVoxLevel(int32_t level);
    [[nodiscard]] virtual int32_t SetVoxDelay(int32_t delay);
    [[nodiscard]] virtual int32_t EnableLoopback(bool on);
    // For all incoming voice; stored.
    [[nodiscard]] virtual int32_t SetAmplifyIn(int32_t level);
    // For one user (0: all, as above); a user's level is not stored.
    [[nodiscard]] int32_t SetUserAmplifyIn(int32_t level, int32_t userId);
    [[nodiscard]] virtual int32_t SetAmplifyOut(int32_t level);
    // The names in the channel; false (and an empty list) when not connected.
    bool GetConnectedUsers(std::vector<std::string>& names) const;
    virtual bool GetConnections(std::vector<std::string>& names) const {
        return GetConnectedUsers(names);
    }
    virtual std::string GetCodecName(int32_t codec) const { return GetVoiceCodecName(codec); }

    // Push-to-talk pressed and released; a release waits 500 ms before the
    // transmission stops, so a quick press again keeps it going.
    void StartTalking();
    void StopTalking(bool immediate);

    bool StartHostProcess(int32_t port);
    bool StopHostProcess();
    // The voice command's kill: kOk when a host program was stopped.
    [[nodiscard]] virtual int32_t KillHost() { return StopHostProcess() ? kOk : kFailed; }

    // Observers are not owned; duplicates are allowed.
    void AddObserver(VoiceObserver* observer);
    void RemoveObserver(VoiceObserver* observer);
    // The frame's dispatch of the queued control events.
    void DrainEvents();

    virtual int32_t GetVoxLevel() const { return mVoxLevel; }
    virtual int32_t GetVoxDelay() const { return mVoxDelay; }
    virtual int32_t GetAmplifyIn() const { return mAmplifyIn; }
    virtual int32_t GetAmplifyOut() const { return mAmplifyOut; }
    const std::vector<std::string>& GetDevices() const { return mDevices; }
    virtual bool IsVoxEnabled() const { return (mFlags & kFlagVox) != 0; }
    virtual bool IsLoopbackEnabled() const { return (mFlags & kFlagLoopback) != 0; }
    virtual bool IsInitialized() const { return (mFlags & kFlagInitialized) != 0; }
    bool IsTalking() const { return (mFlags & kFlagTalking) != 0; }
    bool IsHostRunning() const { return (mFlags & kFlagHostRunning) != 0; }
    bool HasPendingStop() const { return mPendingStop != nullptr; }

    // The option screen's and the settings' names for the same operations.
    int32_t SetVoiceActivation(bool on) { return EnableVox(on); }
    int32_t SetActivationLevel(int32_t level) { return SetVoxLevel(level); }
    int32_t SetInputLevel(int32_t level, int32_t userId) { return SetUserAmplifyIn(level, userId); }
    int32_t SetOutputLevel(int32_t level) { return SetAmplifyOut(level); }

    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "VoiceManager"; }

    // Called by the control's sink on any thread: one locked append.
    void QueueEvent(VoiceEvent event);

private:
    class EventSink;

    // A setter's result: 2 before start-up, else 0 or 1 by the status.
    bool ControlConnected() const;
    void CancelPendingStop();
    void Dispatch(const VoiceEvent& event);
    template <class Call>
    void Notify(Call call);

    platform::voice::VoiceControl& mControl;
    platform::voice::VoiceHostLauncher& mLauncher;
    std::unique_ptr<EventSink> mSink;
    bool mCreated = false;
    uint32_t mFlags = 0;
    std::vector<std::string> mDevices;
    std::vector<std::string> mSecondDevices;
    std::vector<VoiceObserver*> mObservers;
    int32_t mVoxLevel = 100;
    int32_t mVoxDelay = 40;
    int32_t mAmplifyIn = 100;
    int32_t mAmplifyOut = 100;
    TimedEventManager* mTimedEvents = nullptr;
    TimedEvent* mPendingStop = nullptr;
    std::mutex mLock;
    std::vector<VoiceEvent> mEvents;
    // Read without the lock by the frame's emptiness test.
    std::atomic<size_t> mEventCount{0};
};

// The voice manager of a client without a voice-chat control: the manager
// over the offline control, never initialised, so every operation answers
// kNotInitialized.
// It owns its offline control and launcher (made before the manager and
// gone after it), so it may go at any point of the shut-down.
struct OfflineVoiceParts {
    OfflineVoiceParts();
    ~OfflineVoiceParts();
    std::unique_ptr<platform::voice::VoiceControl> control;
    std::unique_ptr<platform::voice::VoiceHostLauncher> launcher;
};
class OfflineVoiceManager final : private OfflineVoiceParts, public VoiceManager {
public:
    OfflineVoiceManager();
    static OfflineVoiceManager& Instance();
};

// The process-wide manager (the game session's); null before it is made.
VoiceManager* GetVoiceManager();
