#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "knclient/engine/ClientSettings.h"
#include "knclient/objects/buildings/ClientMapObject.h"

// The bay where purchased vehicles appear.  When the server makes a new
// vehicle a child of the pad, the pad attaches the vehicle's mesh to a bone
// of its own, plays its open animation (the animated barriers beside it
// expand), then an optional active animation with an effect while the
// vehicle fades in, and finally its close animation.  It also answers the
// vehicle and battle-frame screens' question whether the bay is clear.
class ClientVehicleCreationPad : public ClientMapObject {
public:
    // Sphere-pack types that block the pad, and the reach of the test.
    static constexpr uint32_t kBlockingTypeMask = 6;
    static constexpr float kClearRadius = 10.0f;
    // Animation slots.
    static constexpr int32_t kOpen = 0, kClose = 1, kActive = 2;
    // Timed events: the active phase's end and the close's end.
    static constexpr int32_t kEventActiveDone = 0, kEventClosed = 1;
    // The server's close (action 23).
    static constexpr uint32_t kActionClose = 23;
    // Pad flags.
    static constexpr uint32_t kCloseDone = 0x1, kFading = 0x4, kServerCloses = 0x10,
                              kOpensMeshState = 0x20, kDebugShown = 0x40;
    static constexpr uint32_t kInitialFlags = 0x19;
    // The local close waits this long for a clear bay.
    static constexpr float kCloseWait = 2.0f;
    static constexpr float kNoActivePhase = -1.0f;
    static constexpr float kShortestActive = 0.0001f;
    static constexpr const char* kActivateSound = "vehicle_construction_pad_activate.wav";
    static constexpr float kActivateSoundRange = 50.0f;
    static constexpr uint32_t kActivateSoundFlags = 65;
    // The client's debug switch of the pads' trigger areas (its second
    // debug word), and the colours of the debug view: the area green, the
    // footprint blue while the player's avatar stands on it, else red.
    static constexpr uint32_t kDebugAreaBit = ClientSettings::kOptionShowPadAreas;
    static constexpr uint32_t kAreaColour = 65280, kFootprintOnColour = 0xFF0000FF,
                              kFootprintOffColour = 0xFFFF0000;

    ClientVehicleCreationPad(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientVehicleCreationPad() override;

    // The base, the animations, the attach bones and the record's switches.
    [[nodiscard]] bool Initialize() override;
    bool IsAlwaysTicked() const override { return true; }
    // The vehicle being delivered is drawn on the pad.
    bool ShowsChildInSlot(const GameObject* child, uint32_t slot) const override {
        (void)child, (void)slot;
        return true;
    }
    // A vehicle added (34) is attached and the bay opens; a child removed
    // (37) gets its orientation and full alpha back; the watched vehicle's
    // departure (58) is forgotten.
    void Notify(GameObjectMessage* message) override;
    // Action 23 closes a pad the server closes; every code 23 is handled.
    bool HandleAction(uint32_t code) override;
    // The fade-in of the added vehicle, the local close countdown and the
    // debug view's blink.
    bool Update(float dt) override;
    // The trigger area while it is shown, and under the skeleton switch the
    // pad's footprint.
    void DebugDraw(const ClientRenderContext& context) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    void SetUpAnimations() override;
    void OnAnimationEvent(int32_t index) override;

    // Plays animation 0 to 2 once until the close re-arms it; false without
    // an animation system, when it is marked played or the engine refuses.
    // The open animation's sound plays whenever it was not marked.
    bool PlayAnimationOnce(int32_t index, float startTime, float speed);
    // The close animation and code 220; the close-finished event in any case.
    void PlayClose();

    // The debug view of the trigger area: shown while the player is away,
    // blinking once a second while his outermost container is inside.
    void UpdateDebugArea(float dt);
    // The object lies in the pad's trigger area: horizontally within its
    // own radius plus the area's, and no higher above the pad than the
    // area's height (nor lower below it when the area reaches down).
    bool IsInTriggerArea(const GameObject& object) const;

    // No blocking object within 10 of the pad and no vehicle being
    // delivered.
    bool IsAreaClear() const;
    // The screens' name of it.
    bool IsClear() const { return IsAreaClear(); }

    // The vehicle being delivered, watched until the pad closes.
    void SetWatchedVehicle(GameObject* vehicle);
    GameObject* GetWatchedVehicle() const { return watchedVehicle; }
    uint32_t GetPadFlags() const { return mPadFlags; }
    float GetFadeProgress() const { return mFadeProgress; }
    float GetFadeRate() const { return mFadeRate; }
    float GetActiveDuration() const { return mActiveDuration; }
    float GetCloseCountdown() const { return mCloseCountdown; }
    bool IsPlayed(int32_t index) const { return index >= 0 && index < 3 && mPlayed[index]; }

private:
    // The pad's raw record text of the key, empty when absent.
    std::string RawText(const char* key) const;
    void AddVehicle(GameObject* vehicle, uint32_t slot);
    void NotifyPadObservers(uint32_t code);
    bool IsDeveloperSwitchOn() const;

    std::array<int32_t, 3> mVehicleOrientation{0, 0, 0};
    std::array<bool, 3> mPlayed{false, false, false};
    float mOpenDuration = 2.0f;
    float mCloseDuration = 2.0f;
    int32_t mAttachBone = -1;
    int32_t mAltAttachBone = -1;
    GameObject* watchedVehicle = nullptr;
    float mCloseCountdown = 0.0f;
    float mActiveDuration = kNoActivePhase;
    float mActiveLength = kNoActivePhase;
    StringRef mActiveEffect = StringRef::EmptyName();
    float mFadeProgress = 1.0f;
    float mFadeRate = 0.2f;
    uint32_t mChildSlot = 0;
    uint32_t mPadFlags = kInitialFlags;
    float mBlinkTimer = 1.0f;
    bool mWatchingMap = false;
    TimedEvent* mActiveEvent = nullptr;
    TimedEvent* mClosedEvent = nullptr;
};
