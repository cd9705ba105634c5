#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/decals/MarkSection.h"
#include "game_engine/materials/CgBinding.h"
#include "game_engine/render/VertexPool.h"

namespace engine3d {

class Material;
class MeshSequence;
class ShadowFactory;
class Texture;

// Bits of a shadow package's flag word.
namespace shadowflag {
constexpr uint32_t kTerrain = 0x1, kObjects = 0x2, kOutsideOnly = 0x4, kOriented = 0x8,
                   kRenderToTexture = 0x10;
}

// One model's shadow settings ("shadow_begin" ... "shadow_end").
struct ShadowPackage {
    StringRef name;
    uint32_t flags = 0;
    StringRef material = StringRef::NullName();
    float scale = 0;
    float range = 100.0f;
    float boundRadiusSquared = 0.25f;
    float terrainBox[6] = {-4, -4, -300, 4, 4, 2};
    float objectBox[6] = {-4, -4, -300, 4, 4, 2};
    int32_t rotationOffset = 0;
    Vector3d lightDirection;
};

// The receiving triangles that lie on one piece of geometry, positions only.
struct ShadowSection : MarkSection<RawVertexPool> {
    using MarkSection::MarkSection;
    // Keeps the triangle when it faces up in the world.
    void AddTriangle(const Vector3d& a, const Vector3d& b, const Vector3d& c);
};

// A projected shadow under one model instance: the upward-facing triangles
// of the ground and objects in a box under it, drawn with its own copy of the
// shadow material, whose vertex shader takes the texture projection (bind
// type 47) and the colour (8) from it.
class Shadow : public MarkWalker, public CgBinding {
public:
    static constexpr int kSections = 16;
    static constexpr int32_t kWalkLimit = 256;
    static constexpr uint32_t kTerrainMask = 0xC21, kObjectMask = 0x40C02;

    Shadow(ShadowFactory& factory, MeshSequence& caster, ShadowPackage& package,
           std::unique_ptr<Material> material);
    ~Shadow() override;

    // The caster's position and rotation, and the viewer's position.
    void Update(const Vector3d& position, const Quaternion& rotation, const Vector3d& viewer);

    // The mesh-walk callback proper.
    void OnWalkTriangle(Material* material, const Vector3d& a, const Vector3d& b, const Vector3d& c,
                        const Matrix* transform, const Matrix* extra) override;

    bool CanBind(int32_t bindType) override;
    const float* GetBindValue(int32_t bindType, Material* material, void* renderItem) override;

    uint32_t GetFlags() const { return flags_; }
    MeshSequence& GetCaster() const { return caster_; }
    ShadowPackage& GetPackage() const { return package_; }
    Material* GetMaterial() const { return material_.get(); }
    int32_t GetSectionCount() const { return sectionCount_; }
    ShadowSection& GetSection(int i) const { return *sections_[size_t(i)]; }
    const Matrix& GetTextureMatrix() const { return textureMatrix_; }
    const float* GetColour() const { return colour_; }
    int32_t GetProjections() const { return projections_; }
    // The shadow's own render target (render-to-texture casters), made on
    // first need and given back with the shadow.
    Texture* GetRenderTarget() const { return target_; }
    void SetRenderTarget(Texture* target);
    // The light's view-projection of the silhouette last drawn into the
    // target; null before the first.
    const Matrix* GetSilhouetteProjection() const {
        return hasSilhouette_ ? &silhouetteProjection_ : nullptr;
    }
    void SetSilhouetteProjection(const Matrix& viewProjection) {
        silhouetteProjection_ = viewProjection;
        hasSilhouette_ = true;
    }

private:
    void Gather(const Vector3d& position);

    ShadowFactory& factory_;
    uint32_t flags_;
    MeshSequence& caster_;
    ShadowSection* current_ = nullptr;
    int32_t sectionCount_ = 0;
    std::array<std::unique_ptr<ShadowSection>, kSections> sections_;
    Vector3d last_{1e9f, 1e9f, 1e9f};
    ShadowPackage& package_;
    std::unique_ptr<Material> material_;
    Matrix textureMatrix_;
    Matrix silhouetteProjection_;
    bool hasSilhouette_ = false;
    float inverseRange_, range_, rangeSquared_;
    int32_t rotationOffset_;
    float colour_[4] = {1, 1, 1, 1};
    int32_t projections_ = 0;
    Texture* target_ = nullptr;
};

}  // namespace engine3d
