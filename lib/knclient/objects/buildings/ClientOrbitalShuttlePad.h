#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "knclient/game/objects/BuildingPort.h"
#include "knclient/objects/buildings/ClientMapObject.h"

class SoundEmitter;

// The hangar pad of the orbital shuttle.  It plays its four animations
// (raise, close doors, open doors, lower) in step with the shuttle cycle the
// server announces through codes 224 to 227, keeps a docked shuttle attached
// to itself, switches its eight pad lights and the hangar's alert lights,
// shows the departure countdown on the world clock and, to a passenger of
// the shuttle, the remaining dock time on the action progress bar.
class ClientOrbitalShuttlePad : public ClientMapObject, public BuildingPort {
public:
    // The session's port (ClientOrbitalShuttlePadPort.cpp): the pad keeps
    // its message value (its docked shuttle's extra flight time) and docks
    // the shuttle it is handed.
    BuildingPort* GetBuildingPort() override { return this; }
    // The shuttle's times, state and countdown as the session hands them on.
    bool IsShuttlePad() const override { return true; }
    void SetPadTimes(float first, float second) override { SetTimers(first, second); }
    int32_t GetPadShuttleState() const override { return GetShuttleState(); }
    void SetPadShuttleState(int32_t state) override { SetShuttleState(state); }
    void StartPadCountdown(float seconds) override { StartCountdown(seconds); }
    void SetShuttlePad(float value, int32_t position) override;
    bool GetPadMount(Vector3d& offset, int32_t& index) override;
    void DockShuttle(GameObject& shuttle, int32_t index) override;
    // As<ClientOrbitalShuttlePad> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kOrbitalShuttlePad;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientMapObject::IsOfFamily(family);
    }
    enum Animation : int32_t { kRaise = 0, kCloseDoors = 1, kOpenDoors = 2, kLower = 3 };
    static constexpr int32_t kAnimationCount = 4;
    static constexpr int32_t kLightCount = 8;
    // Where the pad lights stand, from the pad's origin before its turn.
    static constexpr float kLightOffsets[kLightCount][3] = {
        {-39.56f, -52.7f, 0.5f}, {39.56f, -52.4f, 0.5f}, {0.0f, -54.4f, 0.5f},
        {-41.86f, 0.0f, 0.5f},   {41.86f, 0.0f, 0.5f},   {-39.56f, 52.4f, 0.5f},
        {39.56f, 52.4f, 0.5f},   {0.0f, 54.7f, 0.5f}};
    // Codes the pad listens to: the four shuttle steps and one spare.
    static constexpr uint32_t kCodeRaise = 224, kCodeCloseDoors = 225, kCodeOpenDoors = 226,
                              kCodeLower = 227, kCodeLast = 228;
    // The end of the playing animation; its user value is the index.
    static constexpr int32_t kEventAnimationEnd = 6;
    // Pad flags: bits 0-3 which sounds are configured, then what runs.
    static constexpr uint32_t kGantryMoving = 0x10, kSteamIssuing = 0x20, kClaxon = 0x40,
                              kRunningMask = 0x70;
    // The four sounds, in the order of their configured bits 0-3.
    enum PadSound : int32_t { kGantry = 0, kSteam = 1, kClaxonSound = 2, kHangar = 3 };
    static constexpr int32_t kSoundCount = 4;
    static constexpr float kHangarDrop = 20.0f;
    static constexpr float kNearFactor = 0.1f;
    // Timer flags.
    static constexpr uint32_t kLightsToLookUp = 0x1, kTimersRunning = 0x2, kLightsOn = 0x4,
                              kDockShown = 0x8, kAlertOn = 0x10, kHangarsCollected = 0x20;
    // The shuttle's launch steps the pad tells it.
    static constexpr int32_t kShuttleLaunchStep = 11, kShuttleRaisedStep = 12;
    static constexpr int32_t kInitialShuttleState = 15;
    static constexpr int32_t kFlightVehicleKindShuttle = 12;
    static constexpr float kJumpToEnd = 60.0f;
    static constexpr float kLightFade = 1.0f;
    static constexpr float kDefaultGantryDelay = 2.0f;
    static constexpr float kShortestDuration = 0.001f;
    static constexpr const char* kDockBarLabel = "@OrbitalShuttleStatus";

    ClientOrbitalShuttlePad(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientOrbitalShuttlePad() override;

    // The base; with an animation system the five codes, the animations,
    // the gantry delay and the shuttle type's dock time; then the effect
    // packages.
    [[nodiscard]] bool Initialize() override;
    bool IsAlwaysTicked() const override { return true; }
    bool ShowsChildInSlot(const GameObject* child, uint32_t slot) const override {
        (void)child, (void)slot;
        return true;
    }
    void Notify(GameObjectMessage* message) override;
    bool Update(float dt) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    void SetUpAnimations() override;

    // Starts animation `index` `start` seconds in; false for the playing
    // index, an index outside 0-3, one already started this cycle (the
    // raise starts a new cycle), without an animation system or a bound
    // name.
    using ClientMapObject::PlayAnimation;
    bool PlayAnimation(int32_t index, float start);
    // The swap package of the pad's empire on every mesh sequence.
    void RefreshAppearance();

    // The shuttle lands on the pad (only in offline play): it becomes the
    // pad's child when it has no container, and the pad lowers.
    void DockShuttle(GameObject* shuttle);
    // Offline play: the raise starts for every pad and the docked shuttle
    // takes its launch step.
    void BeginLaunch();
    // A late joiner's catch-up: the animations that the state has passed
    // are run to their ends.
    void SyncToState(int32_t state);

    // Where a shuttle sits on the pad: its attach bone's place less the
    // pad's position; none without the bone.
    Vector3d GetMountOffset() const;
    // The world place of pad light 0 to 7: the pad's position plus the
    // light's offset turned by the pad's angles.
    Vector3d GetLightPosition(int32_t light) const;

    // The session's shuttle time message: countdowns in seconds (the
    // timers run from now on) and the shuttle state.
    void SetTimers(float departure, float dock);
    void SetShuttleState(int32_t state) { mShuttleState = state; }
    // The first message's offset into the animations, then the catch-up.
    void StartCountdown(float offset);
    // The message's own value for this pad and its position number.
    void SetPadValue(float value, int32_t position) {
        mPadValue = value;
        mPadPosition = position;
    }

    // The pad's sounds follow its running bits: each configured one starts
    // when its bit comes on (the gantry after its delay), restarts when it
    // has run out, moves with the pad's attach bone and stops with its bit;
    // the hangar hum plays always, 20 below the pad.
    void UpdatePadSounds(float dt);
    // The sound was started and is not stopped.
    bool IsSoundOn(int32_t sound) const;

    // The dock time left as a whole percent of the shuttle's dock time;
    // 0 when the shuttle type gives none.
    int32_t DockPercent() const;
    // The world clock's two fields: whole minutes and the remaining seconds
    // of the countdown rounded to whole seconds.
    static void ClockFields(float seconds, int32_t& minutes, int32_t& remainder);
    // The swap package's name for an empire.
    static const char* EmpireCode(int32_t empire);

    GameObject* GetDockedShuttle() const override { return mDockedShuttle; }
    int32_t GetCurrentAnimation() const { return mCurrentAnimation; }
    bool IsStarted(int32_t index) const { return InRange(index) && mStarted[index]; }
    bool IsFinished(int32_t index) const { return InRange(index) && mFinished[index]; }
    float GetDuration(int32_t index) const { return InRange(index) ? mDuration[index] : 0.0f; }
    float GetSpeed(int32_t index) const { return InRange(index) ? mSpeed[index] : 1.0f; }
    uint32_t GetPadFlags() const { return mPadFlags; }
    uint32_t GetTimerFlags() const { return mTimerFlags; }
    int32_t GetShuttleState() const { return mShuttleState; }
    float GetDepartureCountdown() const { return mDepartureCountdown; }
    float GetDockCountdown() const { return mDockCountdown; }
    float GetDockDuration() const { return mDockDuration; }
    float GetGantryDelay() const { return mGantryDelay; }
    float GetAnimTimeOffset() const { return mAnimTimeOffset; }
    float GetPadValue() const { return mPadValue; }
    int32_t GetPadPosition() const { return mPadPosition; }
    // The last launch step told to the docked shuttle (0 before any).
    int32_t GetToldStep() const { return mToldStep; }
    const std::vector<uint16_t>& GetHangarBuildings() const { return mHangarBuildings; }

private:
    struct SoundSlot {
        StringRef name = StringRef::NullName();
        float range = 0.0f;
        float volume = 1.0f;
        std::unique_ptr<SoundEmitter> emitter;
    };
    void ReadSounds();
    void StopSounds();
    Vector3d SoundPosition() const;

    static bool InRange(int32_t index) { return index >= 0 && index < kAnimationCount; }
    float ReadNumber(const char* key, float fallback) const;
    void Subscribe(bool on);
    void OnShuttleStep(uint32_t code);
    void OnAnimationEnd(int32_t index);
    void DetachShuttle();
    void LightsOn(float fade);
    void LightsOff(float fade);
    void LookUpLights();
    void CollectHangars();
    void SetHangarAlert(bool on);
    void UpdateTimers(float dt, bool first);
    void UpdateDockBar();
    bool IsOffline() const;
    void TellShuttle(int32_t step);

    GameObject* mDockedShuttle = nullptr;
    std::array<bool, kAnimationCount> mStarted{};
    std::array<bool, kAnimationCount> mFinished{};
    std::array<float, kAnimationCount> mDuration{};
    std::array<bool, kAnimationCount> mBound{};
    std::array<float, kAnimationCount> mSpeed{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t mCurrentAnimation = -1;
    float mCurrentStart = 0.0f;
    std::array<int32_t, kLightCount> mLights{-1, -1, -1, -1, -1, -1, -1, -1};
    TimedEvent* mPendingEnd = nullptr;
    uint32_t mPadFlags = 0;
    float mGantryDelay = 0.0f;
    float mAnimTimeOffset = -1.0f;
    int32_t mShuttleState = kInitialShuttleState;
    float mDepartureCountdown = 0.0f;
    float mDockCountdown = 0.0f;
    float mDockDuration = 0.0f;
    uint32_t mTimerFlags = kLightsToLookUp;
    std::vector<uint16_t> mHangarBuildings;
    float mPadValue = 0.0f;
    int32_t mPadPosition = 0;
    int32_t mToldStep = 0;
    std::array<SoundSlot, kSoundCount> mSounds;
    bool mSubscribed = false;
};
