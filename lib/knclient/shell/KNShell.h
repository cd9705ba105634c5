#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/CommandParser.h"
#include "game_engine/render/RenderDevice.h"
#include "knclient/shell/FramePacer.h"
#include "knclient/shell/FrameRateMeter.h"
#include "platform/device/AppWindow.h"

class ClientSettings;
class KNShellMsgProcHandler;
class ShellDeviceObjects;

// The one application window: creates it windowed or full screen, makes the
// drawing device through the device framework, runs the message pump that is
// the client's main loop and one frame step per idle turn, and handles device
// loss and reset, display-mode changes, resizing, screenshots and the
// frame-rate measurement.  The pieces live beside each other:
// KNShellWindow.cpp (window and placement), KNShellPump.cpp (pump and window
// messages), KNShellFrame.cpp (frame step) and KNShellDevice.cpp (device
// creation, reset and loss).
class KNShell : public CommandParserInterface {
public:
    using HResult = platform::device::HResult;

    // Failure codes of the device framework that ReportError explains.
    static constexpr HResult kErrorCouldNotReset = 0x8200000B;
    static constexpr uint32_t kDefaultWidth = 1024;
    static constexpr uint32_t kDefaultHeight = 768;
    // Presentation is timed under this performance counter.
    static constexpr int kPresentTimer = 103;
    static constexpr const char* kScreenShotName = "KNScreenShot";

    KNShell();
    ~KNShell() override;

    // The process's shell, made on the first call.
    static KNShell& GetInstance();
    // The shell whose pump runs, null outside Run.
    static KNShell* Running();

    // The window and the device backend the shell works with; set once before
    // Run (the program: the SDL window and the GL backend; tests: the scripted
    // window and the recording backend).
    void SetPlatform(std::unique_ptr<platform::device::AppWindow> window,
                     engine3d::Direct3DFactory factory);
    void SetMessageHook(KNShellMsgProcHandler* filter) { mMessageFilter = filter; }
    void AddDeviceObjects(ShellDeviceObjects* objects);
    void RemoveDeviceObjects(ShellDeviceObjects* objects);

    // 0 when the window could not be made, else 1 after the pump ended.
    int Run(bool editorMode);
    // 0 or a failure code.
    HResult CreateMainWindow(bool editorMode);
    HResult InitDevice();
    HResult ResetDevice(uint32_t width, uint32_t height, bool windowed, uint32_t backBuffers);
    HResult SetDisplayMode(uint32_t width, uint32_t height, bool windowed, uint32_t backBuffers);
    HResult ToggleFullScreen();
    void RunMessageLoop();
    // Asks the pump to close the window at its next turn, as the window
    // system's quit message would; safe inside a frame step, whose device
    // stays until the step has ended.
    void PostClose() { mClosePosted = true; }
    // The most frame steps a second the active pump runs (0: as many as it
    // can); vertical sync paces the present on its own.
    void SetFrameCap(uint32_t framesPerSecond) { mPacer.SetFrameCap(framesPerSecond); }
    FramePacer& GetPacer() { return mPacer; }
    HResult StepFrame();
    HResult ReportError(HResult code, int show);
    // Unmasks the floating-point exceptions of the client settings' trap
    // bits (option word 0x10 .. 0x100); no bit leaves every trap as it is.
    static void ApplyFloatingPointTraps(uint32_t options);
    // The window procedure: one window message.
    void HandleWindowEvent(const platform::device::WindowEvent& event);

    bool HandleCommand(int, const ArgList&) override { return false; }

    platform::device::AppWindow* GetWindow() const { return mWindow.get(); }
    engine3d::RenderDevice* GetFramework() const { return mFramework.get(); }
    const std::string& GetTitle() const { return mTitle; }
    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    bool IsWindowed() const { return mWindowed; }
    bool IsActive() const { return mActive; }
    bool IsReady() const { return mReady; }
    uint32_t GetBackBufferCount() const { return mBackBufferCount; }
    uint32_t GetPresentInterval() const { return mPresentInterval; }
    float GetFramesPerSecond() const { return mMeter.FramesPerSecond(); }
    const platform::device::Rect& GetClientRect() const { return mClientRect; }
    // Whether the window has the keyboard focus (the application's focus check).
    bool HasFocus() const;

    bool mShowHardwareCursor = false;
    bool mClipCursor = true;

private:
    // The client rectangle for the size: clamped to the usable area and
    // centred (at its right edge in editor mode).  Full screen: the display.
    platform::device::Rect PlaceWindow();
    void ApplyCursor();
    void ReleaseDeviceObjects();
    // The registered holders of device buffers let them go (reset and close).
    void ReleaseDeviceHolders();
    void RestoreDeviceObjects();
    void PresentTimed();
    void CloseWindow();
    void SendClose();
    int32_t ColourDepth() const;

    // The client settings (display size and depth, the frame's flags),
    // installed before the shell and taken when it is made.
    ClientSettings& mSettings;
    std::unique_ptr<platform::device::AppWindow> mWindow;
    engine3d::Direct3DFactory mFactory;
    // The one owner of the device framework; closing the window ends it.
    std::unique_ptr<engine3d::RenderDevice> mFramework;
    std::string mTitle = "Korvane";
    uint32_t mWidth = kDefaultWidth;
    uint32_t mHeight = kDefaultHeight;
    bool mWindowed = true;
    bool mEditorMode = false;
    bool mActive = false;
    bool mReady = false;
    uint32_t mBackBufferCount = 2;
    uint32_t mPresentInterval = 0x80000000;
    platform::device::Rect mWindowRect;
    platform::device::Rect mClientRect;
    FrameRateMeter mMeter;
    float mLastFrameTime = 0.0f;
    bool mQuitPosted = false;
    bool mClosePosted = false;
    FramePacer mPacer;
    KNShellMsgProcHandler* mMessageFilter = nullptr;
    std::vector<ShellDeviceObjects*> mDeviceObjects;
};
