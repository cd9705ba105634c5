#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "knclient/input/InputInterface.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KNUIModule.h"
#include "knclient/ui/KorvaneUIHud.h"

class CFontManager;
class GlyphTextureHost;
class SkelSoundCanvas;
class SkelTextureCanvasFactory;
namespace engine3d {
class MyThunk;
}
class KeyMapManager;
class UIButton;
class UIText;
namespace platform::device {
struct WindowEvent;
}

// What the UI module owns and drives once per frame but higher libraries
// build: the login and world-server sessions and the game session.
class KorvaneUISessions {
public:
    virtual ~KorvaneUISessions() = default;
    // The server sessions' pump (their messages reach the game session here).
    virtual void Pump(uint32_t milliseconds) = 0;
    // The game's reading of the frame's key maps (movement, push-to-talk);
    // not while the keyboard is captured.
    virtual void ProcessKeyMap(KeyMapManager& keys) { (void)keys; }
    // The player's client object's position; false while there is none.
    virtual bool GetPlayerPosition(float position[3]) const {
        (void)position;
        return false;
    }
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
};

// The client UI module: the per-frame driver of input, sessions and the game
// session, the key handlers that feed the key maps, and the owner of the
// sessions.  This is its least form: the front-end screens and the HUD
// attach to it later.
class KorvaneUI : public KNUIModule, public InputInterface, public KeyMapHost {
public:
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

    // The frame: the replay frame, the keyboard frame, the key maps'
    // modifiers, the input-method reports, the input dispatch, the server
    // sessions, the key maps' frame and the game's reading of them, the game
    // session, the world pass, the keyboard frame's end.  The time step is
    // the game clock's, whose milliseconds each frame passes.
    void Update(uint32_t milliseconds) override;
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

    // Input of the frame.
    bool OnMouse(const MouseEvent& event) override;
    bool OnJoystickValue(const JoystickValueRecord& record) override;
    bool OnValue(uint32_t value) override;
    bool OnKeyUp(uint32_t keyCode, uint32_t character) override;
    bool OnKeyDown(uint32_t keyCode, uint32_t character, uint32_t flag) override;
    bool OnKeyPress(uint32_t keyCode, uint32_t character, uint32_t repeat) override;
    bool OnJoystickPoll(Joystick* joystick) override;
    bool OnData(const uint8_t* data, size_t length) override;
    bool OnInputMethodNotice1() override { return true; }
    bool OnInputMethodNotice2() override { return true; }
    bool OnInputMethodNotice3() override { return true; }
    bool OnInputMethodNotice4() override { return true; }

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
    // Taken at the next frame: while set, keys reach no key map.
    void SetKeyboardCapture(bool on) { mCaptureRequest = on; }
    bool IsKeyboardCaptured() const { return mKeyboardCapture; }
    // Shows a text in the message dialog (the log and standard output until
    // the front-end pages exist).
    void ShowMessageDialog(const std::string& text);
    // Fills and shows the standard dialog the flags pick among the children
    // of the root page's "Dialogs" page: its text, and OK and Cancel buttons
    // that hide it; they and the text widget come back (null where the
    // dialog has none).  False without the dialog.
    [[nodiscard]] bool ShowMessageDialog(int32_t flags, const std::string& text, UIButton*& ok,
                                         UIButton*& cancel, UIText*& textWidget);
    static const char* StandardDialogName(int32_t flags);
    const std::string& GetLastMessage() const { return mLastMessage; }

    void SetGlobalFlags(uint32_t flags) { mGlobalFlags = flags; }
    uint32_t GetGlobalFlags() const { return mGlobalFlags; }
    const std::vector<std::string>& GetHudTexts() const { return mHudTexts; }
    int32_t GetMode() const { return mMode; }

    // Null when the module was made without sessions.
    KorvaneUISessions* GetSessions() const { return mSessions.get(); }
    bool IsWorldConnected() const;

private:
    void PressCode(uint32_t code);
    void ReleaseCode(uint32_t code);
    void ReleaseHeldCodes();
    void PrintQueuedHudTexts();
    void RaiseAction(int32_t action);
    static uint16_t ReadKeyMapModifiers();
    // The weather's frame, from the player's viewpoint.
    void UpdateWeather(float dt);

    int32_t mMode;
    uint32_t mGlobalFlags = 0;
    bool mKeyboardCapture = false;
    bool mCaptureRequest = false;
    uint32_t mLastMilliseconds = 0;
    bool mFirstFrame = true;
    uint32_t mMouseButtons = 0;
    uint32_t mJoystickButtons = 0;
    int32_t mHats[kHatCount] = {-1, -1, -1};
    std::string mLastMessage;
    std::vector<std::string> mHudTexts;
    std::unique_ptr<KorvaneUIHud> mHud;
    int32_t mScreenWidth = 0;
    int32_t mScreenHeight = 0;
    HUDLayoutFile mLayoutFile;
    std::unique_ptr<KorvaneUISessions> mSessions;
    std::unique_ptr<SkelTextureCanvasFactory> mTextureFactory;
    std::unique_ptr<SkelSoundCanvas> mSoundCanvas;
    std::unique_ptr<GlyphTextureHost> mGlyphTextures;
    std::unique_ptr<CFontManager> mFonts;
};
