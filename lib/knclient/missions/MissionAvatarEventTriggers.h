#pragma once
#include "knclient/missions/MissionWatchers.h"

// Triggers on one event of the player's avatar, told by its notice alone:
// nothing happens at activation, since the event is the change itself.

// "player_add_certification": a certification was granted (106 with its
// added flag set; a revoked one does not count).
class MissionTriggerPlayerAddCertification : public MissionTriggerPlayerObserver {
public:
    explicit MissionTriggerPlayerAddCertification(Mission* mission);

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;
};

// "save_inventory_favorite": a loadout was saved as a favourite (144 with a
// name; a cleared favourite does not count).
class MissionTriggerInventoryFavorite : public MissionTriggerPlayerObserver {
public:
    explicit MissionTriggerInventoryFavorite(Mission* mission);

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;
};
