/*
 * Ties one kit transform to each record: allocated on construction, freed on destruction and
 * exchanged for a new one on reuse.
 */
#include "knclient/physics/StaticModelRecord.h"

#include "platform/physkit/PhysKit.h"

StaticModelRecord::StaticModelRecord() : transform(physkit::AllocateTransform()) {}

StaticModelRecord::~StaticModelRecord() {
    physkit::FreeTransform(transform);
}

void StaticModelRecord::PoolReinitialize() {
    physkit::FreeTransform(transform);
    transform = physkit::AllocateTransform();
    cookie = StringRef::NullName();
    shareGroup = 0;
    owner = nullptr;
    // The model is only forgotten here, not destroyed; the pool links and poolInUse keep their
    // values.
    model = nullptr;
    scoop = 0;
    ramp = 0;
}
