/*
 * Decides whether the player may trade with another soldier, and whether an incoming invitation is
 * accepted under the player's own setting. Both checks require the same empire; the invitation
 * check then looks at the ignore option and at shared groups.
 */
#include "core/text/TextConversion.h"
#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/game/parts/GameMessageReceiver.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/options/Settings.h"
#include "knclient/session/PlayObjectInterface.h"
#include "knobjects/shared/avatar/Avatar.h"

bool GameMessageReceiver::CanTradeWith(PlayObjectInterface& avatar) {
    const Avatar* own = Session().PlayerAvatar();
    if (own == nullptr || !avatar.IsKindOf(PlayObjectInterface::kTypeAvatar)) {
        return false;
    }
    return static_cast<int64_t>(avatar.GetEmpire()) == own->GetEmpire();
}

bool GameMessageReceiver::IsIgnored(const std::string& name) {
    return ClientFriendsManager::Instance().IsIgnored(ToWideString(name));
}

bool GameMessageReceiver::AcceptsTradeFrom(PlayObjectInterface& inviter) {
    const Avatar* own = Session().PlayerAvatar();
    const auto* other = As<const Avatar>(Session().FindObjectByGuid(inviter.GetGuid()));
    // A trade needs both soldiers, whatever the option says.
    if (own == nullptr || other == nullptr || other->GetEmpire() != own->GetEmpire()) {
        return false;
    }
    const int32_t option = Settings::GetInstance().GetInt("game ignore trade requests");
    if (option == kTradeAcceptAll) {
        return true;
    }
    if (option != kTradeIgnoreStrangers) {
        return false;
    }
    // One shared group is enough. An id of 0 must not match, or two soldiers without a squad would
    // pass as squad mates. With squads 0 and 0, platoons 0 and 0 and outfits 12 and 12, the last
    // clause accepts.
    return (own->GetSquadId() > 0 && other->GetSquadId() == own->GetSquadId()) ||
           (own->GetPlatoonId() != 0 && other->GetPlatoonId() == own->GetPlatoonId()) ||
           (own->GetOutfitId() != 0 && other->GetOutfitId() == own->GetOutfitId());
}
