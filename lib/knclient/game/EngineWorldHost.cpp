/*
 * Connects the game session to the engine and the zone data. Effects gather in the owned queue
 * until FlushDeferredCommands hands them to the engine and sound system, while zone questions are
 * answered from ZoneDataManager, or with false when it has no instance.
 */
#include "knclient/game/EngineWorldHost.h"

#include "core/StringRef.h"
#include "knshare/ZoneDataManager.h"
#include "knshare/ZoneWarpgateLink.h"

EngineWorldHost::EngineWorldHost(engine3d::Engine3d& engine, SoundSystem* sound)
    : engine_(engine), sound_(sound) {}

void EngineWorldHost::FlushDeferredCommands() {
    queue_.Flush(engine_, sound_);
}

bool EngineWorldHost::QueueEffect(const std::string& name, const Vector3d& position,
                                  const std::array<int32_t, 3>& angles, int32_t mode) {
    return queue_.QueueEffectCreate(StringRef(name.c_str()), nullptr, &position, angles.data(),
                                    static_cast<uint32_t>(mode));
}

bool EngineWorldHost::FindWarpgateLinkEnd(int32_t zone, uint16_t gateGuid, int32_t& otherZone) {
    const ZoneDataManager* zones = ZoneDataManager::Instance();
    const ZoneWarpgateLink* link =
        zones != nullptr ? zones->FindWarpgateLink(static_cast<uint32_t>(zone), gateGuid) : nullptr;
    if (link == nullptr) {
        return false;
    }
    // The link can be found from either end: for one joining zones 4 and 7, asking with 4 yields 7
    // and asking with 7 yields 4.
    otherZone = static_cast<int32_t>(
        link->firstZone == static_cast<uint32_t>(zone) ? link->secondZone : link->firstZone);
    return true;
}

bool EngineWorldHost::IsZoneActive(int32_t zone) {
    const ZoneDataManager* zones = ZoneDataManager::Instance();
    return zones != nullptr && zones->IsZoneActive(static_cast<uint32_t>(zone));
}
