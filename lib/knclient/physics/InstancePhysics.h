/*
 * Declares the abstract interface through which client code moves, constrains, pushes and queries
 * one object's physics, along with a little state its implementations share. Callers reach the
 * work through virtual calls, while owner, activity flags, mass, area and root offset sit here as
 * plain fields. Contact handling reads the owner and the activity flags through the non-virtual
 * accessors near the end, so these have to be right before a step's contacts arrive. Operations
 * that take a ModelPart address one part; the others address the instance.
 */
#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

// Forward declarations are enough because these types appear only as pointers, which keeps their
// headers out of code that includes this interface.
class ClientCollisionZone;
class ModelPart;
class Physics_C;
class PhysicsOwner;
namespace physkit {
class Model;
}

// The rigid-body presence of one client object as the rest of the client
// sees it; Physics_C is the one implementation.  Operations are in their
// slot order.  Angles are integer angles (16,384 a turn); a null part makes
// a part operation do nothing (vector getters write zero, the float getters
// of friction and radii answer -1, the suspension getters 0).
class InstancePhysics {
public:
    // Virtual so that deleting an implementation through an InstancePhysics pointer runs its own
    // destructor. The object behind the raw owner pointer is left alone here.
    virtual ~InstancePhysics() = default;

    // Inserting, removing or reordering virtuals shifts the slots behind them, so code built
    // against the old order would call the wrong operation until it is rebuilt.
    virtual void DumpInfo() = 0;
    virtual float GetTimeStep() = 0;
    virtual void GetConstraintPosition(Vector3d& out) = 0;
    // To the compiler an int32_t[3] parameter is a bare pointer whose length it can't check, so
    // the caller must supply room for three angles. A quarter turn is 4,096, a half turn 8,192.
    virtual void GetConstraintOrientation(int32_t out[3]) = 0;
    // The compiler warns when a caller drops this result; SetPosition, by contrast, reports
    // nothing.
    [[nodiscard]] virtual bool SetConstraintPosition(const Vector3d& position) = 0;
    [[nodiscard]] virtual bool SetConstraintOrientation(const int32_t angles[3]) = 0;
    virtual void GetPosition(Vector3d& out) = 0;
    virtual void SetPosition(const Vector3d& position) = 0;
    virtual void GetOrientation(int32_t out[3]) = 0;
    virtual void SetOrientation(const int32_t angles[3]) = 0;
    virtual void WarpToPosition(const Vector3d& position, bool rootOnly) = 0;
    virtual void WarpToOrientation(const int32_t angles[3], bool rootOnly) = 0;
    virtual void GetPartPosition(ModelPart* part, Vector3d& out) = 0;
    virtual void GetPartOrientation(ModelPart* part, int32_t out[3]) = 0;
    virtual void SetPartPosition(ModelPart* part, const Vector3d& position) = 0;
    virtual void SetPartOrientation(ModelPart* part, const int32_t angles[3]) = 0;
    virtual void FreezeModels() = 0;
    virtual void UnfreezeModels() = 0;
    virtual bool IsFrozen() = 0;
    virtual void GetVelocityVector(Vector3d& out) = 0;
    virtual void SetVelocityVector(const Vector3d& velocity) = 0;
    virtual void GetRotationalVelocity(int32_t out[3]) = 0;
    virtual void SetRotationalVelocity(const int32_t rates[3]) = 0;
    virtual void SetPartRotationalVelocity(ModelPart* part, const int32_t rates[3]) = 0;
    virtual void DeactivateInstance(Physics_C* other) = 0;
    // The avatar's falling mode (one argument); it does nothing.
    virtual void SetFallingMode(int32_t mode) = 0;
    virtual void ConstrainOrientation(bool enable) = 0;
    // The two overloads differ by the leading joint. Overriding just one in a derived class hides
    // the other from calls made through that class, so keep the pair together.
    virtual void ConstrainPosition(ModelPart* joint, float x, float y, float z) = 0;
    virtual void ConstrainPosition(float x, float y, float z) = 0;
    virtual void ConstrainOrientation(ModelPart* joint, float x, float y, float z) = 0;
    virtual void ConstrainOrientation(float x, float y, float z) = 0;
    virtual void DebugDraw() = 0;
    virtual void ActivateModel() = 0;
    virtual void Deactivate() = 0;
    virtual void EnableTerrainCollisions() = 0;
    virtual void DisableTerrainCollisions() = 0;
    virtual void DisableCollisionsWithModel(physkit::Model* model, bool exceptShields) = 0;
    virtual void EnableCollisionsWithModel(physkit::Model* model) = 0;
    virtual bool IsHeld() = 0;
    virtual int32_t Hold(bool hold) = 0;
    virtual void LeaveIsolation() = 0;
    virtual void Isolate() = 0;
    virtual bool IsNotIsolated() = 0;
    virtual void EnableCollisionsWith(Physics_C* other) = 0;
    virtual void DisableCollisionsWith(Physics_C* other) = 0;
    virtual void EnableAll() = 0;
    virtual bool IsPrimaryBodyEnabled() = 0;
    virtual bool IsConstraintEnabled() = 0;
    // Four adjacent bools compile in any order, so check call sites against this parameter order.
    virtual void SyncConstraintToBody(bool position, bool orientation, bool tellFactory,
                                      bool evenIfDisabled) = 0;
    virtual void SyncMeshToPhysics() = 0;
    virtual float GetPartFriction(ModelPart* part) = 0;
    virtual void SetPartFriction(ModelPart* part, float primary, float secondary) = 0;
    virtual void SetPartFriction(ModelPart* part, float friction) = 0;
    virtual void SetFriction(float friction) = 0;
    virtual void SetRestitution(float restitution) = 0;
    virtual void MoveConstraintOffset(const Vector3d& delta) = 0;
    virtual ModelPart* GetRootPart() = 0;
    // A lookup result can be handed straight to a part operation, since those ignore a null part.
    // Code that dereferences it has to check for null first.
    virtual ModelPart* FindPartByName(StringRef name) = 0;
    virtual ModelPart* FindPartByCookie(StringRef cookie) = 0;
    // Gives an address, not a copy, so test it for null and take the value before anything that
    // could change the storage behind it.
    virtual const Vector3d* GetPartOffsetByName(StringRef name) = 0;
    virtual const Vector3d* GetPartOffsetByCookie(StringRef cookie) = 0;
    virtual void SetModelDesiredVelocityAndPower(ModelPart* part, float velocity, float power) = 0;
    virtual void ResetPartForces(ModelPart* part) = 0;
    virtual void ResetPartImpulses(ModelPart* part) = 0;
    virtual void AddPartForce(ModelPart* part, const Vector3d& force) = 0;
    virtual void AddPartForce(ModelPart* part, float x, float y, float z) = 0;
    virtual void AddPartForceAtPosition(ModelPart* part, const Vector3d& force,
                                        const Vector3d& position) = 0;
    virtual void GetPartForce(ModelPart* part, Vector3d& out) = 0;
    virtual void AddForce(const Vector3d& force) = 0;
    virtual void AddVelocityChangeAgainstGravity(const Vector3d& change) = 0;
    virtual void AddVelocityChange(const Vector3d& change) = 0;
    virtual void AddPartTorque(ModelPart* part, const Vector3d& torque) = 0;
    virtual void AddPartTorque(ModelPart* part, float x, float y, float z) = 0;
    virtual void GetPartTorque(ModelPart* part, Vector3d& out) = 0;
    virtual void AddPartImpulse(ModelPart* part, const Vector3d& impulse) = 0;
    virtual void AddPartImpulse(ModelPart* part, float x, float y, float z) = 0;
    virtual void AddPartImpulseAtPosition(ModelPart* part, const Vector3d& impulse,
                                          const Vector3d& position) = 0;
    virtual void GetPartKineticEnergy(ModelPart* part, float& out) = 0;
    virtual void GetPartCenterOfMass(ModelPart* part, Vector3d& out) = 0;
    // Takes float radians, not the integer angles used elsewhere: a quarter turn is about 1.5708
    // here and 4,096 there.
    virtual void SetModelSteeringAngle(ModelPart* part, float radians) = 0;
    virtual void GetPartRPROPosition(ModelPart* part, Vector3d& out, int32_t side) = 0;
    virtual void SetModelRPRO(ModelPart* part, const Vector3d& position, int32_t side,
                              bool placeChild) = 0;
    virtual void GetPartRPROOrientation(ModelPart* part, int32_t out[3]) = 0;
    virtual void SetPartRPROOrientation(ModelPart* part, const int32_t angles[3],
                                        bool turnChild) = 0;
    virtual void GetPartAngularVelocity(ModelPart* part, Vector3d& out) = 0;
    virtual void SetPartAngularVelocity(ModelPart* part, const Vector3d& velocity) = 0;
    virtual void EnableHingeMotor(ModelPart* part, bool on) = 0;
    // C++ converts silently between the integer angle and the float force, so swapping the two
    // still compiles.
    virtual void DriveHinge(ModelPart* part, int32_t angle, float force, bool snap, int32_t ignored,
                            bool brake) = 0;
    virtual void SetHingeAngle(ModelPart* part, int32_t angle, float force, int32_t ignored,
                               const Vector3d& pivot, bool aboutY) = 0;
    virtual bool IsSteeringWheel(StringRef modelName, StringRef partName) = 0;
    virtual bool IsDrivingWheel(StringRef modelName, StringRef partName) = 0;
    virtual bool IsBrakingWheel(StringRef modelName, StringRef partName) = 0;
    [[nodiscard]] virtual bool SetPartSphereRadius(ModelPart* part, float radius) = 0;
    virtual float GetPartSphereRadius(ModelPart* part) = 0;
    [[nodiscard]] virtual bool SetWheelRadius(ModelPart* part, float radius) = 0;
    virtual float GetWheelRadius(ModelPart* part) = 0;
    // Contact handling branches on this value. Once past the temporary-pair test, two instances
    // that are both in group 6 lose their contact, 0 lets the avatar ground-part rule run, and a
    // nonzero group on either side skips the final avatar-to-avatar check.
    virtual int32_t GetShareGroup() = 0;
    virtual void SetShareGroup(int32_t group) = 0;
    virtual float GetSuspensionHighLimit(ModelPart* part) = 0;
    virtual float GetSuspensionLowLimit(ModelPart* part) = 0;
    virtual float GetSuspensionReference(ModelPart* part) = 0;
    virtual void SetSuspensionHighLimit(ModelPart* part, float value) = 0;
    virtual void SetSuspensionLowLimit(ModelPart* part, float value) = 0;
    virtual void SetSuspensionReference(ModelPart* part, float value) = 0;
    // Reads back the stored number, so an implementation that works out mass from its parts has to
    // keep totalMass current or override this.
    virtual float GetMass() { return totalMass; }
    // This body only stores the number; passing it on to kit bodies is up to an override.
    virtual void SetMass(float mass) { totalMass = mass; }
    virtual void SetArea(float area) { totalArea = area; }
    virtual float GetArea() { return totalArea; }
    virtual void SetAggregateInertiaFactors(const Vector3d& factors) = 0;
    // Stores the pointer without taking ownership or telling the previous owner. Null is accepted,
    // but contacts with the static world are then dropped, because that path requires an owner.
    virtual void SetOwner(PhysicsOwner* newOwner) { owner = newOwner; }
    virtual void ExcludeCollisionsWith(Physics_C* other, bool remember) = 0;
    // When either instance of a temporary pair names the other here, contact handling keeps their
    // contact instead of throwing it away as an overlap.
    virtual Physics_C* GetExcludedInstance() = 0;
    virtual StringRef GetMaterialName(int32_t material) = 0;
    virtual void ActivateLandModel(bool place) = 0;
    virtual void DestroyLandModel() = 0;
    virtual ClientCollisionZone* GetCollisionZone() = 0;
    virtual void SetAggregateElementHeight(float z) = 0;
    // False (and nothing written) without a primary body.
    virtual bool GetCenterOfMassOffset(Vector3d& out) = 0;

    PhysicsOwner* GetOwner() const { return owner; }
    // Can be true while IsEnabled is false, namely when canActivate has been cleared. Contact
    // handling tests IsEnabled, so contacts of such an instance are discarded.
    bool IsActive() const { return active; }
    // Enabled: active and allowed to activate, the state EnableAll works in.
    // An instance that is not active but may activate is dormant.
    bool IsEnabled() const { return active && canActivate; }

    PhysicsOwner* owner = nullptr;
    // A new instance starts inactive but allowed to activate, so it is dormant: IsEnabled works
    // out as false and true, which is false.
    bool active = false;
    bool canDeactivate = true;
    bool canActivate = true;
    float totalMass = 0;
    float totalArea = 0;
    Vector3d rootOffset;
};
