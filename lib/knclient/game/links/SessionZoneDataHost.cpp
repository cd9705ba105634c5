/*
 * Each call goes straight to the session face and no answer is kept between calls, so the replies
 * follow the session as it changes. The HUD, the outfit record and the object manager are tested
 * for null in the calls that use them: chat lines are then dropped and look-ups answer false or
 * null. GetProperties hands on the object manager pointer untested, so its caller can receive
 * null.
 */
#include "knclient/game/links/SessionZoneDataHost.h"

#include "knclient/game/links/GameHud.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/parts/KorvaneGameZones.h"
#include "knclient/game/session/SessionFace.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/social/Outfit.h"

int32_t SessionZoneDataHost::GetPlayerEmpire() {
    return mGame.GetPlayerEmpire();
}

uint32_t SessionZoneDataHost::GetCurrentZone() {
    const int32_t zone = mGame.GetZone();
    // Zero and negative zones all become 0 before the cast; -1 would otherwise turn into
    // 4294967295.
    return zone > 0 ? static_cast<uint32_t>(zone) : 0u;
}

// False means there is no outfit record, and both outputs are left untouched. True does not
// promise a base: a base zone of zero or less comes back as 0, with the building number passed on
// as it stands.
bool SessionZoneDataHost::GetOutfitHeldFacility(uint32_t& zone, uint32_t& guid) {
    const Outfit* outfit = mGame.Managers().GetOutfitRecord();
    if (outfit == nullptr) {
        return false;
    }
    zone = outfit->GetBaseZone() > 0 ? static_cast<uint32_t>(outfit->GetBaseZone()) : 0u;
    guid = outfit->GetBaseBuilding();
    return true;
}

void SessionZoneDataHost::PrintChatLocalized(const std::string& key,
                                             const std::vector<std::string>& args) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->chat->PrintChatLocalized(key, args);
    }
}

void SessionZoneDataHost::DisplayIncomingChat(const ChatMsg& message) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->chat->DisplayIncomingChat(message);
    }
}

GameObject* SessionZoneDataHost::FindMapObject(uint32_t guid) {
    GameObjectManager* objects = mGame.GetObjectManager();
    return objects != nullptr ? objects->GetMapObject(static_cast<int32_t>(guid)) : nullptr;
}

void SessionZoneDataHost::RefreshWarpgates() {
    mGame.Zones().UpdateWarpgateDestinations();
}

PropertiesManager* SessionZoneDataHost::GetProperties() {
    return mGame.GetObjectManager();
}
