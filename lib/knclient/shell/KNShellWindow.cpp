#include <algorithm>
#include <clocale>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/shell/KNShell.h"
#include "platform/os/MessageBox.h"

namespace dev = platform::device;

namespace {
namespace knshell_window {

KNShell* gRunning = nullptr;

const char* ErrorText(KNShell::HResult code) {
    if (code == 0x8200000C) {
        return "Warning: Nothing will be rendered.\nThe reference rendering device was "
               "selected, but your\ncomputer only has a reduced-functionality reference "
               "device\ninstalled.  Install the DirectX SDK to get the full\nreference "
               "device.\n";
    }
    const char* text = engine3d::DeviceErrorText(code);
    return text != nullptr ? text : "Generic Korvane application error.";
}

}  // namespace knshell_window
}  // namespace

KNShell::KNShell() : mSettings(ClientSettings::Get()) {}

KNShell::~KNShell() {
    if (knshell_window::gRunning == this) {
        knshell_window::gRunning = nullptr;
    }
    // The framework goes before the window its device draws into.
    mFramework.reset();
    mWindow.reset();
}

KNShell& KNShell::GetInstance() {
    return Services::Require<KNShell>();
}

KNShell* KNShell::Running() {
    return knshell_window::gRunning;
}

void KNShell::SetPlatform(std::unique_ptr<dev::AppWindow> window,
                          engine3d::Direct3DFactory factory) {
    mFramework.reset();
    mWindow = std::move(window);
    mFactory = std::move(factory);
}

int KNShell::Run(bool editorMode) {
    knshell_window::gRunning = this;
    if (CreateMainWindow(editorMode) != 0) {
        knshell_window::gRunning = nullptr;
        return 0;
    }
    RunMessageLoop();
    knshell_window::gRunning = nullptr;
    return 1;
}

dev::Rect KNShell::PlaceWindow() {
    dev::Rect area;
    if (!mWindowed) {
        // Full screen covers the display as it is (no display-mode switch),
        // so the back buffer, the screen size and the UI's layout are the
        // display's, whatever size was asked for.
        if (mWindow->GetDisplayBounds(area) && area.right > area.left && area.bottom > area.top) {
            mWidth = static_cast<uint32_t>(area.right - area.left);
            mHeight = static_cast<uint32_t>(area.bottom - area.top);
        } else {
            area = {0, 0, static_cast<int32_t>(mWidth), static_cast<int32_t>(mHeight)};
        }
        return area;
    }
    if (!mWindow->GetUsableBounds(area)) {
        area = {0, 0, static_cast<int32_t>(mWidth), static_cast<int32_t>(mHeight)};
    }
    const auto areaWidth = static_cast<uint32_t>(std::max(area.right - area.left, 1));
    const auto areaHeight = static_cast<uint32_t>(std::max(area.bottom - area.top, 1));
    mWidth = std::min(mWidth, areaWidth);
    mHeight = std::min(mHeight, areaHeight);
    const auto width = static_cast<int32_t>(mWidth);
    const auto height = static_cast<int32_t>(mHeight);
    dev::Rect client;
    client.left =
        mEditorMode ? area.right - width : area.left + (area.right - area.left - width) / 2;
    client.top = area.top + (area.bottom - area.top - height) / 2;
    client.right = client.left + width;
    client.bottom = client.top + height;
    return client;
}

dev::HResult KNShell::CreateMainWindow(bool editorMode) {
    if (mWindow == nullptr) {
        klog::Error("KNShell", "CreateMainWindow", "No window layer was given");
        return ReportError(0x82000001, 1);
    }
    ClientSettings& settings = mSettings;
    mEditorMode = editorMode;
    // SDL titles are UTF-8 in every language, so no language needs a wide
    // form of its own.
    mTitle = editorMode ? "KNEditor" : "Korvane";
    mWidth = kDefaultWidth;
    mHeight = kDefaultHeight;
    mWindowed = settings.windowed;
    if (!mWindow->Exists()) {
        const dev::Rect client = PlaceWindow();
        std::string error;
        if (!mWindow->Create(mTitle, client, !mWindowed, error)) {
            klog::Error("KNShell", "CreateMainWindow", "The window could not be made: %s",
                        error.c_str());
            return ReportError(0x82000001, 1);
        }
    }
    (void)mWindow->GetClientRect(mClientRect);
    mWindowRect = mClientRect;
    if (const HResult hr = InitDevice(); dev::Failed(hr)) {
        // The framework shows its own start-up failures: the user sees each
        // once, and the window still closes.
        if (mFramework != nullptr && mFramework->GetShownError() == hr) {
            if (mWindow->Exists()) {
                SendClose();
            }
            return hr;
        }
        return ReportError(hr, 1);
    }
    // The character classes follow the user's locale; numbers keep the C
    // locale, so formats and parsing read the same everywhere.
    std::setlocale(LC_CTYPE, "");
    mReady = true;
    if (const int32_t result = SetUpMouse(); result != InputDeviceSet::kOk) {
        return static_cast<HResult>(result);
    }
    (void)AcquireMouse();
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance(); engine != nullptr) {
        engine->SetDevice(mFramework->GetDevice());
        if (!engine->Initialize()) {
            klog::Error("KNShell", "CreateMainWindow", "The engine's late start-up failed");
        }
    }
    return 0;
}

dev::HResult KNShell::ReportError(HResult code, int show) {
    if (show != 1) {
        return code;
    }
    std::string text = knshell_window::ErrorText(code);
    text += "\n\nKorvane will now exit.";
    platform::os::ShowMessageBox(mTitle, text, platform::os::MessageBoxIcon::kError);
    if (mWindow != nullptr && mWindow->Exists()) {
        SendClose();
    }
    return code;
}

dev::HResult KNShell::SetDisplayMode(uint32_t width, uint32_t height, bool windowed,
                                     uint32_t backBuffers) {
    mReady = false;
    mWidth = width;
    mHeight = height;
    mBackBufferCount = backBuffers;
    mWindowed = windowed;
    // Windowed, the size is clamped to the work area; full screen, it is the
    // display's.  Either way the device is reset to the size the window has.
    const dev::Rect client = PlaceWindow();
    if (dev::Failed(ResetDevice(mWidth, mHeight, mWindowed, mBackBufferCount))) {
        return dev::result::kFail;
    }
    mWindow->Place(client, !mWindowed);
    if (mWindowed) {
        (void)mWindow->GetClientRect(mClientRect);
        mWindowRect = mClientRect;
    }
    mReady = true;
    return 0;
}

dev::HResult KNShell::ToggleFullScreen() {
    return SetDisplayMode(mWidth, mHeight, !mWindowed, mBackBufferCount);
}

bool KNShell::HasFocus() const {
    return mWindow != nullptr && mWindow->HasFocus();
}
