#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/math/Angle.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dAnimation.h"
#include "game_engine/Engine3dCollision.h"
#include "game_engine/Engine3dEffects.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/Engine3dLooks.h"
#include "game_engine/Engine3dMeshStates.h"
#include "game_engine/Engine3dMeshes.h"
#include "game_engine/Engine3dPackages.h"
#include "game_engine/Engine3dQuadTrees.h"
#include "game_engine/Engine3dResources.h"
#include "game_engine/Engine3dSpherePacks.h"
#include "game_engine/Engine3dTextures.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/render/RenderAppWrapper.h"
#include "game_engine/render/RenderSeams.h"

namespace engine3d {

// Sounds requested by animations and effects.
class E3D_AudioServices {
public:
    virtual ~E3D_AudioServices() = default;
    virtual int32_t PlaySound2D(const char* name, int loops) = 0;
    virtual int32_t PlaySound3D(const char* name, int loops, const float position[3],
                                const float velocity[3], float range, int volume,
                                uint32_t flags) = 0;
};

// Where the engine reads and writes its own files.
struct EngineFolders {
    // engine3d_options.ini, engine3d.txt, kn_performance_data.txt
    std::string writable = ".";
    // Where startup.pak or game_objects.adb decide text mode.
    std::string content = ".";
};

// The engine object: builds every engine-wide service in a fixed order, runs
// the frame through the application, and is the one facade of
// handle-checked operations.  Each family of those operations is a face of
// its own (mesh systems, looks, animation, the spatial world's rows, effect
// packages, effects, resources, textures) that the engine inherits, so its
// callers name them on the engine; the engine keeps the services, the frame,
// the render control, the debug primitives and the decals.
class Engine3d : public Engine3dMeshes,
                 public Engine3dLooks,
                 public Engine3dAnimation,
                 public Engine3dQuadTrees,
                 public Engine3dMeshStates,
                 public Engine3dSpherePacks,
                 public Engine3dCollision,
                 public Engine3dPackages,
                 public Engine3dEffects,
                 public Engine3dResources,
                 public Engine3dTextures {
    friend class Engine3dMeshes;
    friend class Engine3dLooks;
    friend class Engine3dAnimation;
    friend class Engine3dQuadTrees;
    friend class Engine3dMeshStates;
    friend class Engine3dSpherePacks;
    friend class Engine3dCollision;
    friend class Engine3dPackages;
    friend class Engine3dEffects;
    friend class Engine3dResources;
    friend class Engine3dTextures;

public:
    // The names more than one face answers, each face with its own overloads.
    using Engine3dAnimation::TriggerAnimation;
    using Engine3dEffects::FadeOut;
    using Engine3dLooks::SetAlpha;
    using Engine3dLooks::SetTfactor;
    using Engine3dMeshes::GetBoneIndex;
    using Engine3dMeshStates::FadeInKey;
    using Engine3dMeshStates::FadeOutKey;
    using Engine3dMeshStates::SetAlpha;
    using Engine3dMeshStates::SetTfactor;
    using Engine3dMeshStates::TriggerAnimation;
    using Engine3dPackages::FadeInKey;
    using Engine3dPackages::FadeOut;
    using Engine3dPackages::FadeOutKey;
    using Engine3dPackages::GetBoneIndex;

    static constexpr int32_t kArenaWithoutUber = 209715200;
    static constexpr int kSizingValues = 6;
    static constexpr int kPatchMeshes = 5;
    static constexpr int kAngleUnits = 16384;

    // sizing: the ray-trace factory's six values, in the order received.
    // uberName: the combined-mesh base name, or null without "uber.ubr".
    Engine3d(E3D_FileServices& files, const std::array<int32_t, kSizingValues>& sizing,
             const char* uberName, EngineFolders folders = {});
    ~Engine3d();
    Engine3d(const Engine3d&) = delete;
    Engine3d& operator=(const Engine3d&) = delete;

    // The process's engine, null while none exists.
    static Engine3d* Instance();

    bool Initialize();
    void SetRenderApp(E3D_RenderApp* app);
    void SetAudioServices(E3D_AudioServices* audio) { audio_ = audio; }
    E3D_AudioServices* GetAudioServices() const { return audio_; }
    // The application's video decoder for the material factory's videos.
    void SetVideoServices(VideoServices* video);
    bool RunFrame();
    void SetFrameRate(float fps);
    float GetFrameRate() const;
    void AdvanceTime(float seconds);
    // The time step of this frame's engine update, handed over once the
    // game clock has stepped and its frame time is clamped.
    void SetUpdateTime(float seconds) { updateTime_ = seconds; }
    float GetUpdateTime() const { return updateTime_; }
    float GetFrameDelta() const;
    float GetTotalTime() const;
    uint32_t GetTotalMilliseconds() const;
    bool EndScene();
    E3DHandle CreateUberMesh(StringRef name);
    bool LoadUberMeshes(bool lowDetailVehicles);
    void Shutdown();
    MyThunk* GetThunk() const { return thunk_.get(); }

    // The services, for the families that build on them.
    E3D_FileServices& GetFileServices() const { return files_; }
    Engine3dGlobals& GetOptions() const { return *options_; }
    RenderCore& GetRenderCore() const { return *core_; }
    LightFactory& GetLightFactory() const { return *lights_; }
    MaterialFactory& GetMaterialFactory() const { return *materials_; }
    DynamicLightFactory& GetDynamicLightFactory() const { return *dynamicLights_; }
    PerformanceMonitor& GetPerformanceMonitor() const { return *monitor_; }
    MeshRender& GetMeshRender() const { return *meshRender_; }
    DynamicMeshQueue& GetDynamicMeshQueue() const { return *dynamicMeshes_; }
    SpritePipeline& GetSpritePipeline() const { return *sprites_; }
    ScreenPipeline& GetScreenPipeline() const { return *screens_; }
    GammaFader& GetGammaControl() const { return *gamma_; }
    MyMem& GetMemory() const { return *memory_; }
    // The file loader thread: only with option flag new_texture, else null.
    FileLoader* GetFileLoader() const { return loader_.get(); }
    PrefetchQueue& GetPrefetchQueue() const { return *prefetch_; }
    TextureFactory& GetTextureFactory() const { return *textures_; }
    AttachmentRuleFactory& GetAttachmentRuleFactory() const { return *attachmentRules_; }
    BoneTemplateFactory& GetBoneTemplateFactory() const { return *boneTemplates_; }
    WavePackageFactory& GetWavePackageFactory() const { return *wavePackages_; }
    // Made by Initialize; null before.
    AddendumFactory* GetAddendumFactory() const { return addenda_.get(); }
    MeshFactory* GetMeshFactory() const { return meshes_.get(); }
    LODCurveFactory* GetLODCurveFactory() const { return curves_.get(); }
    AnimationPackageFactory* GetAnimationPackageFactory() const { return packages_.get(); }
    // The engine's cache of animations by name (packs and loose files).
    AnimationFactory* GetAnimationFactory() const { return animations_.get(); }
    const std::vector<std::unique_ptr<UberMesh>>& GetUberMeshes() const { return uberMeshes_; }
    UberMeshManager& GetUberMeshManager() const { return *uberManager_; }
    const std::array<int32_t, kSizingValues>& GetSizingValues() const { return sizing_; }
    // The spatial world: the loaded map's view, the ray-trace queues (sized
    // by the six sizing values), the range search and the engine-wide fast
    // physics (no zone of its own, 32 x 32 grid).
    Universe& GetUniverse() const { return *universe_; }
    RayTraceFactory& GetRayTraceFactory() const { return *rayTraces_; }
    RangeSearchManager& GetRangeSearch() const { return *rangeSearch_; }
    FastPhysicsFactory& GetFastPhysics() const { return *physics_; }

    // Mesh systems and model instances: posing, attachment, appearance and
    // animation.  Handles are checked with the operation's name; a refused
    // one gives the value in parentheses on each line.
    MeshSequenceFactory* GetMeshSequenceFactory() const { return sequences_.get(); }
    // The effect scripts and running effects (made by Initialize).
    EffectFactory* GetEffectFactory() const { return effects_.get(); }
    // The effect packages of models and placed meshes (made by Initialize).
    EffectPackageFactory* GetEffectPackageFactory() const { return effectPackages_.get(); }
    // What the mesh states make their actions with (made by Initialize).
    MeshActionFactory* GetMeshActionFactory() const { return meshActions_.get(); }
    // The decal and shadow databases and their live marks (made by Initialize,
    // which runs "decals.lst" and "shadows.lst").
    DecalFactory* GetDecalFactory() const { return decals_.get(); }
    ShadowFactory* GetShadowFactory() const { return shadows_.get(); }
    // The frame's effect update (Engine3dDecals.cpp): the animation cache,
    // the effect packages drawn this frame, then the effects, stepped by the
    // time step (the one-argument form takes the render core's frame time).
    bool UpdateEffects(const Vector3d& camera, float timeStep);
    void UpdateEffects(const Vector3d& camera);

    // The spatial world's rows: quad trees, leaves and the world, mesh
    // states, sphere packs and memberships, searches, collision zones, ray
    // traces, bounding volumes, the surface map and the portal editor.  A
    // refused handle gives the value noted on its line.
    Engine3dWorld& GetWorldState() const { return *world_; }

    // --- Render control: device, scene, camera, projection, view tests,
    // render states, gamma, monitor, flags and engine lines (Engine3dRender.cpp).
    void SetWindow(void* window);
    void* GetWindow() const;
    void SetDevice(platform::device::Device* device);
    platform::device::Device* GetDevice() const;
    void SetScreenWidth(float width);
    void SetScreenHeight(float height);
    float GetScreenWidth() const;
    float GetScreenHeight() const;
    // The device reset: invalidate, release, (the shell resets), restore, resume.
    void InvalidateDeviceObjects();
    int ReleaseDeviceResources();
    void RestoreDeviceObjects();
    int ResumeScene();
    bool BeginScene();
    void ClearDepth();
    void ClearTarget();
    uint32_t SetClearColor(uint32_t argb);
    void FlushMeshQueues();
    void FlushLateMeshQueue();
    uint32_t GetRenderFlags() const;
    void SetRenderDebugFlag(bool on);
    // The sphere packs' display: the same render-core debug flag (0x1000).
    void SetSpherePackDisplay(bool on) { SetRenderDebugFlag(on); }
    void SetWorldTransform(const Matrix* world, bool force);
    void SetProjection(float fov, float aspect, float nearZ, float farZ);
    void GetProjection(float& fov, float& aspect, float& nearZ, float& farZ) const;
    bool SetAdaptiveLOD(bool on);
    void SetCamera(const Vector3d& eye, const Vector3d& target, const Vector3d& up);
    void GetCameraTarget(Vector3d& out) const;
    void GetCameraUp(Vector3d& out) const;
    int SetViewport(int left, int top, int right, int bottom);
    void GetViewport(int& left, int& top, int& right, int& bottom) const;
    bool SetCameraShake(const char* name);
    bool ApplyCameraShake(float value, const Vector3d& position, Vector3d& offset,
                          int32_t angles[3]);
    int HandleKey(int character);
    // -1 with the flag false when a pointer is null.
    float WorldToScreen(const Vector3d* position, ScreenPoint* out, bool& onScreen) const;
    float WorldToScreenWithMargin(const Vector3d* position, ScreenPoint* out, bool& onScreen) const;
    float WorldToScreenAny(const Vector3d* position, ScreenPoint* out, bool& inFront) const;
    // 1 inside, 2 crossing, 3 outside.
    int TestBoxVisibility(const Vector3d& low, const Vector3d& high) const;
    int TestSphereVisibility(const Vector3d& centre, float radius) const;
    int PushRenderState(uint32_t enable, uint32_t disable);
    int PushFogRenderState(uint32_t enable, float farDistance, float fogStart, float fogEnd,
                           uint32_t fogColour);
    int PushFactorRenderState(uint32_t enable, uint32_t disable, uint32_t factor);
    int PushFactorFarRenderState(uint32_t enable, uint32_t disable, uint32_t factor,
                                 float farDistance);
    int PopRenderState();
    void ResetRenderStateCache();
    void BeginMipBias();
    void EndMipBias();
    void SetGamma(float gamma);
    // The brightness target is the value times 64.
    void SetBrightness(float brightness);
    void SetColorLevels(float red, float green, float blue);
    void UpdateGamma(float frameTime);
    void LogPerformanceEvent(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void EnableRenderLayer(uint32_t bits);
    void DisableRenderLayer(uint32_t bits);
    bool IsRenderLayerEnabled(uint32_t bits) const;
    void SetCpuClock(float cyclesPerSecond);
    bool ExecutePerformanceLine(const char* text);
    // The oldest console message (valid until the next call), null when none.
    const char* PopPerformanceMessage();
    void StartTimer(int id);
    void StopTimer(int id);
    // False while no engine (and so no options) exists.
    static bool IsEngineFlagSet(uint32_t bits);
    void SetEngineFlags(uint32_t bits);
    void ClearEngineFlags(uint32_t bits);
    bool WriteOptionsFile() const;
    // Runs engine script lines, each lower-cased; a line over 1,023
    // characters is refused.  Only local configuration, shipped scripts and
    // the console's owner-restricted engine command may call it: the engine
    // parser checks no owner, so server or chat text must never reach it.
    bool ExecuteCommands(const char* text);
    bool GetMapName(StringRef& out) const;
    void PrefetchRegionDone() {}
    void NotifyRenderFlag(bool) {}
    bool EndUniverseLoad() { return false; }

    // --- Timed debug primitives (Engine3dScreen.cpp): triangles of the
    // render core's debug list, opaque, living for `lifetime` seconds.
    // A short-lived sphere wholly out of view adds nothing.
    void DrawSphere(const Vector3d& centre, float radius, uint32_t colour, float lifetime);
    void DrawEllipsoid(const Vector3d& centre, float heightRadius, float widthFactor,
                       uint32_t colour, float lifetime);
    void DrawBox(const Vector3d& low, const Vector3d& high, uint32_t colour, float lifetime);
    void DrawOrientedBox(const Vector3d& low, const Vector3d& high, const Vector3d& position,
                         const Quaternion& rotation, uint32_t colour, float lifetime);
    void DrawTriangle(const Vector3d& a, const Vector3d& b, const Vector3d& c, uint32_t colour,
                      float lifetime);
    void DrawPoint(const Vector3d& position, uint32_t colour, float lifetime);
    void DrawLine(const Vector3d& from, const Vector3d& to, uint32_t colour, float lifetime);
    // Draws the list and ages it; a triangle whose lifetime falls below 0 is
    // drawn this once more.
    void DrawDebugLines(float frameTime);

    // --- Decals and shadows (Engine3dDecals.cpp).  PlaceDecal places
    // nothing: it removes the named package's decals within 1 unit.
    bool PlaceDecal(StringRef package, const Vector3d& position);
    // Lowers the intensity of the decals of either package near the point.
    bool PlaceDecalOnSurface(StringRef nameA, StringRef nameB, const Vector3d& position,
                             float radius, float amount);
    bool IsDecalAllowedAt(const Vector3d& position) const;
    // The filter is consulted before any decal is placed; answers it.
    DecalFilter* SetDecalFilter(DecalFilter* filter);
    bool PrefetchDecalPackage(StringRef name);
    // The queued decals, then the shadows.
    bool RenderDecals();
    bool SetShadowDetail(int32_t value);
    bool SetDecalDetail(int32_t value);

    // The construction, initialisation and end-of-frame steps in the order
    // they ran; a service of a later family takes its step's place.
    const std::vector<std::string>& GetStepLog() const { return steps_; }

    // The angle tables: 16,384 units a turn.
    static constexpr float kRadiansPerUnit = kRadiansPerAngleUnit;
    static constexpr float kUnitsPerRadian = kAngleUnitsPerRadian;
    static constexpr float kUnitsPerDegree = kAngleUnitsPerDegree;
    float AngleRadians(int unit) const { return angles_[size_t(unit & (kAngleUnits - 1))]; }
    float AngleCos(int unit) const { return cosines_[size_t(unit & (kAngleUnits - 1))]; }
    float AngleSin(int unit) const { return sines_[size_t(unit & (kAngleUnits - 1))]; }

private:
    void Step(const char* name) { steps_.emplace_back(name); }

    E3D_FileServices& files_;
    std::array<int32_t, kSizingValues> sizing_;
    EngineFolders folders_;
    E3D_AudioServices* audio_ = nullptr;
    std::vector<std::string> steps_;

    std::unique_ptr<CommandParser> parser_;
    std::unique_ptr<Engine3dGlobals> options_;
    std::unique_ptr<MyMem> memory_;
    std::unique_ptr<EngineLogFile> log_;
    std::unique_ptr<MyThunk> thunk_;
    std::unique_ptr<FileLoader> loader_;
    std::unique_ptr<PrefetchQueue> prefetch_;
    std::unique_ptr<MeshRender> meshRender_;
    std::unique_ptr<DynamicMeshQueue> dynamicMeshes_;
    std::vector<float> angles_, cosines_, sines_;
    std::unique_ptr<RenderCore> core_;
    std::unique_ptr<SpritePipeline> sprites_;
    std::unique_ptr<ScreenPipeline> screens_;
    // Placed mesh items draw through the render core and the mesh renderer.
    std::unique_ptr<MeshItemCoreRenderer> itemRenderer_;
    std::unique_ptr<TextureFactory> textures_;
    std::unique_ptr<LightFactory> lights_;
    std::unique_ptr<MaterialFactory> materials_;
    std::unique_ptr<DynamicLightFactory> dynamicLights_;
    std::unique_ptr<AttachmentRuleFactory> attachmentRules_;
    std::unique_ptr<BoneTemplateFactory> boneTemplates_;
    std::unique_ptr<GammaFader> gamma_;
    std::unique_ptr<WavePackageFactory> wavePackages_;
    std::unique_ptr<AddendumFactory> addenda_;
    // The one ring of triangle records every mesh system's box tree reports
    // through; declared first so it outlives the mesh systems.
    std::unique_ptr<MeshFaceCache> faceCache_;
    std::unique_ptr<MeshFactory> meshes_;
    std::unique_ptr<LODCurveFactory> curves_;
    std::unique_ptr<AnimationPackageFactory> packages_;
    std::unique_ptr<MeshSequenceFactory> sequences_;
    // The effects' drawing, trails and shakes; outlives the effect factory.
    std::unique_ptr<EffectLayerDrawer> effectDrawer_;
    std::unique_ptr<EffectFactory> effects_;
    std::unique_ptr<EffectPackageFactory> effectPackages_;
    std::unique_ptr<MeshActionFactory> meshActions_;
    std::unique_ptr<DecalFactory> decals_;
    std::unique_ptr<ShadowFactory> shadows_;
    // Mesh systems built in code are the facade's until released.
    std::vector<std::unique_ptr<MeshSystem>> builtMeshSystems_;
    // Animation-system handle records: each holds one system's address.
    std::vector<std::unique_ptr<EngineHandle>> animationHandles_;
    std::unique_ptr<UberMeshManager> uberManager_;
    std::vector<std::unique_ptr<UberMesh>> uberMeshes_;
    UberMesh* mainUber_ = nullptr;
    std::unique_ptr<PerformanceMonitor> monitor_;
    // It goes after the render core, whose camera shakes hold its animations.
    std::unique_ptr<AnimationFactory> animations_;
    std::unique_ptr<Universe> universe_;
    std::unique_ptr<RayTraceFactory> rayTraces_;
    std::unique_ptr<RangeSearchManager> rangeSearch_;
    // One listener per registered client object, dropped with its sphere pack.
    std::unordered_map<const KorvaneSearch*, std::unique_ptr<SearchListener>> searchListeners_;
    std::unique_ptr<FastPhysicsFactory> physics_;
    float updateTime_ = 0.0f;
    // What the world rows made and keep; goes before the world services.
    std::unique_ptr<Engine3dWorld> world_;
    RenderAppWrapper wrapper_;
    // The render, effect and resource facades' own slots and tables.
    std::unique_ptr<RenderFacadeState> facade_;
    RenderFacadeState& Facade();
};

}  // namespace engine3d
