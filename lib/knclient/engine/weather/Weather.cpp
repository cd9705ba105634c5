/*
 * Drives a map's weather: storm cells become rain, snow or sand, with clouds, lightning, sound and
 * matching fog and sky colours. ApplyWeatherMessage stores the cells by zone; Update evaluates
 * them on a timer, after a zone change or after a camera jump, and Evaluate picks the storm and
 * starts its ramp. DrawSky and DrawPrecipitation use the camera axes that Update reads from the
 * device and the colours and fluid state that ComputeUnderwaterFog leaves behind.
 * RestoreDeviceObjects serves a device reset as well as a device that came late.
 */
#include "knclient/engine/weather/Weather.h"

#include <algorithm>
#include <cmath>

#include "core/ByteReader.h"
#include "core/GameClock.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/files/ChunkFile.h"
#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "game_engine/TimeOfDayCycle.h"
#include "game_engine/materials/Material.h"
#include "game_engine/textures/DxTex.h"
#include "game_engine/textures/TextureFactory.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/weather/CloudLayer.h"
#include "knclient/engine/weather/SkyLayerSet.h"
#include "knclient/engine/weather/Storm.h"
#include "knclient/engine/weather/WeatherAudio.h"
#include "knclient/engine/weather/WeatherLightning.h"
#include "knclient/world/TerrainMap.h"
#include "knshare/zones/ZoneTable.h"
#include "platform/device/Device.h"

namespace {

constexpr float kTransitionSeconds = 5.0f;
constexpr uint32_t kSoundFadeMs = 5000;

struct SoundRow {
    int32_t category, level;
    const char* file;
};
constexpr SoundRow kSounds[] = {
    {0, 1, "rain_light.wav"},
    {0, 2, "rain_medium.wav"},
    {0, 3, "rain_hardest.wav"},
    {1, 1, "wind_01.wav"},
    {1, 2, "snow_medium.wav"},
    {1, 3, "snow_heavy.wav"},
    {3, 1, "sandstorm_01.wav"},
    {3, 1, "sandstorm_02.wav"},
    {3, 2, "sandstorm_01.wav"},
    {3, 2, "sandstorm_02.wav"},
    {3, 3, "sandstorm_01.wav"},
    {3, 3, "sandstorm_02.wav"},
    {4, 0, "lightning_close_01.wav"},
    {4, 0, "lightning_close_02.wav"},
    {4, 0, "lightning_close_03.wav"},
    {5, 0, "lightning_distance_01.wav"},
    {5, 0, "lightning_distance_02.wav"},
    {5, 0, "lightning_distance_03.wav"},
};

// The zone's map bounds (min x, min y, max x, max y); zones outside 1..15
// use zone 6's.
void ZoneBounds(int32_t zone, float bounds[4]) {
    GetZoneWorldRect(zone >= 1 && zone <= 15 ? zone : 6, bounds);
}

bool ZoneHasWeather(int32_t zone) {
    const int32_t kind = FindZoneTableEntry(zone).kind;
    return kind != ZoneKind::OrbitalStation && kind != ZoneKind::Cavern &&
           GetZoneMapDataId(zone) != 0;
}

// The module's own generator for the bolt direction: seeded from the C
// runtime generator at first use.
float BoltRandom() {
    // Seeded once; after that, bolts do not advance the global generator. The low 32 bits of the
    // product become the next state and bits 16 to 47 the result, scaled to the range 0 to 1.
    // Narrowing to float can round the top values up to 1.0.
    static uint32_t state = static_cast<uint32_t>(CRandom::Global().Next());
    const uint64_t p = uint64_t(state) * 1103515245ull + 12345ull;
    state = static_cast<uint32_t>(p);
    return static_cast<float>(double(uint32_t(p >> 16)) / 4294967296.0);
}

Vector3d Column(const platform::device::DeviceMatrix& m, int c) {
    Vector3d v{m.m[0][c], m.m[1][c], m.m[2][c]};
    const float squared = v.Dot(v);
    if (squared != 0.0f && squared != 1.0f) {
        v.Normalize();
    }
    return v;
}

// Camera axes of this frame, for the draws of the weather.
struct CameraAxes {
    Vector3d right{1, 0, 0}, up{0, 0, 1}, forward{0, 1, 0};
};
// Written by Update and read by both draw methods. The defaults, or the last good axes, stay in
// use when the device does not return a view matrix.
CameraAxes gAxes;

uint32_t Channel(uint32_t colour, int shift) {
    return (colour >> shift) & 0xFFu;
}

}  // namespace

Weather::Weather() = default;

Weather::~Weather() = default;

Weather& Weather::GetInstance() {
    // Installed at start-up before the engine front and the session, which
    // call it until they go, and destroyed after them.
    return Services::Require<Weather>();
}

uint32_t Weather::NowMs() const {
    GameClock* clock = GameClock::Get();
    return clock != nullptr ? clock->now : 0;
}

bool Weather::HasDevice() const {
    return mServices.device != nullptr;
}

// Binds the weather to the engine. The texture loader and the fluid probe keep a raw engine
// pointer, and lightOverride points into the engine's day cycle, so the engine must outlive their
// use. The device may still be null here; Update picks it up later.
void Weather::Initialize(engine3d::Engine3d& engine, SoundSystem* sound) {
    mEngine = &engine;
    WeatherServices services;
    services.device = engine.GetDevice();
    engine3d::Engine3d* e = &engine;
    services.loadTexture = [e](const char* file) -> std::unique_ptr<platform::device::Texture> {
        ChunkFile bytes(InternName(file), false);
        if (!bytes.IsLoaded()) {
            klog::Warning("Weather", "Initialize", "Weather texture %s could not be read", file);
            return nullptr;
        }
        ByteReader reader(bytes.GetData(), bytes.GetSize());
        engine3d::TextureKind kind{};
        int32_t width = 0, height = 0;
        auto texture = e->GetTextureFactory().GetDxTex().DirectXCreateTextureFromMemory(
            InternName(file), reader, kind, width, height, false);
        if (texture == nullptr) {
            klog::Warning("Weather", "Initialize", "Weather texture %s could not be made", file);
        }
        return texture;
    };
    services.lightOverride = &engine.GetTimeOfDayCycle().GetModifier();
    // A drop that would start under the terrain waits a step.
    services.ground = [](float x, float y, float& height) {
        height = TerrainMap::Get().GetHeight(Vector3d(x, y, 0.0f));
        return true;
    };
    mFluidProbe = [e](const Vector3d& from, const Vector3d& to, uint32_t mask, float& hitZ,
                      int32_t& surface) {
        engine3d::RayTraceTask* task = e->RayTrace(from, to, 0, mask, nullptr);
        if (task == nullptr || task->hit == 0) {
            return false;
        }
        hitZ = task->hitPoint.z;
        surface = task->material != nullptr ? task->material->GetKind() : 0;
        return true;
    };
    InitializeWith(services, sound, [this] { return NowMs(); });
}

void Weather::InitializeWith(const WeatherServices& services, SoundSystem* sound,
                             std::function<uint32_t()> clock) {
    // Has to be set before MakeStorms, as the storms take their own copy of the services. A device
    // that comes later therefore reaches them through RestoreDeviceObjects.
    mServices = services;
    mSound = sound;
    mClock = std::move(clock);
    MakeStorms();
    mClouds = std::make_unique<CloudLayer>(mServices);
    mLightning = std::make_unique<WeatherLightning>(mServices);
    if (mServices.device != nullptr) {
        // A missing cloud or bolt texture leaves those objects drawing little.
        (void)mClouds->Load(*mServices.device);
        (void)mLightning->Load(*mServices.device);
    }
    mAudio = std::make_unique<CWeatherAudio>(sound, [this] { return mClock ? mClock() : 0u; });
    for (const SoundRow& row : kSounds) {
        mAudio->AddSound(row.category, row.level, InternName(row.file));
    }
}

void Weather::MakeStorms() {
    // A storm whose texture cannot be had stays null; a later device
    // restore tries it again.
    auto make = [&](std::unique_ptr<Storm>& slot, std::unique_ptr<Storm> storm) {
        if (slot == nullptr && storm->Initialize()) {
            slot = std::move(storm);
        }
    };
    make(mSnowStorm, std::make_unique<SnowStorm>(mServices));
    make(mRainStorm, std::make_unique<RainStorm>(mServices));
    make(mSandStorm, std::make_unique<SandStorm>(mServices));
}

void Weather::LoadSky(StringRef name) {
    // The sky needs the engine, which InitializeWith alone does not set.
    if (mEngine == nullptr) {
        return;
    }
    mSkyLayers = std::make_unique<SkyLayerSet>(*mEngine, mRecords);
    mSkyLayers->Build(name);
}

void Weather::UnloadSky() {
    if (mSkyLayers != nullptr) {
        mSkyLayers->Clear();
    }
}

void Weather::HideSkyEffects() {
    if (mSkyLayers != nullptr) {
        mSkyLayers->DisableEffects();
    }
}

void Weather::SetPlayerSheltered(bool sheltered) {
    if (sheltered != mPlayerSheltered) {
        mPlayerSheltered = sheltered;
        mAudioMixChanged = true;
    }
}

void Weather::SetCameraOutdoors(bool outdoors) {
    if (outdoors != mCameraOutdoors) {
        mCameraOutdoors = outdoors;
        mAudioMixChanged = true;
    }
}

void Weather::ApplyWeatherMessage(const std::vector<CloudDrift>& clouds,
                                  const std::vector<StormCell>& storms) {
    // Cells are replaced, not merged. World positions become fractions of a zone's rectangle: with
    // x bounds -1000 and 3000, a cell at 0 lands at 0.25. This is done for all zones with weather,
    // so a zone change needs no new message. Fractions outside 0 to 1 are kept, since such a cell
    // can reach in from beyond the border. With an empty storm list the next Evaluate stops the
    // weather.
    mZoneStormCells.clear();
    mCloudDrifts = clouds;
    mStormCells = storms;
    if (!mStormCells.empty()) {
        for (const StormCell& cell : mStormCells) {
            for (int32_t zone : GetZoneNumberList()) {
                if (!ZoneHasWeather(zone)) {
                    continue;
                }
                float b[4];
                ZoneBounds(zone, b);
                StormCell local = cell;
                local.x = b[2] != b[0] ? (cell.x - b[0]) / (b[2] - b[0]) : 0.0f;
                local.y = b[3] != b[1] ? (cell.y - b[1]) / (b[3] - b[1]) : 0.0f;
                mZoneStormCells[zone].push_back(local);
            }
        }
    }
    for (const CloudDrift& drift : mCloudDrifts) {
        float b[4];
        // A later drift overwrites an earlier one, so with several the last counts. Dividing by
        // the zone's size turns world units into map fractions, with the y direction flipped.
        ZoneBounds(mZone, b);
        mCloudDriftU = b[2] != b[0] ? drift.driftX / (b[2] - b[0]) : 0.0f;
        mCloudDriftV = b[3] != b[1] ? -drift.driftY / (b[3] - b[1]) : 0.0f;
    }
    CheckZone();
}

void Weather::CheckZone() {
    int32_t zone = mLink != nullptr ? mLink->GetZoneNumber() : 0;
    if (zone == 0) {
        zone = 6;
    }
    if (mLink != nullptr) {
        mWeatherAllowed = !mLink->IsTrainingZone();
    }
    // Filling the timer makes the next Update that gets past its early return evaluate at once,
    // and mForceRefresh becomes Evaluate's immediate, which drops the sound fade.
    if (zone != mZone) {
        mZone = zone;
        mEvaluateTimer = kEvaluateSeconds;
        mForceRefresh = true;
    }
}

float Weather::ComputeIntensity(const std::vector<StormCell>& cells, const Vector3d& camera) {
    float sum = 0.0f;
    for (const StormCell& cell : cells) {
        const float dx = camera.x - cell.x * 8192.0f;
        // Cells are fractions of a map 8192 units wide with y running the other way, so a cell y
        // of 0.25 lies at 6144.
        const float dy = camera.y - (8192.0f - cell.y * 8192.0f);
        const float d = std::sqrt(dx * dx + dy * dy);
        // A radius of 255 means 2500 units. Strength is full within a quarter of that and falls in
        // a straight line to zero at one and a quarter: full up to 625 units, 0.5 at 1875, nothing
        // from 3125 on.
        const float r = float(cell.radius) / 255.0f * 2500.0f;
        float c = 0.0f;
        // A zero radius must be caught here, as the last branch divides by it.
        if (r == 0.0f) {
            c = 0.0f;
        } else if (d < r / 4.0f) {
            c = 1.0f;
        } else {
            c = std::clamp(1.0f - (d - r / 4.0f) / r, 0.0f, 1.0f);
        }
        sum += c * float(cell.intensity) / 255.0f;
    }
    // Sums up to 0.25 count as dry, and the rest is stretched so that a sum of 1 gives 1. The
    // logarithm then lifts weak storms: a sum of 0.5 gives h = 0.333 and an intensity of about
    // 0.7. Adding 1/30 makes the curve start at 0 instead of falling to minus infinity.
    const float h = (sum - 0.25f) * 1.3333334f;
    if (h <= 0.0f) {
        return 0.0f;
    }
    return std::clamp(std::log(h + 1.0f / 30.0f) / std::log(30.0f) + 1.0f, 0.0f, 1.0f);
}

void Weather::StopWeather() {
    if (mAudio != nullptr) {
        mAudio->FadeAll(0);
    }
    mLightningEnabled = false;
    mSnowActive = mSandActive = mRainActive = false;
    // All three are set to zero, not just the active one, so a storm left from another climate
    // ends as well. This also gives the scene light back to the day cycle.
    for (Storm* storm : {mRainStorm.get(), mSnowStorm.get(), mSandStorm.get()}) {
        if (storm != nullptr) {
            storm->SetIntensityNow(0.0f);
        }
    }
    if (mClouds != nullptr) {
        mClouds->ClearCells();
    }
    mSkyVisibility = 200;
}

// Chooses one storm by the zone's climate: 3 is snow, 0 is sand, the rest rain. immediate reaches
// the clouds and the sound; the storm itself ramps over five seconds either way.
void Weather::Evaluate(bool immediate) {
    const auto found = mZoneStormCells.find(mZone);
    if (found == mZoneStormCells.end() || found->second.empty()) {
        StopWeather();
        return;
    }
    const std::vector<StormCell>& cells = found->second;
    const float intensity = ComputeIntensity(cells, mLastCameraPosition);
    mLastIntensity = intensity;
    const int32_t climate = GetZoneClimate(mZone);
    mSnowActive = climate == 3;
    mSandActive = climate == 0;
    mRainActive = !mSnowActive && !mSandActive;
    Storm* chosen =
        mSnowActive ? mSnowStorm.get() : (mSandActive ? mSandStorm.get() : mRainStorm.get());
    if (chosen != nullptr) {
        chosen->StartTransition(!(intensity > 0.0f), kTransitionSeconds, intensity);
    }
    if (mClouds != nullptr) {
        mClouds->SetCells(cells);
        mClouds->SetDrift(mCloudDriftU, mCloudDriftV, immediate, 10.0f);
    }
    if (mAudio != nullptr) {
        const uint32_t fade = immediate ? 0 : kSoundFadeMs;
        const bool hasZone = mLink != nullptr && mLink->GetZoneNumber() != 0;
        if (hasZone) {
            const int32_t playing =
                mSnowActive ? CWeatherAudio::kSnow
                            : (mSandActive ? CWeatherAudio::kSand : CWeatherAudio::kRain);
            for (int32_t category = 0; category <= 3; ++category) {
                if (category != playing) {
                    mAudio->StopCategory(category, 0);
                }
            }
            mAudio->Play(playing, intensity, fade);
        } else {
            for (int32_t category = 0; category <= 3; ++category) {
                mAudio->StopCategory(category, 0);
            }
            mLightningEnabled = false;
        }
    }
    if (mRainActive && intensity >= 0.25f) {
        mLightningEnabled = true;
        // A stronger storm rolls more often but with a lower chance per roll. Intensity 0.25 gives
        // an interval limit of 17500 ms, a chance of 2125 and a close-strike chance of 837;
        // intensity 1 gives 10000, 1000 and 350. UpdateLightning does the rolling.
        mLightningIntervalMs = static_cast<int32_t>((1.0f - intensity) * 10000.0f + 10000.0f);
        mLightningChance = static_cast<int32_t>((1.0f - intensity) * 1500.0f + 1000.0f);
        mCloseStrikeChance = static_cast<int32_t>((1.0f - intensity) * 650.0f + 350.0f);
    } else {
        // Only rain carries lightning: snow and sand end it as well.
        mLightningEnabled = false;
    }
}

void Weather::Update(const Vector3d& camera, float frameSeconds) {
    if (mServices.device == nullptr && mEngine != nullptr && mEngine->GetDevice() != nullptr) {
        // The engine's device came after the weather was made.
        (void)RestoreDeviceObjects();
    }
    if (!mEnabled || !HasDevice()) {
        return;
    }
    CheckZone();
    platform::device::DeviceMatrix view;
    if (platform::device::Succeeded(
            mServices.device->GetTransform(platform::device::ts::kView, view))) {
        gAxes.right = Column(view, 0);
        gAxes.up = Column(view, 1);
        gAxes.forward = Column(view, 2);
    }
    const Vector3d displacement = camera - mLastCameraPosition;
    // Compared as squares: a jump of 1000 units or more since the last call is treated like a zone
    // change, and the weather is evaluated afresh in this same call.
    if (displacement.Dot(displacement) >= 1000000.0f) {
        mForceRefresh = true;
        mEvaluateTimer = kEvaluateSeconds;
    }
    // Has to precede Evaluate, which measures the distance to the cells from mLastCameraPosition.
    mLastCameraPosition = camera;
    mEvaluateTimer += frameSeconds;
    if (mEvaluateTimer >= kEvaluateSeconds) {
        mEvaluateTimer = 0.0f;
        Evaluate(mForceRefresh);
        mForceRefresh = false;
    }

    // Only kSheltered, with the player under cover and the camera not outdoors, hides the
    // precipitation. The first state is recorded without a fade; later changes start one of 0.1
    // seconds.
    const int32_t state =
        !mPlayerSheltered ? kOpen : (mCameraOutdoors ? kShelteredOutdoors : kSheltered);
    bool refade = false;
    if (mShelterState == kShelterNone) {
        mPreviousShelterState = mShelterState = state;
    } else if (state != mShelterState) {
        mPreviousShelterState = mShelterState;
        mShelterState = state;
        mPrecipitationVisible = state != kSheltered;
        mShelterTarget = mPrecipitationVisible ? 1.0f : 0.0f;
        mShelterChanged = true;
        refade = true;
    }
    const std::pair<bool, Storm*> storms[] = {{mSnowActive, mSnowStorm.get()},
                                              {mRainActive, mRainStorm.get()},
                                              {mSandActive, mSandStorm.get()}};
    for (const auto& [active, storm] : storms) {
        if (!active || storm == nullptr || storm->GetState() == Storm::kOff) {
            continue;
        }
        if (refade) {
            storm->StartFade(0.1f, mShelterTarget);
        }
        storm->SetPosition(camera);
        (void)storm->Update(frameSeconds, true);
        // Runs from 200 without a storm down to 0 in a full one; intensity 0.25 gives 150.
        // ComputeUnderwaterFog turns it into the alpha of mSkyColour.
        mSkyVisibility = static_cast<int32_t>(200.0f - 200.0f * storm->GetIntensity());
    }
    mShelterChanged = false;
    if (mClouds != nullptr) {
        mClouds->Update(frameSeconds, displacement, mFogColour);
    }
    if (mAudio != nullptr && mAudioMixChanged) {
        if (mPlayerSheltered && mCameraOutdoors) {
            mAudio->SetMasterVolume(0.35f, 500);
        } else if (mPlayerSheltered) {
            mAudio->SetMasterVolume(0.0f, 500);
        } else {
            mAudio->SetMasterVolume(1.0f, 1000);
        }
        mAudioMixChanged = false;
    }
    // Runs before the audio and bolt updates, so a strike made now is handled in the same frame.
    UpdateLightning();
    if (mAudio != nullptr) {
        mAudio->Update();
    }
    if (mLightning != nullptr) {
        mLightning->Update(frameSeconds);
    }
}

void Weather::UpdateLightning() {
    const uint32_t now = mClock ? mClock() : 0u;
    // The signed difference survives the wrap of the 32-bit clock: with now at 0xFFFFFFF0 and the
    // due time at 0x10 it is -32, so the wait goes on.
    if (!mLightningEnabled || int32_t(now - mNextLightningMs) < 0) {
        return;
    }
    CRandom& rand = CRandom::Global();
    // Rolls from 0 up to and including the chance succeed, so 1000 means 1001 values in 10000. The
    // second roll parts near from far: with 350, 351 values in 5000 are close. A sheltered player
    // hears the close thunder but gets no bolt.
    if (mLightningChance >= rand.Next() % 10000) {
        if (rand.Next() % 5000 > mCloseStrikeChance) {
            if (mAudio != nullptr) {
                mAudio->Play(CWeatherAudio::kDistantThunder, 1.0f, 0);
            }
        } else {
            if (!mPlayerSheltered) {
                StrikeClose();
            }
            if (mAudio != nullptr) {
                mAudio->Play(CWeatherAudio::kCloseThunder, 1.0f, 0);
            }
        }
    }
    // Set whether or not there was a strike. The wait is random below the interval, and the floor
    // of 1 keeps the modulo from dividing by zero.
    mNextLightningMs = now + uint32_t(rand.Next() % std::max(mLightningIntervalMs, 1));
}

void Weather::StrikeClose() {
    if (mLightning == nullptr) {
        return;
    }
    // z starts at 0.1, so the bolt stays above the horizon. The braces fix the order of the random
    // draws to x, y, z. After normalising, the length is set between 1 and 3.
    Vector3d direction{2.0f * BoltRandom() - 1.0f, 2.0f * BoltRandom() - 1.0f,
                       0.9f * BoltRandom() + 0.1f};
    const float squared = direction.Dot(direction);
    if (squared != 0.0f && squared != 1.0f) {
        direction.Normalize();
    }
    direction *= 2.0f * BoltRandom() + 1.0f;
    mLightning->Strike(1.0f, direction, 1.0f);
}

// Relies on ComputeUnderwaterFog for the fluid state and mSkyColour. The sky layers do not depend
// on the weather settings; bit 2 of weatherFlags and mWeatherAllowed gate the clouds and bolts.
void Weather::DrawSky(const Vector3d& camera, float frameSeconds) {
    if (mUnderwaterState == kUnderFluid) {
        return;
    }
    if (mSkyLayers != nullptr) {
        mSkyLayers->Draw(mSkyColour, camera, frameSeconds);
    }
    if (!mWeatherAllowed || (ClientSettings::Get().weatherFlags & 2u) == 0) {
        return;
    }
    float fov = 0, aspect = 0, nearZ = 0, farZ = 0;
    if (mEngine != nullptr) {
        mEngine->GetProjection(fov, aspect, nearZ, farZ);
        // Clouds and bolts get the sky's far plane of 15000 units. The projection read above is
        // put back at the end, or later drawing would inherit the wrong depth range.
        mEngine->SetProjection(fov, aspect, nearZ, SkyLayerSet::kFarPlane);
    }
    if (mClouds != nullptr) {
        mClouds->Draw(camera);
    }
    if (mLightning != nullptr) {
        mLightning->Draw(WeatherLightning::kBolts, camera, gAxes.forward, gAxes.up, gAxes.right,
                         mFogColour);
    }
    if (mEngine != nullptr) {
        mEngine->SetProjection(fov, aspect, nearZ, farZ);
    }
}

void Weather::DrawPrecipitation(const Vector3d& camera) {
    // Precipitation already stops in the transition band under the surface, while DrawSky goes on
    // until the camera is fully submerged.
    if (!mWeatherAllowed || !mPrecipitationVisible || mUnderwaterState != kAboveFluid ||
        mServices.device == nullptr) {
        return;
    }
    platform::device::Device& device = *mServices.device;
    platform::device::DeviceMatrix world;
    for (int i = 0; i < 4; ++i) {
        world.m[i][i] = 1.0f;
    }
    world.m[3][0] = -camera.x;
    world.m[3][1] = -camera.y;
    world.m[3][2] = -camera.z;
    device.SetTransform(platform::device::ts::kWorld, world);
    const bool fog = mFogColour != 0;
    auto draw = [&](bool active, Storm* storm) {
        if (active && storm != nullptr && storm->GetState() != Storm::kOff) {
            storm->Draw(device, camera, gAxes.forward, gAxes.up, gAxes.right, fog);
        }
    };
    draw(mSandActive, mSandStorm.get());
    if ((ClientSettings::Get().weatherFlags & 1u) != 0) {
        draw(mSnowActive, mSnowStorm.get());
        draw(mRainActive, mRainStorm.get());
    }
    if (mLightning != nullptr) {
        mLightning->Draw(WeatherLightning::kFlash, camera, gAxes.forward, gAxes.up, gAxes.right,
                         mFogColour);
    }
}

void Weather::ComputeUnderwaterFog(const Vector3d& camera, float& yon, float& fogStart,
                                   float& fogEnd, uint32_t& fogColour, float fluidLevel) {
    // yon, the fog range and fogColour come in as the dry values and go out adjusted.
    // mUnderwaterState, mFogColour and mSkyColour are left for the draw methods, so this has to
    // run before them in a frame. A band below the surface blends the two looks, so the fog does
    // not jump when the camera dips under.
    ClientSettings& settings = ClientSettings::Get();
    float level = fluidLevel;
    bool lava = false;
    if (camera.z > level && mFluidProbe) {
        const bool cavern = (settings.displayFlags & ClientSettings::kDisplayCavern) != 0;
        float hit = 0.0f;
        int32_t surface = 0;
        // The ray runs from 100 units above the camera to 1 below, so a fluid surface over the
        // camera is found even when fluidLevel lies lower.
        if (mFluidProbe(Vector3d{camera.x, camera.y, camera.z + 100.0f},
                        Vector3d{camera.x, camera.y, camera.z - 1.0f}, cavern ? 11u : 8u, hit,
                        surface)) {
            if (surface == kLavaSurface) {
                lava = true;
                level = hit;
            } else if (surface == kWaterSurface) {
                level = hit;
            }
        }
    }
    float underYon = lava ? 10.0f : 100.0f;
    float band = lava ? 0.01f : 2.0f;
    uint32_t underTint = lava ? 0xFF5000u : 0x081015u;
    if ((settings.displayFlags & ClientSettings::kDisplayCavernFog) != 0 &&
        settings.cavernFogLimit > camera.z) {
        level = settings.cavernFogLimit;
        // Makes level - band come to 10: with a limit of 60, the fog is full at heights up to 10
        // and eases off towards 60. With a limit of 10 or less the camera is already in the
        // full-fog case, and the division by band is not reached.
        band = level - 10.0f;
        underTint = 0xFF0000u;
    }
    uint32_t tint = 0xFFFFFFu;
    int32_t opacity = 0;
    if (level >= camera.z) {
        if (camera.z <= level - band) {
            fogStart = 0.0f;
            fogEnd = 0.1f;
            yon = underYon;
            mUnderwaterState = kUnderFluid;
            tint = underTint;
            opacity = 0;
        } else {
            // g runs from 0 at the bottom of the band to 1 at the surface. Water at level 50 with
            // the camera at 49 gives 0.5: an incoming yon of 500 becomes 300, a fogEnd of 0.9
            // becomes 0.5, and opacity is 127.
            const float g = (camera.z - (level - band)) / band;
            fogStart = fogStart * g;
            fogEnd = g * (fogEnd - 0.1f) + 0.1f;
            yon = underYon + g * (yon - underYon);
            tint = 0;
            for (int shift : {16, 8, 0}) {
                const float c = float(Channel(underTint, shift));
                const int32_t v = std::clamp(int32_t(c + g * (255.0f - c)), 0, 255);
                tint |= uint32_t(v) << shift;
            }
            opacity = std::clamp(int32_t(255.0f - 255.0f * g), 0, 255);
            mUnderwaterState = kInBand;
        }
    } else {
        mUnderwaterState = kAboveFluid;
    }
    // The tint's alpha is full, so the fog's own alpha passes.
    tint |= 0xFF000000u;
    uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        out |= ((Channel(tint, shift) * Channel(fogColour, shift)) >> 8) << shift;
    }
    fogColour = out;
    mFogColour = out;
    // Without a storm and with opacity 0, 255 * 200 >> 8 is 199 and alpha is 56. In a full storm
    // the visibility is 0 and alpha is 255.
    const uint32_t alpha = 255u - ((uint32_t(255 - opacity) * uint32_t(mSkyVisibility)) >> 8);
    mSkyColour = (out & 0xFFFFFFu) | ((alpha & 0xFFu) << 24);
    yon = std::min(yon, float(settings.maxYon));
}

void Weather::Stop() {
    for (Storm* storm : {mRainStorm.get(), mSnowStorm.get(), mSandStorm.get()}) {
        if (storm != nullptr) {
            storm->SetIntensityNow(0.0f);
        }
    }
    if (mClouds != nullptr) {
        mClouds->ClearCells();
    }
    mSkyVisibility = 200;
    if (mAudio != nullptr) {
        mAudio->FadeAll(0);
        // Called here so that the fade is processed at once, without waiting for another
        // Weather::Update.
        mAudio->Update();
    }
}

int32_t Weather::InvalidateDeviceObjects() {
    for (Storm* storm : {mRainStorm.get(), mSandStorm.get(), mSnowStorm.get()}) {
        if (storm != nullptr) {
            const int32_t r = storm->InvalidateDeviceObjects();
            if (r < 0) {
                return r;
            }
        }
    }
    if (mLightning != nullptr) {
        const int32_t r = mLightning->InvalidateDeviceObjects();
        if (r < 0) {
            return r;
        }
    }
    return mClouds != nullptr ? mClouds->InvalidateDeviceObjects() : 0;
}

int32_t Weather::RestoreDeviceObjects() {
    if (mEngine != nullptr) {
        // The device must be stored before MakeStorms, since new storms copy the services with it.
        // The first negative result ends the method, and the objects after it are not restored.
        mServices.device = mEngine->GetDevice();
    }
    if (mServices.device == nullptr) {
        return 0;
    }
    platform::device::Device& device = *mServices.device;
    MakeStorms();
    for (Storm* storm : {mRainStorm.get(), mSandStorm.get(), mSnowStorm.get()}) {
        if (storm != nullptr) {
            const int32_t r = storm->RestoreDeviceObjects(device);
            if (r < 0) {
                return r;
            }
        }
    }
    if (mClouds != nullptr) {
        if (mClouds->GetDome() == nullptr) {
            // Never loaded (no device at start): a missing texture is no
            // device failure.
            (void)mClouds->Load(device);
        } else {
            const int32_t r = mClouds->RestoreDeviceObjects(device);
            if (r < 0) {
                return r;
            }
        }
    }
    if (mLightning != nullptr) {
        const int32_t r = mLightning->Load(device);
        if (r < 0) {
            return r;
        }
    }
    return 0;
}
