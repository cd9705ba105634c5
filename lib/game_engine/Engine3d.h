#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/render/RenderAppWrapper.h"
#include "game_engine/render/RenderSeams.h"

struct Matrix;
class E3D_BoundingVolume;
class FileLoader;
class MyMem;
class EngineLogFile;
class KorvaneSearch;
namespace platform::device {
class Device;
}

namespace engine3d {

class CommandParser;
struct RayTraceRequest;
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
class AnimationFactory;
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
class EffectLayerDrawer;
class EffectPackageFactory;
class MeshActionFactory;
class MeshSystem;
class E3D_AnimationCallback;
class E3D_MeshCallback;
class E3D_AudioCallback;
class Universe;
class RayTraceFactory;
class RangeSearchManager;
class FastPhysicsFactory;
class Engine3dWorld;
class E3D_LeafNodeInterface;
class E3D_MeshCallback;
class E3D_RayTraceCallback;
class E3D_SpherePackMessageInterface;
class E3D_SpherePackRaytraceCallback;
class SearchListener;
struct LeafNodeInfo;
struct RayTraceTask;
struct SpherePackInfo;
struct CollisionTri;
struct CollisionSphere;
struct CollisionCylinder;
struct CollisionBox;
struct ScreenPoint;
struct RenderFacadeState;
class Effect;
class TimeOfDayCycle;
class Video;
class LightRecord;
class DecalFactory;
class DecalFilter;
class ShadowFactory;
class Texture;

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
    E3DHandle LoadMeshSystem(StringRef name, bool& loaded);                             // null
    E3DHandle CreateEmptyMeshSystem(StringRef name, bool withPortals);                  // null
    bool ReleaseMeshSystemByName(StringRef name);                                       // false
    bool ReleaseMeshSystem(E3DHandle system);                                           // false
    bool RenderMeshSystem(E3DHandle system, const Matrix* world, const Vector3d& eye);  // false
    bool GetMeshSystemBound(E3DHandle system, Vector3d& low, Vector3d& high);           // false
    bool PerformCallbacks(E3DHandle system, E3D_MeshCallback& callback);                // false
    bool CollectMeshSystem(E3DHandle system);                                           // false
    bool LocateMeshSystemPosition(E3DHandle system, StringRef marker, Vector3d& position,
                                  int32_t angles[3]);              // false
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
    int32_t GetBoneIndex(E3DHandle sequence, StringRef bone);          // 0
    bool HasBone(E3DHandle sequence, StringRef bone);                  // false
    bool GetBonePos(E3DHandle sequence, int32_t bone, Vector3d& out);  // false
    // The point `offset` of the bone's own frame (turned with the bone, from
    // its position), in world coordinates.
    bool GetBoneOffsetPos(E3DHandle sequence, int32_t bone, const Vector3d& offset,
                          Vector3d& out);                               // false
    bool GetBoneRot(E3DHandle sequence, int32_t bone, int32_t out[3]);  // false
    // The bone's rotation relative to its parent, in the angles SetRot takes
    // (each within half a turn either way).
    bool GetBoneLocalRot(E3DHandle sequence, int32_t bone, int32_t out[3]);       // false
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
    // The meshes that keep their full skeleton; each name is listed once.
    void AddFullSkeletonMesh(StringRef mesh);
    const std::vector<StringRef>& GetFullSkeletonMeshes() const { return fullSkeletonMeshes_; }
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
    // The animation cache: "<name>.ubr" into slot 0..10 (a later pack wins a
    // name both hold; a slot above 10 opens nothing), its unload-fraction
    // limits, and its listing into "animation_cache.txt".
    bool OpenAnimationPack(StringRef name, int32_t slot);  // true
    void SetAnimationCacheLimits(float minimum, float maximum);
    void WriteAnimationCache();

    // The spatial world's rows: quad trees, leaves and the world, mesh
    // states, sphere packs and memberships, searches, collision zones, ray
    // traces, bounding volumes, the surface map and the portal editor.  A
    // refused handle gives the value noted on its line.
    Engine3dWorld& GetWorldState() const { return *world_; }
    E3DHandle CreateQuadTree(float x0, float y0, float x1, float y1, int32_t maxDepth);
    bool ReleaseQuadTree(E3DHandle tree);  // false
    bool AddQuadTree(E3DHandle tree, StringRef meshSystem, int32_t id, const Vector3d& position,
                     const Vector3d& scale, const int32_t angles[3]);       // false
    bool DeleteFromQuadTree(E3DHandle tree, int32_t id);                    // false
    bool TraverseQuadTree(E3DHandle tree, E3D_LeafNodeInterface& visitor);  // false
    bool RenderQuadTree(E3DHandle tree);                                    // false
    bool GetQuadTreeTri(E3DHandle tree, Vector3d& point, Vector3d& a, Vector3d& b,
                        Vector3d& c);  // false
    bool GetMeshCallbacks(E3DHandle tree, const Vector3d* low, const Vector3d* high,
                          E3D_MeshCallback* callback, uint32_t flags);  // false
    bool GetMeshStates(E3DHandle tree, std::vector<E3DHandle>& out);    // false
    E3DHandle LocatePortal(E3DHandle tree, const Vector3d& point);      // null
    bool SetProperName(E3DHandle tree, int32_t id, StringRef name);     // false
    // spherePacks null: the world is unloaded.
    bool SetUniverse(const char* mapName, E3DHandle spherePacks, E3DHandle statics,
                     E3DHandle objects, E3DHandle third);
    int32_t GetLocationId(const Vector3d& point);
    bool GetWorldGroundZ(const Vector3d& point, float& height, Vector3d& normal);
    void PrefetchRegion(const Vector3d& centre, float halfWidth, uint32_t treeFlags);
    int32_t SelectNearestObject(const Vector3d& point, Vector3d* position, Vector3d* scale,
                                int32_t angles[3], int32_t idClass);
    bool PlaceObject(StringRef meshSystem, const Vector3d& position, const Vector3d& scale,
                     const int32_t angles[3]);
    int32_t RemoveObjectsNear(StringRef name, float radius, StringRef spared);
    E3DHandle LocateObject(StringRef name, const Vector3d& point, int32_t* kind, Vector3d* position,
                           int32_t angles[3]);
    E3DHandle GetMeshState(int32_t id);
    bool RenderFromPortalLocation(E3DHandle leaf, const Vector3d& eye);  // false
    bool GetLeafNodeInfo(E3DHandle leaf, LeafNodeInfo& out);             // false
    void BeginInteriorDraw(uint32_t colour);
    int32_t EndInteriorDraw();
    bool CreatePortalEditor();
    bool PortalEditorLoad(StringRef meshSystem);
    bool PortalEditorApply();
    void AddDomeRule(const char* kind, int32_t value, const char* dome);

    bool SetMeshStateGuid(E3DHandle state, int32_t guid);                               // false
    bool OpenMeshState(E3DHandle state, int32_t value);                                 // false
    bool CloseMeshState(E3DHandle state, int32_t value);                                // false
    StringRef GetMeshStateName(E3DHandle state);                                        // the slot
    bool IsMeshStateOutside(E3DHandle state);                                           // false
    bool HideMeshState(E3DHandle state);                                                // false
    bool GetMeshStateLocation(E3DHandle state, Vector3d& position, int32_t angles[3]);  // false
    E3DHandle GetMeshStateSequence(E3DHandle state);                                    // null
    E3DHandle GetMeshStateParent(E3DHandle state);                                      // null
    int32_t GetMeshStateInstanceInfo(E3DHandle state);                                  // 0
    bool SetMeshStateKey(E3DHandle state, StringRef key, StringRef rule,
                         StringRef material);                                               // false
    bool ToggleMeshStateKey(E3DHandle state, StringRef key, int32_t kind, StringRef name);  // false
    bool ClearMeshStateKey(E3DHandle state, int32_t kind);                                  // false
    bool SendMeshStateCommand(E3DHandle state, int32_t kind, StringRef text);               // false
    bool FadeInKey(E3DHandle state, StringRef key, float time, int32_t kind);               // false
    bool FadeOutKey(E3DHandle state, StringRef key, float time, int32_t kind);              // false
    bool ToggleKey(E3DHandle state, StringRef key, float time, int32_t kind);               // false
    bool TriggerAnimation(E3DHandle state, StringRef name, int32_t kind);                   // false
    bool StopAnimation(E3DHandle state, StringRef name, int32_t kind);                      // false
    bool SetInteriorLighting(E3DHandle state, StringRef name, float time);                  // false
    bool IsVisible(E3DHandle state);                                                        // false
    bool SetTfactor(E3DHandle state, uint32_t colour);                                      // false
    bool SetAlpha(E3DHandle state, float a, float b, float c, float d);                     // false
    bool PE_IsEditable(E3DHandle state);                                                    // false
    // CullMeshRendering and CullMeshRaytracing take a mesh state too: the
    // flag of its placement (nothing without one).
    void CullMeshStateLeaf(E3DHandle state, uint32_t flag, bool on, const char* operation);

    E3DHandle CreateSpherePackFactory();
    bool ReleaseSpherePackFactory(E3DHandle factory);  // false
    E3DHandle CreateSpherePack(E3DHandle factory, const Vector3d& position, float radius,
                               void* userObject, int32_t guid, const char* typeName);     // null
    bool ReleaseSpherePack(E3DHandle factory, E3DHandle pack);                            // false
    bool SetSpherePackPos(E3DHandle pack, const Vector3d& position);                      // false
    bool SetSpherePackPosRadius(E3DHandle pack, const Vector3d& position, float radius);  // false
    bool SetSpherePackRadius(E3DHandle pack, float radius);                               // false
    bool SetSpherePackCollisionCylinder(E3DHandle pack, float radius);                    // false
    bool SetSpherePackOffset(E3DHandle pack, const Vector3d& offset);                     // false
    bool SetSpherePackHeightScale(E3DHandle pack, float value);                           // false
    float GetSpherePackCylinderRadius(E3DHandle pack);                                    // 0
    float GetSpherePackPosition(E3DHandle pack, Vector3d& centre);  // 0, (0, 0, 0)
    bool SetSpherePackRaytrace(E3DHandle pack, bool traced);        // false
    bool SetSpherePackRaytraceCallback(E3DHandle pack,
                                       E3D_SpherePackRaytraceCallback* callback);  // false
    bool SetSpherePackMeshSequence(E3DHandle pack, E3DHandle sequence);            // false
    bool SetSpherePackAlwaysVisible(E3DHandle pack, bool on);                      // false
    bool SetSpherePackVisible(E3DHandle pack, bool on);                            // false
    bool SetSpherePackOutside(E3DHandle pack, bool on);                            // false
    bool IsOutside(E3DHandle packOrMembership);                                    // false
    bool SetSpherePackPortalState(E3DHandle pack, bool on);                        // false
    E3DHandle CreatePortalMembership();
    bool ReleasePortalMembership(E3DHandle membership);                    // false
    int32_t NewPortalPos(E3DHandle membership, const Vector3d& position);  // 37
    bool SetSpherePackListener(E3DHandle pack, E3D_SpherePackMessageInterface* listener,
                               uint32_t flags, uint32_t searchMask,
                               uint32_t categoryMask);  // false
    bool SetSpherePackRangeSearch(E3DHandle pack, uint32_t searchMask, float radius,
                                  int32_t kind);  // false
    // A client object's search registration: the object's search part becomes
    // the sphere pack's listener and hears its messages as 1001 + the code.
    bool SetSpherePackSearchListener(E3DHandle pack, KorvaneSearch* owner, uint32_t flags,
                                     uint32_t searchMask, uint32_t categoryMask);  // false
    // The registered owner of the sphere pack hears which objects of the
    // search mask enter and leave the radius round it (mask 0 or radius 0
    // stops it). Kept when the owner registers again or gets a new sphere
    // pack. False for a pack without a registered owner.
    bool ListenToRange(E3DHandle pack, uint32_t searchMask, float radius);
    // The listener kept for a client object's search part; null when none.
    SearchListener* FindSearchListener(const KorvaneSearch* owner) const;
    const SpherePackInfo* GetInRange(E3DHandle pack, uint32_t filter, int32_t& count);  // null
    const SpherePackInfo* FindSpherePacksInRadius(const Vector3d& point, float radius,
                                                  uint32_t mask, int32_t& count, bool flat);
    const SpherePackInfo* GetSpherePackFromGuid(int32_t guid);
    const SpherePackInfo* GetVisibilityChange(int32_t& count);
    // The engine's world step: its range searches, then its light physics,
    // by `seconds`; the step it last ran with is kept for its readers.
    int32_t UpdateSearchAndPhysics(float seconds);
    float GetWorldStepSeconds() const { return worldStep_; }

    E3DHandle CreateCollisionZone();
    bool ReleaseCollisionZone(E3DHandle zone);            // false
    bool SetAcquireRegion(E3DHandle zone, float radius);  // false
    bool SetAcquireRegion(E3DHandle zone, const Vector3d& low, const Vector3d& high, float radius,
                          float value);                                                  // false
    bool Clear(E3DHandle zone);                                                          // false
    bool Acquire(E3DHandle zone, const Vector3d& position, const char* file, int line);  // false
    bool Render(E3DHandle zone);                                                         // false
    bool IsDirty(E3DHandle zone);                                                        // false
    bool GetLastQueryLocation(E3DHandle zone, Vector3d& out);                            // false
    const CollisionCylinder* GetCylinders(E3DHandle zone, int32_t& count);               // null, 0
    const CollisionSphere* GetSpheres(E3DHandle zone, int32_t& count);                   // null, 0
    const CollisionBox* GetOBBs(E3DHandle zone, int32_t& count);                         // null, 0
    const CollisionTri* GetWorld(E3DHandle zone, int32_t& count);                        // null, 0
    bool SetCollisionZoneState(E3DHandle zone, uint32_t state);                          // false
    bool SetMaxTriangles(E3DHandle zone, int32_t count);                                 // false
    bool SetWaterOffset(E3DHandle zone, float offset);                                   // false
    float GetGroundZ(E3DHandle zone, const Vector3d& position);                          // 0
    float GetGroundZ(E3DHandle zone, const Vector3d& position, Vector3d& normal, float value);  // 0
    bool IsFlatSurface(E3DHandle zone, const Vector3d& position, float radius, int32_t& count,
                       float limit);  // false, 0
    RayTraceTask* RayTrace(const Vector3d& start, const Vector3d& end, int32_t ignoreId,
                           uint32_t flags, E3D_RayTraceCallback* filter);
    bool QueueRayTrace(const Vector3d& start, const Vector3d& end, E3D_RayTraceCallback* callback,
                       void* userData, int32_t ignoreId, int32_t type, uint32_t flags);
    bool CancelRayTraces(E3D_RayTraceCallback* callback);
    void ServiceRayTraces();
    // The end of a drawn world frame: the frame's queued ray traces are
    // served now that everything stands where the frame drew it.
    void EndWorldFrame(float dt);
    int32_t GetPendingRayTraceCount() const;
    E3DHandle CreateBoundingVolumeSystem(StringRef name,
                                         const std::vector<E3D_BoundingVolume*>& volumes);
    bool ReleaseBoundingVolumeSystem(E3DHandle system);  // false
    bool RenderBoundingVolumeSystem(E3DHandle system);   // false
    bool LoadSurfaceMap(const char* fileName);
    bool GetSurfaceInfo(int32_t x, int32_t y, int* firstType, int* secondType, float* ground,
                        float* upper, float* water, bool& marker, bool& inWater);
    // The name of an object or surface kind ("terrain", "door", "water" ...).
    static const char* GetKindName(int32_t kind);
    // Effect packages (tag 5): the sequence handle is optional; a refused
    // handle gives the value in parentheses.  A released package's handle
    // reads as empty from then on.
    // No flag changes what the package factory makes.
    E3DHandle CreateEffectPackage(E3DHandle sequence, StringRef name,
                                  uint32_t flags = 0);              // null
    bool ReleaseEffectPackage(E3DHandle package);                   // false
    bool FadeIn(E3DHandle package, int32_t index, float time);      // false
    bool FadeOut(E3DHandle package, int32_t index, float time);     // false
    bool Hide(E3DHandle package, int32_t index);                    // false
    bool Show(E3DHandle package, int32_t index);                    // false
    bool TriggerEffect(E3DHandle package, StringRef key);           // false
    bool FadeInKey(E3DHandle package, StringRef key, float time);   // false
    bool FadeOutKey(E3DHandle package, StringRef key, float time);  // true
    bool SetWorldPositionAndOrientation(E3DHandle package, int32_t index, const Vector3d& position,
                                        const int32_t angles[3]);     // false
    int32_t GetEffectIndex(E3DHandle package, StringRef key);         // -1
    StringRef GetActualEffectName(E3DHandle package, int32_t index);  // null
    int32_t GetBoneIndex(E3DHandle package, int32_t index);           // 0
    bool IsInfinite(E3DHandle package, int32_t index);                // false
    E3DHandle GetEffectPackageMeshSequence(E3DHandle package);        // null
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

    // --- Effects, effectors, shield spheres and addenda (Engine3dEffects.cpp).
    // A refused handle gives the value on each line.  The flags are the
    // effect mode (0 finite and in view, 1 finite, 2 infinite, 3 any); on an
    // instance only an infinite effect gives its handle.
    E3DHandle CreateEffect(StringRef name, const Vector3d* position, const int32_t* angles,
                           E3DHandle instance, int32_t attachment, uint32_t flags);  // null
    // A free effect with its own hit record; the flags are the effect mode
    // (1 finite effects only, 3 any).
    E3DHandle CreateEffectWithParameters(StringRef name, const RayTraceRequest& parameters,
                                         const Vector3d* position, const int32_t* angles,
                                         uint32_t flags);  // null
    E3DHandle CreateEffectAt(StringRef name, uint32_t owner, const Vector3d& position,
                             const int32_t angles[3], int mode);
    bool TerminateEffect(E3DHandle effect);  // false
    bool TerminateEffectDeSpool(E3DHandle effect, const Vector3d& position,
                                const Vector3d& direction);                // false
    bool GetEffectPosition(E3DHandle effect, Vector3d& out);               // false
    bool SetEffectPosition(E3DHandle effect, const Vector3d& position);    // false
    bool SetEffectOrientation(E3DHandle effect, const int32_t angles[3]);  // false
    bool SetEffectPosSpool(E3DHandle effect, const Vector3d& position,
                           const Vector3d& reference);              // false
    bool SetEffectEndPoint(E3DHandle effect, const Vector3d& end);  // false
    bool SetModulateColor(E3DHandle effect, uint32_t colour);       // false
    bool SetRawColor(E3DHandle effect, uint32_t colour);            // false
    void SetGlobalAlpha(E3DHandle effect, int32_t alpha);
    bool FadeOut(E3DHandle effect, float time, bool terminate);  // false
    bool HideEffect(E3DHandle effect);                           // false
    bool ShowEffect(E3DHandle effect);                           // false
    bool DisableEffect(E3DHandle effect);                        // false
    void ExecuteRenderImmediate(E3DHandle effect, int32_t value);
    E3DHandle GetReprogrammedEffect(E3DHandle effect);                             // null
    bool SetEffectRaytrace(E3DHandle effect, bool on, int32_t value, void* data);  // false
    bool SetEffectRaytraceCollisionZoneFlags(E3DHandle effect, uint32_t flags);    // false
    E3DHandle LocateEffector(StringRef name);
    E3DHandle ExecuteEffector(E3DHandle effector, const Vector3d& position, const int32_t angles[3],
                              E3DHandle instance, int32_t value);  // null
    // Only the first call has effect.
    void ConfigureEffectPools(uint32_t high, uint32_t medium, uint32_t low);
    bool SuspendEffects();
    bool ResumeEffects();
    float GetEffectTimeScale() const;
    bool GetAddendumValue(StringRef name, int32_t key, float& out) const;
    bool LookupAlias(StringRef meshSystem, StringRef& out) const;
    bool SetAddendumPoints(StringRef meshSystem, int32_t count, const float* points, float value);
    const float* GetAddendumPoints(StringRef meshSystem, int32_t& count, float& value) const;
    // At most 16 spheres; a key already present answers true and changes nothing.
    bool AddShieldSphere(const Vector3d& centre, float radius, uint32_t key, uint8_t active);
    bool RemoveShieldSphere(uint32_t key);
    bool SetShieldSphereActive(uint32_t key, uint8_t active);
    bool LocateShieldSphere(const Vector3d& position);
    // Every shield goes with the world it stood in.
    void ClearShieldSpheres();

    // --- Materials, textures, vertex buffers, combined mesh files, videos,
    // lights and the time of day (Engine3dResources.cpp).
    bool GetMaterialSize(E3DHandle material, int stage, int size[2]);  // false
    // The slot keeps the last name read; a refused handle leaves it.
    StringRef GetMaterialName(E3DHandle material);
    bool SetMaterialTexture(E3DHandle material, E3DHandle texture, int stage);  // false
    bool SetMaterialTextureTransform(E3DHandle material, const float transform[16],
                                     int stage);                             // false
    E3DHandle CreateMaterialFromTexture(StringRef name, E3DHandle texture);  // null
    int32_t GetSurfaceType(E3DHandle material);                              // 0
    void SetSurfaceType(E3DHandle material, int32_t type);
    void SetMaterialUseGlobalLight(E3DHandle material, bool on);
    // Modes 0 to 8; a change re-applies the mode to every material.
    void SetRenderMode(int mode);
    int GetRenderMode() const;
    // The names (valid until the next call) and their count; null when none.
    const StringRef* ListMaterials(const char* pattern, int32_t& count);
    bool IsMaterialVideoDone(StringRef material);
    StringRef GetMaterialVideoName(StringRef material);
    Video* LocateMaterialVideo(StringRef name);
    bool UnloadMediaByName(StringRef name);
    bool UnloadMaterialAndTexture(StringRef material, StringRef name);
    bool ReplaceTextureEverywhere(StringRef from, StringRef to);
    bool ClearTextureReplacement();
    void ClearMaterialLights();
    void AddMaterialLight(StringRef name, StringRef light);
    // At least 64 MB; answers the stored limit.
    int32_t SetTextureMemoryLimit(int32_t bytes);
    void ResetTextureLimit(int32_t);
    bool AddTextureReference(StringRef name);
    E3DHandle CreateVertexBuffer(int format, uint32_t count);       // null
    bool ReleaseVertexBuffer(E3DHandle buffer);                     // false
    uint8_t* LockVertexBuffer(E3DHandle buffer);                    // null
    bool UnlockVertexBuffer(E3DHandle buffer, uint32_t count);      // false
    bool RenderVertexBuffer(E3DHandle buffer, E3DHandle material);  // false
    int LoadUberMesh(E3DHandle file);                               // 0
    int LoadMapUberMesh(E3DHandle file);                            // 0
    bool LoadOptionalParts(E3DHandle file);                         // false
    bool UnloadOptionalParts(E3DHandle file);                       // false
    bool ReleaseUberMesh(E3DHandle file);                           // false
    // rule 1: unload on zone change; 2: do not load.
    void SetMeshSystemRule(uint32_t rule, StringRef name);
    bool StepMapLoad(float& progress);
    void BeginMapLoad();
    void EndMapLoad();
    E3DHandle CreateVideo(StringRef name);
    LightRecord* SetCurrentLight(StringRef name, int32_t value);
    StringRef GetCurrentLightName();
    // Without a light setup: colour -1, far 8192, start 0.1, end 1.
    bool GetFogSettings(uint32_t& colour, float& farDistance, float& start, float& end) const;
    int UpdateDynamicLights(int32_t value);
    TimeOfDayCycle& GetTimeOfDayCycle() const;
    void LoadTimeOfDay(StringRef name);
    void SetTimeOfDay(float seconds);
    void SetTimeOfDayRate(float rate);
    float GetTimeOfDay() const;
    void AdvanceTimeOfDay(float step, bool apply);

    // --- Textures and flat files beyond the fast rows (Engine3dTextures.cpp).
    // The stage takes the texture (kind texture) through the material factory.
    bool ForceTexture(E3DHandle material, int stage, Texture* texture);  // false
    // The level-0 texels; a lock that succeeds also reports the size.
    uint8_t* LockTexture(E3DHandle texture, int32_t& width, int32_t& height,
                         int32_t& pitch);  // null
    // 1 when a locked texture was unlocked.
    int UnlockTexture(E3DHandle texture);  // 0
    bool SetTextureFlatFile(StringRef name, uint32_t classBits, uint32_t loadMask, bool loadNow);
    bool LoadTextureFromFlatFile(uint32_t classBits, StringRef name, int index);
    // Gives the flat file back wherever it is registered, with its textures.
    bool ReleaseFlatFile(E3DHandle flatFile);  // false
    // Only one texture of the group stays loaded.
    void SetMutuallyExclusiveTextures(int32_t count, const StringRef* names);
    void SetTextureLoadRate(int32_t rate);
    void SetTextureOption(uint32_t word);
    void SetTextureSwitch(uint8_t value);
    // Loads the textures of one size class from the named flat file; the
    // number loaded.
    int32_t LoadFlatFileTextures(int32_t sizeClass, StringRef flatFile, int32_t value);
    // arguments[0] names the flat file; false when none has the name.
    bool UnloadFlatFileTextures(int32_t count, const StringRef* arguments);
    // Bytes; 0 without a device.
    uint32_t GetAvailableTextureMemory() const;
    // Every material takes its textures from the texture factory again.
    void ResetMaterialFactory();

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
    std::vector<StringRef> fullSkeletonMeshes_;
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
    float worldStep_ = 0.0f;
    // What the world rows made and keep; goes before the world services.
    std::unique_ptr<Engine3dWorld> world_;
    RenderAppWrapper wrapper_;
    // The render, effect and resource facades' own slots and tables.
    std::unique_ptr<RenderFacadeState> facade_;
    RenderFacadeState& Facade();
};

}  // namespace engine3d
