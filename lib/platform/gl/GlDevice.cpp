/*
 * Runs the Direct3D-style device on OpenGL objects: it sets up the context, creates textures and
 * buffers, selects and clears render targets, and presents frames. Drawing goes through one
 * framebuffer object whose attachments BindTarget changes when the target does. Present copies the
 * back buffer into a separate front texture, and ShowFront brings that to the window, directly or
 * through a gamma lookup. Because GL state is cached in members such as fixedValid_, targetBound_
 * and verticesValid_, code that changes GL behind those caches has to drop them. Entry points that
 * touch GL objects generally make the context current first.
 */
#include "platform/gl/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "platform/gl/GlFormats.h"

namespace platform::device {

namespace {

// The last gamma pass draws the presented image through a 256-entry table
// per channel where the display refuses hardware ramps.
const char* kGammaVertex =
    "#version 330 core\n"
    "#extension GL_ARB_separate_shader_objects : require\n"
    "out gl_PerVertex { vec4 gl_Position; };\n"
    "layout(location = 0) out vec2 vUv;\n"
    "void main() {\n"
    "  vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0;\n"
    "  vUv = p;\n"
    "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";
// Each channel is rounded to the nearest of 256 steps and looked up in its own row of uRamp: red
// in row 0, green in row 1, blue in row 2. A value of 0.5 gives floor(127.5 + 0.5) = 128. The
// image's v coordinate is flipped because its top row is stored first.
const char* kGammaPixel =
    "#version 330 core\n"
    "#extension GL_ARB_separate_shader_objects : require\n"
    "layout(location = 0) in vec2 vUv;\n"
    "layout(location = 0) out vec4 oColor;\n"
    "uniform sampler2D uImage;\n"
    "uniform sampler2D uRamp;\n"
    "void main() {\n"
    "  vec4 c = texture(uImage, vec2(vUv.x, 1.0 - vUv.y));\n"
    "  ivec3 i = ivec3(floor(clamp(c.rgb, 0.0, 1.0) * 255.0 + 0.5));\n"
    "  oColor = vec4(texelFetch(uRamp, ivec2(i.r, 0), 0).r, texelFetch(uRamp, ivec2(i.g, 1), "
    "0).r,\n"
    "                texelFetch(uRamp, ivec2(i.b, 2), 0).r, 1.0);\n"
    "}\n";

// True when the ramp changes nothing, so the gamma pass can be skipped even where the display
// refuses hardware ramps.
bool IdentityRamp(const GammaRamp& ramp) {
    for (uint32_t i = 0; i < 256; ++i) {
        // Multiplying by 257 spreads 8 bits over the full 16-bit range: 0 gives 0, 128 gives 32896
        // and 255 gives exactly 65535.
        const uint16_t v = static_cast<uint16_t>(i * 257);
        if (ramp.red[i] != v || ramp.green[i] != v || ramp.blue[i] != v) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Takes over the context and builds the GL objects that last as long as the device. The life flag
// is made before the program cache and the textures, since both receive it. MakeBackBuffer comes
// last because it binds frontFbo_, which has to be generated by then.
GlDevice::GlDevice(std::unique_ptr<GlContext> context, const PresentParameters& params,
                   const DisplayMode& display)
    : MirroredDevice(Viewport{0, 0, params.backBufferWidth, params.backBufferHeight, 0, 1},
                     display),
      context_(std::move(context)),
      life_(std::make_shared<bool>(true)),
      params_(params) {
    context_->MakeCurrent();
    programs_ = std::make_unique<GlProgramCache>(life_);
    s3tc_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    // Without S3TC, DXT blocks have to be decoded in memory; DecodeDxtInMemory can turn this on
    // elsewhere but cannot turn it off here.
    decodeDxt_ = !s3tc_;
    if (epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
        // Keeps the degree at 1 or more, the value that means no anisotropic filtering.
        maxAnisotropy_ = std::max(maxAnisotropy_, 1.0f);
    }
    // Direct3D's depth range and its top-left window origin.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // Flat shading takes a triangle's first vertex, as Direct3D does.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glGenFramebuffers(1, &fbo_);
    glGenFramebuffers(1, &frontFbo_);
    glGenFramebuffers(1, &backFbo_);
    // A core profile has no usable default vertex array. This one must be bound before the element
    // buffer below, because that binding is stored in the vertex array.
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenProgramPipelines(1, &pipeline_);
    glBindProgramPipeline(pipeline_);
    glGenBuffers(1, &streamVertices_);
    glGenBuffers(1, &streamIndices_);
    // Persistent mapping lets the CPU keep writing while the GPU draws from the buffer, and
    // coherent mapping makes the writes visible without an explicit flush. The storage and the
    // mapping need the same flags.
    const GLbitfield persistent = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    // The vertex ring gets 8 MiB and the index ring 2 MiB.
    for (auto [target, name, ring, size] :
         {std::tuple{GL_ARRAY_BUFFER, streamVertices_, &vertexRing_, size_t(8) << 20},
          std::tuple{GL_ELEMENT_ARRAY_BUFFER, streamIndices_, &indexRing_, size_t(2) << 20}}) {
        glBindBuffer(target, name);
        glBufferStorage(target, GLsizeiptr(size), nullptr, persistent);
        ring->memory = glMapBufferRange(target, 0, GLsizeiptr(size), persistent);
        // A failed mapping leaves a capacity of 0, so the ring does not advertise room behind a
        // null pointer.
        ring->capacity = ring->memory != nullptr ? size : 0;
    }
    glGenSamplers(GLsizei(tss::kStages), samplers_);
    // Rows are transferred without padding. The GL default of 4 would expect a 3-byte-wide row to
    // take 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Lets the vertex program set the point size through gl_PointSize; otherwise GL uses the fixed
    // glPointSize value.
    glEnable(GL_PROGRAM_POINT_SIZE);
    context_->SetSwapInterval(
        params.fullScreenPresentationInterval == kPresentIntervalImmediate ? 0 : 1);
    MakeBackBuffer();
}

// The order matters. The device's own surfaces, textures and programs go first, while the life
// flag is still true and the context is current. Then the raw GL names are deleted, the flag is
// cleared for resources held elsewhere, and the context goes last.
GlDevice::~GlDevice() {
    context_->MakeCurrent();
    target_.reset();
    depth_.reset();
    backBuffer_.reset();
    autoDepth_.reset();
    backTexture_.reset();
    depthTexture_.reset();
    frontTexture_.reset();
    programs_.reset();
    glDeleteFramebuffers(1, &fbo_);
    glDeleteFramebuffers(1, &frontFbo_);
    glDeleteFramebuffers(1, &backFbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgramPipelines(1, &pipeline_);
    glDeleteBuffers(1, &streamVertices_);
    glDeleteBuffers(1, &streamIndices_);
    glDeleteSamplers(GLsizei(tss::kStages), samplers_);
    // These three names stay 0 when the gamma pass was never needed, and GL ignores a delete of 0.
    glDeleteProgram(gammaProgram_);
    glDeleteProgram(gammaVertex_);
    glDeleteTextures(1, &gammaLut_);
    // Resources the caller still holds must not touch GL after this.
    *life_ = false;
    context_.reset();
}

std::string GlDevice::Renderer() const {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on failure, and building a std::string from null is undefined
    // behaviour, so that case gives an empty string.
    return text != nullptr ? text : "";
}

// Builds the back buffer, the optional depth buffer and the front texture from params_, and makes
// the first two the current target. Used by both the constructor and Reset, so it replaces
// whatever was there before.
void GlDevice::MakeBackBuffer() {
    // A zero size is raised to 1, so a texture can still be created.
    const uint32_t width = std::max(1u, params_.backBufferWidth);
    const uint32_t height = std::max(1u, params_.backBufferHeight);
    uint32_t format =
        params_.backBufferFormat != fmt::kUnknown ? params_.backBufferFormat : display_.format;
    // A format outside these three falls back to 32-bit colour without alpha, including when it
    // came from the display mode.
    if (format != fmt::kA8R8G8B8 && format != fmt::kX8R8G8B8 && format != fmt::kR5G6B5) {
        format = fmt::kX8R8G8B8;
    }
    backTexture_ = std::make_unique<GlTexture>(life_, width, height, 1, usage::kRenderTarget,
                                               format, Pool::kDefault);
    backBuffer_ = std::static_pointer_cast<GlSurface>(backTexture_->GetSurfaceLevel(0));
    target_ = backBuffer_;
    depth_.reset();
    depthTexture_.reset();
    autoDepth_.reset();
    if (params_.enableAutoDepthStencil) {
        depthTexture_ = std::make_unique<GlTexture>(life_, width, height, 1, usage::kDepthStencil,
                                                    params_.autoDepthStencilFormat, Pool::kDefault);
        autoDepth_ = std::static_pointer_cast<GlSurface>(depthTexture_->GetSurfaceLevel(0));
        depth_ = autoDepth_;
    }
    frontTexture_ = std::make_unique<GlTexture>(life_, width, height, 1, usage::kRenderTarget,
                                                fmt::kA8R8G8B8, Pool::kDefault);
    frontWidth_ = width;
    frontHeight_ = height;
    // No real attachment matches ~0u, so the next BindTarget attaches again. That is needed even
    // if GL gives a new texture the name of an old one.
    boundColour_ = boundLevel_ = boundDepth_ = ~0u;
    targetBound_ = false;
    // A new frame starts black, like a fresh swap chain.
    glBindFramebuffer(GL_FRAMEBUFFER, frontFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           frontTexture_->Name(), 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Applies new presentation parameters without recreating the device. params_ has to be stored
// before MakeBackBuffer, which reads its sizes and formats from there. The viewport is then set to
// the whole new back buffer.
HResult GlDevice::Reset(PresentParameters& params) {
    context_->MakeCurrent();
    params_ = params;
    if (context_->HasWindow()) {
        context_->Resize(params.backBufferWidth, params.backBufferHeight);
    }
    context_->SetSwapInterval(
        params.fullScreenPresentationInterval == kPresentIntervalImmediate ? 0 : 1);
    // Textures, buffers and programs live on: a GL context is never lost, so
    // only the swap chain changes size.
    MakeBackBuffer();
    return MirroredDevice::SetViewport(
        {0, 0, params.backBufferWidth, params.backBufferHeight, 0, 1});
}

uint32_t GlDevice::GetAvailableTextureMem() const {
    // Both extensions answer in kilobytes; the ATI query's first value is the
    // largest free pool.
    constexpr GLenum kNvxCurrentAvailable = 0x9049, kAtiTextureFree = 0x87FC;
    // The -1 marks that no extension answered. Four elements are needed because the ATI query
    // writes four values, while the NVX query writes one.
    GLint kilobytes[4] = {-1, 0, 0, 0};
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        glGetIntegerv(kNvxCurrentAvailable, kilobytes);
    } else if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        glGetIntegerv(kAtiTextureFree, kilobytes);
    }
    if (kilobytes[0] < 0) {
        return assumedTextureMemory_;
    }
    // The product is formed in 64 bits and capped: 8388608 kilobytes would be 8589934592 bytes,
    // which does not fit the 32-bit result, so 4294967295 is returned.
    return uint32_t(std::min<uint64_t>(uint64_t(kilobytes[0]) * 1024u, UINT32_MAX));
}

HResult GlDevice::GetDeviceCaps(Caps& out) const {
    out = Caps{};
    GLint maxSize = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Reports at most 8192 even if the driver allows more; a driver limit of 16384 still gives
    // 8192. CreateTexture and CreateCubeTexture enforce this same limit.
    out.maxTextureWidth = out.maxTextureHeight = uint32_t(std::min(maxSize, 8192));
    out.devCaps = caps::kDevHwTransformAndLight;
    out.caps2 = caps::kCaps2CanRenderWindowed;
    out.maxActiveLights = kMaxLights;
    out.maxSimultaneousTextures = tss::kStages;
    out.maxTextureBlendStages = tss::kStages;
    out.vertexShaderVersion = 0xFFFE0101;  // programs are compiled GLSL, reported as 1.1
    out.pixelShaderVersion = 0xFFFF0104;
    return result::kOk;
}

std::shared_ptr<Surface> GlDevice::GetBackBuffer(uint32_t index) {
    // There is a single back buffer, so any index but 0 gives null.
    return index == 0 ? backBuffer_ : nullptr;
}

void GlDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t) {
    context_->WarpCursor(x, y);
}

// Returns the previous visibility, not the new one; before the first call that is false.
bool GlDevice::ShowCursor(bool show) {
    const bool was = cursorShown_;
    cursorShown_ = show;
    context_->ShowCursor(show);
    return was;
}

void GlDevice::SetGammaRamp(uint32_t, const GammaRamp& ramp) {
    state_.gamma = ramp;
    // The ramp is only recorded here. ShowFront hands it to the display at the next present, so a
    // device without a window keeps it in state_ without applying it.
    gammaSet_ = false;
}

// Copies the back buffer to the front texture one to one, then shows that copy if there is a
// window. Both textures keep the top row first, so this copy needs no flip.
HResult GlDevice::Present() {
    context_->MakeCurrent();
    // The presented image is kept apart, so the front-buffer copy reads what
    // was shown whatever is drawn into the back buffer afterwards.
    auto* colour = dynamic_cast<GlSurface*>(backBuffer_.get());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFbo_);
    // Attached at every present because Reset replaces the back texture.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           colour->TextureName(), 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frontFbo_);
    // A blit is cut by the scissor rectangle, so the test has to be off for the whole image to be
    // copied. The cached fixed states and framebuffer binding no longer match GL after this.
    glDisable(GL_SCISSOR_TEST);
    fixedValid_ = false;
    targetBound_ = false;
    glBlitFramebuffer(0, 0, GLint(frontWidth_), GLint(frontHeight_), 0, 0, GLint(frontWidth_),
                      GLint(frontHeight_), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (context_->HasWindow()) {
        ShowFront();
        context_->Swap();
    } else {
        // There is no swap to push the commands out off-screen, so they are flushed explicitly.
        glFlush();
    }
    return result::kOk;
}

// Brings the front texture to the window, scaled to its drawable size. The plain path is a blit;
// the gamma pass draws one full-screen triangle with state of its own and marks the affected
// caches stale.
void GlDevice::ShowFront() {
    uint32_t width = 0, height = 0;
    context_->DrawableSize(width, height);
    if (!gammaSet_) {
        // The ramp goes to the display first even when it is the identity, so returning to the
        // identity also undoes an earlier hardware ramp. The pass is chosen only if the display
        // refuses and the ramp would change something.
        gammaByPass_ = !context_->SetGammaRamp(state_.gamma) && !IdentityRamp(state_.gamma);
        gammaSet_ = true;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    fixedValid_ = false;
    samplerValid_[0] = false;
    targetBound_ = false;
    if (!gammaByPass_) {
        // Surfaces keep the top row first; the window's first row is its bottom.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frontFbo_);
        // The destination runs from height down to 0, which turns the image over; linear filtering
        // covers a window of another size.
        glBlitFramebuffer(0, 0, GLint(frontWidth_), GLint(frontHeight_), 0, GLint(height),
                          GLint(width), 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        return;
    }
    // The programs and the table texture are made on first use and kept until the destructor.
    if (gammaProgram_ == 0) {
        std::string log;
        gammaVertex_ = CompileSeparable(GL_VERTEX_SHADER, kGammaVertex, log);
        gammaProgram_ = CompileSeparable(GL_FRAGMENT_SHADER, kGammaPixel, log);
        glProgramUniform1i(gammaProgram_, glGetUniformLocation(gammaProgram_, "uImage"), 0);
        glProgramUniform1i(gammaProgram_, glGetUniformLocation(gammaProgram_, "uRamp"), 1);
        glGenTextures(1, &gammaLut_);
    }
    uint16_t table[3][256];
    std::memcpy(table[0], state_.gamma.red, sizeof table[0]);
    std::memcpy(table[1], state_.gamma.green, sizeof table[1]);
    std::memcpy(table[2], state_.gamma.blue, sizeof table[2]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gammaLut_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R16, 256, 3, 0, GL_RED, GL_UNSIGNED_SHORT, table);
    // The default minification filter expects a full mipmap chain; limiting the texture to level 0
    // makes this single level complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindSampler(1, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frontTexture_->Name());
    glBindSampler(0, samplers_[0]);
    glSamplerParameteri(samplers_[0], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(samplers_[0], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(samplers_[0], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplers_[0], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glUseProgramStages(pipeline_, GL_VERTEX_SHADER_BIT, gammaVertex_);
    glUseProgramStages(pipeline_, GL_FRAGMENT_SHADER_BIT, gammaProgram_);
    // Records what the pipeline now holds, so a later draw can tell that its own programs are no
    // longer in place.
    stageVertex_ = gammaVertex_;
    stagePixel_ = gammaProgram_;
    verticesValid_ = false;
    // The triangle is laid out for GL's usual lower-left origin. The upper-left origin is restored
    // after the draw, since the rest of the device relies on it.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glViewport(0, 0, GLsizei(width), GLsizei(height));
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // The gamma vertex program writes no clip distances, and an enabled plane without a written
    // distance gives undefined clipping.
    for (uint32_t i = 0; i < kMaxClipPlanes; ++i) {
        glDisable(GL_CLIP_DISTANCE0 + i);
    }
    clipEnabled_ = 0;
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The corners come from gl_VertexID alone, so no vertex array is read. Draws must set up their
    // inputs again, which verticesValid_ = false asks for.
    for (uint32_t i = 0; i < 16; ++i) {
        glDisableVertexAttribArray(i);
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
}

HResult GlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                uint32_t format, Pool pool, std::unique_ptr<Texture>& out) {
    // Cleared first, so every refusal below leaves the caller with null rather than an old
    // texture.
    out.reset();
    Caps caps;
    GetDeviceCaps(caps);
    if (width == 0 || height == 0 || width > caps.maxTextureWidth ||
        height > caps.maxTextureHeight) {
        return result::kInvalidCall;
    }
    const GlFormat g = GlFormatOf(format);
    const bool depth = (usage & usage::kDepthStencil) != 0;
    // A depth texture is let through without an entry in the colour format table.
    if (!depth && g.internalFormat == 0) {
        return result::kInvalidCall;
    }
    if (g.compressed &&
        ((usage & usage::kRenderTarget) != 0 || (decodeDxt_ && InstalledDxtDecoder() == nullptr))) {
        // Without S3TC and without a decoder the render core learns at its
        // probe that this format is missing and loads 32-bit copies.
        return result::kInvalidCall;
    }
    context_->MakeCurrent();
    out = std::make_unique<GlTexture>(life_, width, height, levels, usage, format, pool,
                                      g.compressed && decodeDxt_);
    return result::kOk;
}

HResult GlDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                    Pool pool, std::unique_ptr<CubeTexture>& out) {
    out.reset();
    Caps caps;
    GetDeviceCaps(caps);
    const GlFormat g = GlFormatOf(format);
    // Cube maps have no decode-in-memory path here, so compressed formats are refused whenever
    // decodeDxt_ is set. Render-target and depth cubes are refused too.
    if (edge == 0 || edge > caps.maxTextureWidth || g.internalFormat == 0 ||
        (usage & (usage::kRenderTarget | usage::kDepthStencil)) != 0 ||
        (g.compressed && decodeDxt_)) {
        return result::kInvalidCall;
    }
    context_->MakeCurrent();
    out = std::make_unique<GlCubeTexture>(life_, edge, levels, usage, format, pool);
    return result::kOk;
}

HResult GlDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool,
                                     std::unique_ptr<VertexBuffer>& out) {
    out.reset();
    if (length == 0) {
        return result::kInvalidCall;
    }
    context_->MakeCurrent();
    out = std::make_unique<GlVertexBuffer>(fvf, life_, GL_ARRAY_BUFFER, length, usage);
    return result::kOk;
}

HResult GlDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, Pool,
                                    std::unique_ptr<IndexBuffer>& out) {
    out.reset();
    if (length == 0 || (format != fmt::kIndex16 && format != fmt::kIndex32)) {
        return result::kInvalidCall;
    }
    context_->MakeCurrent();
    // Index data goes in through the copy-write binding, so an upload never
    // disturbs the element buffer of the vertex array draws use.
    out = std::make_unique<GlIndexBuffer>(format, life_, GL_COPY_WRITE_BUFFER, length, usage);
    return result::kOk;
}

HResult GlDevice::CreateImageSurface(uint32_t width, uint32_t height, uint32_t format,
                                     std::shared_ptr<Surface>& out) {
    out.reset();
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        return result::kInvalidCall;
    }
    // The surface lives in system memory with no texture behind it, which is why its size limit is
    // separate from the texture limit in GetDeviceCaps. SetRenderTarget refuses it as a colour
    // target.
    out = std::make_shared<GlSurface>(width, height, format, 0, Pool::kSystemMem, nullptr, 0,
                                      ResourceType::kSurface);
    return result::kOk;
}

// Copies on the CPU between the surfaces' memory images, and sends the destination to GL only if
// the copy succeeded.
HResult GlDevice::CopyRects(Surface& source, const Rect* srcRect, Surface& dest, int32_t destX,
                            int32_t destY) {
    auto* src = dynamic_cast<GlSurface*>(&source);
    auto* dst = dynamic_cast<GlSurface*>(&dest);
    if (src == nullptr || dst == nullptr || src->IsDepth() || dst->IsDepth()) {
        return result::kInvalidCall;
    }
    context_->MakeCurrent();
    src->Download();
    // The destination is read back as well, because a rectangle may cover only part of it and the
    // remaining pixels have to keep their current contents.
    dst->Download();
    const HResult hr = CopySurfaceRect(
        {src->Bits(), src->Pitch(), src->Width(), src->Height(), src->Format()}, srcRect,
        {dst->Bits(), dst->Pitch(), dst->Width(), dst->Height(), dst->Format()}, destX, destY);
    if (hr == result::kOk) {
        dst->Upload();
    }
    return hr;
}

HResult GlDevice::GetFrontBuffer(Surface& dest) {
    auto* dst = dynamic_cast<GlSurface*>(&dest);
    if (dst == nullptr || dst->Format() != fmt::kA8R8G8B8) {
        return result::kInvalidCall;
    }
    context_->MakeCurrent();
    // The shown image sits at the top-left of a display-sized copy, as a
    // window's client area does on the desktop; the rest is black.
    auto front = std::static_pointer_cast<GlSurface>(frontTexture_->GetSurfaceLevel(0));
    front->Download();
    std::memset(dst->Bits(), 0, size_t(dst->Pitch()) * dst->Height());
    // Only the overlap is copied, row by row since the pitches may differ. A 640x480 front image
    // in a 1024x768 destination fills 480 rows of 2560 bytes each.
    const uint32_t rows = std::min(dst->Height(), frontHeight_);
    const uint32_t columns = std::min(dst->Width(), frontWidth_);
    for (uint32_t y = 0; y < rows; ++y) {
        std::memcpy(dst->Bits() + size_t(y) * dst->Pitch(),
                    front->Bits() + size_t(y) * front->Pitch(), size_t(columns) * 4);
    }
    dst->Upload();
    return result::kOk;
}

HResult GlDevice::SetRenderTarget(std::shared_ptr<Surface> colour, std::shared_ptr<Surface> depth) {
    auto* c = dynamic_cast<GlSurface*>(colour.get());
    auto* d = dynamic_cast<GlSurface*>(depth.get());
    // Null is passed on to the base class for either surface. A colour surface must have a texture
    // behind it, and the depth surface must be a depth one; BindTarget's unchecked casts rest on
    // this test.
    if ((colour != nullptr && (c == nullptr || c->TextureName() == 0 || c->IsDepth())) ||
        (depth != nullptr && (d == nullptr || !d->IsDepth()))) {
        return result::kInvalidCall;
    }
    return MirroredDevice::SetRenderTarget(std::move(colour), std::move(depth));
}

// Binds fbo_ with the current colour and depth surfaces attached, doing only the work that the
// cached values show is needed.
void GlDevice::BindTarget() {
    auto* c = static_cast<GlSurface*>(target_.get());
    auto* d = static_cast<GlSurface*>(depth_.get());
    const uint32_t colour = c->TextureName(), level = c->Level();
    const uint32_t depth = d != nullptr ? d->TextureName() : 0;
    // GL may hand a deleted name out again, so an equal name no longer proves an equal object.
    // Dropping the cached names forces them to be bound afresh.
    if (deletedNames_ != DeletedGlNames()) {
        deletedNames_ = DeletedGlNames();
        verticesValid_ = false;
        elementsBound_ = 0;
        boundColour_ = ~0u;
    }
    if (!targetBound_) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        targetBound_ = true;
    }
    // Re-attaching makes the driver validate the framebuffer again; only a
    // change of target pays for that.
    if (colour != boundColour_ || level != boundLevel_ || depth != boundDepth_) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour,
                               GLint(level));
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth,
                               0);
        boundColour_ = colour;
        boundLevel_ = level;
        boundDepth_ = depth;
    }
}

// Clears the chosen buffers of the current target inside the viewport. The write masks are opened
// first because glClear obeys them, so a mask left by an earlier draw would block the clear.
HResult GlDevice::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour,
                        float z, uint32_t stencil) {
    context_->MakeCurrent();
    fixedValid_ = false;
    BindTarget();
    GLbitfield mask = 0;
    if ((flags & clear::kTarget) != 0) {
        mask |= GL_COLOR_BUFFER_BIT;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The colour is packed as ARGB: 0xFF804020 becomes red 128/255, green 64/255, blue 32/255
        // and alpha 1.
        glClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                     float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f);
    }
    if ((flags & clear::kZBuffer) != 0 && depth_ != nullptr) {
        mask |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        glClearDepth(z);
    }
    if ((flags & clear::kStencil) != 0 && depth_ != nullptr) {
        mask |= GL_STENCIL_BUFFER_BIT;
        glStencilMask(0xFF);
        glClearStencil(GLint(stencil));
    }
    // A clear covers the viewport, or the given rectangles within it.
    const Viewport& v = state_.viewport;
    glEnable(GL_SCISSOR_TEST);
    if (rectCount == 0 || rects == nullptr) {
        glScissor(GLint(v.x), GLint(v.y), GLsizei(v.width), GLsizei(v.height));
        glClear(mask);
    } else {
        for (uint32_t i = 0; i < rectCount; ++i) {
            // Each rectangle is cut to the viewport: with a viewport from 100 to 300, a rectangle
            // from 50 to 150 clears 100 to 150. Empty results are skipped, as a negative scissor
            // size is a GL error.
            const int32_t left = std::max(rects[i].left, int32_t(v.x));
            const int32_t top = std::max(rects[i].top, int32_t(v.y));
            const int32_t right = std::min(rects[i].right, int32_t(v.x + v.width));
            const int32_t bottom = std::min(rects[i].bottom, int32_t(v.y + v.height));
            if (left < right && top < bottom) {
                glScissor(left, top, right - left, bottom - top);
                glClear(mask);
            }
        }
    }
    glDisable(GL_SCISSOR_TEST);
    return result::kOk;
}

}  // namespace platform::device
