#pragma once
#include "knclient/hud/HUDDialogController.h"

// The virus upload dialog.
class HUDUploadVirus : public HUDDialogController {
public:
    HUDUploadVirus() : HUDDialogController("/Dialogs.UploadVirusDialog") {}
};
