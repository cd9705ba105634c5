#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

class PhysicsOwner;

namespace physkit {
class Model;
}

// One static kit model: a fixed model of a placed object or a map shape
// near an instance.
struct StaticModelRecord {
    StaticModelRecord();
    ~StaticModelRecord();
    StaticModelRecord(const StaticModelRecord&) = delete;
    StaticModelRecord& operator=(const StaticModelRecord&) = delete;

    // 16-byte aligned 4x4 floats from the kit, rotation rows and translation.
    float* transform = nullptr;
    int32_t shareGroup = 0;
    uint8_t scoop = 0;
    uint8_t ramp = 0;
    physkit::Model* model = nullptr;
    StringRef cookie;
    // The object the model stands for; the physics step and the contact
    // rules call it back, so it is typed (a plain pointer let another kind
    // of object in).
    PhysicsOwner* owner = nullptr;

    StaticModelRecord* poolNext = nullptr;
    StaticModelRecord* poolPrev = nullptr;
    bool poolInUse = false;
    // Taken from the pool: a new identity transform, everything else cleared.
    void PoolReinitialize();
};
