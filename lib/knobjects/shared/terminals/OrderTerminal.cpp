/*
 * Decides who may order at a terminal, and lifts certain base refusals while the building's main
 * terminal carries the opening hack. The prompt and the user check apply that exception
 * separately, each to its own codes.
 */
#include "knobjects/shared/terminals/OrderTerminal.h"

#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/terminals/TerminalProperties.h"
#include "knobjects/shared/vehicles/Vehicle.h"

bool OrderTerminal::IsOpenedByMainTerminal() const {
    const Building* building = GetParentBuilding();
    return building != nullptr && building->IsMainTerminalHackedWith(kOpenTerminalsHack);
}

uint32_t OrderTerminal::GetUseAction(GameObject* user) const {
    // With the terminal at height 10, a user at 11 passes and one at 11.5 gets 0.
    if (user == nullptr || user->GetParent() != nullptr || !IsWithinUseRadius(user) ||
        user->GetPosition().z > GetPosition().z + 1.0f) {
        return 0;
    }
    const uint32_t base = Terminal::GetUseAction(user);
    if (base == 0) {
        return 25;
    }
    if ((base == 85 || base == 86) && IsOpenedByMainTerminal()) {
        return 25;
    }
    return base;
}

bool OrderTerminal::SetParent(GameObject* parent, uint32_t slot) {
    const bool placed = Terminal::SetParent(parent, slot);
    if (placed && parent != nullptr && parent->IsKindOf(Vehicle::kTypeId)) {
        // Nothing here clears the bit, so it stays set after a later move to another parent.
        mVehicleFlags |= kParentedToVehicleBit;
    }
    return placed;
}

uint32_t OrderTerminal::CheckUser(GameObject* user) const {
    const uint32_t base = Terminal::CheckUser(user);
    if ((base == 8 || base == 10) && IsOpenedByMainTerminal()) {
        return 0;
    }
    return base;
}
