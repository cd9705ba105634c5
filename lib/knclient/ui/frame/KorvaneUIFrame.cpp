// The frame of the client UI module, step by step: the clock, the capture
// modes the shown pages ask for, the input and the sessions, the key maps and
// the free camera's keys, the game, the modules and windows, the draw and the
// idle reports.
#include "knclient/ui/frame/KorvaneUIFrame.h"

#include <algorithm>

#include "core/GameClock.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputRecord.h"
#include "knclient/input/InputSystem.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/Keyboard.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/LinkDeadPage.h"
#include "platform/input/InputDevices.h"
#include "ui/UICanvas.h"
#include "ui/UIInputMethod.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIUtils.h"

namespace {
namespace FILE_LOCAL {

// A frame never counts as longer than this.
constexpr float kMaxFrameSeconds = 0.1f;

enum class InputTest { kUIMouse, kUIKeyboard, kGameMouse, kGameKeyboard };

// The movement actions whose keys the free camera is offered, with the
// camera's own key for each (arrows, page keys, letters).
struct CameraKey {
    int32_t action;
    int32_t key;
};
constexpr CameraKey kCameraKeys[] = {
    {0, 328},   // Forward
    {1, 336},   // Backward
    {3, 333},   // TurnRight
    {14, 329},  // RaiseCamera
    {15, 337},  // LowerCamera
    {16, 331},  // PanCameraLeft
    {17, 333},  // PanCameraRight
    {4, 'a'},   // StrafeLeft
};
constexpr int32_t kActionStrafeRight = 5;
constexpr int32_t kStrafeRightKey = 'd';
// PanMapUp, PanMapDown, PanMapLeft, PanMapRight follow each other.
constexpr int32_t kActionPanMapUp = 25;

}  // namespace FILE_LOCAL
}  // namespace

// The frame, in its order: each line one step, named for what it does;
// the observers hear of each step once it ran.
void KorvaneUIFrame::Run() {
    RunStep(FrameStep::kUnloadQueue, &KorvaneUIFrame::ProcessUnloadQueue);
    RunStep(FrameStep::kScreenshotCountdown, &KorvaneUIFrame::CountDownScreenshot);
    RunStep(FrameStep::kClock, &KorvaneUIFrame::StepClock);
    RunStep(FrameStep::kCameraInput, &KorvaneUIFrame::ClearCameraInput);
    RunStep(FrameStep::kFrameTime, &KorvaneUIFrame::TakeFrameTime);
    RunStep(FrameStep::kKeyboardCapture, &KorvaneUIFrame::TakeKeyboardCapture);
    RunStep(FrameStep::kInputModes, &KorvaneUIFrame::ComputeInputModes);
    RunStep(FrameStep::kKeyboardBegin, &KorvaneUIFrame::BeginKeyboardFrame);
    RunStep(FrameStep::kKeyModifiers, &KorvaneUIFrame::SetKeyMapModifiers);
    RunStep(FrameStep::kVoiceEvents, &KorvaneUIFrame::DrainVoiceEvents);
    RunStep(FrameStep::kInput, &KorvaneUIFrame::DispatchInput);
    RunStep(FrameStep::kWorldSession, &KorvaneUIFrame::UpdateWorldSession);
    RunStep(FrameStep::kKeyMaps, &KorvaneUIFrame::BeginKeyMapsFrame);
    RunStep(FrameStep::kApplyKeyMaps, &KorvaneUIFrame::ApplyKeyMaps);
    RunStep(FrameStep::kUIManager, &KorvaneUIFrame::UpdateUIManager);
    RunStep(FrameStep::kGame, &KorvaneUIFrame::UpdateGame);
    RunStep(FrameStep::kModules, &KorvaneUIFrame::UpdateModules);
    RunStep(FrameStep::kOptionsWindow, &KorvaneUIFrame::UpdateOptionsWindow);
    RunStep(FrameStep::kLinkDeadPage, &KorvaneUIFrame::UpdateLinkDeadPage);
    RunStep(FrameStep::kFrameRate, &KorvaneUIFrame::ShowFrameRate);
    RunStep(FrameStep::kKeyboardEnd, &KorvaneUIFrame::EndKeyboardFrame);
    RunStep(FrameStep::kDraw, &KorvaneUIFrame::DrawUnlessDeviceLost);
    RunStep(FrameStep::kIdle, &KorvaneUIFrame::UpdateIdle);
    RunStep(FrameStep::kKeyMapsEnd, &KorvaneUIFrame::EndKeyMapsFrame);
}

void KorvaneUIFrame::RunStep(FrameStep step, void (KorvaneUIFrame::*operation)()) {
    (this->*operation)();
    mUI.mFrameObservers.AfterFrameStep(step);
}

void KorvaneUIFrame::ProcessUnloadQueue() {
    mUI.ProcessUnloadQueue();
}

void KorvaneUIFrame::CountDownScreenshot() {
    // The application takes the picture at the end of the frame that sets
    // the bit.
    if (mUI.mScreenshotCountdown > 0 && --mUI.mScreenshotCountdown == 0) {
        mUI.Context().settings.stateFlags |= ClientSettings::kStateScreenshot;
    }
}

void KorvaneUIFrame::StepClock() {
    // A replay sets the clock to its recorded frame's time (and loads the
    // frame's input); otherwise the clock reads its counter.
    InputSystem& input = InputSystem::Get();
    if (input.IsReplaying()) {
        (void)input.AdvanceReplayClock();
    } else {
        GameClock::Get()->Update();
    }
}

void KorvaneUIFrame::ClearCameraInput() {
    if (mUI.mSessions) {
        mUI.mSessions->ClearCameraInput();
    }
}

void KorvaneUIFrame::TakeFrameTime() {
    // The frame time is clamped and written back, so the engine's update,
    // the game and the drawing all step by the same amount: the engine is
    // handed it here, once the clock has stepped, and its world steps by it
    // with the game's objects.
    GameClock& clock = *GameClock::Get();
    clock.frameSeconds = std::min(clock.frameSeconds, FILE_LOCAL::kMaxFrameSeconds);
    mUI.mNow = clock.now;
    mUI.mFrameSeconds = clock.frameSeconds;
    if (mUI.mSessions) {
        mUI.mSessions->SetEngineUpdateTime(mUI.mFrameSeconds);
    }
}

void KorvaneUIFrame::TakeKeyboardCapture() {
    mUI.mKeyboardCapture = mUI.mCaptureRequest;
}

void KorvaneUIFrame::BeginKeyboardFrame() {
    Win32Keyboard::GetInstance()->BeginFrame();
}

void KorvaneUIFrame::SetKeyMapModifiers() {
    mUI.Context().keyMaps.SetModifiers(KorvaneUIInput::ReadKeyMapModifiers());
}

void KorvaneUIFrame::DrainVoiceEvents() {
    if (mUI.mSessions) {
        mUI.mSessions->DrainVoiceEvents();
    }
}

void KorvaneUIFrame::DispatchInput() {
    // The input method's reports become input-method notices and typed
    // characters in the input queues, dispatched with the rest.
    UIInputMethod::PumpIME();
    InputSystem::Get().RunFrame(mUI.mInput);
}

void KorvaneUIFrame::UpdateWorldSession() {
    InputSystem& input = InputSystem::Get();
    if (input.IsReplaying()) {
        input.DeliverReplayedNetworkData(InputRecord::kData, mUI.mInput);
    } else if (mUI.mSessions) {
        mUI.mSessions->Pump(mUI.mNow);
    }
    // A game session's object manager made or replaced by now is followed
    // for the player's changes.
    mUI.mObserver.FollowPlayerObject();
}

void KorvaneUIFrame::BeginKeyMapsFrame() {
    KeyMapManager& keys = mUI.Context().keyMaps;
    mMovementHeld = 0;
    if (!mUI.mGameKeyboard) {
        keys.ClearActionStates();
        return;
    }
    keys.BeginFrame();
    OfferFreeCameraKeys(keys);
    PanOverheadMap(keys);
}

void KorvaneUIFrame::ApplyKeyMaps() {
    // Every frame, with the keyboard the game's or not: without it the
    // actions were cleared above and the player stops.
    if (mUI.mSessions) {
        mUI.mSessions->ProcessKeyMap(mUI.Context().keyMaps);
    }
}

void KorvaneUIFrame::UpdateUIManager() {
    if (UIManager* manager = UIManager::Find()) {
        manager->Update();
    }
    // The screen canvas takes what its source has for it once a frame,
    // whether or not the UI is drawn this frame.
    if (mUI.mCanvas != nullptr) {
        (void)mUI.mCanvas->RefreshFromSource();
    }
}

void KorvaneUIFrame::UpdateGame() {
    if (mUI.mSessions) {
        mUI.mSessions->UpdateGame(mUI.mFrameSeconds);
    }
    // The game may have put the player into another seat or vehicle.
    mUI.UpdateControlMode();
}

void KorvaneUIFrame::UpdateOptionsWindow() {
    if (mUI.mVideoUI != nullptr && mUI.mVideoUI->IsVisible()) {
        mUI.mVideoUI->Update(mUI.mNow);
    }
}

void KorvaneUIFrame::UpdateLinkDeadPage() {
    if (mUI.mLinkDeadPage != nullptr) {
        // Shown while the world link is silent; a new episode counts again.
        mUI.mLinkDeadPage->SetVisible(mUI.mSessions != nullptr && mUI.mSessions->IsLinkDead());
        mUI.mLinkDeadPage->Update(mUI.mNow);
    }
}

void KorvaneUIFrame::ShowFrameRate() {
    if (mUI.mHud != nullptr && mUI.mSessions != nullptr) {
        mUI.mHud->SetPerformanceFrameRate(mUI.mSessions->GetFrameRate());
    }
}

void KorvaneUIFrame::EndKeyboardFrame() {
    Win32Keyboard::GetInstance()->EndFrame();
}

void KorvaneUIFrame::DrawUnlessDeviceLost() {
    // What the draw decides is this frame's: a frame that draws nothing drew
    // no world.
    mUI.mWorldDrawn = false;
    mUI.mLoadingPageAsked = false;
    if ((mUI.Context().settings.optionFlags & ClientSettings::kOptionDeviceLost) == 0) {
        mUI.DrawFrame(mUI.mFrameSeconds);
    }
}

void KorvaneUIFrame::EndKeyMapsFrame() {
    mUI.Context().keyMaps.EndFrame();
}

void KorvaneUIFrame::OfferFreeCameraKeys(KeyMapManager& keys) {
    if (mUI.mSessions == nullptr) {
        return;
    }
    // The free camera flies on the movement actions' keys; a key it takes
    // moves the camera, not the player.
    bool consumed = false;
    for (const FILE_LOCAL::CameraKey& offer : FILE_LOCAL::kCameraKeys) {
        if (!keys.IsActionActive(offer.action)) {
            continue;
        }
        mMovementHeld |= 1u << offer.action;
        if (mUI.mSessions->OfferCameraKey(offer.key) == 0) {
            consumed = true;
        }
    }
    bool strafeTaken = false;
    if (keys.IsActionActive(FILE_LOCAL::kActionStrafeRight)) {
        mMovementHeld |= 1u << FILE_LOCAL::kActionStrafeRight;
        strafeTaken = mUI.mSessions->OfferCameraKey(FILE_LOCAL::kStrafeRightKey) == 0;
    }
    if (strafeTaken || consumed || mUI.mSessions->IsFreeCamera()) {
        // Held keys stay held: the camera flies on while they are down.
        keys.ClearActions();
    }
}

void KorvaneUIFrame::PanOverheadMap(const KeyMapManager& keys) {
    if (mUI.mHud == nullptr) {
        return;
    }
    uint32_t set = 0;
    uint32_t clear = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t action = FILE_LOCAL::kActionPanMapUp + i;
        const bool active = keys.IsActionActive(action);
        const bool was = keys.WasActionActive(action);
        if (active && !was) {
            set |= 1u << i;
        } else if (!active && was) {
            clear |= 1u << i;
        }
    }
    if (set != 0 || clear != 0) {
        mUI.mHud->ChangeOverheadMapPan(set, clear);
    }
}

void KorvaneUIFrame::UpdateIdle() {
    const uint32_t elapsed =
        static_cast<int32_t>(mUI.mNow - mUI.mLastInputTime) > 0 ? mUI.mNow - mUI.mLastInputTime : 0;
    if (!mUI.mIdle && elapsed >= mUI.mIdleTimeout) {
        mUI.mIdle = true;
        if (mUI.mSessions) {
            mUI.mSessions->SendGenericAction29();
        }
    } else if (mUI.mIdle && elapsed < mUI.mIdleTimeout) {
        mUI.mIdle = false;
        if (mUI.mSessions) {
            mUI.mSessions->SendGenericAction30();
        }
    }
}

bool KorvaneUIFrame::PageTest(int32_t test) const {
    using FILE_LOCAL::InputTest;
    const auto kind = static_cast<InputTest>(test);
    UIManager* manager = UIManager::Find();
    if (kind == InputTest::kUIMouse && (manager == nullptr || !manager->IsMouseCursorActive())) {
        return false;
    }
    for (UIPage* page : ShownPagesForInput()) {
        std::string value;
        if (!page->GetPropertyNarrow("WantsInput", value)) {
            return kind == InputTest::kUIMouse || kind == InputTest::kUIKeyboard;
        }
        const auto is = [&value](const char* word) { return UIUtils::EqualsNoCase(value, word); };
        switch (kind) {
            case InputTest::kUIMouse:
                if (is("True") || is("Mouse") || is("Shared")) {
                    return true;
                }
                break;
            case InputTest::kUIKeyboard:
                if (is("True") || is("Keyboard") || is("Shared")) {
                    return true;
                }
                break;
            case InputTest::kGameMouse:
                if (is("True") || is("Mouse")) {
                    return false;
                }
                break;
            case InputTest::kGameKeyboard:
                if (is("True") || is("Keyboard")) {
                    return false;
                }
                break;
        }
    }
    const bool dialogOpen = mUI.mOpenDialogs > 0;
    switch (kind) {
        case InputTest::kUIMouse:
        case InputTest::kUIKeyboard:
            return dialogOpen;
        case InputTest::kGameMouse:
            return !dialogOpen;
        default:
            return !dialogOpen && UIInputMethod::State().composition.empty();
    }
}

void KorvaneUIFrame::ComputeInputModes() {
    using FILE_LOCAL::InputTest;
    mUI.mGameKeyboard = PageTest(static_cast<int32_t>(InputTest::kGameKeyboard));
    mUI.mGameMouse = PageTest(static_cast<int32_t>(InputTest::kGameMouse));
    mUI.mUIKeyboard = PageTest(static_cast<int32_t>(InputTest::kUIKeyboard));
    mUI.mUIMouse = PageTest(static_cast<int32_t>(InputTest::kUIMouse));
    mUI.mInputEnabled = true;
    ClientSettings& settings = mUI.Context().settings;
    const bool linkDead = mUI.mSessions != nullptr && mUI.mSessions->IsLinkDead();
    if ((settings.stateFlags &
         (ClientSettings::kStateFocusLost | ClientSettings::kStateFocusReturned)) != 0 ||
        linkDead) {
        mUI.mUIMouse = true;
        mUI.mUIKeyboard = mUI.mGameMouse = mUI.mGameKeyboard = mUI.mInputEnabled = false;
        settings.stateFlags &= ~ClientSettings::kStateFocusReturned;
    } else if ((settings.optionFlags & ClientSettings::kOptionDeviceLost) != 0) {
        mUI.mUIMouse = mUI.mUIKeyboard = mUI.mGameMouse = mUI.mGameKeyboard = mUI.mInputEnabled =
            false;
        settings.stateFlags &= ~ClientSettings::kStateFocusReturned;
    }
    // Our cursor stands where the desktop puts the pointer; only without it
    // is the pointer held for its movement alone.
    if (platform::input::InputDevices* devices = InputDeviceSet::Get().GetDevices()) {
        const UIPoint cursor = mUI.Context().uiManager.GetLastMouseCoord();
        devices->HoldPointer(!mUI.mUIMouse, cursor.x, cursor.y);
    }
}

const std::vector<UIPage*>& KorvaneUIFrame::ShownPagesForInput() const {
    return mUI.mShownPages;
}

void KorvaneUIFrame::UpdateModules() {
    // A copy: a module's frame may attach or detach others.
    std::vector<KNUIModule*> attached;
    for (const auto& [name, entry] : mUI.mModules) {
        if (entry.attached && entry.module != nullptr) {
            attached.push_back(entry.module);
        }
    }
    for (KNUIModule* module : attached) {
        module->Update(mUI.mNow);
    }
}

bool KorvaneUIFrame::WasMovementActionHeld(int32_t action) const {
    return action >= 0 && action < 32 && (mMovementHeld & (1u << action)) != 0;
}
