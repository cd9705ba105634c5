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

// Fixed models by kind come with the fixed models themselves.
void PhysicsFactory_C::EnableFixedModelsOfKind(Physics_C*, int32_t) {}
void PhysicsFactory_C::DisableFixedModelsOfKind(Physics_C*, int32_t) {}
