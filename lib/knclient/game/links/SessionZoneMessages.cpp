/*
 * Relays zone messages to the receiver owned by the session's registry links. Target looks that
 * receiver up again for every call, so links made or replaced later are picked up without
 * registering anything anew, and no pointer to them may be kept here.
 */
#include "knclient/game/links/SessionZoneMessages.h"

#include "knclient/game/links/SessionRegistryLinks.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/session/ZoneDataMessageApplier.h"

ZoneDataInterface* SessionZoneMessages::Target() const {
    SessionRegistryLinks* links = mGame.GetRegistryLinks();
    return links != nullptr ? &links->GetZoneMessages() : nullptr;
}

// Without a receiver the answer is 0; otherwise the receiver's own answer is passed on unchanged.
uint32_t SessionZoneMessages::GetCurrentZone() const {
    const ZoneDataInterface* target = Target();
    return target != nullptr ? target->GetCurrentZone() : 0;
}

void SessionZoneMessages::HandleMessage(const BuildingInfoUpdateMessage& message,
                                        bool currentZone) {
    if (ZoneDataInterface* target = Target()) {
        target->HandleMessage(message, currentZone);
    }
}

// Writes the one-argument overloads, which share one null test and forward. The building update
// stands apart because it carries a second argument. A new one-argument message needs its
// declaration in the class and a row in the list below.
#define KN_SESSION_ZONE_MESSAGE(Message)                              \
    void SessionZoneMessages::HandleMessage(const Message& message) { \
        if (ZoneDataInterface* target = Target()) {                   \
            target->HandleMessage(message);                           \
        }                                                             \
    }

KN_SESSION_ZONE_MESSAGE(HotSpotUpdateMessage)
KN_SESSION_ZONE_MESSAGE(ContinentalLockUpdateMessage)
KN_SESSION_ZONE_MESSAGE(ZonePopulationUpdateMessage)
KN_SESSION_ZONE_MESSAGE(CaptureFlagUpdateMessage)
KN_SESSION_ZONE_MESSAGE(ZureModuleUpdateMessage)
KN_SESSION_ZONE_MESSAGE(ZoneInfoMessage)
KN_SESSION_ZONE_MESSAGE(ModuleLimitsMessage)
KN_SESSION_ZONE_MESSAGE(DensityLevelUpdateMessage)
KN_SESSION_ZONE_MESSAGE(WarpgateLinkOverrideMessage)
KN_SESSION_ZONE_MESSAGE(BroadcastWarpgateUpdateMessage)
KN_SESSION_ZONE_MESSAGE(ZoneLockInfoMessage)
KN_SESSION_ZONE_MESSAGE(ZoneForcedCavernConnectionsMessage)

#undef KN_SESSION_ZONE_MESSAGE
