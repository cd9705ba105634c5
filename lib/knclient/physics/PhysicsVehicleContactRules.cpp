// The vehicle members of the contact rules: how wheels, tracks, hover pads,
// landing gear and frame feet meet the world and the fixed models.
#include <string_view>

#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsContactRules.h"
#include "knclient/physics/PhysicsInstanceMath.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

constexpr int32_t kBitNoWallStop = 81;
// Angles are whole units in which 2048 is 45°, so a full turn is 16384 and the 4551 below is about
// 100°.
constexpr int32_t kTilt45 = 2048;
constexpr int32_t kTiltOver = 4551;
constexpr uint32_t kFrameOnLodestar = 0x20000;

// Null means either that the contact has no owner or that its owner is no vehicle; the rules treat
// both alike.
PhysicsVehicleRole* VehicleOf(const ContactCase& c) {
    PhysicsOwner* owner = c.Owner();
    return owner != nullptr ? owner->AsPhysicsVehicle() : nullptr;
}

bool IsAggregateModel(const ContactCase& c) {
    return c.model != nullptr && c.model->GetGeometry() != nullptr &&
           c.model->GetGeometry()->Kind() == physkit::GeometryKind::kAggregate;
}

bool IsGroundPart(const ModelPart* part) {
    return part != nullptr && (part->flags & ModelPart::kGroundContact) != 0;
}

// A fixed model other than the ground and the carriers' kinds goes to the
// vehicle first; its true throws the contact away.
bool StaticKindStops(const ContactCase& c, PhysicsVehicleRole& vehicle) {
    // Kind 18 or 25 is put to the vehicle, while 0 and 19 to 24 pass on to the caller's own tests.
    if (c.kind == 0 || (c.kind >= 19 && c.kind <= 24)) {
        return false;
    }
    return vehicle.OnStaticContact(physmath::FromKit(c.contact->position), c.kind, c.penetration);
}

// The normal test of a plain model: in a driving state a slope steeper
// than the limit is no ground; a vehicle tilted past 45° loses its grip.
bool SlopeRule(ContactCase& c, PhysicsVehicleRole& vehicle, float limit, bool tiltTest) {
    // State -1 skips this test, so any slope passes then. In other states with a limit of 0.7, a
    // normal with z 0.6, a slope of about 53°, returns true.
    if (vehicle.GetStateIndex() != -1 && c.Normal().z < limit) {
        return true;
    }
    // The contact itself is kept here; only its friction goes.
    if (tiltTest && vehicle.IsTiltedAtLeast(kTilt45)) {
        c.contact->params.SetFriction(0);
    }
    return false;
}

// Finds the word anywhere in the cookie and minds upper and lower case. A part without a cookie
// has no floor.
bool CookieHasFloor(const ModelPart* part) {
    return part != nullptr && !part->cookie.IsNull() &&
           std::string_view(part->cookie.c_str()).find("floor") != std::string_view::npos;
}

// The opening every vehicle family shares. Null ends the rule at once with
// `stopped` as its answer: no vehicle answers no contact, and a static kind the
// vehicle stops on answers it.
PhysicsVehicleRole* OpenVehicleRule(const ContactCase& c, bool& stopped) {
    // The caller must return `stopped` when it gets null: it is false if there was no vehicle and
    // true if the vehicle stopped on the static kind.
    PhysicsVehicleRole* vehicle = VehicleOf(c);
    stopped = vehicle != nullptr && StaticKindStops(c, *vehicle);
    return stopped ? nullptr : vehicle;
}

// An aggregate model's contact element for this contact, seen from `part`.
ModelPart* AggregateElement(ContactCase& c, ModelPart* part) {
    return contactrules::ContactElement(*c.contact, c.instance, c.side, part, 3);
}

// The shape shared by the ground vehicles: static kinds, then an aggregate's
// contact element through the wall rule, or a plain model's slope test.
bool GroundMember(ContactCase& c, float limit) {
    bool stopped = false;
    PhysicsVehicleRole* vehicle = OpenVehicleRule(c, stopped);
    if (vehicle == nullptr) {
        return stopped;
    }
    if (IsAggregateModel(c)) {
        ModelPart* element = AggregateElement(c, c.Part());
        // Without an element the answer is false and the contact stays as it was.
        return element != nullptr &&
               contactrules::WheelWallRule(c.instance, c.Owner(), element, *c.contact, c.Normal());
    }
    return SlopeRule(c, *vehicle, limit, true);
}

}  // namespace

namespace contactrules {

// The answer is settled first and is false only for a part that collides with terrain while the
// vehicle is in state -1. What follows only shapes a contact that is answered false, by letting it
// slide or by stopping the vehicle.
bool WheelWallRule(Physics_C* instance, PhysicsOwner* vehicle, ModelPart* part,
                   physkit::Contact& contact, const Vector3d& normal) {
    PhysicsVehicleRole* role = vehicle != nullptr ? vehicle->AsPhysicsVehicle() : nullptr;
    if (instance == nullptr || role == nullptr || part == nullptr) {
        return false;
    }
    const bool answer =
        !((part->flags & ModelPart::kCollidesWithTerrain) != 0 && role->GetStateIndex() == -1);
    if (answer || instance->GetShareGroup() > 38) {
        return answer;
    }
    // Ground parts just slide along the wall and leave the throttle alone. A battle frame's ground
    // parts go on to the head-on test instead.
    if (IsGroundPart(part) && vehicle->GetPhysicsOwnerKind() != PhysicsOwner::Kind::kBattleFrame) {
        SlideContact(contact);
        return answer;
    }
    Vector3d v;
    instance->GetVelocityVector(v);
    // Negative when the vehicle moves against the normal, that is, into the wall.
    const float into = v.Dot(normal);
    const float speed = v.Dot(v);
    // `speed` is the squared speed, so into * into / speed is the squared cosine of the angle to
    // the normal, given a unit normal. With normal (-1, 0, 0), velocity (3, 0, 0) gives 9 / 9 = 1
    // and stops; (1, 2, 0) gives 1 / 5 = 0.2 and slides. The 0.1 test comes before the division
    // and keeps a standing vehicle from dividing by zero.
    if (into < 0 && speed > 0.1f && into * into / speed >= 0.5f) {
        // Within 45° of head-on: the vehicle stops against the wall.
        if (!vehicle->TestStateBit(kBitNoWallStop)) {
            role->SetThrottle(0);
            role->SetSpeedOverride(0);
            if (vehicle->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kHoverVehicle) {
                role->SetThrottleTarget(0);
            }
        }
    } else if (!role->IsTiltedAtLeast(kTiltOver)) {
        SlideContact(contact);
    }
    return answer;
}

// A z of 0.75 allows slopes up to about 41°; the 0.7 of the other rules allows about 46°.
bool TankContactRules(ContactCase& c) {
    return GroundMember(c, 0.75f);
}

bool LightGroundContactRules(ContactCase& c) {
    return GroundMember(c, 0.7f);
}

// Takes the steps of GroundMember but adds two cases for aggregates, floors and ramps, which is
// why it does not call it.
bool HeavyGroundContactRules(ContactCase& c) {
    bool stopped = false;
    PhysicsVehicleRole* vehicle = OpenVehicleRule(c, stopped);
    if (vehicle == nullptr) {
        return stopped;
    }
    if (IsAggregateModel(c)) {
        ModelPart* element = AggregateElement(c, c.Part());
        if (element == nullptr) {
            return false;
        }
        // Tested before the wall rule, so a floor element neither slides the contact nor cuts the
        // throttle.
        if (CookieHasFloor(element)) {
            return true;
        }
        const bool answer = WheelWallRule(c.instance, c.Owner(), element, *c.contact, c.Normal());
        // Set after the wall rule, so zero friction is the last word on a ramp whatever that rule
        // did to the contact.
        if (c.record != nullptr && c.record->ramp != 0) {
            c.contact->params.SetFriction(0);
        }
        return answer;
    }
    return SlopeRule(c, *vehicle, 0.7f, true);
}

bool LightningContactRules(ContactCase& c) {
    bool stopped = false;
    PhysicsVehicleRole* vehicle = OpenVehicleRule(c, stopped);
    if (vehicle == nullptr) {
        return stopped;
    }
    ModelPart* part = c.Part();
    if (IsAggregateModel(c)) {
        ModelPart* element = AggregateElement(c, part);
        // With no element found, the vehicle's own part is judged, where GroundMember would answer
        // false.
        return WheelWallRule(c.instance, c.Owner(), element != nullptr ? element : part, *c.contact,
                             c.Normal());
    }
    if (!IsGroundPart(part)) {
        return false;
    }
    // The count goes up for each contact that gets here, even one without an intersection, so only
    // the contact that finds it at 0 can set the normal.
    if (part->contactCount++ == 0 && c.contact->intersection != nullptr) {
        // The track's first ground contact of the sub-step tilts the track.
        vehicle->SetTrackContactNormal((part->flags & ModelPart::kRightSide) != 0,
                                       (part->flags & ModelPart::kRear) != 0,
                                       physmath::FromKit(c.contact->intersection->pairNormal));
    }
    return SlopeRule(c, *vehicle, 0.7f, true);
}

bool HoverContactRules(ContactCase& c) {
    bool stopped = false;
    PhysicsVehicleRole* vehicle = OpenVehicleRule(c, stopped);
    if (vehicle == nullptr) {
        return stopped;
    }
    ModelPart* part = c.Part();
    if (IsAggregateModel(c)) {
        ModelPart* element = AggregateElement(c, part);
        return element != nullptr &&
               WheelWallRule(c.instance, c.Owner(), element, *c.contact, c.Normal());
    }
    if (part == nullptr || c.model->GetGeometry() == nullptr) {
        return false;
    }
    // Parts that are not ground parts treat even a plain model as a wall, so they can slide or
    // stop the vehicle.
    if (!IsGroundPart(part)) {
        return WheelWallRule(c.instance, c.Owner(), part, *c.contact, c.Normal());
    }
    // Passes false for the tilt test, so a tilted hover vehicle keeps the contact's friction.
    if (SlopeRule(c, *vehicle, 0.7f, false)) {
        return true;
    }
    if (c.Owner()->IsLocallyDriven()) {
        // The pad pushes along where the driver wants to go.
        Vector3d v = vehicle->GetDesiredVelocity();
        const Vector3d pad = vehicle->GetPadDriveVector();
        if (pad.Dot(pad) > 0.01f) {
            v += vehicle->GetPadDrive(physmath::FromKit(c.contact->normal));
        }
        // Compares the squared length, so (0.6, 0.6, 0) with 0.72 sets no direction, while (1, 1,
        // 0) with 2 does.
        if (v.Dot(v) > 1.0f) {
            c.contact->hasPrimaryDirection = true;
            c.contact->primaryDirection = physmath::ToKit(v);
        }
    }
    return false;
}

bool AircraftContactRules(ContactCase& c) {
    bool stopped = false;
    PhysicsVehicleRole* vehicle = OpenVehicleRule(c, stopped);
    if (vehicle == nullptr) {
        return stopped;
    }
    if (!IsAggregateModel(c)) {
        return false;
    }
    ModelPart* element = AggregateElement(c, c.Part());
    if (element == nullptr) {
        return false;
    }
    const int32_t type = vehicle->GetVehicleTypeCode();
    // Done before the kind test below, so these types get the friction on kinds 20 to 23 as well.
    if ((type >= 5 && type <= 7) || (type >= 11 && type <= 14)) {
        c.contact->params.SetFriction(500.0f);
    }
    // On these kinds the vehicle's landing handler is not asked; kinds 19 and 24 still reach it.
    if (c.kind >= 20 && c.kind <= 23) {
        return false;
    }
    return vehicle->OnLandingContact(IsGroundPart(element), physmath::FromKit(c.contact->position));
}

// Does the static test itself instead of using OpenVehicleRule, because a frame must note the
// penetration even when it stops, and is pushed back when it does not.
bool FrameContactRules(ContactCase& c) {
    PhysicsVehicleRole* frame = VehicleOf(c);
    if (frame == nullptr) {
        return false;
    }
    if (c.kind != 0 && !(c.kind >= 19 && c.kind <= 24)) {
        const bool stop =
            frame->OnStaticContact(physmath::FromKit(c.contact->position), c.kind, c.penetration);
        frame->NotePenetration(c.penetration);
        if (stop) {
            return true;
        }
        frame->AddContactPush(-physmath::FromKit(c.contact->normal));
    }
    bool answer = false;
    if (IsAggregateModel(c)) {
        ModelPart* element = AggregateElement(c, c.Part());
        if (element != nullptr) {
            if (c.kind == 24) {
                frame->NoteLodestarPlatform();
                // Any element notes the platform, but the flag needs a feeler or a ground part to
                // touch it.
                if ((element->flags & (ModelPart::kFeeler | ModelPart::kGroundContact)) != 0) {
                    frame->SetFrameFlag(kFrameOnLodestar);
                }
            }
            // A head or root element that touches an aggregate pushes the frame, whatever the wall
            // rule answers afterwards.
            if ((element->flags & (ModelPart::kHead | ModelPart::kRoot)) != 0) {
                frame->AddContactPush(-c.Normal());
            }
            answer = WheelWallRule(c.instance, c.Owner(), element, *c.contact, c.Normal());
        }
    } else {
        answer = SlopeRule(c, *frame, 0.7f, true);
    }
    frame->NotePenetration(c.penetration);
    return answer;
}

}  // namespace contactrules
