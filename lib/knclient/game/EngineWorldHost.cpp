#include "knclient/game/EngineWorldHost.h"

EngineWorldHost::EngineWorldHost(engine3d::Engine3d& engine, SoundSystem* sound)
    : engine_(engine), sound_(sound) {}

void EngineWorldHost::FlushDeferredCommands() {
    queue_.Flush(engine_, sound_);
}
