/*
 * Lightning is drawn as two camera-facing textured bolts and one white flash over the whole
 * viewport. Load makes the bolts' textures and records two state blocks for each drawable; until
 * then there is no device and the drawables' Draw calls return at once. Strike lights an idle bolt
 * and starts the flash, Update ages both by the frame's seconds, and Draw shows one kind per pass.
 * Each drawable captures the device states it is about to change, applies its own, draws, then
 * puts the captured ones back. After InvalidateDeviceObjects the blocks are gone, and Load must
 * run again before anything shows.
 */
#include "knclient/engine/weather/WeatherLightning.h"

#include "platform/device/Device.h"

namespace dev = platform::device;

namespace {

// The member order and size must match kBoltFvf, position then one texture coordinate pair,
// because the device reads the raw memory with sizeof(BoltVertex) as its stride.
struct BoltVertex {
    float x, y, z, u, v;
};
// Positions are already in screen pixels, with rhw in place of a transform, so camera and world
// matrices do not touch the flash. The layout must match kFlashFvf.
struct FlashVertex {
    float x, y, z, rhw;
    uint32_t colour;
};
constexpr uint32_t kBoltFvf = dev::fvf::kXyz | dev::fvf::kTex1;
constexpr uint32_t kFlashFvf = dev::fvf::kXyzRhw | dev::fvf::kDiffuse;

// Handle 0 means no block. Both handles are zeroed even without a device, so a second call does
// nothing and no old handle outlives its device.
void DeleteBlocks(dev::Device* device, uint32_t& draw, uint32_t& save) {
    for (uint32_t* block : {&draw, &save}) {
        if (device != nullptr && *block != 0) {
            (void)device->DeleteStateBlock(*block);
        }
        *block = 0;
    }
}

}  // namespace

// The device is borrowed, not owned: it must still exist here unless InvalidateDeviceObjects has
// already cleared the pointer.
Quad::~Quad() {
    Quad::InvalidateDeviceObjects();
}

int32_t Quad::RestoreDeviceObjects(dev::Device& device) {
    mDevice = &device;
    return 0;
}

void Quad::InvalidateDeviceObjects() {
    DeleteBlocks(mDevice, mDrawBlock, mSaveBlock);
    mDevice = nullptr;
}

int32_t LightningCloudToCloud::RestoreDeviceObjects(dev::Device& device) {
    // Blocks from an earlier call are deleted first, so Load may run repeatedly without leaking
    // them.
    Quad::InvalidateDeviceObjects();
    mDevice = &device;
    // Both blocks record the same list of states. The list decides what a later capture into the
    // save block covers, so a state added for drawing but not for saving would leak into whatever
    // is drawn next.
    for (uint32_t* block : {&mSaveBlock, &mDrawBlock}) {
        (void)device.BeginStateBlock();
        // The block remembers this texture, so it has to be loaded before recording; a texture
        // swapped in later shows only after the blocks are recorded again.
        device.SetTexture(0, texture.get());
        device.SetRenderState(dev::rs::kCullMode, 1);
        device.SetTextureStageState(0, dev::tss::kTextureTransformFlags, 0);
        device.SetTextureStageState(0, dev::tss::kTexCoordIndex, 0);
        device.SetTextureStageState(0, dev::tss::kMagFilter, 2);
        device.SetTextureStageState(0, dev::tss::kMinFilter, 2);
        device.SetTextureStageState(0, dev::tss::kAddressU, 3);
        device.SetTextureStageState(0, dev::tss::kAddressV, 3);
        device.SetTextureStageState(0, dev::tss::kColorOp, 4);
        device.SetTextureStageState(0, dev::tss::kColorArg1, 2);
        device.SetTextureStageState(0, dev::tss::kColorArg2, 1);
        device.SetTextureStageState(0, dev::tss::kAlphaOp, 2);
        device.SetTextureStageState(0, dev::tss::kAlphaArg1, 2);
        for (uint32_t stage = 1; stage < 4; ++stage) {
            device.SetTextureStageState(stage, dev::tss::kColorOp, 1);
            device.SetTextureStageState(stage, dev::tss::kAlphaOp, 1);
        }
        device.SetRenderState(dev::rs::kZWriteEnable, 0);
        device.SetRenderState(dev::rs::kAlphaBlendEnable, 1);
        device.SetRenderState(dev::rs::kSrcBlend, 5);
        device.SetRenderState(dev::rs::kDestBlend, 6);
        device.SetRenderState(dev::rs::kAmbient, 0xFFFFFFFFu);
        device.SetRenderState(dev::rs::kLighting, 0);
        device.SetRenderState(dev::rs::kFogEnable, 0);
        device.SetVertexShader(kBoltFvf);
        (void)device.EndStateBlock(*block);
    }
    return 0;
}

void LightningCloudToCloud::Update(float seconds) {
    if (!active) {
        return;
    }
    elapsed += seconds;
    if (elapsed >= duration) {
        active = false;
    }
}

// The corners lie on the camera's right and up axes, so the square stands on one point. With
// halfSize 250, c is 176.75: each corner is that far from the centre and each side is about 250
// long.
void LightningCloudToCloud::Draw(const Vector3d& up, const Vector3d& right) {
    if (mDevice == nullptr) {
        return;
    }
    dev::Device& device = *mDevice;
    dev::DeviceMatrix identity;
    for (int i = 0; i < 4; ++i) {
        identity.m[i][i] = 1.0f;
    }
    // The world transform is set before the capture and is not among the recorded states, so it is
    // still identity after this draw.
    device.SetTransform(dev::ts::kWorld, identity);
    (void)device.CaptureStateBlock(mSaveBlock);
    (void)device.ApplyStateBlock(mDrawBlock);
    const float c = halfSize * 0.707f;
    const Vector3d a = centre - right * c, b = centre + up * c, d = centre + right * c,
                   e = centre - up * c;
    const BoltVertex vertices[4] = {
        {a.x, a.y, a.z, 1, 1}, {b.x, b.y, b.z, 1, 0}, {d.x, d.y, d.z, 0, 0}, {e.x, e.y, e.z, 0, 1}};
    // The two triangles share the left-right diagonal: left, right, top and then right, left,
    // bottom.
    const uint16_t indices[6] = {0, 2, 1, 2, 0, 3};
    device.DrawIndexedPrimitiveUP(dev::PrimitiveType::kTriangleList, 0, 4, 2, indices,
                                  dev::fmt::kIndex16, vertices, sizeof(BoltVertex));
    (void)device.ApplyStateBlock(mSaveBlock);
}

// Start edits keys 0 and 1 in place, so both must exist from construction on. Key times are
// hundredths of a second.
LightningFlash::LightningFlash() {
    mCurve.Allocate(2);
    (void)mCurve.AddKey(0, 1.0f, true);
    (void)mCurve.AddKey(100, 0.0f, true);
}

LightningFlash::~LightningFlash() {
    InvalidateDeviceObjects();
}

int32_t LightningFlash::RestoreDeviceObjects(dev::Device& device) {
    InvalidateDeviceObjects();
    mDevice = &device;
    for (uint32_t* block : {&mSaveBlock, &mDrawBlock}) {
        (void)device.BeginStateBlock();
        device.SetTexture(0, nullptr);
        device.SetRenderState(dev::rs::kCullMode, 1);
        // No texture is bound: colour and alpha come from the vertices, so
        // the flash fades with its alpha on every device (an unbound stage
        // reads as opaque white on some).
        device.SetTextureStageState(0, dev::tss::kColorOp, 2);
        device.SetTextureStageState(0, dev::tss::kColorArg1, 0);
        device.SetTextureStageState(0, dev::tss::kAlphaOp, 2);
        device.SetTextureStageState(0, dev::tss::kAlphaArg1, 0);
        for (uint32_t stage = 1; stage < 4; ++stage) {
            device.SetTextureStageState(stage, dev::tss::kColorOp, 1);
            device.SetTextureStageState(stage, dev::tss::kAlphaOp, 1);
        }
        device.SetRenderState(dev::rs::kAlphaBlendEnable, 1);
        device.SetRenderState(dev::rs::kSrcBlend, 5);
        device.SetRenderState(dev::rs::kDestBlend, 6);
        device.SetRenderState(dev::rs::kFogEnable, 0);
        device.SetRenderState(dev::rs::kAmbient, 0xFFFFFFFFu);
        device.SetRenderState(dev::rs::kLighting, 0);
        device.SetVertexShader(kFlashFvf);
        (void)device.EndStateBlock(*block);
    }
    return 0;
}

void LightningFlash::InvalidateDeviceObjects() {
    DeleteBlocks(mDevice, mDrawBlock, mSaveBlock);
    mDevice = nullptr;
}

// Strength sets how long the flash lasts, not how bright it begins: the peak is 1 each time. A
// strength of 0.5 lasts 0.5 seconds and puts the zero key at time 50. A flash that is still
// burning is neither restarted nor prolonged.
void LightningFlash::Start(float strength) {
    if (active) {
        return;
    }
    duration = strength;
    mCurve.Key(0).value = 1.0f;
    mCurve.Key(1).time = static_cast<int32_t>(strength * 100.0f);
    mCurve.Key(1).value = 0.0f;
    elapsed = 0.0f;
    brightness = mCurve.Evaluate(0.0f);
    active = true;
}

void LightningFlash::Update(float seconds) {
    if (!active) {
        return;
    }
    elapsed += seconds;
    // On the ending frame brightness keeps its last value; clearing active is what stops the
    // drawing.
    if (elapsed >= duration) {
        active = false;
    } else {
        brightness = mCurve.Evaluate(elapsed * 100.0f);
    }
}

void LightningFlash::Draw() {
    if (mDevice == nullptr) {
        return;
    }
    dev::Device& device = *mDevice;
    (void)device.CaptureStateBlock(mSaveBlock);
    (void)device.ApplyStateBlock(mDrawBlock);
    dev::Viewport viewport;
    (void)device.GetViewport(viewport);
    // The half-pixel shift lines the quad up with Direct3D's pixel centres: a viewport 800 wide at
    // x 0 spans -0.5 to 799.5.
    const float left = float(viewport.x) - 0.5f, top = float(viewport.y) - 0.5f;
    const float right = float(viewport.x + viewport.width) - 0.5f;
    const float bottom = float(viewport.y + viewport.height) - 0.5f;
    int32_t alpha = static_cast<int32_t>(brightness * 255.0f);
    // Without the clamp an alpha of 256 would be shifted out of the 32-bit colour and turn the
    // flash fully transparent.
    alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    const uint32_t colour = (uint32_t(alpha) << 24) | 0xFFFFFFu;
    const FlashVertex vertices[6] = {
        {left, top, 0.9f, 1.0f, colour},     {right, top, 0.9f, 1.0f, colour},
        {right, bottom, 0.9f, 1.0f, colour}, {left, top, 0.9f, 1.0f, colour},
        {right, bottom, 0.9f, 1.0f, colour}, {left, bottom, 0.9f, 1.0f, colour}};
    device.DrawPrimitiveUP(dev::PrimitiveType::kTriangleList, 2, vertices, sizeof(FlashVertex));
    (void)device.ApplyStateBlock(mSaveBlock);
}

WeatherLightning::WeatherLightning(const WeatherServices& services) : mServices(services) {}

WeatherLightning::~WeatherLightning() = default;

int32_t WeatherLightning::Load(dev::Device& device) {
    if (!mBoltsMade) {
        // These centres and sizes are only starting values; Strike overwrites them for the bolt it
        // lights.
        mBolts[0].centre = {-500, 0, 300};
        mBolts[0].halfSize = 250.0f;
        mBolts[1].centre = {500, 300, 300};
        mBolts[1].halfSize = 250.0f;
        if (mServices.loadTexture) {
            mBolts[0].texture = mServices.loadTexture("lightning01.dds");
            mBolts[1].texture = mServices.loadTexture("lightning02.dds");
        }
        // mBoltsMade stays false here, so the next Load tries both textures again. The result 1 is
        // positive, so a caller that tests only for negative values will not notice it.
        if (mBolts[0].texture == nullptr || mBolts[1].texture == nullptr) {
            return 1;
        }
        mBoltsMade = true;
    }
    for (auto& bolt : mBolts) {
        const int32_t result = bolt.RestoreDeviceObjects(device);
        if (result < 0) {
            return result;
        }
    }
    return mFlash.RestoreDeviceObjects(device);
}

// Size is halved into halfSize, and brightness becomes a time in seconds: a brightness of 1 keeps
// the bolt for 0.75 seconds and a newly started flash for 1. A second strike during that flash
// lights the other bolt but leaves the flash as it is.
void WeatherLightning::Strike(float brightness, const Vector3d& position, float size) {
    LightningCloudToCloud* bolt = nullptr;
    for (auto& candidate : mBolts) {
        if (!candidate.active) {
            bolt = &candidate;
            break;
        }
    }
    if (bolt == nullptr) {
        return;
    }
    bolt->active = true;
    bolt->elapsed = 0.0f;
    bolt->duration = brightness * 0.75f;
    bolt->centre = position;
    bolt->halfSize = size / 2.0f;
    mFlash.Start(brightness);
}

void WeatherLightning::Update(float seconds) {
    for (auto& bolt : mBolts) {
        bolt.Update(seconds);
    }
    mFlash.Update(seconds);
}

// Pass 1 draws nothing. The active tests belong here, since neither Draw below checks for itself.
void WeatherLightning::Draw(int pass, const Vector3d&, const Vector3d&, const Vector3d& up,
                            const Vector3d& right, uint32_t) {
    if (pass == kBolts) {
        for (auto& bolt : mBolts) {
            if (bolt.active) {
                bolt.Draw(up, right);
            }
        }
    } else if (pass == kFlash && mFlash.active) {
        mFlash.Draw();
    }
}

// Only the state blocks and device pointers go. The textures and mBoltsMade stay, so the next Load
// records blocks again without reading the files.
int32_t WeatherLightning::InvalidateDeviceObjects() {
    for (auto& bolt : mBolts) {
        bolt.InvalidateDeviceObjects();
    }
    mFlash.InvalidateDeviceObjects();
    return 0;
}
