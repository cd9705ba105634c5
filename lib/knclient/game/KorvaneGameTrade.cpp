/*
 * Decides whether the player may trade with another object, which must be an avatar of the same
 * empire, and whether a name is ignored; without an own avatar, trade is refused.
 */
#include "core/TextConversion.h"
#include "knclient/game/ClientFriendsManager.h"
#include "knclient/game/KorvaneGame.h"
#include "knobjects/shared/avatar/Avatar.h"

bool KorvaneGame::CanTradeWith(PlayObjectInterface& avatar) {
    const Avatar* own = PlayerAvatar();
    if (own == nullptr || !avatar.IsKindOf(PlayObjectInterface::kTypeAvatar)) {
        return false;
    }
    return static_cast<int64_t>(avatar.GetEmpire()) == own->GetEmpire();
}

bool KorvaneGame::IsIgnored(const std::string& name) {
    return ClientFriendsManager::Instance().IsIgnored(ToWideString(name));
}
