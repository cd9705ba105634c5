#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "core/engine3d/CommandParser.h"
#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/decals/DecalPackage.h"
#include "game_engine/effects/EffectSeams.h"

class CRandom;

namespace engine3d {

class Decal;
class EffectFactory;
class Engine3dGlobals;
class MaterialBinder;
class MeshSequence;
class MeshSequenceFactory;
class PerformanceMonitorLink;
class PrefetchQueue;
class RenderCore;
class Universe;
struct RayTraceTask;

// The surface types placement treats specially.
namespace surface {
constexpr int32_t kTerrain = 1, kSoldier = 15, kVehicle = 16, kNoDecals = 35, kSpawnTubeDoor = 48;
}

// The hit a decal is placed at: the triangle that was hit (its material,
// the local corners and the matrices that carry them into the world), the
// ray, and the model instance hit, if any.
struct DecalHit {
    // Kinds of structure hit, in the order placement prefers them.
    static constexpr uint32_t kKindOrder[4] = {0x1000, 0x8, 0x2, 0x1};

    bool present = false;
    Material* material = nullptr;
    const Matrix* matrix = nullptr;
    const Matrix* parent = nullptr;
    Vector3d point;
    Vector3d vertices[3];
    Vector3d rayStart, rayEnd;
    // Non-zero for hits that count as soldiers.
    uint32_t overrideWord = 0;
    MeshSequence* owner = nullptr;
    // Handed on to the entry's effect.
    const RayTraceRequest* request = nullptr;

    // The first structure hit in kKindOrder; owners of model hits are found
    // by guid through sequences (may be null).
    static DecalHit FromTask(const RayTraceTask& task, MeshSequenceFactory* sequences);
    static DecalHit FromRequest(const RayTraceRequest& request);
    // The hit triangle's corners in the world.
    void WorldCorners(Vector3d out[3]) const;
};

// Answers the surface type at a point of the terrain (the game's map).
class DecalSurfaceCallback {
public:
    virtual ~DecalSurfaceCallback() = default;
    virtual int32_t GetSurfaceType(const Vector3d& position) = 0;
};

// The game's veto on marks: asked with the point before a decal is placed
// there (and its package prefetched).
class DecalFilter {
public:
    virtual ~DecalFilter() = default;
    virtual bool IsDecalAllowedAt(const Vector3d& position) = 0;
};

// One of the fixed slots a live decal sits in.
struct DecalReference {
    DecalReference* next = nullptr;
    DecalReference* previous = nullptr;
    std::unique_ptr<Decal> decal;
};

struct DecalLinks {
    RenderCore* core = nullptr;
    MaterialBinder* materials = nullptr;
    EffectFactory* effects = nullptr;
    Universe* universe = nullptr;
    const Engine3dGlobals* options = nullptr;
    PrefetchQueue* prefetch = nullptr;
    PerformanceMonitorLink* monitor = nullptr;
    MeshSequenceFactory* sequences = nullptr;
};

// The decal database ("decals.lst") and every live decal, in 256 fixed
// reference slots.  Random draws (material choice, orientation, texture
// cells) take one generator, the runtime's shared one unless a test gives
// its own.
class DecalFactory : public CommandParserInterface, public DecalPackageLocator {
public:
    static constexpr int kReferences = 256;
    static constexpr int kDecalTimer = 2;  // "DecalsCPU"
    static constexpr float kMergeDistanceSquared = 16.0f;
    static constexpr float kMergeIntensity = 90.0f;

    explicit DecalFactory(const DecalLinks& links);
    ~DecalFactory() override;
    DecalFactory(const DecalFactory&) = delete;
    DecalFactory& operator=(const DecalFactory&) = delete;

    // Runs "decals.lst" through the engine parser; false when unread.
    bool LoadDatabase();
    void HandleToken(int id, int count, const char* const* tokens) override;
    DecalPackage* LocateDecalPackage(StringRef name) override;
    // An effect's decal: at the hit of its trace.
    void CreateDecal(DecalPackage* package, const RayTraceRequest& hit, const Vector3d& position,
                     const int32_t (&orientation)[3]) override {
        (void)CreateDecal(package, DecalHit::FromRequest(hit), position, orientation);
    }

    // 1 when a decal was placed or extended, else 0.
    int32_t CreateDecal(DecalPackage* package, const DecalHit& hit, const Vector3d& position,
                        const int32_t (&effectArgument)[3]);
    void Update(float frameTime);
    void ReleaseReference(DecalReference* reference);
    void Clear();
    bool RemoveDecalsNear(StringRef packageName, const Vector3d& point);
    void WeakenDecalsNear(StringRef nameA, StringRef nameB, const Vector3d& point, float radius,
                          float amount);
    int32_t GetSurfaceType(const Vector3d& position) const;
    // True without a filter.
    bool IsAllowedAt(const Vector3d& position) const;
    void SetFilter(DecalFilter* filter) { filter_ = filter; }
    DecalFilter* GetFilter() const { return filter_; }
    // Queues the named package's materials for loading (once, and only with
    // the prefetch flag); false when no package has the name.
    bool PrefetchPackage(StringRef name);

    void SetDecalLevel(int32_t level) { level_ = level; }
    int32_t GetDecalLevel() const { return level_; }
    void SetSurfaceCallback(DecalSurfaceCallback* callback) { surface_ = callback; }
    DecalSurfaceCallback* GetSurfaceCallback() const { return surface_; }
    void SetRandom(CRandom& random) { random_ = &random; }
    CRandom& GetRandom() const { return *random_; }
    const DecalLinks& GetLinks() const { return links_; }
    DecalLinks& GetLinks() { return links_; }

    int32_t GetLiveCount() const { return liveCount_; }
    int32_t GetFreeCount() const { return freeCount_; }
    DecalReference* GetLiveHead() const { return live_; }
    const std::map<StringRef, std::unique_ptr<DecalPackage>>& GetPackages() const {
        return packages_;
    }

private:
    void ResetPool();
    DecalReference* TakeReference();
    // Out of the live list (the cursor moves on) and onto the free list.
    void Unlink(DecalReference* reference);
    void DestroyDecal(DecalReference& reference);

    DecalLinks links_;
    std::map<StringRef, std::unique_ptr<DecalPackage>> packages_;
    DecalPackage* current_ = nullptr;
    std::unique_ptr<std::array<DecalReference, kReferences>> pool_;
    DecalReference* free_ = nullptr;
    DecalReference* live_ = nullptr;
    DecalReference* cursor_ = nullptr;
    int32_t liveCount_ = 0, freeCount_ = kReferences;
    int32_t level_ = 2;
    DecalSurfaceCallback* surface_ = nullptr;
    DecalFilter* filter_ = nullptr;
    CRandom* random_;
};

}  // namespace engine3d
