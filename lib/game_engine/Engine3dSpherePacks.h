#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

// Sphere packs, portal memberships, searches and the world step.
// One face of the engine object, which inherits it; it reaches the
// engine's services through the engine it is made with.
class Engine3dSpherePacks {
public:
    explicit Engine3dSpherePacks(Engine3d& engine) : engine_(engine) {}
    Engine3dSpherePacks(const Engine3dSpherePacks&) = delete;
    Engine3dSpherePacks& operator=(const Engine3dSpherePacks&) = delete;

    E3DHandle CreateSpherePackFactory();
    bool ReleaseSpherePackFactory(E3DHandle factory);  // false
    E3DHandle CreateSpherePack(E3DHandle factory, const Vector3d& position, float radius,
                               void* userObject, int32_t guid, const char* typeName);     // null
    bool ReleaseSpherePack(E3DHandle factory, E3DHandle pack);                            // false
    bool SetSpherePackPos(E3DHandle pack, const Vector3d& position);                      // false
    bool SetSpherePackPosRadius(E3DHandle pack, const Vector3d& position, float radius);  // false
    bool SetSpherePackRadius(E3DHandle pack, float radius);                               // false
    bool SetSpherePackCollisionCylinder(E3DHandle pack, float radius);                    // false
    bool SetSpherePackOffset(E3DHandle pack, const Vector3d& offset);                     // false
    bool SetSpherePackHeightScale(E3DHandle pack, float value);                           // false
    float GetSpherePackCylinderRadius(E3DHandle pack);                                    // 0
    float GetSpherePackPosition(E3DHandle pack, Vector3d& centre);  // 0, (0, 0, 0)
    bool SetSpherePackRaytrace(E3DHandle pack, bool traced);        // false
    bool SetSpherePackRaytraceCallback(E3DHandle pack,
                                       E3D_SpherePackRaytraceCallback* callback);  // false
    bool SetSpherePackMeshSequence(E3DHandle pack, E3DHandle sequence);            // false
    bool SetSpherePackAlwaysVisible(E3DHandle pack, bool on);                      // false
    bool SetSpherePackVisible(E3DHandle pack, bool on);                            // false
    bool SetSpherePackOutside(E3DHandle pack, bool on);                            // false
    bool IsOutside(E3DHandle packOrMembership);                                    // false
    bool SetSpherePackPortalState(E3DHandle pack, bool on);                        // false
    E3DHandle CreatePortalMembership();
    bool ReleasePortalMembership(E3DHandle membership);                    // false
    int32_t NewPortalPos(E3DHandle membership, const Vector3d& position);  // 37
    bool SetSpherePackListener(E3DHandle pack, E3D_SpherePackMessageInterface* listener,
                               uint32_t flags, uint32_t searchMask,
                               uint32_t categoryMask);  // false
    bool SetSpherePackRangeSearch(E3DHandle pack, uint32_t searchMask, float radius,
                                  int32_t kind);  // false
    // A client object's search registration: the object's search part becomes
    // the sphere pack's listener and hears its messages as 1001 + the code.
    bool SetSpherePackSearchListener(E3DHandle pack, KorvaneSearch* owner, uint32_t flags,
                                     uint32_t searchMask, uint32_t categoryMask);  // false
    // The registered owner of the sphere pack hears which objects of the
    // search mask enter and leave the radius round it (mask 0 or radius 0
    // stops it). Kept when the owner registers again or gets a new sphere
    // pack. False for a pack without a registered owner.
    bool ListenToRange(E3DHandle pack, uint32_t searchMask, float radius);
    // The listener kept for a client object's search part; null when none.
    SearchListener* FindSearchListener(const KorvaneSearch* owner) const;
    const SpherePackInfo* GetInRange(E3DHandle pack, uint32_t filter, int32_t& count);  // null
    const SpherePackInfo* FindSpherePacksInRadius(const Vector3d& point, float radius,
                                                  uint32_t mask, int32_t& count, bool flat);
    const SpherePackInfo* GetSpherePackFromGuid(int32_t guid);
    const SpherePackInfo* GetVisibilityChange(int32_t& count);
    // The engine's world step: its range searches, then its light physics,
    // by `seconds`; the step it last ran with is kept for its readers.
    int32_t UpdateSearchAndPhysics(float seconds);
    float GetWorldStepSeconds() const { return worldStep_; }

private:
    Engine3d& engine_;
    float worldStep_ = 0.0f;
};

}  // namespace engine3d
