#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

// The appearance of model instances: skins, materials, alpha, passes and culling.
// One face of the engine object, which inherits it; it reaches the
// engine's services through the engine it is made with.
class Engine3dLooks {
public:
    explicit Engine3dLooks(Engine3d& engine) : engine_(engine) {}
    Engine3dLooks(const Engine3dLooks&) = delete;
    Engine3dLooks& operator=(const Engine3dLooks&) = delete;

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

private:
    Engine3d& engine_;
    std::vector<StringRef> fullSkeletonMeshes_;
};

}  // namespace engine3d
