#include "knclient/engine/WeatherSurroundings.h"

#include "core/Services.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DetailFlora.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/engine/WarpgateGroundEffect.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/sound/SoundSystem.h"

WeatherSurroundings::WeatherSurroundings() = default;

WeatherSurroundings::~WeatherSurroundings() {
    mFlora.reset();
    if (mPool != nullptr) {
        mPool->Release();
    }
    // The weather outlives the engine front; what it holds of the engine and
    // its device goes while both still exist.
    if (mInitialized) {
        Weather& weather = Weather::GetInstance();
        weather.UnloadSky();
        (void)weather.InvalidateDeviceObjects();
    }
}

void WeatherSurroundings::Initialize() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // The weather's start-up runs once per run; it needs the engine's device.
    if (mInitialized || engine == nullptr) {
        return;
    }
    mInitialized = true;
    Weather::GetInstance().Initialize(*engine, Services::Get<SoundSystem>());
    mPool = std::make_unique<DetailFloraBufferPool>(*engine);
}

void WeatherSurroundings::UnloadSky() {
    Weather::GetInstance().UnloadSky();
}

void WeatherSurroundings::LoadSky(StringRef name) {
    Weather::GetInstance().LoadSky(name);
}

void WeatherSurroundings::ComputeUnderwaterFog(const Vector3d& eye, float baseHeight,
                                               uint32_t& colour, float& farDistance, float& start,
                                               float& end) {
    Weather::GetInstance().ComputeUnderwaterFog(eye, farDistance, start, end, colour, baseHeight);
}

void WeatherSurroundings::DrawSky(const Vector3d& eye, float dt) {
    Weather::GetInstance().DrawSky(eye, dt);
}

void WeatherSurroundings::HideSkyEffects() {
    Weather::GetInstance().HideSkyEffects();
}

void WeatherSurroundings::SetOutdoors(bool outdoors) {
    Weather::GetInstance().SetCameraOutdoors(outdoors);
}

void WeatherSurroundings::DrawPrecipitation(const Vector3d& eye, float) {
    Weather::GetInstance().DrawPrecipitation(eye);
}

bool WeatherSurroundings::HasWarpgateMarker(int32_t id) const {
    return WarpgateGroundEffect::Instance().Find(id) != nullptr;
}

void WeatherSurroundings::AddWarpgateMarker(int32_t id, const Vector3d& position, int32_t kind,
                                            float scale) {
    (void)WarpgateGroundEffect::Instance().Add(id, position, kind, scale);
}

void WeatherSurroundings::SetWarpgateMarkerActive(int32_t id, bool active) {
    WarpgateGroundEffect::Instance().SetActive(id, active);
}

void WeatherSurroundings::ClearWarpgateMarkers() {
    WarpgateGroundEffect::Instance().Clear();
}

void WeatherSurroundings::DrawWarpgateGroundEffects(float dt) {
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        WarpgateGroundEffect::Instance().Draw(*engine, dt);
    }
}

void WeatherSurroundings::CreateDetailFlora() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (mFlora != nullptr || engine == nullptr || mPool == nullptr) {
        return;
    }
    // A device made before the shell knew the front never restored the pool.
    if (!mPoolFilled) {
        FillBufferPool();
    }
    mFlora = std::make_unique<DetailFlora>(*engine, *mPool);
}

void WeatherSurroundings::LoadDetailFloraForMap(float waterLevel) {
    if (mFlora != nullptr) {
        // No cover grows below the map's water.
        mFlora->SetWaterLevel(waterLevel);
        mFlora->LoadForMap();
    }
}

void WeatherSurroundings::DeleteDetailFlora() {
    mFlora.reset();
}

void WeatherSurroundings::UpdateDetailFlora(const Vector3d& eye) {
    if (mFlora != nullptr) {
        mFlora->Update(eye);
    }
}

void WeatherSurroundings::FillBufferPool() {
    if (mPool != nullptr) {
        mPool->Release();
        mPoolFilled = mPool->Fill();
    }
}

void WeatherSurroundings::ReleaseBufferPool() {
    if (mPool != nullptr) {
        mPool->Release();
    }
    mPoolFilled = false;
}
