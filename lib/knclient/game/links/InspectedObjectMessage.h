#pragma once
#include "knobjects/shared/registry/GameObjectMessage.h"

struct InspectedObjectPayload {
    // The object now under the crosshair; null when none is.
    GameObject* mInspected;
};
// The player's crosshair moved to another object: the subject is the
// player's avatar (null without one).
using InspectedObjectMessage =
    GameObjectNotice<Game_InspectedObjectChanged, InspectedObjectPayload>;
