#pragma once
// Other spellings callers use for engine operations.  The engine's own names
// are the real ones; each row here forwards to the operation of the same
// meaning and adds nothing.
#include <bit>
#include <cmath>
#include <cstdint>

#include "game_engine/Engine3d.h"
#include "game_engine/GeometrySearch.h"
#include "game_engine/MyThunk.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/MeshControl.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/portal/PortalSystemState.h"
#include "game_engine/render/GammaFader.h"
#include "game_engine/render/RenderAppWrapper.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d::aliases {

// Engine3d: the decals of either name within the sphere fade by the rate.
inline bool FadeDecalsInSphere(Engine3d& engine, StringRef nameA, StringRef nameB,
                               const Vector3d& centre, float radius, float rate) {
    return engine.PlaceDecalOnSurface(nameA, nameB, centre, radius, rate);
}

// RenderCore
inline uint8_t RunFrame(RenderCore& core) {
    return core.BeginFrame();
}
inline void SetApplication(RenderCore& core, RenderApp* app) {
    core.SetRenderApp(app);
}
inline bool StartApplication(RenderCore& core, int value) {
    return core.Startup(value) != 0;
}
inline bool IsZoomed(const RenderCore& core) {
    return core.IsNarrowFieldOfView();
}
inline float WorldToScreenAny(const RenderCore& core, const Vector3d& point, ScreenPoint& out,
                              bool& inFront) {
    return core.WorldToScreenUnclipped(point, out, inFront);
}
inline int ReleaseDeviceResources(RenderCore& core) {
    return core.ReleaseDeviceObjects();
}
inline void ResetStateCache(RenderCore& core) {
    core.ResetRenderStates();
}
inline void RestoreDeviceObjects(RenderCore& core) {
    core.RestoreIndexBuffers();
}
inline void DrawVertexBuffer(RenderCore& core, VertexBuffer& buffer, Material* material) {
    core.RenderVertexBuffer(material, nullptr, false, buffer);
}
inline bool SetCameraShake(RenderCore& core, const char* name) {
    return core.LoadCameraShake(name);
}
inline bool ApplyCameraShake(RenderCore& core, float frameTime, Vector3d& offset,
                             int32_t angles[3]) {
    return core.GetCameraShake(frameTime, offset, angles);
}
inline void InvalidateIndexBuffer(IndexBuffer& buffer) {
    buffer.SaveForReset();
}
inline void BeginMipBias(RenderCore& core) {
    core.SetSharpMipBias();
}
inline void EndMipBias(RenderCore& core) {
    core.ResetMipBias();
}

// GammaControl: its brightness is the fader's offset, its gamma the fader's brightness.
inline void GammaControlSetBrightness(GammaFader& fader, float value) {
    fader.SetOffset(value);
}
inline void GammaControlSetGamma(GammaFader& fader, float value) {
    fader.SetBrightness(value);
}

// MyThunk spellings of engine object operations (the engine object's are real).
inline bool EndScene(MyThunk& thunk) {
    return thunk.GetEngine().EndScene();
}

// E3D_RenderApp: the fourth slot, which some callers call DrawUserInterface,
// is OnDeviceRestored.
inline void DrawUserInterface(E3D_RenderApp& app) {
    app.OnDeviceRestored();
}

// The animation cache's listing.
inline bool DumpAnimationCache(const AnimationFactory& cache) {
    return cache.WriteAnimationCache();
}

// The mesh code's names for a playing control: an animation influence.
using AnimationInfluence = MeshControl;
inline void AdvanceOne(AnimationInfluence& influence, float time) {
    influence.Update(time, true);
}
inline void AdvanceSeveral(AnimationInfluence& first, int count, AnimationInfluence* const* others,
                           float time) {
    first.UpdateList(others, count, time);
}
inline void Reset(AnimationInfluence& influence) {
    influence.Reset();
}
inline void Release(AnimationInfluence& influence) {
    influence.Release();
}
inline void BlendSample(MeshSequence& sequence, int32_t bone, const BonePose& sample,
                        float weight) {
    sequence.ApplyPose(bone, sample, weight);
}
inline void ReleaseInfluence(MeshSequence& sequence, AnimationInfluence* influence) {
    sequence.ReturnControl(influence);
}

// Mesh systems and bones: other callers' names for the facade's operations.
// GetBonePos and GetBoneRot are the checked forms, not the fast twins.
inline bool UnloadMeshSystem(Engine3d& engine, StringRef name) {
    return engine.ReleaseMeshSystemByName(name);
}
inline int32_t FindBoneIndex(Engine3d& engine, StringRef system, StringRef bone) {
    return engine.FindMeshSystemBoneIndex(system, bone);
}
inline bool GetBonePos(Engine3d& engine, E3DHandle sequence, int32_t bone, Vector3d& out) {
    return engine.GetBonePos(sequence, bone, out);
}
inline bool GetBoneRot(Engine3d& engine, E3DHandle sequence, int32_t bone, int32_t out[3]) {
    return engine.GetBoneRot(sequence, bone, out);
}

// Geometry search: the sphere-pack code's names for the radius search and the
// ray test against an upright cylinder.
inline int32_t KdTreeSearch(const SpherePackTree& tree, uint32_t mask, const Vector3d& point,
                            float radius, SpherePackResult* out, int32_t maximum, bool flat) {
    return tree.FindInRadius(mask, point, radius, out, maximum,
                             flat ? SpherePackTree::kIgnoreHeight : 0u);
}
struct VerticalCylinder {
    float centreX = 0, centreY = 0, radius = 0, bottomZ = 0, height = 0;
};
inline bool SegmentCylinderTest(const VerticalCylinder& c, const Vector3d& start,
                                const Vector3d& direction, float length, Vector3d& entry,
                                Vector3d& second) {
    const SpherePackObject body{{c.centreX, c.centreY, c.bottomZ}, c.radius, c.height, 0};
    return SpherePackCylinder::IntersectRay(body, start, direction, length, entry, second);
}

// The spatial world: the object framework's and map loader's names.
inline bool GetTerrainCell(Engine3d& engine, int32_t x, int32_t y, int* firstKind, int* secondKind,
                           float* lower, float* upper, float* water, bool* flag,
                           bool* waterPresent) {
    bool marker = false, wet = false;
    const bool floor =
        engine.GetSurfaceInfo(x, y, firstKind, secondKind, lower, upper, water, marker, wet);
    if (flag != nullptr) {
        *flag = marker;
    }
    if (waterPresent != nullptr) {
        *waterPresent = wet;
    }
    return floor;
}
inline bool LoadSurface(Engine3d& engine, const char* fileName) {
    return engine.LoadSurfaceMap(fileName);
}
inline bool AddLocationObject(Engine3d& engine, StringRef meshSystem, const Vector3d& position,
                              const Vector3d& scale, const int32_t angles[3]) {
    return engine.PlaceObject(meshSystem, position, scale, angles);
}
inline bool PE_AddMeshName(Engine3d& engine, StringRef meshSystem) {
    return engine.PortalEditorLoad(meshSystem);
}
inline bool PE_MapLoaded(Engine3d& engine) {
    return engine.PortalEditorApply();
}
inline int32_t UpdateWorld(Engine3d& engine, float seconds) {
    return engine.UpdateSearchAndPhysics(seconds);
}
inline bool SetSpherePackFlag40(Engine3d& engine, E3DHandle pack, bool on) {
    return engine.SetSpherePackAlwaysVisible(pack, on);
}
inline int32_t GetRayTraceQueueLoad(const Engine3d& engine) {
    return engine.GetPendingRayTraceCount();
}
inline void BeginGlobalAlpha(Engine3d& engine, uint32_t colour) {
    engine.BeginInteriorDraw(colour);
}
inline void EndGlobalAlpha(Engine3d& engine) {
    (void)engine.EndInteriorDraw();
}
// The object framework's interface form: each state of the tree in turn.
inline bool GetMeshStates(Engine3d& engine, E3DHandle tree, E3D_MeshStateInterface& callback) {
    std::vector<E3DHandle> states;
    if (!engine.GetMeshStates(tree, states)) {
        return false;
    }
    for (E3DHandle state : states) {
        callback.OnMeshState(state);
    }
    return true;
}
inline bool FadeInKey(Engine3d& engine, E3DHandle state, StringRef key, float time, int32_t mode) {
    return engine.FadeInKey(state, key, time, mode);
}
inline bool FadeOutKey(Engine3d& engine, E3DHandle state, StringRef key, float time, int32_t mode) {
    return engine.FadeOutKey(state, key, time, mode);
}
// Render, effect and resource facades: other callers' names.
inline void ResetRenderStates(Engine3d& engine) {
    engine.ResetRenderStateCache();
}
inline void SetGammaBrightness(Engine3d& engine, float value) {
    engine.SetBrightness(value);
}
inline void SetGammaContrast(Engine3d& engine, float value) {
    engine.SetGamma(value);
}
inline void PrepareMapLoad(Engine3d& engine) {
    engine.BeginMapLoad();
}
inline void FinishMapLoad(Engine3d& engine) {
    engine.EndMapLoad();
}
inline bool PreloadMeshesStep(Engine3d& engine, float& progress) {
    return engine.StepMapLoad(progress);
}
inline void SetMeshLoadRule(Engine3d& engine, uint32_t rule, StringRef name) {
    engine.SetMeshSystemRule(rule, name);
}
inline int IsBoxVisible(const Engine3d& engine, const Vector3d& low, const Vector3d& high) {
    return engine.TestBoxVisibility(low, high);
}
// This form takes the squared radius.
inline int IsSphereVisible(const Engine3d& engine, const Vector3d& centre, float radiusSquared) {
    return engine.TestSphereVisibility(centre, std::sqrt(radiusSquared));
}
inline float GetTimeScale(const Engine3d& engine) {
    return engine.GetEffectTimeScale();
}
// A shield sphere switched on or off by its key.
inline bool SetShieldSphereEnabled(Engine3d& engine, uint32_t key, bool enabled) {
    return engine.SetShieldSphereActive(key, enabled ? 1 : 0);
}
inline void SetEffectLimits(Engine3d& engine, uint32_t high, uint32_t medium, uint32_t low) {
    engine.ConfigureEffectPools(high, medium, low);
}
inline E3DHandle CreateEffector(Engine3d& engine, StringRef name) {
    return engine.LocateEffector(name);
}
inline const float* GetCachedOutline(const Engine3d& engine, StringRef meshSystem, int32_t& count,
                                     float& height) {
    return engine.GetAddendumPoints(meshSystem, count, height);
}
inline bool CacheOutline(Engine3d& engine, StringRef meshSystem, int32_t count, const float* points,
                         float value) {
    return engine.SetAddendumPoints(meshSystem, count, points, value);
}
inline const StringRef* FindMaterialNames(Engine3d& engine, const char* pattern, int32_t& count) {
    return engine.ListMaterials(pattern, count);
}
inline bool ReleaseMapMaterials(Engine3d& engine, StringRef material, StringRef name) {
    return engine.UnloadMaterialAndTexture(material, name);
}
inline bool ResetEffects(Engine3d& engine) {
    return engine.ResumeEffects();
}
inline bool ClearEffects(Engine3d& engine) {
    return engine.SuspendEffects();
}
inline bool FindMeshSubstitute(const Engine3d& engine, StringRef meshSystem, StringRef& out) {
    return engine.LookupAlias(meshSystem, out);
}
inline bool FindObjectZOffset(const Engine3d& engine, StringRef name, int32_t key, float& out) {
    return engine.GetAddendumValue(name, key, out);
}
inline bool GetWorldName(const Engine3d& engine, StringRef& out) {
    return engine.GetMapName(out);
}
// Places the named decal at the trace's hit; false only for a name no decal
// package has (a hit the package cannot mark still answers true).
inline bool PlaceDecalAtHit(MyThunk& thunk, StringRef name, const RayTraceTask& hit) {
    DecalFactory* decals = thunk.GetEngine().GetDecalFactory();
    if (decals == nullptr || decals->LocateDecalPackage(name) == nullptr) {
        return false;
    }
    (void)thunk.CreateDecal(name, hit);
    return true;
}
// A debug line is the degenerate triangle (a, b, b).
inline void DrawLine(Engine3d& engine, const Vector3d& a, const Vector3d& b, uint32_t colour,
                     float lifetime) {
    engine.DrawTriangle(a, b, b, colour, lifetime);
}
// The point form: an upright white sprite centred on the point.
inline void Facing(MyThunk& thunk, E3DHandle material, const Vector3d& position, float width,
                   float height) {
    const uint32_t values[5] = {std::bit_cast<uint32_t>(width), std::bit_cast<uint32_t>(height), 0,
                                0xFFFFFFFFu, 1};
    thunk.Facing(material, position, values);
}
// The strip form: a band with a u and a colour at each end.
inline void Facing(MyThunk& thunk, E3DHandle material, const Vector3d& from, const Vector3d& to,
                   float width, float u0, float u1, uint32_t colour0, uint32_t colour1) {
    thunk.Facing(material, from, to, width, u0, u1, colour0, colour1);
}

}  // namespace engine3d::aliases
