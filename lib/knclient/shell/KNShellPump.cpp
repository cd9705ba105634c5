/*
 * Turns window events and idle time into frame steps, and holds the one road by which the window
 * closes. Each turn of the loop takes at most one event; when an active window has none waiting,
 * it runs a frame step instead. Failed steps, failed waits and posted closes all go through
 * SendClose and HandleWindowEvent to CloseWindow, which sets the mQuitPosted that the loop tests.
 * mActive chooses between polling and waiting, and mReady lets frame steps run.
 */
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/input/Keyboard.h"
#include "knclient/shell/ClientUIModule.h"
#include "knclient/shell/KNShell.h"

namespace dev = platform::device;

void KNShell::RunMessageLoop() {
    mQuitPosted = false;
    while (!mQuitPosted) {
        dev::WindowEvent event;
        bool taken = false;
        if (mWindow == nullptr || !mWindow->Exists()) {
            // Nothing can deliver a message any more; the close road ran.
            break;
        }
        if (mClosePosted) {
            // Cleared first, so a close that the message filter holds back is not sent again on
            // every turn.
            mClosePosted = false;
            SendClose();
            continue;
        }
        // An active window polls, leaving idle turns for frames; an inactive one blocks until an
        // event comes, so it uses no processor time while idle.
        if (mActive) {
            taken = mWindow->PollEvent(event);
        } else if (!mWindow->WaitEvent(event)) {
            klog::Error("KNShell", "RunMessageLoop", "Waiting for window events failed");
            SendClose();
            continue;
        } else {
            taken = true;
        }
        if (taken) {
            // Minimised, every message is one frame step, run before the
            // message is handled.
            if (!mActive && mReady && dev::Failed(StepFrame())) {
                SendClose();
            }
            // Reached even when the failed step above has just closed the window, so the handlers
            // check the window and the framework before using them.
            HandleWindowEvent(event);
        } else if (mReady) {
            if (dev::Failed(StepFrame())) {
                SendClose();
            } else {
                // Only idle turns draw and wait: five queued events are handled in five turns
                // before the next frame is paced.
                mPacer.WaitForNextFrame();
            }
        }
    }
}

void KNShell::SendClose() {
    // Sent as an ordinary event, so the message filter sees it and can refuse it, and it does
    // nothing when this shell is not the running one.
    HandleWindowEvent({dev::WindowEventKind::kClose, 0, 0});
}

void KNShell::CloseWindow() {
    mActive = false;
    mReady = false;
    // What holds device buffers and state blocks gives them back while the
    // device still exists; after this they would dangle.
    if (mFramework != nullptr) {
        ReleaseDeviceHolders();
        // The engine keeps no pointer to a device that is about to go.
        if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance(); engine != nullptr) {
            engine->SetDevice(nullptr);
        }
    }
    // The device goes before the window it draws into.
    mFramework.reset();
    if (mWindow != nullptr) {
        mWindow->Destroy();
    }
    mQuitPosted = true;
    // A close still posted would otherwise shut the window on the first turn of a later run, since
    // RunMessageLoop resets only mQuitPosted.
    mClosePosted = false;
}

void KNShell::HandleWindowEvent(const dev::WindowEvent& event) {
    if (Running() != this) {
        return;
    }
    // A filter that returns false swallows the event, closes included.
    if (mMessageFilter != nullptr && !mMessageFilter->HandleWindowMessage(event)) {
        return;
    }
    const bool windowExists = mWindow != nullptr && mWindow->Exists();
    switch (event.kind) {
        case dev::WindowEventKind::kMinimized:
            mActive = false;
            break;
        case dev::WindowEventKind::kRestored:
            mActive = true;
            break;
        case dev::WindowEventKind::kFocusGained:
            if (windowExists) {
                Win32Keyboard::GetInstance()->NotifyGotFocus();
            }
            break;
        case dev::WindowEventKind::kFocusLost:
            if (windowExists) {
                Win32Keyboard::GetInstance()->NotifyLostFocus();
            }
            break;
        // Once mReady is set, the frame steps do the presenting and an expose needs nothing.
        case dev::WindowEventKind::kExposed:
            // While a reset is under way the last frame stands in.
            if (mFramework != nullptr && mFramework->GetDevice() != nullptr && !mReady &&
                mWindowed) {
                PresentTimed();
            }
            break;
        case dev::WindowEventKind::kClose:
            CloseWindow();
            break;
        case dev::WindowEventKind::kMouseMove:
            if (mActive && mReady && mFramework != nullptr) {
                int32_t x = event.x, y = event.y;
                if (!mWindowed) {
                    x += mClientRect.left;
                    y += mClientRect.top;
                }
                mFramework->SetCursorPosition(x, y, 0);
            }
            break;
        case dev::WindowEventKind::kResizeEnd: {
            if (!mActive || !mWindowed || !windowExists) {
                break;
            }
            dev::Rect client;
            if (!mWindow->GetClientRect(client)) {
                break;
            }
            mWindowRect = client;
            const auto width = static_cast<uint32_t>(client.right - client.left);
            const auto height = static_cast<uint32_t>(client.bottom - client.top);
            // Compared with the old rectangle before it is overwritten: a 1024 by 768 window that
            // only moved keeps its size, so its new position is stored and the device is not
            // reset.
            const bool changed =
                width != static_cast<uint32_t>(mClientRect.right - mClientRect.left) ||
                height != static_cast<uint32_t>(mClientRect.bottom - mClientRect.top);
            mClientRect = client;
            if (changed) {
                mWidth = width;
                mHeight = height;
                // Stays false if the reset fails; ReportError then shows the message and sends the
                // close.
                mReady = false;
                if (dev::Failed(ResetDevice(mWidth, mHeight, mWindowed, mBackBufferCount))) {
                    ReportError(kErrorCouldNotReset, 1);
                } else {
                    mReady = true;
                }
            }
            break;
        }
        case dev::WindowEventKind::kInput:
        case dev::WindowEventKind::kOther:
            break;
    }
}
