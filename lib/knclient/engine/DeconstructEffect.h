#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {
class Engine3d;
}

// A client object built in place or taken apart: small effects round its
// outline at ground level while its meshes rise out of the ground and fade
// in (build-up, 4 s) or sink and fade out (take-apart, 5 s). The outline is a
// ring round the position, or the outermost points of the mesh per heading
// sector, worked out once per mesh name and cached in the engine. The owner
// updates it each frame and deletes it once Update answers false; it never
// owns the mesh sequence.
class DeconstructEffect final : public engine3d::E3D_MeshCallback {
public:
    using E3DHandle = engine3d::E3DHandle;

    static constexpr float kBuildSeconds = 4.0f;
    static constexpr float kTakeApartSeconds = 5.0f;
    // Points closer than this (squared) are one point.
    static constexpr float kSamePointSquared = 0.0025f;
    static constexpr float kPushOut = 0.5f;

    DeconstructEffect(StringRef meshName, StringRef effectName, E3DHandle sequence,
                      const Vector3d& position, const int32_t orientation[3], bool ring,
                      float radius, int32_t count, float height, bool buildUp);
    ~DeconstructEffect() override;
    DeconstructEffect(const DeconstructEffect&) = delete;
    DeconstructEffect& operator=(const DeconstructEffect&) = delete;

    // Adds dt; true while the effect runs.
    bool Update(float dt);
    // Where the owner places its meshes this frame.
    Vector3d GetMeshPosition() const;

    void OnInstance(int32_t format, StringRef owner, engine3d::Material* material, const void* a,
                    const void* b, const void* c) override;

    const std::vector<Vector3d>& GetOutline() const { return mOutline; }
    float GetHeight() const { return mHeight; }
    size_t GetEffectCount() const { return mEffects.size(); }
    // Mesh triangles walked to find the outline (0 when it came cached).
    int32_t GetTrianglesWalked() const { return mTrianglesWalked; }

    // The outermost pushed-out point of each of `count` heading sectors of
    // mesh points (z set to 0), in sector order; sectors without a point are
    // left out. `height` becomes the largest z (at least 0).
    static std::vector<Vector3d> OutlineOfPoints(const std::vector<Vector3d>& points, int32_t count,
                                                 float& height);
    // The sector of a heading: count x (heading mod 16,384) / 16,384, the
    // remainder taken non-negative so negative headings keep their sector.
    static int32_t SectorOf(int32_t heading, int32_t count);

private:
    void BuildRing(float radius, int32_t count);
    void BuildFromMesh(int32_t count);
    Vector3d Place(const Vector3d& local) const;

    engine3d::Engine3d* mEngine = nullptr;
    StringRef mMeshName;
    StringRef mEffectName;
    E3DHandle mSequence;
    Vector3d mPosition;
    int32_t mOrientation[3] = {0, 0, 0};
    std::vector<Vector3d> mOutline;
    std::vector<Vector3d> mMeshPoints;
    float mElapsed = 0;
    float mHeight = 0;
    std::vector<E3DHandle> mEffects;
    bool mBuildUp = false;
    int32_t mTrianglesWalked = 0;
};
