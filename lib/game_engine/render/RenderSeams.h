#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "platform/device/DeviceTypes.h"

namespace platform::device {
class Texture;
}

// The render core's neighbours, each a small interface with a null form.  The
// engine object wires the real ones; tests pass fakes.
namespace engine3d {

class Material;
struct CustomMaterial;
struct RenderState;

// The application behind the engine (forwards to the game's render app).
class RenderApp {
public:
    virtual ~RenderApp() = default;
    virtual uint8_t Startup(int argument) = 0;
    virtual void Shutdown() = 0;
    virtual uint8_t Frame() = 0;
    // After a device reset, once the device objects are back.
    virtual void OnDeviceRestored() = 0;
};

// Engine options the renderer reads.
class RenderOptions {
public:
    static constexpr uint32_t kSimpleVisibility = 0x800;
    virtual ~RenderOptions() = default;
    virtual uint32_t GetOptionFlags() const { return 0; }
    virtual float GetAdaptiveLodFps() const { return 0.0f; }        // "adaptive_lod_fps"
    virtual bool UseManagedVertexBuffers() const { return false; }  // "use_managed_vbs"
};

// The mesh render list: frame rate, frame start, render mode, flushes.
class MeshRenderList {
public:
    virtual ~MeshRenderList() = default;
    virtual float GetFrameRate() const { return 60.0f; }
    virtual void BeginFrame() {}
    virtual void ClearFrameCount() {}
    virtual void FlushMeshQueues() {}
    virtual void FlushLateMeshQueue() {}
    virtual int GetRenderMode() const { return 0; }
    virtual void SetRenderMode(int) {}
    // On while the engine front draws the terrain (enables detail stages).
    virtual bool GetTerrainPass() const { return false; }
    // Kinds of drawing the performance monitor's layers switch off.
    static constexpr uint32_t kSkipDeformation = 0x8, kSkipAlpha = 0x10, kSkipRigid = 0x20;
    virtual void SetSkipFlags(uint32_t, bool) {}
};

// A light record of the light database: its device light and fog.
class LightRecord {
public:
    virtual ~LightRecord() = default;
    virtual void GetDeviceLight(platform::device::Light& out) const = 0;
    // Scales the colours of a point light made from the record.
    virtual float GetIntensity() const { return 1.0f; }
    // False when the record has no fog.
    virtual bool GetFogSettings(uint32_t& colour, float& yon, float& start, float& end) const = 0;
};

class LightLocator {
public:
    virtual ~LightLocator() = default;
    virtual LightRecord* LocateLight(StringRef) { return nullptr; }
};

// How materials bind: the material work answers for its records.
class MaterialBinder {
public:
    static constexpr uint32_t kOwnLight = 0x40000, kGlobalLight = 0x20000;
    virtual ~MaterialBinder() = default;
    virtual Material* LocateMaterial(StringRef) { return nullptr; }
    // Binds stages and textures; the material's render state or null.
    virtual const RenderState* ApplyMaterial(Material*) { return nullptr; }
    // The same for a drawn object with its per-instance overrides (null when
    // it has none).
    virtual const RenderState* ApplyInstanceMaterial(Material* material, CustomMaterial*) {
        return ApplyMaterial(material);
    }
    virtual void InvalidateBindings() {}
    virtual void ClearBindings() {}
    // Flags of the material (of its variant when it has one).
    virtual uint32_t GetFlags(Material*) const { return 0; }
    // The material's own light setup (not its variant's).
    virtual LightRecord* GetLight(Material*) const { return nullptr; }
    // True for the alpha-sorted pipeline; may switch an opaque material whose
    // render state blends.
    virtual bool IsAlphaSorted(Material*) { return false; }
    // True when the material's vertex shader took over the vertex format.
    virtual bool ApplyVertexShader(Material*) { return false; }
    // Flags of the material itself, not of its variant: whether it brings
    // its own light is its own choice.
    virtual uint32_t GetOwnFlags(Material* material) const { return GetFlags(material); }
};

// The shadow system's pass after the scene.
class AfterScenePass {
public:
    virtual ~AfterScenePass() = default;
    virtual void Run() {}
};

// The texture side of the renderer: makes a texture resident before it
// becomes a render target, and queues a registered material's textures for
// loading (the priming queue).
class TextureResidency {
public:
    virtual ~TextureResidency() = default;
    virtual void MakeResident(platform::device::Texture&) {}
    virtual void QueueMaterial(Material*, int) {}
};

// The performance monitor as the render core sees it.  This base keeps the
// on bit and posts to the log; the engine's monitor takes its place.
class PerformanceMonitorLink {
public:
    static constexpr uint32_t kLoggingOn = 0x100;
    virtual ~PerformanceMonitorLink() = default;
    // Once per frame before the application runs.
    virtual void FrameHousekeeping() {}
    virtual uint32_t GetStateBits() const { return state_; }
    // Flips the on bit and posts "PerformanceMonitor: ON" or "...: OFF".
    virtual void ToggleLogging();
    // The memory manager's report, written every 16,384th frame while on.
    virtual void WriteMemoryReport();
    // Numbered timers around work; only the engine's monitor keeps them.
    virtual void StartCounter(int) {}
    virtual void StopCounter(int) {}
    // Whether any of the render layers is switched on (renderlayer below);
    // without the engine's monitor every layer is.
    virtual bool IsLayerEnabled(uint32_t) const { return true; }

protected:
    uint32_t state_ = 0;
};

// Render layers the performance monitor switches that drawing code reads.
namespace renderlayer {
// Off: the running effects are neither stepped nor drawn.
constexpr uint32_t kEffects = 0x10;
}  // namespace renderlayer

// Timer ids that code outside the monitor starts and stops.
namespace perfcounter {
// The effect packages' and the effects' per-frame update ("EffectsCPU").
constexpr int kEffects = 0;
// Texture loads and DDS handle creation ("TextureLoadCPU" / "TextureLoadCount").
constexpr int kTextureLoad = 10;
// Device-texture releases: timed, never written as a column.
constexpr int kTextureRelease = 11;
// The fast-physics run.
constexpr int kPhysics = 6;
// The range searches' per-frame update ("SearchCPU").
constexpr int kSearch = 4;
// Skinned dynamic meshes ("DeformCPU").
constexpr int kDeform = 5;
// The bucket flush ("RigidCPU") and the late flush ("AlpahCPU").
constexpr int kRigid = 19, kAlpha = 20;
// Sprite and screen batch flushes.
constexpr int kSprite = 21, kScreen = 22;
// Vertex decoding from the combined mesh.
constexpr int kUberRebuild = 26;
// Model instances: their animation step, the bone refresh around the
// hierarchy pass, the hierarchy pass itself and the whole draw.
constexpr int kSequenceAnimation = 16, kSequenceRefresh = 17, kSequenceHierarchy = 18,
              kSequenceDraw = 102;
// The client object manager's frame: its objects' pass, the clock observers'
// pass and their late pass.
constexpr int kObjectFrame = 23, kClockObservers = 24, kClockObserversLate = 100;
}  // namespace perfcounter

// Starts a timer of the monitor and stops it when the scope ends.
class CounterScope {
public:
    CounterScope(PerformanceMonitorLink& monitor, int id) : monitor_(monitor), id_(id) {
        monitor_.StartCounter(id_);
    }
    ~CounterScope() { monitor_.StopCounter(id_); }
    CounterScope(const CounterScope&) = delete;
    CounterScope& operator=(const CounterScope&) = delete;

private:
    PerformanceMonitorLink& monitor_;
    int id_;
};

// Null forms shared by every render core that has no real neighbour yet.
RenderOptions& NullRenderOptions();
MeshRenderList& NullMeshRenderList();
LightLocator& NullLightLocator();
MaterialBinder& NullMaterialBinder();
AfterScenePass& NullAfterScenePass();
TextureResidency& NullTextureResidency();

}  // namespace engine3d
