#pragma once
#include <cstdint>
#include <memory>

#include "core/math/Vector3d.h"
#include "knclient/engine/weather/KeyCurve.h"
#include "knclient/engine/weather/WeatherDevice.h"

class ParticleEmitter;

// One kind of precipitation: its particle set, an intensity that ramps in
// transitions, a visibility that fades around shelter, and the override of
// the scene light and fog it writes every frame.
class Storm {
public:
    enum State : int32_t { kOff = 0, kOn = 1, kRising = 2, kFalling = 3 };
    static constexpr float kFogDistance = 400.0f;
    static constexpr float kFogStart = 0.0f;
    static constexpr float kFogEnd = 0.48f;

    explicit Storm(const WeatherServices& services);
    virtual ~Storm();
    Storm(const Storm&) = delete;
    Storm& operator=(const Storm&) = delete;

    // False when the texture cannot be read or made (the owner drops the storm).
    [[nodiscard]] virtual bool Initialize() = 0;
    virtual bool Update(float frameSeconds, bool enabled);
    void Draw(platform::device::Device& device, const Vector3d& camera, const Vector3d& forward,
              const Vector3d& up, const Vector3d& right, bool fog);
    void SetPosition(const Vector3d& position) { mPosition = position; }
    virtual void SetIntensityNow(float intensity);
    void StartTransition(bool towardsOff, float seconds, float target);
    void StartFade(float seconds, float target);
    int32_t RestoreDeviceObjects(platform::device::Device& device);
    int32_t InvalidateDeviceObjects();

    int32_t GetState() const { return mState; }
    float GetIntensity() const { return mIntensity; }
    float GetVisibility() const { return mVisibility; }
    bool IsTransitionActive() const { return mTransitionActive; }
    bool IsFadeActive() const { return mFadeActive; }
    ParticleEmitter* GetEmitter() const { return mEmitter.get(); }

    // The storm light's grey at a level: two thirds of the light at full.
    static float GreyAt(float level);

protected:
    // Curves, texture, particle set of the kind.
    bool InitializeKind(const char* textureFile, int kind, int count, bool local);
    virtual void WriteStormOverride(float level);
    void WriteNeutralOverride();
    void WriteFog();

    WeatherServices mServices;
    std::unique_ptr<ParticleEmitter> mEmitter;
    std::unique_ptr<ParticleEmitter> mSecondEmitter;
    Vector3d mPosition;
    std::unique_ptr<platform::device::Texture> mTexture;
    KeyCurve mIntensityCurve, mFadeCurve;
    float mTransitionSeconds = 0, mTransitionElapsed = 0;
    float mFadeSeconds = 0, mFadeElapsed = 0;
    float mIntensity = 0.0f;
    float mVisibility = 1.0f;
    int32_t mState = kOff;
    bool mTransitionActive = false, mFadeActive = false;
};

class RainStorm final : public Storm {
public:
    using Storm::Storm;
    [[nodiscard]] bool Initialize() override;
};

class SnowStorm final : public Storm {
public:
    using Storm::Storm;
    [[nodiscard]] bool Initialize() override;
};

class SandStorm final : public Storm {
public:
    using Storm::Storm;
    [[nodiscard]] bool Initialize() override;
    bool Update(float frameSeconds, bool enabled) override;
    void SetIntensityNow(float intensity) override;

protected:
    void WriteStormOverride(float level) override;
};
