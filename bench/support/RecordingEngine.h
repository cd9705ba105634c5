#pragma once
// The engine the drawing and object benches run on: an initialised engine
// over the recording device with a 1024 x 768 back buffer, its files and the
// database manager's loose files in a temporary folder of the bench's own.
// A bench keeps one for the whole run: a second engine would register the
// engine's console commands again.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/files/DataBaseManager.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/RenderCore.h"
#include "platform/device/RecordingDirect3D.h"

namespace benchsupport {

class BenchRenderApp final : public engine3d::E3D_RenderApp {
public:
    bool Startup(int) override { return true; }
    void Shutdown() override {}
    bool Frame() override { return true; }
    void OnDeviceRestored() override {}
};

class RecordingEngine {
public:
    // Makes the folder (temp/<name>) and the database manager over it; the
    // bench writes its records there before StartEngine.
    explicit RecordingEngine(const char* name)
        : folder(std::filesystem::temp_directory_path() / name) {
        std::filesystem::create_directories(folder);
        DataBaseManager::CreateInstance(folder.string()).allowLooseReads = true;
    }
    // The engine and device (unless stopped already), the database manager
    // and the folder with everything in it.
    ~RecordingEngine() {
        StopEngine();
        DataBaseManager::DestroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    RecordingEngine(const RecordingEngine&) = delete;
    RecordingEngine& operator=(const RecordingEngine&) = delete;

    void StartEngine() {
        namespace dev = platform::device;
        engine = std::make_unique<engine3d::Engine3d>(
            files, std::array<int32_t, 6>{64, 256, 256, 32, 32, 8}, nullptr,
            engine3d::EngineFolders{folder.string(), folder.string()});
        dev::PresentParameters params;
        params.backBufferWidth = 1024;
        params.backBufferHeight = 768;
        params.backBufferFormat = dev::fmt::kX8R8G8B8;
        params.windowed = true;
        (void)d3d.CreateDevice(0, dev::DeviceType::kHal, nullptr,
                               dev::create::kMixedVertexProcessing, params, device);
        engine->GetRenderCore().SetDevice(device.get());
        engine->SetRenderApp(&app);
        (void)engine->Initialize();
    }
    // The engine goes before its device.
    void StopEngine() {
        engine.reset();
        device.reset();
    }

    std::filesystem::path folder;
    engine3d::AssetFileServices files;
    platform::device::RecordingDirect3D d3d;
    std::unique_ptr<platform::device::Device> device;
    BenchRenderApp app;
    std::unique_ptr<engine3d::Engine3d> engine;
};

}  // namespace benchsupport
