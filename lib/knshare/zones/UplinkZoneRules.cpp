/*
 * Decides from the zone's type and the server's game flags whether an uplink kind may be used. The
 * cavern test comes first, then the sanctuary test, and other zones allow everything.
 */
#include "knshare/zones/UplinkZoneRules.h"

#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knshare/zones/ZoneTable.h"

bool IsUplinkAllowedInZone(int32_t kind, int32_t zone) {
    PropertiesManager* properties = PropertiesManager::Instance();
    GameProperties* game = properties != nullptr ? properties->GetGameProperties() : nullptr;
    if (game == nullptr) {
        return true;
    }
    // The kind doubles as the flag number here, so kinds outside 0..3 are let through before any
    // flag is tested.
    if (IsCavernZone(zone)) {
        // Game flags 0..3 are the cavern switches of kinds 0..3.
        return kind < 0 || kind > 3 || game->TestGameFlag(static_cast<uint32_t>(kind));
    }
    if (IsSanctuaryZone(zone)) {
        if (kind == 4) {
            return game->TestGameFlag(GameProperties::kUplinkSquadRecallSanctuaryEnabled);
        }
        if (kind == 5) {
            return game->TestGameFlag(GameProperties::kUplinkPlatoonRecallSanctuaryEnabled);
        }
        // Kinds 0..3 and unknown numbers end here, whereas a cavern lets unknown numbers pass.
        return false;
    }
    return true;
}

bool AnyUplinkAllowedInZone(int32_t zone) {
    if (!IsCavernZone(zone)) {
        return true;
    }
    for (int32_t kind = 0; kind <= 5; ++kind) {
        if (IsUplinkAllowedInZone(kind, zone)) {
            return true;
        }
    }
    return false;
}
