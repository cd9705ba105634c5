// The factory's operations whose behaviour belongs to its stepping and the
// fixed models.  Until those land they answer nothing:
// no instance, no record, no effect.
#include "knclient/physics/PhysicsFactory_C.h"

int32_t PhysicsFactory_C::CreateFixedPhysics(StringRef, const Vector3d&, const int32_t[3],
                                             RecordList& out, int32_t, float, ClientForceDome*) {
    out.clear();
    return 0;
}

void PhysicsFactory_C::ReleaseFixedPhysics(RecordList& records) {
    for (StaticModelRecord* record : records) {
        DestroyFixedModel(record, false);
    }
    records.clear();
}

int32_t PhysicsFactory_C::CreateFixedPhysics(StringRef, const Vector3d&, const int32_t[3], void*,
                                             RecordList&) {
    return 0;
}

void PhysicsFactory_C::ReleaseFixedModel(StaticModelRecord* record, bool destroyGeometry) {
    DestroyFixedModel(record, destroyGeometry);
}

bool PhysicsFactory_C::ResizeFixedModel(StaticModelRecord*, float, float, float) {
    return false;
}

void PhysicsFactory_C::MoveFixedModels(RecordList& records, const Vector3d& position,
                                       const int32_t angles[3], StringRef modelName, bool direct) {
    for (StaticModelRecord* record : records) {
        MoveFixedModel(record, position, angles, modelName, direct);
    }
}

void PhysicsFactory_C::MoveFixedModel(StaticModelRecord*, const Vector3d&, const int32_t[3],
                                      StringRef, bool) {}

void PhysicsFactory_C::DrawFixedModel(StaticModelRecord*) {}
void PhysicsFactory_C::DrawBox(const Vector3d&, const Vector3d&, const int32_t[3]) {}
void PhysicsFactory_C::DrawFixedModels() {}

void PhysicsFactory_C::Process(float) {}

void PhysicsFactory_C::HoldApartUntilSeparated(Physics_C*, Physics_C*) {}
void PhysicsFactory_C::AddTemporaryPair(Physics_C*, Physics_C*) {}
void PhysicsFactory_C::MarkTemporaryPair(Physics_C*, Physics_C*) {}
bool PhysicsFactory_C::IsTemporaryPairMarked(Physics_C*, Physics_C*) {
    return false;
}
void PhysicsFactory_C::AgeTemporaryPairs() {}
void PhysicsFactory_C::IsolateInstance(Physics_C*) {}
void PhysicsFactory_C::EndIsolation(Physics_C*) {}
bool PhysicsFactory_C::IsIsolated(const Physics_C*) {
    return false;
}
void PhysicsFactory_C::DisableIsolatedCollisions(Physics_C*) {}
void PhysicsFactory_C::ExcludeFrameShields(Physics_C*) {}
void PhysicsFactory_C::EnableFixedModelsOfKind(Physics_C*, int32_t) {}
void PhysicsFactory_C::DisableFixedModelsOfKind(Physics_C*, int32_t) {}
void PhysicsFactory_C::PairWithOverlappingInstances(Physics_C*) {}

float PhysicsFactory_C::GetGroundHeight(const Vector3d&, Vector3d& normal) {
    normal = {0, 0, 1};
    return 0.0f;
}

void PhysicsFactory_C::AcquireGroundZone(const Vector3d&) {}

bool PhysicsFactory_C::IsTemporaryPair(Physics_C*, Physics_C*) {
    return false;
}
