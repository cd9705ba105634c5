#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/world/RayTraceTask.h"
#include "game_engine/world/SpherePack.h"

namespace engine3d {

class Engine3dGlobals;
class LeafNode;
class Material;
class MaterialBinder;
class PerformanceMonitor;
class PrefetchQueue;
class SpherePackFactory;
class WorldStructure;

// A model instance's own ray test (attached to a sphere pack through its
// mesh sequence): true and the task filled on a hit.
class SequenceRayTest {
public:
    virtual ~SequenceRayTest() = default;
    virtual bool RayTrace(MeshSequence& sequence, RayTraceTask& task, const Vector3d& start,
                          const Vector3d& direction, float length) = 0;
};

// The engine's view of the loaded world: the map, its moving objects and its
// three structures of placed geometry, answering traces, triangle gathers,
// ground height and location ids.
class Universe : public E3D_MeshCallback, public RayTraceWorld, public LocationSource {
public:
    static constexpr float kLongTraceSquared = 640000.0f;

    struct Links {
        Engine3dGlobals* options = nullptr;
        PerformanceMonitor* monitor = nullptr;
        MaterialBinder* materials = nullptr;
        SequenceRayTest* sequences = nullptr;
        PrefetchQueue* prefetch = nullptr;
    };

    // A rule the zone keeps for the domes of one object kind.
    struct DomeRule {
        std::string kind;
        int32_t value = 0;
        std::string dome;
    };

    explicit Universe(Links links);
    ~Universe() override;
    Universe(const Universe&) = delete;
    Universe& operator=(const Universe&) = delete;

    // The engine-wide universe, null when none.
    static Universe* Instance();

    void SetWorld(const char* mapName, SpherePackFactory* spherePacks, WorldStructure* statics,
                  WorldStructure* objects, WorldStructure* third);
    bool IsUnderground() const { return underground_; }
    const std::string& GetMapName() const { return mapName_; }
    SpherePackFactory* GetSpherePackFactory() const { return spherePacks_; }

    void RayTrace(RayTraceTask& task, uint32_t flags) override;
    int32_t GetLocationId(const Vector3d& point) override;
    // The same id; when an interior holds the point, also its leaf and
    // region id (otherwise null and -1).
    int32_t GetLocation(const Vector3d& point, int32_t& region, LeafNode*& leaf);
    // Queues the mesh systems of the placements in the box of the object
    // (flag 0x2), third (0x8) and static (0x1) structures, in that order,
    // then lets the prefetch queue prime them.
    void QueueRegion(const float box[6], uint32_t flags);
    void AddDomeRule(const char* kind, int32_t value, const char* dome);
    const std::vector<DomeRule>& GetDomeRules() const { return domeRules_; }
    WorldStructure* GetStatics() const { return statics_; }
    WorldStructure* GetObjects() const { return objects_; }
    WorldStructure* GetThird() const { return third_; }
    // Hands every triangle of the walked structures inside offset + box to
    // the callback, after setting its hit limit to limit and its count to 0.
    void BoxWalk(E3D_MeshCallback& callback, const Vector3d& offset, const float box[6],
                 uint32_t flags, int32_t limit);
    // The collision zones' name for the same walk.
    void GetTriangles(E3D_MeshCallback& callback, const Vector3d& offset, const float box[6],
                      uint32_t flags, int32_t limit) {
        BoxWalk(callback, offset, box, flags, limit);
    }
    // True when a ground triangle lies under the point: its height and normal.
    bool GetGroundZ(const Vector3d& point, float& height, Vector3d& normal);

    void OnTriangle(Material* material, const Vector3d& a, const Vector3d& b,
                    const Vector3d& c) override;

private:
    struct GroundTriangle {
        Vector3d a, b, c, normal;
        float d = 0;
        float inverseNz = 0;
        Material* material = nullptr;
    };

    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    Links links_;
    WorldStructure* statics_ = nullptr;
    WorldStructure* objects_ = nullptr;
    WorldStructure* third_ = nullptr;
    SpherePackFactory* spherePacks_ = nullptr;
    std::vector<GroundTriangle> ground_;
    std::vector<DomeRule> domeRules_;
    std::string mapName_ = "null";
    bool underground_ = false;
    Universe* previous_ = nullptr;
};

}  // namespace engine3d
