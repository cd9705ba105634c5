/*
 * Spawns, steps and draws weather particles held in parallel arrays, one index per particle.
 * ParticleEmitter::Create picks a kind, whose constructor fills mRanges, and allocates it; Process
 * then moves the active slots and passes those whose life has run out to Expire, which normally
 * re-rolls them through ResetParticle. RestoreDeviceObjects belongs after allocation and
 * SetTexture, because it sizes the buffers from the capacity and records the texture in the state
 * blocks. Each kind's Draw gives DrawQuads a function that writes one quad, and BeginDraw and
 * EndDraw bracket the single indexed draw. mActiveCount bounds both stepping and drawing.
 */
#include "knclient/engine/weather/ParticleSet.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/diagnostics/Log.h"
#include "core/math/CRandom.h"
#include "platform/device/Device.h"

namespace dev = platform::device;

namespace {

// Aligned for the four-wide path, rounded up to whole groups of four.
float* AllocFloats(int count) {
    // Count 5 gives 8 floats, or 32 bytes; count 0 still gives 4 floats, so an empty set gets real
    // arrays and a null result means that allocation failed. The byte size stays a multiple of the
    // 16-byte alignment passed to aligned_alloc.
    const size_t n = (size_t(count) + 3) / 4 * 4;
    void* p = std::aligned_alloc(16, std::max<size_t>(n, 4) * sizeof(float));
    if (p != nullptr) {
        std::memset(p, 0, std::max<size_t>(n, 4) * sizeof(float));
    }
    return static_cast<float*>(p);
}

// Nulls the caller's pointer as well, which lets the Free methods run repeatedly: before an
// allocation, after a failed one, and from both the derived and the base destructor.
void FreeFloats(float*& p) {
    std::free(p);
    p = nullptr;
}

// Written straight into the locked vertex buffer, so the order must match the kXyz | kTex1 format:
// three position floats, then one texture coordinate pair. The size must equal kVertexStride.
struct ParticleVertex {
    float x, y, z, u, v;
};
static_assert(sizeof(ParticleVertex) == 20, "particle vertices are 20 bytes");

}  // namespace

// Constructing a generator takes one value from the shared one, so creating a set advances
// CRandom::Global(). SetRandom replaces the seed when a repeatable sequence is needed.
WeatherRandom::WeatherRandom() : mState(static_cast<uint32_t>(CRandom::Global().Next())) {}

float WeatherRandom::Next() {
    // The state keeps the low 32 bits of p, while the result comes from bits 16 to 47, so p must
    // stay 64 bits wide. From state 1, p is 1103527590, the result is 16838 / 2^32 (about
    // 0.0000039), and the next state is p itself.
    const uint64_t p = uint64_t(mState) * 1103515245ull + 12345ull;
    mState = static_cast<uint32_t>(p);
    return static_cast<float>(static_cast<double>(uint32_t(p >> 16)) / 4294967296.0);
}

ParticleSet::ParticleSet() = default;

ParticleSet::~ParticleSet() {
    InvalidateDeviceObjects();
    // Virtual calls made here no longer reach a derived class, so a kind with arrays of its own
    // must free them in its own destructor, as RainParticleSet does.
    ParticleSet::Free();
}

float ParticleSet::RandomIn(int range) {
    const float lo = mRanges[range][0], hi = mRanges[range][1];
    // Equal ends return without drawing a random number. Widening a fixed range, such as the snow
    // size, therefore shifts every value rolled after it for the same seed.
    if (lo == hi) {
        return lo;
    }
    return lo + mRandom.Next() * std::fabs(hi - lo);
}

Vector3d ParticleSet::EmitterPosition() const {
    return mEmitter != nullptr ? mEmitter->GetPosition() : Vector3d{};
}

bool ParticleSet::Allocate(int count, bool local) {
    // The base arrays only: a kind's own arrays are made before this runs.
    ParticleSet::Free();
    if (count < 0) {
        return false;
    }
    mLocal = local;
    for (float** array :
         {&mPosX, &mPosY, &mPosZ, &mVelX, &mVelY, &mVelZ, &mAccX, &mAccY, &mAccZ, &mLife, &mSize}) {
        *array = AllocFloats(count);
        if (*array == nullptr) {
            ParticleSet::Free();
            return false;
        }
    }
    mAlive = static_cast<uint8_t*>(std::calloc(size_t(count) + 4, 1));
    if (mAlive == nullptr) {
        ParticleSet::Free();
        return false;
    }
    // SetParticleDefaults loops over mCapacity and reads mLocal, so both are set before it runs.
    // mAllocated comes last because Process takes it as the sign that the arrays are usable.
    mCapacity = mActiveCount = count;
    SetParticleDefaults();
    mAllocated = true;
    return true;
}

void ParticleSet::Free() {
    for (float** array :
         {&mPosX, &mPosY, &mPosZ, &mVelX, &mVelY, &mVelZ, &mAccX, &mAccY, &mAccZ, &mLife, &mSize}) {
        FreeFloats(*array);
    }
    std::free(mAlive);
    mAlive = nullptr;
    mAllocated = false;
    mCapacity = mActiveCount = 0;
}

void ParticleSet::SetParticleDefaults() {
    // Brings all slots back into play, which undoes an earlier SetDensity.
    mActiveCount = mCapacity;
    const Vector3d origin = mLocal ? Vector3d{} : EmitterPosition();
    for (int i = 0; i < mCapacity; ++i) {
        mPosX[i] = RandomIn(kPosX) + origin.x;
        mPosY[i] = RandomIn(kPosY) + origin.y;
        mPosZ[i] = RandomIn(kPosZ) + origin.z;
        // Must follow the position: the rain version copies it to place the tail.
        SpawnExtra(i);
        mVelX[i] = RandomIn(kVelX);
        mVelY[i] = RandomIn(kVelY);
        mVelZ[i] = RandomIn(kVelZ);
        mAccX[i] = mAccY[i] = mAccZ[i] = 0.0f;
        // Life 0: every particle takes its first real life on the first step.
        mLife[i] = 0.0f;
        mSize[i] = RandomIn(kSize);
        mAlive[i] = 1;
    }
}

void ParticleSet::ResetParticle(int i) {
    const Vector3d origin = mLocal ? Vector3d{} : EmitterPosition();
    mPosX[i] = RandomIn(kPosX) + origin.x;
    mPosY[i] = RandomIn(kPosY) + origin.y;
    mPosZ[i] = RandomIn(kPosZ) + origin.z;
    float ground = 0.0f;
    // The ground lookup takes world coordinates, so a local set adds the emitter position first. A
    // local z of -0.5 with the emitter at z 100 is tested as 99.5, and ground at 99.5 or higher
    // rejects the spot. With no mGround, or where it answers false, the particle is accepted.
    const float worldZ = mLocal ? mPosZ[i] + EmitterPosition().z : mPosZ[i];
    const float worldX = mLocal ? mPosX[i] + EmitterPosition().x : mPosX[i];
    const float worldY = mLocal ? mPosY[i] + EmitterPosition().y : mPosY[i];
    if (mGround && mGround(worldX, worldY, ground) && ground >= worldZ) {
        // Under the ground: dead this step, rolled again on the next.
        mLife[i] = 0.0f;
        // DrawQuads skips the slot while this is 0, but it still counts as active, so Process
        // reaches it again.
        mAlive[i] = 0;
        return;
    }
    SpawnExtra(i);
    mVelX[i] = RandomIn(kVelX);
    mVelY[i] = RandomIn(kVelY);
    mVelZ[i] = RandomIn(kVelZ);
    mAccX[i] = mAccY[i] = mAccZ[i] = 0.0f;
    mLife[i] = RandomIn(kLife);
    mSize[i] = RandomIn(kSize);
    mAlive[i] = 1;
}

void ParticleSet::Expire(int i) {
    if (mRespawn) {
        // The slot is reused in place, so the active count does not change.
        ResetParticle(i);
    } else {
        mAlive[i] = 0;
        --mActiveCount;
    }
}

// Velocity is updated before position, so the position step uses the new velocity. ProcessWide
// keeps the same order of operations and also expires particles in rising index order, so both
// paths draw random numbers in the same sequence; change the two together.
void ParticleSet::ProcessScalar(float seconds) {
    for (int i = 0; i < mActiveCount; ++i) {
        mVelX[i] += seconds * mAccX[i];
        mVelY[i] += seconds * mAccY[i];
        mVelZ[i] += seconds * mAccZ[i];
        mPosX[i] += seconds * mVelX[i];
        mPosY[i] += seconds * mVelY[i];
        mPosZ[i] += seconds * mVelZ[i];
        mLife[i] -= seconds;
        // A slot with life 0 lands here on its next step: with seconds at 0.02 its life becomes
        // -0.02, and Expire rolls a new one. The position advanced just above is then overwritten.
        if (mLife[i] <= 0.0f) {
            Expire(i);
        }
    }
}

bool ParticleSet::Process(float seconds) {
    if (mActiveCount == 0 || !mAllocated) {
        return true;
    }
    if (mUseSSE) {
        ProcessWide(seconds);
    } else {
        ProcessScalar(seconds);
    }
    return true;
}

void ParticleSet::SetDensity(float x) {
    // Written so that NaN fails the test as well and leaves the count alone.
    if (x >= 0.0f && x <= 1.0f) {
        // Rounds down: 0.5 of 1001 slots gives 500. Slots above the count are frozen, not cleared,
        // and continue from their old position and life when the density rises again.
        mActiveCount = static_cast<int>(x * static_cast<float>(mCapacity));
    }
}

int32_t ParticleSet::RestoreDeviceObjects(dev::Device& device) {
    // Releases the old buffers and state blocks through the old device, before mDevice is
    // replaced.
    InvalidateDeviceObjects();
    mDevice = &device;
    if (mCapacity == 0) {
        return 0;
    }
    // Sized for the full capacity, not the active count, so a density change needs no new buffer.
    // 100 particles take 100 * 4 * 20 = 8000 vertex bytes and 100 * 6 * 2 = 1200 index bytes.
    dev::HResult hr = device.CreateVertexBuffer(
        uint32_t(mCapacity) * 4 * kVertexStride, dev::usage::kDynamic | dev::usage::kWriteOnly,
        dev::fvf::kXyz | dev::fvf::kTex1, dev::Pool::kDefault, mVertexBuffer);
    if (dev::Failed(hr)) {
        return static_cast<int32_t>(hr);
    }
    hr = device.CreateIndexBuffer(uint32_t(mCapacity) * 6 * 2, dev::usage::kWriteOnly,
                                  dev::fmt::kIndex16, dev::Pool::kDefault, mIndexBuffer);
    if (dev::Failed(hr)) {
        return static_cast<int32_t>(hr);
    }
    uint8_t* bytes = nullptr;
    hr = mIndexBuffer->Lock(0, 0, &bytes, 0);
    if (dev::Failed(hr) || bytes == nullptr) {
        return static_cast<int32_t>(dev::Failed(hr) ? hr : dev::result::kFail);
    }
    auto* indices = reinterpret_cast<uint16_t*>(bytes);
    for (int i = 0; i < mCapacity; ++i) {
        // 16-bit indices wrap past 16,383 quads, as the buffer format allows.
        const uint16_t b = static_cast<uint16_t>(4 * i);
        uint16_t* q = indices + size_t(i) * 6;
        // Two triangles share the diagonal between corners 0 and 2, so a quad's corners must be
        // written in order around its edge. Particle 1 has b = 4 and gives 4, 6, 5 and 6, 4, 7.
        q[0] = b;
        q[1] = uint16_t(b + 2);
        q[2] = uint16_t(b + 1);
        q[3] = uint16_t(b + 2);
        q[4] = b;
        q[5] = uint16_t(b + 3);
    }
    (void)mIndexBuffer->Unlock();
    // Both blocks record the same list of states. The save block's recorded values do not matter,
    // as BeginDraw captures over them; what matters is that it covers each state the draw block
    // changes, or EndDraw would leave that state altered.
    for (uint32_t* block : {&mSaveStateBlock, &mDrawStateBlock}) {
        (void)device.BeginStateBlock();
        // The texture is recorded at this moment, so a later SetTexture has no effect on drawing
        // until the blocks are rebuilt.
        device.SetTexture(0, mTexture);
        device.SetTextureStageState(0, dev::tss::kTexCoordIndex, 0);
        for (uint32_t stage = 0; stage < 4; ++stage) {
            device.SetTextureStageState(stage, dev::tss::kTextureTransformFlags, 0);
        }
        device.SetTextureStageState(0, dev::tss::kColorOp, 4);  // modulate
        device.SetTextureStageState(0, dev::tss::kColorArg1, 2);
        device.SetTextureStageState(0, dev::tss::kColorArg2, 1);
        device.SetTextureStageState(0, dev::tss::kAlphaOp, 2);  // select texture
        device.SetTextureStageState(0, dev::tss::kAlphaArg1, 2);
        for (uint32_t stage = 1; stage < 4; ++stage) {
            device.SetTextureStageState(stage, dev::tss::kColorOp, 1);
            device.SetTextureStageState(stage, dev::tss::kAlphaOp, 1);
        }
        device.SetRenderState(dev::rs::kZWriteEnable, 0);
        device.SetRenderState(dev::rs::kAlphaBlendEnable, 1);
        device.SetRenderState(dev::rs::kAmbient, 0xFFFFFFFFu);
        device.SetRenderState(dev::rs::kCullMode, 1);
        // Runs inside the recording, so states set by a kind are saved and restored along with the
        // shared ones.
        RecordKindStates(device);
        device.SetVertexShader(dev::fvf::kXyz | dev::fvf::kTex1);
        (void)device.EndStateBlock(*block);
    }
    return 0;
}

void ParticleSet::InvalidateDeviceObjects() {
    mVertexBuffer.reset();
    mIndexBuffer.reset();
    // The state blocks can only be deleted through the device that made them, so this must run
    // while that device still exists. Afterwards the null mDevice turns drawing into a no-op.
    if (mDevice != nullptr) {
        for (uint32_t* block : {&mSaveStateBlock, &mDrawStateBlock}) {
            if (*block != 0) {
                (void)mDevice->DeleteStateBlock(*block);
            }
            *block = 0;
        }
    }
    mDevice = nullptr;
}

// Capture must come before apply, or the saved values would be the particle states themselves.
void ParticleSet::BeginDraw() {
    if (mDevice == nullptr) {
        return;
    }
    (void)mDevice->CaptureStateBlock(mSaveStateBlock);
    (void)mDevice->ApplyStateBlock(mDrawStateBlock);
}

void ParticleSet::EndDraw() {
    if (mDevice != nullptr) {
        (void)mDevice->ApplyStateBlock(mSaveStateBlock);
    }
}

// Fills one quad per live particle through `fill(i, quad)`, which answers
// whether it wrote the quad, and draws what was written.
template <class Fill>
void ParticleSet::DrawQuads(Fill&& fill) {
    // Cleared first, so a draw that returns early reports zero quads rather than the previous
    // count.
    mDrawnQuads = 0;
    if (mActiveCount == 0 || mDevice == nullptr || mVertexBuffer == nullptr) {
        return;
    }
    BeginDraw();
    mDevice->SetStreamSource(0, mVertexBuffer.get(), kVertexStride);
    mDevice->SetIndices(mIndexBuffer.get(), 0);
    uint8_t* bytes = nullptr;
    if (dev::Failed(mVertexBuffer->Lock(0, uint32_t(mActiveCount) * 4 * kVertexStride, &bytes,
                                        dev::lock::kDiscard)) ||
        bytes == nullptr) {
        // The particle states are already applied here, so they have to be undone before leaving.
        EndDraw();
        return;
    }
    auto* v = reinterpret_cast<ParticleVertex*>(bytes);
    uint32_t n = 0;
    for (int i = 0; i < mActiveCount; ++i) {
        // n advances only when a quad was written, so a dead or rejected particle leaves no gap:
        // its space goes to the next one. The index pattern is the same for every quad, which is
        // why packed quads need no index changes.
        if (mAlive[i] != 0 && fill(i, v + size_t(n) * 4)) {
            ++n;
        }
    }
    (void)mVertexBuffer->Unlock();
    if (n > 0) {
        mDevice->DrawIndexedPrimitive(dev::PrimitiveType::kTriangleList, 0, n * 4, 0, n * 2);
    }
    mDrawnQuads = n;
    EndDraw();
}

void ParticleSet::DrawBillboards(const Vector3d& camera, const Vector3d& forward,
                                 const Vector3d& up, const Vector3d& right) {
    DrawQuads([&](int i, ParticleVertex* q) {
        Vector3d p{mPosX[i], mPosY[i], mPosZ[i]};
        if (mLocal) {
            // Local positions are offsets, so they are moved to the camera here and the in-front
            // test is skipped.
            p += camera;
        } else if ((p - camera).Dot(forward) <= 0.0f) {
            return false;
        }
        // The corners lie on the right and up axes, so w is half a diagonal and 0.707 makes the
        // side about mSize. Size 5 gives w = 3.535 and a side of 3.535 * 1.414, or about 5.
        const float w = mSize[i] * 0.707f;
        const Vector3d a = p - right * w, b = p + up * w, c = p + right * w, d = p - up * w;
        q[0] = {a.x, a.y, a.z, 1, 1};
        q[1] = {b.x, b.y, b.z, 1, 0};
        q[2] = {c.x, c.y, c.z, 0, 0};
        q[3] = {d.x, d.y, d.z, 0, 1};
        return true;
    });
}

// The device argument is ignored: drawing goes through the one kept by RestoreDeviceObjects, and
// does nothing before that has run.
void BillboardParticleSet::Draw(dev::Device&, const Vector3d& camera, const Vector3d& forward,
                                const Vector3d& up, const Vector3d& right, bool) {
    DrawBillboards(camera, forward, up, right);
}

// Positions are offsets from the emitter: a box 40 by 40 units wide, from 0.5 below to 15 above.
// Both size ends are equal, so the width is fixed.
RainParticleSet::RainParticleSet() {
    mRanges[kPosX][0] = -20, mRanges[kPosX][1] = 20;
    mRanges[kPosY][0] = -20, mRanges[kPosY][1] = 20;
    mRanges[kPosZ][0] = -0.5f, mRanges[kPosZ][1] = 15;
    mRanges[kVelX][0] = -0.25f, mRanges[kVelX][1] = 0.25f;
    mRanges[kVelY][0] = -0.125f, mRanges[kVelY][1] = 0.125f;
    mRanges[kVelZ][0] = -9.5f, mRanges[kVelZ][1] = -11.5f;
    mRanges[kSize][0] = 0.0125f, mRanges[kSize][1] = 0.0125f;
    mRanges[kLife][0] = 0.5f, mRanges[kLife][1] = 1.0f;
}

RainParticleSet::~RainParticleSet() {
    RainParticleSet::Free();
}

bool RainParticleSet::Allocate(int count, bool local) {
    // The tails must exist before the base Allocate, whose SetParticleDefaults calls SpawnExtra to
    // fill them. The base frees only its own arrays, so the tails survive that call.
    RainParticleSet::Free();
    mTailX = AllocFloats(count);
    mTailY = AllocFloats(count);
    mTailZ = AllocFloats(count);
    if (mTailX == nullptr || mTailY == nullptr || mTailZ == nullptr) {
        RainParticleSet::Free();
        return false;
    }
    return ParticleSet::Allocate(count, local);
}

void RainParticleSet::Free() {
    FreeFloats(mTailX);
    FreeFloats(mTailY);
    FreeFloats(mTailZ);
    ParticleSet::Free();
}

void RainParticleSet::SpawnExtra(int i) {
    if (mTailX == nullptr) {
        return;
    }
    mTailX[i] = mPosX[i];
    mTailY[i] = mPosY[i];
    // Stepping does not move the tail, so it keeps marking a point one unit above the spawn
    // position while the drop falls.
    mTailZ[i] = mPosZ[i] + 1.0f;
}

void RainParticleSet::RecordKindStates(dev::Device& device) {
    device.SetRenderState(dev::rs::kSrcBlend, 5);   // source alpha
    device.SetRenderState(dev::rs::kDestBlend, 6);  // inverse source alpha
    device.SetRenderState(dev::rs::kLighting, 0);
}

void RainParticleSet::Draw(dev::Device&, const Vector3d& camera, const Vector3d& forward,
                           const Vector3d&, const Vector3d&, bool) {
    DrawQuads([&](int i, ParticleVertex* out) {
        const Vector3d p{mPosX[i], mPosY[i], mPosZ[i]};
        if ((p - camera).Dot(forward) <= 0.0f) {
            return false;
        }
        // Points from the drop back towards its tail, so the streak leans with the path travelled.
        Vector3d d = Vector3d{mTailX[i], mTailY[i], mTailZ[i]} - p;
        d.Normalize();
        // Perpendicular to both the streak and the line to the camera, which turns the strip about
        // its long axis to face the viewer. It is then scaled to half the width on each side.
        Vector3d s = Vector3d::Cross(d, camera - p);
        s.Normalize();
        s *= mSize[i] * 0.5f;
        // The strip has a fixed length of 0.5 and extends from p away from the tail. For a new
        // drop d is (0, 0, 1), so q lies 0.5 below p.
        const Vector3d q = p - d * 0.5f;
        const Vector3d a = q - s, b = q + s, c = p + s, e = p - s;
        out[0] = {a.x, a.y, a.z, 0, 1};
        out[1] = {b.x, b.y, b.z, 1, 1};
        out[2] = {c.x, c.y, c.z, 1, 0};
        out[3] = {e.x, e.y, e.z, 0, 0};
        return true;
    });
}

// Equal ends make the fall speed and size constant. A flake lives 5 to 8 seconds and so falls
// about 4.75 to 7.6 units before it is rolled again.
SnowParticleSet::SnowParticleSet() {
    mRanges[kPosX][0] = -20, mRanges[kPosX][1] = 20;
    mRanges[kPosY][0] = -20, mRanges[kPosY][1] = 20;
    mRanges[kPosZ][0] = -0.5f, mRanges[kPosZ][1] = 15;
    mRanges[kVelX][0] = -0.25f, mRanges[kVelX][1] = 0.25f;
    mRanges[kVelY][0] = -0.25f, mRanges[kVelY][1] = 0.25f;
    mRanges[kVelZ][0] = -0.95f, mRanges[kVelZ][1] = -0.95f;
    mRanges[kSize][0] = 0.025f, mRanges[kSize][1] = 0.025f;
    mRanges[kLife][0] = 5.0f, mRanges[kLife][1] = 8.0f;
}

void SnowParticleSet::RecordKindStates(dev::Device& device) {
    device.SetRenderState(dev::rs::kSrcBlend, 2);  // one
    device.SetRenderState(dev::rs::kDestBlend, 2);
    device.SetRenderState(dev::rs::kLighting, 0);
    // Recorded in both blocks like the rest, so the previous address modes return after the draw.
    device.SetTextureStageState(0, dev::tss::kAddressU, 3);  // clamp
    device.SetTextureStageState(0, dev::tss::kAddressV, 3);
}

// A small box close around the emitter with quads 5 to 7.5 units wide, so neighbouring quads
// overlap heavily.
SandParticleSet::SandParticleSet() {
    mRanges[kPosX][0] = -2.5f, mRanges[kPosX][1] = 2.5f;
    mRanges[kPosY][0] = -2.5f, mRanges[kPosY][1] = 2.5f;
    mRanges[kPosZ][0] = -0.5f, mRanges[kPosZ][1] = 0.25f;
    mRanges[kVelX][0] = -0.5f, mRanges[kVelX][1] = 0.5f;
    mRanges[kVelY][0] = -0.5f, mRanges[kVelY][1] = 0.5f;
    mRanges[kVelZ][0] = -0.5f, mRanges[kVelZ][1] = 0.5f;
    mRanges[kSize][0] = 5.0f, mRanges[kSize][1] = 7.5f;
    mRanges[kLife][0] = 1.0f, mRanges[kLife][1] = 4.0f;
}

void SandParticleSet::RecordKindStates(dev::Device& device) {
    device.SetRenderState(dev::rs::kSrcBlend, 5);
    device.SetRenderState(dev::rs::kDestBlend, 6);
    // Lighting stays on here, unlike for rain and snow, so that the material set in Draw colours
    // the quads.
    device.SetRenderState(dev::rs::kLighting, 1);
}

void SandParticleSet::Draw(dev::Device& device, const Vector3d& camera, const Vector3d& forward,
                           const Vector3d& up, const Vector3d& right, bool fog) {
    // The device keeps no material to read back: the sand colour is set for
    // the draw and the neutral material afterwards.
    dev::MaterialRecord sand;
    sand.diffuse = {0.549f, 0.4f, 0.2078f, 1.0f};
    sand.ambient = sand.diffuse;
    device.SetMaterial(sand);
    BillboardParticleSet::Draw(device, camera, forward, up, right, fog);
    dev::MaterialRecord neutral;
    neutral.diffuse = {1, 1, 1, 1};
    neutral.ambient = {1, 1, 1, 1};
    device.SetMaterial(neutral);
}

ParticleEmitter::ParticleEmitter() = default;
ParticleEmitter::~ParticleEmitter() = default;

bool ParticleEmitter::Create(int count, int kind, bool wantSSE, bool local) {
    if (mSet != nullptr) {
        return false;
    }
    switch (kind) {
        case kRain:
            mSet = std::make_unique<RainParticleSet>();
            break;
        case kSnow:
            mSet = std::make_unique<SnowParticleSet>();
            break;
        case kSand:
            mSet = std::make_unique<SandParticleSet>();
            break;
        default:
            return false;
    }
    // Must come before Allocate, which reads the emitter position to place the first particles of
    // a non-local set. The set keeps a plain pointer back to this emitter, which owns it.
    mSet->SetEmitter(this);
    // The request is granted only if the processor supports it; otherwise Process takes the scalar
    // path.
    mUseSSE = wantSSE && HasSSE();
    mSet->SetUseSSE(mUseSSE);
    mSet->InvalidateDeviceObjects();
    return mSet->Allocate(count, local);
}

void ParticleEmitter::Update(float seconds) {
    if (mSet != nullptr) {
        (void)mSet->Process(seconds);
    }
}
