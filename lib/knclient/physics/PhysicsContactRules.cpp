// The contact rules of soldiers and the shared steps of every rule: which
// part a contact concerns, the soldier's wall and ground rules, the
// soldier-vehicle contact and the dispatch by share group.
#include "knclient/physics/PhysicsContactRules.h"

#include <cmath>

#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsInstanceMath.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

constexpr int32_t kBitSoldierBusy = 48;
constexpr int32_t kBitStandsOnAircraft = 52;
constexpr int32_t kBitNoLandedSlip1 = 81;
constexpr int32_t kBitNoLandedSlip2 = 82;
// A client flag, not a state bit like the four above: it goes to TestClientFlag, so the two number
// ranges must not be mixed.
constexpr int32_t kFlagSoldierVehicleRule = 1;

// Both ends count, so 21 and 23 lie in the range 21 to 23.
bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

PhysicsOwner* RecordOwner(const StaticModelRecord* record) {
    return record != nullptr ? record->owner : nullptr;
}

}  // namespace

// Sides are numbered 1 and 2, and side 2 gets the normal reversed, so a rule can be written once
// from its own instance's point of view.
Vector3d ContactCase::Normal() const {
    const Vector3d n = physmath::FromKit(contact->normal);
    return side == 2 ? -n : n;
}

// Null both for a missing instance and for a model without a part, so each rule tests the result
// before reading flags.
ModelPart* ContactCase::Part() const {
    return instance != nullptr ? instance->FindPartByModel(model) : nullptr;
}

PhysicsOwner* ContactCase::Owner() const {
    return instance != nullptr ? instance->GetOwner() : nullptr;
}

namespace contactrules {

// Packs four flags into one number: ground contact 1, rear 2, right side 4, feeler 8. A ground
// part at the right rear gives 1 + 2 + 4 = 7. Zero means either no part or a part with none of
// these flags.
int32_t PartCode(const ModelPart* part) {
    if (part == nullptr) {
        return 0;
    }
    int32_t code = 0;
    code |= (part->flags & ModelPart::kGroundContact) != 0 ? 1 : 0;
    code |= (part->flags & ModelPart::kRear) != 0 ? 2 : 0;
    code |= (part->flags & ModelPart::kRightSide) != 0 ? 4 : 0;
    code |= (part->flags & ModelPart::kFeeler) != 0 ? 8 : 0;
    return code;
}

void SlideContact(physkit::Contact& contact) {
    contact.params.SetFriction(0);
    contact.params.SetPrimarySlip(0.01f);
    contact.params.SetSecondarySlip(0.01f);
    contact.params.SetRestitution(0);
}

// Finds the single part inside an aggregate that a contact point hit. The side must be 1 or 2,
// since it indexes the contact's arrays as side - 1. Null means no element was found, and the
// caller decides whether to keep the aggregate's part.
ModelPart* ContactElement(const physkit::Contact& contact, Physics_C* instance, int32_t side,
                          ModelPart* aggregatePart, int32_t limit) {
    if (instance == nullptr || aggregatePart == nullptr || aggregatePart->aggregate == nullptr) {
        return nullptr;
    }
    // A negative point index is read as point 0. The limit itself is allowed: with limit 3, points
    // 0 to 3 pass.
    const int32_t k = contact.pointIndex >= 0 ? contact.pointIndex : 0;
    if (k > limit) {
        return nullptr;
    }
    // The contact's own element is the fallback when there is no intersection or it has no point
    // k.
    int32_t element = contact.elements[side - 1];
    if (contact.intersection != nullptr && k < contact.intersection->count) {
        // The geometric contact's element, in the intersection's model order.
        const physkit::Intersection& in = *contact.intersection;
        // The intersection may list the two models the other way round. If side 2 is model B and
        // the intersection holds B, A, the element is at index 0, not 1.
        const int32_t index = in.models[0] == contact.models[side - 1] ? 0 : 1;
        element = in.points[k].elements[index];
    }
    if (element < 0 || element >= aggregatePart->aggregate->ElementCount()) {
        return nullptr;
    }
    return instance->FindPartByGeometry(aggregatePart->aggregate->Element(element));
}

// Here part is both input and result: it comes in as the aggregate's part and changes only when
// the answer is true. The first sphere that holds the point wins, not the nearest, so member order
// matters where spheres overlap.
bool FindAggregateElement(const physkit::Intersection* intersection, int32_t k, Physics_C* instance,
                          ModelPart*& part) {
    if (intersection == nullptr || k < 0 || k >= intersection->count || instance == nullptr ||
        part == nullptr || part->aggregate == nullptr) {
        return false;
    }
    const physkit::Vec3& at = intersection->points[k].position;
    for (ModelPart* member : part->members) {
        if (member->geometry == nullptr ||
            member->geometry->Kind() != physkit::GeometryKind::kSphere ||
            member->secondTransform == nullptr) {
            continue;
        }
        // Entries 12 to 14 of the transform are the sphere's position. Members without one, or
        // with another shape, were skipped above.
        const float* t = member->secondTransform;
        const float dx = t[12] - at.x, dy = t[13] - at.y, dz = t[14] - at.z;
        const float r = member->geometry->Radius();
        // The margin is added to the squared radius, so it doesn't widen all spheres equally.
        // Radius 0.5 gives 0.275, a reach of about 0.52; radius 0.1 gives 0.035, a reach of about
        // 0.19.
        if (dx * dx + dy * dy + dz * dz <= r * r + 0.025f) {
            part = member;
            return true;
        }
    }
    return false;
}

// The answer says only that the model is one of the soldier's ground parts. It is true even when
// the notification below is skipped.
bool AvatarGroundPartRule(Physics_C* soldier, Physics_C* other, physkit::Model* model) {
    ModelPart* part = soldier != nullptr ? soldier->FindPartByModel(model) : nullptr;
    if (part == nullptr || (part->flags & ModelPart::kGroundContact) == 0) {
        return false;
    }
    PhysicsOwner* otherOwner = other != nullptr ? other->GetOwner() : nullptr;
    if (otherOwner != nullptr) {
        const Vector3d sum = otherOwner->GetCollisionImpulseSum();
        physkit::Body* body = model->GetBody();
        // The sum is compared squared, so the other owner's impulses must exceed a length of about
        // 3.16, and the soldier's body must be awake.
        if (sum.Dot(sum) > 10.0f && body != nullptr && body->IsEnabled() &&
            soldier->GetOwner() != nullptr) {
            soldier->GetOwner()->OnGroundPartContact();
        }
    }
    return true;
}

// Two vehicles get equal and opposite pushes along the normal; flip swaps who is pushed which way.
// An owner that is null or no vehicle is left out, but the contact still loses its grip.
void FrameShieldPush(PhysicsOwner* first, PhysicsOwner* second, physkit::Contact& contact,
                     bool flip) {
    Vector3d n = physmath::FromKit(contact.normal);
    if (flip) {
        n = -n;
    }
    if (PhysicsVehicleRole* frame = first != nullptr ? first->AsPhysicsVehicle() : nullptr) {
        frame->AddContactPush(n);
    }
    if (PhysicsVehicleRole* frame = second != nullptr ? second->AsPhysicsVehicle() : nullptr) {
        frame->AddContactPush(-n);
    }
    contact.params.SetFriction(0);
    contact.params.SetPrimarySlip(10000.0f);
    contact.params.SetSecondarySlip(10000.0f);
}

void AvatarVehicleContact(PhysicsOwner* soldier, PhysicsOwner* vehicle, physkit::Contact& contact,
                          bool flip) {
    if (soldier == nullptr || vehicle == nullptr ||
        !soldier->TestClientFlag(kFlagSoldierVehicleRule) || soldier->IsExpired()) {
        return;
    }
    Vector3d n = physmath::FromKit(contact.normal);
    if (flip) {
        n = -n;
    }
    Vector3d vehicleVelocity;
    if (Physics_C* physics = vehicle->GetOwnPhysics()) {
        physics->GetVelocityVector(vehicleVelocity);
    }
    PhysicsAvatarRole* avatar = soldier->AsPhysicsAvatar();
    Physics_C* soldierPhysics = soldier->GetOwnPhysics();
    // The speed is squared, so the vehicle must be slower than about 1.41. Against a faster one
    // the soldier's velocity isn't touched here.
    if (vehicleVelocity.Dot(vehicleVelocity) <= 2.0f && avatar != nullptr &&
        avatar->GetHealth() >= 1.0f && soldierPhysics != nullptr) {
        // The soldier loses what of his velocity drives him into the vehicle.
        Vector3d v;
        soldierPhysics->GetVelocityVector(v);
        // With n pointing from the vehicle to the soldier, a negative product means he moves into
        // it. For v (3, 4, 0) and n (-1, 0, 0) it is -3, and the result is (0, 4, 0): motion along
        // the hull stays. A soldier moving away is left alone.
        const float into = v.Dot(n);
        if (into < 0) {
            soldierPhysics->SetVelocityVector(v - n * into);
        }
    }
    const bool flight = vehicle->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kFlightVehicle;
    if (flight) {
        contact.params.SetPrimarySlip(10000.0f);
        // A normal this steep is within about 45 degrees of vertical, so contacts with the
        // aircraft's sides don't count as standing.
        if (contact.normal.z > 0.7f) {
            // Standing on the aircraft; the step clears the mark each frame.
            // The slides are surface speeds handed on by friction, which
            // this contact loses below: they leave the soldier where he is.
            soldier->SetStateBit(kBitStandsOnAircraft, true);
            contact.params.slide1 = 10000.0f;
            contact.params.slide2 = 10000.0f;
        }
    }
    // Reached by each contact that passed the first test, whatever the vehicle's speed, so
    // friction is off for all of them.
    contact.params.SetFriction(0);
    contact.params.SetPrimarySlip(flight ? 10000.0f : 10.0f);
    contact.params.SetSecondarySlip(flight ? 10000.0f : 10.0f);
}

// Moves a hover vehicle by a direct force in place of its usual drive while its ground parts rest
// on a ramp. Only a locally driven one is handled; for others the contact stays as it was.
void LandedAircraftCargoSlip(Physics_C* hover, physkit::Contact& contact) {
    PhysicsOwner* owner = hover != nullptr ? hover->GetOwner() : nullptr;
    PhysicsVehicleRole* vehicle = owner != nullptr ? owner->AsPhysicsVehicle() : nullptr;
    if (vehicle == nullptr || !owner->IsLocallyDriven()) {
        return;
    }
    Vector3d v = vehicle->GetDesiredVelocity();
    const Vector3d pad = vehicle->GetPadDriveVector();
    // Pad input shorter than 0.1 is ignored, as the test is on the squared length.
    if (pad.Dot(pad) > 0.01f) {
        v += vehicle->GetPadDrive(physmath::FromKit(contact.normal));
    }
    const float squared = v.Dot(v);
    // Caps the drive at length 1 and leaves shorter ones unchanged: (3, 4, 0) becomes (0.6, 0.8,
    // 0), while (0.5, 0, 0) stays.
    if (squared > 1.0f) {
        v = v * (1.0f / std::sqrt(squared));
    }
    // Scaling by mass makes the acceleration the same for light and heavy vehicles.
    hover->AddPartForceAtPosition(hover->GetRootPart(), v * hover->GetMass(),
                                  physmath::FromKit(contact.position));
    contact.params.SetPrimarySlip(0.00001f);
    contact.params.SetSecondarySlip(0.00001f);
}

// Tests run from the most specific to the general wall rule, and each may end the method. False
// comes from one place only, the wall test near the end; every other exit is true, including the
// one for a missing owner.
bool AvatarContactRules(ContactCase& c) {
    PhysicsOwner* owner = c.Owner();
    PhysicsAvatarRole* avatar = owner != nullptr ? owner->AsPhysicsAvatar() : nullptr;
    if (owner == nullptr || (avatar != nullptr && !avatar->CollidesWithWorld())) {
        return true;
    }
    ModelPart* part = c.Part();
    if (part != nullptr && part->aggregate != nullptr) {
        // If no element is found the aggregate's part is kept, and its flags decide the ground
        // test below.
        if (ModelPart* element = ContactElement(*c.contact, c.instance, c.side, part, 3)) {
            part = element;
        }
    }
    const Vector3d position = physmath::FromKit(c.contact->position);
    if (part != nullptr && (part->flags & ModelPart::kGroundContact) != 0) {
        // Kinds 5 and 6 skip the notification but still end the rule like other ground part
        // contacts.
        if (c.kind != 5 && c.kind != 6) {
            owner->OnGroundPartContact();
        }
        return true;
    }
    if (c.kind == 0 || InRange(c.kind, 21, 23)) {
        // Walls and the ground: the rules below.
    } else if (c.kind == 2 || c.kind == 19 || c.kind == 24) {
        return true;
    } else if (c.kind == 20) {
        PhysicsOwner* deployed = RecordOwner(c.record);
        // When the soldier's handler declines, the contact goes on to the busy test and the wall
        // rule.
        if (deployed != nullptr && avatar != nullptr &&
            avatar->OnDeployedVehicleContact(deployed)) {
            return true;
        }
    } else if (avatar != nullptr &&
               avatar->OnAvatarStaticContact(position, physmath::FromKit(c.contact->normal), c.kind,
                                             c.penetration)) {
        return true;
    }
    if (owner->TestStateBit(kBitSoldierBusy)) {
        return true;
    }
    const Vector3d n = c.Normal();
    Vector3d at;
    (void)owner->GetSharedPosition(at);
    const Vector3d d = position - at;
    // Measures how far the contact lies from the soldier's position along the horizontal part of
    // the normal. For n (0.6, 0, 0.8) and d (0.25, 0, 0) it is 0.15, which passes the 0.1 limit.
    const float s = n.x * d.x + n.y * d.y;
    if (s <= 0.1f) {
        return false;
    }
    // Holds only when the normal leans upward enough: the example above gives 0.4 - 0.15 = 0.25
    // and is pushed. An upright wall has n.z 0, so it never is, yet the answer is still true.
    if (0.5f * n.z - s > 0) {
        // Grows with mass and depth: mass 100 at depth 0.05 gives 160. The instance can't be null
        // here, because the owner found at the start came from it.
        const float push = c.instance->GetMass() * std::fabs(c.contact->depth) * 32.0f;
        // The vertical part is dropped so the push neither lifts nor presses the soldier down.
        c.instance->AddPartForceAtPosition(c.instance->FindPartByName(InternName("root")),
                                           Vector3d(-n.x, -n.y, 0) * push, position);
    }
    return true;
}

// Sets the grip for scoops and ramps of aircraft first and then hands over to the rule of the
// instance's share group, which may change the same parameters again. The instance must not be
// null, as its share group is read unchecked.
bool ContactRules(ContactCase& c) {
    PhysicsOwner* recordOwner = RecordOwner(c.record);
    if (recordOwner != nullptr &&
        recordOwner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kFlightVehicle) {
        if (c.record->scoop != 0) {
            c.contact->params.SetFriction(0);
            c.contact->params.SetPrimarySlip(100.0f);
            c.contact->params.SetSecondarySlip(100.0f);
        } else if (c.record->ramp != 0) {
            PhysicsOwner* v = c.Owner();
            PhysicsVehicleRole* carrier = recordOwner->AsPhysicsVehicle();
            const bool counts = v != nullptr && carrier != nullptr && carrier->Carries(v);
            ModelPart* part = c.Part();
            if (v != nullptr && v->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kHoverVehicle &&
                part != nullptr && (part->flags & ModelPart::kGroundContact) != 0) {
                LandedAircraftCargoSlip(c.instance, *c.contact);
            } else {
                // Only something the aircraft carries, with neither state bit set, gets the
                // primary slip. The secondary slip is cleared for everything else on the ramp too.
                // Since counts implies a valid v, the bit tests are safe from null.
                if (counts && !v->TestStateBit(kBitNoLandedSlip1) &&
                    !v->TestStateBit(kBitNoLandedSlip2)) {
                    c.contact->params.SetPrimarySlip(0.01f);
                }
                c.contact->params.SetSecondarySlip(0);
            }
        }
    }
    const int32_t g = c.instance->GetShareGroup();
    bool answer = false;
    // The group sets don't overlap, so the order of the branches doesn't affect the result. A
    // group in none of them, such as 6 or 14, runs no rule and keeps the answer false.
    if (g == 0 || g == 41) {
        answer = AvatarContactRules(c);
    } else if (InRange(g, 1, 5) || InRange(g, 42, 44)) {
        answer = HeavyGroundContactRules(c);
    } else if (InRange(g, 7, 9) || g == 13 || g == 30 || g == 31 || InRange(g, 46, 48) || g == 52 ||
               g == 67 || g == 68 || g == 72) {
        answer = AircraftContactRules(c);
    } else if (g == 10 || g == 49) {
        answer = LightningContactRules(c);
    } else if (g == 11 || g == 24 || InRange(g, 26, 29) || g == 50 || g == 62) {
        answer = HoverContactRules(c);
    } else if (g == 12 || g == 15 || g == 25 || g == 51 || g == 54 || g == 63) {
        answer = TankContactRules(c);
    } else if (InRange(g, 16, 18) || InRange(g, 21, 23) || InRange(g, 55, 57) ||
               InRange(g, 59, 61)) {
        answer = LightGroundContactRules(c);
    } else if (InRange(g, 32, 37) || InRange(g, 73, 75)) {
        answer = FrameContactRules(c);
    }
    // Applies only when the group's rule answered false or there was none, and it comes last so
    // that it overrides the friction and restitution set before.
    if (!answer && c.kind == 11 && g != 41) {
        // Force domes: no grip, a little bounce (the dead keep the default).
        c.contact->params.SetFriction(0);
        c.contact->params.SetRestitution(0.25f);
    }
    return answer;
}

}  // namespace contactrules
