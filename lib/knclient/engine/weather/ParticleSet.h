#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/math/Vector3d.h"

namespace platform::device {
class Device;
class Texture;
class VertexBuffer;
class IndexBuffer;
}  // namespace platform::device

class ParticleEmitter;

// The ground under a particle: false when there is no terrain there.
using ParticleGround = std::function<bool(float x, float y, float& height)>;

// The weather particles' own linear congruential generator (state x
// 1103515245 + 12345 in 32 bits), seeded from the C runtime generator.
class WeatherRandom {
public:
    explicit WeatherRandom(uint32_t seed) : mState(seed) {}
    // Seeded from CRandom::Global() at first use.
    WeatherRandom();
    // u in [0, 1).
    float Next();
    uint32_t GetState() const { return mState; }

private:
    uint32_t mState;
};

// A set of precipitation particles in parallel, 16-byte aligned arrays,
// stepped four at a time when the processor has SSE, drawn as camera-facing
// quads in one indexed draw.
class ParticleSet {
public:
    enum Range : int { kPosX, kPosY, kPosZ, kVelX, kVelY, kVelZ, kSize, kLife, kRanges };
    static constexpr uint32_t kVertexStride = 20;

    ParticleSet();
    virtual ~ParticleSet();
    ParticleSet(const ParticleSet&) = delete;
    ParticleSet& operator=(const ParticleSet&) = delete;

    virtual bool Allocate(int count, bool local);
    bool Process(float seconds);
    virtual void Draw(platform::device::Device& device, const Vector3d& camera,
                      const Vector3d& forward, const Vector3d& up, const Vector3d& right,
                      bool fog) = 0;
    virtual int32_t RestoreDeviceObjects(platform::device::Device& device);
    virtual void InvalidateDeviceObjects();
    virtual void SetParticleDefaults();
    virtual void ResetParticle(int i);
    void BeginDraw();
    void EndDraw();
    template <class Fill>
    void DrawQuads(Fill&& fill);
    virtual void Free();
    // 0..1: the share of the particles that live; other values are ignored.
    void SetDensity(float x);

    void SetEmitter(ParticleEmitter* emitter) { mEmitter = emitter; }
    void SetTexture(platform::device::Texture* texture) { mTexture = texture; }
    void SetUseSSE(bool on) { mUseSSE = on; }
    void SetGround(ParticleGround ground) { mGround = std::move(ground); }
    void SetRandom(uint32_t seed) { mRandom = WeatherRandom(seed); }

    int GetActiveCount() const { return mActiveCount; }
    int GetCapacity() const { return mCapacity; }
    bool UsesSSE() const { return mUseSSE; }
    bool IsLocal() const { return mLocal; }
    const float* PosX() const { return mPosX; }
    const float* PosY() const { return mPosY; }
    const float* PosZ() const { return mPosZ; }
    const float* VelX() const { return mVelX; }
    const float* VelY() const { return mVelY; }
    const float* VelZ() const { return mVelZ; }
    const float* Life() const { return mLife; }
    const float* Size() const { return mSize; }
    const uint8_t* Alive() const { return mAlive; }
    platform::device::IndexBuffer* GetIndexBuffer() const { return mIndexBuffer.get(); }
    // The quads last written by a draw.
    uint32_t GetDrawnQuads() const { return mDrawnQuads; }

protected:
    float RandomIn(int range);
    Vector3d EmitterPosition() const;
    // The per-kind render states, recorded into the state blocks.
    virtual void RecordKindStates(platform::device::Device& device) = 0;
    void ProcessScalar(float seconds);
    void ProcessWide(float seconds);
    void Expire(int i);
    // The quads in front of the camera (all for a local set).
    void DrawBillboards(const Vector3d& camera, const Vector3d& forward, const Vector3d& up,
                        const Vector3d& right);
    virtual void SpawnExtra(int) {}

    ParticleEmitter* mEmitter = nullptr;
    float *mPosX = nullptr, *mPosY = nullptr, *mPosZ = nullptr;
    float *mVelX = nullptr, *mVelY = nullptr, *mVelZ = nullptr;
    float *mAccX = nullptr, *mAccY = nullptr, *mAccZ = nullptr;
    float *mLife = nullptr, *mSize = nullptr;
    uint8_t* mAlive = nullptr;
    int mActiveCount = 0;
    bool mRespawn = true;
    float mRanges[kRanges][2] = {};
    platform::device::Device* mDevice = nullptr;
    bool mUseSSE = false;
    bool mAllocated = false;
    bool mLocal = false;
    int mCapacity = 0;
    platform::device::Texture* mTexture = nullptr;
    std::unique_ptr<platform::device::IndexBuffer> mIndexBuffer;
    std::unique_ptr<platform::device::VertexBuffer> mVertexBuffer;
    uint32_t mSaveStateBlock = 0, mDrawStateBlock = 0;
    WeatherRandom mRandom;
    ParticleGround mGround;
    uint32_t mDrawnQuads = 0;
};

class BillboardParticleSet : public ParticleSet {
public:
    void Draw(platform::device::Device& device, const Vector3d& camera, const Vector3d& forward,
              const Vector3d& up, const Vector3d& right, bool fog) override;
};

class AxialBillboardParticleSet : public ParticleSet {};

class RainParticleSet final : public AxialBillboardParticleSet {
public:
    RainParticleSet();
    ~RainParticleSet() override;
    bool Allocate(int count, bool local) override;
    void Free() override;
    void Draw(platform::device::Device& device, const Vector3d& camera, const Vector3d& forward,
              const Vector3d& up, const Vector3d& right, bool fog) override;
    const float* TailZ() const { return mTailZ; }

protected:
    void RecordKindStates(platform::device::Device& device) override;
    void SpawnExtra(int i) override;

private:
    float *mTailX = nullptr, *mTailY = nullptr, *mTailZ = nullptr;
};

class SnowParticleSet final : public BillboardParticleSet {
public:
    SnowParticleSet();

protected:
    void RecordKindStates(platform::device::Device& device) override;
};

class SandParticleSet final : public BillboardParticleSet {
public:
    SandParticleSet();
    void Draw(platform::device::Device& device, const Vector3d& camera, const Vector3d& forward,
              const Vector3d& up, const Vector3d& right, bool fog) override;

protected:
    void RecordKindStates(platform::device::Device& device) override;
};

// The holder a storm owns: the set, the emitter position (the camera) and
// the SSE switch.
class ParticleEmitter {
public:
    enum Kind : int { kRain = 0, kSnow = 1, kSand = 4 };

    ParticleEmitter();
    ~ParticleEmitter();
    // Kinds 0, 1 and 4 only; false (nothing made) for any other kind or when
    // a set exists already.
    bool Create(int count, int kind, bool wantSSE, bool local);
    void Update(float seconds);

    ParticleSet* GetSet() const { return mSet.get(); }
    const Vector3d& GetPosition() const { return mPosition; }
    void SetPosition(const Vector3d& position) { mPosition = position; }
    // Whether the processor runs SSE instructions.
    static bool HasSSE();

private:
    std::unique_ptr<ParticleSet> mSet;
    Vector3d mPosition;
    bool mUseSSE = true;
};
