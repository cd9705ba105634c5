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

private:
    engine3d::Engine3d& engine_;
    SoundSystem* sound_;
    DeferredCommandQueue queue_;
};
