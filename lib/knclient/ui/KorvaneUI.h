#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "knclient/input/InputInterface.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/FrameObserver.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KNUIModule.h"
#include "knclient/ui/KorvaneUIHud.h"
#include "knclient/ui/KorvaneUIScreens.h"
#include "knclient/ui/frame/KorvaneUIFrame.h"
#include "knclient/ui/frame/KorvaneUIInput.h"
#include "knclient/ui/frame/KorvaneUIPlayerObserver.h"
#include "ui/UIRef.h"

class CFontManager;
class LinkDeadPage;
class UICanvas;
class UIInputProcessor;
class CommandParserInterface;
class KNIMEInterface;
class KNUIStringFactory;
class SkelScriptEngine;
class UIBaseObject;
class UIPage;
class GlyphTextureHost;
class SkelSoundCanvas;
class SkelEngineCanvas;
class UIGameObjectViewEngineAdapter;
class SkelTextureCanvasFactory;
namespace engine3d {
class MyThunk;
}
class KeyMapManager;
class GameObject;
class GameObjectManager;
class GameObjectMessage;
class UIButton;
class UIText;
class UIWidget;
class UIBaseObject;
namespace platform::device {
struct WindowEvent;
}

class ClientSessions;

// What the UI module owns and drives once per frame but higher libraries
// build: the login and world-server sessions and the game session.
class KorvaneUISessions {
public:
    virtual ~KorvaneUISessions() = default;
    // The program's sessions this is, for a caller that needs them; null for
    // any other.
    virtual ClientSessions* AsClientSessions() { return nullptr; }
    // The server sessions' pump (their messages reach the game session here).
    virtual void Pump(uint32_t milliseconds) = 0;
    // The game's reading of the frame's key maps (movement, push-to-talk),
    // every frame: while the keyboard is not the game's, its actions are
    // all clear.
    virtual void ProcessKeyMap(KeyMapManager& keys) { (void)keys; }
    // The overhead map was opened or shut by the map toggle.
    virtual void OnOverheadMapToggled(bool open) { (void)open; }
    // The player's client object's position; false while there is none.
    virtual bool GetPlayerPosition(float position[3]) const {
        (void)position;
        return false;
    }
    // The weather's frame, seen from the player (in and out of game).
    virtual void UpdateWeather(float dt) { (void)dt; }
    // The game session's frame.
    virtual void UpdateGame(float dt) = 0;
    // The world pass after the game's frame: the view, the listener, the
    // world draw and what the game draws into it.  True while the loading
    // page is needed (no map drawn).
    virtual bool DrawWorld(float dt) {
        (void)dt;
        return true;
    }
    // A game action raised by a key, button or controller press.
    virtual void RaiseAction(int32_t action) = 0;
    virtual bool IsWorldConnected() const = 0;

    // The world session's link went silent (its stalled flag).
    virtual bool IsLinkDead() const { return false; }
    // The idle reports of the world session: generic actions 29 (idle) and
    // 30 (back).
    virtual void SendGenericAction29() {}
    virtual void SendGenericAction30() {}
    // A recorded network packet of a replay, for the world session.
    virtual void ReceiveReplayedPacket(const uint8_t* data, size_t length) {
        (void)data, (void)length;
    }
    // The camera's per-frame input accumulators start from zero.
    virtual void ClearCameraInput() {}
    // The engine's update of this frame steps by the frame's clamped time.
    virtual void SetEngineUpdateTime(float seconds) { (void)seconds; }
    // The frame's observers, which the game session's frame tells of its
    // steps too; they outlive the sessions.
    virtual void AttachFrameObservers(const FrameObservers& observers) { (void)observers; }
    // The voice control's queued events.
    virtual void DrainVoiceEvents() {}
    // The game's mouse: the camera or the player turns (x already mirrored).
    virtual void ApplyMouseLook(int32_t x, int32_t y, uint32_t buttons) {
        (void)x, (void)y, (void)buttons;
    }
    // A typed character the free camera may take (true: taken).
    virtual bool OfferCameraCharacter(uint32_t character) {
        (void)character;
        return false;
    }
    // A free-camera key (328 forward, 336 back, 333, 329, 337, 331, 'a',
    // 'd'): 0 when the camera took it, else the key.  Without a camera
    // nothing takes it.
    virtual int32_t OfferCameraKey(int32_t key) { return key; }
    // The camera flies free (its mode 0): the key maps do not move the
    // player.
    virtual bool IsFreeCamera() const { return false; }
    // The engine's measured frame rate (frames a second).
    virtual float GetFrameRate() const { return 0.0f; }
    // The player's object takes a controller's axes.
    virtual bool HasPlayer() const { return false; }
    virtual void ApplyJoystick(const JoystickValueRecord& record) { (void)record; }
    // The input options' mouse sensitivity and flag word.
    static constexpr uint32_t kMouseInvertFlag = 0x1000000;
    static constexpr uint32_t kMouseSmoothFlag = 0x2000000;
    virtual float GetMouseSensitivity() const { return 1.0f; }
    virtual uint32_t GetMouseFlags() const { return 0; }
    // What the control mode is chosen from.
    struct ControlState {
        static constexpr int32_t kFlightVehicleType = 29;
        static constexpr int32_t kBattleFrameType = 32;
        static constexpr int32_t kHoverVehicleType = 40;
        static constexpr int32_t kLightningKind = 7;
        bool hasPlayer = false;
        bool guidedMissile = false;
        bool inVehicle = false;
        bool driving = false;
        bool seatHasWeapon = false;
        int32_t vehicleType = 0;
        int32_t vehicleKind = 0;
    };
    virtual ControlState GetControlState() const { return {}; }
    // The joystick settings of a control mode.
    virtual void ApplyJoystickMode(int32_t mode) { (void)mode; }
    // What the page flow asks of the game session, the camera and the shell
    // above this library; the defaults are the answers without them.
    // Flag 0x4 of the game's state byte: a game without a world server.
    virtual bool IsOfflineGame() const { return false; }
    // The camera manager exists (the view makes it with the sessions).
    virtual bool HasCameraManager() const { return true; }
    // Bit 0x1000000 of the player avatar's state word.
    virtual bool IsPlayerOnMap() const { return false; }
    virtual bool IsMissionActive() const { return false; }
    virtual void RefreshChatWindows() {}
    // A chat line of that type to the world server (only while connected).
    virtual void SendChat(uint32_t chatType, const std::u16string& text) {
        (void)chatType, (void)text;
    }
    // A new world session: the statistics handler and the zone data start
    // over.
    virtual void ResetWorldRecords() {}
    // Every game object receives notification code 7 (screen changed).
    virtual void NotifyScreenChanged() {}
    // The window shell switches to that size and windowed setting.
    virtual void SetDisplayMode(int32_t width, int32_t height, bool windowed,
                                int32_t presentation) {
        (void)width, (void)height, (void)windowed, (void)presentation;
    }
    // The game properties' mission text goes to the mission runner.
    virtual void StartMissionText() {}

    // The key commands' game side (KorvaneUI::ExecuteKeyCommand).
    enum class EscapeStep {
        kNotHandled,
        // The zoom or the held weapon's zoom was reset.
        kHandled,
        // The avatar's charging or imprinting was called off: generic action
        // 19 sent, both states cleared, the progress bar (type 10) hidden.
        kActionCancelled,
    };
    // Escape before the windows see it; kNotHandled without an avatar.
    virtual EscapeStep PreprocessEscape() { return EscapeStep::kNotHandled; }
    // The player avatar charges a module or imprints (state bits 23, 27,
    // which are also its mask 0x8800000): the window toggles wait.
    virtual bool IsPlayerBusy() const { return false; }
    virtual bool HasPlayerAvatar() const { return false; }
    // Quick slot 0..7 of the shown bank; bank 0..9 of the avatar.
    virtual void UseQuickslot(int32_t slot) { (void)slot; }
    virtual void SetShortcutBank(uint32_t bank) { (void)bank; }
    // The camera: third person now, and its switch between first person and
    // its last external mode (the game is told the result).
    virtual bool IsThirdPersonCamera() const { return false; }
    virtual void ToggleCameraView() {}
    // Third person was asked for: an active implant of kind 3 is switched
    // off at the world server.
    virtual void SwitchOffViewImplant() {}

    // What the module's observer of the player follows and sets: the game
    // session's object manager and player object; the camera's mode, its two
    // external-view distances (and their restoration to the defaults); the
    // vehicle record's permission to toggle an external view.
    virtual GameObjectManager* GetObjectManager() const { return nullptr; }
    virtual GameObject* GetPlayerObject() const { return nullptr; }
    virtual void SetCameraMode(int32_t mode) { (void)mode; }
    virtual void SetCameraDistances(float distance) { (void)distance; }
    virtual void RestoreCameraDistances() {}
    virtual bool AllowsExternalView(GameObject& vehicle) const {
        (void)vehicle;
        return true;
    }
};

// The program's sessions behind the UI's, or null (also for null).
inline ClientSessions* ClientSessionsOf(KorvaneUISessions* sessions) {
    return sessions != nullptr ? sessions->AsClientSessions() : nullptr;
}

// The slots through which the libraries above this one make the module's
// screens and windows at construction; an empty slot, or one that gives
// null, leaves the object absent.  Filled before the module is made.
class KorvaneUI;
class KorvaneUIFrameDrawer;

struct KorvaneUICreators {
    template <class T>
    using Slot = std::function<std::unique_ptr<T>(KorvaneUI&)>;
    Slot<KNUIModule> splashScreen;
    Slot<KorvaneUILoading> loadingScreen;
    Slot<KNUIModule> creditsScreen;
    Slot<KNUIModule> news;
    Slot<KorvaneUILogin> login;
    Slot<KorvaneUISelectServer> selectServer;
    Slot<KNUIModule> selectEmpire;
    Slot<KorvaneUIInstantAction> instantAction;
    Slot<KorvaneUICharacterList> characterList;
    Slot<KorvaneUICreateCharacter> createCharacter;
    Slot<KorvaneUIHud> hud;
    Slot<KorvaneUIWindow> videoUI;
    Slot<KorvaneUIWindow> helpPage;
    Slot<KorvaneUIWindow> linkDeadPage;
    // The owner of the "ui_" commands, which the markup's scripts run as.
    Slot<CommandParserInterface> commandParser;
};

// The client UI module: the per-frame driver of input, sessions and the game
// session, the key handlers that feed the key maps, and the owner of the
// sessions.  This is its least form: the front-end screens and the HUD
// attach to it later.
class KorvaneUI : public KNUIModule, public KeyMapHost {
    // Its parts: the frame's steps, the input routing and the observer of
    // the player, each made with the module and reading its state.
    friend class KorvaneUIFrame;
    friend class KorvaneUIInput;
    friend class KorvaneUIPlayerObserver;

public:
    // Control modes, for the joystick settings.
    static constexpr int32_t kControlGround = 0;
    static constexpr int32_t kControlHover = 1;
    static constexpr int32_t kControlFlight = 2;
    static constexpr int32_t kControlLightning = 3;
    static constexpr int32_t kControlSoldier = 4;
    static constexpr int32_t kControlGuidedMissile = 5;
    static constexpr int32_t kControlGunner = 6;
    static constexpr int32_t kControlBattleFrame = 7;
    static constexpr uint32_t kDefaultIdleTimeout = 900000;

    // Keys and buttons past the keyboard's codes.
    static constexpr uint32_t kFirstMouseCode = 255;
    static constexpr uint32_t kMouseButtonCount = 8;
    static constexpr uint32_t kWheelUpCode = 263;
    static constexpr uint32_t kWheelDownCode = 264;
    static constexpr uint32_t kFirstJoystickButtonCode = 265;
    static constexpr uint32_t kJoystickButtonCount = 20;
    static constexpr uint32_t kFirstHatCode = 285;
    static constexpr uint32_t kHatCount = 3;

    // The standard dialogs' flag bits.
    static constexpr int32_t kDialogFrontEnd = 0x1;
    static constexpr int32_t kDialogOkCancel = 0x2;
    static constexpr int32_t kDialogTextEntry = 0x4;
    static constexpr int32_t kDialogPlain = 0x8;
    // A screen side past this is no screen a device was made for.
    static constexpr int32_t kMaxScreenSide = 16384;

    // Made by the application's start with mode 1; the process's module while
    // it lives.  Installs the UI layout file of the configuration "user" in
    // the working folder.
    KorvaneUI(int32_t mode, std::unique_ptr<KorvaneUISessions> sessions);
    ~KorvaneUI() override;

    static KorvaneUI* GetInstance();
    // What the module's screens and the HUD take at construction: the
    // services as the start-up left them, this module and the engine.
    const ClientContext& Context() const { return *mContext; }

    // ---- Construction (KorvaneUICreate.cpp) ----
    // The process's creator slots, read by Construct.
    static KorvaneUICreators& Creators();
    // Makes and constructs the process's module (owned here until
    // DestroyCreated) when none exists; true when one exists afterwards.
    static bool Create(int32_t flag);
    static void DestroyCreated();
    // The construction steps after the members, in their order: input
    // method, log devices, string table, key maps, user interface, screens,
    // HUD, the first page state, script engine and sound canvas.  A failed
    // user interface is fatal (the error box, status 1) unless the module
    // was told to report it instead (tests): false then.
    [[nodiscard]] bool Construct(bool fatalOnFailure = true);
    [[nodiscard]] bool InitUserInterface();
    static void SetUpLogDevices();
    [[nodiscard]] bool CreateHUD();
    [[nodiscard]] bool CreateHelpPage();

    // ---- Markup (KorvaneUILoad.cpp) ----
    // The first top-level page of the file, under parent (null: a root).
    // With skipOnDemand the 15 on-demand include files read as empty.
    UIRef<UIPage> LoadUIFile(const std::string& name, bool skipOnDemand, UIBaseObject* parent);
    // Replaces the "@" texts of the page's children once (marker "_i").
    static void LocalizePageTexts(UIPage* page);

    // ---- Pages (KorvaneUIPages.cpp) ----
    struct OnDemandPage {
        const char* page;
        const char* file;
    };
    static constexpr size_t kOnDemandPageCount = 15;
    static const OnDemandPage kOnDemandPages[kOnDemandPageCount];
    // Null when the name is no on-demand page (case ignored).
    static const OnDemandPage* FindOnDemandPage(const std::string& name);

    void ShowPage(const std::string& name, bool record = true);
    void PushPageState();
    void PopPageState();
    UIBaseObject* FindOrLoadPage(const std::string& name);
    void ProcessUnloadQueue();
    // The module waits for the next frame's unload.
    void QueueUnload(KNUIModule* module);
    // Registers a module under its page's name (case ignored), not attached.
    void RegisterModule(const std::string& name, KNUIModule* module);
    KNUIModule* FindModule(const std::string& name) const;
    bool IsModuleAttached(const std::string& name) const;
    [[nodiscard]] bool SetUIProperty(const std::string& path, const std::string& value);
    UIBaseObject* FindUIObject(const std::string& path, int32_t typeId) const;
    UIPage* GetRootPage() const { return GetPage(); }
    UIPage* GetDialogsPage() const { return mDialogs; }
    const std::vector<UIPage*>& GetShownPages() const { return mShownPages; }
    const std::vector<std::vector<UIPage*>>& GetPageStates() const { return mPageStates; }
    void HideUserInterface();
    void ShowUserInterface();
    bool IsUserInterfaceVisible() const { return mUserInterfaceVisible; }
    // A message dialog over the front end (flag 0x1) or the game whose OK
    // runs the script.
    void ShowScriptDialog(const std::u16string& text, const std::string& okScript, bool frontEnd);

    // ---- Display modes (KorvaneUIPages.cpp) ----
    void ApplyGameDisplayMode();
    void ApplyFrontEndDisplayMode();
    void OnDisplayModeChanged();
    bool IsGameDisplayMode() const { return mGameDisplayMode; }

    // ---- Flow (KorvaneUIFlow.cpp) ----
    void OnLoginAuthenticating();
    void OnLoginConnecting(int32_t attempt);
    void OnLoginConnectionFailed();
    void ShowLoginError(const std::string& text);
    void OnLoginSucceeded();
    void OnLoginDisconnected(bool quit);
    void OnWorldConnected();
    void OnWorldConnectFailed(const std::string& text);
    void OnWorldDisconnected(bool toLogin);
    // text null: "@WorldConnectionLost".
    void OnWorldDisconnected(bool toLogin, const char* text);
    void OnCharacterListEntry(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                              uint32_t secondsSinceOnline);
    void SetEmpireLock(bool lock, uint32_t seconds, int32_t empire);
    void OnActionResult(bool ok, int32_t type);
    void ShowSelectEmpire();
    void ShowLoading();
    void OnLoadingFinished();
    void ReturnToLogin();
    void Quit();
    void ShowCredits();
    void ShowNews();
    void ShowWelcomeDialog();
    void CloseDialogAndShowMissionText();
    void RefreshHUDKeyNames();
    bool IsTrainingWarningVisible() const;
    // Opens a web address or file with the desktop's default program
    // (xdg-open, never through a shell); false when refused or not started.
    [[nodiscard]] bool OpenDocument(const char* file);
    // The program that OpenDocument starts (tests point it elsewhere).
    static void SetDocumentOpener(const std::string& program);
    void SetMousePosition(int32_t x, int32_t y);
    bool IsCharacterListPending() const { return mCharacterListPending; }
    // The character named on the command line that the last list lacked (or
    // could not play), once; empty when there was none.
    std::string TakeMissingCharacter() { return std::exchange(mMissingCharacter, {}); }
    bool IsOverheadMapMode() const { return mOverheadMapMode; }
    void SetOverheadMapMode(bool on) { mOverheadMapMode = on; }
    // Opens the HUD's overhead map when it is closed and closes it when open
    // (with the user interface hidden it only closes); the new mode.  The
    // force flag is the callers' (closing whatever holds the map open).
    bool ToggleOverheadMap(bool force);
    // The module's option flags (bit 0x40000 turns the map's wheel round).
    uint32_t GetOptionFlags() const { return mOptionFlags; }
    void SetOptionFlags(uint32_t flags) { mOptionFlags = flags; }

    // The screens and windows made through the creator slots (null when
    // absent).
    KorvaneUILogin* GetLogin() const { return mLogin.get(); }
    KorvaneUISelectServer* GetSelectServer() const { return mSelectServer.get(); }
    KorvaneUICharacterList* GetCharacterList() const { return mCharacterList.get(); }
    KorvaneUICreateCharacter* GetCreateCharacter() const { return mCreateCharacter.get(); }
    KorvaneUIInstantAction* GetInstantAction() const { return mInstantAction.get(); }
    KorvaneUILoading* GetLoadingScreen() const { return mLoadingScreen.get(); }
    KorvaneUIWindow* GetVideoUI() const { return mVideoUI.get(); }
    // Opens the options window at the page (6 keeps the current one) in
    // front-end or game mode; nothing while it is visible.
    void ShowOptions(int32_t page, bool frontEnd);
    static constexpr int32_t kOptionsCurrentPage = 6;
    // The options' cull watermark (0, 1, else 2) as its two object counts,
    // "%d %d", on chat type 46 while the world is connected.
    void SendWatermarkLevel(int32_t cullWatermark);
    static constexpr uint32_t kWatermarkChatType = 46;
    KorvaneUIWindow* GetHelpPage() const { return mHelpPage.get(); }
    KorvaneUIWindow* GetLinkDeadPage() const { return mLinkDeadPage.get(); }
    CommandParserInterface* GetCommandParser() const { return mCommandParser.get(); }
    SkelScriptEngine* GetScriptEngine() const { return mScriptEngine.get(); }
    // The widget whose script runs the current console command (null
    // outside a script's command); the UI commands read it.
    UIBaseObject* GetCurrentScriptWidget() const { return mCurrentScriptWidget; }

    // ---- The frame (KorvaneUIUpdate.cpp) ----
    // The application's frame, the steps of FrameStep in their order: it
    // steps the game clock (or the replay does), reads the input, pumps the
    // sessions, runs the game session and draws.
    void Update();
    // Told after each step of the frame (and of the game session's frame).
    FrameObservers& GetFrameObservers() { return mFrameObservers; }
    // The movement action (Forward 0, Backward 1, ...) was held at this
    // frame's key-map step, whether the free camera then took its key or
    // the game read it.
    bool WasMovementActionHeld(int32_t action) const {
        return mFrame.WasMovementActionHeld(action);
    }
    // This frame's world pass asked for the loading page (no map drawn).
    bool DidWorldAskForLoadingPage() const { return mLoadingPageAsked; }
    // The frame's last step: the world (when every shown page lets it be
    // drawn), the cursor, then the UI over it, unless the device is lost.
    void DrawFrame(float dt);
    // Re-evaluates the control mode; a change applies its joystick settings.
    void UpdateControlMode();
    static int32_t ControlModeOf(const KorvaneUISessions::ControlState& state);
    int32_t GetControlMode() const { return mControlMode; }
    void SetIdleTimeout(uint32_t milliseconds) { mIdleTimeout = milliseconds; }
    void ResetIdleTimeout() { mIdleTimeout = kDefaultIdleTimeout; }
    uint32_t GetIdleTimeout() const { return mIdleTimeout; }
    bool IsIdle() const { return mIdle; }
    // This frame's input modes.
    bool IsGameKeyboard() const { return mGameKeyboard; }
    bool IsGameMouse() const { return mGameMouse; }
    bool IsUIKeyboard() const { return mUIKeyboard; }
    bool IsUIMouse() const { return mUIMouse; }
    bool IsInputEnabled() const { return mInputEnabled; }
    float GetFrameSeconds() const { return mFrameSeconds; }
    // This frame's game clock in milliseconds.
    uint32_t GetNow() const { return mNow; }
    // Asks the window shell to end the program with that status.
    void RequestQuit(int32_t status);
    void SetQuitHandler(std::function<void(int32_t)> handler) { mQuitHandler = std::move(handler); }
    // The screenshot is requested when the count reaches 0.
    void SetScreenshotCountdown(int32_t frames) { mScreenshotCountdown = frames; }
    int32_t GetScreenshotCountdown() const { return mScreenshotCountdown; }
    // What the draw step needs of the engine, camera and game (not owned;
    // null: the sessions draw the world and the UI goes over it).
    void SetFrameDrawer(KorvaneUIFrameDrawer* drawer) { mFrameDrawer = drawer; }
    KorvaneUIFrameDrawer* GetFrameDrawer() const { return mFrameDrawer; }
    // The last frame's decisions: the world drawn, the player's guided
    // missile steered, the cursor shown, the UI drawn.
    bool IsWorldDrawn() const { return mWorldDrawn; }
    bool IsGuidedMissileView() const { return mGuidedMissileView; }
    bool IsCursorShown() const { return mCursorShown; }
    bool WasUIDrawn() const { return mUIDrawn; }
    UIInputProcessor* GetInputProcessor() const { return mInputProcessor.get(); }
    // The screen canvas the frame draws the UI on (not owned; null: none).
    // InstallEngineServices gives the engine's when none was set.
    void SetCanvas(UICanvas* canvas) { mCanvas = canvas; }
    UICanvas* GetCanvas() const { return mCanvas; }
    // The page becomes the UI manager's root page too.
    void AttachPage(UIPage* page) override;
    void DetachPage() override;

    // After the device was made or reset: fits the interface to the screen
    // (the root page takes the width and height, truncated) and refreshes
    // the HUD.  A size the engine does not know yet (0) or cannot mean keeps
    // the fitted size; false then.
    bool OnDeviceRestored(float width, float height);
    int32_t GetScreenWidth() const { return mScreenWidth; }
    int32_t GetScreenHeight() const { return mScreenHeight; }

    // The window shell's message filter: every window message passes (true);
    // a lost focus lets go of every key and button the key maps hold, since
    // their releases go to the other window, and the cursor's moves are the
    // UI's last mouse position.
    bool HandleWindowMessage(const platform::device::WindowEvent& event);

    // The UI's services on the engine, handed to the UI manager: the
    // texture canvas factory, the sound canvas and the glyph cache's fonts
    // (InstallFontManager over the engine's glyph textures).  The engine
    // facade outlives the module.  False when the fonts could not start.
    [[nodiscard]] bool InstallEngineServices(engine3d::MyThunk* thunk);
    // The texture canvas factory alone, which must be there before the
    // markup loads: an image names its picture once, as it is read, and a
    // name no factory knows then stays untextured.
    void InstallTextureCanvases(engine3d::MyThunk* thunk);
    // The glyph cache's fonts: made, started, set to the client settings'
    // language and installed as the UI manager's font manager.  False (the
    // toolkit keeps to its bitmap fonts) when FreeType could not start.
    // The host outlives the module.
    [[nodiscard]] bool InstallFontManager(GlyphTextureHost* host);
    CFontManager* GetFontManager() const { return mFonts.get(); }

    // The HUD, once it exists; queued texts reach it at the next frame.
    void SetHUD(std::unique_ptr<KorvaneUIHud> hud);
    KorvaneUIHud* GetHUD() const { return mHud.get(); }

    // The UI layout file: "<configuration>_ui.lst" in the folder.  False for
    // a name that cannot name a user file; the installed file stays.
    [[nodiscard]] bool SetLayoutConfiguration(const std::string& folder,
                                              const std::string& configuration);
    const std::string& GetLayoutPath() const { return mLayoutFile.path; }

    // Where the input system delivers the frame's input.
    KorvaneUIInput& GetInput() { return mInput; }

    // What the key maps ask of the module: the shared string table's stored
    // text (false for a key it does not hold).
    bool LookUpString(const std::string& key, std::u16string& text) override;
    std::u16string FormatText(const std::u16string& format,
                              const std::u16string& argument) override;
    // The string table's formatter (TextFormat.h's FormatText) over up to
    // six arguments; further ones are dropped.  Arguments are never read as
    // formats.
    static std::u16string FormatText(const std::u16string& format,
                                     const std::vector<std::u16string>& arguments);
    void QueueHudText(const std::string& text) override;
    bool IsGlobalFlagSet(uint32_t flag) const override { return (mGlobalFlags & flag) != 0; }
    void SetEditorChanged() override {}

    // Without a HUD there are no key names shown to refresh.
    void RefreshKeyLabels();
    // Taken at the next frame: while set, keys reach no key map.  While the
    // "Dialogs" page is visible the request stays on whatever `on` says
    // (true then).
    bool SetKeyboardCapture(bool on);
    bool IsKeyboardCaptureRequested() const { return mCaptureRequest; }
    bool IsKeyboardCaptured() const { return mKeyboardCapture; }
    // Shows a text in the message dialog (the log and standard output until
    // the front-end pages exist).
    void ShowMessageDialog(const std::string& text);

    // ---- Dialogs (KorvaneUIDialogs.cpp) ----
    // Where a shown dialog's children go; each pointer may be null.
    struct DialogParts {
        UIButton** ok = nullptr;
        UIButton** cancel = nullptr;
        UIText** text = nullptr;
        UIWidget** textInput = nullptr;
    };
    static const char* StandardDialogName(int32_t flags);
    // Fills the template the flags pick (its text, the wide text winning,
    // and OK and Cancel scripts, "ui_hidedialog" for a null one) and shows
    // it; the frontmost dialog's children come back through `out`, and a
    // text entry asked for takes the focus.  True when a dialog was shown.
    bool ShowStandardDialog(int32_t flags, const char* text, const char16_t* wideText,
                            const char* okScript, const char* cancelScript, const DialogParts& out);
    bool ShowMessageDialog(int32_t flags, const char* text, const char* okScript,
                           const char* cancelScript, const DialogParts& out);
    bool ShowWideMessageDialog(int32_t flags, const std::u16string& wideText, const char* okScript,
                               const char* cancelScript, const DialogParts& out);
    // The key-map editor's form: the text and buttons that hide the dialog;
    // its children come back (null where it has none).  False (logged)
    // without the dialog.
    [[nodiscard]] bool ShowMessageDialog(int32_t flags, const std::string& text, UIButton*& ok,
                                         UIButton*& cancel, UIText*& textWidget);
    // Shows the child of "Dialogs" of that name (a copy of a "duplicate"
    // template); the visible "forceclosed" others close.  True when shown.
    bool ShowDialog(const std::string& name);
    // Hides the dialog, or the frontmost visible one when null.
    void HideDialog(UIWidget* dialog = nullptr);
    // Hides the dialog that holds the widget; nothing outside a dialog.
    void HideDialogOf(UIBaseObject* widget);
    // The first visible child of a visible "Dialogs" page, or null.
    UIWidget* GetFrontmostDialog(std::string* outName, const DialogParts& out) const;
    void SetDialogProperty(const std::string& dialog, const std::string& property,
                           const std::u16string& value);
    void ShowOKDialog(const std::u16string& text);
    void ShowOKDialogText(const std::string& text);
    // The front end's quit request: asks first, except on the splash screen,
    // which goes to the login page.
    void CheckQuit();
    bool GetFirstVisiblePage(std::string& outName) const;
    int32_t GetOpenDialogCount() const { return mOpenDialogs; }
    const std::string& GetLastMessage() const { return mLastMessage; }

    void SetGlobalFlags(uint32_t flags) { mGlobalFlags = flags; }
    uint32_t GetGlobalFlags() const { return mGlobalFlags; }
    const std::vector<std::string>& GetHudTexts() const { return mHudTexts; }
    int32_t GetMode() const { return mMode; }

    // Null when the module was made without sessions.
    KorvaneUISessions* GetSessions() const { return mSessions.get(); }
    bool IsWorldConnected() const;

    // ---- Key commands (KorvaneUIKeyCommands.cpp) ----
    // Every command of a pressed key: escape's own steps, the module's and
    // the HUD's commands, then the game's action handler (every command),
    // then, while input is enabled, the chat and help keys.
    void ExecuteKeyCommand(int32_t action);
    // The overhead map window's tactical display (layer 26) on or off.
    void ToggleTacticalDisplay();
    // The help window (made on first use) at the topic; the HUD frees the
    // cursor for it.  Logged when the program has no help window.
    void ShowHelpTopic(const std::string& topic, bool flag = false);
    bool IsHelpVisible() const;
    // The camera follows the avatar's state and the third-person request
    // (the game is told what the camera became).
    bool IsThirdPersonCamera() const;
    void SetThirdPersonView(bool on);
    void UpdateCameraMode();
    bool IsThirdPersonAllowed() const { return mThirdPersonAllowed; }
    void SetThirdPersonAllowed(bool on) { mThirdPersonAllowed = on; }
    bool IsThirdPersonRequested() const { return mThirdPersonRequest; }
    bool IsThirdPersonLocked() const { return mThirdPersonLock; }
    void SetThirdPersonLock(bool on) { mThirdPersonLock = on; }

    // The observer of the player, which the frame runs once a frame.
    KorvaneUIPlayerObserver& GetPlayerObserver() { return mObserver; }
    // The player avatar the observer of the player watches (null: none).
    GameObject* GetObservedAvatar() const { return mObserver.GetObservedAvatar(); }

private:
    // The module is the driver of the frame, never one of the modules it
    // drives: the registry's frame does not reach it.
    void Update(uint32_t) override {}
    // Step 3 of the draw: the world and the cursor from the shown pages.
    void DecideWorldAndCursor(bool& world, bool& cursor);
    // The markup's "Backdrop" page under the root, when it has one: shown
    // where no world is drawn, so it fills the screen round the pages laid
    // out for 1024 x 768, and kept the root's last child, drawn under every
    // page (those loaded on demand come after it).
    void ShowBackdrop(bool shown);
    void RenderUI(bool worldDrawn, bool loadingPage);
    struct ModuleEntry {
        KNUIModule* module = nullptr;
        bool attached = false;
    };
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    void CreateScreens();
    void RefreshDisplay();
    // The font manager's screen height: the screen's in the game's display
    // mode, the front end's 768 lines in its own.
    void FitFonts();
    UIPage* FindPage(const std::string& name) const;
    void HideForceClosedDialog();
    void PrintQueuedHudTexts();
    // Escape's steps before the command table (action "@GA_ClearHUD").
    void PreprocessEscape();
    // The first table's rows; false for an action that has none.
    bool RunWindowCommand(int32_t action, bool busy);
    void RunChatCommand(int32_t action);
    void ToggleThirdPersonCamera();
    UIPage* FindDialogsPage() const;
    bool ShowDialogCopy(UIWidget& dialog);

    int32_t mMode;
    uint32_t mGlobalFlags = 0;
    bool mKeyboardCapture = false;
    bool mCaptureRequest = false;
    uint32_t mNow = 0;
    float mFrameSeconds = 0.0f;
    FrameObservers mFrameObservers;
    bool mGameKeyboard = false;
    bool mGameMouse = false;
    bool mUIKeyboard = false;
    bool mUIMouse = false;
    bool mInputEnabled = true;
    bool mThirdPersonAllowed = true;
    bool mThirdPersonRequest = false;
    bool mThirdPersonLock = false;
    int32_t mControlMode = -1;
    uint32_t mLastInputTime = 0;
    bool mIdle = false;
    uint32_t mIdleTimeout = kDefaultIdleTimeout;
    int32_t mScreenshotCountdown = 0;
    KorvaneUIFrameDrawer* mFrameDrawer = nullptr;
    bool mWorldDrawn = false;
    bool mGuidedMissileView = false;
    bool mCursorShown = false;
    bool mUIDrawn = false;
    bool mLoadingPageAsked = false;
    UICanvas* mCanvas = nullptr;
    // The engine's screen canvas, made with the engine services; the frame's
    // canvas unless another was set.
    UIRef<SkelEngineCanvas> mEngineCanvas;
    // The object views' engine states, set for every view while it lives.
    std::unique_ptr<UIGameObjectViewEngineAdapter> mObjectViewEngine;
    std::function<void(int32_t)> mQuitHandler;
    std::unique_ptr<UIInputProcessor> mInputProcessor;
    std::unique_ptr<ClientContext> mContext;
    std::string mLastMessage;
    std::vector<std::string> mHudTexts;
    std::unique_ptr<KorvaneUIHud> mHud;
    int32_t mScreenWidth = 0;
    int32_t mScreenHeight = 0;
    HUDLayoutFile mLayoutFile;
    std::unique_ptr<KorvaneUISessions> mSessions;
    KorvaneUIFrame mFrame{*this};
    KorvaneUIInput mInput{*this};
    // Destroyed before the sessions, whose objects hold its subscriptions.
    KorvaneUIPlayerObserver mObserver{*this};
    std::unique_ptr<SkelTextureCanvasFactory> mTextureFactory;
    std::unique_ptr<SkelSoundCanvas> mSoundCanvas;
    std::unique_ptr<GlyphTextureHost> mGlyphTextures;
    std::unique_ptr<CFontManager> mFonts;

    // Construction and pages.
    bool mConstructed = false;
    std::unique_ptr<KNIMEInterface> mIme;
    std::unique_ptr<KNUIStringFactory> mStringFactory;
    std::unique_ptr<CommandParserInterface> mCommandParser;
    std::unique_ptr<SkelScriptEngine> mScriptEngine;
    UIRef<UIPage> mRootRef;
    UIPage* mDialogs = nullptr;
    std::vector<UIPage*> mShownPages;
    std::vector<std::vector<UIPage*>> mPageStates;
    std::map<std::string, ModuleEntry, NoCase> mModules;
    std::vector<KNUIModule*> mUnloadQueue;
    std::unique_ptr<KNUIModule> mSplash;
    std::unique_ptr<KorvaneUILoading> mLoadingScreen;
    std::unique_ptr<KNUIModule> mCredits;
    std::unique_ptr<KNUIModule> mNews;
    std::unique_ptr<KorvaneUILogin> mLogin;
    std::unique_ptr<KorvaneUISelectServer> mSelectServer;
    std::unique_ptr<KNUIModule> mSelectEmpire;
    std::unique_ptr<KorvaneUIInstantAction> mInstantAction;
    std::unique_ptr<KorvaneUICharacterList> mCharacterList;
    std::unique_ptr<KorvaneUICreateCharacter> mCreateCharacter;
    std::unique_ptr<KorvaneUIWindow> mVideoUI;
    std::unique_ptr<KorvaneUIWindow> mHelpPage;
    std::unique_ptr<KorvaneUIWindow> mLinkDeadPage;
    UIBaseObject* mCurrentScriptWidget = nullptr;
    int32_t mOpenDialogs = 0;
    bool mUserInterfaceVisible = true;
    bool mCharacterListPending = false;
    std::string mMissingCharacter;
    bool mGameDisplayMode = true;
    bool mOverheadMapMode = false;
    uint32_t mOptionFlags = 0;
};
