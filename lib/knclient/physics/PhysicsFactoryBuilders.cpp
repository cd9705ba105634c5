// The operations the phys_ commands build model definitions with.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsTrace.h"

// One lookup serves both new and known names: operator[] inserts an empty slot for an unknown
// name, which is then filled, while a known model is reopened with the primitives it has.
// modelDefs owns the definition; currentModel only points at it and must not outlive the entry.
void PhysicsFactory_C::SelectModel(StringRef name) {
    std::unique_ptr<PhysicsModelDef>& def = modelDefs[name];
    if (!def) {
        def = std::make_unique<PhysicsModelDef>();
        // Minimum above maximum stands for extents no shape has set yet. The shape builders assign
        // both ends outright and do not widen them, so they describe one shape, not the whole
        // model.
        shapeExtentsMin = {10000, 10000, 10000};
        shapeExtentsMax = {-10000, -10000, -10000};
    }
    currentModel = def.get();
    // The old selection may belong to another model; clearing it keeps property commands from
    // changing that model's primitive after the switch.
    currentPrimitive = nullptr;
}

// Shared first half of the shape builders: makes the primitive, hands it to the current model and
// selects it, leaving geometry, position and extents to the caller. Null means that no model is
// selected and the caller must stop. A null builder name suppresses the report. The coordinates
// are not used here; each builder passes them to SetPosition itself.
PhysicsPrimitiveDef* PhysicsFactory_C::AddShape(const char* builder, StringRef name, float mass,
                                                float x, float y, float z) {
    (void)x, (void)y, (void)z;
    if (currentModel == nullptr) {
        if (builder != nullptr) {
            PhysicsTrace("PhysicsFactory_C::%s('%s'): No physics model selected.\n", builder,
                         name.c_str());
        }
        return nullptr;
    }
    auto primitive = std::make_unique<PhysicsPrimitiveDef>();
    primitive->mass = mass;
    primitive->name = name;
    // Taken before the move, which leaves the unique_ptr empty. The model owns the primitive from
    // then on, and the returned pointer and currentPrimitive merely refer to it.
    PhysicsPrimitiveDef* raw = primitive.get();
    currentModel->AddPrimitive(name, std::move(primitive));
    currentPrimitive = raw;
    return raw;
}

void PhysicsFactory_C::AddBox(StringRef name, float mass, float width, float height, float depth,
                              float x, float y, float z) {
    PhysicsPrimitiveDef* p = AddShape("AddBox", name, mass, x, y, z);
    if (p == nullptr) {
        return;
    }
    p->box = std::make_unique<BoxDef>();
    // Extents are centred on the shape's own origin: width 4, height 2 and depth 6 give (-2, -1,
    // -3) to (2, 1, 3). The position is kept apart and is added only in ExtendModelBounds, so it
    // must not be folded in here.
    p->box->minimum = {-width / 2, -height / 2, -depth / 2};
    p->box->maximum = {width / 2, height / 2, depth / 2};
    shapeExtentsMin = p->box->minimum;
    shapeExtentsMax = p->box->maximum;
    p->SetPosition(x, y, z);
}

void PhysicsFactory_C::AddSphere(StringRef name, float mass, float radius, float x, float y,
                                 float z) {
    PhysicsPrimitiveDef* p = AddShape("AddSphere", name, mass, x, y, z);
    if (p == nullptr) {
        return;
    }
    p->sphere = std::make_unique<SphereDef>();
    p->sphere->radius = radius;
    // The square is stored beside the radius, so code that changes one has to change the other:
    // radius 3 goes with 9.
    p->sphere->radiusSquared = radius * radius;
    p->SetPosition(x, y, z);
    shapeExtentsMin = {-radius, -radius, -radius};
    shapeExtentsMax = {radius, radius, radius};
}

void PhysicsFactory_C::AddCylinder(StringRef name, float mass, float radius, float height, float x,
                                   float y, float z) {
    PhysicsPrimitiveDef* p = AddShape("AddCylinder", name, mass, x, y, z);
    if (p == nullptr) {
        return;
    }
    p->cylinder = std::make_unique<CylinderDef>();
    p->cylinder->height = height;
    p->cylinder->radius = radius;
    p->cylinder->radiusSquared = radius * radius;
    p->SetPosition(x, y, z);
    // The cylinder's axis runs along local z: radius 1 and height 4 give (-1, -1, -2) to (1, 1,
    // 2).
    shapeExtentsMin = {-radius, -radius, -height / 2};
    shapeExtentsMax = {radius, radius, height / 2};
}

void PhysicsFactory_C::AddSphylinder(StringRef name, float mass, float radius, float height,
                                     float x, float y, float z) {
    // This builder has never reported a missing model.
    PhysicsPrimitiveDef* p = AddShape(nullptr, name, mass, x, y, z);
    if (p == nullptr) {
        return;
    }
    p->sphylinder = std::make_unique<SphylinderDef>();
    // The record keeps magnitudes, so a radius of -2 is stored as 2. The extents below use the
    // signed values; a negative one only swaps minimum and maximum, and EndPrimitiveInfo still
    // visits the same eight corners.
    p->sphylinder->radius = std::fabs(radius);
    p->sphylinder->height = std::fabs(height);
    p->SetPosition(x, y, z);
    shapeExtentsMin = {-radius, -radius, -height / 2};
    shapeExtentsMax = {radius, radius, height / 2};
}

void PhysicsFactory_C::AddDynamicsOnly(StringRef name, float mass, float x, float y, float z) {
    PhysicsPrimitiveDef* p = AddShape("AddDynamicsOnly", name, mass, x, y, z);
    if (p == nullptr) {
        return;
    }
    // No extents are set here, so those of the last shape remain. The command handler sets
    // excludeDimensions before calling, which makes EndPrimitiveInfo skip them unless a later
    // command switches the exclusion off.
    p->flags |= PhysicsPrimitiveDef::kDynamicsOnly;
    p->SetPosition(x, y, z);
}

void PhysicsFactory_C::AddTriangleToReferenceTriangleSoup(const PhysVec3& p1, const PhysVec3& p2,
                                                          const PhysVec3& p3) {
    if (currentModel == nullptr) {
        PhysicsTrace(
            "PhysicsFactory_C::AddTriangleToReferenceTriangleSoup(): No physics model selected.\n");
        return;
    }
    // The first triangle of a freshly selected model finds no primitive and creates "root"; since
    // that becomes the selection, the following triangles join it. If a primitive is already
    // selected, the triangles are appended to that one instead.
    if (currentPrimitive == nullptr) {
        const StringRef name = InternName("root");
        auto root = std::make_unique<PhysicsPrimitiveDef>();
        root->name = name;
        currentPrimitive = root.get();
        currentModel->AddPrimitive(name, std::move(root));
    }
    TriangleDef triangle;
    triangle.vertices = {p1, p2, p3};
    currentPrimitive->triangles.push_back(triangle);
}

// Creates a primitive that carries a joint record in place of a shape. The two bodies are stored
// as names and are not looked up here, so a misspelt body name goes unreported at this point.
void PhysicsFactory_C::AddJoint(JointKind kind, StringRef name, StringRef first, StringRef second) {
    static constexpr const char* kBuilders[] = {"AddCarWheelConstraint",  "AddPrismaticConstraint",
                                                "AddSpringConstraint",    "AddRPROConstraint",
                                                "AddConeLimitConstraint", "AddBallSocketConstraint",
                                                "AddHingeConstraint",     "AddSkeletalConstraint"};
    if (currentModel == nullptr) {
        // The hinge builder has never reported a missing model.
        if (kind != JointKind::kHinge) {
            // The kind's numeric value indexes kBuilders, so the table must follow the order of
            // JointKind; inserting a kind in the middle without a matching name would make the
            // reports name the wrong builder.
            PhysicsTrace("PhysicsFactory_C::%s('%s', '%s', '%s'): No physics model selected.\n",
                         kBuilders[static_cast<int>(kind)], name.c_str(), first.c_str(),
                         second.c_str());
        }
        return;
    }
    auto p = std::make_unique<PhysicsPrimitiveDef>();
    // Works for each joint record because they can all be passed as JointBodies; a new kind needs
    // that same base to store its body names this way.
    auto bodies = [&](JointBodies& record) {
        record.firstBody = first;
        record.secondBody = second;
    };
    // Fills exactly one joint slot per primitive. The setters recognise a joint by its filled
    // slot, as SetConeAxes does with coneLimit, so a kind without a case here would yield a
    // primitive those setters reject.
    switch (kind) {
        case JointKind::kCarWheel:
            p->carWheel = std::make_unique<CarWheelConstraintDef>();
            bodies(*p->carWheel);
            break;
        case JointKind::kPrismatic:
            p->prismaticWheel = std::make_unique<WheelSuspensionDef>();
            bodies(*p->prismaticWheel);
            break;
        case JointKind::kSpring:
            p->springWheel = std::make_unique<WheelSuspensionDef>();
            bodies(*p->springWheel);
            break;
        case JointKind::kRPRO:
            p->rpro = std::make_unique<RPROConstraintDef>();
            bodies(*p->rpro);
            break;
        case JointKind::kConeLimit:
            p->coneLimit = std::make_unique<ConeLimitConstraintDef>();
            bodies(*p->coneLimit);
            break;
        case JointKind::kBallSocket:
            p->ballSocket = std::make_unique<BallSocketConstraintDef>();
            bodies(*p->ballSocket);
            break;
        case JointKind::kHinge:
            p->hinge = std::make_unique<HingeConstraintDef>();
            bodies(*p->hinge);
            break;
        case JointKind::kSkeletal:
            p->skeletal = std::make_unique<SkeletalConstraintDef>();
            bodies(*p->skeletal);
            break;
    }
    p->name = name;
    // Selected before ownership moves to the model, so that the property commands that follow
    // reach this joint.
    currentPrimitive = p.get();
    currentModel->AddPrimitive(name, std::move(p));
}

void PhysicsFactory_C::AddBoneWriteAxis(StringRef bone, char letter) {
    if (currentPrimitive == nullptr) {
        PhysicsTrace(
            "PhysicsFactory_C::AddBoneWriteAxis('%s', '%c'): No physics primitive "
            "selected.\n",
            bone.c_str(), letter);
        return;
    }
    // The letter's place in this table is its index in boneWrite, so the order is part of the data
    // layout: 'Y' is lowered to 'y', found at 1, and the bone goes into boneWrite[1].
    static constexpr char kAxes[] = {'x', 'y', 'z', 'u', 'v', 'w'};
    // The cast to unsigned char is required because tolower is undefined for negative values,
    // which a plain char above 127 can have.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const char* found = std::find(std::begin(kAxes), std::end(kAxes), lower);
    if (found == std::end(kAxes)) {
        PhysicsTrace(
            "PhysicsFactory_C::AddBoneWriteAxis('%s', '%c'): The axis '%c' does not "
            "exist.\n",
            bone.c_str(), letter, lower);
        return;
    }
    std::vector<StringRef>& list = currentPrimitive->boneWrite[static_cast<size_t>(found - kAxes)];
    // A bone appears at most once per axis; repeating a command leaves the list and its order
    // unchanged.
    if (std::find(list.begin(), list.end(), bone) == list.end()) {
        list.push_back(bone);
    }
}

void PhysicsFactory_C::SetSuspensionValue(int which, float value) {
    static constexpr const char* kSetters[] = {"SetSuspensionChassisHeight", "SetSuspensionTravel",
                                               "SetSuspensionDamping", "SetSuspensionZtoS",
                                               "SetSuspensionSoftness"};
    // The clamp keeps the table index within 0 to 4. The same clamp picks the field below, so the
    // name in a report and the field written always belong together: 7 selects softness in both.
    const char* setter = kSetters[std::clamp(which, 0, 4)];
    if (currentPrimitive == nullptr) {
        PhysicsTrace("PhysicsFactory_C::%s(%.2f): No physics primitive selected.\n", setter,
                     static_cast<double>(value));
        return;
    }
    WheelSuspensionDef* wheel = currentPrimitive->Suspension();
    if (wheel == nullptr) {
        PhysicsTrace(
            "PhysicsFactory_C::%s(%.2f): Selected physics primitive is not a car wheel "
            "constraint.\n",
            setter, static_cast<double>(value));
        return;
    }
    // Must list the fields in the order of kSetters, since both are indexed by the same number.
    float* fields[] = {&wheel->chassisHeight, &wheel->travel, &wheel->damping, &wheel->zToS,
                       &wheel->softness};
    *fields[std::clamp(which, 0, 4)] = value;
}

void PhysicsFactory_C::SetConeAxes(float x, float y, float z, float u, float v, float w) {
    const double d[6] = {x, y, z, u, v, w};
    if (currentPrimitive == nullptr) {
        PhysicsTrace(
            "PhysicsFactory_C::SetConeAxes((%.2f, %.2f, %.2f) (%.2f, %.2f, %.2f)): No "
            "physics primitive selected.\n",
            d[0], d[1], d[2], d[3], d[4], d[5]);
        return;
    }
    if (!currentPrimitive->coneLimit) {
        PhysicsTrace(
            "PhysicsFactory_C::SetConeAxes((%.2f, %.2f, %.2f) (%.2f, %.2f, %.2f)): "
            "Selected physics primitive is not an cone constraint.\n",
            d[0], d[1], d[2], d[3], d[4], d[5]);
        return;
    }
    // The axes are stored as given, with no scaling to unit length.
    currentPrimitive->coneLimit->firstAxis = {x, y, z};
    currentPrimitive->coneLimit->secondAxis = {u, v, w};
}

void PhysicsFactory_C::SetSkeletalAxes(const std::vector<float>& values) {
    // Only the first three are used; the reports print the next three as 0.
    const double x = values.size() > 0 ? values[0] : 0;
    // A short list is allowed: missing values count as 0, so {90} becomes (90, 0, 0).
    const double y = values.size() > 1 ? values[1] : 0;
    const double z = values.size() > 2 ? values[2] : 0;
    if (currentPrimitive == nullptr) {
        PhysicsTrace(
            "PhysicsFactory_C::SetSkeletalAxes(%.2f, %.2f, %.2f) and (%.2f, %.2f, %.2f): "
            "No physics primitive selected.\n",
            x, y, z, 0.0, 0.0, 0.0);
        return;
    }
    if (!currentPrimitive->skeletal) {
        PhysicsTrace(
            "PhysicsFactory_C::SetSkeletalAxes(%.2f, %.2f, %.2f) and (%.2f, %.2f, %.2f): "
            "Selected physics primitive is not an skeletal constraint.\n",
            x, y, z, 0.0, 0.0, 0.0);
        return;
    }
    // Drops the fraction toward zero and clamps before the cast, because converting an
    // out-of-range double to int32_t is undefined. 3.9 gives 3, -3.9 gives -3 and 5e9 gives
    // 2147483647.
    auto whole = [](double v) {
        return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
    };
    currentPrimitive->skeletal->axisAngles = {whole(x), whole(y), whole(z)};
}

// Adds the finished primitive to the model's bounds, using the position and orientation it has at
// this moment. Both have to be set earlier, as a later change does not recompute the bounds.
// Primitives excluded from the dimensions leave the bounds alone.
void PhysicsFactory_C::EndPrimitiveInfo() {
    if (currentPrimitive == nullptr || currentModel == nullptr || excludeDimensions != 0) {
        return;
    }
    const PhysVec3& m = shapeExtentsMin;
    const PhysVec3& M = shapeExtentsMax;
    // All eight corners are needed: once the box is turned, any of them can be the outermost along
    // an axis.
    const PhysVec3 corners[8] = {{M.x, M.y, M.z}, {M.x, m.y, M.z}, {M.x, M.y, m.z},
                                 {M.x, m.y, m.z}, {m.x, M.y, M.z}, {m.x, m.y, M.z},
                                 {m.x, M.y, m.z}, {m.x, m.y, m.z}};
    for (const PhysVec3& corner : corners) {
        ExtendModelBounds(corner);
    }
}

// Turns one local corner into model space and widens the stored bounds to contain it. Bounds are
// read, grown and written back, so they never shrink here. Requires a current model and primitive,
// which EndPrimitiveInfo has checked.
void PhysicsFactory_C::ExtendModelBounds(const PhysVec3& corner) {
    PhysVec3 lo, hi;
    currentModel->GetBounds(lo, hi);
    const PhysVec3& o = currentPrimitive->orientation;
    const float cx = std::cos(o.x), sx = std::sin(o.x);
    const float cy = std::cos(o.y), sy = std::sin(o.y);
    const float cz = std::cos(o.z), sz = std::sin(o.z);
    // Rotation about x, then y, then z, in radians, laid out for a row vector times the matrix.
    // With z a quarter turn and x and y zero, corner (2, 1, 3) becomes (-1, 2, 3) before the
    // position is added. Swapping rows and columns would turn the other way.
    const float r[3][3] = {{cy * cz, cy * sz, -sy},
                           {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy},
                           {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy}};
    const PhysVec3& p = currentPrimitive->position;
    const PhysVec3 q{corner.x * r[0][0] + corner.y * r[1][0] + corner.z * r[2][0] + p.x,
                     corner.x * r[0][1] + corner.y * r[1][1] + corner.z * r[2][1] + p.y,
                     corner.x * r[0][2] + corner.y * r[1][2] + corner.z * r[2][2] + p.z};
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    currentModel->SetBounds(lo, hi);
}

// Finds or registers both materials, then selects the contact parameters of their pair for the
// commands that follow. A negative index from FindMaterialIndex means that the name is not yet
// known.
void PhysicsFactory_C::SelectMaterialInteraction(StringRef first, StringRef second) {
    int32_t index[2];
    const StringRef names[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        index[i] = FindMaterialIndex(names[i]);
        if (index[i] >= 0) {
            continue;
        }
        // Without a universe the index stays -1 and takes the same exit as a full table.
        index[i] = universe ? universe->NewMaterial() : -1;
        if (index[i] < 0) {
            // The table holds 100 materials, "default" included.
            PhysicsTrace(
                "PhysicsFactory_C::SelectMaterialInteraction('%s', '%s'): No room for "
                "material '%s'.\n",
                first.c_str(), second.c_str(), names[i].c_str());
            return;
        }
        // Recorded inside the loop, so a pair naming one new material twice finds it on the second
        // pass and takes only one slot.
        materialIndices[names[i]] = index[i];
    }
    currentMaterialInteraction = universe->GetContactParams(index[0], index[1]);
}

// Without a selected primitive the call does nothing and reports nothing.
void PhysicsFactory_C::SetSharesGeometry(bool on) {
    if (currentPrimitive != nullptr) {
        currentPrimitive->SetSharesGeometry(on);
    }
}
