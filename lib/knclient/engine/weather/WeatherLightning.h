#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/math/Vector3d.h"
#include "knclient/engine/weather/KeyCurve.h"
#include "knclient/engine/weather/WeatherDevice.h"

namespace platform::device {
class VertexBuffer;
class IndexBuffer;
}  // namespace platform::device

// A textured quad facing the camera.
class Quad {
public:
    virtual ~Quad();
    virtual void Update(float) {}
    virtual int32_t RestoreDeviceObjects(platform::device::Device& device);
    virtual void InvalidateDeviceObjects();

    std::unique_ptr<platform::device::Texture> texture;
    Vector3d centre;
    float halfSize = 1.0f;

protected:
    platform::device::Device* mDevice = nullptr;
    uint32_t mDrawBlock = 0, mSaveBlock = 0;
};

// One bolt in the sky.
class LightningCloudToCloud final : public Quad {
public:
    void Update(float seconds) override;
    int32_t RestoreDeviceObjects(platform::device::Device& device) override;
    void Draw(const Vector3d& up, const Vector3d& right);

    float elapsed = 0, duration = 0;
    bool active = false;
};

// The full-screen white flash that fades out.
class LightningFlash {
public:
    LightningFlash();
    ~LightningFlash();
    int32_t RestoreDeviceObjects(platform::device::Device& device);
    void InvalidateDeviceObjects();
    void Start(float brightness);
    void Update(float seconds);
    void Draw();

    bool active = false;
    float elapsed = 0, duration = 0;
    float brightness = 0.5f;

private:
    platform::device::Device* mDevice = nullptr;
    uint32_t mDrawBlock = 0, mSaveBlock = 0;
    KeyCurve mCurve;
};

// Two bolts and the flash the weather strikes during heavy rain.
class WeatherLightning {
public:
    enum Pass : int { kBolts = 0, kFlash = 2 };

    explicit WeatherLightning(const WeatherServices& services);
    ~WeatherLightning();

    // 0, or 1 when a bolt texture is missing; also restores after a reset.
    int32_t Load(platform::device::Device& device);
    // Nothing while both bolts burn.
    void Strike(float brightness, const Vector3d& position, float size);
    void Update(float seconds);
    void Draw(int pass, const Vector3d& camera, const Vector3d& forward, const Vector3d& up,
              const Vector3d& right, uint32_t colour);
    int32_t InvalidateDeviceObjects();

    const std::array<LightningCloudToCloud, 2>& GetBolts() const { return mBolts; }
    const LightningFlash& GetFlash() const { return mFlash; }

private:
    WeatherServices mServices;
    std::array<LightningCloudToCloud, 2> mBolts;
    LightningFlash mFlash;
    bool mBoltsMade = false;
};
