#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "platform/physkit/PhysKit.h"

class ModelPart;
class PhysicsOwner;
class Physics_C;
struct StaticModelRecord;

// One contact between an instance and a static model or the world, as the
// rules see it: the instance's model and side (1 or 2), the static kind K
// (0 for world geometry, terrain and map shapes), its record and the pair's
// penetration sum.  The rules may change the contact's parameters and
// answer true to throw it away.
struct ContactCase {
    physkit::Contact* contact = nullptr;
    physkit::Model* model = nullptr;
    Physics_C* instance = nullptr;
    int32_t side = 1;
    int32_t kind = 0;
    StaticModelRecord* record = nullptr;
    float penetration = 0;

    // The dynamics normal, negated for side 2 (pointing into the instance).
    Vector3d Normal() const;
    ModelPart* Part() const;
    PhysicsOwner* Owner() const;
};

// The game's contact rules: which contacts of the kit step are kept, and
// their friction, slips and restitution for soldiers, vehicles, aircraft,
// frames, drop pods and force domes.  Called from the factory's contact
// callback inside the kit step, so nothing here releases an instance.
namespace contactrules {

constexpr float kPenetrationLimit = 0.1524f;

// The rules of a static or world contact; true discards it.
bool ContactRules(ContactCase& c);
bool AvatarContactRules(ContactCase& c);
bool HeavyGroundContactRules(ContactCase& c);
bool TankContactRules(ContactCase& c);
bool LightGroundContactRules(ContactCase& c);
bool LightningContactRules(ContactCase& c);
bool HoverContactRules(ContactCase& c);
bool AircraftContactRules(ContactCase& c);
bool FrameContactRules(ContactCase& c);

// The part of the geometric contact k on the instance's side of an
// aggregate model (null for k past `limit`, or without one).
ModelPart* ContactElement(const physkit::Contact& contact, Physics_C* instance, int32_t side,
                          ModelPart* aggregatePart, int32_t limit);
// The member of an aggregate part whose sphere holds geometric contact k's
// position; false (and the part unchanged) without one.
bool FindAggregateElement(const physkit::Intersection* intersection, int32_t k, Physics_C* instance,
                          ModelPart*& part);
// A non-ground part driving into a wall stops its vehicle; shallower hits
// slide.  True unless the part collides with terrain and the vehicle is in
// no driving state.
bool WheelWallRule(Physics_C* instance, PhysicsOwner* vehicle, ModelPart* part,
                   physkit::Contact& contact, const Vector3d& normal);
// A soldier's ground part against another instance: true discards it.
bool AvatarGroundPartRule(Physics_C* soldier, Physics_C* other, physkit::Model* model);
void FrameShieldPush(PhysicsOwner* first, PhysicsOwner* second, physkit::Contact& contact,
                     bool flip);
void AvatarVehicleContact(PhysicsOwner* soldier, PhysicsOwner* vehicle, physkit::Contact& contact,
                          bool flip);
void LandedAircraftCargoSlip(Physics_C* hover, physkit::Contact& contact);
void SlideContact(physkit::Contact& contact);
// Part flags 0x02 ground, 0x08 rear, 0x04 right, 0x400 feeler as bits 0-3.
int32_t PartCode(const ModelPart* part);

}  // namespace contactrules
