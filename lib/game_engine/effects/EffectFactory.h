#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/effects/EffectLayer.h"
#include "game_engine/effects/EffectPools.h"
#include "game_engine/effects/EffectSeams.h"
#include "game_engine/effects/EffectTierList.h"
#include "game_engine/effects/Effector.h"

namespace engine3d {

class AsciiDatabase;
class DynamicLightFactory;
class E3D_AudioServices;
class E3D_FileServices;
class Effect;
class FastPhysicsFactory;
class PointTrail;
class RayTraceFactory;
class Universe;
class WavePackageFactory;
class EffectEngineHooks;
class Engine3dGlobals;
class MaterialBinder;
class MeshFactory;
class PrefetchQueue;
class RenderCore;

// What the effect factory reaches; every link may be null (its step is
// skipped).
struct EffectFactoryLinks {
    EffectCompileLinks compile;
    const Engine3dGlobals* options = nullptr;  // the prefetch switch
    MaterialBinder* materials = nullptr;
    PrefetchQueue* prefetch = nullptr;
    MeshFactory* meshes = nullptr;
    RenderCore* core = nullptr;             // whether a position is in view
    E3D_FileServices* files = nullptr;      // fatal errors (none: the process ends)
    E3D_AudioServices* audio = nullptr;     // the deferred sounds
    Universe* universe = nullptr;           // the physics group's world triangles
    RayTraceFactory* rayTraces = nullptr;   // the decals' immediate traces
    DynamicLightFactory* lights = nullptr;  // lights the effects start and move
    WavePackageFactory* waves = nullptr;    // the wave packages effects play
};

// A force dome of the facade's array: effects don't cross its boundary.
struct ForceDome {
    uint8_t active = 0;
    uint32_t key = 0;
    Vector3d centre;
    float radius = 0;
    float radiusSquared = 0;
};

// A sound an effect asked for, played at the end of the frame's update.
struct EffectSoundRequest {
    StringRef name;
    int32_t threeD = 1;
    int32_t mode = 1;
    Vector3d position;
    int32_t orientation[3] = {0, 0, 0};
    float distance = 0;
    int32_t volume = 0;
    uint32_t priority = 0;
};

// The counters the engine statistics report.
struct EffectStatistics {
    int32_t freeInfinite = 0;   // infinite effects outside packages
    int32_t ownedInfinite = 0;  // infinite children their parents terminate
};

// The effect scripts of the "effects" database: it owns their words,
// compiles each record into an Effector on first request and keeps it for
// the program's life.
class EffectFactory : public CommandParserInterface, public EffectServices {
public:
    // Modes of LocateEffector.
    enum LocateMode : int {
        FiniteInView = 0,  // finite scripts, and only in view when a position is given
        FiniteOnly = 1,
        InfiniteOnly = 2,
        AnyEffector = 3,
    };
    // The plain material prefetch list holds at most this many entries.
    static constexpr uint32_t kPrefetchLimit = 8000;
    static constexpr uint32_t kDefaultLimit = 200;
    static constexpr uint32_t kPackagedCapacity = 20000;
    static constexpr int32_t kMaxEmitCount = 1024;
    // Effects younger than this are never stolen.
    static constexpr float kMinStealAge = 0.04f;
    static constexpr int kMaxForceDomes = 16;
    static constexpr int kMaxPhysicsMembers = 64;
    static constexpr uint32_t kMaxTrailsToFree = 400;
    static constexpr float kDumpInterval = 5.0f;

    explicit EffectFactory(EffectFactoryLinks links = {});
    ~EffectFactory() override;

    void HandleToken(int id, int count, const char* const* tokens) override;

    // The effector of that name (compiled from the database on a miss) when
    // the mode accepts it; its first acceptance prefetches what it uses.
    Effector* LocateEffector(StringRef name, int mode, const Vector3d* position);
    // The effector, compiled on a miss; no filter, no prefetch.
    Effector* FindEffector(StringRef name);
    // Recompiles every effector from the database (a map was loaded).
    void ReloadEffectors();
    // Marks every effector disabled (the running effects go with the
    // instances' owner).
    void DisableAllEffectors();
    // Runs the built-in script lines through the global engine parser with
    // the factory as its script owner, then clears the owner.
    void CompileBuiltInScript();

    // The bytes of the stream an instance of the effector writes (a scratch
    // instance without decal).
    uint32_t MeasureStream(Effector& effector);

    // EffectServices.
    Material* LocateMaterial(StringRef name) override;
    MeshSystem* LocateMeshSystem(StringRef name) override;
    Effector* LocateEffector(StringRef name, int mode) override {
        return LocateEffector(name, mode, nullptr);
    }
    uint32_t NextSerial() override { return ++serial_; }
    // Through the decal database the scripts were compiled against.
    void CreateDecal(DecalPackage* package, const RayTraceRequest& hit, const Vector3d& position,
                     const int32_t (&orientation)[3]) override {
        if (links_.compile.decals != nullptr) {
            links_.compile.decals->CreateDecal(package, hit, position, orientation);
        }
    }
    // Attachments are the objects' own effect slots, keyed by the effect's serial.
    const Matrix* AttachmentMatrix(EffectInterface* object, int32_t index) override;
    bool AttachEffect(EffectInterface* object, Effect& effect, int32_t index) override;
    void DetachEffect(EffectInterface* object, Effect& effect) override;
    [[noreturn]] void RaiseError(const char* text, const char* file, int line) override;

    // --- Creation -------------------------------------------------------------
    Effect* CreateEffectByName(StringRef name, const Vector3d& position,
                               const int32_t (&orientation)[3], EffectInterface* attach,
                               int32_t attachIndex, const RayTraceRequest* hit, bool packaged,
                               int mode, uint32_t parentSerial);
    Effect* CreateEffectWithHit(StringRef name, const RayTraceRequest* hit,
                                const Vector3d& position, const int32_t (&orientation)[3], int mode,
                                uint32_t parentSerial);
    // The first instance made, or null. Instances after the first place no
    // decal.
    Effect* CreateEffect(Effector* effector, const Vector3d& position,
                         const int32_t (&orientation)[3], EffectInterface* attach,
                         int32_t attachIndex, const RayTraceRequest* hit, bool packaged,
                         uint32_t parentSerial);
    Effect* CreateBeam(StringRef name, const Vector3d& position, const Vector3d& explicitPoint,
                       const int32_t (&orientation)[3], EffectInterface* attach,
                       int32_t attachIndex, const RayTraceRequest* hit, bool packaged, int mode);

    // --- The frame and the whole ----------------------------------------------
    void Update(const Vector3d& camera, float frameTime);
    // Once per run; later calls are ignored.
    void SetEffectLimits(uint32_t high, uint32_t medium, uint32_t low);
    // Releases every effect and disables every effector (a map goes).
    void KillAllEffects();
    void SetForceDomes(const ForceDome* domes, int count) {
        domes_ = domes;
        domeCount_ = count < 0 ? 0 : count > kMaxForceDomes ? kMaxForceDomes : count;
        currentDome_ = nullptr;
    }
    void SelectDome(const Vector3d& camera);
    bool IsBlockedByDome(const Vector3d& point) const;
    void Dump(const char* reason);
    float TimeScale() const { return 1.0f; }
    // A new instance when the script was recompiled since the effect was made;
    // else the effect itself.
    Effect* GetReprogrammedEffect(Effect* effect);
    // One update of the effect outside the tier lists, drawn at once.
    void ExecuteRenderImmediate(Effect& effect, float frameTime);

    // --- Children and packages -------------------------------------------------
    void TerminateChildren(uint32_t serial);
    void FadeChildren(uint32_t serial, float time, bool terminate);
    void HideChildren(uint32_t serial, bool hide);
    void ReleasePackaged(Effect* effect);
    // Returns the effect to its pool and its node to its list.
    void ReleaseEffect(Effect& effect);

    // --- What effects ask of the factory -------------------------------------
    void QueueSound(const EffectSoundRequest& request) { sounds_.push_back(request); }
    // Whether the application gave the engine audio services.
    bool HasAudio() const { return links_.audio != nullptr; }
    // Whether a position is on screen (always without a render core).
    bool InView(const Vector3d& position) const;
    void QueueTrailToFree(PointTrail* trail);
    // The seconds the facade's frames have run (fades start from it).
    float Now() const { return now_; }
    uint32_t GetFrameNumber() const { return frame_; }
    const EffectStatistics& GetStatistics() const { return statistics_; }
    EffectStatistics& GetStatistics() { return statistics_; }
    const EffectTierList& GetTierList(int tier) const { return tiers_[size_t(tier)]; }
    const EffectTierList& GetPackagedList() const { return packaged_; }
    const EffectPools& GetPools() const { return pools_; }
    int GetQuality() const { return quality_; }
    const std::vector<PointTrail*>& GetTrailsToFree() const { return trailsToFree_; }
    int GetPhysicsMemberCount() const { return physicsMembers_; }
    // One effect's frame: its executor answers true when the effect is done.
    using Executor = std::function<bool(Effect&, const Vector3d& camera, float frameTime)>;
    void SetExecutor(Executor executor) { executor_ = std::move(executor); }
    // Where the trails queued for freeing go at the end of the update.
    void SetTrailFreer(std::function<void(PointTrail*)> freer) { freeTrail_ = std::move(freer); }
    // The frame's outside world (the defaults do nothing).
    // Null puts back the engine's own hooks.
    void SetFrameHooks(EffectFrameHooks* hooks);
    EffectFrameHooks& GetFrameHooks() { return *hooks_; }
    // The engine's own hooks, which the drawer plugs into.
    EffectEngineHooks& GetEngineHooks() { return *engineHooks_; }
    // Point-trail records run this frame by all effects; above 16 the frame
    // has too many.
    int CountPointTrail() { return ++pointTrailsThisFrame_; }
    bool HasTooManyPointTrails() const { return pointTrailsThisFrame_ > 16; }
    int GetLastFramePointTrails() const { return pointTrailsLastFrame_; }
    // The factory's physics group for colliding effects: null when it could
    // not be made, and no effect then gets a body.
    FastPhysicsFactory* GetPhysicsGroup() { return physics_.get(); }
    bool JoinPhysicsGroup(Effect& effect, FastPhysicsFactory* group) override;
    void LeavePhysicsGroup(Effect& effect);
    // The immediate trace of a decal's ray: ray flags 3, the hit copied into
    // the request; false on a miss or without a tracer.
    bool TraceDecalRay(const Vector3d& from, const Vector3d& to, RayTraceRequest& hit) override;
    void ReleaseDynamicLight(void* light, float fadeTime) override;

    // Replaces how an effector's instance stream is measured at the end of
    // compilation.
    void SetStreamMeasure(std::function<uint32_t(Effector&)> measure) {
        measure_ = std::move(measure);
    }
    // What "ef_execute name x y z" creates in place of the factory's own
    // effect at the point.
    void SetExecuteHandler(std::function<void(Effector&, const Vector3d&)> handler) {
        execute_ = std::move(handler);
    }
    const std::map<StringRef, std::unique_ptr<Effector>>& GetEffectors() const {
        return effectors_;
    }
    Effector* GetCompiling() const { return compiling_; }
    EffectFactoryLinks& GetLinks() { return links_; }

private:
    EffectTierList::Node* AllocateNode(int32_t tier, bool packaged);
    // A free effect of the effector's size class on a node of its tier (or
    // of the packaged list); null when no node is free.
    Effect* AllocateEffect(const Effector& effector, bool inPackage);
    // The instantiation walk, and the count of infinite effects outside
    // packages.
    void Instantiate(Effector& effector, Effect& effect, const EffectCreation& creation,
                     bool inPackage);
    // Visits the live effects whose parent has that serial (none for 0).
    template <class Visit>
    void ForEachChild(uint32_t serial, Visit visit);
    EffectTierList::Node* Steal(int32_t tier);
    bool IsCulled(const Effector& effector, const Vector3d& position, EffectInterface* attach,
                  int32_t attachIndex) const;
    void UpdateList(EffectTierList& list, const Vector3d& camera, float frameTime, int which);
    void PlaySounds(const Vector3d& camera);
    void Begin(const char* name);
    void Prefetch(Effector& effector, int depth);

    EffectFactoryLinks links_;
    std::map<StringRef, std::unique_ptr<Effector>> effectors_;
    Effector* compiling_ = nullptr;
    std::unique_ptr<AsciiDatabase> database_;
    std::function<uint32_t(Effector&)> measure_;
    std::function<void(Effector&, const Vector3d&)> execute_;
    uint32_t serial_ = 0;

    EffectPools pools_;
    EffectTierList tiers_[3] = {EffectTierList(kDefaultLimit), EffectTierList(kDefaultLimit),
                                EffectTierList(kDefaultLimit)};
    EffectTierList packaged_{kPackagedCapacity};
    uint32_t stealFailedFrame_[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    bool limitsSet_ = false;
    uint32_t limits_[3] = {kDefaultLimit, kDefaultLimit, kDefaultLimit};  // low, medium, high
    int quality_ = 0;
    const ForceDome* domes_ = nullptr;
    int domeCount_ = 0;
    const ForceDome* currentDome_ = nullptr;
    std::vector<EffectSoundRequest> sounds_;
    std::vector<PointTrail*> trailsToFree_;
    std::function<void(PointTrail*)> freeTrail_;
    Executor executor_;
    EffectStatistics statistics_;
    Vector3d camera_;
    float now_ = 0;
    uint32_t frame_ = 0;
    float lastDump_ = -1e30f;
    std::unique_ptr<FastPhysicsFactory> physics_;
    int physicsMembers_ = 0;
    std::unique_ptr<EffectEngineHooks> engineHooks_;
    EffectFrameHooks* hooks_ = nullptr;
    int pointTrailsThisFrame_ = 0;
    int pointTrailsLastFrame_ = 0;
};

}  // namespace engine3d
