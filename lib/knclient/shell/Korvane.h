#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/text/CommandParser.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/RenderAppWrapper.h"

class ClientSettings;
class ClientUIModule;
namespace platform::os {
class WorkingSet;
}

// The application object the engine calls back: start-up once the device
// exists, the frame, the hook after the device was restored, every engine
// file access (the asset database's standard services), the sounds of
// animations and effects, and the console command "heap".  The program makes
// it before the engine and deletes it after the engine.
class Korvane final : public engine3d::E3D_RenderApp,
                      public engine3d::AssetFileServices,
                      public engine3d::E3D_AudioServices,
                      public CommandParserInterface {
public:
    static constexpr int kHeapCommand = 1;
    // The working-set request of start-up and its step-down.
    static constexpr int64_t kWorkingSetMinimum = 0x20000000;
    static constexpr int64_t kWorkingSetMaximum = 0x30000000;
    static constexpr int64_t kWorkingSetStep = 0x800000;
    static constexpr int64_t kWorkingSetMargin = 0x4000000;
    static constexpr int64_t kWorkingSetSmall = 0x8000000;
    // Frames after the focus came back that raise the state bit 0x2000.
    static constexpr int kFocusReturnFrames = 4;
    static constexpr float kFieldOfView = 0.8975972f;
    static constexpr uint32_t kEngineFlagSource = 0x400;
    static constexpr uint32_t kEngineFlagMirror = 0x1000;

    // What start-up makes of the client above the shell: the client UI
    // module (kept when it exists already) and the engine front.
    struct StartupHooks {
        std::function<ClientUIModule*()> createUIModule;
        std::function<void()> createEngineFront;
    };

    // working set: the process's (the program) or a scripted one (tests).
    explicit Korvane(std::unique_ptr<platform::os::WorkingSet> workingSet);
    ~Korvane() override;

    void SetStartupHooks(StartupHooks hooks) { mHooks = std::move(hooks); }
    // Told of a start map whose name was refused (the name as it may be
    // shown, and why): it is a map that cannot be loaded.
    void SetStartMapRefused(std::function<void(const std::string&, const std::string&)> told) {
        mStartMapRefused = std::move(told);
    }
    // The maps start-up loads offline; empty for none.
    void SetStartMaps(std::string first, std::string second);
    // Whether the main window has the focus (the window shell answers).
    void SetFocusSource(std::function<bool()> source) { mHasFocus = std::move(source); }
    ClientUIModule* GetUIModule() const { return mUIModule; }
    // The minimum that start-up settled on, in bytes.
    int64_t GetWorkingSetMinimum() const { return mWorkingSetMinimum; }

    // E3D_RenderApp.
    bool Startup(int argument) override;
    void Shutdown() override {}
    bool Frame() override;
    void OnDeviceRestored() override;

    // E3D_AudioServices.
    int32_t PlaySound2D(const char* name, int loops) override;
    // volume 0 .. 127 is passed on as 0 .. 1.
    int32_t PlaySound3D(const char* name, int loops, const float position[3],
                        const float velocity[3], float range, int volume, uint32_t flags) override;

    bool HandleCommand(int id, const ArgList& args) override;

private:
    void SetWorkingSet();
    // The frame's steps (Frame).
    void CheckFocus();
    void UpdateEngine();
    void EndEngineFrame();
    void ReportMemory();
    void LoadStartMap(const std::string& name);

    // The client settings (focus, memory statistics, the start-up's flags),
    // taken at construction.
    ClientSettings& mSettings;
    std::unique_ptr<platform::os::WorkingSet> mWorkingSet;
    int64_t mWorkingSetMinimum = 0;
    std::function<void(const std::string&, const std::string&)> mStartMapRefused;
    StartupHooks mHooks;
    ClientUIModule* mUIModule = nullptr;
    std::string mStartMaps[2];
    std::function<bool()> mHasFocus;
    int mFocusFrames = 0;
    uint32_t mFrames = 0;
    int32_t mLastWorkingSet = 0;
};
