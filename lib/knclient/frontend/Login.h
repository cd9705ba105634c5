#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/ClockObserver.h"
#include "knclient/frontend/ScreenHooks.h"
#include "knclient/input/InputInterface.h"
#include "knclient/ui/KorvaneUIScreens.h"
#include "ui/UIEventCallback.h"

class ClientGameObjectManager;
class FrontEndServices;
class KorvaneUI;
class LoginComm;
class UIButton;
class UIImage;
class UIPage;
class UIProgressbar;
class UIText;
class UITextbox;
class UIWidget;

// The login page ("login"): a user name, a masked password and the enter
// button, or, with a login token on the command line, a login by itself.
// It drives the login session the program prepared, shows the connection's
// progress in the page's progress panel, reports failures in a front-end
// dialog whose OK returns to the input three times before the program
// quits, and fades the page in and out.  Its clock observer pumps the login
// session every frame, or, while a recording is replayed, hands the session
// the recorded login traffic instead.
class Login final : public KorvaneUILogin,
                    public UIEventCallback,
                    public InputInterface,
                    public ClockObserver {
public:
    // The clock observer's category (the UI's).
    static constexpr int32_t kClockCategory = 6;
    // Opacity steps per 16 ms tick.
    static constexpr float kFadeInStep = 0.05f;
    static constexpr float kFadeOutStep = 0.033333335f;
    // OKs of a failure dialog that return to the input; the next quits.
    static constexpr int32_t kMaxRetries = 3;

    Login(KorvaneUI& ui, FrontEndServices& services);
    ~Login() override;

    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    void Update(uint32_t milliseconds) override;

    // The frame's clock: the login session pumped, or fed the replay's
    // recorded login data.
    void OnClock(GameClock* clock) override;
    // Replayed login traffic goes to the login session's receive.
    bool OnReplayedNetworkData(const uint8_t* data, size_t length);

    // InputInterface: only the replayed data is the login's; the rest is
    // the UI module's.
    bool OnMouse(const MouseEvent&) override { return true; }
    bool OnJoystickValue(const JoystickValueRecord&) override { return true; }
    bool OnValue(uint32_t) override { return true; }
    bool OnKeyUp(uint32_t, uint32_t) override { return true; }
    bool OnKeyDown(uint32_t, uint32_t, uint32_t) override { return true; }
    bool OnKeyPress(uint32_t, uint32_t, uint32_t) override { return true; }
    bool OnJoystickPoll(Joystick*) override { return true; }
    bool OnData(const uint8_t* data, size_t length) override {
        return OnReplayedNetworkData(data, length);
    }
    bool OnInputMethodNotice1() override { return true; }
    bool OnInputMethodNotice2() override { return true; }
    bool OnInputMethodNotice3() override { return true; }
    bool OnInputMethodNotice4() override { return true; }

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnTextboxChanged(UIWidget* textbox) override;

    // KorvaneUILogin.
    void ShowConnecting(int32_t attempt) override;
    void ShowError(const std::string& text) override { ShowMessage(text); }
    void ShowAuthenticating() override;
    void ShowTransferringToWorld() override;
    void ShowEnteringWorld() override;
    void CloseLoginComm() override;
    void RequestConnect() override { mConnectPending = true; }

    // The front-end OK dialog with that key; its OK is heard here.
    void ShowMessage(const std::string& key);
    // Starts the login with the token, or with the boxes' name and password
    // (the password box is emptied and its copies wiped).
    void Connect();
    // Once the map has loaded: the page fades out and lets the session go.
    void FadeOut();
    // A login the program was given (its command line's user name and
    // password): the page's first tick while it shows fills the boxes and
    // presses enter, as a player would; the copies are wiped once used.
    // Ignored with a token, which logs in by itself.
    void PresetLogin(const std::string& user, const std::string& password);
    bool HasPresetLogin() const { return mPreset; }
    void UpdateEnterButton();
    // One 16 ms step of the fades and a pending connect.
    void Tick();

    bool IsFadingOut() const { return mFadingOut; }
    bool IsConnectPending() const { return mConnectPending; }
    int32_t GetRetries() const { return mRetries; }
    LoginComm* GetSession() const { return mSession; }

    bool IsClockRegistered() const { return registration != nullptr; }

private:
    bool HasToken() const;
    // Registers the clock observer with the game's client objects once they
    // exist (the page may attach before the session made them).
    void RegisterClock();
    LoginComm* Session() const;
    void SetStatus(const char* key, const char* dots, float progress, bool setProgress);
    void ShowProgressPanel(bool on);
    void OnDialogOk();
    void ForgetDialogButton();
    void EnterPresetLogin();

    KorvaneUI& mUI;
    FrontEndServices& mServices;
    UIPage* mBoundPage = nullptr;
    ScreenHooks mHooks{*this};
    UITextbox* mUserName = nullptr;
    UITextbox* mPassword = nullptr;
    UIButton* mEnter = nullptr;
    UIButton* mExit = nullptr;
    UIButton* mDialogOk = nullptr;
    UIProgressbar* mProgressBar = nullptr;
    UIWidget* mProgressPanel = nullptr;
    UIText* mStatusText = nullptr;
    // G1 to G4, then Logo.
    std::array<UIImage*, 5> mImages{};
    LoginComm* mSession = nullptr;
    bool mFadingOut = false;
    bool mConnectPending = false;
    bool mPreset = false;
    std::string mPresetUser;
    std::string mPresetPassword;
    int32_t mRetries = 0;
    uint32_t mLastTick = 0;
    bool mFirstUpdate = true;
};
