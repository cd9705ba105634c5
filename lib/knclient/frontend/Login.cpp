/*
 * Runs the login page as a small state machine over flags that Tick reads: a pending connect, a
 * preset login and a fade out. Button presses and those flags lead to Connect, which hands the
 * credentials to the login session; the Show methods then report its stages, and a failure
 * dialog's OK brings the input back or quits. Update turns clock time into fixed ticks, while
 * OnClock pumps the session separately. mSession is only the page's borrowed pointer, so letting
 * it go does not end the session.
 */
#include "knclient/frontend/Login.h"

#include <string.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/diagnostics/Log.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/frontend/FrontEndServices.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/input/InputRecord.h"
#include "knclient/input/InputSystem.h"
#include "knclient/session/LoginComm.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// Both are in milliseconds: the length of one tick, and the gap beyond which Update stops catching
// up.
constexpr uint32_t kStep = 16;
constexpr uint32_t kStall = 100;
// The order matters: the fades touch only the first four entries, so Logo keeps its opacity. There
// must be a name for each slot of mImages.
constexpr const char* kImageNames[] = {"G1", "G2", "G3", "G4", "Logo"};

std::u16string LookUp(StringTable& strings, const char* key) {
    const char16_t* text = strings.Lookup(key);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

// Overwrites the text's characters before it is emptied, so the freed
// buffer holds no secret.
void WipeText(std::string& text) {
    // Unlike a plain memset, explicit_bzero is not dropped by the optimizer when the buffer is not
    // read again.
    explicit_bzero(text.data(), text.size());
    text.clear();
}

void WipeBox(UITextbox* box) {
    if (box == nullptr) {
        return;
    }
    // Same length: the assignment reuses the box's buffer.
    box->SetLocalText(std::u16string(box->GetLocalText().size(), u'\0'));
    box->SetLocalText(u"");
}

// The box's text as 8-bit characters; anything past Latin-1 becomes '?'.
std::string Narrow(const UITextbox* box) {
    std::string out;
    const std::u16string& text = box->GetLocalText();
    out.reserve(text.size());
    for (char16_t c : text) {
        // U+00E9 stays the single byte 0xE9, U+20AC becomes '?', and a surrogate pair yields two
        // of them. The box must not be null, which Connect checks before calling.
        out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    }
    return out;
}

void SetOpacity(UIWidget* widget, float opacity) {
    if (widget != nullptr) {
        widget->SetOpacity(opacity);
    }
}

void Show(UIWidget* widget, bool on) {
    if (widget != nullptr) {
        widget->SetVisible(on);
    }
}

void Enable(UIWidget* widget, bool on) {
    if (widget != nullptr) {
        widget->SetEnabled(on);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

Login::Login(KorvaneUI& ui, FrontEndServices& services) : mUI(ui), mServices(services) {}

Login::~Login() {
    mSession = nullptr;
    FILE_LOCAL::WipeText(mPresetPassword);
    DetachPage();
    // The clock observer's own destructor unregisters it from the manager
    // it joined.
}

// Called on attach and again on every Update, so it keeps trying until the client objects exist;
// once registered it returns at once.
void Login::RegisterClock() {
    if (registration != nullptr) {
        return;
    }
    if (ClientGameObjectManager* clients = mServices.GetClientObjects()) {
        clients->AddClockObserver(this, kClockCategory);
    }
}

LoginComm* Login::Session() const {
    // The session is the program's: it outlives the page's own pointer.
    return mSession != nullptr ? mSession : mServices.GetLoginSession();
}

void Login::OnClock(GameClock* clock) {
    (void)clock;
    LoginComm* session = Session();
    if (session == nullptr) {
        return;
    }
    InputSystem& input = InputSystem::Get();
    // During a replay the session's own Update is not called; the recorded bytes come back through
    // OnData and reach the session's OnReceive.
    if (input.IsReplaying()) {
        input.DeliverReplayedNetworkData(InputRecord::kLoginData, *this);
    } else {
        session->Update();
    }
}

bool Login::OnReplayedNetworkData(const uint8_t* data, size_t length) {
    LoginComm* session = Session();
    // OnReceive takes a 32-bit length, so a longer block is ignored rather than truncated by the
    // cast. The result is true either way.
    if (session != nullptr && data != nullptr && length <= UINT32_MAX) {
        session->OnReceive(data, static_cast<uint32_t>(length));
    }
    return true;
}

void Login::PresetLogin(const std::string& user, const std::string& password) {
    // Wiped before the assignment, which may free the old buffer when the new password is longer.
    FILE_LOCAL::WipeText(mPresetPassword);
    mPresetUser = user;
    mPresetPassword = password;
    mPreset = true;
}

void Login::EnterPresetLogin() {
    // Cleared first, so a preset login is tried once even if the widgets are missing or Connect
    // returns early.
    mPreset = false;
    if (mUserName != nullptr && mPassword != nullptr) {
        std::u16string text;
        for (const char c : mPresetUser) {
            // The step through unsigned char stops sign extension: where char is signed, byte 0xE9
            // would otherwise become 0xFFE9, and Narrow would later turn it into '?'. This way the
            // byte survives the trip through the box.
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        }
        mUserName->SetLocalText(text);
        text.clear();
        for (const char c : mPresetPassword) {
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        }
        mPassword->SetLocalText(text);
        std::fill(text.begin(), text.end(), u'\0');
        // Sets the button's state for the test below, so an empty preset name or password leaves
        // it disabled and no connect is made.
        UpdateEnterButton();
    }
    FILE_LOCAL::WipeText(mPresetPassword);
    // As the enter button would: Connect reads the boxes and empties the
    // password box.
    if (mEnter != nullptr && mEnter->IsEnabled()) {
        Connect();
    }
}

bool Login::HasToken() const {
    return !mUI.Context().settings.loginToken.empty();
}

void Login::AttachPage(UIPage* page) {
    DetachPage();
    KNUIModule::AttachPage(page);
    RegisterClock();
    mBoundPage = page;
    // Makes the next Update only record the time, so time that passed before the page was attached
    // produces no ticks.
    mFirstUpdate = true;
    if (page == nullptr) {
        return;
    }
    // The widgets taken through mHooks are those whose input drives the handlers; the pictures and
    // progress widgets below are only looked up.
    mHooks.Hook(page);
    mUserName = mHooks.Take<UITextbox>(page, "username", UITypeId::Textbox);
    mPassword = mHooks.Take<UITextbox>(page, "password", UITypeId::Textbox);
    mEnter = mHooks.Take<UIButton>(page, "enterbutton", UITypeId::Button);
    mExit = mHooks.Take<UIButton>(page, "exitbutton", UITypeId::Button);
    for (size_t i = 0; i < mImages.size(); ++i) {
        mImages[i] = ScreenHooks::Find<UIImage>(page, FILE_LOCAL::kImageNames[i], UITypeId::Image);
    }
    mProgressBar = ScreenHooks::Find<UIProgressbar>(page, "Login_Progress.Login_Progress_bar",
                                                    UITypeId::Progressbar);
    mProgressPanel = ScreenHooks::Find<UIWidget>(page, "Login_Progress", UITypeId::Widget);
    mStatusText = ScreenHooks::Find<UIText>(page, "Login_Progress.Status_Message", UITypeId::Text);
    FILE_LOCAL::Enable(mEnter, false);
    ShowProgressPanel(false);
    if (mStatusText != nullptr) {
        mStatusText->SetText(u"");
    }
    if (mProgressBar != nullptr) {
        mProgressBar->SetProgress(0.0f);
    }
}

void Login::DetachPage() {
    mHooks.Release();
    // The dialog's OK button is not one of the page's widgets held by mHooks, so its callback is
    // removed separately.
    ForgetDialogButton();
    mBoundPage = nullptr;
    mUserName = mPassword = nullptr;
    mEnter = mExit = nullptr;
    mProgressBar = nullptr;
    mProgressPanel = nullptr;
    mStatusText = nullptr;
    mImages.fill(nullptr);
    KNUIModule::DetachPage();
}

void Login::ForgetDialogButton() {
    if (mDialogOk != nullptr) {
        mDialogOk->RemoveCallback(this);
        mDialogOk = nullptr;
    }
}

void Login::Update(uint32_t milliseconds) {
    RegisterClock();
    // The argument is a running clock value, not the time since the last frame, so the first one
    // serves only as the starting point.
    if (mFirstUpdate) {
        mFirstUpdate = false;
        mLastTick = milliseconds;
        return;
    }
    // A late frame runs one step and loses the rest of its time.
    if (milliseconds - mLastTick > FILE_LOCAL::kStall) {
        Tick();
        mLastTick = milliseconds;
        return;
    }
    // With mLastTick at 1000 and the clock at 1050, three ticks run and mLastTick ends at 1048;
    // the 2 ms left carry over to the next frame. The unsigned subtraction stays right when the
    // clock wraps.
    while (milliseconds - mLastTick > FILE_LOCAL::kStep) {
        Tick();
        mLastTick += FILE_LOCAL::kStep;
    }
}

void Login::Tick() {
    if (mBoundPage == nullptr) {
        return;
    }
    if (!HasToken() && mBoundPage->IsVisible() && !mFadingOut && mUserName != nullptr) {
        // The user name box holds the fade's state: its opacity is raised and copied to the
        // others, so they move together. From 0 this takes about 20 ticks, a third of a second.
        float opacity = mUserName->GetOpacity() + kFadeInStep;
        if (opacity > 1.0f) {
            opacity = 1.0f;
        }
        FILE_LOCAL::SetOpacity(mUserName, opacity);
        FILE_LOCAL::SetOpacity(mPassword, opacity);
        FILE_LOCAL::SetOpacity(mExit, opacity);
        for (size_t i = 0; i < 4; ++i) {
            FILE_LOCAL::SetOpacity(mImages[i], opacity);
        }
    }
    // A requested connect comes before a preset login. The flag is cleared before Connect runs, so
    // one request starts one attempt.
    if (mConnectPending) {
        mConnectPending = false;
        Connect();
    } else if (mPreset && !HasToken() && mBoundPage->IsVisible()) {
        EnterPresetLogin();
    }
    // Connect clears mFadingOut, so a connect made earlier in this tick stops the fade. From full
    // opacity the fade lasts about 30 ticks, half a second, and then hides the page.
    if (mBoundPage != nullptr && mBoundPage->IsVisible() && mFadingOut) {
        const float opacity = mBoundPage->GetOpacity() - kFadeOutStep;
        if (opacity < 0.0f) {
            mBoundPage->SetVisible(false);
        } else {
            mBoundPage->SetOpacity(opacity);
        }
    }
}

void Login::OnShow(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    mUI.ApplyFrontEndDisplayMode();
    for (UIWidget* faded : {static_cast<UIWidget*>(mUserName), static_cast<UIWidget*>(mPassword),
                            static_cast<UIWidget*>(mExit)}) {
        FILE_LOCAL::SetOpacity(faded, 0.0f);
    }
    for (size_t i = 0; i < 4; ++i) {
        FILE_LOCAL::SetOpacity(mImages[i], 0.0f);
    }
    if (mEnter != nullptr) {
        if (UIManager* manager = &mUI.Context().uiManager) {
            manager->CancelEffectorsForTarget(mEnter);
        }
        mEnter->SetOpacity(0.0f);
    }
    // A finished fade out leaves the page nearly transparent, so its opacity is restored here.
    mBoundPage->SetOpacity(1.0f);
    if (!HasToken()) {
        UpdateEnterButton();
        if (mUserName != nullptr) {
            mUserName->SetFocus();
        }
        return;
    }
    // With a token there is nothing to type, so the progress panel takes the place of the input
    // widgets.
    ShowProgressPanel(true);
    SetStatus("@Connecting", "", 0.25f, true);
    for (UIWidget* input : {static_cast<UIWidget*>(mUserName), static_cast<UIWidget*>(mPassword),
                            static_cast<UIWidget*>(mEnter), static_cast<UIWidget*>(mExit)}) {
        FILE_LOCAL::Show(input, false);
    }
    for (size_t i = 0; i < 4; ++i) {
        FILE_LOCAL::Show(mImages[i], false);
    }
    // The connect is left to the next Tick rather than started inside the show callback.
    mConnectPending = true;
}

void Login::OnHide(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    for (UIImage* image : mImages) {
        mServices.ReleaseImageTextures(image);
    }
}

void Login::OnTextboxChanged(UIWidget* textbox) {
    (void)textbox;
    UpdateEnterButton();
}

void Login::OnButtonPressed(UIWidget* button) {
    // Without this test a null button would match whichever of the pointers below is null, such as
    // mEnter while no page is attached.
    if (button == nullptr) {
        return;
    }
    if (button == mEnter) {
        Connect();
    } else if (button == mExit) {
        mUI.CheckQuit();
    } else if (button == mDialogOk) {
        OnDialogOk();
    }
}

// Must follow each change to the boxes made from code as well as by the player, since the preset
// login and the retry both rely on the resulting state.
void Login::UpdateEnterButton() {
    const bool filled = mUserName != nullptr && mPassword != nullptr &&
                        !mUserName->GetLocalText().empty() && !mPassword->GetLocalText().empty();
    FILE_LOCAL::Enable(mEnter, filled);
}

// A key without a text leaves just the dots, and dots itself must not be null. With setProgress
// false the bar keeps its value and progress is ignored.
void Login::SetStatus(const char* key, const char* dots, float progress, bool setProgress) {
    if (mStatusText != nullptr) {
        std::u16string text = FILE_LOCAL::LookUp(mUI.Context().strings, key);
        for (const char* dot = dots; *dot != '\0'; ++dot) {
            text.push_back(static_cast<char16_t>(*dot));
        }
        mStatusText->SetText(text);
    }
    if (setProgress && mProgressBar != nullptr) {
        mProgressBar->SetProgress(progress);
    }
}

void Login::ShowProgressPanel(bool on) {
    FILE_LOCAL::Show(mProgressPanel, on);
}

void Login::ShowConnecting(int32_t attempt) {
    // Attempt 3 appends three dots. Negative values are raised to 0, because converting one to
    // size_t would ask for an enormous string.
    std::string dots(static_cast<size_t>(attempt > 0 ? attempt : 0), '.');
    SetStatus("@Connecting", dots.c_str(), 0.0f, false);
}

void Login::ShowAuthenticating() {
    SetStatus("@Authenticating", "", 0.5f, true);
}

void Login::ShowTransferringToWorld() {
    // Skipped when the settings name no world, so the bar then goes from 0.5 straight to 1.0.
    if (!mUI.Context().settings.world.empty()) {
        SetStatus("@TransferingToWorld", "", 0.75f, true);
    }
}

void Login::ShowEnteringWorld() {
    SetStatus("@EnteringWorld", "", 1.0f, true);
}

void Login::ShowMessage(const std::string& key) {
    // Stops listening to an earlier dialog's button before its pointer is replaced.
    ForgetDialogButton();
    UIButton* ok = nullptr;
    KorvaneUI::DialogParts parts;
    parts.ok = &ok;
    if (mUI.ShowMessageDialog(KorvaneUI::kDialogFrontEnd, key.c_str(), nullptr, nullptr, parts) &&
        ok != nullptr) {
        mDialogOk = ok;
        mDialogOk->AddCallback(this);
    }
}

void Login::CloseLoginComm() {
    // The world session has taken over: the login server's link goes; the
    // session itself stays the program's.
    // Quietly: the login server's own close would read as a lost login.
    LoginComm* session = mSession != nullptr ? mSession : mServices.GetLoginSession();
    // Without a connection there is nothing to log out of. The session is looked up from the
    // services when FadeOut has already dropped the page's pointer.
    if (session != nullptr && session->GetConnection() != nullptr) {
        session->Logout();
    }
}

void Login::FadeOut() {
    // Tick does the fading. OnClock still finds the session through the services afterwards, so it
    // goes on being pumped.
    mFadingOut = true;
    mSession = nullptr;
}

void Login::Connect() {
    mFadingOut = false;
    if (mSession == nullptr) {
        mSession = mServices.GetLoginSession();
    }
    if (mSession == nullptr) {
        klog::Fatal("Login", "Connect", "Could not allocate mLoginComm");
        mServices.EndProgram(1);
        return;
    }
    // A second press, or a login the program started itself, must not cut
    // the running one off.
    if (mSession->GetConnection() != nullptr &&
        (mSession->IsConnected() || mSession->IsAwaitingResponse())) {
        klog::Info("Login", "Connect", "A login is already running");
        return;
    }
    (void)mSession->Initialize();
    const ClientSettings& settings = mUI.Context().settings;
    if (HasToken()) {
        uint8_t token[LoginComm::kTokenSize] = {};
        const std::string& text = settings.loginToken;
        // A token shorter than kTokenSize is padded with zero bytes, and a longer one is cut to
        // that size.
        for (size_t i = 0; i < text.size() && i < sizeof token; ++i) {
            token[i] = static_cast<uint8_t>(text[i]);
        }
        SetStatus("@Connecting", "", 0.25f, true);
        (void)mSession->LoginWithToken(token, settings.playerName.c_str());
        explicit_bzero(token, sizeof token);
        return;
    }
    if (mBoundPage == nullptr || mUserName == nullptr || mPassword == nullptr ||
        mEnter == nullptr || mExit == nullptr) {
        return;
    }
    // Both boxes are read before the password box is emptied on the next lines.
    std::string user = FILE_LOCAL::Narrow(mUserName);
    std::string password = FILE_LOCAL::Narrow(mPassword);
    FILE_LOCAL::WipeBox(mPassword);
    mEnter->SetVisible(false);
    mExit->SetVisible(false);
    mUserName->SetEnabled(false);
    mPassword->SetEnabled(false);
    // Takes the focus off the boxes that were just disabled.
    mBoundPage->SetFocus();
    ShowProgressPanel(true);
    SetStatus("@Connecting", "", 0.25f, true);
    (void)mSession->Login(user.c_str(), password);
    FILE_LOCAL::WipeText(password);
}

void Login::OnDialogOk() {
    ForgetDialogButton();
    // A token login has no input to return to, so its first failure quits.
    if (HasToken()) {
        mServices.RunConsoleLine("quit");
        return;
    }
    ++mRetries;
    // The first three OKs return to the input and the fourth quits. The count belongs to this
    // object and is not reset when a page is attached.
    if (mRetries > kMaxRetries) {
        mServices.RunConsoleLine("quit");
        return;
    }
    ShowProgressPanel(false);
    if (mSession != nullptr) {
        mSession->Shutdown();
    }
    // Undoes what Connect hid and disabled. Connect also emptied the password box, so the enter
    // button stays disabled until a password is typed again.
    FILE_LOCAL::Show(mEnter, true);
    FILE_LOCAL::Show(mExit, true);
    FILE_LOCAL::Enable(mUserName, true);
    FILE_LOCAL::Enable(mPassword, true);
    UpdateEnterButton();
    if (mUserName != nullptr) {
        mUserName->SetFocus();
    }
}
