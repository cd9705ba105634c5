/*
 * Drives the voice control and the voice host program, and reports what the control does to
 * registered observers. Calls go down to the control behind a check of the created or initialized
 * state and come back as result codes. Events travel the other way: the sink converts them on the
 * thread they arrive on, QueueEvent stores them under mLock, and DrainEvents passes them to
 * Dispatch, which updates the talking flag and notifies observers. Push-to-talk adds one delayed
 * stop, kept in mPendingStop, which a new press, a vox switch, a local connect or destruction
 * cancels.
 */
#include "knclient/squads/VoiceManager.h"

#include <utility>

#include "core/Services.h"
#include "core/text/Utf8.h"
#include "knclient/squads/VoiceObserver.h"
#include "platform/voice/OfflineVoiceControl.h"
#include "platform/voice/VoiceHostLauncher.h"

using platform::voice::Succeeded;
using platform::voice::VoiceStatus;

namespace {

struct NamedCode {
    int32_t code;
    const char* name;
};

// Holds a row for each value MapErrorCode can return, so a mapped code always finds a name here.
constexpr NamedCode kErrorNames[] = {
    {0, "VOICE_ERROR_UNKNOWN"},
    {100, "VOICE_ERROR_FAIL"},
    {101, "VOICE_ERROR_CODEC"},
    {102, "VOICE_ERROR_WAVEIN_CREATE"},
    {103, "VOICE_ERROR_WAVEIN_START"},
    {104, "VOICE_ERROR_WAVEIN_STOP"},
    {105, "VOICE_ERROR_WAVEOUT_CREATE"},
    {106, "VOICE_ERROR_WAVEOUT_START"},
    {107, "VOICE_ERROR_WAVEOUT_STOP"},
    {108, "VOICE_ERROR_DSOUT_CREATE"},
    {109, "VOICE_ERROR_DSOUT_BUFFER"},
    {110, "VOICE_ERROR_DSOUT_START"},
    {111, "VOICE_ERROR_DSOUT_STOP"},
    {112, "VOICE_ERROR_RESAMPLER"},
    {113, "VOICE_ERROR_MIXER_SOURCE"},
    {114, "VOICE_ERROR_MIXER_VOLUME"},
    {115, "VOICE_ERROR_MIXER_BOOST"},
    {10000, "VOICE_ERROR_WINSOCK_UNKNOWN"},
    {10061, "VOICE_ERROR_WINSOCK_REFUSED"},
    {10065, "VOICE_ERROR_WINSOCK_NOROUTE"},
};

// Also the list of accepted codecs: IsCodec scans it, so a new row makes SetCodec let that id
// through. The ids have gaps; 4, for one, is no codec.
constexpr NamedCode kCodecNames[] = {
    {1, "LPC10 (2.4 kbps)"},     {2, "LPC (4.8 kbps)"},
    {3, "GSM (13.2 kbps)"},      {5, "ADPCM (32 kbps)"},
    {6, "OPENLPC1 (1.4 kbps)"},  {7, "OPENLPC2 (1.8 kbps)"},
    {8, "CELP3 (4.5 kbps)"},     {9, "CELP2 (3.0 kbps)"},
    {10, "CELP1 (2.3 kbps)"},    {100, "PCM (64 kbps - no compression)"},
    {200, "VCELP1 (4 kbps)"},    {201, "VCELP2 (6 kbps)"},
    {202, "VCELP3 (8 kbps)"},    {203, "VCELP4 (8 kbps)"},
    {204, "VCELP5 (11.2 kbps)"}, {205, "VCELP6 (11.6 kbps)"},
    {206, "VCELP7 (15 kbps)"},   {207, "VCELP8 (15.6 kbps)"},
    {208, "VCELP9 (19.2 kbps)"}, {209, "VCELP10 (24.6 kbps)"},
};

// Categories and codes are separate number spaces: 100 as a category selects the socket mapping,
// while 100 as a code is VOICE_ERROR_FAIL.
constexpr int32_t kSocketCategory = 100;
constexpr int32_t kAudioCategory = 101;
constexpr int32_t kSocketUnknown = 10000;
constexpr int32_t kSocketRefused = 10061;
constexpr int32_t kSocketNoRoute = 10065;
// The type given to the delayed stop in StopTalking; OnTimedEvent acts on this type alone.
constexpr int kStopEvent = 0;
// Observers raising events while they are told of others could keep a
// drain going for ever; what is left waits for the next frame.
constexpr int kMaxDrainPasses = 16;

// Folds the control's status into two results, so callers learn that a call failed but not why.
int32_t ResultOf(VoiceStatus status) {
    return Succeeded(status) ? VoiceManager::kOk : VoiceManager::kFailed;
}

// The control's levels are compared unsigned, so a negative level is as
// much too high as a large one.
int32_t ClampUnsigned(int32_t level, int32_t limit) {
    // With a limit of 300, 250 stays 250 and 301 becomes 300; -1 compares as 4294967295 and so
    // also becomes 300, not 0.
    return static_cast<uint32_t>(level) > static_cast<uint32_t>(limit) ? limit : level;
}

// Built on first use, so even a manager constructed during static initialisation finds a finished
// control. Managers made by the default constructor share this one.
platform::voice::OfflineVoiceControl& OfflineControl() {
    static platform::voice::OfflineVoiceControl control;
    return control;
}

platform::voice::OfflineVoiceHostLauncher& OfflineLauncher() {
    static platform::voice::OfflineVoiceHostLauncher launcher;
    return launcher;
}

}  // namespace

// The control's event interface: it only converts and queues, whatever the
// thread; observers and the control are never called from here.
class VoiceManager::EventSink final : public platform::voice::VoiceEventSink {
public:
    explicit EventSink(VoiceManager& manager) : mManager(manager) {}

    // The error is mapped and its text copied into the event here, so the queue keeps nothing that
    // belongs to the control. MapErrorCode is static and reads only constants, so it needs no lock
    // on this thread.
    void OnError(int32_t category, int32_t code, const std::u16string& message) override {
        VoiceEvent event;
        event.kind = VoiceEvent::kError;
        event.code = MapErrorCode(category, code);
        event.text = WideToUtf8(message);
        mManager.QueueEvent(std::move(event));
    }
    void OnConnect(int32_t userId, const std::u16string& name) override {
        Queue(VoiceEvent::kConnected, userId, name);
    }
    void OnDisconnect(int32_t userId, const std::u16string& name) override {
        Queue(VoiceEvent::kDisconnected, userId, name);
    }
    void OnTalkStart(int32_t userId, const std::u16string& name) override {
        Queue(VoiceEvent::kTalkStart, userId, name);
    }
    void OnTalkStop(int32_t userId, const std::u16string& name) override {
        Queue(VoiceEvent::kTalkStop, userId, name);
    }

private:
    // The common path of the four user events, which differ only in their kind.
    void Queue(VoiceEvent::Kind kind, int32_t userId, const std::u16string& name) {
        VoiceEvent event;
        event.kind = kind;
        event.userId = userId;
        event.name = WideToUtf8(name);
        mManager.QueueEvent(std::move(event));
    }

    // The manager owns its sink through mSink, so this reference stays valid as long as the sink
    // exists.
    VoiceManager& mManager;
};

const char* VoiceManager::GetVoiceErrorName(int32_t code) {
    for (const NamedCode& entry : kErrorNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return "";
}

const char* VoiceManager::GetVoiceCodecName(int32_t codec) {
    for (const NamedCode& entry : kCodecNames) {
        if (entry.code == codec) {
            return entry.name;
        }
    }
    return "???";
}

bool VoiceManager::IsCodec(int32_t codec) {
    for (const NamedCode& entry : kCodecNames) {
        if (entry.code == codec) {
            return true;
        }
    }
    return false;
}

// Reduces the control's category and code to one number that GetVoiceErrorName knows.
int32_t VoiceManager::MapErrorCode(int32_t category, int32_t code) {
    if (category == kSocketCategory) {
        // Only these two socket codes keep their value: 10061 stays 10061, while 10060 becomes
        // 10000.
        return code == kSocketRefused || code == kSocketNoRoute ? code : kSocketUnknown;
    }
    if (category == kAudioCategory) {
        // An audio code in the range passes unchanged, such as 105; 99 falls outside it and
        // becomes 0.
        return code >= 100 && code <= 112 ? code : 0;
    }
    return 0;
}

VoiceManager::VoiceManager() : VoiceManager(OfflineControl(), OfflineLauncher()) {}

// The sink is made here but handed to the control only in Initialize, so no event is queued
// through it before then.
VoiceManager::VoiceManager(platform::voice::VoiceControl& control,
                           platform::voice::VoiceHostLauncher& launcher)
    : mControl(control), mLauncher(launcher), mSink(std::make_unique<EventSink>(*this)) {}

VoiceManager::~VoiceManager() {
    // Observers first, so none keeps a pointer to a manager half gone; an
    // observer may unregister itself while it is told.
    std::vector<VoiceObserver*> observers;
    // After the swap the member list is empty, so a RemoveObserver call from the callback finds
    // nothing and cannot disturb the loop over the local copy.
    observers.swap(mObservers);
    for (VoiceObserver* observer : observers) {
        observer->OnVoiceManagerDestroyed();
    }
    // Detached before the session is ended, so that whatever the teardown raises does not reach a
    // sink that is about to be destroyed.
    mControl.Advise(nullptr);
    if (IsInitialized() && ControlConnected()) {
        (void)mControl.EndSession();
        (void)mControl.Disconnect();
    }
    // The host program is stopped whether or not the control ever started:
    // it runs apart from the control and would otherwise outlive the client.
    (void)StopHostProcess();
    // A stop still waiting would call back into a destroyed object. The timed event manager must
    // therefore still exist here if a stop is pending.
    CancelPendingStop();
}

OfflineVoiceParts::OfflineVoiceParts()
    : control(std::make_unique<platform::voice::OfflineVoiceControl>()),
      launcher(std::make_unique<platform::voice::OfflineVoiceHostLauncher>()) {}

// Defined in this file because deleting through the unique_ptr members needs the complete types,
// which the header only declares.
OfflineVoiceParts::~OfflineVoiceParts() = default;

// Bases are built in the order the class lists them, so the parts are ready when they are
// dereferenced here. Listing VoiceManager first would read pointers that are not yet set.
OfflineVoiceManager::OfflineVoiceManager() : VoiceManager(*control, *launcher) {}

OfflineVoiceManager& OfflineVoiceManager::Instance() {
    return Services::Require<OfflineVoiceManager>();
}

VoiceManager* GetVoiceManager() {
    return Services::Get<VoiceManager>();
}

// The control must be created before it is advised or asked for devices, and both device lists
// must have entries before the initialized flag is set. The statuses of the later configuration
// calls are ignored, so true means that these steps were reached, not that each setting was
// accepted.
bool VoiceManager::Initialize(uintptr_t window, TimedEventManager* events) {
    if (!Succeeded(mControl.Create())) {
        return false;
    }
    // From here on ControlConnected and the host, port and user name setters reach the control,
    // even if the device check below fails and the manager stays uninitialised.
    mCreated = true;
    mControl.Advise(mSink.get());
    bool failed = false;
    // Fills one list by index. The count starts at 0, so a count call that fails without writing
    // it is treated like an empty list. The status of a name call is ignored and its string added
    // regardless, which keeps list positions equal to device indexes.
    auto readList = [&failed](auto countOf, auto nameOf, std::vector<std::string>& list) {
        int32_t count = 0;
        (void)countOf(count);
        if (count <= 0) {
            failed = true;
            return;
        }
        for (int32_t i = 0; i < count; ++i) {
            std::u16string name;
            (void)nameOf(i, name);
            list.push_back(WideToUtf8(name));
        }
    };
    // Cleared first so that a repeated start-up does not append the same devices again.
    mDevices.clear();
    mSecondDevices.clear();
    readList([this](int32_t& n) { return mControl.GetDeviceCount(n); },
             [this](int32_t i, std::u16string& s) { return mControl.GetDeviceName(i, s); },
             mDevices);
    readList([this](int32_t& n) { return mControl.GetSecondDeviceCount(n); },
             [this](int32_t i, std::u16string& s) { return mControl.GetSecondDeviceName(i, s); },
             mSecondDevices);
    // Tested after both reads: one empty list is enough to fail, but the other is still filled.
    if (failed) {
        return false;
    }
    (void)mControl.Initialize(window);
    mFlags |= kFlagInitialized;
    // A control that is already connected at this point is taken down, so that configuration
    // begins without a running session.
    if (ControlConnected()) {
        (void)mControl.EndSession();
        (void)mControl.Disconnect();
    }
    (void)mControl.SelectSecondDevice(0);
    (void)mControl.SelectMixerSource(u"Microphone");
    (void)mControl.SetSampleRate(22050);
    (void)mControl.SetOutputMode(2);
    (void)mControl.SetCodec(kDefaultCodec, false);
    (void)mControl.SetRemoteHost(u"00.00.00.00");
    (void)mControl.SetRemotePort(kDefaultPort);
    (void)mControl.SetBuffering(640, 4, 1);
    // May be null; StopTalking then ends the transmission at once instead of scheduling it.
    mTimedEvents = events;
    return true;
}

// Asks the control on every call instead of keeping a copy of the state. The result starts as
// false, so a query that fails without writing it counts as not connected.
bool VoiceManager::ControlConnected() const {
    if (!mCreated) {
        return false;
    }
    bool connected = false;
    (void)mControl.IsConnected(connected);
    return connected;
}

// Needs only a created control, not a full start-up. Before that the address is dropped without
// notice, not remembered for later.
void VoiceManager::SetRemoteHost(const std::string& address) {
    if (mCreated) {
        (void)mControl.SetRemoteHost(Utf8ToWide(address));
    }
}

void VoiceManager::SetRemotePort(int32_t port) {
    if (mCreated) {
        (void)mControl.SetRemotePort(port);
    }
}

void VoiceManager::SetUserName(const std::string& name) {
    if (mCreated) {
        (void)mControl.SetUserName(Utf8ToWide(name));
    }
}

// kOk says only that the control accepted the request. The session itself is begun in Dispatch,
// when the local user's connect event is drained.
int32_t VoiceManager::Connect() {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    if (ControlConnected()) {
        return kNotConnected;
    }
    return Succeeded(mControl.Connect()) ? kOk : kConnectFailed;
}

int32_t VoiceManager::Disconnect() {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    if (!ControlConnected()) {
        return kNotConnected;
    }
    (void)mControl.EndSession();
    // Only this status decides the result; a failed EndSession does not keep the connection open.
    return ResultOf(mControl.Disconnect());
}

bool VoiceManager::IsConnected() const {
    return ControlConnected();
}

int32_t VoiceManager::SelectDevice(int32_t index) {
    return IsInitialized() ? ResultOf(mControl.SelectDevice(index)) : kNotInitialized;
}

int32_t VoiceManager::SetSampleRate(int32_t hertz) {
    return IsInitialized() ? ResultOf(mControl.SetSampleRate(hertz)) : kNotInitialized;
}

int32_t VoiceManager::SetCodec(int32_t codec, bool exclusive) {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    // The id is checked before the connection, so codec 4 answers kInvalidCodec even while
    // connected, and a valid one such as 3 answers kRefusedWhileConnected.
    if (!IsCodec(codec)) {
        return kInvalidCodec;
    }
    if (ControlConnected()) {
        return kRefusedWhileConnected;
    }
    return ResultOf(mControl.SetCodec(codec, exclusive));
}

int32_t VoiceManager::SetOutputMode(int32_t mode) {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    // Only modes 1 and 2 reach the control; others are answered with the code that also marks an
    // unknown codec.
    if (mode != 1 && mode != 2) {
        return kInvalidCodec;
    }
    return ResultOf(mControl.SetOutputMode(mode));
}

int32_t VoiceManager::SetMicVolume(int32_t volume) {
    return IsInitialized() ? ResultOf(mControl.SetMicVolume(volume)) : kNotInitialized;
}

int32_t VoiceManager::SetMicBoost(bool on) {
    return IsInitialized() ? ResultOf(mControl.SetMicBoost(on)) : kNotInitialized;
}

// The flag follows the control: it changes only after the control has accepted the switch, so
// IsVoxEnabled reports the last accepted state.
int32_t VoiceManager::EnableVox(bool on) {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    if (!Succeeded(mControl.EnableVox(on))) {
        return kFailed;
    }
    mFlags = on ? mFlags | kFlagVox : mFlags & ~kFlagVox;
    // Switching in either direction ends a push-to-talk transmission in progress, and its delayed
    // stop goes too because it has nothing left to do.
    if (ControlConnected()) {
        CancelPendingStop();
        (void)mControl.Transmit(false);
    }
    return kOk;
}

int32_t VoiceManager::SetVoxLevel(int32_t level) {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    // Levels end up between 0 and 1000: 1200 becomes 1000, and so does -5.
    level = ClampUnsigned(level, 1000);
    if (!Succeeded(mControl.SetVoxLevel(level))) {
        return kFailed;
    }
    // Stored only after the control took it, and already clamped, so GetVoxLevel never reports a
    // refused or out-of-range request.
    mVoxLevel = level;
    return kOk;
}

int32_t VoiceManager::SetVoxDelay(int32_t delay) {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    if (!Succeeded(mControl.SetVoxDelay(delay))) {
        return kFailed;
    }
    // Unlike the level, the delay is passed on and stored without a clamp.
    mVoxDelay = delay;
    return kOk;
}

int32_t VoiceManager::EnableLoopback(bool on) {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    if (!Succeeded(mControl.EnableLoopback(on))) {
        return kFailed;
    }
    mFlags = on ? mFlags | kFlagLoopback : mFlags & ~kFlagLoopback;
    return kOk;
}

int32_t VoiceManager::SetAmplifyIn(int32_t level) {
    return SetUserAmplifyIn(level, 0);
}

int32_t VoiceManager::SetUserAmplifyIn(int32_t level, int32_t userId) {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    // Applies to both paths below, so a single user's level is held to 0 through 300 as well.
    level = ClampUnsigned(level, 300);
    // A single user's level goes straight to the control and leaves mAmplifyIn alone, so
    // GetAmplifyIn keeps describing the level for all.
    if (userId != 0) {
        return ResultOf(mControl.SetUserAmplifyIn(userId, level));
    }
    if (!Succeeded(mControl.SetAmplifyIn(level))) {
        return kFailed;
    }
    mAmplifyIn = level;
    return kOk;
}

int32_t VoiceManager::SetAmplifyOut(int32_t level) {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    level = ClampUnsigned(level, 300);
    if (!Succeeded(mControl.SetAmplifyOut(level))) {
        return kFailed;
    }
    mAmplifyOut = level;
    return kOk;
}

// True means connected, even if the list is empty. Each index is first turned into a user id and
// then into a name; the statuses are ignored, so a failed lookup still adds an entry.
bool VoiceManager::GetConnectedUsers(std::vector<std::string>& names) const {
    names.clear();
    if (!ControlConnected()) {
        return false;
    }
    int32_t count = 0;
    (void)mControl.GetUserCount(count);
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        std::u16string name;
        (void)mControl.GetUserId(i, id);
        (void)mControl.GetUserName(id, name);
        names.push_back(WideToUtf8(name));
    }
    return true;
}

// Works with or without a pending stop. The pointer is cleared in both cases, so the same event is
// never removed twice.
void VoiceManager::CancelPendingStop() {
    if (mPendingStop != nullptr && mTimedEvents != nullptr) {
        mTimedEvents->RemoveTimedEvent(mPendingStop, this);
    }
    mPendingStop = nullptr;
}

void VoiceManager::StartTalking() {
    if (!ControlConnected()) {
        return;
    }
    // A release at 0 ms schedules the stop for 500 ms; a press at 300 ms removes it here, and the
    // voice runs on without a break.
    CancelPendingStop();
    // With vox on, the press does not switch the transmission on; only the pending stop is
    // dropped.
    if (!IsVoxEnabled()) {
        (void)mControl.Transmit(true);
    }
}

void VoiceManager::StopTalking(bool immediate) {
    if (!ControlConnected()) {
        return;
    }
    if (!immediate && mTimedEvents != nullptr) {
        // At most one stop is pending, because a new release replaces the old one: releases at 0
        // and 200 ms lead to a single stop at 700 ms. Without this the first event would be lost
        // from mPendingStop and could no longer be cancelled.
        CancelPendingStop();
        mPendingStop =
            mTimedEvents->AddTimedEvent(kStopEvent, kStopDelayMilliseconds, 0, 0, 0, this);
        return;
    }
    // Without the game's timed events there is nothing to wait on: the
    // transmission stops at once rather than never.
    CancelPendingStop();
    (void)mControl.Transmit(false);
}

bool VoiceManager::OnTimedEvent(uint32_t, TimedEvent* event) {
    if (event == nullptr || event->type != kStopEvent) {
        return true;
    }
    // The event has fired, so it is forgotten first; otherwise a later CancelPendingStop would try
    // to remove it again.
    mPendingStop = nullptr;
    (void)mControl.Transmit(false);
    return true;
}

// One host program at a time, judged by the flag alone: it records a successful Start, and the
// launcher is not asked again.
bool VoiceManager::StartHostProcess(int32_t port) {
    if (IsHostRunning()) {
        return false;
    }
    // Port 0 stands for the default, so the argument becomes /PORT=37000; a port such as 4000 is
    // passed as given.
    const uint32_t shown = port == 0 ? kDefaultPort : static_cast<uint32_t>(port);
    if (!mLauncher.Start({"/PORT=" + std::to_string(shown), "/HIDE", "/PRIORITY=5"})) {
        return false;
    }
    mFlags |= kFlagHostRunning;
    return true;
}

bool VoiceManager::StopHostProcess() {
    if (!IsHostRunning()) {
        return false;
    }
    (void)mLauncher.Stop();
    // Cleared whatever the launcher answered, so a second call returns false and StartHostProcess
    // may be used again.
    mFlags &= ~kFlagHostRunning;
    return true;
}

// The list is not guarded by mLock, so adding and removing belong on the thread that drains the
// events.
void VoiceManager::AddObserver(VoiceObserver* observer) {
    if (observer != nullptr) {
        mObservers.push_back(observer);
    }
}

// Takes out the first match only; an observer added twice has to be removed twice. An unknown or
// null pointer changes nothing.
void VoiceManager::RemoveObserver(VoiceObserver* observer) {
    for (auto it = mObservers.begin(); it != mObservers.end(); ++it) {
        if (*it == observer) {
            mObservers.erase(it);
            return;
        }
    }
}

void VoiceManager::QueueEvent(VoiceEvent event) {
    std::lock_guard<std::mutex> lock(mLock);
    mEvents.push_back(std::move(event));
    // Written while the lock is held, so the count always matches the list it was taken from.
    mEventCount.store(mEvents.size(), std::memory_order_release);
}

template <class Call>
void VoiceManager::Notify(Call call) {
    // An observer may add or remove observers while it is told: each of the
    // list as it stood is told once, unless it has left the list meanwhile.
    const std::vector<VoiceObserver*> observers = mObservers;
    for (VoiceObserver* observer : observers) {
        // Looks the observer up in the live list before calling it, since an earlier callback may
        // have removed and deleted it. An observer registered twice appears twice in the copy and
        // is called twice.
        for (VoiceObserver* current : mObservers) {
            if (current == observer) {
                call(*observer);
                break;
            }
        }
    }
}

void VoiceManager::DrainEvents() {
    // Spares frames without events the lock. An event that arrives just after this test is picked
    // up by the next drain.
    if (mEventCount.load(std::memory_order_acquire) == 0) {
        return;
    }
    // The queue is taken whole under the lock and dispatched without it, so
    // an observer that calls the control (which may raise an event on this
    // thread) never waits on the lock it would hold; such events join the
    // next pass of the same drain.
    for (int pass = 0; pass < kMaxDrainPasses; ++pass) {
        std::vector<VoiceEvent> batch;
        {
            std::lock_guard<std::mutex> lock(mLock);
            batch.swap(mEvents);
            // Reset under the same lock as the swap. Done after unlocking, it could overwrite the
            // count of an event queued in between, which would then go unnoticed until another
            // event came.
            mEventCount.store(0, std::memory_order_release);
        }
        // An empty batch means that the last pass raised nothing new, so the drain is complete.
        if (batch.empty()) {
            return;
        }
        for (const VoiceEvent& event : batch) {
            Dispatch(event);
        }
    }
}

// Errors concern no user and go straight out. Other events are split by user: the local one
// changes the manager's state before the observers hear of it, a remote one is only passed on by
// name.
void VoiceManager::Dispatch(const VoiceEvent& event) {
    if (event.kind == VoiceEvent::kError) {
        return Notify(
            [&event](VoiceObserver& o) { o.OnVoiceError(event.code, event.text.c_str()); });
    }
    // Asked anew for each event. If the control writes no id it stays 0, and only events with user
    // id 0 count as local.
    int32_t localId = 0;
    (void)mControl.GetLocalUserId(localId);
    const bool local = localId == event.userId;
    // Points into the event, which lives in the drain's batch until the callbacks return; an
    // observer that needs the name longer must copy it.
    const char* name = event.name.c_str();
    switch (event.kind) {
        case VoiceEvent::kConnected:
            if (!local) {
                return Notify([name](VoiceObserver& o) { o.OnRemoteConnected(name); });
            }
            // The local user's own connect is where the session begins. Transmission is then
            // switched off, so the channel starts silent until StartTalking or vox. Observers hear
            // of the connection even if BeginSession fails.
            if (Succeeded(mControl.BeginSession()) && ControlConnected()) {
                CancelPendingStop();
                (void)mControl.Transmit(false);
            }
            return Notify([](VoiceObserver& o) { o.OnVoiceConnected(); });
        case VoiceEvent::kDisconnected:
            if (!local) {
                return Notify([name](VoiceObserver& o) { o.OnRemoteDisconnected(name); });
            }
            // Cleared here as well, so IsTalking turns false even when no talk-stop event precedes
            // the disconnect.
            mFlags &= ~kFlagTalking;
            return Notify([](VoiceObserver& o) { o.OnVoiceDisconnected(); });
        case VoiceEvent::kTalkStart:
            if (!local) {
                return Notify([name](VoiceObserver& o) { o.OnRemoteTalkStart(name); });
            }
            // Set before notifying, so an observer that calls IsTalking from its callback sees the
            // new state.
            mFlags |= kFlagTalking;
            return Notify([](VoiceObserver& o) { o.OnLocalTalkStart(); });
        case VoiceEvent::kTalkStop:
            if (!local) {
                return Notify([name](VoiceObserver& o) { o.OnRemoteTalkStop(name); });
            }
            mFlags &= ~kFlagTalking;
            return Notify([](VoiceObserver& o) { o.OnLocalTalkStop(); });
        case VoiceEvent::kError:
            return;
    }
}
