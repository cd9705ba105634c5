// shell_window [--fullscreen] [--editor] [--recording]
//
// Opens the window the client opens, with the GL device (or the recording
// device), and runs the message pump until the window closes.  Prints
// "client X Y WIDTH HEIGHT" once the window is up and "closed" at the end.

#include <cstdio>
#include <cstring>
#include <memory>

#include "knclient/engine/ClientSettings.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/shell/ClientUIModule.h"
#include "knclient/shell/KNShell.h"
#include "platform/device/RecordingDirect3D.h"
#include "platform/gl/GlDirect3D.h"
#include "platform/gl/SdlAppWindow.h"
#include "platform/input/SdlInputDevices.h"

namespace {

// Prints where the window is at the first message the pump takes.
class FirstMessage : public KNShellMsgProcHandler {
public:
    explicit FirstMessage(KNShell& shell) : shell_(shell) {}
    bool HandleWindowMessage(const platform::device::WindowEvent&) override {
        if (!printed_) {
            printed_ = true;
            const platform::device::Rect& r = shell_.GetClientRect();
            std::printf("client %d %d %d %d\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
            std::fflush(stdout);
        }
        return true;
    }

private:
    KNShell& shell_;
    bool printed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    bool fullScreen = false, editor = false, recording = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fullscreen") == 0) {
            fullScreen = true;
        } else if (std::strcmp(argv[i], "--editor") == 0) {
            editor = true;
        } else if (std::strcmp(argv[i], "--recording") == 0) {
            recording = true;
        } else {
            std::fprintf(stderr, "usage: shell_window [--fullscreen] [--editor] [--recording]\n");
            return 2;
        }
    }
    ClientSettings::Get().windowed = !fullScreen;
    platform::input::SdlInputDevices input;
    InputDeviceSet::Get().SetDevices(&input);
    int result = 1;
    {
        KNShell shell;
        FirstMessage first(shell);
        shell.SetMessageHook(&first);
        shell.SetPlatform(std::make_unique<platform::device::SdlAppWindow>(&input),
                          [recording]() -> std::unique_ptr<platform::device::Direct3D> {
                              if (recording) {
                                  return std::make_unique<platform::device::RecordingDirect3D>();
                              }
                              return std::make_unique<platform::device::GlDirect3D>(
                                  platform::device::GlOutput::kWindow);
                          });
        result = shell.Run(editor) == 1 ? 0 : 1;
    }
    (void)ReleaseInputDevices();
    InputDeviceSet::Get().SetDevices(nullptr);
    std::printf("closed\n");
    return result;
}
