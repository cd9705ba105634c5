#pragma once
#include <cstdint>
#include <vector>

// The steps of the client UI module's per-frame driver (KorvaneUI::Update),
// in the order it runs them.
enum class FrameStep : uint8_t {
    kUnloadQueue,
    kScreenshotCountdown,
    kClock,
    kCameraInput,
    kFrameTime,
    kKeyboardCapture,
    kInputModes,
    kKeyboardBegin,
    kKeyModifiers,
    kVoiceEvents,
    kInput,
    kWorldSession,
    kKeyMaps,
    kApplyKeyMaps,
    kUIManager,
    kGame,
    kModules,
    kOptionsWindow,
    kLinkDeadPage,
    kFrameRate,
    kKeyboardEnd,
    kDraw,
    kIdle,
    kKeyMapsEnd,
};
inline constexpr int kFrameStepCount = static_cast<int>(FrameStep::kKeyMapsEnd) + 1;

// The steps of the game session's frame (KorvaneGame::Update), in the order
// it runs them.  A frame with the simulation off ends after kSimulation; a
// frame whose map load is still running goes from kMapLoad to kHud.
enum class GameStep : uint8_t {
    kDeviceLost,
    kSimulation,
    kTimedEvents,
    kPlayer,
    kWeather,
    kObjects,
    kManagers,
    kMapLoad,
    kMissionsAndSounds,
    kZoneCheck,
    kSoundMute,
    kPhysics,
    kMapWindow,
    kTargeting,
    kWatchedObjects,
    kStateReport,
    kUseHint,
    kActionBar,
    kHud,
    kNiceLevel,
};
inline constexpr int kGameStepCount = static_cast<int>(GameStep::kNiceLevel) + 1;

// The steps' names as the frame's readers print them ("unload-queue").
const char* FrameStepName(FrameStep step);
const char* GameStepName(GameStep step);

// What the program adds to the frame at its named points (its login road,
// its journal, its screenshot): told once each step has run.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void AfterFrameStep(FrameStep step) { (void)step; }
    virtual void AfterGameStep(GameStep step) { (void)step; }
};

// The driver's observers, told in the order they were added.  An observer
// removes itself before it goes.
class FrameObservers {
public:
    void Add(FrameObserver& observer);
    void Remove(FrameObserver& observer);
    void AfterFrameStep(FrameStep step) const {
        for (FrameObserver* observer : mObservers) {
            observer->AfterFrameStep(step);
        }
    }
    void AfterGameStep(GameStep step) const {
        for (FrameObserver* observer : mObservers) {
            observer->AfterGameStep(step);
        }
    }

private:
    std::vector<FrameObserver*> mObservers;
};
