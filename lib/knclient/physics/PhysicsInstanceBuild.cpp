// Building an instance from its model definition: bodies, aggregates and
// joints, and the instance's diagnostic dump.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsInstanceMath.h"
#include "knclient/physics/PhysicsModelDef.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/PhysicsPartTools.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/SharedGeometrySet.h"

using namespace physmath;

namespace {

// One twelfth, the factor in the moments of inertia of a solid box and, across its axis, of a
// solid cylinder.
constexpr float kTwelfth = 0.083333336f;
constexpr float kPi = 3.14159f;

// Case-sensitive substring test. A text without characters behind it matches nothing, so the flag
// functions can pass an unset cookie.
bool Contains(StringRef text, const char* what) {
    return text.c_str() != nullptr && std::strstr(text.c_str(), what) != nullptr;
}
// Compares the whole text without regard to case: "ROOT" matches "root", but "root_box" does not.
bool EqualsIgnoringCase(StringRef text, const char* what) {
    return text.c_str() != nullptr && strcasecmp(text.c_str(), what) == 0;
}

// Part flags from the definition's flags and the cookie.
uint32_t PartFlags(const PhysicsPrimitiveDef& p, bool takeSkeleton) {
    uint32_t flags = 0;
    if (p.HasFlag(PhysicsPrimitiveDef::kCollidesWithObjects)) {
        flags |= ModelPart::kCollidesWithObjects;
    }
    if (p.HasFlag(PhysicsPrimitiveDef::kCollidesWithTerrain)) {
        flags |= ModelPart::kCollidesWithTerrain;
    }
    if (p.HasFlag(PhysicsPrimitiveDef::kFrictionlessWithTerrain)) {
        flags |= ModelPart::kFrictionlessWithTerrain;
    }
    // Create passes true here and BuildAggregates false, so a member of an aggregate does not get
    // this flag even when its definition asks for it.
    if (takeSkeleton && p.HasFlag(PhysicsPrimitiveDef::kUseSkeletonXfrm)) {
        flags |= ModelPart::kUseSkeletonXfrm;
    }
    // These are substring tests, so one cookie can carry several marks: "dirt_rear_right" sets
    // ground contact, right side and rear together. The side words count only inside this branch
    // or the feeler branch below; a cookie with just "right" in it gets no side flag.
    if (Contains(p.cookie, "dirt") || Contains(p.cookie, "feetland")) {
        flags |= ModelPart::kGroundContact;
        if (Contains(p.cookie, "right")) {
            flags |= ModelPart::kRightSide;
        }
        if (Contains(p.cookie, "rear")) {
            flags |= ModelPart::kRear;
        }
    }
    if (EqualsIgnoringCase(p.cookie, "frame_shield")) {
        flags |= ModelPart::kFrameShield;
    }
    if (EqualsIgnoringCase(p.cookie, "root")) {
        flags |= ModelPart::kRoot;
    }
    if (Contains(p.cookie, "head")) {
        flags |= ModelPart::kHead;
    }
    // A feeler takes the right-side mark without becoming a ground contact, and "rear" is not
    // looked at here.
    if (Contains(p.cookie, "feeler")) {
        flags |= ModelPart::kFeeler;
        if (Contains(p.cookie, "right")) {
            flags |= ModelPart::kRightSide;
        }
    }
    return flags;
}

// Joint parts take only the collision flags and the "feetland" mark.
uint32_t JointFlags(const PhysicsPrimitiveDef& p) {
    uint32_t flags = 0;
    if (p.HasFlag(PhysicsPrimitiveDef::kFrictionlessWithTerrain)) {
        flags |= ModelPart::kFrictionlessWithTerrain;
    }
    if (p.HasFlag(PhysicsPrimitiveDef::kCollidesWithObjects)) {
        flags |= ModelPart::kCollidesWithObjects;
    }
    if (p.HasFlag(PhysicsPrimitiveDef::kCollidesWithTerrain)) {
        flags |= ModelPart::kCollidesWithTerrain;
    }
    if (Contains(p.cookie, "feetland")) {
        flags |= ModelPart::kGroundContact;
    }
    return flags;
}

// The kit's rotation of three angles in radians (a box's x angle negated).
physkit::Transform RotationOf(const PhysicsPrimitiveDef& p) {
    const float x = p.box ? -p.orientation.x : p.orientation.x;
    const float cx = std::cos(x), sx = std::sin(x);
    const float cy = std::cos(p.orientation.y), sy = std::sin(p.orientation.y);
    const float cz = std::cos(p.orientation.z), sz = std::sin(p.orientation.z);
    physkit::Transform t;
    // All angles 0 give the identity. With only z turned by a quarter, cz is 0 and sz is 1, so the
    // rows become (0, -1, 0), (1, 0, 0) and (0, 0, 1).
    const float rows[3][3] = {{cz * cy, -sz * cy, -sy},
                              {cx * sz - sx * sy * cz, sx * sy * sz + cx * cz, -sx * cy},
                              {cx * sy * cz + sx * sz, sx * cz - cx * sy * sz, cx * cy}};
    // The array has a stride of four, so only the 3x3 rotation part is written. The translation
    // stays as the Transform's constructor left it until a caller uses SetPosition.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            t.m[r * 4 + c] = rows[r][c];
        }
    }
    return t;
}

Vector3d V(const PhysVec3& v) {
    return {v.x, v.y, v.z};
}

int32_t Units(float radians) {
    return RadiansUnits(radians);
}

// Create counts the primitives that pass this test, and BuildJoints divides the chassis mass by
// that count for car wheels.
bool HasWheelJoint(const PhysicsPrimitiveDef& p) {
    return p.carWheel || p.prismaticWheel || p.springWheel;
}
// Used to pick an aggregate's primary member: a member that also defines a joint is passed over
// while a plain one exists.
bool HasJoint(const PhysicsPrimitiveDef& p) {
    return p.carWheel || p.rpro || p.prismaticWheel || p.springWheel || p.ballSocket ||
           p.coneLimit || p.hinge || p.skeletal;
}

// Inertia diagonal and cross-section area of a primitive's shape.
void InertiaOf(const PhysicsPrimitiveDef& p, Vector3d& inertia, float& area) {
    const float m = p.mass;
    // What a primitive without a box, sphere or cylinder ends up with: a unit diagonal and no
    // area.
    inertia = {1, 1, 1};
    area = 0;
    if (p.box) {
        // Only the extents matter, not where the box lies. A mass of 12 with sides 1, 2 and 3
        // gives the diagonal (13, 10, 5), and the area is that of the face seen along x, 2 * 3 =
        // 6.
        const float dx = p.box->maximum.x - p.box->minimum.x;
        const float dy = p.box->maximum.y - p.box->minimum.y;
        const float dz = p.box->maximum.z - p.box->minimum.z;
        inertia = {m * (dy * dy + dz * dz) * kTwelfth, m * (dx * dx + dz * dz) * kTwelfth,
                   m * (dx * dx + dy * dy) * kTwelfth};
        area = dy * dz;
    } else if (p.sphere) {
        // The radius enters once, as the kit's callers have always had it.
        const float i = 0.4f * m * p.sphere->radius;
        inertia = {i, i, i};
        area = kPi * p.sphere->radius * p.sphere->radius;
    } else if (p.cylinder) {
        // The cylinder's axis is x: the y and z entries are equal and the area is the round end
        // face. With mass 12, radius 2 and height 1 the side entry is 12 + 1 = 13.
        const float r = p.cylinder->radius, h = p.cylinder->height;
        const float side = m * r * r * 0.25f + m * h * h * kTwelfth;
        inertia = {0.5f * m * r, side, side};
        area = kPi * r * r;
    }
}

// A wheel model's bounding-sphere radius: a sphere's own radius (the kit's
// bounding sphere is that of the box around the shape).
float BoundingRadius(physkit::Model* model) {
    physkit::Geometry* geometry = model->GetGeometry();
    if (geometry != nullptr && geometry->Kind() == physkit::GeometryKind::kSphere) {
        return geometry->Radius();
    }
    physkit::Vec3 centre;
    float r = 0;
    model->GetBSphere(centre, r);
    return r;
}

// Gives 0 when there is no engine or no mesh. That is also the bone index the root part is given,
// so 0 by itself does not tell a failed lookup from the root.
int32_t BoneIndex(engine3d::E3DHandle mesh, StringRef name) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    return engine != nullptr && !mesh.IsNull() ? engine->GetBoneIndex(mesh, name) : 0;
}

}  // namespace

// Hangs a record on the kit's model that points back to this instance, so code that is handed only
// a kit model can get from it to its owner. The record is allocated here and the model holds it as
// a plain pointer. It must be attached once per model, since a second call would replace the first
// pointer.
ModelUserData* Physics_C::AttachUserData(physkit::Model* model) {
    auto* data = new ModelUserData();
    data->owner = this;
    model->SetUserData(data);
    return data;
}

// Reduces the shape to a kind and up to three sizes, which serve both as the search key in the
// shared set and as the arguments for the kit. Sizes a shape does not use stay 0, so keys of equal
// shapes compare alike. Returns null when the primitive has no shape or the kit makes none.
physkit::Geometry* Physics_C::MakeGeometry(const PhysicsPrimitiveDef& p) {
    int32_t kind;
    float a = 0, b = 0, c = 0;
    if (p.box) {
        kind = SharedGeometrySet::kBox;
        a = p.box->maximum.x - p.box->minimum.x;
        b = p.box->maximum.y - p.box->minimum.y;
        c = p.box->maximum.z - p.box->minimum.z;
    } else if (p.sphere) {
        kind = SharedGeometrySet::kSphere;
        a = p.sphere->radius;
    } else if (p.cylinder) {
        kind = SharedGeometrySet::kCylinder;
        a = p.cylinder->radius;
        b = p.cylinder->height;
    } else {
        return nullptr;
    }
    // Only a primitive flagged for sharing may be given an existing geometry. Two such spheres of
    // radius 0.4 end up with the same pointer: the first search misses and the sphere is made and
    // added, the second finds it. A caller must therefore not treat the result as belonging to its
    // part alone.
    if (geometrySet != nullptr && p.HasFlag(PhysicsPrimitiveDef::kSharesGeometry)) {
        if (physkit::Geometry* found = geometrySet->Find(kind, a, b, c)) {
            return found;
        }
    }
    physkit::Geometry* made = kind == SharedGeometrySet::kBox      ? universe->CreateBox(a, b, c)
                              : kind == SharedGeometrySet::kSphere ? universe->CreateSphere(a)
                                                                   : universe->CreateCylinder(a, b);
    // Each new geometry is added, even one made for a primitive that does not share, so a later
    // sharing primitive with the same kind and sizes can pick it up.
    if (made != nullptr && geometrySet != nullptr) {
        geometrySet->Add(made, kind, a, b, c);
    }
    return made;
}

// A part is tied to bones in one of two ways. With a driver bone named, only that index is stored;
// without one, the bones listed for each axis are looked up and appended in the definition's
// order. Without a mesh neither is filled in.
void Physics_C::ResolveBones(ModelPart& part, const PhysicsPrimitiveDef& p,
                             engine3d::E3DHandle meshHandle) {
    if (meshHandle.IsNull()) {
        return;
    }
    if (p.driverBone == StringRef::NullName()) {
        for (int axis = 0; axis < ModelPart::kBoneAxes; ++axis) {
            for (StringRef bone : p.boneWrite[static_cast<size_t>(axis)]) {
                part.boneLists[static_cast<size_t>(axis)].push_back(BoneIndex(meshHandle, bone));
            }
        }
    } else {
        part.driverBone = BoneIndex(meshHandle, p.driverBone);
    }
}

// Ties the body to the world, which the kit expresses as a null second body. The world anchor is
// read from the body's position at the time of the call, so moving the body afterwards would leave
// the anchor behind. If the kit makes no joint, rootJoint stays null and rootOffset is not
// written.
void Physics_C::MakeRootJoint(physkit::Body* body, const Vector3d& position) {
    rootJoint = universe->CreateConstraint(physkit::ConstraintKind::kRPRO, body, nullptr);
    if (rootJoint == nullptr) {
        PhysicsTrace("Physics_C::Create(): Could not create the root constraint.\n");
        return;
    }
    // The world anchor where the body is, the body-side anchor at its origin.
    rootJoint->SetRPROAnchors(body->GetPosition(), {0, 0, 0});
    // Both strengths 0: the joint is free and disabled until a caller
    // constrains it.
    ConstrainOrientation(0.0f, 0.0f, 0.0f);
    ConstrainPosition(0.0f, 0.0f, 0.0f);
    // The negated rest position: a root at (0, 1, 2) gives (0, -1, -2).
    rootOffset = -position;
}

// Returns false only for a missing universe or definition, before the instance is touched. A
// primitive, aggregate or joint that cannot be made is traced and left out, and the result is
// still true. The steps depend on their order: MakeGeometry needs universe and geometrySet, the
// body loop skips what the aggregates took, and joints look up parts that must already be in the
// list. The definition is also written to, since aggregate members get flagged as built.
bool Physics_C::Create(physkit::Universe* kitUniverse, engine3d::E3DHandle meshHandle,
                       PhysicsModelDef* definition, StringRef modelName) {
    PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    if (kitUniverse == nullptr || definition == nullptr) {
        return false;
    }
    // 1. Share group and its geometry set.
    if (factory != nullptr) {
        // Without a factory this step is skipped. MakeGeometry accepts a null set and then makes a
        // new geometry for each request.
        geometryShareGroup = factory->GetGeometryShareGroup(modelName);
        geometrySet = factory->FindGeometrySet(geometryShareGroup);
    }
    // 2. Kit handles and mesh.
    universe = kitUniverse;
    mesh = meshHandle;
    // 3. Default orientation strengths and the enabled pairs.
    defaultOrientationStrengths = V(definition->defaultConstraintOrient);
    const std::vector<StringRef>& pairs = definition->EnabledCollisionPairs();
    // The pairs are appended, not replaced, so those already in the list are kept.
    enabledPairs.insert(enabledPairs.end(), pairs.begin(), pairs.end());
    // 4. Aggregates first.
    int32_t aggregated = 0;
    for (const auto& [name, primitive] : definition->Primitives()) {
        (void)name;
        if (primitive->aggregateId != 0) {
            ++aggregated;
        }
    }
    physkit::Body* rootAggregateBody = nullptr;
    physkit::Model* rootAggregateModel = nullptr;
    if (aggregated > 0) {
        BuildAggregates(meshHandle, definition, aggregated, rootAggregateBody, rootAggregateModel,
                        modelName);
    }
    // 5. Bodies.
    const StringRef rootName = InternName("root");
    int32_t wheels = 0;
    for (const auto& [name, owned] : definition->Primitives()) {
        (void)name;
        const PhysicsPrimitiveDef& p = *owned;
        // The flag covers members that went into an aggregate. The id test also covers members
        // whose aggregate could not be made, so they do not turn up as loose bodies instead.
        if (p.HasFlag(PhysicsPrimitiveDef::kBuiltIntoAggregate) || p.aggregateId != 0) {
            continue;
        }
        // Counted before the shape test, so a primitive that holds only a wheel joint is included.
        // Aggregate members never reach this line and are not counted.
        if (HasWheelJoint(p)) {
            ++wheels;
        }
        // A primitive without a shape gets no body. It may still describe a joint, which
        // BuildJoints reads from the definition later.
        if (!p.box && !p.sphere && !p.cylinder) {
            continue;
        }
        ModelPart* part = TakeModelPart();
        if (part == nullptr) {
            PhysicsTrace("Physics_C::Create(): No part record left for '%s'.\n", p.name.c_str());
            continue;
        }
        // Each step runs only if the one before it succeeded, so the single test on model covers
        // all three. The failure path destroys the body and returns the part, but leaves the
        // geometry alone because other parts may share it.
        physkit::Geometry* geometry = MakeGeometry(p);
        physkit::Body* body = geometry != nullptr ? universe->CreateBody() : nullptr;
        physkit::Model* model = body != nullptr ? universe->CreateModel(geometry) : nullptr;
        if (model == nullptr) {
            if (body != nullptr) {
                universe->DestroyBody(body);
            }
            ReturnModelPart(part);
            PhysicsTrace("Physics_C::Create(): The kit could not make '%s'.\n", p.name.c_str());
            continue;
        }
        if (factory != nullptr) {
            factory->CountModel();
        }
        Vector3d inertia;
        float area;
        InertiaOf(p, inertia, area);
        body->SetMass(p.mass);
        body->SetInertiaDiagonal(ToKit(inertia));
        model->SetBody(body);
        AttachUserData(model);
        // An unknown material comes back negative and falls back to index 0, the index also used
        // when there is no factory.
        const int32_t material = factory != nullptr ? factory->FindMaterialIndex(p.material) : 0;
        model->SetMaterial(material < 0 ? 0 : material);
        // Mass and area add up over the whole instance. The aggregates are finished by now, and
        // the inertia computed for them does not include the masses added here.
        SetMass(GetMass() + p.mass);
        SetArea(GetArea() + area);

        part->name = p.name;
        part->cookie = p.cookie;
        part->model = model;
        part->geometry = geometry;
        part->restPosition = V(p.position);
        part->centerOfMassOffset = V(p.centerOfMassOffset);
        part->highLimit = V(p.upperOffsetLimit);
        part->lowLimit = V(p.lowerOffsetLimit);
        part->bodyPosition = V(p.bodyPosition);
        part->flags = PartFlags(p, true);

        // Placement.
        physkit::Transform relative = RotationOf(p);
        const Vector3d position = V(p.position);
        const Vector3d bodyPosition = V(p.bodyPosition);
        // The root's body is not moved: its rest position goes into the model's transform relative
        // to the body, and the body stays where the kit created it.
        if (p.name == rootName) {
            relative.SetPosition(ToKit(position));
            body->SetCenterOfMassOffset(ToKit(V(p.centerOfMassOffset)));
        } else if (bodyPosition.Dot(bodyPosition) > 0.0001f) {
            body->SetPosition(ToKit(bodyPosition));
            relative.SetPosition(ToKit(position - bodyPosition));
        } else {
            // Body and model coincide here, so the relative transform holds the rotation only.
            body->SetPosition(ToKit(position));
        }
        model->SetRelativeTransform(relative);
        std::memcpy(part->relativeTransform, relative.m.data(), sizeof(float) * 16);

        // Root part and bones.
        const int32_t rx = Units(p.orientation.x), ry = Units(p.orientation.y),
                      rz = Units(p.orientation.z);
        // Only one part can become the root. If an aggregate already took that place, rootPart is
        // set and a loose primitive of that name is handled like any other part.
        if (p.name == rootName && rootPart == nullptr && rootJoint == nullptr) {
            rootPart = part;
            part->bone = 0;
            part->SetOffset(position);
            part->SetRotationOffset(rx, ry, rz);
            MakeRootJoint(body, position);
        } else if (!meshHandle.IsNull()) {
            part->bone = BoneIndex(meshHandle, p.name);
            part->SetOffset(position);
            part->SetRotationOffset(rx, ry, rz);
        } else {
            part->bone = 0;
        }
        ResolveBones(*part, p, meshHandle);
        // Loose parts follow the aggregates, in the definition's order. Only from here on can
        // FindBodyPart see the part, so joints have to wait until this loop is done.
        parts.push_back(part);
    }
    // 6. Joints.
    BuildJoints(definition, rootAggregateBody, wheels);
    (void)rootAggregateModel;
    // 7. The dump.
    DumpInfo();
    return true;
}

// Builds one body per aggregate id, with the members' shapes as elements of a single aggregate
// geometry. Each aggregate gets a part in the parts list, while the members' own parts hang below
// it and are not in that list. rootBody and rootModel are set only if an aggregate containing the
// root was completed; otherwise both come back null.
void Physics_C::BuildAggregates(engine3d::E3DHandle meshHandle, PhysicsModelDef* definition,
                                int32_t aggregatedCount, physkit::Body*& rootBody,
                                physkit::Model*& rootModel, StringRef modelName) {
    (void)modelName;
    rootBody = nullptr;
    rootModel = nullptr;
    PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    const StringRef rootName = InternName("root");
    int32_t highest = 0;
    for (const auto& [name, p] : definition->Primitives()) {
        (void)name;
        highest = std::max(highest, p->aggregateId);
    }
    int32_t handled = 0;
    // Ids may have gaps. With ids 1 and 4 in use, 2 and 3 find no members and are skipped, and the
    // loop ends once all the counted members have been seen.
    for (int32_t id = 1; id <= highest && handled < aggregatedCount; ++id) {
        std::vector<PhysicsPrimitiveDef*> members;
        for (const auto& [name, p] : definition->Primitives()) {
            (void)name;
            if (p->aggregateId == id) {
                members.push_back(p.get());
            }
        }
        if (members.empty()) {
            continue;
        }
        // Added before anything can fail, so the members of an aggregate that is given up still
        // count as dealt with.
        handled += static_cast<int32_t>(members.size());
        // Minimum and maximum start inverted, so the first shape that reports its extents replaces
        // them. If none does, they stay inverted, and the size test at the end of the loop
        // recognises that.
        aggregateBounds = {1e10f, 1e10f, 1e10f, -1e10f, -1e10f, -1e10f};

        ModelPart* aggPart = TakeModelPart();
        if (aggPart == nullptr) {
            PhysicsTrace("Physics_C::BuildAggregates(): No part record left for aggregate %d.\n",
                         id);
            continue;
        }
        physkit::Body* body = universe->CreateBody();
        physkit::Geometry* aggregate = universe->CreateAggregate(static_cast<int>(members.size()));
        // Either object may be missing while the other exists, so whichever was made is destroyed
        // again and the part goes back to the pool.
        if (body == nullptr || aggregate == nullptr) {
            if (body != nullptr) {
                universe->DestroyBody(body);
            }
            if (aggregate != nullptr) {
                (void)universe->DestroyGeometry(aggregate);
            }
            ReturnModelPart(aggPart);
            PhysicsTrace("Physics_C::BuildAggregates(): The kit could not make aggregate %d.\n",
                         id);
            continue;
        }
        char label[32];
        // The name under which joints can find the aggregate's body, such as "agg1". The prefix
        // and any 32-bit number fit in the buffer.
        std::snprintf(label, sizeof(label), "agg%d", id);
        aggPart->name = aggPart->cookie = InternName(label);
        aggPart->aggregateIndex = id;
        aggPart->aggregate = aggregate;
        aggPart->geometry = aggregate;
        parts.push_back(aggPart);

        // The primary member: the first without a joint, unless a later one
        // is named like the root.
        PhysicsPrimitiveDef* primary = nullptr;
        // With members "hub" (which has a joint), "hull" and "root_box" in that order, hub is
        // passed over, hull is taken, and root_box then replaces it. If all the members have
        // joints, the first one serves.
        for (PhysicsPrimitiveDef* p : members) {
            if (HasJoint(*p)) {
                continue;
            }
            if (primary == nullptr ||
                (Contains(p->name, "root") && !Contains(primary->name, "root"))) {
                primary = p;
            }
        }
        if (primary == nullptr) {
            primary = members.front();
        }
        // The primary has to come first: its rest position is the origin the other members are
        // measured from, and it must be stored before they are placed.
        std::vector<PhysicsPrimitiveDef*> order{primary};
        for (PhysicsPrimitiveDef* p : members) {
            if (p != primary) {
                order.push_back(p);
            }
        }

        float aggregateMass = 0;
        bool rootMet = false;
        uint32_t groundFlags = 0;
        for (PhysicsPrimitiveDef* p : order) {
            physkit::Geometry* geometry = MakeGeometry(*p);
            if (geometry == nullptr) {
                continue;
            }
            const Vector3d position = V(p->position);
            if (p->box) {
                aggregateBounds[0] = std::min(aggregateBounds[0], p->box->minimum.x);
                aggregateBounds[1] = std::min(aggregateBounds[1], p->box->minimum.y);
                aggregateBounds[2] = std::min(aggregateBounds[2], p->box->minimum.z);
                aggregateBounds[3] = std::max(aggregateBounds[3], p->box->maximum.x);
                aggregateBounds[4] = std::max(aggregateBounds[4], p->box->maximum.y);
                aggregateBounds[5] = std::max(aggregateBounds[5], p->box->maximum.z);
            } else if (p->sphere) {
                // A sphere spans its centre plus and minus the radius: at x = 2 with radius 0.5 it
                // covers 1.5 to 2.5.
                const float r = p->sphere->radius;
                aggregateBounds[0] = std::min(aggregateBounds[0], position.x - r);
                aggregateBounds[1] = std::min(aggregateBounds[1], position.y - r);
                aggregateBounds[2] = std::min(aggregateBounds[2], position.z - r);
                aggregateBounds[3] = std::max(aggregateBounds[3], position.x + r);
                aggregateBounds[4] = std::max(aggregateBounds[4], position.y + r);
                aggregateBounds[5] = std::max(aggregateBounds[5], position.z + r);
            }
            Vector3d inertia;
            float area;
            InertiaOf(*p, inertia, area);
            SetArea(GetArea() + area);
            SetMass(GetMass() + p->mass);
            aggregateMass += p->mass;

            ModelPart* member = TakeModelPart();
            if (member == nullptr) {
                PhysicsTrace("Physics_C::BuildAggregates(): No part record left for '%s'.\n",
                             p->name.c_str());
                continue;
            }
            member->name = p->name;
            member->cookie = p->cookie;
            member->centerOfMassOffset = V(p->centerOfMassOffset);
            member->highLimit = V(p->upperOffsetLimit);
            member->lowLimit = V(p->lowerOffsetLimit);
            member->bodyPosition = V(p->bodyPosition);
            member->geometry = geometry;
            member->flags = PartFlags(*p, false);
            // The shield mark goes to the aggregate's part at once, while the ground marks are
            // collected over the members and added after the kit's model exists. One
            // ground-contact member is enough to mark the whole aggregate.
            aggPart->flags |= member->flags & ModelPart::kFrameShield;
            groundFlags |= member->flags &
                           (ModelPart::kGroundContact | ModelPart::kRightSide | ModelPart::kRear);
            if (p == primary) {
                body->SetCenterOfMassOffset(ToKit(member->centerOfMassOffset));
            }

            physkit::Transform element = RotationOf(*p);
            // The full name must match here, whereas the choice of the primary accepts any name
            // that contains the word. A primary called "root_box" is therefore not the root.
            const bool isRoot = p->name == rootName && rootPart == nullptr && rootJoint == nullptr;
            if (!isRoot) {
                if (!meshHandle.IsNull()) {
                    member->bone = BoneIndex(meshHandle, p->name);
                    member->SetOffset(position);
                    member->SetRotationOffset(Units(p->orientation.x), Units(p->orientation.y),
                                              Units(p->orientation.z));
                }
                if (p == primary) {
                    aggPart->restPosition = position;
                }
                // Without the root, elements are placed relative to the primary, whose own element
                // gets no offset, and the body is later put at the primary's position. A primary
                // at (0, 1, 0) and a member at (0, 1, 2) give an element offset of (0, 0, 2). Once
                // the root has been met the body is not moved, so elements take their full
                // position.
                if (rootMet) {
                    element.SetPosition(ToKit(position));
                } else if (p != primary) {
                    element.SetPosition(ToKit(position - aggPart->restPosition));
                }
            } else {
                member->bone = 0;
                rootMet = true;
                // The aggregate's part becomes the root part, not the member's, because the body
                // and the kit model belong to the aggregate.
                rootPart = aggPart;
                MakeRootJoint(body, position);
                element.SetPosition(ToKit(position));
            }
            ResolveBones(*member, *p, meshHandle);
            // Keeps the transform exactly as the element is inserted with it, so the copy must
            // come after the offset has been set.
            std::memcpy(member->secondTransform, element.m.data(), sizeof(float) * 16);
            (void)aggregate->InsertElement(geometry, element);
            // Marks the shared definition, not just this instance; the body loop in Create skips
            // primitives that carry the flag.
            p->SetFlag(PhysicsPrimitiveDef::kBuiltIntoAggregate, true);
            // Members are appended in step with the inserted elements, so index i means the same
            // shape in both. DumpInfo relies on that when it prints a member's name beside an
            // element's position.
            aggPart->members.push_back(member);
        }

        physkit::Model* model = universe->CreateModel(aggregate);
        if (model == nullptr) {
            PhysicsTrace("Physics_C::BuildAggregates(): The kit could not make aggregate %d.\n",
                         id);
            continue;
        }
        if (factory != nullptr) {
            factory->CountModel();
        }
        // Matches the element offsets measured from the primary. With the root inside, the
        // elements already hold full positions and moving the body would shift them twice.
        if (!rootMet) {
            body->SetPosition(ToKit(V(primary->position)));
        }
        const int32_t material =
            factory != nullptr ? factory->FindMaterialIndex(primary->material) : 0;
        model->SetMaterial(material < 0 ? 0 : material);
        model->SetBody(body);
        AttachUserData(model);
        body->SetMass(aggregateMass);
        // Aggregates (hulls) are steadied against spin; other bodies keep
        // the kit's default of none.
        body->SetAngularVelocityDamping(10.0f);
        aggPart->model = model;
        aggPart->flags |= groundFlags;
        // Set only now that body and model both exist. BuildJoints uses this body as the chassis
        // for wheels attached to "root".
        if (rootMet) {
            rootBody = body;
            rootModel = model;
        }
        // Inertia over the aggregate's bounds with the instance's mass so far.
        const float m = GetMass();
        const float dx = aggregateBounds[3] - aggregateBounds[0];
        const float dy = aggregateBounds[4] - aggregateBounds[1];
        const float dz = aggregateBounds[5] - aggregateBounds[2];
        // Bounds that no member widened give sizes of about -2e10, and the body then keeps the
        // inertia it already has.
        if (dx >= 0 && dy >= 0 && dz >= 0) {
            constexpr float kAggregateTwelfth = 0.08333f;
            body->SetInertiaDiagonal({m * (dy * dy + dz * dz) * kAggregateTwelfth,
                                      m * (dx * dx + dz * dz) * kAggregateTwelfth,
                                      m * (dx * dx + dy * dy) * kAggregateTwelfth});
        }
    }
}

// Returns the first part of that name that has a kit model. The model test matters because a
// primitive with both a shape and a joint leaves two parts of the same name in the list, and the
// joint's part has no body to attach to. Members of an aggregate are not found; their aggregate
// is.
ModelPart* Physics_C::FindBodyPart(StringRef name) {
    for (ModelPart* part : parts) {
        if (part->name == name && part->model != nullptr) {
            return part;
        }
    }
    return nullptr;
}

// Makes the joints once all bodies are in the list. Car wheel, RPRO and the two sprung wheels
// exclude one another, in that order, while ball socket, cone and hinge are tested separately, so
// one primitive can yield several joints. Where a body is missing, the joint is traced and
// skipped; if the kit returns no joint, it is skipped without a message.
void Physics_C::BuildJoints(PhysicsModelDef* definition, physkit::Body* rootAggregateBody,
                            int32_t wheels) {
    const StringRef rootName = InternName("root");
    const StringRef worldName = InternName("world");
    auto bodyOf = [](ModelPart* part) {
        return part != nullptr ? part->model->GetBody() : nullptr;
    };
    // A wheel's (or, for RPRO, any) first body is the root aggregate's when
    // the root is an aggregate.
    auto firstOf = [&](const JointBodies& record, bool always, ModelPart*& part) {
        if (rootAggregateBody != nullptr && !parts.empty() &&
            (always || record.firstBody == rootName)) {
            part = parts.front();
            return rootAggregateBody;
        }
        part = FindBodyPart(record.firstBody);
        return bodyOf(part);
    };
    // Wraps a finished joint in a part of its own and links it between the two body parts; the
    // member pointer selects which joint field is filled. If no part is left, the joint is
    // destroyed and null returned, so callers do all their setup on the joint beforehand and must
    // not use it after a null.
    auto addJointPart = [&](const PhysicsPrimitiveDef& p, physkit::Constraint* joint,
                            physkit::Constraint* ModelPart::*field, ModelPart* first,
                            ModelPart* second, bool jointFlags) -> ModelPart* {
        ModelPart* part = TakeModelPart();
        if (part == nullptr) {
            PhysicsTrace("Physics_C::Create(): No part record left for joint '%s'.\n",
                         p.name.c_str());
            universe->DestroyConstraint(joint);
            return nullptr;
        }
        part->name = p.name;
        part->cookie = p.cookie;
        part->*field = joint;
        part->parent = first;
        part->child = second;
        part->LinkParentChild(first, second);
        // The second part is null for a cone tied to the world. A body that is second in several
        // joints keeps the last one's first part as its parent.
        if (second != nullptr) {
            second->parent = first;
        }
        if (jointFlags) {
            part->flags = JointFlags(p);
        }
        parts.push_back(part);
        return part;
    };

    for (const auto& [name, owned] : definition->Primitives()) {
        (void)name;
        const PhysicsPrimitiveDef& p = *owned;
        if (p.carWheel) {
            const CarWheelConstraintDef& w = *p.carWheel;
            ModelPart* chassisPart = nullptr;
            physkit::Body* chassis = firstOf(w, false, chassisPart);
            ModelPart* wheelPart = FindBodyPart(w.secondBody);
            if (chassis == nullptr) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate chassis body '%s' for car wheel "
                    "constraint.\n",
                    w.firstBody.c_str());
            } else if (wheelPart == nullptr) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate wheel body '%s' for car wheel "
                    "constraint.\n",
                    w.secondBody.c_str());
            } else if (physkit::Constraint* joint = universe->CreateConstraint(
                           physkit::ConstraintKind::kCarWheel, chassis, bodyOf(wheelPart))) {
                physkit::Transform frame;
                chassis->GetTransform(frame);
                joint->SetPosition(bodyOf(wheelPart)->GetPosition());
                // The axes are taken from the chassis as it stands now, so the bodies must already
                // be in their built pose.
                joint->SetAxis(ToKit(Axis(frame, 2)));
                joint->SetSecondaryAxis(ToKit(Axis(frame, 1)));
                const float r = BoundingRadius(wheelPart->model);
                // The count can be 0 when the wheel joints sit on aggregate members, hence the
                // lower bound of 1.
                const float share = chassis->GetMass() / static_cast<float>(std::max(wheels, 1));
                const float span = w.zToS * w.travel;
                // A zero span or share gives a spring of 0 rather than a
                // division by zero.
                const float k = span != 0 ? share * 9.81f * 2.0f / span : 0.0f;
                // Damping scales with the square root of mass times stiffness: for a share of 300
                // and k of 19620 the root is about 2426, and a damping factor of 0.5 gives about
                // 1213. The lower bound keeps a negative product out of the root.
                const float d = std::sqrt(std::max(0.0f, share * k)) * w.damping;
                ModelPart::Suspension s;
                s.stiffness = k;
                s.damping = d;
                s.softness = w.softness;
                // Radius 0.4, chassis height 0.3 and travel 0.2 give a reference of 0.1 with stops
                // at -0.1 and 0.3. The part keeps these values, while the joint is given the stops
                // relative to the reference, -0.2 and 0.2.
                s.reference = r - w.chassisHeight;
                s.low = s.reference - w.travel;
                s.high = s.reference + w.travel;
                joint->SetSuspension(k, d, s.low - s.reference, s.high - s.reference);
                joint->SetSteeringLock(w.steers == 0);
                if (ModelPart* part = addJointPart(p, joint, &ModelPart::carWheelJoint, chassisPart,
                                                   wheelPart, false)) {
                    part->suspension = s;
                }
            }
        } else if (p.rpro) {
            const RPROConstraintDef& rec = *p.rpro;
            ModelPart* parentPart = nullptr;
            physkit::Body* parent = firstOf(rec, true, parentPart);
            ModelPart* childPart = FindBodyPart(rec.secondBody);
            if (parent == nullptr) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate parent body '%s' for RPRO "
                    "constraint.\n",
                    rec.firstBody.c_str());
            } else if (childPart == nullptr) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate child body '%s' for RPRO "
                    "constraint.\n",
                    rec.secondBody.c_str());
            } else if (physkit::Constraint* joint = universe->CreateConstraint(
                           physkit::ConstraintKind::kRPRO, parent, bodyOf(childPart))) {
                physkit::Transform frame;
                parent->GetTransform(frame);
                // The child's position in the parent's frame, counted from the parent's centre of
                // mass. With an unrotated parent at (0, 1, 0), a centre of mass offset of (0, 0,
                // 0.1) and the child at (1, 1, 0), the anchor is (1, 0, -0.1). The child's own
                // anchor is its origin.
                const Vector3d local =
                    InverseTransformPoint(frame, FromKit(bodyOf(childPart)->GetPosition())) -
                    FromKit(parent->GetCenterOfMassOffset());
                joint->SetRPROAnchors(ToKit(local), {0, 0, 0});
                SetRPROAngularStrength(joint, rec.angularStrength.x, rec.angularStrength.y,
                                       rec.angularStrength.z);
                SetRPROLinearStrength(joint, rec.linearStrength.x, rec.linearStrength.y,
                                      rec.linearStrength.z);
                (void)addJointPart(p, joint, &ModelPart::rproJoint, parentPart, childPart, true);
            }
        } else if (p.prismaticWheel || p.springWheel) {
            // Both kinds share one suspension record type and the same body lookup. If a primitive
            // defines both, the prismatic one is used.
            const bool prismatic = p.prismaticWheel != nullptr;
            const WheelSuspensionDef& w = prismatic ? *p.prismaticWheel : *p.springWheel;
            const char* label = prismatic ? "Prismatic" : "Spring";
            ModelPart* chassisPart = nullptr;
            physkit::Body* chassis = firstOf(w, false, chassisPart);
            ModelPart* wheelPart = FindBodyPart(w.secondBody);
            if (chassis == nullptr) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate chassis body '%s' for %s wheel "
                    "constraint.\n",
                    w.firstBody.c_str(), label);
            } else if (wheelPart == nullptr) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate wheel body '%s' for %s wheel "
                    "constraint.\n",
                    w.secondBody.c_str(), label);
            } else if (physkit::Constraint* joint = universe->CreateConstraint(
                           prismatic ? physkit::ConstraintKind::kPrismatic
                                     : physkit::ConstraintKind::kSpring,
                           chassis, bodyOf(wheelPart))) {
                const float r = BoundingRadius(wheelPart->model);
                const physkit::Vec3 at = bodyOf(wheelPart)->GetPosition();
                constexpr float kHard = ModelPart::kNoLimit;
                if (prismatic) {
                    joint->SetAxis({0, 0, 1});
                    // The highest wheel position: radius 0.4, chassis height 0.3 and travel 0.2
                    // give 0.3. The lower stop is fixed at 0.
                    const float upper = r - w.chassisHeight + w.travel;
                    joint->SetLimits({0.0f, kHard, 1.0f, 0.2f}, {upper, 1.0f, 0.1f, 0.2f});
                    // The built pose reads as the upper stop.
                    joint->SetLimitPosition(upper);
                    joint->ActivateLimitMotor(false);
                } else {
                    // The two anchors share x and y and differ only in z, so the spring starts out
                    // parallel to the z axis: a wheel at (0.8, 1.2, -0.3) is paired with (0.8,
                    // 1.2, 0).
                    joint->SetSpringAnchors({at.x, at.y, 0.0f}, at);
                    // One eighth of the chassis, whatever the number of wheels.
                    const float mass = chassis->GetMass() * 0.125f;
                    const float span = w.zToS * w.travel;
                    const float k = span != 0 ? mass * 9.81f * 2.0f / span : 0.0f;
                    const float d = std::sqrt(std::max(0.0f, mass * k)) * w.damping;
                    const float reference = r - w.chassisHeight;
                    // Each stop lists position, stiffness, damping and softness. The lower one is
                    // hard, while the upper one carries the computed spring, so it is this stop
                    // that acts as the suspension. A chassis of 1200 gives a mass of 150 and, with
                    // a span of 0.3, a stiffness of 9810.
                    joint->SetLimits({reference - w.travel, kHard, kHard, 0.0f},
                                     {reference + w.travel, k, d, w.softness});
                    joint->SetLimitMotor(20.0f, 30.0f);
                    joint->ActivateLimitMotor(true);
                }
                joint->ActivateLimits(true);
                (void)addJointPart(
                    p, joint,
                    prismatic ? &ModelPart::prismaticWheelJoint : &ModelPart::springWheelJoint,
                    chassisPart, wheelPart, false);
            }
        }
        // Starts a new test rather than continuing the chain above, so this joint can be added to
        // a wheel or RPRO joint. The bodies are looked up by name alone, without the substitution
        // of the root aggregate.
        if (p.ballSocket) {
            const BallSocketConstraintDef& rec = *p.ballSocket;
            ModelPart* parentPart = FindBodyPart(rec.firstBody);
            ModelPart* childPart = FindBodyPart(rec.secondBody);
            if (parentPart == nullptr) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate parent body '%s' for BS "
                    "constraint.\n",
                    rec.firstBody.c_str());
            } else if (childPart == nullptr) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate child body '%s' for BS constraint.\n",
                    rec.secondBody.c_str());
            } else if (physkit::Constraint* joint =
                           universe->CreateConstraint(physkit::ConstraintKind::kBallAndSocket,
                                                      bodyOf(parentPart), bodyOf(childPart))) {
                // The offset is added along the world's axes and is not turned with the parent: a
                // parent at (0, 1, 0) with offset (0, 0.5, 0) puts the joint at (0, 1.5, 0).
                joint->SetPosition(
                    ToKit(FromKit(bodyOf(parentPart)->GetPosition()) + V(rec.positionOffset)));
                (void)addJointPart(p, joint, &ModelPart::ballSocketJoint, parentPart, childPart,
                                   true);
            }
        }
        if (p.coneLimit) {
            const ConeLimitConstraintDef& rec = *p.coneLimit;
            ModelPart* parentPart = FindBodyPart(rec.firstBody);
            ModelPart* childPart = FindBodyPart(rec.secondBody);
            // "world" as the second body is not an error: the kit gets a null body, the part gets
            // no child, and only the first body is held.
            const bool toWorld = rec.secondBody == worldName;
            if (parentPart == nullptr) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate parent body '%s' for Cone "
                    "constraint.\n",
                    rec.firstBody.c_str());
            } else if (childPart == nullptr && !toWorld) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate child body '%s' for Cone "
                    "constraint.\n",
                    rec.secondBody.c_str());
            } else if (physkit::Constraint* joint = universe->CreateConstraint(
                           physkit::ConstraintKind::kConeLimit, bodyOf(parentPart),
                           toWorld ? nullptr : bodyOf(childPart))) {
                joint->SetConeLimit(ToKit(V(rec.firstAxis)), ToKit(V(rec.secondAxis)),
                                    rec.halfAngle, rec.stiffness, rec.damping);
                (void)addJointPart(p, joint, &ModelPart::coneJoint, parentPart,
                                   toWorld ? nullptr : childPart, true);
            }
        }
        if (p.hinge) {
            const HingeConstraintDef& rec = *p.hinge;
            ModelPart* parentPart = FindBodyPart(rec.firstBody);
            ModelPart* childPart = FindBodyPart(rec.secondBody);
            if (parentPart == nullptr) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate parent body '%s' for Hinge "
                    "constraint.\n",
                    rec.firstBody.c_str());
            } else if (childPart == nullptr) {
                PhysicsTrace(
                    "Physics_C::Create(): Could not locate child body '%s' for Hinge "
                    "constraint.\n",
                    rec.secondBody.c_str());
            } else if (physkit::Constraint* joint =
                           universe->CreateConstraint(physkit::ConstraintKind::kHinge,
                                                      bodyOf(parentPart), bodyOf(childPart))) {
                // The offset is a position in the model, not added to the
                // parent's position.
                joint->SetPosition(ToKit(V(rec.positionOffset)));
                Matrix turn;
                // The hinge turns about the first row of this rotation, which is the x axis when
                // all three angles are 0.
                turn.SetRotationAngles(rec.axisAngles[0], rec.axisAngles[1], rec.axisAngles[2]);
                joint->SetAxis(ToKit(turn.GetRow(0)));
                // Hard stops at the record's limits; its stiffness values are
                // not used.
                constexpr float kHard = ModelPart::kNoLimit;
                joint->SetLimits({rec.lowerLimit, kHard, 1000.0f, 0.03f},
                                 {rec.upperLimit, kHard, 1000.0f, 0.03f});
                joint->ActivateLimits(true);
                if (ModelPart* part = addJointPart(p, joint, &ModelPart::hingeJoint, parentPart,
                                                   childPart, true)) {
                    // For a hinge's part this field holds the hinge's position in the model, not a
                    // centre of mass.
                    part->centerOfMassOffset = V(rec.positionOffset);
                }
            }
        }
    }
}

// Writes to the trace only and changes nothing in the instance. Create calls it last, so the
// positions shown are those of the built pose, before any simulation step.
void Physics_C::DumpInfo() {
    if (!PhysicsTraceOn() || owner == nullptr) {
        return;
    }
    static const char kStars[] =
        "\n***********************************************************************\n";
    PhysicsTrace("%s", kStars);
    PhysicsTrace("\nINFORMATION FOR MODEL %s\n", OwnerClassName());
    if (rootJoint != nullptr) {
        const physkit::Vec3 a = rootJoint->GetPosition();
        PhysicsTrace("\n Root Constraint Pos: %.4f, %.4f, %.4f", a.x, a.y, a.z);
    }
    for (ModelPart* part : parts) {
        // Parts that only hold a joint have neither a model nor an aggregate and are left out.
        if (part->model == nullptr && part->aggregate == nullptr) {
            continue;
        }
        PhysicsTrace("\n Model Part %s ", part->cookie.c_str());
        // An aggregate is listed through its elements and its model is not read, because the model
        // may be null if the kit could not make it.
        if (part->aggregate == nullptr) {
            const physkit::Vec3 m = part->model->GetTransform().Position();
            PhysicsTrace("\n Model Position: %.4f, %.4f, %.4f", m.x, m.y, m.z);
            const physkit::Vec3 b =
                part->model->GetBody() != nullptr ? part->model->GetBody()->GetPosition() : m;
            PhysicsTrace("\n Body  Position: %.4f, %.4f, %.4f", b.x, b.y, b.z);
        } else {
            for (size_t i = 0; i < part->members.size(); ++i) {
                const physkit::Transform* t =
                    part->aggregate->ElementTransform(static_cast<int>(i));
                const physkit::Vec3 e = t != nullptr ? t->Position() : physkit::Vec3{};
                PhysicsTrace("\n Sub Model No: %d", static_cast<int>(i));
                PhysicsTrace("\n Sub Model Name: %s", part->members[i]->cookie.c_str());
                PhysicsTrace("\n Sub Model Position: %.4f, %.4f, %.4f", e.x, e.y, e.z);
            }
        }
    }
    if (physkit::Body* body = GetPrimaryBody()) {
        const physkit::Vec3 c = body->GetCenterOfMassOffset();
        PhysicsTrace("\n COM Offset:   %.4f, %.4f, %.4f", c.x, c.y, c.z);
        physkit::Transform t;
        body->GetTransform(t);
        // The offset is in the body's own space, so the body's transform turns it into a world
        // position.
        const Vector3d p = TransformPoint(t, FromKit(c));
        PhysicsTrace("\n COM Position: %.4f, %.4f, %.4f", p.x, p.y, p.z);
    }
    PhysicsTrace("\nEND INFORMATION FOR MODEL %s\n", OwnerClassName());
    PhysicsTrace("%s", kStars);
}

// Draws the current state through the engine and does nothing without one. Shapes come first, then
// the land parts, the root joint and finally the primary body's two centre marks.
void Physics_C::DebugDraw() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return;
    }
    static const uint32_t kAggregateColours[] = {0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF0000u,
                                                 0xFFFF7700u};
    int aggregateIndex = 0;
    for (ModelPart* part : parts) {
        if (part->model == nullptr) {
            continue;
        }
        physkit::Body* body = part->model->GetBody();
        const bool lively = active && body != nullptr && body->IsEnabled();
        if (part->aggregate != nullptr) {
            // The colours repeat after four, so the fifth aggregate drawn looks like the first.
            // The index moves on only for aggregates that have a model.
            uint32_t colour = kAggregateColours[aggregateIndex++ % 4];
            if (!lively) {
                // Halves the whole packed value at once, which dims the colour: 0xFF00FFFF becomes
                // 0x7F807FFF. The pale green for idle single bodies below is 0xFF00FF00 shifted
                // the same way.
                colour >>= 1;
            }
            for (int i = 0; i < part->aggregate->ElementCount(); ++i) {
                DrawGeometry(*engine, colour, part->model, part->aggregate, i);
            }
        } else {
            // A null aggregate with index -1 asks for the model's own geometry instead of one
            // element.
            DrawGeometry(*engine, lively ? 0xFF00FF00u : 0x7F807F80u, part->model, nullptr, -1);
        }
    }
    for (ModelPart* part : landParts) {
        if (part->model != nullptr) {
            physkit::Body* body = part->model->GetBody();
            DrawGeometry(*engine, body != nullptr && body->IsEnabled() ? 1u : 0u, part->model,
                         nullptr, -1);
        } else if (part->rproJoint != nullptr) {
            // At the anchor on the land body's side (the two anchors meet
            // while the joint holds).
            physkit::Vec3 first, second;
            part->rproJoint->GetRPROAnchors(first, second);
            Vector3d at = FromKit(second);
            // The second anchor is given in the second body's space and has to be brought into the
            // world. Without a second body it is used as it is.
            if (physkit::Body* land = part->rproJoint->SecondBody()) {
                physkit::Transform t;
                land->GetTransform(t);
                at = TransformPoint(t, at);
            }
            engine->DrawSphere(at, 0.1f, 0x770000u, 0.001f);
        }
    }
    if (rootJoint != nullptr) {
        const Vector3d at = FromKit(rootJoint->GetPosition());
        engine->DrawSphere(at, 0.1f, 0xFF0000u, 0.001f);
        // The line shows where the joint turns the object: its forward axis.
        Matrix turn;
        FromKit(rootJoint->GetRPRORotation()).ToMatrix(turn);
        engine3d::aliases::DrawLine(*engine, at, at + turn.GetRow(0), 0xFF0000u, 0.001f);
    }
    if (physkit::Body* body = GetPrimaryBody()) {
        physkit::Transform t;
        body->GetTransform(t);
        // The small sphere marks the body's origin and the larger one its centre of mass. With a
        // zero offset they share a centre and the small one lies inside the other.
        engine->DrawSphere(FromKit(t.Position()), 0.15f, 0u, 0.001f);
        engine->DrawSphere(TransformPoint(t, FromKit(body->GetCenterOfMassOffset())), 0.2f, 0xFFFFu,
                           0.001f);
    }
}
