// The GL device keeps the same state mirror as the recording device, and its
// resources behave alike: render targets, formats, state blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/device/RecordingDirect3D.h"
#include "platform/gl/GlTestSupport.h"

namespace platform::device::test {
namespace {

// A recording device with the off-screen GL device's parameters.
std::unique_ptr<Device> MakeRecordingTwin(RecordingDirect3D& d3d, uint32_t width, uint32_t height) {
    // Both devices start from the same parameters, so a difference found later comes from how they
    // handle calls. The caller keeps d3d and declares it before the device, so it is destroyed
    // after it.
    PresentParameters params = OffscreenParameters(width, height);
    std::unique_ptr<Device> device;
    EXPECT_EQ(d3d.CreateDevice(0, DeviceType::kHal, nullptr, 0, params, device), result::kOk);
    return device;
}

// One script of state calls, run on any device.
void Script(Device& d) {
    // The script drops the result of its calls: a call that only one device refuses shows up later
    // as a difference in state. The matrix scales by 2 and moves x by 5, with the translation in
    // row 3 as Direct3D's row vectors need.
    DeviceMatrix world;
    for (int i = 0; i < 4; ++i) {
        world.m[i][i] = 2;
    }
    world.m[3][0] = 5;
    (void)d.SetTransform(ts::kWorld, world);
    (void)d.SetTransform(ts::kTexture0 + 1, world);
    (void)d.SetViewport({4, 8, 100, 50, 0.25f, 0.75f});
    MaterialRecord m;
    m.diffuse = {0.5f, 0.25f, 1, 1};
    m.power = 12;
    (void)d.SetMaterial(m);
    // The light goes to index 2 while 0 and 1 are never set, so both mirrors must cope with a gap
    // in the light indices.
    Light light;
    light.type = LightType::kSpot;
    light.range = 40;
    light.theta = 0.5f;
    light.phi = 1.0f;
    (void)d.SetLight(2, light);
    (void)d.LightEnable(2, true);
    (void)d.SetRenderState(rs::kFogEnable, 1);
    (void)d.SetRenderState(rs::kZFunc, 5);
    (void)d.SetRenderState(rs::kSrcBlend, 12);
    (void)d.SetTextureStageState(1, tss::kColorOp, 25);
    (void)d.SetTextureStageState(3, tss::kTexCoordIndex, 0x30001);
    // EndStateBlock fills in the token. The block holds alpha reference 77, one stage state and
    // clip plane 3. Alpha reference is then set to 5 directly, and applying the block must bring
    // it back to 77, so the order of these calls decides the final state.
    uint32_t token = 0;
    (void)d.BeginStateBlock();
    (void)d.SetRenderState(rs::kAlphaRef, 77);
    (void)d.SetTextureStageState(0, tss::kAddressU, 3);
    const float plane[4] = {0, 1, 0, -2};
    (void)d.SetClipPlane(3, plane);
    (void)d.EndStateBlock(token);
    (void)d.SetRenderState(rs::kAlphaRef, 5);
    (void)d.ApplyStateBlock(token);
    (void)d.SetVertexShader(0x212);
}

// Both devices run the same script and are then compared getter by getter. The checks use EXPECT
// for values, so one run lists every state that differs, and ASSERT for the calls that read them.
TEST(GlDeviceMirrorTest, StateAfterTheSameCallsEqualsTheRecordingDevice) {
    auto gl = MakeOffscreenDevice(128, 96);
    ASSERT_NE(gl, nullptr);
    RecordingDirect3D recordingD3d;
    auto recording = MakeRecordingTwin(recordingD3d, 128, 96);
    ASSERT_NE(recording, nullptr);
    Script(*gl);
    Script(*recording);
    // The loop covers every render state and not just those the script sets, so the starting
    // values of the two devices must agree as well.
    for (uint32_t s = 0; s < rs::kCount; ++s) {
        uint32_t a = 0, b = 0;
        ASSERT_EQ(gl->GetRenderState(s, a), result::kOk);
        ASSERT_EQ(recording->GetRenderState(s, b), result::kOk);
        EXPECT_EQ(a, b) << "render state " << s;
    }
    for (uint32_t stage = 0; stage < tss::kStages; ++stage) {
        for (uint32_t t = 0; t < tss::kCount; ++t) {
            uint32_t a = 0, b = 0;
            ASSERT_EQ(gl->GetTextureStageState(stage, t, a), result::kOk);
            ASSERT_EQ(recording->GetTextureStageState(stage, t, b), result::kOk);
            EXPECT_EQ(a, b) << "stage " << stage << " state " << t;
        }
    }
    // The script sets the world and second texture transforms only. View and projection are
    // compared at their starting values.
    for (uint32_t t : {ts::kView, ts::kProjection, ts::kWorld, ts::kTexture0 + 1}) {
        DeviceMatrix a, b;
        ASSERT_EQ(gl->GetTransform(t, a), result::kOk);
        ASSERT_EQ(recording->GetTransform(t, b), result::kOk);
        EXPECT_EQ(a, b) << "transform " << t;
    }
    for (uint32_t i = 0; i < Device::kMaxClipPlanes; ++i) {
        float a[4] = {}, b[4] = {};
        ASSERT_EQ(gl->GetClipPlane(i, a), result::kOk);
        ASSERT_EQ(recording->GetClipPlane(i, b), result::kOk);
        EXPECT_TRUE(std::equal(a, a + 4, b)) << "clip plane " << i;
    }
    // A comparison with a literal is needed besides the twin comparison: two devices that both
    // ignored the plane would still be equal. Plane 3 was {0, 1, 0, -2}, so its last component is
    // -2.
    EXPECT_EQ(gl->Mirror().clipPlanes[3][3], -2.0f);
    Viewport va, vb;
    ASSERT_EQ(gl->GetViewport(va), result::kOk);
    ASSERT_EQ(recording->GetViewport(vb), result::kOk);
    EXPECT_EQ(va, vb);
    // The cast is unchecked. It relies on RecordingDirect3D handing out RecordingDevice objects,
    // whose own accessors the next checks use.
    auto* rec = static_cast<RecordingDevice*>(recording.get());
    EXPECT_EQ(gl->Mirror().material, rec->CurrentMaterial());
    EXPECT_EQ(gl->Mirror().lights, rec->Lights());
    EXPECT_EQ(gl->Mirror().IsLightEnabled(2), rec->IsLightEnabled(2));
    EXPECT_EQ(gl->Mirror().vertexShader, rec->VertexShader());
    // 77 comes from the applied block; a 5 here would mean that applying it did not override the
    // later direct call.
    EXPECT_EQ(gl->Mirror().renderStates[rs::kAlphaRef], 77u);
}

// A state block keeps the clip planes set while it records, applies them
// and captures their current values, on both devices alike.
TEST(GlDeviceMirrorTest, StateBlocksRecordApplyAndCaptureClipPlanes) {
    auto gl = MakeOffscreenDevice(16, 16);
    ASSERT_NE(gl, nullptr);
    RecordingDirect3D recordingD3d;
    auto recording = MakeRecordingTwin(recordingD3d, 16, 16);
    ASSERT_NE(recording, nullptr);
    // The four planes differ from each other and from zero, so a read-back value tells which call
    // it came from.
    const float a[4] = {1, 0, 0, 0}, b[4] = {0, 1, 0, 3}, c[4] = {0, 0, 1, -4},
                d[4] = {0.5f, 0.5f, 0, 1};
    // The cast gives both list entries the type Device*, which the braced list needs to be
    // deduced. The body then runs the same steps on each device through the common interface.
    for (Device* device : {static_cast<Device*>(gl.get()), recording.get()}) {
        // Reads a plane back as an array, so that whole planes can be compared with ==. It asks
        // the device anew on each call and therefore sees the current state.
        auto plane = [device](uint32_t index) {
            std::array<float, 4> out{};
            EXPECT_EQ(device->GetClipPlane(index, out.data()), result::kOk);
            return out;
        };
        ASSERT_EQ(device->SetClipPlane(1, a), result::kOk);
        uint32_t token = 0;
        ASSERT_EQ(device->BeginStateBlock(), result::kOk);
        ASSERT_EQ(device->SetClipPlane(1, b), result::kOk);
        ASSERT_EQ(device->SetClipPlane(2, c), result::kOk);
        ASSERT_EQ(device->EndStateBlock(token), result::kOk);
        // Recording goes into the block only.
        EXPECT_EQ(plane(1), (std::array<float, 4>{1, 0, 0, 0}));
        // Plane 2 was set only while recording, so the device must still hold its starting value
        // of all zeros.
        EXPECT_EQ(plane(2), (std::array<float, 4>{}));
        ASSERT_EQ(device->ApplyStateBlock(token), result::kOk);
        EXPECT_EQ(plane(1), (std::array<float, 4>{0, 1, 0, 3}));
        EXPECT_EQ(plane(2), (std::array<float, 4>{0, 0, 1, -4}));
        // Capture takes the current values of the planes the block holds.
        ASSERT_EQ(device->SetClipPlane(1, d), result::kOk);
        ASSERT_EQ(device->CaptureStateBlock(token), result::kOk);
        // Plane 1 is moved away from d before the block is applied, so the d read back afterwards
        // can only come from the capture. Without this step the check would pass even if applying
        // did nothing.
        ASSERT_EQ(device->SetClipPlane(1, a), result::kOk);
        ASSERT_EQ(device->ApplyStateBlock(token), result::kOk);
        EXPECT_EQ(plane(1), (std::array<float, 4>{0.5f, 0.5f, 0, 1}));
        // Valid indices run from 0 to kMaxClipPlanes - 1, so kMaxClipPlanes is the first one to be
        // refused.
        EXPECT_EQ(device->SetClipPlane(Device::kMaxClipPlanes, a), result::kInvalidCall);
    }
}

// A state block also keeps the stage textures, the vertex shader and the
// material set while it records: they reach the device only when it is
// applied, and capture takes their current values, on both devices alike.
TEST(GlDeviceMirrorTest, StateBlocksRecordApplyAndCaptureTexturesShaderAndMaterial) {
    auto gl = MakeOffscreenDevice(16, 16);
    ASSERT_NE(gl, nullptr);
    RecordingDirect3D recordingD3d;
    auto recording = MakeRecordingTwin(recordingD3d, 16, 16);
    ASSERT_NE(recording, nullptr);
    for (Device* device : {static_cast<Device*>(gl.get()), recording.get()}) {
        // The textures are created anew for each device, since a texture belongs to the device
        // that made it. Their contents do not matter: only the pointers are compared.
        std::unique_ptr<Texture> a, b;
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, fmt::kA8R8G8B8, Pool::kManaged, a),
                  result::kOk);
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, fmt::kA8R8G8B8, Pool::kManaged, b),
                  result::kOk);
        // The mirror is held by reference, so each later check sees the state as it is then,
        // without fetching it again. The cast needs both devices to derive from MirroredDevice.
        const DeviceStateMirror& mirror = static_cast<MirroredDevice*>(device)->Mirror();
        MaterialRecord dull, sand, bright;
        dull.diffuse = {0.1f, 0.1f, 0.1f, 1};
        sand.diffuse = {0.549f, 0.4f, 0.2078f, 1};
        bright.diffuse = {1, 1, 1, 1};
        // These three calls set a known state before recording starts. The block then records a
        // different value for each, so a recorded call that leaked into the device would be
        // noticed.
        ASSERT_EQ(device->SetTexture(0, a.get()), result::kOk);
        ASSERT_EQ(device->SetVertexShader(fvf::kXyzRhw | fvf::kDiffuse | fvf::kTex1), result::kOk);
        ASSERT_EQ(device->SetMaterial(dull), result::kOk);
        uint32_t token = 0;
        ASSERT_EQ(device->BeginStateBlock(), result::kOk);
        ASSERT_EQ(device->SetTexture(0, b.get()), result::kOk);
        ASSERT_EQ(device->SetVertexShader(fvf::kXyz | fvf::kTex1), result::kOk);
        ASSERT_EQ(device->SetMaterial(sand), result::kOk);
        ASSERT_EQ(device->EndStateBlock(token), result::kOk);
        // Recording goes into the block only.
        EXPECT_EQ(mirror.textures[0], a.get());
        EXPECT_EQ(mirror.vertexShader, fvf::kXyzRhw | fvf::kDiffuse | fvf::kTex1);
        EXPECT_EQ(mirror.material, dull);
        ASSERT_EQ(device->ApplyStateBlock(token), result::kOk);
        EXPECT_EQ(mirror.textures[0], b.get());
        EXPECT_EQ(mirror.vertexShader, fvf::kXyz | fvf::kTex1);
        EXPECT_EQ(mirror.material, sand);
        // Capture takes what is current now; applying gives it back.
        ASSERT_EQ(device->SetTexture(0, a.get()), result::kOk);
        ASSERT_EQ(device->SetVertexShader(fvf::kXyz | fvf::kNormal), result::kOk);
        ASSERT_EQ(device->SetMaterial(bright), result::kOk);
        ASSERT_EQ(device->CaptureStateBlock(token), result::kOk);
        // All three values are replaced after the capture, so that a, the normal format and the
        // bright material can return only through the block. The values first recorded (b, sand)
        // must be gone from it by then.
        ASSERT_EQ(device->SetTexture(0, nullptr), result::kOk);
        ASSERT_EQ(device->SetVertexShader(0), result::kOk);
        ASSERT_EQ(device->SetMaterial(dull), result::kOk);
        ASSERT_EQ(device->ApplyStateBlock(token), result::kOk);
        EXPECT_EQ(mirror.textures[0], a.get());
        EXPECT_EQ(mirror.vertexShader, fvf::kXyz | fvf::kNormal);
        EXPECT_EQ(mirror.material, bright);
        // A block that set no texture of a stage leaves that stage alone.
        EXPECT_EQ(mirror.textures[1], nullptr);
        // Stages count from 0, so kStages is one past the last stage and must be refused.
        EXPECT_EQ(device->SetTexture(tss::kStages, a.get()), result::kInvalidCall);
        ASSERT_EQ(device->DeleteStateBlock(token), result::kOk);
    }
}

// Devices on contexts of their own draw into their own back buffers however
// their calls interleave, also after a third device came and went.
TEST(GlDeviceMirrorTest, InterleavedDevicesDrawIntoTheirOwnBackBuffers) {
    auto a = MakeOffscreenDevice(8, 8);
    auto b = MakeOffscreenDevice(8, 8);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The first round puts a third device between the draws; the second repeats everything after
    // that device is gone, to show that its end left the other two working.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(a->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1.0f, 0), result::kOk);
        ASSERT_EQ(b->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1.0f, 0), result::kOk);
        DrawScreenQuad(*a, 0, 0, 8, 8, 0xffff0000);
        // This quad fills only columns 0 to 3 of b, so column 6 must keep the clear colour 0. A
        // draw meant for a that landed in b would colour it.
        DrawScreenQuad(*b, 0, 0, 4, 8, 0xff00ff00);
        if (round == 0) {
            // The third device lives only until the end of this block, so its context is current
            // and then destroyed between two draws on a.
            auto c = MakeOffscreenDevice(4, 4);  // made current, then gone
            ASSERT_NE(c, nullptr);
            ASSERT_EQ(c->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1.0f, 0),
                      result::kOk);
            DrawScreenQuad(*c, 0, 0, 4, 4, 0xff0000ff);
        }
        // No MakeCurrent call precedes this draw, although b and perhaps c were used last: a draw
        // has to select its own device's context. It turns columns 4 to 7 of a blue and leaves
        // columns 0 to 3 red.
        DrawScreenQuad(*a, 4, 0, 8, 8, 0xff0000ff, 0.25f);
        // Resources read through the context that is current: make each
        // device's current before reading its back buffer.
        uint32_t w = 0, h = 0;
        a->MakeCurrent();
        const auto pa = ReadBackBuffer(*a, w, h);
        EXPECT_EQ(pa[4 * w + 1] & 0xFFFFFF, 0xFF0000u) << "round " << round;
        EXPECT_EQ(pa[4 * w + 6] & 0xFFFFFF, 0x0000FFu) << "round " << round;
        b->MakeCurrent();
        const auto pb = ReadBackBuffer(*b, w, h);
        EXPECT_EQ(pb[4 * w + 1] & 0xFFFFFF, 0x00FF00u) << "round " << round;
        EXPECT_EQ(pb[4 * w + 6] & 0xFFFFFF, 0u) << "round " << round;
    }
}

TEST(GlDeviceMirrorTest, RenderToTextureDrawsIntoTheTexture) {
    auto device = MakeOffscreenDevice(32, 32);
    ASSERT_NE(device, nullptr);
    std::unique_ptr<Texture> target;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, usage::kRenderTarget, fmt::kA8R8G8B8, Pool::kDefault,
                                    target),
              result::kOk);
    // The current surfaces are kept so that they can be put back after drawing into the texture.
    auto savedColour = device->GetRenderTarget();
    auto savedDepth = device->GetDepthStencilSurface();
    // The texture is bound without a depth surface, which is why the clear below names the colour
    // target only.
    ASSERT_EQ(device->SetRenderTarget(target->GetSurfaceLevel(0), nullptr), result::kOk);
    ASSERT_EQ(device->SetViewport({0, 0, 16, 16, 0, 1}), result::kOk);
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget, 0xff00ff00, 1.0f, 0), result::kOk);
    DrawScreenQuad(*device, 0, 0, 8, 16, 0xffff0000);  // left half red
    // The old target must be back before the texture is sampled: a texture cannot be reliably read
    // while it is also being drawn into.
    ASSERT_EQ(device->SetRenderTarget(savedColour, savedDepth), result::kOk);
    EXPECT_EQ(device->GetRenderTarget(), device->GetBackBuffer(0));
    // The rendered texture, drawn to the back buffer, shows both halves.
    ASSERT_EQ(device->SetViewport({0, 0, 32, 32, 0, 1}), result::kOk);
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1.0f, 0), result::kOk);
    ASSERT_EQ(device->SetTexture(0, target.get()), result::kOk);
    DrawScreenQuad(*device, 0, 0, 16, 16);
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(*device, w, h);
    // The 16 x 16 texture is drawn at its own size. Column 2 lies in the red half (0 to 7), column
    // 12 in the green half (8 to 15), and pixel (20, 20) lies outside the quad and stays clear.
    EXPECT_EQ(pixels[5 * w + 2] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[5 * w + 12] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(pixels[20 * w + 20] & 0xFFFFFF, 0u);
}

// The 16- and 32-bit formats upload as Direct3D lays their bits out.
TEST(GlDeviceMirrorTest, SixteenAndThirtyTwoBitFormatsReadAsTheirColours) {
    auto device = MakeOffscreenDevice(4, 4);
    ASSERT_NE(device, nullptr);
    struct Case {
        uint32_t format;
        uint32_t texel;  // bytes per texel follow from the format
        uint32_t expected;
    };
    // A full channel must widen to 0xFF whatever its bit count. For example, 0xF800 in R5G6B5 has
    // its five top bits set, all red, and reads as 0xFF0000; 0x801F in A1R5G5B5 is the alpha bit
    // plus five blue bits and reads as 0x0000FF. The single luminance byte 0x80 is spread over all
    // three channels, giving 0x808080.
    const Case cases[] = {
        {fmt::kR5G6B5, 0xF800, 0xFF0000},       {fmt::kR5G6B5, 0x07E0, 0x00FF00},
        {fmt::kA1R5G5B5, 0x801F, 0x0000FF},     {fmt::kX1R5G5B5, 0x03E0, 0x00FF00},
        {fmt::kA4R4G4B4, 0xFF00, 0xFF0000},     {fmt::kX4R4G4B4, 0x00F0, 0x00FF00},
        {fmt::kX8R8G8B8, 0x00123456, 0x123456}, {fmt::kL8, 0x80, 0x808080},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Texture> texture;
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, c.format, Pool::kManaged, texture),
                  result::kOk);
        LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), result::kOk);
        const uint32_t bpp = fmt::BytesPerPixel(c.format);
        for (uint32_t y = 0; y < 4; ++y) {
            for (uint32_t x = 0; x < 4; ++x) {
                // Only the first bpp bytes of the 32-bit texel are copied, which are its low bytes
                // on a little-endian machine. Rows are stepped by the pitch, since it may be wider
                // than 4 * bpp.
                std::memcpy(
                    static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch) + x * bpp,
                    &c.texel, bpp);
            }
        }
        ASSERT_EQ(texture->UnlockRect(0), result::kOk);
        // The target is cleared for each case, so a draw that fails cannot pass on the colour of
        // the case before.
        ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1.0f, 0),
                  result::kOk);
        ASSERT_EQ(device->SetTexture(0, texture.get()), result::kOk);
        DrawScreenQuad(*device, 0, 0, 4, 4);
        uint32_t w = 0, h = 0;
        // Index 5 is row 1, column 1 of the 4 x 4 target.
        EXPECT_EQ(ReadBackBuffer(*device, w, h)[5] & 0xFFFFFF, c.expected) << "format " << c.format;
    }
}

// A cube texture samples the face its direction points at: camera-space
// position generation on a quad ahead of the eye looks along +Z.
TEST(GlDeviceMirrorTest, CubeTextureSamplesTheFaceAlongTheDirection) {
    auto device = MakeOffscreenDevice(8, 8);
    ASSERT_NE(device, nullptr);
    std::unique_ptr<CubeTexture> cube;
    ASSERT_EQ(device->CreateCubeTexture(4, 1, 0, fmt::kA8R8G8B8, Pool::kManaged, cube),
              result::kOk);
    SurfaceDesc desc;
    ASSERT_EQ(cube->GetLevelDesc(0, desc), result::kOk);
    EXPECT_EQ(desc.type, ResourceType::kCubeTexture);
    // Each face gets one flat red level, face * 40, so the faces read 0, 40, 80, 120, 160 and 200
    // and the sampled colour names the face.
    for (uint32_t face = 0; face < 6; ++face) {
        LockedRect locked;
        ASSERT_EQ(cube->LockFace(CubeFace(face), 0, locked, nullptr, 0), result::kOk);
        for (uint32_t y = 0; y < 4; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) +
                                                    y * uint32_t(locked.pitch));
            for (uint32_t x = 0; x < 4; ++x) {
                row[x] = 0xFF000000u | (face * 40u) << 16;
            }
        }
        ASSERT_EQ(cube->UnlockFace(CubeFace(face), 0), result::kOk);
    }
    // Faces are numbered 0 to 5, so 6 must be refused. LockFace takes the rectangle by reference;
    // dereferencing the temporary pointer supplies an object that lives until the call is over.
    EXPECT_EQ(cube->LockFace(CubeFace(6), 0, *std::make_unique<LockedRect>(), nullptr, 0),
              result::kInvalidCall);
    ASSERT_EQ(device->SetTexture(0, cube.get()), result::kOk);
    // The quad's vertices hold positions only, so the texture coordinates must be generated.
    // 0x20000 selects the camera-space position, which then serves as the direction into the cube.
    ASSERT_EQ(device->SetTextureStageState(0, tss::kTexCoordIndex, 0x20000), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kLighting, 0), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kCullMode, 1), result::kOk);
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1.0f, 0), result::kOk);
    DeviceMatrix projection;  // orthographic onto z in 0..1 of depth 0..100
    // The scale 0.1 takes x and y from -10..10 to -1..1, so the quad fills the view, and depth 50
    // becomes 50 * 0.01 = 0.5, inside the depth range.
    projection.m[0][0] = 0.1f;
    projection.m[1][1] = 0.1f;
    projection.m[2][2] = 0.01f;
    projection.m[3][3] = 1;
    ASSERT_EQ(device->SetTransform(ts::kProjection, projection), result::kOk);
    const float quad[4][3] = {{-10, 10, 50}, {10, 10, 50}, {-10, -10, 50}, {10, -10, 50}};
    ASSERT_EQ(device->SetVertexShader(fvf::kXyz), result::kOk);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::kTriangleStrip, 2, quad, 12), result::kOk);
    uint32_t w = 0, h = 0;
    // The centre of pixel (4, 4) is at about x = 1.25, y = -1.25, z = 50. Z is by far the largest,
    // so face 4 (+Z in Direct3D's order) is sampled: 4 * 40 = 160, or 0xA00000.
    EXPECT_EQ(ReadBackBuffer(*device, w, h)[4 * 8 + 4] & 0xFFFFFF, (4u * 40u) << 16);  // +Z
}

// Resources may outlive their device: locks keep working on the memory
// copies and nothing reaches the GL of a context that is gone.
TEST(GlDeviceMirrorTest, ResourcesOutlivingTheDeviceStayUsableInMemory) {
    auto device = MakeOffscreenDevice(8, 8);
    ASSERT_NE(device, nullptr);
    std::unique_ptr<Texture> texture;
    std::unique_ptr<VertexBuffer> vertices;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, fmt::kA8R8G8B8, Pool::kManaged, texture),
              result::kOk);
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, kScreenFvf, Pool::kManaged, vertices), result::kOk);
    // The device is destroyed on purpose while the texture and the vertex buffer are still held,
    // so every call below runs without it.
    device.reset();
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), result::kOk);
    static_cast<uint32_t*>(locked.bits)[0] = 0xFF123456;
    EXPECT_EQ(texture->UnlockRect(0), result::kOk);
    uint8_t* bytes = nullptr;
    // Offset 0 with size 0 asks for the whole buffer, by Direct3D convention.
    ASSERT_EQ(vertices->Lock(0, 0, &bytes, 0), result::kOk);
    bytes[0] = 1;
    EXPECT_EQ(vertices->Unlock(), result::kOk);
}

TEST(GlDeviceMirrorTest, BadCallsAnswerInvalidCall) {
    auto device = MakeOffscreenDevice(8, 8);
    ASSERT_NE(device, nullptr);
    std::unique_ptr<Texture> texture;
    // Each refused creation breaks one rule: a width of zero, a palette format, a compressed
    // format as render target and, below, a colour format for an index buffer.
    EXPECT_EQ(device->CreateTexture(0, 4, 1, 0, fmt::kA8R8G8B8, Pool::kManaged, texture),
              result::kInvalidCall);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, fmt::kP8, Pool::kManaged, texture),
              result::kInvalidCall);
    EXPECT_EQ(
        device->CreateTexture(4, 4, 1, usage::kRenderTarget, fmt::kDxt1, Pool::kDefault, texture),
        result::kInvalidCall);
    std::unique_ptr<IndexBuffer> indices;
    EXPECT_EQ(device->CreateIndexBuffer(8, 0, fmt::kA8R8G8B8, Pool::kManaged, indices),
              result::kInvalidCall);
    // No vertex format and no vertex stream have been set yet, so there is nothing to draw from.
    // The order matters: after the setup further down, the same call succeeds.
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::kTriangleList, 0, 1), result::kInvalidCall);
    EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::kTriangleList, 1, nullptr, 28),
              result::kInvalidCall);
    EXPECT_EQ(device->SetRenderState(rs::kCount, 0), result::kInvalidCall);
    EXPECT_EQ(device->SetTextureStageState(tss::kStages, 0, 0), result::kInvalidCall);
    // Scenes must pair up: an end without a begin is refused, and so is a second begin while a
    // scene is open. The last EndScene still succeeds, so the refused begin leaves the open scene
    // intact.
    EXPECT_EQ(device->EndScene(), result::kInvalidCall);
    EXPECT_EQ(device->BeginScene(), result::kOk);
    EXPECT_EQ(device->BeginScene(), result::kInvalidCall);
    EXPECT_EQ(device->EndScene(), result::kOk);
    std::unique_ptr<VertexBuffer> vertices;
    // A ScreenVertex takes 28 bytes (four floats, a colour and two texture coordinates), so the
    // buffer holds three of them in 84 bytes.
    ASSERT_EQ(device->CreateVertexBuffer(28 * 3, 0, kScreenFvf, Pool::kManaged, vertices),
              result::kOk);
    uint8_t* bytes = nullptr;
    // The range would end at byte 80 + 8 = 88, past the 84 bytes of the buffer, so the lock is
    // refused although its start lies inside.
    EXPECT_EQ(vertices->Lock(80, 8, &bytes, 0), result::kInvalidCall);
    ASSERT_EQ(device->SetVertexShader(kScreenFvf), result::kOk);
    ASSERT_EQ(device->SetStreamSource(0, vertices.get(), 28), result::kOk);
    // Three vertices exist; a second triangle would read past the buffer.
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::kTriangleList, 0, 1), result::kOk);
    // Starting at vertex 1, the triangle needs vertices 1 to 3, and vertex 3 would take bytes 84
    // to 111 of an 84-byte buffer.
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::kTriangleList, 1, 1), result::kInvalidCall);
}

}  // namespace
}  // namespace platform::device::test
