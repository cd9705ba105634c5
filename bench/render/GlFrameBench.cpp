// One scripted frame of 2,000 textured, lit, fogged draws at 1024 x 768 on
// the off-screen GL device (llvmpipe here), beside the same draws made with
// plain OpenGL by hand: one fixed program, one buffer, a uniform per draw.
// The device's cost over the hand-written path is the emulation's state
// translation; the frame goal is 16 ms.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/device/DxtDecoder.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/GlDirect3D.h"
#include "platform/gl/GlProgramCache.h"

namespace {

namespace dev = platform::device;

// Times one frame of 2,000 quads three ways: through the device from caller memory, through the
// device from a vertex buffer, and by direct GL calls. DeviceFrame serves the first two and
// differs only by its flag, while the hand-written benchmark borrows MakeDevice for a context and
// then issues its own GL. Placement and Perspective feed both paths, so the geometry matches.
// Setup stays outside the timed loops, and each iteration ends in glFinish so that rendering is
// counted and not just the queueing of commands.
constexpr int kDraws = 2000;
constexpr uint32_t kWidth = 1024, kHeight = 768;

// Eight packed floats, 32 bytes: position at 0, normal at 12, texture coordinates at 24. The
// attribute offsets in BM_HandWrittenGlFrame and the stride given to the device depend on this
// order.
struct NormalVertex {
    float x, y, z, nx, ny, nz, u, v;
};
// Strip order is top left, top right, bottom left, bottom right, so four vertices give two
// triangles. The normals point to -z, back towards the eye, because Placement puts the quads at
// positive z.
const NormalVertex kQuad[4] = {{-1, 1, 0, 0, 0, -1, 0, 0},
                               {1, 1, 0, 0, 0, -1, 1, 0},
                               {-1, -1, 0, 0, 0, -1, 0, 1},
                               {1, -1, 0, 0, 0, -1, 1, 1}};

// Returns null when the device cannot be made, and both callers then skip their benchmark.
std::unique_ptr<dev::GlDevice> MakeDevice() {
    dev::GlDevice::SetDxtDecoder(&dev::DecodeDxtSurface);
    dev::GlDirect3D d3d(dev::GlOutput::kOffscreen);
    dev::PresentParameters params = dev::WindowedParameters(kWidth, kHeight);
    std::unique_ptr<dev::Device> device;
    if (dev::Failed(d3d.CreateDevice(0, dev::DeviceType::kHal, nullptr, 0, params, device))) {
        return nullptr;
    }
    // The downcast holds only while GlDirect3D hands out GlDevice objects. Ownership moves
    // straight from one unique_ptr to the other.
    return std::unique_ptr<dev::GlDevice>(static_cast<dev::GlDevice*>(device.release()));
}

// Lays the draws on a grid of 50 columns and 40 rows at seven depths, with the translation in row
// 3 (row-vector convention). For i = 57: x = 7 * 10 - 250 = -180, y = 1 * 8 - 160 = -152, z = 300
// + 1 * 40 = 340. A scale of 4 makes each quad 8 units wide and high.
dev::DeviceMatrix Placement(int i) {
    dev::DeviceMatrix m;
    for (int k = 0; k < 4; ++k) {
        m.m[k][k] = 4;
    }
    // The loop also wrote 4 here; w has to go back to 1 or the scale would be undone by the
    // perspective divide.
    m.m[3][3] = 1;
    m.m[3][0] = float(i % 50) * 10 - 250;
    m.m[3][1] = float(i / 50) * 8 - 160;
    m.m[3][2] = 300 + float(i % 7) * 40;
    return m;
}

// Left-handed projection with near 1, far 2000 and a half angle of 0.6 radians. Depth comes out as
// (z * q - q) / z: 0 at z = 1, and 1 at z = 2000. Entries not written keep DeviceMatrix's default.
dev::DeviceMatrix Perspective() {
    dev::DeviceMatrix m;
    const float c = 1.0f / std::tan(0.6f), q = 2000.0f / 1999.0f;
    // 0.75 is 768 / 1024, so it has to change together with kWidth and kHeight.
    m.m[0][0] = c * 0.75f;
    m.m[1][1] = c;
    m.m[2][2] = q;
    m.m[2][3] = 1;
    m.m[3][2] = -q;
    return m;
}

// Draws from memory (fromBuffer false) or from one vertex buffer.
void DeviceFrame(benchmark::State& state, bool fromBuffer) {
    // Declared ahead of the texture and the buffer, so it is destroyed after them.
    auto device = MakeDevice();
    if (device == nullptr) {
        state.SkipWithError("no off-screen GL device");
        return;
    }
    std::unique_ptr<dev::Texture> texture;
    (void)device->CreateTexture(64, 64, 1, 0, dev::fmt::kA8R8G8B8, dev::Pool::kManaged, texture);
    (void)device->SetTransform(dev::ts::kProjection, Perspective());
    dev::MaterialRecord material;
    material.diffuse = {1, 1, 1, 1};
    (void)device->SetMaterial(material);
    dev::Light light;
    light.diffuse = {0.8f, 0.8f, 0.8f, 1};
    // The light travels along +z and meets the -z normals head on, so the diffuse term is the full
    // 0.8 that the hand-written vertex shader computes.
    light.direction = {0, 0, 1};
    (void)device->SetLight(0, light);
    (void)device->LightEnable(0, true);
    (void)device->SetRenderState(dev::rs::kFogEnable, 1);
    (void)device->SetRenderState(dev::rs::kFogTableMode, 3);
    (void)device->SetRenderState(dev::rs::kFogStart, 0x43C80000);  // 400
    (void)device->SetRenderState(dev::rs::kFogEnd, 0x44160000);    // 600
    (void)device->SetTexture(0, texture.get());
    (void)device->SetVertexShader(0x112);
    std::unique_ptr<dev::VertexBuffer> buffer;
    (void)device->CreateVertexBuffer(sizeof kQuad, 0, 0x112, dev::Pool::kManaged, buffer);
    uint8_t* bytes = nullptr;
    // Filled once before the loop, so the timed part draws from the buffer without paying for an
    // upload.
    if (dev::Succeeded(buffer->Lock(0, 0, &bytes, 0))) {
        std::memcpy(bytes, kQuad, sizeof kQuad);
        (void)buffer->Unlock();
    }
    for (auto _ : state) {
        (void)device->Clear(0, nullptr, 3, 0xff6574d5, 1.0f, 0);
        // The other state persists from the setup, so each draw changes only the world matrix,
        // plus the stream binding in the buffer case.
        for (int i = 0; i < kDraws; ++i) {
            (void)device->SetTransform(dev::ts::kWorld, Placement(i));
            if (fromBuffer) {
                (void)device->SetStreamSource(0, buffer.get(), sizeof(NormalVertex));
                (void)device->DrawPrimitive(dev::PrimitiveType::kTriangleStrip, 0, 2);
            } else {
                (void)device->DrawPrimitiveUP(dev::PrimitiveType::kTriangleStrip, 2, kQuad,
                                              sizeof(NormalVertex));
            }
        }
        (void)device->Present();
        // glFinish acts on whichever context is current on this thread, so the device's own must
        // be made current first.
        device->MakeCurrent();
        glFinish();
    }
    state.counters["draws"] = kDraws;
}
void BM_GlDeviceFrameFromMemory(benchmark::State& state) {
    DeviceFrame(state, false);
}
BENCHMARK(BM_GlDeviceFrameFromMemory)->Unit(benchmark::kMillisecond);

void BM_GlDeviceFrameFromBuffer(benchmark::State& state) {
    DeviceFrame(state, true);
}
BENCHMARK(BM_GlDeviceFrameFromBuffer)->Unit(benchmark::kMillisecond);

// The matrices are uploaded untransposed: row-major memory read as columns puts Placement's
// translation in the last column, which suits matrix * vector. Locations 0, 3 and 7 must match the
// attribute setup below. The normal needs no transform because Placement only moves and scales
// evenly.
const char* kVertex = R"(#version 330 core
#extension GL_ARB_separate_shader_objects : require
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 aNormal;
layout(location = 7) in vec2 aTex;
layout(location = 0) out vec4 vColour;
layout(location = 1) out vec2 vTex;
layout(location = 2) out float vDepth;
uniform mat4 uWorldView;
uniform mat4 uProjection;
void main() {
  vec4 eye = uWorldView * vec4(aPosition, 1.0);
  gl_Position = uProjection * eye;
  vColour = vec4(vec3(0.8) * max(dot(aNormal, vec3(0.0, 0.0, -1.0)), 0.0), 1.0);
  vTex = aTex;
  vDepth = eye.z;
})";
// Linear fog to black from 400 to 600: at depth 540 the factor is 60 / 200 = 0.3, and at 300 it is
// 1.5, clamped to 1. The input locations must match the vertex outputs, since the two stages are
// separate programs.
const char* kPixel = R"(#version 330 core
#extension GL_ARB_separate_shader_objects : require
layout(location = 0) in vec4 vColour;
layout(location = 1) in vec2 vTex;
layout(location = 2) in float vDepth;
layout(location = 0) out vec4 oColour;
uniform sampler2D uTex;
void main() {
  float fog = clamp((600.0 - vDepth) / 200.0, 0.0, 1.0);
  oColour = vec4(mix(vec3(0.0), (texture(uTex, vTex) * vColour).rgb, fog), 1.0);
})";

void BM_HandWrittenGlFrame(benchmark::State& state) {
    auto device = MakeDevice();  // for its context and its back buffer
    if (device == nullptr) {
        state.SkipWithError("no off-screen GL device");
        return;
    }
    std::unique_ptr<dev::Texture> texture;
    (void)device->CreateTexture(64, 64, 1, 0, dev::fmt::kA8R8G8B8, dev::Pool::kManaged, texture);
    (void)device->Clear(0, nullptr, 3, 0xff6574d5, 1.0f, 0);  // binds the back buffer
    // The raw GL calls below need this context current.
    device->MakeCurrent();
    std::string log;
    const GLuint vp = dev::CompileSeparable(GL_VERTEX_SHADER, kVertex, log);
    const GLuint fp = dev::CompileSeparable(GL_FRAGMENT_SHADER, kPixel, log);
    GLuint pipeline = 0, vao = 0, buffer = 0;
    glGenProgramPipelines(1, &pipeline);
    glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, vp);
    glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, fp);
    // A bound pipeline takes effect only while no program is in use through glUseProgram.
    glBindProgramPipeline(pipeline);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The last argument is an offset into the buffer bound to GL_ARRAY_BUFFER at this moment, so
    // the binding has to come first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(NormalVertex), nullptr);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(NormalVertex),
                          reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, sizeof(NormalVertex),
                          reinterpret_cast<const void*>(24));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<dev::GlTexture*>(texture.get())->Name());
    // Sampler 0 means no sampler object, so the texture's own filter, set next, applies.
    glBindSampler(0, 0);
    // GL's default minifying filter reads mipmaps, and this texture is made with one level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const dev::DeviceMatrix projection = Perspective();
    // Writes to the named program without binding it; once is enough because the projection never
    // changes.
    glProgramUniformMatrix4fv(vp, glGetUniformLocation(vp, "uProjection"), 1, GL_FALSE,
                              &projection.m[0][0]);
    const GLint worldView = glGetUniformLocation(vp, "uWorldView");
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        // Close to the device frame's clear colour 0x6574d5: 0x65 / 255 is about 0.396.
        glClearColor(0.4f, 0.45f, 0.83f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < kDraws; ++i) {
            const dev::DeviceMatrix m = Placement(i);
            glProgramUniformMatrix4fv(vp, worldView, 1, GL_FALSE, &m.m[0][0]);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        // There is no Present in this loop, so the device figures carry that cost on top of state
        // translation.
        glFinish();
    }
    // Deleted while the device, and with it the context, still lives; it goes at the end of the
    // function.
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgramPipelines(1, &pipeline);
    glDeleteProgram(vp);
    glDeleteProgram(fp);
    state.counters["draws"] = kDraws;
}
BENCHMARK(BM_HandWrittenGlFrame)->Unit(benchmark::kMillisecond);

}  // namespace
