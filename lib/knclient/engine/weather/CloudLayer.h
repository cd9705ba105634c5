/*
 * Declares the cloud dome, which does the geometry, coverage and drawing, and the layer that feeds
 * it storm cells, wind and the world matrix. The layer creates its dome in Load, so until then its
 * calls on the dome do nothing. Per frame, Update moves the scroll and recolours the meshes, and
 * Draw refreshes coverage if needed and uploads changed vertices.
 */
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/engine/weather/KeyCurve.h"
#include "knclient/engine/weather/SphereModeler.h"
#include "knclient/engine/weather/WeatherDevice.h"

struct StormCell;
namespace platform::device {
class VertexBuffer;
class IndexBuffer;
}  // namespace platform::device

// The cloud dome around the camera: opaque where storms cover the ground,
// scrolled by the wind and the camera, its edge hidden by a haze ring.
class CloudDome {
public:
    // A storm in world units on the ground plan. The exact comparison lets SetCells notice a
    // changed list.
    struct Cell {
        float x = 0, y = 0, radius = 0, intensity = 0;
        bool operator==(const Cell&) const = default;
    };
    // Texture turns per second for one unit of drift, before the drift factor.
    static constexpr float kScrollScale = 0.00625f;
    // Ground units from the camera per dome unit in x and y.
    static constexpr float kCoverageSpread = 2.8f;
    // Camera travel along either axis, in world units, before coverage is computed again.
    static constexpr float kCoverageMove = 20.0f;

    explicit CloudDome(const WeatherServices& services);
    ~CloudDome();

    // Must come before RestoreDeviceObjects, which sizes and fills the buffers from these meshes.
    [[nodiscard]] bool Build();
    // 0, or 1 when a texture cannot be had.
    int32_t RestoreDeviceObjects(platform::device::Device& device);
    void InvalidateDeviceObjects();
    void SetCells(const std::vector<Cell>& cells);
    void ClearCells();
    void SetDrift(float u, float v, float factor);
    void Update(float seconds, const Vector3d& displacement, uint32_t colour);
    void Draw(const Vector3d& camera);

    const ModelerMesh& GetDomeMesh() const { return mDomeMesh; }
    const ModelerMesh& GetHazeMesh() const { return mHazeMesh; }
    const std::vector<Cell>& GetCells() const { return mCells; }
    bool IsCoverageDirty() const { return mCoverageDirty; }
    float GetScrollU() const { return mScrollU; }
    float GetScrollV() const { return mScrollV; }
    // Coverage recomputations so far.
    int32_t GetCoverageCount() const { return mCoverageCount; }
    // Takes ownership. Call it before RestoreDeviceObjects, which records the texture pointers in
    // the state blocks.
    void SetTextures(std::unique_ptr<platform::device::Texture> partly,
                     std::unique_ptr<platform::device::Texture> full);

private:
    void ComputeCoverage(const Vector3d& camera);
    void RecordStates();
    void DeleteStates();

    WeatherServices mServices;
    // Borrowed, and null whenever the device objects are invalidated.
    platform::device::Device* mDevice = nullptr;
    std::unique_ptr<platform::device::VertexBuffer> mDomeVertices, mHazeVertices;
    std::unique_ptr<platform::device::IndexBuffer> mDomeIndices, mHazeIndices;
    std::unique_ptr<platform::device::Texture> mPartlyTexture, mFullTexture;
    float mScrollU = 0, mScrollV = 0;
    std::vector<Cell> mCells;
    // Where coverage was last computed; it means nothing until the first computation, which
    // mCoverageDirty forces by starting true.
    Vector3d mCoveragePosition;
    // Indexed by pass: full, partly, haze. Zero means no block.
    std::array<uint32_t, 3> mDrawBlocks{}, mSaveBlocks{};
    // The master copies: colour and coverage are changed here, then copied whole to the vertex
    // buffers.
    ModelerMesh mDomeMesh, mHazeMesh;
    uint32_t mColour = 0xFFFFFF;
    bool mUploadNeeded = true;
    bool mCoverageDirty = true;
    float mDriftU = 0, mDriftV = 0, mDriftFactor = 1.0f;
    int32_t mCoverageCount = 0;
};

// The cloud layer the weather owns: the dome and its wind drift.
class CloudLayer {
public:
    explicit CloudLayer(const WeatherServices& services);
    ~CloudLayer();

    // 0, or 1 when a texture is missing (the layer stays and draws little).
    int32_t Load(platform::device::Device& device);
    void SetCells(const std::vector<StormCell>& cells);
    void ClearCells();
    // Blends to the new drift over the given seconds, or jumps when immediate is set or the curves
    // are not ready.
    void SetDrift(float u, float v, bool immediate, float seconds);
    void Update(float seconds, const Vector3d& displacement, uint32_t colour);
    void Draw(const Vector3d& camera);
    int32_t InvalidateDeviceObjects();
    int32_t RestoreDeviceObjects(platform::device::Device& device);

    CloudDome* GetDome() const { return mDome.get(); }
    float GetDriftU() const { return mDrift[0]; }
    float GetDriftV() const { return mDrift[1]; }

private:
    WeatherServices mServices;
    std::unique_ptr<CloudDome> mDome;
    platform::device::Device* mDevice = nullptr;
    // The drift now in force, which is also the starting point of the next blend.
    float mDrift[2] = {0, 0};
    bool mDriftBlending = false;
    float mDriftBlendSeconds = 0, mDriftBlendElapsed = 0;
    // Evaluated only while mDriftBlending is set, at elapsed seconds times 100.
    KeyCurve mDriftCurveU, mDriftCurveV;
};
