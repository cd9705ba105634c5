/*
 * Routes traces, triangle gathers, ground height and location queries to up to three placed
 * structures and the sphere pack grid. A trace passes one task through the structures in turn and
 * then through the grid walk, where DoRaycast narrows each candidate from sphere to cylinder or
 * model. Triangle gathers go to a callback; for ground height the Universe is its own callback and
 * collects into ground_. SetWorld supplies the structures, and a null one is skipped.
 */
#include "game_engine/world/Universe.h"

#include <strings.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "game_engine/Engine3dGlobals.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/world/SpherePackFactory.h"
#include "game_engine/world/WorldGeometry.h"
#include "game_engine/world/WorldStructure.h"

namespace engine3d {

namespace {
// The universe made last. Each one remembers its predecessor in previous_, and destroying the
// current one puts that predecessor back.
Universe* gUniverse = nullptr;

constexpr int kCounterTrace = 8, kCounterTriangles = 7;

bool Finite(const Vector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Hands each candidate sphere pack of the grid walk to the task.
class DoRaycast : public E3D_SpherePackCallback {
public:
    DoRaycast(RayTraceTask& task, SequenceRayTest* sequences)
        : task_(task), sequences_(sequences) {}

    // The sphere is only the first, coarse test. The cheap rejections come first, then the pack's
    // cylinder, its own callback or its mesh sequence decides, and the sphere entry itself is the
    // hit only when none of these applies.
    void OnCandidate(const Vector3d& start, const Vector3d& direction, float length,
                     const Vector3d& entry, SpherePack& pack) override {
        if (pack.guid == task_.ignoreId) {
            return;
        }
        const float entryDistance = worldgeo::LengthSquared(entry - start);
        // Written as a negated less-than so that a NaN distance is rejected too.
        if (!(entryDistance < task_.bestDistanceSquared)) {
            return;
        }
        // Asked only for packs that can still beat the best hit. It is given the sphere entry,
        // because the finer tests have not run yet.
        if (task_.callback != nullptr && !task_.callback->AcceptHit(pack.guid, entry, task_)) {
            return;
        }
        // While this stays true the mesh sequence or the sphere itself may still give the hit. The
        // cylinder branch clears it, so a ray that enters the sphere but misses the cylinder
        // misses the pack.
        bool bareSphere = true;
        if ((pack.flags & spflag::kCylinder) != 0) {
            bareSphere = false;
            Vector3d hit;
            if (pack.TestCylinder(start, direction, length, &hit, nullptr)) {
                const float d = worldgeo::LengthSquared(hit - start);
                // The cylinder can be met later than the sphere. With a best of 100, a sphere
                // entry at 81 passes the first test, but a cylinder hit at 121 must not be
                // recorded.
                if (d < task_.bestDistanceSquared) {
                    RecordSphere(pack, hit, d);
                }
            }
        } else if (pack.rayTraceCallback != nullptr) {
            if (pack.rayTraceCallback->RayTrace(task_, start, direction, length, 0, 0,
                                                bareSphere)) {
                task_.hitId = pack.guid;
                task_.hitStructures |= tracebit::kSpherePacks;
            }
        }
        if (!bareSphere) {
            return;
        }
        if (pack.meshSequence != nullptr && sequences_ != nullptr) {
            if (sequences_->RayTrace(*pack.meshSequence, task_, start, direction, length)) {
                task_.hitId = pack.guid;
                task_.hitStructures |= tracebit::kSpherePacks;
                task_.wordC = 0;
                // A null hitSphere tells Universe::RayTrace that a model was hit, so it copies the
                // result to the sphere pack slot.
                task_.hitSphere = nullptr;
            }
            // A missed model is a missed pack; the sphere is not used in its place.
            return;
        }
        RecordSphere(pack, entry, entryDistance);
    }

private:
    void RecordSphere(SpherePack& pack, const Vector3d& point, float distanceSquared) {
        task_.RecordHit(point, distanceSquared);
        task_.hitId = pack.guid;
        // This pointer refers to the live pack, while sphereCentre below keeps the value it had at
        // the moment of the hit.
        task_.hitSphere = &pack.centre;
        task_.sphereCentre = pack.centre;
        task_.hitStructures |= tracebit::kSpherePacks;
        task_.ClearMeshFields();
    }

    RayTraceTask& task_;
    SequenceRayTest* sequences_;
};
}  // namespace

Universe::Universe(Links links) : links_(links) {
    previous_ = gUniverse;
    gUniverse = this;
}

Universe::~Universe() {
    if (gUniverse == this) {
        gUniverse = previous_;
    }
}

Universe* Universe::Instance() {
    return gUniverse;
}

void Universe::Log(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Text beyond the buffer is cut off. Both sinks get the result through "%s", so a percent sign
    // in it is not read as a format again.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (links_.monitor != nullptr) {
        links_.monitor->LogEvent(true, "%s", text);
    }
    Engine3dLog("%s", text);
}

// Keeps plain pointers and deletes nothing, so the caller must keep the structures alive until
// they are replaced here. A null sphere pack factory marks an unload.
void Universe::SetWorld(const char* mapName, SpherePackFactory* spherePacks,
                        WorldStructure* statics, WorldStructure* objects, WorldStructure* third) {
    mapName_ = mapName != nullptr ? mapName : "null";
    spherePacks_ = spherePacks;
    statics_ = statics;
    objects_ = objects;
    third_ = third;
    // An unloaded world keeps no rules of the map that went.
    if (spherePacks == nullptr) {
        domeRules_.clear();
    }
    // Only the first three letters count, in either case: "UGD_x" is underground, and a null name,
    // stored as "null", is not.
    underground_ = strncasecmp(mapName_.c_str(), "ugd", 3) == 0;
    if (links_.options != nullptr) {
        if (underground_) {
            links_.options->SetFlags(e3dflag::kUnderground);
        } else {
            links_.options->ClearFlags(e3dflag::kUnderground);
        }
        // Read by the portal test as "simple visibility".
        links_.options->SetFlags(e3dflag::kMapReceived);
    }
}

void Universe::RayTrace(RayTraceTask& task, uint32_t flags) {
    const Vector3d& from = task.start;
    const Vector3d& to = task.end;
    if (!Finite(from) || !Finite(to)) {
        Log("COMPLETELY BOGUS RAYTRACE REQUEST! From(%0.2f,%0.2f,%0.2f) "
            "To(%0.2f,%0.2f,%0.2f)\n",
            double(from.x), double(from.y), double(from.z), double(to.x), double(to.y),
            double(to.z));
        // The task is left as the caller filled it.
        return;
    }
    const Vector3d segment = to - from;
    const float lengthSquared = worldgeo::LengthSquared(segment);
    // The limit is 800 units squared. A longer trace is logged but still runs: 900 units gives
    // 810000, over 640000.
    if (lengthSquared > kLongTraceSquared) {
        Log("ERROR: Bad Raytrace of %0.2f meters!??? From: (%0.2f,%0.2f,%0.2f) "
            "To:(%02.f,%02.f,%02.f)\n",
            double(std::sqrt(lengthSquared)), double(from.x), double(from.y), double(from.z),
            double(to.x), double(to.y), double(to.z));
    }
    // This bit overrides all others, so statics, the third structure and sphere packs are left out
    // whatever else was asked for.
    if ((flags & tracebit::kObjectsOnly) != 0) {
        flags = tracebit::kObjectsOnly | tracebit::kObjects;
    }
    struct Step {
        uint32_t bit;
        WorldStructure* structure;
        RayTraceTask::Slot slot;
    };
    const Step steps[] = {{tracebit::kStatic, statics_, RayTraceTask::kStaticSlot},
                          {tracebit::kObjects, objects_, RayTraceTask::kObjectSlot},
                          {tracebit::kThird, third_, RayTraceTask::kThirdSlot}};
    for (const Step& s : steps) {
        if ((flags & s.bit) == 0 || s.structure == nullptr) {
            continue;
        }
        s.structure->RayTrace(task);
        if (task.hitInCurrent != 0) {
            // Cleared after each structure so the flag speaks only for the next one. The bits in
            // hitStructures add up instead: a static hit followed by an object hit leaves both
            // set.
            task.hitInCurrent = 0;
            task.hitStructures |= s.bit;
            task.CopyToSlot(s.slot);
        }
    }
    if ((flags & tracebit::kSpherePacks) != 0 && spherePacks_ != nullptr) {
        Vector3d direction = segment;
        const float length = std::sqrt(lengthSquared);
        if (length > 0.0f) {
            direction = direction / length;
        } else {
            direction = {1, 1, 1};
        }
        DoRaycast walker(task, links_.sequences);
        if (links_.monitor != nullptr) {
            links_.monitor->StartCounter(kCounterTrace);
        }
        spherePacks_->RayWalk(from, direction, length, walker);
        if (links_.monitor != nullptr) {
            links_.monitor->StopCounter(kCounterTrace);
        }
        if (task.hitInCurrent != 0) {
            task.hitInCurrent = 0;
            // Sphere and cylinder hits set hitSphere and have no model to copy, so only model hits
            // fill the slot.
            if (task.hitSphere == nullptr) {
                task.hitStructures |= tracebit::kSpherePackModel;
                task.CopyToSlot(RayTraceTask::kSpherePackSlot);
            }
        }
    }
}

int32_t Universe::GetLocationId(const Vector3d& point) {
    if (objects_ == nullptr) {
        return location::kOutside;
    }
    const int32_t id = objects_->LocatePortal(point);
    return id < 0 ? location::kOutside : id;
}

int32_t Universe::GetLocation(const Vector3d& point, int32_t& region, LeafNode*& leaf) {
    region = -1;
    leaf = objects_ != nullptr ? objects_->LocatePortalLeaf(point, region) : nullptr;
    if (leaf == nullptr) {
        // The lookup may have written a region before finding no leaf, so it is reset.
        region = -1;
        return location::kOutside;
    }
    return objects_->LocatePortal(point);
}

void Universe::QueueRegion(const float box[6], uint32_t flags) {
    const std::pair<uint32_t, WorldStructure*> order[] = {
        {tracebit::kObjects, objects_}, {tracebit::kThird, third_}, {tracebit::kStatic, statics_}};
    for (const auto& [bit, structure] : order) {
        if ((flags & bit) != 0 && structure != nullptr) {
            structure->QueueRegion(box);
        }
    }
    if (links_.prefetch != nullptr) {
        // Flushed once, after the chosen structures have queued their parts.
        links_.prefetch->Flush();
    }
}

void Universe::AddDomeRule(const char* kind, int32_t value, const char* dome) {
    domeRules_.push_back({kind != nullptr ? kind : "", value, dome != nullptr ? dome : ""});
}

void Universe::BoxWalk(E3D_MeshCallback& callback, const Vector3d& offset, const float box[6],
                       uint32_t flags, int32_t limit) {
    if (links_.monitor != nullptr) {
        links_.monitor->StartCounter(kCounterTriangles);
    }
    if (underground_) {
        flags |= tracebit::kUnderground;
    }
    // Reset once for the whole walk, not per structure, so the structures share one limit and one
    // running count.
    callback.walkLimit = limit;
    callback.calls = 0;
    const float moved[6] = {box[0] + offset.x, box[1] + offset.y, box[2] + offset.z,
                            box[3] + offset.x, box[4] + offset.y, box[5] + offset.z};
    if ((flags & tracebit::kObjects) != 0 && objects_ != nullptr) {
        objects_->GetMeshCallbacks(moved, callback, flags);
    }
    if ((flags & tracebit::kThird) != 0 && third_ != nullptr) {
        third_->GetMeshCallbacks(moved, callback, flags);
    }
    if ((flags & tracebit::kStatic) != 0) {
        // Two upward-facing triangles at z 0 stand for endless ground, covering -8192 to 16384 in
        // x and y. They are handed over whatever the box or limit says.
        if ((flags & tracebit::kNoGenericGround) == 0) {
            Material* ground = links_.materials != nullptr
                                   ? links_.materials->LocateMaterial("generic_terrain")
                                   : nullptr;
            callback.OnTriangle(ground, {-8192, -8192, 0}, {16384, -8192, 0}, {16384, 16384, 0});
            callback.OnTriangle(ground, {-8192, -8192, 0}, {16384, 16384, 0}, {-8192, 16384, 0});
        }
        if (statics_ != nullptr) {
            statics_->GetMeshCallbacks(moved, callback, flags);
        }
    }
    if (links_.monitor != nullptr) {
        links_.monitor->StopCounter(kCounterTriangles);
    }
}

// Collects candidates for GetGroundZ, keeping the plane of each ready for the height formula
// there.
void Universe::OnTriangle(Material* material, const Vector3d& a, const Vector3d& b,
                          const Vector3d& c) {
    Vector3d n = Vector3d::Cross(b - a, c - b);
    if (n.Length() < 1e-6f) {
        // A triangle with no area gets a zero normal and so fails the slope test below.
        n = {0, 0, 0};
    } else {
        n.Normalize();
    }
    // Counted before the slope test, so rejected triangles use up the walk limit too.
    ++calls;
    // Drops walls, ceilings and NaN normals, and keeps the division by n.z below away from zero.
    if (!(n.z > 0.01f)) {
        return;
    }
    // With d = -n.c and -1/n.z, height is (n.x * x + n.y * y + d) * inverseNz. A flat triangle at
    // z 5 has d = -5 and inverseNz = -1, giving 5.
    ground_.push_back({a, b, c, n, -n.Dot(c), -1.0f / n.z, material});
}

// Gathers upward triangles from a column 2 units wide reaching 1000 up and down, then picks the
// one nearest in height. The third structure is not asked. ground_ and calls are scratch space, so
// calls must not overlap.
bool Universe::GetGroundZ(const Vector3d& p, float& height, Vector3d& normal) {
    const float box[6] = {p.x - 1, p.y - 1, p.z - 1000, p.x + 1, p.y + 1, p.z + 1000};
    ground_.clear();
    calls = 0;
    if (objects_ != nullptr) {
        objects_->GetMeshCallbacks(box, *this, 0);
    }
    if (statics_ != nullptr) {
        statics_->GetMeshCallbacks(box, *this, 0);
    }
    float bestDistance = 1e9f;
    const GroundTriangle* best = nullptr;
    float bestHeight = 0.0f;
    for (const GroundTriangle& t : ground_) {
        if (t.normal.z < 0.01f) {
            continue;
        }
        // Crossing test of the +x ray from the point against the three edges.
        const Vector3d corners[3] = {t.a, t.b, t.c};
        bool inside = false;
        for (int i = 0, j = 2; i < 3; j = i++) {
            const Vector3d& u = corners[i];
            const Vector3d& v = corners[j];
            // The y test skips level edges, which would divide by zero. For corners (0,0), (4,0),
            // (0,4) and point (1,1), only the slanted edge is crossed, at x 3, so one toggle means
            // inside.
            if ((u.y > p.y) != (v.y > p.y) && p.x < (v.x - u.x) * (p.y - u.y) / (v.y - u.y) + u.x) {
                inside = !inside;
            }
        }
        if (!inside) {
            continue;
        }
        const float h = (t.normal.x * p.x + t.normal.y * p.y + t.d) * t.inverseNz;
        // Nearest counts in both directions: from z 10, ground at 12 beats ground at 4.
        const float distance = std::fabs(h - p.z);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &t;
            bestHeight = h;
        }
    }
    height = best != nullptr ? bestHeight : 0.0f;
    normal = best != nullptr ? best->normal : Vector3d{0, 0, 1};
    ground_.clear();
    // A ground found at height 0 still counts.
    return best != nullptr;
}

}  // namespace engine3d
