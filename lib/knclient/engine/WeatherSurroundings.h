#pragma once
#include <memory>

#include "knclient/engine/KorvaneEngine.h"

class DetailFlora;
class DetailFloraBufferPool;
class WarpgateGroundEffect;
class Weather;

// The world draw's surroundings as the client has them: the weather (sky,
// fog under water, precipitation), the warp-gate ground effects and the
// ground cover with its pool of vertex buffers.  The engine front makes and
// installs it at construction, with the process's weather and warp-gate
// markers (both outlive the engine front).
class WeatherSurroundings final : public WorldSurroundings {
public:
    WeatherSurroundings(Weather& weather, WarpgateGroundEffect& markers);
    ~WeatherSurroundings() override;

    void Initialize() override;
    void UnloadSky() override;
    void LoadSky(StringRef name) override;
    void ComputeUnderwaterFog(const Vector3d& eye, float baseHeight, uint32_t& colour,
                              float& farDistance, float& start, float& end) override;
    void DrawSky(const Vector3d& eye, float dt) override;
    void HideSkyEffects() override;
    void SetOutdoors(bool outdoors) override;
    void DrawPrecipitation(const Vector3d& eye, float dt) override;
    bool HasWarpgateMarker(int32_t id) const override;
    void AddWarpgateMarker(int32_t id, const Vector3d& position, int32_t kind,
                           float scale) override;
    void SetWarpgateMarkerActive(int32_t id, bool active) override;
    void ClearWarpgateMarkers() override;
    void DrawWarpgateGroundEffects(float dt) override;
    void CreateDetailFlora() override;
    void LoadDetailFloraForMap(float waterLevel) override;
    void DeleteDetailFlora() override;
    bool HasDetailFlora() const override { return mFlora != nullptr; }
    void UpdateDetailFlora(const Vector3d& eye) override;
    void FillBufferPool() override;
    void ReleaseBufferPool() override;

    DetailFlora* GetDetailFlora() const { return mFlora.get(); }

private:
    Weather& mWeather;
    WarpgateGroundEffect& mMarkers;
    bool mInitialized = false;
    bool mPoolFilled = false;
    std::unique_ptr<DetailFloraBufferPool> mPool;
    std::unique_ptr<DetailFlora> mFlora;
};
