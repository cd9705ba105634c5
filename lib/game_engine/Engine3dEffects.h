#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

struct ShieldSphereTable;

// Running effects, effectors, the effect pools, addenda and shield spheres.
// One face of the engine object, which inherits it; it reaches the
// engine's services through the engine it is made with.
class Engine3dEffects {
public:
    explicit Engine3dEffects(Engine3d& engine);
    ~Engine3dEffects();
    Engine3dEffects(const Engine3dEffects&) = delete;
    Engine3dEffects& operator=(const Engine3dEffects&) = delete;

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

private:
    ShieldSphereTable& Shields();

    Engine3d& engine_;
    // Made on first use; it outlives the effect factory, which points into it.
    std::unique_ptr<ShieldSphereTable> shields_;
};

}  // namespace engine3d
