#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Quaternion.h"
#include "core/StringRef.h"
#include "core/Vector3d.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/RenderAppWrapper.h"
#include "game_engine/RenderSeams.h"

struct Matrix;
class FileLoader;
class MyMem;
class EngineLogFile;

namespace engine3d {

class CommandParser;
class E3D_FileServices;
class Engine3dGlobals;
class MyThunk;
class PerformanceMonitor;
class PrefetchQueue;
class MeshRender;
class MeshItemCoreRenderer;
class DynamicMeshQueue;
class SpritePipeline;
class ScreenPipeline;
class TextureFactory;
class RenderCore;
class GammaFader;
class DynamicLightFactory;
class LightFactory;
class MaterialFactory;
class UberMesh;
class UberMeshManager;
class VideoServices;
class AddendumFactory;
class AnimationPackageFactory;
class AttachmentRuleFactory;
class BoneTemplateFactory;
class LODCurveFactory;
class MeshFactory;
class MeshFaceCache;
class WavePackageFactory;
class MeshSequence;
class MeshSequenceFactory;
class EffectFactory;
class MeshSystem;
class E3D_AnimationCallback;
class E3D_AudioCallback;
class Universe;
class RayTraceFactory;
class RangeSearchManager;
class FastPhysicsFactory;
class DecalFactory;
class ShadowFactory;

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
// handle-checked operations (later families add theirs).
class Engine3d {
public:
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
    // The decal and shadow databases and their live marks (made by Initialize,
    // which runs "decals.lst" and "shadows.lst").
    DecalFactory* GetDecalFactory() const { return decals_.get(); }
    ShadowFactory* GetShadowFactory() const { return shadows_.get(); }
    // The frame's effect update, after the effect packages: the frame time
    // is the render core's.
    void UpdateEffects(const Vector3d& camera);
    E3DHandle LoadMeshSystem(StringRef name, bool& loaded);                             // null
    E3DHandle CreateEmptyMeshSystem(StringRef name, bool withPortals);                  // null
    bool ReleaseMeshSystemByName(StringRef name);                                       // false
    bool ReleaseMeshSystem(E3DHandle system);                                           // false
    bool RenderMeshSystem(E3DHandle system, const Matrix* world, const Vector3d& eye);  // false
    bool GetMeshSystemBound(E3DHandle system, Vector3d& low, Vector3d& high);           // false
    bool MapFixup(E3DHandle system, float& x, float& y);           // false, 0, 0
    const uint8_t* GetUserData(E3DHandle system, uint32_t& size);  // null, 0
    bool AddQuickTri(E3DHandle system, E3DHandle material, int32_t format,
                     const void* const vertices[3]);  // false
    void RemoveMeshSectionsByMaterial(E3DHandle system, E3DHandle material);
    // The name form: the material is located first.
    void RemoveMeshSectionsByMaterial(E3DHandle system, StringRef material);
    int32_t FindMeshSystemBoneIndex(StringRef system, StringRef bone);  // -1
    void AddKnownMeshName(StringRef name);

    E3DHandle CreateMeshSequence(StringRef name);                                  // null
    bool ReleaseMeshSequence(E3DHandle sequence);                                  // false
    bool RenderMeshSequence(E3DHandle sequence, float dt, const Vector3d& eye);    // false
    bool AttachSequence(E3DHandle child, E3DHandle parent, StringRef parentBone);  // false
    bool AttachSequence(E3DHandle child, E3DHandle parent, StringRef parentBone,
                        StringRef childBone);                 // false
    bool DetachSequence(E3DHandle sequence);                  // false
    bool RenderSkeleton(E3DHandle sequence, StringRef bone);  // false
    bool IsInViewFrustum(const Vector3d& point, const Vector3d& second) const;
    void SetSequenceLevelFloor(int32_t floor, bool drawFlag);
    int32_t GetBoneIndex(E3DHandle sequence, StringRef bone);                     // 0
    bool HasBone(E3DHandle sequence, StringRef bone);                             // false
    bool GetBonePos(E3DHandle sequence, int32_t bone, Vector3d& out);             // false
    bool GetBoneRot(E3DHandle sequence, int32_t bone, int32_t out[3]);            // false
    bool GetBoneQuat(E3DHandle sequence, int32_t bone, Quaternion& out);          // false
    int32_t GetParentOfBone(E3DHandle sequence, int32_t bone);                    // -1
    bool GetSkeletonBonePos(E3DHandle sequence, int32_t bone, Vector3d& out);     // false
    bool GetSkeletonBoneQuat(E3DHandle sequence, int32_t bone, Quaternion& out);  // false
    int32_t GetSkeletonBoneCount(E3DHandle sequence);                             // -1
    bool SetPos(E3DHandle sequence, int32_t bone, const Vector3d& position);      // false
    bool SetPos(E3DHandle sequence, const Vector3d& position);  // attached form; false
    bool SetRot(E3DHandle sequence, int32_t bone, const int32_t angles[3], int32_t mode);  // false
    void SetQuat(E3DHandle sequence, int32_t bone, const Quaternion& q, int32_t mode);
    bool SetPosRot(E3DHandle sequence, int32_t bone, const Vector3d& position,
                   const int32_t angles[3]);                                         // false
    bool SetBoneScale(E3DHandle sequence, int32_t bone, float x, float y, float z);  // false
    bool SetPosRotOffset(E3DHandle sequence, int32_t bone, const Vector3d& position,
                         const int32_t angles[3], const Vector3d& offset);  // false
    bool ResetRootNodeTransform(E3DHandle sequence);                        // false
    void SuppressAnimRot(E3DHandle sequence, int32_t bone);
    // The quaternion of a rotation matrix's upper 3x3.
    static Quaternion MatrixToQuaternion(const Matrix& m);

    int32_t SetSkin(E3DHandle sequence, StringRef skin, StringRef mode);          // 0
    int32_t ShowMaterial(E3DHandle sequence, StringRef material, int32_t value);  // 0
    int32_t HideMaterial(E3DHandle sequence, StringRef material, int32_t value);  // 0
    // A MeshSystem handle takes the mesh-system form (the mesh system's own set).
    int32_t SetSwapPackage(E3DHandle sequence, StringRef package, StringRef value);        // 0
    bool RemoveMaterial(E3DHandle sequence, StringRef name);                               // false
    bool SwapMaterial(E3DHandle sequence, StringRef from, StringRef to, StringRef value);  // false
    int32_t SetSpeedRollUV(E3DHandle sequence, E3DHandle material, float u, float v);      // 0
    int32_t SetSpeedRotateUV(E3DHandle sequence, E3DHandle material, float speed);         // 0
    int32_t SetAlpha(E3DHandle sequence, int32_t alpha, int32_t fadeA, int32_t fadeB,
                     bool children);                                                    // 0
    bool SetFirstPassState(E3DHandle sequence, bool on, bool children);                 // false
    bool SetTfactor(E3DHandle sequence, uint32_t colour, bool children);                // false
    bool SetSecondPassMaterial(E3DHandle sequence, StringRef material, bool children);  // false
    bool RemoveSecondPassMaterial(E3DHandle sequence, bool children);                   // false
    int32_t SurfaceEffectAlphaChange(E3DHandle sequence, int32_t target, float speed, int32_t fadeA,
                                     int32_t fadeB, bool children);  // 255
    bool SurfaceEffectSecondPassChange(E3DHandle sequence, StringRef material, uint32_t colour,
                                       float fadeIn, float hold, float fadeOut,
                                       bool children);                       // false
    bool CancelSurfaceEffects(E3DHandle sequence, bool children);            // false
    bool SetShadowState(E3DHandle sequence, bool on);                        // false
    bool SetCustomYonState(E3DHandle sequence, bool on, float distance);     // false
    bool SetFogState(E3DHandle sequence, bool on);                           // false
    bool SetOutside(E3DHandle sequence, bool outside);                       // false
    bool SetLightModulation(E3DHandle sequence, float r, float g, float b);  // false
    bool ClearLightModulation(E3DHandle sequence);                           // false
    int32_t FadeOutDecals(E3DHandle sequence, float time);                   // 0
    bool ReleaseDecals(E3DHandle sequence);                                  // false
    void SetRaytraceStatus(E3DHandle sequence, bool on);
    void SetForceFullRes(E3DHandle sequence, bool on);
    void CullMeshRaytracing(E3DHandle sequence, bool on);
    void CullMeshRendering(E3DHandle sequence, bool on);
    int32_t GetCurrentLOD(E3DHandle sequence);  // 100

    E3DHandle CreateAnimationSystem(E3DHandle sequence, StringRef package);  // null
    bool ReleaseAnimationSystem(E3DHandle system);                           // false
    int32_t ComputeRefPose(E3DHandle system, int32_t x, int32_t y);          // 0
    int32_t ReserveAnimIndex(E3DHandle system, int32_t count, E3D_AnimationCallback* notify);  // 0
    int32_t AnimId(E3DHandle system, int32_t slot, StringRef name);                            // 0
    bool RegisterAudioCallback(E3DHandle system, E3D_AudioCallback* callback);  // false
    int32_t HasTrigger(E3DHandle system, StringRef name);                       // 0
    bool TriggerAnimation(E3DHandle system, StringRef name, float mode, E3DHandle boneTemplate,
                          int32_t& second);  // false, 0
    int32_t TriggerAnimation(E3DHandle system, int32_t slot, float mode,
                             E3DHandle boneTemplate);  // 0
    int32_t TriggerAnimationEndingTransition(E3DHandle system, StringRef name, float mode,
                                             E3DHandle boneTemplate);      // 0
    bool ReleaseAllInfluence(E3DHandle system, bool forget);               // false
    float GetAnimationDuration(E3DHandle system, StringRef name);          // 0
    float GetAnimationDuration(E3DHandle system, int32_t slot);            // 0
    int32_t SetAnimationTime(E3DHandle system, int32_t slot, float time);  // 0
    E3DHandle LocateBoneTemplate(StringRef name);
    bool ProcessAnims(E3DHandle sequence, float dt);  // false
    void AdjustAnimationSpeed(E3DHandle sequence, float factor);
    void ResumeNormalAnimSpeed(E3DHandle sequence);
    float GetAnimSpeedAdjustment(E3DHandle sequence);  // 1.0
    void SetAnimationLODBias(E3DHandle sequence, float distance);
    bool SetAnimateOnDraw(E3DHandle sequence, bool on);  // false
    void SetNeverThrottleAnimation(E3DHandle sequence, bool on);
    static int32_t GetLocomotionIndex(StringRef name);

    // The construction, initialisation and end-of-frame steps in the order
    // they ran; a service of a later family takes its step's place.
    const std::vector<std::string>& GetStepLog() const { return steps_; }

    // The angle tables: 16,384 units a turn.
    static constexpr float kRadiansPerUnit = 0.00038349521f;
    static constexpr float kUnitsPerRadian = 2607.5945f;
    static constexpr float kUnitsPerDegree = 45.511112f;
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
    std::unique_ptr<EffectFactory> effects_;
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
    std::unique_ptr<Universe> universe_;
    std::unique_ptr<RayTraceFactory> rayTraces_;
    std::unique_ptr<RangeSearchManager> rangeSearch_;
    std::unique_ptr<FastPhysicsFactory> physics_;
    RenderAppWrapper wrapper_;
};

}  // namespace engine3d
