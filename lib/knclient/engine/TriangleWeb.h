#pragma once
#include <cstdint>
#include <memory>

#include "core/math/Vector3d.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/EngineHandle.h"

class GroundTriangleProbe;

// The detail web: the ground triangles within 40 units of the camera as one
// small mesh, drawn over the terrain with the detail material while the
// camera is close to the ground and faded out as it rises.
class TriangleWeb final : public engine3d::E3D_MeshCallback {
public:
    static constexpr float kRadius = 40.0f;
    static constexpr float kFullAlphaBelow = 4.0f;
    static constexpr float kHighest = 12.0f;
    static constexpr float kRebuildSquared = 64.0f;

    TriangleWeb();
    ~TriangleWeb() override;

    // Kind-2 triangles of the gather enter the web's mesh.
    void OnTriangleWeb(int32_t format, StringRef owner, engine3d::Material* material,
                       const void* a, const void* b, const void* c, float value) override;
    void Draw(const Vector3d& camera);

    // The web's alpha for a camera `d` units above the ground (0: not drawn).
    static float AlphaAt(float d);

    engine3d::E3DHandle GetMeshSystem() const { return mMeshSystem; }
    int32_t GetTriangleCount() const { return mTriangles; }
    int32_t GetBuildCount() const { return mBuilds; }
    float GetGroundHeight() const { return mGroundHeight; }
    // The alpha of the last draw's pass (0 when nothing was drawn).
    int32_t GetLastAlpha() const { return mLastAlpha; }

private:
    float GroundAt(float x, float y);
    void Rebuild(const Vector3d& camera);

    engine3d::E3DHandle mMeshSystem;
    float mGroundHeight = 0.0f;
    float mBuildX = 1.0e9f, mBuildY = 1.0e9f;
    Vector3d mCentre;
    float mFixupX = 0.0f, mFixupY = 0.0f;
    int32_t mTriangles = 0;
    Vector3d mSearchPosition{1.0e9f, 1.0e9f, 1.0e9f};
    std::unique_ptr<GroundTriangleProbe> mProbe;
    int32_t mBuilds = 0;
    int32_t mLastAlpha = 0;
};
