/*
 * Checks that the recording Direct3D device and shader runtime behave enough like real ones for
 * the engine tests to rely on them. Writes through locks, states and transforms must read back,
 * and switches must make chosen calls fail. Device loss, state blocks and shader binding are each
 * taken through their order of calls. Most tests make a device from a local RecordingDirect3D and
 * reach the recorder's own accessors through LastDevice.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "RenderTestSupport.h"
#include "platform/device/RecordingDirect3D.h"
#include "platform/device/RecordingShaderRuntime.h"

namespace dev = platform::device;
using engine3d::test::MakeRecordingDevice;

// The expected values are written as literals, so changing a constant fails here instead of
// passing unnoticed.
TEST(RecordingDeviceTest, ResultCodesKeepTheirNumbers) {
    EXPECT_EQ(dev::result::kDeviceLost, 0x88760868u);
    EXPECT_EQ(dev::result::kDeviceNotReset, 0x88760869u);
    EXPECT_EQ(dev::rs::kTextureFactor, 60u);
    EXPECT_EQ(dev::ts::kWorld, 256u);
    EXPECT_EQ(dev::fmt::kDxt5, 0x35545844u);
    EXPECT_TRUE(dev::Failed(dev::result::kDeviceLost));
    EXPECT_FALSE(dev::Failed(dev::result::kOk));
}

TEST(RecordingDeviceTest, TextureAndBufferLocksReadBack) {
    dev::RecordingDirect3D d3d;
    auto device = MakeRecordingDevice(d3d);
    ASSERT_NE(device, nullptr);

    std::unique_ptr<dev::Texture> texture;
    // A level count of 0 asks for the full chain down to 1x1.
    ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, dev::fmt::kA8R8G8B8, dev::Pool::kManaged, texture),
              dev::result::kOk);
    EXPECT_EQ(texture->GetLevelCount(), 4u);  // 8x4, 4x2, 2x1, 1x1
    dev::LockedRect rect;
    ASSERT_EQ(texture->LockRect(1, rect, nullptr, 0), dev::result::kOk);
    // Level 1 is 4x2 pixels of 4 bytes, so a row takes 16 bytes and element 5 is the second pixel
    // of the second row.
    EXPECT_EQ(rect.pitch, 16);
    static_cast<uint32_t*>(rect.bits)[5] = 0xCAFEF00D;
    // The refused lock leaves the first one in force, as the unlock after it still succeeds.
    EXPECT_EQ(texture->LockRect(1, rect, nullptr, 0), dev::result::kInvalidCall);  // twice
    ASSERT_EQ(texture->UnlockRect(1), dev::result::kOk);
    ASSERT_EQ(texture->LockRect(1, rect, nullptr, dev::lock::kReadOnly), dev::result::kOk);
    EXPECT_EQ(static_cast<uint32_t*>(rect.bits)[5], 0xCAFEF00Du);
    texture->UnlockRect(1);

    std::unique_ptr<dev::IndexBuffer> indices;
    ASSERT_EQ(device->CreateIndexBuffer(12, dev::usage::kWriteOnly, dev::fmt::kIndex16,
                                        dev::Pool::kDefault, indices),
              dev::result::kOk);
    uint8_t* bytes = nullptr;
    // Offset and size are in bytes: 4 and 4 cover the 16-bit indices 2 and 3, which are checked
    // below.
    ASSERT_EQ(indices->Lock(4, 4, &bytes, 0), dev::result::kOk);
    const uint16_t values[2] = {7, 9};
    std::memcpy(bytes, values, 4);
    indices->Unlock();
    // Offset 0 with size 0 locks the whole buffer, so all 12 bytes can be copied out.
    ASSERT_EQ(indices->Lock(0, 0, &bytes, 0), dev::result::kOk);
    uint16_t back[6];
    std::memcpy(back, bytes, 12);
    indices->Unlock();
    EXPECT_EQ(back[2], 7);
    EXPECT_EQ(back[3], 9);
    // A lock past the end is refused rather than handing out foreign memory.
    EXPECT_EQ(indices->Lock(8, 8, &bytes, 0), dev::result::kInvalidCall);
}

// A program drawing on the device for hours keeps no log of its calls,
// while the states it set still read back.
TEST(RecordingDeviceTest, WithoutTheCallLogNothingIsKeptButTheStates) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        dev::RecordingDirect3D d3d;
        d3d.switches.keepCallLog = keep;
        auto device = MakeRecordingDevice(d3d);
        ASSERT_NE(device, nullptr);
        dev::RecordingDevice* recorder = d3d.LastDevice();
        // Drops the calls logged while the device was set up, so the count below covers the loop
        // alone.
        recorder->ClearLog();
        dev::DeviceMatrix world{};
        world.m[0][0] = 2.0f;
        for (int frame = 0; frame < 100; ++frame) {
            device->BeginScene();
            device->SetRenderState(dev::rs::kTextureFactor, 0x11223344u);
            device->SetTransform(dev::ts::kWorld, world);
            device->EndScene();
        }
        // Four logged calls in each of 100 frames make 400.
        EXPECT_EQ(recorder->Calls().size(), keep ? 400u : 0u);
        EXPECT_EQ(recorder->RenderState(dev::rs::kTextureFactor), 0x11223344u);
        EXPECT_EQ(recorder->Transform(dev::ts::kWorld).m[0][0], 2.0f);
    }
}

TEST(RecordingDeviceTest, SwitchesRefuseWhatTheHardwareLacks) {
    struct Case {
        const char* name;
        // A pointer to member lets each row name the switch it turns on, so one loop serves the
        // three cases.
        bool dev::RecordingSwitches::*sw;
        uint32_t format;
    };
    const Case cases[] = {
        {"dxt1", &dev::RecordingSwitches::noDxt1, dev::fmt::kDxt1},
        {"dxt5", &dev::RecordingSwitches::noDxt5, dev::fmt::kDxt5},
        {"all textures", &dev::RecordingSwitches::failTextureCreation, dev::fmt::kA8R8G8B8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dev::RecordingDirect3D d3d;
        auto device = MakeRecordingDevice(d3d);
        std::unique_ptr<dev::Texture> texture;
        // The same creation succeeds first, which ties the later failure to the switch.
        EXPECT_TRUE(dev::Succeeded(
            device->CreateTexture(64, 64, 1, 0, c.format, dev::Pool::kManaged, texture)));
        // Set on the device itself, which already exists at this point.
        d3d.LastDevice()->switches.*c.sw = true;
        EXPECT_TRUE(dev::Failed(
            device->CreateTexture(64, 64, 1, 0, c.format, dev::Pool::kManaged, texture)));
        // The pointer still held the texture from the first creation, so a failed call must also
        // clear it.
        EXPECT_EQ(texture, nullptr);
    }

    // These switches are set on the Direct3D object before a device exists, as they change the
    // reported caps and device creation itself.
    dev::RecordingDirect3D d3d;
    d3d.switches.noHardwareTnL = true;
    d3d.switches.noWindowed = true;
    dev::Caps caps;
    d3d.GetDeviceCaps(0, dev::DeviceType::kHal, caps);
    EXPECT_EQ(caps.devCaps & dev::caps::kDevHwTransformAndLight, 0u);
    EXPECT_EQ(caps.caps2 & dev::caps::kCaps2CanRenderWindowed, 0u);
    EXPECT_EQ(MakeRecordingDevice(d3d), nullptr);  // windowed creation refused
    // Back to defaults, so that the next refusal comes from failDeviceCreation and not from the
    // windowed switch.
    d3d.switches = {};
    d3d.switches.failDeviceCreation = true;
    EXPECT_EQ(MakeRecordingDevice(d3d), nullptr);
}

// A lost device refuses Present and Reset until AllowReset moves it to the not-reset state. From
// there a successful Reset brings it back to normal.
TEST(RecordingDeviceTest, DeviceLossRunsLostThenNotResetThenReset) {
    dev::RecordingDirect3D d3d;
    auto device = MakeRecordingDevice(d3d);
    auto* rec = d3d.LastDevice();
    EXPECT_EQ(device->TestCooperativeLevel(), dev::result::kOk);
    rec->Lose();
    EXPECT_EQ(device->TestCooperativeLevel(), dev::result::kDeviceLost);
    EXPECT_EQ(device->Present(), dev::result::kDeviceLost);
    // Starts from a copy of the device's current parameters, so the later Reset changes the back
    // buffer size and nothing else.
    dev::PresentParameters params = rec->Parameters();
    EXPECT_EQ(device->Reset(params), dev::result::kDeviceLost);
    rec->AllowReset();
    EXPECT_EQ(device->TestCooperativeLevel(), dev::result::kDeviceNotReset);
    params.backBufferWidth = 800;
    params.backBufferHeight = 600;
    EXPECT_EQ(device->Reset(params), dev::result::kOk);
    EXPECT_EQ(device->TestCooperativeLevel(), dev::result::kOk);
    dev::SurfaceDesc desc;
    // Fetched after the reset, so the description shows the new back buffer.
    device->GetBackBuffer(0)->GetDesc(desc);
    EXPECT_EQ(desc.width, 800u);
}

TEST(RecordingDeviceTest, StateBlocksRecordAndApply) {
    dev::RecordingDirect3D d3d;
    auto device = MakeRecordingDevice(d3d);
    auto* rec = d3d.LastDevice();
    // States set between Begin and End go into the block and leave the device as it was; applying
    // the token is what sets them.
    ASSERT_EQ(device->BeginStateBlock(), dev::result::kOk);
    device->SetRenderState(dev::rs::kFogEnable, 1);
    uint32_t token = 0;
    ASSERT_EQ(device->EndStateBlock(token), dev::result::kOk);
    EXPECT_EQ(rec->RenderState(dev::rs::kFogEnable), 0u);  // recorded, not applied
    ASSERT_EQ(device->ApplyStateBlock(token), dev::result::kOk);
    EXPECT_EQ(rec->RenderState(dev::rs::kFogEnable), 1u);
    EXPECT_EQ(device->DeleteStateBlock(token), dev::result::kOk);
    // A deleted token is refused, so a block must not be applied after its deletion.
    EXPECT_EQ(device->ApplyStateBlock(token), dev::result::kInvalidCall);
}

TEST(RecordingDeviceTest, CursorGammaAndFrontBufferAreMirrored) {
    dev::RecordingDirect3D d3d;
    auto device = MakeRecordingDevice(d3d);
    auto* rec = d3d.LastDevice();
    // The return value is the previous visibility, as in Direct3D, so the first call gives false
    // although the cursor is now shown.
    EXPECT_FALSE(device->ShowCursor(true));
    EXPECT_TRUE(rec->CursorShown());
    device->SetCursorPosition(10, 20, 0);
    EXPECT_EQ(rec->CursorX(), 10);
    EXPECT_EQ(rec->CursorY(), 20);

    dev::LockedRect lr;
    rec->FrontBuffer().LockRect(lr, nullptr, 0);
    // Marks one pixel of the front buffer; finding it at the same place in the image surface shows
    // that the contents were copied.
    static_cast<uint32_t*>(lr.bits)[3] = 0xFF112233;
    rec->FrontBuffer().UnlockRect();
    std::shared_ptr<dev::Surface> copy;
    ASSERT_EQ(device->CreateImageSurface(1024, 768, dev::fmt::kA8R8G8B8, copy), dev::result::kOk);
    ASSERT_EQ(device->GetFrontBuffer(*copy), dev::result::kOk);
    copy->LockRect(lr, nullptr, dev::lock::kReadOnly);
    EXPECT_EQ(static_cast<uint32_t*>(lr.bits)[3], 0xFF112233u);
    copy->UnlockRect();
}

// Programs are declared or made to fail by name before Compile is called, and the parameter list
// comes from the declaration, not from the source text.
TEST(RecordingShaderRuntimeTest, ParametersUniformsAndBinds) {
    dev::RecordingShaderRuntime runtime;
    runtime.DeclareProgram(
        "skin",
        {{"worldViewProj", dev::ParameterVariability::kUniform, dev::ParameterDirection::kIn, 16},
         {"position", dev::ParameterVariability::kVarying, dev::ParameterDirection::kIn, 4}});
    runtime.FailProgram("broken", "syntax error");
    std::string error;
    auto program = runtime.Compile("skin", "void main() {}", dev::ShaderProfile::kVertex, error);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->GetParameters().size(), 2u);
    EXPECT_EQ(program->GetParameters()[1].variability, dev::ParameterVariability::kVarying);
    // The 13 entries not listed are zero; the third, 3, is the one read back below.
    const float m[16] = {1, 2, 3};
    EXPECT_TRUE(program->SetUniform("worldViewProj", m, 16));
    // Refused by kind: "position" is declared with four values, but a varying cannot be set as a
    // uniform.
    EXPECT_FALSE(program->SetUniform("position", m, 4));  // varying
    EXPECT_FALSE(program->SetUniform("missing", m, 4));
    EXPECT_EQ(runtime.Uniform("skin", "worldViewProj")[2], 3.0f);
    EXPECT_TRUE(runtime.Bind(dev::ShaderProfile::kVertex, program.get()));
    // Binding null unbinds the profile and is logged as "vertex:-".
    EXPECT_TRUE(runtime.Bind(dev::ShaderProfile::kVertex, nullptr));
    EXPECT_EQ(runtime.BindLog(), (std::vector<std::string>{"vertex:skin", "vertex:-"}));
    // A failed compile returns null and passes on the message given to FailProgram.
    EXPECT_EQ(runtime.Compile("broken", "x", dev::ShaderProfile::kPixel, error), nullptr);
    EXPECT_EQ(error, "syntax error");
}
