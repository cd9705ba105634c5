#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/RenderAppWrapper.h"
#include "game_engine/RenderSeams.h"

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
class Universe;
class RayTraceFactory;
class RangeSearchManager;
class FastPhysicsFactory;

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
