#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Device.h"

// The render probe's scripted scene: one frame through the render core on
// any device (a lit, fogged ground, a textured wall, an alpha-tested screen
// overlay and a line strip), the front-buffer image and a dump of the state
// the device reports.
namespace render_probe {

class ProbeScene {
public:
    ProbeScene(platform::device::Device& device, uint32_t width, uint32_t height);
    ~ProbeScene();
    ProbeScene(const ProbeScene&) = delete;
    ProbeScene& operator=(const ProbeScene&) = delete;

    // The render core's gamma ramp (brightness k, factors 255: the identity at 1).
    void SetGamma(float k);
    // Draws frame number `frame` and presents it; false when a device call failed.
    [[nodiscard]] bool Frame(uint32_t frame);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The presented image as ARGB words, top row first.
[[nodiscard]] bool ReadFront(platform::device::Device& device, std::vector<uint32_t>& argb,
                             uint32_t& width, uint32_t& height);

// Every render state, stage state, transform and the viewport as text lines
// ("rs 7 1"), so two devices' states compare with diff.
std::string DumpState(platform::device::Device& device);

}  // namespace render_probe
