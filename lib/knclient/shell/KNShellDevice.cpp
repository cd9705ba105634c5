/*
 * Brings up the drawing device, resets it to a new size or mode, and tells the holders of device
 * buffers when to let go and when to rebuild. InitDevice needs the window and the factory in
 * place; later resets come from the frame step, the end of a resize and display-mode changes. Both
 * paths finish with the cursor and then the restore, which hands the engine its device and screen
 * size. mReady is not set here but left to the callers.
 */
#include <algorithm>

#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/shell/ClientUIModule.h"
#include "knclient/shell/KNShell.h"
#include "platform/os/MessageBox.h"

namespace dev = platform::device;

int32_t KNShell::ColourDepth() const {
    // Two depths come out: a setting of 16 or less gives 16, anything above gives 24, so 32 also
    // becomes 24.
    return mSettings.colorDepth <= 16 ? 16 : 24;
}

void KNShell::AddDeviceObjects(ShellDeviceObjects* objects) {
    // Null and repeated pointers are dropped, so a holder is called once per release or restore.
    // The list does not own its entries: a holder must be removed before it is destroyed, and not
    // from inside its own callback, since the loops below walk this vector.
    if (objects != nullptr &&
        std::find(mDeviceObjects.begin(), mDeviceObjects.end(), objects) == mDeviceObjects.end()) {
        mDeviceObjects.push_back(objects);
    }
}

void KNShell::RemoveDeviceObjects(ShellDeviceObjects* objects) {
    mDeviceObjects.erase(std::remove(mDeviceObjects.begin(), mDeviceObjects.end(), objects),
                         mDeviceObjects.end());
}

dev::HResult KNShell::InitDevice() {
    ClientSettings& settings = mSettings;
    // Stored before Init so that after a failure CreateMainWindow can still ask it which error was
    // already shown.
    mFramework = std::make_unique<engine3d::RenderDevice>(mFactory);
    // The framework's own error path (a message box, then closing) is ours.
    mFramework->SetCloseWindow([this] { SendClose(); });
    mFramework->SetClientRectSource([this](dev::Rect& out) { return mWindow->GetClientRect(out); });
    const int32_t depth = ColourDepth();
    if (const uint32_t hr = mFramework->Init(mWindowed, static_cast<int>(mWidth),
                                             static_cast<int>(mHeight), depth, true);
        dev::Failed(hr)) {
        return hr;
    }
    mPresentInterval = settings.IsFlagSet(ClientSettings::kDisplaySync) ? 1u : 0x80000000u;
    mBackBufferCount = settings.IsFlagSet(ClientSettings::kDisplayTripleBuffer) ? 2u : 1u;
    const HResult hr = mFramework->CreateDevice(
        mWindow->NativeHandle(), static_cast<int>(mWidth), static_cast<int>(mHeight), depth,
        mWindowed, static_cast<int>(mBackBufferCount), mPresentInterval, 1);
    if (dev::Failed(hr)) {
        return hr;
    }
    if (mWindowed) {
        mWindow->Place(mWindowRect, false);
    }
    ApplyCursor();
    RestoreDeviceObjects();
    mActive = true;
    return 0;
}

dev::HResult KNShell::ResetDevice(uint32_t width, uint32_t height, bool windowed,
                                  uint32_t backBuffers) {
    if (mFramework == nullptr) {
        return dev::result::kInvalidCall;
    }
    // Buffers must be let go before the reset, which can fail while some are still held.
    ReleaseDeviceObjects();
    const HResult hr = mFramework->Reset(static_cast<int>(width), static_cast<int>(height),
                                         windowed, static_cast<int>(backBuffers), 1);
    if (dev::Failed(hr)) {
        if (hr == dev::result::kDeviceLost) {
            platform::os::OutputDebugText(
                "DEVICE_LOST error resetting D3D Device, something hasn't gotten an "
                "InvalidateDeviceObjects() call.\n");
        }
        // The holders stay released on this path; in the pump a failed frame step then closes the
        // window.
        return hr;
    }
    ApplyCursor();
    RestoreDeviceObjects();
    return 0;
}

void KNShell::ApplyCursor() {
    if (mShowHardwareCursor && !mWindowed) {
        mFramework->ShowCursor(true);
    }
    // Confined in full screen, freed when windowed; with mClipCursor off the confinement is left
    // as it was.
    if (mClipCursor) {
        mWindow->ConfineCursor(!mWindowed);
    }
}

void KNShell::ReleaseDeviceObjects() {
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance(); engine != nullptr) {
        engine->InvalidateDeviceObjects();
        (void)engine->ReleaseDeviceResources();
    }
    ReleaseDeviceHolders();
}

void KNShell::ReleaseDeviceHolders() {
    for (ShellDeviceObjects* objects : mDeviceObjects) {
        objects->ReleaseDeviceObjects();
    }
}

void KNShell::RestoreDeviceObjects() {
    // The sizes come from the device's own parameters, and the engine must have them and the
    // device before its restore runs.
    const dev::PresentParameters& params = mFramework->GetPresentParameters();
    const auto width = static_cast<float>(params.backBufferWidth);
    const auto height = static_cast<float>(params.backBufferHeight);
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance(); engine != nullptr) {
        engine->SetWindow(mWindow->NativeHandle());
        engine->SetScreenWidth(width);
        engine->SetScreenHeight(height);
        engine->SetDevice(mFramework->GetDevice());
        // Also tells the application, which fits the interface to the screen.
        engine->RestoreDeviceObjects();
    }
    for (ShellDeviceObjects* objects : mDeviceObjects) {
        objects->RestoreDeviceObjects();
    }
}

// A failed present is ignored here; the next frame step finds a lost device through
// TestCooperativeLevel.
void KNShell::PresentTimed() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine != nullptr) {
        engine->StartTimer(kPresentTimer);
    }
    (void)mFramework->Present();
    if (engine != nullptr) {
        engine->StopTimer(kPresentTimer);
    }
}
