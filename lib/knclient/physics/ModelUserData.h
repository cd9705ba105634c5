#pragma once
#include <cstdint>

class Physics_C;
class ClientForceDome;
class BarrierTriangleSource;
struct StaticModelRecord;

// The user data of a kit collision model: how contact handling and the
// triangle callbacks find the instance or static record behind a model.
struct ModelUserData {
    // The terrain model's static kind.
    static constexpr int32_t kTerrainKind = 29;

    Physics_C* owner = nullptr;
    int32_t staticKind = 0;
    StaticModelRecord* staticRecord = nullptr;
    Physics_C* terrainInstance = nullptr;
    Physics_C* shapeOwner = nullptr;
    ClientForceDome* forceDome = nullptr;
    // What the barrier triangle callback reads (the force dome's triangles).
    BarrierTriangleSource* triangleSource = nullptr;
};
