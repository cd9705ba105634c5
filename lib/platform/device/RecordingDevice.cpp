/*
 * Stands in for a graphics device by logging calls instead of drawing. Most calls first add their
 * name and numeric arguments to calls_, then pass to MirroredDevice, which keeps the state, so the
 * log tells what was asked and the mirror what resulted. Resources are memory-backed Recording
 * objects, and the switches make chosen creations fail. Because logging comes first, refused calls
 * appear in the log too. Count, CallsOf and CountRenderState read it back.
 */
#include "platform/device/RecordingDevice.h"

namespace platform::device {

namespace {
// Widening float to double is exact, so a logged value can be compared with the float that was
// passed. The explicit double() around integers elsewhere is needed because braces reject that
// conversion as narrowing; 32-bit integers fit a double exactly.
double AsArg(float f) {
    return static_cast<double>(f);
}
}  // namespace

RecordingDevice::RecordingDevice(const PresentParameters& params, const Caps& caps,
                                 const DisplayMode& display, const RecordingSwitches& sw)
    : MirroredDevice(Viewport{0, 0, params.backBufferWidth, params.backBufferHeight, 0, 1},
                     display),
      switches(sw),
      params_(params),
      caps_(caps) {
    // Runs in the body because it reads params_ and display_, which have to be set first. The
    // front surface has the size of the display, not of the back buffer, and Reset does not
    // rebuild it.
    MakeBackBuffer();
    front_ = std::make_shared<RecordingSurface>(display_.width, display_.height, fmt::kA8R8G8B8, 0,
                                                Pool::kSystemMem);
}

RecordingDevice::~RecordingDevice() = default;

// Shared by the constructor and Reset. Binding the new back buffer as target replaces a target set
// earlier; the old surfaces live on only while someone else holds them.
void RecordingDevice::MakeBackBuffer() {
    const uint32_t format =
        params_.backBufferFormat != fmt::kUnknown ? params_.backBufferFormat : display_.format;
    backBuffer_ =
        std::make_shared<RecordingSurface>(params_.backBufferWidth, params_.backBufferHeight,
                                           format, usage::kRenderTarget, Pool::kDefault);
    target_ = backBuffer_;
    // Cleared first, so that a reset without an automatic depth buffer does not keep the previous
    // one.
    depth_.reset();
    if (params_.enableAutoDepthStencil) {
        depth_ = std::make_shared<RecordingSurface>(
            params_.backBufferWidth, params_.backBufferHeight, params_.autoDepthStencilFormat,
            usage::kDepthStencil, Pool::kDefault);
    }
}

void RecordingDevice::Record(const char* op, std::vector<double> args) {
    if (!switches.keepCallLog) {
        return;
    }
    // The third field, the matrix, stays empty here; SetTransform fills it.
    calls_.push_back({op, std::move(args), {}});
}

size_t RecordingDevice::Count(const std::string& op) const {
    size_t n = 0;
    for (const auto& call : calls_) {
        // Matches the whole name, so counting DrawPrimitive leaves out DrawPrimitiveUP.
        n += call.op == op ? 1 : 0;
    }
    return n;
}

// Returns copies in call order, which stay valid while the log goes on growing.
std::vector<RecordedCall> RecordingDevice::CallsOf(const std::string& op) const {
    std::vector<RecordedCall> out;
    for (const auto& call : calls_) {
        if (call.op == op) {
            out.push_back(call);
        }
    }
    return out;
}

size_t RecordingDevice::CountRenderState(uint32_t state) const {
    size_t n = 0;
    for (const auto& call : calls_) {
        // The name has to be tested first: entries such as Present carry no arguments, and args[0]
        // would read past their end. Refused SetRenderState calls are counted as well.
        n += (call.op == "SetRenderState" && call.args[0] == state) ? 1 : 0;
    }
    return n;
}

HResult RecordingDevice::TestCooperativeLevel() {
    Record("TestCooperativeLevel");
    return cooperative_;
}

HResult RecordingDevice::Reset(PresentParameters& params) {
    Record("Reset", {double(params.backBufferWidth), double(params.backBufferHeight),
                     double(params.windowed)});
    // A lost device cannot be reset yet and keeps its old parameters and surfaces. From any other
    // state, kDeviceNotReset included, the reset goes ahead and returns the device to kOk.
    if (cooperative_ == result::kDeviceLost) {
        return result::kDeviceLost;
    }
    // Must come before MakeBackBuffer, which takes size and formats from params_.
    params_ = params;
    cooperative_ = result::kOk;
    MakeBackBuffer();
    // Calls the base class directly, so the viewport follows the new size without a SetViewport
    // entry that no caller asked for.
    return MirroredDevice::SetViewport(
        {0, 0, params.backBufferWidth, params.backBufferHeight, 0, 1});
    return result::kOk;
}

HResult RecordingDevice::Present() {
    Record("Present");
    // Reports kDeviceLost for every state but kOk; TestCooperativeLevel is the call that tells
    // lost from ready to reset.
    return cooperative_ == result::kOk ? result::kOk : result::kDeviceLost;
}

// Not logged, like GetBackBuffer, so such queries do not disturb call counts.
HResult RecordingDevice::GetDeviceCaps(Caps& out) const {
    out = caps_;
    return result::kOk;
}

std::shared_ptr<Surface> RecordingDevice::GetBackBuffer(uint32_t index) {
    // There is one back buffer, whatever backBufferCount asked for, so any other index gives null.
    return index == 0 ? backBuffer_ : nullptr;
}

void RecordingDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t flags) {
    Record("SetCursorPosition", {double(x), double(y), double(flags)});
    cursorX_ = x;
    cursorY_ = y;
}

bool RecordingDevice::ShowCursor(bool show) {
    Record("ShowCursor", {double(show)});
    // Saved before the change, because the caller gets the previous visibility and can use it to
    // restore the cursor.
    const bool was = cursorShown_;
    cursorShown_ = show;
    return was;
}

void RecordingDevice::SetGammaRamp(uint32_t flags, const GammaRamp& ramp) {
    Record("SetGammaRamp", {double(flags)});
    // Written straight to the mirror, from which the inherited GetGammaRamp answers. The flags are
    // only logged.
    state_.gamma = ramp;
}

HResult RecordingDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                       uint32_t usage, uint32_t format, Pool pool,
                                       std::unique_ptr<Texture>& out) {
    Record("CreateTexture", {double(width), double(height), double(levels), double(usage),
                             double(format), double(pool)});
    // Emptied before any check, so after a failure the caller holds null, and a texture it held
    // before is gone.
    out.reset();
    // Tested ahead of the arguments: with this switch on, even a zero-sized request gives
    // kOutOfVideoMemory, not kInvalidCall.
    if (switches.failTextureCreation) {
        return result::kOutOfVideoMemory;
    }
    // Imitates a device without these formats, so a caller's fallback path can be exercised. DXT3
    // has no such switch.
    if ((format == fmt::kDxt1 && switches.noDxt1) || (format == fmt::kDxt5 && switches.noDxt5)) {
        return result::kInvalidCall;
    }
    // The limits are inclusive: with the default caps 2048 passes and 2049 is refused.
    if (width == 0 || height == 0 || width > caps_.maxTextureWidth ||
        height > caps_.maxTextureHeight) {
        return result::kInvalidCall;
    }
    out = std::make_unique<RecordingTexture>(width, height, levels, usage, format, pool);
    return result::kOk;
}

HResult RecordingDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage,
                                           uint32_t format, Pool pool,
                                           std::unique_ptr<CubeTexture>& out) {
    Record("CreateCubeTexture",
           {double(edge), double(levels), double(usage), double(format), double(pool)});
    out.reset();
    if (switches.failTextureCreation) {
        return result::kOutOfVideoMemory;
    }
    // Cube faces are square, so one edge is compared with one limit, maxTextureWidth.
    if (edge == 0 || edge > caps_.maxTextureWidth) {
        return result::kInvalidCall;
    }
    out = std::make_unique<RecordingCubeTexture>(edge, levels, usage, format, pool);
    return result::kOk;
}

HResult RecordingDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                            Pool pool, std::unique_ptr<VertexBuffer>& out) {
    Record("CreateVertexBuffer", {double(length), double(usage), double(fvf), double(pool)});
    out.reset();
    if (switches.failBufferCreation) {
        return result::kOutOfVideoMemory;
    }
    if (length == 0) {
        return result::kInvalidCall;
    }
    // The constructor takes fvf ahead of length, the reverse of this method's order. Both are
    // uint32_t here, so a swap would compile unnoticed.
    out = std::make_unique<RecordingVertexBuffer>(fvf, length, usage, pool);
    return result::kOk;
}

HResult RecordingDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format,
                                           Pool pool, std::unique_ptr<IndexBuffer>& out) {
    Record("CreateIndexBuffer", {double(length), double(usage), double(format), double(pool)});
    out.reset();
    if (switches.failBufferCreation) {
        return result::kOutOfVideoMemory;
    }
    // Length is in bytes, as in Direct3D, and is not checked against the index size; only zero is
    // refused.
    if (length == 0 || (format != fmt::kIndex16 && format != fmt::kIndex32)) {
        return result::kInvalidCall;
    }
    out = std::make_unique<RecordingIndexBuffer>(format, length, usage, pool);
    return result::kOk;
}

HResult RecordingDevice::CreateImageSurface(uint32_t width, uint32_t height, uint32_t format,
                                            std::shared_ptr<Surface>& out) {
    Record("CreateImageSurface", {double(width), double(height), double(format)});
    out.reset();
    if (switches.failSurfaceCreation) {
        // Image surfaces are created in system memory, hence kOutOfMemory where textures and
        // buffers report kOutOfVideoMemory.
        return result::kOutOfMemory;
    }
    if (width == 0 || height == 0) {
        return result::kInvalidCall;
    }
    out = std::make_shared<RecordingSurface>(width, height, format, 0, Pool::kSystemMem);
    return result::kOk;
}

HResult RecordingDevice::CopyRects(Surface& source, const Rect* srcRect, Surface& dest,
                                   int32_t destX, int32_t destY) {
    Record("CopyRects", {double(destX), double(destY)});
    // The pointer form of the cast gives null for a surface of another backend, which is then
    // refused; the reference form would throw.
    auto* src = dynamic_cast<RecordingSurface*>(&source);
    auto* dst = dynamic_cast<RecordingSurface*>(&dest);
    if (src == nullptr || dst == nullptr) {
        return result::kInvalidCall;
    }
    SurfaceDesc sd, dd;
    src->GetDesc(sd);
    dst->GetDesc(dd);
    // Each side goes in as bits, pitch, size and format, the source first. A null srcRect is
    // handed on unchanged, and GetFrontBuffer relies on that.
    return CopySurfaceRect({src->Bits(), src->Pitch(), sd.width, sd.height, sd.format}, srcRect,
                           {dst->Bits(), dst->Pitch(), dd.width, dd.height, dd.format}, destX,
                           destY);
}

HResult RecordingDevice::GetFrontBuffer(Surface& dest) {
    Record("GetFrontBuffer");
    // Goes through the logging CopyRects, so one call leaves two entries, GetFrontBuffer and then
    // CopyRects.
    return CopyRects(*front_, nullptr, dest, 0, 0);
}

HResult RecordingDevice::SetRenderTarget(std::shared_ptr<Surface> colour,
                                         std::shared_ptr<Surface> depth) {
    // Has to precede the moves below, after which both pointers would be null and the log would
    // show 0, 0. Only presence is logged, as 1 or 0.
    Record("SetRenderTarget", {double(colour != nullptr), double(depth != nullptr)});
    return MirroredDevice::SetRenderTarget(std::move(colour), std::move(depth));
}

HResult RecordingDevice::BeginScene() {
    Record("BeginScene");
    // Refuses a nested scene, yet the attempt is already in the log, so counts of BeginScene and
    // EndScene include refused calls.
    return MirroredDevice::BeginScene();
}

HResult RecordingDevice::EndScene() {
    Record("EndScene");
    return MirroredDevice::EndScene();
}

HResult RecordingDevice::Clear(uint32_t rectCount, const Rect*, uint32_t flags, uint32_t colour,
                               float z, uint32_t stencil) {
    // Only the number of rectangles is logged, not their contents. No surface is touched, so the
    // back buffer's bytes stay as they were.
    Record("Clear", {double(rectCount), double(flags), double(colour), AsArg(z), double(stencil)});
    return result::kOk;
}

HResult RecordingDevice::SetTransform(uint32_t state, const DeviceMatrix& matrix) {
    // Bypasses Record, which has no place for a matrix, and so must test keepCallLog itself.
    if (switches.keepCallLog) {
        calls_.push_back({"SetTransform", {double(state)}, matrix});
    }
    return MirroredDevice::SetTransform(state, matrix);
}

HResult RecordingDevice::SetClipPlane(uint32_t index, const float plane[4]) {
    Record("SetClipPlane", {double(index), plane[0], plane[1], plane[2], plane[3]});
    return MirroredDevice::SetClipPlane(index, plane);
}

HResult RecordingDevice::SetViewport(const Viewport& v) {
    Record("SetViewport", {double(v.x), double(v.y), double(v.width), double(v.height),
                           AsArg(v.minZ), AsArg(v.maxZ)});
    return MirroredDevice::SetViewport(v);
}

HResult RecordingDevice::SetMaterial(const MaterialRecord& material) {
    // Carries no arguments; to see the material's values, read the mirror after the call.
    Record("SetMaterial");
    return MirroredDevice::SetMaterial(material);
}

HResult RecordingDevice::SetLight(uint32_t index, const Light& light) {
    // Of the light itself only the type is logged, so a directional light 0 gives 0, 3. The rest
    // is in the mirror.
    Record("SetLight", {double(index), double(light.type)});
    return MirroredDevice::SetLight(index, light);
}

HResult RecordingDevice::LightEnable(uint32_t index, bool enable) {
    Record("LightEnable", {double(index), double(enable)});
    return MirroredDevice::LightEnable(index, enable);
}

HResult RecordingDevice::SetRenderState(uint32_t state, uint32_t value) {
    Record("SetRenderState", {double(state), double(value)});
    return MirroredDevice::SetRenderState(state, value);
}

HResult RecordingDevice::SetTexture(uint32_t stage, Texture* texture) {
    // The log tells a bound texture from none, 1 or 0, but not which texture; the mirror receives
    // the pointer itself.
    Record("SetTexture", {double(stage), double(texture != nullptr)});
    return MirroredDevice::SetTexture(stage, texture);
}

HResult RecordingDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    Record("SetTextureStageState", {double(stage), double(type), double(value)});
    return MirroredDevice::SetTextureStageState(stage, type, value);
}

HResult RecordingDevice::SetVertexShader(uint32_t handle) {
    Record("SetVertexShader", {double(handle)});
    return MirroredDevice::SetVertexShader(handle);
}

HResult RecordingDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) {
    Record("SetStreamSource", {double(stream), double(buffer != nullptr), double(stride)});
    return MirroredDevice::SetStreamSource(stream, buffer, stride);
}

HResult RecordingDevice::SetIndices(IndexBuffer* buffer, uint32_t baseVertex) {
    Record("SetIndices", {double(buffer != nullptr), double(baseVertex)});
    return MirroredDevice::SetIndices(buffer, baseVertex);
}

HResult RecordingDevice::BeginStateBlock() {
    Record("BeginStateBlock");
    return MirroredDevice::BeginStateBlock();
}

HResult RecordingDevice::EndStateBlock(uint32_t& token) {
    // Logged before the token exists, so the entry has no arguments; the token reaches the caller
    // only through the parameter.
    Record("EndStateBlock");
    return MirroredDevice::EndStateBlock(token);
}

HResult RecordingDevice::ApplyStateBlock(uint32_t token) {
    Record("ApplyStateBlock", {double(token)});
    // Works on the mirror and not through the Set* calls above, so the log gains this one entry
    // and none for the states applied.
    return MirroredDevice::ApplyStateBlock(token);
}

HResult RecordingDevice::CaptureStateBlock(uint32_t token) {
    Record("CaptureStateBlock", {double(token)});
    return MirroredDevice::CaptureStateBlock(token);
}

HResult RecordingDevice::DeleteStateBlock(uint32_t token) {
    Record("DeleteStateBlock", {double(token)});
    return MirroredDevice::DeleteStateBlock(token);
}

HResult RecordingDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex,
                                       uint32_t primitiveCount) {
    // Two triangles of a list from vertex 0 are logged as 4, 0, 2. Neither an open scene nor bound
    // buffers are required here.
    Record("DrawPrimitive", {double(type), double(startVertex), double(primitiveCount)});
    return result::kOk;
}

HResult RecordingDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex,
                                              uint32_t vertexCount, uint32_t startIndex,
                                              uint32_t primitiveCount) {
    // The primitive count is argument 4 in this entry but argument 3 in that of
    // DrawIndexedPrimitiveUP, which has no start index. Code that sums primitives over the log
    // must treat the two apart.
    Record("DrawIndexedPrimitive", {double(type), double(minIndex), double(vertexCount),
                                    double(startIndex), double(primitiveCount)});
    return result::kOk;
}

HResult RecordingDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount,
                                         const void* vertices, uint32_t stride) {
    Record("DrawPrimitiveUP", {double(type), double(primitiveCount), double(stride)});
    // The vertices are neither read nor copied, only tested for null, so their contents cannot be
    // recovered from the log.
    return vertices != nullptr ? result::kOk : result::kInvalidCall;
}

HResult RecordingDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex,
                                                uint32_t vertexCount, uint32_t primitiveCount,
                                                const void* indices, uint32_t indexFormat,
                                                const void* vertices, uint32_t stride) {
    Record("DrawIndexedPrimitiveUP", {double(type), double(minIndex), double(vertexCount),
                                      double(primitiveCount), double(indexFormat), double(stride)});
    // Both pointers are required. The index format is logged but not checked, unlike in
    // CreateIndexBuffer.
    return indices != nullptr && vertices != nullptr ? result::kOk : result::kInvalidCall;
}

}  // namespace platform::device
