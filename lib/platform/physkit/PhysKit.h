#pragma once
#include <array>
#include <cstdint>
#include <memory>

// The rigid-body kit: universe, bodies, collision models, geometries,
// constraints and per-material-pair contact parameters over ODE.  It adds
// what ODE lacks: capacities fixed at creation, a table of disabled model
// pairs checked before the narrow phase, triangle lists filled by a callback
// each step, aggregates of several shapes in one model, a per-contact callback
// per material pair, automatic disabling that also looks at accelerations,
// mass clamping, the centre-of-mass offset, and the extra joint kinds.
//
// Floats at the interface; the layer converts to ODE's doubles.  Quaternions
// are (w, x, y, z).  Transforms are 4x4 float matrices with the axes in rows
// 0-2 and the translation in elements 12-14 (a row vector times the matrix).
// Main thread only.
namespace physkit {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
};

struct Transform {
    alignas(16) std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    void SetIdentity() { *this = Transform(); }
    Vec3 Position() const { return {m[12], m[13], m[14]}; }
    void SetPosition(const Vec3& p) { m[12] = p.x, m[13] = p.y, m[14] = p.z; }
};

// 16-byte aligned 4x4 float matrices (the kit's aligned allocation), set to
// the identity.
float* AllocateTransform();
void FreeTransform(float* transform);

// The kit's warnings and errors (one line each, no trailing line end); by
// default to standard error.  Tests capture them here.
using MessageHandler = void (*)(const char* text, void* user);
void SetMessageHandler(MessageHandler handler, void* user);
void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The nine sizes of a universe.  They are capacities: a creation beyond them
// answers null and nothing grows.
struct UniverseSizes {
    int32_t dynamicBodies = 100;
    int32_t constraints = 500;
    int32_t userGeometryTypes = 0;
    int32_t collisionModels = 100;
    int32_t collisionPairs = 500;
    int32_t geometryInstances = 100;
    int32_t materials = 10;
    float lengthScale = 1.0f;
    float massScale = 1.0f;
};

enum class GeometryKind : int32_t {
    kSphere = 1,
    kBox = 2,
    kPlane = 3,
    kCylinder = 4,
    kSphylinder = 5,
    kTriangleList = 6,
    kAggregate = 8,
};

class Universe;
class Body;
class Geometry;
class Model;
class Constraint;
struct PairCollider;
struct ConstraintAccess;

// One triangle a triangle list's callback hands back.
struct Triangle {
    Vec3 a, b, c;
    int32_t user = 0;
};

// What a triangle list asks its callback for: the triangles near the other
// model of the pair (its bounding sphere given).
struct TriangleQuery {
    Model* listModel = nullptr;
    Model* otherModel = nullptr;
    Vec3 centre;
    float radius = 0;
};
// Fills at most `capacity` records of out and returns how many it filled.
using TriangleCallback = int (*)(const TriangleQuery& query, Triangle* out, int capacity,
                                 void* user);

// Contact types of a material pair.
enum class ContactType : int32_t { kFrictionless = 0, kOneDirection = 1, kTwoDirections = 2 };

// The contact parameters of one material pair.
struct ContactParams {
    ContactType type = ContactType::kTwoDirections;
    float friction1 = 0;
    float friction2 = 0;
    float restitution = 0;
    float softness = 0;
    float slip1 = 0;
    float slip2 = 0;
    // The pull with which each contact of the pair holds its two bodies
    // together (0: none): pressed into the contact, it also raises the
    // friction the contact can give.
    float adhesion = 0;
    // Speeds of the surfaces along the primary and secondary directions (a
    // moving belt); only friction hands them on to the bodies.
    float slide1 = 0;
    float slide2 = 0;

    // Negative friction, softness, restitution and slip are stored as 0 with
    // one warning each (the kit's own rule).
    void SetFriction(float value);
    void SetFriction(float primary, float secondary);
    void SetRestitution(float value);
    void SetSoftness(float value);
    void SetPrimarySlip(float value);
    void SetSecondarySlip(float value);
};

// One geometric contact of a pair's intersection: where the shapes touch,
// the normal (from the second model toward the first), the separation
// (negative while they overlap) and the aggregate element of each side.
struct ContactPoint {
    Vec3 position;
    Vec3 normal;
    float separation = 0;
    int32_t elements[2] = {-1, -1};
};

// Everything the narrow phase found for one pair in one step: the models in
// the contacts' order, their geometric contacts and the pair's normal (the
// normalised sum of the contacts' normals).
struct Intersection {
    Model* models[2] = {nullptr, nullptr};
    const ContactPoint* points = nullptr;
    int32_t count = 0;
    Vec3 pairNormal;
    // Minus the sum of the separations: positive while the models overlap.
    float PenetrationSum() const;
};

// One contact of a step, as the pair's callback sees it.  The callback may
// change the parameters, the primary direction and the user value; it
// answers 0 to drop the contact.
struct Contact {
    Vec3 position;
    Vec3 normal;  // from the second model toward the first
    float depth = 0;
    ContactParams params;
    bool hasPrimaryDirection = false;
    Vec3 primaryDirection;
    int32_t user = 0;
    Model* models[2] = {nullptr, nullptr};
    // The aggregate element of each side, or -1.
    int32_t elements[2] = {-1, -1};
    // The triangle-list record of each side, or -1.
    int32_t triangles[2] = {-1, -1};
    Body* bodies[2] = {nullptr, nullptr};
    Vec3 velocities[2];
    // The pair's intersection (valid during the callback only) and this
    // contact's place in it; the first contact of a pair opens its group.
    const Intersection* intersection = nullptr;
    int32_t pointIndex = -1;
    bool firstOfGroup = false;
};
using ContactCallback = int (*)(Contact& contact, void* user);

// Maps a spring of stiffness k and damping d to ODE's ERP and CFM for step h:
// ERP = hk / (hk + d), CFM = 1 / (hk + d).
void SpringToErpCfm(float h, float k, float d, float& erp, float& cfm);

// --- Geometries ------------------------------------------------------------
class Geometry {
public:
    GeometryKind Kind() const { return kind_; }
    // "McdSphere" ... "McdAggregate".
    const char* TypeName() const;
    // Sphere: radius; box: sizes; plane: none; cylinder and sphylinder:
    // radius and height (along z); triangle list: the two corners.
    float Radius() const { return params_[0]; }
    float Height() const { return params_[1]; }
    Vec3 Dimensions() const { return {params_[0], params_[1], params_[2]}; }
    bool SetSphereRadius(float radius);
    bool SetBoxDimensions(float x, float y, float z);
    bool SetCylinder(float radius, float height);
    // Aggregates: elements with their transform relative to the aggregate.
    bool InsertElement(Geometry* element, const Transform& relative);
    int ElementCount() const;
    Geometry* Element(int index) const;
    const Transform* ElementTransform(int index) const;
    // Takes effect when the models on the aggregate are next placed.
    bool SetElementTransform(int index, const Transform& relative);
    // Triangle lists: the corners and the maximum of records per pair.
    Vec3 ListMinimum() const { return {params_[0], params_[1], params_[2]}; }
    Vec3 ListMaximum() const { return {params_[3], params_[4], params_[5]}; }
    int MaxTriangles() const { return maxTriangles_; }

private:
    friend class Universe;
    friend class Model;
    friend struct PairCollider;
    struct ElementRecord;
    Geometry(Universe& universe, GeometryKind kind);
    ~Geometry();
    void ResizeUsers();

    Universe& universe_;
    GeometryKind kind_;
    std::array<float, 6> params_{};
    int maxTriangles_ = 0;
    TriangleCallback callback_ = nullptr;
    void* callbackUser_ = nullptr;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// --- Bodies ----------------------------------------------------------------
class Body {
public:
    void Enable();
    void Disable();
    bool IsEnabled() const;

    // The body's reference frame; the centre of mass sits at the offset from it.
    Vec3 GetPosition() const;
    void SetPosition(const Vec3& p);
    Quat GetQuaternion() const;
    void SetQuaternion(const Quat& q);
    // The body's transform (rotation rows and the reference position).
    void GetTransform(Transform& out) const;
    Vec3 GetLinearVelocity() const;
    void SetLinearVelocity(const Vec3& v);
    Vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vec3& v);
    // Velocity of a world point fixed to the body.
    Vec3 GetVelocityAtPoint(const Vec3& p) const;

    // Clamped to the universe's mass-ratio limit times its mass scale.
    void SetMass(float mass);
    float GetMass() const;
    void SetInertiaDiagonal(const Vec3& inertia);
    Vec3 GetInertiaDiagonal() const;
    // A torque of -damping times the angular velocity each step (never more
    // than stops the spin within the step).
    void SetAngularVelocityDamping(float damping);
    float GetAngularVelocityDamping() const;
    void SetCenterOfMassOffset(const Vec3& offset);
    Vec3 GetCenterOfMassOffset() const { return comOffset_; }

    void AddForce(const Vec3& f);
    void AddTorque(const Vec3& t);
    void AddForceAtPosition(const Vec3& f, const Vec3& p);
    void AddImpulse(const Vec3& impulse);
    void AddImpulseAtPosition(const Vec3& impulse, const Vec3& p);
    Vec3 GetForce() const;
    Vec3 GetTorque() const;
    void ResetForces();
    // Zero velocities and forces.
    void Reset();

    void SetUserData(void* data) { user_ = data; }
    void* GetUserData() const { return user_; }

private:
    friend class Universe;
    friend class Model;
    friend class Constraint;
    friend struct PairCollider;
    friend struct ConstraintAccess;
    Body(Universe& universe);
    ~Body();
    void UpdateModelOffsets();

    Universe& universe_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Vec3 comOffset_;
    float mass_ = 1.0f;
    void* user_ = nullptr;
};

// --- Collision models ------------------------------------------------------
class Model {
public:
    void SetGeometry(Geometry* geometry);
    Geometry* GetGeometry() const { return geometry_; }
    void SetUserData(void* data) { user_ = data; }
    void* GetUserData() const { return user_; }
    void SetMaterial(int32_t material) { material_ = material; }
    int32_t GetMaterial() const { return material_; }
    // A model without a body is static; it is placed by SetTransform.
    void SetBody(Body* body);
    Body* GetBody() const { return body_; }
    // The model's world transform (computed from the body when it has one).
    const Transform& GetTransform();
    void SetTransform(const Transform& world);
    // The transform relative to the body.
    void SetRelativeTransform(const Transform& relative);
    const Transform& GetRelativeTransform() const { return relative_; }
    void GetBSphere(Vec3& centre, float& radius);
    bool IsInSpace() const { return inSpace_; }
    bool IsFrozen() const { return frozen_; }
    int32_t Id() const { return id_; }

private:
    friend class Universe;
    friend class Geometry;
    friend class Body;
    friend struct PairCollider;
    Model(Universe& universe, int32_t id);
    ~Model();
    void Rebuild();
    void PlaceGeoms();

    Universe& universe_;
    int32_t id_;
    Geometry* geometry_ = nullptr;
    Body* body_ = nullptr;
    void* user_ = nullptr;
    int32_t material_ = 0;
    bool inSpace_ = false;
    bool frozen_ = false;
    Transform relative_;
    Transform world_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// --- Constraints -----------------------------------------------------------
// One stop of a limit block.  At the largest stiffness the stop is hard and
// the restitution is the share of the arriving speed it gives back; below it
// the stop is a spring of that stiffness and damping past the stop.
struct SingleLimit {
    float stop = 0;
    float stiffness = 3.4028235e38f;
    float damping = 0;
    float restitution = 0;
};

enum class ConstraintKind : int32_t {
    kRPRO,
    kBallAndSocket,
    kHinge,
    kCarWheel,
    kPrismatic,
    kSpring,
    kConeLimit,
};

// One constraint between a first body and a second body (absent: the world).
// Positions and axes are given in world space at the time they are set and
// kept relative to the bodies.
class Constraint {
public:
    ConstraintKind Kind() const { return kind_; }
    Body* FirstBody() const { return bodies_[0]; }
    Body* SecondBody() const { return bodies_[1]; }
    void Enable();
    void Disable();
    bool IsEnabled() const { return enabled_; }

    void SetPosition(const Vec3& anchor);
    Vec3 GetPosition() const;
    // Hinge and car wheel: primary axis (hinge axis, car-wheel steering and
    // suspension axis); car wheel: secondary axis (the axle).
    void SetAxis(const Vec3& axis);
    void SetSecondaryAxis(const Vec3& axis);

    // RPRO: the second body is held at the first's anchor and rotation by
    // velocity motors per axis of the first body's frame, each limited to its
    // strength (the largest float: unlimited).  An axis of strength 0 is free.
    void SetRPROAnchors(const Vec3& firstLocal, const Vec3& secondLocal);
    void SetRPRORotation(const Quat& relative);
    void SetRPROLinearStrength(const Vec3& s);
    void SetRPROAngularStrength(const Vec3& s);
    Vec3 GetRPROLinearStrength() const { return rproLinear_; }
    Vec3 GetRPROAngularStrength() const { return rproAngular_; }
    void GetRPROAnchors(Vec3& firstLocal, Vec3& secondLocal) const;
    Quat GetRPRORotation() const;

    // The limit block of a hinge (its angle), a prismatic joint (its travel
    // along the axis) and a spring (the distance between its anchors): two
    // stops, the position they are read against and a limited-force motor
    // along the same coordinate.  Built on ODE's joint stops (hinge, slider)
    // or one-step stop rows (spring).
    void SetLimits(const SingleLimit& lower, const SingleLimit& upper);
    void GetLimits(SingleLimit& lower, SingleLimit& upper) const;
    void ActivateLimits(bool on);
    bool LimitsActive() const;
    // The coordinate as the limit block reads it (hinge: radians).
    float GetLimitPosition() const;
    // From now on the present coordinate reads `position`; the stops keep
    // their values and so move against the bodies.
    void SetLimitPosition(float position);
    void SetLimitMotor(float velocity, float maxForce);
    void ActivateLimitMotor(bool on);
    // The motor as last set (the largest float for an unlimited force).
    void GetLimitMotor(float& velocity, float& maxForce, bool& on) const;

    // Car wheel: suspension spring (stiffness, damping), travel stops along
    // the steering axis (lower below, upper above the rest position), the
    // steering and drive motors, the steering lock and angle.
    void SetSuspension(float stiffness, float damping, float lowerStop, float upperStop);
    float GetSuspensionPosition() const;
    void SetSteeringMotor(float velocity, float maxForce);
    void SetDriveMotor(float velocity, float maxForce);
    void SetSteeringLock(bool locked);
    float GetSteeringAngle() const;
    void GetSteeringMotor(float& velocity, float& maxForce) const;
    void GetDriveMotor(float& velocity, float& maxForce) const;
    // Stiffness, damping and the two stops as last set.
    void GetSuspension(float& stiffness, float& damping, float& lowerStop, float& upperStop) const;

    // Spring: its two anchors, world points at the time they are set (the
    // bodies' reference points until then).
    void SetSpringAnchors(const Vec3& first, const Vec3& second);

    // Cone limit: the angle between the first body's axis and the second
    // body's (the world's when absent) stays within the half angle: a hard
    // stop at the largest stiffness, else a spring of stiffness and damping
    // past it (ODE's angular motor stop).
    void SetConeLimit(const Vec3& firstAxis, const Vec3& secondAxis, float halfAngle,
                      float stiffness, float damping);
    // The present angle between the two axes (radians).
    float GetConeAngle() const;

private:
    friend class Universe;
    Constraint(Universe& universe, ConstraintKind kind, Body* first, Body* second);
    ~Constraint();
    void PreStep(float h);
    void ApplyStops(float h);
    void ApplyLimitBlock(float h);
    void ApplySpringRows(float h);
    void ApplyCone(float h);

    Universe& universe_;
    ConstraintKind kind_;
    std::array<Body*, 2> bodies_;
    bool enabled_ = true;
    Vec3 rproLinear_;
    Vec3 rproAngular_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// --- The universe ----------------------------------------------------------
class Universe {
public:
    // Null when ODE cannot make the world (one error line is logged).
    static std::unique_ptr<Universe> Create(const UniverseSizes& sizes);
    ~Universe();
    Universe(const Universe&) = delete;
    Universe& operator=(const Universe&) = delete;

    const UniverseSizes& Sizes() const { return sizes_; }

    // World.
    void SetGravity(const Vec3& g);
    Vec3 GetGravity() const;
    // Resting bodies are disabled when the squared linear and angular
    // velocities and accelerations all stay below these for a few steps.
    void SetAutoDisable(bool on, float linearVelocitySq, float angularVelocitySq,
                        float linearAccelerationSq, float angularAccelerationSq);
    void SetMassRatioLimit(float limit);
    float GetMassRatioLimit() const { return massLimit_; }
    // ODE's global constraint force mixing and error reduction.
    void SetEpsilon(float cfm);
    void SetGamma(float erp);

    // Contact parameters and callbacks per material pair (0 is the default).
    // NewMaterial answers the next free index from 1, or -1 past the sizes.
    int32_t NewMaterial();
    int32_t MaterialCount() const { return materialCount_; }
    ContactParams* GetContactParams(int32_t a, int32_t b);
    void SetPairCallback(int32_t a, int32_t b, ContactCallback callback, void* user);
    void SetContactBufferSize(int32_t size);
    int32_t GetContactBufferSize() const { return bufferSize_; }
    int32_t LastStepContacts() const { return lastContacts_; }

    // Geometries.
    Geometry* CreateSphere(float radius);
    Geometry* CreateBox(float x, float y, float z);
    Geometry* CreatePlane();
    Geometry* CreateCylinder(float radius, float height);
    Geometry* CreateSphylinder(float radius, float height);
    // max 0 means no triangles at all.
    Geometry* CreateTriangleList(const Vec3& minimum, const Vec3& maximum, int maxTriangles,
                                 TriangleCallback callback, void* user);
    Geometry* CreateAggregate(int maxElements);
    // Refused (false) while a model uses the geometry.
    bool DestroyGeometry(Geometry* geometry);
    int32_t GeometryCount() const { return geometryCount_; }

    // Bodies: destroying one destroys its constraints and unbinds its models.
    Body* CreateBody();
    void DestroyBody(Body* body);
    int32_t BodyCount() const { return bodyCount_; }

    // Collision models.
    Model* CreateModel(Geometry* geometry);
    Model* CreateStaticModel(Geometry* geometry, const Transform& world);
    void DestroyModel(Model* model);
    int32_t ModelCount() const { return modelCount_; }

    // Space.
    void Insert(Model* model);
    void Remove(Model* model);
    void Freeze(Model* model);
    void Unfreeze(Model* model);
    bool EnablePair(Model* a, Model* b);
    // False when the pair table is full.
    bool DisablePair(Model* a, Model* b);
    bool IsPairEnabled(const Model* a, const Model* b) const;
    // Changes take effect at once; kept for the callers' order of calls.
    void UpdateSpace() {}

    // Constraints.
    Constraint* CreateConstraint(ConstraintKind kind, Body* first, Body* second);
    void DestroyConstraint(Constraint* constraint);
    int32_t ConstraintCount() const { return constraintCount_; }

    // Collision (each new contact through its pair's callback, contact joints
    // for the kept ones up to the buffer size), then dynamics.
    void Step(float h);

private:
    friend class Geometry;
    friend class Body;
    friend class Model;
    friend class Constraint;
    friend struct PairCollider;
    struct Impl;
    explicit Universe(const UniverseSizes& sizes);

    UniverseSizes sizes_;
    float massLimit_ = 0;
    int32_t materialCount_ = 1;
    int32_t bufferSize_ = 100;
    int32_t lastContacts_ = 0;
    int32_t geometryCount_ = 0;
    int32_t bodyCount_ = 0;
    int32_t modelCount_ = 0;
    int32_t constraintCount_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace physkit
