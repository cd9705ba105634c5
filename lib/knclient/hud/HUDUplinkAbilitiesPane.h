#pragma once
#include "knclient/hud/HUDDialogController.h"

// The uplink abilities and their timers.
class HUDUplinkAbilitiesPane : public HUDDialogController {
public:
    HUDUplinkAbilitiesPane() : HUDDialogController("/Dialogs.UplinkAbilityTimer") {}
};
