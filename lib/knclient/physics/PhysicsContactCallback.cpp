// The factory's contact callback: every contact the kit is about to hand to
// the dynamics passes here, is kept or thrown away by the game's rules, and
// the kept ones are recorded for delivery after the step.
#include <cmath>

#include "knclient/physics/ModelPart.h"
#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsContactRules.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsInstanceMath.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

// Contact is dropped only when both instances are in this share group; one member alone still
// collides with others.
constexpr int32_t kDropPodGroup = 6;
constexpr int32_t kCrashMarkBit = 31;
constexpr int32_t kFlightStateLanding = 34;

// One side of a pair: an instance's model, or a static model of a kind.
struct PairSide {
    physkit::Model* model = nullptr;
    // Null when the model is null or carries no user data; the side then has no instance, and its
    // kind stays 0.
    const ModelUserData* data = nullptr;
    Physics_C* instance = nullptr;
    // Stays 0 for an instance and for ground, so 0 alone doesn't tell the two apart; look at
    // instance first.
    int32_t kind = 0;
    StaticModelRecord* record = nullptr;
};

PairSide ClassifySide(physkit::Model* model) {
    PairSide side;
    side.model = model;
    side.data =
        model != nullptr ? static_cast<const ModelUserData*>(model->GetUserData()) : nullptr;
    if (side.data == nullptr) {
        return side;
    }
    // The owner is tested before the static kind, so a model that has one counts as an instance
    // whatever its other fields say.
    if (side.data->owner != nullptr) {
        side.instance = side.data->owner;
        return side;
    }
    // Terrain lists, the sentry turrets' group and map shapes count as
    // ground and bring no record.
    if (side.data->staticKind == ModelUserData::kTerrainKind || side.data->staticKind == 30) {
        return side;
    }
    side.kind = side.data->staticKind;
    side.record = side.data->staticRecord;
    return side;
}

// A part that wasn't found counts as no shield, so callers needn't test for null first.
bool IsFrameShield(const ModelPart* part) {
    return part != nullptr && (part->flags & ModelPart::kFrameShield) != 0;
}

}  // namespace

// The user pointer must be the factory itself, since the cast can't check it. A result of 1 keeps
// the contact and 0 throws it away.
int PhysicsFactory_C::ContactCallback(physkit::Contact& contact, void* user) {
    auto* factory = static_cast<PhysicsFactory_C*>(user);
    return factory->HandleContact(contact) ? 1 : 0;
}

bool PhysicsFactory_C::HandleContact(physkit::Contact& contact) {
    const PairSide first = ClassifySide(contact.models[0]);
    const PairSide second = ClassifySide(contact.models[1]);
    // One disabled side, or one whose release is pending, is enough to drop the contact. This runs
    // first so that the rules below don't work on an instance that is on its way out.
    for (const PairSide* side : {&first, &second}) {
        if (side->instance != nullptr &&
            (IsReleasePending(side->instance) || !side->instance->IsEnabled())) {
            return false;
        }
    }
    const physkit::Vec3& normal = contact.normal;
    // Compares the squared length, so a normal no longer than 0.01 is rejected: (0.005, 0, 0)
    // gives 0.000025. Such a vector has no usable direction for the slope and push rules.
    if (normal.x * normal.x + normal.y * normal.y + normal.z * normal.z <= 0.0001f) {
        return false;
    }
    // Without intersection data the contact's own depth stands in for the penetration sum.
    const float penetration =
        contact.intersection != nullptr ? contact.intersection->PenetrationSum() : contact.depth;
    ModelPart* element = nullptr;
    // Bodies of no instance (the kit used directly) keep their contacts.
    bool keep = true;
    if (first.instance != nullptr && second.instance != nullptr) {
        keep = HandleInstanceContact(contact, first.instance, second.instance, penetration);
    } else if (first.instance != nullptr || second.instance != nullptr) {
        const PairSide& dynamic = first.instance != nullptr ? first : second;
        const PairSide& fixed = first.instance != nullptr ? second : first;
        // Tells the static rules which model of the contact is the instance's: 1 for models[0], 2
        // for models[1].
        const int32_t side = first.instance != nullptr ? 1 : 2;
        // Map boxes belong to the zone of the instance that gathered them:
        // another instance's are not this one's to touch, whichever side.
        if (fixed.data != nullptr && fixed.data->shapeOwner != nullptr &&
            fixed.data->shapeOwner != dynamic.instance) {
            return false;
        }
        // Element is filled by reference and stays null unless a vehicle touches through an
        // aggregate part; it is later recorded with the contact.
        keep = HandleStaticContact(contact, dynamic.model, dynamic.instance, side, fixed.kind,
                                   fixed.record, penetration, element);
    }
    if (!keep) {
        return false;
    }
    // The world side's terrain triangle names the surface for delivery:
    // its index counted from 1, which the instance maps to the triangle's
    // material (a pointer would not fit the kit's 32-bit user value).  Map
    // shapes and every other world part give 0, no surface.
    const int32_t kind = first.instance != nullptr ? second.kind : first.kind;
    // The world side is the one without a body, and it picks which of the two triangle indices to
    // read.
    const int worldSide = contact.bodies[0] == nullptr ? 0 : 1;
    const PairSide& world = first.instance != nullptr ? second : first;
    contact.user = 0;
    if (kind == 0 && world.data != nullptr &&
        world.data->staticKind == ModelUserData::kTerrainKind &&
        contact.triangles[worldSide] >= 0) {
        contact.user = contact.triangles[worldSide] + 1;
    }
    StaticModelRecord* record = first.instance != nullptr ? second.record : first.record;
    // Recording comes after every rejection, so dropped contacts are not delivered. A static side
    // of kind 0 may still carry a record, so the kind decides whether it is passed on.
    RecordStepContact(contact, kind != 0 ? record : nullptr, element);
    return true;
}

bool PhysicsFactory_C::HandleInstanceContact(physkit::Contact& contact, Physics_C* a, Physics_C* b,
                                             float penetration) {
    PhysicsOwner* oa = a->GetOwner();
    PhysicsOwner* ob = b->GetOwner();
    const bool deep = penetration > contactrules::kPenetrationLimit;
    if (deep && PhysicsTraceOn()) {
        PhysicsTrace("\nHave a penetration sum of %.2f between %s (ques ? %d) and %s (ques ? %d)",
                     penetration, b->OwnerClassName(), IsTemporaryPair(b, a) ? 1 : 0,
                     a->OwnerClassName(), IsTemporaryPair(a, b) ? 1 : 0);
    }
    // Both stay null unless one owner is an avatar and the other a vehicle; later tests rely on
    // them being set together.
    PhysicsOwner* avatar = nullptr;
    PhysicsOwner* vehicle = nullptr;
    if (oa != nullptr && ob != nullptr) {
        const auto kindA = oa->GetPhysicsOwnerKind();
        const auto kindB = ob->GetPhysicsOwnerKind();
        if (kindA == PhysicsOwner::Kind::kAvatar && PhysicsOwner::IsVehicleKind(kindB)) {
            avatar = oa, vehicle = ob;
        } else if (kindB == PhysicsOwner::Kind::kAvatar && PhysicsOwner::IsVehicleKind(kindA)) {
            avatar = ob, vehicle = oa;
        }
    }
    if (IsIsolated(a) || IsIsolated(b) || (oa != nullptr && oa->IsSettling()) ||
        (ob != nullptr && ob->IsSettling())) {
        return false;
    }
    // A temporary pair is settled entirely in this block, so none of the rules below apply to it.
    // Contact is thrown away while the avatar is mounting the vehicle, when the overlap is deep or
    // when the pair is already marked, even if it is now shallow. An exclusion between the two
    // overrides all three and keeps the contact.
    if (IsTemporaryPair(a, b)) {
        PhysicsAvatarRole* role = avatar != nullptr ? avatar->AsPhysicsAvatar() : nullptr;
        const bool mounting = role != nullptr && role->IsMountingVehicle(vehicle);
        if ((mounting || deep || IsTemporaryPairMarked(a, b)) && a->GetExcludedInstance() != b &&
            b->GetExcludedInstance() != a) {
            MarkTemporaryPair(a, b);
            PhysicsTrace(" - throwing away contact, as interpenetrating too much");
            return false;
        }
        return true;
    }
    if (a->GetShareGroup() == kDropPodGroup && b->GetShareGroup() == kDropPodGroup) {
        return false;
    }
    // Relies on a being the instance of models[0] and b that of models[1], as HandleContact passes
    // them.
    ModelPart* pa = a->FindPartByModel(contact.models[0]);
    ModelPart* pb = b->FindPartByModel(contact.models[1]);
    if (pa != nullptr && pb != nullptr) {
        // Two shields push only one owner: a's if it is locally driven, otherwise b's if that one
        // is. The contact then goes on through the remaining rules. A shield against an ordinary
        // part is dropped.
        if (IsFrameShield(pa) && IsFrameShield(pb)) {
            if (oa != nullptr && oa->IsLocallyDriven()) {
                contactrules::FrameShieldPush(oa, ob, contact, false);
            } else if (ob != nullptr && ob->IsLocallyDriven()) {
                contactrules::FrameShieldPush(ob, oa, contact, true);
            }
        } else if (IsFrameShield(pa) || IsFrameShield(pb)) {
            return false;
        }
    }
    // A negative point index falls back to point 0.
    const int32_t k = contact.pointIndex >= 0 ? contact.pointIndex : 0;
    (void)contactrules::FindAggregateElement(contact.intersection, k, a, pa);
    (void)contactrules::FindAggregateElement(contact.intersection, k, b, pb);
    // Either part can veto the contact; a part that wasn't found has no vote.
    if ((pa != nullptr && (pa->flags & ModelPart::kCollidesWithObjects) == 0) ||
        (pb != nullptr && (pb->flags & ModelPart::kCollidesWithObjects) == 0)) {
        return false;
    }
    // The instance under test goes first together with its own model, so the second call swaps
    // both the instances and the model index.
    if (a->GetShareGroup() == 0 && contactrules::AvatarGroundPartRule(a, b, contact.models[0])) {
        return false;
    }
    if (b->GetShareGroup() == 0 && contactrules::AvatarGroundPartRule(b, a, contact.models[1])) {
        return false;
    }
    const auto movingFrame = [](PhysicsOwner* owner) {
        PhysicsVehicleRole* role = owner != nullptr ? owner->AsPhysicsVehicle() : nullptr;
        return role != nullptr &&
               owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kBattleFrame &&
               std::fabs(role->GetTargetSpeed()) > 0.01f;
    };
    // One moving frame is enough to change the contact for both bodies.
    if (movingFrame(oa) || movingFrame(ob)) {
        contact.params.SetFriction(0);
        contact.params.SetPrimarySlip(100.0f);
        contact.params.SetSecondarySlip(100.0f);
    }
    // Decides avatar against vehicle for good, before the share groups and the avatar-to-avatar
    // check are looked at.
    if (avatar != nullptr && vehicle != nullptr) {
        PhysicsAvatarRole* role = avatar->AsPhysicsAvatar();
        if (role != nullptr && !role->CollidesWithVehicles()) {
            return false;
        }
        contactrules::AvatarVehicleContact(avatar, vehicle, contact, a->GetShareGroup() != 0);
        return true;
    }
    if (a->GetShareGroup() != 0 || b->GetShareGroup() != 0) {
        return true;
    }
    const auto withAvatars = [](PhysicsOwner* owner) {
        PhysicsAvatarRole* role = owner != nullptr ? owner->AsPhysicsAvatar() : nullptr;
        // An owner without the avatar role agrees by default, so only an avatar can refuse, and
        // both sides have to agree.
        return role == nullptr || role->CollidesWithAvatars();
    };
    return withAvatars(oa) && withAvatars(ob);
}

bool PhysicsFactory_C::HandleStaticContact(physkit::Contact& contact, physkit::Model* model,
                                           Physics_C* instance, int32_t side, int32_t kind,
                                           StaticModelRecord* record, float penetration,
                                           ModelPart*& element) {
    PhysicsOwner* owner = instance->GetOwner();
    ModelPart* part = instance->FindPartByModel(model);
    // An instance without an owner gets no world contacts. An unknown part passes, while a known
    // one needs its terrain flag.
    if (owner == nullptr ||
        (part != nullptr && (part->flags & ModelPart::kCollidesWithTerrain) == 0)) {
        return false;
    }
    if (IsFrameShield(part) && (kind == 0 || (kind >= 19 && kind <= 24))) {
        // For a unit normal, z above 0.34 means within about 70 degrees of straight up, so the
        // shield ignores floors and gentler slopes. Steeper surfaces add a push along the reversed
        // normal, and the contact then continues through the rules below.
        if (contact.normal.z > 0.34f || kind == 24) {
            return false;
        }
        if (PhysicsVehicleRole* frame = owner->AsPhysicsVehicle()) {
            frame->AddContactPush(-physmath::FromKit(contact.normal));
        }
    }
    const bool deep = penetration > contactrules::kPenetrationLimit;
    if ((kind == 19 || kind == 24) && record != nullptr) {
        auto* carrier = record->owner;
        if (carrier != nullptr &&
            carrier->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kFlightVehicle) {
            PhysicsVehicleRole* role = carrier->AsPhysicsVehicle();
            // A flight vehicle's static parts touch only the owners it carries; without a vehicle
            // role it can't confirm that, so the contact is dropped.
            if (role == nullptr || !role->Carries(owner)) {
                if (PhysicsTraceOn()) {
                    PhysicsTrace("\nChoosing to kill contact for %s (pen sum %.2f)",
                                 owner->GetPhysicsOwnerClassName(), penetration);
                }
                return false;
            }
        }
    }
    ContactCase c;
    c.contact = &contact;
    c.model = model;
    c.instance = instance;
    c.side = side;
    c.kind = kind;
    c.record = record;
    c.penetration = penetration;
    // True from ContactRules means drop, the reverse of what this function returns.
    if (contactrules::ContactRules(c)) {
        if (PhysicsTraceOn()) {
            PhysicsTrace("\nChoosing to kill contact for %s (pen sum %.2f)",
                         owner->GetPhysicsOwnerClassName(), penetration);
        }
        return false;
    }
    if (PhysicsOwner::IsVehicleKind(owner->GetPhysicsOwnerKind())) {
        ModelPart* source = part;
        // For an aggregate, the element that was hit supplies the cookie and part code in place of
        // the whole part.
        if (part != nullptr && part->aggregate != nullptr) {
            element = contactrules::ContactElement(contact, instance, side, part, 1 << 30);
            source = element;
        }
        PhysicsVehicleRole::GroundContact params;
        // Starts from the contact's present values, so friction or softness that the vehicle
        // leaves alone is written back unchanged.
        params.friction = contact.params.friction1;
        params.friction2 = contact.params.friction2;
        params.slip = contact.params.slip1;
        params.slip2 = contact.params.slip2;
        params.softness = contact.params.softness;
        PhysicsVehicleRole* vehicle = owner->AsPhysicsVehicle();
        if (vehicle != nullptr &&
            vehicle->GetGroundContactParams(source != nullptr ? source->cookie : StringRef(),
                                            contactrules::PartCode(source),
                                            physmath::FromKit(contact.normal), params)) {
            contact.params.SetFriction(params.friction, params.friction2);
            contact.params.SetPrimarySlip(params.slip);
            contact.params.SetSecondarySlip(params.slip);
            contact.params.SetSoftness(params.softness);
        } else if (part != nullptr && (part->flags & ModelPart::kFrictionlessWithTerrain) != 0) {
            contact.params.SetFriction(0);
        }
        // Runs for the first contact of a group only, so one deep touch isn't traced for each of
        // its points.
        if (deep && contact.firstOfGroup) {
            if (PhysicsTraceOn()) {
                PhysicsTrace("\nHave a penetration sum of %.2f with ground for %s", penetration,
                             owner->GetPhysicsOwnerClassName());
            }
            // Besides being deep, the overlap must reach half the owner's radius: with a radius of
            // 4, a penetration of 2 sets the bit and 1.9 does not.
            if (owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kFlightVehicle &&
                vehicle != nullptr && vehicle->GetStateIndex() == kFlightStateLanding &&
                owner->GetPhysicsRadius() * 0.5f <= penetration) {
                owner->SetStateBit(kCrashMarkBit, true);
            }
        }
    }
    return true;
}
