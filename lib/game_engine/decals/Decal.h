#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/decals/MarkSection.h"
#include "game_engine/decals/PolygonClipper.h"
#include "game_engine/materials/CgBinding.h"
#include "game_engine/render/VertexPool.h"

namespace engine3d {

class DecalFactory;
class DecalPackage;
class Material;
class MeshSequence;
struct DecalMaterial;

// The pieces of a decal that lie on one piece of geometry (one transform).
struct DecalSection : MarkSection<UnlitVertexPool> {
    using MarkSection::MarkSection;
    // Grows bounds (world) by the three positions and adds the triangle.
    void AddTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                     float bounds[6]);
};

// One projected mark: the triangles under its footprint, cut to it in
// texture space and kept in the space of the geometry they came from, drawn
// every frame with its material, colour and fading.  It binds its colour
// (type 8) and texture rectangle (type 13) to a vertex shader of its material.
class Decal : public MarkWalker, public CgBinding {
public:
    enum State : uint32_t { kFinished = 0x1, kFading = 0x2, kAnimating = 0x4, kFrozen = 0x8 };
    static constexpr int kSections = 16;
    static constexpr int32_t kWalkLimit = 512;
    static constexpr uint32_t kWalkMask = 0x510C2B;
    static constexpr float kUnseenSeconds = 10.0f;

    Decal(DecalFactory& factory, DecalPackage& package, DecalMaterial& entry, const Vector3d& point,
          const Vector3d& normal, MeshSequence* owner);
    ~Decal() override;

    bool Project(const Vector3d& point, const Vector3d& normal);
    // False: release now.
    [[nodiscard]] bool Update(float frameTime);
    void LowerIntensity(float amount);
    bool CanMerge(const DecalMaterial* entry, const Vector3d& point, bool& tooClose,
                  const MeshSequence* owner) const;
    void MarkFinished() { state |= kFinished; }

    // Each triangle a walk hands over, with the matrices of its geometry.
    void OnWalkTriangle(Material* material, const Vector3d& a, const Vector3d& b, const Vector3d& c,
                        const Matrix* transform, const Matrix* extra) override;

    bool CanBind(int32_t bindType) override;
    const float* GetBindValue(int32_t bindType, Material* material, void* renderItem) override;

    int32_t GetSectionCount() const { return sectionCount_; }
    const DecalSection& GetSection(int i) const { return *sections_[size_t(i)]; }
    Material* GetMaterial() const { return material_; }
    DecalMaterial& GetEntry() const { return entry_; }
    DecalPackage& GetPackage() const { return package_; }
    MeshSequence* GetOwner() const { return owner_; }
    const Vector3d& GetPosition() const { return position_; }
    const Vector3d& GetTangent() const { return tangent_; }
    const std::vector<Vector3d>& GetProjectionPoints() const { return points_; }
    float GetIntensity() const { return intensity_; }
    float GetCurrentFade() const { return currentFade_; }
    float GetTargetFade() const { return targetFade_; }
    const float* GetColour() const { return colour_; }
    const float* GetBounds() const { return bounds_; }

    uint32_t state = 0;

private:
    DecalSection& FindSection(const Matrix* transform, const Matrix* extra);
    // Walks of geometry with no owner copy their transforms: the walk's
    // matrices may be reused for other placements once it returns.
    bool CopiesTransforms() const { return owner_ == nullptr; }
    void SetIntensity(float value);

    DecalFactory& factory_;
    float age_ = 0;
    DecalMaterial& entry_;
    DecalSection* current_ = nullptr;
    int32_t sectionCount_ = 0;
    std::array<std::unique_ptr<DecalSection>, kSections> sections_;
    Material* material_ = nullptr;
    // The material last drawn (a frame material of an animated one).
    Material* boundMaterial_ = nullptr;
    Vector3d position_, reference_, local_;
    Vector3d normal_, tangent_, bitangent_;
    float lastDistanceSquared_ = 1e9f;
    float inverseHeight_ = 1, inverseWidth_ = 1;
    float bounds_[6] = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    float colour_[4] = {1, 1, 1, 1};
    float texture_[4] = {0, 0, 1, 1};  // offset u, v; scale u, v
    Matrix textureMatrix_;
    float intensity_ = 100;
    float targetFade_ = 1, currentFade_ = 1;
    float frameRate_ = 0, startTime_ = 0;
    int32_t frameCount_ = 0;
    DecalPackage& package_;
    MeshSequence* owner_;
    std::vector<Vector3d> points_;
    PolygonClipper clipper_;
    std::vector<ClipVertex> polygon_;
};

}  // namespace engine3d
