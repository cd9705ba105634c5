/*
 * Sets up three fixed pools behind one service instance and wraps them in free take and return
 * functions, so callers need not reach the pools themselves. Every wrapper goes through
 * Instance(), and a record has to go back through the function matching its kind.
 */
#include "knclient/physics/PhysicsPools.h"

#include "core/Services.h"
#include "knclient/physics/PhysicsTrace.h"

// The three Init calls are independent: when one fails, the others are still tried and stay
// usable.
PhysicsPools::PhysicsPools() {
    // A pool that cannot be allocated stays empty: every take answers null.
    if (!statics_.Init(kStaticModelRecords)) {
        PhysicsTrace("PhysicsPools: no memory for %zu static model records.\n",
                     kStaticModelRecords);
    }
    if (!parts_.Init(kModelParts)) {
        PhysicsTrace("PhysicsPools: no memory for %zu model parts.\n", kModelParts);
    }
    if (!zones_.Init(kCollisionZones)) {
        PhysicsTrace("PhysicsPools: no memory for %zu collision zones.\n", kCollisionZones);
    }
}

std::unique_ptr<PhysicsPools> PhysicsPools::Create() {
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<PhysicsPools>(new PhysicsPools());
}

PhysicsPools& PhysicsPools::Instance() {
    return Services::Require<PhysicsPools>(&PhysicsPools::Create);
}

StaticModelRecord* TakeStaticModelRecord() {
    return PhysicsPools::Instance().StaticModels().Take();
}

void ReturnStaticModelRecord(StaticModelRecord* record) {
    // A refused return is only traced, and the caller gets no answer. Null is left out of the
    // trace, so returning the result of a failed take stays silent.
    if (!PhysicsPools::Instance().StaticModels().Return(record) && record != nullptr) {
        PhysicsTrace("ReturnStaticModelRecord(): record is not in use.\n");
    }
}

ModelPart* TakeModelPart() {
    return PhysicsPools::Instance().Parts().Take();
}

void ReturnModelPart(ModelPart* part) {
    if (!PhysicsPools::Instance().Parts().Return(part) && part != nullptr) {
        PhysicsTrace("ReturnModelPart(): part is not in use.\n");
    }
}

ClientCollisionZone* TakeCollisionZone() {
    return PhysicsPools::Instance().Zones().Take();
}

void ReturnCollisionZone(ClientCollisionZone* zone) {
    if (!PhysicsPools::Instance().Zones().Return(zone) && zone != nullptr) {
        PhysicsTrace("ReturnCollisionZone(): zone is not in use.\n");
    }
}
