#pragma once
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/GameWorldHost.h"

namespace engine3d {
class Engine3d;
}
class SoundSystem;

// The game session's world over the engine front: it owns the frame's
// deferred command queue, which the session's per-frame update flushes once
// all client objects have updated.
class EngineWorldHost : public GameWorldHost {
public:
    // Without a sound system, queued sounds are dropped at the flush.
    EngineWorldHost(engine3d::Engine3d& engine, SoundSystem* sound);

    DeferredCommandQueue& GetDeferredCommandQueue() { return queue_; }

    void FlushDeferredCommands() override;
    // Zone, warp and effect events: effect requests join the frame's queue;
    // warpgate links and zone activity come from the zone data.
    bool QueueEffect(const std::string& name, const Vector3d& position,
                     const std::array<int32_t, 3>& angles, int32_t mode) override;
    bool FindWarpgateLinkEnd(int32_t zone, uint16_t gateGuid, int32_t& otherZone) override;
    bool IsZoneActive(int32_t zone) override;

private:
    engine3d::Engine3d& engine_;
    SoundSystem* sound_;
    DeferredCommandQueue queue_;
};
