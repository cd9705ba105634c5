#pragma once
#include <array>
#include <cstdint>

#include "core/Vector3d.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {
class Engine3d;
}

// Least form of the client's per-object engine collision zone, as far as the
// physics pools need it: its handle, gather location, query position and
// ground values.  The engine-front's full form replaces it.
class ClientCollisionZone {
public:
    static constexpr float kNoQuery = -1.0e9f;

    ClientCollisionZone() = default;
    // Forgets the handle; with an engine the zone is released there first.
    void Release(engine3d::Engine3d* engine = nullptr);

    engine3d::E3DHandle zone{};
    Vector3d lastGatherLocation;
    Vector3d queryPosition{kNoQuery, kNoQuery, kNoQuery};
    float groundHeight = 0;
    std::array<uint32_t, 3> waterValues{};
    uint32_t waterMode = 0;

    // Pool links (PhysicsPools).
    ClientCollisionZone* poolNext = nullptr;
    ClientCollisionZone* poolPrev = nullptr;
    bool poolInUse = false;
    // The pool takes a zone: its engine handle released, the zone as new.
    void PoolReinitialize();
};
