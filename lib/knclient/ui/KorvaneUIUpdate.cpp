// The per-frame driver and the input routing of the client UI module: the
// frame's steps in their order, the capture modes the shown pages ask for,
// and the key, button, wheel, controller and mouse handlers that feed the
// key maps, the UI input processor and the game.
#include <algorithm>
#include <cmath>

#include "core/GameClock.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputRecord.h"
#include "knclient/input/InputSystem.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/KeyChord.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/Keyboard.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/KorvaneUIFrameDrawer.h"
#include "knclient/ui/LinkDeadPage.h"
#include "knclient/ui/UIInputProcessor.h"
#include "platform/input/InputDevices.h"
#include "ui/UICanvas.h"
#include "ui/UIInputMethod.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIUtils.h"

namespace {
namespace FILE_LOCAL {

// Key-map modifier bits.
constexpr uint16_t kShift = 1;
constexpr uint16_t kCtrl = 2;
constexpr uint16_t kAlt = 4;

// A frame never counts as longer than this.
constexpr float kMaxFrameSeconds = 0.1f;
// Mouse acceleration while the UI has the mouse.
constexpr float kAccelerationSpeed = 250.0f;

// A hat's raw value is its angle in hundredths of a degree.
constexpr int32_t kHatFullTurn = 36000;
constexpr int32_t kHatQuarter = 9000;

// The directions (0 up, 1 right, 2 down, 3 left) whose window of 9000
// centred on 0, 9000, 18000, 27000 and 36000 (upper ends clamped to 36000)
// holds the value: 4500 is both up and right.
uint32_t HatDirections(int32_t raw) {
    if (raw < 0) {
        return 0;
    }
    uint32_t bits = 0;
    for (int32_t window = 0; window <= 4; ++window) {
        const int32_t centre = window * kHatQuarter;
        const int32_t low = centre - kHatQuarter / 2;
        const int32_t high = std::min(centre + kHatQuarter / 2, kHatFullTurn);
        if (raw >= low && raw <= high) {
            bits |= 1u << (window % 4);
        }
    }
    return bits;
}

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
void KorvaneUI::Update() {
    RunStep(FrameStep::kUnloadQueue, &KorvaneUI::ProcessUnloadQueue);
    RunStep(FrameStep::kScreenshotCountdown, &KorvaneUI::CountDownScreenshot);
    RunStep(FrameStep::kClock, &KorvaneUI::StepClock);
    RunStep(FrameStep::kCameraInput, &KorvaneUI::ClearCameraInput);
    RunStep(FrameStep::kFrameTime, &KorvaneUI::TakeFrameTime);
    RunStep(FrameStep::kKeyboardCapture, &KorvaneUI::TakeKeyboardCapture);
    RunStep(FrameStep::kInputModes, &KorvaneUI::ComputeInputModes);
    RunStep(FrameStep::kKeyboardBegin, &KorvaneUI::BeginKeyboardFrame);
    RunStep(FrameStep::kKeyModifiers, &KorvaneUI::SetKeyMapModifiers);
    RunStep(FrameStep::kVoiceEvents, &KorvaneUI::DrainVoiceEvents);
    RunStep(FrameStep::kInput, &KorvaneUI::DispatchInput);
    RunStep(FrameStep::kWorldSession, &KorvaneUI::UpdateWorldSession);
    RunStep(FrameStep::kKeyMaps, &KorvaneUI::BeginKeyMapsFrame);
    RunStep(FrameStep::kApplyKeyMaps, &KorvaneUI::ApplyKeyMaps);
    RunStep(FrameStep::kUIManager, &KorvaneUI::UpdateUIManager);
    RunStep(FrameStep::kGame, &KorvaneUI::UpdateGame);
    RunStep(FrameStep::kModules, &KorvaneUI::UpdateModules);
    RunStep(FrameStep::kOptionsWindow, &KorvaneUI::UpdateOptionsWindow);
    RunStep(FrameStep::kLinkDeadPage, &KorvaneUI::UpdateLinkDeadPage);
    RunStep(FrameStep::kFrameRate, &KorvaneUI::ShowFrameRate);
    RunStep(FrameStep::kKeyboardEnd, &KorvaneUI::EndKeyboardFrame);
    RunStep(FrameStep::kDraw, &KorvaneUI::DrawUnlessDeviceLost);
    RunStep(FrameStep::kIdle, &KorvaneUI::UpdateIdle);
    RunStep(FrameStep::kKeyMapsEnd, &KorvaneUI::EndKeyMapsFrame);
}

void KorvaneUI::RunStep(FrameStep step, void (KorvaneUI::*operation)()) {
    (this->*operation)();
    mFrameObservers.AfterFrameStep(step);
}

void KorvaneUI::CountDownScreenshot() {
    // The application takes the picture at the end of the frame that sets
    // the bit.
    if (mScreenshotCountdown > 0 && --mScreenshotCountdown == 0) {
        ClientSettings::Get().stateFlags |= ClientSettings::kStateScreenshot;
    }
}

void KorvaneUI::StepClock() {
    // A replay sets the clock to its recorded frame's time (and loads the
    // frame's input); otherwise the clock reads its counter.
    InputSystem& input = InputSystem::Get();
    if (input.IsReplaying()) {
        (void)input.AdvanceReplayClock();
    } else {
        GameClock::Get()->Update();
    }
}

void KorvaneUI::ClearCameraInput() {
    if (mSessions) {
        mSessions->ClearCameraInput();
    }
}

void KorvaneUI::TakeFrameTime() {
    // The frame time is clamped and written back, so the engine's update,
    // the game and the drawing all step by the same amount: the engine is
    // handed it here, once the clock has stepped, and its world steps by it
    // with the game's objects.
    GameClock& clock = *GameClock::Get();
    clock.frameSeconds = std::min(clock.frameSeconds, FILE_LOCAL::kMaxFrameSeconds);
    mNow = clock.now;
    mFrameSeconds = clock.frameSeconds;
    if (mSessions) {
        mSessions->SetEngineUpdateTime(mFrameSeconds);
    }
}

void KorvaneUI::TakeKeyboardCapture() {
    mKeyboardCapture = mCaptureRequest;
}

void KorvaneUI::BeginKeyboardFrame() {
    Win32Keyboard::GetInstance()->BeginFrame();
}

void KorvaneUI::SetKeyMapModifiers() {
    KeyMapManager::GetInstance().SetModifiers(ReadKeyMapModifiers());
}

void KorvaneUI::DrainVoiceEvents() {
    if (mSessions) {
        mSessions->DrainVoiceEvents();
    }
}

void KorvaneUI::DispatchInput() {
    // The input method's reports become input-method notices and typed
    // characters in the input queues, dispatched with the rest.
    UIInputMethod::PumpIME();
    InputSystem::Get().RunFrame(*this);
}

void KorvaneUI::UpdateWorldSession() {
    InputSystem& input = InputSystem::Get();
    if (input.IsReplaying()) {
        input.DeliverReplayedNetworkData(InputRecord::kData, *this);
    } else if (mSessions) {
        mSessions->Pump(mNow);
    }
    // A game session's object manager made or replaced by now is followed
    // for the player's changes.
    FollowPlayerObject();
}

void KorvaneUI::BeginKeyMapsFrame() {
    KeyMapManager& keys = KeyMapManager::GetInstance();
    mMovementHeld = 0;
    if (!mGameKeyboard) {
        keys.ClearActionStates();
        return;
    }
    keys.BeginFrame();
    OfferFreeCameraKeys(keys);
    PanOverheadMap(keys);
}

void KorvaneUI::ApplyKeyMaps() {
    // Every frame, with the keyboard the game's or not: without it the
    // actions were cleared above and the player stops.
    if (mSessions) {
        mSessions->ProcessKeyMap(KeyMapManager::GetInstance());
    }
}

void KorvaneUI::UpdateUIManager() {
    if (UIManager* manager = UIManager::Find()) {
        manager->Update();
    }
}

void KorvaneUI::UpdateGame() {
    if (mSessions) {
        mSessions->UpdateGame(mFrameSeconds);
    }
    // The game may have put the player into another seat or vehicle.
    UpdateControlMode();
}

void KorvaneUI::UpdateOptionsWindow() {
    if (mVideoUI != nullptr && mVideoUI->IsVisible()) {
        mVideoUI->Update(mNow);
    }
}

void KorvaneUI::UpdateLinkDeadPage() {
    if (mLinkDeadPage != nullptr) {
        // Shown while the world link is silent; a new episode counts again.
        mLinkDeadPage->SetVisible(mSessions != nullptr && mSessions->IsLinkDead());
        mLinkDeadPage->Update(mNow);
    }
}

void KorvaneUI::ShowFrameRate() {
    if (mHud != nullptr && mSessions != nullptr) {
        mHud->SetPerformanceFrameRate(mSessions->GetFrameRate());
    }
}

void KorvaneUI::EndKeyboardFrame() {
    Win32Keyboard::GetInstance()->EndFrame();
}

void KorvaneUI::DrawUnlessDeviceLost() {
    // What the draw decides is this frame's: a frame that draws nothing drew
    // no world.
    mWorldDrawn = false;
    mLoadingPageAsked = false;
    if ((ClientSettings::Get().optionFlags & ClientSettings::kOptionDeviceLost) == 0) {
        DrawFrame(mFrameSeconds);
    }
}

void KorvaneUI::EndKeyMapsFrame() {
    KeyMapManager::GetInstance().EndFrame();
}

void KorvaneUI::OfferFreeCameraKeys(KeyMapManager& keys) {
    if (mSessions == nullptr) {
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
        if (mSessions->OfferCameraKey(offer.key) == 0) {
            consumed = true;
        }
    }
    bool strafeTaken = false;
    if (keys.IsActionActive(FILE_LOCAL::kActionStrafeRight)) {
        mMovementHeld |= 1u << FILE_LOCAL::kActionStrafeRight;
        strafeTaken = mSessions->OfferCameraKey(FILE_LOCAL::kStrafeRightKey) == 0;
    }
    if (strafeTaken || consumed || mSessions->IsFreeCamera()) {
        // Held keys stay held: the camera flies on while they are down.
        keys.ClearActions();
    }
}

void KorvaneUI::PanOverheadMap(const KeyMapManager& keys) {
    if (mHud == nullptr) {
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
        mHud->ChangeOverheadMapPan(set, clear);
    }
}

bool KorvaneUI::ToggleOverheadMap(bool force) {
    (void)force;
    if (mHud == nullptr) {
        return mOverheadMapMode;
    }
    const bool open = mHud->IsOverheadMapOpen();
    if (!mUserInterfaceVisible) {
        if (open) {
            mHud->HideOverheadMap();
            if (mSessions != nullptr) {
                mSessions->OnOverheadMapToggled(false);
            }
        }
        mOverheadMapMode = false;
        return false;
    }
    if (open) {
        mHud->HideOverheadMap();
    } else {
        mHud->ShowOverheadMap();
    }
    mOverheadMapMode = mHud->IsOverheadMapOpen();
    // The radar stands in for the map while the map is shut.
    mHud->ShowRadar(!mOverheadMapMode, false);
    // The player's keys follow: the map's set while it is open.
    if (mSessions != nullptr) {
        mSessions->OnOverheadMapToggled(mOverheadMapMode);
    }
    return mOverheadMapMode;
}

KorvaneUIKeyEditor* KorvaneUI::WaitingKeyEditor() const {
    if (mVideoUI == nullptr || !mVideoUI->IsVisible()) {
        return nullptr;
    }
    KorvaneUIKeyEditor* editor = mVideoUI->GetKeyEditor();
    return editor != nullptr && editor->IsWaitingForInput() ? editor : nullptr;
}

void KorvaneUI::DecideWorldAndCursor(bool& world, bool& cursor) {
    world = true;
    if (mSessions != nullptr && mSessions->IsLinkDead()) {
        // The world keeps drawing under the link-dead page, which takes the
        // mouse.
        if (mLinkDeadPage != nullptr) {
            mLinkDeadPage->SetVisible(true);
        }
        cursor = true;
        ShowBackdrop(false);
        return;
    }
    if (mLinkDeadPage != nullptr) {
        mLinkDeadPage->SetVisible(false);
    }
    cursor = mOpenDialogs > 0;
    for (UIPage* page : mShownPages) {
        page->SetVisible(true);
        // Only pages that say so let the world be drawn behind them, and
        // only pages that say otherwise hide the cursor.
        bool runEngine = false;
        if (!page->GetPropertyBoolean("RunEngine", runEngine) || !runEngine) {
            world = false;
        }
        bool showCursor = true;
        if (!page->GetPropertyBoolean("ShowCursor", showCursor) || showCursor) {
            cursor = true;
        }
    }
    ShowBackdrop(!world);
}

void KorvaneUI::ShowBackdrop(bool shown) {
    UIPage* root = GetPage();
    UIPage* backdrop = FindPage("Backdrop");
    if (root == nullptr || backdrop == nullptr || backdrop->GetParent() != root) {
        return;
    }
    if (shown) {
        (void)root->MoveChild(backdrop, UIBaseObject::kMoveToBack);
    }
    backdrop->SetVisible(shown);
}

void KorvaneUI::DrawFrame(float dt) {
    ClientSettings& settings = ClientSettings::Get();
    if (mFrameDrawer == nullptr) {
        // Without the engine's side of the frame (tools and tests of the
        // module alone): the sessions draw the world and the UI goes over it.
        if (mSessions) {
            mSessions->UpdateWeather(dt);
            mLoadingPageAsked = mSessions->DrawWorld(dt);
        }
        mWorldDrawn = true;
        mUIDrawn = true;
        RenderUI(true, false);
        return;
    }
    mFrameDrawer->SetFrameTime(dt);
    const bool wasGuided = mGuidedMissileView;
    mGuidedMissileView = false;
    bool world = true;
    bool cursor = false;
    DecideWorldAndCursor(world, cursor);
    mCursorShown = cursor;
    UIManager* manager = UIManager::Find();
    if (manager != nullptr) {
        manager->SetCursorVisible(cursor);
        if (mScreenWidth > 0 && mScreenHeight > 0) {
            manager->SetScreenSize(mScreenWidth, mScreenHeight);
        }
    }
    if (!world || mOverheadMapMode) {
        mFrameDrawer->StopRenderTime();
    }
    const bool countdown =
        mScreenshotCountdown > 0 || (settings.stateFlags & ClientSettings::kStateScreenshot) != 0;
    bool loadingPage = false;
    if (world) {
        KorvaneUIFrameDrawer::WorldPass pass;
        pass.overheadMap = mOverheadMapMode;
        pass.screenshotCountdown = countdown;
        // The camera step: the HUD takes the zoomed field of view before
        // the crosshairs are laid out at their aim points.
        mFrameDrawer->PrepareView(pass);
        if (mHud != nullptr && pass.fieldOfView > 0.0f) {
            mHud->SetFieldOfView(pass.fieldOfView);
        }
        // The weather moves with the player as the game left him this frame.
        if (mSessions) {
            mSessions->UpdateWeather(dt);
        }
        mFrameDrawer->DrawWorld(dt, pass);
        loadingPage = pass.loadingPage;
        mGuidedMissileView = pass.guidedMissile;
    } else {
        // Behind pages that hide the world the weather still moves.
        if (mSessions) {
            mSessions->UpdateWeather(dt);
        }
        mFrameDrawer->UpdateWithoutWorld(dt);
    }
    mLoadingPageAsked = loadingPage;
    mWorldDrawn = world;
    if (mGuidedMissileView != wasGuided) {
        UpdateControlMode();
    }
    // The UI only when allowed: never over a guided missile's view, during a
    // screenshot's countdown unless the shot is to be taken without it, and
    // otherwise while its render layer is on.
    bool drawUI = !mGuidedMissileView;
    if (drawUI && countdown) {
        drawUI = !mFrameDrawer->IsScreenshotWithoutUI();
    } else if (drawUI) {
        drawUI = (settings.displayFlags & ClientSettings::kDisplayUILayer) != 0;
    }
    mUIDrawn = drawUI;
    if (drawUI) {
        RenderUI(mWorldDrawn, loadingPage);
    }
}

void KorvaneUI::RenderUI(bool worldDrawn, bool loadingPage) {
    // The world's queues are flushed (timer 48) before the UI's own timer
    // starts, and the render core is set for 2D drawing.
    if (mFrameDrawer != nullptr) {
        mFrameDrawer->BeginUI(worldDrawn);
        mFrameDrawer->StartUITimer();
    }
    UIPage* root = GetRootPage();
    if (root != nullptr && !root->IsVisible() && mFrameDrawer != nullptr &&
        mFrameDrawer->MustPlayerAct()) {
        root->SetVisible(true);
    }
    if (loadingPage) {
        PushPageState();
        ShowPage("loading");
    }
    UIManager* manager = UIManager::Find();
    if (mCanvas != nullptr && manager != nullptr && manager->GetRootPage() != nullptr) {
        (void)mCanvas->BeginFrame();
        const UIPoint size = mCanvas->GetSizeRef();
        mCanvas->SetClipRect(UIRect(0, 0, size.x, size.y));
        manager->Render(*mCanvas);
        // What the UI queued lands over the world before the scene ends.
        mCanvas->Flush();
    }
    if (loadingPage) {
        PopPageState();
    }
    if (mFrameDrawer != nullptr) {
        mFrameDrawer->StopUITimer();
        mFrameDrawer->EndUI();
    }
}

bool KorvaneUI::WasMovementActionHeld(int32_t action) const {
    return action >= 0 && action < 32 && (mMovementHeld & (1u << action)) != 0;
}

void KorvaneUI::UpdateIdle() {
    const uint32_t elapsed =
        static_cast<int32_t>(mNow - mLastInputTime) > 0 ? mNow - mLastInputTime : 0;
    if (!mIdle && elapsed >= mIdleTimeout) {
        mIdle = true;
        if (mSessions) {
            mSessions->SendGenericAction29();
        }
    } else if (mIdle && elapsed < mIdleTimeout) {
        mIdle = false;
        if (mSessions) {
            mSessions->SendGenericAction30();
        }
    }
}

void KorvaneUI::NoteInput() {
    mLastInputTime = mNow;
}

bool KorvaneUI::PageTest(int32_t test) const {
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
    const bool dialogOpen = mOpenDialogs > 0;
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

void KorvaneUI::ComputeInputModes() {
    using FILE_LOCAL::InputTest;
    mGameKeyboard = PageTest(static_cast<int32_t>(InputTest::kGameKeyboard));
    mGameMouse = PageTest(static_cast<int32_t>(InputTest::kGameMouse));
    mUIKeyboard = PageTest(static_cast<int32_t>(InputTest::kUIKeyboard));
    mUIMouse = PageTest(static_cast<int32_t>(InputTest::kUIMouse));
    mInputEnabled = true;
    ClientSettings& settings = ClientSettings::Get();
    const bool linkDead = mSessions != nullptr && mSessions->IsLinkDead();
    if ((settings.stateFlags &
         (ClientSettings::kStateFocusLost | ClientSettings::kStateFocusReturned)) != 0 ||
        linkDead) {
        mUIMouse = true;
        mUIKeyboard = mGameMouse = mGameKeyboard = mInputEnabled = false;
        settings.stateFlags &= ~ClientSettings::kStateFocusReturned;
    } else if ((settings.optionFlags & ClientSettings::kOptionDeviceLost) != 0) {
        mUIMouse = mUIKeyboard = mGameMouse = mGameKeyboard = mInputEnabled = false;
        settings.stateFlags &= ~ClientSettings::kStateFocusReturned;
    }
    // Our cursor stands where the desktop puts the pointer; only without it
    // is the pointer held for its movement alone.
    if (platform::input::InputDevices* devices = InputDeviceSet::Get().GetDevices()) {
        const UIPoint cursor = UIManager::GetInstance()->GetLastMouseCoord();
        devices->HoldPointer(!mUIMouse, cursor.x, cursor.y);
    }
}

const std::vector<UIPage*>& KorvaneUI::ShownPagesForInput() const {
    return mShownPages;
}

void KorvaneUI::UpdateModules() {
    // A copy: a module's frame may attach or detach others.
    std::vector<KNUIModule*> attached;
    for (const auto& [name, entry] : mModules) {
        if (entry.attached && entry.module != nullptr) {
            attached.push_back(entry.module);
        }
    }
    for (KNUIModule* module : attached) {
        module->Update(mNow);
    }
}

uint16_t KorvaneUI::ReadKeyMapModifiers() {
    const Win32Keyboard* keyboard = Win32Keyboard::GetInstance();
    auto down = [keyboard](uint16_t code) {
        return (keyboard->GetKeyState(static_cast<uint8_t>(code)) & Win32Keyboard::kDown) != 0;
    };
    uint16_t bits = 0;
    if (down(keycode::kLeftShift) || down(keycode::kRightShift)) {
        bits |= FILE_LOCAL::kShift;
    }
    if (down(keycode::kLeftCtrl) || down(keycode::kRightCtrl)) {
        bits |= FILE_LOCAL::kCtrl;
    }
    if (down(keycode::kLeftAlt) || down(keycode::kRightAlt)) {
        bits |= FILE_LOCAL::kAlt;
    }
    return bits;
}

bool KorvaneUI::SetKeyboardCapture(bool on) {
    UIPage* dialogs = FindDialogsPage();
    if (dialogs != nullptr && dialogs->IsVisible()) {
        mCaptureRequest = true;
        return true;
    }
    mCaptureRequest = on;
    return false;
}

void KorvaneUI::UpdateControlMode() {
    const KorvaneUISessions::ControlState state =
        mSessions != nullptr ? mSessions->GetControlState() : KorvaneUISessions::ControlState{};
    const int32_t mode = ControlModeOf(state);
    if (mode != mControlMode) {
        mControlMode = mode;
        if (mSessions) {
            mSessions->ApplyJoystickMode(mode);
        }
    }
}

int32_t KorvaneUI::ControlModeOf(const KorvaneUISessions::ControlState& state) {
    using S = KorvaneUISessions::ControlState;
    if (!state.hasPlayer) {
        return kControlSoldier;
    }
    if (state.guidedMissile) {
        return kControlGuidedMissile;
    }
    if (!state.inVehicle) {
        return kControlSoldier;
    }
    if (!state.driving) {
        return state.seatHasWeapon ? kControlGunner : kControlSoldier;
    }
    switch (state.vehicleType) {
        case S::kFlightVehicleType:
            return kControlFlight;
        case S::kHoverVehicleType:
            return kControlHover;
        case S::kBattleFrameType:
            return kControlBattleFrame;
        default:
            return state.vehicleKind == S::kLightningKind ? kControlLightning : kControlGround;
    }
}

// ---- InputInterface ----

void KorvaneUI::PressCode(uint32_t code) {
    KeyMapManager& keys = KeyMapManager::GetInstance();
    if (keys.IsKeyDown(code)) {
        return;
    }
    keys.PressKey(code);
    int32_t action = -1;
    int32_t set = -1;
    if (keys.FindEventAction(code, action, set, -1)) {
        ExecuteKeyCommand(action);
    }
}

void KorvaneUI::ReleaseCode(uint32_t code) {
    KeyMapManager::GetInstance().ReleaseKey(code);
}

bool KorvaneUI::OnMouse(const MouseEvent& event) {
    NoteInput();
    if (KorvaneUIKeyEditor* editor = WaitingKeyEditor()) {
        editor->OnMouseInput(event);
    }
    for (uint32_t i = 0; i < kMouseButtonCount; ++i) {
        const uint32_t code = kFirstMouseCode + i;
        if ((event.buttons & (1u << i)) != 0) {
            if (!mUIMouse) {
                PressCode(code);
            }
        } else {
            // A click between two polls goes down and up in this frame, as
            // a key tapped within a frame does: its action holds for the
            // frame.
            if ((event.tapped & (1u << i)) != 0 && !mUIMouse) {
                PressCode(code);
            }
            ReleaseCode(code);
        }
    }
    // A wheel step stays down until the zero report after it.
    if (event.wheel != 0) {
        if (!mUIMouse) {
            PressCode(event.wheel > 0 ? kWheelUpCode : kWheelDownCode);
        }
    } else {
        ReleaseCode(kWheelUpCode);
        ReleaseCode(kWheelDownCode);
    }
    if (event.x == 0 && event.y == 0 && !mUIMouse) {
        return true;
    }
    int32_t dx = event.x;
    int32_t dy = event.y;
    const uint32_t mouseFlags = mSessions != nullptr ? mSessions->GetMouseFlags() : 0;
    if (mUIMouse) {
        const float seconds = std::max(mFrameSeconds, 0.000001f);
        const float speed = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx +
                                                         static_cast<double>(dy) * dy)) /
                            seconds;
        if (speed >= FILE_LOCAL::kAccelerationSpeed) {
            const float scale =
                (FILE_LOCAL::kAccelerationSpeed + 3.0f * (speed - FILE_LOCAL::kAccelerationSpeed)) /
                speed;
            dx = static_cast<int32_t>(std::trunc(static_cast<float>(dx) * scale));
            dy = static_cast<int32_t>(std::trunc(static_cast<float>(dy) * scale));
        }
    } else {
        const float sensitivity = mSessions != nullptr ? mSessions->GetMouseSensitivity() : 1.0f;
        dx = static_cast<int32_t>(std::trunc(static_cast<float>(dx) * sensitivity));
        dy = static_cast<int32_t>(std::trunc(static_cast<float>(dy) * sensitivity));
    }
    if ((mouseFlags & KorvaneUISessions::kMouseSmoothFlag) != 0) {
        dx = static_cast<int32_t>(std::trunc((mSmoothX + dx) * 0.5f));
        dy = static_cast<int32_t>(std::trunc((mSmoothY + dy) * 0.5f));
        mSmoothX = dx;
        mSmoothY = dy;
    } else {
        mSmoothX = 0;
        mSmoothY = 0;
    }
    if (mUIMouse && mInputProcessor) {
        // Our own cursor moves by the relative report; the desktop's is read
        // where it stands.
        if ((ClientSettings::Get().stateFlags & ClientSettings::kStateExclusiveMouse) != 0) {
            MouseEvent moved = event;
            moved.x = dx;
            moved.y = dy;
            mInputProcessor->OnMouseInput(moved);
        } else {
            mInputProcessor->PollCursor();
        }
        mInputProcessor->FlushMessages();
    }
    if ((mouseFlags & KorvaneUISessions::kMouseInvertFlag) != 0) {
        dy = -dy;
    }
    if (mGameMouse && mSessions) {
        mSessions->ApplyMouseLook(-dx, dy, event.buttons);
    }
    return true;
}

bool KorvaneUI::OnJoystickValue(const JoystickValueRecord& record) {
    DirectInputJoystick* joystick = DirectInputJoystick::GetInstance();
    // The device hears of the event first (a replayed one sets its state).
    if (joystick != nullptr) {
        joystick->OnEvent(record);
    }
    // A waiting key-binding editor takes the controller alone.
    if (KorvaneUIKeyEditor* editor = WaitingKeyEditor()) {
        editor->OnJoystickInput(record);
        return true;
    }
    if (record.kind == kJoystickButtons) {
        NoteInput();
        if (joystick == nullptr) {
            return true;
        }
        const uint32_t buttons = static_cast<uint32_t>(record.values[0]);
        const int32_t count = std::min(joystick->GetButtonCount(record.device), 32);
        for (int32_t b = 0; b < count; ++b) {
            const int32_t key = joystick->GetGlobalButtonIndex(record.device, b, false);
            if (key < 0) {
                continue;
            }
            const uint32_t code = kFirstJoystickButtonCode + static_cast<uint32_t>(key);
            if ((buttons & (1u << b)) != 0) {
                PressCode(code);
            } else {
                ReleaseCode(code);
            }
        }
    } else if (record.kind == kJoystickAxes) {
        if (mSessions != nullptr && mSessions->HasPlayer()) {
            NoteInput();
            mSessions->ApplyJoystick(record);
        }
    } else if (record.kind == kJoystickHats) {
        NoteInput();
        for (int32_t hat = 0; hat < static_cast<int32_t>(kHatCount); ++hat) {
            // Without a device the hats keep their own numbers.
            const int32_t key =
                joystick != nullptr ? joystick->GetGlobalHatIndex(record.device, hat) : hat;
            if (key < 0) {
                continue;
            }
            const uint32_t first = kFirstHatCode + 4 * static_cast<uint32_t>(key);
            for (uint32_t d = 0; d < 4; ++d) {
                ReleaseCode(first + d);
            }
            const int32_t value = record.values[hat];
            if (value == -1) {
                continue;
            }
            const uint32_t directions = FILE_LOCAL::HatDirections(value);
            for (uint32_t d = 0; d < 4; ++d) {
                if ((directions & (1u << d)) != 0) {
                    PressCode(first + d);
                }
            }
        }
    }
    return true;
}

bool KorvaneUI::OnValue(uint32_t) {
    return true;
}

bool KorvaneUI::OnKeyUp(uint32_t keyCode, uint32_t character) {
    NoteInput();
    // A release always reaches the key maps, so no key stays held across a
    // capture.
    if (keyCode != 0) {
        KeyMapManager::GetInstance().ReleaseKey(keyCode);
    }
    if (mUIKeyboard && mInputProcessor) {
        mInputProcessor->OnKeyUp(keyCode, character);
        mInputProcessor->FlushMessages();
    }
    if (KorvaneUIKeyEditor* editor = WaitingKeyEditor()) {
        editor->OnKeyReleased(keyCode, ReadKeyMapModifiers());
    }
    return true;
}

bool KorvaneUI::OnKeyDown(uint32_t keyCode, uint32_t, uint32_t) {
    NoteInput();
    if (!mKeyboardCapture && keyCode != 0) {
        KeyMapManager::GetInstance().PressKey(keyCode);
    }
    if (KorvaneUIKeyEditor* editor = WaitingKeyEditor()) {
        editor->OnKeyPressed(keyCode, ReadKeyMapModifiers());
    }
    return true;
}

bool KorvaneUI::OnKeyPress(uint32_t keyCode, uint32_t character, uint32_t repeat) {
    if (keyCode == 0 && character == 0) {
        return true;
    }
    const bool composing = !UIInputMethod::State().composition.empty();
    bool captured = (keyCode <= 0xFF && keyCode != 0 && mKeyboardCapture) || composing;
    if (mUIKeyboard && mInputProcessor) {
        mInputProcessor->OnKeyDown(keyCode, character, repeat);
        mInputProcessor->FlushMessages();
    }
    if (mGameKeyboard && character != 0 && mSessions != nullptr &&
        mSessions->OfferCameraCharacter(character)) {
        captured = true;
    }
    if (repeat != 0 || captured || mKeyboardCapture || keyCode == 0) {
        return true;
    }
    const KeyMapManager& keys = KeyMapManager::GetInstance();
    int32_t action = -1;
    int32_t set = -1;
    if (!keys.FindAction(keyCode, action, set, -1)) {
        return true;
    }
    int32_t eventSet = -1;
    if (keys.FindEventAction(keyCode, action, eventSet, set)) {
        ExecuteKeyCommand(action);
    }
    return true;
}

bool KorvaneUI::OnJoystickPoll(Joystick*) {
    return true;
}

bool KorvaneUI::OnData(const uint8_t* data, size_t length) {
    if (mSessions) {
        mSessions->ReceiveReplayedPacket(data, length);
    }
    return true;
}

bool KorvaneUI::PostInputNotice(int32_t type) {
    if (mInputProcessor) {
        mInputProcessor->PostNotification(0, type);
        mInputProcessor->FlushMessages();
    }
    return true;
}

bool KorvaneUI::OnInputMethodNotice1() {
    return PostInputNotice(UIMessage::ImeCompositionChanged);
}

bool KorvaneUI::OnInputMethodNotice2() {
    return PostInputNotice(UIMessage::ImeCompositionEnded);
}

bool KorvaneUI::OnInputMethodNotice3() {
    return PostInputNotice(UIMessage::ImeCandidatesChanged);
}

bool KorvaneUI::OnInputMethodNotice4() {
    return PostInputNotice(UIMessage::ImeCandidatesClosed);
}

void KorvaneUI::ReleaseHeldCodes() {
    KeyMapManager& keys = KeyMapManager::GetInstance();
    for (uint32_t code = 0; code <= keycode::kHighest; ++code) {
        if (keys.IsKeyDown(code)) {
            keys.ReleaseKey(code);
        }
    }
}
