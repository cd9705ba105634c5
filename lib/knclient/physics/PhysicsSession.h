#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"

class PhysicsOwner;

// What the physics step reads of the game session: the player's client
// object, whether an object manager is up, the developer switch, the
// client's debug flags and the owners near a point.  The session implements
// it, so the physics never links the game library.  Main thread only.
class PhysicsSession {
public:
    virtual ~PhysicsSession() = default;
    // The player's client object; null before a player exists.
    virtual PhysicsOwner* GetPhysicsPlayer() { return nullptr; }
    virtual bool HasObjectManager() { return false; }
    // State bit 2 of the session: the activation radius becomes 5,000.
    virtual bool IsDeveloperSwitchOn() { return false; }
    // ClientSettings::debugFlags (bit 1 draws the zones, bit 27 traces).
    virtual uint32_t GetDebugFlags() { return 0; }
    // The client objects of the sphere packs within the radius of the
    // point (type mask 4099).
    virtual void FindOwnersInRadius(const Vector3d& center, float radius,
                                    std::vector<PhysicsOwner*>& out) {
        (void)center, (void)radius, (void)out;
    }
};
