#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

// Materials, vertex buffers, combined mesh files, videos, lights and the time of day.
// One face of the engine object, which inherits it; it reaches the
// engine's services through the engine it is made with.
class Engine3dResources {
public:
    explicit Engine3dResources(Engine3d& engine) : engine_(engine) {}
    Engine3dResources(const Engine3dResources&) = delete;
    Engine3dResources& operator=(const Engine3dResources&) = delete;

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

private:
    Engine3d& engine_;
    // The slots the name answers live in until the next call.
    StringRef materialName_;
    StringRef lightName_;
    std::vector<StringRef> materialList_;
};

}  // namespace engine3d
