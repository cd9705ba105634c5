#pragma once

namespace engine3d {

struct RayTraceTask;

// What the game gives an effect whose segment traces rays (a beam or
// tracer): each frame's hit. The effect keeps it as an untyped pointer
// (Effect::SetRaytrace), so it must be stored as this type.
class E3D_EffectRaytraceCallback {
public:
    virtual ~E3D_EffectRaytraceCallback() = default;
    // True when the hit was taken.
    virtual bool OnEffectRaytraceHit(RayTraceTask& hit) = 0;
};

}  // namespace engine3d
