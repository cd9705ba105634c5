/*
 * Gives client code an abstract interface for creating, placing, pairing, querying and stepping
 * physics objects, so callers depend on these signatures and not on the implementing class.
 * Dynamic objects travel as Physics_C pointers, fixed ones as StaticModelRecord pointers gathered
 * in a RecordList, and model definitions are addressed by name. Creation calls hand these pointers
 * out and the release calls take them back; the pair and isolation calls work on instances in
 * between. Apart from the destructor the operations are pure virtual, so a new one must be
 * implemented before the concrete class can be instantiated.
 */
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

// Forward declarations are enough because these types appear below only as pointers or references;
// code that looks inside one must include its own header.
class BarrierTriangleSource;
class ClientGameObject;
class PhysicsSession;
class Physics_C;
class PhysicsModelDef;
class PhysicsOwner;
class PhysicsPrimitiveDef;
struct StaticModelRecord;

// The object physics as the rest of the client calls it, in the order of its
// operations.  PhysicsFactory_C is the one implementation.
class PhysicsFactory {
public:
    using RecordList = std::vector<StaticModelRecord*>;
    using NamePairs = std::vector<std::pair<StringRef, StringRef>>;

    // Virtual so that deleting through a PhysicsFactory pointer runs the implementing class's
    // destructor.
    virtual ~PhysicsFactory() = default;
    virtual void SetGameSession(PhysicsSession* session) = 0;
    virtual void Reset() = 0;
    virtual void ClearCollisionZones() = 0;
    // A new dynamic instance of a model, null past the model budget or for a
    // name without share group.
    virtual Physics_C* CreatePhysics(engine3d::E3DHandle meshSequence, StringRef modelName) = 0;
    // Fixed models of a placed object (first form) and their release; a
    // force dome (type 11) hands its triangles to a triangle-soup primitive.
    virtual int32_t CreateFixedPhysics(StringRef modelName, const Vector3d& position,
                                       const int32_t angles[3], RecordList& out, int32_t type,
                                       float sphereRadius, BarrierTriangleSource* dome) = 0;
    // RecordList holds raw pointers, so clearing or destroying the vector releases no record by
    // itself; the list has to come through here. It is passed by non-const reference, which lets
    // the implementation change the caller's list.
    virtual void ReleaseFixedPhysics(RecordList& records) = 0;
    // Second form: deployed and parked objects.
    virtual int32_t CreateFixedPhysics(StringRef modelName, const Vector3d& position,
                                       const int32_t angles[3], PhysicsOwner* owner,
                                       RecordList& out) = 0;
    virtual void ReleaseFixedModel(StaticModelRecord* record, bool destroyGeometry) = 0;
    virtual bool ResizeFixedModel(StaticModelRecord* record, float a, float b, float c) = 0;
    // An array parameter written as angles[3] is really a pointer: the compiler checks no length,
    // and the caller must supply three readable values.
    virtual void MoveFixedModels(RecordList& records, const Vector3d& position,
                                 const int32_t angles[3], StringRef modelName, bool direct) = 0;
    virtual void MoveFixedModel(StaticModelRecord* record, const Vector3d& position,
                                const int32_t angles[3], StringRef modelName, bool direct) = 0;
    virtual bool WheelSteers(StringRef modelName, StringRef primitiveName) = 0;
    virtual bool WheelDrives(StringRef modelName, StringRef primitiveName) = 0;
    virtual bool WheelBrakes(StringRef modelName, StringRef primitiveName) = 0;
    // The model's bounds; returns its bound radius (0 for an unknown name).
    virtual float GetRaytraceBoundForModel(StringRef modelName, Vector3d& minimum,
                                           Vector3d& maximum) = 0;
    virtual void DrawFixedModel(StaticModelRecord* record) = 0;
    virtual void DrawBox(const Vector3d& extents, const Vector3d& position,
                         const int32_t angles[3]) = 0;
    virtual void DrawFixedModels() = 0;
    virtual void DestroyFixedModel(StaticModelRecord* record, bool destroyGeometry) = 0;
    virtual void ReleasePhysics(Physics_C* instance) = 0;
    virtual void ForgetObject(const ClientGameObject* object) = 0;
    virtual void Process(float seconds) = 0;
    virtual void HoldApartUntilSeparated(Physics_C* a, Physics_C* b) = 0;
    virtual void AddTemporaryPair(Physics_C* a, Physics_C* b) = 0;
    virtual void MarkTemporaryPair(Physics_C* a, Physics_C* b) = 0;
    virtual bool IsTemporaryPairMarked(Physics_C* a, Physics_C* b) = 0;
    virtual void AgeTemporaryPairs(int32_t subSteps) = 0;
    virtual void IsolateInstance(Physics_C* instance) = 0;
    virtual void EndIsolation(Physics_C* instance) = 0;
    // The queries are not const members either, so code holding a const PhysicsFactory cannot ask
    // them.
    virtual bool IsIsolated(const Physics_C* instance) = 0;
    virtual void DisableIsolatedCollisions(Physics_C* instance) = 0;
    virtual void ExcludeFrameShields(Physics_C* instance) = 0;
    virtual void EnableFixedModelsOfKind(Physics_C* instance, int32_t kind) = 0;
    virtual void DisableFixedModelsOfKind(Physics_C* instance, int32_t kind) = 0;
    virtual void PairWithOverlappingInstances(Physics_C* instance) = 0;
    virtual int32_t GetStepCount() = 0;
    // Two results come back: the height as the return value and the surface normal through the
    // reference, so the caller needs a Vector3d ready even if it wants only the height.
    virtual float GetGroundHeight(const Vector3d& position, Vector3d& normal) = 0;
    virtual void AcquireGroundZone(const Vector3d& position) = 0;
    virtual int32_t GetModelNames(std::vector<StringRef>& out) = 0;
    virtual int32_t GetGeometryShareGroup(StringRef modelName) = 0;
    virtual PhysicsModelDef* FindModelDef(StringRef modelName) = 0;
    virtual int32_t GetMaterialNames(std::vector<StringRef>& out) = 0;
    virtual bool GetDebugFlag() = 0;
    virtual void SetDebugFlag(bool on) = 0;
    virtual void SetPaused(bool on) = 0;
    virtual bool IsPaused() = 0;
    virtual void StepOnce() = 0;
    // The primitive records are pointers to const, so a rebuild can read the caller's definitions
    // but not alter them through this list.
    virtual bool RebuildModelDef(StringRef modelName,
                                 const std::vector<const PhysicsPrimitiveDef*>& records,
                                 const NamePairs& pairs) = 0;
    virtual bool CopyModelDef(StringRef newName, StringRef sourceName) = 0;
    virtual float GetModelMass(StringRef modelName) = 0;
    virtual void FlushDeferredReleases() = 0;
    virtual bool IsTemporaryPair(Physics_C* a, Physics_C* b) = 0;
};
