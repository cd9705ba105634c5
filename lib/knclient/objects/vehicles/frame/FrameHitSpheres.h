#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knclient/world/FrameHitDetectionManager.h"

class ClientFrameVehicle;
namespace engine3d {
struct RayTraceTask;
}

// What the world's ray traces meet of a battle frame: the hit-sphere sets
// of the frame, of its child meshes and of its occupants, and the shield
// sphere while the shield is on.  The frame owns one and hands it itself at
// construction; the frame's sphere pack asks it through the frame.
class FrameHitSpheres {
public:
    using E3DHandle = engine3d::E3DHandle;
    using HitSphereSet = FrameHitDetectionManager::FrameType;
    using HitSphere = FrameHitDetectionManager::Sphere;
    // A hit-sphere set and the mesh sequence whose bones carry it.
    struct HitSpherePair {
        E3DHandle mesh;
        const HitSphereSet* set = nullptr;
    };

    explicit FrameHitSpheres(ClientFrameVehicle& frame);
    FrameHitSpheres(const FrameHitSpheres&) = delete;
    FrameHitSpheres& operator=(const FrameHitSpheres&) = delete;

    // The set the frame's type names (none without one).
    void BindFrameSet(StringRef name);
    // A child mesh of a type with hit spheres is hit through them; its
    // removal drops its set.
    void AddChildMesh(StringRef name, E3DHandle mesh);
    void DropChildMesh(E3DHandle mesh);
    // With the shield on and asked for, the shield sphere answers; else the
    // hit spheres do.  A frame without hit spheres leaves the engine's own
    // test to answer.
    bool OnSpherePackRayHit(engine3d::RayTraceTask& request, const Vector3d& start,
                            const Vector3d& direction, float length, bool& bareSphere);
    // The frame's own set on mesh 0, those of its child meshes, then each
    // occupant's on the occupant's mesh 0.
    void CollectHitSphereSets(std::vector<HitSpherePair>& pairs) const;
    // Draws the first sphere of that identifier in red; true when drawn.
    bool DrawHitSpheres(uint32_t id) const;
    // With the hit-sphere display on, each frame: the shield spheres while
    // the shield is on (blue inside the frame's bounding sphere, else dark
    // red), then every hit sphere: red outside every shield, green when
    // its set marks it, else blue. The colours drawn, in order.
    std::vector<uint32_t> DrawPhysicsDebug() const;
    const HitSphereSet* GetHitSpheres() const { return mHitSpheres; }
    size_t GetChildHitSphereCount() const { return mChildHitSpheres.size(); }

private:
    const HitSphereSet* FindHitSphereSet(StringRef name) const;
    // The shield hit's sound (once a frame) and its effect.
    void ShowShieldHit(const Vector3d& point, const Vector3d& centre);

    ClientFrameVehicle& mFrame;
    // The frame mesh's set and those of its child meshes.
    const HitSphereSet* mHitSpheres = nullptr;
    std::vector<HitSpherePair> mChildHitSpheres;
};
