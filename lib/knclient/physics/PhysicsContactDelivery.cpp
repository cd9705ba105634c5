// Contact delivery: after each kit step the contacts the callback kept go
// to the client objects concerned, and every delivery counts the contact on
// its instance.
#include <cmath>
#include <limits>

#include "knclient/physics/ModelPart.h"
#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsContactRules.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/PhysicsSession.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

Vector3d KitToVector(const physkit::Vec3& v) {
    return {v.x, v.y, v.z};
}

// The instance of a model; one whose release waits for the step's end is
// no longer anyone's to hear of (its owner may be gone already).
Physics_C* InstanceOf(const physkit::Model* model) {
    // Null has three causes here: no model, no user data or owner in it, or a release still
    // pending. Callers drop the contact on null, so the pending test has to stay ahead of any
    // GetOwner call on the instance.
    if (model == nullptr) {
        return nullptr;
    }
    const auto* data = static_cast<const ModelUserData*>(model->GetUserData());
    Physics_C* instance = data != nullptr ? data->owner : nullptr;
    const PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    if (instance != nullptr && factory != nullptr && factory->IsReleasePending(instance)) {
        return nullptr;
    }
    return instance;
}

Vector3d BodyVelocity(const physkit::Body* body) {
    // A side without a body counts as standing still, so both bodies of a contact can be passed in
    // unchecked.
    return body != nullptr ? KitToVector(body->GetLinearVelocity()) : Vector3d();
}

bool IsSoldierLike(const PhysicsOwner* owner) {
    return owner != nullptr && (owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kAvatar ||
                                owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kShifter);
}

// The values one side of a pair brings to OnObjectContact.
struct Side {
    // A null instance marks a side nothing can be delivered to. A valid instance may still have a
    // null owner, so the two need separate tests.
    PhysicsOwner* owner = nullptr;
    Physics_C* instance = nullptr;
    int32_t material = 0;
    StringRef cookie;
    int32_t aggregate = 0;
};

Side SideOf(physkit::Model* model) {
    Side side;
    side.instance = InstanceOf(model);
    if (side.instance == nullptr) {
        return side;
    }
    side.owner = side.instance->GetOwner();
    side.material = model->GetMaterial();
    // A model that belongs to no part keeps the empty cookie and aggregate 0, though its material
    // is already set.
    if (ModelPart* part = side.instance->FindPartByModel(model)) {
        side.cookie = part->cookie;
        side.aggregate = part->aggregateIndex;
    }
    return side;
}

}  // namespace

// Going from 0 to 1 marks the first contact since the counter was last cleared, and only then are
// the owner's impulses reset. The test must therefore come before the increment. Counting stops at
// 255, so it can't wrap to 0 and trigger a second reset.
void Physics_C::CountContact() {
    if (wakePending == 0 && owner != nullptr) {
        owner->ResetCollisionImpulses();
    }
    if (wakePending < 255) {
        ++wakePending;
    }
}

// Sorts a contact by what it touched: a static record, a second moving body, or else the world.
// The cases exclude each other, and the first that fits ends the method.
void PhysicsFactory_C::DeliverContact(const physkit::Contact& contact, StaticModelRecord* record,
                                      void* element) {
    // The first contact of each model pair is the first of its group.
    deliveringFirst = contact.models[0] != lastGroup[0] || contact.models[1] != lastGroup[1];
    // Stored before any early return, so a dropped contact still opens its group. Only the
    // directly preceding pair is remembered, and its order matters: the pairs AB, AB, AC, AB give
    // true, false, true, true, and BA after AB counts as new.
    lastGroup[0] = contact.models[0];
    lastGroup[1] = contact.models[1];
    if (record != nullptr) {
        physkit::Model* model =
            contact.bodies[0] != nullptr ? contact.models[0] : contact.models[1];
        DeliverStaticContact(contact, model, record);
        return;
    }
    if (contact.bodies[0] != nullptr && contact.bodies[1] != nullptr) {
        DeliverObjectContact(contact, contact.models[0], contact.models[1]);
        return;
    }
    physkit::Model* model = contact.bodies[0] != nullptr ? contact.models[0] : contact.models[1];
    Physics_C* instance = InstanceOf(model);
    if (instance == nullptr) {
        return;
    }
    // Counted before the owner is looked at, so an instance without an owner still records the
    // contact.
    instance->CountContact();
    PhysicsOwner* owner = instance->GetOwner();
    if (owner == nullptr) {
        return;
    }
    ModelPart* part = instance->FindPartByModel(model);
    ModelPart* source = part;
    const PhysicsOwner::Kind kind = owner->GetPhysicsOwnerKind();
    // For these kinds a hit on the whole aggregate is too coarse, so source is narrowed to one
    // member. Other kinds report the part itself.
    if (part != nullptr && part->aggregate != nullptr &&
        (kind == PhysicsOwner::Kind::kAvatar || kind == PhysicsOwner::Kind::kFlightVehicle ||
         kind == PhysicsOwner::Kind::kBattleFrame)) {
        // The pointer is untyped and cast without a check, so a caller must pass either null or a
        // ModelPart.
        if (element != nullptr) {
            source = static_cast<ModelPart*>(element);
        } else {
            // The element whose height is nearest the contact's.
            float best = std::numeric_limits<float>::max();
            // Only heights are compared. With the contact at z 1.0 and members at 0.2, 1.3 and 1.9
            // the gaps are 0.8, 0.3 and 0.9, so the second wins. On a tie the earlier member
            // stays, and with no members source remains the aggregate's part.
            for (ModelPart* member : part->members) {
                Vector3d at;
                instance->GetPartPosition(member, at);
                const float gap = std::fabs(at.z - contact.position.z);
                if (gap < best) {
                    best = gap;
                    source = member;
                }
            }
        }
    }
    owner->OnWorldContact(source != nullptr ? source->cookie : StringRef(),
                          contactrules::PartCode(source), deliveringFirst,
                          BodyVelocity(contact.bodies[0]), BodyVelocity(contact.bodies[1]),
                          KitToVector(contact.normal), KitToVector(contact.position), contact.user);
}

// Delivers in three steps: to the target on the player's side, to battle frames if that found no
// one, and then to soldiers and shifters on either side. The last step runs whether or not the
// first one delivered.
void PhysicsFactory_C::DeliverObjectContact(const physkit::Contact& contact, physkit::Model* first,
                                            physkit::Model* second) {
    const Side a = SideOf(first);
    const Side b = SideOf(second);
    if (a.instance == nullptr || b.instance == nullptr) {
        return;
    }
    const auto isAvatar = [](const PhysicsOwner* o) {
        return o != nullptr && o->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kAvatar;
    };
    if (isAvatar(a.owner) && isAvatar(b.owner)) {
        return;
    }
    // Without a session or a player nothing is delivered, not even to battle frames or soldiers.
    PhysicsOwner* player = gameSession != nullptr ? gameSession->GetPhysicsPlayer() : nullptr;
    if (player == nullptr) {
        return;
    }
    const Vector3d vA = BodyVelocity(contact.bodies[0]);
    const Vector3d vB = BodyVelocity(contact.bodies[1]);
    const Vector3d n = KitToVector(contact.normal);
    const Vector3d p = KitToVector(contact.position);
    // The player's side: his vehicle, or what he touched on foot.
    const Side* target = nullptr;
    const Side* other = nullptr;
    PhysicsOwner* container = player->GetContainerOwner();
    // A player in a vehicle is matched by that vehicle alone. If it is on neither side, target
    // stays null and the player himself is not tried. A container that is no vehicle falls through
    // to the tests on foot.
    if (container != nullptr && PhysicsOwner::IsVehicleKind(container->GetPhysicsOwnerKind())) {
        if (container == a.owner) {
            target = &a, other = &b;
        } else if (container == b.owner) {
            target = &b, other = &a;
        }
    } else if (player == a.owner) {
        // On foot the target is the object he touched, not the player; he is reached by the
        // soldier step further down.
        target = &b, other = &a;
    } else if (player == b.owner) {
        target = &a, other = &b;
    }
    bool delivered = false;
    // These outlive the target step because the soldier step passes them on. They stay zero and
    // empty when no target was found.
    int32_t ownMaterial = 0;
    int32_t otherMaterial = 0;
    StringRef ownCookie;
    StringRef otherCookie;
    int32_t ownAggregate = 0;
    int32_t otherAggregate = 0;
    if (target != nullptr && target->owner != nullptr) {
        delivered = true;
        ownMaterial = target->material;
        otherMaterial = other->material;
        ownCookie = target->cookie;
        otherCookie = other->cookie;
        ownAggregate = target->aggregate;
        otherAggregate = other->aggregate;
        target->instance->CountContact();
        target->owner->OnObjectContact(other->owner, deliveringFirst, target == &a ? vA : vB, n, p,
                                       ownMaterial, otherMaterial, ownCookie, otherCookie,
                                       ownAggregate, otherAggregate);
    }
    // Two frames touching each hear of the other. They get the cookies, normal and position, while
    // velocity, materials and aggregates are passed as zero.
    if (!delivered && a.owner != nullptr && b.owner != nullptr) {
        if (a.owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kBattleFrame) {
            a.owner->OnObjectContact(b.owner, deliveringFirst, Vector3d(), n, p, 0, 0, a.cookie,
                                     b.cookie, 0, 0);
        }
        if (b.owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kBattleFrame) {
            b.owner->OnObjectContact(a.owner, deliveringFirst, Vector3d(), n, p, 0, 0, b.cookie,
                                     a.cookie, 0, 0);
        }
    }
    // Parts of one owner touching each other stop here, as do two sides without owners. If just
    // one side has an owner, that owner may be told of a null partner.
    if (a.owner != b.owner) {
        // Side b sees the contact from the opposite direction: a normal of (0, 0, 1) reaches it as
        // (0, 0, -1). Each soldier is given the velocity of the other side, not his own.
        const Vector3d minusN{-n.x, -n.y, -n.z};
        if (IsSoldierLike(a.owner)) {
            a.instance->CountContact();
            a.owner->OnObjectContact(b.owner, deliveringFirst, vB, n, p, ownMaterial, otherMaterial,
                                     ownCookie, otherCookie, ownAggregate, otherAggregate);
        }
        if (IsSoldierLike(b.owner)) {
            b.instance->CountContact();
            b.owner->OnObjectContact(a.owner, deliveringFirst, vA, minusN, p, ownMaterial,
                                     otherMaterial, ownCookie, otherCookie, ownAggregate,
                                     otherAggregate);
        }
    }
}

void PhysicsFactory_C::DeliverStaticContact(const physkit::Contact& contact, physkit::Model* model,
                                            StaticModelRecord* record) {
    // Contacts with scoops and ramps end here and reach no owner.
    if (record == nullptr || record->scoop != 0 || record->ramp != 0) {
        return;
    }
    const Side side = SideOf(model);
    if (side.instance == nullptr) {
        return;
    }
    PhysicsOwner* player = gameSession != nullptr ? gameSession->GetPhysicsPlayer() : nullptr;
    PhysicsOwner* vehicle = player != nullptr ? player->GetContainerOwner() : nullptr;
    // Static records matter only to a player in a vehicle; on foot, or without a session, the
    // contact is dropped.
    if (vehicle == nullptr || !PhysicsOwner::IsVehicleKind(vehicle->GetPhysicsOwnerKind())) {
        return;
    }
    auto* recordOwner = record->owner;
    const int32_t recordMaterial = record->model != nullptr ? record->model->GetMaterial() : 0;
    // Only one side is taken to move, so its velocity is passed on whichever side the player's
    // vehicle is.
    const Vector3d v =
        BodyVelocity(contact.bodies[0] != nullptr ? contact.bodies[0] : contact.bodies[1]);
    const Vector3d n = KitToVector(contact.normal);
    const Vector3d p = KitToVector(contact.position);
    // The vehicle may be the moving model or the owner of the record that was hit. The own and
    // other values swap between the branches, but the contact is counted on the moving side's
    // instance in both, and the record's aggregate is 0.
    if (vehicle == side.owner) {
        side.instance->CountContact();
        vehicle->OnObjectContact(recordOwner, deliveringFirst, v, n, p, side.material,
                                 recordMaterial, side.cookie, record->cookie, side.aggregate, 0);
    } else if (vehicle == recordOwner) {
        side.instance->CountContact();
        vehicle->OnObjectContact(side.owner, deliveringFirst, v, n, p, recordMaterial,
                                 side.material, record->cookie, side.cookie, 0, side.aggregate);
    }
}
