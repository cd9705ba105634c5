/*
 * Holds the renderer's frame state (camera, projection, viewport, world matrix, lights) and passes
 * it to the device. World matrices, lights and the view go out relative to the eye, while the
 * matrices kept here for projection and visibility stay in world space. A frame runs BeginFrame,
 * BeginScene, drawing, EndScene. Around a device reset ReleaseDeviceObjects comes first, then
 * SetDevice, then ResumeScene. Most device work is skipped while no device is set, so the state
 * can still be tracked without one.
 */
#include "game_engine/render/RenderCore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/diagnostics/Log.h"
#include "core/math/ApproxSqrt.h"
#include "game_engine/JoltCamera.h"
#include "game_engine/render/DeferredRenderQueues.h"
#include "game_engine/render/RenderGlobals.h"

namespace engine3d {

namespace dev = platform::device;

// One shared instance, so its address can stand for "no transform" when SetWorldTransform compares
// pointers.
const Matrix& IdentityMatrix() {
    static const Matrix identity = [] {
        Matrix m;
        m.SetIdentity();
        return m;
    }();
    return identity;
}

namespace {

dev::DeviceMatrix ToDevice(const Matrix& m) {
    dev::DeviceMatrix out;
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

}  // namespace

RenderCore::RenderCore(const RenderCoreLinks& links)
    : links_(links),
      lightName_(InternName("global_light")),
      frustum_(std::make_unique<ViewFrustum>()),
      queues_(std::make_unique<DeferredRenderQueues>(*this)),
      vertexBuffers_(std::make_unique<VertexBufferManager>(links.options)),
      indexBuffers_(std::make_unique<IndexBufferFactory>()) {
    // monitor_ is used without null checks, so a private monitor fills in when the links bring
    // none. SetMonitor keeps the same rule.
    if (links_.monitor == nullptr) {
        ownMonitor_ = std::make_unique<PerformanceMonitorLink>();
    }
    monitor_ = links_.monitor != nullptr ? links_.monitor : ownMonitor_.get();
    view_.SetIdentity();
    projection_.SetIdentity();
    camera_.SetIdentity();
    viewProjection_.SetIdentity();
    worldView_.SetIdentity();
    worldViewProjection_.SetIdentity();
    world_ = &IdentityMatrix();
    gRenderCore = this;
}

RenderCore::~RenderCore() {
    shakes_.reset();
    ReleaseDeviceObjects();
    // A newer core may have taken over the global pointer; only the core it still names clears it.
    if (gRenderCore == this) {
        gRenderCore = nullptr;
    }
}

uint8_t RenderCore::Startup(int argument) {
    return app_ != nullptr ? app_->Startup(argument) : 0;
}

void RenderCore::SetFrameTime(float seconds) {
    frameTime_ = seconds;
    accumulatedTime_ += seconds;
    // Milliseconds are rounded from the running total, so rounding errors do not pile up: three
    // frames of 16.6 ms give 50, where adding rounded frames would give 51.
    accumulatedMs_ = static_cast<uint32_t>(std::lround(accumulatedTime_ * 1000.0f));
}

void RenderCore::SetMonitor(PerformanceMonitorLink* monitor) {
    if (monitor == nullptr && ownMonitor_ == nullptr) {
        ownMonitor_ = std::make_unique<PerformanceMonitorLink>();
    }
    monitor_ = monitor != nullptr ? monitor : ownMonitor_.get();
}

void RenderCore::AddTriangles(uint32_t count) {
    gRenderTriangleCount[0] += count;
}

void RenderCore::SetDevice(dev::Device* device) {
    device_ = device;
    // Both buffer managers need the new device before the dynamic buffers are created through them
    // below.
    vertexBuffers_->SetDevice(device);
    indexBuffers_->SetDevice(device);
    lastAppliedLight_ = nullptr;
    vertexCursor_ = 0;
    indexCursor_ = 0;
    if (device_ != nullptr) {
        // The first slot stands for the whole set. ReleaseDeviceObjects nulls every slot, so the
        // set is made again after a reset and kept when SetDevice is called without one.
        if (dynamicVertices_[0] == nullptr) {
            for (auto& buffer : dynamicVertices_) {
                buffer = vertexBuffers_->CreateDynamicVertexBuffer(2, kBatchVertices);
            }
        }
        if (dynamicIndices_[0] == nullptr) {
            for (auto& buffer : dynamicIndices_) {
                buffer = indexBuffers_->CreateIndexBuffer(nullptr, kBatchIndices, nullptr, false);
            }
        }
        // A new device knows none of the state that was set before, so the caches are dropped and
        // the applied render state is sent in full.
        InvalidateBindCaches();
        links_.materials->InvalidateBindings();
        ApplyRenderStateAll(applied_);
        SetRs(dev::rs::kAmbient, 0);
        SetRs(dev::rs::kAlphaFunc, 5);
        fogStartCache_ = 0.0f;
        fogEndCache_ = 0.1f;
        // A far distance no record uses, so the next render state with a yon
        // recomputes the projection.
        far_ = 1.0f;
        // Block-compressed support is probed by making one managed texture.
        const std::pair<uint32_t, uint32_t> probes[] = {{dev::fmt::kDxt5, rcflag::kNoDxt5},
                                                        {dev::fmt::kDxt1, rcflag::kNoDxt1}};
        // Each flag is set or cleared afresh, so a different device can change the answer. The
        // probe texture is freed at the end of each pass.
        for (const auto& [format, flag] : probes) {
            std::unique_ptr<dev::Texture> probe;
            if (dev::Succeeded(
                    device_->CreateTexture(256, 256, 1, 0, format, dev::Pool::kManaged, probe)) &&
                probe != nullptr) {
                contextFlags_ &= ~flag;
            } else {
                contextFlags_ |= flag;
            }
        }
    }
    deviceNotReady_ = false;
}

int RenderCore::ReleaseDeviceObjects() {
    // Only the device's scene ends: the queued meshes and the shadow pass
    // belong to the frame, which goes on after the reset, and the in-scene
    // mark stays so ResumeScene begins the scene again.
    if (inScene_ && device_ != nullptr) {
        device_->EndScene();
    }
    InvalidateBindCaches();
    links_.materials->ClearBindings();
    vertexBuffers_->ReleaseAll();
    // These buffers are not restorable, so they are destroyed and their slots nulled for SetDevice
    // to fill again. Index buffers created for other callers stay in the factory.
    for (auto& buffer : dynamicIndices_) {
        indexBuffers_->ReleaseIndexBuffer(buffer);
        buffer = nullptr;
    }
    for (auto& buffer : dynamicVertices_) {
        vertexBuffers_->ReleaseVertexBuffer(buffer);
        buffer = nullptr;
    }
    return 0;
}

void RenderCore::RestoreIndexBuffers() {
    indexBuffers_->RestoreAll();
}

IndexBuffer* RenderCore::CreateIndexBuffer(const uint16_t* indices, int32_t count, void* owner,
                                           bool restorable) {
    return indexBuffers_->CreateIndexBuffer(indices, count, owner, restorable);
}

void RenderCore::ReleaseIndexBuffer(IndexBuffer* buffer) {
    if (buffer != nullptr) {
        indexBuffers_->ReleaseIndexBuffer(buffer);
    }
}

VertexBuffer* RenderCore::CreateVertexBuffer(int format, uint32_t count) {
    return vertexBuffers_->CreateDynamicVertexBuffer(format, count);
}

void RenderCore::ReleaseVertexBuffer(VertexBuffer* buffer) {
    if (buffer != nullptr) {
        vertexBuffers_->ReleaseVertexBuffer(buffer);
    }
}

uint8_t RenderCore::BeginFrame() {
    // The queues, counters and mesh list are emptied before the application's Frame runs at the
    // end, so whatever it queues belongs to the new frame.
    queues_->ResetCursors();
    visibility_ = {};
    links_.meshList->ClearFrameCount();
    lastAppliedLight_ = nullptr;
    // Slot 1 keeps the finished frame's total while slot 0 counts the new one, so the copy must
    // come before the clear.
    gRenderTriangleCount[1] = gRenderTriangleCount[0];
    gRenderTriangleCount[0] = 0;
    monitor_->FrameHousekeeping();
    links_.meshList->BeginFrame();
    ++gRenderFrameCount;
    if ((monitor_->GetStateBits() & PerformanceMonitorLink::kLoggingOn) != 0 &&
        gRenderFrameCount % kMemoryReportFrames == 0) {
        monitor_->WriteMemoryReport();
    }
    return app_ != nullptr ? app_->Frame() : 0;
}

void RenderCore::RegisterMaterial(Material* material, int value) {
    if (material != nullptr) {
        links_.residency->QueueMaterial(material, value);
    }
}

bool RenderCore::BeginScene() {
    batchCounters_ = {};
    vertexBuffers_->BeginFrame();
    if (device_ != nullptr) {
        // Looked up once, on the first scene with a device. The mark is set whatever the lookup
        // returns, so a missing light is not searched for every frame.
        if (!interiorLookedUp_) {
            interiorLookedUp_ = true;
            firstInterior_ = links_.lights->LocateLight(InternName("global_interior"));
            interiorLight_ = firstInterior_;
        }
        // The next world transform is always sent.
        world_ = nullptr;
        device_->Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, clearColour_, 1.0f,
                       0);
        device_->BeginScene();
        inScene_ = true;
    }
    if (!debugTextureLookedUp_) {
        debugTextureLookedUp_ = true;
        debugTexture_ = links_.materials->LocateMaterial(InternName("debug_texture"));
    }
    return true;
}

bool RenderCore::EndScene() {
    // The queued meshes are drawn here, so this must come before the device's scene ends.
    FlushMeshLists();
    if (device_ != nullptr) {
        device_->EndScene();
        inScene_ = false;
        // Runs with the scene closed and inScene_ already false, so this work can open a scene of
        // its own.
        links_.afterScene->Run();
    }
    return true;
}

int RenderCore::ResumeScene() {
    // inScene_ is still set only when the reset fell inside a scene, and then that scene is
    // reopened. The vertex buffers are restored either way.
    if (device_ != nullptr && inScene_ && !deviceNotReady_) {
        device_->BeginScene();
    }
    vertexBuffers_->RestoreAll();
    return 0;
}

// Answers 3 when neither type is in drawnTypes_, 2 when the centre is nearer to the eye than the
// minimum, otherwise the frustum's own result. The cheap tests come first. The distance is given
// squared: 100 means 10 units.
int RenderCore::ClassifySpherePack(const Vector3d& position, float radius, int32_t type,
                                   int32_t alternateType, float minimumDistanceSquared) const {
    constexpr int32_t kLandingZone = 37;
    // A pack whose two types are both 37 skips the drawn-types list; with only one of them 37 the
    // list still decides.
    if (type != kLandingZone || alternateType != kLandingZone) {
        const bool drawn = std::any_of(drawnTypes_.begin(), drawnTypes_.end(),
                                       [&](int32_t t) { return t == type || t == alternateType; });
        if (!drawn) {
            return 3;
        }
    }
    const float dx = position.x - eye_.x, dy = position.y - eye_.y, dz = position.z - eye_.z;
    if (dx * dx + dy * dy + dz * dz < minimumDistanceSquared) {
        return 2;
    }
    return frustum_->TestSphere(position, radius);
}

int RenderCore::HandleKey(int key) {
    if (key == '|') {
        monitor_->ToggleLogging();
    }
    return key;
}

void RenderCore::ClearDebugFlags(uint32_t bits) {
    debugFlags_ &= ~bits;
    // Clearing the bit alone would leave the device's fill mode as it was, so it is set here as
    // well.
    if ((bits & dbgflag::kWireFrame) != 0) {
        SetRs(dev::rs::kFillMode, 3);
    }
}

void RenderCore::SendTransform(uint32_t state, const Matrix& m) {
    if (device_ != nullptr) {
        device_->SetTransform(state, ToDevice(m));
    }
}

// Matrices are compared by address, not by content. A caller that changed the matrix in place, or
// moved the eye since the last call, has to pass force. The pointer is kept and read again by
// GetWorldViewProjection, so the matrix must outlive its use as the current one.
void RenderCore::SetWorldTransform(const Matrix* world, bool force) {
    // Null becomes the shared identity before the comparison, so the null that BeginScene leaves
    // in world_ never matches and the next transform is sent.
    if (world == nullptr) {
        world = &IdentityMatrix();
    }
    if (world == world_ && !force) {
        return;
    }
    transformDirty_ = true;
    world_ = world;
    // The eye is taken out of the translation to keep the device's numbers small: an object at x
    // 10005 seen from 10000 is sent at 5. SetCamera sends a view with its eye at the origin to
    // match.
    Matrix relative = *world;
    relative.m[3][0] -= eye_.x;
    relative.m[3][1] -= eye_.y;
    relative.m[3][2] -= eye_.z;
    SendTransform(dev::ts::kWorld, relative);
}

// Builds a left-handed view matrix for row vectors: the columns are right, up and forward, and the
// last row moves the eye to the origin. When eye and target coincide there is no direction to use
// and out is left unchanged.
void RenderCore::LookAt(Matrix& out, const Vector3d& eye, const Vector3d& target,
                        const Vector3d& up) const {
    Vector3d forward = target - eye;
    const float forwardLength = forward.Length();
    if (forwardLength < 1e-6f) {
        return;
    }
    forward /= forwardLength;
    Vector3d upDash;
    // Each candidate loses its part along forward, and the first with any length left becomes up.
    // Looking straight up with up (0,1,0), the first two candidates shrink to nothing and (1,0,0)
    // is taken.
    for (const Vector3d& candidate : {up, Vector3d{0, 1, 0}, Vector3d{1, 0, 0}}) {
        upDash = candidate - forward * candidate.Dot(forward);
        const float length = upDash.Length();
        if (length >= 1e-6f) {
            upDash /= length;
            break;
        }
    }
    const Vector3d right = Vector3d::Cross(upDash, forward);
    out.SetIdentity();
    const Vector3d axes[3] = {right, upDash, forward};
    for (int c = 0; c < 3; ++c) {
        out.m[0][c] = axes[c].x;
        out.m[1][c] = axes[c].y;
        out.m[2][c] = axes[c].z;
        out.m[3][c] = -eye.Dot(axes[c]);
    }
}

// SetCamera and SetProjection both end up here, because the combined matrix and the frustum depend
// on the view and the projection alike.
void RenderCore::RebuildViewDerived() {
    camera_ = IdentityMatrix() * view_;
    viewProjection_ = camera_ * projection_;
    frustum_->Build(camera_, projection_, near_, far_);
}

void RenderCore::SetCamera(float ex, float ey, float ez, float tx, float ty, float tz, float ux,
                           float uy, float uz) {
    frustum_->ResetLevels();
    const Vector3d eye{ex, ey, ez};
    target_ = {tx, ty, tz};
    up_ = {ux, uy, uz};
    LookAt(view_, eye, target_, up_);
    eye_ = eye;
    RebuildViewDerived();
    // Measured from the eye of the last bump, not of the last call, so slow movement adds up:
    // steps of 0.3 in one direction raise the count on the fourth, at 1.2.
    if (ApproxLength(eye_ - lastBumpEye_) > 1.0f) {
        lastBumpEye_ = eye_;
        ++gRenderViewChangeCount;
    }
    if (device_ != nullptr) {
        // The device gets the same orientation with the eye at the origin, since world matrices
        // and lights already have the eye subtracted. view_ keeps the world-space version for the
        // CPU side.
        Matrix relative = IdentityMatrix();
        LookAt(relative, {}, target_ - eye_, up_);
        SendTransform(dev::ts::kView, relative);
    }
}

void RenderCore::SetProjection(float fov, float widthScale, float nearZ, float farZ) {
    const float target = links_.options->GetAdaptiveLodFps();
    // A target of 15 or less turns the adaptation off and pins the scale at 1.
    if (target <= 15.0f) {
        lodScale_ = 1.0f;
    } else if (adaptiveLod_) {
        const float rate = links_.meshList->GetFrameRate();
        // One step a call: the last one may pass 2.0 going up (or 1.0 going
        // down) by less than a step.
        if (rate < target - 10.0f && lodScale_ < 2.0f) {
            lodScale_ += 0.005f;
        } else if (rate > target - 0.1f && lodScale_ > 1.0f) {
            lodScale_ -= 0.005f;
        }
    }
    // The scale is compared with its value at the last bump, so about two steps of 0.005 are
    // needed before the view counts as changed.
    if (fov != lastFov_ || std::fabs(lodScale_ - lastLodScale_) >= 0.01f) {
        lastFov_ = fov;
        lastLodScale_ = lodScale_;
        ++gRenderViewChangeCount;
    }
    gRenderEye = eye_;
    gRenderLodScale = lodScale_;
    gRenderFieldOfView = fov;
    fov_ = fov;
    invFov_ = 1.0f / fov;
    widthScale_ = widthScale;
    near_ = nearZ;
    far_ = farZ;

    Matrix m;
    m.SetIdentity();
    const float s = std::sin(fov / 2.0f);
    // Equal clip distances or a field of view near 0 would divide by zero, so the matrix stays the
    // identity apart from the mirrored x.
    if (std::fabs(farZ - nearZ) >= 0.01f && std::fabs(s) >= 0.01f) {
        m = Matrix{};
        const float c = std::cos(fov / 2.0f) / s;
        // Maps depth to 0 at the near distance and 1 at the far one. With near 1 and far 5, q is
        // 1.25: z 1 gives (1.25 - 1.25) / 1 = 0 and z 5 gives (6.25 - 1.25) / 5 = 1.
        const float q = farZ / (farZ - nearZ);
        m.m[0][0] = widthScale * c;
        m.m[1][1] = c;
        m.m[2][2] = q;
        m.m[2][3] = 1.0f;
        m.m[3][2] = -q * nearZ;
    }
    // The look-at is left-handed; mirroring x here gives the screen's handedness.
    m.m[0][0] *= -1.0f;
    projection_ = m;
    SendTransform(dev::ts::kProjection, projection_);
    transformDirty_ = true;
    RebuildViewDerived();
}

void RenderCore::GetProjection(float& fov, float& widthScale, float& nearZ, float& farZ) const {
    fov = fov_;
    widthScale = widthScale_;
    nearZ = near_;
    farZ = far_;
}

dev::HResult RenderCore::SetViewport(int left, int top, int right, int bottom) {
    // The edges are inclusive, so the last valid column is the width less one, and the size sent
    // to the device adds 1 back: 0 to 639 is 640 wide.
    const int maxRight = static_cast<int>(width_) - 1;
    const int maxBottom = static_cast<int>(height_) - 1;
    left_ = left < 0 ? 0 : left;
    top_ = top < 0 ? 0 : top;
    right_ = right > maxRight ? maxRight : right;
    bottom_ = bottom > maxBottom ? maxBottom : bottom;
    const int hw = (right_ - left_) / 2;
    const int hh = (bottom_ - top_) / 2;
    // The guard rectangle is the viewport widened by half its size on each side, and
    // ProjectOntoScreen tests against it. A full 640 by 480 viewport gives -319, -239, 958, 718.
    guard_[0] = left_ - hw;
    guard_[1] = top_ - hh;
    guard_[2] = right_ + hw;
    guard_[3] = bottom_ + hh;
    gRenderClipRect[0] = static_cast<float>(top_) - 0.5f;
    gRenderClipRect[1] = static_cast<float>(bottom_) + 1.0f;
    gRenderClipRect[2] = static_cast<float>(left_) - 0.5f;
    gRenderClipRect[3] = static_cast<float>(right_) + 1.0f;
    // The stored edges, guard and clip rectangles are already updated here, so projection tests
    // work without a device.
    if (device_ == nullptr) {
        return dev::result::kOk;
    }
    // A rectangle emptied by the clamp would wrap the unsigned size: send none.
    if (right_ < left_ || bottom_ < top_) {
        klog::Error("RenderCore", "SetViewport", "Empty viewport %d %d %d %d", left, top, right,
                    bottom);
        return dev::result::kInvalidCall;
    }
    dev::Viewport v;
    v.x = static_cast<uint32_t>(left_);
    v.y = static_cast<uint32_t>(top_);
    v.width = static_cast<uint32_t>(right_ - left_ + 1);
    v.height = static_cast<uint32_t>(bottom_ - top_ + 1);
    v.minZ = 0.0f;
    v.maxZ = 1.0f;
    return device_->SetViewport(v);
}

void RenderCore::BeginUIDrawing() {
    uiDrawing_ = true;
    GetViewport(uiViewport_[0], uiViewport_[1], uiViewport_[2], uiViewport_[3]);
    // Forced, so that the identity is sent even when it is already the current matrix.
    SetWorldTransform(nullptr, true);
}

void RenderCore::EndUIDrawing() {
    // Without a matching BeginUIDrawing the saved viewport is not current and must not be applied.
    if (!uiDrawing_) {
        return;
    }
    uiDrawing_ = false;
    (void)SetViewport(uiViewport_[0], uiViewport_[1], uiViewport_[2], uiViewport_[3]);
}

void RenderCore::GetViewport(int& left, int& top, int& right, int& bottom) const {
    left = left_;
    top = top_;
    right = right_;
    bottom = bottom_;
}

void RenderCore::SetScreenWidth(float width) {
    width_ = width;
    halfWidth_ = width / 2.0f;
}

void RenderCore::SetScreenHeight(float height) {
    height_ = height;
    halfHeight_ = height / 2.0f;
}

const Matrix& RenderCore::GetWorldViewProjection() {
    // Computed on demand and cached until transformDirty_ is set again. It uses the world-space
    // matrices, not the eye-relative ones the device has.
    if (transformDirty_) {
        transformDirty_ = false;
        const Matrix& world = world_ != nullptr ? *world_ : IdentityMatrix();
        worldView_ = world * view_;
        worldViewProjection_ = worldView_ * projection_;
    }
    return worldViewProjection_;
}

// The cosine of the angle between the normal and the direction to the eye, for a unit normal:
// about 1 facing the eye, 0 edge on, negative facing away.
float RenderCore::GetViewFacing(const Vector3d& point, const Vector3d& normal) const {
    const Vector3d toEye = eye_ - point;
    // The refined length never answers 0, so the division is safe at the eye.
    const Vector3d unit = toEye / RefinedLength(toEye);
    return unit.Dot(normal);
}

float RenderCore::ProjectToScreen(const Vector3d& p, ScreenPoint& out, bool& ok) const {
    const Matrix& m = viewProjection_;
    const float cx = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float cy = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float cz = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    // Points nearer than 0.2 in view depth, or behind the eye, are refused before the division.
    // out is then untouched, and the negative result cannot be mistaken for a reciprocal depth.
    ok = w >= 0.2f;
    if (!ok) {
        return -0.1f;
    }
    // Clip values from -1 to 1 become pixels, with y flipped because screen rows grow downwards.
    // On a 640-wide screen cx / w = 0.5 gives 1.5 * 320 = 480.
    out.x = (1.0f + cx / w) * halfWidth_;
    out.y = (1.0f - cy / w) * halfHeight_;
    out.z = cz / w;
    out.depth = w;
    out.colour = 0xFFFFFFFF;
    return 1.0f / w;
}

bool RenderCore::IsOnScreen(const Vector3d& point) const {
    ScreenPoint s;
    bool ok = false;
    ProjectToScreen(point, s, ok);
    return ok && WithinScreenMargin(s);
}

bool RenderCore::WithinScreenMargin(const ScreenPoint& s) const {
    return s.x >= -40.0f && s.x <= width_ + 40.0f && s.y >= -40.0f && s.y <= height_ + 40.0f;
}

float RenderCore::WorldToScreen(const Vector3d& point, ScreenPoint& out, bool& onScreen) const {
    return ProjectOntoScreen(point, out, onScreen, false);
}

float RenderCore::WorldToScreenWithMargin(const Vector3d& point, ScreenPoint& out,
                                          bool& onScreen) const {
    return ProjectOntoScreen(point, out, onScreen, true);
}

float RenderCore::ProjectOntoScreen(const Vector3d& point, ScreenPoint& out, bool& onScreen,
                                    bool withMargin) const {
    ScreenPoint s;
    bool ok = false;
    const float r = ProjectToScreen(point, s, ok);
    onScreen = false;
    if (!ok) {
        return r;
    }
    // out is filled for every point that could be projected, even one off the screen; only
    // onScreen tells the two apart.
    out = s;
    if (withMargin) {
        // This test allows 40 pixels round the whole screen; the other uses the guard rectangle,
        // which follows the current viewport.
        onScreen = WithinScreenMargin(s);
    } else {
        const int x = static_cast<int>(s.x);
        const int y = static_cast<int>(s.y);
        onScreen = x >= guard_[0] && x <= guard_[2] && y >= guard_[1] && y <= guard_[3];
    }
    return r;
}

float RenderCore::WorldToScreenUnclipped(const Vector3d& p, ScreenPoint& out, bool& inFront) const {
    const Matrix& m = viewProjection_;
    const float cx = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float cy = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float cz = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    inFront = w >= 0.0f;
    // Dividing by the absolute value keeps a point behind the eye on its own side: cx 2 with w -4
    // gives 0.5, where the signed division would give -0.5. A w of exactly 0 is replaced to avoid
    // dividing by zero. Every point gets a position, so callers must look at inFront.
    const float depth = w == 0.0f ? 0.001f : std::fabs(w);
    out.x = (1.0f + cx / depth) * halfWidth_;
    out.y = (1.0f - cy / depth) * halfHeight_;
    out.z = cz / depth;
    out.depth = depth;
    out.colour = 0xFFFFFFFF;
    return 1.0f / depth;
}

int RenderCore::TestPortal(const Vector3d& eye, const Vector3d& c1, const Vector3d& c2,
                           const Vector3d& c3, const Vector3d& c4, int level, uint32_t value,
                           int32_t region, int32_t leaf) {
    const bool simple = (links_.options->GetOptionFlags() & RenderOptions::kSimpleVisibility) != 0;
    const int result =
        frustum_->TestPortal(eye, c1, c2, c3, c4, level, value, region, leaf, simple);
    ++visibility_.portalsTested;
    // Both outcomes count as visible in the frame's statistics, which BeginFrame clears.
    if (result == kVisible || result == kPartial) {
        ++visibility_.portalsVisible;
    }
    return result;
}

bool RenderCore::AddOccluder(const Vector3d& eye, const Vector3d& c1, const Vector3d& c2,
                             const Vector3d& c3, const Vector3d& c4) {
    const bool added = frustum_->AddOccluder(eye, c1, c2, c3, c4);
    if (added) {
        ++visibility_.occludersAdded;
    }
    return added;
}

LightRecord* RenderCore::SetCurrentLight(StringRef name) {
    // The requested name is kept whatever the lookup returns. Without a record GetFogSettings
    // falls back to its fixed values.
    lightName_ = name;
    currentLight_ = links_.lights->LocateLight(name);
    return currentLight_;
}

bool RenderCore::GetFogSettings(uint32_t& colour, float& yon, float& start, float& end) const {
    if (currentLight_ != nullptr) {
        return currentLight_->GetFogSettings(colour, yon, start, end);
    }
    // Without a current light the caller still gets usable values, and false tells it that they
    // come from no record.
    colour = 0xFFFFFFFF;
    yon = 8192.0f;
    start = 0.1f;
    end = 1.0f;
    return false;
}

void RenderCore::SetLight(int index, const LightRecord* record, const Vector3d* offset) {
    if (record == nullptr || index < 0) {
        return;
    }
    dev::Light light;
    record->GetDeviceLight(light);
    // Lights are moved relative to the eye like the world matrices, so they have to be set again
    // once the camera has moved.
    light.position.x -= eye_.x;
    light.position.y -= eye_.y;
    light.position.z -= eye_.z;
    if (offset != nullptr) {
        light.position.x += offset->x;
        light.position.y += offset->y;
        light.position.z += offset->z;
    }
    // Light 0 is treated as the sun, and its direction is kept even when no device is set.
    if (index == 0) {
        sunDirection_ = {light.direction.x, light.direction.y, light.direction.z};
    }
    if (device_ != nullptr) {
        device_->SetLight(static_cast<uint32_t>(index), light);
        device_->LightEnable(static_cast<uint32_t>(index), true);
    }
}

int RenderCore::SetPointLight(int index, const LightRecord* record, const Matrix& frame) {
    // Index 0 is reserved for the sun that SetLight records, so it is refused here.
    if (index < 1 || record == nullptr) {
        return 0;
    }
    dev::Light light;
    record->GetDeviceLight(light);
    // The record's light is local to the frame. Its position is turned and moved, then made
    // relative to the eye; its direction is only turned.
    const Vector3d position =
        frame.TransformPoint({light.position.x, light.position.y, light.position.z}) - eye_;
    const Vector3d direction =
        frame.RotateVector({light.direction.x, light.direction.y, light.direction.z});
    light.position = {position.x, position.y, position.z};
    light.direction = {direction.x, direction.y, direction.z};
    const float intensity = record->GetIntensity();
    // Intensity scales red, green and blue but leaves alpha alone. SetLight applies no such
    // factor.
    for (dev::ColorValue* c : {&light.diffuse, &light.specular, &light.ambient}) {
        c->r *= intensity;
        c->g *= intensity;
        c->b *= intensity;
    }
    if (device_ != nullptr) {
        device_->SetLight(static_cast<uint32_t>(index), light);
        device_->LightEnable(static_cast<uint32_t>(index), true);
    }
    return 1;
}

void RenderCore::DisableLight(int index) {
    // Light 0 cannot be switched off through this call.
    if (index > 0 && device_ != nullptr) {
        device_->LightEnable(static_cast<uint32_t>(index), false);
    }
}

void RenderCore::ClearTexture(int stage) {
    if (device_ != nullptr && stage >= 0) {
        device_->SetTexture(static_cast<uint32_t>(stage), nullptr);
    }
}

void RenderCore::SetGammaRamp(float brightness, int offset, int red, int green, int blue) {
    if (device_ == nullptr) {
        return;
    }
    auto clamp = [](int64_t v) {
        return static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
    };
    dev::GammaRamp ramp;
    for (int i = 0; i < 256; ++i) {
        // The root of i * i * brightness is i times the root of brightness, so brightness 4
        // doubles each entry. A negative brightness counts as 0.
        const float squared = static_cast<float>(i * i) * brightness;
        const int64_t v =
            static_cast<int64_t>(std::trunc(std::sqrt(squared > 0 ? squared : 0.0f))) + offset;
        // The 64-bit product is clamped only after the multiplication. With brightness 4, offset 0
        // and red 255, entry 100 gives 200 * 255 = 51000, while entry 200 gives 102000 and is held
        // at 65535.
        ramp.red[i] = clamp(v * red);
        ramp.green[i] = clamp(v * green);
        ramp.blue[i] = clamp(v * blue);
    }
    device_->SetGammaRamp(0, ramp);
}

void RenderCore::SetSharpMipBias() {
    if (device_ == nullptr) {
        return;
    }
    for (uint32_t stage = 0; stage < 2; ++stage) {
        // The device reads this state as the raw bits of a float, so the value is bit-cast; a
        // numeric conversion would send a different bias.
        device_->SetTextureStageState(stage, dev::tss::kMipMapLodBias,
                                      std::bit_cast<uint32_t>(-10.0f));
        device_->SetTextureStageState(stage, dev::tss::kMagFilter, 2);
        device_->SetTextureStageState(stage, dev::tss::kMaxMipLevel, 0);
    }
}

void RenderCore::ResetMipBias() {
    if (device_ == nullptr) {
        return;
    }
    for (uint32_t stage = 0; stage < 2; ++stage) {
        // Zero bits are also 0.0f, so no cast is needed. Only the bias is reset; the filter and
        // mip level set by SetSharpMipBias stay.
        device_->SetTextureStageState(stage, dev::tss::kMipMapLodBias, 0);
    }
}

// Saves the camera, projection, viewport and targets, then opens a scene on the texture. There is
// one saved set, so passes cannot be nested, and the pass has its own scene, so it must not start
// inside an open one. A true result needs a matching EndRenderToTexture.
bool RenderCore::BeginRenderToTexture(dev::Texture& texture, uint32_t colour) {
    if (device_ == nullptr) {
        return false;
    }
    saved_.eye = eye_;
    saved_.target = target_;
    saved_.up = up_;
    GetViewport(saved_.viewport[0], saved_.viewport[1], saved_.viewport[2], saved_.viewport[3]);
    GetProjection(saved_.fov, saved_.widthScale, saved_.nearZ, saved_.farZ);
    saved_.world = world_;
    saved_.colour = device_->GetRenderTarget();
    saved_.depth = device_->GetDepthStencilSurface();
    // The texture has to be resident before its surface is asked for.
    links_.residency->MakeResident(texture);
    saved_.textureSurface = texture.GetSurfaceLevel(0);
    dev::SurfaceDesc desc;
    if (saved_.textureSurface == nullptr || dev::Failed(texture.GetLevelDesc(0, desc))) {
        klog::Error("RenderCore", "BeginRenderToTexture", "Texture has no surface");
        // Clearing the saved set leaves textureSurface null, so a stray EndRenderToTexture returns
        // at once.
        saved_ = {};
        return false;
    }
    device_->SetRenderTarget(saved_.textureSurface, nullptr);
    device_->BeginScene();
    inScene_ = true;
    // The texture's own size: the screen size bounds the viewport clamp.
    const float width = width_, height = height_;
    SetScreenWidth(static_cast<float>(desc.width));
    SetScreenHeight(static_cast<float>(desc.height));
    SetViewport(0, 0, static_cast<int>(desc.width) - 1, static_cast<int>(desc.height) - 1);
    // Only the clamp needed the texture's size; the screen size and its halves go back before
    // anything is projected.
    SetScreenWidth(width);
    SetScreenHeight(height);
    device_->Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, colour, 1.0f, 0);
    return true;
}

void RenderCore::EndRenderToTexture() {
    if (device_ == nullptr || saved_.textureSurface == nullptr) {
        return;
    }
    device_->SetRenderTarget(saved_.colour, saved_.depth);
    // The references are dropped at once because a surface still held can make a device reset
    // fail. The null textureSurface also makes a second call do nothing.
    saved_.colour.reset();
    saved_.depth.reset();
    saved_.textureSurface.reset();
    device_->EndScene();
    inScene_ = false;
    SetWorldTransform(saved_.world, false);
    SetProjection(saved_.fov, saved_.widthScale, saved_.nearZ, saved_.farZ);
    SetCamera(saved_.eye.x, saved_.eye.y, saved_.eye.z, saved_.target.x, saved_.target.y,
              saved_.target.z, saved_.up.x, saved_.up.y, saved_.up.z);
    SetViewport(saved_.viewport[0], saved_.viewport[1], saved_.viewport[2], saved_.viewport[3]);
}

}  // namespace engine3d
