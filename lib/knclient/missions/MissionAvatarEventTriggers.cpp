/*
 * Each trigger registers one avatar message code in its constructor, and OnWatchedMessage fires
 * when a message of that code also carries the wanted content. No state is kept, so each matching
 * message fires again.
 */
#include "knclient/missions/MissionAvatarEventTriggers.h"

#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

MissionTriggerPlayerAddCertification::MissionTriggerPlayerAddCertification(Mission* mission)
    : MissionTriggerPlayerObserver(mission) {
    AddWatchedCode(Avatar_CertificationChanged);
}

void MissionTriggerPlayerAddCertification::OnWatchedMessage(GameObjectMessage& message) {
    // The code is tested first because the cast is valid only for that message type.
    if (message.mCode == Avatar_CertificationChanged &&
        static_cast<AvatarCertificationChangedMessage&>(message).GetFirst() != 0) {
        Fire();
    }
}

MissionTriggerInventoryFavorite::MissionTriggerInventoryFavorite(Mission* mission)
    : MissionTriggerPlayerObserver(mission) {
    AddWatchedCode(Avatar_InventoryFavoritesChanged);
}

void MissionTriggerInventoryFavorite::OnWatchedMessage(GameObjectMessage& message) {
    if (message.mCode == Avatar_InventoryFavoritesChanged &&
        !static_cast<AvatarInventoryFavoritesChangedMessage&>(message).GetSecond().empty()) {
        Fire();
    }
}
