#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knclient/engine/QuickMesh.h"

namespace engine3d {
class Engine3d;
}
class GroundCoverType;
class GroundTriangleProbe;
class SurfaceFactory;
class WarpgateGroundEffect;

// The vertex buffers of the ground-cover tiles, owned by the engine front:
// slots 0..47 the tiles' flora (1600 vertices), 48..95 their models (800),
// all of vertex format 1.
class DetailFloraBufferPool {
public:
    static constexpr int kTiles = 48;
    static constexpr int kBuffers = 96;
    static constexpr uint32_t kFloraVertices = 1600;
    static constexpr uint32_t kMeshVertices = 800;
    static constexpr int kFormat = 1;

    explicit DetailFloraBufferPool(engine3d::Engine3d& engine);
    ~DetailFloraBufferPool();
    DetailFloraBufferPool(const DetailFloraBufferPool&) = delete;
    DetailFloraBufferPool& operator=(const DetailFloraBufferPool&) = delete;

    // Forgets every handle.
    void Clear();
    // Releases any existing, then creates all 96; false when one fails.
    bool Fill();
    void Release();
    engine3d::E3DHandle GetFloraBuffer(int tile) const;
    engine3d::E3DHandle GetMeshBuffer(int tile) const;

private:
    engine3d::Engine3d& mEngine;
    std::array<engine3d::E3DHandle, kBuffers> mBuffers{};
};

// One 10 x 10 square of ground cover.
struct DetailTile {
    enum Status : uint32_t { kFadingIn = 1, kFadingOut = 2 };
    static constexpr int32_t kNeverUsed = -1000000;

    uint32_t status = 0;
    int32_t poolIndex = 0;
    int32_t column = kNeverUsed;
    int32_t row = kNeverUsed;
    bool hasFlora = false;
    float bounds[6] = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    bool needsBuild = false;
    GroundCoverType* floraType = nullptr;
    GroundCoverType* meshType = nullptr;
    Vector3d buildCamera;
    float centreX = 0.0f, centreY = 0.0f;
    float fade = 0.0f;
    int32_t lastWanted = -1;
    engine3d::E3DHandle meshMaterial;
    uint32_t meshVertexCount = 0;
    uint32_t floraVertexCount = 0;
    bool visible = false;
    uint32_t colour = 0;
};

// The grass and small models on the tiles around the camera.
class DetailFlora final : public CommandParserInterface {
public:
    static constexpr int kTileCount = 48;
    static constexpr float kTileSize = 10.0f;
    static constexpr int kBlockRadius = 3;
    static constexpr float kFadeRate = 0.5f;
    static constexpr uint32_t kFloraEnable = 0x4084, kFloraDisable = 0x342;
    static constexpr uint32_t kMeshEnable = 0x4086, kMeshDisable = 0x340;
    enum CommandId { kTest = 0 };

    // The ground cover keeps off the warp-gate markers' zones and grows by
    // the surfaces of the map.
    DetailFlora(engine3d::Engine3d& engine, DetailFloraBufferPool& pool,
                const WarpgateGroundEffect& markers, SurfaceFactory& surfaces);
    ~DetailFlora() override;

    // df_test TYPE: every tile uses that type from now on.
    bool HandleCommand(int id, const ArgList& args) override;
    // At map load: the model cache emptied and the models of the map's
    // surfaces preloaded.
    void LoadForMap();
    // The frame's work; the engine front calls it from the world draw.
    void Update(const Vector3d& camera);
    // The map's water level (8.0 when none); cover grows only above it + 1.
    void SetWaterLevel(float level) { mWaterLevel = level; }

    // Quads (groups of six vertices) ordered by the distance of their first
    // vertex from the point, farthest first; a partial group at the end is
    // dropped.
    static void SortQuadsBackToFront(std::vector<QuickMeshVertex>& vertices, const Vector3d& from);
    // The ground height and the ground's normal z at a point; the terrain
    // probe unless set (tools and tests give flat or scripted ground).
    using GroundSource = std::function<bool(float x, float y, float& height, float& normalZ)>;
    void SetGroundSource(GroundSource source) { mGroundSource = std::move(source); }

    // The level of a density (0..256): density / 64.
    static int32_t LevelOf(int32_t density) { return density / 64; }
    // The item scale of a level (of 256).
    static int32_t ItemScaleOf(int32_t level);
    // The whole cover's fade at an altitude above the ground.
    static float CoverFadeAt(float altitude);

    int32_t GetLevel() const { return mLevel; }
    float GetCoverFade() const { return mCoverFade; }
    const std::array<DetailTile, kTileCount>& GetTiles() const { return mTiles; }
    const std::vector<DetailTile*>& GetActive() const { return mActive; }
    // The flora vertices of the last tile built (tests compare builds).
    const std::vector<QuickMeshVertex>& GetLastFloraVertices() const { return mLastFlora; }
    bool IsTestMode() const { return mTestMode; }

private:
    void FreeAll();
    void LocateGround(const Vector3d& camera);
    void UpdateTile(DetailTile& tile, float frameSeconds);
    void BuildTile(DetailTile& tile);
    void BuildFlora(DetailTile& tile);
    void BuildMeshes(DetailTile& tile);
    bool AddQuad(DetailTile& tile, float x, float y, int32_t angle, int32_t cell, float w, float h,
                 std::vector<QuickMeshVertex>& out);
    uint32_t TerrainColour(float x, float y) const;
    void ResolveMaterial(StringRef name, engine3d::E3DHandle& handle);
    float HeightAt(float x, float y);

    engine3d::Engine3d& mEngine;
    DetailFloraBufferPool& mPool;
    const WarpgateGroundEffect& mMarkers;
    SurfaceFactory& mSurfaces;
    std::array<DetailTile, kTileCount> mTiles;
    std::vector<DetailTile*> mActive;
    std::unique_ptr<GroundTriangleProbe> mHeights;
    Vector3d mCamera;
    Vector3d mLastSearch{1e9f, 1e9f, 1e9f};
    float mGroundHeight = 0.0f;
    int32_t mLevel = -1;
    bool mForceRebuild = false;
    bool mTestMode = false;
    StringRef mTestType;
    int32_t mFrame = 0;
    float mWaterLevel = 8.0f;
    float mMinimumHeight = 9.0f;
    float mCoverFade = 0.0f;
    int32_t mTint[3] = {128, 128, 128};
    uint32_t mSeed = 0;
    std::vector<QuickMeshVertex> mLastFlora;
    GroundSource mGroundSource;
    float mNormalZ = 0.0f;
};
