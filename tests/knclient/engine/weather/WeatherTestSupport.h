#pragma once
#include <cstring>
#include <memory>

#include "game_engine/RenderTestSupport.h"
#include "game_engine/TimeOfDayCycle.h"
#include "knclient/engine/weather/WeatherDevice.h"
#include "platform/device/Device.h"
#include "platform/device/RecordingDevice.h"

namespace weathertest {

namespace dev = platform::device;

// A white, opaque 4 x 4 texture on the device.
inline std::unique_ptr<dev::Texture> WhiteTexture(dev::Device& device) {
    std::unique_ptr<dev::Texture> texture;
    if (dev::Failed(
            device.CreateTexture(4, 4, 1, 0, dev::fmt::kA8R8G8B8, dev::Pool::kManaged, texture))) {
        return nullptr;
    }
    dev::LockedRect locked;
    if (texture->LockRect(0, locked, nullptr, 0) == dev::result::kOk) {
        for (int y = 0; y < 4; ++y) {
            std::memset(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, 0xFF, 16);
        }
        (void)texture->UnlockRect(0);
    }
    return texture;
}

// Services over a device: every texture file is a white texture (none for
// names in `missing`), the override is the given record.
inline WeatherServices ServicesOn(dev::Device* device, engine3d::TimeOfDayModifier* modifier,
                                  const char* missing = nullptr) {
    WeatherServices services;
    services.device = device;
    services.lightOverride = modifier;
    services.loadTexture = [device, missing](const char* file) -> std::unique_ptr<dev::Texture> {
        if (device == nullptr || (missing != nullptr && std::strcmp(file, missing) == 0)) {
            return nullptr;
        }
        return WhiteTexture(*device);
    };
    return services;
}

// A 1024 x 768 recording device.
struct RecordedDevice {
    RecordedDevice() {
        device = engine3d::test::MakeRecordingDevice(d3d);
        recorder = d3d.LastDevice();
    }
    dev::RecordingDirect3D d3d;
    std::unique_ptr<dev::Device> device;
    dev::RecordingDevice* recorder = nullptr;
};

}  // namespace weathertest
