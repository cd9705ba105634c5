/*
 * Gives HUDDialogController the fixed path of one dialog and adds no behaviour.
 */
#pragma once
#include "knclient/hud/HUDDialogController.h"

// The turret upgrade dialog.
class HUDUpgradeTurret : public HUDDialogController {
public:
    HUDUpgradeTurret() : HUDDialogController("/Dialogs.UpgradeTurretDialog") {}
};
