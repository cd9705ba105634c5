/*
 * Hands a collision zone back to a given engine before blanking its handle, and resets a pooled
 * record's values while leaving its pool links alone.
 */
#include "knclient/physics/ClientCollisionZone.h"

#include "game_engine/Engine3d.h"

void ClientCollisionZone::Release(engine3d::Engine3d* engine) {
    if (engine != nullptr && zone.record != nullptr) {
        (void)engine->ReleaseCollisionZone(zone);
    }
    zone = engine3d::E3DHandle{};
}

void ClientCollisionZone::PoolReinitialize() {
    Release();
    lastGatherLocation = {};
    queryPosition = {kNoQuery, kNoQuery, kNoQuery};
    groundHeight = 0;
    waterValues = {};
    waterMode = 0;
}
