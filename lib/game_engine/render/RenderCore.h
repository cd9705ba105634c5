#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/ViewFrustum.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/mesh/MeshSectionDraw.h"
#include "game_engine/render/IndexBuffer.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/render/RenderState.h"
#include "game_engine/render/VertexBuffer.h"
#include "game_engine/render/WireTrianglePool.h"
#include "platform/device/Device.h"

namespace engine3d {

class DeferredRenderQueues;
class JoltCamera;

// The shared identity a null world matrix stands for.
const Matrix& IdentityMatrix();

// Result of the world-to-screen projections.
struct ScreenPoint {
    float x = 0, y = 0, z = 0, depth = 0;
    uint32_t colour = 0;
};

// Bits of the render-context word shared with other drawing components.
namespace rcflag {
constexpr uint32_t kLateList = 0x20, kEffectDraw = 0x80, kForcedMaterial = 0x100, kNoDxt5 = 0x200,
                   kNoDxt1 = 0x400, kGroupedDynamicMeshes = 0x2000;
}
// Bits of the debug flag word.
namespace dbgflag {
constexpr uint32_t kWireFrame = 0x2, kNoTexture0 = 0x4, kNoTexture1 = 0x8, kPortalDebug = 0x20,
                   kQuadTreeDebug = 0x80, k3dOff = 0x400, kLightingOff = 0x4000,
                   kRunTimeCommands = 0x10000, kWireZBuffer = 0x40000, kZTestMirror = 0x10000000,
                   kZWriteMirror = 0x20000000;
}

// Where the render core finds its neighbours; every one has a null form.
struct RenderCoreLinks {
    RenderOptions* options = &NullRenderOptions();
    MeshRenderList* meshList = &NullMeshRenderList();
    LightLocator* lights = &NullLightLocator();
    MaterialBinder* materials = &NullMaterialBinder();
    AfterScenePass* afterScene = &NullAfterScenePass();
    TextureResidency* residency = &NullTextureResidency();
    // Null: the core keeps a plain monitor link of its own.
    PerformanceMonitorLink* monitor = nullptr;
};

// What the portal walk met this frame; the frame start clears them.
struct VisibilityTotals {
    uint32_t portalsTested = 0, portalsVisible = 0, occludersAdded = 0;
};

// The triangle batches' per-scene counters: entries taken, draws, and 12,288
// indices per draw.  The scene start zeroes them.
struct TriangleBatchCounters {
    uint32_t entries = 0, draws = 0, indices = 0;
};

// The engine's single renderer and the only owner of the drawing device:
// camera, projection, viewport and world transform (all device positions are
// relative to the eye), frame and scene sequence, lights, the render-state
// stack and material binding.
class RenderCore {
public:
    static constexpr int kStackDepth = 32;
    // While the monitor is on, the memory report is written every this many frames.
    static constexpr uint32_t kMemoryReportFrames = 16384;
    static constexpr uint32_t kDefaultClearColour = 0xff6574d5;
    // The triangle batches' device geometry.
    static constexpr int kDynamicVertexBuffers = 2;
    static constexpr int kDynamicIndexBuffers = 64;
    static constexpr int kBatchIndices = 12288;
    static constexpr uint32_t kBatchVertices = 4096;

    explicit RenderCore(const RenderCoreLinks& links = {});
    virtual ~RenderCore();
    RenderCore(const RenderCore&) = delete;
    RenderCore& operator=(const RenderCore&) = delete;

    // Construction and frame.
    void SetRenderApp(RenderApp* app) { app_ = app; }
    uint8_t Startup(int argument);
    void SetDevice(platform::device::Device* device);
    platform::device::Device* GetDevice() const { return device_; }
    int ReleaseDeviceObjects();
    void RestoreIndexBuffers();
    VertexBufferManager& GetVertexBufferManager() { return *vertexBuffers_; }
    IndexBufferFactory& GetIndexBufferFactory() { return *indexBuffers_; }
    VertexBuffer* GetDynamicVertexBuffer(int i) const { return dynamicVertices_[size_t(i)]; }
    IndexBuffer* GetDynamicIndexBuffer(int i) const { return dynamicIndices_[size_t(i)]; }
    // The dynamic buffers in turn: the current pair, and the step to the next
    // (2 vertex and 64 index buffers, so the device never waits on one in use).
    VertexBuffer* GetCurrentDynamicVertexBuffer() const {
        return dynamicVertices_[size_t(vertexCursor_)];
    }
    IndexBuffer* GetCurrentDynamicIndexBuffer() const {
        return dynamicIndices_[size_t(indexCursor_)];
    }
    void AdvanceDynamicBuffers() {
        vertexCursor_ = (vertexCursor_ + 1) % kDynamicVertexBuffers;
        indexCursor_ = (indexCursor_ + 1) % kDynamicIndexBuffers;
    }
    IndexBuffer* CreateIndexBuffer(const uint16_t* indices, int32_t count, void* owner,
                                   bool restorable);
    void ReleaseIndexBuffer(IndexBuffer* buffer);
    VertexBuffer* CreateVertexBuffer(int format, uint32_t count);
    void ReleaseVertexBuffer(VertexBuffer* buffer);
    uint8_t BeginFrame();
    bool BeginScene();
    bool EndScene();
    // After a device came back inside a frame: the scene reopens and the
    // dynamic buffers are remade.
    int ResumeScene();
    void SetWindow(void* window) { window_ = window; }
    void* GetWindow() const { return window_; }
    // Camera shakes: frees the held set and builds the set of the animation
    // file of that name from the animation cache; true when a set is held
    // (a missing file or one without animations leaves none).
    bool LoadCameraShake(const char* name);
    // Without a set, for an unknown name or outside the radius: false.
    bool StartCameraShake(StringRef name, const Vector3d& position, float radius, float intensity,
                          float speed);
    // The summed offset and angles of the running shakes; false (outputs
    // untouched) when none contributed.
    bool GetCameraShake(float frameTime, Vector3d& offset, int32_t angles[3]);
    JoltCamera* GetCameraShakeSet() const { return shakes_.get(); }

    // The six deferred queues of sprites, beams and trails (emptied at every
    // frame start).
    DeferredRenderQueues& GetDeferredQueues() { return *queues_; }
    // Turns the queued entries into quads and draws them; the pop's result.
    int FlushRenderQueues();
    void FlushLateQueue();
    // Draws the mesh render list's queued sections, then its late list.
    void FlushMeshLists();
    int HandleKey(int key);
    void SetDebugFlags(uint32_t bits) { debugFlags_ |= bits; }
    void ClearDebugFlags(uint32_t bits);
    uint32_t GetDebugFlags() const { return debugFlags_; }
    uint32_t GetRenderContextFlags() const { return contextFlags_; }
    void SetRenderContextFlags(uint32_t bits) { contextFlags_ |= bits; }
    void ClearRenderContextFlags(uint32_t bits) { contextFlags_ &= ~bits; }
    // The render-state flag: the render-context word without the device's
    // capability bits (no DXT5, no DXT1), which only the device decides.
    // The interface saves it, draws with its lowest bit alone, and puts it
    // back, so a forced material or a late-list mark of the world pass never
    // reaches the interface's object views.
    uint32_t GetRenderStateFlag() const { return contextFlags_ & ~kCapabilityBits; }
    void SetRenderStateFlag(uint32_t value) {
        contextFlags_ = (contextFlags_ & kCapabilityBits) | (value & ~kCapabilityBits);
    }
    // 2D drawing of the interface: the world transform becomes identity and
    // the viewport is kept, so the interface's clip rectangles end with it
    // and never narrow the next frame's world.  An end without a begin does
    // nothing.
    void BeginUIDrawing();
    void EndUIDrawing();
    bool IsDrawingUI() const { return uiDrawing_; }
    bool IsInScene() const { return inScene_; }
    bool IsDeviceNotReady() const { return deviceNotReady_; }
    uint32_t GetPerformanceFlags() const { return monitor_->GetStateBits(); }
    PerformanceMonitorLink& GetMonitor() { return *monitor_; }
    // The engine's monitor once it exists (null: the core's own link again).
    void SetMonitor(PerformanceMonitorLink* monitor);
    // The material binder and the light records, wired once their owners
    // exist (null: the null forms).
    void SetMaterialBinder(MaterialBinder* binder) {
        links_.materials = binder != nullptr ? binder : &NullMaterialBinder();
    }
    void SetLightLocator(LightLocator* lights) {
        links_.lights = lights != nullptr ? lights : &NullLightLocator();
    }
    // The shadow system's silhouettes after the device's end of scene.
    void SetAfterScenePass(AfterScenePass* pass) {
        links_.afterScene = pass != nullptr ? pass : &NullAfterScenePass();
    }
    const VisibilityTotals& GetVisibilityTotals() const { return visibility_; }
    TriangleBatchCounters& GetBatchCounters() { return batchCounters_; }
    // Makes a material known to the renderer: its textures join the priming queue.
    void RegisterMaterial(Material* material, int value);
    void SetClearColour(uint32_t argb) { clearColour_ = argb; }
    uint32_t GetClearColour() const { return clearColour_; }
    void SetAdaptiveLod(bool on) { adaptiveLod_ = on; }
    void SetFrameTime(float seconds);
    float GetFrameTime() const { return frameTime_; }
    float GetAccumulatedTime() const { return accumulatedTime_; }
    uint32_t GetAccumulatedMs() const { return accumulatedMs_; }
    bool IsScreenDrawOff() const { return screenDrawOff_; }
    // A material every mesh section draws with while set (context flag
    // 0x100); null clears it.
    void SetForcedMaterial(Material* material);
    Material* GetForcedMaterial() const {
        return (contextFlags_ & rcflag::kForcedMaterial) != 0 ? forcedMaterial_ : nullptr;
    }
    void SetScreenDrawOff(bool off) { screenDrawOff_ = off; }

    // Transforms and camera.
    void SetWorldTransform(const Matrix* world, bool force = false);
    const Matrix* GetWorldTransform() const { return world_; }
    void SetCamera(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy,
                   float uz);
    void SetProjection(float fov, float widthScale, float nearZ, float farZ);
    void GetProjection(float& fov, float& widthScale, float& nearZ, float& farZ) const;
    platform::device::HResult SetViewport(int left, int top, int right, int bottom);
    void GetViewport(int& left, int& top, int& right, int& bottom) const;
    void SetScreenWidth(float width);
    void SetScreenHeight(float height);
    float GetScreenWidth() const { return width_; }
    float GetScreenHeight() const { return height_; }
    const Matrix& GetWorldViewProjection();
    bool IsNarrowFieldOfView() const { return fov_ < 1.0f; }
    float GetViewFacing(const Vector3d& point, const Vector3d& normal) const;
    const Vector3d& GetEye() const { return eye_; }
    const Vector3d& GetTarget() const { return target_; }
    const Vector3d& GetUp() const { return up_; }
    float GetLodScale() const { return lodScale_; }
    float GetFarDistance() const { return far_; }
    const Matrix& GetViewMatrix() const { return view_; }
    const Matrix& GetProjectionMatrix() const { return projection_; }
    const Matrix& GetViewProjection() const { return viewProjection_; }

    // Projection to the screen.
    bool IsOnScreen(const Vector3d& point) const;
    float WorldToScreen(const Vector3d& point, ScreenPoint& out, bool& onScreen) const;
    float WorldToScreenWithMargin(const Vector3d& point, ScreenPoint& out, bool& onScreen) const;
    float WorldToScreenUnclipped(const Vector3d& point, ScreenPoint& out, bool& inFront) const;

    // Visibility.
    ViewFrustum& GetFrustum() { return *frustum_; }
    // The sphere-pack types drawn (searched in order); 37 pairs always pass.
    void SetDrawnTypes(std::vector<int32_t> types) { drawnTypes_ = std::move(types); }
    // 3 not drawn, 2 drawn without a frustum test (nearer than the minimum),
    // else the frustum's class of the sphere (1 inside, 2 crossing, 3 outside).
    int ClassifySpherePack(const Vector3d& position, float radius, int32_t type,
                           int32_t alternateType, float minimumDistanceSquared) const;
    int TestPortal(const Vector3d& eye, const Vector3d& c1, const Vector3d& c2, const Vector3d& c3,
                   const Vector3d& c4, int level, uint32_t value, int32_t region, int32_t leaf);
    bool AddOccluder(const Vector3d& eye, const Vector3d& c1, const Vector3d& c2,
                     const Vector3d& c3, const Vector3d& c4);
    int GetPortalLevelCount() const { return frustum_->GetPortalLevelCount(); }

    // Lights and fog.
    LightRecord* SetCurrentLight(StringRef name);
    void SetCurrentLightSetup(LightRecord* record) { currentLight_ = record; }
    StringRef GetCurrentLightName() const { return lightName_; }
    LightRecord* GetCurrentLight() const { return currentLight_; }
    LightRecord* GetInteriorLight() const { return interiorLight_; }
    void SetInteriorLight(LightRecord* record) { interiorLight_ = record; }
    bool GetFogSettings(uint32_t& colour, float& yon, float& start, float& end) const;
    void SetLight(int index, const LightRecord* record, const Vector3d* offset);
    int SetPointLight(int index, const LightRecord* record, const Matrix& frame);
    void DisableLight(int index);
    void ClearTexture(int stage);
    const Vector3d& GetSunDirection() const { return sunDirection_; }

    // Device helpers.
    void SetGammaRamp(float brightness, int offset, int red, int green, int blue);
    void SetSharpMipBias();
    void ResetMipBias();
    bool BeginRenderToTexture(platform::device::Texture& texture, uint32_t colour);
    void EndRenderToTexture();

    // Render states and material binding.
    int PushRenderState(uint32_t enable, uint32_t disable, uint32_t textureFactor, float yon,
                        int32_t zBias, float fogStart, float fogEnd, uint32_t fogColour,
                        int32_t alphaRef, int32_t sourceBlend, int32_t destBlend);
    int PopRenderState();
    int ApplyRenderState(const RenderState& r);
    void ApplyRenderStateAll(const RenderState& r);
    const RenderState& GetAppliedState() const { return applied_; }
    int GetStackDepth() const { return depth_; }
    const RenderState& GetStackTop() const;
    // Forgets the last bound material, custom material and render-state record.
    void InvalidateBindCaches();
    // The facade's reset: bind caches unknown, material bindings invalid, the
    // applied state sent again in full.
    void ResetRenderStates();
    void BindMaterial(Material* material, CustomMaterial* custom);
    // The materials a section or buffer draw binds, in order (one or two passes).
    int GetPasses(Material* material, CustomMaterial* custom, Material* passes[2]);

    // Draws from buffers, one or two passes.
    void DrawIndexedBuffer(Material* material, CustomMaterial* custom, bool strip,
                           IndexBuffer& indices, VertexBuffer& vertices);
    void RenderVertexBuffer(Material* material, CustomMaterial* custom, bool strip,
                            VertexBuffer& vertices);

    // Draws from memory.
    void DrawIndexedUserPositions(Material* material, CustomMaterial* custom, bool strip,
                                  int indexCount, const uint16_t* indices, int vertexCount,
                                  const void* vertices);
    void DrawIndexedUserScreen(Material* material, CustomMaterial* custom, bool strip,
                               int indexCount, const uint16_t* indices, int vertexCount,
                               const void* vertices);
    void DrawIndexedUserColoured(Material* material, CustomMaterial* custom, bool strip,
                                 int indexCount, const uint16_t* indices, int vertexCount,
                                 const void* vertices);
    void DrawIndexedUserLit(Material* material, CustomMaterial* custom, bool strip, int indexCount,
                            const uint16_t* indices, int vertexCount, const void* vertices);
    void DrawLineStrip(int count, const void* vertices);
    // One indexed mesh section in one or two passes, under the light record.
    void DrawMeshSection(const Matrix* world, LightRecord* light, Material* material,
                         CustomMaterial* custom, MeshSectionDraw& section);
    void AddTriangles(uint32_t count);

    // Timed debug shapes, drawn and aged once a frame.
    WireTrianglePool& GetWireTriangles() { return wireTriangles_; }
    void DrawWireTriangles(float frameTime) { wireTriangles_.DrawWireTriangles(*this, frameTime); }

private:
    void LookAt(Matrix& out, const Vector3d& eye, const Vector3d& target, const Vector3d& up) const;
    void RebuildViewDerived();
    void SendTransform(uint32_t state, const Matrix& m);
    void SetRs(uint32_t state, uint32_t value);
    void SetRsFloat(uint32_t state, float value);
    void ApplyYonAndFog(const RenderState& r, bool unconditional);
    void ApplyFade(const RenderState& r);
    void DrawIndexedUser(Material* material, CustomMaterial* custom, bool strip, int indexCount,
                         const uint16_t* indices, int vertexCount, const void* vertices,
                         uint32_t fvfCode, uint32_t stride);
    // Binds, sets the vertex format and stream 0; false when the buffer has no device copy.
    bool PrepareBufferPass(Material* material, CustomMaterial* custom, VertexBuffer& vertices);
    float ProjectToScreen(const Vector3d& point, ScreenPoint& out, bool& ok) const;
    // Inside the screen widened by 40 pixels on every side.
    bool WithinScreenMargin(const ScreenPoint& s) const;
    // The two WorldToScreen forms: on screen means inside the guard band, or
    // with `withMargin` inside the screen widened by 40 pixels.
    float ProjectOntoScreen(const Vector3d& point, ScreenPoint& out, bool& onScreen,
                            bool withMargin) const;

    RenderCoreLinks links_;
    platform::device::Device* device_ = nullptr;
    RenderApp* app_ = nullptr;
    void* window_ = nullptr;

    float width_ = 1024.0f, height_ = 768.0f, halfWidth_ = 512.0f, halfHeight_ = 384.0f;
    Matrix view_{}, projection_{}, camera_{}, viewProjection_{}, worldView_{},
        worldViewProjection_{};
    const Matrix* world_ = nullptr;
    bool transformDirty_ = true;
    Vector3d eye_, target_, up_{0, 1, 0}, lastBumpEye_;
    float fov_ = 1.0f, invFov_ = 1.0f, widthScale_ = 1.0f, near_ = 1.0f, far_ = 1024.0f;
    float lodScale_ = 1.0f, lastFov_ = 1.0f, lastLodScale_ = 1.0f;
    bool adaptiveLod_ = true;
    int left_ = 0, top_ = 0, right_ = 1023, bottom_ = 767;
    int guard_[4] = {-512, -384, 1535, 1151};
    float frameTime_ = 0, accumulatedTime_ = 0;
    uint32_t accumulatedMs_ = 0;
    static constexpr uint32_t kCapabilityBits = rcflag::kNoDxt5 | rcflag::kNoDxt1;
    uint32_t debugFlags_ = 0, contextFlags_ = 0;
    bool uiDrawing_ = false;
    int uiViewport_[4] = {};
    std::unique_ptr<PerformanceMonitorLink> ownMonitor_;
    PerformanceMonitorLink* monitor_ = nullptr;
    VisibilityTotals visibility_;
    TriangleBatchCounters batchCounters_;
    bool inScene_ = false, deviceNotReady_ = true, screenDrawOff_ = false;
    uint32_t clearColour_ = kDefaultClearColour;

    StringRef lightName_;
    LightRecord* currentLight_ = nullptr;
    LightRecord* interiorLight_ = nullptr;
    LightRecord* firstInterior_ = nullptr;
    bool interiorLookedUp_ = false;
    const LightRecord* lastAppliedLight_ = nullptr;
    Vector3d sunDirection_;

    RenderState applied_;
    std::array<RenderState, kStackDepth> stack_{};
    int depth_ = 0;
    std::optional<int32_t> srcBlendCache_, destBlendCache_, alphaRefCache_;
    std::optional<uint32_t> textureFactorCache_;
    float fogStartCache_ = 0, fogEndCache_ = 0.1f;
    bool materialKnown_ = false, customKnown_ = false, recordKnown_ = false;
    Material* lastMaterial_ = nullptr;
    CustomMaterial* lastCustom_ = nullptr;
    const RenderState* lastRecord_ = nullptr;
    Material* uiNull_ = nullptr;
    bool uiNullLookedUp_ = false;
    Material* debugTexture_ = nullptr;
    Material* forcedMaterial_ = nullptr;
    bool debugTextureLookedUp_ = false;

    std::unique_ptr<ViewFrustum> frustum_;
    std::unique_ptr<DeferredRenderQueues> queues_;
    std::unique_ptr<JoltCamera> shakes_;
    std::vector<int32_t> drawnTypes_;
    WireTrianglePool wireTriangles_;
    std::unique_ptr<VertexBufferManager> vertexBuffers_;
    std::unique_ptr<IndexBufferFactory> indexBuffers_;
    std::array<VertexBuffer*, kDynamicVertexBuffers> dynamicVertices_{};
    std::array<IndexBuffer*, kDynamicIndexBuffers> dynamicIndices_{};
    int vertexCursor_ = 0, indexCursor_ = 0;

    struct RenderTargetSave {
        Vector3d eye, target, up;
        int viewport[4] = {};
        float fov = 0, widthScale = 0, nearZ = 0, farZ = 0;
        const Matrix* world = nullptr;
        std::shared_ptr<platform::device::Surface> colour, depth, textureSurface;
    } saved_;
};

}  // namespace engine3d
