#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/world/RayTraceTask.h"

namespace engine3d {

class EffectFactory;
class EffectInterface;
class Effector;
class FastPhysicsFactory;
class FastPhysicsObject;
class PointTrail;
struct EffectLayerRecord;

// Positions handed to an effect ahead of time and played back one per frame.
struct EffectSpool {
    enum State : int32_t { New = 1, Waiting = 2, DeSpooling = 4 };
    static constexpr int kPositions = 256;
    static constexpr float kWait = 0.05f;
    Vector3d positions[kPositions];
    int32_t writeIndex = 0;
    int32_t readIndex = 0;
    int32_t state = New;
    float accumulatedWait = 0;
    float wait = kWait;
    Vector3d direction;
    Vector3d finalPosition;
    Vector3d finalDirection;
};

// State flags (the first flag word).
struct EffectState {
    enum : uint32_t {
        EffectInfinite = 0x1,
        ExpireOnAnimation = 0x2,
        Collision = 0x4,
        CollisionDeath = 0x8,
        FirstFrame = 0x20,
        MatrixValid = 0x40,
        Hidden = 0x100,
        FadingOut = 0x200,
        FadingIn = 0x400,
        AttachOffset = 0x800,
        AlwaysEmit = 0x4000,
        Packaged = 0x8000,
        Terminate = 0x10000,
        Oriented = 0x20000,
        HasDynamicLight = 0x40000,
        Collided = 0x100000,
        BounceDeath = 0x200000,
        AtRest = 0x400000,
        OneShot = 0x1000000,
        RawColor = 0x2000000,
        ModulateColor = 0x4000000,
        Updated = 0x8000000,
        Delayed = 0x10000000,
    };
};
// Mode flags (the second flag word).
struct EffectMode {
    enum : uint32_t {
        PositionStale = 0x2,
        DistanceFade = 0x4,
        WellActive = 0x8,
        GlobalAlpha = 0x10,
        EffectDisabled = 0x20,
        DomeCulled = 0x40,
        EffectNeverCull = 0x80,
        FadedOut = 0x100,
        NeedsFlush = 0x200,
        RayCollide = 0x400,
        SegmentCulled = 0x800,
        SegmentVisible = 0x1000,
        SegmentHit = 0x2000,
        EffectTerminateChildren = 0x8000,
        EffectClampOk = 0x10000,
        HiddenByRequest = 0x20000,
        TerminateAfterFade = 0x40000,
        HasEndPoint = 0x80000,
        EmitEnded = 0x100000,
        CountedInfinite = 0x200000,
        OwnedInfinite = 0x400000,
        Spawning = 0x800000,
    };
};

// One running instance of an effector: the values drawn at its creation and
// its stream, the words the per-frame executor walks and rewrites.
// Effects are ray-trace callbacks so that a beam's collision ray can name
// them; they queue no traces of their own, so a result has nothing to do.
class Effect : public E3D_RayTraceCallback {
public:
    void OnRayTraceResult(bool, RayTraceTask&) override {}

    // The pending word: the physics body touched something.
    static constexpr uint32_t kPendingHit = 0x2;
    static constexpr int kLayerSlots = 8;

    // Per-layer state the executor keeps between frames.
    struct LayerSlot {
        float values[2] = {0, 0};
        uint32_t cleared = 0;
        uint32_t word = 0;
        uint8_t frameCount = 0;
        uint8_t frame = 0;
        uint16_t flags = 0;
        PointTrail* trail = nullptr;
    };

    // A live effect's link word, and the word it holds once destroyed.
    static constexpr uint32_t kLiveMark = 0xFDFDFDFDu, kDeadMark = 0xFEFEFEFEu;

    Effect();
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // Clears to the creation defaults and takes the effector's name; the
    // layers' point trails go to `freedTrails` (freed at the end of the frame).
    void Reset(Effector* from, std::vector<PointTrail*>* freedTrails = nullptr);

    // The stream: 32-bit words, an opcode word and its operands per record.
    // Words beyond the capacity are refused (Overflowed); without a capacity
    // the stream grows as needed (the measuring pass).
    void SetStreamCapacity(uint32_t bytes);
    uint32_t GetStreamCapacity() const { return streamLimitWords_ * 4; }
    void PushWord(uint32_t word);
    void PushFloat(float value);
    bool Overflowed() const { return overflowed; }
    E3DHandle GetHandle() const { return E3DHandle::Of(handle_); }
    bool HasState(uint32_t bits) const { return (stateFlags & bits) != 0; }

    // Control from the game and from effect packages.
    void Terminate();
    void FadeOut(float time, bool terminate);
    void FadeIn(float time);
    void SetHiddenByRequest(bool hide);
    void SetAttachment(EffectInterface* object, int32_t index);
    void SetOrientation(const int32_t (&angles)[3]);
    void SetRaytrace(bool on, int32_t value, void* callback);
    void AddRaytraceFlags(uint32_t flags) { rayCollisionFlags |= flags; }
    void SetEndPoint(const Vector3d& point);
    void SetModulateColor(uint32_t colour);
    void SetRawColor(uint32_t colour);
    void SetGlobalAlpha(int32_t value);
    void Disable() { modeFlags |= EffectMode::EffectDisabled; }
    // Appends a position to the spool (made on first use).
    void SetPosSpool(const Vector3d& at, const Vector3d& direction);
    // Ends the spool at the final position; without a spool, terminates.
    void TerminateDeSpool(const Vector3d& finalPosition, const Vector3d& direction);
    // One frame of the spool before the update: false while the effect waits.
    bool StepSpool(float frameTime);
    // One frame: false when the effect is done (the caller releases it).
    bool Update(const Vector3d& camera, float frameTime, int32_t extra = 0);
    // While the position is stale: the world position again (the physics
    // body's, which the position follows; the attachment's with the attach
    // offset; or the position), and whether a force dome culls an infinite
    // effect.
    void RefreshWorldPosition(const Matrix* attachment);
    // Creates one child of the effector at this effect (or at its segment's end).
    void SpawnChild(EffectLayerRecord& layer, Effector* child);
    // Back to the pools through the owning factory.
    void Release();
    // Handles given out for this life read as empty from now on.
    void ReleaseHandle() { handle_.Release(); }
    bool HasMode(uint32_t bits) const { return (modeFlags & bits) != 0; }

    uint32_t linkMark = kLiveMark;
    Effect* next = nullptr;
    Effect* previous = nullptr;
    StringRef name;
    void* listNode = nullptr;
    uint32_t stateFlags = EffectState::FirstFrame;
    uint32_t modeFlags = 0;
    uint32_t pending = 0;
    uint32_t cursor = 0;        // word index of the executor's read position
    uint32_t streamLength = 0;  // bytes written
    // Sized by the pool class; a write beyond it is counted, never made.
    std::vector<uint32_t> stream;
    bool overflowed = false;
    float timeScale = 1.0f;
    int32_t revision = 0;
    float trailDecayTime = 0.2f;
    Vector3d worldPosition;
    Vector3d previousPosition;
    Vector3d velocity;
    Vector3d position;
    int32_t orientation[3] = {0, 0, 0};
    int32_t attachIndex = 0;
    EffectInterface* attachObject = nullptr;
    float lifespan = 0;
    float age = 0;
    float startDelay = 0;
    float force = 0;
    Vector3d forceDirection;
    float fadeStartTime = 0;
    float fadeRate = 255.0f;
    int32_t alpha = 255;
    float fadeStartAlpha = 0;
    float alphaFactor = 1.0f;
    float fadeNear = 0, fadeFar = 0;
    Matrix rotation;
    Vector3d gravityVelocity;
    Vector3d attachOffset;
    float audioDistance = 32.0f;
    int32_t audioVolume = 63;
    uint32_t audioFlags = 0;
    void* dynamicLight = nullptr;
    uint32_t colourOverride = 0;
    Effector* effector = nullptr;
    LayerSlot layers[kLayerSlots];
    float friction = 0.9f;
    float radius = 0.05f;
    float restitution = 0.2f;
    Vector3d wellPosition;
    Vector3d wellOffset;
    float wellSpeed = 0;
    int32_t rayCollisionValue = 0;
    void* rayCollisionCallback = nullptr;
    Vector3d segmentEnd;
    Vector3d requestedEnd;
    uint32_t rayCollisionFlags = 0x10000F;
    uint32_t serial = 0;
    uint32_t parentSerial = 0;
    Vector3d lastWorldPosition;
    void* actionReceiver = nullptr;
    int32_t tier = 0;
    void* owningBlock = nullptr;
    FastPhysicsFactory* physicsGroup = nullptr;
    FastPhysicsObject* physicsBody = nullptr;
    std::unique_ptr<EffectSpool> spool;
    EffectFactory* owner = nullptr;

private:
    static constexpr uint32_t kUnlimited = 0xFFFFFFFFu / 4;
    uint32_t streamLimitWords_ = kUnlimited;
    EngineHandle handle_;
};

}  // namespace engine3d
