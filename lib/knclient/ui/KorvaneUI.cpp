#include "knclient/ui/KorvaneUI.h"

#include <cstdio>

#include "core/CommandParser.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/TextConversion.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/ConfigurationName.h"
#include "knclient/input/InputSystem.h"
#include "knclient/input/KeyChord.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/Keyboard.h"
#include "knclient/ui/CFontManager.h"
#include "knclient/ui/EngineGlyphTextureHost.h"
#include "knclient/ui/KNIMEInterface.h"
#include "knclient/ui/KNUIStringFactory.h"
#include "knclient/ui/SkelScriptEngine.h"
#include "knclient/ui/SkelSoundCanvas.h"
#include "knclient/ui/SkelTextureCanvas.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "platform/device/AppWindow.h"
#include "ui/UIInputMethod.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

KorvaneUI* gInstance = nullptr;

// Key-map modifier bits.
constexpr uint16_t kShift = 1;
constexpr uint16_t kCtrl = 2;
constexpr uint16_t kAlt = 4;

// A hat's raw value is its angle in hundredths of a degree; anything past a
// full turn (the centred value) is no direction.
constexpr int32_t kHatFullTurn = 36000;
constexpr int32_t kHatQuarter = 9000;

int32_t HatDirection(int32_t raw) {
    if (raw < 0 || raw >= kHatFullTurn) {
        return -1;
    }
    return ((raw + kHatQuarter / 2) / kHatQuarter) % 4;
}

}  // namespace FILE_LOCAL
}  // namespace

KorvaneUI::KorvaneUI(int32_t mode, std::unique_ptr<KorvaneUISessions> sessions)
    : mMode(mode), mSessions(std::move(sessions)) {
    if (FILE_LOCAL::gInstance == nullptr) {
        FILE_LOCAL::gInstance = this;
    }
    if (KeyMapHost::Get() == nullptr) {
        KeyMapHost::Set(this);
    }
    (void)SetLayoutConfiguration(".", "user");
    Services::Register(&mLayoutFile);
    // The shared string table is read once, here, before any screen asks.
    (void)StringTable::GetInstance();
}

KorvaneUI::~KorvaneUI() {
    mSessions.reset();
    // The screens go in their order, then the HUD and the windows; the
    // registry only points at them.
    mModules.clear();
    mUnloadQueue.clear();
    mShownPages.clear();
    mPageStates.clear();
    mSplash.reset();
    mLoadingScreen.reset();
    mCredits.reset();
    mNews.reset();
    mLogin.reset();
    mSelectServer.reset();
    mSelectEmpire.reset();
    mInstantAction.reset();
    mCharacterList.reset();
    mCreateCharacter.reset();
    mHelpPage.reset();
    mHud.reset();
    mVideoUI.reset();
    mLinkDeadPage.reset();
    if (UIManager* manager = UIManager::Find()) {
        if (mScriptEngine != nullptr && manager->GetScriptEngine() == mScriptEngine.get()) {
            manager->SetScriptEngine(nullptr);
        }
        if (mStringFactory != nullptr) {
            manager->RemoveLocalizedStringFactory(mStringFactory.get());
        }
        if (mFonts != nullptr && manager->GetFontManager() == mFonts.get()) {
            manager->SetFontManager(nullptr);
        }
        if (mSoundCanvas != nullptr && manager->GetSoundCanvas() == mSoundCanvas.get()) {
            manager->SetSoundCanvas(nullptr);
        }
        if (mTextureFactory != nullptr) {
            manager->RemoveCanvasFactory(mTextureFactory.get());
        }
    }
    mFonts.reset();
    mScriptEngine.reset();
    mCommandParser.reset();
    Services::Unregister(&mLayoutFile);
    if (GetPage() != nullptr) {
        DetachPage();
    }
    mDialogs = nullptr;
    mRootRef.Reset();
    mStringFactory.reset();
    mIme.reset();
    if (KeyMapHost::Get() == this) {
        KeyMapHost::Set(nullptr);
    }
    if (FILE_LOCAL::gInstance == this) {
        FILE_LOCAL::gInstance = nullptr;
        StringTable::DestroyInstance();
    }
}

bool KorvaneUI::InstallEngineServices(engine3d::MyThunk* thunk) {
    UIManager* manager = UIManager::GetInstance();
    if (mTextureFactory == nullptr) {
        mTextureFactory = std::make_unique<SkelTextureCanvasFactory>(thunk);
        manager->AddCanvasFactory(mTextureFactory.get());
    }
    if (mSoundCanvas == nullptr) {
        mSoundCanvas = std::make_unique<SkelSoundCanvas>();
        manager->SetSoundCanvas(mSoundCanvas.get());
    }
    if (thunk == nullptr || mFonts != nullptr) {
        return mFonts != nullptr;
    }
    mGlyphTextures = std::make_unique<EngineGlyphTextureHost>(*thunk);
    return InstallFontManager(mGlyphTextures.get());
}

bool KorvaneUI::InstallFontManager(GlyphTextureHost* host) {
    auto fonts = std::make_unique<CFontManager>(host);
    if (fonts->Initialize() != 0) {
        return false;
    }
    fonts->SetLanguage(ClientSettings::Instance().language);
    UIManager::GetInstance()->SetFontManager(fonts.get());
    mFonts = std::move(fonts);
    return true;
}

KorvaneUI* KorvaneUI::GetInstance() {
    return FILE_LOCAL::gInstance;
}

void KorvaneUI::Update(uint32_t milliseconds) {
    const float dt =
        mFirstFrame ? 0.0f : static_cast<float>(milliseconds - mLastMilliseconds) * 0.001f;
    mFirstFrame = false;
    mLastMilliseconds = milliseconds;
    mKeyboardCapture = mCaptureRequest;

    InputSystem& input = InputSystem::Instance();
    if (input.IsReplaying()) {
        (void)input.LoadReplayFrame();
    }
    Keyboard* keyboard = Win32Keyboard::GetInstance();
    keyboard->BeginFrame();
    KeyMapManager& keys = KeyMapManager::GetInstance();
    keys.SetModifiers(ReadKeyMapModifiers());
    // The input method's reports become input-method notices and typed
    // characters in the input queues, dispatched with the rest below.
    UIInputMethod::PumpIME();
    input.Dispatch(*this);
    if (mSessions) {
        mSessions->Pump(milliseconds);
    }
    if (mKeyboardCapture) {
        keys.ResetAll();
    } else {
        keys.Update();
        if (mSessions) {
            mSessions->ProcessKeyMap(keys);
        }
    }
    if (mSessions) {
        mSessions->UpdateGame(dt);
        mSessions->DrawWorld(dt);
    }
    keyboard->EndFrame();
    keys.EndFrame();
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

bool KorvaneUI::OnKeyDown(uint32_t keyCode, uint32_t, uint32_t) {
    if (!mKeyboardCapture && keyCode != 0) {
        KeyMapManager::GetInstance().OnKeyDown(keyCode);
    }
    return true;
}

bool KorvaneUI::OnKeyUp(uint32_t keyCode, uint32_t) {
    // A release always reaches the key maps, so no key stays held across a
    // capture.
    if (keyCode != 0) {
        KeyMapManager::GetInstance().OnKeyUp(keyCode);
    }
    return true;
}

bool KorvaneUI::OnKeyPress(uint32_t keyCode, uint32_t, uint32_t repeat) {
    if (repeat != 0 || mKeyboardCapture || keyCode == 0) {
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
        RaiseAction(action);
    }
    return true;
}

bool KorvaneUI::OnMouse(const MouseEvent& event) {
    for (uint32_t i = 0; i < kMouseButtonCount; ++i) {
        const uint32_t bit = 1u << i;
        const bool now = (event.buttons & bit) != 0;
        if (now && (mMouseButtons & bit) == 0) {
            PressCode(kFirstMouseCode + i);
        } else if (!now && (mMouseButtons & bit) != 0) {
            ReleaseCode(kFirstMouseCode + i);
        }
    }
    mMouseButtons = event.buttons;
    // A wheel step is a press and release within the frame.
    if (event.wheel != 0) {
        const uint32_t code = event.wheel > 0 ? kWheelUpCode : kWheelDownCode;
        PressCode(code);
        ReleaseCode(code);
    }
    return true;
}

bool KorvaneUI::OnJoystickValue(const JoystickValueRecord& record) {
    if (record.kind == kJoystickButtons) {
        const uint32_t buttons = static_cast<uint32_t>(record.values[0]);
        for (uint32_t i = 0; i < kJoystickButtonCount; ++i) {
            const uint32_t bit = 1u << i;
            if ((buttons & bit) != 0 && (mJoystickButtons & bit) == 0) {
                PressCode(kFirstJoystickButtonCode + i);
            } else if ((buttons & bit) == 0 && (mJoystickButtons & bit) != 0) {
                ReleaseCode(kFirstJoystickButtonCode + i);
            }
        }
        mJoystickButtons = buttons;
    } else if (record.kind == kJoystickHats) {
        for (uint32_t hat = 0; hat < kHatCount; ++hat) {
            const int32_t before = FILE_LOCAL::HatDirection(mHats[hat]);
            const int32_t after = FILE_LOCAL::HatDirection(record.values[hat]);
            if (before != after) {
                if (before >= 0) {
                    ReleaseCode(kFirstHatCode + 4 * hat + static_cast<uint32_t>(before));
                }
                if (after >= 0) {
                    PressCode(kFirstHatCode + 4 * hat + static_cast<uint32_t>(after));
                }
            }
            mHats[hat] = record.values[hat];
        }
    }
    return true;
}

void KorvaneUI::PressCode(uint32_t code) {
    KeyMapManager& keys = KeyMapManager::GetInstance();
    if (keys.IsKeyDown(code)) {
        return;
    }
    keys.OnKeyDown(code);
    int32_t action = -1;
    int32_t set = -1;
    if (keys.FindEventAction(code, action, set, -1)) {
        RaiseAction(action);
    }
}

void KorvaneUI::ReleaseCode(uint32_t code) {
    KeyMapManager::GetInstance().OnKeyUp(code);
}

void KorvaneUI::RaiseAction(int32_t action) {
    if (mSessions) {
        mSessions->RaiseAction(action);
    }
}

bool KorvaneUI::OnValue(uint32_t) {
    return true;
}

bool KorvaneUI::OnJoystickPoll(Joystick*) {
    return true;
}

bool KorvaneUI::OnData(const uint8_t*, size_t) {
    return true;
}

bool KorvaneUI::LookUpString(const std::string& key, std::u16string& text) {
    const char16_t* stored = StringTable::GetInstance().FindString(std::string_view(key));
    if (stored == nullptr) {
        return false;
    }
    text = stored;
    return true;
}

std::u16string KorvaneUI::FormatText(const std::u16string& format, const std::u16string& argument) {
    std::u16string out;
    ::FormatText(out, format.c_str(), argument.c_str());
    return out;
}

std::u16string KorvaneUI::FormatText(const std::u16string& format,
                                     const std::vector<std::u16string>& arguments) {
    const char16_t* args[6] = {};
    for (size_t k = 0; k < arguments.size() && k < 6; ++k) {
        args[k] = arguments[k].c_str();
    }
    std::u16string out;
    ::FormatText(out, format.c_str(), args[0], args[1], args[2], args[3], args[4], args[5]);
    return out;
}

void KorvaneUI::QueueHudText(const std::string& text) {
    mHudTexts.push_back(text);
}

void KorvaneUI::ShowMessageDialog(const std::string& text) {
    mLastMessage = text;
    klog::Info("KorvaneUI", "ShowMessageDialog", "%s", text.c_str());
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

bool KorvaneUI::IsWorldConnected() const {
    return mSessions != nullptr && mSessions->IsWorldConnected();
}

void KorvaneUI::AttachPage(UIPage* page) {
    KNUIModule::AttachPage(page);
    UIManager::GetInstance()->SetRootPage(page);
}

void KorvaneUI::DetachPage() {
    // Find, not GetInstance: the module may go after the manager at exit.
    UIManager* manager = UIManager::Find();
    if (manager != nullptr && manager->GetRootPage() == GetPage()) {
        manager->SetRootPage(nullptr);
    }
    KNUIModule::DetachPage();
}

bool KorvaneUI::OnDeviceRestored(float width, float height) {
    // The comparisons are written so that a NaN fails them: a float that
    // does not fit an int must never reach the conversion.
    const auto fits = [](float side) {
        return side >= 1.0f && side <= static_cast<float>(kMaxScreenSide);
    };
    if (!fits(width) || !fits(height)) {
        klog::Warning("KorvaneUI", "OnDeviceRestored", "Screen size %g x %g kept at %d x %d",
                      static_cast<double>(width), static_cast<double>(height), mScreenWidth,
                      mScreenHeight);
        return false;
    }
    mScreenWidth = static_cast<int32_t>(width);
    mScreenHeight = static_cast<int32_t>(height);
    if (UIPage* root = GetPage(); root != nullptr) {
        root->Pack();
        root->SetSize(UIPoint(mScreenWidth, mScreenHeight));
    }
    if (mHud) {
        mHud->Refresh(mScreenWidth, mScreenHeight);
    }
    return true;
}

bool KorvaneUI::HandleWindowMessage(const platform::device::WindowEvent& event) {
    using platform::device::WindowEventKind;
    switch (event.kind) {
        case WindowEventKind::kFocusLost:
            ReleaseHeldCodes();
            break;
        case WindowEventKind::kMouseMove:
            UIManager::GetInstance()->SetLastMouseCoord(UIPoint(event.x, event.y));
            break;
        default:
            break;
    }
    return true;
}

void KorvaneUI::ReleaseHeldCodes() {
    KeyMapManager& keys = KeyMapManager::GetInstance();
    for (uint32_t code = 0; code <= keycode::kHighest; ++code) {
        if (keys.IsKeyDown(code)) {
            keys.OnKeyUp(code);
        }
    }
    // Buttons still held when the focus comes back go down again.
    mMouseButtons = 0;
    mJoystickButtons = 0;
    for (int32_t& hat : mHats) {
        hat = -1;
    }
}

void KorvaneUI::SetHUD(std::unique_ptr<KorvaneUIHud> hud) {
    mHud = std::move(hud);
    if (mHud != nullptr) {
        RegisterModule("hud", mHud.get());
    } else {
        mModules.erase("hud");
    }
}

void KorvaneUI::PrintQueuedHudTexts() {
    if (!mHud) {
        return;
    }
    // Taken first: a line printed may queue another, which waits a frame.
    std::vector<std::string> texts;
    texts.swap(mHudTexts);
    for (const std::string& text : texts) {
        mHud->PrintChatLine(text);
    }
}

void KorvaneUI::RefreshKeyLabels() {
    if (mHud) {
        mHud->RefreshKeyLabels();
    }
}

bool KorvaneUI::SetLayoutConfiguration(const std::string& folder,
                                       const std::string& configuration) {
    if (!IsValidConfigurationName(configuration)) {
        klog::Error("KorvaneUI", "SetLayoutConfiguration", "Refused configuration name \"%s\"",
                    configuration.c_str());
        return false;
    }
    mLayoutFile.path = folder + "/" + configuration + "_ui.lst";
    return true;
}

const char* KorvaneUI::StandardDialogName(int32_t flags) {
    const bool frontEnd = (flags & kDialogFrontEnd) != 0;
    if ((flags & kDialogTextEntry) != 0) {
        return frontEnd ? "FrontendTextDialog" : "DefaultTextDialog";
    }
    if ((flags & kDialogOkCancel) != 0) {
        return frontEnd ? "FrontendOKCancelDialog" : "DefaultOKCancelDialog";
    }
    if ((flags & kDialogPlain) != 0) {
        return "FrontendDialog";
    }
    return frontEnd ? "FrontendOKDialog" : "DefaultOKDialog";
}

bool KorvaneUI::ShowMessageDialog(int32_t flags, const std::string& text, UIButton*& ok,
                                  UIButton*& cancel, UIText*& textWidget) {
    ok = nullptr;
    cancel = nullptr;
    textWidget = nullptr;
    const char* name = StandardDialogName(flags);
    UIPage* root = GetPage();
    UIWidget* dialog = root != nullptr ? static_cast<UIWidget*>(root->GetObjectFromPathTyped(
                                             std::string("Dialogs.") + name, UITypeId::Widget))
                                       : nullptr;
    if (dialog == nullptr) {
        klog::Error("KorvaneUI", "ShowMessageDialog", "No dialog \"%s\"", name);
        return false;
    }
    textWidget = static_cast<UIText*>(dialog->GetObjectFromPathTyped("Text", UITypeId::Text));
    ok = static_cast<UIButton*>(dialog->GetObjectFromPathTyped("OK", UITypeId::Button));
    cancel = static_cast<UIButton*>(dialog->GetObjectFromPathTyped("Cancel", UITypeId::Button));
    if (textWidget != nullptr) {
        // The text is only ever the property's value, never a script.
        (void)textWidget->SetProperty("Text", ToWideString(text.c_str()));
    }
    for (UIButton* button : {ok, cancel}) {
        if (button != nullptr) {
            (void)button->SetProperty("OnPress", u"ui_hidedialog");
        }
    }
    dialog->SetVisible(true);
    dialog->SetFocus();
    return true;
}
