#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/text/CommandParser.h"
#include "knclient/physics/PhysicsCommandTable.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/physics/PhysicsModelDef.h"
#include "knclient/physics/SharedGeometrySet.h"
#include "platform/physkit/PhysKit.h"

class ClientCollisionZone;
class ModelPart;
class PhysicsOwner;
class PhysicsSession;

// The one owner of the client's rigid-body physics: the kit universe, the
// model definitions read from the phys_ batch files at construction, the
// share groups, and (filled by the instance and stepping code) the physics
// instances and fixed models.  Main thread only.
class PhysicsFactory_C : public PhysicsFactory, public CommandParserInterface {
public:
    // The five batch files, run in this order at construction.
    static constexpr const char* kBatchFiles[] = {"physics_material.lst", "physics.lst",
                                                  "physics_barrier.lst", "physics_fixed_misc.lst",
                                                  "physics_force_dome.lst"};
    static constexpr int32_t kMaterials = 100;
    static constexpr int32_t kContactBuffer = 1000;

    // The singleton, built (and its batch files run) on the first call.
    static PhysicsFactory_C* Instance();
    // The factory being built or in use: what instances and kit callbacks read.
    static PhysicsFactory_C* Current();
    // The shared identity transform (16-byte aligned).
    static const float* IdentityTransform();
    // Destroys the singleton (shut-down, tests); the next Instance builds anew.
    static void DestroyInstance();

    ~PhysicsFactory_C() override;

    // --- PhysicsFactory --------------------------------------------------------
    void SetGameSession(PhysicsSession* session) override { gameSession = session; }
    void Reset() override;
    void ClearCollisionZones() override;
    Physics_C* CreatePhysics(engine3d::E3DHandle meshSequence, StringRef modelName) override;
    int32_t CreateFixedPhysics(StringRef modelName, const Vector3d& position,
                               const int32_t angles[3], RecordList& out, int32_t type,
                               float sphereRadius, BarrierTriangleSource* dome) override;
    void ReleaseFixedPhysics(RecordList& records) override;
    int32_t CreateFixedPhysics(StringRef modelName, const Vector3d& position,
                               const int32_t angles[3], PhysicsOwner* owner,
                               RecordList& out) override;
    void ReleaseFixedModel(StaticModelRecord* record, bool destroyGeometry) override;
    bool ResizeFixedModel(StaticModelRecord* record, float a, float b, float c) override;
    void MoveFixedModels(RecordList& records, const Vector3d& position, const int32_t angles[3],
                         StringRef modelName, bool direct) override;
    void MoveFixedModel(StaticModelRecord* record, const Vector3d& position,
                        const int32_t angles[3], StringRef modelName, bool direct) override;
    bool WheelSteers(StringRef modelName, StringRef primitiveName) override;
    bool WheelDrives(StringRef modelName, StringRef primitiveName) override;
    bool WheelBrakes(StringRef modelName, StringRef primitiveName) override;
    float GetRaytraceBoundForModel(StringRef modelName, Vector3d& minimum,
                                   Vector3d& maximum) override;
    void DrawFixedModel(StaticModelRecord* record) override;
    void DrawBox(const Vector3d& extents, const Vector3d& position,
                 const int32_t angles[3]) override;
    void DrawFixedModels() override;
    void DestroyFixedModel(StaticModelRecord* record, bool destroyGeometry) override;
    void ReleasePhysics(Physics_C* instance) override;
    void ForgetObject(const ClientGameObject* object) override;
    void Process(float seconds) override;
    void HoldApartUntilSeparated(Physics_C* a, Physics_C* b) override;
    void AddTemporaryPair(Physics_C* a, Physics_C* b) override;
    void MarkTemporaryPair(Physics_C* a, Physics_C* b) override;
    bool IsTemporaryPairMarked(Physics_C* a, Physics_C* b) override;
    void AgeTemporaryPairs(int32_t subSteps) override;
    void IsolateInstance(Physics_C* instance) override;
    void EndIsolation(Physics_C* instance) override;
    bool IsIsolated(const Physics_C* instance) override;
    void DisableIsolatedCollisions(Physics_C* instance) override;
    void ExcludeFrameShields(Physics_C* instance) override;
    void EnableFixedModelsOfKind(Physics_C* instance, int32_t kind) override;
    void DisableFixedModelsOfKind(Physics_C* instance, int32_t kind) override;
    void PairWithOverlappingInstances(Physics_C* instance) override;
    int32_t GetStepCount() override { return stepCount; }
    float GetGroundHeight(const Vector3d& position, Vector3d& normal) override;
    void AcquireGroundZone(const Vector3d& position) override;
    int32_t GetModelNames(std::vector<StringRef>& out) override;
    int32_t GetGeometryShareGroup(StringRef modelName) override;
    PhysicsModelDef* FindModelDef(StringRef modelName) override;
    int32_t GetMaterialNames(std::vector<StringRef>& out) override;
    bool GetDebugFlag() override { return debugFlag != 0; }
    void SetDebugFlag(bool on) override { debugFlag = on; }
    void SetPaused(bool on) override { paused = on; }
    bool IsPaused() override { return paused != 0; }
    void StepOnce() override { stepOnce = true; }
    bool RebuildModelDef(StringRef modelName,
                         const std::vector<const PhysicsPrimitiveDef*>& records,
                         const NamePairs& pairs) override;
    bool CopyModelDef(StringRef newName, StringRef sourceName) override;
    float GetModelMass(StringRef modelName) override;
    void FlushDeferredReleases() override;
    bool IsTemporaryPair(Physics_C* a, Physics_C* b) override;

    // --- CommandParserInterface: the phys_ language ------------------------------
    bool HandleCommand(int id, const ArgList& args) override;

    // --- Model definitions (the builders the commands call) -----------------------
    void SelectModel(StringRef name);
    void AddBox(StringRef name, float mass, float width, float height, float depth, float x,
                float y, float z);
    void AddSphere(StringRef name, float mass, float radius, float x, float y, float z);
    void AddCylinder(StringRef name, float mass, float radius, float height, float x, float y,
                     float z);
    void AddSphylinder(StringRef name, float mass, float radius, float height, float x, float y,
                       float z);
    void AddDynamicsOnly(StringRef name, float mass, float x, float y, float z);
    void AddTriangleToReferenceTriangleSoup(const PhysVec3& p1, const PhysVec3& p2,
                                            const PhysVec3& p3);
    enum class JointKind {
        kCarWheel,
        kPrismatic,
        kSpring,
        kRPRO,
        kConeLimit,
        kBallSocket,
        kHinge,
        kSkeletal
    };
    void AddJoint(JointKind kind, StringRef name, StringRef first, StringRef second);
    void AddBoneWriteAxis(StringRef bone, char letter);
    void SetSuspensionValue(int which, float value);
    void SetConeAxes(float x, float y, float z, float u, float v, float w);
    void SetSkeletalAxes(const std::vector<float>& values);
    void EndPrimitiveInfo();
    void SelectMaterialInteraction(StringRef first, StringRef second);
    void SetSharesGeometry(bool on);

    // Fixed models: the record transform of a primitive of a model placed at
    // (position, angles); a share group's set with one use more; a static
    // kit model in the space, frozen, counted against the model budget.
    static void PlaceFixedPrimitive(const PhysicsPrimitiveDef& primitive, const Vector3d& position,
                                    const int32_t angles[3], float* transform);
    SharedGeometrySet* UseGeometrySet(int32_t group);
    physkit::Model* AddStaticModel(physkit::Geometry* geometry, const physkit::Transform& world);
    // The definition both fixed-physics forms build from, with its share group, or null when
    // the name has no group or definition or would overrun the fixed-model budget. Only the
    // barrier form (reportAll) traces the group and budget refusals.
    PhysicsModelDef* FixedModelDefinition(StringRef modelName, bool reportAll, int32_t& group);
    const std::vector<StaticModelRecord*>& StaticModels() const { return staticModels; }

    // Non-virtual queries.
    SharedGeometrySet* FindGeometrySet(int32_t shareGroup);
    bool DropGeometrySet(int32_t shareGroup);
    physkit::Universe* GetUniverse() const { return universe.get(); }
    PhysicsModelDef* GetCurrentModel() const { return currentModel; }
    PhysicsPrimitiveDef* GetCurrentPrimitive() const { return currentPrimitive; }
    physkit::ContactParams* GetCurrentMaterialInteraction() const {
        return currentMaterialInteraction;
    }
    bool GetExcludeDimensions() const { return excludeDimensions != 0; }
    int32_t FindMaterialIndex(StringRef name) const;
    // Kit collision models in use; ForgetModel counts one less and answers
    // whether the count went below zero.
    int32_t GetModelCount() const { return modelCount; }
    void CountModel() { ++modelCount; }
    bool ForgetModel();
    // The instances, the active ones (in activation order).
    size_t InstanceCount() const { return instances.size(); }
    const std::vector<Physics_C*>& ActiveInstances() const { return activeInstances; }
    void AddActiveInstance(Physics_C* instance);
    void RemoveActiveInstance(Physics_C* instance);
    // Called when an instance makes its terrain model: that model touches
    // only the instance's own parts.
    void DisableCollisionsWithOthers(Physics_C* instance);
    // The material whose kit id this is, or "default".
    StringRef FindMaterialName(int32_t id) const;
    // The stepping's own passes (run by Process; public for the tests).
    bool IsReleasePending(const Physics_C* instance) const;
    void CheckHeldApartPairs();
    int32_t ActivateAroundPlayer();
    int32_t ReleaseDistantPhysics();
    void RunPreStepHooks();
    void RunPostStepHooks(int32_t subStep);
    // The activation radius: no player 5, on foot 15 (7.5 with state bit
    // 44), mounted 25, 5,000 with the developer switch.
    float ActivationRadius();
    float GetStepTimeLeft() const { return stepTimeLeft; }
    PhysicsSession* GetGameSession() const { return gameSession; }
    ClientCollisionZone* GetPlayerZone() const { return playerZone; }
    size_t HeldApartPairCount() const { return heldApartPairs.size(); }
    size_t TemporaryPairCount() const { return temporaryPairs.size(); }
    // Contact delivery after each kit step: world contacts go to the
    // touching instance's owner, instance pairs to the player's side, frames
    // and soldiers, fixed models to the player's vehicle.
    void DeliverContact(const physkit::Contact& contact, StaticModelRecord* record, void* element);
    void DeliverObjectContact(const physkit::Contact& contact, physkit::Model* first,
                              physkit::Model* second);
    void DeliverStaticContact(const physkit::Contact& contact, physkit::Model* model,
                              StaticModelRecord* record);
    // Test access: a contact as the callback records it.
    void RecordStepContact(const physkit::Contact& contact, StaticModelRecord* record,
                           void* element) {
        stepContacts.push_back(contact);
        stepContactStatics.push_back(record);
        stepContactParts.push_back(element);
    }
    // The contact callback's decision on one contact of the kit step: true
    // keeps it (and records it for delivery).  Public for the rule tests.
    bool HandleContact(physkit::Contact& contact);
    // What the contact callback kept during the current step.
    const std::vector<physkit::Contact>& StepContacts() const { return stepContacts; }

private:
    PhysicsFactory_C();
    void Construct();
    void RegisterCommands();
    void RunBatchFiles();
    static int ContactCallback(physkit::Contact& contact, void* user);
    // The callback's two branches: two instances, or an instance against a
    // fixed model or the world (kind 0).
    bool HandleInstanceContact(physkit::Contact& contact, Physics_C* a, Physics_C* b,
                               float penetration);
    bool HandleStaticContact(physkit::Contact& contact, physkit::Model* model, Physics_C* instance,
                             int32_t side, int32_t kind, StaticModelRecord* record,
                             float penetration, ModelPart*& element);
    void ExtendModelBounds(const PhysVec3& corner);
    // Dispatchers of the language, by what they act on.
    void HandleModelCommand(PhysCommand id, const ArgList& args);
    void HandlePropertyCommand(PhysCommand id, const ArgList& args);
    void HandleJointCommand(PhysCommand id, const ArgList& args);
    void HandleMaterialCommand(PhysCommand id, const ArgList& args);
    void DestroyInstanceNow(Physics_C* instance);
    // One sub-step of Process (items a to i).
    void RunSubStep(int32_t subStep);
    void WatchPlayer(int32_t subStep);
    void GatherPlayerZone(const Vector3d& position);
    bool InstancesOverlap(Physics_C* a, Physics_C* b);
    void RemoveTemporaryPairAt(size_t index);
    PhysicsPrimitiveDef* AddShape(const char* builder, StringRef name, float mass, float x, float y,
                                  float z);

    // Fields, in their order.
    float stepTimeLeft = 0;
    int32_t stepsSinceDistantCheck = 0;
    physkit::UniverseSizes universeSizes;
    // The universe is the kit's world, bridge, space and framework at once.
    std::unique_ptr<physkit::Universe> universe;
    float worldEpsilon = 0.001f;
    float worldGamma = 0.3f;
    // Every instance CreatePhysics made; ReleasePhysics destroys them.
    std::vector<std::unique_ptr<Physics_C>> instances;
    std::vector<Physics_C*> activeInstances;
    std::vector<StaticModelRecord*> staticModels;
    std::vector<Physics_C*> isolatedInstances;
    std::vector<std::pair<Physics_C*, Physics_C*>> heldApartPairs;
    struct TemporaryPair {
        Physics_C* a = nullptr;
        Physics_C* b = nullptr;
        int32_t age = 0;
        bool marked = false;
    };
    std::vector<std::unique_ptr<TemporaryPair>> temporaryPairs;
    ClientCollisionZone* playerZone = nullptr;
    ClientCollisionZone* groundZone = nullptr;
    PhysicsModelDef* currentModel = nullptr;
    PhysicsPrimitiveDef* currentPrimitive = nullptr;
    PhysicsSession* gameSession = nullptr;
    physkit::ContactParams* currentMaterialInteraction = nullptr;
    std::map<StringRef, std::unique_ptr<PhysicsModelDef>> modelDefs;
    std::map<StringRef, int32_t> materialIndices;
    std::vector<physkit::Contact> stepContacts;
    std::vector<StaticModelRecord*> stepContactStatics;
    std::vector<void*> stepContactParts;
    std::map<StringRef, int32_t> shareGroups;
    std::vector<Physics_C*> deferredReleases;
    uint8_t stepping = 0;
    uint8_t excludeDimensions = 0;
    PhysVec3 shapeExtentsMin;
    PhysVec3 shapeExtentsMax;
    int32_t stepCount = 0;
    int32_t modelCount = 0;
    std::vector<std::unique_ptr<SharedGeometrySet>> geometrySets;
    PhysicsOwner* watchedVehicle = nullptr;
    uint8_t debugFlag = 0;
    uint8_t paused = 0;
    uint8_t stepOnce = 0;
    // The model pair of the last delivered contact: a contact group's
    // contacts come one after the other.
    const physkit::Model* lastGroup[2] = {nullptr, nullptr};
    // Where the player's zone last gathered: the activation and release
    // centre (kept here, so it holds also before the engine has the zone).
    Vector3d playerZoneCentre;
    bool deliveringFirst = false;
};
