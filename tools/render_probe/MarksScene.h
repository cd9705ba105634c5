#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "platform/device/Device.h"

namespace engine3d {
class Engine3d;
class MeshSequence;
}  // namespace engine3d

// The probe's marked ground: the whole engine on a device, over content the
// scene writes into a folder of its own (a plate model that casts a
// render-to-texture shadow, the shadow and decal lists, the shadows' stage
// set-up), a ground of small cells at z = -1 seen from 20 units above, a
// decal placed by a ray.
namespace render_probe {

class MarksScene {
public:
    static constexpr uint32_t kGround = 0xFF404040u;
    // How far (per channel) ground that no mark covers may read from kGround.
    static constexpr uint32_t kGroundTolerance = 6;

    // The plate hangs six units above the ground with its light 5.7 units
    // above it, a little to +x: its shadow is the triangle (-5.3, -4.1),
    // (2.9, -4.1), (-1.2, 4.1), twice the plate, and reaches past the plate
    // as the camera sees it.  The shadow's cells reach 12 units around it,
    // short of the decal.  A point inside the outline, and points inside the
    // cells' square but outside the outline (its corners and beside the
    // triangle's slanted side).
    static inline const Vector3d kUnderOutline{-3.5f, -3.6f, -1};
    static inline const std::array<Vector3d, 5> kBesideOutline{
        Vector3d{4.5f, 3.5f, -1}, Vector3d{-10, -10, -1}, Vector3d{10, -10, -1},
        Vector3d{-10, 10, -1}, Vector3d{10, 10, -1}};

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

    // True when every channel of rgb lies within kGroundTolerance of kGround.
    static bool LooksLikeGround(uint32_t rgb);
    // What is wrong with the caster's shadow in an image read back after a
    // frame with the caster: ground under the outline not darker than bare
    // ground, or ground beside it not looking bare (the whole square drawn);
    // empty when the shadow looks right.
    std::string CheckShadow(const std::vector<uint32_t>& image, uint32_t rowLength);

private:
    struct Parts;
    void Look();
    void DrawGround();

    std::unique_ptr<Parts> parts_;
    engine3d::MeshSequence* caster_ = nullptr;
};

}  // namespace render_probe
