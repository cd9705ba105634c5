#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

struct Matrix;

namespace engine3d {

class Effect;
class Effector;
class Material;
class MeshSystem;
struct EffectLayerSlot;

// What an effect's update assembles for one layer before handing it to the
// layer drawing. The value pointers point into the effect's stream.
struct EffectLayerRecord {
    enum Flags : uint32_t {
        LayerMaterial = 0x1,
        LayerMesh = 0x2,
        LayerSize = 0x4,
        LayerWidth = 0x8,
        LayerAngle = 0x10,
        LayerDirection = 0x20,
        LayerPointPair = 0x40,
        LayerPointPair2 = 0x80,
        LayerFadeHeadOn = 0x100,
        LayerFadeSide = 0x200,
        LayerOrientation = 0x400,
        LayerScale = 0x800,
        LayerCentered = 0x1000,
        LayerOffset = 0x20000,
        LayerAlignWorld = 0x80000,
    };

    Vector3d camera;
    float frameTime = 0;
    int32_t extra = 0;
    bool alive = true;
    bool firstFrame = false;
    const Matrix* attachment = nullptr;
    int layerIndex = 0;
    uint32_t flags = 0;
    Material* material = nullptr;
    MeshSystem* mesh = nullptr;
    int32_t frameIndex = -1;
    uint32_t colour = 0xFFFFFFFFu;
    float* size = nullptr;
    float* width = nullptr;
    float* angle = nullptr;
    float* pointPair = nullptr;
    float* pointPair2 = nullptr;
    float* layerOffset = nullptr;
    float* orientation = nullptr;
    float* scale = nullptr;
    float* scaleMinimum = nullptr;
    float* scaleMaximum = nullptr;
    float* sizeRange = nullptr;
    float* widthRange = nullptr;
    Vector3d direction;
    float rampStart = 0;
    float rampClock = 0;

    // Back to an empty layer (after each drawn layer).
    void ResetLayer() {
        flags = 0;
        material = nullptr;
        mesh = nullptr;
        frameIndex = -1;
        colour = 0xFFFFFFFFu;
        size = width = angle = pointPair = pointPair2 = layerOffset = orientation = scale =
            scaleMinimum = scaleMaximum = sizeRange = widthRange = nullptr;
        direction = Vector3d();
    }
};

// The events an effect sends to the object that owns it.
enum EffectEvent : int32_t {
    kSpin = 0,
    kSpinUp = 1,
    kSpinDown = 2,
    kEffectOn = 3,
    kEffectOff = 4,
    kToggleEffect = 5,
    kChangeLight = 6,
    kSetSwapPackage = 7,
    kRemoveSwapPackage = 8,
    kTriggerAnimation = 12,
    kStopAnimation = 13,
};

// The receiver of an effect's timed object actions and spin events.
class EffectActionReceiver {
public:
    virtual ~EffectActionReceiver() = default;
    // values: the spin amounts, or {value, target} of an action; names: the
    // action's name and its second name.
    virtual void OnEffectEvent(int32_t event, StringRef name, Effector* effector,
                               const float (&values)[3], uint32_t target, StringRef second) = 0;
};

}  // namespace engine3d

namespace engine3d {

class PointTrail;

// The frame's world outside the effect records: layer drawing, animated
// materials, lights, sounds, the camera and point trails.
// Each default does nothing, which is what an effect meets when that part
// of the engine is absent.
class EffectFrameHooks {
public:
    virtual ~EffectFrameHooks() = default;
    virtual void DrawLayer(Effect&, EffectLayerRecord&) {}
    // Frames of an animated material; 0 for a still one.
    virtual int MaterialFrameCount(Material*) { return 0; }
    virtual float FarDistance() { return 1e30f; }
    virtual void ExtendMaterialFar(Material*, float /*distance*/) {}
    virtual void StartTimedLight(void* /*light*/, const Vector3d&, float /*duration*/) {}
    virtual void* CreateFollowingLight(void* /*light*/, const Vector3d&) { return nullptr; }
    virtual void MoveFollowingLight(void* /*light*/, const Vector3d&, float /*intensity*/) {}
    virtual void JoltCamera(StringRef, const Vector3d&, float, float, float) {}
    virtual void PlayWavePackage(StringRef, const Vector3d&, const int32_t (&)[3],
                                 float /*distance*/, int32_t /*volume*/, uint32_t /*flags*/) {}
    virtual PointTrail* CreatePointTrail(int32_t /*segments*/, float /*width*/, float /*second*/,
                                         uint32_t /*mode*/) {
        return nullptr;
    }
    virtual void SetPointTrailValue(PointTrail*, int /*opcode*/, float) {}
    virtual void SetPointTrailStream(PointTrail*, const uint32_t (&)[9]) {}
    virtual bool IsInView(const Vector3d&) { return true; }
    virtual void FlushDeferred() {}
};

}  // namespace engine3d
