/*
 * Ties a purchase terminal to its nearest creation pad once the map has loaded, and adds reach and
 * carried-ball tests around the base use prompt.
 */
#include "knobjects/shared/terminals/VehiclePurchaseTerminal.h"

#include "core/diagnostics/Log.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/terminals/TerminalProperties.h"

VehiclePurchaseTerminal::~VehiclePurchaseTerminal() {
    mCreationPad.Set(nullptr);
}

bool VehiclePurchaseTerminal::PostCreate() {
    const bool created = Terminal::PostCreate();
    // The pad is searched for only in OnMapLoaded, so GetCreationPad can give null before that,
    // and afterwards if none was in range.
    WatchMapLoaded();
    return created;
}

void VehiclePurchaseTerminal::OnMapLoaded() {
    mCreationPad.Set(
        FindCreationPad(kCreationPadRadius, LogLevel::Error, "VehiclePurchaseTerminal"));
}

uint32_t VehiclePurchaseTerminal::GetUseAction(GameObject* user) const {
    if (user == nullptr || user->GetParent() != nullptr || !IsWithinUseRadius(user)) {
        return 0;
    }
    const uint32_t base = Terminal::GetUseAction(user);
    if (base != 0) {
        return base;
    }
    // Asked last, so 2 appears only when the base has no objection.
    return CarriedBallAction(
        user, 2,
        {BallProperties::kCarrierCanPilotBattleTanks, BallProperties::kCarrierCanPilotGround,
         BallProperties::kCarrierCanPilotAir});
}
