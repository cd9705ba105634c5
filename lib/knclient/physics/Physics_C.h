#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knclient/physics/InstancePhysics.h"
#include "platform/physkit/PhysKit.h"

class ClientCollisionZone;
class ModelPart;
class PhysicsModelDef;
class PhysicsPrimitiveDef;
class SharedGeometrySet;
struct ModelUserData;
struct StaticModelRecord;
namespace engine3d {
class Material;
struct CollisionBox;
struct CollisionCylinder;
struct CollisionSphere;
}  // namespace engine3d
struct Quaternion;

// The triangles a barrier model collides with, as the force dome hands them
// to the barrier triangle callback.
class BarrierTriangleSource {
public:
    virtual ~BarrierTriangleSource() = default;
    virtual int32_t GetTriangleCount() = 0;
    virtual const physkit::Triangle* GetTriangles() = 0;
};

// The one implementation of InstancePhysics: the kit bodies, models,
// aggregates and joints of one client object, its root joint, land spheres,
// collision zone and terrain model.  Built by PhysicsFactory_C::CreatePhysics
// through Create; the factory deletes it.  Main thread only; nothing here may
// change the set of models while the factory steps.
class Physics_C : public InstancePhysics {
public:
    static constexpr float kTimeStep = 0.016666668f;
    // The physics world box the terrain model spans.
    static constexpr float kWorldMin = -4000.0f;
    static constexpr float kWorldMax = 12000.0f;
    static constexpr float kWorldTop = 16000.0f;
    static constexpr int kTerrainTrianglesPerQuery = 1000;

    Physics_C();
    ~Physics_C() override;
    Physics_C(const Physics_C&) = delete;
    Physics_C& operator=(const Physics_C&) = delete;

    // --- Building ---------------------------------------------------------------
    // Builds the instance from the definition (the factory's kit universe is
    // world, space and framework at once).  Its result is not used.
    bool Create(physkit::Universe* universe, engine3d::E3DHandle mesh, PhysicsModelDef* definition,
                StringRef modelName);
    // Builds the aggregates; answers the root aggregate's body and model when
    // an aggregate holds the root.
    void BuildAggregates(engine3d::E3DHandle mesh, PhysicsModelDef* definition,
                         int32_t aggregatedCount, physkit::Body*& rootBody,
                         physkit::Model*& rootModel, StringRef modelName);

    // --- InstancePhysics ----------------------------------------------------------
    void DumpInfo() override;
    float GetTimeStep() override { return kTimeStep; }
    void GetConstraintPosition(Vector3d& out) override;
    void GetConstraintOrientation(int32_t out[3]) override;
    [[nodiscard]] bool SetConstraintPosition(const Vector3d& position) override;
    [[nodiscard]] bool SetConstraintOrientation(const int32_t angles[3]) override;
    void GetPosition(Vector3d& out) override;
    void SetPosition(const Vector3d& position) override { WarpToPosition(position, false); }
    void GetOrientation(int32_t out[3]) override;
    void SetOrientation(const int32_t angles[3]) override { WarpToOrientation(angles, false); }
    void WarpToPosition(const Vector3d& position, bool rootOnly) override;
    void WarpToOrientation(const int32_t angles[3], bool rootOnly) override;
    void GetPartPosition(ModelPart* part, Vector3d& out) override;
    void GetPartOrientation(ModelPart* part, int32_t out[3]) override;
    void SetPartPosition(ModelPart* part, const Vector3d& position) override;
    void SetPartOrientation(ModelPart* part, const int32_t angles[3]) override;
    void FreezeModels() override;
    void UnfreezeModels() override;
    bool IsFrozen() override;
    void GetVelocityVector(Vector3d& out) override;
    void SetVelocityVector(const Vector3d& velocity) override;
    void GetRotationalVelocity(int32_t out[3]) override;
    void SetRotationalVelocity(const int32_t rates[3]) override;
    void SetPartRotationalVelocity(ModelPart* part, const int32_t rates[3]) override;
    void DeactivateInstance(Physics_C* other) override;
    // The soldier's falling mode hook: nothing to do.
    void SetFallingMode(int32_t) override {}
    void ConstrainOrientation(bool enable) override;
    void ConstrainPosition(ModelPart* joint, float x, float y, float z) override;
    void ConstrainPosition(float x, float y, float z) override;
    void ConstrainOrientation(ModelPart* joint, float x, float y, float z) override;
    void ConstrainOrientation(float x, float y, float z) override;
    void DebugDraw() override;
    void ActivateModel() override;
    void Deactivate() override;
    void EnableTerrainCollisions() override;
    void DisableTerrainCollisions() override;
    void DisableCollisionsWithModel(physkit::Model* model, bool exceptShields) override;
    void EnableCollisionsWithModel(physkit::Model* model) override;
    bool IsHeld() override { return holdCount > 0; }
    int32_t Hold(bool hold) override;
    void LeaveIsolation() override;
    void Isolate() override;
    bool IsNotIsolated() override;
    void EnableCollisionsWith(Physics_C* other) override;
    void DisableCollisionsWith(Physics_C* other) override;
    void EnableAll() override;
    bool IsPrimaryBodyEnabled() override;
    bool IsConstraintEnabled() override;
    void SyncConstraintToBody(bool position, bool orientation, bool tellFactory,
                              bool evenIfDisabled) override;
    void SyncMeshToPhysics() override;
    float GetPartFriction(ModelPart* part) override;
    void SetPartFriction(ModelPart* part, float primary, float secondary) override;
    void SetPartFriction(ModelPart* part, float friction) override;
    void SetFriction(float friction) override;
    void SetRestitution(float restitution) override;
    void MoveConstraintOffset(const Vector3d& delta) override;
    ModelPart* GetRootPart() override { return rootPart; }
    ModelPart* FindPartByName(StringRef name) override;
    ModelPart* FindPartByCookie(StringRef cookie) override;
    const Vector3d* GetPartOffsetByName(StringRef name) override;
    const Vector3d* GetPartOffsetByCookie(StringRef cookie) override;
    void SetModelDesiredVelocityAndPower(ModelPart* part, float velocity, float power) override;
    void ResetPartForces(ModelPart* part) override;
    void ResetPartImpulses(ModelPart* part) override;
    void AddPartForce(ModelPart* part, const Vector3d& force) override;
    void AddPartForce(ModelPart* part, float x, float y, float z) override;
    void AddPartForceAtPosition(ModelPart* part, const Vector3d& force,
                                const Vector3d& position) override;
    void GetPartForce(ModelPart* part, Vector3d& out) override;
    void AddForce(const Vector3d& force) override;
    void AddVelocityChangeAgainstGravity(const Vector3d& change) override;
    // Every body gets its mass times the vector as a force: with the world's
    // gravity upward, the bodies' weight is held.
    void AddForcePerMass(const Vector3d& acceleration);
    void AddVelocityChange(const Vector3d& change) override;
    void AddPartTorque(ModelPart* part, const Vector3d& torque) override;
    void AddPartTorque(ModelPart* part, float x, float y, float z) override;
    void GetPartTorque(ModelPart* part, Vector3d& out) override;
    void AddPartImpulse(ModelPart* part, const Vector3d& impulse) override;
    void AddPartImpulse(ModelPart* part, float x, float y, float z) override;
    void AddPartImpulseAtPosition(ModelPart* part, const Vector3d& impulse,
                                  const Vector3d& position) override;
    void GetPartKineticEnergy(ModelPart* part, float& out) override;
    void GetPartCenterOfMass(ModelPart* part, Vector3d& out) override;
    void SetModelSteeringAngle(ModelPart* part, float radians) override;
    void GetPartRPROPosition(ModelPart* part, Vector3d& out, int32_t side) override;
    void SetModelRPRO(ModelPart* part, const Vector3d& position, int32_t side,
                      bool placeChild) override;
    void GetPartRPROOrientation(ModelPart* part, int32_t out[3]) override;
    void SetPartRPROOrientation(ModelPart* part, const int32_t angles[3], bool turnChild) override;
    void GetPartAngularVelocity(ModelPart* part, Vector3d& out) override;
    void SetPartAngularVelocity(ModelPart* part, const Vector3d& velocity) override;
    void EnableHingeMotor(ModelPart* part, bool on) override;
    void DriveHinge(ModelPart* part, int32_t angle, float force, bool snap, int32_t ignored,
                    bool brake) override;
    void SetHingeAngle(ModelPart* part, int32_t angle, float force, int32_t ignored,
                       const Vector3d& pivot, bool aboutY) override;
    bool IsSteeringWheel(StringRef modelName, StringRef partName) override;
    bool IsDrivingWheel(StringRef modelName, StringRef partName) override;
    bool IsBrakingWheel(StringRef modelName, StringRef partName) override;
    [[nodiscard]] bool SetPartSphereRadius(ModelPart* part, float radius) override;
    float GetPartSphereRadius(ModelPart* part) override;
    [[nodiscard]] bool SetWheelRadius(ModelPart* part, float radius) override;
    float GetWheelRadius(ModelPart* part) override;
    int32_t GetShareGroup() override { return geometryShareGroup; }
    void SetShareGroup(int32_t group) override { geometryShareGroup = group; }
    float GetSuspensionHighLimit(ModelPart* part) override;
    float GetSuspensionLowLimit(ModelPart* part) override;
    float GetSuspensionReference(ModelPart* part) override;
    void SetSuspensionHighLimit(ModelPart* part, float value) override;
    void SetSuspensionLowLimit(ModelPart* part, float value) override;
    void SetSuspensionReference(ModelPart* part, float value) override;
    void SetAggregateInertiaFactors(const Vector3d& factors) override;
    void SetOwner(PhysicsOwner* newOwner) override;
    void ExcludeCollisionsWith(Physics_C* other, bool remember) override;
    Physics_C* GetExcludedInstance() override { return excludedInstance; }
    StringRef GetMaterialName(int32_t material) override;
    void ActivateLandModel(bool place) override;
    void DestroyLandModel() override;
    ClientCollisionZone* GetCollisionZone() override { return collisionZone; }
    void SetAggregateElementHeight(float z) override;
    bool GetCenterOfMassOffset(Vector3d& out) override;

    // --- Appended by Physics_C ------------------------------------------------------
    virtual bool IsRootModelBodyEnabled();
    virtual void PlaceGroundPartsOnTerrain();
    virtual bool ClampToPartLimits(Vector3d& v, const ModelPart* part);
    virtual physkit::Body* GetPrimaryBody();
    virtual physkit::Body* GetPartBody(ModelPart* part);
    virtual physkit::Body* GetConstraintBody(ModelPart* joint, int32_t index);
    virtual void GetConstraintWorldPosition(ModelPart* joint, Vector3d& out);
    virtual void InspectConstraint(ModelPart* joint, int32_t, int32_t, int32_t);
    virtual void SetFrictions(float primary, float secondary);
    virtual int32_t CreateLandModelInfo(const Vector3d& position);
    virtual int32_t GetTerrainTriangleCount() { return terrainTriangleCount; }

    // --- The map's gathered shapes around the instance: static kit models
    // of the collision zone's cylinders, boxes and spheres, each inserted
    // once by shape id and removed once the zone stops reporting it ----------
    int32_t InsertNewCylindersIntoKarma(const engine3d::CollisionCylinder* shapes, int32_t count);
    int32_t InsertNewOBBsIntoKarma(const engine3d::CollisionBox* shapes, int32_t count);
    int32_t InsertNewSpheresIntoKarma(const engine3d::CollisionSphere* shapes, int32_t count);
    int32_t RemoveStaleCylinders(const engine3d::CollisionCylinder* shapes, int32_t count);
    int32_t RemoveStaleOBBs(const engine3d::CollisionBox* shapes, int32_t count);
    int32_t RemoveStaleSpheres(const engine3d::CollisionSphere* shapes, int32_t count);
    void ReleaseStaticShapes();
    // The terrain triangles and the three kinds of shapes from the zone.
    void RefreshStaticShapes();

    // --- Non-virtual ------------------------------------------------------------------
    void RestoreDefaultOrientationConstraint();
    ModelPart* FindPartByModel(const physkit::Model* model);
    ModelPart* FindPartByGeometry(const physkit::Geometry* geometry);
    // The place in the parts list of the part that carries the primary body
    // (the root part); -1 without one.
    int32_t GetBodyIndex() const { return GetJointIndex(rootPart); }
    // The place in the parts list of a part (a joint or a body), or of the
    // aggregate that holds it as a member; -1 when it is not this instance's.
    int32_t GetJointIndex(const ModelPart* part) const;
    void NotifyOwnerAwake(bool lastSubStep, int32_t subStep);
    void ReleaseAll();
    // Hands the zone of an active instance the region its owner gives now
    // (an owner's answer follows its state: a vehicle at critical damage no
    // longer floats); nothing without a zone.
    void RefreshCollisionZoneRegion();

    // Terrain triangles: copied from the collision zone's gathered world
    // triangles (the stepping calls this when the zone has new data), or set
    // directly.
    void UpdateTerrainTriangles();
    void SetTerrainTriangles(const physkit::Triangle* triangles, int32_t count);
    const physkit::Triangle* GetTerrainTriangles() const { return terrainTriangles.data(); }
    // The engine material of a world contact: its user value names the
    // terrain triangle it touched, counted from 1 (0: no triangle, as for
    // map shapes).  Null without one or for triangles set directly.
    engine3d::Material* GetTerrainMaterial(int32_t contactUser) const;
    // The kit's triangle-list generators of the terrain and barrier models.
    static int TerrainTriangleCallback(const physkit::TriangleQuery& query, physkit::Triangle* out,
                                       int capacity, void* user);
    static int BarrierTriangleCallback(const physkit::TriangleQuery& query, physkit::Triangle* out,
                                       int capacity, void* user);

    // --- Least forms the callers name (nothing further specifies them) --------------
    // The vehicle and soldier resting query: inactive, or the primary body
    // was put to rest by the kit.
    bool IsAtRest();
    // The deployable and pod code: did the primary body move since the last
    // mesh synchronisation saw it?
    bool MovedInLastStep();
    // The session's refresh after doors open or close, and the vehicles' wake.
    void Refresh() { EnableAll(); }
    // The soldier's jump preparation: nothing to prepare.
    void PrepareJump() {}
    // The object code's name for SyncConstraintToBody.
    void SyncObjectFromBody(bool position, bool orientation, bool tellFactory,
                            bool evenIfDisabled) {
        SyncConstraintToBody(position, orientation, tellFactory, evenIfDisabled);
    }
    // The frame legs' constraint lookup by name.
    ModelPart* FindConstraintByName(StringRef name) { return FindPartByName(name); }

    // --- State read by the factory, contact handling and tests ----------------------
    uint32_t GetSerial() const { return serial; }
    const std::vector<ModelPart*>& GetParts() const { return parts; }
    const std::vector<ModelPart*>& GetLandParts() const { return landParts; }
    physkit::Constraint* GetRootJoint() const { return rootJoint; }
    physkit::Model* GetTerrainModel() const { return terrainModel; }
    bool IsWakePending() const { return wakePending != 0; }
    void SetWakePending(bool on) { wakePending = on ? 1 : 0; }
    // Contacts delivered since the owner last heard of its wake (at most
    // 255); the first one clears the owner's contact sums.
    uint8_t GetWakeCount() const { return wakePending; }
    void CountContact();
    bool IsTerrainModelBudgeted() const { return terrainModelBudgeted; }
    const char* OwnerClassName() const;

private:
    // Building.
    physkit::Geometry* MakeGeometry(const PhysicsPrimitiveDef& primitive);
    void BuildJoints(PhysicsModelDef* definition, physkit::Body* rootAggregateBody, int32_t wheels);
    ModelPart* FindBodyPart(StringRef name);
    void ResolveBones(ModelPart& part, const PhysicsPrimitiveDef& primitive,
                      engine3d::E3DHandle mesh);
    void MakeRootJoint(physkit::Body* body, const Vector3d& position);
    ModelUserData* AttachUserData(physkit::Model* model);
    // Activation.
    void SetUpCollisionZone();
    void ApplyCollisionZoneRegion();
    void CreateTerrainModel();
    void DestroyTerrainModel();
    // Pairs of every model of this instance with every model of other.
    void SetPairsWith(Physics_C* other, bool enable);
    std::vector<physkit::Model*> PartModels() const;
    // The contact parameters of (material 0, the part's material); null
    // without one.
    physkit::ContactParams* PartContactParams(ModelPart* part);
    // The body-side anchor of the root joint plus the body's turned
    // centre-of-mass offset.
    Vector3d CorrectedAnchor(physkit::Body* body) const;

public:
    // Fields, in their order.
    Vector3d defaultOrientationStrengths;
    std::vector<ModelPart*> parts;
    std::vector<ModelPart*> landParts;
    std::vector<StringRef> enabledPairs;
    ModelPart* rootPart = nullptr;
    physkit::Universe* universe = nullptr;
    engine3d::E3DHandle mesh;
    physkit::Constraint* rootJoint = nullptr;
    ClientCollisionZone* collisionZone = nullptr;
    std::vector<StaticModelRecord*> staticCylinders;
    std::vector<StaticModelRecord*> staticBoxes;
    std::vector<StaticModelRecord*> staticSpheres;
    physkit::Model* terrainModel = nullptr;
    physkit::Geometry* terrainGeometry = nullptr;
    int32_t terrainTriangleCount = 0;
    std::vector<physkit::Triangle> terrainTriangles;
    // The material of each terrain triangle, by the same index.
    std::vector<engine3d::Material*> terrainMaterials;
    uint8_t wakePending = 0;
    std::array<float, 6> aggregateBounds{};
    bool neverActivated = true;
    Physics_C* excludedInstance = nullptr;
    int32_t holdCount = 0;
    int32_t geometryShareGroup = -1;
    bool terrainModelBudgeted = true;

private:
    // The 32-bit serial the traces print for the instance.
    uint32_t serial;
    SharedGeometrySet* geometrySet = nullptr;
    // The primary body's position the last SyncMeshToPhysics saw.
    Vector3d lastSyncedPosition;
    bool syncedOnce = false;
};
