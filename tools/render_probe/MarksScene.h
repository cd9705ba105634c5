#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector3d.h"
#include "platform/device/Device.h"

namespace engine3d {
class Engine3d;
class MeshSequence;
}  // namespace engine3d

// The probe's marked ground: the whole engine on a device, over content the
// scene writes into a folder of its own (a plate model that casts a
// render-to-texture shadow, the shadow and decal lists), a ground of small
// cells at z = -1 seen from 20 units above, a decal placed by a ray.
namespace render_probe {

class MarksScene {
public:
    static constexpr uint32_t kGround = 0xFF404040u;

    MarksScene(platform::device::Device& device, uint32_t width, uint32_t height);
    ~MarksScene();
    MarksScene(const MarksScene&) = delete;
    MarksScene& operator=(const MarksScene&) = delete;

    // Writes the content and starts the engine; false with a line on stderr.
    [[nodiscard]] bool Start();
    // The plate, six units above the ground, with its shadow on.
    engine3d::MeshSequence* AddCaster();
    void RemoveCaster() { caster_ = nullptr; }
    // A decal where a vertical ray meets the ground at (x, y).
    [[nodiscard]] bool PlaceDecal(float x, float y);
    // Ground, the caster when there is one, decals and shadows, the end of
    // scene (silhouettes after it) and the present; false when a step failed.
    [[nodiscard]] bool Frame();
    // The presented pixel (RGB) where a world point lands in an image read
    // back with rows of rowLength pixels; 0 off screen.  A window's read-back
    // is display-sized (the frame at its top-left), so its rows are longer
    // than the frame's.
    uint32_t PixelAt(const std::vector<uint32_t>& image, uint32_t rowLength, const Vector3d& world);
    engine3d::Engine3d& GetEngine();

private:
    struct Parts;
    void Look();
    void DrawGround();

    std::unique_ptr<Parts> parts_;
    engine3d::MeshSequence* caster_ = nullptr;
};

}  // namespace render_probe
