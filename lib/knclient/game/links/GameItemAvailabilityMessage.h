#pragma once
#include "core/text/StringRef.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

// A server change made a type newly available or unavailable to the player's
// empire, or changed what it requires: the buy lists and terminals look again.
struct GameItemAvailabilityPayload {
    StringRef mTypeName;
};
using GameItemAvailabilityMessage =
    GameObjectNotice<Game_ItemAvailabilityChanged, GameItemAvailabilityPayload>;
