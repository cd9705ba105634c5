#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/engine/weather/WeatherDevice.h"

namespace engine3d {
class Engine3d;
}
class SoundSystem;
class Resource;
class SkyLayerSet;
class Storm;
class CloudLayer;
class WeatherLightning;
class CWeatherAudio;

// One storm the server reports: x and y in world coordinates (or, in the
// per-zone lists, fractions of the zone's map bounds), intensity 0..255 for
// 0..1 and radius 0..255 for 0..2500 units.
struct StormCell {
    float x = 0.0f;
    float y = 0.0f;
    uint8_t intensity = 0;
    uint8_t radius = 0;
};

// One cloud entry, kept as its five 32-bit values; only the drift is read.
struct CloudDrift {
    uint32_t zone = 0;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    float driftX = 0.0f;
    float driftY = 0.0f;
};

// What the weather asks of the game session: installed by the start-up;
// until then the zone is 0 (none) and no zone is a training zone.
class WeatherSessionLink {
public:
    virtual ~WeatherSessionLink() = default;
    // The session's zone number; 0 when it has none.
    virtual int32_t GetZoneNumber() const = 0;
    virtual bool IsTrainingZone() const = 0;
};

// The weather of the zone the player is in: storm cells from the server
// turned into intensity at the camera, the zone's storm, clouds, lightning,
// the sky layers, the weather sounds and the under-fluid fog.
class Weather final : public engine3d::CommandParserInterface {
public:
    enum ShelterState : int32_t {
        kShelterNone = 0,
        kOpen = 1,
        kSheltered = 2,
        kShelteredOutdoors = 3
    };
    enum UnderwaterState : int32_t { kAboveFluid = 0, kInBand = 1, kUnderFluid = 2 };
    static constexpr float kEvaluateSeconds = 2.5f;
    static constexpr int32_t kWaterSurface = 20;
    static constexpr int32_t kLavaSurface = 42;

    Weather();
    ~Weather() override;

    // The process's weather, made on first use.
    static Weather& GetInstance();

    // Accepts no command.
    void HandleToken(int, int, const char* const*) override {}

    // Creates the storms (a storm that fails stays null), the clouds, the
    // lightning and the weather sounds. Without a sound system no sound plays.
    void Initialize(engine3d::Engine3d& engine, SoundSystem* sound);
    // The same over given services and clock (milliseconds); no engine, so
    // no sky layers and no fluid ray.
    void InitializeWith(const WeatherServices& services, SoundSystem* sound,
                        std::function<uint32_t()> clock);
    void SetSessionLink(WeatherSessionLink* link) { mLink = link; }
    // The game_objects resource the sky records come from.
    void SetRecords(Resource* records) { mRecords = records; }
    // The ray from above the camera to below it: hit height and surface type.
    using FluidProbe = std::function<bool(const Vector3d& from, const Vector3d& to, uint32_t mask,
                                          float& hitZ, int32_t& surface)>;
    void SetFluidProbe(FluidProbe probe) { mFluidProbe = std::move(probe); }

    void LoadSky(StringRef name);
    void UnloadSky();
    void HideSkyEffects();

    // The cells and drifts of the last weather message.
    void ApplyWeatherMessage(const std::vector<CloudDrift>& clouds,
                             const std::vector<StormCell>& storms);
    void Update(const Vector3d& camera, float frameSeconds);
    void DrawSky(const Vector3d& camera, float frameSeconds);
    void DrawPrecipitation(const Vector3d& camera);
    // yon, fogStart, fogEnd (fractions of the yon) and fogColour in and out;
    // fluidLevel is the map's water level (8.0 when it gives none).
    void ComputeUnderwaterFog(const Vector3d& camera, float& yon, float& fogStart, float& fogEnd,
                              uint32_t& fogColour, float fluidLevel);
    void Stop();
    // The first negative device result, else 0.
    int32_t InvalidateDeviceObjects();
    int32_t RestoreDeviceObjects();

    // Reported each frame: the session's avatar flag and the engine front's
    // camera test; a change re-fades the weather volume.
    void SetPlayerSheltered(bool sheltered);
    void SetCameraOutdoors(bool outdoors);
    void SetWeatherAllowed(bool allowed) { mWeatherAllowed = allowed; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }

    // State, for the engine front and tests.
    SkyLayerSet* GetSkyLayers() const { return mSkyLayers.get(); }
    Storm* GetRainStorm() const { return mRainStorm.get(); }
    Storm* GetSnowStorm() const { return mSnowStorm.get(); }
    Storm* GetSandStorm() const { return mSandStorm.get(); }
    CloudLayer* GetClouds() const { return mClouds.get(); }
    WeatherLightning* GetLightning() const { return mLightning.get(); }
    CWeatherAudio* GetAudio() const { return mAudio.get(); }
    int32_t GetZone() const { return mZone; }
    int32_t GetSkyVisibility() const { return mSkyVisibility; }
    uint32_t GetSkyColour() const { return mSkyColour; }
    uint32_t GetFogColour() const { return mFogColour; }
    int32_t GetUnderwaterState() const { return mUnderwaterState; }
    bool IsRainActive() const { return mRainActive; }
    bool IsSnowActive() const { return mSnowActive; }
    bool IsSandActive() const { return mSandActive; }
    bool IsPrecipitationVisible() const { return mPrecipitationVisible; }
    bool IsPlayerSheltered() const { return mPlayerSheltered; }
    bool IsCameraOutdoors() const { return mCameraOutdoors; }
    bool IsWeatherAllowed() const { return mWeatherAllowed; }
    bool IsLightningEnabled() const { return mLightningEnabled; }
    int32_t GetLightningIntervalMs() const { return mLightningIntervalMs; }
    int32_t GetLightningChance() const { return mLightningChance; }
    int32_t GetCloseStrikeChance() const { return mCloseStrikeChance; }
    float GetLastIntensity() const { return mLastIntensity; }
    int32_t GetShelterState() const { return mShelterState; }
    const std::vector<StormCell>& GetStormCells() const { return mStormCells; }
    const std::map<int32_t, std::vector<StormCell>>& GetZoneStormCells() const {
        return mZoneStormCells;
    }
    float GetCloudDriftU() const { return mCloudDriftU; }
    float GetCloudDriftV() const { return mCloudDriftV; }

    // The weather intensity at the camera from a zone's cells (0..1).
    static float ComputeIntensity(const std::vector<StormCell>& cells, const Vector3d& camera);

private:
    void MakeStorms();
    void CheckZone();
    void Evaluate(bool immediate);
    void StopWeather();
    void UpdateLightning();
    void StrikeClose();
    uint32_t NowMs() const;
    bool HasDevice() const;

    engine3d::Engine3d* mEngine = nullptr;
    WeatherServices mServices;
    std::function<uint32_t()> mClock;
    FluidProbe mFluidProbe;
    Resource* mRecords = nullptr;
    SoundSystem* mSound = nullptr;
    WeatherSessionLink* mLink = nullptr;

    std::unique_ptr<SkyLayerSet> mSkyLayers;
    int32_t mUnderwaterState = kAboveFluid;
    uint32_t mSkyColour = 0;
    int32_t mSkyVisibility = 200;
    uint32_t mFogColour = 0;
    std::unique_ptr<Storm> mRainStorm, mSandStorm, mSnowStorm;
    std::unique_ptr<CloudLayer> mClouds;
    std::unique_ptr<WeatherLightning> mLightning;
    bool mSnowActive = false, mSandActive = false, mRainActive = false;
    bool mEnabled = true;
    bool mPrecipitationVisible = true;
    std::vector<CloudDrift> mCloudDrifts;
    std::vector<StormCell> mStormCells;
    std::map<int32_t, std::vector<StormCell>> mZoneStormCells;
    int32_t mZone = 0;
    Vector3d mLastCameraPosition;
    float mEvaluateTimer = 0.0f;
    float mCloudDriftU = 0.0f, mCloudDriftV = 0.0f;
    bool mForceRefresh = false;
    bool mWeatherAllowed = true;
    std::unique_ptr<CWeatherAudio> mAudio;
    bool mLightningEnabled = false;
    uint32_t mNextLightningMs = 0;
    int32_t mLightningIntervalMs = 20000;
    int32_t mLightningChance = 2500;
    int32_t mCloseStrikeChance = 1000;
    bool mPlayerSheltered = false;
    bool mCameraOutdoors = false;
    bool mShelterChanged = false;
    bool mAudioMixChanged = false;
    int32_t mPreviousShelterState = kShelterNone, mShelterState = kShelterNone;
    float mShelterTarget = 1.0f;
    float mLastIntensity = 0.0f;
};
