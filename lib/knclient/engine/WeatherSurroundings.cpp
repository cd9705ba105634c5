/*
 * Passes the world draw's sky, fog, precipitation and warp-gate calls on to the weather and marker
 * objects it was given by reference, and owns the ground cover and its buffer pool itself.
 * Initialize must have run with an engine present before CreateDetailFlora does anything, because
 * only Initialize makes the pool. The flora is built on the pool and the markers; mPoolFilled
 * tells CreateDetailFlora whether the pool still needs filling. Calls that need the engine, pool
 * or flora do nothing while it is absent.
 */
#include "knclient/engine/WeatherSurroundings.h"

#include "core/Services.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DetailFlora.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/engine/WarpgateGroundEffect.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/sound/SoundSystem.h"

WeatherSurroundings::WeatherSurroundings(Weather& weather, WarpgateGroundEffect& markers)
    : mWeather(weather), mMarkers(markers) {}

WeatherSurroundings::~WeatherSurroundings() {
    // The flora was constructed on *mPool, so it goes before the pool's buffers are released.
    mFlora.reset();
    if (mPool != nullptr) {
        mPool->Release();
    }
    // The weather outlives the engine front; what it holds of the engine and
    // its device goes while both still exist.
    if (mInitialized) {
        mWeather.UnloadSky();
        (void)mWeather.InvalidateDeviceObjects();
    }
}

void WeatherSurroundings::Initialize() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // The weather's start-up runs once per run; it needs the engine's device.
    if (mInitialized || engine == nullptr) {
        return;
    }
    // Without an engine the flag stays false, so a later call can still do the start-up; the
    // destructor also reads it to decide whether there is anything to unload.
    mInitialized = true;
    mWeather.Initialize(*engine, Services::Get<SoundSystem>());
    mPool = std::make_unique<DetailFloraBufferPool>(*engine);
}

void WeatherSurroundings::UnloadSky() {
    mWeather.UnloadSky();
}

void WeatherSurroundings::LoadSky(StringRef name) {
    mWeather.LoadSky(name);
}

void WeatherSurroundings::ComputeUnderwaterFog(const Vector3d& eye, float baseHeight,
                                               uint32_t& colour, float& farDistance, float& start,
                                               float& end) {
    // The weather takes its arguments in another order, with colour and base height last. The
    // distances are all floats, so the compiler would not notice a swap.
    mWeather.ComputeUnderwaterFog(eye, farDistance, start, end, colour, baseHeight);
}

void WeatherSurroundings::DrawSky(const Vector3d& eye, float dt) {
    mWeather.DrawSky(eye, dt);
}

void WeatherSurroundings::HideSkyEffects() {
    mWeather.HideSkyEffects();
}

void WeatherSurroundings::SetOutdoors(bool outdoors) {
    mWeather.SetCameraOutdoors(outdoors);
}

void WeatherSurroundings::DrawPrecipitation(const Vector3d& eye, float) {
    mWeather.DrawPrecipitation(eye);
}

bool WeatherSurroundings::HasWarpgateMarker(int32_t id) const {
    return mMarkers.Find(id) != nullptr;
}

void WeatherSurroundings::AddWarpgateMarker(int32_t id, const Vector3d& position, int32_t kind,
                                            float scale) {
    (void)mMarkers.Add(id, position, kind, scale);
}

void WeatherSurroundings::SetWarpgateMarkerActive(int32_t id, bool active) {
    mMarkers.SetActive(id, active);
}

void WeatherSurroundings::ClearWarpgateMarkers() {
    mMarkers.Clear();
}

void WeatherSurroundings::DrawWarpgateGroundEffects(float dt) {
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        mMarkers.Draw(*engine, dt);
    }
}

void WeatherSurroundings::CreateDetailFlora() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (mFlora != nullptr || engine == nullptr || mPool == nullptr) {
        return;
    }
    // A device made before the shell knew the front never restored the pool.
    if (!mPoolFilled) {
        // A failed fill leaves mPoolFilled false, but the flora is created all the same.
        FillBufferPool();
    }
    mFlora = std::make_unique<DetailFlora>(*engine, *mPool, mMarkers, SurfaceFactory::Instance());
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
        // Releasing first lets a pool that is already filled be filled again.
        mPool->Release();
        mPoolFilled = mPool->Fill();
    }
}

void WeatherSurroundings::ReleaseBufferPool() {
    if (mPool != nullptr) {
        mPool->Release();
    }
    // Clearing the flag makes the next CreateDetailFlora that builds a flora refill the pool
    // first.
    mPoolFilled = false;
}
