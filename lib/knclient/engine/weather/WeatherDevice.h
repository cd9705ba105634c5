#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "knclient/engine/weather/ParticleSet.h"

namespace engine3d {
struct TimeOfDayModifier;
}
namespace platform::device {
class Device;
class Texture;
}  // namespace platform::device

// What the storms, clouds and lightning draw and load with: the render
// device, a texture made from a content file (null when it cannot be read
// or made), the time-of-day cycle's weather override and the ground height.
struct WeatherServices {
    platform::device::Device* device = nullptr;
    std::function<std::unique_ptr<platform::device::Texture>(const char* file)> loadTexture;
    engine3d::TimeOfDayModifier* lightOverride = nullptr;
    ParticleGround ground;
};
