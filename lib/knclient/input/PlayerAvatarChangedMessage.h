#pragma once
#include "knobjects/shared/registry/GameObjectMessage.h"

class KeyMapPlayer;

// Notice code 0: the player's avatar changed.  Carries the new and the
// previous avatar objects and the new avatar's client side as the key maps
// see it (null when the new object is no avatar).
class PlayerAvatarChangedMessage : public GameObjectMessage {
public:
    static constexpr uint32_t kCode = 0;
    PlayerAvatarChangedMessage(GameObject* avatar, GameObject* previous, const KeyMapPlayer* player)
        : GameObjectMessage(kCode, avatar), mPrevious(previous), mPlayer(player) {}

    GameObject* mPrevious;
    const KeyMapPlayer* mPlayer;
};
